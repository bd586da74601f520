#include "annexes/quadro_restos_anteriores.h"

#include "platform/report/report.h"

namespace velta {

TdmRestosExercAnterior::TdmRestosExercAnterior(Tdm& dm) : TQuadroLinhas(dm) {}

void TdmRestosExercAnterior::Abre()
{
    validaCampos();
    ConsultaQuadro c = consulta();
    const auto bloco = [&](const char* tipo, const char* descricao, const char* rproc) {
        c << QStringLiteral("select cast('%1' as varchar(1)) as tipo, cast('%2' as varchar(40)) "
                            "as tipodesc, extract(year from e.datae) + 1 as ano, "
                            "cast(sum(coalesce(e.vadem, 0)) as numeric(18,2)) as montante, "
                            "cast(sum(coalesce(e.vapag, 0)) as numeric(18,2)) as pagamento, "
                            "cast(sum(coalesce(e.anula, 0)) as numeric(18,2)) as cancelamento, "
                            "cast(sum(coalesce(e.vadem, 0) - coalesce(e.vapag, 0) - "
                            "coalesce(e.anula, 0)) as numeric(18,2)) as saldo from despes e "
                            "join desdis b on b.ficha = e.ficha where b.balco starting with "
                            "'3211' and b.rproc = '%3' and extract(year from e.datae) < (select "
                            "first 1 cast(mexer as integer) from cadcli)")
                 .arg(QLatin1String(tipo), QString::fromUtf8(descricao), QLatin1String(rproc));
        c.entidade(QStringLiteral("b"));
        // the unit's code, or the older code of its organ and unit
        if (!todasUnidades()) {
            c << QStringLiteral(" and (e.codlo_ant = cast(");
            c.valor(Value(Secretaria));
            c << QStringLiteral(" as varchar(10)) or e.codlo_ant = cast(");
            c.valor(Value(Secretaria.mid(2, 4) + QStringLiteral("00")));
            c << QStringLiteral(" as varchar(10)))");
        }
        c << QStringLiteral(" group by 1, 2, 3");
    };
    bloco("0", "Restos a Pagar Não Processados", "N");
    c << QStringLiteral(" union all ");
    bloco("1", "Restos a Pagar Processados", "S");
    c << QStringLiteral(" order by 1, 3 desc");
    m_linhas = le(c);
}

QStringList TdmRestosExercAnterior::campos() const
{
    return {QStringLiteral("TIPO"),     QStringLiteral("TIPODESC"),  QStringLiteral("ANO"),
            QStringLiteral("MONTANTE"), QStringLiteral("PAGAMENTO"), QStringLiteral("CANCELAMENTO"),
            QStringLiteral("SALDO")};
}

void TdmRestosExercAnterior::montaLayout(report::Report& r)
{
    const QString titulo =
        QStringLiteral("QUADRO 4.3 - RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES");
    r.name = titulo;
    r.page = report::PageSetup::a4().margins(10);
    cabecalho(r, titulo, 190);
    report::Group& tipo = r.group(QStringLiteral("TIPO"));
    tipo.keepsTogether();
    report::Band& ct = tipo.headerBand(13);
    ct.field(QStringLiteral("TIPODESC"), {0, 2, 180, 5}).bold().fontSize(9);
    const QString mascara = QStringLiteral("###,###,##0.00");
    const std::vector<report::Column> colunas{
        {QStringLiteral("Ano de Inscrição"), QStringLiteral("ANO"), 30},
        {QStringLiteral("Montante"), QStringLiteral("MONTANTE"), 38, mascara},
        {QStringLiteral("Pagamento"), QStringLiteral("PAGAMENTO"), 38, mascara},
        {QStringLiteral("Cancelamento"), QStringLiteral("CANCELAMENTO"), 38, mascara},
        {QStringLiteral("Saldo a Pagar"), QStringLiteral("SALDO"), 38, mascara}};
    double x = 0;
    for (const report::Column& c : colunas) {
        ct.label(c.caption, {x, 8, c.width - 1, 5}).bold().fontSize(8).alignRight();
        x += c.width;
    }
    ct.hline(12.5, 0, 182);
    report::Band& d = r.detail(5);
    x = 0;
    for (const report::Column& c : colunas) {
        report::Element& e = d.field(c.field, {x, 0.5, c.width - 1, 4}).fontSize(8).alignRight();
        if (!c.mask.isEmpty())
            e.format(c.mask);
        x += c.width;
    }
    r.pageFooter(8).pageNofM({130, 2, 60, 5}).alignRight();
}

} // namespace velta
