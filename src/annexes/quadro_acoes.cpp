/*
 * Builds the four quadros of budget actions from one class, steered by a profile that holds the
 * member, the title, the figures to read and their printed names. Abre reads a master list of
 * actions and a set of figure queries separately, then joins them in memory by program, action and
 * unit, plus the subtitle in 1.3.1.2. montaLayout afterwards draws blocks whose cells name the
 * fields Abre filled, so a figure's name has to agree between profile, query and layout. The order
 * of the key columns is a shared contract as well: the queries, the key lists and the grouping all
 * depend on it.
 */
#include "annexes/quadro_acoes.h"

#include "data/dm.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

#include <QDate>

namespace velta {

namespace {

// The key of an action over a ficha d: program, action, unit.
const QString kChaveFicha =
    QStringLiteral("select d.programa, d.projativ, substring(d.codlo from 1 for 6) as codlo, ");
// ... over restos a pagar e, by their former classification.
const QString kChaveResto = QStringLiteral(
    "select substring(e.cfpro_ant from 8 for 4) as programa, substring(e.cfpro_ant from 13 for "
    "4) as projativ, substring(e.codlo_ant from 1 for 6) as codlo, ");
// The subtitle of a ficha f and of a resto e; none is the plan's "0000".
QString subtitulo(const QString& coluna)
{
    // A null, empty or blank subtitle becomes '0000', so that fichas without one group together
    // and meet the plan's rows in the union of the master query.
    return QStringLiteral("coalesce(nullif(trim(%1), ''), '0000')").arg(coluna);
}
QString subtituloDaFicha(const QString& alias)
{
    return subtitulo(alias + QStringLiteral(".acao"));
}
// The former classification is cut by position: characters 8 to 11 are the program, 13 to 16 the
// action and 18 to 21 the subtitle, with one character skipped between them.
const QString kSubtituloResto = subtitulo(QStringLiteral("substring(e.cfpro_ant from 18 for 4)"));
const QString kRestos = QStringLiteral(" join desdis d on d.ficha = e.ficha where d.balco "
                                       "starting with '3211' and d.rproc = 'N' and ");

} // namespace

TQuadroAcoes::TQuadroAcoes(Tdm& dm, PerfilAcoes perfil)
    : TQuadroLinhas(dm), m_perfil(std::move(perfil))
{
}

ConsultaQuadro TQuadroAcoes::consultaFiltrada() const
{
    // The rows of this member carry the former unit of the restos, while the SQL filter would test
    // the unit of the ficha they hang on now. The unit is therefore left open here, and Abre drops
    // the rows of other units by their CODLO.
    if (m_perfil.membro == PerfilAcoes::Membro::NaoPrevistas)
        return ConsultaQuadro(Entidade, QStringLiteral("000000"));
    return consulta();
}

// Gives the names of the figures a query yields and a function that writes the query. Each query
// puts the key columns first and the figures after them, in the order of the names. A name that
// matches no branch falls through to the goals query at the end, so the caller must not pass the
// companion names VLR_INSC_NPROC, META_REPROGRAMADA and META_REALIZADA.
FiguraQuadro TQuadroAcoes::figura(const QString& campo) const
{
    const bool esferaOI = oi();
    const QDate posicao(Ano.toInt(), 12, 31);
    // 1.3.1.2 reads every figure but the goals by subtitle too
    const bool porSubtitulo = subtitulos();
    // The subtitle is added as the fourth key column, after the unit, which is the place ACAO has
    // in the key list of Abre.
    const QString chaveFicha = porSubtitulo ? kChaveFicha + subtituloDaFicha(QStringLiteral("d")) +
                                                  QStringLiteral(" as acao, ")
                                            : kChaveFicha;
    const QString chaveResto =
        porSubtitulo ? kChaveResto + kSubtituloResto + QStringLiteral(" as acao, ") : kChaveResto;
    // Grouping is by column position, so the count has to follow the key: four columns with the
    // subtitle, three without.
    const QString agrupa =
        porSubtitulo ? QStringLiteral(" group by 1, 2, 3, 4") : QStringLiteral(" group by 1, 2, 3");
    const auto ficha = [](ConsultaQuadro& c, const QString& alias) {
        c.entidade(alias).codlo(alias);
    };
    // The inner function captures by copy because it runs after figura has returned; references to
    // the local key and grouping texts would dangle by then. The flag picks the budget sphere, so
    // the same liquidation source serves both VLR_LIQ and VLR_LIQ_OI.
    const auto execucao = [=](const ExecucaoQuadro& ex, bool investimento) {
        return [=](ConsultaQuadro& c) {
            c << chaveFicha << QLatin1String(ex.soma) << QStringLiteral(" from ")
              << QLatin1String(ex.origem)
              << QStringLiteral(" join desdis d on d.ficha = e.ficha where d.extra = 'N' and ")
              << CondicaoEsfera(QStringLiteral("d"), investimento);
            ficha(c, QStringLiteral("d"));
            c << agrupa;
        };
    };
    if (campo == QLatin1String("VLR_DOT_INICIAL"))
        return {{campo}, [=](ConsultaQuadro& c) {
                    c << chaveFicha
                      << QStringLiteral("sum(o.dotac) from desorc o join desdis d on d.ficha = "
                                        "o.ficha where ")
                      << CondicaoEsfera(QStringLiteral("d"), esferaOI);
                    ficha(c, QStringLiteral("d"));
                    c << agrupa;
                }};
    // Initial allotment of the fichas plus their later changes. The changes are summed in a
    // subquery on the key instead of being joined, since a join would repeat the allotment once
    // per change: 1000 with changes of 200 and -50 gives 1150, not 2150.
    if (campo == QLatin1String("VLR_DOT_FINAL"))
        return {{campo}, [=](ConsultaQuadro& c) {
                    c << QStringLiteral("select k.programa, k.projativ, k.codlo, ")
                      << (porSubtitulo ? QStringLiteral("k.acao, ") : QString())
                      << QStringLiteral(
                             "k.dotac + coalesce((select sum(s.valor) from desald s join desdis f "
                             "on f.ficha = s.ficha where f.programa = k.programa and f.projativ = "
                             "k.projativ and substring(f.codlo from 1 for 6) = k.codlo and ");
                    // a subtitle's changes are its own, not those of its action's other
                    // subtitles
                    if (porSubtitulo)
                        c << subtituloDaFicha(QStringLiteral("f"))
                          << QStringLiteral(" = k.acao and ");
                    // The subquery repeats the sphere, entity and unit conditions on its own alias
                    // f; without them it would add changes of fichas that the outer sum leaves
                    // out.
                    c << CondicaoEsfera(QStringLiteral("f"), esferaOI);
                    ficha(c, QStringLiteral("f"));
                    // The coalesce keeps an action without changes at its allotment, as adding a
                    // null would turn the whole figure null. The filter values of f are already in
                    // the list at this point, ahead of those of d, just as their placeholders
                    // stand in the text.
                    c << QStringLiteral("), 0) from (") << chaveFicha
                      << QStringLiteral("coalesce(sum(d.dotac), 0) as dotac from desdis d where "
                                        "d.extra = 'N' and ")
                      << CondicaoEsfera(QStringLiteral("d"), esferaOI);
                    ficha(c, QStringLiteral("d"));
                    c << agrupa << QStringLiteral(") k");
                }};
    if (campo == QLatin1String("VLR_EMP"))
        return {{campo}, execucao(kEmpenhadoQuadro, false)};
    if (campo == QLatin1String("VLR_LIQ"))
        return {{campo}, execucao(kLiquidadoQuadro, false)};
    if (campo == QLatin1String("VLR_PAGO"))
        return {{campo}, execucao(kPagoQuadro, false)};
    if (campo == QLatin1String("VLR_LIQ_OI"))
        return {{campo}, execucao(kLiquidadoQuadro, true)};
    // One query answers two figures, so the two names must stay in the order of the two sums.
    if (campo == QLatin1String("VLR_INSC_PROC"))
        return {{QStringLiteral("VLR_INSC_PROC"), QStringLiteral("VLR_INSC_NPROC")},
                [=](ConsultaQuadro& c) {
                    c << chaveFicha
                      << QStringLiteral("sum(a.processado), sum(a.nprocessado) from "
                                        "calcula_apagar(");
                    // The position date, 31 December of the exercise, is an argument of the
                    // procedure and comes before the filters in the text, hence its value is added
                    // first.
                    c.valor(Value(posicao));
                    c << QStringLiteral(") a join desdis d on d.ficha = a.ficha where d.extra = "
                                        "'N' and ")
                      << CondicaoEsfera(QStringLiteral("d"), false);
                    ficha(c, QStringLiteral("d"));
                    c << agrupa;
                }};
    // restos a pagar not processed of earlier exercises, fiscal
    const QString esferaResto =
        CondicaoEsfera(QStringLiteral("e"), false, QStringLiteral("esfera_ant"));
    // Adds the commitments dated before the exercise. The rows are keyed by their former program,
    // action and unit, whereas the entity and unit filters act on the ficha they are tied to now.
    if (campo == QLatin1String("VLR_POSICAO"))
        return {{campo}, [=](ConsultaQuadro& c) {
                    c << chaveResto << QStringLiteral("sum(e.vadem) from despes e") << kRestos
                      << esferaResto << QStringLiteral(" and extract(year from e.datae) < ")
                      << kExercicioQuadro;
                    ficha(c, QStringLiteral("d"));
                    c << agrupa;
                }};
    // Restos liquidated within the exercise: the year is tested on the liquidation's date, not on
    // that of the commitment.
    if (campo == QLatin1String("VLR_LIQ_RESTO"))
        return {{campo}, [=](ConsultaQuadro& c) {
                    // kRestos opens with a join on e.ficha and closes with "and", so the text
                    // before it must have introduced the alias e and a condition must come right
                    // after it.
                    c << chaveResto
                      << QStringLiteral("sum(l.vadem) from viewliq l join despes e on e.pkemp = "
                                        "l.pkemp")
                      << kRestos << esferaResto
                      << QStringLiteral(" and extract(year from l.datae) = ") << kExercicioQuadro;
                    ficha(c, QStringLiteral("d"));
                    c << agrupa;
                }};
    // Cancellations are the negative entries dated in the exercise, turned positive for printing:
    // entries of -30 and -20 give 50.
    if (campo == QLatin1String("VLR_CANC_RESTO"))
        return {{campo}, [=](ConsultaQuadro& c) {
                    c << chaveResto << QStringLiteral("sum(e.vadem * -1) from despes e") << kRestos
                      << esferaResto
                      << QStringLiteral(" and e.vadem < 0 and extract(year from e.datae) = ")
                      << kExercicioQuadro;
                    ficha(c, QStringLiteral("d"));
                    c << agrupa;
                }};
    // the goals of the plan's actions and their realisation
    return {{QStringLiteral("META_PREVISTA"), QStringLiteral("META_REPROGRAMADA"),
             QStringLiteral("META_REALIZADA")},
            [=](ConsultaQuadro& c) {
                // The goals come from the plan's listing, summed by program, action and unit, and
                // the realisation is a correlated sum over the executions of the matching plan
                // actions. The key never includes a subtitle, which is why Abre reads this query
                // with three key columns even in 1.3.1.2. An action with no execution gets 0
                // instead of null.
                c << QStringLiteral(
                         "select x.programa, x.projativ, x.codlo, x.prevista, x.reprogramada, "
                         "coalesce((select sum(ex.indicedez) from ppa_acoes a join ppa_programa "
                         "pp on pp.codprog = a.codprog join ppa_acoes_exec ex on ex.codacao = "
                         "a.codacao where pp.programa = x.programa and a.projativ = x.projativ "
                         "and a.poder || a.orgao || a.unidade = x.codlo and ")
                  << CondicaoEsfera(QStringLiteral("a"), esferaOI);
                // The plan tables hold the unit as poder, orgao and unidade, so the filter is
                // split in the same way instead of testing codlo.
                c.entidade(QStringLiteral("a")).poderOrgaoUnidade(QStringLiteral("a"));
                c << QStringLiteral("), 0) from (select z.programa, z.projativ, z.poder || "
                                    "z.orgao || z.unidade as codlo, sum(z.meta1_inicial) as "
                                    "prevista, sum(z.meta1_final) as reprogramada from "
                                    "ppa_lista_acoes('A', ");
                // This value has to be added after the filters on a and before those on z, because
                // its placeholder lies between them in the text.
                c.valor(Value(posicao));
                c << QStringLiteral(") z where z.codacao >= 0 and ")
                  << CondicaoEsfera(QStringLiteral("z"), esferaOI);
                c.entidade(QStringLiteral("z")).poderOrgaoUnidade(QStringLiteral("z"));
                c << QStringLiteral(" group by 1, 2, 3) x");
            }};
}

ConsultaQuadro TQuadroAcoes::mestre() const
{
    ConsultaQuadro c = consultaFiltrada();
    const QString esfera = CondicaoEsfera(QStringLiteral("d"), oi());
    // 1.3.1.2: each branch's subtitle
    const bool porSubtitulo = subtitulos();
    const auto comSubtitulo = [&](const QString& expressao) {
        if (porSubtitulo)
            c << QStringLiteral(", ") << expressao << QStringLiteral(" as acao");
    };
    c << QStringLiteral(
             "select k.programa, p.nome as nomeprograma, k.projativ, case t.tipo when '1' then "
             "'Projeto' when '2' then 'Atividade' else 'Operação Especial' end as tipo, t.nome as "
             "nomeprojativ, k.codlo, ")
      << (porSubtitulo ? QStringLiteral("k.acao, ") : QString())
      << QStringLiteral(
             "u.nome as nomeunidade, t.indicador, t.unidade, p.objetivo, "
             "(select first 1 substring(pp.justif from 1 for 1000) from ppa_programa pp where "
             "pp.programa = k.programa) as iniciativa from (");
    // Writes the branch of the restos by their former classification. With semFicha it stands as
    // the whole inner query and keeps just the keys that no current ficha has; without it, it is
    // one part of the union.
    const auto restos = [&](bool semFicha) {
        // alone, the branch lists each action once, as the union does
        c << (semFicha ? QStringLiteral("select distinct ") : QStringLiteral("select "))
          << QStringLiteral("substring(e.cfpro_ant from 8 for 4) as programa, "
                            "substring(e.cfpro_ant from 13 for 4) as projativ, "
                            "substring(e.codlo_ant from 1 for 6) as codlo");
        comSubtitulo(kSubtituloResto);
        c << QStringLiteral(" from despes e join desdis d on d.ficha = e.ficha where d.balco "
                            "starting with '3211' and ")
          << CondicaoEsfera(QStringLiteral("e"), false, QStringLiteral("esfera_ant"));
        c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
        // A former action counts as unforeseen when no ficha matches its program, action and unit
        // together. A match on program and action under another unit does not exclude it.
        if (semFicha) {
            c << QStringLiteral(" and not exists (select 1 from desdis f where f.programa = "
                                "substring(e.cfpro_ant from 8 for 4) and f.projativ = "
                                "substring(e.cfpro_ant from 13 for 4) and substring(f.codlo from "
                                "1 for 6) = substring(e.codlo_ant from 1 for 6)");
            // The search for a ficha stays within the chosen entity, so one of another entity does
            // not hide the action.
            c.entidade(QStringLiteral("f"));
            c << QStringLiteral(")");
        }
    };
    if (m_perfil.membro == PerfilAcoes::Membro::NaoPrevistas) {
        restos(true);
    } else {
        // The first branch gives the union its column names; the plan's branch below needs no
        // aliases, but its columns must come in the same order.
        c << QStringLiteral(
            "select d.programa, d.projativ, substring(d.codlo from 1 for 6) as codlo");
        comSubtitulo(subtituloDaFicha(QStringLiteral("d")));
        c << QStringLiteral(" from desdis d where d.extra = 'N' and ") << esfera;
        c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
        c << QStringLiteral(" union select pp.programa, a.projativ, substring(a.poder || a.orgao "
                            "|| a.unidade from 1 for 6)");
        comSubtitulo(QStringLiteral("'0000'"));
        c << QStringLiteral(" from ppa_acoes a join ppa_programa pp on pp.codprog = a.codprog "
                            "where a.empresa > -1 and ")
          << CondicaoEsfera(QStringLiteral("a"), oi());
        c.entidade(QStringLiteral("a")).poderOrgaoUnidade(QStringLiteral("a"));
        // The branch of the restos tests the fiscal sphere, so it has no place in the investment
        // quadro.
        if (!oi()) {
            c << QStringLiteral(" union ");
            restos(false);
        }
    }
    // Left joins keep an action whose program, action or unit has no name registered. The order
    // goes by position: program, action, unit and then the subtitle, which is column 7 only
    // because k.acao is selected right after k.codlo.
    c << QStringLiteral(") k left join tabprograma p on p.programa = k.programa left join "
                        "tabprojativ t on t.projativ = k.projativ left join tabunidade u on "
                        "u.codlo = k.codlo order by 1, 3, 6")
      << (porSubtitulo ? QStringLiteral(", 7") : QString());
    return c;
}

// Reads everything the layout needs into m_linhas. The fields are checked first because figura
// turns Ano into a date, and the connection is opened before any query runs.
void TQuadroAcoes::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    // the goals by action, the other figures by the row's key (1.3.1.2: by
    // subtitle too)
    std::vector<FiguraQuadro> execucao, metas;
    // Sorts the profile's figures into queries. META_PREVISTA stands for the three goals and
    // VLR_INSC_PROC for both kinds of inscribed restos, so their companions are passed over;
    // asking for them as well would run the goals query under the wrong key.
    for (const QString& f : m_perfil.figuras) {
        if (f == QLatin1String("META_PREVISTA"))
            metas.push_back(figura(f));
        else if (f != QLatin1String("VLR_INSC_NPROC") && f != QLatin1String("META_REPROGRAMADA") &&
                 f != QLatin1String("META_REALIZADA"))
            execucao.push_back(figura(f));
    }
    // Same order as the key columns of the figure queries. Changing it here alone would leave
    // every figure unmatched.
    const QStringList chaveAcao{QStringLiteral("PROGRAMA"), QStringLiteral("PROJATIV"),
                                QStringLiteral("CODLO")};
    const QStringList chaveLinha =
        subtitulos() ? chaveAcao + QStringList{QStringLiteral("ACAO")} : chaveAcao;
    // The size of the key, 3 or 4, tells how many leading columns of each result form it; the
    // figures start after them.
    const FigurasPorChave porLinha =
        leFiguras(m_dm.Conexao, execucao, static_cast<int>(chaveLinha.size()), consultaFiltrada());
    const FigurasPorChave porAcao = leFiguras(m_dm.Conexao, metas, 3, consultaFiltrada());
    m_linhas.clear();
    for (LinhaQuadro& l : le(mestre())) {
        // Applies the unit filter that consultaFiltrada left out, on the former unit the row
        // carries. The value is trimmed first so that padding does not defeat the comparison.
        if (m_perfil.membro == PerfilAcoes::Membro::NaoPrevistas && !todasUnidades() &&
            l.texto(QStringLiteral("CODLO")).trimmed() != Secretaria)
            continue;
        const auto figurasDaLinha = porLinha.value(chave(l, chaveLinha));
        const auto figurasDaAcao = porAcao.value(chave(l, chaveAcao));
        for (const QString& f : m_perfil.figuras) {
            // The prefix META_ decides which result a figure is looked up in, so a new goal needs
            // that prefix and other figures must not have it.
            const auto& origem =
                f.startsWith(QLatin1String("META_")) ? figurasDaAcao : figurasDaLinha;
            l.campos[nome(f)] = Value(origem.value(f).toCurrency());
        }
        // An action without a goal description or unit of measure still prints a text in those
        // cells.
        for (const char* c : {"INDICADOR", "UNIDADE"})
            if (l.texto(QLatin1String(c)).trimmed().isEmpty())
                l.campos[QLatin1String(c)] = Value(QStringLiteral("NÃO POSSUI"));
        m_linhas.push_back(std::move(l));
    }
}

// Names the fields of a row for the layout. The figures go by their printed names, as Abre stores
// them, and ACAO is present just where the master query selects it.
QStringList TQuadroAcoes::campos() const
{
    QStringList c{
        QStringLiteral("PROGRAMA"),    QStringLiteral("NOMEPROGRAMA"), QStringLiteral("PROJATIV"),
        QStringLiteral("TIPO"),        QStringLiteral("NOMEPROJATIV"), QStringLiteral("CODLO"),
        QStringLiteral("NOMEUNIDADE"), QStringLiteral("INDICADOR"),    QStringLiteral("UNIDADE"),
        QStringLiteral("OBJETIVO"),    QStringLiteral("INICIATIVA")};
    if (subtitulos())
        c << QStringLiteral("ACAO");
    for (const QString& f : m_perfil.figuras)
        c << nome(f);
    return c;
}

namespace {

// A framed strip and its grid under it; the y after them.
double bloco(report::Band& d, double y, const QString& titulo, const std::vector<double>& larguras,
             const std::vector<QStringList>& linhas, const std::vector<LinhaQuadro>& dados)
{
    // The strip takes 5 of height, so the grid starts at y + 5, and a gap of 2 is left before the
    // next block. The column widths of each caller add up to the strip's 277.
    FaixaQuadro(d, y, titulo, 277);
    return GradeQuadro(d, y + 5, larguras, linhas, dados) + 2;
}

} // namespace

// Lays out one detail band from top to bottom: the identification of the action at fixed heights,
// then the blocks of the member, each starting at the y the one before it returned. The grids are
// given m_linhas, so Abre has to run first.
void TQuadroAcoes::montaLayout(report::Report& r)
{
    const QString ano = Ano;
    const QString titulo = m_perfil.membro == PerfilAcoes::Membro::NaoPrevistas
                               ? m_perfil.titulo.arg(ano)
                               : m_perfil.titulo;
    r.name = titulo;
    // A4 on its side is 297 wide; less two margins of 10, that leaves the 277 used for strips,
    // grids and footer.
    r.page = report::PageSetup::a4().landscape().margins(10);
    cabecalho(r, titulo, 277);

    // The 60 is provisional; the real height is set at the end, once the blocks have been placed.
    report::Band& d = r.detail(60);
    FaixaQuadro(d, 0, QStringLiteral("Identificação da Ação"), 277);
    // a caption and its value, which wraps and pushes what lies below
    const auto par = [&](double y, const QString& rotulo, const QString& campo, double x = 1,
                         double w = 180) {
        // The caption is 34 wide and the value starts right after it. For a caption at 220 with a
        // value 20 wide, the pair ends at 274, still inside the 277.
        d.memo(rotulo, {x, y, 34, 4}).bold().fontSize(7);
        d.memoField(campo, {x + 34, y, w, 4}).fontSize(7);
    };
    par(6, QStringLiteral("Código"), QStringLiteral("PROJATIV"), 1, 30);
    par(6, QStringLiteral("Tipo:"), QStringLiteral("TIPO"), 80, 60);
    par(11, subtitulos() ? QStringLiteral("Descrição") : QStringLiteral("Título"),
        QStringLiteral("NOMEPROJATIV"));
    par(16, QStringLiteral("Iniciativa"), QStringLiteral("INICIATIVA"), 1, 240);
    par(21, QStringLiteral("Objetivo"), QStringLiteral("OBJETIVO"));
    par(21, QStringLiteral("Código:"), QStringLiteral("PROGRAMA"), 220, 20);
    par(26, QStringLiteral("Programa"), QStringLiteral("NOMEPROGRAMA"));
    par(26, QStringLiteral("Código:"), QStringLiteral("PROGRAMA"), 220, 20);
    par(31, QStringLiteral("Unidade Orçamentária"), QStringLiteral("CODLO"), 1, 20);
    d.memoField(QStringLiteral("NOMEUNIDADE"), {56, 31, 180, 4}).fontSize(7);
    d.label(QStringLiteral("Ação Prioritária"), {1, 36, 34, 4}).bold().fontSize(7);
    d.label(QStringLiteral("(    ) Sim"), {35, 36, 20, 4}).fontSize(7);
    const bool investimento = oi();
    d.label(investimento ? QStringLiteral("(  X  ) Não") : QStringLiteral("( X ) Não"),
            {56, 36, 20, 4})
        .fontSize(7);
    if (m_perfil.membro == PerfilAcoes::Membro::OFSS) {
        d.label(QStringLiteral("Caso Positivo: (    ) \"X\""), {80, 36, 60, 4}).fontSize(7);
        d.label(QStringLiteral("(    ) \"Y\""), {140, 36, 60, 4}).fontSize(7);
    } else {
        d.label(QStringLiteral("Caso Positivo: (    ) Exemplo na União: PAC"), {80, 36, 80, 4})
            .fontSize(7);
        d.label(QStringLiteral("(    ) Idem, Brasil sem Miséria"), {160, 36, 80, 4}).fontSize(7);
    }

    // The last fixed line ends at 40, so the blocks begin just below it.
    double y = 42;
    // Cells marked "@" name text fields and those marked "=" name figures; both must be among the
    // names campos gives.
    const QStringList metas{QStringLiteral("@INDICADOR"), QStringLiteral("@UNIDADE")};
    // The subtitle quadro draws all its blocks in blocosSubtitulos and skips the branches further
    // down. The quadros of unforeseen and of investment actions draw nothing here and get their
    // blocks below.
    if (subtitulos()) {
        y = blocosSubtitulos(r, d, y);
    } else if (m_perfil.membro == PerfilAcoes::Membro::OFSS) {
        // Each heading row needs one cell per width, so kCobre fills the places a wide heading
        // stretches over: "Dotação" covers the first two columns, 39 + 39 = 78. kAcima does the
        // same for a heading that reaches down from the row above.
        y = bloco(
            d, y,
            QStringLiteral("Lei Orçamentária ") + ano +
                QStringLiteral(" - Execução Orçamentária e Financeira"),
            {39, 39, 40, 40, 40, 40, 39},
            {{QStringLiteral("Dotação"), kCobre, QStringLiteral("Despesa"), kCobre, kCobre,
              QStringLiteral("Restos a Pagar inscritos ") + ano, kCobre},
             {QStringLiteral("Inicial"), QStringLiteral("Final"), QStringLiteral("Empenhada"),
              QStringLiteral("Liquidada"), QStringLiteral("Paga"), QStringLiteral("Processados"),
              QStringLiteral("Não Processados")},
             {QStringLiteral("=VLR_DOT_INICIAL"), QStringLiteral("=VLR_DOT_FINAL"),
              QStringLiteral("=VLR_EMP"), QStringLiteral("=VLR_LIQ"), QStringLiteral("=VLR_PAGO"),
              QStringLiteral("=VLR_INSC_PROC"), QStringLiteral("=VLR_INSC_NPROC")}},
            m_linhas);
        y = bloco(d, y, QStringLiteral("Execução Física"), {100, 57, 40, 40, 40},
                  {{QStringLiteral("Descrição da Meta"), QStringLiteral("Unidade de Medida"),
                    QStringLiteral("Montante"), kCobre, kCobre},
                   {kAcima, kAcima, QStringLiteral("Previsto"), QStringLiteral("Reprogramado"),
                    QStringLiteral("Realizado")},
                   metas + QStringList{QStringLiteral("=META_PREVISTA"),
                                       QStringLiteral("=META_REPROGRAMADA"),
                                       QStringLiteral("=META_REALIZADA")}},
                  m_linhas);
    }
    if (m_perfil.membro == PerfilAcoes::Membro::OFSS ||
        m_perfil.membro == PerfilAcoes::Membro::NaoPrevistas) {
        // This strip is a common title for the two blocks after it, so the first of them starts 5
        // lower, under its own strip.
        FaixaQuadro(d, y, QStringLiteral("Restos a Pagar Não processados - Exercícios Anteriores"),
                    277);
        y = bloco(d, y + 5, QStringLiteral("Execução Orçamentária e Financeira"), {92, 92, 93},
                  {{QStringLiteral("Valor em 31/12/2014"), QStringLiteral("Valor Liquidado"),
                    QStringLiteral("Valor Cancelado")},
                   {QStringLiteral("=VLR_POSICAO"), QStringLiteral("=VLR_LIQ_RESTO"),
                    QStringLiteral("=VLR_CANC_RESTO")}},
                  m_linhas);
        // Of the three goals only the realised one is printed here, although the profile has to
        // list META_PREVISTA for it to be read.
        y = bloco(d, y,
                  m_perfil.membro == PerfilAcoes::Membro::OFSS
                      ? QStringLiteral("Execução Física - Metas")
                      : QStringLiteral("Execução Física - Meta"),
                  {120, 77, 80},
                  {{QStringLiteral("Descrição da Meta"), QStringLiteral("Unidade de Medida"),
                    m_perfil.membro == PerfilAcoes::Membro::OFSS ? QStringLiteral("Realizada")
                                                                 : QStringLiteral("Realizado")},
                   metas + QStringList{QStringLiteral("=META_REALIZADA")}},
                  m_linhas);
    } else if (oi()) {
        y = bloco(d, y,
                  QStringLiteral("Execução Financeira e Física - Execução Orçamentária e "
                                 "Financeira"),
                  {92, 92, 93},
                  {{QStringLiteral("Dotação Inicial"), QStringLiteral("Dotação Final"),
                    QStringLiteral("Valor Realizado")},
                   {QStringLiteral("=VLR_DOT_INICIAL"), QStringLiteral("=VLR_DOT_FINAL"),
                    QStringLiteral("=VLR_LIQ_OI")}},
                  m_linhas);
        y = bloco(d, y, QStringLiteral("Execução Física - Meta"), {100, 57, 40, 40, 40},
                  {{QStringLiteral("Descrição da Meta"), QStringLiteral("Unidade de Medida"),
                    QStringLiteral("Previsto"), QStringLiteral("Reprogramado"),
                    QStringLiteral("Realizado")},
                   metas + QStringList{QStringLiteral("=META_PREVISTA"),
                                       QStringLiteral("=META_REPROGRAMADA"),
                                       QStringLiteral("=META_REALIZADA")}},
                  m_linhas);
    }
    // Fits the band to the blocks drawn, with 4 to spare before the next action.
    d.height = y + 4;
    // The box ends at 217 + 60 = 277, flush with the right edge of the grids.
    r.pageFooter(8).pageNofM({217, 2, 60, 5}).alignRight();
}

double TQuadroAcoes::blocosSubtitulos(report::Report& r, report::Band& d, double y)
{
    // Each heading is followed by the block's lines, one per subtitle: a
    // sub-report over the rows, linked by the four parts of the key.
    const QString fonte = QStringLiteral("CdsDetalhe");
    // Registered under the name the sub-reports below use for their rows.
    r.addSource(fonte, fonteDasLinhas());
    // The same names serve both sides of the link, so a line is shown where program, action,
    // subtitle and unit all agree with the current row.
    const QStringList chave{QStringLiteral("PROGRAMA"), QStringLiteral("PROJATIV"),
                            QStringLiteral("ACAO"), QStringLiteral("CODLO")};
    const QString subtitulo = QStringLiteral("Nº do subtítulo/ Localizador");
    // Places a sub-report of one grid line at topo and returns the y for the next block. It adds
    // the subtitle column itself, so celulas holds one entry less than larguras: 7 cells for the 8
    // widths of the first block.
    const auto linhas = [&](double topo, const std::vector<double>& larguras,
                            const QStringList& celulas) {
        auto sub = std::make_shared<report::Report>();
        report::Band& linha = sub->detail(5);
        // The grid returns where it ends; starting at 0, that is the height of the line, and both
        // the sub-report's box and the next y are taken from it.
        linha.height = GradeQuadro(linha, 0, larguras,
                                   {QStringList{QStringLiteral("@ACAO")} + celulas}, m_linhas);
        d.subReport(sub, {0, topo, 277, linha.height}, fonte).linkedBy(chave, chave);
        return topo + linha.height + 2;
    };
    const QString ano = Ano;
    // With Ano "2016" the heading of the restos reads "Valor em 31/12/2015".
    const QString anterior = QString::number(Ano.toInt() - 1);

    const std::vector<double> execucao{40, 34, 34, 34, 34, 34, 34, 33};
    FaixaQuadro(d, y,
                QStringLiteral("Lei Orçamentária Anual - ") + ano +
                    QStringLiteral(" - Execução Orçamentária e Financeira"),
                277);
    // Without data rows the grid draws the headings alone, and the y it returns is where the lines
    // must begin for the two to join.
    y = GradeQuadro(
        d, y + 5, execucao,
        {{subtitulo, QStringLiteral("Dotação"), kCobre, QStringLiteral("Despesa"), kCobre, kCobre,
          QStringLiteral("Restos a Pagar inscritos - ") + ano, kCobre},
         {kAcima, QStringLiteral("Inicial"), QStringLiteral("Final"), QStringLiteral("Empenhada"),
          QStringLiteral("Liquidada"), QStringLiteral("Paga"), QStringLiteral("Processados"),
          QStringLiteral("Não Processados")}});
    // The names are the printed ones from the profile's renaming; the query name VLR_EMP would
    // find no field in this quadro.
    y = linhas(y, execucao,
               {QStringLiteral("=VLR_DOT_INICIAL"), QStringLiteral("=VLR_DOT_FINAL"),
                QStringLiteral("=VLR_EMP_OFSS"), QStringLiteral("=VLR_LIQ_OFSS"),
                QStringLiteral("=VLR_PAG_OFSS"), QStringLiteral("=VLR_INSCR_PROC"),
                QStringLiteral("=VLR_INSCR_NPROC")});

    const std::vector<double> metas{40, 90, 57, 30, 30, 30};
    FaixaQuadro(d, y, QStringLiteral("Execução Física da Ação - Metas"), 277);
    y = GradeQuadro(
        d, y + 5, metas,
        {{subtitulo, QStringLiteral("Descrição da Meta"), QStringLiteral("Unidade de Medida"),
          QStringLiteral("Montante"), kCobre, kCobre},
         {kAcima, kAcima, kAcima, QStringLiteral("Previsto"), QStringLiteral("Reprogramado(*)"),
          QStringLiteral("Realizado")}});
    // The indicator and unit of measure belong to the action, so they repeat on each of its
    // subtitles.
    y = linhas(y, metas,
               {QStringLiteral("@INDICADOR"), QStringLiteral("@UNIDADE"),
                QStringLiteral("=META_PREVISTA"), QStringLiteral("=META_REPROGRAMADA"),
                QStringLiteral("=META_REALIZADA")});

    // the restos carried into the exercise: their position at the close of
    // the one before
    const std::vector<double> restos{40, 33, 33, 33, 70, 38, 30};
    FaixaQuadro(d, y, QStringLiteral("Restos a Pagar Não processados - Exercícios Anteriores"),
                277);
    y = GradeQuadro(
        d, y + 5, restos,
        {{subtitulo, QStringLiteral("Execução Orçamentária e Financeira"), kCobre, kCobre,
          QStringLiteral("Execução Física - Metas"), kCobre, kCobre},
         {kAcima, QStringLiteral("Valor em 31/12/") + anterior, QStringLiteral("Valor Liquidado"),
          QStringLiteral("Valor Cancelado"), QStringLiteral("Descrição da Meta"),
          QStringLiteral("Unidade de Medida"), QStringLiteral("Realizada")}});
    // The y returned here becomes the end of the band, because montaLayout adds no further block
    // for this member.
    return linhas(y, restos,
                  {QStringLiteral("=VLR_POS_RESTO"), QStringLiteral("=VLR_LIQ_RESTO"),
                   QStringLiteral("=VLR_CANC_RESTO"), QStringLiteral("@INDICADOR"),
                   QStringLiteral("@UNIDADE"), QStringLiteral("=META_REALIZADA")});
}

// No renaming is given, so the figures are stored and printed under the names of their queries.
TdmAcoesOFSS::TdmAcoesOFSS(Tdm& dm)
    : TQuadroAcoes(
          dm, {PerfilAcoes::Membro::OFSS,
               QStringLiteral("QUADRO 1.3.1.1 - AÇÕES OFSS"),
               {QStringLiteral("VLR_EMP"), QStringLiteral("VLR_LIQ"), QStringLiteral("VLR_PAGO"),
                QStringLiteral("VLR_INSC_PROC"), QStringLiteral("VLR_INSC_NPROC"),
                QStringLiteral("VLR_DOT_INICIAL"), QStringLiteral("VLR_DOT_FINAL"),
                QStringLiteral("VLR_POSICAO"), QStringLiteral("VLR_LIQ_RESTO"),
                QStringLiteral("VLR_CANC_RESTO"), QStringLiteral("META_PREVISTA"),
                QStringLiteral("META_REPROGRAMADA"), QStringLiteral("META_REALIZADA")}})
{
}

TdmAcoesOFSS_Sub::TdmAcoesOFSS_Sub(Tdm& dm)
    : TQuadroAcoes(
          dm, {PerfilAcoes::Membro::Subtitulos,
               QStringLiteral("QUADRO 1.3.1.2 - AÇÃO/SUBTÍTULOS - OFSS"),
               {QStringLiteral("VLR_EMP"), QStringLiteral("VLR_LIQ"), QStringLiteral("VLR_PAGO"),
                QStringLiteral("VLR_INSC_PROC"), QStringLiteral("VLR_INSC_NPROC"),
                QStringLiteral("VLR_DOT_INICIAL"), QStringLiteral("VLR_DOT_FINAL"),
                QStringLiteral("VLR_POSICAO"), QStringLiteral("VLR_LIQ_RESTO"),
                QStringLiteral("VLR_CANC_RESTO"), QStringLiteral("META_PREVISTA"),
                QStringLiteral("META_REPROGRAMADA"), QStringLiteral("META_REALIZADA")},
               {{QStringLiteral("VLR_EMP"), QStringLiteral("VLR_EMP_OFSS")},
                {QStringLiteral("VLR_LIQ"), QStringLiteral("VLR_LIQ_OFSS")},
                {QStringLiteral("VLR_PAGO"), QStringLiteral("VLR_PAG_OFSS")},
                {QStringLiteral("VLR_INSC_PROC"), QStringLiteral("VLR_INSCR_PROC")},
                {QStringLiteral("VLR_INSC_NPROC"), QStringLiteral("VLR_INSCR_NPROC")},
                {QStringLiteral("VLR_POSICAO"), QStringLiteral("VLR_POS_RESTO")}}})
{
}

// META_PREVISTA must stay in the list although its value is not printed: it is the name that makes
// Abre run the goals query, which also brings META_REALIZADA.
TdmAcoesNPrevistas::TdmAcoesNPrevistas(Tdm& dm)
    : TQuadroAcoes(dm, {PerfilAcoes::Membro::NaoPrevistas,
                        QStringLiteral("QUADRO 1.3.1.3 - AÇÕES NÃO PREVISTAS LOA %1 - RESTOS A "
                                       "PAGAR - OFSS"),
                        {QStringLiteral("VLR_POSICAO"), QStringLiteral("VLR_LIQ_RESTO"),
                         QStringLiteral("VLR_CANC_RESTO"), QStringLiteral("META_PREVISTA"),
                         QStringLiteral("META_REPROGRAMADA"), QStringLiteral("META_REALIZADA")}})
{
}

// The amount realised is VLR_LIQ_OI, the liquidation read in the investment sphere. No restos are
// listed, in keeping with the master query, which leaves their branch out for this member.
TdmAcoesOI::TdmAcoesOI(Tdm& dm)
    : TQuadroAcoes(dm, {PerfilAcoes::Membro::OI,
                        QStringLiteral("QUADRO 1.3.1.4 - AÇÕES DO ORÇAMENTO DE INVESTIMENTO"),
                        {QStringLiteral("VLR_LIQ_OI"), QStringLiteral("VLR_DOT_INICIAL"),
                         QStringLiteral("VLR_DOT_FINAL"), QStringLiteral("META_PREVISTA"),
                         QStringLiteral("META_REPROGRAMADA"), QStringLiteral("META_REALIZADA")}})
{
}

} // namespace velta
