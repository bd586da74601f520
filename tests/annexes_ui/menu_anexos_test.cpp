#include "annexes_ui/frm_anexos_tce.h"
#include "data/dm.h"
#include "data/relatorio.h"
#include "exercicio_quadros.h"
#include "platform/report/output.h"
#include "shell_ui/frm_open_diretorio.h"
#include "support/janela_modal.h"
#include "support/pdf_tools.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <tuple>

namespace velta::test {
namespace {

// The previews the menu's quadros open, written to PDF files.
class PreviasGravadas : public ISaidaRelatorio
{
public:
    explicit PreviasGravadas(QString pasta) : m_pasta(std::move(pasta)) {}
    void visualiza(const report::Document& d, const ConfiguracaoVisualizacao&) override
    {
        arquivos << m_pasta + QStringLiteral("previa%1.pdf").arg(arquivos.size());
        report::writePdf(d, arquivos.back());
    }
    void imprime(const report::Document&, bool) override {}
    QStringList arquivos;

private:
    QString m_pasta;
};

// What an entry of a test's table was handed.
struct Chamada
{
    int indice;
    QString ano, entidade, secretaria;
    bool pdf, excel;
    QString pasta;
    bool aguarde;
};
std::vector<Chamada> g_chamadas;

void grava(ExecucaoAnexo& e)
{
    e.Aguarde();
    g_chamadas.push_back(
        {e.Indice, e.Ano, e.Entidade, e.Secretaria, e.Pdf, e.Excel, e.Pasta, e.AguardeVisivel()});
}

// The menu's own list with every entry recording its run.
std::vector<EntradaAnexo> tabelaGravada()
{
    std::vector<EntradaAnexo> t = EntradasAnexos();
    for (EntradaAnexo& e : t)
        e.acao = &grava;
    return t;
}

class MenuAnexos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        preencheExercicio(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
        g_chamadas.clear();
        DefineSaidaRelatorio(&previas);
    }
    void TearDown() override { DefineSaidaRelatorio(nullptr); }

    TfrmAnexosTCE& menu(const std::vector<EntradaAnexo>* tabela = nullptr)
    {
        tela = std::make_unique<TfrmAnexosTCE>(*dm, nullptr, tabela);
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->resize(900, 600);
        tela->show();
        QApplication::processEvents();
        return *tela;
    }
    void escolhe(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QStringList mensagens() const
    {
        QStringList t;
        for (const auto& r : teste.mensagens.registros())
            t << r.texto;
        return t;
    }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    PreviasGravadas previas{instalacao.base()};
    std::unique_ptr<TfrmAnexosTCE> tela;
};

QStringList itens(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

TEST_F(MenuAnexos, ListsTheEntriesTheEntitiesAndTheUnitsInUse)
{
    TfrmAnexosTCE& m = menu();
    ASSERT_EQ(m.lstMunicipais->topLevelItemCount(), 22);
    EXPECT_EQ(m.lstMunicipais->topLevelItem(7)->text(0), QStringLiteral("QUADRO 2.1.2.1"));
    EXPECT_EQ(m.lstMunicipais->topLevelItem(12)->text(1),
              QStringLiteral("Balancete de Verificação Anual"));
    EXPECT_EQ(m.lstMunicipais->topLevelItem(15)->text(1), QString());
    EXPECT_EQ(itens(m.cboEnt), (QStringList{"00 - CONSOLIDADO", "01 - PREFEITURA DE TESTE",
                                            "02 - CAMARA DE TESTE"}));
    // 900101 is of a power from 90 on, 030101 is named by no ficha
    EXPECT_EQ(itens(m.cboSec), (QStringList{"000000 - CONSOLIDADO", "010101 - SECRETARIA DE SAUDE",
                                            "020201 - SECRETARIA DE OBRAS"}));
    EXPECT_EQ(m.CodEmp, QStringLiteral("00"));
    EXPECT_EQ(m.CodSec, QStringLiteral("000000"));
    EXPECT_FALSE(m.PnOpcao->isVisible());
    for (int i = 0; i < 22; ++i)
        EXPECT_FALSE(m.EntradaExecutada(i)) << i;
}

// The check mark of an entry that ran takes a place that every entry
// keeps before its icon, so the entry's text stays where it was.
TEST_F(MenuAnexos, TheCheckMarkOfAnEntryThatRanLeavesItsTextInPlace)
{
    const auto tabela = tabelaGravada();
    TfrmAnexosTCE& m = menu(&tabela);
    QTreeWidget* lista = m.lstMunicipais;
    const QRect celula = lista->visualRect(lista->model()->index(2, 0));
    const auto figura = [&] { return lista->viewport()->grab(celula).toImage(); };
    const QImage antes = figura();
    m.lstMunicipaisClick(2);
    QApplication::processEvents();
    const QImage depois = figura();
    ASSERT_TRUE(m.EntradaExecutada(2));
    const int marca = lista->iconSize().width() / 2;
    const QRect texto(lista->iconSize().width() + 4, 0,
                      celula.width() - lista->iconSize().width() - 4, celula.height());
    EXPECT_NE(antes.copy(QRect(0, 0, marca, celula.height())),
              depois.copy(QRect(0, 0, marca, celula.height())));
    EXPECT_EQ(antes.copy(texto), depois.copy(texto));
    EXPECT_FALSE(lista->topLevelItem(2)->data(0, Qt::CheckStateRole).isValid());

    // with VELTA_CAPTURA naming a folder, the menu's picture is kept there
    m.lstMunicipaisClick(0);
    if (const QString pasta = qEnvironmentVariable("VELTA_CAPTURA"); !pasta.isEmpty())
        m.grab().save(pasta + QStringLiteral("/menu_anexos.png"));
}

TEST_F(MenuAnexos, EveryEntryIsHandedTheYearAndTheChosenFilters)
{
    const auto tabela = tabelaGravada();
    TfrmAnexosTCE& m = menu(&tabela);
    escolhe(m.cboEnt, 2);
    escolhe(m.cboSec, 1);
    EXPECT_EQ(m.CodEmp, QStringLiteral("02"));
    EXPECT_EQ(m.CodSec, QStringLiteral("010101"));
    // the signatories of the chosen entity
    EXPECT_EQ(dm->cdsASSINAR.filter(), QStringLiteral("EMPRESA = 2"));
    for (int i = 0; i < 22; ++i)
        if (i != 14)
            m.lstMunicipaisClick(i);
    ASSERT_EQ(g_chamadas.size(), 21u);
    for (const Chamada& c : g_chamadas) {
        EXPECT_EQ(c.ano, QStringLiteral("2023")) << c.indice;
        EXPECT_EQ(c.entidade, QStringLiteral("02")) << c.indice;
        EXPECT_EQ(c.secretaria, QStringLiteral("010101")) << c.indice;
        EXPECT_TRUE(c.aguarde) << c.indice;
    }
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(m.EntradaExecutada(i), i <= 16 && i != 14) << i;
    // a click outside the list runs nothing
    m.lstMunicipaisClick(-1);
    EXPECT_EQ(g_chamadas.size(), 21u);
}

TEST_F(MenuAnexos, SpreadsheetsRunFrom2022OnAndTheFirstIsMarkedEvenWhenNothingRan)
{
    instalacao.executa("UPDATE CADCLI SET MEXER = '2021'");
    const auto tabela = tabelaGravada();
    TfrmAnexosTCE& m = menu(&tabela);
    for (int i = 16; i < 22; ++i)
        m.lstMunicipaisClick(i);
    EXPECT_TRUE(g_chamadas.empty());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(m.EntradaExecutada(16));
    EXPECT_FALSE(m.EntradaExecutada(17));
    m.lstMunicipaisClick(0);
    ASSERT_EQ(g_chamadas.size(), 1u);
    EXPECT_EQ(g_chamadas[0].ano, QStringLiteral("2021"));
    EXPECT_EQ(g_chamadas[0].entidade, QStringLiteral("00"));
    EXPECT_EQ(g_chamadas[0].secretaria, QStringLiteral("000000"));
}

TEST_F(MenuAnexos, TheOptionsPanelAsksForAFolderAndHandsOnTheChoice)
{
    const auto tabela = tabelaGravada();
    TfrmAnexosTCE& m = menu(&tabela);
    escolhe(m.cboEnt, 1);
    m.lstMunicipaisClick(14);
    EXPECT_TRUE(m.PnOpcao->isVisible());
    EXPECT_FALSE(m.PnLocal->isVisible());
    EXPECT_TRUE(g_chamadas.empty());
    EXPECT_TRUE(m.EntradaExecutada(14));

    // nothing chosen means both outputs, which need a folder
    m.BtnImprimir->click();
    EXPECT_EQ(mensagens(), QStringList{"Informe o local onde o arquivo sera salvo!"});
    EXPECT_TRUE(m.PnOpcao->isVisible());
    m.rbExcel->click();
    EXPECT_TRUE(m.PnLocal->isVisible());
    m.rbPdf->click();
    EXPECT_FALSE(m.PnLocal->isVisible());

    m.btncancel->click();
    EXPECT_FALSE(m.PnOpcao->isVisible());
    EXPECT_TRUE(g_chamadas.empty());

    struct
    {
        QRadioButton* opcao;
        bool pdf, excel;
    } casos[] = {{m.rbPdf, true, false}, {m.rbExcel, false, true}, {m.rbAmbos, true, true}};
    for (const auto& c : casos) {
        g_chamadas.clear();
        m.lstMunicipaisClick(14);
        c.opcao->click();
        m.EdLocal->setText(instalacao.base());
        m.BtnImprimir->click();
        ASSERT_EQ(g_chamadas.size(), 1u);
        EXPECT_EQ(g_chamadas[0].indice, 14);
        EXPECT_EQ(g_chamadas[0].pdf, c.pdf);
        EXPECT_EQ(g_chamadas[0].excel, c.excel);
        EXPECT_EQ(g_chamadas[0].pasta, instalacao.base());
        EXPECT_EQ(g_chamadas[0].entidade, QStringLiteral("01"));
        EXPECT_FALSE(m.PnOpcao->isVisible());
        EXPECT_TRUE(m.EdLocal->text().isEmpty());
    }
}

// The folder button opens the picker at the folder the panel holds: the
// home folder while it holds none, then the folder chosen.
TEST_F(MenuAnexos, TheFolderPickerOpensAtTheFolderThePanelHolds)
{
    const auto tabela = tabelaGravada();
    TfrmAnexosTCE& m = menu(&tabela);
    m.lstMunicipaisClick(14);
    m.rbExcel->click();
    const QString saida = instalacao.base() + QStringLiteral("Saida");
    ASSERT_TRUE(QDir().mkpath(saida));
    QStringList abertas;
    const auto escolhe = [&](const QString& pasta) {
        QuandoAbrir<TfrmOpenDiretorio>([&abertas, pasta](TfrmOpenDiretorio& seletor) {
            abertas << seletor.modeloPastas->filePath(seletor.RzShellTree1->currentIndex());
            if (pasta.isEmpty()) {
                seletor.BitCancelarClick();
                return;
            }
            seletor.selecionaPasta(pasta);
            seletor.BitOkClick();
        });
        m.BtnLocal->click();
    };
    escolhe(saida);
    EXPECT_EQ(m.EdLocal->text(), ComSeparadorFinal(saida));
    escolhe(QString());
    EXPECT_EQ(m.EdLocal->text(), ComSeparadorFinal(saida));
    EXPECT_EQ(abertas, (QStringList{QDir::homePath(), saida}));
}

// The spreadsheets check the managers before they ask for a folder: with a
// unit without one the user is told so and never asked where to save.
TEST_F(MenuAnexos, ASpreadsheetAsksForItsFolderOnlyWhenEveryUnitHasAManager)
{
    TfrmAnexosTCE& m = menu();
    // the dialogs that open, closed as they appear
    QStringList dialogos;
    std::function<void()> vigia = [&] {
        QuandoAbrir<QDialog>(
            [&](QDialog& d) {
                dialogos << d.windowTitle();
                d.reject();
                vigia();
            },
            {.dono = &m});
    };
    vigia();

    m.lstMunicipaisClick(16);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(
        QStringLiteral("Informe os Gestores Responsáveis pelas Unidades Orçamentárias")));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();

    instalacao.executa(
        "INSERT INTO MORPA_GESTOR (CODIGO, UNIDADE, DTINI) SELECT ROW_NUMBER() OVER (), U.CODLO, "
        "DATE '2023-01-01' FROM (SELECT CODLO FROM DESDIS UNION SELECT CODLO_ANT FROM DESPES "
        "WHERE CODLO_ANT IS NOT NULL) U");
    teste.mensagens.limpa();
    m.lstMunicipaisClick(16);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Salvar planilha")});
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(MenuAnexos, TheTravelAllowancesQuadroPrintsForTheChosenUnit)
{
    TfrmAnexosTCE& m = menu();
    escolhe(m.cboSec, 2);
    m.lstMunicipaisClick(10);
    ASSERT_EQ(previas.arquivos.size(), 1u);
    const QString texto = pdf::text(previas.arquivos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("QUADRO 4.5 - DIÁRIAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("020201 - SECRETARIA DE OBRAS")));
    EXPECT_TRUE(m.EntradaExecutada(10));
}

TEST_F(MenuAnexos, EveryEntryPrints)
{
    TfrmAnexosTCE& m = menu();
    escolhe(m.cboSec, 2);
    // an entry, texts its print under unit 020201 holds and one of another unit
    const std::vector<std::tuple<int, QStringList, QString>> impressos{
        {0, {"QUADRO 1.2.1 - PROGRAMA TEMÁTICO", "Lei Orçamentária de 2023"}, "SO NO PLANO"},
        {3, {"QUADRO 1.3.1.2 - AÇÃO/SUBTÍTULOS - OFSS"}, "ATENCAO BASICA"}};
    for (const auto& [indice, textos, outraUnidade] : impressos) {
        const std::size_t antes = previas.arquivos.size();
        m.lstMunicipaisClick(indice);
        ASSERT_EQ(previas.arquivos.size(), antes + 1) << indice;
        const QString texto = pdf::text(previas.arquivos.back());
        for (const QString& t : textos + QStringList{"020201 - SECRETARIA DE OBRAS"})
            EXPECT_TRUE(texto.contains(t)) << indice << " " << t.toStdString();
        EXPECT_FALSE(texto.contains(outraUnidade)) << indice;
    }
}

// Every entry of the menu reaches its screen or report; a table with an
// entry that runs nothing is a fault of the program, not a message.
TEST_F(MenuAnexos, EveryEntryHasItsActionAndAnEntryWithoutOneIsAFault)
{
    for (const EntradaAnexo& e : EntradasAnexos())
        EXPECT_NE(e.acao, nullptr) << e.anexo.toStdString();
    auto tabela = tabelaGravada();
    tabela[3].acao = nullptr;
    EXPECT_THROW(TfrmAnexosTCE(*dm, nullptr, &tabela), std::logic_error);
    EXPECT_TRUE(mensagens().isEmpty());
}

} // namespace
} // namespace velta::test
