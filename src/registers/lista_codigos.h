#pragma once

#include "platform/dataset/client_dataset.h"

#include <QString>

namespace velta {

// The rows of the code picker: one court code list (the mode LISTA: "11"
// budget revenue, "15" deductions, "08" extra-budget revenue, "03"
// extra-budget expense, "01" funding sources) narrowed by a code prefix and
// a description text. The extra-budget lists, when the suite has not
// installed them, are built in and left in the data folder.
class TListaCodigos
{
public:
    // The folders: table definitions ("TD") and data ("D") of the suite.
    TListaCodigos(QString pastaTabelas, QString pastaDados);

    QString LISTA;
    ClientDataSet cdsDados;

    // The file the mode reads.
    static QString ArquivoDoModo(const QString& modo);

    // Loads the mode's list on its first row. Budget revenue and
    // deductions without their file: the message asking for the suite's
    // auxiliary files and an empty list; funding sources without theirs: an
    // empty list, no message. A damaged file raises, naming it.
    void Carrega();
    // The search: code filter not blank, the codes that begin with it;
    // description filter not empty, the descriptions (upper case) that
    // contain it; both, both; neither, every row. Back on the first row.
    void Pesquisa(const QString& codigo, const QString& descricao);
    // Whether there is a row to choose.
    bool TemEscolha() const { return cdsDados.active() && !cdsDados.isEmpty(); }
    QString CodigoEscolhido() const;
    QString DescricaoEscolhida() const;

private:
    QString m_pastaTabelas;
    QString m_pastaDados;
    QString m_codigo;
    QString m_descricao;
};

// The text of the message for a court list the suite has not installed.
QString MensagemListaAusente();

} // namespace velta
