/*
 * Builds the long-lived objects of a run on top of the main window and takes them down again. The
 * constructor makes the main window first, since several later objects use its data module, then
 * sets the logged-in user and the dataset environment, and passes the rest one by one through
 * cria. Each creation hands back a function that destroys its object; these are kept in m_libera,
 * which the destructor runs from the end.
 */
#include "app/programa.h"

#include "annexes/preenche_balanco.h"
#include "annexes_ui/frm_localiza_despesa.h"
#include "annexes_ui/frm_preencher_balanco.h"
#include "app/analytics_programa.h"
#include "app/lancamento.h"
#include "data/client_dataset.h"
#include "data/dm.h"
#include "data/publicacao_web.h"
#include "platform/widgets/aguarde_vista.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"
#include "statements_ui/frm_pesquisa.h"

namespace velta {

namespace {

QPointer<TfrmAguardeVista> frmAguardeVista;
TdmPreencherBalanco* dmPreencherBalanco = nullptr;

// What the program's datasets take from the run: the client record's
// entity number and the developer mode.
void defineAmbienteDosDatasets(TFrmPrincipalRR* principal)
{
    auto ambiente = std::make_shared<AmbienteClientDataSet>();
    // The client record is looked up at each call, not fixed now; -1 stands for no record.
    ambiente->numeroEntidade = [principal] {
        return principal && principal->dm().CadCli ? principal->dm().CadCli->DB() : -1;
    };
    ambiente->modoDesenvolvedor = principal && principal->lancamento().modoDesenvolvedor;
    ambiente->codigoDesenvolvedor = CodigoDesenvolvedor();
    ambiente->mensagem = [](const QString& texto) { Mensagem(texto, TipoMensagem::Informacao); };
    TClientDataSet::definirAmbientePadrao(ambiente);
}

template <class T> std::function<void()> liberaWidget(QPointer<T>& global, T* objeto)
{
    global = objeto;
    // The release holds its own QPointer, so a widget already destroyed elsewhere leaves a null
    // and the delete does nothing.
    return [objeto = QPointer<T>(objeto)] { delete objeto.data(); };
}

} // namespace

template <class Criacao> void Programa::cria(const char* nome, Criacao criacao)
{
    try {
        // criacao runs before the entry is added, so a creation that throws leaves neither a name
        // nor a release behind.
        m_libera.emplace_back(QString::fromLatin1(nome), criacao());
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    }
}

Programa::Programa(Opcoes opcoes) : m_contexto(std::move(opcoes.contexto))
{
    // Before anything can meet a damaged database.
    TfrmAppException::DefineContatoSuporte(SuporteNome(), SuporteEmail());
    m_analytics = std::make_unique<AnalyticsDoPrograma>(AjustesAnalytics::DaInstalacao(), [this] {
        // m_principal is still null while the main window is being built, so a call in that time
        // gets two empty texts.
        const TCadCli* cliente = m_principal ? m_principal->dm().CadCli.get() : nullptr;
        return cliente ? std::pair(cliente->CIDADE(), cliente->Estado())
                       : std::pair<QString, QString>();
    });
    try {
        // Not moved from, because its fabricaGerador is read again below.
        m_principal = std::make_unique<TFrmPrincipalRR>(opcoes.principal);
    } catch (const FinalizacaoSolicitada&) {
        return;
    }
    const Lancamento& lancamento = m_principal->lancamento();
    DefineUsuarioLogado({lancamento.usuario, lancamento.modoDesenvolvedor});
    defineAmbienteDosDatasets(m_principal.get());
    TFrmPrincipalRR* principal = m_principal.get();
    // The start-up factory comes first, then the main window's option; with neither set, gerador
    // asks the window's own criaGerador.
    const auto fabrica =
        opcoes.fabricaGerador ? opcoes.fabricaGerador : opcoes.principal.fabricaGerador;
    const auto gerador = [principal, fabrica](int ano) -> std::function<void()> {
        QPointer<QWidget> janela =
            fabrica ? fabrica(ano, nullptr) : principal->criaGerador(ano, nullptr);
        return [janela] { delete janela.data(); };
    };

    cria("FrmLocalizadespesa", [principal] {
        return liberaWidget(FrmLocalizadespesa, new TFrmLocalizadespesa(principal->dm(), nullptr));
    });
    cria("frmpesquisa", [principal] {
        return liberaWidget(frmpesquisa, new Tfrmpesquisa(principal->dm(), nullptr));
    });
    // Capturing by reference holds because cria calls the function before it returns.
    cria("frmGeraArquivoXML2021", [&] { return gerador(2021); });
    cria("FrmPreencherBalanco",
         [] { return liberaWidget(FrmPreencherBalanco, new TFrmPreencherBalanco(nullptr)); });
    cria("frmAguardeVista",
         [] { return liberaWidget(frmAguardeVista, new TfrmAguardeVista(nullptr)); });
    cria("dmPreencherBalanco", [principal] {
        dmPreencherBalanco = new TdmPreencherBalanco(principal->dm());
        return std::function<void()>([] {
            delete dmPreencherBalanco;
            dmPreencherBalanco = nullptr;
        });
    });
    cria("frmGeraArquivoXML2022", [&] { return gerador(2022); });
    cria("frmGeraArquivoXML2023", [&] { return gerador(2023); });
}

Programa::~Programa()
{
    // These objects go before the main window, whose data module several of them were given.
    for (auto it = m_libera.rbegin(); it != m_libera.rend(); ++it)
        it->second();
    m_libera.clear();
    // The user was set only after a successful start.
    if (m_principal)
        DefineUsuarioLogado({});
    m_principal.reset();
    m_analytics.reset();
}

QStringList Programa::objetosCriados() const
{
    QStringList nomes;
    for (const auto& [nome, libera] : m_libera)
        nomes << nome;
    return nomes;
}

} // namespace velta
