/*
 * Runs the rules of the monthly trial-balance check against a scratch database and compares the
 * lines they write, word for word, with the expected Portuguese text. The fixtures insert chart
 * accounts, month balances, journal entries and budget rows; a helper then runs the validator and
 * keeps its flags, and the tests look in the returned memo for whole blocks of consecutive lines.
 * Balances are signed, debit positive and credit negative, and an account missing from the month
 * counts as zero in the comparisons. Several rules run over the same rows, so one figure can set
 * off more than one block. Rows must be in place before the helper is called, because each call
 * reads the database as it then stands.
 */
#include "statements/valida_balancete.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::TestDatabase;

// One chart account, filled by position, so the order of the fields matters to every brace list
// below. A null pointer is stored as a null column, which is not the same as an empty text; only
// the title has a fallback.
struct ContaFixture
{
    const char* balco;
    const char* tipo = "A";
    const char* natureza = "D";
    const char* grupo = "P";
    // "N" moves an inverted balance of the account from the indicative 47.4.1 list to the one of
    // accounts barred from inverting. Null leaves it in the indicative list.
    const char* inverte = nullptr;
    const char* encerra = nullptr;
    // "F" makes the account count in the identities whose text carries ("F"), such as the one of
    // assets less liabilities.
    const char* ident = nullptr;
    const char* titulo = nullptr;
};

// One month's figures for an account, credit before debit. Nothing derives the final balance: the
// caller gives all four amounts, and a consistent row has final = initial + debit - credit, as in
// {10, 10, 0, 0} where 10 + 0 - 10 = 0. Some tests give a final balance with no movement, to reach
// a rule on final balances alone.
struct Saldo
{
    const char* balco;
    double inicial = 0;
    double credito = 0;
    double debito = 0;
    double final = 0;
    const char* isf = "-";
};

// The stored trial balance of one month of UG 1, and the rules run over it.
class Regras : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so rows inserted by one test do not
    // reach another.
    Regras() : banco(TestDatabase::fromScript(QStringLiteral("db/accounting.sql"))) {}

    // Writes the account to the chart only. It takes part in the month's sums once saldo() gives
    // it a row, and tests use an account without one to get a side that is zero.
    void conta(const ContaFixture& c)
    {
        // Keeps null apart from text, so a field left out of the brace list reaches the rules as a
        // null column. UTF-8 is used because titles carry accents.
        const auto texto = [](const char* t) { return t ? Value(QString::fromUtf8(t)) : Value(); };
        banco.insert(QStringLiteral("CONPLA_TCE"),
                     {{QStringLiteral("BALCO"), Value(QString::fromLatin1(c.balco))},
                      {QStringLiteral("TITCO"),
                       Value(c.titulo ? QString::fromUtf8(c.titulo)
                                      : QStringLiteral("CONTA ") + QString::fromLatin1(c.balco))},
                      {QStringLiteral("TIPO"), texto(c.tipo)},
                      {QStringLiteral("D_C"), texto(c.natureza)},
                      {QStringLiteral("GRUPO"), texto(c.grupo)},
                      {QStringLiteral("INVERTE_SALDO"), texto(c.inverte)},
                      {QStringLiteral("ENCERRA"), texto(c.encerra)},
                      {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), texto(c.ident)}});
    }

    // Inserts a row and does not replace an earlier one, so a test that changes figures for the
    // same month and entity first runs an UPDATE or DELETE. The default entity is the one valida()
    // asks for; 0 stores a row for the consolidated scope.
    void saldo(int mes, const Saldo& s, int ug = 1)
    {
        banco.insert(QStringLiteral("CONPLA_TCE_MES"),
                     {{QStringLiteral("MES"), Value(static_cast<std::int64_t>(mes))},
                      {QStringLiteral("UG"), Value(static_cast<std::int64_t>(ug))},
                      {QStringLiteral("BALCO"), Value(QString::fromLatin1(s.balco))},
                      {QStringLiteral("ISF"), Value(QString::fromLatin1(s.isf))},
                      {QStringLiteral("SALDO_INICIAL"), Value(s.inicial)},
                      {QStringLiteral("CREDI"), Value(s.credito)},
                      {QStringLiteral("DEBIT"), Value(s.debito)},
                      {QStringLiteral("SALDO_FINAL"), Value(s.final)}});
    }

    // Runs the check for entity 1 under the standard chart, with a new connection and a new
    // validator each time, so lines of an earlier run cannot mix with this one. The flags in the
    // fixture are overwritten by each call and belong to the latest run; read them before calling
    // again.
    QStringList valida(int mes, int exercicio = 2023, int tipo = 0, const char* uf = "RR")
    {
        db::Connection conexao = banco.connect();
        TValidaBalancete v(
            conexao, {mes, tipo, QStringLiteral("1"), exercicio, QString::fromLatin1(uf), true, 9});
        // The rules fill the memo and both flags during this call, so it has to come before the
        // three reads below.
        resultado = v.VALIDA_BALANCETE();
        inconsistencia = v.inconsistencia();
        indicacao = v.indicacao();
        // The list is returned by value and so outlives the validator, which ends with this
        // function.
        return v.memo();
    }

    TestDatabase banco;
    // True when the run found something to report. False does not prove a clean balance, since a
    // run without an entity returns false as well.
    bool resultado = false;
    bool inconsistencia = false;
    bool indicacao = false;
};

// Whether the lines hold the block, line after line.
::testing::AssertionResult temBloco(const QStringList& memo, const QStringList& bloco)
{
    // The sizes are signed and added rather than subtracted, so a block longer than the memo ends
    // the loop at once. With 5 lines and a block of 3, the starts tried are 0, 1 and 2. An empty
    // block would match at 0, so callers must pass at least one line.
    for (qsizetype i = 0; i + bloco.size() <= memo.size(); ++i)
        if (memo.mid(i, bloco.size()) == bloco)
            return ::testing::AssertionSuccess();
    // Both lists are printed in full, because a mismatch is often one space or accent in a long
    // line.
    return ::testing::AssertionFailure() << "memo:\n"
                                         << memo.join(u'\n').toStdString() << "\nbloco:\n"
                                         << bloco.join(u'\n').toStdString();
}

// An entity made of blanks counts as no entity. The validator then calls the callback it was
// given, returns false and leaves the memo empty, so the caller can tell this from a clean run.
TEST_F(Regras, WithoutEntityNothingIsChecked)
{
    db::Connection conexao = banco.connect();
    TValidaBalancete v(conexao, {3, 0, QStringLiteral("  "), 2023, QStringLiteral("RR"), true, 9});
    bool pediu = false;
    EXPECT_FALSE(v.VALIDA_BALANCETE([&] { pediu = true; }));
    EXPECT_TRUE(pediu);
    EXPECT_TRUE(v.memo().isEmpty());
}

TEST_F(Regras, ACleanBalanceGivesNoLine)
{
    // These are the two accounts that 47.4.40 requires to be non-zero in January, so a January
    // without them would not be free of lines. The first digit picks the nature: 5 is debit, 6 is
    // credit.
    for (const char* c : {"522100000", "622100000"})
        conta({c, "A", c[0] == '5' ? "D" : "C", "O"});
    // The two rows cancel out: final balances 100 and -100 sum to zero, and credits of 100 equal
    // debits of 100. January, December and month 14 are included because they have rules of their
    // own.
    for (int mes : {1, 3, 12, 14}) {
        saldo(mes, {"522100000", 0, 0, 100, 100});
        saldo(mes, {"622100000", 0, 100, 0, -100});
        EXPECT_EQ(valida(mes), QStringList()) << mes;
        EXPECT_FALSE(resultado);
    }
}

// Covers the three totals of the month: initial balances, movements and final balances. Each case
// breaks two of them and leaves the third in order, so the expected list also proves that the
// correct total writes nothing.
TEST_F(Regras, AnUnbalancedTotalAloneIsAnInconsistency)
{
    // One account of no rule: the totals of the view are its sums.
    conta({"351000000", "A", "D", "F"});
    struct Caso
    {
        Saldo saldo;
        QStringList linhas;
    };
    // Case one starts at 10 and is credited 10, so the final total is 0 and goes unreported. Case
    // two starts at 0 and is debited 5, which leaves a final 5. Case three has no movement, so
    // credits and debits agree at 0 while both balances stay at 10.
    const Caso casos[] = {
        {{"351000000", 10, 10, 0, 0},
         {"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:10,00",
          "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: "
          "C->10,00 D->0,00"}},
        {{"351000000", 0, 0, 5, 5},
         {"SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: "
          "C->0,00 D->5,00",
          "SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:5,00"}},
        {{"351000000", 10, 0, 0, 10},
         {"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:10,00",
          "SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:10,00"}},
    };
    for (const Caso& c : casos) {
        // Without this the row of the previous case would be added to the totals of the next.
        banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
        saldo(3, c.saldo);
        // The whole memo is compared, not just a block, so a line from any other rule fails the
        // test.
        EXPECT_EQ(valida(3), c.linhas);
        EXPECT_TRUE(inconsistencia);
        EXPECT_FALSE(indicacao);
        EXPECT_TRUE(resultado);
    }
}

// The rule compares sizes and ignores the side: -100 on the credit account and 100 on the debit
// account are identical to it, and the month gives no line.
TEST_F(Regras, EqualFinalBalancesTakeAbsoluteValues)
{
    conta({"822110100", "A", "C", "C"});
    conta({"722110100", "A", "D", "C"});
    saldo(3, {"822110100", 0, 100, 0, -100});
    saldo(3, {"722110100", 0, 0, 100, 100});
    EXPECT_EQ(valida(3), QStringList());
    // Both columns change together so the row stays consistent in itself: 0 + 90 = 90. The month
    // is now off by 10, in its movements as well as in its final balances.
    banco.execute(QStringLiteral("UPDATE CONPLA_TCE_MES SET SALDO_FINAL = 90, DEBIT = 90 WHERE "
                                 "BALCO = '722110100'"));
    const QStringList memo = valida(3);
    // The heading gives the accounts in the rule's own order, 822110100 first, while the rows come
    // sorted by code. The credit balance of -100 is printed as 100,00, without its sign.
    EXPECT_TRUE(temBloco(memo, {"************ VALIDAÇÃO: 47.4.3 (IMPEDITIVO) **************",
                                "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '822110100','722110100' "
                                "DEVEM SER IDÊNTICOS",
                                "722110100  =>SALDO FINAL= 90,00 CONTA 722110100",
                                "822110100  =>SALDO FINAL= 100,00 CONTA 822110100", " "}));
    EXPECT_TRUE(inconsistencia);
    EXPECT_TRUE(resultado);
    // The view's totals and the compensated system are off as well.
    EXPECT_TRUE(memo.contains(
        QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:-10,00")));
    EXPECT_TRUE(temBloco(memo, {"--------------------------VALIDAÇÃO 9.5.5 (IMPEDITIVO)"
                                "------------------------------------------------",
                                "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA "
                                "\"COMPENSADO\" DEVEM SER IGUAIS! O VALOR ATUAL É: C->100,00 "
                                "D->90,00"}));
}

TEST_F(Regras, TheFirstAccountDecidesTheZeroRules)
{
    // Kept as the court reads it: only the first listed account (by code)
    // decides whether 47.4.12 reports; the block then lists them all.
    conta({"531700000", "A", "C", "O"});
    conta({"532700000", "A", "C", "O"});
    saldo(1, {"531700000", 0, 5, 0, -5});
    saldo(1, {"532700000", 0, 7, 0, -7});
    // The final balances are -5 and -7 and are printed as 5,00 and 7,00.
    EXPECT_TRUE(
        temBloco(valida(1), {"************ VALIDAÇÃO: 47.4.12 (IMPEDITIVO) **************",
                             "->O SALDO FINAL DAS SEGUINTES CONTAS DEVE ZER ZERO NO MES DE JANEIRO "
                             "CONTAS='531700000','532700000'",
                             "531700000  =>SALDO_FINAL= 5,00 CONTA 531700000",
                             "532700000  =>SALDO_FINAL= 7,00 CONTA 532700000", " "}));
    // Only the first account is cleared. The second still stands at -7, and yet the block
    // disappears.
    banco.execute(
        QStringLiteral("UPDATE CONPLA_TCE_MES SET SALDO_FINAL = 0 WHERE BALCO = '531700000'"));
    EXPECT_FALSE(valida(1).contains(
        QStringLiteral("************ VALIDAÇÃO: 47.4.12 (IMPEDITIVO) **************")));
    // Months 2 to 12 give two 47.4.14 blocks when 531700000 has credits.
    saldo(3, {"531700000", 0, 5, 0, -5});
    const QStringList marco = valida(3);
    // QStringList::count compares whole lines, so this counts the headings of 47.4.14 and not
    // lines that merely mention it.
    EXPECT_EQ(
        marco.count(QStringLiteral("************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************")),
        2);
    EXPECT_TRUE(
        marco.contains(QStringLiteral("->O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER "
                                      "ZERO DE FEVEREIRO AO 14º CONTAS='531700000','532700000'")));
    // January: 47.4.40 wants 522100000 not zero, and reports without rows.
    EXPECT_TRUE(
        temBloco(valida(1), {"************ VALIDAÇÃO: 47.4.40 (IMPEDITIVO) **************",
                             "->O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE "
                             "JANEIRO CONTAS='522100000','622100000'",
                             " "}));
}

// The same rule is indicative in January and barring in March, with equal figures in both months.
TEST_F(Regras, CashAgainstControlIsLabelledByMonth)
{
    conta({"892110000", "A", "C", "C"});
    // This account has no row in either month, so its side of the comparison is 0,00 and the
    // difference is the full 10,00. The other account's -10 is printed without its sign.
    conta({"111000000", "S", "D", "P"});
    for (int mes : {1, 3})
        saldo(mes, {"892110000", -10, 0, 0, -10});
    const QStringList janeiro = valida(1);
    EXPECT_TRUE(temBloco(janeiro,
                         {"************ VALIDAÇÃO: 47.4.23 (INDICATIVO) **************",
                          "-> MOVIMENTO DE SALDO_INICIAL DAS SEGUINTES CONTAS "
                          "'892110000','892210000' DEVEM SER IGUAIS AO SALDO_INICIAL DAS SEGUINTES "
                          "CONTAS '111000000'",
                          "->'892110000','892210000' => MOV SALDO_INICIAL=10,00",
                          "->'111000000'=>SALDO_INICIAL=0,00", "->DIFERENÇA = 10,00", " "}));
    EXPECT_TRUE(valida(3).contains(
        QStringLiteral("************ VALIDAÇÃO: 47.4.23 (IMPEDITIVO) **************")));
}

// All three accounts are of credit nature and get a positive, that is debit, final balance. What
// differs is the INVERTE_SALDO column and whether the amount survives rounding.
TEST_F(Regras, InvertedBalancesAndTheirHints)
{
    conta({"821110000", "A", "C", "C", nullptr});
    conta({"212510000", "A", "C", "P", "N", nullptr, nullptr, "PRECATÓRIOS A PAGAR"});
    conta({"218810000", "A", "C", "P", "N"});
    // An amount below half a cent on an account with a null INVERTE_SALDO is still listed, and
    // appears as 0,00.
    saldo(3, {"821110000", 0, 0, 0, 0.004});
    saldo(3, {"212510000", 0, 0, 0, 50});
    saldo(3, {"218810000", 0, 0, 0, 0.004});
    const QStringList memo = valida(3);
    // The indicative list comes before the barring one, each opened by two empty lines. An account
    // line may be followed by its hint, and a rule of 74 dashes closes the account.
    QStringList esperado{
        "",
        "",
        "************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************",
        "->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM "
        "RELAÇÃO A SUA NATUREZA! ",
        QString(72, u'*'),
        "->CONTA \"821110000-CONTA 821110000\" NATUREZA ->C SALDO FINAL:0,00",
        "Poderá ficar negativa indicando que o disponível atual nas contas de "
        "banco(111 e 114(F)) é insuficiente para honrar compromissos com o total "
        "empenhado orçamentário,extra e restos a pagar.",
        QString(74, u'-'),
        "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA "
        "POSSUÍ SALDO INICIAL E SE OS SEUS LANÇAMENTOS ESTÃO CORRETOS!",
        " ",
        "",
        "",
        "************ VALIDAÇÃO: 47.4.1 - CONTAS IMPEDIDAS DE INVERTER SALDO "
        "(IMPEDITIVO) ****************************",
        "->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM "
        "RELAÇÃO A SUA NATUREZA! ",
        QString(72, u'*'),
        "->CONTA \"212510000-PRECATÓRIOS A PAGAR\" NATUREZA ->C SALDO FINAL:50,00"};
    // The hint is taken from the function itself, so this test checks that it is placed right
    // after the account's line. Its wording is checked in the Reconhecimentos test.
    esperado << VERIFICA_RECONHECIMENTOS("212510000", "PRECATÓRIOS A PAGAR", 2023, true);
    esperado << QString(74, u'-');
    EXPECT_TRUE(temBloco(memo, esperado));
    // 0.004 rounds to zero for an account that may never be inverted.
    EXPECT_FALSE(memo.join(u'\n').contains("218810000"));
    EXPECT_TRUE(indicacao);
}

// The hints come from a free function of code, title, year and a flag, so no database is needed
// here.
TEST(Reconhecimentos, GroupsByCodeYearAndTitle)
{
    // Reduces the hint to its group headings. The prefix of seven spaces and three dashes takes 10
    // characters, and the next 30 are kept, which is why expected headings may stop inside a word,
    // as in "PRECATÓRI".
    const auto grupos = [](const char* conta, const char* titulo, int ano) {
        QStringList cabecalhos;
        for (const QString& l :
             VERIFICA_RECONHECIMENTOS(conta, QString::fromUtf8(titulo), ano, true))
            if (l.startsWith(QLatin1String("       ---")))
                cabecalhos << l.mid(10, 30);
        return cabecalhos;
    };
    const QString divida = QStringLiteral("VERIFICAR OU RECONHECER SALDOS");
    // The year decides between codes: 112310000 has the hint in 2013 and loses it in 2014, while
    // 112510000 does the reverse.
    EXPECT_EQ(grupos("112310000", "X", 2013), QStringList{divida});
    EXPECT_EQ(grupos("112310000", "X", 2014), QStringList());
    EXPECT_EQ(grupos("112510000", "X", 2014), QStringList{divida});
    EXPECT_EQ(grupos("112510000", "X", 2013), QStringList());
    // Neighbouring codes differ, 121110400 being in the group and 121110300 outside it, so the
    // match must not be widened to their common prefix 1211.
    EXPECT_EQ(grupos("121110400", "X", 2023), QStringList{divida});
    EXPECT_EQ(grupos("121110300", "X", 2023), QStringList());
    // The title alone can bring in the group, for a code that has none. The match ignores case and
    // the accent, as the unaccented "Precatorios" and the lower-case "precatório" show.
    EXPECT_EQ(grupos("999000000", "Precatorios", 2023),
              QStringList{"RECONHECER SALDOS DE PRECATÓRI"});
    EXPECT_EQ(grupos("999000000", "precatório judicial", 2023),
              QStringList{"RECONHECER SALDOS DE PRECATÓRI"});
    // One account may fall in two groups; both are written, the interest group before the other.
    EXPECT_EQ(grupos("212510000", "JUROS DE PRECATÓRIOS", 2023),
              (QStringList{"RECONHECER SALDOS A PAGAR DE J", "RECONHECER SALDOS DE PRECATÓRI"}));
    EXPECT_EQ(
        VERIFICA_RECONHECIMENTOS("112210000", "IPTU", 2023, true),
        (QStringList{"       ---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------",
                     "          Indica que o total recebido de IPTU ultrapassou o valor do "
                     "Saldo inscrito por reconhecimento!",
                     "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento "
                     "\"RECONHECIMENTO POR COMPETÊNCIA - CRÉDITOS TRIBUTÁRIOS A RECEBER\""}));
    // With the flag off the solution line ends before the name of the event, keeping its trailing
    // space. With the flag on, the line for 112210000 above goes on to name one.
    EXPECT_EQ(VERIFICA_RECONHECIMENTOS("812310000", "C", 2023, false).last(),
              QStringLiteral("          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "));
}

// Two entries on the same account differ in the year of their commitment. For the 2023 run only
// 123/2022 is reported; 124/2023 belongs to the current year. No month balances are stored, so the
// totals are zero and the memo holds this block alone.
TEST_F(Regras, JournalCommitmentsOfAnotherYear)
{
    banco.insert(QStringLiteral("CONDIA_TCE"), {{"SEQUENCIA", Value(1)},
                                                {"UG", Value(1)},
                                                {"BALCO", Value("522920101")},
                                                {"NDOC", Value("123")},
                                                {"ANO_DOC", Value("2022")},
                                                {"DATAE", Value(QDate(2023, 3, 1))}});
    banco.insert(QStringLiteral("CONDIA_TCE"), {{"SEQUENCIA", Value(2)},
                                                {"UG", Value(1)},
                                                {"BALCO", Value("522920101")},
                                                {"NDOC", Value("124")},
                                                {"ANO_DOC", Value("2023")},
                                                {"DATAE", Value(QDate(2023, 3, 1))}});
    EXPECT_EQ(valida(3),
              (QStringList{"--------------------------VALIDAÇÃO 47.4.21 (IMPEDITIVO)"
                           "------------------------------------------------",
                           "ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA "
                           "CONTA 522920101-EMISSÃO DE EMPENHO: EMP N.123 ANO_DOC:2022"}));
}

// Three rules, each run in the month where it applies: the opening balance in January, advances in
// December and movements in month 14. Each account is given its row just before its own run.
TEST_F(Regras, OpeningAdvancesAndClosingLists)
{
    // The "1" in ENCERRA goes with the rule that the account must open the year at zero. Its -20
    // is printed with the sign here, unlike in the blocks that show absolute values.
    conta({"218810100", "A", "C", "P", nullptr, "1"});
    conta({"894310000", "A", "D", "C"});
    conta({"113100000", "A", "D", "P"});
    saldo(1, {"218810100", -20, 0, 0, -20});
    EXPECT_TRUE(
        temBloco(valida(1), {"--------------------------VALIDAÇÃO 9.5.17 (INDICATIVO)"
                             "------------------------------------------------",
                             "A CONTA 218810100-CONTA 218810100 DEVE INICIAR O EXERCÍCIO COM ZERO! "
                             "SALDO INICIAL->-20,00"}));
    saldo(12, {"894310000", 0, 0, 5, 5});
    EXPECT_TRUE(temBloco(
        valida(12),
        {"", "", "************ ALERTA DO KOVA ********************************************",
         "*ALERTA: A CONTA 8.9.4.3.1.00.00 DE ADIANTAMENTOS CONCEDIDOS DEVERIA "
         "ESTAR COM SEU SALDO ZERADO NO FINAL DO EXERCÍCIO!",
         QString(72, u'*'), "->CONTA \"894310000-CONTA 894310000\" NATUREZA ->D SALDO FINAL:5,00",
         QString(74, u'-')}));
    // Credit and debit of 3 cancel out and the final balance is 0, but the account is still
    // listed, because this rule looks at each movement and not at the balance.
    saldo(14, {"113100000", 0, 3, 3, 0});
    EXPECT_TRUE(temBloco(
        valida(14),
        {"", "", "************ VALIDAÇÃO: 9.5.35 (IMPEDITIVO) ****************************",
         "*ALERTA: AS SEGUINTES CONTAS DEVEM POSSUIR SEU MOVIMENTO DE DÉBITO E "
         "CRÉDITO ZERADO NO 14º!*",
         QString(67, u'*'), "->CONTA \"113100000-CONTA 113100000\" NATUREZA ->D",
         " MOV CREDITO:3,00", " MOV DEBITO :3,00", QString(74, u'-')}));
}

TEST_F(Regras, PublicSectorIdentitiesAndCash)
{
    conta({"111110000", "A", "D", "P", nullptr, nullptr, "F"});
    conta({"211110000", "A", "C", "P", nullptr, nullptr, "F"});
    conta({"821110000", "A", "C", "C"});
    // The asset side holds 100 and the liability side 60, and this gap of 40 feeds the blocks
    // below. Account 821110000 exists in the chart but has no row, so it counts as 0.
    saldo(3, {"111110000", 0, 0, 100, 100});
    saldo(3, {"211110000", 0, 60, 0, -60});
    banco.insert(QStringLiteral("DESCON"),
                 {{"PK_DESCON", Value(1)}, {"CONTA", Value(7)}, {"EMPRESA", Value(1)}});
    // The cash entry is tied to entity 1 through account 7 in DESCON, and its date lies inside
    // March. It supplies the 90 that is compared with the journal's 100.
    banco.insert(QStringLiteral("ORDCAI"), {{"REG", Value(1)},
                                            {"CONTA", Value(7)},
                                            {"DTLAN", Value(QDate(2023, 3, 10))},
                                            {"CREDI", Value(Currency::fromInt(90))}});
    const QStringList memo = valida(3);
    // The month's figures are printed with the opposite sign to the final ones: -100 and -60 for
    // the month, 100 and 60 at its end.
    EXPECT_TRUE(temBloco(memo, {"", "",
                                "****************************** (ERRO: REGRA PCASP DE CONFERENCIA "
                                "DE SALDOS) ****************************",
                                "->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR "
                                "SALDOS DIFERENTES ENTRE CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + "
                                "4XXXX) ! ",
                                "SALDO DO MÊS", "1XXX + 3XXX =-100,00", "2XXX + 4XXX =-60,00",
                                QString(72, u'*'), "SALDO DO FINAL", "1XXX + 3XXX =100,00",
                                "2XXX + 4XXX =60,00", QString(74, u'-'), " "}));
    // The difference is the second figure less the first: 0 - (-60) = 60.
    EXPECT_TRUE(temBloco(memo, {"SALDO DO MÊS",
                                "2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) "
                                "=  -60,00",
                                "6221302+6221303+6312000+63130+63210+2188XXX(\"F\") =0,00",
                                "DIFERENÇA = 60,00"}));
    // Assets of 100 less liabilities of 60 give 40. Against 0 in 821110000 the difference is 0 -
    // 40 = -40, again second less first.
    EXPECT_TRUE(temBloco(memo, {"SALDO FINAL",
                                "ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E "
                                "63110000  =  40,00",
                                "821110000 - Disponibilidade por destinação de recurso =0,00",
                                "DIFERENÇA = -40,00"}));
    // Bank records less journal: 90 - 100 = -10.
    EXPECT_TRUE(
        temBloco(memo, {"        DISPONIVEL NO CONTAS=90,00", "        DISPONIVEL NO DIÁRIO=100,00",
                        "        DIFERENÇA = -10,00"}));
    // The identities of the liabilities and resources do not run for the
    // closing months and the year.
    saldo(15, {"111110000", 0, 0, 100, 100});
    saldo(15, {"211110000", 0, 60, 0, -60});
    EXPECT_FALSE(valida(15).join(u'\n').contains(QStringLiteral("LIQUIDAÇÃO X OBRIGAÇÃO")));
}

// The budget module of entity 1 in March: a processed rest of 200 still to
// pay, an unprocessed one of 80, revenue of 400 collected by March (and 100
// in April), 200 liquidated; entity 2 has a processed rest of its own.
class ConfereDiario : public Regras
{
protected:
    // The base fixture is built first, so its database is ready for these inserts. RPROC is what
    // separates the rests: 'S' on ficha 1 is processed, null on ficha 2 is not.
    ConfereDiario()
    {
        const auto sql = [&](const char* texto) { banco.execute(QString::fromUtf8(texto)); };
        sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (1, 1, 'N', "
            "'321100000', 'S')");
        sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (2, 1, 'N', "
            "'321100000', NULL)");
        sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (3, 2, 'N', "
            "'321100000', 'S')");
        sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, '1', 1, "
            "'2023-01-10', 200)");
        sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (2, '2', 2, "
            "'2023-01-10', 80)");
        // Belongs to entity 2 through ficha 3. If the entity filter were lost, the processed rest
        // would become 200 + 999 = 1199 and the test of equal figures would fail.
        sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (3, '3', 3, "
            "'2023-01-10', 999)");
        sql("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ) VALUES (1, 1, '2023-02-01', 200)");
        sql("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
        sql("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2023-03-05', 400)");
        // Dated after the end of March, so a March run must stop at 400; counting it would give
        // 500.
        sql("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2023-04-05', 100)");
        for (const char* c : {"632100000", "631100000", "631300000", "621200000", "622920103"})
            conta({c, "A", "C", "O"});
    }

    // The journal's side of each check, as the month's final balances.
    void diario(int mes, double processado, double naoProcessado, double receita, double liquidado)
    {
        // The amounts are passed as positive numbers and stored negative, as credit balances. Only
        // final balances are written, with no debit side to offset them, so the month's totals do
        // not close and tests on this fixture look for blocks instead of comparing the whole memo.
        saldo(mes, {"632100000", 0, 0, 0, -processado});
        saldo(mes, {"631100000", 0, 0, 0, -naoProcessado});
        saldo(mes, {"621200000", 0, 0, 0, -receita});
        saldo(mes, {"622920103", 0, 0, 0, -liquidado});
    }
};

TEST_F(ConfereDiario, JournalAgainstBudgetModuleWritesEachMismatchWithBothFigures)
{
    diario(3, 200, 80, 400, 200);
    // Every figure agrees: no block.
    EXPECT_FALSE(valida(3).join(u'\n').contains(QStringLiteral("ERRO NO SALDO FINAL")));

    banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
    // Two figures are moved away from the budget module, in opposite directions: processed rests
    // fall to 150 against 200 and revenue rises to 500 against 400. Both differences are printed
    // as positive, 50,00 and 100,00. The other two figures still agree.
    diario(3, 150, 80, 500, 200);
    const QStringList memo = valida(3);
    EXPECT_TRUE(inconsistencia);
    EXPECT_TRUE(temBloco(
        memo, {QStringLiteral("************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL "
                              "******************"),
               QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER "
                              "IGUAIS AO SALDO APAGAR DOS RESTOS A PAGAR PROCESSADOS DOS EMPENHOS "
                              "DO MÓDULO CONTAS"),
               QStringLiteral("-> SALDO FINAL NO MÊS 03 DE RP PROCESSADO DIÁRIO => 150,00"),
               QStringLiteral("-> SALDO FINAL EM 31.03.2023 DE RP PROCESSADO CONTAS => 200,00"),
               QStringLiteral("-> DIFERENÇA = 50,00"),
               QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar em 31.03.2023 "
                              "no módulo contas e confronte com o saldo final da conta 632000000 "
                              "do balancete do Mês 03"),
               QStringLiteral(" ")}));
    EXPECT_TRUE(temBloco(
        memo,
        {QStringLiteral(
             "************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************"),
         QStringLiteral("-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO "
                        "MONTANTE ARRECADADO DE RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS"),
         QStringLiteral("-> SALDO FINAL NO MÊS 03 DE RECEITAS NO DIÁRIO => 500,00"),
         QStringLiteral("-> SALDO FINAL EM 31.03.2023 DE RECEITAS ARRECADAS NO CONTAS => 400,00"),
         QStringLiteral("-> DIFERENÇA = 100,00"),
         QStringLiteral("OBS: Tire o Balancete da Receita em 31.03.2023 no módulo contas e "
                        "confronte com o saldo final da conta 621200000 do balancete de "
                        "verificação do díario no Mês 03"),
         QStringLiteral(" ")}));
    // These checks ran in the same pass without a mismatch, so their headings must be missing.
    for (const char* ausente : {"RESTOS A PAGAR NÃO PROCESSADOS", "LIQUIDAÇÕES -> ERRO",
                                "PAGAMENTOS ORÇAMENTÁRIOS -> ERRO"})
        EXPECT_FALSE(memo.join(u'\n').contains(QString::fromUtf8(ausente))) << ausente;

    // Not for the consolidated scope nor the closing months.
    saldo(3, {"632100000", 0, 0, 0, -150}, 0);
    EXPECT_FALSE(valida(3, 2023, 2).join(u'\n').contains(QStringLiteral("PROCESSADOS ->ERRO")));
    diario(13, 150, 80, 500, 200);
    EXPECT_FALSE(valida(13).join(u'\n').contains(QStringLiteral("PROCESSADOS ->ERRO")));
}

TEST_F(ConfereDiario, DecemberLeavesTheZeroingOutAndLiquidationsNeedTheStandardChart)
{
    // In December the year's zeroing of unprocessed rests is taken off the journal's side.
    diario(12, 200, 80, 400, 200);
    // With no zeroing entry in the journal yet, both sides stand at 80 and nothing is written.
    EXPECT_FALSE(valida(12).join(u'\n').contains(QStringLiteral("NÃO PROCESSADOS")));
    // The entry of 30 is recognised in the journal by its event and lowers the journal's side: 80
    // - 30 = 50, against 80 in the budget module. The stored month balance itself is not touched.
    banco.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, EVENTO) VALUES "
        "(1, '2023-12-31', 13, 1, '631300000', 0, 30, 'ZERA195')"));
    const QStringList memo = valida(12);
    EXPECT_TRUE(temBloco(
        memo,
        {QStringLiteral("-> SALDO FINAL  NO MÊS 12 DE RP NÃO PROCESSADO DIÁRIO => 50,00"),
         QStringLiteral("-> SALDO FINAL EM 31.12.2023 DE RP NÃO PROCESSADO CONTAS => 80,00"),
         QStringLiteral("-> DIFERENÇA = 30,00"),
         QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não "
                        "processado em 31.12.2023 no módulo contas e confronte com o saldo final "
                        "da conta 631100000/63120000 /63130000 /63170000 do balancete do 12")}))
        << memo.join(u'\n').toStdString();

    // Liquidations differ: reported under the standard chart only.
    banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
    // Only the liquidated amount is off, 170 against 200.
    diario(3, 200, 80, 400, 170);
    EXPECT_TRUE(temBloco(
        valida(3),
        {QStringLiteral("-> SALDO FINAL NO MÊS 03 DE LIQUIDAÇÕES NO DIÁRIO => 170,00"),
         QStringLiteral("-> SALDO FINAL EM 31.03.2023 DE LIQUIDAÇÕES NO CONTAS => 200,00"),
         QStringLiteral("-> DIFERENÇA = 30,00"),
         QStringLiteral("OBS: Tire o Balancete da Despesa em 31.03.2023 no módulo contas e "
                        "confronte o valor liquidado com o saldo final das contas 622920103 e "
                        "622920104 do balancete de verificação do díario no Mês 03")}));
    db::Connection conexao = banco.connect();
    // Built by hand because valida() passes true for the standard chart. The data are the same as
    // in the run above, so the flag alone removes the block.
    TValidaBalancete semPcasp(conexao,
                              {3, 0, QStringLiteral("1"), 2023, QStringLiteral("RR"), false, 9});
    semPcasp.VALIDA_BALANCETE();
    EXPECT_FALSE(semPcasp.memo().join(u'\n').contains(QStringLiteral("LIQUIDAÇÕES")));
}

// Up to 2013 the credits of certain journal events are taken off the liabilities before they are
// compared; from 2014 on they are not.
TEST_F(Regras, UpTo2013PrecatorioPaymentsCountAsLiabilities)
{
    conta({"211110000", "A", "C", "P", nullptr, nullptr, "F"});
    conta({"631200000", "A", "C", "O"});
    // The values are bound in the order of the question marks, sequence, credit and event, which
    // differs from the order of the lambda's parameters.
    const auto lanca = [&](int seq, const char* evento, int credito) {
        banco.execute(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, "
                                     "DEBIT, CREDI, EVENTO) VALUES (?, '2013-03-10', 10, 1, "
                                     "'211110000', 0, ?, ?)"),
                      {Value(seq), Value(credito), Value(QString::fromLatin1(evento))});
    };
    // The first two events share the beginning "3.R.099" and both count; the third does not. The
    // liabilities become -100 + 40 + 2 = -58.
    lanca(1, "3.R.099", 40);
    lanca(2, "3.R.0992", 2);
    lanca(3, "OUTRO", 5);
    saldo(3, {"211110000", 0, 0, 0, -100, "F"});
    saldo(3, {"631200000", 0, 0, 0, -100});
    const QString cabecalho =
        QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                       "SALDOS(LIQUIDAÇÃO X OBRIGAÇÃO ) ****************************");
    // Both stored balances are -100, so without the deduction the two sides agree and no block is
    // written.
    EXPECT_FALSE(valida(3, 2014).contains(cabecalho));
    const QStringList memo = valida(3, 2013);
    // The difference is the second figure less the first: -100 - (-58) = -42.
    EXPECT_TRUE(temBloco(
        memo, {QStringLiteral("SALDO DO MÊS"),
               QStringLiteral("2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  "
                              "-58,00"),
               QStringLiteral("6221302+6221303+6312000+63130+63210+2188XXX(\"F\") =-100,00"),
               QStringLiteral("DIFERENÇA = -42,00")}))
        << memo.join(u'\n').toStdString();
}

TEST_F(Regras, SaoPauloClosingListAndInvertedRestos)
{
    conta({"211110101", "A", "C", "P", nullptr, nullptr, nullptr, "FORNECEDORES"});
    conta({"411000000", "A", "C", "P"});
    conta({"211110105", "A", "C", "P"});
    saldo(14, {"211110101", 0, 0, 0, -10});
    // Rounds to zero, so the account counts as closed and is not listed.
    saldo(14, {"411000000", 0, 0, 0, -0.004});
    saldo(14, {"211110105", 0, 0, 0, -7}); // left out of the closing list
    const QStringList encerramento{
        QStringLiteral("---------------VALIDAÇÃO 9.5.14 (IMPEDITIVO)----------------------------"
                       "-----------------"),
        QStringLiteral("A CONTA 211110101-FORNECEDORES DEVE ENCERRAR O EXERCÍCIO COM ZERO! SALDO "
                       "FINAL->-10,00")};
    QStringList memo = valida(14, 2023, 0, "SP");
    EXPECT_TRUE(temBloco(memo, encerramento)) << memo.join(u'\n').toStdString();
    // Proves that neither the rounded amount nor the excluded account slipped in next to the
    // expected line.
    EXPECT_EQ(memo.filter(QStringLiteral("DEVE ENCERRAR")).size(), 1);
    EXPECT_TRUE(inconsistencia);
    EXPECT_FALSE(temBloco(valida(14, 2023, 0, "RR"), encerramento));

    // Inverted restos a pagar, with the current-account detail in January.
    conta({"631100000", "A", "C", "O", nullptr, nullptr, nullptr, "RP NAO PROCESSADOS"});
    conta({"531200000", "A", "D", "O", nullptr, nullptr, nullptr, "RP INSCRITOS"});
    conta({"632100000", "A", "C", "O"});
    // conta() does not write ESPECIFIC, so it is set here. The number in brackets decides which
    // current-account fields the detail line shows: due date and commitment for 14, the budget
    // classification for 27.
    banco.execute(QStringLiteral("UPDATE CONPLA_TCE SET ESPECIFIC = '(14) VENCIMENTO' WHERE BALCO "
                                 "= '631100000'"));
    banco.execute(QStringLiteral("UPDATE CONPLA_TCE SET ESPECIFIC = '(27) DOTACAO' WHERE BALCO = "
                                 "'531200000'"));
    // The first two accounts are on the wrong side of their nature, credit with 30 and debit with
    // -20. The third is correct at -10 and must not be listed. Together the finals sum to zero and
    // debits and credits are 30 each, so the month's totals are in order.
    saldo(1, {"631100000", 0, 0, 30, 30});
    saldo(1, {"531200000", 0, 20, 0, -20});
    saldo(1, {"632100000", 0, 10, 0, -10});
    // The detail balance is built from the journal as debit less credit, here 30 - 0 = 30.
    // DATA_XML is printed as the due date, 31/05/2023, and NDOC with ANO_DOC as 15/2022.
    banco.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, UO, UE, DATA_XML, "
        "NDOC, ANO_DOC) VALUES (1, '2023-01-20', 10, 1, '631100000', 30, 0, '01', '02', "
        "'2023-05-31', '15', '2022')"));
    banco.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, UO, UE, CDFUNCAO, "
        "CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (2, "
        "'2023-01-20', 10, 1, '531200000', 0, 20, '01', '02', '04', '122', '0001', '2001', "
        "'33903900', '1', '500', '001')"));
    const QString solucao14 = QStringLiteral(
        "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E "
        "AJUSTES DE SALDOS <RESTOS A PAGAR 6311xx/6312xx/6313xx/6321xx>\" E EFETUE OS ACERTOS!");
    memo = valida(1, 2023, 0, "SP");
    // The accounts come in code order, 531200000 before 631100000, and keep the sign of their
    // balance so the inversion can be seen.
    EXPECT_TRUE(temBloco(
        memo,
        {QStringLiteral("****************************** (IMPEDITIVO) ****************************"),
         QStringLiteral("->AS CONTAS DE RESTOS A PAGAR "
                        "5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx NÃO PODEM POSSUIR "
                        "SALDOS INVERTIDOS! "),
         QStringLiteral("SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA "
                        "POSSUÍ SALDO INICIAL E SE OS SEUS LANÇAMENTOS ESTÃO CORRETOS!"),
         QString(72, u'*'),
         QStringLiteral("->CONTA \"531200000-RP INSCRITOS\" NATUREZA ->D SALDO FINAL:-20,00"),
         QString(74, u'-'),
         QStringLiteral("->CONTA \"631100000-RP NAO PROCESSADOS\" NATUREZA ->C SALDO FINAL:30,00"),
         QString(74, u'-')}))
        << memo.join(u'\n').toStdString();
    EXPECT_TRUE(temBloco(
        memo,
        {QStringLiteral("->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 14 - "
                        "VENCIMENTO EMPENHO) NÃO PODEM POSSUIR SALDO INVERTIDO! "),
         solucao14, QString(72, u'*'),
         QStringLiteral("->CONTA: 631100000; UG: 1; UO: 01; UE: 02; VENCIMENTO: 31/05/2023; EMP: "
                        "15/2022 COM SALDO FINAL:30,00"),
         QString(74, u'-'), solucao14, QStringLiteral(" ")}));
    // VINGRUPO and VINCODIGO are joined with a point, 500 and 001 giving 500.001. The credit of 20
    // makes the balance 0 - 20 = -20.
    EXPECT_TRUE(memo.contains(QStringLiteral(
        "->CONTA: 531200000; UG: 1; UO: 01; UE: 02; FUNÇÃO: 04; SUBFUNÇÃO: 122; PROGRAMA: 0001; "
        "PROJATIV: 2001; CATEC: 33903900; FONGRUPO: 1; VINGRUPO: 500.001 COM SALDO FINAL:-20,00")));
    EXPECT_FALSE(memo.join(u'\n').contains(QStringLiteral("TAG: 15")));
    // São Paulo's consolidated check reads the entities' rows and journal,
    // not the rows stored under UG 0 (here a clean one).
    saldo(1, {"631100000", 0, 30, 0, -30}, 0);
    // Scope 2 must still report the inverted 30 of entity 1. If it read the row of entity 0, the
    // balance would be -30, which is right for a credit account, and the line would vanish.
    memo = valida(1, 2023, 2, "SP");
    EXPECT_TRUE(memo.contains(
        QStringLiteral("->CONTA \"631100000-RP NAO PROCESSADOS\" NATUREZA ->C SALDO FINAL:30,00")))
        << memo.join(u'\n').toStdString();
    EXPECT_TRUE(memo.contains(
        QStringLiteral("->CONTA: 631100000; UG: 1; UO: 01; UE: 02; VENCIMENTO: 31/05/2023; EMP: "
                       "15/2022 COM SALDO FINAL:30,00")));
    EXPECT_TRUE(inconsistencia);
    // Before 2012, or outside SP, none of it.
    EXPECT_FALSE(
        valida(1, 2011, 0, "SP").join(u'\n').contains(QStringLiteral("RESTOS A PAGAR 5312")));
    EXPECT_FALSE(
        valida(1, 2023, 0, "RR").join(u'\n').contains(QStringLiteral("RESTOS A PAGAR 5312")));
}

TEST_F(ConfereDiario, SaoPauloListsTheCommitmentsWhoseRestosDisagree)
{
    // A processed rest of 2022 (70 to pay), 50 of it in the journal, and a
    // journal commitment the budget module does not have.
    banco.execute(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANO_RESTO) "
                       "VALUES (10, '15', 1, '2022-06-01', 70, '2022')"));
    banco.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, NDOC, ANO_DOC) "
        "VALUES (1, '2023-01-01', 1, 1, '632100000', 0, 50, '15', '2022')"));
    // Commitment 99/2021 has no row in DESPES. It must still be listed, with 0,00 on the budget
    // side, so the comparison has to take in commitments known to the journal alone.
    banco.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, NDOC, ANO_DOC) "
        "VALUES (2, '2023-01-01', 1, 1, '632110000', 0, 5, '99', '2021')"));
    // The month's 150 disagrees with the 270 of the budget module, and that mismatch is what opens
    // the list of commitments.
    diario(1, 150, 80, 400, 200);
    const QStringList memo = valida(1, 2023, 0, "SP");
    EXPECT_TRUE(temBloco(
        memo, {QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO "
                              "EM 01.01.2023"),
               QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA "
                              "63210000!*"),
               QStringLiteral("->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:15/2022"),
               QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": 50,00 NO \"CONTAS\"-> "
                              "PROC: 70,00"),
               QStringLiteral("->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:99/2021"),
               QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": 5,00 NO \"CONTAS\"-> "
                              "PROC: 0,00")}))
        << memo.join(u'\n').toStdString();
    // A second list compares the commitment's rest as a whole and finds nothing for it in the
    // journal, against 70 to pay.
    EXPECT_TRUE(temBloco(
        memo, {QStringLiteral("->RESTOS A PAGAR EMPENHO:15/2022"),
               QStringLiteral("  SALDO A PAGAR NO \"DIARIO\": 0,00 NO \"CONTAS\"-> : 70,00")}));
    // The unprocessed rests agree at 80, so their own list is not opened.
    EXPECT_FALSE(memo.join(u'\n').contains(QStringLiteral("NÃO PROCESSADO EM")));
    EXPECT_TRUE(indicacao);
    // Only when the restos check of the month disagreed, and only for SP.
    EXPECT_FALSE(
        valida(1, 2023, 0, "RR").join(u'\n').contains(QStringLiteral("*ALERTA: OS SEGUINTES")));
    banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
    // The month total now equals 270 and the list is gone, although commitment 15/2022 still has
    // 50 in the journal against 70. Differences by commitment are looked for only after the totals
    // disagree.
    diario(1, 270, 80, 400, 200);
    EXPECT_FALSE(
        valida(1, 2023, 0, "SP").join(u'\n').contains(QStringLiteral("*ALERTA: OS SEGUINTES")));
}

} // namespace
} // namespace velta
