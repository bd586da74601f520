#pragma once

#include "platform/db/consulta.h"

#include <QString>

namespace velta {

class ServicosEscritor;

// The frame every section of every SAGRES file follows: a status row for
// the element, its title on the status label, the section bar over its
// rows, an error row (with the section's sequence and kind) for each data
// problem, and at the end the overall bar, the row's count and state and
// the cancel test.
class SecaoSagres
{
public:
    SecaoSagres(ServicosEscritor& dm, const QString& legenda, const QString& arquivo,
                const QString& titulo, int seq, const QString& tipo);

    // The query found rows: the run has something to send.
    void inicia(qsizetype linhas);
    // The rows of the section's query: false when there are none, and the
    // section has then ended as nothing found.
    bool inicia(const ResultadoConsulta& linhas);
    // One row written. A cancel pressed meanwhile ends the run here: the
    // file being written is not saved either way, and a long section need
    // not run to its end first.
    void avanca();
    // A data problem; the element is written all the same. Unless told
    // otherwise the section ends as "generated with errors".
    void erro(const QString& id, const QString& erro, const QString& solucao,
              bool marcaStatus = true);
    void nadaEncontrado() { status = QStringLiteral("3"); }
    // Overall bar, status row, pending clicks, cancel test.
    void conclui();

    QString status = QStringLiteral("1");

private:
    ServicosEscritor& m_dm;
    QString m_legenda;
    QString m_arquivo;
    int m_seq;
    QString m_tipo;
};

} // namespace velta
