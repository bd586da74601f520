#include "annexes/quadro_restos_pagar.h"

#include "annexes/filtros_anexos.h"
#include "data/dm.h"
#include "platform/report/report.h"

#include <QDate>

namespace velta {

namespace {

const QStringList kValores{QStringLiteral("INSCRITOPR"),     QStringLiteral("INSCRITONP"),
                           QStringLiteral("PAGOPROCESSADO"), QStringLiteral("PAGONAOPROCESSADO"),
                           QStringLiteral("CANCPROCESSADO"), QStringLiteral("CANCNAOPROCESSADO"),
                           QStringLiteral("SALDO")};

bool temEntidade(const QString& e)
{
    return !e.trimmed().isEmpty() && e != QLatin1String("00");
}

bool temUnidade(const QString& u)
{
    return !u.trimmed().isEmpty() && u != QLatin1String("000000");
}

} // namespace

TdmAnexoRestos::TdmAnexoRestos(Tdm& dm) : TQuadroLinhas(dm) {}

void TdmAnexoRestos::Abre()
{
    Ano = ExercicioDoCliente(m_dm);
    validaCampos();
    const QDate posicao(Ano.toInt(), 12, 31);
    ConsultaQuadro c(QStringLiteral("00"), QStringLiteral("000000"));
    const auto filtros = [&] {
        if (temEntidade(_CodEmp)) {
            c << QStringLiteral(" and (dd.empresa = ");
            c.valor(Value(static_cast<std::int64_t>(_CodEmp.toInt())));
            c << QStringLiteral(")");
        }
        if (temUnidade(_CodSec)) {
            c << QStringLiteral(" and (dp.codlo_ant = cast(");
            c.valor(Value(_CodSec));
            c << QStringLiteral(" as varchar(10)))");
        }
    };
    const QString zero = QStringLiteral("cast(0 as numeric(18,2))");
    c << QStringLiteral("with tabrestos as (select cast('ATU' as varchar(3)) as tipo, a.pkemp, "
                        "cast(sum(a.processado) as numeric(18,2)) as inscritopr, "
                        "cast(sum(a.nprocessado) as numeric(18,2)) as inscritonp, %1 as "
                        "pagoprocessado, %1 as pagonaoprocessado, %1 as cancprocessado, %1 as "
                        "cancnaoprocessado from calcula_apagar(")
             .arg(zero);
    c.valor(Value(posicao));
    c << QStringLiteral(") a join desdis dd on dd.ficha = a.ficha join despes dp on dp.pkemp = "
                        "a.pkemp where dd.extra = 'N'");
    filtros();
    // what was inscribed before, as processed (RPROC "S") or not
    const auto por = [](bool processado, const char* expressao) {
        return QStringLiteral("cast(sum(case when %1 then %2 else 0 end) as numeric(18,2))")
            .arg(processado ? QStringLiteral("dd.rproc = 'S'")
                            : QStringLiteral("coalesce(dd.rproc, 'N') = 'N'"),
                 QLatin1String(expressao));
    };
    c << QStringLiteral(" group by 2 union all select 'ANT', s.pkemp, ") << por(true, "s.vadem")
      << QStringLiteral(", ") << por(false, "s.vadem") << QStringLiteral(", ")
      << por(true, "s.vapag + s.vapaganula") << QStringLiteral(", ")
      << por(false, "s.vapag + s.vapaganula") << QStringLiteral(", ")
      << por(true, "s.vademanula * -1") << QStringLiteral(", ") << por(false, "s.vademanula * -1")
      << QStringLiteral(" from calcula_situacao_com_anulacao(");
    c.valor(Value(posicao));
    c << QStringLiteral(") s join desdis dd on dd.ficha = s.ficha join despes dp on dp.pkemp = "
                        "s.pkemp where s.ficha between 8000 and 8999");
    filtros();
    const QString saldo = QStringLiteral(
        "cast(t.inscritopr + t.inscritonp - t.pagoprocessado - t.pagonaoprocessado - "
        "t.cancprocessado - t.cancnaoprocessado as numeric(14,2))");
    // the creditor is read where there is one: no commitment is left out
    c << QStringLiteral(" group by 2) select t.tipo, dp.nempg, dp.datae, dp.proclic as licitacao, "
                        "dp.produ, dd.fongrupo || '.' || dd.foncodigo as fonterec, "
                        "coalesce(dp.cfpro_ant, dd.cfpro) as cfpro, coalesce(dp.catec_ant, "
                        "dd.catec) as catec, f.nome as fornecedor, t.inscritopr, t.inscritonp, "
                        "t.pagoprocessado, t.pagonaoprocessado, t.cancprocessado, "
                        "t.cancnaoprocessado, ")
      << saldo
      << QStringLiteral(" as saldo from tabrestos t join despes dp on dp.pkemp = t.pkemp join "
                        "desdis dd on dd.ficha = dp.ficha left join desfor f on f.codif = "
                        "dp.codif where t.tipo = 'ATU' or ")
      << saldo << QStringLiteral(" <> 0 order by dp.datae, dp.nempg");
    m_linhas = le(c);
}

QStringList TdmAnexoRestos::campos() const
{
    return QStringList{
               QStringLiteral("TIPO"),      QStringLiteral("NEMPG"), QStringLiteral("DATAE"),
               QStringLiteral("LICITACAO"), QStringLiteral("PRODU"), QStringLiteral("FONTEREC"),
               QStringLiteral("CFPRO"),     QStringLiteral("CATEC"), QStringLiteral("FORNECEDOR")} +
           kValores;
}

void TdmAnexoRestos::montaLayout(report::Report& r)
{
    r.name = QStringLiteral("RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO");
    r.page = report::PageSetup::a4().landscape().margins(10);
    const double largura = 277;
    const bool entidade = temEntidade(_CodEmp);
    QString nome = m_dm.Retorna_Entidade(QStringLiteral("NOME"), entidade ? _CodEmp.toInt() : 0);
    if (temUnidade(_CodSec))
        nome = _CodSec + QStringLiteral(" - ") + m_dm.Retorna_Secretaria(_CodSec);

    report::Band& h = r.pageHeader(40);
    h.label(nome, {0, 0, largura, 6}).bold().fontSize(11).alignCenter();
    h.label(QStringLiteral("PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE ") + Ano, {0, 6, largura, 5})
        .fontSize(9)
        .alignCenter();
    h.label(QStringLiteral("RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO"), {0, 12, largura, 6})
        .bold()
        .fontSize(11)
        .alignCenter();
    h.label(QStringLiteral("EXERCÍCIO : ") + Ano, {0, 19, 100, 5}).fontSize(8);
    h.label(entidade ? QStringLiteral("ENTIDADE: ") +
                           m_dm.Retorna_Entidade(QStringLiteral("NOME"), _CodEmp.toInt()).toUpper()
                     : QStringLiteral("ENTIDADE: CONSOLIDADO"),
            {100, 19, 120, 5})
        .fontSize(8);
    h.pageNofM({largura - 60, 19, 60, 5}).fontSize(8).alignRight();
    const std::vector<CabecaColuna> cabecas{{QStringLiteral("Nº Emp."), 20},
                                            {QStringLiteral("Data do Empenho"), 18},
                                            {QStringLiteral("Fonte Rec"), 15},
                                            {QStringLiteral("Nome do Credor"), 56},
                                            {QStringLiteral("Nº Licit."), 21},
                                            {QStringLiteral("Inscrição Proc"), 21},
                                            {QStringLiteral("Inscrição Não Proc"), 21},
                                            {QStringLiteral("Valor Pago Proc"), 21},
                                            {QStringLiteral("Valor Pago Não Proc"), 21},
                                            {QStringLiteral("Valor Cancelado Proc"), 21},
                                            {QStringLiteral("Valor Cancelado Não Proc"), 21},
                                            {QStringLiteral("Saldo à Pagar"), 21}};
    CabecasDeColunas(h, 26, 9, cabecas, 5);
    h.hline(39.5, 0, largura);

    const QString mascara = QStringLiteral("#,0.00;-#,0.00");
    const double x0 = 130;
    const auto valores = [&](report::Band& b, double y, bool totais) {
        double xv = x0;
        for (const QString& c : kValores) {
            report::Element& e = totais ? b.sum(c, {xv, y, 20.5, 4}) : b.field(c, {xv, y, 20.5, 4});
            e.format(mascara).fontSize(6).alignRight().alignTop();
            xv += 21;
        }
    };
    // the line read from its top: a long creditor's name wraps in its
    // column and pushes the object down
    report::Band& d = r.detail(9);
    d.field(QStringLiteral("NEMPG"), {0, 1, 19.5, 3}).fontSize(6).alignTop();
    d.field(QStringLiteral("DATAE"), {20, 1, 17.5, 3})
        .format(QStringLiteral("dd/mm/yyyy"))
        .fontSize(6)
        .alignTop();
    d.field(QStringLiteral("FONTEREC"), {38, 1, 14.5, 3}).fontSize(6).alignTop();
    d.memoField(QStringLiteral("FORNECEDOR"), {53, 1, 55.5, 3}).fontSize(6);
    d.memoField(QStringLiteral("LICITACAO"), {109, 1, 20.5, 3}).fontSize(6);
    valores(d, 1, false);
    d.memo(QStringLiteral("Objeto: "), {0, 4.5, 12, 4}).bold().fontSize(6);
    d.memoField(QStringLiteral("PRODU"), {12, 4.5, largura - 12, 4}).fontSize(6);

    report::Band& s = r.summary(7);
    s.hline(0.5, 0, largura);
    s.label(QStringLiteral("Total Geral"), {0, 1.5, 60, 4}).bold().fontSize(7);
    valores(s, 1.5, true);
    r.pageFooter(6);
}

} // namespace velta
