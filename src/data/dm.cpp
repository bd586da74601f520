/*
 * Wires the datasets of the shared data module to their connections and brings the module up. A
 * dataset connects on demand through AbreConexao or AbreConexaoPCASP, which read the ini and probe
 * the database file before opening; a failed probe ends in finaliza. The constructor sets the
 * event handlers first and then has DataModuleCreate load the client data and build the PCASP
 * services. Grouped writes share vTransacao, which IniciaTransacao creates and ConcluiTransacao
 * ends.
 */
#include "data/dm.h"

#include "data/acesso_pcasp_dm.h"
#include "pcasp/dm_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "platform/ini/ini_file.h"
#include "shell/acesso_banco.h"
#include "shell/app_exception.h"
#include "shell/banco.h"
#include "shell/caminhos.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "validation/verificacoes_cadastro.h"

#include <cstdlib>

namespace velta {

QString vSistemaTCE;
QString vAnoBalancete;
int vTamanhoConta = 0;

namespace {

const QString kErroNaBase = QStringLiteral("Erro na Base de Dados");
const QString kTcePcasp = QStringLiteral("TCE_PCASP.FDB");

// Made anew on each call, so a changed KOVA.INI counts from the next connect on.
ini::IniFile iniSuite()
{
    return ini::IniFile(LocalizaIni(QStringLiteral("KOVA.INI")) + QStringLiteral("KOVA.INI"));
}

// The default ending of the program. std::exit does not unwind the stack, so local objects of the
// callers are not destroyed.
void fimDoProcesso()
{
    std::exit(EXIT_FAILURE);
}

} // namespace

Tdm::Tdm() : Tdm(Opcoes{}) {}

// Nothing connects while this list runs: the lambdas only keep this and are called at a later
// fetch, apply or ExecSQL. Datasets given no SQL here need a command text before they are used.
Tdm::Tdm(Opcoes opcoes)
    : qrCliente(
          QStringLiteral("qrCliente"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT * FROM CADCLI")),
      cdscliente(
          QStringLiteral("cdscliente"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from CADCLI")),
      cdsCadCli(
          QStringLiteral("cdsCadCli"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from cadcli")),
      cdsCli(
          QStringLiteral("cdsCli"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from CADCLI")),
      CdsEntidade(
          QStringLiteral("CdsEntidade"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from tabempresa order by empresa ascending")),
      CDSUG(
          QStringLiteral("CDSUG"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT * FROM TABEMPRESA")),
      cdsAGENTE(
          QStringLiteral("cdsAGENTE"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT * FROM MORPA_AGENTEPOLITICO AG\nWHERE CODIGO =:CODIGO")),
      cdsGESTOR(
          QStringLiteral("cdsGESTOR"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT G.*, AG.CPF, AG.NOME, U.NOME AS NOME_UNIDADE\n"
                         "FROM MORPA_GESTOR G\n"
                         "INNER JOIN MORPA_AGENTEPOLITICO AG ON AG.CODIGO = G.CODIGO_AG\n"
                         "LEFT JOIN TABUNIDADE U ON U.CODAUDESP = G.UNIDADE\n"
                         "WHERE G.CODIGO =:CODIGO")),
      cdsESTAT(
          QStringLiteral("cdsESTAT"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT * FROM MORPA_ESTATISTICA\nWHERE REFERENCIA =:REFERENCIA")),
      cdsAUX(QStringLiteral("cdsAUX"), Conexao, [this] { AbreConexao(); }),
      qrAux(QStringLiteral("qrAux"), Conexao, [this] { AbreConexao(); }),
      qrAtualiza(QStringLiteral("qrAtualiza"), Conexao, [this] { AbreConexao(); }),
      CdsRetornaEnt(QStringLiteral("CdsRetornaEnt"), Conexao, [this] { AbreConexao(); }),
      qrXML(QStringLiteral("qrXML"), Conexao, [this] { AbreConexao(); }),
      QrPcasp(QStringLiteral("QrPcasp"), ConexaoPCASP, [this] { AbreConexaoPCASP(); }),
      cdsCabRel(
          QStringLiteral("cdsCabRel"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT CAST('Orçamento Programa     -     Exercício de  ' || "
                         "COALESCE(MEXER, '') AS VARCHAR(60)) AS ANO, CADCLI.* FROM CADCLI")),
      cdsLogo(
          QStringLiteral("cdsLogo"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from LOGO")),
      qrLogo(
          QStringLiteral("qrLogo"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from LOGO")),
      cdsASSINAR(
          QStringLiteral("cdsASSINAR"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT EMPRESA, NOME, NOME_AUTORID, CARGO_AUTORID, NOME_CONT, "
                         "CARGO_CONTADOR, NOME_TESOU, CARGO_TESOU FROM TABEMPRESA\n"
                         "UNION ALL\n"
                         "SELECT 0, 'CONSOLIDADO', NOME_AUTORID, CARGO_AUTORID, NOME_CONT, "
                         "CARGO_CONTADOR, NOME_TESOU, CARGO_TESOU FROM CADCLI")),
      cdsConpla(
          QStringLiteral("cdsConpla"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select CONPLA_TCE.* from CONPLA_TCE order by BALCO")),
      cdsConplaKova(
          QStringLiteral("cdsConplaKova"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT EMPRESA, BALCO, TITCO, CREDIT, DEBIT, SALDO, D_C, TIP "
                         "FROM CONPLA_KOVA ORDER BY TIP, BALCO")),
      CdsConfig_KOVA(
          QStringLiteral("CdsConfig_KOVA"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("SELECT * FROM CONFIG_KOVA")),
      cdsXML_DB(
          QStringLiteral("cdsXML_DB"), Conexao, [this] { AbreConexao(); },
          QStringLiteral("select * from XMLFORFILES where NOMEARQUIVO = :NOME")),
      DSTABWEB(QStringLiteral("DSTABWEB"), Conexao, [this] { AbreConexao(); }),
      cdsPCASP(QStringLiteral("cdsPCASP"), ConexaoPCASP, [this] { AbreConexaoPCASP(); }),
      cdsPLANO(QStringLiteral("cdsPLANO"), Conexao, [this] { AbreConexao(); }),
      CdsLdo(QStringLiteral("CdsLdo"), Conexao, [this] { AbreConexao(); }),
      CdsAuxiliar(QStringLiteral("CdsAuxiliar"), Conexao, [this] { AbreConexao(); }),
      cdsassinaturaNova(QStringLiteral("cdsassinaturaNova"), Conexao, [this] { AbreConexao(); }),
      CDSASSINATURAold(QStringLiteral("CDSASSINATURAold"), Conexao, [this] { AbreConexao(); }),
      CdsAssinatura(QStringLiteral("CdsAssinatura")), cdsRecente(QStringLiteral("cdsRecente")),
      m_opcoes(std::move(opcoes))
{
    // An empty option gets the default here, so finaliza() can call it without a test.
    if (!m_opcoes.finaliza)
        m_opcoes.finaliza = fimDoProcesso;
    // Handlers and the reconnect hook must be in place before DataModuleCreate opens the first
    // dataset.
    ligaEventos();
    DefineReconexaoBanco([this] { ReconectaConexao(); });
    try {
        // A failure is reported through AppException and the steps after the failing one are
        // skipped, so PCASP_OBJ can still be empty once the module has been constructed.
        DataModuleCreate();
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    }
}

Tdm::~Tdm()
{
    // Both hooks hold this module's address and must be gone before its members are destroyed.
    DefineReconexaoBanco({});
    DefineFiltroDBCliente({});
    // The service is dropped only while it is still the one made here; one that somebody else put
    // in its place stays. m_servicoDoDmPCASP serves for this comparison alone and owns nothing.
    if (m_opcoes.dmPCASP && m_servicoDoDmPCASP &&
        m_opcoes.dmPCASP->PCASP_OBJ.get() == m_servicoDoDmPCASP) {
        // The service built for it reads through this module's connections.
        m_opcoes.dmPCASP->PCASP_OBJ.reset();
    }
    // CadCli keeps a pointer to Conexao, so it goes while the connection still exists.
    CadCli.reset();
}

void Tdm::DataModuleCreate()
{
    // Created once, with entity number -1, for which the filter condition is empty. The hook tests
    // CadCli on every call and answers an empty condition when there is no client record object.
    if (!CadCli) {
        CadCli = std::make_unique<TCadCli>(Conexao, -1);
        DefineFiltroDBCliente([this](const QString& alias, const QString& tipo) {
            return CadCli ? CadCli->FiltraDB(alias, tipo) : QString();
        });
    }
    // Opening the dataset connects through its provider, so the AbreConexao that follows normally
    // finds the connection open and returns at once.
    qrCliente.open();
    AbreConexao();
    PCASP_OBJ = TPCASP::Create(CadCli->Estado(), CadCli->Exercicio(),
                               std::make_shared<AcessoPCASPDm>(*this), -1);
    // The PCASP module gets a service object of its own, separate from PCASP_OBJ but reading
    // through this module as well; its address is remembered for the destructor.
    if (m_opcoes.dmPCASP) {
        m_opcoes.dmPCASP->PCASP_OBJ = TPCASP::Create(CadCli->Estado(), CadCli->Exercicio(),
                                                     std::make_shared<AcessoPCASPDm>(*this), -1);
        m_servicoDoDmPCASP = m_opcoes.dmPCASP->PCASP_OBJ.get();
    }
}

// The throw matters when the option's function returns instead of ending the process: it keeps the
// callers from going on to set parameters and open a database that was not found.
void Tdm::finaliza()
{
    m_opcoes.finaliza();
    throw FinalizacaoSolicitada{};
}

void Tdm::ConexaoBeforeConnect()
{
    // The year in the ini chooses the database file: Ano = 2024 gives KOVA2024.FDB. vExercicio
    // takes the year before the probe, so it is set even when the file is not found.
    const ini::IniFile kova = iniSuite();
    const QString ano = kova.readString(u"KOVA", u"Ano");
    const QString dll = kova.readString(u"KOVA", u"DLL");
    vExercicio = ano;
    const QString arquivo = QStringLiteral("KOVA") + ano + QStringLiteral(".FDB");
    if (!TestaConexaoBanco(arquivo, QStringLiteral("D"), LoginBanco())) {
        MensagemComTitulo(kErroNaBase,
                          QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema "
                                         "será finalizado."),
                          TipoMensagem::Erro);
        finaliza();
    }
    // setParams gets a complete set, so it starts from the login data and only the path and the
    // client library are filled in.
    db::ConnectionParams p = LoginBanco();
    p.database = RetornaCaminho(QStringLiteral("B")) + arquivo;
    p.clientLibrary = BibliotecaCliente(dll);
    Conexao.setParams(p);
}

void Tdm::ConexaoPCASPBeforeConnect()
{
    const QString dll = iniSuite().readString(u"KOVA", u"DLL");
    if (!TestaConexaoBanco(kTcePcasp, QStringLiteral("TD"), LoginBanco())) {
        MensagemComTitulo(kErroNaBase,
                          QStringLiteral("Base de Dados do sistema não encontrada ") + kTcePcasp +
                              QStringLiteral("!!! O Sistema será finalizado."),
                          TipoMensagem::Erro);
        finaliza();
    }
    db::ConnectionParams p = LoginBanco();
    p.database = RetornaCaminho(QStringLiteral("TB")) + kTcePcasp;
    p.clientLibrary = BibliotecaCliente(dll);
    // Replaces the character set that came with the login data; the main connection keeps the one
    // from LoginBanco.
    p.charset = db::Charset::Win1252;
    ConexaoPCASP.setParams(p);
}

// The caller must have put the database path into ConexaoAnt's parameters beforehand. It is
// carried over into the new set, which would otherwise lose it, and no probe is made here.
void Tdm::ConexaoAntBeforeConnect()
{
    const QString dll = iniSuite().readString(u"KOVA", u"DLL");
    db::ConnectionParams p = LoginBanco();
    p.database = ConexaoAnt.params().database;
    p.clientLibrary = BibliotecaCliente(dll);
    ConexaoAnt.setParams(p);
}

// Runs before every fetch and apply, so an open connection returns at once and the ini and the
// probe cost time only on a real connect.
void Tdm::AbreConexao()
{
    if (Conexao.isOpen())
        return;
    ConexaoBeforeConnect();
    Conexao.open();
}

void Tdm::AbreConexaoPCASP()
{
    if (ConexaoPCASP.isOpen())
        return;
    ConexaoPCASPBeforeConnect();
    ConexaoPCASP.open();
}

void Tdm::AbreConexaoAnt()
{
    if (ConexaoAnt.isOpen())
        return;
    ConexaoAntBeforeConnect();
    ConexaoAnt.open();
}

void Tdm::ReconectaConexao()
{
    // The transaction works on the connection and has to go before it closes; nothing commits it
    // here. AbreConexao then reads the ini again, so a changed year leads to another database
    // file.
    vTransacao.reset();
    Conexao.close();
    AbreConexao();
}

db::Transaction& Tdm::IniciaTransacao()
{
    AbreConexao();
    // A transaction already running is handed out again rather than nested, so callers that
    // overlap share it and the first ConcluiTransacao ends it for all of them.
    if (!EmTransacao())
        vTransacao = std::make_unique<db::Transaction>(Conexao);
    return *vTransacao;
}

void Tdm::ConcluiTransacao(bool ok)
{
    if (!vTransacao)
        return;
    // Taken out of the member first, so vTransacao is empty even when commit or rollback throws.
    // Calling this with no transaction, or with one already ended, does nothing.
    std::unique_ptr<db::Transaction> transacao = std::move(vTransacao);
    if (!transacao->isActive())
        return;
    if (ok)
        transacao->commit();
    else
        transacao->rollback();
}

// All or nothing, whatever maxErros allows: with maxErros 5 and one refused change out of ten, the
// other nine are rolled back too and the result is 1. It joins a transaction that is already
// running and ends that one as well.
int Tdm::AplicaNaTransacao(ConjuntoDm& cds, int maxErros)
{
    db::Transaction& transacao = IniciaTransacao();
    cds.provedor().setTransaction(&transacao);
    int falhas = 0;
    try {
        falhas = cds.applyUpdates(maxErros);
    } catch (...) {
        // The provider must let go of the transaction before ConcluiTransacao destroys it, here
        // and on the normal path, or it would keep a dangling pointer.
        cds.provedor().setTransaction(nullptr);
        ConcluiTransacao(false);
        throw;
    }
    cds.provedor().setTransaction(nullptr);
    ConcluiTransacao(falhas == 0);
    // Read again only after the commit, so the dataset shows what the database stored; after a
    // rollback the records stay as the user left them.
    if (falhas == 0)
        cds.refresh();
    return falhas;
}

TVerificacoesCadastro& Tdm::clVerificacoesCadastro()
{
    // Built on the first call and kept. It takes the database path from Conexao's parameters as
    // they stand then, so the connection must have been prepared before.
    if (!cVCad) {
        ConfiguracaoVerificacoes configuracao;
        configuracao.acesso = LoginBanco();
        configuracao.acesso.clientLibrary =
            BibliotecaCliente(iniSuite().readString(u"KOVA", u"DLL"));
        // Without a PCASP module or its service the standard plan counts as not used.
        const bool planoPadrao = m_opcoes.dmPCASP && m_opcoes.dmPCASP->PCASP_OBJ &&
                                 m_opcoes.dmPCASP->PCASP_OBJ->UtilizaPlanoPadrao();
        cVCad = std::make_unique<TVerificacoesCadastro>(
            QString(), Conexao.params().database, RetornaCaminho(QStringLiteral("TB")) + kTcePcasp,
            planoPadrao, -1, configuracao);
    }
    return *cVCad;
}

void Tdm::ligaEventos()
{
    const auto codigoZero = [](ClientDataSet& cds) {
        cds.fieldByName(QStringLiteral("CODIGO")).setValue(0);
    };
    cdsAGENTE.onNewRecord = codigoZero;
    cdsGESTOR.onNewRecord = codigoZero;

    // Errors raised while posting a record to the dataset; those the database reports during an
    // apply reach erroDeAtualizacao below. Both end in TrataErroBanco.
    const auto erroDeGravacao = [](ClientDataSet&, const DataSetError& e) {
        TrataErroBanco(e.message());
    };
    cdsAGENTE.onPostError = erroDeGravacao;
    cdsGESTOR.onPostError = erroDeGravacao;

    // A delete the database refuses is dropped from the change log; any
    // other refused change stays, to be sent again with the next apply.
    const auto reconcilia = [](ClientDataSet&, ReconcileError& e) {
        return e.kind == UpdateKind::Delete ? ReconcileAction::Cancel : ReconcileAction::Correct;
    };
    cdsAGENTE.onReconcileError = reconcilia;
    cdsConplaKova.onReconcileError = reconcilia;
    cdsGESTOR.onReconcileError = reconcilia;

    const auto erroDeAtualizacao = [](UpdateKind, const ChangeFailure& f) {
        TrataErroBanco(f.message);
    };
    cdsAGENTE.provedor().onUpdateError = erroDeAtualizacao;
    cdsGESTOR.provedor().onUpdateError = erroDeAtualizacao;
    cdsAUX.provedor().onUpdateError = erroDeAtualizacao;
    cdsXML_DB.provedor().onUpdateError = erroDeAtualizacao;

    // The SELECT of cdsGESTOR joins three tables, so the one to write is named here. CPF, NOME and
    // NOME_UNIDADE come from the joined tables and must stay out of the UPDATE.
    cdsGESTOR.provedor().setTableName(QStringLiteral("MORPA_GESTOR"));
    cdsGESTOR.provedor().setFieldsNotInUpdate(QStringLiteral("CPF;NOME;NOME_UNIDADE"));
    cdsConpla.setFilterOptions(FilterOptions{true, false});

    // The report header: the address with the CNPJ in its printed form.
    FieldDef enderecoCnpj(QStringLiteral("END_CGC"), FieldType::String, 130);
    // The SELECT does not return END_CGC, so it is declared as a calculated field for onCalcFields
    // to fill.
    enderecoCnpj.kind = FieldKind::Calculated;
    cdsCabRel.declareField(enderecoCnpj);
    cdsCabRel.onCalcFields = [](ClientDataSet& cds) {
        const QString digitos = SomenteNumeros(cds.fieldByName(QStringLiteral("CGC")).asString());
        QString cnpj = digitos;
        // Only a full 14 digits are punctuated: 12345678000190 becomes 12.345.678/0001-90. Any
        // other length is printed as bare digits.
        if (digitos.size() == 14) {
            cnpj = digitos.mid(0, 2) + u'.' + digitos.mid(2, 3) + u'.' + digitos.mid(5, 3) + u'/' +
                   digitos.mid(8, 4) + u'-' + digitos.mid(12, 2);
        }
        cds.fieldByName(QStringLiteral("END_CGC"))
            .setValue(cds.fieldByName(QStringLiteral("ENDERE")).asString() +
                      QStringLiteral("  -  CNPJ: ") + cnpj);
    };
}

} // namespace velta
