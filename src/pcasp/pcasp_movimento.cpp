/*
 * Tells whether a month already has movement and whether the client's chart uses the
 * funding-source structure of 2022. The month question runs existence queries through FDataAccess,
 * one after another, and stops at the first that returns a row. Month 0 takes a separate path and
 * looks for a company open on 1 January. When an entity is given, the same condition goes onto
 * each query and its number is bound last, so the text and the values have to grow together.
 */
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"

// Month movement and the funding-source structure of 2022.

namespace velta {

namespace {

// The movements of a month, in the order they are looked for: entries of
// the cash book after 1 January, commitments, liquidations, budget
// additions and revenue; each narrowed to an entity on the column named.
struct MovimentoDoMes
{
    // The text ends inside its WHERE clause, with a trailing space, so that the entity condition
    // can be appended as it is.
    const char* consulta;
    const char* colunaEntidade;
};

// clang-format off
constexpr MovimentoDoMes kMovimentos[] = {
    {"select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > CAST(CAST(? AS VARCHAR(20)) AS DATE) and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) and extract(month from a.dtlan) = ? ",
     "c.empresa"},
    {"select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = ? ",
     "b.empresa"},
    {"select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and extract(month from v.datae) = ? ",
     "b.empresa"},
    {"select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = ? ",
     "b.empresa"},
    {"select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = ? ",
     "b.empresa"},
};
// clang-format on

} // namespace

bool TPCASP::PossuiMovimentoMes(std::uint8_t mes, const QString& entidade)
{
    // The type is unsigned, so only the upper bound needs a check. Months 13 and 14 pass it but
    // are answered below without a query, while 15 throws.
    if (mes > 14)
        throw ErroPCASP(QStringLiteral("O mês %1 não existe: informe um mês de 0 a 14.").arg(mes));
    if (mes == 13 || mes == 14)
        return false;

    // A blank entity means no narrowing at all, which differs from a code that is not a number:
    // that one answers false without reaching the database.
    const bool porEntidade = !Aparado(entidade).isEmpty();
    // The entity columns hold numbers: a code that is none has no movement.
    const std::optional<int> numeroEntidade = InteiroEstrito(Aparado(entidade));
    if (porEntidade && !numeroEntidade)
        return false;
    // This condition and the value list below both depend on porEntidade. Changing one without the
    // other leaves a placeholder without a value, or a value without a placeholder.
    auto condicao = [&](const char* coluna) {
        return porEntidade ? QStringLiteral(" and %1 = ? ").arg(QLatin1String(coluna)) : QString();
    };
    const QString primeiroDia = QStringLiteral("01.01.") + FExercicio;
    // Values are positional: dates first, then the month, then the entity, in the order their
    // question marks stand in the queries. A month of 0 adds no value.
    auto parametros = [&](std::initializer_list<QString> textos, int mesDoAno) {
        std::vector<Value> valores;
        for (const QString& t : textos)
            valores.emplace_back(t);
        if (mesDoAno > 0)
            valores.emplace_back(mesDoAno);
        if (porEntidade)
            valores.emplace_back(*numeroEntidade);
        return valores;
    };

    // Both placeholders take 1 January of the exercise year: the company must have started by then
    // and not ended before it. A missing start or end date counts as open, and a missing
    // abertura_diario as 'S'.
    if (mes == 0) {
        return !FDataAccess
                    ->ConsultaBase(
                        QStringLiteral(
                            "select first 1 a.empresa from tabempresa a where "
                            "coalesce(a.abertura_diario, 'S') = 'S'  and (cast(a.data_ext "
                            "as date) >= CAST(CAST(? AS VARCHAR(20)) AS DATE) or "
                            "a.data_ext is null) and (cast(a.data_inicio as date) <= "
                            "CAST(CAST(? AS VARCHAR(20)) AS DATE) or a.data_inicio is "
                            "null)") +
                            condicao("a.empresa"),
                        parametros({primeiroDia, primeiroDia}, 0))
                    .vazio();
    }

    for (std::size_t i = 0; i < std::size(kMovimentos); ++i) {
        const QString sql =
            QString::fromLatin1(kMovimentos[i].consulta) + condicao(kMovimentos[i].colunaEntidade);
        // Only the first query has a date placeholder ahead of its month, so this test is tied to
        // the order of kMovimentos. Moving that entry means changing the index here.
        const auto valores = i == 0 ? parametros({primeiroDia}, mes) : parametros({}, mes);
        if (!FDataAccess->ConsultaBase(sql, valores).vazio())
            return true;
    }
    return false;
}

bool TPCASP::UtilizaNovaFonte()
{
    static const QStringList kEstados = {"AL", "CE", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                         "PB", "PI", "PR", "RO", "RR", "RS", "SP", "TO"};
    // The state compared is that of the chart, F_UF_PLANO, which is not the field FEstado that
    // other rules read.
    return Ano() >= 2022 && kEstados.contains(F_UF_PLANO);
}

} // namespace velta
