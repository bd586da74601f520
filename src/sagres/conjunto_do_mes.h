#pragma once

#include <QString>
#include <QStringList>

namespace velta {

// The files of one month as one set. A run writes them into a temporary
// folder beside the month's folder, on the same file system, and that
// folder takes the month's place whole, in one step, once the run has
// succeeded: a run that fails, is cancelled or is killed leaves the
// earlier set as it was, or no month folder when there was none. What the
// month's folder holds besides the set's own files (something the user
// keeps there) goes over to the new folder. What a killed run left beside
// the month's folder is cleared by the next run in the same folder.
class ConjuntoDoMes
{
public:
    // pasta: the month's folder; arquivos: the names of the set's files.
    ConjuntoDoMes(const QString& pasta, QStringList arquivos);
    // Drops the temporary folder of a set that did not take its place.
    ~ConjuntoDoMes();
    ConjuntoDoMes(const ConjuntoDoMes&) = delete;
    ConjuntoDoMes& operator=(const ConjuntoDoMes&) = delete;

    // Makes the folder the month's folder lies in when it is missing,
    // clears what killed runs left there and makes the temporary folder;
    // false when that cannot be done (or the month's folder is a file).
    bool prepara();
    // The folder the run writes into, ending with a separator; empty until
    // prepara succeeded.
    const QString& pastaDeEscrita() const { return m_escrita; }
    // Puts the set in the month's place. Throws Erro when it cannot, and
    // the earlier set stays as it was.
    void conclui();

private:
    void descarta();

    QString m_pasta; // without its trailing separator
    QStringList m_arquivos;
    QString m_escrita;
    int m_trava = -1; // the temporary folder, locked while the run lives
    bool m_concluido = false;
};

} // namespace velta
