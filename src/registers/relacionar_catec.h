#pragma once

#include "data/conjunto_dm.h"
#include "platform/dataset/client_dataset.h"

#include <QString>

namespace velta {

class Tdm;

// The expense categories the exercise uses with the court's sub-element:
// the court code is the category's element path (its first 10 characters)
// followed by a sub-element of the court's list SUBELEMDESP, and is stored
// in TABCATEC.COD_TCE for every category of the same element and
// unfolding.
class TDMRelacionarCATEC
{
public:
    // pastaTabelas: where the court's lists are (RetornaCaminho("TD")).
    TDMRelacionarCATEC(Tdm& dm, QString pastaTabelas);

    // CATEC, ELEMENTO, DESDOBRO, NOME, COD_TCE and the court description
    // NDESDO_TCE; its changes are written by the save's own statements.
    ConjuntoDm cdsCATEC;
    ClientDataSet cdsXML_TCE;

    void _Show();
    // One transaction for every row; "Arquivos alterados com sucesso!"
    // only once committed, otherwise rolled back with the reason shown.
    bool _Ok();
    // The picker's choice (sub-element and its description) on the row.
    void Escolhido(const QString& sub, const QString& descricao);
    void _LimparCategoriaTCE();

    // Whether the list is there to compare codes with.
    bool TemLista() const;
    // The court description of a category's code: empty without one.
    QString Descricao(const QString& elemento, const QString& codigo) const;
    // The code cell's mark: an empty code, or one the list lacks.
    bool CodigoAusente(const QString& elemento, const QString& codigo) const;

private:
    void carregaLista();

    Tdm& m_dm;
    QString m_pastaTabelas;
    bool m_temArquivo = false;
};

// The sub-element picker: the court's list narrowed to one element.
class TListaCATEC
{
public:
    explicit TListaCATEC(QString pastaTabelas);

    QString ELEMENTO;
    QString DESDOBRO;
    ClientDataSet cdsDados;

    // The element's rows (the whole list when it has none), on the row of
    // the unfolding when there is one. Without the file, the message asking
    // for the suite's auxiliary files.
    void Carrega();
    // Code filter: the element's rows whose sub-element begins with it;
    // else description filter: those whose description contains it; else
    // every row of the element.
    void Pesquisa(const QString& codigo, const QString& descricao);
    // The help button's message.
    static void Ajuda();

private:
    QString m_pastaTabelas;
    QString m_elemento;
    QString m_codigo;
    QString m_descricao;
};

// Whether a court category code is empty: nothing but the mask's dots,
// blanks and "_".
bool CodigoCategoriaVazio(const QString& codigo);

} // namespace velta
