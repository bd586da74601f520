#pragma once

#include "data/conjunto_dm.h"
#include "registers/gravacao_unica.h"

#include <QString>

namespace velta {

class Tdm;

// Each application code of the suite (VINCODIGO) with the court's
// funding-source code VINCODIGO_TCE, chosen from the court's list
// (VELTA_FONTE_RECURSO_2019.XML) or typed; saved together.
class TRelacionarFonte
{
public:
    // pastaTabelas: where the court's lists are (RetornaCaminho("TD")).
    TRelacionarFonte(Tdm& dm, QString pastaTabelas);

    // VINGRUPO, VINCODIGO, CODIGO (group, a blank, code), DESCRICAO and
    // VINCODIGO_TCE, the only column written.
    ConjuntoDm cdsFonte;
    ClientDataSet cdsXML_FONTE;

    // Opens the codes and loads the list when its file is there.
    void _Show();
    // The court code's description for the panel: 17 blanks and the
    // description of the code's digits in the list; empty when not there.
    // Nothing (no value) without the list file: the panel keeps its text.
    std::optional<QString> DescricaoDoCodigo() const;
    // Whether the court code of a row is missing: empty, or, with the list
    // file there, its digits not in the list.
    bool CodigoAusente(const Value& codigo) const;
    // The picker's choice goes into the current row.
    void CodigoEscolhido(const QString& codigo);
    // "Alteração Salva Com Sucesso!" only once committed.
    bool _Salvar();
    void _Voltar();

private:
    Tdm& m_dm;
    QString m_pastaTabelas;
    bool m_temLista = false;
    GravacaoUnica m_gravacao;
};

} // namespace velta
