/*
 * Tests the generator window as a user meets it: the factory's choice of window for a year, then
 * filling in, running, refusing to close and saving the pane's height. The fixture keeps a real
 * installation on disk and records the window's messages, so the checks can read messages,
 * controls and the files left behind. A click on the generate button returns when the run is over,
 * while events are still handled during it; the tests rely on both.
 */
#include "gerador_teste.h"
#include "janela_teste.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/form.h"
#include "sagres/perfil_gerador.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"
#include "sagres_ui/geracao_factory.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace velta::test {
namespace {

QLineEdit* edicao(QWidget& janela, const char* nome)
{
    return controle<QLineEdit>(janela, nome);
}

TEST(FabricaDeGeradores, UmaJanelaPorExercicio)
{
    InstalacaoGerador instalacao;
    const ContextoGerador contexto = instalacao.contexto();
    std::unique_ptr<QWidget> j2023(
        TDmGeracaoFactory::GetInstanciaFrmGeracao(2023, nullptr, contexto));
    std::unique_ptr<QWidget> j2022(
        TDmGeracaoFactory::GetInstanciaFrmGeracao(2022, nullptr, contexto));
    std::unique_ptr<QWidget> j2021(
        TDmGeracaoFactory::GetInstanciaFrmGeracao(2021, nullptr, contexto));
    EXPECT_NE(qobject_cast<TfrmGeraArquivoXML2023*>(j2023.get()), nullptr);
    EXPECT_NE(qobject_cast<TfrmGeraArquivoXML2022*>(j2022.get()), nullptr);
    EXPECT_NE(qobject_cast<TfrmGeraArquivoXML2021*>(j2021.get()), nullptr);
    // 2020 and 2024 lie just outside the years with a window; the factory answers with null, not
    // with an exception or the nearest year.
    EXPECT_EQ(TDmGeracaoFactory::GetInstanciaFrmGeracao(2020, nullptr, contexto), nullptr);
    EXPECT_EQ(TDmGeracaoFactory::GetInstanciaFrmGeracao(2024, nullptr, contexto), nullptr);
}

// What the factory gives for a year: the one window over the year's
// profile, or none; by the name the window goes by, its caption, and
// whether showing it hands the analytics client a page view (the 2021
// window has none).
TEST(FabricaDeGeradores, TabelaDeExercicios)
{
    struct Caso
    {
        int ano;
        const char* nomeClasse; // nullptr: no window
        bool visualizacao;
        const char* titulo = nullptr;
    };
    const Caso casos[] = {
        {0, nullptr, false},
        {2020, nullptr, false},
        {2021, "TfrmGeraArquivoXML2021", false, "Gera Arquivo XML"},
        {2022, "TfrmGeraArquivoXML2022", true, "Gera Arquivo XML"},
        {2023, "TfrmGeraArquivoXML2023", true, "Gerar Arquivo XML"},
        {2024, nullptr, false},
        {2100, nullptr, false},
    };
    struct Receptor : IVisualizacaoPagina
    {
        QStringList paginas;
        void PageView(const QString& pagina, const QString&) override { paginas << pagina; }
    } receptor;
    // The receiver is a local object registered by pointer, so the registration must be undone
    // before it goes out of scope, as the end of the test does. Its list is cleared in each pass,
    // so a row sees its own page views only.
    DefineVisualizacaoPagina(&receptor);
    InstalacaoGerador instalacao;
    const ContextoGerador contexto = instalacao.contexto();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ano);
        receptor.paginas.clear();
        std::unique_ptr<QWidget> janela(
            TDmGeracaoFactory::GetInstanciaFrmGeracao(caso.ano, nullptr, contexto));
        if (!caso.nomeClasse) {
            EXPECT_EQ(janela, nullptr);
            continue;
        }
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(NomeClasse(*janela), QString::fromLatin1(caso.nomeClasse));
        EXPECT_EQ(janela->windowTitle(), QString::fromLatin1(caso.titulo));
        EXPECT_FALSE(janela->isVisible());
        auto* gerador = qobject_cast<TfrmGeraArquivoXML*>(janela.get());
        ASSERT_NE(gerador, nullptr);
        EXPECT_EQ(gerador->_DMGeraArquivoXML().Perfil().ano, caso.ano);
        gerador->_DMGeraArquivoXML().DefineIntervaloTela(0);
        janela->show();
        QApplication::processEvents();
        EXPECT_EQ(receptor.paginas, caso.visualizacao
                                        ? QStringList{QString::fromLatin1(caso.nomeClasse)}
                                        : QStringList{});
        janela->close();
        // release() gives up ownership without touching the window, which matters because close()
        // may already have destroyed it; a window still owned here would be deleted twice.
        janela.release(); // deletes itself on close
        QApplication::processEvents();
    }
    DefineVisualizacaoPagina(nullptr);
}

// Each test gets its own installation and an open 2023 window over it. The window holds a context
// pointing into instalacao, so it must go first: TearDown() deletes it while the other members
// still exist.
class JanelaGerador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be written before the window is built, which takes its output folder from this key;
        // edCaminho shows it afterwards.
        ini::IniFile(instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"))
            .writeString(u"LUMOX", u"XML_CAMINHO", instalacao.pastaSaida());
        janela = new TfrmGeraArquivoXML2023(instalacao.contexto(), nullptr);
        janela->_DMGeraArquivoXML().DefineIntervaloTela(0);
        janela->show();
        QApplication::processEvents();
    }
    // Null when the window has closed and deleted itself, as QPointer follows the object; deleting
    // null does nothing.
    void TearDown() override { delete janela.data(); }

    void preencheMarco()
    {
        // The list starts at January with index 0, so index 2 is March, the month 3 the tests pass
        // to pastaDoMes().
        controle<QComboBox>(*janela, "cboMesSAGRES")->setCurrentIndex(2);
        edicao(*janela, "edEmpresa")->setText(QStringLiteral("1"));
        // setText() does not emit editingFinished, which is what makes the window look the entity
        // up.
        emit edicao(*janela, "edEmpresa")->editingFinished();
        edicao(*janela, "edContador")->setText(QString::fromLatin1(kCpfContador));
        edicao(*janela, "edGestor")->setText(QString::fromLatin1(kCpfGestor));
    }

    InstalacaoGerador instalacao;
    MensagensGravadas mensagens;
    // Declared after mensagens, which it refers to, so it is destroyed before it.
    MensagensNoEscopo escopo{mensagens};
    QPointer<TfrmGeraArquivoXML2023> janela;
};

TEST_F(JanelaGerador, AbreComJaneiroEAsConfiguracoesSalvas)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gerar Arquivo XML"));
    QComboBox* meses = controle<QComboBox>(*janela, "cboMesSAGRES");
    // Twelve months at 0 to 11, the separator line at 12 and two more entries at 13 and 14.
    ASSERT_EQ(meses->count(), 15);
    EXPECT_EQ(meses->itemText(12), QString(30, u'='));
    EXPECT_EQ(meses->currentText(), QStringLiteral("01 - Janeiro"));
    EXPECT_EQ(edicao(*janela, "edCaminho")->text(), instalacao.pastaSaida());
    EXPECT_EQ(janela->_DMGeraArquivoXML().Periodo.sDtIni(), QStringLiteral("'01.01.2023'"));
    EXPECT_EQ(janela->_DMGeraArquivoXML().Periodo.sDtFim(), QStringLiteral("'31.01.2023'"));
}

TEST_F(JanelaGerador, EntidadeDigitadaTrazNomeEUnidadeGestora)
{
    edicao(*janela, "edEmpresa")->setText(QStringLiteral("2"));
    emit edicao(*janela, "edEmpresa")->editingFinished();
    EXPECT_EQ(edicao(*janela, "edUnidade")->text(), QStringLiteral("12345"));
    EXPECT_EQ(janela->_DMGeraArquivoXML().CODEMPRESA, QStringLiteral("2"));
}

TEST_F(JanelaGerador, GeraOsArquivosEMostraOsErros)
{
    preencheMarco();
    controle<QPushButton>(*janela, "btnGeraArq")->click();
    ASSERT_FALSE(mensagens.registros().isEmpty());
    EXPECT_EQ(
        mensagens.registros().back().texto,
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    QTreeWidget* lista = controle<QTreeWidget>(*janela, "lstStatus");
    ASSERT_GE(lista->topLevelItemCount(), 8);
    EXPECT_EQ(lista->topLevelItem(1)->text(0), QStringLiteral("UnidadeOrcamentaria"));
    EXPECT_EQ(lista->topLevelItem(1)->text(2), QStringLiteral("CadastrosAuxiliares.xml"));
    EXPECT_EQ(lista->topLevelItem(lista->topLevelItemCount() - 1)->text(0),
              QStringLiteral("BalancetesContabeis"));
    QTableView* grade = controle<QTableView>(*janela, "DBGridErro");
    ASSERT_NE(grade->model(), nullptr);
    EXPECT_GE(grade->model()->rowCount(), 1);
    QStringList titulos;
    const QHeaderView* cabecalho = grade->horizontalHeader();
    // Walks the columns in the order seen on screen: sections can be moved or hidden, so the
    // visual position is mapped to the logical index the model knows before the title is read.
    for (int visual = 0; visual < cabecalho->count(); ++visual)
        if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(visual)))
            titulos << grade->model()
                           ->headerData(cabecalho->logicalIndex(visual), Qt::Horizontal)
                           .toString();
    EXPECT_EQ(titulos, (QStringList{"...", "SEQ", "TIPO", "CHAVE", "ERRO", "SOLUÇÃO"}));
    EXPECT_TRUE(
        QFile::exists(instalacao.pastaDoMes(3) + QStringLiteral("CadastrosAuxiliares.xml")));
    EXPECT_TRUE(controle<QPushButton>(*janela, "btnGeraArq")->isEnabled());
}

// A month typed into the list and confirmed with Enter does not become an
// item of the list: the run stops at the month check instead of writing
// files whose month is what was typed.
TEST_F(JanelaGerador, MesDigitadoComEnterNaoEntraNaLista)
{
    preencheMarco();
    QComboBox* meses = controle<QComboBox>(*janela, "cboMesSAGRES");
    // One text shaped like an entry of the list, one bare number. An editable QComboBox by default
    // adds what is typed when Enter is pressed, which would take the count from 15 to 16.
    for (const QString& digitado : {QStringLiteral("99 - Qualquer"), QStringLiteral("5")}) {
        SCOPED_TRACE(digitado.toStdString());
        mensagens.limpa();
        meses->lineEdit()->setText(digitado);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(meses->lineEdit(), &enter);
        QApplication::processEvents();
        EXPECT_EQ(meses->count(), 15);
        controle<QPushButton>(*janela, "btnGeraArq")->click();
        ASSERT_FALSE(mensagens.registros().isEmpty());
        EXPECT_EQ(mensagens.registros().back().texto,
                  QStringLiteral("Escolha o Mês de Referência !"));
    }
}

// A close asked for while the run goes on is refused: the window and its
// data module stay until the run is over.
TEST_F(JanelaGerador, NaoFechaDuranteAGeracao)
{
    preencheMarco();
    bool recusou = false;
    // click() blocks until the run ends, so the close has to come from inside it: the timer fires
    // the first time the run handles events. If it never did, recusou would stay false and the
    // test would fail.
    QTimer::singleShot(0, janela.data(), [&] { recusou = !janela->close(); });
    controle<QPushButton>(*janela, "btnGeraArq")->click();
    EXPECT_TRUE(recusou);
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(mensagens.registros().front().texto,
              QStringLiteral("Aguarde o Término da Geração dos Arquivos ou Clique em Cancelar!"));
    EXPECT_EQ(TdmGeraArquivoXML::GeracoesAtivas(), 0);
}

TEST_F(JanelaGerador, AoFecharGuardaAAlturaDoPainelDeErros)
{
    janela->defineDivisor(20);
    // Read back and not assumed to be 20, since the splitter works in whole pixels; the ini must
    // hold the value actually reached. It has to be read before close(), which destroys the
    // window.
    const int percentual = janela->percentualDivisor();
    janela->close();
    QApplication::processEvents();
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(ini::IniFile(instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini"))
                  .readString(u"LUMOX", u"PNLERRO"),
              QString::number(percentual));
    EXPECT_NEAR(percentual, 20, 2);
}

// The error pane is closed when the window opens and after every run
// without errors, so that is how most windows are closed; the next run
// with errors must still open the pane to show them, at 70 percent or
// higher where that shows too few rows.
TEST_F(JanelaGerador, PainelFechadoAoFecharAbreNaProximaGeracaoComErros)
{
    // This first close saves the untouched pane's height to the ini; the second window is built
    // over the same installation and so finds that value there.
    janela->close();
    QApplication::processEvents();
    ASSERT_TRUE(janela.isNull());
    janela = new TfrmGeraArquivoXML2023(instalacao.contexto(), nullptr);
    janela->_DMGeraArquivoXML().DefineIntervaloTela(0);
    janela->show();
    QApplication::processEvents();
    preencheMarco();
    controle<QPushButton>(*janela, "btnGeraArq")->click();
    ASSERT_FALSE(mensagens.registros().isEmpty());
    ASSERT_EQ(
        mensagens.registros().back().texto,
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    // 70 percent plus one point of leeway; a pane opened higher gives a smaller number and passes
    // too.
    EXPECT_LE(janela->percentualDivisor(), 71);
}

// A double click on an element opens its file in the suite's editor, the
// file's path handed over as one argument.
TEST_F(JanelaGerador, DuploCliqueAbreOArquivoNoEditor)
{
    const QString saida = instalacao.pastaPrograma() + QStringLiteral("aberto.txt");
    const QString editor = instalacao.pastaPrograma() + QStringLiteral("editor de texto.sh");
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Only the first argument is written, without a line break, so a path handed over in pieces
    // would not match. arg() fills %1 and leaves the shell's %s alone.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(saida).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The window has been open since SetUp(), so the test also needs this key to be read later
    // than that.
    ini::IniFile(instalacao.pastaPrograma() + QStringLiteral("KOVA.INI"))
        .writeString(u"VELTA", u"BLOCO_NOTAS", editor);

    preencheMarco();
    controle<QPushButton>(*janela, "btnGeraArq")->click();
    QTreeWidget* lista = controle<QTreeWidget>(*janela, "lstStatus");
    lista->setCurrentItem(lista->topLevelItem(1));
    emit lista->itemDoubleClicked(lista->topLevelItem(1), 0);
    // The editor is a process of its own: wait until it has written the
    // whole path, which takes longer on a loaded machine.
    const QString esperado = instalacao.pastaDoMes(3) + QStringLiteral("CadastrosAuxiliares.xml");
    // 600 waits of 50 ms, about 30 seconds at most. The size is compared in UTF-8 bytes, as the
    // file is written, and a file not there yet counts as 0.
    for (int i = 0; i < 600 && QFileInfo(saida).size() < esperado.toUtf8().size(); ++i)
        QThread::msleep(50);
    QFile aberto(saida);
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(aberto.readAll()), esperado);
}

} // namespace
} // namespace velta::test
