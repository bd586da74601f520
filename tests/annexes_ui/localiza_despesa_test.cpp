#include "annexes_ui/frm_localiza_despesa.h"
#include "annexes_ui/frm_modalidade_contratacao.h"
#include "data/dm.h"
#include "instalacao.h"
#include "platform/widgets/controles.h"
#include "support/janela_modal.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace velta::test {
namespace {

// Powers, organs of three digits and units, with names for the word
// search (one with the LIKE wildcards in it).
class LocalizaDespesa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        for (const auto& [p, n] : std::vector<std::pair<const char*, const char*>>{
                 {"01", "PODER EXECUTIVO"}, {"02", "PODER LEGISLATIVO"}, {"10", "AUTARQUIA"}})
            instalacao.executa("INSERT INTO TABPODER (PODER, NOME) VALUES (?, ?)",
                               {QString::fromLatin1(p), QString::fromLatin1(n)});
        for (const auto& [p, o, n] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"01", "001", "SECRETARIA DE SAUDE"},
                 {"01", "002", "SECRETARIA DE OBRAS"},
                 {"01", "003", "HOSPITAL 100% PUBLICO"},
                 {"01", "101", "SAUDE E HOSPITAL REGIONAL"},
                 {"01", "102", "SAUDE PREVENTIVA"},
                 {"02", "001", "CAMARA MUNICIPAL"}})
            instalacao.executa(
                "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?, ?, ?)",
                {QString::fromLatin1(p), QString::fromLatin1(o), QString::fromLatin1(n)});
        for (const auto& [p, o, u, n] :
             std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"01", "001", "01", "FUNDO DE SAUDE"},
                 {"01", "001", "02", "HOSPITAL MUNICIPAL"},
                 {"01", "002", "01", "OBRAS VIARIAS"},
                 {"02", "001", "01", "GABINETE DA CAMARA"},
                 {"02", "001", "02", "ESCOLA DO LEGISLATIVO"}})
            instalacao.executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) "
                               "VALUES (?, ?, ?, ?, ?)",
                               {QString::fromLatin1(p) + QLatin1String(o) + QLatin1String(u),
                                QString::fromLatin1(p), QString::fromLatin1(o),
                                QString::fromLatin1(u), QString::fromLatin1(n)});
        tamanhoOrgao(3);
        dm = std::make_unique<Tdm>(teste.opcoes());
    }
    void tamanhoOrgao(int tamanho)
    {
        instalacao.executa("DELETE FROM PARAMORC");
        instalacao.executa("INSERT INTO PARAMORC (LEI, TAMORGAO) VALUES ('1/2023', ?)",
                           {std::int64_t{tamanho}});
    }
    // The codes the lookup lists, each its key columns joined by blanks.
    static QStringList codigos(TFrmLocalizadespesa& tela)
    {
        QStringList lista;
        ConjuntoDm& c = tela.cdsLocaliza;
        const QStringList chave = QStringList{"PODER", "ORGAO", "UNIDADE"}.mid(0, tela.Tag);
        for (c.first(); !c.eof(); c.next()) {
            QStringList partes;
            for (const QString& k : chave)
                partes << c.fieldByName(k).asString().trimmed();
            lista << partes.join(u' ');
        }
        return lista;
    }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
};

struct CasoBusca
{
    const char* nome;
    const char* campo;
    int tamanhoOrgao;
    const char* poder;
    const char* orgao;
    bool pelaDescricao;
    const char* digitado;
    QStringList esperado;
};

const CasoBusca kCasos[] = {
    {"poder_01", "PODER", 3, "", "", false, "01", {"01"}},
    {"poder_parcial", "PODER", 3, "", "", false, "0", {"01", "02"}},
    {"orgao_cinco_digitos", "ORGAO", 3, "01", "", false, "01001", {"01 001"}},
    // the positions not typed stand for any digit
    {"orgao_parcial", "ORGAO", 3, "01", "", false, "010", {"01 001", "01 002", "01 003"}},
    {"orgao_de_dois_digitos", "ORGAO", 2, "01", "", false, "0110", {"01 101", "01 102"}},
    // the record's power holds whatever is typed
    {"orgao_de_outro_poder", "ORGAO", 3, "01", "", false, "02001", {}},
    {"orgao_todos_do_poder", "ORGAO", 3, "02", "", false, "", {"02 001"}},
    {"unidade_sete_digitos", "UNIDADE", 3, "01", "001", false, "0100102", {"01 001 02"}},
    {"unidade_do_orgao_do_registro", "UNIDADE", 3, "01", "001", false, "02", {}},
    {"unidade_por_nome_no_orgao", "UNIDADE", 3, "02", "001", true, "escola", {"02 001 02"}},
    {"nome_com_palavras", "ORGAO", 3, "01", "", true, "saude;hospital", {"01 101"}},
    {"nome_primeira_palavra", "ORGAO", 3, "01", "", true, "  saude ", {"01 101", "01 102"}},
    // what is typed matches only itself: "%" and "_" are plain characters
    {"nome_com_por_cento", "ORGAO", 3, "01", "", true, "hospital 100%", {"01 003"}},
    {"nome_com_sublinhado", "ORGAO", 3, "01", "", true, "hospital 1_0", {}},
    {"nome_com_aspas", "PODER", 3, "", "", true, "poder' or 1=1 --", {}},
};

class BuscaDigitada : public LocalizaDespesa, public ::testing::WithParamInterface<CasoBusca>
{
};

// The lookup as the modality screen opens it, typed into as a user does.
TEST_P(BuscaDigitada, ListsTheRowsOfTheTypedCodeOrWords)
{
    const CasoBusca& caso = GetParam();
    tamanhoOrgao(caso.tamanhoOrgao);
    TFrmLocalizadespesa tela(*dm);
    tela.dados().PreparaCampo(QLatin1String(caso.campo), QLatin1String(caso.poder),
                              QLatin1String(caso.orgao));
    tela.show();
    QApplication::processEvents();
    QLineEdit* edit = caso.pelaDescricao ? tela.Editnome : tela.editcodigo;
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromUtf8(caso.digitado));
    if (!*caso.digitado)
        QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(codigos(tela), caso.esperado);
    // the other edit is cleared by the search
    EXPECT_TRUE((caso.pelaDescricao ? tela.editcodigo : tela.Editnome)->text().trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, BuscaDigitada, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LocalizaDespesa, TheMasksFollowTheOrganWidth)
{
    struct
    {
        const char* campo;
        int tamanho;
        const char* mascara;
    } casos[] = {{"PODER", 3, "99;1;_"},
                 {"ORGAO", 2, "9999;1;_"},
                 {"ORGAO", 3, "99999;1;_"},
                 {"UNIDADE", 2, "999999;1;_"},
                 {"UNIDADE", 3, "9999999;1;_"}};
    for (const auto& c : casos) {
        tamanhoOrgao(c.tamanho);
        TLocalizaDespesa l(*dm);
        l.PreparaCampo(QLatin1String(c.campo), QStringLiteral("01"), QStringLiteral("001"));
        EXPECT_EQ(l.Mascara, QLatin1String(c.mascara)) << c.campo << c.tamanho;
    }
    // without the setting the organs have two digits
    instalacao.executa("DELETE FROM PARAMORC");
    TLocalizaDespesa l(*dm);
    l.PreparaCampo(QStringLiteral("ORGAO"), QStringLiteral("01"), {});
    EXPECT_EQ(l.LarguraOrgao(), 2);
    EXPECT_THROW(l.PreparaCampo(QStringLiteral("FICHA"), {}, {}), std::exception);
}

TEST_F(LocalizaDespesa, TheGridSortsByATitleAndTheButtonsMoveAlongIt)
{
    TFrmLocalizadespesa tela(*dm);
    tela.dados().PreparaCampo(QStringLiteral("ORGAO"), QStringLiteral("01"), {});
    tela.show();
    QApplication::processEvents();
    EXPECT_EQ(codigos(tela), (QStringList{"01 001", "01 002", "01 003", "01 101", "01 102"}));
    EXPECT_EQ(tela.BtnPrimeiro->toolTip(), QStringLiteral("Primeiro Registro"));
    EXPECT_EQ(tela.BtnUltimo->toolTip(), QStringLiteral("Último Registro"));
    tela.BtnUltimo->click();
    EXPECT_EQ(tela.Escolhido(QStringLiteral("ORGAO")), QStringLiteral("102"));
    tela.BtnAnterior->click();
    EXPECT_EQ(tela.Escolhido(QStringLiteral("ORGAO")), QStringLiteral("101"));
    EXPECT_EQ(tela.gridpesquisa->currentIndex().row(), 3);
    // with VELTA_CAPTURA naming a folder, the lookup's picture is kept there
    if (const QString pasta = qEnvironmentVariable("VELTA_CAPTURA"); !pasta.isEmpty())
        tela.grab().save(pasta + QStringLiteral("/localiza_despesa.png"));

    // by name: the first row after the sort is the first name
    QHeaderView* titulos = tela.gridpesquisa->horizontalHeader();
    int coluna = -1;
    for (int c = 0; c < tela.gridpesquisa->model()->columnCount(); ++c)
        if (tela.gridpesquisa->model()->headerData(c, Qt::Horizontal).toString() ==
            QStringLiteral("NOME"))
            coluna = c;
    ASSERT_GE(coluna, 0);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(tela.cdsLocaliza.recNo(), 1);
    EXPECT_EQ(tela.Escolhido(QStringLiteral("NOME")), QStringLiteral("HOSPITAL 100% PUBLICO"));
}

// Answers the next modal lookup once it shows: types into one of its edits,
// Enter to the grid, then Enter (or Esc) on the grid.
void respondeLookup(QObject* dono, bool pelaDescricao, QString texto, bool confirma)
{
    QuandoAbrir<TFrmLocalizadespesa>(
        [=](TFrmLocalizadespesa& tela) {
            QLineEdit* edit = pelaDescricao ? tela.Editnome : tela.editcodigo;
            edit->setFocus();
            QTest::keyClicks(edit, texto);
            QTest::keyClick(edit, Qt::Key_Return);
            // Enter went to the grid; it confirmed nothing
            EXPECT_EQ(tela.focusWidget(), tela.gridpesquisa);
            EXPECT_TRUE(tela.isVisible());
            if (confirma)
                QTest::keyClick(tela.gridpesquisa, Qt::Key_Return);
            else
                tela.BtnCancelar->click();
        },
        {.dono = dono});
}

TEST_F(LocalizaDespesa, TheModalityScreenWritesTheChosenCodesIntoTheNewRecord)
{
    TFrmModalidadeContratacao tela(*dm);
    tela.Ano = QStringLiteral("2023");
    tela.show();
    QApplication::processEvents();
    // nothing is being entered: no lookup
    EXPECT_FALSE(tela.btnpesqPoder->isEnabled());
    EXPECT_EQ(tela.SpeedButton1->toolTip(), QStringLiteral("Consulta tabela de Poder/Orgão"));

    tela.BtnIncluir->click();
    ASSERT_TRUE(tela.btnpesqPoder->isEnabled());
    respondeLookup(&tela, false, QStringLiteral("02"), true);
    tela.btnpesqPoder->click();
    EXPECT_EQ(tela.EdPoder->text(), QStringLiteral("02"));
    EXPECT_EQ(tela.focusWidget(), tela.EdPoder);

    // the organs of the record's power only
    respondeLookup(&tela, true, QStringLiteral("camara"), true);
    tela.SpeedButton1->click();
    EXPECT_EQ(tela.EdOrgao->text(), QStringLiteral("001"));

    // "Cancela&r" leaves the unit as it was
    tela.EdUnidade->setText(QStringLiteral("09"));
    respondeLookup(&tela, false, QStringLiteral("0200102"), false);
    tela.SpeedButton2->click();
    EXPECT_EQ(tela.EdUnidade->text(), QStringLiteral("09"));
    respondeLookup(&tela, false, QStringLiteral("0200102"), true);
    tela.SpeedButton2->click();
    EXPECT_EQ(tela.EdUnidade->text(), QStringLiteral("02"));

    // a record being changed keeps its key
    tela.BtnFechar->click();
    EXPECT_FALSE(tela.SpeedButton2->isEnabled());
}

} // namespace
} // namespace velta::test
