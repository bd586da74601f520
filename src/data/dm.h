#pragma once

#include "data/cad_cli.h"
#include "data/conjunto_dm.h"
#include "platform/dataset/client_dataset.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <functional>
#include <memory>
#include <QString>

namespace velta {

class IPCASP;
class TdmPCASP;
class TVerificacoesCadastro;

// The name of the court system of the client's state, set by the last
// court-system predicate that answered true.
extern QString vSistemaTCE;
// The year of the trial balance's detail dates, set by the trial balance.
extern QString vAnoBalancete;
// The length CompletaConta pads account codes to; nothing sets it.
extern int vTamanhoConta;

// Raised after the program's end was asked for and the end function came
// back (a test's, or a tool's that must not leave the process): nothing
// after a fatal condition may go on. Deliberately not a std::exception, so
// that no handler of ordinary errors stops it.
struct FinalizacaoSolicitada
{
};

// The shared data module: the connections to the accounting database of the
// exercise year, to the PCASP reference database and to a previous year's
// database, the client query and client record, the shell's PCASP rules
// service, the funding-source validator, the shared datasets, the shared
// transaction, the parameter and entity lookups, the stored documents and
// the court-system predicates. One instance lives for the whole run;
// everything runs on the user-interface thread.
class Tdm
{
public:
    struct Opcoes
    {
        // The program's end after a fatal start-up condition; by default
        // the process ends at once.
        std::function<void()> finaliza;
        // The PCASP data module whose rules service this module builds.
        TdmPCASP* dmPCASP = nullptr;
    };

    // Connects to the accounting database (the probe and the messages of a
    // missing database included) and builds the rules services. Any other
    // error of the creation goes to the application's handler and leaves
    // the module with what was built before it.
    Tdm();
    explicit Tdm(Opcoes opcoes);
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // ---- connections. Nothing opens them but these routines, and each
    // connect runs its preparation first.
    db::Connection Conexao;
    db::Connection ConexaoPCASP;
    // A previous year's database: its user sets the database parameter
    // first.
    db::Connection ConexaoAnt;

    void ConexaoBeforeConnect();
    void ConexaoPCASPBeforeConnect();
    void ConexaoAntBeforeConnect();
    void AbreConexao();
    void AbreConexaoPCASP();
    void AbreConexaoAnt();
    // Closes and opens the accounting connection again.
    void ReconectaConexao();

    // ---- the shared transaction on Conexao: begun by a routine that
    // applies changes when none is active, committed or rolled back and
    // freed by it.
    std::unique_ptr<db::Transaction> vTransacao;
    bool EmTransacao() const { return vTransacao && vTransacao->isActive(); }
    db::Transaction& IniciaTransacao();
    // Commits when ok, rolls back otherwise; frees the transaction.
    void ConcluiTransacao(bool ok);
    // Applies the dataset's changes in the shared transaction and concludes
    // it: committed when no change failed (and the dataset read again),
    // rolled back otherwise. The number of failed changes.
    int AplicaNaTransacao(ConjuntoDm& cds, int maxErros = 0);

    // ---- objects
    std::unique_ptr<TCadCli> CadCli;
    std::shared_ptr<IPCASP> PCASP_OBJ;
    // Created on the first read with connections of its own, kept for the
    // run; a failed creation raises to the reader and is tried again at the
    // next read.
    TVerificacoesCadastro& clVerificacoesCadastro();

    // ---- shared datasets
    ConjuntoDm qrCliente;
    ConjuntoDm cdscliente;
    ConjuntoDm cdsCadCli;
    ConjuntoDm cdsCli;
    ConjuntoDm CdsEntidade;
    ConjuntoDm CDSUG;
    ConjuntoDm cdsAGENTE;
    ConjuntoDm cdsGESTOR;
    ConjuntoDm cdsESTAT;
    ConjuntoDm cdsAUX;
    ConjuntoDm qrAux;
    ConjuntoDm qrAtualiza;
    ConjuntoDm CdsRetornaEnt;
    ConjuntoDm qrXML;
    ConjuntoDm QrPcasp;
    ConjuntoDm cdsCabRel;
    ConjuntoDm cdsLogo;
    ConjuntoDm qrLogo;
    ConjuntoDm cdsASSINAR;
    ConjuntoDm cdsConpla;
    ConjuntoDm cdsConplaKova;
    ConjuntoDm CdsConfig_KOVA;
    ConjuntoDm cdsXML_DB;
    ConjuntoDm DSTABWEB;
    ConjuntoDm cdsPCASP;
    ConjuntoDm cdsPLANO;
    ConjuntoDm CdsLdo;
    ConjuntoDm CdsAuxiliar;
    ConjuntoDm cdsassinaturaNova;
    ConjuntoDm CDSASSINATURAold;
    // Local datasets: the stored report signatures and the recent files.
    TClientDataSet CdsAssinatura;
    TClientDataSet cdsRecente;

    // ---- parameters, entities, documents
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    QString Retorna_Entidade(const QString& Campo, int Entidade);
    QString Retorna_EntidadeGrupo(const QString& Campo, int Codigo, int Tipo);
    QString Retorna_Secretaria(const QString& Secretaria);
    QString UG_MESMO_COD_AUDESP();
    void FiltroGrupoEmpresa(const QString& campo, const QString& grupo, QString& descricao,
                            QString& condicao);
    QString CompletaConta(const QString& codigo) const;
    void XML_RECENTES(const QString& ARQUIVO);
    void LOAD_XML_DB(ClientDataSet& CDS, const QString& ARQUIVO);
    // Raises Erro when the document could not be stored.
    void SAVE_XML_DB(ClientDataSet& CDS, const QString& ARQUIVO);
    bool XML_DB_EXISTE(const QString& ARQUIVO);
    bool XML_DB_DELETE(const QString& ARQUIVO);
    bool VerificaAssinatura(const QString& CodEMP);

    // ---- court-system predicates
    bool SistemaAUDESP_SP();
    bool SistemaMCASP();
    bool SistemaSIGAP_RO();
    bool SistemaSIGA_BA();
    bool SistemaSIMAM_PR();
    bool SistemaSICAP_TO();
    bool SistemaSAGRES_PE();
    bool SistemaSIAPC_RS();
    bool SistemaECONTAS_PA();
    bool SistemaECONTAS_AM();
    bool SistemaSICAP_AL();
    bool SistemaAPLIC_MT();
    bool SistemaSAGRES_PI();
    bool SistemaSAGRES_PB();
    bool SistemaTCE_RR();
    bool SistemaSIGFIS_RJ();

    // The trial balance by current account of the AUDESP layout; empty sql
    // for a client outside SP and for trial-balance years up to 2009.
    void RETORNA_SQL_CONTA_CORRENTE(const QString& especificacao, const QString& conta,
                                    bool soNaoZerados, QString& sql, const QString& ug,
                                    bool restringe, const QString& condicao);

private:
    void DataModuleCreate();
    [[noreturn]] void finaliza();
    void ligaEventos();
    bool estadoDoCliente(const char* uf, const char* sistema);
    // Imports a local file into the stored document of its name; on
    // success moves it aside ("_IMPORTADO_"), replacing an older copy when
    // substituiCopia. False when the database copy could not be stored.
    bool importaArquivo(const QString& ARQUIVO, bool substituiCopia);
    // Stores the bytes as the document; true once committed.
    bool gravaDocumento(const QString& nome, const QByteArray& conteudo);
    void abreDocumento(const QString& nome);

    Opcoes m_opcoes;
    const IPCASP* m_servicoDoDmPCASP = nullptr;
    std::unique_ptr<TVerificacoesCadastro> cVCad;
};

} // namespace velta
