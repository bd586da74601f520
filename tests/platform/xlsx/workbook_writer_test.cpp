#include "platform/xlsx/workbook_writer.h"
#include "platform/xlsx/xlsx_error.h"
#include "support/file_size_limit.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace velta::xlsx {
namespace {

using CF = CellFormat;

QJsonObject celula(const QJsonObject& p, const char* folha, const char* ref)
{
    return p[QStringLiteral("celulas")][QLatin1String(folha)][QLatin1String(ref)].toObject();
}

TEST(WorkbookWriter, SheetsCellsAndFormatsAreWhatASpreadsheetReaderSees)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("saida.xlsx"));
    WorkbookWriter w;
    w.addSheet(QStringLiteral("Pagina1"));
    CF titulo;
    titulo.fontName = QStringLiteral("Arial");
    titulo.fontSize = 10;
    titulo.bold = true;
    w.merge(1, 1, 1, 10, QStringLiteral("RELAÇÃO DAS LEIS"), titulo);
    CF cabeca = titulo;
    cabeca.fill = 0xDCDCDC;
    cabeca.horizontal = CF::Horizontal::Center;
    cabeca.vertical = CF::Vertical::Center;
    cabeca.wrap = true;
    w.writeText(3, 1, QStringLiteral("Nº/ANO DA LEI\r\nAUTORIZATIVA"), cabeca);
    w.setRowHeight(3, 63.75);
    w.setColumnWidth(1, 10, 28);
    CF texto;
    texto.numberFormat = QStringLiteral("@");
    w.writeText(4, 9, QStringLiteral("1.234,50"), texto);
    CF dinheiro;
    dinheiro.numberFormat = QStringLiteral("#,##0.00");
    w.writeNumber(5, 9, -12.5, dinheiro);
    w.formatCell(6, 2, texto);
    w.addSheet(QStringLiteral("Pagina2"));
    w.writeText(3, 1, QStringLiteral("5 - Total de Créditos adicionais suplementares abertos"));
    w.writeText(3, 2, QStringLiteral("7"));
    w.autoFitColumns();
    w.save(arquivo);

    QString erro;
    const QJsonObject p = planilha::le(arquivo, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(p[QStringLiteral("folhas")].toArray(),
              (QJsonArray{QStringLiteral("Pagina1"), QStringLiteral("Pagina2")}));
    EXPECT_EQ(p[QStringLiteral("mescladas")][QStringLiteral("Pagina1")].toArray(),
              QJsonArray{QStringLiteral("A1:J1")});
    const QJsonObject a1 = celula(p, "Pagina1", "A1");
    EXPECT_EQ(a1[QStringLiteral("v")].toString(), QStringLiteral("RELAÇÃO DAS LEIS"));
    EXPECT_TRUE(a1[QStringLiteral("negrito")].toBool());
    EXPECT_EQ(a1[QStringLiteral("fonte")].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(a1[QStringLiteral("tamanho")].toDouble(), 10);
    const QJsonObject a3 = celula(p, "Pagina1", "A3");
    EXPECT_EQ(a3[QStringLiteral("fundo")].toString(), QStringLiteral("DCDCDC"));
    EXPECT_EQ(a3[QStringLiteral("h")].toString(), QStringLiteral("center"));
    EXPECT_EQ(a3[QStringLiteral("v_al")].toString(), QStringLiteral("center"));
    EXPECT_EQ(
        p[QStringLiteral("alturas")][QStringLiteral("Pagina1")][QStringLiteral("3")].toDouble(),
        63.75);
    EXPECT_NEAR(
        p[QStringLiteral("larguras")][QStringLiteral("Pagina1")][QStringLiteral("A")].toDouble(),
        28, 1);
    const QJsonObject i4 = celula(p, "Pagina1", "I4");
    EXPECT_EQ(i4[QStringLiteral("tipo")].toString(), QStringLiteral("s"));
    EXPECT_EQ(i4[QStringLiteral("formato")].toString(), QStringLiteral("@"));
    const QJsonObject i5 = celula(p, "Pagina1", "I5");
    EXPECT_EQ(i5[QStringLiteral("v")].toDouble(), -12.5);
    EXPECT_EQ(i5[QStringLiteral("formato")].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(celula(p, "Pagina1", "B6")[QStringLiteral("formato")].toString(),
              QStringLiteral("@"));
    // the long description widens its column; the short one stays narrow
    const QJsonObject larguras =
        p[QStringLiteral("larguras")][QStringLiteral("Pagina2")].toObject();
    EXPECT_GT(larguras[QStringLiteral("A")].toDouble(), 50);
    EXPECT_LT(larguras[QStringLiteral("B")].toDouble(), 10);
}

TEST(WorkbookWriter, SavingReplacesAnOlderFileOnlyWhenTheNewOneIsWhole)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("saida.xlsx"));
    auto escreve = [&](int linhas) {
        WorkbookWriter w;
        w.addSheet(QStringLiteral("Dados"));
        for (int i = 1; i <= linhas; ++i)
            w.writeText(i, 1, QStringLiteral("linha %1 com um texto que ocupa lugar").arg(i));
        w.save(arquivo);
    };
    test::expectFailedWriteKeepsEarlierFile(
        arquivo, [&] { escreve(1); }, [&] { escreve(20000); });
    escreve(2);
    EXPECT_EQ(planilha::valor(planilha::le(arquivo), QStringLiteral("Dados"), QStringLiteral("A2")),
              QStringLiteral("linha 2 com um texto que ocupa lugar"));
}

TEST(WorkbookWriter, RefusesWhatNoWorkbookCanHold)
{
    QTemporaryDir pasta;
    WorkbookWriter w;
    EXPECT_THROW(w.writeText(1, 1, QStringLiteral("sem folha")), XlsxError);
    EXPECT_THROW(w.addSheet(QStringLiteral("um nome de folha com mais de trinta e um")), XlsxError);
    w.addSheet(QStringLiteral("Folha"));
    EXPECT_THROW(w.writeText(0, 1, QStringLiteral("linha zero")), XlsxError);
    EXPECT_THROW(w.writeNumber(1, 0, 1), XlsxError);
    try {
        w.save(pasta.filePath(QStringLiteral("não/existe/saida.xlsx")));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const XlsxError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar a planilha")))
            << e.message().toStdString();
    }
    EXPECT_THROW(w.writeText(1, 1, QStringLiteral("depois de gravar")), XlsxError);
}

} // namespace
} // namespace velta::xlsx
