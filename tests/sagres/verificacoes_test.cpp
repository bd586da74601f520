/*
 * Runs the whole export against a scripted window and a test installation, and checks what stops
 * it, what it asks and what it leaves on disk. A test builds its own GeradorTeste, picks a month,
 * changes the database, the window or the form fields, queues the answers to the questions and
 * calls gera(), which returns the messages shown. Changes and answers must be in place before
 * gera(), which plays the run through to its end. One table holds the cases that differ only in
 * data; separate tests cover the entity filter, bank accounts, cancelling, the journal and message
 * kinds.
 */
#include "gerador_teste.h"
#include "platform/ini/ini_file.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <QDir>
#include <QFile>
#include <vector>

namespace velta::test {
namespace {

// Closing message of a run that ends with errors. The error pane tests wait for it as the last
// message before they look at the pane.
const QString kComErro =
    QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
// Compared whole, line breaks included. In January it is expected twice when the first question is
// answered with No.
const QString kUnidadesDuplicadas = QStringLiteral(
    "Existem Unidade Orçamentárias Duplicadas,\rVerifique os Restos à Pagar que possam estar "
    "Em Entidade Diferentes com a Mesma Undiade Orçamentária,\rVerifique Também se não "
    "Existema Mais de Um Agente Político Cadastra para a Mesma Unidade Orçamentária,\r"
    "Verifique se a mesma unidade orçamentária não consta em mais de uma entidade!");
// Used by the journal test that changes the year of the postings; it has to match the text of the
// run character for character.
const QString kDiarioAtrasado = QStringLiteral(
    "A data final informada para geração dos arquivos é maior que a ultima data encontrada "
    "nos\rlançamentos do Diário [KOVA], esses arquivos só poderão ser gerados no período "
    "informado após\refetuar os lançamentos de rotina para o mesmo período!");
// Ends without an exclamation mark on purpose: the message about allocations without
// identification stops here, while the other allocation messages append one.
const QString kRateio = QStringLiteral(
    "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
    "\"6-Efetuar Rateio dos cheques p/ empenhos\"");

// One pre-export check: what is changed in the fixture, the answers given
// to the questions, and every message the run shows, in order.
struct CasoVerificacao
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char* nome;
    // Handed to escolheMes before prepara runs. 1 is January and 3 is March; the cases with 14 are
    // checked against December's balances and journal.
    int mes;
    // Runs after the month is chosen, so it can replace that choice. An empty function is skipped.
    std::function<void(GeradorTeste&)> prepara;
    // Queued in this order before the run, one for each question the case expects.
    std::vector<Botao> respostas;
    QStringList mensagens;
    // Names of the listings shown, in order and with repeats. Cases that leave it out still
    // require that no listing appears.
    QStringList listagens = {};
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const CasoVerificacao& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// Holds nothing: the test body builds the generator itself, so no state passes from one case to
// the next.
class Verificacao : public ::testing::TestWithParam<CasoVerificacao>
{
};

// Messages and listings are compared as whole lists, so a missing, extra or reordered entry fails
// the case just as a wrong text does.
TEST_P(Verificacao, ParaOuContinuaComSuaMensagem)
{
    const CasoVerificacao& caso = GetParam();
    GeradorTeste g;
    // The month comes first so that prepara can override it: MesDigitado starts from March and
    // then replaces it with a typed text.
    g.escolheMes(caso.mes);
    if (caso.prepara)
        caso.prepara(g);
    for (Botao resposta : caso.respostas)
        g.tela.responde(resposta);
    // The run happens inside this comparison; the listings and the state of the window can be read
    // only after it.
    EXPECT_EQ(g.gera(), caso.mensagens);
    QStringList listagens;
    // Repeats are kept, since a check that runs twice must show its listings twice.
    for (const auto& listagem : g.tela.listagens())
        listagens << listagem.nome;
    EXPECT_EQ(listagens, caso.listagens);
    // However the run ends, the buttons come back.
    EXPECT_TRUE(g.tela.habilitado(ControleTela::BtnGeraArq));
    // The running flag has to be down as well, even when the run stopped at its first checks.
    EXPECT_FALSE(g.dm->EmExecucao());
}

// Each row breaks one condition of the test installation and expects the run to get as far as the
// check for it. A row with answers covers a question, and several questions have one row for each
// answer, because Yes and No lead to different endings.
const CasoVerificacao kCasos[] = {
    {"MesDigitado",
     3,
     [](GeradorTeste& g) { g.tela.escolheMes(QStringLiteral("03 - Mar"), -1); },
     {},
     {QStringLiteral("Escolha o Mês de Referência !")}},
    {"Separador",
     3,
     [](GeradorTeste& g) {
         // Index 12 of the month list is an entry that must not count as a month, so the run gives
         // the same message as for a typed text.
         g.tela.escolheMes(MesesSagres().at(12), 12);
         // The change handler is called directly, so the form has reacted to the new entry before
         // the run starts.
         g.dm->_ComboMesChange();
     },
     {},
     {QStringLiteral("Escolha o Mês de Referência !")}},
    {"ExercicioInvalido",
     3,
     [](GeradorTeste& g) { g.dm->MEXER = QStringLiteral("23"); },
     {},
     {QStringLiteral("O Exercício (23) não é Válido!")}},
    {"EntidadeVazia",
     3,
     [](GeradorTeste& g) { g.dm->CODEMPRESA.clear(); },
     {},
     {QStringLiteral("Entidade Contábil, Não Pode Ficar Vázio!")}},
    {"PastaNaoEscolhida",
     3,
     [](GeradorTeste& g) { g.dm->CaminhoTXT.clear(); },
     {},
     {QStringLiteral("Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!")}},
    {"UnidadeGestoraComBarras",
     3,
     [](GeradorTeste& g) { g.dm->CODUNIDADE = QStringLiteral("../12"); },
     {},
     {QStringLiteral("A Unidade Gestora (../12) não é um Código Válido!")}},
    {"ScriptsAntigos",
     3,
     [](GeradorTeste& g) {
         // One below the minimum of 7211 that the message names, so this is the highest number
         // that must still be refused.
         g.instalacao.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 7210"));
     },
     {},
     {QStringLiteral("O GRENDA está desatualizado, faça a Atualização Antes de "
                     "Continuar!\rVersão mínima é a 7211!")}},
    {"CpfDoContadorEmBranco",
     3,
     [](GeradorTeste& g) { g.dm->DOCCONTADOR = QStringLiteral("___.___.___-__"); },
     {},
     {QStringLiteral("Informe o CPF do Contador Responsável pela Geração dos Arquivos!!")}},
    {"CpfDoGestorEmBranco",
     3,
     [](GeradorTeste& g) { g.dm->DOCGESTOR.clear(); },
     {},
     {QStringLiteral("Informe o CPF do Gestor Responsável pela Geração dos Arquivos!!")}},
    {"UnidadeDuplicada",
     3,
     [](GeradorTeste& g) {
         // Moving row 2 to unit 020101 makes that unit a duplicate. In March the run stops without
         // asking, so no answer is queued; January, below, asks first.
         g.instalacao.executa(QStringLiteral("UPDATE DESDIS SET CODLO = '020101' WHERE FICHA = 2"));
     },
     {},
     {kUnidadesDuplicadas,
      QStringLiteral("Unidade Orçamentária duplicada. O processo será interrompido!")},
     {QStringLiteral("RelUNIDADE"), QStringLiteral("RelFICHA")}},
    // In January the check runs twice: answering No to the first still
    // ends the run at the second, after the listings were printed again.
    {"UnidadeDuplicadaEmJaneiroRespondidaComNao",
     1,
     [](GeradorTeste& g) {
         // One answer is enough, because only the first check asks. The second shows the same
         // message and two listings again and then stops by itself, which makes four messages and
         // four listings.
         g.instalacao.executa(QStringLiteral("UPDATE DESDIS SET CODLO = '020101' WHERE FICHA = 2"));
     },
     {Botao::Nao},
     {kUnidadesDuplicadas,
      QStringLiteral("Foi Encontrado Problemas com as Unidades Orçamentárias!, Deseja "
                     "Interromper a Exportação?"),
      kUnidadesDuplicadas,
      QStringLiteral("Unidade Orçamentária duplicada. O processo será interrompido!")},
     {QStringLiteral("RelUNIDADE"), QStringLiteral("RelFICHA"), QStringLiteral("RelUNIDADE"),
      QStringLiteral("RelFICHA")}},
    {"UnidadeDuplicadaEmJaneiroRespondidaComSim",
     1,
     [](GeradorTeste& g) {
         // Yes stops at the first check: one pair of listings, and neither the repeated message
         // nor the final one about the interrupted process.
         g.instalacao.executa(QStringLiteral("UPDATE DESDIS SET CODLO = '020101' WHERE FICHA = 2"));
     },
     {Botao::Sim},
     {kUnidadesDuplicadas,
      QStringLiteral("Foi Encontrado Problemas com as Unidades Orçamentárias!, Deseja "
                     "Interromper a Exportação?")},
     {QStringLiteral("RelUNIDADE"), QStringLiteral("RelFICHA")}},
    {"RestosComUnidadeInexistente",
     3,
     [](GeradorTeste& g) {
         // The commitment below refers to this row through FICHA 9, so both are needed for the
         // case.
         g.instalacao.executa(QStringLiteral(
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (9, 1, 'S', '321110000')"));
         // Dated 2009, well before the year of the run, so the check for carried-over commitments
         // dated inside the year stays quiet. What is wrong here is the unit 990101 in CODLO_ANT.
         g.instalacao.executa(
             QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) "
                            "VALUES (9, '000900', 9, '2009-05-10', 80, '990101')"));
     },
     {},
     {kComErro},
     {QStringLiteral("RelErro")}},
    {"SemAgentePolitico",
     3,
     [](GeradorTeste& g) {
         // All three tables are emptied, yet only the message about political agents is expected.
         // That fixes the order: the agents are checked before the ordenadores and the managers,
         // which have their own cases below.
         g.instalacao.executa(QStringLiteral("DELETE FROM MORPA_GESTOR"));
         g.instalacao.executa(QStringLiteral("DELETE FROM MORPA_ORDENADOR"));
         g.instalacao.executa(QStringLiteral("DELETE FROM MORPA_AGENTEPOLITICO"));
     },
     {},
     {QStringLiteral("Não foi Encontrado Nenhum Agente Político Cadastro, Cadastre-os antes de "
                     "Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > \"Cadastro de Agentes "
                     "Políticos\"")}},
    {"SemOrdenador",
     3,
     [](GeradorTeste& g) { g.instalacao.executa(QStringLiteral("DELETE FROM MORPA_ORDENADOR")); },
     {},
     {QStringLiteral("Não foi Encontrado Nenhum Ordenador de Despesa Cadastro, Cadastre-os antes "
                     "de Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > \"Cadastro de "
                     "Ordenadores de Despesas\"")}},
    {"SemGestor",
     3,
     [](GeradorTeste& g) { g.instalacao.executa(QStringLiteral("DELETE FROM MORPA_GESTOR")); },
     {},
     {QStringLiteral("Não foi Encontrado Nenhum Gestor Cadastro, Cadastre-os antes de "
                     "Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > \"Cadastro de "
                     "Gestores\"")}},
    {"SemListaDeAplicacoes",
     3,
     [](GeradorTeste& g) {
         // The list is looked up under 2019 even though the data of these cases is dated 2023;
         // taking away this one file is enough to stop the run.
         QFile::remove(g.instalacao.pastaTabelas() +
                       QStringLiteral("VELTA_CODIGO_APLICACAO_2019.XML"));
     },
     {},
     {QStringLiteral("Para essa versão do Sagres é necessário um arquivo de parâmetros que não foi "
                     "encontrado!\rAtualize o sistema baixando o módulo: \"KOVA - Auxiliares "
                     "(Grenda)\"")}},
    {"CategoriaSemCodigoInterrompida",
     3,
     [](GeradorTeste& g) {
         // NULL counts as a category without a code; the next case uses an empty text, which must
         // count the same way.
         g.instalacao.executa(QStringLiteral("UPDATE TABCATEC SET COD_TCE = NULL"));
     },
     {Botao::Sim},
     {QStringLiteral(
         "Para essa versão do Sagres é extramente recomendável \rque seja feito o ralacionamento "
         "das categorias econômicas,\rpara isso acesse nesse módulo o menu \"Relacionamento das "
         "Tabelas\" \rsub item \"Relacionamento das Categorias Econômicas\"\r\rDeseja "
         "interromper a Geração dos Arquivos?")}},
    {"CategoriaSemCodigoContinuada",
     3,
     [](GeradorTeste& g) {
         // Answering No to a question about interrupting means going on, so the run reaches its
         // closing message.
         g.instalacao.executa(QStringLiteral("UPDATE TABCATEC SET COD_TCE = ''"));
     },
     {Botao::Nao},
     {QStringLiteral(
          "Para essa versão do Sagres é extramente recomendável \rque seja feito o ralacionamento "
          "das categorias econômicas,\rpara isso acesse nesse módulo o menu \"Relacionamento das "
          "Tabelas\" \rsub item \"Relacionamento das Categorias Econômicas\"\r\rDeseja "
          "interromper a Geração dos Arquivos?"),
      kComErro}},
    {"RateioSemIdentificacao",
     3,
     [](GeradorTeste& g) {
         // A payment order in March for entity 1. It needs the allocation row below: with no
         // allocation at all the run would ask a question instead, as in the next cases.
         g.instalacao.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, "
                                             "COMP) VALUES (1, 77, 1, '2023-03-10', 'S')"));
         // The allocation exists but its ID is NULL. That stops the run outright, with no question
         // and no second message.
         g.instalacao.executa(
             QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP) VALUES (NULL, 1, 1)"));
     },
     {},
     {QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r") +
      kRateio}},
    {"PagamentoSemRateioRespondidoComNao",
     3,
     [](GeradorTeste& g) {
         // An order with no allocation row. The second message must name it by ORDPGSEQ, 77, and
         // not by ORDPG, which is 1, together with its entity, 2.
         g.instalacao.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, "
                                             "COMP) VALUES (1, 77, 2, '2023-03-10', 'S')"));
     },
     {Botao::Nao},
     {QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r") +
          kRateio + u'!',
      QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema com a "
                     "ORDEM DE PAGAMENTO N.77 ENTIDADE:2!")}},
    {"PagamentoSemRateioRespondidoComSim",
     3,
     [](GeradorTeste& g) {
         // Same data as the case above. Yes ends the run after the first message, so the hint that
         // names order 77 is not shown.
         g.instalacao.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, "
                                             "COMP) VALUES (1, 77, 2, '2023-03-10', 'S')"));
     },
     {Botao::Sim},
     {QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r") +
      kRateio + u'!'}},
    {"RateioDiferenteDoPago",
     3,
     [](GeradorTeste& g) {
         // The order is the parent of the allocation below, through ORDPG 1, and lies in the month
         // being exported.
         g.instalacao.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, "
                                             "COMP) VALUES (1, 77, 1, '2023-03-10', 'S')"));
         // Allocates 100 to commitment 000001, on the same day as the payment it will be compared
         // with.
         g.instalacao.executa(QStringLiteral(
             "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NEMPG, ITEM, DTLAN, VALOR) "
             "VALUES (1, 1, 1, '000001', '00001', '2023-03-10', 100)"));
         // Only 90 was paid against the 100 allocated, a difference of 10. The message then names
         // the commitment, 000001, rather than the payment order.
         g.instalacao.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) "
                                             "VALUES (1, 1, '2023-03-10', 90)"));
     },
     {Botao::Nao},
     {QStringLiteral("Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\r") +
          kRateio + u'!',
      QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema com o "
                     "empenho N.000001!")}},
    {"TipoDaEntidadeNaoDefinido",
     3,
     [](GeradorTeste& g) {
         // Entity 1 is the one the run is made for unless a test changes CODEMPRESA, so clearing
         // its type alone is enough.
         g.instalacao.executa(
             QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1"));
     },
     {},
     {QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro "
                     "Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\"")}},
    {"EntidadeQueNaoEhNumero",
     3,
     [](GeradorTeste& g) { g.dm->CODEMPRESA = QStringLiteral("1A"); },
     {},
     {QStringLiteral("O Código da Entidade Contábil (1A) não é um Número Válido!")}},
    {"UnidadeGestoraSemEntidades",
     3,
     [](GeradorTeste& g) {
         // With the box cleared the entities are taken from the management unit, which is what
         // makes the unknown unit 99999 matter. The box has to be cleared for the case to reach
         // this message.
         g.tela.defineMarcado(ControleTela::ChConsolidado, false);
         g.dm->CODUNIDADE = QStringLiteral("99999");
     },
     {},
     {QStringLiteral("Nenhuma Entidade foi Relacionada com a Unidade Gestora 99999!\rPara Corrigir "
                     "Acesse o Menu \"Relacionamentos\" item \"Relacionamento das Entidades "
                     "(UG./UO.)\"")}},
    {"DiarioAtrasado",
     3,
     [](GeradorTeste& g) {
         // Postings up to 28 February stay, so the journal is not empty; it just ends before the
         // month being exported.
         g.instalacao.executa(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE > '2023-02-28'"));
     },
     {},
     {QStringLiteral(
         "A data final informada para geração dos arquivos é maior que a ultima data encontrada "
         "nos\rlançamentos do Diário [KOVA], esses arquivos só poderão ser gerados no período "
         "informado após\refetuar os lançamentos de rotina para o mesmo período!")}},
    {"RestosDatadosNoExercicio",
     3,
     [](GeradorTeste& g) {
         // Row 9 is marked as extra and exists only to be referred to by the commitment below.
         g.instalacao.executa(QStringLiteral(
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (9, 1, 'S', '321110000')"));
         // ANO_RESTO says 2022 but the commitment is dated 1 February 2023, inside the year of the
         // run. That contradiction is what the check looks for. The listing appears before the
         // question, so it is there even though Yes stops the run.
         g.instalacao.executa(
             QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANO_RESTO) "
                            "VALUES (9, '000900', 9, '2023-02-01', 80, '2022')"));
     },
     {Botao::Sim},
     {QStringLiteral("Existem Restos à Pagar com Data do Empenho Dentro do Exercício "
                     "Atual!\rSerá Necessário Corrigir Essas Informações Antes de "
                     "Continuar\r\rSerá Exibido a Seguir uma Lista com Todos Esses Empenhos "
                     "Relacionados\rNão é Recomendado Continuar Sem Corrigir Esse Problema!"),
      QStringLiteral("Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a "
                     "Exportação?")},
     {QStringLiteral("RelRestos")}},
    {"NenhumaEntidadeComCodigoSagres",
     3,
     [](GeradorTeste& g) {
         // A code of 0 counts as no code. It is set for every entity, since the message is about
         // none of them being related.
         g.instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 0"));
     },
     {},
     {QStringLiteral("Nenhuma Entidade foi Relacionada com os Códigos do SAGRES \r\r\nPara "
                     "Corrigir Acesse o Menu \"Relacionamentos\" item \"Relacionamento das "
                     "Entidades (UG./UO.)\"")}},
    {"NenhumaEntidadeComUnidadeOrcamentaria",
     3,
     [](GeradorTeste& g) {
         // Here the text '0' stands for a missing unit, in the same way as the number 0 in the
         // case above.
         g.instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '0'"));
     },
     {},
     {QStringLiteral("Nenhuma Entidade foi Relacionada com as Unidades Orçamentárias do KOVA "
                     "\r\r\nPara Corrigir Acesse o Menu \"Relacionamentos\" item "
                     "\"Relacionamento das Entidades (UG./UO.)\"")}},
    {"ReceitaNaoRelacionadaInterrompida",
     3,
     [](GeradorTeste& g) {
         // Every revenue row gets a code that fails the relationship check, but the question is
         // asked once for all of them.
         g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
     },
     {Botao::Sim},
     {QStringLiteral("Foram Encontrados Erros no Relacionamento da Receita!\r\nDeseja Interromper "
                     "a Exportação?")}},
    {"LancamentoSemSequenciaSagres",
     3,
     [](GeradorTeste& g) {
         // Only the entry number is removed; account, type and entity stay, so the posting still
         // counts for the check.
         g.instalacao.executa(
             QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE SEQUENCIA = 2"));
         // Posting 2 belongs to entity 2, which the consolidated filter (0,1) leaves out. With the
         // box ticked the posting would not be counted and the run would not stop here.
         g.tela.defineMarcado(ControleTela::ChConsolidado, false);
     },
     {},
     {QStringLiteral("Existem Lançamentos de Rotina sem Identificação para o SAGRES, na(s) "
                     "entidade(s): 2 para Corrigir...\r\nEfetue Novamente os Lançamentos de "
                     "Rotina no Módulo Diário/Razão para o Perído!\r\n\r\nSe o Problema Persistir "
                     "Entre em Contato com o Suporte")}},
    {"ContaSemClassificacaoInterrompida",
     3,
     [](GeradorTeste& g) {
         // CLASSPI is not filled in, which makes this account unclassified. The question here is
         // whether to go on, the reverse of the others, so No is the answer that stops the run.
         g.instalacao.executa(QStringLiteral(
             "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) "
             "VALUES (2, 2, 1, '104', '0001', '12-3')"));
     },
     {Botao::Nao},
     {QStringLiteral("Deseja Gerar os Arquivos mesmo Assim?")},
     {QStringLiteral("RelCC")}},
    {"ContaSemClassificacaoContinuada",
     3,
     [](GeradorTeste& g) {
         // Yes goes on to the closing message. The listing of the accounts is shown with either
         // answer.
         g.instalacao.executa(QStringLiteral(
             "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) "
             "VALUES (2, 2, 1, '104', '0001', '12-3')"));
     },
     {Botao::Sim},
     {QStringLiteral("Deseja Gerar os Arquivos mesmo Assim?"), kComErro},
     {QStringLiteral("RelCC")}},
    {"SemBalanceteMensal",
     3,
     [](GeradorTeste& g) {
         // Removes March for all entities; which of them the message names depends on the filter
         // set below.
         g.instalacao.executa(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 3"));
         // Clearing the box brings entity 2 into the filter, so the message lists (1, 2). The
         // December case below keeps the box as it is and names only entity 1.
         g.tela.defineMarcado(ControleTela::ChConsolidado, false);
     },
     {},
     {QStringLiteral("Não foi encontrado o Balancete Mensal das entidades: \r(1, 2)\r\rRecalcule "
                     "os Balancetes no Diário antes de Gerar o Arquivos para o SAGRES")}},
    {"DezembroProcuraOBalanceteDeDezembro",
     14,
     [](GeradorTeste& g) {
         // Period 14 has no balance of its own to look for: removing month 12 is what makes it
         // stop.
         g.instalacao.executa(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 12"));
     },
     {},
     {QStringLiteral("Não foi encontrado o Balancete Mensal das entidades: \r(1)\r\rRecalcule "
                     "os Balancetes no Diário antes de Gerar o Arquivos para o SAGRES")}},
    {"Movimento14SemDiarioDeDezembro",
     14,
     [](GeradorTeste& g) {
         // Leaves the journal ending in November at the latest, which is too early for period 14
         // because it needs December's postings.
         g.instalacao.executa(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE > '2023-11-30'"));
     },
     {},
     {QStringLiteral(
         "A data final informada para geração dos arquivos é maior que a ultima data encontrada "
         "nos\rlançamentos do Diário [KOVA], esses arquivos só poderão ser gerados no período "
         "informado após\refetuar os lançamentos de rotina para o mesmo período!")}},
};

// Names each test after its case, as in Casos/Verificacao.ParaOuContinuaComSuaMensagem/Separador,
// so a single case can be picked with a filter. GoogleTest refuses two cases with the same name.
INSTANTIATE_TEST_SUITE_P(Casos, Verificacao, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoVerificacao>& info) {
                             return std::string(info.param.nome);
                         });

// A month typed by hand stops at the month check, after the settings and
// the emptied log were already in place; no month folder is left.
TEST(VerificacaoPassosIniciais, FicamMesmoQuandoUmaVerificacaoPara)
{
    GeradorTeste g;
    g.escolheMes(3);
    // Index -1 means that no entry of the list is selected, although the text looks like a month.
    g.tela.escolheMes(QStringLiteral("03 - Mar"), -1);
    g.gera();
    const ini::IniFile ini(g.instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"));
    EXPECT_EQ(ini.readString(u"LUMOX", u"XML_UNIDADE"), QStringLiteral("12345"));
    EXPECT_EQ(ini.readString(u"LUMOX", u"XML_GESTOR"), QString::fromLatin1(kCpfGestor));
    // The folder must not even be created, because the month check comes before it.
    EXPECT_FALSE(QDir(g.instalacao.pastaDoMes(3)).exists());
    // The log is read back from disk to show that the file was written and holds no records.
    ClientDataSet log;
    log.loadFromFile(g.instalacao.pastaDados() + QStringLiteral("LOG_ERROS.XML"));
    EXPECT_EQ(log.recordCount(), 0);
    // The focus goes to the field the message is about.
    EXPECT_EQ(g.tela.focado(), ControleTela::CboMesSagres);
}

// Revenue-relationship errors answered with No end the run "with errors"
// even when no writer logs anything; the log is saved and the error pane
// opens at 70 percent when PNLERRO says 99.
TEST(VerificacaoReceitas, ErrosRespondidosComNaoTerminamComErro)
{
    GeradorTeste g;
    g.escolheMes(3);
    // Must run before the insert below, or it would overwrite the code of the second row too.
    g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
    // A second revenue row with a dotted code of its own, so the log has to hold one record for
    // each bad row and not one for the whole check.
    g.instalacao.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA, "
                                        "COD_TCE) VALUES (2, 1, '1112.50.1.1.00.00.00', 1, 'N', "
                                        "'1.7.1.8.0.1.1.9')"));
    // Without decrees the writers add nothing to the log, so the two records counted below can
    // come only from the revenue check.
    g.instalacao.executa(QStringLiteral("DELETE FROM CADDECRETO"));
    // Saved before the run, because the height is read when the errors are shown.
    ini::IniFile(g.instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"))
        .writeString(u"LUMOX", u"PNLERRO", QStringLiteral("99"));
    g.tela.responde(Botao::Nao);
    const QStringList mensagens = g.gera();
    // Stops here on an empty list, since back() below needs at least one message.
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.back(), kComErro);
    EXPECT_EQ(g.tela.divisor(), 70);
    ClientDataSet log;
    log.loadFromFile(g.instalacao.pastaDados() + QStringLiteral("LOG_ERROS.XML"));
    // Two rows with bad codes give two records. The loop below would pass without checking
    // anything on an empty log, so the count is asserted first.
    ASSERT_EQ(log.recordCount(), 2);
    for (log.first(); !log.eof(); log.next()) {
        // These records carry sequence 0, the second as well as the first.
        EXPECT_EQ(log.fieldByName(QStringLiteral("SEQ")).asInteger(), 0);
        // Trimmed so that padding in the stored field does not decide the result.
        EXPECT_EQ(log.fieldByName(QStringLiteral("TIPO")).asString().trimmed(),
                  QStringLiteral("RELACIONAMENTO RECEITA"));
    }
}

// The height of the error pane saved in PNLERRO, and the one a run with
// errors opens it at: a saved closed pane (99, 100) opens at 70.
struct CasoPainelErros
{
    // Kept as text, because the saved setting may also be empty or not a number.
    const char* salvo;
    int aberto;
};

// The quotes keep the empty setting visible in a failure message.
void PrintTo(const CasoPainelErros& caso, std::ostream* saida)
{
    *saida << '"' << caso.salvo << '"';
}

class PainelDeErros : public ::testing::TestWithParam<CasoPainelErros>
{
};

// The revenue question answered with No is used here only as a way to reach a run that ends with
// errors. That ending is asserted first, because the pane height means nothing if the run stopped
// earlier.
TEST_P(PainelDeErros, AbreNaAlturaSalvaOuEmSetenta)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
    ini::IniFile(g.instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"))
        .writeString(u"LUMOX", u"PNLERRO", QString::fromLatin1(GetParam().salvo));
    g.tela.responde(Botao::Nao);
    const QStringList mensagens = g.gera();
    ASSERT_FALSE(mensagens.isEmpty());
    ASSERT_EQ(mensagens.back(), kComErro);
    EXPECT_EQ(g.tela.divisor(), GetParam().aberto);
}

// 64 is a usable height and is kept. The empty text and "alto" are not numbers, and 99 and 100
// mean a closed pane, so all four fall back to 70.
INSTANTIATE_TEST_SUITE_P(Casos, PainelDeErros,
                         ::testing::Values(CasoPainelErros{"64", 64}, CasoPainelErros{"", 70},
                                           CasoPainelErros{"99", 70}, CasoPainelErros{"100", 70},
                                           CasoPainelErros{"alto", 70}));

// Same data as the run answered with No, but Yes stops it: the log on disk stays as it was emptied
// at the start, without the errors that were found.
TEST(VerificacaoReceitas, InterrompidaNaoSalvaOsErros)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
    g.tela.responde(Botao::Sim);
    g.gera();
    ClientDataSet log;
    log.loadFromFile(g.instalacao.pastaDados() + QStringLiteral("LOG_ERROS.XML"));
    EXPECT_EQ(log.recordCount(), 0);
}

// Entity 3 is added with CODAUDESP 12345, the management unit of the run, so it must join 1 and 2.
// This form of the filter also lets rows without an entity through, which the two tests below do
// not expect.
TEST(FiltroDaEntidade, ConsolidadaNaoMarcadaLevaAsEntidadesDaUnidade)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CODLO_TCE) "
                       "VALUES (3, 'CAMARA MUNICIPAL', 2, 12345, '010101')"));
    g.tela.defineMarcado(ControleTela::ChConsolidado, false);
    g.gera();
    EXPECT_EQ(
        g.dm->Filtro_Empresa,
        QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2,3) OR TABEMPRESA.EMPRESA IS NULL) "));
    // The bare list, with its parentheses, must hold the same entities as the full condition.
    EXPECT_EQ(g.dm->Filtro_Empresa_IN, QStringLiteral("(1,2,3)"));
}

// The box is left as the fixture sets it. Entity 1 then brings entity 0 along, and entity 2 stays
// out.
TEST(FiltroDaEntidade, ConsolidadaLevaAEntidadeZero)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.gera();
    EXPECT_EQ(g.dm->Filtro_Empresa, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (0,1)) "));
}

// The box is untouched here too, but entity 2 does not consolidate, so neither 0 nor 1 appears.
TEST(FiltroDaEntidade, EntidadeQueNaoConsolidaSoLevaASi)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.dm->CODEMPRESA = QStringLiteral("2");
    g.gera();
    EXPECT_EQ(g.dm->Filtro_Empresa, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (2)) "));
}

// The run fills the agency and account columns of DESCON as a side effect, so they are read back
// from the database afterwards. Account 1 comes with the fixture; accounts 2 and 3 cover missing
// check digits and values already filled in.
TEST(ContasBancarias, AgenciaEContaDoSagresSaemDoCadastro)
{
    GeradorTeste g;
    g.escolheMes(3);
    // The agency has no hyphen and the account has nothing after it; both missing digits must
    // become "0". CLASSPI is filled in so that the question about unclassified accounts does not
    // come up.
    g.instalacao.executa(QStringLiteral(
        "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, CLASSPI) "
        "VALUES (2, 2, 1, '104', '1234', '777-', '1')"));
    // AGENCIA_XML and its digit are already filled in and must win over 9999-9. The account
    // columns are empty, so 888-88 is split at the hyphen into 888 and 88, keeping both characters
    // of the digit.
    g.instalacao.executa(QStringLiteral(
        "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, CLASSPI, "
        "AGENCIA_XML, DVAGENCIA_XML) VALUES (3, 3, 1, '104', '9999-9', '888-88', '1', '4321', "
        "'7')"));
    g.gera();
    // Returns agency, agency digit, account and account digit of one account, in the order the
    // expected lists use.
    const auto campos = [&](int chave) {
        return QStringList{
            g.instalacao
                .valor(QStringLiteral("SELECT AGENCIA_XML FROM DESCON WHERE PK_DESCON = ?"),
                       {chave})
                .toString(),
            g.instalacao
                .valor(QStringLiteral("SELECT DVAGENCIA_XML FROM DESCON WHERE PK_DESCON = ?"),
                       {chave})
                .toString(),
            g.instalacao
                .valor(QStringLiteral("SELECT CONTA_XML FROM DESCON WHERE PK_DESCON = ?"), {chave})
                .toString(),
            g.instalacao
                .valor(QStringLiteral("SELECT DV_CONTA_XML FROM DESCON WHERE PK_DESCON = ?"),
                       {chave})
                .toString()};
    };
    EXPECT_EQ(campos(1), (QStringList{"1234", "5", "56789", "0"}));
    EXPECT_EQ(campos(2), (QStringList{"1234", "0", "777", "0"}));
    EXPECT_EQ(campos(3), (QStringList{"4321", "7", "888", "88"}));
}

TEST(Cancelamento, AntesDeEscreverMostraOperacaoCancelada)
{
    GeradorTeste g;
    g.escolheMes(3);
    // The hook below may run many times in one export; this makes it press Cancel only once, at
    // the first chance.
    bool cancelou = false;
    // The export calls this hook when it lets the window handle events, which is how a test can
    // press a button in the middle of gera().
    g.tela.aoProcessarEventos = [&] {
        if (!cancelou) {
            cancelou = true;
            g.dm->_Parar();
        }
    };
    EXPECT_EQ(g.gera(), QStringList{QStringLiteral("Operação Cancelada!!")});
    EXPECT_FALSE(
        QFile::exists(g.instalacao.pastaDoMes(3) + QStringLiteral("CadastrosAuxiliares.xml")));
}

// Cancel pressed while the third section of CadastrosAuxiliares.xml is
// written: no message, no CadastrosAuxiliares.xml, no later file.
TEST(Cancelamento, DuranteUmaSecaoParaSemMensagemENaoSalvaOArquivo)
{
    GeradorTeste g;
    g.escolheMes(3);
    // Three status entries mean the third section has begun. Checking Parar keeps the hook from
    // pressing Cancel again once the stop has been asked for.
    g.tela.aoProcessarEventos = [&] {
        if (g.tela.status().size() == 3 && !g.dm->Parar)
            g.dm->_Parar();
    };
    EXPECT_TRUE(g.gera().isEmpty());
    const QString pasta = g.instalacao.pastaDoMes(3);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("CadastrosAuxiliares.xml")));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("BalancetesContabeis.xml")));
    // Stricter than the two checks above: the month folder may exist, but it must hold no file at
    // all, a partly written one included.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList());
    // Still three after the run, so no fourth section was started once Cancel was pressed.
    EXPECT_EQ(g.tela.status().size(), 3u);
    EXPECT_TRUE(g.tela.habilitado(ControleTela::BtnGeraArq));
}

// The journal must reach the month of the period end in the period's own
// year: a posting of the next January does not hide March, and last
// year's March does not stand in for it (the latest date's month alone
// would say both wrong).
TEST(VerificacaoDoDiario, OAnoDoLancamentoConta)
{
    // Each call builds a new installation, so one change to the journal cannot affect the next
    // run. A null pointer runs the export on unchanged data.
    const auto mensagensDeMarco = [](const char* sql) {
        GeradorTeste g;
        g.escolheMes(3);
        if (sql)
            g.instalacao.executa(QString::fromUtf8(sql));
        return g.gera();
    };
    // The messages of the unchanged run serve as the reference, so the test does not depend on how
    // a normal March ends.
    const QStringList semMudanca = mensagensDeMarco(nullptr);
    // If the unchanged run already reported a late journal, the comparison below would prove
    // nothing, so the test stops here.
    ASSERT_FALSE(semMudanca.contains(kDiarioAtrasado)) << semMudanca.join(u'|').toStdString();
    // The added posting has no entry number either, but it also has no entity and no account, so
    // the check for unnumbered postings does not count it.
    EXPECT_EQ(
        mensagensDeMarco("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE) VALUES (999999, '2024-01-10')"),
        semMudanca);
    // Moves every posting back one year, so March 2023 becomes March 2022: the right month in the
    // wrong year, which must stop the run.
    EXPECT_EQ(mensagensDeMarco("UPDATE CONDIA_TCE SET DATAE = DATEADD(-1 YEAR TO DATAE)"),
              QStringList{kDiarioAtrasado});
}

// The postings of the month without an entry number stop the run with the
// entities they belong to, but only those the check counts: a posting with
// an account, of the month's entry types, on an account of the chart, of an
// entity that exists within the entity filter. Each case adds March
// postings without a number (UG, BALCO, IE) and says which entities the
// message names, none for a run that goes on.
TEST(VerificacaoDoDiario, LancamentosSemNumeroQueContam)
{
    struct Lancamento
    {
        // A Value rather than an int, so that a case can store NULL for a posting without an
        // entity.
        Value ug;
        Value balco;
        // Type 4 is counted by the check, while 32, the closing type, is not.
        int ie;
    };
    struct Caso
    {
        const char* nome;
        // Ticked limits the check to the filter of entity 1; cleared brings in the entities of the
        // management unit, 2 among them.
        bool consolidado;
        std::vector<Lancamento> lancamentos;
        // The list exactly as the message prints it, or null when the run must not stop at this
        // check.
        const char* entidades;
    };
    // A default Value is stored as NULL, which is not the same as an account missing from the
    // chart.
    const Value semConta;
    const Value contaDoPlano = QStringLiteral("111110100");
    // Trailing blanks in the account must not hide a posting. Entities are listed once each and in
    // ascending order: postings for 2, 1 and 2 give "1,2". The last case mixes one posting that
    // counts with three that do not, and names only entity 1.
    const Caso casos[] = {
        {"UmaEntidade", true, {{1, contaDoPlano, 4}}, "1"},
        {"ContaComBrancosFinais", true, {{1, QStringLiteral("111110100  "), 4}}, "1"},
        {"DuasEntidadesUmaVez",
         false,
         {{2, contaDoPlano, 4}, {1, contaDoPlano, 4}, {2, contaDoPlano, 3}},
         "1,2"},
        {"EntidadeForaDoFiltro", true, {{2, contaDoPlano, 4}}, nullptr},
        {"EntidadeInexistente", false, {{99, contaDoPlano, 4}}, nullptr},
        {"SemEntidade", false, {{Value(), contaDoPlano, 4}}, nullptr},
        {"SemConta", true, {{1, semConta, 4}}, nullptr},
        {"ContaForaDoPlano", true, {{1, QStringLiteral("999999999"), 4}}, nullptr},
        {"TipoDeEncerramento", true, {{1, contaDoPlano, 32}}, nullptr},
        {"SoOsQueContam",
         true,
         {{1, semConta, 4}, {2, contaDoPlano, 4}, {1, contaDoPlano, 33}, {1, contaDoPlano, 4}},
         "1"},
    };
    for (const Caso& c : casos) {
        // Adds the case name to failures, since all cases share the assertions below.
        SCOPED_TRACE(c.nome);
        GeradorTeste g;
        g.escolheMes(3);
        g.tela.defineMarcado(ControleTela::ChConsolidado, c.consolidado);
        // Incremented before use, so the first posting is 101, which keeps the new keys clear of
        // the low ones in the fixture.
        int sequencia = 100;
        for (const Lancamento& l : c.lancamentos)
            g.instalacao.executa(
                QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, SEQ_SAGRES, DATAE, IE, UG,"
                               " BALCO, DEBIT, CREDI, DISCRI) VALUES (?, NULL, '2023-03-20', ?,"
                               " ?, ?, 1, 0, 'SEM NUMERO')"),
                {++sequencia, l.ie, l.ug, l.balco});
        const QStringList mensagens = g.gera();
        const QString parada =
            QStringLiteral("Existem Lançamentos de Rotina sem Identificação para o SAGRES");
        // Only the absence of this stop is checked, because the rest of the run may show other
        // messages.
        if (!c.entidades) {
            EXPECT_FALSE(mensagens.join(u'|').contains(parada))
                << mensagens.join(u'|').toStdString();
            continue;
        }
        // The whole list is compared, so nothing may be shown before or after the stop.
        EXPECT_EQ(mensagens,
                  QStringList{parada + QStringLiteral(", na(s) entidade(s): ") +
                              QString::fromLatin1(c.entidades) +
                              QStringLiteral(" para Corrigir...\r\nEfetue Novamente os "
                                             "Lançamentos de Rotina no Módulo Diário/Razão para "
                                             "o Perído!\r\n\r\nSe o Problema Persistir Entre em "
                                             "Contato com o Suporte")});
    }
}

} // namespace
} // namespace velta::test

namespace velta::test {
namespace {

// Turns the kinds into words, so a failed comparison of lists can be read. The switch has no
// default, which lets the compiler warn when a kind is added; a custom box ends up as "outro".
QString nomeDoTipo(TipoMensagem tipo)
{
    switch (tipo) {
    case TipoMensagem::Aviso:
        return QStringLiteral("aviso");
    case TipoMensagem::Erro:
        return QStringLiteral("erro");
    case TipoMensagem::Informacao:
        return QStringLiteral("informação");
    case TipoMensagem::Confirmacao:
        return QStringLiteral("confirmação");
    case TipoMensagem::Personalizada:
        break;
    }
    return QStringLiteral("outro");
}

// The boxes the checks' messages show, by layout: the 2021 layout warns
// about what the window's fields hold, asks its allocation questions in
// information boxes and its revenue question in an error box, and shows a
// missing trial balance in an error box; the later layouts show
// information boxes and ask in confirmations.
TEST(TiposDeMensagem, CadaLayoutComOsSeus)
{
    struct Caso
    {
        const char* nome;
        std::function<void(GeradorTeste&)> prepara;
        std::vector<Botao> respostas;
        // The kinds in 2021, and in 2022 and 2023.
        std::vector<TipoMensagem> de2021;
        // One list serves both 2022 and 2023, so a difference between those two layouts fails the
        // test.
        std::vector<TipoMensagem> dosOutros;
    };
    // Builds a quoted SQL date in the year of the installation: for 2021, "03-10" gives
    // '2021-03-10'. A fixed year would put the payment outside the period in two of the three
    // layouts.
    const auto data = [](const GeradorTeste& g, const char* diaMes) {
        return QStringLiteral("'%1-%2'").arg(g.instalacao.ano()).arg(QLatin1String(diaMes));
    };
    using T = TipoMensagem;
    // Each case expects one kind for each message, in order. Only the kinds are checked here; the
    // wording is checked by the cases of Verificacao.
    const Caso casos[] = {
        {"MesDigitado",
         [](GeradorTeste& g) { g.tela.escolheMes(QStringLiteral("03 - Mar"), -1); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"ExercicioInvalido",
         [](GeradorTeste& g) { g.dm->MEXER = QStringLiteral("23"); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"EntidadeVazia",
         [](GeradorTeste& g) { g.dm->CODEMPRESA.clear(); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"PastaNaoEscolhida",
         [](GeradorTeste& g) { g.dm->CaminhoTXT.clear(); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"CpfDoContador",
         [](GeradorTeste& g) { g.dm->DOCCONTADOR.clear(); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"CpfDoGestor",
         [](GeradorTeste& g) { g.dm->DOCGESTOR.clear(); },
         {},
         {T::Aviso},
         {T::Informacao}},
        {"ScriptsAntigos",
         [](GeradorTeste& g) {
             // The only case with the same kind in all the layouts: the message is about the
             // database and not about a field of the window.
             g.instalacao.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 7210"));
         },
         {},
         {T::Informacao},
         {T::Informacao}},
        {"PagamentoSemRateio",
         [&](GeradorTeste& g) {
             // The date takes the place of %1 with its quotes included, so the SQL text adds none
             // around it. No is queued to get the second message, which is an information box in
             // every layout.
             g.instalacao.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, "
                                                 "DTPAG, COMP) VALUES (1, 77, 2, %1, 'S')")
                                      .arg(data(g, "03-10")));
         },
         {Botao::Nao},
         {T::Informacao, T::Informacao},
         {T::Confirmacao, T::Informacao}},
        {"ReceitaNaoRelacionada",
         [](GeradorTeste& g) {
             // Yes stops the run at the question, so its box is the only one to compare.
             g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
         },
         {Botao::Sim},
         {T::Erro},
         {T::Confirmacao}},
        {"SemBalanceteMensal",
         [](GeradorTeste& g) {
             // The month matches the one chosen in the loop below. Leaving other months in place
             // shows that only the exported month counts.
             g.instalacao.executa(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 3"));
         },
         {},
         {T::Erro},
         {T::Informacao}},
    };
    // Every case runs once for each year, on an installation made for that year, so no change is
    // carried from one layout to another.
    for (const int ano : {2021, 2022, 2023}) {
        for (const Caso& caso : casos) {
            // Gives the year and the case together, as in "2021 MesDigitado", because a case may
            // fail in one layout only.
            SCOPED_TRACE(std::to_string(ano) + " " + caso.nome);
            GeradorTeste g(ano);
            g.escolheMes(3);
            caso.prepara(g);
            for (Botao resposta : caso.respostas)
                g.tela.responde(resposta);
            g.gera();
            QStringList tipos;
            for (const auto& mensagem : g.tela.mensagens())
                tipos << nomeDoTipo(mensagem.tipo);
            // Converted to words like the actual kinds, so both sides of the comparison print
            // readably.
            QStringList esperados;
            for (TipoMensagem tipo : ano == 2021 ? caso.de2021 : caso.dosOutros)
                esperados << nomeDoTipo(tipo);
            EXPECT_EQ(tipos, esperados);
        }
    }
}

} // namespace
} // namespace velta::test
