#include "platform/xlsx/template_workbook.h"
#include "platform/xlsx/workbook_writer.h"
#include "platform/xlsx/xlsx_error.h"
#include "support/file_size_limit.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace velta::xlsx {
namespace {

// A form as the court hands it out, made by another program: a cover
// sheet, the form sheet (the one it opens on) with its headings, a styled
// first data row, a styled column, a merged title, a defined name and
// document properties.
const char* const kModelo = R"PY(
import sys, openpyxl
from openpyxl.styles import PatternFill, Font
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
capa = wb.active
capa.title = "Capa"
capa["A1"] = "Instruções de preenchimento"
ws = wb.create_sheet("ANEXO I-6")
ws.merge_cells("A1:I1")
ws["A1"] = "ANEXO DO BALANÇO I - 6"
ws["A1"].font = Font(bold=True, size=14)
for i, t in enumerate(["PROCESSO", "HISTÓRICO", "FONTE", "EMPENHADO", "LIQUIDADO",
                       "PAGO ANTERIOR", "PAGO", "CNPJ", "FORNECEDOR"], start=1):
    ws.cell(row=3, column=i, value=t)
amarelo = PatternFill("solid", fgColor="FFFF00")
ws["A4"].fill = amarelo
ws["A4"].value = "preencher"
ws["D4"].number_format = "#,##0.00"
ws["D4"].value = 0
ws.column_dimensions["G"].width = 18
for r in range(4, 9):
    ws.cell(row=r, column=7).number_format = "0.000"
ws["K20"] = "rodapé do formulário"
wb.defined_names.append(DefinedName("Area", attr_text="'ANEXO I-6'!$A$4:$I$100"))
wb.properties.creator = "Tribunal"
wb.active = 1
wb.save(sys.argv[1])
)PY";

class Modelo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QString erro;
        planilha::executa(QString::fromUtf8(kModelo), {modelo}, &erro);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("ANEXO I-6.xlsx"));
    const QString saida = pasta.filePath(QStringLiteral("Planilha-Item-I-6.xlsx"));
};

std::map<QString, QJsonObject> porNome(const QJsonObject& e)
{
    std::map<QString, QJsonObject> m;
    for (const QJsonValue v : e[QStringLiteral("entradas")].toArray())
        m[v[QStringLiteral("nome")].toString()] = v.toObject();
    return m;
}

TEST_F(Modelo, FillsTheSheetItOpensOnAndKeepsEveryOtherPartAsStored)
{
    TemplateWorkbook t(modelo);
    EXPECT_EQ(t.activeSheetName(), QStringLiteral("ANEXO I-6"));
    t.setText(4, 1, QStringLiteral("123/2022"));
    t.setText(4, 2, QStringLiteral("  Serviços & materiais <urgente>  "));
    t.setNumber(4, 4, 1234.5);
    t.setNumber(5, 7, 0.125);
    t.setText(5, 1, QStringLiteral("PROCESSO")); // a text the form already holds
    t.setText(12, 3, QStringLiteral("1500.0001"));
    t.setNumber(2, 2, -7);
    t.save(saida);

    QString erro;
    const QJsonObject p = planilha::le(saida, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QString folha = QStringLiteral("ANEXO I-6");
    auto cel = [&](const char* ref) {
        return p[QStringLiteral("celulas")][folha][QLatin1String(ref)].toObject();
    };
    EXPECT_EQ(p[QStringLiteral("folhas")].toArray(),
              (QJsonArray{QStringLiteral("Capa"), QStringLiteral("ANEXO I-6")}));
    EXPECT_EQ(p[QStringLiteral("ativa")].toString(), folha);
    EXPECT_EQ(cel("A4")[QStringLiteral("v")].toString(), QStringLiteral("123/2022"));
    EXPECT_EQ(cel("A4")[QStringLiteral("fundo")].toString(), QStringLiteral("FFFF00"));
    EXPECT_EQ(cel("B4")[QStringLiteral("v")].toString(),
              QStringLiteral("  Serviços & materiais <urgente>  "));
    EXPECT_EQ(cel("D4")[QStringLiteral("v")].toDouble(), 1234.5);
    EXPECT_EQ(cel("D4")[QStringLiteral("formato")].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(cel("G5")[QStringLiteral("v")].toDouble(), 0.125);
    EXPECT_EQ(cel("G5")[QStringLiteral("formato")].toString(), QStringLiteral("0.000"));
    EXPECT_EQ(cel("A5")[QStringLiteral("v")].toString(), QStringLiteral("PROCESSO"));
    EXPECT_EQ(cel("C12")[QStringLiteral("tipo")].toString(), QStringLiteral("s"));
    EXPECT_EQ(cel("C12")[QStringLiteral("v")].toString(), QStringLiteral("1500.0001"));
    EXPECT_EQ(cel("B2")[QStringLiteral("v")].toDouble(), -7);
    EXPECT_EQ(cel("A3")[QStringLiteral("v")].toString(), QStringLiteral("PROCESSO"));
    EXPECT_EQ(cel("K20")[QStringLiteral("v")].toString(), QStringLiteral("rodapé do formulário"));
    EXPECT_EQ(p[QStringLiteral("mescladas")][folha].toArray(), QJsonArray{QStringLiteral("A1:I1")});

    // every part but the sheet and the shared strings is the template's, as stored
    const auto antes = porNome(planilha::entradas(modelo));
    const auto depois = porNome(planilha::entradas(saida));
    ASSERT_EQ(antes.size(), depois.size());
    const QStringList editadas = t.editedParts();
    // this template keeps its texts in the cells: only the sheet changes
    EXPECT_EQ(editadas, QStringList{QStringLiteral("xl/worksheets/sheet2.xml")});
    for (const auto& [nome, entrada] : antes) {
        ASSERT_TRUE(depois.count(nome)) << nome.toStdString();
        if (editadas.contains(nome))
            continue;
        EXPECT_EQ(depois.at(nome)[QStringLiteral("bruto")], entrada[QStringLiteral("bruto")])
            << nome.toStdString();
        EXPECT_EQ(depois.at(nome)[QStringLiteral("crc")], entrada[QStringLiteral("crc")])
            << nome.toStdString();
    }
}

TEST(TemplateWorkbook, TextsGoToTheSharedStringsOfATemplateThatHasThem)
{
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("modelo.xlsx"));
    const QString saida = pasta.filePath(QStringLiteral("saida.xlsx"));
    {
        WorkbookWriter w;
        w.addSheet(QStringLiteral("Formulário"));
        w.writeText(1, 1, QStringLiteral("CNPJ"));
        w.writeText(1, 2, QStringLiteral("NOME"));
        CellFormat f;
        f.fill = 0x00FF00;
        w.formatCell(2, 2, f);
        w.addSheet(QStringLiteral("Outra"));
        w.writeText(1, 1, QStringLiteral("fica"));
        w.save(modelo);
    }
    TemplateWorkbook t(modelo);
    EXPECT_EQ(t.activeSheetName(), QStringLiteral("Formulário"));
    t.setText(2, 1, QStringLiteral("NOME"));
    t.setText(2, 2, QStringLiteral("Fornecedor Ltda"));
    t.setText(3, 2, QStringLiteral("Fornecedor Ltda"));
    t.save(saida);
    EXPECT_EQ(t.editedParts(), (QStringList{QStringLiteral("xl/worksheets/sheet1.xml"),
                                            QStringLiteral("xl/sharedStrings.xml")}));
    const QJsonObject p = planilha::le(saida);
    const QString folha = QStringLiteral("Formulário");
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("A2")), QStringLiteral("NOME"));
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("B2")), QStringLiteral("Fornecedor Ltda"));
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("B3")), QStringLiteral("Fornecedor Ltda"));
    EXPECT_EQ(p[QStringLiteral("celulas")][folha][QStringLiteral("B2")][QStringLiteral("fundo")]
                  .toString(),
              QStringLiteral("00FF00"));
    EXPECT_EQ(planilha::valor(p, QStringLiteral("Outra"), QStringLiteral("A1")),
              QStringLiteral("fica"));
    const QString sst = QString::fromUtf8(planilha::executa(
        QStringLiteral("import sys, zipfile; "
                       "print(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml').decode())"),
        {saida}));
    // one new text, stored once however many cells show it
    EXPECT_EQ(sst.count(QStringLiteral("<si>")), 4) << sst.toStdString();
    EXPECT_TRUE(sst.contains(QStringLiteral("uniqueCount=\"4\""))) << sst.toStdString();
}

TEST_F(Modelo, AWorkbookNothingWasWrittenIntoIsACopy)
{
    TemplateWorkbook t(modelo);
    t.save(saida);
    EXPECT_TRUE(t.editedParts().isEmpty());
    const QJsonObject antes = planilha::entradas(modelo);
    EXPECT_EQ(planilha::entradas(saida), antes);
}

TEST_F(Modelo, AFailedSaveLeavesTheEarlierFilledWorkbook)
{
    auto preenche = [&](int linhas) {
        TemplateWorkbook t(modelo);
        for (int i = 0; i < linhas; ++i)
            t.setText(4 + i, 2, QStringLiteral("histórico %1 de um empenho antigo").arg(i));
        t.save(saida);
    };
    test::expectFailedWriteKeepsEarlierFile(
        saida, [&] { preenche(1); }, [&] { preenche(5000); });
}

TEST(TemplateWorkbook, RefusesFilesItCannotFillWithAClearReason)
{
    QTemporaryDir pasta;
    const QString xls = pasta.filePath(QStringLiteral("modelo.xls"));
    const QString texto = pasta.filePath(QStringLiteral("modelo.xlsx"));
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0'));
    f.close();
    QFile g(texto);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("nome;valor\n");
    g.close();
    const struct
    {
        QString arquivo;
        const char* trecho;
    } casos[] = {{pasta.filePath(QStringLiteral("falta.xlsx")), "não existe"},
                 {xls, "formato antigo do Excel (.xls)"},
                 {texto, "não é uma planilha do Excel (.xlsx)"}};
    for (const auto& c : casos) {
        try {
            TemplateWorkbook t(c.arquivo);
            ADD_FAILURE() << "opened " << c.arquivo.toStdString();
        } catch (const XlsxError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.trecho)))
                << e.message().toStdString();
        }
    }
}

TEST(CellName, CountsColumnsLikeTheSpreadsheet)
{
    EXPECT_EQ(cellName(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(cellName(4, 26), QStringLiteral("Z4"));
    EXPECT_EQ(cellName(10, 27), QStringLiteral("AA10"));
    EXPECT_EQ(cellName(2, 703), QStringLiteral("AAA2"));
}

} // namespace
} // namespace velta::xlsx
