/*
 * Checks the education annexes V-A, VI-A, VII-A and VIII-A from the receipts in the database to
 * the stored table and the PDF. The fixture fills a test installation with receipts whose sums are
 * known, and modulo() builds a module, ties it to one annex and has it compute a month. The tests
 * compare the rows in CDS with amounts worked out by hand, save and reload them, and read the text
 * of the printed annex. The last test needs no database and covers how signatures are placed.
 */
#include "annexes/dm_anexo_va.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "instalacao.h"
#include "shell/caminhos.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// Receipts of March 2023 on revenue fichas of taxes, transfers and their
// deductions (one deduction on an extra-budget ficha), and one of April.
void preencheReceitas(Instalacao& inst)
{
    // No two amounts are the same, so a wrong sum points to the receipt behind it. Ficha 5 (-7,
    // extra-budget) and ficha 12 (33) belong to no expected row: a row that is off by one of these
    // has selected too much.
    const struct
    {
        int ficha;
        const char* codre;
        const char* extra;
        const char* valor;
    } receitas[] = {
        {1, "1118.01.1.1.01", "N", "1000"},    {2, "1118.01.1.2.00", "N", "50"},
        {3, "1118.01.1.3.00", "N", "200"},     {4, "91118.01.1.1.01", "N", "-100"},
        {5, "91118.01.1.1.02", "S", "-7"},     {6, "1118.02.3.1.00", "N", "300"},
        {7, "1113.03.1.1.00", "N", "80"},      {8, "1718.01.2.1.00", "N", "5000"},
        {9, "91718.01.2.1.00", "N", "-1000"},  {10, "1728.01.1.1.00", "N", "7000"},
        {11, "91728.01.1.1.00", "N", "-1400"}, {12, "1321.00.1.1.00", "N", "33"},
    };
    int nlanc = 1;
    for (const auto& r : receitas) {
        inst.executa("INSERT INTO RECTAB (CODRE, NOMREC) VALUES (?, 'RECEITA')", {r.codre});
        inst.executa("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (?, 1, ?, ?)",
                     {r.ficha, r.codre, r.extra});
        inst.executa("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (?, ?, ?, ?)",
                     {nlanc++, r.ficha, data(2023, 3, 10), din(r.valor)});
    }
    // A second receipt on ficha 1 in another month: March must still give 1000 in row 1, not 1999,
    // and April must give 999.
    inst.executa("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (?, 1, ?, 999)",
                 {nlanc, data(2023, 4, 2)});
}

class AnexosEducacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        instalacao.executa("UPDATE CADCLI SET CID = 'SANTA LUZIA'");
        preencheReceitas(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
    }
    // Returns a module holding one annex's rows for a month, freshly computed from the receipts.
    // chave must be one of the four keys below, as at() throws std::out_of_range for another. mes
    // has no leading zero, the form in which MES_REF keeps it.
    std::unique_ptr<TDMAnexoVA> modulo(const QString& chave, const QString& mes = "3")
    {
        auto m = std::make_unique<TDMAnexoVA>(*dm);
        // The lambdas keep a raw pointer to the module that will own them. It stays valid after
        // the return because moving the unique_ptr leaves the object where it is. A function
        // copied into another module would still call this one.
        const std::map<QString, TDMAnexoVA::TTrocaSQL> construtores{
            {"ANEXOVA", [p = m.get()](const QString& x) { return p->AnexoVA(x); }},
            {"ANEXOVIA", [p = m.get()](const QString& x) { return p->AnexoVIA(x); }},
            {"ANEXOVIIA", [p = m.get()](const QString& x) { return p->AnexoVIIA(x); }},
            {"ANEXOVIIIA", [p = m.get()](const QString& x) { return p->AnexoVIIIA(x); }}};
        m->TrocaSQL = construtores.at(chave);
        m->_CarregarValores(mes, QStringLiteral("RECALCULAR"), chave);
        return m;
    }
    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
};

// id -> amount received in March; every other row 0,00. VII-A has the
// rows of V-A and the transfers' total.
const std::map<int, const char*> kValoresVA{{1, "1000"}, {2, "50"},    {3, "200"},  {5, "-100"},
                                            {6, "1250"}, {13, "300"},  {18, "300"}, {19, "80"},
                                            {24, "80"},  {25, "5000"}, {28, "7000"}};

// Takes the map by value, so kValoresVA stays as V-A needs it. Row 30 is 5000 of row 25 plus 7000
// of row 28.
std::map<int, const char*> comTotal(std::map<int, const char*> m)
{
    m[30] = "12000";
    return m;
}

// Rows missing from valores are expected to be zero. In V-A row 6 is 1000 + 50 + 200 = 1250: the
// deduction of -100 has its own row 5 and isn't taken off. In VI-A row 17 is 1250 + 300 + 80 =
// 1630 and row 23 is 5000 + 7000 = 12000. The table copies kValoresVA while it is initialised, so
// it must stay below it.
const struct
{
    const char* anexo;
    std::size_t linhas;
    std::map<int, const char*> valores;
} kAnexos[] = {
    {"ANEXOVA", 29, kValoresVA},
    {"ANEXOVIA",
     23,
     {{1, "1000"},
      {2, "50"},
      {3, "200"},
      {9, "300"},
      {13, "80"},
      {17, "1630"},
      {18, "5000"},
      {21, "7000"},
      {23, "12000"}}},
    {"ANEXOVIIA", 30, comTotal(kValoresVA)},
    // what FUNDEB retained of ICMS and FPM; ITCD and FPE pass no receipt
    {"ANEXOVIIIA", 8, {{1, "-1400"}, {5, "-1000"}}},
};

TEST_F(AnexosEducacao, EachRowSumsTheMonthsReceiptsItsLineSelects)
{
    for (const auto& a : kAnexos) {
        SCOPED_TRACE(a.anexo);
        auto m = modulo(QString::fromLatin1(a.anexo));
        ASSERT_EQ(m->CDS.size(), a.linhas);
        for (std::size_t i = 0; i < m->CDS.size(); ++i) {
            const LinhaValoresEdu& l = m->CDS[i];
            EXPECT_EQ(l.ID, int(i) + 1);
            EXPECT_EQ(l.MES_REF, QStringLiteral("3"));
            EXPECT_EQ(l.RELATORIO, QString::fromLatin1(a.anexo));
            EXPECT_TRUE(l.VALOR_MDE.isZero());
            const auto v = a.valores.find(l.ID);
            EXPECT_EQ(l.VALOR_ARRECADADO, v == a.valores.end()
                                              ? Currency()
                                              : *Currency::parse(QString::fromLatin1(v->second)))
                << l.ID << " " << l.DESCRICAO.toStdString();
        }
    }
    // An index into CDS is the row's ID minus one: CDS[16] is row 17, the total of 1630.
    // PORCENTAGEM is compared as text because the annexes write it differently, "20%" here and
    // "25" without a sign in VII-A.
    auto via = modulo(QStringLiteral("ANEXOVIA"));
    EXPECT_EQ(via->CDS[0].PORCENTAGEM, QStringLiteral("20%"));
    EXPECT_EQ(via->CDS[16].DESCRICAO,
              QStringLiteral("Receitas de Impostos diretamente arrecadados pelo Município"));
    auto viia = modulo(QStringLiteral("ANEXOVIIA"));
    EXPECT_EQ(viia->CDS[24].PORCENTAGEM, QStringLiteral("25"));
    EXPECT_EQ(viia->CDS[17].FUNDAMENTO, QString());
    EXPECT_EQ(modulo(QStringLiteral("ANEXOVIIIA"))->CDS[7].PORCENTAGEM, QStringLiteral("0%"));
    // a month without receipts has no rows
    EXPECT_TRUE(modulo(QStringLiteral("ANEXOVA"), QStringLiteral("5"))->CDS.empty());
    EXPECT_EQ(modulo(QStringLiteral("ANEXOVA"), QStringLiteral("4"))->CDS[0].VALOR_ARRECADADO,
              Currency::fromInt(999));
}

// Takes one month through three saves. The first inserts 29 rows, the second comes from rows
// loaded with EXIBIR and updates them, and the third comes from recalculated rows and replaces the
// month. What _Gravar does thus depends on how the module got its rows.
TEST_F(AnexosEducacao, SavingReplacesARecalculatedMonthAndUpdatesALoadedOne)
{
    const QString va = QStringLiteral("ANEXOVA");
    auto m = modulo(va);
    EXPECT_FALSE(m->_VerificaMes(QStringLiteral("3"), va));
    EXPECT_TRUE(m->_MDEVazio());
    m->CDS[0].VALOR_MDE = Currency::fromInt(250);
    ASSERT_TRUE(m->_Gravar(QStringLiteral("3"), va));
    EXPECT_TRUE(m->_VerificaMes(QStringLiteral("3"), va));
    EXPECT_FALSE(m->_VerificaMes(QStringLiteral("3"), QStringLiteral("ANEXOVIA")));
    EXPECT_EQ(instalacao.valor("SELECT COUNT(*) FROM ANEXOS_EDU_RR").toInt(), 29);

    // loaded, typed over and saved: only VALOR_MDE changes
    auto carregado = std::make_unique<TDMAnexoVA>(*dm);
    carregado->_CarregarValores(QStringLiteral("3"), QStringLiteral("EXIBIR"), va);
    ASSERT_EQ(carregado->CDS.size(), 29u);
    EXPECT_EQ(carregado->CDS[0].VALOR_MDE, Currency::fromInt(250));
    for (LinhaValoresEdu& l : carregado->CDS)
        l.VALOR_MDE = Currency::fromInt(1);
    EXPECT_FALSE(carregado->_MDEVazio());
    // Changes the source behind the stored row 1, so the next save shows whether it writes the
    // amount received again. The row must keep 1000 although the receipt now gives 1; the
    // recalculation further down is what brings the 1 in.
    instalacao.executa("UPDATE RECEIT SET VAREC = 1 WHERE FICHA = 1");
    ASSERT_TRUE(carregado->_Gravar(QStringLiteral("3"), va));
    EXPECT_EQ(instalacao.valor("SELECT SUM(VALOR_MDE) FROM ANEXOS_EDU_RR").toCurrency(),
              Currency::fromInt(29));
    EXPECT_EQ(
        instalacao.valor("SELECT VALOR_ARRECADADO FROM ANEXOS_EDU_RR WHERE ID = 1").toCurrency(),
        Currency::fromInt(1000));

    // recalculated and saved again: the month is replaced
    auto novo = modulo(va);
    ASSERT_TRUE(novo->_Gravar(QStringLiteral("3"), va));
    EXPECT_EQ(instalacao.valor("SELECT COUNT(*) FROM ANEXOS_EDU_RR").toInt(), 29);
    EXPECT_EQ(
        instalacao.valor("SELECT VALOR_ARRECADADO FROM ANEXOS_EDU_RR WHERE ID = 1").toCurrency(),
        Currency::fromInt(1));
    EXPECT_TRUE(instalacao.valor("SELECT SUM(VALOR_MDE) FROM ANEXOS_EDU_RR").toCurrency().isZero());
}

// The row that can't be stored is the last of the 29, so a save that wrote row by row without
// rolling back would already have touched the others. The 9 in row 4 tells the old rows from the
// new ones, which carry zero there.
TEST_F(AnexosEducacao, AFailedSaveLeavesTheStoredMonth)
{
    const QString va = QStringLiteral("ANEXOVA");
    auto m = modulo(va);
    m->CDS[3].VALOR_MDE = Currency::fromInt(9);
    ASSERT_TRUE(m->_Gravar(QStringLiteral("3"), va));
    auto outro = modulo(va);
    outro->CDS[28].DESCRICAO = QString(300, QLatin1Char('x')); // longer than the column
    EXPECT_FALSE(outro->_Gravar(QStringLiteral("3"), va));
    EXPECT_EQ(instalacao.valor("SELECT COUNT(*) FROM ANEXOS_EDU_RR").toInt(), 29);
    EXPECT_EQ(instalacao.valor("SELECT VALOR_MDE FROM ANEXOS_EDU_RR WHERE ID = 4").toCurrency(),
              Currency::fromInt(9));
    // The modules of a test share dm, so a transaction left open by a failed save would spill into
    // the next module's work.
    EXPECT_FALSE(dm->EmTransacao());
}

TEST_F(AnexosEducacao, PrintsTheHeadingTheEntitysBankDataTheRowsAndTheSignatures)
{
    auto m = modulo(QStringLiteral("ANEXOVA"));
    m->cod_emp = QStringLiteral("01");
    ASSERT_TRUE(m->CarregaDefinicoes());
    ClientDataSet& d = m->CdsDefinirAnexo;
    d.append();
    // The record says "1" while the module's cod_emp is "01". The printout must carry this
    // record's bank data all the same, so the two codes can't be matched as plain text.
    d.fieldByName(QStringLiteral("COD_EMPRESA")).setAsString(QStringLiteral("1"));
    d.fieldByName(QStringLiteral("FAZ")).setValue(Value(true));
    d.fieldByName(QStringLiteral("JURISDICIONADO")).setAsString(QStringLiteral("FUNDO MUNICIPAL"));
    d.fieldByName(QStringLiteral("CONTA")).setAsString(QStringLiteral("BANCO DO BRASIL"));
    d.fieldByName(QStringLiteral("CONTA_CORRENTE")).setAsString(QStringLiteral("12345-6"));
    d.post();
    dm->SAVE_XML_DB(d, RetornaCaminho(QStringLiteral("D")) + QStringLiteral("ANEXOVA.XML"));
    m->ArquivoSaida = pasta.filePath(QStringLiteral("va.pdf"));
    m->Imprime();
    confereLegivel(m->ArquivoSaida);
    const QString texto = pdf::text(m->ArquivoSaida);
    for (const char* t : {"ANEXO V-A – COMPOSIÇÃO DA RECEITA MUNICIPAL MDE (MENOS O FUNDEB)",
                          "JURISDICIONADO:", "FUNDO MUNICIPAL", "BANCO DO BRASIL", "12345-6",
                          "CÓD. AGÊNCIA:", "Valor Arrecadado R$", "Valor destinado à MDE",
                          "Total da Receita Decorrente do IPTU", "1.250,00", "7.000,00",
                          "Art. 156, caput, I, CF 88", "SANTA LUZIA - ",
                          "Nome e Assinatura do(s) Gestor(es) do FUNDEB"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    // another entity: no bank data; VIII-A without the percentage column
    auto viii = modulo(QStringLiteral("ANEXOVIIIA"));
    viii->cod_emp = QStringLiteral("02");
    viii->ArquivoSaida = pasta.filePath(QStringLiteral("viii.pdf"));
    viii->Imprime();
    confereLegivel(viii->ArquivoSaida);
    // Row 8 of VIII-A does hold "0%" in PORCENTAGEM, so its absence from the text shows that the
    // column isn't printed, not that the value is empty.
    const QString t8 = pdf::text(viii->ArquivoSaida);
    EXPECT_TRUE(t8.contains(QStringLiteral("Valor retido"))) << t8.toStdString();
    EXPECT_FALSE(t8.contains(QStringLiteral("FUNDO MUNICIPAL")));
    EXPECT_FALSE(t8.contains(QStringLiteral("0%")));
    EXPECT_TRUE(t8.contains(QStringLiteral("-1.400,00")));
}

// A signatory without a name counts as absent even when the other fields are filled in, and the
// number of those left decides the places. {a, semNome, b} gives "ANA - BIA", while {semNome,
// nothing, a} leaves one, who moves from the third place to the centre.
TEST(PosicionaAssinaturas, OneInTheCentreTwoAtTheSidesThreeInTheirPlaces)
{
    const Assinante a{QStringLiteral("ANA"), QStringLiteral("PREFEITA"), QStringLiteral("1")};
    const Assinante b{QStringLiteral("BIA"), QStringLiteral("SECRETARIA"), QStringLiteral("2")};
    const Assinante semNome{QString(), QStringLiteral("CARGO"), QStringLiteral("3")};
    const auto nomes = [](const PosicoesAssinatura& p) {
        QStringList n;
        for (const auto& x : p)
            n << (x ? x->nome : QStringLiteral("-"));
        return n.join(u' ');
    };
    EXPECT_EQ(nomes(PosicionaAssinaturas({})), QStringLiteral("- - -"));
    EXPECT_EQ(nomes(PosicionaAssinaturas({std::nullopt, std::nullopt, b})),
              QStringLiteral("- BIA -"));
    EXPECT_EQ(nomes(PosicionaAssinaturas({a, semNome, b})), QStringLiteral("ANA - BIA"));
    EXPECT_EQ(nomes(PosicionaAssinaturas({a, b, a})), QStringLiteral("ANA BIA ANA"));
    EXPECT_EQ(nomes(PosicionaAssinaturas({semNome, std::nullopt, a})), QStringLiteral("- ANA -"));
}

} // namespace
} // namespace velta::test
