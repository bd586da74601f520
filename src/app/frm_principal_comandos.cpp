#include "annexes_ui/frm_anexos_tce.h"
#include "annexes_ui/frm_preencher_balanco.h"
#include "app/frm_principal_rr.h"
#include "platform/widgets/fundo.h"
#include "registers_ui/frm_acerta_fornecedor.h"
#include "registers_ui/frm_acerto.h"
#include "registers_ui/frm_ag_politico.h"
#include "registers_ui/frm_conta_corrente_pi.h"
#include "registers_ui/frm_m9.h"
#include "registers_ui/frm_periodo_agente.h"
#include "registers_ui/frm_relacoes.h"
#include "registers_ui/frm_sagre_entidade.h"
#include "shell/app_exception.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell_ui/abre_endereco.h"

#include <QApplication>
#include <QMenuBar>

namespace velta {

namespace {

// A screen opened by a command belongs to the application and is freed by
// the command once it closes; a screen that frees itself on close is
// already gone by then.
template <class Tela> void comFundo(const std::function<void(Tela&)>& prepara = {})
{
    QPointer<Tela> tela = new Tela(nullptr);
    if (prepara)
        prepara(*tela);
    MostraModalComFundo(*tela);
    delete tela.data();
}

template <class Tela> void modal(const std::function<void(Tela&)>& prepara = {})
{
    QPointer<Tela> tela = new Tela(nullptr);
    if (prepara)
        prepara(*tela);
    tela->exec();
    delete tela.data();
}

// The same for the screens that work on the shared data module.
template <class Tela> void comFundoNoDm(Tdm& dm, const std::function<void(Tela&)>& prepara = {})
{
    QPointer<Tela> tela = new Tela(dm, nullptr);
    if (prepara)
        prepara(*tela);
    MostraModalComFundo(*tela);
    delete tela.data();
}

template <class Tela> void modalNoDm(Tdm& dm, const std::function<void(Tela&)>& prepara = {})
{
    QPointer<Tela> tela = new Tela(dm, nullptr);
    if (prepara)
        prepara(*tela);
    tela->exec();
    delete tela.data();
}

std::function<void(TFM9&)> abaDoM9(const char* titulo, const char* aba)
{
    return [titulo, aba](TFM9& tela) {
        tela.pNome->setText(QString::fromUtf8(titulo));
        tela.MostraSomenteAba(QLatin1String(aba));
    };
}

QAction* acao(QObject* dono, const char* nome, const char* texto)
{
    auto* a = new QAction(QString::fromUtf8(texto), dono);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// One item of a pop-up menu that runs a command: the command stays visible
// in the main menu when the item is hidden here.
QAction* itemDe(QMenu* menu, QAction* comando, bool visivel = true)
{
    QAction* item = menu->addAction(comando->text());
    QObject::connect(item, &QAction::triggered, comando, &QAction::trigger);
    item->setVisible(visivel);
    return item;
}

const char* const kTextoRestos =
    "Relação de Restos à Pagar Processador de Exercícios anteriores pagos no exercício de "
    "referência da prestação de contas";

} // namespace

void TFrmPrincipalRR::montaAcoes()
{
    AcSagGerar = acao(this, "AcSagGerar", "Gerar Arquivos            ");
    AcRelEntSag = acao(this, "AcRelEntSag", "Entidades para o Sagres");
    AcRelRecOrc = acao(this, "AcRelRecOrc", "Relacionamento Receita Orçamentária");
    AcRelRecDed = acao(this, "AcRelRecDed", "Relacionamento das Receitas de Dedução");
    AcRelCatEcon = acao(this, "AcRelCatEcon", "Relacionamento das Categorias Econômicas");
    AcRelFonRec = acao(this, "AcRelFonRec", "Relacionamento das Fontes de Recurso");
    AcRelRecExtra = acao(this, "AcRelRecExtra", "Relacionamento Receita Extra");
    AcRelDespExtra = acao(this, "AcRelDespExtra", "Relacionamento Despesa Extra");
    AcRelUnidSagres = acao(this, "AcRelUnidSagres", "Relacionamento das Unidades Sagres");
    AcRelVincAplic = acao(this, "AcRelVincAplic", "Relacionamento dos Vinculos de Aplicação");
    AcCadAgPol = acao(this, "AcCadAgPol", "Agentes Políticos     ");
    AcCadGestUnid = acao(this, "AcCadGestUnid", "Gestores por Unidade");
    AcCadOrdUnid = acao(this, "AcCadOrdUnid", "Ordenadores por Unidade");
    AcUtAcertRefEnvForn =
        acao(this, "AcUtAcertRefEnvForn", "Acertar Referência de Envio do Fornecedor");
    AcUtAcRefEnvContCorr =
        acao(this, "AcUtAcRefEnvContCorr", "Acertar Referência de Envio das Contas Correntes");
    AcUtAcRefEnv =
        acao(this, "AcUtAcRefEnv", "Acertar Referência de Envio, (Unidade, Programa e Ação)");
    AcUtAcCadDup = acao(this, "AcUtAcCadDup", "Acertar Cadastros Duplicados (Fornecedores)");
    AcUtAbrirColSagres = acao(this, "AcUtAbrirColSagres", "Abrir Coletor do SAGRES");
    AcUtCamColSagres = acao(this, "AcUtCamColSagres", "Caminho do Coletor do SAGRES");
    AcUtilitarios = acao(this, "AcUtilitarios", "Utilitários SAGRES");
    AcMunImpAne = acao(this, "AcMunImpAne", "Impressão de Anexos");
    AcSair = acao(this, "AcSair", "Sair");
    RelaodeRestosPagar = acao(this, "RelaodeRestosPagar", kTextoRestos);
    RelacaoRestosPagar = acao(this, "RelacaoRestosPagar", kTextoRestos);
}

void TFrmPrincipalRR::montaMenus()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    DefineTag(*barra, 99);
    QMenu* sagres = barra->addMenu(QStringLiteral("SAGRES"));
    sagres->addAction(AcSagGerar);
    sagres->addAction(AcRelEntSag);
    QMenu* relacionamentos = sagres->addMenu(QStringLiteral("Relacionamentos SAGRES"));
    relacionamentos->addActions({AcRelRecOrc, AcRelRecDed, AcRelCatEcon, AcRelFonRec});
    barra->addMenu(QStringLiteral("Relacionamentos"));
    QMenu* cadastros = barra->addMenu(QStringLiteral("Cadastros"));
    cadastros->addActions({AcCadAgPol, AcCadGestUnid, AcCadOrdUnid});
    QMenu* utilitarios = barra->addMenu(QStringLiteral("Utilitários"));
    utilitarios->addActions(
        {AcUtAcertRefEnvForn, AcUtAcRefEnvContCorr, AcUtAcRefEnv, AcUtAcCadDup});
    QMenu* coletor = utilitarios->addMenu(QStringLiteral("Coletor SAGRES"));
    coletor->addActions({AcUtAbrirColSagres, AcUtCamColSagres});
    utilitarios->addAction(RelaodeRestosPagar);
    QMenu* municipal = barra->addMenu(QStringLiteral("Municipal"));
    municipal->addAction(AcMunImpAne);
    barra->addAction(AcSair);
    // Commands kept out of the visible interface.
    QMenu* inutilizados = barra->addMenu(QStringLiteral("Inutilizados"));
    inutilizados->setObjectName(QStringLiteral("Inutilizados"));
    inutilizados->addActions({AcRelRecExtra, AcRelDespExtra, AcRelUnidSagres, AcRelVincAplic});
    inutilizados->menuAction()->setVisible(false);

    popRelacionameto = new QMenu(this);
    popRelacionameto->setObjectName(QStringLiteral("popRelacionameto"));
    itemDe(popRelacionameto, AcRelRecOrc);
    itemDe(popRelacionameto, AcRelRecDed, false);
    itemDe(popRelacionameto, AcRelCatEcon);
    itemDe(popRelacionameto, AcRelFonRec, false);

    popUtil = new QMenu(this);
    popUtil->setObjectName(QStringLiteral("popUtil"));
    itemDe(popUtil, AcUtAcertRefEnvForn);
    popUtil->addSeparator();
    itemDe(popUtil, AcUtAcRefEnvContCorr);
    popUtil->addSeparator();
    itemDe(popUtil, AcUtAcRefEnv);
    itemDe(popUtil, AcUtAcCadDup);
    QMenu* coletorPop = popUtil->addMenu(QStringLiteral("Coletor do SAGRES"));
    itemDe(coletorPop, AcUtAbrirColSagres);
    coletorPop->addSeparator();
    itemDe(coletorPop, AcUtCamColSagres);
    popUtil->addAction(RelacaoRestosPagar);
    for (QMenu* menu : findChildren<QMenu*>())
        DefineTag(*menu, 99);
}

void TFrmPrincipalRR::ligaComandos()
{
    // Every command reports its errors through the application's handler.
    const auto liga = [this](QAction* a, std::function<void()> comando) {
        connect(a, &QAction::triggered, this,
                [comando = std::move(comando)] { ExecutaComTratador(comando); });
    };
    liga(AcSagGerar, [this] { AcSagGerarExecute(); });
    liga(AcRelEntSag, [this] { comFundoNoDm<TFSagreEntidade>(dm()); });
    liga(AcRelRecOrc, [this] {
        modalNoDm<TFM9>(dm(),
                        abaDoM9("   Relacionamento da Receita Orçamentária", "tabOrcamentaria"));
    });
    liga(AcRelRecDed, [this] {
        modalNoDm<TFM9>(dm(), abaDoM9("   Relacionamento das Receitas de Deduções", "tabDeducao"));
    });
    liga(AcRelCatEcon, [this] { comFundoNoDm<TFrmRelacionarCATEC>(dm()); });
    liga(AcRelFonRec, [this] {
        modalNoDm<TFM9>(dm(), abaDoM9("   Relacionamento das Fontes de Recurso", "tabFonte"));
    });
    // The hidden group.
    liga(AcRelRecExtra, [this] {
        comFundoNoDm<TFM9>(dm(), abaDoM9("   Relacionamento da Receita Extra", "tReceita"));
    });
    liga(AcRelDespExtra, [this] {
        comFundoNoDm<TFM9>(dm(), abaDoM9("   Relacionamento da Despesa Extra", "tDespesa"));
    });
    liga(AcRelUnidSagres, [this] { comFundoNoDm<TFSagresUnidade>(dm()); });
    liga(AcRelVincAplic, [this] { comFundoNoDm<TFrmRelacionarFonte>(dm()); });
    liga(AcCadAgPol, [this] { comFundoNoDm<TFrmAgPolitico>(dm()); });
    liga(AcCadGestUnid, [this] { comFundoNoDm<TFrmAgPoliticoGestorUnidade>(dm()); });
    liga(AcCadOrdUnid, [this] { modalNoDm<TFrmAgPoliticoOrdenador>(dm()); });
    liga(AcUtAcertRefEnvForn, [this] { comFundoNoDm<TfrmAcertaFornecedor>(dm()); });
    liga(AcUtAcRefEnvContCorr, [this] { comFundoNoDm<TfrmContaCorrentePI>(dm()); });
    liga(AcUtAcRefEnv, [this] { comFundoNoDm<TfrmAcerto>(dm()); });
    liga(AcUtAcCadDup, [this] { AcUtAcCadDupExecute(); });
    liga(AcUtAbrirColSagres, [this] { AcUtAbrirColSagresExecute(); });
    liga(AcUtCamColSagres, [] { comFundo<TfrmCaminhoNotas>(); });
    liga(AcUtilitarios, [this] { mostraPopup(popUtil, spXML); });
    liga(AcMunImpAne, [this] { AcMunImpAneExecute(); });
    liga(AcSair, [this] { AcSairExecute(); });
    const auto restos = [this] {
        const int ano = ConverteInteiro(vExercicio);
        comFundo<TFrmPreencherBalanco>([this, ano](TFrmPreencherBalanco& tela) {
            tela.Setmexer(ano);
            tela.defineDm(dm());
        });
    };
    liga(RelaodeRestosPagar, restos);
    liga(RelacaoRestosPagar, restos);
    connect(spTabelasSAGRES, &QToolButton::clicked, this,
            [this] { mostraPopup(popRelacionameto, spTabelasSAGRES); });
    connect(spSair, &QToolButton::clicked, this,
            [this] { ExecutaComTratador([this] { spSairClick(); }); });
    connect(RzURLLabel1, &QLabel::linkActivated, this,
            [this] { ExecutaComTratador([this] { abreAjuda(); }); });
}

void TFrmPrincipalRR::mostraPopup(QMenu* menu, QWidget* botao)
{
    menu->popup(botao->mapToGlobal(QPoint(0, botao->height())));
}

void TFrmPrincipalRR::AcSagGerarExecute()
{
    const int ano = ConverteInteiro(vExercicio);
    const QString indisponivel =
        QStringLiteral("Gerador de arquivos não disponível para esse exercicio!");
    if (ano > 2023 || ano < 2021) {
        Mensagem(indisponivel, TipoMensagem::Informacao, Botao::OK);
        return;
    }
    if (recusaDuranteGeracao() || !fechaDocumentoVisivel())
        return;
    QWidget* gerador = m_opcoes.fabricaGerador(ano, this);
    if (!gerador) {
        Mensagem(indisponivel, TipoMensagem::Informacao, Botao::OK);
        return;
    }
    FrmGeracao = gerador;
    abreDocumento(gerador);
}

void TFrmPrincipalRR::AcMunImpAneExecute()
{
    if (!fechaDocumentoVisivel())
        return;
    abreDocumento(new TfrmAnexosTCE(dm(), nullptr));
    QApplication::processEvents();
}

void TFrmPrincipalRR::AcSairExecute()
{
    if (Mensagem(QStringLiteral("Deseja finalizar o Gerador?"), TipoMensagem::Confirmacao,
                 Botao::Sim | Botao::Nao, Botao::Sim) == Botao::Sim)
        close();
}

void TFrmPrincipalRR::spSairClick()
{
    if (documentoVisivel())
        fechaDocumentoVisivel();
    else
        close();
}

void TFrmPrincipalRR::abreAjuda()
{
    AbreEnderecoConfigurado(ConfiguracaoVelta(u"Endereco_Ajuda"),
                            QStringLiteral("arquivo de ajuda"), QStringLiteral("Endereco_Ajuda"));
}

} // namespace velta
