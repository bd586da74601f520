#include "annexes/quadro_despesas_grupo.h"

#include "platform/report/report.h"

#include <algorithm>
#include <QDate>

namespace velta {

namespace {

// The expense group's description, from the classification's first three
// characters.
QString descricaoNivel(const QString& classificacao)
{
    // The descriptions differ in length, and a case over text literals can come back padded to the
    // longest one; trim removes that. A classification outside the six groups gets an empty
    // description but keeps its row.
    return QStringLiteral("trim(case substring(%1 from 1 for 3) when '3.1' then '1. Despesas de "
                          "Pessoal' when '3.2' then '2. Juros e Encargos da Dívida' when '3.3' "
                          "then '3. Outras Despesas Correntes' when '4.4' then '4. Investimentos' "
                          "when '4.5' then '5. Inversões Financeiras' when '4.6' then '6. "
                          "Amortização da Dívida' else '' end)")
        .arg(classificacao);
}

// The eight grouping columns of a branch over the ficha b, its unit u and
// the classification given.
QString colunas(const QString& classificacao)
{
    // These positions are relied on elsewhere: the group by counts them from 1 to 8, and the first
    // amount after them is column 9 in the query's order by. A column added here shifts both.
    return QStringLiteral("u.poder, u.orgao, u.unidade, substring(%1 from 1 for 1) as tipo, "
                          "substring(%1 from 1 for 3) as nivel, %2 as niveldesc, u.nome, "
                          "substring(%1 from 1 for 9) as catec")
        .arg(classificacao, descricaoNivel(classificacao));
}

// The cast gives an unused amount column the same type as the real sums in the other branches of
// the union.
const QString kZero = QStringLiteral("cast(0 as numeric(18,2))");
const QString kAgrupa = QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8");

// The parse result is dereferenced without a test, so pass only constants that are certain to
// parse.
Currency dinheiro(const char* v)
{
    return *Currency::parse(QString::fromLatin1(v));
}

} // namespace

TdmDespesasPorGrupo::TdmDespesasPorGrupo(Tdm& dm) : TQuadroLinhas(dm) {}

// The text is built strictly from left to right, so the calls that add values and filters must
// stay where they are among the pieces of SQL. All three branches deliver the same thirteen
// columns: eight for grouping, then VADEM, VALIQ, VAPAG, NPROC and NPROCANT. Each branch puts zero
// in the amounts it does not supply.
ConsultaQuadro TdmDespesasPorGrupo::consultaUnidades() const
{
    // The last day of the exercise is the cut-off for the second and third branches; the first
    // compares years instead.
    const QDate d(Ano.toInt(), 12, 31);
    const auto filtros = [](ConsultaQuadro& c) {
        c.entidade(QStringLiteral("b")).codlo(QStringLiteral("b"));
    };
    // This branch fills NPROCANT alone. A commitment of 1000.00 with 600.00 paid and 100.00
    // cancelled leaves 300.00; coalesce keeps one null amount from making the whole difference
    // null.
    ConsultaQuadro c = consulta();
    // restos of earlier exercises not processed, by their former classification
    c << QStringLiteral("select ") << colunas(QStringLiteral("e.catec_ant"))
      << QStringLiteral(", %1 as vadem, %1 as valiq, %1 as vapag, %1 as nproc, cast(sum(coalesce("
                        "e.vadem, 0) - coalesce(e.vapag, 0) - coalesce(e.anula, 0)) as "
                        "numeric(18,2)) as nprocant from despes e join desdis b on b.ficha = "
                        "e.ficha join tabunidade u on u.codlo = b.codlo where b.balco starting "
                        "with '3211' and b.rproc = 'N' and extract(year from e.datae) < ")
             .arg(kZero)
      << kExercicioQuadro;
    // The filters belong to the branch's where, so they come before its group by, and they are
    // repeated in all three branches.
    filtros(c);
    c << kAgrupa;
    // restos inscribed at the end of the exercise
    c << QStringLiteral(" union select ") << colunas(QStringLiteral("b.catec"))
      << QStringLiteral(", %1, %1, %1, cast(sum(a.nprocessado) as numeric(18,2)), %1 from "
                        "calcula_apagar(")
             .arg(kZero);
    c.valor(Value(d));
    c << QStringLiteral(") a join desdis b on b.ficha = a.ficha join tabunidade u on u.codlo = "
                        "b.codlo where b.extra = 'N'");
    filtros(c);
    c << kAgrupa;
    // commitments of the exercise with their liquidations and payments, and
    // those of the commitments that reinforce them, up to its end
    c << QStringLiteral(" union select x.poder, x.orgao, x.unidade, x.tipo, x.nivel, "
                        "x.niveldesc, x.nome, x.catec, cast(sum(x.vadem) - sum(x.anula) as "
                        "numeric(18,2)), cast(sum(x.valiq) as numeric(18,2)), cast(sum(x.vapag) "
                        "as numeric(18,2)), %1, %1 from (select ")
             .arg(kZero)
      << colunas(QStringLiteral("b.catec"))
      << QStringLiteral(", coalesce(e.vadem, 0) as vadem, coalesce(e.anula, 0) as anula, "
                        "coalesce((select sum(l.vadem) from viewliq l where l.pkemp = e.pkemp "
                        "and l.datae <= ");
    // Liquidations and payments are summed in subqueries, not joined: a commitment of 1000.00 with
    // two liquidations would otherwise appear twice and count as 2000.00. Each sum has its own
    // coalesce, since a sum over no rows is null and would wipe out the other one.
    c.valor(Value(d));
    c << QStringLiteral("), 0) + coalesce((select sum(l.vadem) from viewliq l join despes r on "
                        "r.pkemp = l.pkemp where r.pkempa = e.pkemp and l.datae <= ");
    c.valor(Value(d));
    c << QStringLiteral("), 0) as valiq, coalesce((select sum(p.valor) from rateio_pagamento p "
                        "where p.pkemp = e.pkemp and p.dtlan <= ");
    c.valor(Value(d));
    c << QStringLiteral("), 0) + coalesce((select sum(p.valor) from rateio_pagamento p join "
                        "despes r on r.pkemp = p.pkemp where r.pkempa = e.pkemp and p.dtlan <= ");
    c.valor(Value(d));
    // A commitment with reforco filled gets no row here. Its liquidations and payments already
    // arrive through pkempa in the row of the commitment it points to, and would count twice if it
    // also stood alone.
    c << QStringLiteral("), 0) as vapag from despes e join desdis b on b.ficha = e.ficha join "
                        "tabunidade u on u.codlo = b.codlo where e.reforco is null and e.datae "
                        "<= ");
    c.valor(Value(d));
    c << QStringLiteral(" and b.extra = 'N' and e.vadem > 0");
    filtros(c);
    c << QStringLiteral(") x group by 1, 2, 3, 4, 5, 6, 7, 8");
    // Column 9 is VADEM, so within a group the largest commitments come first. Abre depends on
    // this to choose which elements keep their own line.
    c << QStringLiteral(" order by 1, 2, 3, 4, 5, 6, 7, 9 desc");
    return c;
}

namespace {

// Paired by index with kColunasValor below: the amount at position i there is added to the field
// at position i here. Change both lists together.
const QStringList kValores{QStringLiteral("TMPEMPENHADO"), QStringLiteral("TMPLIQUIDADO"),
                           QStringLiteral("TMPPAGO"), QStringLiteral("TMPRESTOS"),
                           QStringLiteral("TMPRESTOSANT")};
const QStringList kColunasValor{QStringLiteral("VADEM"), QStringLiteral("VALIQ"),
                                QStringLiteral("VAPAG"), QStringLiteral("NPROC"),
                                QStringLiteral("NPROCANT")};

// A line of the quadro being built, with the place it sorts at.
struct Linha
{
    LinhaQuadro l;
    bool total = false;
    // Sorts ascending. It holds a ceiling less the committed amount, so a larger amount gives a
    // smaller key.
    Currency ordem;
};

} // namespace

void TdmDespesasPorGrupo::Abre()
{
    validaCampos();
    m_consulta = le(consultaUnidades());
    // With this ceiling 1000.00 becomes 999998999.99 and 250.00 becomes 999999749.99, which puts
    // the larger amount first in an ascending sort.
    const Currency teto = dinheiro("999999999.99");

    std::vector<Linha> linhas;
    // Maps a group and code to a position in linhas. Positions stay valid when the vector grows,
    // where pointers would not.
    QHash<QString, std::size_t> porCodigo;
    QString anterior;
    int n = 0;
    for (const LinhaQuadro& q : m_consulta) {
        const QString unidade = q.texto(QStringLiteral("PODER")) +
                                q.texto(QStringLiteral("ORGAO")) +
                                q.texto(QStringLiteral("UNIDADE"));
        const QString tipo = q.texto(QStringLiteral("TIPO"));
        const QString nivel = q.texto(QStringLiteral("NIVEL"));
        const QString grupo = unidade + tipo + nivel;
        // The count restarts with the group, which works only because the query delivers a group's
        // rows together.
        if (grupo != anterior) {
            anterior = grupo;
            n = 0;
        }
        ++n;
        const QString catec = q.texto(QStringLiteral("CATEC"));
        const QString elemento = n <= 2 ? catec : catec.left(3) + QStringLiteral(".**.**");

        // Adds the current row to the line of the given code, creating it on first use. The group
        // is part of the key, so the same code in another unit or group stays a separate line.
        const auto acumula = [&](const QString& codigo, const QString& descricao, bool total) {
            const QString k = grupo + QLatin1Char('|') + codigo;
            auto it = porCodigo.find(k);
            if (it == porCodigo.end()) {
                Linha nova;
                nova.total = total;
                LinhaQuadro& l = nova.l;
                l.campos[QStringLiteral("TMPPODER")] = q.campos.value(QStringLiteral("PODER"));
                l.campos[QStringLiteral("TMPORGAO")] = q.campos.value(QStringLiteral("ORGAO"));
                l.campos[QStringLiteral("TMPUNIDADE")] = q.campos.value(QStringLiteral("UNIDADE"));
                l.campos[QStringLiteral("TMPTIPO")] = Value(tipo);
                l.campos[QStringLiteral("TMPTIPODESC")] =
                    Value(tipo == QLatin1String("3") ? QStringLiteral("DESPESAS CORRENTES")
                                                     : QStringLiteral("DESPESAS DE CAPITAL"));
                l.campos[QStringLiteral("TMPNIVEL")] = Value(nivel);
                l.campos[QStringLiteral("TMPNIVELDESC")] =
                    q.campos.value(QStringLiteral("NIVELDESC"));
                l.campos[QStringLiteral("TMPCATEC")] = Value(codigo);
                l.campos[QStringLiteral("TMPCATECDESC")] = Value(descricao);
                l.campos[QStringLiteral("TMPNOME")] = q.campos.value(QStringLiteral("NOME"));
                // The layout breaks on these two keys. Unit 02, 01, 005 with type 3 gives 0201005
                // here and 02010053 below.
                l.campos[QStringLiteral("TMPGRUPO")] = Value(unidade);
                l.campos[QStringLiteral("TMPGRUPO1")] = Value(unidade + tipo);
                for (const QString& c : kValores)
                    l.campos[c] = Value(Currency());
                for (const char* c : {"TMPEMPENHADOANT", "TMPLIQUIDADOANT", "TMPPAGOANT"})
                    l.campos[QLatin1String(c)] = Value(Currency());
                // The place comes from the first row alone. With rows of 500.00, 400.00, 300.00
                // and 250.00, the masked line sums to 550.00 but keeps the place of 300.00, after
                // the two named elements.
                nova.ordem = teto - q.valor(QStringLiteral("VADEM"));
                it = porCodigo.insert(k, linhas.size());
                linhas.push_back(std::move(nova));
            }
            // Taken only after the push_back above, which may move the vector's contents and leave
            // an earlier reference dangling.
            Linha& linha = linhas[*it];
            for (int i = 0; i < kValores.size(); ++i)
                linha.l.campos[kValores[i]] =
                    Value(linha.l.valor(kValores[i]) + q.valor(kColunasValor[i]));
            const Currency ordenar = teto - linha.l.valor(QStringLiteral("TMPEMPENHADO"));
            linha.l.campos[QStringLiteral("TMPORDENAR")] = Value(ordenar);
            // the total line moves with its sum; the others keep their first place
            if (linha.total)
                linha.ordem = ordenar;
        };
        acumula(elemento, elemento, false);
        acumula(catec.left(3) + QStringLiteral(".00.00"), q.texto(QStringLiteral("NIVELDESC")),
                true);
    }

    // By the number, not by its text: the amounts' texts do not sort as the
    // amounts do.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        const QString ga =
            a.l.texto(QStringLiteral("TMPGRUPO1")) + a.l.texto(QStringLiteral("TMPNIVEL"));
        const QString gb =
            b.l.texto(QStringLiteral("TMPGRUPO1")) + b.l.texto(QStringLiteral("TMPNIVEL"));
        // Unit, type and group decide first, keeping together the lines that the layout's group
        // headers cover.
        if (ga != gb)
            return ga < gb;
        // The total opens its group, whatever the amounts.
        if (a.total != b.total)
            return a.total;
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        // Equal places are common among rows with no commitment, only restos. The code settles
        // them, and an asterisk sorts before a digit.
        return a.l.texto(QStringLiteral("TMPCATEC")) < b.l.texto(QStringLiteral("TMPCATEC"));
    });
    // Emptied first, so that opening the quadro again does not append to the earlier lines.
    m_linhas.clear();
    for (Linha& l : linhas)
        m_linhas.push_back(std::move(l.l));
}

// These are the names acumula fills; keep the two in step.
QStringList TdmDespesasPorGrupo::campos() const
{
    return {QStringLiteral("TMPPODER"),     QStringLiteral("TMPORGAO"),
            QStringLiteral("TMPUNIDADE"),   QStringLiteral("TMPTIPO"),
            QStringLiteral("TMPTIPODESC"),  QStringLiteral("TMPNIVEL"),
            QStringLiteral("TMPNIVELDESC"), QStringLiteral("TMPCATEC"),
            QStringLiteral("TMPCATECDESC"), QStringLiteral("TMPNOME"),
            QStringLiteral("TMPEMPENHADO"), QStringLiteral("TMPEMPENHADOANT"),
            QStringLiteral("TMPLIQUIDADO"), QStringLiteral("TMPLIQUIDADOANT"),
            QStringLiteral("TMPPAGO"),      QStringLiteral("TMPPAGOANT"),
            QStringLiteral("TMPRESTOS"),    QStringLiteral("TMPRESTOSANT"),
            QStringLiteral("TMPORDENAR"),   QStringLiteral("TMPGRUPO"),
            QStringLiteral("TMPGRUPO1")};
}

void TdmDespesasPorGrupo::montaLayout(report::Report& r)
{
    const QString titulo =
        QStringLiteral("QUADRO 2.1.2.2 - DESPESAS POR GRUPO E ELEMENTO DE DESPESA");
    r.name = titulo;
    r.page = report::PageSetup::a4().margins(10);
    cabecalho(r, titulo, 190);

    // The widths add up to 190, the A4 width of 210 less two margins of 10. Both grids use them,
    // so headings and amounts line up.
    const std::vector<double> larguras{46, 18, 18, 18, 18, 18, 18, 18, 18};
    report::Group& unidade = r.group(QStringLiteral("TMPGRUPO"));
    unidade.keepsTogether();
    report::Band& cu = unidade.headerBand(24);
    cu.label(QStringLiteral("Unidade Orçamentária:"), {0, 1, 32, 5}).bold().fontSize(8);
    cu.memoField(QStringLiteral("TMPNOME"), {32, 1.5, 158, 4}).fontSize(8);
    cu.label(QStringLiteral("Código UO:"), {0, 6, 20, 5}).bold().fontSize(8);
    cu.field(QStringLiteral("TMPPODER"), {20, 6, 8, 5}).fontSize(8);
    cu.field(QStringLiteral("TMPORGAO"), {28, 6, 8, 5}).fontSize(8);
    cu.field(QStringLiteral("TMPUNIDADE"), {36, 6, 8, 5}).fontSize(8);
    QStringList colunas{QStringLiteral("Grupo de Despesa")};
    // The second heading row needs nine cells like the first: one filler under the group column,
    // then two exercises for each of the four headings.
    QStringList exercicios{kAcima};
    for (const char* coluna : {"Empenhada", "Liquidada", "RP Não Processados", "Valores Pagos"}) {
        colunas << QString::fromUtf8(coluna) << kCobre;
        exercicios << QStringLiteral("Exerc.Atual") << QStringLiteral("Exerc.Anterior");
    }
    // The grid starts at 12, below the unit's identification, and its result replaces the
    // provisional height of 24.
    cu.height = GradeQuadro(cu, 12, larguras, {colunas, exercicios}) + 1;

    report::Band& ct = r.group(QStringLiteral("TMPGRUPO1")).headerBand(6);
    ct.field(QStringLiteral("TMPTIPODESC"), {1, 1, 120, 4}).bold().fontSize(8);

    report::Band& d = r.detail(5);
    // The fields follow the heading order, with restos before payments, unlike kValores.
    d.height = GradeQuadro(d, 0, larguras,
                           {{QStringLiteral("@TMPCATECDESC"), QStringLiteral("=TMPEMPENHADO"),
                             QStringLiteral("=TMPEMPENHADOANT"), QStringLiteral("=TMPLIQUIDADO"),
                             QStringLiteral("=TMPLIQUIDADOANT"), QStringLiteral("=TMPRESTOS"),
                             QStringLiteral("=TMPRESTOSANT"), QStringLiteral("=TMPPAGO"),
                             QStringLiteral("=TMPPAGOANT")}},
                           m_linhas);
    r.pageFooter(8).pageNofM({130, 2, 60, 5}).alignRight();
}

} // namespace velta
