/*
 * Builds the accounting data that the statement tests run on and checks the statements, read
 * either as rows or as printed PDFs. preencheExercicio stores a 2023 exercise with two entities.
 * preencheDiarias adds travel allowances on top of it, and bancoAnterior creates a separate 2022
 * database in the same installation. confereQuadro opens a statement and hands its rows to
 * confereLinhas, while confereImpresso prints one and reads the file back through the PDF helpers.
 * The expected results depend on the exact amounts and keys inserted here, so changing a row can
 * alter the totals of several statements at once.
 */
#include "exercicio_quadros.h"

#include "data/dm.h"
#include "support/pdf_tools.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <tuple>

namespace velta::test {

// The parse result is dereferenced without a check, so the literal must be a valid amount, written
// with a point before the decimals as in "250.50".
Value din(const char* v)
{
    return Value(*Currency::parse(QString::fromLatin1(v)));
}
// Each recorded message becomes one string, title and text joined by a colon and a space, so a
// test can compare the whole list at once, order included.
QStringList ComTitulos(const MensagensGravadas& mensagens)
{
    QStringList t;
    for (const auto& r : mensagens.registros())
        t << r.titulo + QStringLiteral(": ") + r.texto;
    return t;
}

// Arguments run year, month, day: data(2023, 2, 1) is 1 February.
Value data(int a, int m, int d)
{
    return Value(QDate(a, m, d));
}

// The order of the statements matters. Later UPDATEs complete rows inserted earlier and pick them
// by FICHA, PKEMP or NLANC, so a row moved below its UPDATE would silently miss those values, and
// one moved above it could gain values it must not have. The keys are written out rather than
// generated, because the later steps and the expected results refer to them.
void preencheExercicio(Instalacao& inst)
{
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (1, 'PREFEITURA DE TESTE', "
                 "'11111111000191')");
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (2, 'CAMARA DE TESTE', "
                 "'22222222000191')");
    // neither unit is in the menu's list: one of a power from 90 on, one unused
    inst.executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES "
                 "('900101', '90', '01', '01', 'UNIDADE DE CONTROLE')");
    inst.executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES "
                 "('030101', '03', '01', '01', 'SEM MOVIMENTO')");
    // Gives unit 900101 a revenue row, so that it counts as used. Unit 030101 gets no row of this
    // kind and no ficha.
    inst.executa("INSERT INTO RECDIS (FICHA, EMPRESA, CODLOREC) VALUES (1, 1, '900101')");
    inst.executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES "
                 "('010101', '01', '01', '01', 'SECRETARIA DE SAUDE')");
    inst.executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES "
                 "('020201', '02', '02', '01', 'SECRETARIA DE OBRAS')");
    // The four programs cover different mixes: 0001 and 0002 get both plan actions and fichas,
    // 0003 gets neither, and 0004 gets an action but no ficha.
    for (const auto& [p, n] :
         std::vector<std::pair<const char*, const char*>>{{"0001", "SAUDE PARA TODOS"},
                                                          {"0002", "OBRAS URBANAS"},
                                                          {"0003", "SEM PLANO NEM FICHA"},
                                                          {"0004", "SO NO PLANO"}})
        inst.executa("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES (?, ?)",
                     {QString::fromLatin1(p), QString::fromLatin1(n)});
    for (const auto& [c, p] : std::vector<std::pair<int, const char*>>{
             {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}})
        inst.executa("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (?, ?)",
                     {std::int64_t{c}, QString::fromLatin1(p)});
    // program 0003 has a plan program but no action
    const QString acao = QStringLiteral(
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, ESFERA, ANO1, "
        "ANO2, ANO3, ANO4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Actions 1 and 2 belong to the same program but to entities 1 and 2. Over both entities the
    // plan years of program 0001 add up to 150, 250, 350 and 450; for entity 1 alone they are 100,
    // 200, 300 and 400.
    inst.executa(acao, {std::int64_t{1}, std::int64_t{1}, std::int64_t{1}, "01", "01", "01", "10",
                        din("100"), din("200"), din("300"), din("400")});
    inst.executa(acao, {std::int64_t{2}, std::int64_t{1}, std::int64_t{2}, "02", "02", "01", "30",
                        din("50"), din("50"), din("50"), din("50")});
    // The null is ESFERA: an action without a sphere, to be told apart from the actions with 10,
    // 20 or 30.
    inst.executa(acao, {std::int64_t{3}, std::int64_t{4}, std::int64_t{1}, "01", "01", "01",
                        Value(), din("10"), din("10"), din("10"), din("10")});
    // only the first plan year filled in
    inst.executa(acao, {std::int64_t{4}, std::int64_t{2}, std::int64_t{2}, "02", "02", "01", "20",
                        din("1000"), Value(), Value(), Value()});

    // Fichas 1 to 3 are budget fichas with a program and an amount. Fichas 4 and 5 are the
    // extra-budget ones that carry the restos, with neither program nor amount, and differ only in
    // RPROC, 'S' against 'N'.
    const QString ficha = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROGRAMA, DOTAC, EXTRA, ESFERA, BALCO, RPROC) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    inst.executa(ficha, {std::int64_t{1}, std::int64_t{1}, "010101", "0001", din("1000"), "N", "10",
                         "331900000", Value()});
    inst.executa(ficha, {std::int64_t{2}, std::int64_t{2}, "020201", "0001", din("500"), "N", "30",
                         "344900000", Value()});
    // The cents make a lost or rounded decimal part show in the totals, and the null ESFERA gives
    // a ficha without a sphere.
    inst.executa(ficha, {std::int64_t{3}, std::int64_t{2}, "020201", "0002", din("250.50"), "N",
                         Value(), "331900000", Value()});
    inst.executa(ficha, {std::int64_t{4}, std::int64_t{1}, "010101", Value(), Value(), "S", Value(),
                         "321100000", "S"});
    inst.executa(ficha, {std::int64_t{5}, std::int64_t{1}, "010101", Value(), Value(), "S", Value(),
                         "321100000", "N"});
    // DECRETO is left out here and filled in by the UPDATEs on NLANC further down.
    const QString alteracao =
        QStringLiteral("INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (?, ?, ?, ?)");
    // With these four entries ficha 1 goes from 1000 to 1000 + 100 - 30 = 1070, ficha 2 from 500
    // to 520 and ficha 3 from 250.50 to 260.50. The negative entry checks that reductions are
    // subtracted and not counted as additions.
    inst.executa(alteracao, {std::int64_t{1}, std::int64_t{1}, data(2023, 2, 1), din("100")});
    inst.executa(alteracao, {std::int64_t{2}, std::int64_t{1}, data(2023, 3, 1), din("-30")});
    inst.executa(alteracao, {std::int64_t{3}, std::int64_t{2}, data(2023, 3, 1), din("20")});
    inst.executa(alteracao, {std::int64_t{4}, std::int64_t{3}, data(2023, 3, 1), din("10")});

    // The columns ending in _ANT hold the classification a commitment had when it was made. They
    // stay null for commitments on fichas 1 to 3, whose ficha supplies it, and are filled for
    // those on fichas 4 and 5, which have no program of their own.
    const QString empenho =
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CFPRO_ANT, ESFERA_ANT, "
                       "CODLO_ANT) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Committed 600, and by its row in DESSUB liquidated 400 and paid 250: 200 is still to be
    // liquidated and 150 liquidated but unpaid, so the three stages give three different figures.
    inst.executa(empenho, {std::int64_t{1}, std::int64_t{1}, data(2023, 3, 1), din("600"), Value(),
                           Value(), Value()});
    inst.executa(empenho, {std::int64_t{2}, std::int64_t{3}, data(2023, 4, 1), din("200"), Value(),
                           Value(), Value()});
    inst.executa(empenho, {std::int64_t{3}, std::int64_t{2}, data(2023, 5, 1), din("300"), Value(),
                           Value(), Value()});
    inst.executa(empenho, {std::int64_t{4}, std::int64_t{4}, data(2021, 6, 1), din("80"),
                           "10.301.0001.2001", "10", "010101"});
    // ESFERA_ANT is null here while commitment 4 has '10', so the restos include one without a
    // sphere.
    inst.executa(empenho, {std::int64_t{5}, std::int64_t{5}, data(2022, 7, 1), din("120"),
                           "10.301.0001.2001", Value(), "010101"});
    // A negative amount dated in 2023 on the ficha of the 2022 restos. Together with commitment 5
    // it makes 120 - 20 = 100, but no PKEMPA links the two.
    inst.executa(empenho, {std::int64_t{6}, std::int64_t{5}, data(2023, 2, 1), din("-20"),
                           "10.301.0001.2001", "20", "010101"});
    // NUMSUB is fixed at 1, so this statement serves for one liquidation per commitment. A second
    // one for the same commitment would need another number.
    const QString parcela = QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, DTPAG, VAPAG) VALUES (?, 1, ?, ?, ?, ?)");
    inst.executa(parcela,
                 {std::int64_t{1}, data(2023, 3, 10), din("400"), data(2023, 3, 20), din("250")});
    // Null payment date and amount: commitment 2 is liquidated in full, 200, and not paid at all.
    // Commitment 3 below is the opposite case, liquidated and paid in full.
    inst.executa(parcela, {std::int64_t{2}, data(2023, 4, 10), din("200"), Value(), Value()});
    inst.executa(parcela,
                 {std::int64_t{3}, data(2023, 5, 10), din("300"), data(2023, 5, 15), din("300")});
    // Committed and liquidated in 2021 but paid in 2023, 50 of 80. The payment therefore belongs
    // to this exercise although the commitment and its liquidation do not.
    inst.executa(parcela,
                 {std::int64_t{4}, data(2021, 7, 1), din("80"), data(2023, 1, 15), din("50")});
    // Committed in 2022 and liquidated only in 2023, 40 of 120, so 80 remains unliquidated.
    inst.executa(parcela,
                 {std::int64_t{5}, data(2023, 3, 1), din("40"), data(2023, 3, 5), din("40")});

    // The expense classification of the fichas above and of the restos of
    // 2022, then fichas without a program: in unit 010101 four elements of
    // group 3.3 (one of 900 million, whose committed amount does not sort
    // as its text does), and a reinforced commitment; in unit 020201 a
    // second investment element.
    for (const auto& [f, c] : std::vector<std::pair<int, const char*>>{
             {1, "3.3.90.30.00"}, {2, "4.4.90.51.00"}, {3, "3.3.90.39.00"}})
        inst.executa("UPDATE DESDIS SET CATEC = ? WHERE FICHA = ?",
                     {QString::fromLatin1(c), std::int64_t{f}});
    // Commitment 6 is left out on purpose of this list and keeps a null CATEC_ANT.
    inst.executa("UPDATE DESPES SET CATEC_ANT = '3.1.90.11.00' WHERE PKEMP IN (4, 5)");
    // PROGRAMA is not among the columns, so these fichas have none until the UPDATE for FICHA >= 6
    // gives them 0009. EXTRA is fixed at 'N', which makes them all budget fichas.
    const QString fichaSemPrograma = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CATEC, DOTAC, EXTRA, BALCO) VALUES (?, ?, ?, "
        "?, ?, 'N', '331900000')");
    inst.executa(fichaSemPrograma,
                 {std::int64_t{6}, std::int64_t{1}, "010101", "3.3.90.39.00", din("900000000")});
    inst.executa(fichaSemPrograma,
                 {std::int64_t{7}, std::int64_t{1}, "010101", "3.3.90.36.00", din("100")});
    inst.executa(fichaSemPrograma,
                 {std::int64_t{8}, std::int64_t{1}, "010101", "3.3.90.14.00", din("100")});
    inst.executa(fichaSemPrograma,
                 {std::int64_t{9}, std::int64_t{2}, "020201", "4.4.90.52.00", din("40")});
    // ANULA holds a cancelled part on the commitment's own row, whereas a reinforcement is a row
    // of its own with REFORCO 'S' and PKEMPA naming the commitment it adds to.
    const QString outroEmpenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANULA, REFORCO, PKEMPA) VALUES (?, ?, ?, "
        "?, ?, ?, ?)");
    inst.executa(outroEmpenho, {std::int64_t{7}, std::int64_t{6}, data(2023, 4, 1),
                                din("900000000"), Value(), Value(), Value()});
    // 100 less 10 cancelled leaves 90, so a sum of VADEM alone would be 10 too high.
    inst.executa(outroEmpenho, {std::int64_t{8}, std::int64_t{7}, data(2023, 5, 1), din("100"),
                                din("10"), Value(), Value()});
    // With the reinforcement that follows, commitment 9 comes to 50 + 20 = 70 on ficha 8. The
    // liquidation is recorded under commitment 10, not under 9, so the liquidated 20 is found only
    // by also looking at the reinforcement.
    inst.executa(outroEmpenho, {std::int64_t{9}, std::int64_t{8}, data(2023, 6, 1), din("50"),
                                Value(), Value(), Value()});
    // reinforces commitment 9
    inst.executa(outroEmpenho, {std::int64_t{10}, std::int64_t{8}, data(2023, 6, 2), din("20"),
                                Value(), "S", std::int64_t{9}});
    inst.executa(outroEmpenho, {std::int64_t{11}, std::int64_t{9}, data(2023, 7, 1), din("40"),
                                Value(), Value(), Value()});
    // Only 1000 of the 900 million is liquidated, which puts ficha 6 first by committed amount but
    // not by a comparable margin in the later stages.
    inst.executa(parcela, {std::int64_t{7}, data(2023, 4, 10), din("1000"), Value(), Value()});
    inst.executa(parcela,
                 {std::int64_t{10}, data(2023, 6, 3), din("20"), data(2023, 6, 4), din("20")});
    inst.executa(parcela,
                 {std::int64_t{11}, data(2023, 7, 5), din("40"), data(2023, 7, 6), din("40")});
    // Decrees of the alterations (1 supplementary, 2 and 3 special credits),
    // the contingency reserve with a cut and a ficha of a special credit.
    inst.executa("INSERT INTO CADDECRETO (DECRETO, IE) VALUES ('D1', 1)");
    inst.executa("INSERT INTO CADDECRETO (DECRETO, IE) VALUES ('D2', 2)");
    inst.executa("INSERT INTO CADDECRETO (DECRETO, IE) VALUES ('D3', 3)");
    // Entry 6 is inserted with D1 below. The totals by kind of decree are then 100 - 30 + 20 - 25
    // = 65 for D1, 10 for D2 and 60 for D3.
    inst.executa("UPDATE DESALD SET DECRETO = 'D1' WHERE NLANC IN (1, 2, 3)");
    inst.executa("UPDATE DESALD SET DECRETO = 'D2' WHERE NLANC = 4");
    // Fichas 1 to 3 get an explicit 'N'. Fichas 4 to 10 are not given a value, so a test on
    // ESPECIAL has to cope with rows of both sorts.
    inst.executa("UPDATE DESDIS SET ESPECIAL = 'N' WHERE FICHA IN (1, 2, 3)");
    // The reserve starts at 75 and entry 6 takes 25 away, leaving 50.
    inst.executa(fichaSemPrograma,
                 {std::int64_t{10}, std::int64_t{1}, "010101", "9.9.99.99.00", din("75")});
    inst.executa(fichaSemPrograma,
                 {std::int64_t{11}, std::int64_t{2}, "020201", "4.4.90.52.00", din("0")});
    inst.executa("UPDATE DESDIS SET ESPECIAL = 'S' WHERE FICHA = 11");
    inst.executa("INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO) VALUES (5, 11, "
                 "'2023-08-01', 60, 'D3')");
    inst.executa("INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO) VALUES (6, 10, "
                 "'2023-08-01', -25, 'D1')");

    // Restos of earlier exercises by the unit they were committed in: one of
    // 2021 under the older code of organ and unit (020100), the processed one
    // partly paid.
    inst.executa("UPDATE DESPES SET VAPAG = 50 WHERE PKEMP = 4");
    // 70 less 5 cancelled leaves 65. The unit 020100 matches no row of TABUNIDADE, so the older
    // code has to be handled by whatever looks up the unit.
    inst.executa("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANULA, CODLO_ANT, CATEC_ANT, "
                 "CFPRO_ANT) VALUES (12, 5, '2021-05-01', 70, 5, '020100', '3.1.90.11.00', "
                 "'10.301.0003.2003')");

    // The plan 2022-2025 and its goals in this exercise: the forecast of
    // program 0001's goal and its realisation in the year, and a goal with no
    // forecast.
    inst.executa("INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, LEI, ANOINI) VALUES ('NV', 'PPA', "
                 "'10/2021', 2022)");
    inst.executa("UPDATE TABPROGRAMA SET OBJETIVO = 'AMPLIAR O ACESSO A SAUDE' WHERE PROGRAMA = "
                 "'0001'");
    inst.executa("INSERT INTO PPA_CADUNIMEDIDA (CODUNIMEDIDA, UNIDADE) VALUES (1, 'UNIDADE')");
    inst.executa("INSERT INTO PPA_CADUNIMEDIDA (CODUNIMEDIDA, UNIDADE) VALUES (2, 'PERCENTUAL')");
    // The forecast is 1000 and the execution row below holds 100 for January and 50 for December,
    // so the year's realisation is 150. Filling the first and the last month shows whether the sum
    // spans all twelve.
    inst.executa("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, CODUNIMEDIDA, INDICEF) "
                 "VALUES (1, 1, 'CONSULTAS REALIZADAS', 1, 1000)");
    inst.executa("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, CODUNIMEDIDA, INDICEF) "
                 "VALUES (2, 2, 'OBRAS CONCLUIDAS', 2, NULL)");
    inst.executa("INSERT INTO PPA_METAS_EXEC (CODMETA, INDICEJAN, INDICEDEZ) VALUES (1, 100, 50)");
    // Goal 2 has a realised 3 against a null forecast, so a percentage of fulfilment has no
    // divisor here.
    inst.executa("INSERT INTO PPA_METAS_EXEC (CODMETA, INDICEJUN) VALUES (2, 3)");

    // The actions of the fichas, of the plan and of the restos: fichas 6 to
    // 11 stand under program 0009, which has no register; the initial
    // budget; the plan's goals of its actions and their realisation; a
    // resto of 2022 of an action without a ficha (0003 2003).
    for (const auto& [f, a] :
         std::vector<std::pair<int, const char*>>{{1, "2001"}, {2, "1001"}, {3, "2002"}})
        inst.executa("UPDATE DESDIS SET PROJATIV = ? WHERE FICHA = ?",
                     {QString::fromLatin1(a), std::int64_t{f}});
    // Must run before ficha 8001 is inserted further down. That ficha also satisfies FICHA >= 6
    // and would otherwise be given program 0009.
    inst.executa("UPDATE DESDIS SET PROGRAMA = '0009', PROJATIV = '2009' WHERE FICHA >= 6");
    const QString projativ = QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, "
                                            "INDICADOR, UNIDADE) VALUES (?, ?, ?, ?, ?)");
    inst.executa(projativ, {"2001", "ATENCAO BASICA", "2", "CONSULTAS", "UNIDADE"});
    inst.executa(projativ, {"1001", "CONSTRUCAO DE HOSPITAL", "1", "LEITOS", "UNIDADE"});
    inst.executa(projativ, {"2002", "MANUTENCAO DE VIAS", "2", Value(), Value()});
    inst.executa(projativ, {"2003", "ACAO DE RESTOS", "3", Value(), Value()});
    // Only program 0001 gets a justification; the other three keep it null.
    inst.executa("UPDATE PPA_PROGRAMA SET JUSTIF = 'CUIDAR DA SAUDE DE TODOS' WHERE CODPROG = 1");
    // Inside the loop acao is the action's number and hides the SQL text of the same name above. A
    // nullptr goal is stored as null rather than passed to din, which needs a literal: actions 3
    // and 4 have no goals.
    for (const auto& [acao, p, ini, fim] :
         std::vector<std::tuple<int, const char*, const char*, const char*>>{
             {1, "2001", "100", "120"},
             {2, "1001", "10", "12"},
             {3, "2004", nullptr, nullptr},
             {4, "2002", nullptr, nullptr}})
        inst.executa("UPDATE PPA_ACOES SET PROJATIV = ?, META1_INICIAL = ?, META1_FINAL = ? "
                     "WHERE CODACAO = ?",
                     {QString::fromLatin1(p), ini ? din(ini) : Value(), fim ? din(fim) : Value(),
                      std::int64_t{acao}});
    // Action 1 has realised 80 in December, against its goals of 100 and 120. Action 2 has goals
    // but no execution row.
    inst.executa("INSERT INTO PPA_ACOES_EXEC (CODACAO, INDICEDEZ) VALUES (1, 80)");
    // Ficha 1 has 900 here and 1000 in DESDIS, while fichas 2 and 3 agree in both tables. Ficha 1
    // is thus the row that shows which of the two a statement read.
    for (const auto& [f, v] :
         std::vector<std::pair<int, const char*>>{{1, "900"}, {2, "500"}, {3, "250.50"}})
        inst.executa("INSERT INTO DESORC (FICHA, DOTAC) VALUES (?, ?)", {std::int64_t{f}, din(v)});
    inst.executa("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT, CATEC_ANT, "
                 "CFPRO_ANT, ESFERA_ANT) VALUES (13, 5, '2022-03-01', 30, '010101', "
                 "'3.3.90.30.00', '10.301.0003.2003', '10')");

    // Names of the powers and organs, the functional code of ficha 1, the
    // account commitment 1 debits (being liquidated) and the charts'
    // titles of the restos account.
    inst.executa("INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'PODER EXECUTIVO')");
    inst.executa("INSERT INTO TABPODER (PODER, NOME) VALUES ('02', 'PODER LEGISLATIVO')");
    inst.executa("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '01', 'GABINETE')");
    inst.executa("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '02', 'CAMARA')");
    inst.executa("UPDATE DESDIS SET CFPRO = '10.301.0001.2001' WHERE FICHA = 1");
    inst.executa("UPDATE DESPES SET BALCO_DEBITO = '213110000' WHERE PKEMP = 1");
    // The two charts write the same account differently: six digits here, nine in CONPLA_KOVA,
    // where the row also belongs to an entity. Fichas 4 and 5 hold the nine-digit form, so this
    // chart matches them only by the leading digits.
    inst.executa("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('321100', 'RESTOS A PAGAR')");
    inst.executa("INSERT INTO CONPLA_KOVA (EMPRESA, BALCO, TITCO) VALUES (1, '321100000', "
                 "'RESTOS PROCESSADOS')");

    // The bidding texts of the commitments (8 has none) and the amounts of
    // the two previous exercises typed in per unit and modality: two rows of
    // the same unit, modality and year under two entities, one of a modality
    // the quadro does not print.
    for (const auto& [e, l] :
         std::vector<std::pair<int, const char*>>{{1, "CONVITE 1/2023"},
                                                  {2, "PREGÃO 5/2023"},
                                                  {3, "CONCORRÊNCIA 2/2023"},
                                                  {7, "DISPENSA 3/2023"},
                                                  {9, "CONVITE 4/2023"},
                                                  {11, "TOMADA DE PREÇOS 6/2023"}})
        inst.executa("UPDATE DESPES SET LICIT = ? WHERE PKEMP = ?",
                     {QString::fromUtf8(l), std::int64_t{e}});
    // For 2022, unit 01.01.01 and 01A the rows of the two entities add up to 222 + 111 = 333
    // liquidated and 200 + 100 = 300 paid. Entity 1 alone has 111 and 100, and its row for 2021
    // has 50 and 40, so mixing up entity or year gives a different figure.
    const QString modalidade = QStringLiteral(
        "INSERT INTO VELTA_DESP_MOD (EMPRESA, EXERCICIO, PODER, ORGAO, UNIDADE, SEQUENCIA, "
        "VALORLIQ, VALORPAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& [emp, ex, p, o, u, seq, liq, pag] :
         std::vector<std::tuple<int, const char*, const char*, const char*, const char*,
                                const char*, const char*, const char*>>{
             {2, "2022", "01", "01", "01", "01A", "222", "200"},
             {1, "2022", "01", "01", "01", "01A", "111", "100"},
             {1, "2021", "01", "01", "01", "01A", "50", "40"},
             {1, "2022", "01", "01", "01", "01C", "999", "999"},
             {1, "2022", "02", "02", "01", "04K", "70", "70"}})
        inst.executa(modalidade,
                     {std::int64_t{emp}, QString::fromLatin1(ex), QString::fromLatin1(p),
                      QString::fromLatin1(o), QString::fromLatin1(u), QString::fromLatin1(seq),
                      din(liq), din(pag)});

    // Restos of earlier exercises on the suite's restos fichas (8000 to
    // 8999): one partly paid, one wholly cancelled; the commitments'
    // numbers, creditors and funding sources.
    inst.executa("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, RPROC, FONGRUPO, "
                 "FONCODIGO) VALUES (8001, 1, '010101', 'S', '321100000', 'S', '1', '500')");
    // With the 200 paid in February 2023 below, 300 of the 500 remains open.
    inst.executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA, CODLO_ANT, "
                 "CFPRO_ANT, CODIF) VALUES (14, '0014/2022', 8001, '2022-08-01', 500, 0, "
                 "'010101', '10.301.0003.2003', 1)");
    // Wholly cancelled, 300 - 300 = 0, so nothing of it is left to carry or pay.
    inst.executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA, CODLO_ANT, "
                 "CFPRO_ANT, CODIF) VALUES (15, '0015/2022', 8001, '2022-09-01', 300, 300, "
                 "'010101', '10.301.0003.2003', 1)");
    inst.executa(parcela,
                 {std::int64_t{14}, data(2023, 2, 1), din("200"), data(2023, 2, 10), din("200")});
    inst.executa("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR UM')");
    inst.executa("UPDATE DESPES SET CODIF = 1, PRODU = 'MATERIAL DE CONSUMO' WHERE PKEMP = 1");
    // The number is padded with zeros to four digits: 7 becomes 0007/2023. Commitments not in the
    // list, such as 3 and 11, keep NEMPG null.
    for (int e : {1, 2, 7, 8, 9})
        inst.executa("UPDATE DESPES SET NEMPG = ? WHERE PKEMP = ?",
                     {QStringLiteral("%1/2023").arg(e, 4, 10, QLatin1Char('0')), std::int64_t{e}});
    inst.executa("UPDATE DESDIS SET FONGRUPO = '1', FONCODIGO = '001' WHERE FICHA = 1");

    // the payment shares of the payments above (commitment 7 has one of its own)
    const QString rateio = QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (?, ?, ?, ?)");
    // Numbers the share rows 1 to 5, raised before each insert.
    int id = 0;
    // For commitments 1, 3, 10 and 11 date and amount repeat the payment in DESSUB, so both
    // sources must be changed together. Commitment 7 has 500 here and no payment there, which
    // makes the two sources differ. The payments of 4, 5 and 14 get no row here.
    for (const auto& [e, d, v] :
         std::vector<std::tuple<int, QDate, const char*>>{{1, QDate(2023, 3, 20), "250"},
                                                          {3, QDate(2023, 5, 15), "300"},
                                                          {7, QDate(2023, 4, 20), "500"},
                                                          {10, QDate(2023, 6, 4), "20"},
                                                          {11, QDate(2023, 7, 6), "40"}})
        inst.executa(rateio, {std::int64_t{++id}, std::int64_t{e}, Value(d), din(v)});
}

// Compares rows by position, so the order of the statement is checked too. Only the fields named
// in an expected row are looked at; others may hold anything. The function returns void because
// ASSERT_EQ needs that to be able to leave it.
void confereLinhas(const std::vector<LinhaQuadro>& linhas,
                   const std::vector<LinhaEsperada>& esperadas)
{
    // Has to stop here on a mismatch, since the loop indexes both vectors with the same i. It ends
    // this function only; the caller carries on.
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (std::size_t i = 0; i < linhas.size(); ++i)
        for (const auto& [campo, esperado] : esperadas[i]) {
            const Value v = linhas[i].campos.value(campo);
            const QString e = QString::fromUtf8(esperado);
            // An empty expectation means the field must be null, not blank text. A Currency value
            // is compared as an amount, and everything else as text. The actual text is trimmed
            // first but the expected one is not, so write expectations without outer spaces.
            if (e.isEmpty())
                EXPECT_TRUE(v.isNull()) << i << " " << campo.toStdString();
            else if (v.holds<Currency>())
                EXPECT_EQ(v.toCurrency(), *Currency::parse(e)) << i << " " << campo.toStdString();
            else
                EXPECT_EQ(v.toString().trimmed().toStdString(), esperado)
                    << i << " " << campo.toStdString();
        }
}

// The year and both filters are set between creation and Abre, so that they are in place when the
// statement is opened; Linhas is read afterwards. The year is fixed at 2023, the exercise the
// fixture fills in.
void confereQuadro(Tdm& dm, const CasoQuadro& caso)
{
    auto q = caso.cria(dm);
    q->Ano = QStringLiteral("2023");
    q->Entidade = QLatin1String(caso.entidade);
    q->Secretaria = QLatin1String(caso.secretaria);
    q->Abre();
    confereLinhas(q->Linhas(), caso.linhas);
}

void confereImpresso(Tdm& dm, const QString& pasta, const ImpressoQuadro& impresso)
{
    auto q = impresso.cria(dm);
    q->Ano = QStringLiteral("2023");
    // Plain concatenation: pasta must already end with a separator.
    q->ArquivoSaida = pasta + QLatin1String(impresso.arquivo);
    q->Imprime();
    // The copy is taken before any check, so a print that fails them can still be looked at.
    guardaAmostra(q->ArquivoSaida);
    confereLegivel(q->ArquivoSaida);
    const QString texto = pdf::text(q->ArquivoSaida);
    // Each missing text is reported separately with the name of the print, instead of stopping at
    // the first.
    for (const char* t : impresso.textos)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << impresso.arquivo << ": " << t;
    // Guards against a print that has the expected headings but shows the text for a statement
    // without rows.
    EXPECT_FALSE(texto.contains(kQuadroSemLinhas)) << impresso.arquivo;
}

// googletest uses the result as part of the test's name, so each nome must be unique within its
// suite, not empty, and made of ASCII letters and digits.
std::string nomeDoCaso(const ::testing::TestParamInfo<CasoQuadro>& info)
{
    return info.param.nome;
}

// Does nothing unless VELTA_CAPTURA names a folder. Samples are stored under their bare file name,
// so two prints of the same name replace one another.
void guardaAmostra(const QString& arquivo)
{
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA");
    if (pasta.isEmpty())
        return;
    const QString destino = QDir(pasta).filePath(QFileInfo(arquivo).fileName());
    // QFile::copy refuses to overwrite, so without this a sample from an earlier run would stay in
    // place.
    QFile::remove(destino);
    QFile::copy(arquivo, destino);
}

// Looks for two signs of clashing text: figures glued together inside one extracted word, and
// words whose boxes overlap. The first is needed because text printed without a gap can come out
// as a single word, with no second box to compare. "Total1.234,56" matches the first alternative
// and "10,00250,00" the second, while "1.234,56" matches neither. A figure with three decimals
// such as "2,500" is reported as well.
QStringList palavrasSobrepostas(const QString& arquivo)
{
    // a figure with a letter or another figure glued to it
    static const QRegularExpression colada(
        QStringLiteral("\\p{L}-?\\d{1,3}(\\.\\d{3})*,\\d{2}|\\d,\\d{2}[\\p{L}\\d]"));
    QStringList sobrepostas;
    // Pages count from 1 in the PDF helpers, and the same number opens each message.
    for (int pagina = 1; pagina <= pdf::pageCount(arquivo); ++pagina) {
        const std::vector<pdf::Word> palavras = pdf::words(arquivo, pagina);
        const QString onde = QString::number(pagina) + QStringLiteral(": ");
        for (std::size_t i = 0; i < palavras.size(); ++i) {
            if (palavras[i].text.contains(colada))
                sobrepostas << onde + palavras[i].text;
            // a fifth of a point of tolerance: neighbours on one line touch
            const QRectF caixa = palavras[i].box.adjusted(0.2, 0.2, -0.2, -0.2);
            // Starting at i + 1 reports each pair once and never compares a word with itself. Only
            // the first box is shrunk: if it ends at 30.0, a neighbour starting at 29.9 passes
            // because the shrunk edge is 29.8, while one starting at 29.7 is reported.
            for (std::size_t j = i + 1; j < palavras.size(); ++j)
                if (caixa.intersects(palavras[j].box))
                    sobrepostas << onde + palavras[i].text + QStringLiteral(" / ") +
                                       palavras[j].text;
        }
    }
    return sobrepostas;
}

void confereLegivel(const QString& arquivo)
{
    // Without this a file with no pages would pass, since the search for overlaps would find
    // nothing in it.
    ASSERT_GT(pdf::pageCount(arquivo), 0) << arquivo.toStdString();
    const QStringList sobrepostas = palavrasSobrepostas(arquivo);
    EXPECT_TRUE(sobrepostas.isEmpty()) << QFileInfo(arquivo).fileName().toStdString() << "\n"
                                       << sobrepostas.join(QLatin1Char('\n')).toStdString();
}

// Travel allowances over the fixture exercise: allowance fichas (element
// 14) in both units and one of another element; commitments with an
// allowance detail and their returns; commitments whose liquidations carry
// the allowances; advance requests settled by liquidations.
void preencheDiarias(Instalacao& inst)
{
    // Needs the units and creditor 1 from preencheExercicio, and must run after it: that
    // function's UPDATE for FICHA >= 6 would otherwise also change fichas 20 to 22. Fichas from
    // 20, commitments from 101 and creditor 2 keep clear of the keys used there.
    const QString ficha = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CATEC, ELEMENTO, DOTAC, EXTRA, BALCO) VALUES "
        "(?, ?, ?, ?, ?, 1000, 'N', '331900000')");
    inst.executa(ficha, {std::int64_t{20}, std::int64_t{1}, "010101", "3.3.90.14.00", "14"});
    inst.executa(ficha, {std::int64_t{21}, std::int64_t{2}, "020201", "3.3.90.14.00", "14"});
    inst.executa(ficha, {std::int64_t{22}, std::int64_t{1}, "010101", "3.3.90.30.00", "30"});
    inst.executa("INSERT INTO DESFOR (CODIF, NOME) VALUES (2, 'MARIA SOUZA')");

    const QString empenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, CATEC_ANT, "
        "PKEMPA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Takes the nullable columns as Value so that a call can pass null for them, and derives NEMPG
    // from the key: 101 becomes 0101/2023.
    const auto emp = [&](int pkemp, int f, Value codif, QDate d, const char* v, const char* tpem,
                         Value catec, Value catecAnt, Value pkempa) {
        inst.executa(empenho, {std::int64_t{pkemp},
                               QStringLiteral("%1/2023").arg(pkemp, 4, 10, QLatin1Char('0')),
                               std::int64_t{f}, codif, Value(d), din(v), QString::fromLatin1(tpem),
                               catec, catecAnt, pkempa});
    };
    const Value nada;
    const Value um{std::int64_t{1}};
    const Value diarias = QStringLiteral("3.3.90.14.00");
    // with a detail; two returns and a cancellation of 101
    emp(101, 20, um, QDate(2023, 3, 1), "300", "OR", diarias, nada, nada);
    // PKEMPA ties each of these three rows to commitment 101. The two returns leave 300 - 50 - 20
    // = 230 and the cancellation, told apart by its TPEM, takes that to 225.
    emp(102, 20, um, QDate(2023, 3, 20), "-50", "DA", diarias, nada, Value(std::int64_t{101}));
    emp(103, 20, um, QDate(2023, 3, 21), "-20", "DA", diarias, nada, Value(std::int64_t{101}));
    emp(112, 20, um, QDate(2023, 3, 22), "-5", "AN", diarias, nada, Value(std::int64_t{101}));
    emp(104, 21, Value(std::int64_t{2}), QDate(2023, 2, 1), "180", "OR", diarias, nada, nada);
    // The row for 104 has an empty NOMESERV, not a null one, and a purpose of 299 characters (15
    // times 20, less the trimmed space), long enough to try how a print deals with text that does
    // not fit a line.
    const QString detalhe = QStringLiteral(
        "INSERT INTO DESPESAD (PKEMP, NOMESERV, MATRICULA, DATASAI, DATACHE, MOTIVO, DESTINO, "
        "QTDDIARIAS, DTPRESTACAO, TOTALPRESTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    inst.executa(detalhe, {std::int64_t{101}, "JOAO DA SILVA", "123", data(2023, 3, 5),
                           data(2023, 3, 7), "CURSO DE CAPACITACAO", "SALVADOR-BA", din("2.5"),
                           data(2023, 3, 10), din("250")});
    // no servant's name: the creditor's
    inst.executa(detalhe, {std::int64_t{104}, "", "456", data(2023, 2, 2), data(2023, 2, 3),
                           QStringLiteral("VISITA TECNICA ").repeated(20).trimmed(), "BRASILIA-DF",
                           din("1"), data(2023, 2, 6), din("180")});

    // allowances per liquidation: 105 has two, and a sub-commitment not
    // liquidated; 107 is of another nature, 108 an estimate
    emp(105, 20, um, QDate(2023, 4, 1), "400", "OR", diarias, nada, nada);
    emp(107, 22, um, QDate(2023, 4, 2), "90", "OR", Value(QStringLiteral("3.3.90.30.00")), nada,
        nada);
    emp(108, 20, um, QDate(2023, 4, 3), "60", "ES", diarias, nada, nada);
    const QString parcela = QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, IDSOLIC) VALUES (?, ?, ?, ?, ?)");
    // Two liquidations of 200 make up the 400 committed in 105, each with its own allowance in
    // BRISO_DIARIA, so the commitment must appear once per liquidation and not once overall.
    inst.executa(parcela,
                 {std::int64_t{105}, std::int64_t{1}, data(2023, 4, 10), din("200"), nada});
    inst.executa(parcela,
                 {std::int64_t{105}, std::int64_t{2}, data(2023, 5, 10), din("200"), nada});
    // Neither date nor amount: this sub-commitment exists but is not liquidated, and the allowance
    // attached to it below is named accordingly.
    inst.executa(parcela, {std::int64_t{105}, std::int64_t{3}, nada, nada, nada});
    inst.executa(parcela, {std::int64_t{107}, std::int64_t{1}, data(2023, 4, 10), din("90"), nada});
    inst.executa(parcela, {std::int64_t{108}, std::int64_t{1}, data(2023, 4, 10), din("60"), nada});
    const QString briso = QStringLiteral(
        "INSERT INTO BRISO_DIARIA (ID, PKEMP, NUMSUB, NOME, MATRICULA, DT_SAIDA, DT_CHEGADA, "
        "MOTIVO, CIDADE, QTD, DT_EMISSAO, VLR_TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int id = 0;
    // PKEMP and NUMSUB link each allowance to its liquidation. The names of the last three rows
    // say why each is a special case, which makes a row that slips into a result easy to
    // recognise. The nullptr name is stored as null. Return and issue dates follow from the
    // departure: 1 April gives 2 and 4 April.
    for (const auto& [pkemp, numsub, nome, saida] :
         std::vector<std::tuple<int, int, const char*, QDate>>{
             {105, 1, "PEDRO ALVES", {2023, 4, 1}},
             {105, 2, nullptr, {2023, 5, 1}},
             {105, 3, "NAO LIQUIDADO", {2023, 5, 2}},
             {107, 1, "OUTRA NATUREZA", {2023, 4, 2}},
             {108, 1, "ESTIMATIVA", {2023, 4, 3}}})
        inst.executa(briso, {std::int64_t{++id}, std::int64_t{pkemp}, std::int64_t{numsub},
                             nome ? Value(QString::fromLatin1(nome)) : nada, "789", Value(saida),
                             Value(saida.addDays(1)), "AUDIENCIA", "RECIFE", din("1.5"),
                             Value(saida.addDays(3)), din("200")});

    // advance requests: 1 with two trips and two expenses, settled by two
    // liquidations of 109; 2 with no trip, expense or purpose (commitment
    // 110 of the other unit); 3 on a ficha of another element; 4 on the
    // same ficha with the allowance element in the commitment's former
    // classification
    emp(109, 20, um, QDate(2023, 6, 1), "250", "OR", nada, nada, nada);
    emp(110, 21, Value(std::int64_t{2}), QDate(2023, 8, 1), "75", "OR", nada, nada, nada);
    // CATEC is null and CATEC_ANT holds the allowance nature, although ficha 22 is of element 30.
    // Commitment 113 below is on the same ficha without it, so the pair differs in this one
    // respect.
    emp(111, 22, um, QDate(2023, 7, 1), "40", "OR", nada, Value(QStringLiteral("3.3.90.14.00")),
        nada);
    emp(113, 22, um, QDate(2023, 7, 2), "30", "OR", nada, nada, nada);
    const QString pedido =
        QStringLiteral("INSERT INTO ADIANT_SOLICITACAO (IDSOLIC, "
                       "MATRICULAFOLHA, DATASOLIC, FINALIDADE) VALUES (?, ?, ?, ?)");
    inst.executa(pedido, {std::int64_t{1}, "555", data(2023, 6, 1), "REUNIAO NA CAPITAL"});
    inst.executa(pedido, {std::int64_t{2}, "666", data(2023, 8, 1), nada});
    inst.executa(pedido, {std::int64_t{3}, "777", data(2023, 7, 2), "OUTRO ELEMENTO"});
    inst.executa(pedido, {std::int64_t{4}, "888", data(2023, 7, 1), "ELEMENTO ANTERIOR"});
    // Trip 1 leaves on 7 June and trip 2 on 5 June, so the order of the keys is the reverse of the
    // order in time. Taken together the trips run from 5 to 9 June.
    const QString viagem = QStringLiteral(
        "INSERT INTO ADIANT_SOLIC_VIAGEM (IDVIAGEM, IDSOLIC, DTSAIDA, DTCHEGADA, DESTINO, "
        "UFDESTINO) VALUES (?, ?, ?, ?, ?, ?)");
    inst.executa(viagem, {std::int64_t{1}, std::int64_t{1}, data(2023, 6, 7), data(2023, 6, 9),
                          "NATAL", "RN"});
    inst.executa(viagem, {std::int64_t{2}, std::int64_t{1}, data(2023, 6, 5), data(2023, 6, 6),
                          "RECIFE", "PE"});
    // For request 1 the amounts add up to 100 + 150 = 250, the value of commitment 109.
    // Multiplying by QUANT would give 100 + 225 = 325 instead.
    const QString despesa = QStringLiteral("INSERT INTO ADIANT_SOLIC_DESPESA (IDDESPESA, IDSOLIC, "
                                           "VLRLIBER, QUANT) VALUES (?, ?, ?, ?)");
    inst.executa(despesa, {std::int64_t{1}, std::int64_t{1}, din("100"), din("1")});
    inst.executa(despesa, {std::int64_t{2}, std::int64_t{1}, din("150"), din("1.5")});
    inst.executa(despesa, {std::int64_t{3}, std::int64_t{3}, din("30"), din("1")});
    inst.executa(despesa, {std::int64_t{4}, std::int64_t{4}, din("40"), din("1")});
    // Request 1 is named by two liquidations. Joining it directly with its two trips and two
    // liquidations would repeat each expense four times and turn 250 into 1000.
    for (const auto& [pkemp, numsub, solic] : std::vector<std::tuple<int, int, int>>{
             {109, 1, 1}, {109, 2, 1}, {110, 1, 2}, {113, 1, 3}, {111, 1, 4}})
        inst.executa(parcela, {std::int64_t{pkemp}, std::int64_t{numsub}, data(2023, 9, 1),
                               din("10"), std::int64_t{solic}});
}

// Creates the database of 2022 from the same schema script, at the place below the installation's
// base folder where that year's file is kept. Call it once per installation, since the copy fails
// when the file is already there.
void bancoAnterior(Instalacao& inst)
{
    const QString arquivo = inst.base() + QStringLiteral("ARQ2022/KOVA2022.FDB");
    // QFile::copy does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const TestDatabase modelo = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
    ASSERT_TRUE(QFile::copy(modelo.filePath(), arquivo));
    // The copy takes over the permissions of the model file, and the inserts below need it to be
    // writable.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    db::Connection c(TestDatabase::paramsFor(arquivo, DbTarget::Embedded));
    c.open();
    db::Transaction t(c);
    // Ficha 1 comes to 900 + 50 = 950 with the alteration below. Ficha 2 has no program, so its
    // 5000 would stand out at once in any total by program that wrongly took it in.
    t.execute("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROGRAMA, DOTAC, EXTRA, ESFERA) "
              "VALUES (1, 1, '010101', '0001', 900, 'N', '10')");
    t.execute("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROGRAMA, DOTAC, EXTRA, ESFERA) "
              "VALUES (2, 1, '010101', NULL, 5000, 'N', '10')");
    t.execute("INSERT INTO DESALD (NLANC, FICHA, VALOR) VALUES (1, 1, 50)");
    // the goals of 2022: program 0001's realised 200, and a goal of a
    // program the plan no longer has
    t.execute("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, INDICEF) VALUES (1, 1, "
              "'CONSULTAS REALIZADAS', 900)");
    // Goal 1 has the same key and description in both years, with 200 realised here against 150 in
    // 2023. Goal 3 exists only here, and its CODPROG 9 is not among the plan programs 1 to 4 of
    // the current exercise.
    t.execute("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, INDICEF) VALUES (3, 9, "
              "'META EXTINTA', 10)");
    t.execute("INSERT INTO PPA_METAS_EXEC (CODMETA, INDICEMAR) VALUES (1, 200)");
    t.execute("INSERT INTO PPA_METAS_EXEC (CODMETA, INDICEMAR) VALUES (3, 7)");
    // The rows become visible to other connections only with this commit.
    t.commit();
}

} // namespace velta::test
