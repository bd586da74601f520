/*
 * Runs TdmPreencherBalanco against a real template and a small test database, then reads the
 * resulting workbook back cell by cell. For each test, the fixture inserts the rows, opens a Tdm,
 * and has a Python script write the template into a temporary folder. Tests take a configured
 * module from modulo(), call PreencherBalanco(), and compare the copy with what confereLinhas()
 * expects. The fixture never creates the output folder, so its absence after a refusal shows that
 * nothing was written. Templates in the older format are made, and their copies read back, through
 * LibreOffice, which must be installed for those tests.
 */
#include "annexes/preenche_balanco.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "instalacao.h"
#include "platform/xlsx/legacy_workbook.h"
#include "platform/xlsx/xlsx_error.h"
#include "shell/erros.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace velta::test {
namespace {

// The court's form: headings in rows 1 to 3, the amount columns of the
// first rows formatted, a note below the rows.
const char* const kModelo = R"PY(
import sys, openpyxl
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "ANEXO I-6"
ws["A1"] = "ANEXO DO BALANÇO I - 6"
for i, t in enumerate(["PROCESSO", "HISTÓRICO", "FONTE", "EMPENHADO", "LIQUIDADO",
                       "PAGO EXERC. ANTERIOR", "PAGO", "CNPJ", "FORNECEDOR"], start=1):
    ws.cell(row=3, column=i, value=t)
for r in range(4, 8):
    for c in range(4, 8):
        ws.cell(row=r, column=c).number_format = "#,##0.00"
    ws.cell(row=r, column=1).fill = PatternFill("solid", fgColor="DDEEFF")
ws["A7"] = "linha do modelo"
ws["A30"] = "Assinatura do contador"
wb.save(sys.argv[1])
)PY";

// Restos of entity 1 on ficha 100 (account 3211, extra-budget entry 7):
// commitment 1 with three liquidations, two of them paid in the first
// half of 2023 and one paid in July; commitment 2 paid once. Commitments
// that must stay out: one on a budget ficha, one of entity 2, one paid
// only outside the period, one whose ficha has no extra-budget entry.
void preencheRestos(Instalacao& inst)
{
    // The rows are chosen so that each commitment left out fails for one reason. A change to a
    // date, ficha or amount here must be carried into confereLinhas(), whose texts were worked out
    // from these values.
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL')");
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA MUNICIPAL')");
    inst.executa("INSERT INTO DESFOR (CODIF, INSMF, NOMEFOR) VALUES (10, '12.345.678/0001-95', "
                 "'PAPELARIA CENTRAL')");
    inst.executa("INSERT INTO DESFOR (CODIF, INSMF, NOMEFOR) VALUES (11, '111.222.333-44', "
                 "'JOSE DA SILVA')");
    inst.executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME) VALUES (7, 1, 'RESTOS 2022')");
    // Entry 7 exists for both entities, so commitment 4 can't be left out for want of an
    // extra-budget entry: only its entity keeps it out. Entry 8, which ficha 103 names, is
    // inserted for neither.
    inst.executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME) VALUES (7, 2, 'RESTOS 2022')");
    const QString ficha = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, FICHA_EXTRA, FONINDUSO, FONGRUPO, "
        "FONCODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The source in C4 comes from the last three values: an empty FONINDUSO shows as a leading 1,
    // then 500, then code 1 padded to four digits, giving 15000001.
    inst.executa(ficha, {100, 1, "321110000", "S", 7, "", "500", "1"});
    inst.executa(ficha, {101, 1, "331900000", "N", Value(), "1", "500", "1"});
    inst.executa(ficha, {102, 2, "321110000", "S", 7, "2", "600", "12"});
    inst.executa(ficha, {103, 1, "321110000", "S", 8, "1", "500", "1"});
    const QString empenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, ANO_RESTO, FICHA, CODIF, PRODU, VADEM, VAORIGINAL) "
        "VALUES (?, ?, '2022', ?, ?, ?, ?, ?)");
    // VADEM and VAORIGINAL differ only here, so that the columns can be told apart: D4 expects the
    // 1000, and F4 the 200 that remains of 1200 - 1000. In commitment 2 both are 50, hence the 0
    // in F5. The first value is the key that DESSUB refers to, while "15" is the number shown as
    // 15/2022.
    inst.executa(empenho, {1, "15", 100, 10, "Material de expediente", din("1000"), din("1200")});
    inst.executa(empenho, {2, "16", 100, 11, "Serviço de pintura", din("50"), din("50")});
    inst.executa(empenho, {3, "17", 101, 10, "Do orçamento", din("70"), din("70")});
    inst.executa(empenho, {4, "18", 102, 10, "Da câmara", din("80"), din("80")});
    inst.executa(empenho, {5, "19", 100, 10, "Pago em julho", din("90"), din("90")});
    inst.executa(empenho, {6, "20", 103, 10, "Sem extra", din("95"), din("95")});
    const QString sub = QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, DTPAG, VAPAG) VALUES (?, ?, ?, ?, ?, ?)");
    // Liquidated and paid amounts follow different rules. All three liquidations count in E4, 600
    // + 400 + 100 = 1100, though the third was paid in July; G4 takes only the payments from
    // January to June, 300 + 200 = 500. A join that repeated the commitment for each liquidation
    // would also triple the 1000 in D4.
    inst.executa(sub, {1, 1, data(2022, 10, 1), din("600"), data(2023, 2, 10), din("300")});
    inst.executa(sub, {1, 2, data(2022, 11, 1), din("400"), data(2023, 3, 5), din("200")});
    inst.executa(sub, {1, 3, data(2022, 12, 1), din("100"), data(2023, 7, 1), din("100")});
    inst.executa(sub, {2, 1, data(2022, 12, 1), din("50"), data(2023, 4, 1), din("50")});
    inst.executa(sub, {3, 1, data(2023, 1, 5), din("70"), data(2023, 2, 1), din("70")});
    inst.executa(sub, {4, 1, data(2022, 12, 1), din("80"), data(2023, 2, 1), din("80")});
    // The only payment of commitment 5 falls two days after the period ends, so the whole
    // commitment stays out, not just its paid amount. It is also the latest payment of all, which
    // leaves August to December empty for the test that needs a period without payments.
    inst.executa(sub, {5, 1, data(2022, 12, 1), din("90"), data(2023, 7, 2), din("90")});
    inst.executa(sub, {6, 1, data(2022, 12, 1), din("95"), data(2023, 2, 1), din("95")});
}

// Member order matters here: modelo is built from pasta, so pasta must be declared first. Because
// dm comes after instalacao and teste, it is destroyed before them.
class PreencheBalanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows go in before the Tdm is created, so the module under test works on a database
        // that is already filled.
        instalacao.cliente();
        preencheRestos(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
        QString erro;
        planilha::executa(QString::fromUtf8(kModelo), {modelo}, &erro);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a Python or openpyxl
        // problem is reported here and not as a string of wrong cells.
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }

    // Gives a fresh module with every input set, so that a test changes only the field it is
    // about. The output folder is a subfolder of pasta that does not exist yet; filling has to
    // create it.
    TdmPreencherBalanco modulo(const QString& empresa, const QDate& de, const QDate& ate)
    {
        TdmPreencherBalanco m(*dm);
        m.Arquivo = m.Caminho = modelo;
        m.Empresa = empresa;
        m.Inicio = de;
        m.Fim = ate;
        m.PastaSaida = pasta.filePath(QStringLiteral("Planilha-VAV-OR"));
        return m;
    }

    // The two commitments of the period in rows 4 and 5, the form's own
    // texts around them.
    void confereLinhas(const QJsonObject& p) const
    {
        // Amounts are compared as plain text without the cell's number format, hence "1000" and
        // not "1,000.00". A6 must be empty: it is the first row after the two commitments, and
        // text there would mean that an excluded commitment got in.
        const std::map<QString, QString> esperado{
            // commitment 1: two payments in the period, three liquidations
            {"A4", "15/2022"},
            {"B4", "Material de expediente"},
            {"C4", "15000001"},
            {"D4", "1000"},
            {"E4", "1100"},
            {"F4", "200"},
            {"G4", "500"},
            {"H4", "12.345.678/0001-95"},
            {"I4", "PAPELARIA CENTRAL"},
            {"A5", "16/2022"},
            {"B5", "Serviço de pintura"},
            {"D5", "50"},
            {"E5", "50"},
            {"F5", "0"},
            {"G5", "50"},
            {"I5", "JOSE DA SILVA"},
            // the template's own rows and texts stay
            {"A1", "ANEXO DO BALANÇO I - 6"},
            {"A3", "PROCESSO"},
            {"I3", "FORNECEDOR"},
            {"A6", ""},
            {"A7", "linha do modelo"},
            {"A30", "Assinatura do contador"}};
        for (const auto& [celula, valor] : esperado)
            EXPECT_EQ(planilha::valor(p, folha, celula), valor) << celula.toStdString();
    }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("I-6 modelo.xlsx"));
    const QString folha = QStringLiteral("ANEXO I-6");
};

TEST_F(PreencheBalanco, OneRowPerCommitmentWithEachAmountCountedOnce)
{
    TdmPreencherBalanco m =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30));
    const QString saida = m.PreencherBalanco();
    EXPECT_EQ(saida, pasta.filePath(QStringLiteral("Planilha-VAV-OR/Planilha-Item-I-6.xlsx")));
    QString erro;
    const QJsonObject p = planilha::le(saida, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    confereLinhas(p);
    const QJsonObject celulas = p[QStringLiteral("celulas")][folha].toObject();
    // Amounts must be stored as numbers to keep the template's format and remain usable in sums.
    // The source code must stay text even though it is all digits.
    EXPECT_EQ(celulas[QStringLiteral("D4")][QStringLiteral("tipo")].toString(),
              QStringLiteral("n"));
    EXPECT_EQ(celulas[QStringLiteral("D4")][QStringLiteral("formato")].toString(),
              QStringLiteral("#,##0.00"));
    EXPECT_EQ(celulas[QStringLiteral("A4")][QStringLiteral("fundo")].toString(),
              QStringLiteral("DDEEFF"));
    EXPECT_EQ(celulas[QStringLiteral("C4")][QStringLiteral("tipo")].toString(),
              QStringLiteral("s"));

    // the template itself is not touched, and the copy differs from it
    // only in the sheet
    const QJsonArray antes = planilha::entradas(modelo)[QStringLiteral("entradas")].toArray();
    const QJsonArray depois = planilha::entradas(saida)[QStringLiteral("entradas")].toArray();
    // Entries are compared by position, so the copy must keep their order as well as their
    // content. The sizes are asserted first because the loop indexes both arrays with the same i.
    ASSERT_EQ(antes.size(), depois.size());
    for (qsizetype i = 0; i < antes.size(); ++i) {
        const QString nome = antes[i][QStringLiteral("nome")].toString();
        if (nome != QLatin1String("xl/worksheets/sheet1.xml")) {
            EXPECT_EQ(depois[i], antes[i]) << nome.toStdString();
        }
    }
}

TEST_F(PreencheBalanco, APeriodWithoutPaymentsLeavesTheFormAndReplacesTheEarlierCopy)
{
    const QString saida =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30))
            .PreencherBalanco();
    ASSERT_FALSE(saida.isEmpty());
    // The second run writes to the same path as the first. Had the earlier file been kept or
    // filled again in place, A4 and D4 would still show commitment 1.
    EXPECT_EQ(
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 8, 1), QDate(2023, 12, 31))
            .PreencherBalanco(),
        saida);
    const QJsonObject p = planilha::le(saida);
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("A4")), QString());
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("D4")), QString());
    EXPECT_EQ(planilha::valor(p, folha, QStringLiteral("A7")), QStringLiteral("linha do modelo"));
}

TEST_F(PreencheBalanco, RefusesWhatItCannotFillWithAClearMessage)
{
    // a template that is not there: nothing to do
    TdmPreencherBalanco semModelo =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30));
    // Only Arquivo changes; Caminho still names the existing template. A missing file is answered
    // with an empty path, unlike the cases below, which throw.
    semModelo.Arquivo = pasta.filePath(QStringLiteral("falta.xlsx"));
    EXPECT_EQ(semModelo.PreencherBalanco(), QString());

    // The second case has a valid number but a shortened name, so number and name must both match
    // the entity's row. The last two are a period that ends before it starts and one with a null
    // start date.
    const struct
    {
        const char* empresa;
        QDate de, ate;
        const char* mensagem;
    } casos[] = {
        {"3 - OUTRA", QDate(2023, 1, 1), QDate(2023, 6, 30),
         "Empresa inexistente. Favor verificar o parâmetro !!!"},
        {"1 - PREFEITURA", QDate(2023, 1, 1), QDate(2023, 6, 30),
         "Empresa inexistente. Favor verificar o parâmetro !!!"},
        {"1 - PREFEITURA MUNICIPAL", QDate(2023, 6, 30), QDate(2023, 1, 1),
         "Informe um período de referência válido."},
        {"1 - PREFEITURA MUNICIPAL", QDate(), QDate(2023, 1, 1),
         "Informe um período de referência válido."},
    };
    for (const auto& c : casos) {
        try {
            modulo(QString::fromUtf8(c.empresa), c.de, c.ate).PreencherBalanco();
            ADD_FAILURE() << c.empresa;
        } catch (const Erro& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    // Checked once after the missing template and all four refusals: since the folder is never
    // removed in between, any one of them creating it would fail here.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Planilha-VAV-OR"))));

    // a damaged template of the older format: the copy would have its
    // extension, but LibreOffice cannot read it
    TdmPreencherBalanco xls =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30));
    xls.Arquivo = pasta.filePath(QStringLiteral("modelo.xls"));
    QFile f(xls.Arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0'));
    // The file must be closed before the fill, so that the buffered bytes are on disk when the
    // module and LibreOffice open it.
    f.close();
    EXPECT_EQ(xls.ArquivoSaida(),
              pasta.filePath(QStringLiteral("Planilha-VAV-OR/Planilha-Item-I-6.xls")));
    try {
        xls.PreencherBalanco();
        ADD_FAILURE() << "filled a damaged template";
    } catch (const xlsx::XlsxError& e) {
        // Only the beginning is compared, because the message goes on after this text.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("A planilha modelo \"%1\" está no formato antigo do Excel (.xls) e "
                           "não pôde ser convertida. O LibreOffice não converteu a planilha")
                .arg(xls.Arquivo)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Planilha-VAV-OR"))));
}

// LibreOffice converting a workbook into the format named ("xls",
// "xlsx") in the folder, in a profile of its own, as a user would; the
// converted file's path, empty when it failed.
QString convertePeloLibreOffice(const QString& origem, const QString& formato, const QString& pasta)
{
    // With its own profile, the conversion does not depend on a LibreOffice the user may have
    // open. The folder is declared before the process, so it is removed only after QProcess has
    // been destroyed, which kills a conversion that is still running.
    QTemporaryDir perfil;
    QProcess p;
    p.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), formato,
         QStringLiteral("--outdir"), pasta, origem});
    // Waits up to two minutes; false also covers a program that could not be started.
    if (!p.waitForFinished(120000))
        return {};
    // LibreOffice picks the output name itself: the source name with its last extension replaced,
    // so "I-6 modelo.xlsx" gives "I-6 modelo.xls". Success is judged by that file existing, not by
    // the exit code, so the folder must not already hold one of that name.
    const QString saida =
        QDir(pasta).filePath(QFileInfo(origem).completeBaseName() + QLatin1Char('.') + formato);
    return QFile::exists(saida) ? saida : QString();
}

// Where the older format is asked for, the fill goes through LibreOffice
// both ways: the copy is a workbook of that format, with the rows filled
// and the rest of the form as it was.
TEST_F(PreencheBalanco, AnOlderFormatTemplateGivesACopyOfThatFormat)
{
    ASSERT_FALSE(xlsx::workbookConverter().isEmpty())
        << "LibreOffice (libreoffice-calc-nogui) is installed by ./dev setup";
    const QString xls = convertePeloLibreOffice(modelo, QStringLiteral("xls"), pasta.path());
    ASSERT_TRUE(xlsx::isLegacyWorkbook(xls)) << xls.toStdString();

    TdmPreencherBalanco m =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30));
    m.Arquivo = m.Caminho = xls;
    const QString saida = m.PreencherBalanco();
    EXPECT_EQ(saida, pasta.filePath(QStringLiteral("Planilha-VAV-OR/Planilha-Item-I-6.xls")));
    EXPECT_TRUE(xlsx::isLegacyWorkbook(saida));

    QTemporaryDir lida;
    // The copy is converted to .xlsx only so that the same reader and confereLinhas() can be used
    // on it. It goes to a separate folder, away from the module's output.
    const QString aberta = convertePeloLibreOffice(saida, QStringLiteral("xlsx"), lida.path());
    ASSERT_FALSE(aberta.isEmpty());
    QString erro;
    const QJsonObject p = planilha::le(aberta, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(p[QStringLiteral("ativa")].toString(), folha);
    confereLinhas(p);
    const QJsonObject celulas = p[QStringLiteral("celulas")][folha].toObject();
    // A missing cell or attribute yields an empty string, so it shows up as a failed comparison.
    const auto atributo = [&](const char* celula, const char* nome) {
        return celulas[QLatin1String(celula)][QLatin1String(nome)].toString();
    };
    EXPECT_EQ(atributo("D4", "tipo"), QStringLiteral("n"));
    EXPECT_EQ(atributo("C4", "tipo"), QStringLiteral("s"));
    EXPECT_EQ(atributo("D4", "formato"), QStringLiteral("#,##0.00"));
    // G6 lies in a row that received no commitment: its format and the fill of A6 and A7 show that
    // the unused rows came through both conversions too.
    EXPECT_EQ(atributo("G6", "formato"), QStringLiteral("#,##0.00"));
    for (const char* c : {"A4", "A5", "A6", "A7"})
        EXPECT_EQ(atributo(c, "fundo"), QStringLiteral("DDEEFF")) << c;
}

// Without LibreOffice an older-format template is refused as before, and
// nothing is written.
TEST_F(PreencheBalanco, WithoutLibreOfficeAnOlderFormatTemplateIsRefused)
{
    // This conversion has to come before PATH is changed, since it finds soffice through PATH
    // itself.
    const QString xls = convertePeloLibreOffice(modelo, QStringLiteral("xls"), pasta.path());
    ASSERT_FALSE(xls.isEmpty());
    // a PATH without LibreOffice for the test, and the PATH back after it
    struct SemLibreOffice
    {
        QTemporaryDir vazia;
        const QByteArray caminhos = qgetenv("PATH");
        SemLibreOffice() { qputenv("PATH", QFile::encodeName(vazia.path())); }
        // Restoring in the destructor also covers an ASSERT that leaves the test early; otherwise
        // later tests in the same process would not find LibreOffice.
        ~SemLibreOffice() { qputenv("PATH", caminhos); }
    } semLibreOffice;
    ASSERT_TRUE(xlsx::workbookConverter().isEmpty());
    TdmPreencherBalanco m =
        modulo(QStringLiteral("1 - PREFEITURA MUNICIPAL"), QDate(2023, 1, 1), QDate(2023, 6, 30));
    m.Arquivo = m.Caminho = xls;
    // Stays empty if nothing is thrown, so the comparison below fails in that case as well.
    QString mensagem;
    try {
        m.PreencherBalanco();
    } catch (const xlsx::XlsxError& e) {
        mensagem = e.message();
    }
    EXPECT_EQ(mensagem, QStringLiteral("A planilha modelo \"%1\" está no formato antigo do Excel "
                                       "(.xls), que não pode ser preenchido: salve-a como .xlsx.")
                            .arg(xls));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Planilha-VAV-OR"))));
}

TEST(PastaSaidaBalanco, IsUnderTheUsersDocuments)
{
    EXPECT_TRUE(
        TdmPreencherBalanco::PastaSaidaPadrao().endsWith(QStringLiteral("/Planilha-VAV-OR")));
    EXPECT_FALSE(TdmPreencherBalanco::PastaSaidaPadrao().contains(QStringLiteral("Temp")));
}

} // namespace
} // namespace velta::test
