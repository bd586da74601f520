#include "annexes/quadro_leis_decretos.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "data/report_header.h"
#include "platform/db/consulta.h"
#include "platform/report/data_source.h"
#include "platform/report/format.h"
#include "platform/xlsx/workbook_writer.h"
#include "platform/xlsx/xlsx_error.h"
#include "shell/mensagens.h"

#include <QDir>

namespace velta {

namespace {

const QString kDetalhe = QStringLiteral(
    "select desdis.ficha, caddecreto.decreto as num_decreto, caddecreto.dtlan as data_decreto, "
    "caddecreto.historico, desdis.credito as tipo_credito_id, "
    "trim(case when coalesce(desdis.credito, '') in ('', 'OR') then 'Suplementar' "
    "     when desdis.credito = 'ES' then desdis.credito || ' - Especial' "
    "     when desdis.credito = 'EX' then desdis.credito || ' - Extra-ordinário' "
    "     else '' end) as tipo_credito_descricao, "
    "desald.ie as id_origem_recurso, "
    "trim(case when desald.ie = 1 then '1 - Anulação' when desald.ie = 2 then '2 - Excesso' "
    "     when desald.ie = 3 then '3 - Superavit Financeiro' "
    "     else 'Operação de Crédito' end) as desc_origem_recurso, "
    "desald.excecao_just as excecoes_previstas_loa_id, "
    "case when coalesce(desald.excecao_just, 0) = 0 then 'S' else 'N' end "
    "     as excecoes_previstas_loa_desc, "
    "desdis.cfpro, desdis.codlo, substring(desdis.catec from 1 for 9) as natureza_despesa, "
    "caddecreto.lei as num_lei, caddecreto.dtlei, desald.valor, "
    "extract(year from caddecreto.dtlei) as ano_lei, "
    "extract(year from caddecreto.dtlan) as ano_decreto "
    "from desdis desdis left join desald desald on desald.ficha = desdis.ficha "
    "join caddecreto caddecreto on caddecreto.decreto = desald.decreto "
    "where desald.decreto is not null ");

// An alteration counts against the percentage the budget law authorises
// unless it carries an exception justification.
const char* const kNaoExcetuada = "coalesce(a.excecao_just, 0) = 0";

// Every sum of the summary over the alterations, each with the same entity
// and unit filters (row 4 included).
const QString kAlteracoes =
    QStringLiteral(
        "select "
        "coalesce(sum(case when a.ie > 1 and %1 then a.valor end), 0), "
        "coalesce(sum(case when a.ie > 1 and %1 and coalesce(desdis.credito, '') in ('', 'OR') "
        "                  then a.valor end), 0), "
        "coalesce(sum(case when a.ie > 1 and %1 and desdis.credito = 'ES' then a.valor end), 0), "
        "coalesce(sum(case when a.ie > 1 and %1 and desdis.credito = 'EX' then a.valor end), 0), "
        "coalesce(sum(case when a.valor > 0 and a.ie = 1 and %1 then a.valor end), 0), "
        "coalesce(sum(case when a.valor > 0 and a.ie > 1 and %1 then a.valor end), 0), "
        "coalesce(sum(case when a.valor < 0 and a.ie = 1 and %1 then a.valor end), 0), "
        "coalesce(sum(case when not (%1) then a.valor end), 0) "
        "from desald a join desdis desdis on desdis.ficha = a.ficha where 1 = 1 ")
        .arg(QLatin1String(kNaoExcetuada));

Currency soma(const ResultadoConsulta& r, int coluna)
{
    return r.valor(0, coluna).toCurrency();
}

QString data(const Value& v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString valor(const Value& v)
{
    return report::formatNumber(v, QStringLiteral("#,###,##0.00"));
}

const QString kTitulo =
    QStringLiteral("RELAÇÃO DAS LEIS E DECRETOS DE ABERTURA DE CRÉDITOS ADICIONAIS");

const char* const kCabecalhos[] = {
    "Nº/ANO DA LEI AUTORIZATIVA",
    "DADOS DE PUBLICAÇÃO DA LEI (Nº DO DIÁRIO E DATA DE CIRCULAÇÃO)",
    "Nº/ANO DO DECRETO DE ABERTURA DO CRÉDITO",
    "DADOS DE PUBLICAÇÃO DO DECRETO (Nº DO DIÁRIO E DATA DE CIRCULAÇÃO)",
    "TIPO/NATUREZA DO CRÉDITO ADICIONAL",
    "ORIGEM DOS RECURSOS",
    "CLASSIFICAÇÃO INSTITUCIONAL, FUNCIONAL E PROGRAMÁTICA DA DESPESA",
    "NATUREZA DA DESPESA",
    "VALOR",
    "É CRÉDITO SUPLEMENTAR COMPUTÁVEL NO CÁLCULO DO PERCENTUAL AUTORIZADO NA LOA? (SIM/NÃO)",
};

void aviso(const QString& texto, TipoMensagem tipo)
{
    MensagemComTitulo(QStringLiteral("Aviso"), texto, tipo, Botao::OK, Botao::OK);
}

} // namespace

QString QuebraTexto(const QString& texto, int largura)
{
    QString saida;
    QString linha;
    qsizetype quebra = -1; // in linha: the last place a line may end after
    for (QChar c : texto) {
        linha += c;
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('-'))
            quebra = linha.size();
        if (linha.size() > largura && quebra > 0 && quebra < linha.size()) {
            saida += linha.left(quebra) + QStringLiteral("\r\n");
            linha = linha.mid(quebra);
            quebra = -1;
            for (qsizetype i = 0; i < linha.size(); ++i)
                if (linha[i] == QLatin1Char(' ') || linha[i] == QLatin1Char('\t') ||
                    linha[i] == QLatin1Char('-'))
                    quebra = i + 1;
        }
    }
    return saida + linha;
}

TDMQuadroLD::TDMQuadroLD(Tdm& dm) : TQuadro(dm) {}

TDMQuadroLD::~TDMQuadroLD() = default;

void TDMQuadroLD::Abre()
{
    validaCampos();
    ConsultaQuadro detalhe = consulta();
    detalhe << kDetalhe;
    detalhe.entidade(QStringLiteral("DESDIS")).codlo(QStringLiteral("DESDIS"));
    detalhe << QStringLiteral("order by caddecreto.lei, caddecreto.decreto");
    m_cds = std::make_unique<ResultadoConsulta>(
        ConsultaCompleta(m_dm.Conexao, detalhe.sql(), detalhe.parametros()));

    ConsultaQuadro orcamento = consulta();
    orcamento << QStringLiteral("select coalesce(sum(o.dotac), 0) from desorc o join desdis "
                                "desdis on desdis.ficha = o.ficha where o.ficha is not null ");
    orcamento.entidade(QStringLiteral("DESDIS")).codlo(QStringLiteral("DESDIS"));
    const Currency inicial =
        soma(ConsultaCompleta(m_dm.Conexao, orcamento.sql(), orcamento.parametros()), 0);
    ConsultaQuadro alteracoes = consulta();
    alteracoes << kAlteracoes;
    alteracoes.entidade(QStringLiteral("DESDIS")).codlo(QStringLiteral("DESDIS"));
    const ResultadoConsulta a =
        ConsultaCompleta(m_dm.Conexao, alteracoes.sql(), alteracoes.parametros());
    m_resumo = {
        {QStringLiteral("1 - Orçamento Inicial "), inicial},
        {QStringLiteral("2 - Créditos adicionais abertos (2.1 + 2.2 + 2.3) "), soma(a, 0)},
        {QStringLiteral("2.1 - Créditos Suplementares"), soma(a, 1)},
        {QStringLiteral("2.2 - Créditos Especiais "), soma(a, 2)},
        {QStringLiteral("2.3 - Créditos Extraordinários "), soma(a, 3)},
        {QStringLiteral("3 - Anulação de dotação "), soma(a, 4)},
        {QStringLiteral("4 - Orçamento final ( 1 + 2 - 3) "),
         inicial + soma(a, 5) - soma(a, 6).abs()},
        {QStringLiteral("5 - Total de Créditos adicionais suplementares abertos não computáveis "
                        "no cálculo dopercentual autorizado na LOA "),
         soma(a, 7)},
    };
    m_relatorio.reset();
}

void TDMQuadroLD::GravaPlanilha()
{
    using xlsx::CellFormat;
    const ResultadoConsulta& cds = *m_cds;
    const int n = static_cast<int>(cds.linhas.size());
    xlsx::WorkbookWriter w;
    w.addSheet(QStringLiteral("Pagina1"));
    CellFormat titulo;
    titulo.fontName = QStringLiteral("Arial");
    titulo.fontSize = 10;
    titulo.bold = true;
    w.merge(1, 1, 1, 10, kTitulo, titulo);
    CellFormat cabecalho = titulo;
    cabecalho.vertical = CellFormat::Vertical::Center;
    cabecalho.horizontal = CellFormat::Horizontal::Center;
    cabecalho.fill = 0xDCDCDC;
    for (int c = 0; c < 10; ++c)
        w.writeText(3, c + 1, QuebraTexto(QString::fromUtf8(kCabecalhos[c]), 21), cabecalho);
    w.setColumnWidth(1, 10, 28);
    w.setRowHeight(3, 63.75);
    CellFormat texto;
    texto.fontName = QStringLiteral("Arial");
    texto.fontSize = 10;
    texto.vertical = CellFormat::Vertical::Center;
    texto.numberFormat = QStringLiteral("@");
    for (int i = 0; i < n; ++i) {
        const auto v = [&](const char16_t* campo) { return cds.valor(std::size_t(i), campo); };
        const QString celulas[10] = {
            v(u"NUM_LEI").toString().trimmed() + QStringLiteral(" - ") + v(u"ANO_LEI").toString(),
            data(v(u"DTLEI")),
            v(u"NUM_DECRETO").toString().trimmed() + QStringLiteral(" - ") +
                v(u"ANO_DECRETO").toString(),
            data(v(u"DATA_DECRETO")),
            v(u"TIPO_CREDITO_DESCRICAO").toString(),
            v(u"DESC_ORIGEM_RECURSO").toString(),
            v(u"CODLO").toString().trimmed() + QStringLiteral(" - ") + v(u"CFPRO").toString(),
            v(u"NATUREZA_DESPESA").toString(),
            valor(v(u"VALOR")),
            v(u"EXCECOES_PREVISTAS_LOA_DESC").toString(),
        };
        for (int c = 0; c < 10; ++c)
            w.writeText(4 + i, c + 1, celulas[c], texto);
    }

    w.addSheet(QStringLiteral("Pagina2"));
    CellFormat resumo;
    resumo.fontName = QStringLiteral("Arial");
    resumo.fontSize = 10;
    resumo.vertical = CellFormat::Vertical::Top;
    CellFormat resumoTexto = resumo;
    resumoTexto.numberFormat = QStringLiteral("@");
    w.writeText(1, 1, QStringLiteral("QUADRO RESUMO"), resumo);
    int linha = 3;
    for (const LinhaResumoLD& l : m_resumo) {
        w.writeText(linha, 1, l.DESCRICAO, resumoTexto);
        w.writeText(linha, 2, valor(Value(l.VALOR)), resumoTexto);
        ++linha;
    }
    w.autoFitColumns();
    w.save(QDir(_Local).filePath(NomeArquivo()));
}

TRelatorio& TDMQuadroLD::Relatorio()
{
    if (!m_relatorio)
        montaLayout();
    return *m_relatorio;
}

void TDMQuadroLD::_Imprimir()
{
    Abre();
    if (m_cds->vazio()) {
        aviso(QStringLiteral("Sem dados para exportar"), TipoMensagem::Informacao);
        return;
    }
    if (_EXCEL) {
        try {
            GravaPlanilha();
            aviso(QStringLiteral("Arquivo ") + NomeArquivo() +
                      QStringLiteral(" exportado com sucesso!"),
                  TipoMensagem::Informacao);
        } catch (const xlsx::XlsxError& e) {
            aviso(QStringLiteral("Aconteceu um erro desconhecido durante a conversão da tabela "
                                 "para o Ms-Excel") +
                      QuebraLinha() + e.message(),
                  TipoMensagem::Erro);
        }
    }
    if (_PDF)
        ImprimeRelatorioPadrao(Relatorio(), ArquivoSaida);
}

void TDMQuadroLD::montaLayout()
{
    m_relatorio = std::make_unique<TRelatorio>(QStringLiteral("RELATORIO"));
    report::Report& r = m_relatorio->relatorio();
    r.name = kTitulo;
    r.page = report::PageSetup::a4().landscape().margins(6.35);
    const int entidade = todasEntidades() ? 0 : Entidade.toInt();
    RegistraCabecalho(r, LeCabecalhoEntidade(m_dm, entidade));
    AdicionaCabecalhoPadrao(r, kTitulo);
    r.columnHeaderFont.size = 6;
    r.detailFont.size = 6;
    r.columns(
        {{QStringLiteral("Lei Número"), QStringLiteral("NUM_LEI"), 14},
         {QStringLiteral("Ano"), QStringLiteral("ANO_LEI"), 9},
         {QStringLiteral("Nº Diário Lei"), QString(), 12, {}, {}, QStringLiteral("vazio")},
         {QStringLiteral("Data Circul."), QStringLiteral("DTLEI"), 15},
         {QStringLiteral("Decreto Número"), QStringLiteral("NUM_DECRETO"), 14},
         {QStringLiteral("Ano"), QStringLiteral("ANO_DECRETO"), 9},
         {QStringLiteral("Nº Diário Decreto"), QString(), 12, {}, {}, QStringLiteral("vazio")},
         {QStringLiteral("Data Circul."), QStringLiteral("DATA_DECRETO"), 15},
         {QStringLiteral("Tp Crédito"), QStringLiteral("TIPO_CREDITO_DESCRICAO"), 22},
         {QStringLiteral("Orig. Rec."), QStringLiteral("DESC_ORIGEM_RECURSO"), 28},
         {QStringLiteral("Class. Inst. Func. e Prog."),
          QString(),
          40,
          {},
          {},
          QStringLiteral("classificacao")},
         {QStringLiteral("Natureza"), QStringLiteral("NATUREZA_DESPESA"), 16},
         {QStringLiteral("Valor Pago"), QStringLiteral("VALOR"), 22,
          QStringLiteral("#,0.00;-#,0.00")},
         {QStringLiteral("É Crédito supl. computável no cálculo do % autoriz.na LOA?"),
          QStringLiteral("EXCECOES_PREVISTAS_LOA_DESC"),
          26,
          {},
          report::HAlign::Right}},
        10, 5);
    // the headings wrap inside their columns instead of running into the next
    for (report::Element& e : r.columnHeader().elements)
        if (e.kind == report::ElementKind::Label)
            e.wrap();
    r.defineExpression(QStringLiteral("vazio"), [](const report::RowContext&) { return Value(); });
    r.defineExpression(QStringLiteral("classificacao"), [](const report::RowContext& row) {
        return Value(row.value(QStringLiteral("CODLO")).toString().trimmed() + QStringLiteral(" ") +
                     row.value(QStringLiteral("CFPRO")).toString());
    });
    // every other line money green
    r.defineCondition(QStringLiteral("linhaPar"),
                      [](const report::RowContext& row) { return row.recordNo() % 2 == 0; });
    r.detail().shaded(QColor(0xC0, 0xDC, 0xC0), QStringLiteral("linhaPar"));

    auto resumo = std::make_shared<report::Report>();
    resumo->page = r.page;
    report::Band& t = resumo->title(20);
    t.label(QStringLiteral("QUADRO"), {0, 0, 200, 6}).bold().fontSize(10);
    t.label(QStringLiteral("Exercício: ") + Ano, {0, 6, 200, 5}).fontSize(8);
    t.label(QStringLiteral("Descrição"), {0, 14, 200, 5}).bold().fontSize(8);
    t.label(QStringLiteral("Valor"), {200, 14, 40, 5}).bold().fontSize(8).alignRight();
    report::Band& d = resumo->detail(5);
    d.field(QStringLiteral("DESCRICAO"), {0, 0, 200, 5}).fontSize(8);
    d.field(QStringLiteral("VALOR"), {200, 0, 40, 5})
        .format(QStringLiteral("#,0.00;(#,0.00)"))
        .fontSize(8)
        .alignRight();
    auto linhas = std::make_shared<report::TableSource>(
        QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    for (const LinhaResumoLD& l : m_resumo)
        linhas->addRow({Value(l.DESCRICAO), Value(l.VALOR)});
    r.addSource(QStringLiteral("CDSQuadro"), linhas);
    r.summary(30).startsNewPage().subReport(resumo, {0, 0, 284, 30}, QStringLiteral("CDSQuadro"));

    r.pageFooter(6).pageNofM({200, 1, 84, 4}, QStringLiteral("Pag %1 de %2")).alignRight();

    QStringList campos;
    for (const db::Column& c : m_cds->colunas)
        campos << (c.alias.isEmpty() ? c.name : c.alias).toUpper();
    auto detalhe = std::make_shared<report::TableSource>(campos);
    for (const auto& linha : m_cds->linhas)
        detalhe->addRow(linha);
    r.setDataSource(detalhe);
    m_relatorio->fixaLayoutOriginal();
}

} // namespace velta
