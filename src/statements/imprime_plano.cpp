/*
 * Prints the chart of accounts held in CONPLA_TCE, starting a new page at each class. Imprime
 * turns the class and code into conditions, opens QUERY1 and sorts it, and montaRelatorio then
 * defines the bands and copies the rows into an in-memory source. After that the standard layout
 * is loaded, the report is printed and QUERY1 is closed. The report definition is rebuilt on every
 * print, and it needs both QUERY1 and the client dataset open while it is built.
 */
#include "statements/imprime_plano.h"

#include "data/dm.h"
#include "data/dm_relatorios.h"
#include "data/imprime_relatorio.h"
#include "data/report_header.h"
#include "platform/report/data_source.h"
#include "statements/cabecalho_razao.h"
#include "statements/condicoes_sql.h"
#include "statements/tela_balancete.h"

namespace velta {

namespace {

// Where the title column stands: the indentation of each row's title is
// measured from it.
constexpr TImprimePlano::ColunaTitulo kColunaTitulo{30, 66};
// The specification is the last column and takes what is left of the printable width from here.
constexpr double kColunaEspecific = 145;

// A null amount counts as zero. The detail rows that Imprime adds select 0 for both amounts, so
// they never pass this test.
bool temValor(ClientDataSet& q)
{
    const auto naoZero = [&q](const char* campo) {
        const Field& f = q.fieldByName(QLatin1String(campo));
        return !f.isNull() && f.asFloat() != 0;
    };
    return naoZero("CREDIT") || naoZero("DEBIT");
}

} // namespace

// The first system that matches decides, and nullopt means the default kColunaTitulo with its
// indentation by row. Both special columns end at 116 (37 + 79 and 47 + 69), just before TIPO at
// 117.
std::optional<TImprimePlano::ColunaTitulo> TImprimePlano::ColunaTituloDoEstado()
{
    if (m_dm.SistemaAUDESP_SP() || m_dm.SistemaMCASP())
        return ColunaTitulo{37, 79};
    if (m_dm.SistemaSIGAP_RO())
        return ColunaTitulo{47, 69};
    return std::nullopt;
}

TImprimePlano::TImprimePlano(Tdm& dm)
    : QUERY1(QStringLiteral("QUERY1"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      relatorio(QStringLiteral("relatorio"), this), m_dm(dm)
{
}

TImprimePlano::~TImprimePlano() = default;

QString TImprimePlano::NomeGrupo(const QString& classe)
{
    static const char* const nomes[] = {"ATIVO",
                                        "PASSIVO",
                                        "VARIAÇÕES PATRIMONIAIS DIMINUTIVAS",
                                        "VARIAÇÕES PATRIMONIAIS AUMENTATIVAS",
                                        "ORÇAMENTÁRIO - PLANEJAMENTO INICIAL",
                                        "ORÇAMENTÁRIO - CONTROLE DA EXECUÇÃO",
                                        "CONTROLES DEVEDORES",
                                        "CONTROLES CREDORES"};
    // The digit is one more than the index, so "3" gives nomes[2]. Text that is not a number
    // converts to 0 and, like 9, yields an empty name.
    const int n = classe.toInt();
    return n >= 1 && n <= 8 ? QString::fromUtf8(nomes[n - 1]) : QString();
}

void TImprimePlano::Imprime(const QString& plano, const QString& codigo)
{
    CondicoesSql c;
    const QString classe = plano.left(1);
    if (!classe.isEmpty() && classe != u"T")
        c.comecaCom(QStringLiteral("CONPLA_TCE.balco"), classe);
    if (!codigo.trimmed().isEmpty())
        c.comecaCom(QStringLiteral("CONPLA_TCE.balco"), codigo.trimmed());
    // Reopened for current data, since montaRelatorio takes the footer text RODAPE from this
    // dataset.
    m_dm.qrCliente.close();
    m_dm.qrCliente.open();
    // Columns common to both variants below; the text ends in a comma because each variant appends
    // its own funcao and especific. An empty BALCO_DETALHE marks the row of the account itself, as
    // opposed to a detail under it.
    const QString contas = QStringLiteral(
        "SELECT conpla_tce.BALCO,CAST('' AS VARCHAR(30)) BALCO_DETALHE, CAST(TITCO AS "
        "VARCHAR(100)) TITCO, CREDIT,DEBIT,SALDO,IDENTIFICADOR_SUP_FINAN,D_C, GRUPO,TIPO,");
    QString sql;
    std::vector<Value> valores;
    // This system also lists, under each account, its details from DESCON, EXTRA and DESFOR. The
    // four SELECTs of the union must keep the same columns in the same order, so a column added to
    // contas has to be added to the other three as well. The last SELECT has a WHERE of its own,
    // which is why it takes the conditions through comAnd and not comWhere.
    if (m_dm.SistemaSIGA_BA()) {
        const QString cond = c.comWhere();
        sql = contas +
              QStringLiteral("cast(SUBSTRING('' FROM 1 FOR 100) as varchar(100)) funcao, "
                             "conpla_tce.especific FROM conpla_tce ") +
              cond +
              QStringLiteral(
                  " UNION ALL SELECT conpla_tce.BALCO, CAST(RIGHT('000000' || "
                  "COALESCE(DESCON.EMPRESA, "
                  "0) || COALESCE(DESCON.CONTA, 0), 6) AS VARCHAR(30)), CAST(SUBSTRING(DESCON.NOME "
                  "FROM 1 FOR 100) AS VARCHAR(100)), 0, 0, 0, conpla_tce.IDENTIFICADOR_SUP_FINAN, "
                  "conpla_tce.D_C, conpla_tce.GRUPO, conpla_tce.TIPO, CAST('' AS VARCHAR(100)), "
                  "conpla_tce.especific FROM conpla_tce INNER JOIN DESCON ON "
                  "CONPLA_TCE.BALCO=DESCON.BALCO_TCE") +
              cond +
              QStringLiteral(
                  " UNION ALL SELECT conpla_tce.BALCO, CAST(RIGHT('000000' || EXTRA.EMPRESA || "
                  "EXTRA.EXTRA, 6) AS VARCHAR(30)), CAST(SUBSTRING(EXTRA.NOME FROM 1 FOR 100) AS "
                  "VARCHAR(100)), 0, 0, 0, conpla_tce.IDENTIFICADOR_SUP_FINAN, conpla_tce.D_C, "
                  "conpla_tce.GRUPO, conpla_tce.TIPO, CAST('' AS VARCHAR(100)), "
                  "conpla_tce.especific FROM conpla_tce INNER JOIN EXTRA ON "
                  "CONPLA_TCE.BALCO=EXTRA.BALCO") +
              cond +
              QStringLiteral(
                  " UNION ALL SELECT DISTINCT conpla_tce.BALCO, CAST(RIGHT('000000' || "
                  "DESFOR.CODIF, 6) AS VARCHAR(30)), CAST(SUBSTRING(DESFOR.NOME FROM 1 FOR 100) AS "
                  "VARCHAR(100)), 0, 0, 0, conpla_tce.IDENTIFICADOR_SUP_FINAN, conpla_tce.D_C, "
                  "conpla_tce.GRUPO, conpla_tce.TIPO, CAST('' AS VARCHAR(100)), "
                  "conpla_tce.especific FROM conpla_tce INNER JOIN CONDIA_TCE ON "
                  "CONDIA_TCE.BALCO=CONPLA_TCE.BALCO INNER JOIN DESFOR ON DESFOR.AUDESP_TIPO = "
                  "CONDIA_TCE.FORN_TIPO AND DESFOR.AUDESP_NUMERO = CONDIA_TCE.FORN_IDENT WHERE "
                  "CONPLA_TCE.ESPECIFIC CONTAINING 'CREDOR'") +
              c.comAnd();
        // The conditions appear once in each of the four SELECTs, so their values are repeated as
        // often. With a class and a code there are 2 values and 8 placeholders.
        for (int i = 0; i < 4; ++i)
            valores.insert(valores.end(), c.valores().begin(), c.valores().end());
    } else {
        sql = contas +
              QStringLiteral("cast(SUBSTRING(conpla_tce.funcao FROM 1 FOR 100) as "
                             "varchar(100)) FUNCAO,conpla_tce.especific FROM conpla_tce ") +
              c.comWhere();
        valores = c.valores();
    }
    // INDICE is added after every open, so the one left by an earlier print is removed first.
    QUERY1.clearIndexes();
    AbreComValores(QUERY1, sql, valores);
    // An empty detail sorts before a filled one, which puts each account ahead of its own details.
    // Sorting by BALCO also keeps a class together, as the page group needs; the SQL itself has no
    // ORDER BY.
    QUERY1.addIndex(QStringLiteral("INDICE"), QStringLiteral("BALCO;BALCO_DETALHE"));
    QUERY1.setIndexName(QStringLiteral("INDICE"));
    // Must run while QUERY1 is open, because it reads the rows, and before the layout is loaded
    // into the report it builds.
    montaRelatorio();
    ObtemDmRelatorios(m_dm).CarregarLayoutPadrao(*this, QStringLiteral("Frmimprimeplano"),
                                                 relatorio);
    ImprimeRelatorioPadrao(relatorio, ArquivoSaida);
    QUERY1.close();
}

void TImprimePlano::montaRelatorio()
{
    using namespace report;
    Report& r = relatorio.relatorio();
    // Starts from an empty report, otherwise a second print would add its bands and expressions to
    // those of the first.
    r = Report();
    r.name = QStringLiteral("PLANO DE CONTAS");
    r.page = PageSetup::a4().margins(10);
    const double w = r.page.printableWidth();
    CabecalhoRelatorio cab = LeCabecalhoRazao(m_dm);
    RegistraCabecalho(r, cab);
    Band& topo = AdicionaCabecalhoRazao(r, 32, QStringLiteral("pag"), QStringLiteral("00"));
    topo.label(QStringLiteral("PLANO DE CONTAS"), {0, 19, w, 6}).bold().fontSize(11).alignCenter();
    const std::optional<ColunaTitulo> colunaDoEstado = ColunaTituloDoEstado();
    // Left edges of the six headings. Only the title's edge depends on the state (30, 37 or 47);
    // the detail fields reuse xs[2] to xs[5], so headings and values move together.
    const double xs[] = {0,  colunaDoEstado ? colunaDoEstado->x : kColunaTitulo.x, 117, 124, 131,
                         138};
    const char* titulos[] = {"CONTA", "TITULO", "TIPO", "ISF", "GR", "D_C"};
    for (int i = 0; i < 6; ++i)
        topo.label(QString::fromUtf8(titulos[i]), {xs[i], 27, 20, 4}).bold().fontSize(7);
    topo.label(QStringLiteral("ESPECIFICAÇÃO (CONTA CORRENTE)"),
               {kColunaEspecific, 27, w - kColunaEspecific, 4})
        .bold()
        .fontSize(7);
    topo.hline(31.5, 0, w);

    // The names given to expressions, conditions and adjusters are the strings by which the bands
    // below refer to them, so both places must change together.
    r.defineExpression(QStringLiteral("nomeGrupo"), [](const RowContext& linha) {
        return Value(NomeGrupo(linha.value(QStringLiteral("BALCO")).toString().left(1)));
    });
    // The group key is the first character of the code: "11" and "12" share a page, and "2" starts
    // another.
    r.defineExpression(QStringLiteral("agrupo"), [](const RowContext& linha) {
        return Value(linha.value(QStringLiteral("BALCO")).toString().left(1));
    });
    r.defineCondition(QStringLiteral("detalhe"), [](const RowContext& linha) {
        return !linha.value(QStringLiteral("BALCO_DETALHE")).toString().trimmed().isEmpty();
    });
    // The state's column is captured by value because the function is stored in the report and
    // runs after this method has returned.
    r.defineAdjuster(QStringLiteral("recuo"), [colunaDoEstado](const RowContext& linha,
                                                               Element& e) {
        const bool detalhe =
            !linha.value(QStringLiteral("BALCO_DETALHE")).toString().trimmed().isEmpty();
        const bool analitica = !linha.value(QStringLiteral("GRUPO")).toString().trimmed().isEmpty();
        // A detail is indented by 5, an account with a GRUPO by 3 and the others by 0, which
        // places the title at 35, 33 or 30. Only the rows without indentation are bold.
        const double recuo = detalhe ? 5 : analitica ? 3 : 0;
        e.rect.moveLeft(kColunaTitulo.x + recuo);
        e.font.bold = !detalhe && !analitica;
        // São Paulo, the national chart and Rondônia print the title in a
        // column of their own, whatever the row.
        if (colunaDoEstado) {
            // Replaces the indentation just applied, but the bold chosen above remains.
            e.rect.moveLeft(colunaDoEstado->x);
            e.rect.setWidth(colunaDoEstado->largura);
        }
    });
    Group& g = r.group(QStringLiteral("AGRUPO"));
    // Compares the key of consecutive rows, so it depends on the order given by INDICE.
    g.onExpression(QStringLiteral("agrupo")).startsNewPage();
    g.headerBand(7).calc(QStringLiteral("nomeGrupo"), {0, 1, w, 5}).bold().fontSize(9);
    Band& d = r.detail(4.2);
    d.field(QStringLiteral("BALCO"), {0, 0.2, 29, 4}).format(MascaraContaTCE()).fontSize(7);
    // The default title runs from 30 to 96, where the detail code begins.
    d.field(QStringLiteral("TITCO"), {kColunaTitulo.x, 0.2, kColunaTitulo.largura, 4})
        .fontSize(7)
        .adjustWith(QStringLiteral("recuo"));
    // The mask has six digit positions, the length that RIGHT(..., 6) gives the detail codes in
    // the query.
    d.field(QStringLiteral("BALCO_DETALHE"), {96, 0.2, 20, 4})
        .format(QStringLiteral("!99.9999;0;_"))
        .fontSize(7)
        .visibleWhen(QStringLiteral("detalhe"));
    d.field(QStringLiteral("TIPO"), {xs[2], 0.2, 7, 4}).fontSize(7);
    d.field(QStringLiteral("IDENTIFICADOR_SUP_FINAN"), {xs[3], 0.2, 7, 4}).fontSize(7);
    d.field(QStringLiteral("GRUPO"), {xs[4], 0.2, 7, 4}).fontSize(7);
    d.field(QStringLiteral("D_C"), {xs[5], 0.2, 7, 4}).fontSize(7);
    d.field(QStringLiteral("ESPECIFIC"), {kColunaEspecific, 0.2, w - kColunaEspecific, 4})
        .fontSize(7);
    r.pageFooter(8).field(QStringLiteral("RODAPE"), {0, 2, w, 4}).fontSize(7);

    // The order here is the order of the values in each row added below. RODAPE has to stay last,
    // since it does not come from QUERY1 and the copying loop stops one short of the end.
    QStringList campos{QStringLiteral("BALCO"),
                       QStringLiteral("BALCO_DETALHE"),
                       QStringLiteral("TITCO"),
                       QStringLiteral("TIPO"),
                       QStringLiteral("IDENTIFICADOR_SUP_FINAN"),
                       QStringLiteral("GRUPO"),
                       QStringLiteral("D_C"),
                       QStringLiteral("ESPECIFIC"),
                       QStringLiteral("RODAPE")};
    // Without a client row, or without that field, the footer is a null value and the report still
    // prints.
    const Field* rodape =
        m_dm.qrCliente.isEmpty() ? nullptr : m_dm.qrCliente.findField(QStringLiteral("RODAPE"));
    const Value textoRodape = rodape ? rodape->value() : Value();
    // The rows are copied, so the report does not move through QUERY1 itself. Each row carries the
    // same footer text.
    auto fonte = std::make_shared<TableSource>(campos);
    for (QUERY1.first(); !QUERY1.eof(); QUERY1.next()) {
        if (SomenteComValor && !temValor(QUERY1))
            continue;
        std::vector<Value> v;
        for (int i = 0; i < campos.size() - 1; ++i)
            v.push_back(QUERY1.fieldByName(campos[i]).value());
        v.push_back(textoRodape);
        fonte->addRow(v);
    }
    r.setDataSource(fonte);
    relatorio.fixaLayoutOriginal();
}

} // namespace velta
