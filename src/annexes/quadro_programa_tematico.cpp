/*
 * Builds the thematic-program quadro in three stages: a list of query builders gives figures per
 * program, a master query gives the programs to show, and the report binds the merged rows by
 * field name. Abre drives it all. It fills a hash keyed by program code, copies the matching
 * figures into one row per program, derives the totals and remainders, and then lays the report
 * out. The field list from CamposValor ties the stages together, since rows, computed fields and
 * report columns all follow it. Imprime runs Abre itself, while Relatorio expects Abre to have run
 * so that there are rows to show.
 */
#include "annexes/quadro_programa_tematico.h"

#include "annexes/quadro_linhas.h"
#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/consulta.h"
#include "platform/report/data_source.h"

#include <algorithm>
#include <functional>
#include <QDate>

namespace velta {

namespace {

// One figure of the quadro: the fields it fills (one per summed column of
// its query, in order) and its query, keyed by the program in the first
// column.
struct Figura
{
    // Position k here receives result column k + 1 of the query, column 0 being the program. A
    // builder with two sums, such as inscricaoRestos, must therefore list its fields in the same
    // order as its select.
    QStringList campos;
    // Runs later, from Abre, after the factory that made it has returned. That is why the
    // factories below capture their arguments by value.
    std::function<void(ConsultaQuadro&, const QDate& posicao)> monta;
    // When set, Abre runs the query on ConexaoAnt instead of Conexao, and skips it if that
    // connection could not be opened.
    bool exercicioAnterior = false;
};

// Adds the four plan years of every action of a program into one figure, at the position date that
// Abre passes. The date goes between the parentheses of ppa_lista_acoes, so the pieces must be
// appended in this order.
Figura plano(const QString& campo, bool oi)
{
    return {{campo}, [oi](ConsultaQuadro& c, const QDate& posicao) {
                // a plan year left empty counts as zero, not as an empty total
                c << QStringLiteral("select z.programa, coalesce(sum(z.ano1_final), 0) + "
                                    "coalesce(sum(z.ano2_final), 0) + coalesce(sum(z.ano3_final), "
                                    "0) + coalesce(sum(z.ano4_final), 0) from "
                                    "ppa_lista_acoes('A', ");
                c.valor(Value(posicao));
                c << QStringLiteral(") z where ") << CondicaoEsfera(QStringLiteral("z"), oi);
                c.entidade(QStringLiteral("z")).poderOrgaoUnidade(QStringLiteral("z"));
                c << QStringLiteral(" group by z.programa");
            }};
}

// Current appropriation is the initial amount plus its alterations. The alterations are summed in
// a subquery, not a join, because a join would repeat d.dotac once per alteration: a ficha of 100
// altered by +10 and -5 would count 200 initially instead of 100. As written it gives 105. The
// outer coalesce keeps a program without alterations at its initial amount, since adding null
// would make the whole sum null.
Figura dotacaoAtual(const QString& campo, bool oi)
{
    return {{campo}, [oi](ConsultaQuadro& c, const QDate&) {
                c << QStringLiteral("select d.programa, coalesce(sum(d.dotac), 0) + coalesce(("
                                    "select sum(s.valor) from desald s join desdis f on "
                                    "f.ficha = s.ficha where f.programa = d.programa and ")
                  << CondicaoEsfera(QStringLiteral("f"), oi);
                // The entity and unit filters are appended straight after a condition, with no
                // "and" written here, so they bring their own. A where clause must already hold a
                // condition before they are called. The subquery is filtered through its own alias
                // f, and the outer query separately through d.
                c.entidade(QStringLiteral("f")).codlo(QStringLiteral("f"));
                c << QStringLiteral("), 0) from desdis d where d.extra = 'N' and ")
                  << CondicaoEsfera(QStringLiteral("d"), oi);
                c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
                c << QStringLiteral(" group by d.programa");
            }};
}

// Reads the previous exercise's tables, which is what the trailing true asks for. Its programs
// meet this year's only through the code text, so a code that exists just in the previous year
// finds no row in Abre unless the master query also lists it.
Figura dotacaoAnterior(const QString& campo, bool oi)
{
    return {{campo},
            [oi](ConsultaQuadro& c, const QDate&) {
                c << QStringLiteral("select d.programa, sum(v.satua) from viewdesdis v join "
                                    "desdis d on d.ficha = v.ficha where d.programa is not "
                                    "null and ")
                  << CondicaoEsfera(QStringLiteral("d"), oi);
                c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
                c << QStringLiteral(" group by d.programa");
            },
            true};
}

// Shared by the committed, liquidated and paid figures, which differ only in ex. The text of
// ex.soma becomes the second select column and ex.origem the from clause, which has to introduce
// an alias e with a ficha column for the join to work.
Figura execucao(const QString& campo, const ExecucaoQuadro& ex, bool oi)
{
    return {{campo}, [ex, oi](ConsultaQuadro& c, const QDate&) {
                c << QStringLiteral("select d.programa, %1 from %2 join desdis d on d.ficha = "
                                    "e.ficha where d.extra = 'N' and ")
                         .arg(QLatin1String(ex.soma), QLatin1String(ex.origem))
                  << CondicaoEsfera(QStringLiteral("d"), oi);
                c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
                c << QStringLiteral(" group by d.programa");
            }};
}

// Two figures from one call of calcula_apagar at the position date, so it is evaluated once for
// both columns. The fichas are reached directly through c.ficha and grouped by their current
// program, unlike restosAPagar, which goes through the commitment to get its former
// classification.
Figura inscricaoRestos()
{
    return {{QStringLiteral("VLR_INSC_PROC"), QStringLiteral("VLR_INSC_NPROC")},
            [](ConsultaQuadro& c, const QDate& posicao) {
                c << QStringLiteral("select d.programa, sum(c.processado), sum(c.nprocessado) "
                                    "from calcula_apagar(");
                c.valor(Value(posicao));
                c << QStringLiteral(") c join desdis d on d.ficha = c.ficha where d.extra = "
                                    "'N' and ")
                  << CondicaoEsfera(QStringLiteral("d"), false);
                c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
                c << QStringLiteral(" group by d.programa");
            }};
}

// Restos a pagar of earlier exercises (fichas of account 3211), keyed by
// the program of the commitment's former classification.
const QString kProgramaAnterior = QStringLiteral("substring(e.cfpro_ant from 8 for 4)");

// The parts in which the restos queries differ. Whatever origem names, it must expose the
// commitment as e, because resto reads the ficha, date, former sphere and former program from that
// alias.
struct MovimentoResto
{
    const char* soma;
    const char* origem;
    const char* condicao;  // besides the commitment's date
    // Null when the movement has no date of its own to test; resto then leaves that condition out.
    const char* dataNoAno; // a date of the movement that falls in the exercise
    bool doExercicio;      // commitments dated in the exercise (cancellations)
};
// No movement date, so it adds the full value of the commitments dated before the exercise.
const MovimentoResto kPosicao{"sum(e.vadem)", "despes e", "", nullptr, false};
// The commitment must be from an earlier year and the liquidation from this one. With exercise
// 2015, a 2013 commitment liquidated in 2015 counts, but one already liquidated in 2014 does not.
const MovimentoResto kLiquidacao{"sum(l.vadem)", "viewliq l join despes e on e.pkemp = l.pkemp", "",
                                 "l.datae", false};
const MovimentoResto kPagamento{"sum(p.vapag)", "viewvapag p join despes e on e.pkemp = p.pkemp",
                                "", "p.dtpag", false};
// Cancellations are negative entries dated in the exercise itself, hence the last flag. The factor
// -1 turns an entry of -50 into 50, so the column shows a positive amount.
const MovimentoResto kCancelamento{"sum(e.vadem * -1)", "despes e", " and e.vadem < 0", nullptr,
                                   true};

// Assembles one restos figure from its description, for processed (rproc 'S') or unprocessed ('N')
// fichas. The program is characters 8 to 11 of the former classification, so "abcdefg0012xyz"
// gives 0012. The sphere is tested on esfera_ant for the same reason: both describe the commitment
// as it was classified before.
Figura resto(const QString& campo, const MovimentoResto& m, bool processado)
{
    return {
        {campo}, [m, processado](ConsultaQuadro& c, const QDate&) {
            c << QStringLiteral("select %1, %2 from %3 join desdis d on d.ficha = e.ficha "
                                "where d.balco starting with '3211' and d.rproc = ")
                     .arg(kProgramaAnterior, QLatin1String(m.soma), QLatin1String(m.origem));
            c.valor(Value(processado ? QStringLiteral("S") : QStringLiteral("N")));
            c << QStringLiteral(" and ")
              << CondicaoEsfera(QStringLiteral("e"), false, QStringLiteral("esfera_ant"))
              << QStringLiteral(" and extract(year from e.datae) ")
              << (m.doExercicio ? QStringLiteral("= ") : QStringLiteral("< ")) << kExercicioQuadro;
            c << QLatin1String(m.condicao);
            if (m.dataNoAno)
                c << QStringLiteral(" and extract(year from %1) = ").arg(QLatin1String(m.dataNoAno))
                  << kExercicioQuadro;
            c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
            // Groups by position because the first column is the substring expression, not a plain
            // column.
            c << QStringLiteral(" group by 1");
        }};
}

// The join to despes is there for cfpro_ant, since the function's rows are tied to a commitment
// only by pkemp. The ficha is then reached through the commitment, and account 3211 limits the
// result to earlier exercises.
Figura restosAPagar()
{
    return {{QStringLiteral("VLR_PROC_APAGAR"), QStringLiteral("VLR_NPROC_APAGAR")},
            [](ConsultaQuadro& c, const QDate& posicao) {
                c << QStringLiteral("select %1, sum(c.processado), sum(c.nprocessado) from "
                                    "calcula_apagar(")
                         .arg(kProgramaAnterior);
                c.valor(Value(posicao));
                c << QStringLiteral(") c join despes e on e.pkemp = c.pkemp join desdis d on "
                                    "d.ficha = e.ficha where d.balco starting with '3211' and ")
                  << CondicaoEsfera(QStringLiteral("e"), false, QStringLiteral("esfera_ant"));
                c.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
                c << QStringLiteral(" group by 1");
            }};
}

// In the order the quadro reads them.
std::vector<Figura> figuras()
{
    // This order also becomes the order of CamposValor and so of the report's columns. Each field
    // name must appear once: Abre assigns figures instead of adding them, so a second figure with
    // the same field would replace the first. VLR_REALIZ_OI is the liquidated amount of the
    // investment sphere, built from the same description as VLR_LIQ_OFSS.
    return {plano(QStringLiteral("VLR_PPA_OFSS"), false),
            plano(QStringLiteral("VLR_PPA_OI"), true),
            dotacaoAtual(QStringLiteral("VLR_DOT_ATUAL_OFSS"), false),
            dotacaoAtual(QStringLiteral("VLR_DOT_ATUAL_OI"), true),
            dotacaoAnterior(QStringLiteral("VLR_DOT_ANT_OFSS"), false),
            dotacaoAnterior(QStringLiteral("VLR_DOT_ANT_OI"), true),
            execucao(QStringLiteral("VLR_EMP_OFSS"), kEmpenhadoQuadro, false),
            execucao(QStringLiteral("VLR_LIQ_OFSS"), kLiquidadoQuadro, false),
            execucao(QStringLiteral("VLR_PAG_OFSS"), kPagoQuadro, false),
            inscricaoRestos(),
            execucao(QStringLiteral("VLR_REALIZ_OI"), kLiquidadoQuadro, true),
            resto(QStringLiteral("VLR_POS_PROC"), kPosicao, true),
            resto(QStringLiteral("VLR_POS_NPROC"), kPosicao, false),
            resto(QStringLiteral("VLR_LIQ_PROC"), kLiquidacao, true),
            resto(QStringLiteral("VLR_LIQ_NPROC"), kLiquidacao, false),
            resto(QStringLiteral("VLR_PAG_PROC"), kPagamento, true),
            resto(QStringLiteral("VLR_PAG_NPROC"), kPagamento, false),
            resto(QStringLiteral("VLR_CANC_PROC"), kCancelamento, true),
            resto(QStringLiteral("VLR_CANC_NPROC"), kCancelamento, false),
            restosAPagar()};
}

// Computed fields: the field, the operands and their signs.
struct Calculo
{
    // Filled in sequence, so a field may use an earlier entry as an operand but not a later one.
    // VLR_REM_TOT depends on this and must stay after the two remainders it adds. With a plan
    // value of 1000, a previous appropriation of 300 and a current one of 250, a remainder is 1000
    // - 300 - 250 = 450.
    const char* campo;
    std::vector<std::pair<const char*, int>> parcelas;
};
const Calculo kCalculos[] = {
    {"VLR_PPA_TOT", {{"VLR_PPA_OFSS", 1}, {"VLR_PPA_OI", 1}}},
    {"VLR_DOT_ANT_TOT", {{"VLR_DOT_ANT_OFSS", 1}, {"VLR_DOT_ANT_OI", 1}}},
    {"VLR_DOT_ATUAL_TOT", {{"VLR_DOT_ATUAL_OFSS", 1}, {"VLR_DOT_ATUAL_OI", 1}}},
    {"VLR_REM_OFSS", {{"VLR_PPA_OFSS", 1}, {"VLR_DOT_ANT_OFSS", -1}, {"VLR_DOT_ATUAL_OFSS", -1}}},
    {"VLR_REM_OI", {{"VLR_PPA_OI", 1}, {"VLR_DOT_ANT_OI", -1}, {"VLR_DOT_ATUAL_OI", -1}}},
    {"VLR_REM_TOT", {{"VLR_REM_OFSS", 1}, {"VLR_REM_OI", 1}}},
};

} // namespace

// Built once, on first use, and shared by reference afterwards, because deriving the names means
// constructing every query builder. Queried fields come first and computed ones last.
const QStringList& TdmProgTematico_2014::CamposValor()
{
    static const QStringList campos = [] {
        QStringList l;
        for (const Figura& f : figuras())
            l += f.campos;
        for (const Calculo& c : kCalculos)
            l << QLatin1String(c.campo);
        return l;
    }();
    return campos;
}

TdmProgTematico_2014::TdmProgTematico_2014(Tdm& dm) : TQuadro(dm) {}

// Defined here because the header only forward declares TRelatorio, and destroying the unique_ptr
// needs the complete type.
TdmProgTematico_2014::~TdmProgTematico_2014() = default;

// Points ConexaoAnt at the database of the year before Ano and opens it. Failure is reported only
// through the return value, which Abre keeps in m_anterior to decide whether the previous-year
// figures are read.
bool TdmProgTematico_2014::conectaAnterior()
{
    const QString banco = bancoDoExercicio(Ano.toInt() - 1);
    if (banco.isEmpty())
        return false;
    try {
        // Closed before the database name is changed, so that a connection left from an earlier
        // call is not kept. Only the database differs; the other parameters stay as they were.
        m_dm.ConexaoAnt.close();
        db::ConnectionParams p = m_dm.ConexaoAnt.params();
        p.database = banco;
        m_dm.ConexaoAnt.setParams(p);
        m_dm.AbreConexaoAnt();
        return true;
    } catch (...) {
        // The previous exercise is optional: without it the column is zero.
        return false;
    }
}

// Reads everything anew on each call and replaces both the rows and the report. The figures are
// gathered before the programs are known, so their order of arrival does not matter.
void TdmProgTematico_2014::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    m_anterior = conectaAnterior();
    const QDate posicao(Ano.toInt(), 12, 31);

    QHash<QString, QHash<QString, Currency>> porPrograma;
    for (const Figura& f : figuras()) {
        // The skipped fields never enter the hash, and the lookup further down then yields a
        // default value for them.
        if (f.exercicioAnterior && !m_anterior)
            continue;
        ConsultaQuadro c = consulta();
        f.monta(c, posicao);
        const ResultadoConsulta r = ConsultaCompleta(
            f.exercicioAnterior ? m_dm.ConexaoAnt : m_dm.Conexao, c.sql(), c.parametros());
        for (std::size_t i = 0; i < r.linhas.size(); ++i) {
            // Trimmed here and again on the master rows, so that padding in either column cannot
            // keep equal codes from matching.
            const QString programa = r.valor(i, 0).toString().trimmed();
            for (int k = 0; k < f.campos.size(); ++k)
                porPrograma[programa][f.campos[k]] = r.valor(i, k + 1).toCurrency();
        }
    }

    // Lists a program if the plan or the budget uses it within the filters asked for. Using exists
    // instead of joins keeps one row per program however many actions or fichas it has. Figures
    // whose program is not in this list are dropped, including those with no program.
    ConsultaQuadro mestre = consulta();
    mestre << QStringLiteral("select p.programa, p.nome from tabprograma p where exists (select "
                             "1 from ppa_programa pp join ppa_acoes a on a.codprog = pp.codprog "
                             "where pp.programa = p.programa");
    mestre.entidade(QStringLiteral("a")).poderOrgaoUnidade(QStringLiteral("a"));
    mestre << QStringLiteral(") or exists (select 1 from desdis d where d.programa = p.programa");
    mestre.entidade(QStringLiteral("d")).codlo(QStringLiteral("d"));
    mestre << QStringLiteral(") order by p.programa");
    const ResultadoConsulta r = ConsultaCompleta(m_dm.Conexao, mestre.sql(), mestre.parametros());

    // Cleared only after all the queries have run, so an exception from one of them leaves the
    // previous rows in place.
    m_programas.clear();
    for (std::size_t i = 0; i < r.linhas.size(); ++i) {
        LinhaProgramaTematico l;
        l.programa = r.valor(i, 0).toString().trimmed();
        l.nome = r.valor(i, 1).toString();
        // Gives every row the full set of fields. The computed ones are absent from the hash and
        // start from a default value here, then are overwritten in the next loop.
        for (const QString& campo : CamposValor())
            l.valores[campo] = porPrograma.value(l.programa).value(campo);
        for (const Calculo& c : kCalculos) {
            Currency total;
            for (const auto& [campo, sinal] : c.parcelas) {
                const Currency v = l.valor(QLatin1String(campo));
                total = sinal > 0 ? total + v : total - v;
            }
            l.valores[QLatin1String(c.campo)] = total;
        }
        m_programas.push_back(std::move(l));
    }
    montaLayout();
}

// Lays the report out on demand. Another call to Abre or Imprime replaces the object, so the
// returned reference must not be kept across them.
TRelatorio& TdmProgTematico_2014::Relatorio()
{
    if (!m_relatorio)
        montaLayout();
    return *m_relatorio;
}

// Starts from a new report each time, so no bands or rows of an earlier run remain. Abre calls it
// last because the data source copies m_programas as it stands.
void TdmProgTematico_2014::montaLayout()
{
    m_relatorio = std::make_unique<TRelatorio>(QStringLiteral("Relatorio"));
    report::Report& r = m_relatorio->relatorio();
    r.name = QStringLiteral("QUADRO 1.2.1 - PROGRAMA TEMÁTICO");
    r.page = report::PageSetup::a4().margins(10);

    const QString ano = Ano;
    const QString anterior = QString::number(Ano.toInt() - 1);

    report::Band& cab = r.pageHeader(24);
    cab.label(NomeEntidade(), {0, 0, 190, 6}).bold().fontSize(11).alignCenter();
    cab.label(CnpjEntidade(), {0, 6, 190, 5}).fontSize(9).alignCenter();
    cab.label(QStringLiteral("QUADRO 1.2.1 - PROGRAMA TEMÁTICO"), {0, 13, 190, 6})
        .bold()
        .fontSize(11)
        .alignCenter();
    cab.hline(22, 0, 190);

    // One band holds a whole program. A4 less its margins leaves 277 mm of height, so two bands of
    // 172 mm do not fit and each program takes its own page.
    report::Band& d = r.detail(172);
    FaixaQuadro(d, 0, QStringLiteral("Identificação do Programa de Governo"));
    d.label(QStringLiteral("Código Programa"), {1, 6, 30, 4}).fontSize(7);
    d.field(QStringLiteral("PROGRAMA"), {32, 6, 20, 4}).bold().fontSize(8);
    d.label(QStringLiteral("Título"), {55, 6, 15, 4}).fontSize(7);
    d.memoField(QStringLiteral("NOME"), {70, 6, 120, 8}).fontSize(8);

    // y is the running vertical position: each grid starts 5 mm or more below its title strip, and
    // GradeQuadro's result becomes the start for the next block. The column widths of every grid
    // add up to the 190 mm of printable width, here 60 + 4 x 32.5.
    double y = 16;
    FaixaQuadro(d, y, QStringLiteral("Esfera de Recursos PPA - LOA (em R$ 1,00)"));
    const QString posicao = QStringLiteral("\nPosição final -\n");
    y = GradeQuadro(
        d, y + 5, {60, 32.5, 32.5, 32.5, 32.5},
        {{QString(), QStringLiteral("a) Global PPA\n2014-2017"),
          QStringLiteral("b) Dotação") + posicao + anterior,
          QStringLiteral("c) Dotação") + posicao + ano, QStringLiteral("d) Remanescente\na-b-c")},
         {QStringLiteral("Orçamento Fiscal e da Seguridade Social-OFSS"),
          QStringLiteral("=VLR_PPA_OFSS"), QStringLiteral("=VLR_DOT_ANT_OFSS"),
          QStringLiteral("=VLR_DOT_ATUAL_OFSS"), QStringLiteral("=VLR_REM_OFSS")},
         {QStringLiteral("Orçamento de Investimentos-OI"), QStringLiteral("=VLR_PPA_OI"),
          QStringLiteral("=VLR_DOT_ANT_OI"), QStringLiteral("=VLR_DOT_ATUAL_OI"),
          QStringLiteral("=VLR_REM_OI")},
         {QStringLiteral("Outras Fontes"), QStringLiteral("#0,00"), QStringLiteral("#0,00"),
          QStringLiteral("#0,00"), QStringLiteral("#0,00")},
         {QStringLiteral("Total"), QStringLiteral("=VLR_PPA_TOT"),
          QStringLiteral("=VLR_DOT_ANT_TOT"), QStringLiteral("=VLR_DOT_ATUAL_TOT"),
          QStringLiteral("=VLR_REM_TOT")}});

    y += 2;
    FaixaQuadro(
        d, y,
        QStringLiteral("Execução Orçamentária e/ou Financeira do Programa - OFSS e OI em ") + ano);
    d.label(QStringLiteral("Lei Orçamentária de ") + ano, {1, y + 5.7, 188, 4}).fontSize(7);
    y = GradeQuadro(
        d, y + 10, {31, 31, 31, 32, 32, 33},
        {{QStringLiteral("Orçamento Fiscal e da Seguridade Social"), kCobre, kCobre, kCobre, kCobre,
          QStringLiteral("Orçamento de\nInvestimento")},
         {QStringLiteral("e) Despesa\nEmpenhada"), QStringLiteral("f) Despesa\nLiquidada"),
          QStringLiteral("g) Despesa\nPaga"),
          QStringLiteral("h) Restos a Pagar (inscrição ") + ano + QStringLiteral(")"), kCobre,
          kAcima},
         {kAcima, kAcima, kAcima, QStringLiteral("h.1) Processados"),
          QStringLiteral("h.1) Não Processados"), QStringLiteral("i) Despesa Realizada")},
         {QStringLiteral("=VLR_EMP_OFSS"), QStringLiteral("=VLR_LIQ_OFSS"),
          QStringLiteral("=VLR_PAG_OFSS"), QStringLiteral("=VLR_INSC_PROC"),
          QStringLiteral("=VLR_INSC_NPROC"), QStringLiteral("=VLR_REALIZ_OI")}});

    y += 2;
    FaixaQuadro(d, y, QStringLiteral("Restos a Pagar - OFSS - Exercícios Anteriores"));
    // Cells are tied to fields by name, so the unprocessed row can come first although the queries
    // give the processed figure first.
    y = GradeQuadro(d, y + 5, {40, 30, 30, 30, 30, 30},
                    {{QStringLiteral("Tipo"), QStringLiteral("j) Posição em 31/12/2014"),
                      QStringLiteral("k) Valor Liquidado"), QStringLiteral("l)Valor Pago"),
                      QStringLiteral("m)Valor Cancelado"), QStringLiteral("n)Valor a Pagar")},
                     {QStringLiteral("Não processados"), QStringLiteral("=VLR_POS_NPROC"),
                      QStringLiteral("=VLR_LIQ_NPROC"), QStringLiteral("=VLR_PAG_NPROC"),
                      QStringLiteral("=VLR_CANC_NPROC"), QStringLiteral("=VLR_NPROC_APAGAR")},
                     {QStringLiteral("Processados"), QStringLiteral("=VLR_POS_PROC"),
                      QStringLiteral("=VLR_LIQ_PROC"), QStringLiteral("=VLR_PAG_PROC"),
                      QStringLiteral("=VLR_CANC_PROC"), QStringLiteral("=VLR_PROC_APAGAR")}});

    y += 2;
    FaixaQuadro(d, y,
                QStringLiteral("Valores do programa alocados ao orgão representado pela UJ no "
                               "exercício de ") +
                    ano);
    // Repeats the current appropriations shown in column c of the first grid, so a change to those
    // figures shows in both places.
    y = GradeQuadro(d, y + 5, {63, 63, 64},
                    {{QStringLiteral("Dotação OFSS"), QStringLiteral("Dotação OI"),
                      QStringLiteral("Outras Fontes")},
                     {QStringLiteral("=VLR_DOT_ATUAL_OFSS"), QStringLiteral("=VLR_DOT_ATUAL_OI"),
                      QStringLiteral("#0,00")}});
    d.height = std::max(d.height, y + 4);

    r.pageFooter(8).pageNofM({130, 2, 60, 5}).alignRight();

    // The column list and each row must keep the same order: program, name, then CamposValor.
    // Values are added by position, so changing one side alone would shift figures into other
    // fields.
    QStringList campos{QStringLiteral("PROGRAMA"), QStringLiteral("NOME")};
    campos += CamposValor();
    auto fonte = std::make_shared<report::TableSource>(campos);
    for (const LinhaProgramaTematico& l : m_programas) {
        std::vector<Value> linha{Value(l.programa), Value(l.nome)};
        for (const QString& campo : CamposValor())
            linha.emplace_back(l.valor(campo));
        fonte->addRow(linha);
    }
    r.setDataSource(fonte);
    m_relatorio->fixaLayoutOriginal();
}

void TdmProgTematico_2014::Imprime()
{
    Abre();
    // Abre has just created the report, so the pointer is never null here.
    ImprimeRelatorioPadrao(*m_relatorio, ArquivoSaida);
}

} // namespace velta
