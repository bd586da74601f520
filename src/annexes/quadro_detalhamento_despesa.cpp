#include "annexes/quadro_detalhamento_despesa.h"

#include "data/dm.h"
#include "data/dm_relatorios.h"
#include "data/report_header.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

#include <QColor>

namespace velta {

namespace {

// The figures of a ficha, each query keyed by FICHA.
std::vector<FiguraQuadro> figuras(bool extras)
{
    const auto fixa = [](const char* campo, const char* sql) {
        return FiguraQuadro{{QLatin1String(campo)},
                            [sql](ConsultaQuadro& c) { c << QLatin1String(sql); }};
    };
    std::vector<FiguraQuadro> f{
        fixa("PAGO_ATUAL", "select e.ficha, sum(p.vapag) from viewvapag p join despes e on "
                           "e.pkemp = p.pkemp group by e.ficha"),
        fixa("LOOK_ALTDO",
             "select ficha, cast(sum(valor) as numeric(14,2)) from desald group by ficha"),
        fixa("LIQ_ATUAL", "select e.ficha, sum(l.vadem) from viewliq l join despes e on e.pkemp "
                          "= l.pkemp group by e.ficha"),
        // committed and reinforced, less cancelled and liquidated: what is
        // being liquidated
        fixa("LIQ_PERIODO",
             "select x.ficha, cast(sum(x.valor) as numeric(18,2)) from (select e.ficha, "
             "coalesce(e.vadem, 0) + coalesce((select sum(r.vadem) from despes r where "
             "r.pkempa = e.pkemp and r.reforco = 'S'), 0) - coalesce((select abs(sum(n.vadem)) "
             "from despes n where n.pkempa = e.pkemp and n.vadem < 0), 0) - coalesce((select "
             "sum(l.vadem) from viewliq l where l.pkemp = e.pkemp), 0) as valor from despes e "
             "where e.balco_debito starting with '2') x group by x.ficha having sum(x.valor) > "
             "0"),
        fixa("EMP_ATUAL",
             "select ficha, cast(sum(vadem) as numeric(14,2)) from despes group by ficha"),
        fixa("ALTERACAOMAISTOTAL",
             "select ficha, sum(valor) from desald where valor > 0 group by ficha"),
        fixa("ALTERACAOMENOSTOTAL",
             "select ficha, abs(sum(valor)) from desald where valor < 0 group by ficha"),
    };
    if (!extras) {
        f.push_back(fixa("DOTACAO_INICIAL", "select ficha, sum(dotac) from desorc group by ficha"));
        f.push_back(fixa("SALDO_FICHA_ATUAL",
                         "select d.ficha, coalesce(d.dotac, 0) + coalesce((select sum(a.valor) "
                         "from desald a where a.ficha = d.ficha), 0) - coalesce((select "
                         "sum(e.vadem) from despes e where e.ficha = d.ficha), 0) from desdis d "
                         "where d.extra = 'N'"));
    }
    return f;
}

const QStringList kValores{QStringLiteral("DOTACAO_INICIAL"), QStringLiteral("DOTAC_ATUAL"),
                           QStringLiteral("EMP_PERIODO"),     QStringLiteral("LIQ_ATUAL"),
                           QStringLiteral("LIQ_PERIODO"),     QStringLiteral("PAGO_PERIODO"),
                           QStringLiteral("APAGAR")};

} // namespace

TDMQuadroDetDespFin::TDMQuadroDetDespFin(Tdm& dm) : TQuadroLinhas(dm) {}

ConsultaQuadro TDMQuadroDetDespFin::fichas(bool extras) const
{
    ConsultaQuadro c = consulta();
    c << QStringLiteral("select * from viewdesdis where 1 = 1");
    if (!todasEntidades()) {
        c << QStringLiteral(" and viewdesdis.empresa = ");
        c.valor(Value(static_cast<std::int64_t>(Entidade.toInt())));
    }
    if (!todasUnidades()) {
        // a unit chosen: its fichas, ordinary and extra-budget alike
        c << QStringLiteral(" and viewdesdis.codlo like ");
        c.valor(Value(Secretaria + QLatin1Char('%')));
    } else {
        c << (extras ? QStringLiteral(" and viewdesdis.extra = 'S'")
                     : QStringLiteral(" and not viewdesdis.extra = 'S'"));
    }
    c << (extras ? QStringLiteral(" order by balco, ficha_extra, codlo, cfpro, catec, ficha")
                 : QStringLiteral(" order by codlo, cfpro, catec, ficha"));
    return c;
}

void TDMQuadroDetDespFin::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    const ConsultaQuadro semFiltro(QStringLiteral("00"), QStringLiteral("000000"));
    const FigurasPorChave porFicha = leFiguras(m_dm.Conexao, figuras(false), 1, semFiltro);
    const auto preenche = [&](LinhaQuadro& l, bool extras) {
        const auto f = porFicha.value(l.texto(QStringLiteral("FICHA")).trimmed());
        for (const FiguraQuadro& fig : figuras(extras))
            l.campos[fig.campos.front()] = Value(f.value(fig.campos.front()).toCurrency());
        // the period is the whole exercise
        l.campos[QStringLiteral("EMP_PERIODO")] = l.campos.value(QStringLiteral("EMP_ATUAL"));
        l.campos[QStringLiteral("PAGO_PERIODO")] = l.campos.value(QStringLiteral("PAGO_ATUAL"));
        const auto v = [&](const char* c) { return l.valor(QLatin1String(c)); };
        l.campos[QStringLiteral("DOTAC_ATUAL")] = Value(v("DOTAC") + v("LOOK_ALTDO"));
        l.campos[QStringLiteral("APAGAR")] = Value(v("EMP_ATUAL") - v("PAGO_ATUAL"));
        l.campos[QStringLiteral("LIQAPAGAR")] = Value(v("LIQ_ATUAL") - v("PAGO_ATUAL"));
        l.campos[QStringLiteral("EMP_ANTERIOR")] = Value(v("EMP_ATUAL") - v("EMP_PERIODO"));
        l.campos[QStringLiteral("PAGO_ANTERIOR")] = Value(v("PAGO_ATUAL") - v("PAGO_PERIODO"));
        l.campos[QStringLiteral("LIQ_ANTERIOR")] = Value(v("LIQ_ATUAL") - v("LIQ_PERIODO"));
        l.campos[QStringLiteral("ALTERACAOMAISMES")] =
            l.campos.value(QStringLiteral("ALTERACAOMAISTOTAL"));
        l.campos[QStringLiteral("ALTERACAOMENOSMES")] =
            l.campos.value(QStringLiteral("ALTERACAOMENOSTOTAL"));
    };
    m_linhas = le(fichas(false));
    for (LinhaQuadro& l : m_linhas)
        preenche(l, false);

    // the extra-budget fichas with the titles of their account and group
    QHash<QString, QString> plano;
    for (const LinhaQuadro& c :
         le(ConsultaQuadro(semFiltro) << QStringLiteral("select balco, titco from conpla")))
        plano.insert(c.texto(QStringLiteral("BALCO")).trimmed(), c.texto(QStringLiteral("TITCO")));
    QHash<QString, QString> planoKova;
    for (const LinhaQuadro& c : le(ConsultaQuadro(semFiltro) << QStringLiteral(
                                       "select empresa, balco, titco from conpla_kova")))
        planoKova.insert(c.texto(QStringLiteral("EMPRESA")) + QLatin1Char('|') +
                             c.texto(QStringLiteral("BALCO")).trimmed(),
                         c.texto(QStringLiteral("TITCO")));
    m_extras = le(fichas(true));
    for (LinhaQuadro& l : m_extras) {
        preenche(l, true);
        const QString balco = l.texto(QStringLiteral("BALCO")).trimmed();
        const QString titulo = balco.left(4) + QStringLiteral("00");
        l.campos[QStringLiteral("BALCO_TITULO")] = Value(titulo);
        if (plano.contains(titulo))
            l.campos[QStringLiteral("TITCO_TITULO")] = Value(plano.value(titulo));
        l.campos[QStringLiteral("BALCO_GRUPO")] =
            Value(planoKova.value(l.texto(QStringLiteral("EMPRESA")) + QLatin1Char('|') + balco));
    }
}

QStringList TDMQuadroDetDespFin::campos() const
{
    return {QStringLiteral("FICHA"),
            QStringLiteral("PODER"),
            QStringLiteral("ORGAO"),
            QStringLiteral("UNIDADE"),
            QStringLiteral("CODLO"),
            QStringLiteral("CFPRO"),
            QStringLiteral("CATEC"),
            QStringLiteral("EXTRA"),
            QStringLiteral("EMPRESA"),
            QStringLiteral("DOTAC"),
            QStringLiteral("NPODER"),
            QStringLiteral("NORGAO"),
            QStringLiteral("NUNIDADE"),
            QStringLiteral("NACAO"),
            QStringLiteral("NCATEC"),
            QStringLiteral("LOOK_ALTDO"),
            QStringLiteral("DOTACAO_INICIAL"),
            QStringLiteral("EMP_PERIODO"),
            QStringLiteral("EMP_ATUAL"),
            QStringLiteral("PAGO_PERIODO"),
            QStringLiteral("PAGO_ATUAL"),
            QStringLiteral("LIQ_ATUAL"),
            QStringLiteral("LIQ_PERIODO"),
            QStringLiteral("ALTERACAOMAISMES"),
            QStringLiteral("ALTERACAOMAISTOTAL"),
            QStringLiteral("ALTERACAOMENOSMES"),
            QStringLiteral("ALTERACAOMENOSTOTAL"),
            QStringLiteral("SALDO_FICHA_ATUAL"),
            QStringLiteral("DOTAC_ATUAL"),
            QStringLiteral("APAGAR"),
            QStringLiteral("LIQAPAGAR"),
            QStringLiteral("EMP_ANTERIOR"),
            QStringLiteral("LIQ_ANTERIOR"),
            QStringLiteral("PAGO_ANTERIOR")};
}

void TDMQuadroDetDespFin::montaLayout(report::Report& r)
{
    const QString titulo = QStringLiteral("QUADRO DE DETALHAMENTO DA DESPESA FINAL");
    r.name = titulo;
    r.page = report::PageSetup::a4().landscape().margins(6.35);
    const double largura = 284;
    const int entidade = todasEntidades() ? 0 : Entidade.toInt();
    CabecalhoRelatorio cab = LeCabecalhoEntidade(m_dm, entidade);
    cab.nome = m_dm.Retorna_Entidade(QStringLiteral("NOME"), entidade);
    cab.endereco = m_dm.Retorna_Entidade(QStringLiteral("ENDERECO"), entidade);
    cab.cnpj = FormataCNPJ(m_dm.Retorna_Entidade(QStringLiteral("CNPJ"), entidade));
    cab.exercicio = Ano;
    RegistraCabecalho(r, cab);

    report::Band& h = r.pageHeader(36);
    h.image(cab.logo, {0, 0, 18, 18}).adjustWith(QStringLiteral("cabLogo"));
    h.calc(QStringLiteral("cabNome"), {20, 0, 200, 6}).bold().fontSize(11);
    h.calc(QStringLiteral("cabEndereco"), {20, 6, 200, 5}).fontSize(8);
    h.calc(QStringLiteral("cabCnpj"), {20, 11, 200, 5}).fontSize(8);
    h.label(QStringLiteral("Exercício:"), {225, 0, 20, 5}).fontSize(8);
    h.label(Ano, {245, 0, 20, 5}).bold().fontSize(8);
    h.pageNofM({225, 6, 59, 5}, QStringLiteral("Pag %1 de %2")).fontSize(8);
    h.label(titulo, {0, 19, largura, 6}).bold().fontSize(11).alignCenter();
    const std::vector<CabecaColuna> cabecas{{QStringLiteral("Fi"), 10},
                                            {QStringLiteral("Func"), 32},
                                            {QStringLiteral("Econ"), 22},
                                            {QStringLiteral("Especificação"), 76},
                                            {QStringLiteral("Tipo"), 10},
                                            {QStringLiteral("Dotação Inicial"), 19},
                                            {QStringLiteral("Dotação Atualizada"), 19},
                                            {QStringLiteral("Valor Empenhado"), 19},
                                            {QStringLiteral("Valor Liquidado"), 19},
                                            {QStringLiteral("Valor em Liq."), 19},
                                            {QStringLiteral("Valor Pago"), 19},
                                            {QStringLiteral("Restos a pagar"), 19}};
    CabecasDeColunas(h, 27, 8, cabecas, 5);
    h.hline(35.5, 0, largura);

    // The figures in their columns from the first money heading on, every
    // text of a band read from its top: a name wraps inside its column,
    // short of the figures, and the band grows with it.
    const QString mascara = QStringLiteral("#,0.00;-#,0.00");
    const double x0 = 150;
    const auto valores = [&](report::Band& b, double y, bool totais) {
        double xv = x0;
        for (const QString& c : kValores) {
            report::Element& e = totais ? b.sum(c, {xv, y, 18.5, 4}) : b.field(c, {xv, y, 18.5, 4});
            e.format(mascara).fontSize(6).alignRight().alignTop();
            xv += 19;
        }
    };
    const auto texto = [](report::Band& b, const QString& campo, double x, double largura,
                          double y) -> report::Element& {
        return b.field(campo, {x, y, largura, 4}).fontSize(6).alignTop();
    };
    const auto nome = [](report::Band& b, const QString& campo, double x, double largura,
                         double y) -> report::Element& {
        return b.memoField(campo, {x, y, largura, 3}).fontSize(6);
    };
    const QColor verde(0xC0, 0xDC, 0xC0);
    report::Band& gp = r.group(QStringLiteral("PODER")).keepsTogether().headerBand(5);
    gp.box({0, 0, largura, 5}).fill(verde);
    texto(gp, QStringLiteral("PODER"), 1, 10, 1).bold().fontSize(7);
    nome(gp, QStringLiteral("NPODER"), 12, x0 - 13, 1).bold().fontSize(7);
    report::Band& gu = r.group(QStringLiteral("CODLO")).keepsTogether().headerBand(5);
    gu.box({0, 0, largura, 5}).fill(verde);
    texto(gu, QStringLiteral("PODER"), 1, 6, 1);
    texto(gu, QStringLiteral("ORGAO"), 7, 6, 1);
    texto(gu, QStringLiteral("CODLO"), 13, 14, 1);
    nome(gu, QStringLiteral("NORGAO"), 28, 55, 1);
    nome(gu, QStringLiteral("NUNIDADE"), 84, x0 - 85, 1).bold();
    valores(gu, 1, true);
    report::Band& ga = r.group(QStringLiteral("CFPRO")).keepsTogether().headerBand(5);
    ga.box({0, 0, largura, 5}).fill(verde);
    texto(ga, QStringLiteral("CFPRO"), 1, 40, 1);
    nome(ga, QStringLiteral("NACAO"), 42, 200, 1);

    report::Band& d = r.detail(4.5);
    texto(d, QStringLiteral("FICHA"), 0, 9, 0.8).format(QStringLiteral("000"));
    texto(d, QStringLiteral("CATEC"), 42, 22, 0.8);
    nome(d, QStringLiteral("NCATEC"), 64, x0 - 65, 0.8);
    valores(d, 0.8, false);

    report::Band& s = r.summary(7);
    s.hline(0.5, 0, largura);
    s.label(QStringLiteral("TOTAL"), {1, 1.5, 40, 4}).bold().fontSize(7).alignTop();
    valores(s, 1.5, true);

    // the extra-budget fichas, for a stored layout
    auto extras = std::make_shared<report::TableSource>(
        campos() + QStringList{QStringLiteral("FICHA_EXTRA"), QStringLiteral("BALCO"),
                               QStringLiteral("BALCO_TITULO"), QStringLiteral("TITCO_TITULO"),
                               QStringLiteral("BALCO_GRUPO")});
    for (const LinhaQuadro& l : m_extras) {
        std::vector<Value> linha;
        for (const QString& c : extras->fieldNames())
            linha.push_back(l.campos.value(c));
        extras->addRow(linha);
    }
    r.addSource(QStringLiteral("Query_fichas_extras"), extras);
}

void TDMQuadroDetDespFin::antesDeImprimir(TRelatorio& relatorio)
{
    ObtemDmRelatorios(m_dm).CarregarLayoutPadrao(dono(), QStringLiteral("DMQuadroDetDespFin"),
                                                 relatorio);
}

} // namespace velta
