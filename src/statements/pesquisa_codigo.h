#pragma once

#include "data/conjunto_dm.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// The generic code search over a table its opener names: the data side of
// the search dialog. For the funding-source tables every row carries its
// validity (VALIDO "1" or "0") by the funding-source rules, and only valid
// rows may be confirmed. The opener reads the chosen row from query1.
class TPesquisaCodigo
{
public:
    explicit TPesquisaCodigo(Tdm& dm);

    ConjuntoDm query1;
    QString TABELA;
    QString CAMPO;
    QString MostraCampos;
    QString Filtro; // a condition of the opener, without WHERE
    int Tag = 0;    // 8 forces the plain select

    // The dialog is shown: the validity column set up unless it is.
    void Mostra();
    // The dialog closed: the opener's members cleared.
    void Fecha();
    // The title by table, or the empty text when none applies.
    QString TituloDaTabela() const;
    // Whether the client's court shows "Somente Válidos".
    bool MostraSomenteValidos();

    void ConfiguraCampoVirtual();
    void CalculaValidos();
    // The search by code or description typed in the dialog.
    void Pesquisa(const QString& codigo, const QString& descricao);
    // "Somente Válidos".
    void SomenteValidos(bool ligado);

    bool CampoVirtualConfigurado() const { return m_configurado; }
    // Told whenever the current row changes while validity is set up: the
    // window enables "&Confirmar" by PodeConfirmar().
    std::function<void()> ConfirmacaoMudou;
    // Whether the current row may be confirmed.
    bool PodeConfirmar() const;
    // The tables whose codes carry a validity.
    static const QStringList& TabelasComValidacao();

private:
    QString campoDeBusca() const;
    // query1 opened: another table, or rows without the validity column,
    // set the validity up again.
    void aposAbrir();
    void abre(const QString& sql, const std::vector<Value>& valores = {});

    Tdm& m_dm;
    bool m_primeira = true;
    bool m_configurado = false;
    bool m_calculando = false;
    // The table the validity column was set up on.
    QString m_tabelaConfigurada;
    QString m_vSQL;
    QString m_comandoBase;
};

} // namespace velta
