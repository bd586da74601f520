#pragma once

#include "data/conjunto_dm.h"
#include "data/relatorio.h"
#include "platform/core/currency.h"

#include <array>
#include <functional>
#include <map>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class Tdm;

// What one ledger print covers, as the ledger screen hands it over.
struct TFiltros
{
    QString editempresa;
    // 0 consolidated, 1 one entity, 2 an entity group.
    int REntidade = 0;
    // The ledger screen's Tag: 13 partial closing, 14 final closing,
    // anything else the ordinary period.
    int Tag = 0;
    // The checked items of the screen's entry-type list, in list order;
    // each begins with its entry type (IE).
    QStringList TiposMarcados;
    QString edgrupo;
    QString dbbalco;
    QString de;
    QString ate;
    QString edVingrupo;
    QString edVinCodigo;
    QString EDFONGRUPO;
    QString EDFONCODIGO;
    QString EDFONTE_STN;
    QString EDCONTA;
    QString COMBOISF;
    QString LGRUPO;
    QString LCODIGO;
    std::array<QString, 6> CboAgrupa;
    bool ImprimeAgrupado = false;
};

// One posting of the ledger with the balances around it.
struct LinhaRazao
{
    QString balco;
    QString isf;
    int ug = 0;
    QDate datae;
    QString tipo; // the account's nature
    QString titco;
    QString discri;
    Currency debit;
    Currency credi;
    Currency saldoAnterior; // before the row
    Currency saldo;         // after the row
    QString d_c;
    QString d_c_anterior;
    // The grouped layout's source and application-code columns and their
    // names (FONGRUPO, FONGRUPONOME ...).
    std::map<QString, Value> agrupamento;
};

// The ledger ("Razão Patrimonial") of the court chart: per account and
// financial-surplus indicator, the balance before the period, every posting
// of the period with the running balance, the period's movement and the
// final balance. Reads only. One instance per print.
class TdmImprimeRazao : public DonoRelatorios
{
public:
    explicit TdmImprimeRazao(Tdm& dm);
    ~TdmImprimeRazao();
    TdmImprimeRazao(const TdmImprimeRazao&) = delete;
    TdmImprimeRazao& operator=(const TdmImprimeRazao&) = delete;

    TFiltros Param;
    // A PDF file to print to instead of the preview.
    QString ArquivoSaida;
    // Opens the signature editor; set by the screens (no editor: the print
    // goes on without signatures).
    std::function<void()> AbreEditorAssinaturas;

    // Runs one print from Param. A refused filter shows its message and
    // prints nothing.
    void Imprimir();

    QStringList& getList(QStringList& Lista) const;
    // The journal column of a grouping caption; an unknown caption raises
    // "Parâmetros não localizado.".
    static QString RetornaNomeLogicoCampo(const QString& CampoCombo);

    // The rows of the last print, in print order.
    const std::vector<LinhaRazao>& Linhas() const { return m_linhas; }

    ConjuntoDm QRSALDO_ANTERIOR;
    ConjuntoDm Query1;
    ConjuntoDm Query2;
    TRelatorio relatorio;
    TRelatorio Relatorio_Grup;

private:
    bool montaCondicoes(class CondicoesSql& anterior, class CondicoesSql& movimento,
                        QString& descricaoGrupo);
    void condicaoConta(class CondicoesSql& condicoes);
    void calculaSaldos(ClientDataSet& movimento, bool agrupado);
    void montaRelatorio(TRelatorio& destino, bool agrupado, const QStringList& niveis);
    void assinaturas(report::Report& r);

    Tdm& m_dm;
    std::vector<LinhaRazao> m_linhas;
    QString m_linhaVinculo;
};

} // namespace velta
