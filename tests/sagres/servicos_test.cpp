/*
 * Drives TdmGeraArquivoXML2023 without a window and checks what it leaves on TelaSemJanela, in its
 * error log, in its period and in the printed listings. A GeradorTeste bundles the data
 * installation, the module and the screen; tests that need something in place before the module is
 * built or shown put these together by hand. The order is then DefineTela, _Show, a month chosen
 * on the screen, _ComboMesChange, and _Gerar once the fields are filled. Changes to the data and
 * answers to questions go in before the run that meets them.
 */
#include "gerador_teste.h"
#include "platform/ini/ini_file.h"
#include "sagres/dm_lcontabil.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QFile>

namespace velta::test {
namespace {

const QString kMascaraVazia = QStringLiteral("___.___.___-__");

// The eleven bare digits of a CPF leave the empty mask; the same number with its points and dash
// has fourteen characters and is shown as given. An empty value also gives the mask, not an empty
// text.
TEST(ComandoTela, MascaraDoCpfSoMostraOQueTemQuatorzeCaracteres)
{
    GeradorTeste g;
    const auto atribui = [&](const char* valor) {
        g.dm->ComandoTela(QStringLiteral("MASKEDIT"), QStringLiteral("ATRIBUI"),
                          ControleTela::EdContador, QString::fromLatin1(valor));
        return g.tela.texto(ControleTela::EdContador);
    };
    EXPECT_EQ(atribui("12345678909"), kMascaraVazia);
    EXPECT_EQ(atribui("123.456.789-09"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(atribui(""), kMascaraVazia);
}

// A month typed by hand has no place in the list. The command passes on the screen's -1 even
// though the text starts with a valid month, so a caller has to test the answer before using it as
// a position.
TEST(ComandoTela, ListaDigitadaNaoTemIndice)
{
    GeradorTeste g;
    g.tela.escolheMes(QStringLiteral("03 - Marco digitado"), -1);
    EXPECT_EQ(g.dm->ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_INDEX"),
                                ControleTela::CboMesSagres)
                  .toInt(),
              -1);
}

TEST(ComandoTela, BarraDaSecaoAvancaEDeixaATelaResponder)
{
    GeradorTeste g;
    int eventos = 0;
    g.tela.aoProcessarEventos = [&] { ++eventos; };
    // INICIAL sets the total and each INC moves the bar by one. The ten steps must give exactly
    // ten events: the fixture's interval holds no step back, and INICIAL adds no event, or the
    // count would be 11.
    g.dm->ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte, 10);
    for (int i = 0; i < 10; ++i)
        g.dm->ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
    EXPECT_EQ(g.dm->ComandoTela(QStringLiteral("BARRA"), QStringLiteral("PEGA_POSICAO"),
                                ControleTela::GParte)
                  .toInt(),
              10);
    EXPECT_EQ(g.tela.barra(ControleTela::GParte).posicao, 10);
    EXPECT_EQ(g.tela.barra(ControleTela::GParte).total, 10);
    EXPECT_EQ(eventos, 10);
}

// Rows written fast do not each pay for the screen: with the default
// interval a burst of steps reaches it a few times at most, and the last
// step of a bar is always shown.
TEST(ComandoTela, PassosRapidosNaoChegamTodosATela)
{
    GeradorTeste g;
    g.dm->DefineIntervaloTela(40);
    int eventos = 0;
    g.tela.aoProcessarEventos = [&] { ++eventos; };
    g.dm->ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte,
                      5000);
    for (int i = 0; i < 5000; ++i)
        g.dm->ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
    // A bound and not an exact number, because how many of the 5000 steps reach the screen depends
    // on how long the loop takes. The final position is exact whatever the timing.
    EXPECT_LT(eventos, 100);
    EXPECT_EQ(g.tela.barra(ControleTela::GParte).posicao, 5000);
}

// The first call changes the kind of control, the second the control itself. Both answer with an
// invalid value and not with an exception, so a caller that needs to notice has to ask isValid.
TEST(ComandoTela, ComandoDesconhecidoNaoFazNada)
{
    GeradorTeste g;
    EXPECT_FALSE(g.dm->ComandoTela(QStringLiteral("GRADE"), QStringLiteral("PEGA_TEXTO"),
                                   ControleTela::EdCaminho)
                     .isValid());
    EXPECT_FALSE(g.dm->ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                   ControleTela::StgAnx)
                     .isValid());
}

// The last argument carries the state, the number before it the records. State 2 opens the row as
// being filled; state 1 closes it, but with 0 records the image turns to NadaEncontrado and the
// count and file name stay empty.
TEST(StatusElemento, ElementoSemRegistrosFicaComoNadaEncontrado)
{
    GeradorTeste g;
    g.dm->StatusElemento(QStringLiteral("Orcamento"), QStringLiteral("CadastrosAuxiliares"), 0,
                         QStringLiteral("2"));
    ASSERT_EQ(g.tela.status().size(), 1u);
    EXPECT_EQ(g.tela.status()[0].imagem, ItemStatus::SendoPreenchido);
    g.dm->StatusElemento(QStringLiteral("Orcamento"), QStringLiteral("CadastrosAuxiliares"), 0,
                         QStringLiteral("1"));
    EXPECT_EQ(g.tela.status()[0].imagem, ItemStatus::NadaEncontrado);
    EXPECT_TRUE(g.tela.status()[0].registros.isEmpty());
    EXPECT_TRUE(g.tela.status()[0].arquivo.isEmpty());

    g.dm->StatusElemento(QStringLiteral("Programas"), QStringLiteral("CadastrosAuxiliares"), 0,
                         QStringLiteral("2"));
    // A second call for the same element updates its row, so Programas stays at index 1. State 0
    // closes it with errors, yet the count and the file name, now with .xml, are shown.
    g.dm->StatusElemento(QStringLiteral("Programas"), QStringLiteral("CadastrosAuxiliares"), 4,
                         QStringLiteral("0"));
    EXPECT_EQ(g.tela.status()[1].imagem, ItemStatus::ComErros);
    EXPECT_EQ(g.tela.status()[1].registros, QStringLiteral("4"));
    EXPECT_EQ(g.tela.status()[1].arquivo, QStringLiteral("CadastrosAuxiliares.xml"));
}

struct CasoMes
{
    int indice; // of the month list
    // Periodo gives both dates already between single quotes, so the expected texts hold the
    // quotes too.
    const char* inicio;
    const char* fim;
    const char* mes;
    const char* dia;
};

class PeriodoDoMes : public ::testing::TestWithParam<CasoMes>
{
};

TEST_P(PeriodoDoMes, DaListaDeMeses)
{
    GeradorTeste g;
    const CasoMes& caso = GetParam();
    g.tela.escolheMes(MesesSagres().at(caso.indice), caso.indice);
    g.dm->_ComboMesChange();
    EXPECT_EQ(g.dm->Periodo.sDtIni(), QString::fromLatin1(caso.inicio));
    EXPECT_EQ(g.dm->Periodo.sDtFim(), QString::fromLatin1(caso.fim));
    EXPECT_EQ(g.dm->Periodo.Mes(), QString::fromLatin1(caso.mes));
    EXPECT_EQ(g.dm->Cabecalho().diaFinaPresContas, QString::fromLatin1(caso.dia));
}

// For the twelve months the position is the month less one: 3 is April. Positions 13 and 14, after
// the separator at 12, both give a period of a single day, 31.12, in month 12. February ends on
// the 28th because 2023 is no leap year.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoDoMes,
                         ::testing::Values(CasoMes{0, "'01.01.2023'", "'31.01.2023'", "01", "31"},
                                           CasoMes{1, "'01.02.2023'", "'28.02.2023'", "02", "28"},
                                           CasoMes{3, "'01.04.2023'", "'30.04.2023'", "04", "30"},
                                           CasoMes{13, "'31.12.2023'", "'31.12.2023'", "12", "31"},
                                           CasoMes{14, "'31.12.2023'", "'31.12.2023'", "12",
                                                   "31"}));

// Position 12 is a line of thirty equal signs. Choosing it raises no error: COMBOMESSAGRES takes
// the signs but Periodo keeps March, so the two no longer describe the same choice.
TEST(PeriodoDoMesEspecial, SeparadorMantemOPeriodoAnterior)
{
    GeradorTeste g;
    g.tela.escolheMes(MesesSagres().at(2), 2);
    g.dm->_ComboMesChange();
    g.tela.escolheMes(MesesSagres().at(12), 12);
    g.dm->_ComboMesChange();
    EXPECT_EQ(g.dm->COMBOMESSAGRES, QString(30, u'='));
    EXPECT_EQ(g.dm->Periodo.Mes(), QStringLiteral("03"));
    EXPECT_EQ(g.dm->Periodo.sDtFim(), QStringLiteral("'31.03.2023'"));
}

// A text that is no number and a number that is no month, 15, both raise ErroConversao, and the
// start date is still that of March. g.escolheMes takes the month's number, while
// g.tela.escolheMes takes the list's text and position.
TEST(PeriodoDoMesEspecial, TextoQueNaoEhMesEhErroDeConversaoEMantemOPeriodo)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.tela.escolheMes(QStringLiteral("xx - digitado"), -1);
    EXPECT_THROW(g.dm->_ComboMesChange(), ErroConversao);
    g.tela.escolheMes(QStringLiteral("15 - digitado"), -1);
    EXPECT_THROW(g.dm->_ComboMesChange(), ErroConversao);
    EXPECT_EQ(g.dm->Periodo.sDtIni(), QStringLiteral("'01.03.2023'"));
}

TEST(Show, RestauraAsConfiguracoesDaUltimaGeracao)
{
    InstalacaoGerador instalacao;
    // The settings have to be in the ini before _Show, which copies them to the screen; that is
    // why the module is built by hand further down.
    ini::IniFile ini(instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"));
    ini.writeString(u"LUMOX", u"XML_CAMINHO", QStringLiteral("/dados/sagres/"));
    ini.writeString(u"LUMOX", u"XML_UNIDADE", QStringLiteral("12345"));
    // Eleven digits without points do not fit the mask, so EdContador comes up empty below, while
    // XML_GESTOR has its fourteen characters and comes back whole.
    ini.writeString(u"LUMOX", u"XML_CONTADOR", QStringLiteral("12345678909"));
    ini.writeString(u"LUMOX", u"XML_GESTOR", QStringLiteral("529.982.247-25"));
    TdmGeraArquivoXML2023 dm(instalacao.contexto());
    TelaSemJanela tela;
    dm.DefineTela(&tela);
    dm._Show();
    EXPECT_EQ(tela.texto(ControleTela::EdCaminho), QStringLiteral("/dados/sagres/"));
    EXPECT_EQ(tela.texto(ControleTela::EdUnidade), QStringLiteral("12345"));
    EXPECT_EQ(tela.texto(ControleTela::EdContador), kMascaraVazia);
    EXPECT_EQ(tela.texto(ControleTela::EdGestor), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(tela.texto(ControleTela::pTitulo), QStringLiteral("S A G R E S  -  2023"));
    EXPECT_EQ(dm.nomeXMLFonte, QStringLiteral("VELTA_FONTE_RECURSO_2023.XML"));
}

// A plain field comes up as an empty text but a masked one as the empty mask, so isEmpty does not
// tell whether EdGestor was filled.
TEST(Show, SemArquivoDeConfiguracaoOsCamposFicamVazios)
{
    GeradorTeste g;
    EXPECT_TRUE(g.tela.texto(ControleTela::EdCaminho).isEmpty());
    EXPECT_TRUE(g.tela.texto(ControleTela::EdUnidade).isEmpty());
    EXPECT_EQ(g.tela.texto(ControleTela::EdGestor), kMascaraVazia);
}

// The three calls follow the fallbacks in order, and each answer has eight characters.
// 171801990000 shares the prefix 171801 with the 17180121 it gets; 9988776655 finds nothing and is
// cut to its own first eight, 99887766.
TEST(CodigoReceitaTCE, DoRelacionamentoOuDoPrefixoDaListaDoTribunal)
{
    GeradorTeste g;
    g.escolheMes(3);
    // Related in the suite.
    EXPECT_EQ(g.dm->CodigoReceitaTCE(QStringLiteral("1112501100000")), QStringLiteral("11125011"));
    // No relation: the longest prefix found in the list, its last row.
    EXPECT_EQ(g.dm->CodigoReceitaTCE(QStringLiteral("171801990000")), QStringLiteral("17180121"));
    // Not even two characters match.
    EXPECT_EQ(g.dm->CodigoReceitaTCE(QStringLiteral("9988776655")), QStringLiteral("99887766"));
}

TEST(CodigoReceitaTCE, SemListaDoTribunalEhErro)
{
    GeradorTeste g;
    // Removing the list after the module is built still counts, since it is needed at the lookup.
    // A missing list is an error and not a case of no match, where this same code would just be
    // cut to eight characters.
    QFile::remove(g.instalacao.pastaTabelas() + QStringLiteral("VELTA_RECEITAORC_2023.XML"));
    EXPECT_ANY_THROW(g.dm->CodigoReceitaTCE(QStringLiteral("9988776655")));
}

// RegistraErro keeps the solution whole and, beside it, a summary cut to 250 characters, here from
// 300. The fields are found by the exact names used here, RESUMO_SOULUCAO included.
TEST(LogDeErros, ResumoDaSolucaoTemDuzentosECinquentaCaracteres)
{
    GeradorTeste g;
    const QString solucao = QString(300, u'S');
    g.dm->RegistraErro(3, QStringLiteral("PROGRAMAS"), QStringLiteral("0001"),
                       QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"), solucao);
    EXPECT_TRUE(g.dm->ComErro);
    ClientDataSet& log = g.dm->cdsXML_Erros;
    log.first();
    EXPECT_EQ(log.fieldByName(QStringLiteral("SOLUCAO")).asString(), solucao);
    EXPECT_EQ(log.fieldByName(QStringLiteral("RESUMO_SOULUCAO")).asString().size(), 250);
    EXPECT_EQ(log.fieldByName(QStringLiteral("STATUS")).asString(), QStringLiteral("E"));
}

TEST(UnidadesDuplicadas, UmaUnidadeEmDuasEntidadesImprimeAsDuasListagens)
{
    GeradorTeste g;
    g.escolheMes(1);
    // Puts ficha 2 in the unit 020101, which another entity already uses. The test below leaves
    // this change out and gets false and no listing, so the duplicate comes from here alone.
    g.instalacao.executa(QStringLiteral("UPDATE DESDIS SET CODLO = '020101' WHERE FICHA = 2"));
    EXPECT_TRUE(g.dm->VerificaUnidadesDuplicadas());
    ASSERT_EQ(g.tela.listagens().size(), 2u);
    EXPECT_EQ(g.tela.listagens()[0].nome, QStringLiteral("RelUNIDADE"));
    EXPECT_EQ(g.tela.listagens()[1].nome, QStringLiteral("RelFICHA"));
    EXPECT_TRUE(g.tela.listagens()[0].texto.join(u'\n').contains(QStringLiteral("020101")));
}

TEST(UnidadesDuplicadas, CadaUnidadeEmUmaEntidadeNaoImprimeNada)
{
    GeradorTeste g;
    g.escolheMes(1);
    EXPECT_FALSE(g.dm->VerificaUnidadesDuplicadas());
    EXPECT_TRUE(g.tela.listagens().empty());
}

TEST(ModuloLancamentos, UmSoParaOProgramaInteiro)
{
    InstalacaoGerador instalacao;
    // The instance outlives the generators, so one left by an earlier test in the same process has
    // to go before this test can watch it being created.
    TdmLContabil::Libera();
    {
        TdmGeraArquivoXML2023 primeiro(instalacao.contexto());
        TdmLContabil* criado = TdmLContabil::dmLContabil();
        ASSERT_NE(criado, nullptr);
        // The second generator must take the instance of the first and not replace it. The end of
        // the block destroys both generators while the instance stays, until Libera drops it.
        TdmGeraArquivoXML2023 segundo(instalacao.contexto());
        EXPECT_EQ(TdmLContabil::dmLContabil(), criado);
    }
    EXPECT_NE(TdmLContabil::dmLContabil(), nullptr);
    TdmLContabil::Libera();
}

} // namespace
} // namespace velta::test

namespace velta::test {
namespace {

QString texto(const TelaSemJanela::Listagem& listagem)
{
    return listagem.texto.join(u'\n');
}

// The texts one after the other among a page's printed texts, the empty
// ones (a column without caption) aside.
bool emSequencia(QStringList linhas, std::initializer_list<const char*> esperadas)
{
    // A null QString equals an empty one, so this removes both kinds. The list is passed by value,
    // and the caller's stays as it was.
    linhas.removeAll(QString());
    QStringList procuradas;
    for (const char* texto : esperadas)
        procuradas << QString::fromUtf8(texto);
    // Slides a window of the sought length: with 5 lines and 2 sought texts, i runs from 0 to 3.
    // With fewer lines than texts the loop does not start and the answer is false.
    for (qsizetype i = 0; i + procuradas.size() <= linhas.size(); ++i)
        if (linhas.mid(i, procuradas.size()) == procuradas)
            return true;
    return false;
}

// "Imprimir Erros" prints the log saved by the last run, grouped by kind and
// key, with the whole solution.
TEST(Listagens, ImprimirErrosMostraOLogSalvo)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.gera();
    // Prints what gera saved. The single listing asserted next also shows that the run itself
    // printed none.
    g.dm->_Imprimir();
    ASSERT_EQ(g.tela.listagens().size(), 1u);
    const TelaSemJanela::Listagem& relatorio = g.tela.listagens().front();
    EXPECT_EQ(relatorio.nome, QStringLiteral("RelErro"));
    const QString pagina = texto(relatorio);
    for (const char* esperado :
         {"RELAÇÃO DE PROBLEMAS ENCONTRADOS", "PREFEITURA MUNICIPAL DE VILA AZUL",
          "Exercício: 2023", "Tipo:", "DECRETOS", "ID:", "Erro:",
          "DATA DE PUBLICAÇÃO DO DECRETO NRO: 000015 INVÁLIDO OU VAZIO", "Solução:"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(esperado))) << esperado;
}

// Without a run no log has been saved: printing raises an error and must not leave an empty
// listing behind.
TEST(Listagens, ImprimirSemLogSalvoEhErro)
{
    GeradorTeste g;
    EXPECT_ANY_THROW(g.dm->_Imprimir());
    EXPECT_TRUE(g.tela.listagens().empty());
}

TEST(Listagens, RestosDatadosNoExercicioListamEntidadeEmpenhoEValor)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (9, 1, 'S', '321110000')"));
    // An empenho marked as of 2022 but dated in February 2023 is what the listing looks for; it
    // names ficha 9, hence the insert before it. The page shows formatted values: 2023-02-01 as
    // 01/02/2023 and 1234.5 as 1.234,50.
    g.instalacao.executa(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANO_RESTO) "
                       "VALUES (9, '000900', 9, '2023-02-01', 1234.5, '2022')"));
    g.tela.responde(Botao::Sim);
    g.gera();
    ASSERT_EQ(g.tela.listagens().size(), 1u);
    const QString pagina = texto(g.tela.listagens().front());
    for (const char* esperado :
         {"RELAÇÃO DE RESTOS A PAGAR COM DATA DE EMPENHO IGUAL A DATA DO EXERCÍCIO", "Entidade",
          "Empenho", "Data do Emp.", "Valor Emp.", "Ano do Restos", "000900", "01/02/2023",
          "1.234,50", "2022"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST(Listagens, ContasSemClassificacaoAgrupadasPorEntidade)
{
    GeradorTeste g;
    g.escolheMes(3);
    // The account gets a bank, a branch and a number but no classification, which is what puts it
    // on the listing. The listing is expected although the answer given is Nao.
    g.instalacao.executa(
        QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) "
                       "VALUES (2, 2, 1, '104', '0001', '12-3')"));
    g.tela.responde(Botao::Nao);
    g.gera();
    ASSERT_EQ(g.tela.listagens().size(), 1u);
    const QString pagina = texto(g.tela.listagens().front());
    for (const char* esperado :
         {"RELATORIO DE ERROS - EXPORTAÇÃO SAGRES", "DETALHAMENTO DAS CONTAS BANCÁRIAS",
          "Entidade: ", "PREFEITURA MUNICIPAL DE VILA AZUL", "Banco", "Agência", "Conta Completa",
          "104", "12-3"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(esperado))) << esperado;
}

// The restos a pagar whose old unit is gone print in the layout of the
// error report: by kind and key, the old unit as the field's value, the
// error and the solution.
TEST(Listagens, RestosSemUnidadeNoLayoutDoRelatorioDeErros)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (9, 1, 'S', '321110000')"));
    // Dated 2009, this empenho lies outside the exercise, unlike the one in
    // RestosDatadosNoExercicioListamEntidadeEmpenhoEValor. What brings it to the report is
    // CODLO_ANT, whose unit 990101 does not exist in the current year.
    g.instalacao.executa(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) "
                       "VALUES (9, '000900', 9, '2009-05-10', 80, '990101')"));
    g.gera();
    ASSERT_FALSE(g.tela.listagens().empty());
    const TelaSemJanela::Listagem& listagem = g.tela.listagens().front();
    EXPECT_EQ(listagem.nome, QStringLiteral("RelErro"));
    const QStringList linhas = texto(listagem).split(u'\n');
    // The texts must follow one another without a gap, which ties each caption to its value:
    // 000900 right after ID: and 990101 right after CAMPO:. Looking for each text alone would also
    // accept swapped values.
    EXPECT_TRUE(emSequencia(linhas, {"RELAÇÃO DE PROBLEMAS ENCONTRADOS", "Tipo:", "EMPENHO",
                                     "ID:", "000900", "CAMPO:", "990101", "Erro:",
                                     "CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO "
                                     "ATUAL",
                                     "Solução:",
                                     "ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE "
                                     "EXISTENTE"}))
        << linhas.join(u'\n').toStdString();
}

// The fichas of a unit two entities use: the note says what the error
// means and how to mend it; the ficha comes before the entity in the
// layouts of 2022 and 2021, after it in 2023's.
TEST(Listagens, FichasDaUnidadeComNotaEColunasDoLayout)
{
    // Three printed texts, compared exactly, so the two blanks after "que" in the first belong to
    // it. Adjacent literals are joined by the compiler and do not start a new text.
    const std::initializer_list<const char*> nota = {
        "O erro indica que  a mesma unidade orçamentária (CODLO) está sendo utilizada por mais de "
        "uma Entidade",
        "Para corrigir esse problema altere as fichas no módulo contas, garantindo que a unidade "
        "orçamentária seja",
        "utilizada apenas para uma empresa."};
    // Copying an initializer_list does not copy its elements. The pairs in the loop refer to the
    // arrays of these two variables, which therefore have to outlive it.
    const std::initializer_list<const char*> fichaAntes = {"Sagres", "Unidade", "Ficha",
                                                           "Entidade"};
    const std::initializer_list<const char*> fichaDepois = {"Sagres", "Unidade", "Entidade",
                                                            "Ficha"};
    for (const auto& [ano, colunas] :
         {std::pair{2021, fichaAntes}, std::pair{2022, fichaAntes}, std::pair{2023, fichaDepois}}) {
        SCOPED_TRACE(ano);
        // Each year gets its own installation, so the UPDATE starts from unchanged data. A failed
        // ASSERT below ends the whole test, and the later years are then not tried.
        GeradorTeste g(ano);
        g.escolheMes(1);
        g.instalacao.executa(QStringLiteral("UPDATE DESDIS SET CODLO = '020101' WHERE FICHA = 2"));
        ASSERT_TRUE(g.dm->VerificaUnidadesDuplicadas());
        ASSERT_EQ(g.tela.listagens().size(), 2u);
        const QStringList linhas = texto(g.tela.listagens()[1]).split(u'\n');
        EXPECT_TRUE(emSequencia(linhas, colunas)) << linhas.join(u'\n').toStdString();
        EXPECT_TRUE(emSequencia(linhas, nota)) << linhas.join(u'\n').toStdString();
    }
}

// Developer mode keeps a trace of the entry items as a data packet in the
// data folder; outside it nothing is traced.
TEST(RastroDoDesenvolvedor, SoNoModoDoDesenvolvedor)
{
    InstalacaoGerador instalacao;
    ContextoGerador contexto = instalacao.contexto();
    // Set on the copy of the context before the module is built from it; GeradorTeste leaves no
    // room for this, so the steps up to _Gerar are spelled out here.
    contexto.modoDesenvolvedor = true;
    TdmGeraArquivoXML2023 dm(contexto);
    TelaSemJanela tela;
    dm.DefineTela(&tela);
    dm._Show();
    tela.escolheMes(MesesSagres().at(2), 2);
    dm._ComboMesChange();
    dm.CaminhoTXT = instalacao.pastaSaida();
    dm.CODEMPRESA = QStringLiteral("1");
    dm.CODUNIDADE = QStringLiteral("12345");
    dm.DOCCONTADOR = QString::fromLatin1(kCpfContador);
    dm.DOCGESTOR = QString::fromLatin1(kCpfGestor);
    dm._Gerar();
    const QString arquivo =
        instalacao.pastaDados() + QStringLiteral("TmpRR/LancamentoContabil.xml");
    ClientDataSet rastro;
    rastro.loadFromFile(arquivo);
    EXPECT_EQ(rastro.fieldNames(), (QStringList{"sequencia", "balco", "tiponaturezalancamento",
                                                "valor", "tipo", "obs"}));
    dm.RegistraTesteLancamento(QStringLiteral("1"), QStringLiteral("D"),
                               QStringLiteral("111110100"), QStringLiteral("(1)"), QString(),
                               Currency::fromInt(10));
    // The file was loaded before the extra call, so one row more in memory means that cdsTEMP
    // still held the very number of rows the run had saved.
    EXPECT_EQ(dm.cdsTEMP.recordCount(), rastro.recordCount() + 1);

    GeradorTeste semModo;
    semModo.dm->RegistraTesteLancamento(QStringLiteral("1"), QStringLiteral("D"),
                                        QStringLiteral("111110100"), QStringLiteral("(1)"),
                                        QString(), Currency::fromInt(10));
    // Outside developer mode the call does not even open the dataset, so there is no row count to
    // ask for.
    EXPECT_FALSE(semModo.dm->cdsTEMP.active());
}

// A query read ahead is taken by the Consulta of the same text and values,
// with the rows the run's connection reads; another text or other values
// read on the run's connection, and what no one took is dropped.
TEST(ConsultaAntecipada, ConsultaDoMesmoTextoTomaAsLinhasLidas)
{
    GeradorTeste g;
    const QString sql = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA >= ? "
                                       "ORDER BY EMPRESA");
    const ResultadoConsulta esperado = g.dm->Consulta(sql, {Value(0)});
    // With no rows the comparisons below would prove nothing. The counter still at 0 then shows
    // that a plain Consulta does not go through the readers.
    ASSERT_FALSE(esperado.vazio());
    EXPECT_EQ(g.dm->ExecutadosDosLeitores, 0);

    g.dm->AntecipaConsulta(sql, {Value(0)});
    // Same text, other value: the Consulta for 0 has to pick its rows by the values as well as by
    // the text, and this one stays behind untaken.
    g.dm->AntecipaConsulta(sql, {Value(1)});
    EXPECT_EQ(g.dm->Consulta(sql, {Value(0)}).linhas, esperado.linhas);
    const std::int64_t lidos = g.dm->ExecutadosDosLeitores;
    EXPECT_GT(lidos, 0);
    // Taken once: the same query again is read on the run's connection.
    EXPECT_EQ(g.dm->Consulta(sql, {Value(0)}).linhas, esperado.linhas);
    EXPECT_EQ(g.dm->ExecutadosDosLeitores, lidos);
    // The read for the value 1 is still waiting. Dropping it adds its work to the counter, which
    // the repeated Consulta above had left unchanged, so reads that nobody took are counted too.
    g.dm->DescartaAntecipadas();
    EXPECT_GT(g.dm->ExecutadosDosLeitores, lidos);
}

} // namespace
} // namespace velta::test
