#include "sample_report.h"

#include "platform/report/data_source.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace velta;
using namespace velta::report;

namespace sample {

namespace {

const char* const kClasses[] = {"1 - ATIVO", "2 - PASSIVO", "3 - VARIAÇÕES DIMINUTIVAS"};

std::vector<Account> build()
{
    std::vector<Account> rows;
    static std::vector<QByteArray> texts;
    texts.reserve(200);
    const char* amounts[] = {"1234.56", "-250.00",  "98765.43", "0.10",
                             "0",       "15000.00", "-0.05",    "777.77"};
    int n = 0;
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 22; ++i, ++n) {
            texts.push_back(QByteArray::number(g + 1) + "." +
                            QByteArray::number(i + 1).rightJustified(2, '0') + ".00");
            const char* code = texts.back().constData();
            texts.push_back("Conta de teste número " + QByteArray::number(n + 1));
            rows.push_back({kClasses[g], code, texts.back().constData(), amounts[n % 8]});
        }
    }
    rows[5].title =
        "Conta com um título bem comprido, que não cabe numa linha só da coluna de títulos "
        "e por isso se quebra em várias linhas sem invadir a linha de baixo";
    return rows;
}

} // namespace

const std::vector<Account>& accounts()
{
    static const std::vector<Account> rows = build();
    return rows;
}

QByteArray logoPng()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 112, 112);
    p.setBrush(QColor(250, 200, 0));
    p.drawRect(30, 50, 60, 20);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void addCode(Report& report)
{
    auto rows = std::make_shared<TableSource>(QStringList{"GRUPO", "CONTA", "TITULO", "VALOR"});
    for (const Account& a : accounts())
        rows->addRow({QString::fromUtf8(a.group), QString::fromUtf8(a.code),
                      QString::fromUtf8(a.title), *Currency::parse(QString::fromLatin1(a.amount))});
    report.setDataSource(rows);

    auto signatures = std::make_shared<TableSource>(QStringList{
        "NOME_ESQUERDA", "CARGO_ESQUERDA", "NOME_DIREITA", "CARGO_DIREITA", "FAZ_DIREITA"});
    signatures->addRow(
        {"MARIA DA SILVA", "PREFEITA MUNICIPAL", "JOÃO PEREIRA", "CONTADOR CRC 1234", true});
    report.addSource("ASSINATURA", signatures);

    report.defineCondition("comValor", [](const RowContext& row) {
        return !row.value("VALOR").toCurrency().isZero();
    });
    report.defineCondition("negativo", [](const RowContext& row) {
        return row.value("VALOR").toCurrency().isNegative();
    });
    report.defineCondition("linhaPar",
                           [](const RowContext& row) { return row.recordNo() % 2 == 0; });
    report.defineCondition("assinaDireita",
                           [](const RowContext& row) { return row.value("FAZ_DIREITA").toBool(); });
    report.defineExpression("natureza", [](const RowContext& row) {
        return Value(row.value("VALOR").toCurrency().isNegative() ? "C" : "D");
    });
}

void addLayout(Report& report)
{
    report.name = "Relação de contas";
    report.page = PageSetup::a4().margins(10, 10, 10, 10);

    Band& header = report.pageHeader(24);
    header.image(logoPng(), {0, 0, 18, 18});
    header.label("PREFEITURA MUNICIPAL DE VILA DO TESTE", {22, 0, 150, 6}).bold().fontSize(12);
    header.label("Rua da Matriz, 100 - Centro - CNPJ 12.345.678/0001-90", {22, 6, 150, 5})
        .fontSize(8);
    header.label("Exercício: 2023", {150, 0, 40, 6}).alignRight();
    header.label("RELAÇÃO DE CONTAS", {0, 17, 190, 6}).bold().fontSize(11).alignCenter();
    header.hline(23.5, 0, 190).outline(0.4);

    report.columns({{"Conta", "CONTA", 25},
                    {"Título", "TITULO", 100},
                    {"Valor", "VALOR", 35, "#,0.00;(#,0.00)"},
                    {"D/C", {}, 12, {}, HAlign::Center, "natureza"}});
    Band& detail = report.detail();
    detail.visibleWhen("comValor").shaded(QColor(239, 239, 239), "linhaPar");
    for (Element& e : detail.elements) {
        if (e.field == "TITULO")
            e.grow();
    }
    detail.label("(negativo)", {178, 0, 12, 5})
        .fontSize(6)
        .italic()
        .visibleWhen("negativo")
        .alignRight();

    Group& group = report.group("GRUPO");
    group.keepsTogether(false).repeatsHeader();
    Band& gh = group.headerBand(7);
    gh.label("Classe:", {0, 1, 15, 5}).bold();
    gh.field("GRUPO", {15, 1, 120, 5}).bold();
    Band& gf = group.footerBand(7);
    report.columnTotals(gf, {"VALOR"}, "Total da classe");

    Band& summary = report.summary(40);
    report.columnTotals(summary, {"VALOR"}, "TOTAL GERAL");
    summary
        .memo(
            "Observação: os valores negativos aparecem entre parênteses e as contas sem movimento "
            "não são listadas. Este texto é longo de propósito, para que a nota se quebre em "
            "várias linhas e empurre para baixo o que vem depois dela.",
            {0, 8, 100, 4})
        .fontSize(8);
    summary.label("FIM DA OBSERVAÇÃO", {0, 13, 100, 4}).fontSize(7).italic();

    auto signatures = std::make_shared<Report>();
    Band& sign = signatures->detail(22);
    sign.hline(12, 5, 85);
    sign.field("NOME_ESQUERDA", {5, 13, 80, 4}).alignCenter().bold();
    sign.field("CARGO_ESQUERDA", {5, 17, 80, 4}).alignCenter().fontSize(8);
    sign.hline(12, 105, 185).visibleWhen("assinaDireita");
    sign.field("NOME_DIREITA", {105, 13, 80, 4}).alignCenter().bold().visibleWhen("assinaDireita");
    sign.field("CARGO_DIREITA", {105, 17, 80, 4})
        .alignCenter()
        .fontSize(8)
        .visibleWhen("assinaDireita");
    summary.subReport(signatures, {0, 18, 190, 22}, "ASSINATURA");

    Band& footer = report.pageFooter(8);
    footer.hline(1, 0, 190).outline(0.2);
    footer.printDate({0, 2, 60, 5}).fontSize(7).format("dd/mm/yyyy hh:nn");
    footer.pageNofM({130, 2, 60, 5}).fontSize(8).alignRight();
}

std::unique_ptr<Report> makeReport()
{
    auto report = std::make_unique<Report>();
    addCode(*report);
    addLayout(*report);
    return report;
}

} // namespace sample
