#pragma once

#include "platform/core/currency.h"
#include "platform/core/value.h"
#include "platform/dataset/client_dataset.h"
#include "platform/db/consulta.h"
#include "sagres/documento_sagres.h"
#include "sagres/periodo_sagres.h"
#include "sagres/tela_gerador.h"

#include <memory>
#include <QDate>
#include <QSet>
#include <QString>
#include <QVariant>
#include <vector>

namespace velta {

class IPCASP;
class PerfilGerador;
class TVerificacoesCadastro;

namespace db {
class Connection;
}

// The silent end of a run: a cancel seen at the end of a section, or a
// question answered so that the run stops. The run catches it; no message
// follows.
struct AbortoSilencioso
{
};

// The state of a run: what the window and the run set and the file
// writers read.
// The range of the entry numbers dated within a period, as a check of the
// run read it from the month's journal.
struct FaixaSeqSagres
{
    QDate inicio;
    QDate fim;
    Value primeiro;
    Value ultimo;
    bool lida = false;
};

// The suppliers' identifications (FORN_IDENT) on the postings of a period
// that pass an entity filter, as a check of the run read them with the
// month's journal; without trailing blanks, as the engine compares them.
struct FornecedoresDoDiario
{
    QDate inicio;
    QDate fim;
    QString filtro; // the entity filter on CONDIA_TCE.UG, as SQL text
    QSet<QString> identificacoes;
    bool lidos = false;
};

struct EstadoGeracao
{
    QString CaminhoTXT;
    // Where the run writes the month's files: a folder beside CaminhoTXT
    // that takes its place once the run has succeeded.
    QString PastaDeEscrita;
    QString CODEMPRESA;
    QString CODUNIDADE;
    QString DOCCONTADOR;
    QString DOCGESTOR;
    QString COMBOMESSAGRES;
    QString LBLNOME;
    QString nomeXMLFonte;
    QString MEXER;
    QString EST;
    // The month chosen in the list.
    PeriodoSagres Periodo;
    QString Filtro_Empresa;
    QString Filtro_Empresa_IN;
    QString TipoNEMPG;
    QString Cam_Tmp;
    QString STATUS_TXT_FORNECEDOR;
    // The cancel button was pressed: the run stops at the next section's
    // end or row.
    bool Parar = false;
    bool ComErro = false;
    // Some file of the run had something to send.
    bool ArquivoExportar = false;
    // Left by the journal checks of the run for the entries file, which
    // takes it once (for the period it was read for).
    FaixaSeqSagres FaixaDoMes;
    // Left by the same check for the suppliers' staging, which takes it
    // once.
    FornecedoresDoDiario FornecedoresDoMes;
    // What the threads that read the month's entries ahead asked of their
    // own connections: statements prepared, and executed or opened.
    std::int64_t PreparadosDosLeitores = 0;
    std::int64_t ExecutadosDosLeitores = 0;
    // The parts those threads read the month's entries in; none when the
    // month was read in one pass.
    int PartesLidas = 0;
    // The entries whose elements those threads built for the file.
    int LancamentosPreparados = 0;
    // Counts what one of those connections asked.
    void ContaLeitor(std::int64_t preparados, std::int64_t executados)
    {
        PreparadosDosLeitores += preparados;
        ExecutadosDosLeitores += executados;
    }

    // The court's code lists of the run.
    ClientDataSet cdsSUB{QStringLiteral("cdsSUB")};
    ClientDataSet cdsFONGRUPO{QStringLiteral("cdsFONGRUPO")};
    ClientDataSet cdsVINGRUPO{QStringLiteral("cdsVINGRUPO")};
};

// What a file writer and its sections take from the run: the run's state,
// its queries and staging connection, the entity filter, the code lists and
// the profile, and the status rows, error rows and progress it reports
// through. The generator data module implements it; a writer sees nothing
// else of the module.
class ServicosEscritor : public EstadoGeracao
{
public:
    virtual ~ServicosEscritor() = default;

    // ---- data
    // The accounting connection of the run, open.
    virtual db::Connection& Conexao() = 0;
    // The same SELECT read ahead, while the run works on something else:
    // the Consulta of that text and values takes its rows. Nothing happens
    // when a connection of its own cannot be had.
    virtual void AntecipaConsulta(const QString& sql, const std::vector<Value>& parametros) = 0;
    // Every row of one SELECT with positional parameters.
    virtual ResultadoConsulta Consulta(const QString& sql,
                                       const std::vector<Value>& parametros = {}) = 0;
    // Filtro_Empresa written against another column than TABEMPRESA.EMPRESA.
    virtual QString FiltroEmpresa(const QString& coluna) const = 0;
    virtual const PerfilGerador& Perfil() const = 0;
    // The table-definitions folder with the court's code lists.
    virtual QString PastaTabelas() const = 0;
    // The shared funding-source validator.
    virtual TVerificacoesCadastro& Verificacoes() = 0;
    // Whether the layout takes a funding-source group: by the state's rules,
    // or, where the profile says so, as one of the codes of the court's
    // source list of the run (cdsFONGRUPO) once taken to three characters.
    bool GrupoFonteValido(const QString& grupo);
    // The run's PCASP rules service.
    virtual std::shared_ptr<IPCASP> PCASP_OBJ() = 0;
    // The court revenue code of a revenue code without points.
    virtual QString CodigoReceitaTCE(const QString& Codigo) = 0;
    // The entries file is to be read entry by entry instead of in one batch
    // (ContextoGerador::leituraPorLancamento).
    virtual bool LeituraPorLancamento() const = 0;

    // ---- the documents
    virtual CabecalhoSagres Cabecalho() const = 0;
    // The document of one file of the profile in the folder the run writes
    // into, opened as the profile says and with its header written.
    std::unique_ptr<DocumentoSagres> AbreDocumento(const QString& arquivo);
    // A file that this run had nothing for: an older one of that name goes
    // with the earlier set.
    virtual void ArquivoNaoGerado(const QString& arquivo) = 0;

    // ---- progress, status rows and error rows
    // One command of the command table on one control of the window.
    virtual QVariant ComandoTela(const QString& Tipo, const QString& Acao, ControleTela Controle,
                                 const QVariant& Valor = {}) = 0;
    virtual void MostraStatus(const QString& Texto) = 0;
    // 1 repaints the window, anything else lets pending user actions run.
    virtual void AtualizaTela(int Modo) = 0;
    virtual void StatusElemento(const QString& Elemento, const QString& Arquivo, int Quantidade,
                                const QString& Status) = 0;
    virtual void RegistraErro(int Seq, const QString& Tipo, const QString& Id, const QString& Erro,
                              const QString& Solucao) = 0;
    // Whether the run keeps the developer-mode trace of the entry items.
    virtual bool GuardaRastro() const = 0;
    // A row of that trace; nothing when it is not kept.
    virtual void RegistraTesteLancamento(const QString& Sequencia, const QString& Natureza,
                                         const QString& Conta, const QString& Tipo,
                                         const QString& Observacao, Currency Valor) = 0;

    // ---- formats of the module
    static QString ReformataCodigo(const QString& Numero, const QString& Formato);
    static QString ValidaCpfCnpj(const QString& Documento);
};

} // namespace velta
