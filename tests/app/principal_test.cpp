#include "analytics/servidor_hits.h"
#include "annexes_ui/frm_anexos_tce.h"
#include "app/analytics_programa.h"
#include "app/programa.h"
#include "data/dm.h"
#include "data/instalacao.h"
#include "data/publicacao_web.h"
#include "platform/widgets/form.h"
#include "registers_ui/frm_m9.h"
#include "shell/app_exception.h"
#include "shell/formatacao.h"
#include "shell/suite.h"
#include "shell/utilitarios.h"
#include "support/janela_modal.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace velta::test {
namespace {

// A generator window that stands in for the real one: a plain document
// window that frees itself when closed and refuses to close while the test
// says a run is going.
class GeradorDeTeste : public QWidget
{
public:
    explicit GeradorDeTeste(bool* emExecucao) : m_emExecucao(emExecucao)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("geradorDeTeste"));
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (*m_emExecucao)
            e->ignore();
    }

private:
    bool* m_emExecucao;
};

void processaPendentes()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

QStringList janelasVisiveis()
{
    QStringList nomes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            nomes << NomeClasse(*w);
    return nomes;
}

// A start of the program on an installation with one client, every message
// recorded and the program's end counted instead of ending the test.
class Inicio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        instalacao.executa("INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'ANA')");
        instalacao.executa(
            "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '')");
    }

    Programa::Opcoes opcoes(QStringList argumentos)
    {
        Programa::Opcoes o;
        o.principal.argumentos = QStringList{QStringLiteral("velta2014")} + argumentos;
        o.principal.finaliza = [this] { ++finalizacoes; };
        o.principal.fabricaGerador = [this](int ano, QWidget*) -> QWidget* {
            anosPedidos << ano;
            return new GeradorDeTeste(&emExecucao);
        };
        o.principal.geracaoAtiva = [this] { return emExecucao; };
        o.fabricaGerador = [](int, QWidget*) -> QWidget* { return new QWidget; };
        return o;
    }

    std::unique_ptr<Programa> inicia(QStringList argumentos = {QStringLiteral("kv")})
    {
        auto programa = std::make_unique<Programa>(opcoes(std::move(argumentos)));
        if (programa->iniciado()) {
            programa->principal()->show();
            processaPendentes();
        }
        return programa;
    }

    bool unidadeDoOrdenadorNula()
    {
        return instalacao.valor("SELECT UNIDADE FROM MORPA_ORDENADOR WHERE CODIGO = 1").isNull();
    }

    QStringList textos() const
    {
        QStringList t;
        for (const auto& r : mensagens.registros())
            t << r.texto;
        return t;
    }

    Instalacao instalacao;
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    int finalizacoes = 0;
    bool emExecucao = false;
    QList<int> anosPedidos;
};

TEST_F(Inicio, AStartWithoutTheAgreedTokenIsRefused)
{
    const QStringList recusados[] = {{}, {"KV"}, {"kv "}, {"xx", "kv"}, {""}};
    for (const QStringList& argumentos : recusados) {
        SCOPED_TRACE(argumentos.join('|').toStdString());
        mensagens.limpa();
        finalizacoes = 0;
        std::unique_ptr<Programa> programa = inicia(argumentos);
        EXPECT_FALSE(programa->iniciado());
        EXPECT_EQ(finalizacoes, 1);
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros()[0].texto,
                  QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"));
        EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Erro);
        EXPECT_TRUE(janelasVisiveis().isEmpty());
        EXPECT_FALSE(unidadeDoOrdenadorNula());
    }
}

TEST_F(Inicio, TheRightTokenShowsOnlyTheMainWindowWithTheClientAndYear)
{
    std::unique_ptr<Programa> programa = inicia({QStringLiteral("kv"), QStringLiteral("ANA")});
    ASSERT_TRUE(programa->iniciado());
    EXPECT_EQ(janelasVisiveis(), QStringList(QStringLiteral("TFrmPrincipalRR")));
    EXPECT_EQ(programa->objetosCriados(),
              QStringList({"FrmLocalizadespesa", "frmpesquisa", "frmGeraArquivoXML2021",
                           "FrmPreencherBalanco", "frmAguardeVista", "dmPreencherBalanco",
                           "frmGeraArquivoXML2022", "frmGeraArquivoXML2023"}));
    TFrmPrincipalRR& principal = *programa->principal();
    EXPECT_EQ(principal.Panels[0]->text(), QStringLiteral("2023"));
    EXPECT_EQ(principal.Panels[1]->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
    EXPECT_TRUE(principal.Panels[2]->text().startsWith(QStringLiteral("Versão : ")));
    EXPECT_EQ(vExercicio, QStringLiteral("2023"));
    EXPECT_EQ(principal.lancamento().usuario, QStringLiteral("ANA"));
    EXPECT_FALSE(principal.lancamento().modoDesenvolvedor);
    EXPECT_TRUE(unidadeDoOrdenadorNula());
    EXPECT_EQ(principal.spUnidadeOrc->text(),
              QStringLiteral("Gestores por \nUnidade Orçamentária"));
    EXPECT_EQ(principal.AcCadGestUnid->text(), QStringLiteral("Gestores por Unidade"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
}

// The launch's user is the one who may publish while the program runs, and
// nobody once it has gone; a refused start names nobody.
TEST_F(Inicio, TheLaunchUserMayPublishWhileTheProgramRuns)
{
    std::unique_ptr<Programa> programa = inicia({QStringLiteral("kv"), QStringLiteral("ANA")});
    ASSERT_TRUE(programa->iniciado());
    EXPECT_EQ(UsuarioLogadoAtual().codigo, QStringLiteral("ANA"));
    EXPECT_FALSE(UsuarioLogadoAtual().desenvolvedor);
    programa.reset();
    EXPECT_TRUE(UsuarioLogadoAtual().codigo.isEmpty());

    programa = inicia({QStringLiteral("xx"), QStringLiteral("ANA")});
    EXPECT_FALSE(programa->iniciado());
    EXPECT_TRUE(UsuarioLogadoAtual().codigo.isEmpty());
}

TEST_F(Inicio, TheGeneratorWindowsOfTheStartUpAreTheRealOnesAndStayHidden)
{
    Programa::Opcoes o = opcoes({QStringLiteral("kv")});
    o.fabricaGerador = nullptr;
    o.principal.fabricaGerador = nullptr;
    o.principal.geracaoAtiva = nullptr;
    Programa programa(std::move(o));
    ASSERT_TRUE(programa.iniciado());
    programa.principal()->show();
    processaPendentes();
    EXPECT_EQ(janelasVisiveis(), QStringList(QStringLiteral("TFrmPrincipalRR")));
    QStringList geradores;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (NomeClasse(*w).startsWith(QLatin1String("TfrmGeraArquivoXML")))
            geradores << NomeClasse(*w);
    geradores.sort();
    EXPECT_EQ(geradores, QStringList({"TfrmGeraArquivoXML2021", "TfrmGeraArquivoXML2022",
                                      "TfrmGeraArquivoXML2023"}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
}

TEST_F(Inicio, GerarArquivosOpensTheRealGeneratorOfTheYearAsADocument)
{
    Programa::Opcoes o = opcoes({QStringLiteral("kv")});
    o.principal.fabricaGerador = nullptr;
    o.principal.geracaoAtiva = nullptr;
    Programa programa(std::move(o));
    ASSERT_TRUE(programa.iniciado());
    TFrmPrincipalRR& janela = *programa.principal();
    janela.show();
    processaPendentes();
    janela.AcSagGerar->trigger();
    processaPendentes();
    QWidget* documento = janela.documentoVisivel();
    ASSERT_NE(documento, nullptr);
    EXPECT_EQ(NomeClasse(*documento), QStringLiteral("TfrmGeraArquivoXML2023"));
    EXPECT_EQ(janela.FrmGeracao.data(), documento);
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
    // its fixed size in the middle of the document area
    const QWidget* area = janela.AreaDocumentos->viewport();
    ASSERT_LT(documento->width(), area->width());
    ASSERT_LT(documento->height(), area->height());
    const QRect onde(documento->mapTo(area, QPoint(0, 0)), documento->size());
    EXPECT_LE(std::abs(onde.center().x() - area->rect().center().x()), 1);
    EXPECT_LE(std::abs(onde.center().y() - area->rect().center().y()), 1);
    janela.spSair->click();
    processaPendentes();
    EXPECT_EQ(janela.documentoVisivel(), nullptr);
    EXPECT_TRUE(janela.isVisible());
}

// The installation's analytics settings, pointing at a loopback server.
void ajustaAnalytics(const ServidorHits& servidor)
{
    QFile ini(PastaPrograma() + QStringLiteral("KOVA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("[VELTA]\r\nAnalytics_Endereco=" + servidor.base() +
               "\r\nAnalytics_Propriedade=G-VELTA\r\nAnalytics_Aplicacao=VAV-OR\r\n")
                  .toLatin1());
}

TEST_F(Inicio, ShowingTheMainWindowHandsOnePageViewToTheAnalyticsClient)
{
    // A user id, which nothing in the module sets.
    ServidorHits servidor;
    ajustaAnalytics(servidor);
    vUsuarioID = QStringLiteral("ANA");
    std::unique_ptr<Programa> programa = inicia();
    vUsuarioID.clear();
    ASSERT_TRUE(programa->iniciado());
    ASSERT_TRUE(esperaAte([&] { return !servidor.pedidos().isEmpty(); }));
    esperaAte([] { return false; }, 200);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const auto& hit = servidor.pedidos().first();
    EXPECT_EQ(hit.valor(QStringLiteral("en")), QStringLiteral("page_view"));
    EXPECT_EQ(hit.valor(QStringLiteral("dl")), QStringLiteral("TFrmPrincipalRR"));
    EXPECT_EQ(hit.valor(QStringLiteral("tid")), QStringLiteral("G-VELTA"));
    EXPECT_EQ(hit.valor(QStringLiteral("an")), QStringLiteral("VAV-OR ") + VersaoExe());
    programa.reset();
    EXPECT_EQ(VisualizacaoPaginaAtual(), nullptr);
}

TEST_F(Inicio, WithoutAUserIdThePageViewsGoNowhere)
{
    ServidorHits servidor;
    ajustaAnalytics(servidor);
    std::unique_ptr<Programa> programa = inicia();
    ASSERT_TRUE(programa->iniciado());
    esperaAte([] { return false; }, 300);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Inicio, TheDeveloperCodeSwitchesDeveloperModeOn)
{
    std::unique_ptr<Programa> programa = inicia({QStringLiteral("kv"), QStringLiteral("kelvox")});
    ASSERT_TRUE(programa->iniciado());
    EXPECT_TRUE(programa->principal()->lancamento().modoDesenvolvedor);
    EXPECT_TRUE(programa->principal()->lancamento().usuario.isEmpty());
}

TEST_F(Inicio, TheTokenAndTheDeveloperCodeAreSettingsOfTheInstallation)
{
    QFile ini(PastaPrograma() + QStringLiteral("KOVA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[VELTA]\r\nToken_Lancamento=zq\r\nCodigo_Desenvolvedor=abcdef\r\n");
    ini.close();
    EXPECT_FALSE(inicia({QStringLiteral("kv")})->iniciado());
    std::unique_ptr<Programa> programa = inicia({QStringLiteral("zq"), QStringLiteral("abcdef")});
    ASSERT_TRUE(programa->iniciado());
    EXPECT_TRUE(programa->principal()->lancamento().modoDesenvolvedor);
}

TEST_F(Inicio, TheSupportPersonOfTheDamagedDatabaseMessageIsASetting)
{
    QFile ini(PastaPrograma() + QStringLiteral("KOVA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[VELTA]\r\nSuporte_Nome=Marta Lins\r\nSuporte_Email=suporte@exemplo.com.br\r\n");
    ini.close();
    std::unique_ptr<Programa> programa = inicia();
    ASSERT_TRUE(programa->iniciado());
    mensagens.limpa();
    TfrmAppException::MostraErroFirebird(335544404, QString());
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_TRUE(mensagens.registros()[0].texto.startsWith(
        QStringLiteral("Foi detecado corrupção no Banco de Dados.")));
    EXPECT_TRUE(mensagens.registros()[0].texto.contains(
        QStringLiteral("Marta Lins (suporte@exemplo.com.br)")));
    TfrmAppException::DefineContatoSuporte(QString(), QString());
}

TEST_F(Inicio, TheCaptionNamesTheDateOfTheModulesProgramFile)
{
    EXPECT_EQ(inicia()->principal()->windowTitle(),
              QStringLiteral("Ruduzudi zo Rizuri vu Vadezi vo Vovezod"));

    for (const char* nome : {"morpa2013.exe", "velta2014.exe"}) {
        QFile arquivo(PastaPrograma() + QLatin1String(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("MZ");
        arquivo.close();
    }
    QFile velta(PastaPrograma() + QStringLiteral("velta2014.exe"));
    ASSERT_TRUE(velta.open(QIODevice::ReadWrite));
    ASSERT_TRUE(velta.setFileTime(QDateTime(QDate(2023, 5, 4), QTime(10, 11, 12)),
                                  QFileDevice::FileModificationTime));
    velta.close();
    std::unique_ptr<Programa> programa = inicia();
    ASSERT_TRUE(programa->iniciado());
    EXPECT_EQ(programa->principal()->windowTitle(),
              QStringLiteral("KOVA 8.0 - MODULO VAV-OR - Atualizado dia 04/05/2023 10:11:12   "
                             "Versão : ") +
                  VersaoExe());
}

TEST_F(Inicio, AMissingDatabaseEndsTheStartBeforeTheGuard)
{
    QFile::remove(instalacao.arquivoBanco());
    std::unique_ptr<Programa> programa = inicia();
    EXPECT_FALSE(programa->iniciado());
    EXPECT_EQ(finalizacoes, 1);
    EXPECT_TRUE(janelasVisiveis().isEmpty());
}

class Principal : public Inicio
{
protected:
    void SetUp() override
    {
        Inicio::SetUp();
        programa = inicia();
        ASSERT_TRUE(programa->iniciado());
        janela = programa->principal();
        mensagens.limpa();
    }

    QString documento() const
    {
        QWidget* d = janela->documentoVisivel();
        return d ? d->objectName() : QString();
    }

    std::unique_ptr<Programa> programa;
    TFrmPrincipalRR* janela = nullptr;
};

TEST_F(Principal, TheGeneratorIsRefusedForYearsWithoutOne)
{
    for (const char* ano : {"2020", "2024", "2030"}) {
        SCOPED_TRACE(ano);
        mensagens.limpa();
        vExercicio = QLatin1String(ano);
        janela->AcSagGerar->trigger();
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros()[0].texto,
                  QStringLiteral("Gerador de arquivos não disponível para esse exercicio!"));
        EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Informacao);
    }
    EXPECT_TRUE(anosPedidos.isEmpty());
    EXPECT_EQ(documento(), QString());

    vExercicio = QStringLiteral("20x3");
    mensagens.limpa();
    janela->AcSagGerar->trigger();
    EXPECT_EQ(mensagens.registros().size(), 1);
    EXPECT_TRUE(anosPedidos.isEmpty());
}

TEST_F(Principal, OpeningADocumentWindowClosesTheVisibleOne)
{
    janela->AcMunImpAne->trigger();
    processaPendentes();
    EXPECT_EQ(documento(), QStringLiteral("frmAnexosTCE"));
    EXPECT_FALSE(janela->PCenter->isVisible());
    // a window that may grow fills its frame
    const QWidget* anexos = janela->documentoVisivel();
    EXPECT_EQ(anexos->geometry(), anexos->parentWidget()->layout()->contentsRect());

    vExercicio = QStringLiteral("2022");
    janela->AcSagGerar->trigger();
    processaPendentes();
    EXPECT_EQ(anosPedidos, QList<int>({2022}));
    EXPECT_EQ(documento(), QStringLiteral("geradorDeTeste"));
    EXPECT_TRUE(frmAnexosTCE.isNull());
    EXPECT_EQ(janela->AreaDocumentos->subWindowList().size(), 1);
    ASSERT_FALSE(janela->FrmGeracao.isNull());
    EXPECT_TRUE(janela->FrmGeracao->parentWidget()->isMaximized());

    janela->AcMunImpAne->trigger();
    processaPendentes();
    EXPECT_EQ(documento(), QStringLiteral("frmAnexosTCE"));
    EXPECT_TRUE(janela->FrmGeracao.isNull());
    EXPECT_EQ(janela->AreaDocumentos->subWindowList().size(), 1);
}

// Every button of the side bar shows its command's own image, all of one
// size, the two-line ones too once their text has changed, and a document
// window's corner of the menu bar shows the program's image (Qt's logo
// without one).
TEST_F(Principal, TheSideBarAndTheDocumentsShowTheProgramsImages)
{
    std::vector<QImage> imagens;
    for (TSpeedButton* botao :
         {janela->spGerar, janela->spEntidadeSagres, janela->spTabelasSAGRES, janela->spAgentes,
          janela->spUnidadeOrc, janela->spOrdenadores, janela->spXML, janela->spAnexo}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        EXPECT_FALSE(botao->icon().isNull());
        // every image as large as the others
        EXPECT_EQ(botao->iconSize(), QSize(32, 32));
        EXPECT_EQ(botao->icon().actualSize(botao->iconSize()), QSize(32, 32));
        const QImage imagem = botao->icon().pixmap(32, 32).toImage();
        for (const QImage& outra : imagens)
            EXPECT_NE(imagem, outra) << "one image per command";
        imagens.push_back(imagem);
    }
    EXPECT_TRUE(janela->spUnidadeOrc->text().contains(QLatin1Char('\n')));

    EXPECT_FALSE(janela->windowIcon().isNull());
    janela->AcMunImpAne->trigger();
    processaPendentes();
    ASSERT_EQ(janela->AreaDocumentos->subWindowList().size(), 1);
    const QMdiSubWindow* documento = janela->AreaDocumentos->subWindowList().first();
    EXPECT_EQ(documento->windowIcon().pixmap(16, 16).toImage(),
              janela->windowIcon().pixmap(16, 16).toImage());
}

TEST_F(Principal, TheSairButtonClosesTheDocumentFirstAndThenEndsWithoutAsking)
{
    janela->AcMunImpAne->trigger();
    processaPendentes();
    janela->spSair->click();
    processaPendentes();
    EXPECT_EQ(documento(), QString());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->PCenter->isVisible());
    janela->spSair->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

TEST_F(Principal, ADocumentWindowThatClosesItselfBringsTheBackgroundBack)
{
    janela->AcMunImpAne->trigger();
    processaPendentes();
    frmAnexosTCE->close();
    processaPendentes();
    EXPECT_TRUE(janela->AreaDocumentos->subWindowList().isEmpty());
    EXPECT_TRUE(janela->PCenter->isVisible());
}

TEST_F(Principal, WhileARunIsGoingNothingClosesOrReplacesTheGenerator)
{
    vExercicio = QStringLiteral("2023");
    janela->AcSagGerar->trigger();
    processaPendentes();
    ASSERT_EQ(documento(), QStringLiteral("geradorDeTeste"));
    emExecucao = true;

    janela->AcSagGerar->trigger();
    janela->AcMunImpAne->trigger();
    janela->spSair->click();
    janela->close();
    processaPendentes();
    EXPECT_EQ(anosPedidos, QList<int>({2023}));
    EXPECT_EQ(documento(), QStringLiteral("geradorDeTeste"));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(mensagens.registros().size(), 4);

    emExecucao = false;
    janela->spSair->click();
    processaPendentes();
    EXPECT_EQ(documento(), QString());
}

TEST_F(Principal, SairAsksBeforeEndingAndEscEndsAtOnce)
{
    mensagens.responde(Botao::Nao);
    janela->AcSair->trigger();
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].texto, QStringLiteral("Deseja finalizar o Gerador?"));
    EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Confirmacao);
    EXPECT_TRUE(janela->isVisible());
    mensagens.responde(Botao::Sim);
    janela->AcSair->trigger();
    EXPECT_FALSE(janela->isVisible());

    janela->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(janela, &esc);
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(Principal, SidePanelsKeepA1024PixelBandInTheMiddle)
{
    janela->showNormal();
    for (const auto& [largura, lateral] : {std::pair{1200, 88}, {1025, 1}, {1024, 0}, {900, 0}}) {
        SCOPED_TRACE(largura);
        janela->resize(largura, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(janela->PLeft->width(), lateral);
        EXPECT_EQ(janela->PRight->width(), lateral);
    }
}

TEST_F(Principal, ExternalProgramsThatAreMissingAreNamedInTheMessage)
{
    QFile ini(PastaPrograma() + QStringLiteral("MORPA2014.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PATH]\r\nFILETESTE2014=/nao/existe/Validador.bat\r\n");
    ini.close();
    janela->AcUtAbrirColSagres->trigger();
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_TRUE(mensagens.registros()[0].texto.startsWith(QStringLiteral(
        "O arquivo C:\\ValidadorSagres2014\\ValidadorSagres.bat não foi encontrado!")));

    mensagens.limpa();
    janela->AcUtAcCadDup->trigger();
    ASSERT_EQ(mensagens.registros().size(), 1);
    const QString texto = mensagens.registros()[0].texto;
    EXPECT_NE(texto.indexOf(QStringLiteral("Arquivo: \"QUILDEX.exe\"")), -1);
    EXPECT_NE(texto.indexOf(QStringLiteral("Salve em: ") + PastaPrograma()), -1);
}

TEST_F(Principal, TheBatchOfTheStoredPathIsStartedFromItsFolder)
{
    QTemporaryDir pasta;
    const QString lote = pasta.filePath(QStringLiteral("Validador.sh"));
    const QString marca = pasta.filePath(QStringLiteral("rodou"));
    QFile script(lote);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\npwd > rodou\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(PastaPrograma() + QStringLiteral("MORPA2014.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PATH]\r\nFILETESTE2014=" + lote.toUtf8() + "\r\n");
    ini.close();

    const QString antes = QDir::currentPath();
    janela->AcUtAbrirColSagres->trigger();
    EXPECT_EQ(QDir::currentPath(), antes);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    for (int i = 0; i < 50 && !QFile::exists(marca); ++i)
        espera(20);
    ASSERT_TRUE(QFile::exists(marca));
    QFile saida(marca);
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(saida.readAll().trimmed())).canonicalPath(),
              QDir(pasta.path()).canonicalPath());
}

// The relationship and correction commands open their screens; four of
// them stand in a hidden menu and nowhere else.
TEST_F(Principal, RelationshipCommandsOpenTheirScreensAndFourStayHidden)
{
    QMenu* inutilizados = janela->findChild<QMenu*>(QStringLiteral("Inutilizados"));
    ASSERT_NE(inutilizados, nullptr);
    EXPECT_FALSE(inutilizados->menuAction()->isVisible());
    const QList<QAction*> ocultos = inutilizados->actions();
    ASSERT_EQ(ocultos.size(), 4);
    for (QMenu* menu : janela->findChildren<QMenu*>()) {
        if (menu == inutilizados)
            continue;
        for (QAction* acao : menu->actions())
            EXPECT_FALSE(ocultos.contains(acao)) << acao->text().toStdString();
    }

    struct Caso
    {
        QAction* comando;
        const char* tela;
        const char* aba;
    };
    const Caso casos[] = {{janela->AcRelRecOrc, "FM9", "tabOrcamentaria"},
                          {janela->AcRelRecDed, "FM9", "tabDeducao"},
                          {janela->AcRelFonRec, "FM9", "tabFonte"},
                          {janela->AcRelRecExtra, "FM9", "tReceita"},
                          {janela->AcRelDespExtra, "FM9", "tDespesa"},
                          {janela->AcRelCatEcon, "FrmRelacionarCATEC", nullptr},
                          {janela->AcRelUnidSagres, "FSagresUnidade", nullptr},
                          {janela->AcRelVincAplic, "FrmRelacionarFonte", nullptr},
                          {janela->AcUtAcertRefEnvForn, "frmAcertaFornecedor", nullptr},
                          {janela->AcUtAcRefEnvContCorr, "frmContaCorrentePI", nullptr},
                          {janela->AcUtAcRefEnv, "frmAcerto", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        QString aberta;
        QStringList abas;
        QObject vigia;
        QuandoAbrir<QDialog>(
            [&](QDialog& dialogo) {
                aberta = dialogo.objectName();
                if (auto* m9 = dynamic_cast<TFM9*>(&dialogo))
                    abas = m9->abasVisiveis();
                dialogo.reject();
            },
            {.dono = &vigia,
             .qual = [&](const QWidget& w) { return w.objectName() == QLatin1String(c.tela); }});
        c.comando->trigger();
        EXPECT_EQ(aberta.toStdString(), c.tela);
        if (c.aba) {
            EXPECT_EQ(abas, QStringList{QLatin1String(c.aba)});
        }
    }
}

TEST_F(Principal, DocumentKindOfADescription)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Nota Fiscal", "1"}, {"nota fiscal eletrônica", "1"},
        {"recibo", "2"},      {"Recibo fiscal", "1"},
        {"Fatura", "4"},      {"", "4"}};
    for (const auto& [descricao, tipo] : casos)
        EXPECT_EQ(janela->TCE_TipoDocumento(QString::fromUtf8(descricao)), QLatin1String(tipo))
            << descricao;
}

} // namespace
} // namespace velta::test
