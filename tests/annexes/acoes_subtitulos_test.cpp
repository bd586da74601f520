/*
 * Checks the board of actions split by subtitle, TdmAcoesOFSS_Sub, from three sides: its rows
 * against figures worked out by hand, its sums against TdmAcoesOFSS, and the text of its printed
 * PDF. comSubtitulos gives the shared exercise its subtitles, and both fixtures run it before each
 * test, so the expected rows hold for the exercise as changed here. A change to those statements
 * has to be carried into the LinhaEsperada constants, the row lists in kCasos and the block counts
 * of the print test.
 */
#include "annexes/quadro_acoes.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace velta::test {
namespace {

// The fixture exercise with subtitles: ficha 1 is subtitle 0001 of the
// action 0001 2001 in unit 010101; a second ficha of that action, subtitle
// 0002, with a change of its own (40), a commitment of 90 liquidated 60 and
// paid 30, and a resto of 2022 of 45 kept under subtitle 0002 (15
// liquidated in the year); ficha 3 of the other entity is subtitle 0005.
// The older restos of the action have no subtitle.
void comSubtitulos(Instalacao& inst)
{
    // These two fichas must already be in the exercise: an UPDATE that finds no row changes
    // nothing and raises no error, and the tests would then fail far from the cause.
    inst.executa("UPDATE DESDIS SET ACAO = '0001' WHERE FICHA = 1");
    inst.executa("UPDATE DESDIS SET ACAO = '0005' WHERE FICHA = 3");
    // Same unit, program and action as ficha 1; ACAO is what sets the two apart, so the board has
    // to split them into two rows.
    inst.executa("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROGRAMA, PROJATIV, ACAO, DOTAC, "
                 "EXTRA, ESFERA, BALCO) VALUES (12, 1, '010101', '0001', '2001', '0002', 300, "
                 "'N', '20', '331900000')");
    inst.executa("INSERT INTO DESORC (FICHA, DOTAC) VALUES (12, 300)");
    // Brings ficha 12 from 300 to 340, while VLR_DOT_INICIAL stays at 300.
    inst.executa("INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (7, 12, '2023-04-01', "
                 "40)");
    // Of the 90 committed, 60 are liquidated and 30 paid by the next insert, which leaves 60 - 30
    // = 30 processed and 90 - 60 = 30 not processed at the end of the year.
    inst.executa("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (16, 12, '2023-05-01', "
                 "90)");
    inst.executa("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, DTPAG, VAPAG) VALUES (16, 1, "
                 "'2023-05-10', 60, '2023-05-20', 30)");
    // The commitment date in 2022 makes this a resto in the 2023 board. Its last three groups in
    // CFPRO_ANT, 0001.2001.0002, are the program, action and subtitle of the row where its 45 are
    // expected.
    inst.executa("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CFPRO_ANT, ESFERA_ANT, "
                 "CODLO_ANT) VALUES (17, 5, '2022-04-01', 45, '10.301.0001.2001.0002', '10', "
                 "'010101')");
    // Liquidated in 2023 with no payment, so 15 shows in VLR_LIQ_RESTO, and the position of 45 is
    // left as it was.
    inst.executa("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ) VALUES (17, 1, '2023-02-01', "
                 "15)");
}

// For the tests that run once and set their own filters. The parametrized cases need a fixture
// built on TestWithParam, hence the twin class below with the same steps.
class SubtitulosDoExercicio : public ExercicioDeTeste<>
{
protected:
    void SetUp() override
    {
        // The base goes first, because comSubtitulos changes rows of the exercise and adds others
        // beside them.
        ExercicioDeTeste<>::SetUp();
        comSubtitulos(instalacao);
    }
};
class SubtitulosPorFiltro : public ExercicioDeTeste<::testing::TestWithParam<CasoQuadro>>
{
protected:
    void SetUp() override
    {
        ExercicioDeTeste<::testing::TestWithParam<CasoQuadro>>::SetUp();
        comSubtitulos(instalacao);
    }
};

// The rows worked out by hand; a figure not named is zero. The plan's
// action and the restos without a subtitle stand under 0000.
const LinhaEsperada kAtencaoSemSubtitulo = {{"PROGRAMA", "0001"},
                                            {"PROJATIV", "2001"},
                                            {"CODLO", "010101"},
                                            {"ACAO", "0000"},
                                            {"TIPO", "Atividade"},
                                            {"NOMEPROJATIV", "ATENCAO BASICA"},
                                            {"INICIATIVA", "CUIDAR DA SAUDE DE TODOS"},
                                            {"VLR_DOT_INICIAL", "0"},
                                            {"VLR_DOT_FINAL", "0"},
                                            {"VLR_EMP_OFSS", "0"},
                                            {"VLR_INSCR_PROC", "0"},
                                            {"VLR_POS_RESTO", "120"},
                                            {"VLR_LIQ_RESTO", "40"},
                                            {"VLR_CANC_RESTO", "20"},
                                            {"INDICADOR", "CONSULTAS"},
                                            {"META_PREVISTA", "100"},
                                            {"META_REPROGRAMADA", "120"},
                                            {"META_REALIZADA", "80"}};
// 1000 + 100 - 30: the change of 40 belongs to subtitle 0002 alone
const LinhaEsperada kAtencao0001 = {
    {"PROGRAMA", "0001"},      {"PROJATIV", "2001"},       {"CODLO", "010101"},
    {"ACAO", "0001"},          {"VLR_DOT_INICIAL", "900"}, {"VLR_DOT_FINAL", "1070"},
    {"VLR_EMP_OFSS", "600"},   {"VLR_LIQ_OFSS", "400"},    {"VLR_PAG_OFSS", "250"},
    {"VLR_INSCR_PROC", "150"}, {"VLR_INSCR_NPROC", "200"}, {"VLR_POS_RESTO", "0"},
    {"META_PREVISTA", "100"},  {"META_REALIZADA", "80"}};
// The goals 100 and 120 are those of the whole action, repeated here and not shared out among its
// subtitles. The resto of 45 joins this row although the commitment stands on ficha 5, not on
// ficha 12.
const LinhaEsperada kAtencao0002 = {{"PROGRAMA", "0001"},       {"PROJATIV", "2001"},
                                    {"CODLO", "010101"},        {"ACAO", "0002"},
                                    {"VLR_DOT_INICIAL", "300"}, {"VLR_DOT_FINAL", "340"},
                                    {"VLR_EMP_OFSS", "90"},     {"VLR_LIQ_OFSS", "60"},
                                    {"VLR_PAG_OFSS", "30"},     {"VLR_INSCR_PROC", "30"},
                                    {"VLR_INSCR_NPROC", "30"},  {"VLR_POS_RESTO", "45"},
                                    {"VLR_LIQ_RESTO", "15"},    {"VLR_CANC_RESTO", "0"},
                                    {"META_PREVISTA", "100"},   {"META_REPROGRAMADA", "120"}};
// The plan's own row stays even though ficha 3 has moved to subtitle 0005: it keeps the goals,
// here none, while the money is all in kVias0005.
const LinhaEsperada kViasDoPlano = {{"PROGRAMA", "0002"},        {"ACAO", "0000"},
                                    {"CODLO", "020201"},         {"VLR_DOT_FINAL", "0"},
                                    {"INDICADOR", "NÃO POSSUI"}, {"UNIDADE", "NÃO POSSUI"},
                                    {"META_PREVISTA", "0"}};
// Nothing is paid, so all of the 200 liquidated counts as processed, and 200 - 200 leaves nothing
// not processed.
const LinhaEsperada kVias0005 = {
    {"PROGRAMA", "0002"},      {"PROJATIV", "2002"},         {"CODLO", "020201"},
    {"ACAO", "0005"},          {"VLR_DOT_INICIAL", "250.5"}, {"VLR_DOT_FINAL", "260.5"},
    {"VLR_EMP_OFSS", "200"},   {"VLR_LIQ_OFSS", "200"},      {"VLR_PAG_OFSS", "0"},
    {"VLR_INSCR_PROC", "200"}, {"VLR_INSCR_NPROC", "0"}};
// A row that exists through its restos alone. It and the next one share the program but not CODLO,
// so their 30 and 70 must not be merged into 100.
const LinhaEsperada kRestos010101 = {{"PROGRAMA", "0003"},
                                     {"CODLO", "010101"},
                                     {"ACAO", "0000"},
                                     {"TIPO", "Operação Especial"},
                                     {"VLR_POS_RESTO", "30"}};
const LinhaEsperada kRestos020100 = {
    {"PROGRAMA", "0003"}, {"CODLO", "020100"}, {"ACAO", "0000"}, {"VLR_POS_RESTO", "70"}};
// No money at all: being in the plan is enough for an action to get a row.
const LinhaEsperada kSoPlano = {{"PROGRAMA", "0004"}, {"ACAO", "0000"}, {"VLR_DOT_FINAL", "0"}};
// Subtitle 0000 is not just for the plan and the restos: this row has budget and commitments of
// the year. The missing program name must come out empty and not drop the row.
const LinhaEsperada kSemPrograma010101 = {{"PROGRAMA", "0009"},
                                          {"NOMEPROGRAMA", ""},
                                          {"CODLO", "010101"},
                                          {"ACAO", "0000"},
                                          {"VLR_DOT_FINAL", "900000250"},
                                          {"VLR_EMP_OFSS", "900000170"},
                                          {"VLR_INSCR_NPROC", "899999140"}};
const LinhaEsperada kSemPrograma020201 = {{"PROGRAMA", "0009"},
                                          {"CODLO", "020201"},
                                          {"ACAO", "0000"},
                                          {"VLR_DOT_FINAL", "100"},
                                          {"VLR_PAG_OFSS", "40"}};

// Entity 00 and unit 000000 leave the choice open. The seven rows of entity 1 and the three of
// entity 2 make up the ten of the consolidated case, so a new row belongs in that list and in
// those of its entity and its unit. The last case sets both filters at once: the rows of entity 2
// are all in unit 020201, so none is left for 010101.
const CasoQuadro kCasos[] = {
    {"consolidado",
     &cria<TdmAcoesOFSS_Sub>,
     "00",
     "000000",
     {kAtencaoSemSubtitulo, kAtencao0001, kAtencao0002, kViasDoPlano, kVias0005, kRestos010101,
      kRestos020100, kSoPlano, kSemPrograma010101, kSemPrograma020201}},
    {"entidade_1",
     &cria<TdmAcoesOFSS_Sub>,
     "01",
     "000000",
     {kAtencaoSemSubtitulo, kAtencao0001, kAtencao0002, kRestos010101, kRestos020100, kSoPlano,
      kSemPrograma010101}},
    {"entidade_2",
     &cria<TdmAcoesOFSS_Sub>,
     "02",
     "000000",
     {kViasDoPlano, kVias0005, kSemPrograma020201}},
    // restos go by the unit of the ficha they stand on
    {"unidade_010101",
     &cria<TdmAcoesOFSS_Sub>,
     "00",
     "010101",
     {kAtencaoSemSubtitulo, kAtencao0001, kAtencao0002, kRestos010101, kRestos020100, kSoPlano,
      kSemPrograma010101}},
    {"unidade_020201",
     &cria<TdmAcoesOFSS_Sub>,
     "00",
     "020201",
     {kViasDoPlano, kVias0005, kSemPrograma020201}},
    {"entidade_2_unidade_010101", &cria<TdmAcoesOFSS_Sub>, "02", "010101", {}},
};

// Runs once per entry of kCasos; the entry brings the board to create, the two filters and the
// rows to expect.
TEST_P(SubtitulosPorFiltro, SubtitlesAndFiguresMatchTheExercise)
{
    confereQuadro(*dm, GetParam());
}

// The test names come from nomeDoCaso. gtest accepts only letters, digits and underscores in them
// and refuses two alike, which limits how a new case can be called.
INSTANTIATE_TEST_SUITE_P(Filtros, SubtitulosPorFiltro, ::testing::ValuesIn(kCasos), nomeDoCaso);

// Each action's subtitles add up to that action in QUADRO 1.3.1.1, figure
// by figure, and the goals of the action stand beside each of its
// subtitles, for every choice of entity and unit.
TEST_F(SubtitulosDoExercicio, SubtitlesAddUpToTheirActionUnderEveryFilter)
{
    // The two boards name some figures differently: first the column of the subtitles, then that
    // of the actions. All sums below are kept under the second name.
    const std::vector<std::pair<QString, QString>> figuras{{"VLR_DOT_INICIAL", "VLR_DOT_INICIAL"},
                                                           {"VLR_DOT_FINAL", "VLR_DOT_FINAL"},
                                                           {"VLR_EMP_OFSS", "VLR_EMP"},
                                                           {"VLR_LIQ_OFSS", "VLR_LIQ"},
                                                           {"VLR_PAG_OFSS", "VLR_PAGO"},
                                                           {"VLR_INSCR_PROC", "VLR_INSC_PROC"},
                                                           {"VLR_INSCR_NPROC", "VLR_INSC_NPROC"},
                                                           {"VLR_POS_RESTO", "VLR_POSICAO"},
                                                           {"VLR_LIQ_RESTO", "VLR_LIQ_RESTO"},
                                                           {"VLR_CANC_RESTO", "VLR_CANC_RESTO"}};
    // Compared row by row and never added up: the three rows of action 0001 2001 each carry a
    // planned goal of 100, and a sum would give 300.
    const QStringList metas{"META_PREVISTA", "META_REPROGRAMADA", "META_REALIZADA"};
    for (const auto& [entidade, secretaria] :
         std::vector<std::pair<const char*, const char*>>{{"00", "000000"},
                                                          {"01", "000000"},
                                                          {"02", "000000"},
                                                          {"00", "010101"},
                                                          {"00", "020201"},
                                                          {"01", "010101"}}) {
        // Puts the entity and unit into each failure message, since all six choices run the same
        // checks inside one test.
        SCOPED_TRACE(std::string(entidade) + " " + secretaria);
        TdmAcoesOFSS acoes(*dm);
        TdmAcoesOFSS_Sub subtitulos(*dm);
        for (TQuadroAcoes* q :
             {static_cast<TQuadroAcoes*>(&acoes), static_cast<TQuadroAcoes*>(&subtitulos)}) {
            // The filters have to be in place before Abre, which is followed by reading Linhas.
            q->Ano = QStringLiteral("2023");
            q->Entidade = QLatin1String(entidade);
            q->Secretaria = QLatin1String(secretaria);
            q->Abre();
        }
        using Chave = std::tuple<QString, QString, QString>;
        // What identifies an action on both boards: program, action and unit, without the
        // subtitle. Trimmed, so that padding in one of the boards cannot split an action in two.
        const auto chave = [](const LinhaQuadro& l) {
            return Chave{l.texto("PROGRAMA").trimmed(), l.texto("PROJATIV").trimmed(),
                         l.texto("CODLO").trimmed()};
        };
        // In the consolidated choice ten rows fold into seven keys. For action 0001 2001 the final
        // budget becomes 0 + 1070 + 340 = 1410 and the position of the restos 120 + 0 + 45 = 165.
        std::map<Chave, std::map<QString, Currency>> somas;
        std::map<QString, Currency> total;
        for (const LinhaQuadro& l : subtitulos.Linhas()) {
            for (const auto& [sub, acao] : figuras) {
                somas[chave(l)][acao] += l.valor(sub);
                total[acao] += l.valor(sub);
            }
        }
        std::map<QString, Currency> totalAcoes;
        // Equal counts, together with the lookup below, show that no action lacks subtitles and no
        // subtitle lacks its action. A failed ASSERT ends the whole test, so the remaining choices
        // are not run.
        ASSERT_EQ(somas.size(), acoes.Linhas().size());
        for (const LinhaQuadro& a : acoes.Linhas()) {
            // Must come before somas is indexed: operator[] would quietly add an empty entry for a
            // missing key.
            ASSERT_TRUE(somas.count(chave(a))) << a.texto("PROGRAMA").toStdString();
            for (const auto& [sub, acao] : figuras) {
                EXPECT_EQ(somas[chave(a)][acao].toString().toStdString(),
                          a.valor(acao).toString().toStdString())
                    << a.texto("PROGRAMA").toStdString() << " " << acao.toStdString();
                totalAcoes[acao] += a.valor(acao);
            }
            for (const LinhaQuadro& l : subtitulos.Linhas()) {
                if (chave(l) != chave(a))
                    continue;
                for (const QString& m : metas)
                    EXPECT_EQ(l.valor(m).toString().toStdString(),
                              a.valor(m).toString().toStdString())
                        << m.toStdString();
            }
        }
        // The totals do not depend on the key, so they also catch money that was matched to no
        // action or to one action twice.
        for (const auto& [sub, acao] : figuras)
            EXPECT_EQ(total[acao].toString().toStdString(),
                      totalAcoes[acao].toString().toStdString())
                << acao.toStdString();
    }
}

// Prints with no filter first, then for one unit, and counts blocks as well as looking for texts,
// because a missing or repeated block could still leave every text in place.
TEST_F(SubtitulosDoExercicio, PrintOneBlockPerSubtitleWithItsLines)
{
    confereImpresso(
        *dm, instalacao.base(),
        {"quadro1312.pdf",
         &cria<TdmAcoesOFSS_Sub>,
         {"PREFEITURA MUNICIPAL DE TESTE", "QUADRO 1.3.1.2 - AÇÃO/SUBTÍTULOS - OFSS",
          "Identificação da Ação", "Descrição", "ATENCAO BASICA", "CUIDAR DA SAUDE DE TODOS",
          "Lei Orçamentária Anual - 2023", "Restos a Pagar inscritos - 2023",
          "Nº do subtítulo/ Localizador", "Execução Física da Ação - Metas", "Reprogramado(*)",
          "Valor em 31/12/2022", "Restos a Pagar Não processados - Exercícios Anteriores",
          "1.070,00", "340,00", "899.999.140,00", "NÃO POSSUI", "Exemplo na União: PAC"}});
    // Reads back the file named in the call above, so the order of the two matters.
    const QString texto = pdf::text(instalacao.base() + QStringLiteral("quadro1312.pdf"));
    // ten blocks, each with its three lines: seven blocks of subtitle 0000
    // (no program or unit has that code) give 21 lines
    EXPECT_EQ(texto.count(QStringLiteral("Identificação da Ação")), 10);
    // QString::count includes overlapping matches: a printed 000000 would add three, so a new text
    // with a run of zeros upsets this figure.
    EXPECT_EQ(texto.count(QStringLiteral("0000")), 21);

    TdmAcoesOFSS_Sub unidade(*dm);
    unidade.Ano = QStringLiteral("2023");
    unidade.Secretaria = QStringLiteral("020201");
    unidade.ArquivoSaida = instalacao.base() + QStringLiteral("quadro1312_unidade.pdf");
    // Imprime is called without Abre; the filters and the output path only have to be set
    // beforehand.
    unidade.Imprime();
    confereLegivel(unidade.ArquivoSaida);
    const QString daUnidade = pdf::text(unidade.ArquivoSaida);
    EXPECT_TRUE(daUnidade.contains(QStringLiteral("020201 - SECRETARIA DE OBRAS")));
    // The final budget of subtitle 0005, written with a decimal comma.
    EXPECT_TRUE(daUnidade.contains(QStringLiteral("260,50")));
    EXPECT_FALSE(daUnidade.contains(QStringLiteral("ATENCAO BASICA")));
    // The three rows of the unidade_020201 case: the plan's row, subtitle 0005 and the program
    // without a register.
    EXPECT_EQ(daUnidade.count(QStringLiteral("Identificação da Ação")), 3);
}

} // namespace
} // namespace velta::test
