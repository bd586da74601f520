#include "annexes_ui/frm_preencher_balanco.h"
#include "controls_ui/date_edit.h"
#include "controls_ui/xp_style.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "platform/ini/ini_file.h"
#include "platform/xlsx/workbook_writer.h"
#include "support/grade_visivel.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QUrl>

namespace velta::test {
namespace {

// Takes the file the screen hands to the desktop instead of a program.
class Abertura : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertas;
public slots:
    void abre(const QUrl& url) { abertas << url; }
};

class TelaBalanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("HOME", casa.path().toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
        instalacao.cliente();
        instalacao.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')");
        instalacao.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')");
        instalacao.executa("INSERT INTO DESFOR (CODIF, INSMF, NOMEFOR) VALUES (10, '1', 'LOJA')");
        instalacao.executa("INSERT INTO EXTRA (EXTRA, EMPRESA) VALUES (7, 2)");
        instalacao.executa("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, FICHA_EXTRA, "
                           "FONGRUPO, FONCODIGO) VALUES (1, 2, '321110000', 'S', 7, '500', '1')");
        instalacao.executa("INSERT INTO DESPES (PKEMP, NEMPG, ANO_RESTO, FICHA, CODIF, PRODU, "
                           "VADEM, VAORIGINAL) VALUES (1, '9', '2021', 1, 10, 'RESTO', 80, 100)");
        instalacao.executa("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, DTPAG, VAPAG) "
                           "VALUES (1, 1, '2021-12-01', 80, '2023-03-01', 80)");
        dm = std::make_unique<Tdm>(teste.opcoes());
        xlsx::WorkbookWriter w;
        w.addSheet(QStringLiteral("I-6"));
        w.writeText(3, 1, QStringLiteral("PROCESSO"));
        w.save(modelo);
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    std::unique_ptr<TFrmPreencherBalanco> tela()
    {
        auto t = std::make_unique<TFrmPreencherBalanco>();
        t->defineDm(*dm);
        t->Setmexer(2023);
        return t;
    }
    QStringList mensagens() const
    {
        QStringList t;
        for (const auto& r : teste.mensagens.registros())
            t << r.texto;
        return t;
    }

    QTemporaryDir casa;
    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("ANEXO I-6.xlsx"));
    const QString saida =
        casa.filePath(QStringLiteral("Documents/Planilha-VAV-OR/Planilha-Item-I-6.xlsx"));
};

TEST_F(TelaBalanco, FillsTheChosenTemplateAndHandsTheCopyToTheDesktop)
{
    ini::IniFile(TFrmPreencherBalanco::arquivoIni()).writeString(u"TIRVO", u"PATHXML", modelo);
    auto t = tela();
    t->show();
    EXPECT_EQ(t->EdtLocalSiconfi->text(), modelo);
    EXPECT_EQ(t->ComboPER->count(), 2);
    EXPECT_EQ(t->ComboPER->itemText(1), QStringLiteral("2 - CAMARA"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();

    Abertura abertura;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abertura, "abre");
    t->ComboPER->setCurrentIndex(1);
    t->DtIni->setDateValue(QDate(2023, 1, 1));
    t->DtFim->setDateValue(QDate(2023, 12, 31));
    t->Preenche();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(t->arquivoPreenchido(), saida);
    EXPECT_EQ(abertura.abertas, QList<QUrl>{QUrl::fromLocalFile(saida)});
    const QJsonObject p = planilha::le(saida);
    EXPECT_EQ(planilha::valor(p, QStringLiteral("I-6"), QStringLiteral("A4")),
              QStringLiteral("9/2021"));
    EXPECT_EQ(planilha::valor(p, QStringLiteral("I-6"), QStringLiteral("G4")),
              QStringLiteral("80"));

    // browsing to another template keeps it for the browse button, closing
    // keeps the path for the next show
    const QString outro = pasta.filePath(QStringLiteral("outro.xlsx"));
    QFile::copy(modelo, outro);
    t->Procura(outro);
    EXPECT_EQ(
        ini::IniFile(TFrmPreencherBalanco::arquivoIniSuite()).readString(u"PLANILHA", u"SICONFI"),
        outro);
    t->close();
    EXPECT_EQ(ini::IniFile(TFrmPreencherBalanco::arquivoIni()).readString(u"TIRVO", u"PATHXML"),
              outro);
}

TEST_F(TelaBalanco, AMissingSpreadsheetProgramIsAMessageNotAFailedFill)
{
    auto t = tela();
    t->show();
    t->EdtLocalSiconfi->setText(modelo);
    t->ComboPER->setCurrentIndex(1);
    t->DtIni->setDateValue(QDate(2023, 1, 1));
    t->DtFim->setDateValue(QDate(2023, 12, 31));
    // no handler, and no program of the desktop to be found
    const QByteArray caminhos = qgetenv("PATH");
    qputenv("PATH", pasta.path().toLocal8Bit());
    t->Preenche();
    qputenv("PATH", caminhos);
    EXPECT_TRUE(QFile::exists(saida));
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join(u'|').toStdString();
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("A planilha foi gravada em \"") + saida))
        << mensagens()[0].toStdString();
}

TEST_F(TelaBalanco, SaysWhatIsMissingBeforeFilling)
{
    auto t = tela();
    t->show();
    const struct
    {
        QString caminho;
        int empresa;
        const char* mensagem;
    } casos[] = {
        {pasta.filePath(QStringLiteral("falta.xlsx")), 0,
         "Arquivo inexistente. Favor verificar o arquivo selecionado !!!"},
        {modelo, -1, "Empresa inexistente. Favor verificar o parâmetro !!!"},
    };
    for (const auto& c : casos) {
        teste.mensagens.limpa();
        t->EdtLocalSiconfi->setText(c.caminho);
        t->ComboPER->setCurrentIndex(c.empresa);
        t->Preenche();
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
    }
    EXPECT_FALSE(QFile::exists(saida));

    teste.mensagens.limpa();
    t->EdtLocalSiconfi->setText(pasta.filePath(QStringLiteral("falta.xlsx")));
    t->Verifica();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("O Caminho da Planilha informado não existe !")});
}

// In the flat look of the program an entity's name reads whole in the list,
// closed and dropped down, however long the names the entities carry.
TEST_F(TelaBalanco, EveryEntityReadsWholeInItsList)
{
    instalacao.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL "
                       "DE PREVIDENCIA SOCIAL DOS SERVIDORES PUBLICOS')");
    QApplication::setStyle(new TEvXPStyle);
    {
        auto t = tela();
        t->show();
        QApplication::processEvents();
        QComboBox* c = t->ComboPER;
        ASSERT_EQ(c->count(), 3);
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), LarguraDoTextoDaLista(*c))
                << c->itemText(i).toStdString();
        c->showPopup();
        QApplication::processEvents();
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->view()->sizeHintForIndex(c->model()->index(i, 0)).width(),
                      c->view()->viewport()->width())
                << c->itemText(i).toStdString();
        c->hidePopup();
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace
} // namespace velta::test

#include "preencher_balanco_test.moc"
