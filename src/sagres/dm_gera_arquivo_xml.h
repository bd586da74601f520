#pragma once

#include "pcasp/pcasp_interface.h"
#include "platform/core/currency.h"
#include "platform/core/value.h"
#include "platform/dataset/client_dataset.h"
#include "platform/db/consulta.h"
#include "platform/db/consulta_antecipada.h"
#include "sagres/contexto_gerador.h"
#include "sagres/documento_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/periodo_sagres.h"
#include "sagres/servicos_escritor.h"
#include "sagres/tela_gerador.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velta {

class ConjuntoDoMes;

namespace db {
class Connection;
class Transaction;
} // namespace db

namespace report {
class Report;
}

// An entity of TABEMPRESA as the window takes it.
struct EmpresaEncontrada
{
    QString empresa;
    QString nome;
    QString codaudesp;
};

// The client's header of the printed listings.
struct DadosCliente
{
    QString nome;     // CLNT1
    QString endereco; // ENDERE
    QString cnpj;     // CGC
};

// The generator data module of one exercise year: the run state, the
// settings of the window, the pre-export checks, the error log and the
// status list, the services the file writers share, and the writers of its
// year's profile. It holds no widget: it drives its window through the
// screen command bridge and asks the user through the same interface, so a
// whole run goes headless with another implementation of ITelaGerador.
class TdmGeraArquivoXML : public ServicosEscritor
{
public:
    TdmGeraArquivoXML(ContextoGerador contexto, PerfilGerador perfil);
    // The module of the exercise its database holds (CADCLI.MEXER); throws
    // Erro when that year has no generator.
    explicit TdmGeraArquivoXML(ContextoGerador contexto);
    ~TdmGeraArquivoXML() override;
    TdmGeraArquivoXML(const TdmGeraArquivoXML&) = delete;
    TdmGeraArquivoXML& operator=(const TdmGeraArquivoXML&) = delete;

    // The generator data module of an exercise year, without a window;
    // nullptr for a year without one.
    static std::unique_ptr<TdmGeraArquivoXML> DoExercicio(int Exercicio,
                                                          const ContextoGerador& contexto);
    // The exercise year of the database (CADCLI.MEXER), which decides the
    // layout.
    static QString ExercicioDaBase(const ContextoGerador& contexto);
    // The profile of that year, nullptr when it has no generator.
    static const PerfilGerador* PerfilDaBase(const ContextoGerador& contexto);
    // Why nothing may be generated when the suite ini (KOVA.INI [KOVA]
    // Ano) names another year than the database's, naming both; empty
    // when they agree or the ini names none.
    static QString DivergenciaDeExercicio(const ContextoGerador& contexto,
                                          const QString& exercicioDaBase);

    // ---- the window
    // The window's controls (FormCreate); nullptr goes back to none.
    void DefineTela(ITelaGerador* tela);
    // Year, revenue codes and the saved settings into the window.
    void _Show();
    // The period of the month chosen in the list.
    void _ComboMesChange();
    // One whole run on the calling thread; see geracao.cpp.
    void _Gerar();
    // The cancel button.
    void _Parar();
    // Prints the last saved error log.
    void _Imprimir();
    // A run of this module is under way.
    bool EmExecucao() const { return m_emExecucao; }
    // Runs under way in the whole program: the main window refuses to close
    // or replace a generator window, or to end, while one is.
    static int GeracoesAtivas();
    // The program is ending (a signal): the runs under way are cancelled as
    // by their cancel button, whatever step they are at, and no run begins
    // any more.
    static void EncerraGeracoes();

    // ---- services of the writers and the run
    // One command of the command table on one control; an unknown
    // combination does nothing and answers an invalid QVariant.
    QVariant ComandoTela(const QString& Tipo, const QString& Acao, ControleTela Controle,
                         const QVariant& Valor = {}) override;
    void MostraStatus(const QString& Texto) override;
    // 1 repaints the window, anything else lets pending user actions run.
    // Both happen at most every few hundredths of a second: fast enough for
    // a cancel to act within a fraction of a second, rare enough that a
    // hundred thousand rows written fast do not pay for the screen.
    void AtualizaTela(int Modo) override;
    // The least time between two of those, 40 ms unless told otherwise
    // (0: every call reaches the screen).
    void DefineIntervaloTela(int milissegundos) { m_intervaloTela = milissegundos; }
    // CRIAR / DESTRUIR of the wait window ("AGUARDE") or of the
    // accounting-entries data module ("CONTABIL").
    void JanelaAuxiliar(const QString& Operacao, const QString& Janela, const QString& Texto = {});
    // The court revenue code of a revenue code without points.
    QString CodigoReceitaTCE(const QString& Codigo) override;
    // True when duplicate budget units were found and listed.
    bool VerificaUnidadesDuplicadas();
    bool GuardaRastro() const override;
    void RegistraTesteLancamento(const QString& Sequencia, const QString& Natureza,
                                 const QString& Conta, const QString& Tipo,
                                 const QString& Observacao, Currency Valor) override;
    void ImprimeRelatorio(const report::Report& Relatorio);
    // The folder of the error log and of the developer trace.
    QString CaminhoLogErros() const;
    void RegistraErro(int Seq, const QString& Tipo, const QString& Id, const QString& Erro,
                      const QString& Solucao) override;
    void StatusElemento(const QString& Elemento, const QString& Arquivo, int Quantidade,
                        const QString& Status) override;

    // A box with OK, of the kind given (information unless told).
    void Informa(const QString& texto, TipoMensagem tipo = TipoMensagem::Informacao);
    // A question with Yes (the default) and No: true for Yes.
    bool Pergunta(const QString& texto, TipoMensagem tipo = TipoMensagem::Confirmacao);

    // ---- data access
    db::Connection& Conexao() override;
    void AntecipaConsulta(const QString& sql, const std::vector<Value>& parametros) override;
    // The queries read ahead that no file took, waited for and dropped.
    void DescartaAntecipadas();
    // Every row of one SELECT with positional parameters.
    ResultadoConsulta Consulta(const QString& sql,
                               const std::vector<Value>& parametros = {}) override;
    // Runs the changes in a transaction of their own: committed when they
    // all succeed, rolled back when the database refuses one (false).
    bool GravaDados(const std::function<void(db::Transaction&)>& alteracoes);
    // Filtro_Empresa written against another column than TABEMPRESA.EMPRESA.
    QString FiltroEmpresa(const QString& coluna) const override;
    // The module's own PCASP rules service, built on first use.
    std::shared_ptr<IPCASP> PCASP_OBJ() override;
    QString PastaTabelas() const override { return m_contexto.pastaTabelas; }
    TVerificacoesCadastro& Verificacoes() override { return m_contexto.verificacoes(); }
    bool LeituraPorLancamento() const override { return m_contexto.leituraPorLancamento; }
    DadosCliente Cliente();
    // The entity of that number, nothing when there is none.
    std::optional<EmpresaEncontrada> LocalizaEmpresa(int empresa);

    // ---- the document frame
    const PerfilGerador& Perfil() const override { return m_perfil; }
    CabecalhoSagres Cabecalho() const override;
    // A file that this run had nothing for: an older one of the same name
    // in the month's folder would pass for this month's, so it goes with the
    // earlier set, and the end message says so.
    void ArquivoNaoGerado(const QString& arquivo) override;

    // ---- run state: EstadoGeracao, which the window and the run set and
    // the writers read
    // Revenue codes flagged as imported, index CODIGO.
    ClientDataSet cdsRectab{QStringLiteral("cdsRectab")};
    // The error log.
    ClientDataSet cdsXML_Erros{QStringLiteral("cdsXML_Erros")};
    // The developer-mode trace of the entry items.
    ClientDataSet cdsTEMP{QStringLiteral("cdsTEMP")};

    const std::vector<ItemStatus>& ItensStatus() const { return m_status; }
    const ContextoGerador& Contexto() const { return m_contexto; }
    // The files the last run removed (ArquivoNaoGerado).
    const QStringList& ArquivosRemovidos() const { return m_removidos; }

protected:
    ITelaGerador& tela() const { return *m_tela; }

private:
    static PerfilGerador perfilDaBaseOuErro(const ContextoGerador& contexto);

    struct Barra
    {
        int total = 0;
        int posicao = 0;
    };

    // geracao.cpp
    void executa();
    bool passosIniciais();
    void preparaTela();
    void escreveArquivos();
    void mensagemFinal();
    void encerra();
    // verificacoes_geracao.cpp: the pre-export checks in their order; each
    // answers false when it ends the run.
    bool verificaExercicioDaBase();
    bool verificaMes();
    bool verificaExercicio();
    bool verificaEntidade();
    bool verificaPasta();
    bool verificaVersaoScripts();
    bool verificaUnidadesJaneiro();
    bool verificaCpfs();
    bool listaRestosSemUnidade();
    bool verificaUnidades();
    bool verificaCadastrosMorpa();
    bool carregaTabelasTribunal();
    bool verificaCategorias();
    bool verificaRateiosSemIdentificacao();
    bool verificaPagamentosSemRateio();
    bool verificaRateiosDivergentes();
    bool defineFiltroEmpresa();
    bool verificaDiario();
    bool verificaRestosDoExercicio();
    bool verificaRelacionamentos();
    bool verificaReceitas();
    bool acertaContasBancarias();
    bool verificaSequenciaSagres();
    bool verificaContasSemClassificacao();
    bool verificaBalancete();
    bool marcaEnvioJaneiro();
    // log_erros.cpp
    void preparaLog();
    QString arquivoLog() const;
    void reiniciaLog();
    void salvaLog();
    void recarregaLog();
    void preparaRastro();
    void salvaRastro();

    ContextoGerador m_contexto;
    PerfilGerador m_perfil;
    ITelaGerador* m_tela;
    std::shared_ptr<IPCASP> m_pcasp;
    std::vector<ItemStatus> m_status;
    int ilst = -1;
    Barra m_parte;
    Barra m_todos;
    QElapsedTimer m_ultimosEventos;
    QElapsedTimer m_ultimaPintura;
    QElapsedTimer m_ultimaBarra;
    qint64 m_intervaloTela = 40;
    bool m_emExecucao = false;
    bool m_pastaCriada = false;
    // The month's files of the run under way.
    std::unique_ptr<ConjuntoDoMes> m_conjunto;
    QStringList m_removidos;
    // The queries of the later files, read while the first ones are written.
    std::vector<std::unique_ptr<ConsultaAntecipada>> m_antecipadas;
    std::unique_ptr<ClientDataSet> m_receitasTribunal; // VELTA_RECEITAORC, read once per run
};

// The module as the program names it; its year is its profile's.
using TdmGeraArquivoXML2022 = TdmGeraArquivoXML;
using TdmGeraArquivoXML2023 = TdmGeraArquivoXML;

} // namespace velta
