#include "platform/dataset/table_model.h"
#include "platform/widgets/fundo.h"
#include "shell/mensagens.h"
#include "shell/relatorio_string_list.h"
#include "shell_ui/frm_log_impressao.h"
#include "shell_ui/frm_open_diretorio.h"
#include "shell_ui/frm_pesquisa_empresa.h"
#include "support/janela_modal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <string>

namespace velta::test {
namespace {

QStringList coluna(ClientDataSet& ds, const char* campo)
{
    QStringList valores;
    for (ds.first(); !ds.eof(); ds.next())
        valores << ds.fieldByName(QLatin1String(campo)).asString().trimmed();
    return valores;
}

class PesquisaEmpresa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco.insert("TABEMPRESA",
                     {{"EMPRESA", 1}, {"NOME", "PREFEITURA"}, {"TIPO", 1}, {"CODAUDESP", 101}});
        banco.insert("TABEMPRESA", {{"EMPRESA", 2}, {"NOME", "CÂMARA"}, {"TIPO", 2}});
        banco.insert("TABEMPRESA",
                     {{"EMPRESA", 3}, {"NOME", "FUNDO"}, {"TIPO", 3}, {"CODAUDESP", 303}});
        conexao = banco.connect();
    }

    TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
    db::Connection conexao;
};

TEST_F(PesquisaEmpresa, OpensWithTheAccountingEntitiesAndTheBoxShowsThemAll)
{
    TFrmPesquisaEmpresa tela(conexao);
    tela.show();
    EXPECT_EQ(coluna(tela.cdsLocEmpresa, "EMPRESA"), QStringList({"1", "2"}));
    EXPECT_EQ(tela.dsLocEmpresa->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("SAGRES"));
    tela.RzCheckBox1->setChecked(true);
    EXPECT_EQ(coluna(tela.cdsLocEmpresa, "EMPRESA"), QStringList({"1", "2", "3"}));
    tela.RzCheckBox1->setChecked(false);
    EXPECT_EQ(coluna(tela.cdsLocEmpresa, "EMPRESA"), QStringList({"1", "2"}));
}

TEST_F(PesquisaEmpresa, TheChosenRowIsTheCurrentRecordAfterOk)
{
    TFrmPesquisaEmpresa tela(conexao);
    QuandoAbrir<TFrmPesquisaEmpresa>(
        [](TFrmPesquisaEmpresa& aberta) {
            aberta.gridpesquisa->selectRow(1);
            emit aberta.gridpesquisa->doubleClicked(aberta.gridpesquisa->currentIndex());
        },
        {.dono = &tela});
    EXPECT_EQ(MostraModalComFundo(tela), mrOk);
    EXPECT_EQ(tela.cdsLocEmpresa.fieldByName("EMPRESA").asInteger(), 2);
    EXPECT_EQ(tela.cdsLocEmpresa.fieldByName("NOME").asString(), QStringLiteral("CÂMARA"));
    EXPECT_TRUE(tela.cdsLocEmpresa.fieldByName("CODAUDESP").isNull());
}

TEST_F(PesquisaEmpresa, EscapeAnswersCancel)
{
    TFrmPesquisaEmpresa tela(conexao);
    QuandoAbrir<TFrmPesquisaEmpresa>(
        [](TFrmPesquisaEmpresa& aberta) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&aberta, &esc);
        },
        {.dono = &tela});
    EXPECT_EQ(MostraModalComFundo(tela), mrCancel);
}

TEST_F(PesquisaEmpresa, ADatabaseErrorIsShownAndTheWindowStays)
{
    banco.execute("DROP TABLE TABEMPREL");
    banco.execute("DROP TABLE TABEMPRESA");
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo(mensagens);
    TFrmPesquisaEmpresa tela(conexao);
    tela.show();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_FALSE(mensagens.registros().isEmpty());
}

class SeletorDePasta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        raiz = QDir(dir.path()).absolutePath();
        QDir().mkpath(raiz + "/Dados");
        tela.perguntaNomePasta = [this](QWidget*) { return resposta; };
    }

    QTemporaryDir dir;
    QString raiz;
    std::optional<QString> resposta;
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    TfrmOpenDiretorio tela;
};

TEST_F(SeletorDePasta, StatusLineEndsInASeparatorAndSelecionarReturnsIt)
{
    EXPECT_EQ(ComSeparadorFinal(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(ComSeparadorFinal(QStringLiteral("/")), QStringLiteral("/"));
    tela.selecionaPasta(raiz + "/Dados");
    EXPECT_EQ(tela.linhaDeStatus(), raiz + "/Dados/");
    tela.BitOkClick();
    EXPECT_EQ(tela.DiretorioSelecionado, raiz + "/Dados/");
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

// Opened at a folder the caller holds, the tree shows it selected with every
// folder above it expanded; a folder that is gone opens at the nearest of
// its parents, an empty one at the home folder.
TEST_F(SeletorDePasta, OpensExpandedAtTheFolderGiven)
{
    QDir().mkpath(raiz + "/Dados/2023/Saida");
    struct Caso
    {
        QString dada;
        QString aberta;
    };
    const Caso casos[] = {
        {raiz + "/Dados/2023/Saida/", raiz + "/Dados/2023/Saida"},
        {raiz + "/Dados/2023/Sumiu/12345", raiz + "/Dados/2023"},
        {QString(), QDir::homePath()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dada.toStdString());
        TfrmOpenDiretorio seletor;
        seletor.abreEm(caso.dada);
        seletor.show();
        QApplication::processEvents();
        const QModelIndex atual = seletor.RzShellTree1->currentIndex();
        EXPECT_EQ(seletor.modeloPastas->filePath(atual), caso.aberta);
        EXPECT_EQ(seletor.linhaDeStatus(), ComSeparadorFinal(caso.aberta));
        for (QModelIndex acima = atual.parent(); acima.isValid(); acima = acima.parent())
            EXPECT_TRUE(seletor.RzShellTree1->isExpanded(acima))
                << seletor.modeloPastas->filePath(acima).toStdString();
        EXPECT_TRUE(seletor.RzShellTree1->viewport()->rect().intersects(
            seletor.RzShellTree1->visualRect(atual)));
    }
}

TEST_F(SeletorDePasta, AMissingFolderIsRefusedAndSairEmptiesTheResult)
{
    tela.selecionaPasta(raiz + "/NaoExiste");
    tela.BitOkClick();
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"));
    EXPECT_TRUE(tela.DiretorioSelecionado.isEmpty());
    tela.DiretorioSelecionado = "x";
    tela.BitCancelarClick();
    EXPECT_TRUE(tela.DiretorioSelecionado.isEmpty());
}

TEST_F(SeletorDePasta, NovaPastaTakesTheDefaultNameOnCancelAndRefusesAnExistingOne)
{
    tela.selecionaPasta(raiz + "/Dados");
    resposta = std::nullopt;
    tela.BitNovaPastaClick();
    EXPECT_TRUE(QFileInfo(raiz + "/Dados/Nova Pasta").isDir());
    EXPECT_TRUE(mensagens.registros().isEmpty());
    tela.BitNovaPastaClick();
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].texto, QStringLiteral("Diretório Já Existe!"));
}

TEST_F(SeletorDePasta, ANameCannotLeaveTheSelectedFolder)
{
    tela.selecionaPasta(raiz + "/Dados");
    for (const char* nome : {"../Fora", "a/b", "..", ""}) {
        SCOPED_TRACE(nome);
        mensagens.limpa();
        resposta = QString::fromLatin1(nome);
        tela.BitNovaPastaClick();
        EXPECT_EQ(mensagens.registros().size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(raiz + "/Fora"));
    EXPECT_FALSE(QFileInfo::exists(raiz + "/Dados/a"));
}

TEST_F(SeletorDePasta, DeletarRemovesOnlyAnEmptyFolderAndSaysNothingOtherwise)
{
    QDir().mkpath(raiz + "/Cheia");
    QFile arquivo(raiz + "/Cheia/a.txt");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    tela.selecionaPasta(raiz + "/Cheia");
    tela.BitDeletePastaClick();
    EXPECT_TRUE(QFileInfo(raiz + "/Cheia").isDir());
    tela.selecionaPasta(raiz + "/Dados");
    tela.BitDeletePastaClick();
    EXPECT_FALSE(QFileInfo::exists(raiz + "/Dados"));
    EXPECT_TRUE(mensagens.registros().isEmpty());
    tela.selecionaPasta(raiz + "/Dados");
    tela.BitDeletePastaClick();
    EXPECT_EQ(mensagens.registros().size(), 1);
}

class LogDeImpressao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        linha("KOVA8", "FrmRazao", "Razão da conta 1", "ANA", {2023, 3, 10}, {9, 0});
        linha("KOVA8", "FrmRazao", "Relatório d'Água", "JOAO", {2023, 3, 10}, {17, 45});
        linha("KOVA8", "FrmRazao", "Razão 100%", "ANA", {2023, 3, 12}, {8, 30});
        linha("KOVA8", "FrmBalancete", "Balancete", "ANA", {2023, 3, 10}, {10, 0});
        linha("OUTRO", "FrmRazao", "Razão de outro sistema", "ANA", {2023, 3, 10}, {11, 0});
        conexao = banco.connect();
    }

    void linha(const char* sistema, const char* origem, const char* descricao, const char* usuario,
               QDate dia, QTime hora)
    {
        banco.insert("LOGIMPRESSAO", {{"SISTEMA", sistema},
                                      {"ORIGEM", origem},
                                      {"DESCRICAO", descricao},
                                      {"USUARIO", usuario},
                                      {"DATA", QDateTime(dia, hora)}});
    }

    QStringList abre(const char* descricao, const char* de, const char* ate)
    {
        tela.edDescr->setText(QString::fromUtf8(descricao));
        tela.mskD1->setText(QLatin1String(de));
        tela.mskD2->setText(QLatin1String(ate));
        tela.BtnLocalizarClick();
        return coluna(tela.cdsLog, "DESCRICAO");
    }

    TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
    db::Connection conexao;
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    TfrmLogImp tela{conexao};
};

TEST_F(LogDeImpressao, ShowsTheRowsOfTheCallingScreenNewestFirst)
{
    tela._Origem = "FrmRazao";
    tela.show();
    EXPECT_EQ(coluna(tela.cdsLog, "DESCRICAO"),
              QStringList({"Razão 100%", "Relatório d'Água", "Razão da conta 1"}));
}

TEST_F(LogDeImpressao, FiltersFindTextLiterallyAndDatesByDay)
{
    tela._Origem = "FrmRazao";
    tela.show();
    EXPECT_EQ(abre("d'Á", "", ""), QStringList({"Relatório d'Água"}));
    EXPECT_EQ(abre("100%", "", ""), QStringList({"Razão 100%"}));
    EXPECT_EQ(abre("0%", "", ""), QStringList({"Razão 100%"}));
    EXPECT_EQ(abre("", "10/03/2023", ""), QStringList({"Relatório d'Água", "Razão da conta 1"}));
    EXPECT_EQ(abre("", "10/03/2023", "12/03/2023"),
              QStringList({"Razão 100%", "Relatório d'Água", "Razão da conta 1"}));
    EXPECT_EQ(abre("", "", "12/03/2023").size(), 3);
    tela.edUser->setText("JOAO");
    EXPECT_EQ(abre("", "", ""), QStringList({"Relatório d'Água"}));
    // Texts longer than the columns find nothing, without an error.
    tela.edUser->setText(QString(80, u'J'));
    EXPECT_TRUE(abre(std::string(300, 'R').c_str(), "", "").isEmpty());
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

TEST_F(LogDeImpressao, ADateThatDoesNotExistIsRefusedWithAMessage)
{
    tela._Origem = "FrmRazao";
    tela.show();
    abre("", "31/02/2023", "");
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_NE(mensagens.registros()[0].texto.indexOf("31/02/2023"), -1);
    EXPECT_EQ(tela.cdsLog.recordCount(), 3);
}

TEST(TRelatorioStringList, BlankLinesAreNotAdded)
{
    TRelatorioStringList lista;
    EXPECT_EQ(lista.Add("   "), -1);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(lista.Add(" linha"), 0);
    EXPECT_EQ(lista.Add("outra"), 1);
    EXPECT_EQ(lista.first(), QStringLiteral(" linha"));
}

} // namespace
} // namespace velta::test
