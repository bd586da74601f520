/*
 * Tests how the data module starts, connects, builds its helper services and treats errors in its
 * datasets. An installation provides the ini file and the databases; the module connects while it
 * is being constructed, with options that record messages and turn the end of the program into an
 * exception. Connecting also sets the global year from the ini, so tests spoil that year first and
 * look at it afterwards. The start-up tests run once for each database target, the rest on a
 * single installation set-up.
 */
#include "data/dm.h"
#include "instalacao.h"
#include "pcasp/dm_pcasp.h"
#include "pcasp/pcasp_interface.h"
#include "shell/app_exception.h"
#include "shell/formatacao.h"
#include "shell/suite.h"
#include "validation/verificacoes_cadastro.h"

#include <gtest/gtest.h>
#include <QFile>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

// Each test makes its own installation, since some need a database to be absent before the module
// is constructed.
class InicioDoDm : public DbTargetTest
{
protected:
    // The first flag creates the database of the year, the second the reference database; the
    // target comes from the test parameter.
    Instalacao::Opcoes opcoes(bool bancoDoAno = true, bool bancoPCASP = true)
    {
        Instalacao::Opcoes o;
        o.alvo = GetParam();
        o.bancoDoAno = bancoDoAno;
        o.bancoPCASP = bancoPCASP;
        return o;
    }
    DmDeTeste teste;
};

TEST_P(InicioDoDm, ConnectsToTheYearNamedByTheSuiteIni)
{
    Instalacao instalacao(opcoes());
    instalacao.cliente();
    // A wrong year on purpose: the 2023 found below can then come only from the connect.
    vExercicio = QStringLiteral("1999");
    Tdm dm(teste.opcoes());

    EXPECT_EQ(teste.finalizacoes, 0);
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
    EXPECT_TRUE(dm.Conexao.isOpen());
    EXPECT_TRUE(dm.ConexaoPCASP.isOpen());
    // On a server the database is named as address, colon and path; an embedded connection uses
    // the bare path.
    if (GetParam() == DbTarget::Server) {
        EXPECT_EQ(s(dm.Conexao.params().database),
                  s(testServer()->address + QLatin1Char(':') + instalacao.arquivoBanco()));
    } else {
        EXPECT_EQ(s(dm.Conexao.params().database), s(instalacao.arquivoBanco()));
    }
    EXPECT_EQ(s(vExercicio), "2023");
    ASSERT_TRUE(dm.qrCliente.active());
    EXPECT_EQ(s(dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString()), "2023");
    EXPECT_EQ(s(dm.qrCliente.fieldByName(QStringLiteral("CLNT1")).asString()),
              "PREFEITURA MUNICIPAL DE TESTE");

    // Made before the first connect, the client record never loads: no
    // state, no year, no entity condition.
    ASSERT_TRUE(dm.CadCli);
    EXPECT_FALSE(dm.CadCli->Atualizado());
    EXPECT_EQ(s(dm.CadCli->Estado()), "");
    EXPECT_EQ(s(dm.CadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"))), "");

    // The shell's rules service carries no state: no standard chart.
    ASSERT_TRUE(dm.PCASP_OBJ);
    EXPECT_FALSE(dm.PCASP_OBJ->UtilizaPlanoPadrao());
    EXPECT_FALSE(dm.SistemaMCASP());
}

TEST_P(InicioDoDm, EveryConnectResetsTheYearFromTheIni)
{
    Instalacao instalacao(opcoes());
    instalacao.cliente();
    Tdm dm(teste.opcoes());

    // The main window sets the year from the client table; a reconnect,
    // as the error handler makes after a lost connection, sets it back.
    vExercicio = QStringLiteral("2022");
    TfrmAppException::AppException(db::Error(QStringLiteral("Unable to complete network request")));
    EXPECT_TRUE(dm.Conexao.isOpen());
    EXPECT_EQ(s(vExercicio), "2023");

    // A screen may close the connection; the next dataset connects again.
    dm.Conexao.close();
    // Spoiled again, so that the last check cannot pass on the value left by the first reconnect.
    vExercicio = QStringLiteral("2022");
    dm.cdsAUX.setCommandText(QStringLiteral("SELECT COUNT(*) AS N FROM CADCLI"));
    dm.cdsAUX.open();
    EXPECT_EQ(dm.cdsAUX.fieldByName(QStringLiteral("N")).asInteger(), 1);
    EXPECT_EQ(s(vExercicio), "2023");
}

TEST_P(InicioDoDm, AMissingYearDatabaseEndsTheProgram)
{
    // No client is inserted, because there is no database of the year to hold it.
    Instalacao instalacao(opcoes(false, true));
    // The exception leaves the constructor, so no module exists afterwards and only the recorders
    // can be examined.
    EXPECT_THROW(Tdm dm(teste.opcoes()), FinalizacaoSolicitada);
    EXPECT_EQ(teste.finalizacoes, 1);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    const auto& caixa = teste.mensagens.registros().front();
    EXPECT_EQ(s(caixa.titulo), "Erro na Base de Dados");
    EXPECT_EQ(caixa.tipo, TipoMensagem::Erro);
    EXPECT_EQ(s(caixa.texto),
              "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    // The year is already set although the connect failed, so it is taken from the ini before the
    // database is opened.
    EXPECT_EQ(s(vExercicio), "2023");
}

TEST_P(InicioDoDm, AMissingReferenceDatabaseEndsTheProgram)
{
    // The database of the year is complete here, so the failure can only concern the reference
    // database. The expected message names its file, unlike the one for the year.
    Instalacao instalacao(opcoes(true, false));
    instalacao.cliente();
    EXPECT_THROW(Tdm dm(teste.opcoes()), FinalizacaoSolicitada);
    EXPECT_EQ(teste.finalizacoes, 1);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    const auto& caixa = teste.mensagens.registros().front();
    EXPECT_EQ(s(caixa.titulo), "Erro na Base de Dados");
    EXPECT_EQ(caixa.tipo, TipoMensagem::Erro);
    EXPECT_EQ(
        s(caixa.texto),
        "Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
}

TEST_P(InicioDoDm, AYearWithoutItsDatabaseEndsTheProgramAtTheNextConnect)
{
    Instalacao instalacao(opcoes());
    instalacao.cliente();
    Tdm dm(teste.opcoes());
    // The ini now names a year that has no database. The open connection has to be closed first,
    // as the ini is read when connecting.
    instalacao.mudaAno(QStringLiteral("2024"));
    dm.Conexao.close();
    EXPECT_THROW(dm.AbreConexao(), FinalizacaoSolicitada);
    EXPECT_EQ(teste.finalizacoes, 1);
    EXPECT_FALSE(dm.Conexao.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Alvos, InicioDoDm, VELTA_DB_TARGETS);

using Dm = ComDm;

// Runs a full start for each library name, because the name is taken from the ini when the module
// connects. An empty name and both Windows names, in whatever case, give an empty library; another
// name is passed on unchanged.
TEST(DmBiblioteca, TheIniNamesTheClientLibraryOfEveryConnection)
{
    struct Caso
    {
        QByteArray dll;
        QString esperada;
    };
    const QString sistema = QStringLiteral("libfbclient.so.2");
    const Caso casos[] = {
        {"", QString()},
        // The suite's Windows names stand for the system's own library.
        {"gds32.DLL", QString()},
        {"FBCLIENT.DLL", QString()},
        {sistema.toUtf8(), sistema},
    };
    for (const Caso& c : casos) {
        Instalacao::Opcoes o;
        o.dll = c.dll;
        Instalacao instalacao(o);
        instalacao.cliente();
        DmDeTeste teste;
        Tdm dm(teste.opcoes());
        EXPECT_TRUE(dm.Conexao.isOpen()) << c.dll.constData();
        EXPECT_EQ(s(dm.Conexao.params().clientLibrary), s(c.esperada)) << c.dll.constData();
        EXPECT_EQ(s(dm.ConexaoPCASP.params().clientLibrary), s(c.esperada)) << c.dll.constData();

        // The previous year's database: its user names it, the module
        // prepares the rest.
        db::ConnectionParams anterior;
        // Only the database is filled in. The library and the user checked below must therefore
        // have been added by AbreConexaoAnt.
        anterior.database = instalacao.arquivoBanco();
        dm.ConexaoAnt.setParams(anterior);
        dm.AbreConexaoAnt();
        EXPECT_TRUE(dm.ConexaoAnt.isOpen());
        EXPECT_EQ(s(dm.ConexaoAnt.params().database), s(instalacao.arquivoBanco()));
        EXPECT_EQ(s(dm.ConexaoAnt.params().clientLibrary), s(c.esperada));
        EXPECT_EQ(s(dm.ConexaoAnt.params().user), "DRVKOVA8");
    }
}

// The first read creates the validator and later reads return the same object. Its connection is
// separate but leads to the same database as the module's.
TEST_F(Dm, TheValidatorIsMadeOnceOnItsOwnConnection)
{
    TVerificacoesCadastro& primeiro = dm->clVerificacoesCadastro();
    EXPECT_EQ(&primeiro, &dm->clVerificacoesCadastro());
    EXPECT_TRUE(primeiro.Conexao().isOpen());
    EXPECT_EQ(s(primeiro.Conexao().params().database), s(dm->Conexao.params().database));
    EXPECT_EQ(s(primeiro.UF()), "RR");
    EXPECT_EQ(primeiro.FDB(), -1);
}

TEST(DmVerificacoes, AFailedCreationIsTriedAgainAtTheNextRead)
{
    Instalacao instalacao;
    instalacao.cliente();
    DmDeTeste teste;
    Tdm dm(teste.opcoes());
    // The second client is added after the module has started, so the start succeeds and only the
    // creation of the validator meets two clients.
    instalacao.cliente(QStringLiteral("SP"));
    EXPECT_THROW(dm.clVerificacoesCadastro(), ErroVerificacoes);
    // With one client left the next read works, so the failed attempt must not have been
    // remembered as done.
    instalacao.executa(QStringLiteral("DELETE FROM CADCLI WHERE EST = 'SP'"));
    EXPECT_EQ(s(dm.clVerificacoesCadastro().UF()), "RR");
}

// Here the two clients exist before the module does. The rules service fails, but the constructor
// finishes with an open connection and an empty PCASP_OBJ, unlike a missing database, which ends
// the program.
TEST(DmCriacao, AnErrorOfTheCreationIsShownAndTheModuleStays)
{
    Instalacao instalacao;
    instalacao.cliente();
    instalacao.cliente(QStringLiteral("SP"));
    DmDeTeste teste;
    Tdm dm(teste.opcoes());
    // The rules service refuses two clients without an entity number.
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_NE(teste.mensagens.registros().front().texto.indexOf(QStringLiteral("TPCASP")), -1);
    EXPECT_TRUE(dm.Conexao.isOpen());
    EXPECT_FALSE(dm.PCASP_OBJ);
    EXPECT_EQ(teste.finalizacoes, 0);
}

TEST(DmCriacao, BuildsTheRulesServiceOfThePCASPDataModule)
{
    Instalacao instalacao;
    instalacao.cliente();
    db::Connection conexao = instalacao.conecta();
    // The module under test does not open these two connections; they belong to the PCASP data
    // module and must outlive it.
    db::Connection referencia(
        TestDatabase::paramsFor(instalacao.arquivoPCASP(), DbTarget::Embedded));
    TdmPCASP dmPCASP(conexao, referencia);
    DmDeTeste teste;
    {
        // The inner block destroys the main module first, so that its effect on the PCASP data
        // module can be seen afterwards.
        Tdm::Opcoes o = teste.opcoes();
        o.dmPCASP = &dmPCASP;
        Tdm dm(o);
        ASSERT_TRUE(dmPCASP.PCASP_OBJ);
        // Two separate services: each data module gets its own instead of sharing one.
        EXPECT_NE(dmPCASP.PCASP_OBJ, dm.PCASP_OBJ);
        EXPECT_FALSE(dmPCASP.PCASP_OBJ->UtilizaPlanoPadrao());
    }
    // It read through the module's connections: it goes with the module.
    EXPECT_FALSE(dmPCASP.PCASP_OBJ);
}

TEST_F(Dm, ANewPoliticalAgentGetsCodeZero)
{
    // No agent has code 0, so the dataset opens empty and the 0 found after the append comes from
    // the new-record handling.
    dm->cdsAGENTE.paramByName(QStringLiteral("CODIGO")).value = 0;
    dm->cdsAGENTE.open();
    dm->cdsAGENTE.append();
    EXPECT_EQ(dm->cdsAGENTE.fieldByName(QStringLiteral("CODIGO")).asInteger(), 0);
    dm->cdsAGENTE.cancel();
}

// The error is both shown in translated form and thrown on, so the caller knows that the record
// was not saved.
TEST_F(Dm, APostErrorIsTranslatedAndThePostFails)
{
    dm->cdsAGENTE.paramByName(QStringLiteral("CODIGO")).value = 0;
    dm->cdsAGENTE.open();
    dm->cdsAGENTE.append();
    // Removes the 0 that the append filled in, which leaves the required field empty for the post.
    dm->cdsAGENTE.fieldByName(QStringLiteral("CODIGO")).clear();
    EXPECT_THROW(dm->cdsAGENTE.post(), DataSetError);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(s(teste.mensagens.registros().front().texto),
              "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
    // The record is still being inserted, so the user can correct it and post again.
    EXPECT_EQ(dm->cdsAGENTE.state(), DataSetState::Insert);
    dm->cdsAGENTE.cancel();
}

TEST_F(Dm, ARefusedDeleteOfAnAgentIsDroppedAndTranslated)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (5, '11144477735', 'ANA')"));
    // This manager refers to agent 5, so the foreign key makes the database refuse the delete.
    instalacao.executa(QStringLiteral(
        "INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 5, '020100')"));
    dm->cdsAGENTE.paramByName(QStringLiteral("CODIGO")).value = 5;
    dm->cdsAGENTE.open();
    ASSERT_EQ(dm->cdsAGENTE.recordCount(), 1);
    dm->cdsAGENTE.deleteRecord();
    // The result is the number of refused records, one here.
    EXPECT_EQ(dm->AplicaNaTransacao(dm->cdsAGENTE, -1), 1);

    // The refused delete is taken out of the pending changes and the record is back in the
    // dataset, so a later apply does not send it again.
    EXPECT_EQ(dm->cdsAGENTE.changeCount(), 0);
    EXPECT_EQ(dm->cdsAGENTE.recordCount(), 1);
    EXPECT_FALSE(dm->EmTransacao());
    EXPECT_EQ(instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM MORPA_AGENTEPOLITICO")).toInt(),
              1);
    ASSERT_FALSE(teste.mensagens.registros().isEmpty());
    // The constraint's name must survive the translation, as it tells which reference blocked the
    // delete.
    EXPECT_NE(
        teste.mensagens.registros().front().texto.indexOf(QStringLiteral("FK_MORPA_GESTOR_1")), -1);
}

// Unlike a refused delete of an agent, a refused change of a manager stays pending, so the user
// can correct the same record and apply it again.
TEST_F(Dm, ARefusedChangeOfAManagerStaysToBeSentAgain)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (5, '11144477735', 'ANA')"));
    instalacao.executa(QStringLiteral(
        "INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 5, '020100')"));
    dm->cdsGESTOR.paramByName(QStringLiteral("CODIGO")).value = 1;
    dm->cdsGESTOR.open();
    ASSERT_EQ(dm->cdsGESTOR.recordCount(), 1);
    EXPECT_EQ(s(dm->cdsGESTOR.fieldByName(QStringLiteral("NOME")).asString()), "ANA");
    dm->cdsGESTOR.edit();
    // There is no agent 99, so the foreign key refuses this change; the table keeps 5.
    dm->cdsGESTOR.fieldByName(QStringLiteral("CODIGO_AG")).setValue(99);
    dm->cdsGESTOR.post();
    EXPECT_EQ(dm->AplicaNaTransacao(dm->cdsGESTOR, -1), 1);
    EXPECT_EQ(dm->cdsGESTOR.changeCount(), 1);
    EXPECT_EQ(instalacao.valor(QStringLiteral("SELECT CODIGO_AG FROM MORPA_GESTOR")).toInt(), 5);

    dm->cdsGESTOR.edit();
    // Corrects the pending record and changes the unit as well; the second apply sends both and
    // returns 0 refusals.
    dm->cdsGESTOR.fieldByName(QStringLiteral("CODIGO_AG")).setValue(5);
    dm->cdsGESTOR.fieldByName(QStringLiteral("UNIDADE")).setValue(QStringLiteral("030100"));
    dm->cdsGESTOR.post();
    EXPECT_EQ(dm->AplicaNaTransacao(dm->cdsGESTOR, -1), 0);
    EXPECT_EQ(s(instalacao.valor(QStringLiteral("SELECT UNIDADE FROM MORPA_GESTOR")).toString()),
              "030100");
}

// Both header texts are put together for printing, so they are compared with their exact spacing,
// and the CNPJ must carry its punctuation.
TEST_F(Dm, TheReportHeaderCarriesTheAddressWithThePrintedCNPJ)
{
    dm->cdsCabRel.open();
    EXPECT_EQ(s(dm->cdsCabRel.fieldByName(QStringLiteral("END_CGC")).asString()),
              "RUA DAS FLORES, 10  -  CNPJ: 12.345.678/0001-95");
    EXPECT_EQ(s(dm->cdsCabRel.fieldByName(QStringLiteral("ANO")).asString()),
              "Orçamento Programa     -     Exercício de  2023");
}

} // namespace
} // namespace velta::test
