#pragma once

#include "annexes/definicoes_anexos_edu.h"
#include "annexes/quadro.h"
#include "data/client_dataset.h"
#include "platform/core/currency.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <vector>

namespace velta {

class Tdm;
class TRelatorio;

// A row of an education annex for one month, as ANEXOS_EDU_RR keeps it.
struct LinhaValoresEdu
{
    int ID = 0;
    QString DESCRICAO;
    QString FUNDAMENTO;
    QString PORCENTAGEM;
    Currency VALOR_ARRECADADO;
    Currency VALOR_MDE;
    QString MES_REF;
    QString RELATORIO;
};

// Who signs in one of the three places of an annex's footer.
struct Assinante
{
    QString nome;
    QString cargo;
    QString cpf;
};
using PosicoesAssinatura = std::array<std::optional<Assinante>, 3>; // left, centre, right

// The slots that print (enabled and named), placed as the annexes place
// them: one in the centre, two on the left and the right, three each in
// its own place.
PosicoesAssinatura PosicionaAssinaturas(const PosicoesAssinatura& marcados);

// The education annexes V-A to VIII-A of one month: the rows computed from
// the month's receipts or loaded from ANEXOS_EDU_RR, the amounts the user
// types for MDE (or FUNDEB), the month stored in one transaction, and the
// print with the entity's bank data (document ANEXOVA.XML) and signatures.
class TDMAnexoVA
{
public:
    explicit TDMAnexoVA(Tdm& dm);
    ~TDMAnexoVA();

    // The entity of the screen ("0" or "00": consolidated).
    QString cod_emp = QStringLiteral("0");

    // The statement of the chosen annex for a month "1" to "12".
    using TTrocaSQL = std::function<ConsultaQuadro(const QString& Mes)>;
    TTrocaSQL TrocaSQL;
    ConsultaQuadro AnexoVA(const QString& Mes);
    ConsultaQuadro AnexoVIA(const QString& Mes);
    ConsultaQuadro AnexoVIIA(const QString& Mes);
    ConsultaQuadro AnexoVIIIA(const QString& Mes);
    const AnexoEdu* Anexo() const { return m_anexo; }
    // "Março/2023"; "MÊS/ANO" without a month or a year in the suite ini.
    QString MesAno() const;

    bool _VerificaMes(const QString& Mes, const QString& Relatorio);
    // "RECALCULAR" computes the rows, anything else loads the stored ones.
    void _CarregarValores(const QString& Mes, const QString& OPCAO, const QString& Relatorio);
    bool _MDEVazio() const;
    // Replaces (after a recalculation) or updates the stored month in one
    // transaction; false, with nothing changed, when it fails.
    bool _Gravar(const QString& Mes, const QString& Relatorio);
    void Fecha() { CDS.clear(); }

    // The rows on screen and in print.
    std::vector<LinhaValoresEdu> CDS;

    // The annex definitions (ANEXOVA.XML) and printing.
    TClientDataSet CdsDefinirAnexo;
    static void DeclaraDefinicoes(ClientDataSet& cds);
    // Loads the document, creating it when absent; a damaged one asks
    // whether to clear it. False when it was not loaded.
    bool CarregaDefinicoes();
    void Imprime();
    // The PDF file to print to instead of the preview.
    QString ArquivoSaida;
    TRelatorio& Relatorio();

private:
    ConsultaQuadro escolhe(const QString& chave, const QString& Mes);
    void montaLayout();

    Tdm& m_dm;
    const AnexoEdu* m_anexo = nullptr;
    QString m_mes;
    QString m_opcao;
    std::unique_ptr<TRelatorio> m_relatorio;
};

} // namespace velta
