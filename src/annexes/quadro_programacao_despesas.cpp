/*
 * Builds one page block per budget unit, showing the appropriation and its alterations by expense
 * group. Abre makes a list of query builders, one per figure and group, and reads them into a hash
 * keyed by power, body and unit. A master query lists the units, and each takes its figures from
 * the hash by the same three-part key. Field names are a figure prefix followed by a group code,
 * such as DOT31. Abre, campos and montaLayout each compose them, so the prefixes must agree in all
 * three.
 */
#include "annexes/quadro_programacao_despesas.h"

#include "data/dm.h"
#include "platform/report/report.h"

#include <algorithm>

namespace velta {

namespace {

// The classification prefix of a group: "3.1" for 31, "9" for the reserve.
QString prefixo(const QString& grupo)
{
    // The dot matches the way d.catec is written, since the result is compared with "starting
    // with". The reserve is handled apart because the general rule would turn 99 into "9.9".
    return grupo == QLatin1String("99") ? QStringLiteral("9")
                                        : grupo.left(1) + QLatin1Char('.') + grupo.mid(1);
}

// An alteration of a ficha under a decree of a credit kind.
const QString kAlteracoes = QStringLiteral(
    " from desald a join desdis d on d.ficha = a.ficha join caddecreto k on k.decreto = "
    "a.decreto join tabunidade u on u.codlo = d.codlo where d.catec starting with ");
// Under a decree with k.ie = 1 only increases count as credit. Alterations of 100 and -40 there
// give 100 here, while the RED figure takes the -40 and shows it as 40.
const QString kCredito =
    QStringLiteral(" and ((k.ie = 1 and a.valor > 0) or k.ie in (2, 3, 4, 5))");
// The three key columns here, the grouping by 1, 2, 3 below, the count of 3 given to leFiguras and
// the fields passed to chave all describe the same key in the same order. Changing one means
// changing all.
const QString kChave = QStringLiteral("select u.poder, u.orgao, u.unidade, ");
const QString kAgrupa = QStringLiteral(" group by 1, 2, 3");

} // namespace

// Drives both the queries and the field names. montaLayout names its groups separately, so a group
// added here is read but not printed until a block there includes it.
const QStringList& TdmProgramacaoDespesas::Grupos()
{
    static const QStringList g{QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"),
                               QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46"),
                               QStringLiteral("99")};
    return g;
}

TdmProgramacaoDespesas::TdmProgramacaoDespesas(Tdm& dm) : TQuadroLinhas(dm) {}

// Describes 26 figures before touching the database: four for each of six groups, and only DOT and
// RED for the reserve. Each builder captures the prefix by value because it runs later, inside
// leFiguras, when the loop variable is gone.
void TdmProgramacaoDespesas::Abre()
{
    validaCampos();
    std::vector<FiguraQuadro> figuras;
    for (const QString& g : Grupos()) {
        const QString p = prefixo(g);
        // every sum is of the entity asked for, as the units listed are
        figuras.push_back({{QStringLiteral("DOT") + g}, [p](ConsultaQuadro& c) {
                               c << kChave
                                 << QStringLiteral("sum(d.dotac) from desdis d join tabunidade u "
                                                   "on u.codlo = d.codlo where d.catec starting "
                                                   "with ");
                               // The text before it ends in "starting with ", so the prefix has to
                               // be the next thing appended. The same holds for each query using
                               // kAlteracoes.
                               c.valor(Value(p));
                               c.entidade(QStringLiteral("d"));
                               c << kAgrupa;
                           }});
        if (g != QLatin1String("99")) {
            figuras.push_back({{QStringLiteral("SUP") + g}, [p](ConsultaQuadro& c) {
                                   c << kChave << QStringLiteral("sum(a.valor)") << kAlteracoes;
                                   c.valor(Value(p));
                                   // Separates supplementary from special credits by the ficha.
                                   // One with an initial appropriation counts here whatever its
                                   // especial mark: a ficha of 1000 with a credit of 200 adds 200
                                   // to SUP. One without it counts here only if marked 'N'.
                                   c << QStringLiteral(" and (coalesce(d.dotac, 0) <> 0 or "
                                                       "d.especial = 'N')")
                                     << kCredito;
                                   c.entidade(QStringLiteral("d"));
                                   c << kAgrupa;
                               }});
            figuras.push_back({{QStringLiteral("ESP") + g}, [p](ConsultaQuadro& c) {
                                   c << kChave << QStringLiteral("sum(a.valor)") << kAlteracoes;
                                   c.valor(Value(p));
                                   // The counterpart of the SUP condition, so no alteration falls
                                   // in both. The coalesce on especial is needed because comparing
                                   // null with 'N' is never true, and an unmarked ficha would then
                                   // be counted in neither.
                                   c << QStringLiteral(" and coalesce(d.dotac, 0) = 0 and "
                                                       "coalesce(d.especial, '') <> 'N'")
                                     << kCredito;
                                   c.entidade(QStringLiteral("d"));
                                   c << kAgrupa;
                               }});
        }
        figuras.push_back({{QStringLiteral("RED") + g}, [p](ConsultaQuadro& c) {
                               // Takes reductions of every ficha in the group without the credit
                               // condition, and flips the sign so that -40 is stored as 40. The
                               // join to caddecreto still applies, so an alteration with no
                               // matching decree is left out.
                               c << kChave << QStringLiteral("sum(a.valor * -1)") << kAlteracoes;
                               c.valor(Value(p));
                               c << QStringLiteral(" and a.valor < 0");
                               c.entidade(QStringLiteral("d"));
                               c << kAgrupa;
                           }});
    }
    m_dm.AbreConexao();
    const FigurasPorChave porUnidade = leFiguras(m_dm.Conexao, figuras, 3);

    // The units to print. distinct merges entries that share the three codes and the name into one
    // line, which suits figures summed over those same codes. The figure queries lack the codlo
    // filter, so they may return units that are not listed here; those are simply never looked up.
    ConsultaQuadro mestre = consulta();
    mestre << QStringLiteral("select distinct u.poder, u.orgao, u.unidade, u.nome from desdis d "
                             "join tabunidade u on u.codlo = d.codlo where d.extra = 'N'");
    mestre.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
    mestre << QStringLiteral(" order by 1, 2, 3, 4");
    m_linhas = le(mestre);
    for (LinhaQuadro& l : m_linhas) {
        const QString k =
            chave(l, {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE")});
        const auto& figurasDaUnidade = porUnidade.value(k);
        // Copies only what the queries returned, so a group the unit does not use has no field at
        // all instead of a zero.
        for (auto it = figurasDaUnidade.begin(); it != figurasDaUnidade.end(); ++it)
            l.campos[it.key()] = it.value();
        for (const QString& g : Grupos()) {
            const QString dot = QStringLiteral("DOT") + g;
            const QString sup = QStringLiteral("SUP") + g;
            const QString red = QStringLiteral("RED") + g;
            // With no figure to work from, the group gets no TOT field either, which keeps an
            // unused group distinct from one whose total comes to zero.
            if (!l.tem(dot) && !l.tem(sup) && !l.tem(red))
                continue;
            l.campos[QStringLiteral("TOT") + g] = Value(l.valor(dot) + l.valor(sup) - l.valor(red));
        }
    }
}

// Declares all 35 combinations of prefix and group besides the four unit fields. That includes
// SUP99 and ESP99, which no query fills and no cell prints.
QStringList TdmProgramacaoDespesas::campos() const
{
    QStringList c{QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"),
                  QStringLiteral("NOME")};
    for (const char* f : {"DOT", "SUP", "ESP", "RED", "TOT"})
        for (const QString& g : Grupos())
            c << QLatin1String(f) + g;
    return c;
}

// Prints a unit in one detail band: its identification on top, then a grid for current expenses
// and one for capital expenses, both drawn by the same lambda.
void TdmProgramacaoDespesas::montaLayout(report::Report& r)
{
    const QString titulo = QStringLiteral("QUADRO 2.1.1 - PROGRAMAÇÃO DE DESPESAS");
    r.name = titulo;
    r.page = report::PageSetup::a4().margins(10);
    cabecalho(r, titulo, 190);

    report::Band& d = r.detail(150);
    d.label(QStringLiteral("Unidade Orçamentária:"), {0, 1, 32, 5}).bold().fontSize(8);
    d.memoField(QStringLiteral("NOME"), {32, 1.5, 158, 4}).fontSize(8);
    d.label(QStringLiteral("Código UO:"), {0, 6, 18, 5}).bold().fontSize(8);
    d.field(QStringLiteral("ORGAO"), {18, 6, 8, 5}).fontSize(8);
    d.field(QStringLiteral("UNIDADE"), {26, 6, 8, 5}).fontSize(8);
    d.label(QStringLiteral("UGO:"), {40, 6, 10, 5}).bold().fontSize(8);
    d.field(QStringLiteral("PODER"), {50, 6, 8, 5}).fontSize(8);

    // the lines of a block, with the field of each group (empty: no value)
    const std::vector<std::pair<QString, QString>> linhas{
        {QStringLiteral("DOTAÇÃO INICIAL"), QStringLiteral("DOT")},
        {QStringLiteral("CRÉDITOS - Suplementares"), QStringLiteral("SUP")},
        {QStringLiteral("Especiais - Abertos"), QStringLiteral("ESP")},
        {QStringLiteral("Especiais - Reabertos"), QString()},
        {QStringLiteral("Extraordinários - Abertos"), QString()},
        {QStringLiteral("Extraordinários - Reabertos"), QString()},
        {QStringLiteral("Créditos Cancelados"), QStringLiteral("RED")},
        {QStringLiteral("Outras Operações"), QString()},
        {QStringLiteral("Dotação Final Exercício Atual (A)"), QStringLiteral("TOT")},
        {QStringLiteral("Dotação Final Exercício Anterior (B)"), QString()},
        {QStringLiteral("Variação (B/A-1) * 100"), QString()}};
    // Draws one grid and returns where the next block starts, 4 mm below it. titulos and grupos
    // are read in parallel, so each group needs a title at the same index. The first column takes
    // 52 mm and the groups share the other 138: 46 each for three, 34.5 each for four. The literal
    // 138.0 keeps that division from being cut to whole numbers.
    const auto bloco = [&](double y, const QString& nome, const QStringList& titulos,
                           const QStringList& grupos) {
        FaixaQuadro(d, y, nome);
        std::vector<double> larguras{52};
        const double w = 138.0 / grupos.size();
        QStringList cabeca{QStringLiteral("Origem dos Créditos Orçamentários")};
        for (int i = 0; i < grupos.size(); ++i) {
            larguras.push_back(w);
            cabeca << titulos[i];
        }
        std::vector<QStringList> grade{cabeca};
        for (const auto& [texto, campo] : linhas) {
            QStringList l{texto};
            for (const QString& g : grupos) {
                const bool reserva = g == QLatin1String("99");
                // A cell is bound only if its line has a field and, for the reserve, if the figure
                // is DOT, RED or TOT. Group 31 on the first line gives "=DOT31", while the
                // supplementary line under 99 stays empty.
                const bool temValor =
                    !campo.isEmpty() &&
                    (!reserva || campo == QLatin1String("DOT") || campo == QLatin1String("RED") ||
                     campo == QLatin1String("TOT"));
                l << (temValor ? QStringLiteral("=") + campo + g : QString());
            }
            grade.push_back(l);
        }
        return GradeQuadro(d, y + 5, larguras, grade) + 4;
    };
    // The first block starts at 13, just under the unit's codes, which end at 11. Its result
    // places the second block, so adding a line to linhas moves everything below without further
    // changes.
    const double capital =
        bloco(13, QStringLiteral("Grupos de Despesa Correntes"),
              {QStringLiteral("1-Pessoal e Encargos Sociais"),
               QStringLiteral("2- Juros e Encargos da Dívida"),
               QStringLiteral("3 - Outras Despesas Correntes")},
              {QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")});
    const double fim = bloco(
        capital, QStringLiteral("Grupos de Despesa Capital"),
        {QStringLiteral("4-Investimentos"), QStringLiteral("5-Inversões Financeiras"),
         QStringLiteral("6 - Amortização da Dívida"),
         QStringLiteral("9 - Reserva de Contingência")},
        {QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("99")});
    // 150 is only the starting height; the band grows if the two grids end lower than that.
    d.height = std::max(d.height, fim);
    r.pageFooter(8).pageNofM({130, 2, 60, 5}).alignRight();
}

} // namespace velta
