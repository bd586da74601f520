/*
 * Checks the six spreadsheets of budget execution: commitments, liquidations and payment orders,
 * each followed by the one for its reversals. A small set of linked records is inserted so that
 * every row can be predicted, and each test gets a module from modulo() pointed at a temporary
 * folder. Most tests call GeraPlanilha and read back the workbook and the recorded messages; the
 * filter test takes the rows directly from Linhas. The remaining tests cover the choice of folder,
 * missing managers, empty results and failures.
 */
#include "annexes/planilhas_i11.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "instalacao.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// Units 010101 and 020201 of the exercise and 030101 of an earlier one;
// the authoriser of 010101 served until March, its manager all year; the
// earlier unit has an authoriser of its own. Commitments of both entities,
// a commitment of 2022 kept as restos, one on a consignation ficha, a
// reversal, liquidations, payment orders and their reversals.
void preencheExecucao(Instalacao& inst)
{
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA DE TESTE')");
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA DE TESTE')");
    const QString unidade = QStringLiteral(
        "INSERT INTO TABUNIDADE (CODLO, PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME) VALUES (?, ?, "
        "?, ?, ?, ?)");
    inst.executa(unidade, {"010101", 1, "01", "01", "01", "SECRETARIA DE SAUDE"});
    inst.executa(unidade, {"020201", 2, "02", "02", "01", "SECRETARIA DE OBRAS"});
    inst.executa(unidade, {"030101", 3, "03", "01", "01", "UNIDADE ANTIGA"});
    const QString agente =
        QStringLiteral("INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (?, ?, ?)");
    inst.executa(agente, {1, "11111111111", "ANA ORDENADORA"});
    inst.executa(agente, {2, "22222222222", "BRUNO GESTOR"});
    inst.executa(agente, {3, "33333333333", "CARLA ORDENADORA ANTIGA"});
    inst.executa(agente, {4, "44444444444", "DAVI GESTOR"});
    inst.executa(agente, {5, "55555555555", "ELIS GESTORA ANTIGA"});
    // The period ends on 31/03/2023. Commitment 1 of 10/02 therefore names this authoriser, while
    // commitment 2 of 05/05 and the reversal of 01/04, one day after the end, fall back to the
    // unit's manager.
    inst.executa("INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES "
                 "(1, 1, '010101', '2023-01-01', '2023-03-31')");
    // No end date means the period is still open, so this authoriser answers for commitment 4 of
    // 10/11/2022.
    inst.executa("INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES "
                 "(2, 3, '030101', '2021-01-01')");
    const QString gestor = QStringLiteral(
        "INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (?, ?, ?, ?)");
    inst.executa(gestor, {1, 2, "010101", data(2023, 1, 1)});
    // Unit 020201 has a manager but no authoriser at all, the second way in which the manager's
    // name reaches the spreadsheet.
    inst.executa(gestor, {2, 4, "020201", data(2023, 1, 1)});
    inst.executa(gestor, {3, 5, "030101", data(2021, 1, 1)});
    // TIPO decides the letter shown for the action: '2' comes out as "A" and '1' as "P".
    inst.executa("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO DA "
                 "SAUDE', '2')");
    inst.executa("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', "
                 "'PAVIMENTACAO', '1')");
    inst.executa("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2005', 'ACAO ANTIGA', "
                 "'2')");
    inst.executa("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (1, '500', "
                 "'RECURSOS NAO VINCULADOS')");
    inst.executa("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (2, '600', "
                 "'TRANSFERENCIAS SUS')");
    inst.executa("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (10, 'PAPELARIA "
                 "CENTRAL', '12345678000195')");
    const QString ficha = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FK_TABUNIDADE, EXTRA, BALCO, FUNCAO, "
        "SUBFUNCAO, PROJATIV, FONGRUPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    inst.executa(ficha, {1, 1, "010101", 1, "N", "331900000", "10", "301", "2001", "500"});
    inst.executa(ficha, {2, 2, "020201", 2, "N", "344900000", "15", "451", "1001", "600"});
    // Fichas 3 and 4 are both extra-budgetary and differ only in BALCO. The commitment on ficha 3
    // is listed as restos, and the one on ficha 4, a consignation, must not appear.
    inst.executa(ficha, {3, 1, "010101", 1, "S", "321110000", Value(), Value(), Value(), Value()});
    inst.executa(ficha, {4, 1, "010101", 1, "S", "218810000", Value(), Value(), Value(), Value()});
    const QString empenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ANULA, TPEM, CATEC, LICIT, "
        "PROCLIC, CONTRATO, PROC, PRODU, CODLO_ANT, CFPRO_ANT, CATEC_ANT, FRG, PKEMPA) "
        "VALUES (?, ?, ?, 10, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The reversed amount decides the situation: 200 of 1000 gives "P" for partial, 300 of 300 in
    // the next commitment gives "T" for total, and no amount in the third gives "N".
    inst.executa(empenho, {1, "1", 1, data(2023, 2, 10), din("1000"), din("200"), "OR",
                           "3.3.90.30.01", "DISPENSA DE LICITACAO", "5/2023", "CT-1", "100/2023",
                           "MATERIAL DE CONSUMO", Value(), Value(), Value(), Value(), Value()});
    inst.executa(empenho, {2, "2", 1, data(2023, 5, 5), din("300"), din("300"), "GL",
                           "3.3.90.39.00", "PREGAO PRESENCIAL 3/2023", Value(), Value(), Value(),
                           "SERVICOS", Value(), Value(), Value(), Value(), Value()});
    inst.executa(empenho, {3, "3", 2, data(2023, 3, 1), din("500"), Value(), "ES", "4.4.90.51.00",
                           "TOMADA DE PRECOS", Value(), Value(), Value(), "OBRA", Value(), Value(),
                           Value(), Value(), Value()});
    // The ficha says unit 010101, but the _ANT columns hold the classification of the commitment's
    // own year and must win: unit 030101, function and subfunction "10302" and action 2005, the
    // last two cut from "10.302.0005.2005".
    inst.executa(empenho, {4, "4", 3, data(2022, 11, 10), din("400"), Value(), "OR", "3.3.90.39.00",
                           Value(), Value(), Value(), Value(), "RESTO", "030101",
                           "10.302.0005.2005", "3.3.90.39.00", "500", Value()});
    inst.executa(empenho,
                 {5, "5", 4, data(2023, 2, 1), din("50"), Value(), "OR", Value(), Value(), Value(),
                  Value(), Value(), "CONSIGNACAO", Value(), Value(), Value(), Value(), Value()});
    // A reversal is a commitment of its own with a negative amount, and PKEMPA points to the one
    // it reverses. It is left out of spreadsheet 1 and shown in spreadsheet 2 as a positive
    // 100,00.
    inst.executa(empenho,
                 {6, "6", 1, data(2023, 4, 1), din("-100"), Value(), "AN", "3.3.90.30.01", Value(),
                  Value(), Value(), Value(), "ANULACAO", Value(), Value(), Value(), Value(), 1});
    const QString sub = QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, VENCI, PRODU, NUMSUBA) VALUES (?, ?, ?, "
        "?, ?, ?, ?)");
    inst.executa(
        sub, {1, 1, data(2023, 2, 20), din("600"), data(2023, 3, 20), "PRIMEIRA PARCELA", Value()});
    // NUMSUBA names the liquidation that is reversed. This one has no text of its own, so its
    // justification falls back to the commitment's "MATERIAL DE CONSUMO"; liquidation 1 of
    // commitment 3 takes "OBRA" in the same way.
    inst.executa(sub, {1, 2, data(2023, 3, 1), din("-100"), Value(), Value(), 1});
    inst.executa(sub, {3, 1, data(2023, 3, 5), din("500"), Value(), Value(), Value()});
    const QString rateio = QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, ORDPGSEQ, DTLAN, VALOR, ANULA) VALUES (?, ?, "
        "?, ?, ?, ?)");
    inst.executa(rateio, {1, 1, 77, data(2023, 2, 25), din("400"), din("0")});
    // Nothing in this row names order 77. The two share the commitment and the liquidation, and
    // spreadsheet 6 must still show 77 as the order reversed by 78.
    inst.executa(rateio, {1, 1, 78, data(2023, 2, 28), din("-50"), Value()});
}

class Planilhas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        preencheExecucao(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
    }
    // Gives a module that writes straight to the temporary folder: EscolheDestino is left unset,
    // so no destination is asked for. The default codes select every entity and every unit.
    TDMGeraPlanilhas modulo(const char* entidade = "00", const char* secretaria = "000000")
    {
        TDMGeraPlanilhas m(*dm);
        m._Entidade = QString::fromLatin1(entidade);
        m._Secretaria = QString::fromLatin1(secretaria);
        m.Caminho = pasta.path();
        return m;
    }
    QString arquivo(int cod) const { return pasta.filePath(TDMGeraPlanilhas::NomeArquivo(cod)); }
    // Row r of the only sheet, keyed by heading.
    static std::map<QString, QString> linha(const QJsonObject& p, int r)
    {
        const QString folha = p[QStringLiteral("folhas")][0].toString();
        std::map<QString, QString> l;
        // Single letters reach 26 columns, exactly the width of spreadsheet 1. A wider one would
        // need two-letter references here, or its last columns would go unseen.
        for (char c = 'A'; c <= 'Z'; ++c) {
            const QString cabecalho =
                planilha::valor(p, folha, QLatin1Char(c) + QStringLiteral("1"));
            // An empty heading ends up outside the map, so a column without a title shows as a
            // lower count. An empty value under a heading is kept and can be compared with "".
            if (!cabecalho.isEmpty())
                l[cabecalho] = planilha::valor(p, folha, QLatin1Char(c) + QString::number(r));
        }
        return l;
    }
    QStringList textos() const { return ComTitulos(teste.mensagens); }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
};

// One spreadsheet by its number, 1 to 6, with its column count and rows. A row may name just the
// headings that matter for its case; the first commitment names all 26.
struct CasoPlanilha
{
    int cod;
    int colunas;
    // expected rows in order, by heading; only the headings named
    std::vector<std::map<QString, QString>> linhas;
};

const CasoPlanilha kPlanilhas[] = {
    {1,
     26,
     {{{"EXERCÍCIO", "2023"},
       {"NÚMERO DO EMPENHO", "1"},
       {"NÚMERO DO PROCESSO", "100/2023"},
       {"DATA DO EMPENHO", "10/02/2023"},
       {"CÓDIGO DA UO", "010101"},
       {"NOME UNIDADE ORÇAMENTÁRIA", "SECRETARIA DE SAUDE"},
       {"VALOR DO EMPNHO", "1000,00"},
       {"CLASSIFICAÇÃO FUNCIONAL", "10301"},
       {"NATUREZA DA DESPESA", "33903001"},
       {"CÓDIGO DA FONTE DE RECURSO", "500"},
       {"DESCRIÇÃO DA FONTE DE RECURSO", "RECURSOS NAO VINCULADOS"},
       {"TIPO PAOE", "A"},
       {"CÓDIGO PAOE", "2001"},
       {"DESCRIÇÃO PAOE", "MANUTENCAO DA SAUDE"},
       {"HISTÓRICO", "MATERIAL DE CONSUMO"},
       {"NÚMERO DO CONVÊNIO", ""},
       {"NOME DO CREDOR", "PAPELARIA CENTRAL"},
       {"CPF/CNPJ DO CREDOR", "12345678000195"},
       {"TIPO DE EMPENHO", "O"},
       {"MODALIDADE DE LICITAÇÃO", "01"},
       {"NÚMERO DA LICITAÇÃO", "5/2023"},
       {"NÚMERO DO CONTRATO", "CT-1"},
       {"SITUAÇÃO DO EMPENHO", "P"},
       {"INSCRITO EM RP", "N"},
       {"CPF DO ORDENADOR", "11111111111"},
       {"NOME DO ORDENADOR DA DESPESA", "ANA ORDENADORA"}},
      // the authoriser's period ended: the unit's manager answers
      {{"NÚMERO DO EMPENHO", "2"},
       {"TIPO DE EMPENHO", "G"},
       {"MODALIDADE DE LICITAÇÃO", "06"},
       {"SITUAÇÃO DO EMPENHO", "T"},
       {"NOME DO ORDENADOR DA DESPESA", "BRUNO GESTOR"}},
      {{"NÚMERO DO EMPENHO", "3"},
       {"CÓDIGO DA UO", "020201"},
       {"TIPO PAOE", "P"},
       {"TIPO DE EMPENHO", "E"},
       {"MODALIDADE DE LICITAÇÃO", "05"},
       {"SITUAÇÃO DO EMPENHO", "N"},
       {"DESCRIÇÃO DA FONTE DE RECURSO", "TRANSFERENCIAS SUS"},
       {"NOME DO ORDENADOR DA DESPESA", "DAVI GESTOR"}},
      // restos: the earlier classification and the earlier unit's authoriser
      {{"NÚMERO DO EMPENHO", "4"},
       {"EXERCÍCIO", "2022"},
       {"CÓDIGO DA UO", "030101"},
       {"CLASSIFICAÇÃO FUNCIONAL", "10302"},
       {"NATUREZA DA DESPESA", "33903900"},
       {"CÓDIGO PAOE", "2005"},
       {"DESCRIÇÃO PAOE", "ACAO ANTIGA"},
       {"INSCRITO EM RP", "S"},
       {"MODALIDADE DE LICITAÇÃO", ""},
       {"CPF DO ORDENADOR", "33333333333"},
       {"NOME DO ORDENADOR DA DESPESA", "CARLA ORDENADORA ANTIGA"}}}},
    {2,
     11,
     {{{"EXERCÍCIO", "2023"},
       {"NÚMERO DO EMPENHO ESTORNADO", "1"},
       {"NÚMERO DO EMPENHO DE ESTORNO", "6"},
       {"JUSTIFICATIVA", "ANULACAO"},
       {"DATA DO ESTORNO", "01/04/2023"},
       {"VALOR ESTORNADO", "100,00"},
       // dated after the authoriser's period: the manager
       {"CPF DO ORDENADOR", "22222222222"}}}},
    {3,
     18,
     {{{"NÚMERO DA LIQUIDAÇÃO", "1"},
       {"NÚMERO DO EMPENHO", "1"},
       {"HISTÓRICO", "PRIMEIRA PARCELA"},
       {"DATA DA LIQUIDAÇÃO", "20/02/2023"},
       {"DATA DE VENCIMENTO", "20/03/2023"},
       {"VALOR DA LIQUIDAÇÃO", "600,00"},
       {"TIPO DE PAGAMENTO", "P"},
       {"SITUAÇÃO", "N"},
       {"CPF/CNPJ ORDENADOR DA DESPESA", "11111111111"}},
      {{"NÚMERO DO EMPENHO", "3"},
       {"HISTÓRICO", "OBRA"},
       {"NOME DO ORDENADOR DA DESPESA", "DAVI GESTOR"}}}},
    {4,
     11,
     {{{"NÚMERO DA LIQUIDAÇÃO ESTORNADA", "1"},
       {"NÚMERO DA LIQUIDAÇÃO DE ESTORNO", "2"},
       {"JUSTIFICATIVA", "MATERIAL DE CONSUMO"},
       {"DATA DE ESTORNO", "01/03/2023"},
       {"VALOR ESTORNADO", "100,00"}}}},
    {5,
     18,
     {{{"DATA DA ORDEM DE PAGAMENTO", "25/02/2023"},
       {"NÚMERO DA ORDEM DE PAGAMENTO", "77"},
       {"SITUAÇÃO", "N"},
       {"NÚMERO DA LIQUIDAÇÃO", "1"},
       {"NÚMERO DO EMPENHO", "1"},
       {"VALOR DA ORDEM DE PAGAMENTO", "400,00"},
       {"HISTÓRICO", "PRIMEIRA PARCELA"},
       {"NOME DO ORDENADOR DA DESPESA", "ANA ORDENADORA"}}}},
    {6,
     11,
     {{{"NÚMERO ORDEM DE PAGAMENTO ESTORNADA", "77"},
       {"NÚMERO DA ORDEM DE PAGAMENTO DE ESTORNO", "78"},
       {"DATA DE ESTORNO", "28/02/2023"},
       {"VALOR ESTORNADO", "50,00"}}}},
};

TEST_F(Planilhas, EachSpreadsheetListsItsRowsUnderItsHeadings)
{
    for (const CasoPlanilha& c : kPlanilhas) {
        SCOPED_TRACE(c.cod);
        // The recorder is shared by the whole loop, so it is emptied first; otherwise the list
        // compared below would still hold the messages of the earlier spreadsheets.
        teste.mensagens.limpa();
        modulo().GeraPlanilha(c.cod);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Aviso: Arquivo ") +
                                        TDMGeraPlanilhas::NomeArquivo(c.cod) +
                                        QStringLiteral(" exportado com sucesso!")});
        QString erro;
        const QJsonObject p = planilha::le(arquivo(c.cod), &erro);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        const QString folha = p[QStringLiteral("folhas")][0].toString();
        const QJsonObject celulas = p[QStringLiteral("celulas")][folha].toObject();
        // Reading row 1 maps each heading to itself, so the size is the number of distinct
        // headings. Two equal headings would collapse into one and fail the count.
        EXPECT_EQ(int(linha(p, 1).size()), c.colunas);
        EXPECT_TRUE(celulas[QStringLiteral("A1")][QStringLiteral("negrito")].toBool());
        EXPECT_EQ(celulas[QStringLiteral("A2")][QStringLiteral("tipo")].toString(),
                  QStringLiteral("s"));
        for (std::size_t i = 0; i < c.linhas.size(); ++i) {
            // Row 1 holds the headings, so expected row i is found in sheet row i + 2.
            const auto obtida = linha(p, int(i) + 2);
            for (const auto& [cabecalho, valor] : c.linhas[i]) {
                // The assertion stops the test when a heading is missing, as at() would otherwise
                // throw without saying which one it was.
                ASSERT_TRUE(obtida.count(cabecalho)) << cabecalho.toStdString();
                EXPECT_EQ(obtida.at(cabecalho), valor)
                    << "row " << i + 2 << " " << cabecalho.toStdString();
            }
        }
        // With n rows the data ends in row n + 1, so A of row n + 2 must be empty. For spreadsheet
        // 1 that is A6, which proves that the consignation and the reversal were not listed.
        EXPECT_EQ(
            planilha::valor(p, folha, QStringLiteral("A") + QString::number(c.linhas.size() + 2)),
            QString());
    }
}

TEST_F(Planilhas, TheFiltersNarrowTheRowsToTheEntityAndTheUnit)
{
    // The unit filter follows the classification shown in the row and not the ficha's: commitment
    // 4 is found under 030101, and is missing under 010101 although its ficha belongs there.
    const struct
    {
        const char* entidade;
        const char* secretaria;
        QStringList empenhos;
    } casos[] = {{"00", "000000", {"1", "2", "3", "4"}},
                 {"02", "000000", {"3"}},
                 {"00", "030101", {"4"}},
                 {"01", "010101", {"1", "2"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entidade) + "/" + c.secretaria);
        QStringList numeros;
        // Linhas gives the rows without writing a workbook, and index 1 is the commitment number.
        // Comparing the lists also fixes the order of the rows.
        for (const QStringList& l : modulo(c.entidade, c.secretaria).Linhas(1))
            numeros << l[1];
        EXPECT_EQ(numeros, c.empenhos);
    }
}

TEST_F(Planilhas, AUnitWithoutAManagerStopsTheExportBeforeTheFolderIsAskedFor)
{
    // Unit 030101 still has its authoriser, yet it must be named in the message too: a manager is
    // required for each unit that appears, whether or not someone else would answer for the
    // commitment.
    instalacao.executa("DELETE FROM MORPA_GESTOR WHERE UNIDADE IN ('020201', '030101')");
    TDMGeraPlanilhas m = modulo();
    QStringList perguntas;
    // The callback just records the question. An empty record afterwards proves that the check on
    // managers comes before the choice of folder.
    m.EscolheDestino = [&](const QString& arquivo) {
        perguntas << arquivo;
        return arquivo;
    };
    m.GeraPlanilha(1);
    EXPECT_TRUE(perguntas.isEmpty());
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(teste.mensagens.registros().front().texto,
              QStringLiteral("Informe os Gestores Responsáveis pelas Unidades Orçamentárias a "
                             "seguir:\r020201,030101\rPara isso Utilize o Menu Cadastros\r   "
                             ">Gestores por Unidade"));
    EXPECT_FALSE(QFile::exists(arquivo(1)));
}

// The folder is asked for with the spreadsheet's name; a name typed in
// its place is not taken, and giving up writes and says nothing.
TEST_F(Planilhas, TheChosenFolderTakesTheSpreadsheetUnderItsOwnName)
{
    const QString outra = pasta.filePath(QStringLiteral("escolhida"));
    ASSERT_TRUE(QDir().mkpath(outra));
    TDMGeraPlanilhas m = modulo();
    QStringList perguntas;
    QString resposta = QDir(outra).filePath(QStringLiteral("outro nome.xlsx"));
    // The answer is captured by reference, so changing resposta later changes what the same
    // callback returns on the next call.
    m.EscolheDestino = [&](const QString& arquivo) {
        perguntas << arquivo;
        return resposta;
    };
    m.GeraPlanilha(3);
    EXPECT_EQ(perguntas, QStringList{TDMGeraPlanilhas::NomeArquivo(3)});
    // The folder is listed whole, so this shows both that the spreadsheet kept its own name and
    // that nothing was written as "outro nome.xlsx".
    EXPECT_EQ(QDir(outra).entryList(QDir::Files), QStringList{TDMGeraPlanilhas::NomeArquivo(3)});

    teste.mensagens.limpa();
    // An empty answer means the user gave up. The callback must still have been asked, hence the
    // count of 2, but neither the chosen folder nor the default one may receive spreadsheet 4, and
    // no message appears.
    resposta.clear();
    m.GeraPlanilha(4);
    EXPECT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(arquivo(4)));
    EXPECT_FALSE(QFile::exists(QDir(outra).filePath(TDMGeraPlanilhas::NomeArquivo(4))));
}

TEST_F(Planilhas, WithoutRowsTheWorkbookHoldsTheHeadingsOnly)
{
    // Payment reversals are read from this table, so spreadsheet 6 has no rows. Unlike a missing
    // manager, this does not stop the export: a warning comes first, then the usual success
    // message, and the 11 headings are written.
    instalacao.executa("DELETE FROM RATEIO_PAGAMENTO");
    modulo().GeraPlanilha(6);
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Aviso: Sem dados para exportar, A planilha será "
                                          "exportada vazia"),
                           QStringLiteral("Aviso: Arquivo Planilha-Item-I-11.6 - ordens de "
                                          "pagamentos estornados.xlsx exportado com sucesso!")}));
    const QJsonObject p = planilha::le(arquivo(6));
    EXPECT_EQ(int(linha(p, 1).size()), 11);
    EXPECT_EQ(planilha::valor(p, p[QStringLiteral("folhas")][0].toString(), QStringLiteral("A2")),
              QString());
}

TEST_F(Planilhas, AFailedQueryOrWriteLeavesTheEarlierSpreadsheet)
{
    // A first export leaves a good file whose bytes are kept for comparison, so that the failure
    // below has something it could damage.
    modulo().GeraPlanilha(2);
    QFile f(arquivo(2));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray anterior = f.readAll();
    f.close();

    // the statement fails: the error reaches the caller, the file stays
    instalacao.executa("ALTER TABLE DESPES DROP PRODU");
    teste.mensagens.limpa();
    EXPECT_ANY_THROW(modulo().GeraPlanilha(2));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior);
    f.close();
    // Listing the folder also catches leftovers: a failed export must not leave a temporary or
    // half-written file beside the earlier one.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              QStringList{TDMGeraPlanilhas::NomeArquivo(2)});
}

TEST_F(Planilhas, AFolderThatCannotBeWrittenIsReported)
{
    TDMGeraPlanilhas m = modulo();
    // The folder does not exist and no callback is set. Unlike the failed query, which throws, a
    // failure to write must end as a single error message with no exception reaching the caller.
    m.Caminho = pasta.filePath(QStringLiteral("não existe"));
    m.GeraPlanilha(3);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(teste.mensagens.registros().front().tipo, TipoMensagem::Erro);
    EXPECT_TRUE(teste.mensagens.registros().front().texto.startsWith(
        QStringLiteral("Aconteceu um erro desconhecido durante a conversão da tabela para o "
                       "Ms-Excel")));
    EXPECT_EQ(m.ManipularArquivo(QStringLiteral("ENVIAR"), QStringLiteral("x")), QString());
}

} // namespace
} // namespace velta::test
