#include "annexes/dm_anexo_va.h"
#include "annexes_ui/frm_anexo_va.h"
#include "annexes_ui/frm_define_anexo_v.h"
#include "controls_ui/xp_style.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/grade_visivel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>

namespace velta::test {
namespace {

class TelaAnexoVA : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        instalacao.executa("INSERT INTO RECTAB (CODRE, NOMREC) VALUES ('1118.01.1.1.01', 'IPTU')");
        instalacao.executa("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, "
                           "'1118.01.1.1.01', 'N')");
        instalacao.executa(
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2023-10-05', 1234.5)");
        dm = std::make_unique<Tdm>(teste.opcoes());
    }
    static void escolhe(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QStringList mensagens() const
    {
        QStringList t;
        for (const auto& r : teste.mensagens.registros())
            t << r.titulo + QStringLiteral(": ") + r.texto;
        return t;
    }
    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
};

TEST_F(TelaAnexoVA, AMonthAndAnAnnexShowTheRowsThatAreTypedOverAndSaved)
{
    TFrmAnexoVA tela(*dm);
    EXPECT_FALSE(tela.btnGravar->isEnabled());
    EXPECT_FALSE(tela.btnImprimir->isEnabled());
    escolhe(tela.CbMes, 9); // "OUTUBRO "
    EXPECT_EQ(tela.grade->rowCount(), 0);
    escolhe(tela.CbAnexo, 0);
    ASSERT_EQ(tela.grade->rowCount(), 29);
    EXPECT_TRUE(tela.btnGravar->isEnabled());
    EXPECT_EQ(tela.grade->item(0, 3)->text(), QStringLiteral("1.234,50"));
    EXPECT_FALSE(tela.grade->item(0, 3)->flags() & Qt::ItemIsEditable);
    tela.grade->item(0, 4)->setText(QStringLiteral("308,63"));
    EXPECT_EQ(tela.modulo().CDS[0].VALOR_MDE, *Currency::parse(QStringLiteral("308.63")));

    teste.mensagens.responde(Botao::Sim); // save with empty MDE values
    tela.Gravar();
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Atenção!: Atenção, alguns valores MDE ficaram vazios, "
                                          "deseja gravar mesmo assim? "),
                           QStringLiteral("Atenção!: Mês: OUTUBRO  Registrado corretamente. ")}));
    EXPECT_EQ(instalacao.valor("SELECT VALOR_MDE FROM ANEXOS_EDU_RR WHERE ID = 1").toCurrency(),
              *Currency::parse(QStringLiteral("308.63")));

    // the month again: asked, and "Sim" shows the stored rows
    teste.mensagens.limpa();
    tela.Cancelar();
    EXPECT_EQ(tela.grade->rowCount(), 0);
    escolhe(tela.CbMes, 9);
    teste.mensagens.responde(Botao::Sim);
    escolhe(tela.CbAnexo, 0);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(teste.mensagens.registros()[0].titulo, QStringLiteral(" Informe "));
    EXPECT_TRUE(teste.mensagens.registros()[0].texto.startsWith(
        QStringLiteral("O mês OUTUBRO  já foi preenchido \r")));
    EXPECT_EQ(tela.grade->item(0, 4)->text(), QStringLiteral("308,63"));

    // a month without receipts: nothing to print or save
    escolhe(tela.CbMes, 0);
    EXPECT_EQ(tela.grade->rowCount(), 0);
    EXPECT_FALSE(tela.btnImprimir->isEnabled());
}

// In the flat look of the program, both lists show their longest items
// whole, closed and dropped down.
TEST_F(TelaAnexoVA, TheMonthAndAnnexListsShowTheirLongestItemsWhole)
{
    QApplication::setStyle(new TEvXPStyle);
    {
        TFrmAnexoVA tela(*dm);
        tela.show();
        QApplication::processEvents();
        for (QComboBox* c : {tela.CbMes, tela.CbAnexo}) {
            for (int i = 0; i < c->count(); ++i)
                EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)),
                          LarguraDoTextoDaLista(*c))
                    << c->itemText(i).toStdString();
            // and dropped down, every item whole in the list
            c->showPopup();
            QApplication::processEvents();
            const QAbstractItemView* lista = c->view();
            for (int i = 0; i < c->count(); ++i)
                EXPECT_LE(lista->sizeHintForIndex(c->model()->index(i, 0)).width(),
                          lista->viewport()->width())
                    << c->itemText(i).toStdString();
            c->hidePopup();
        }
        // with VELTA_CAPTURA naming a folder, the screen's picture is kept there
        tela.CbMes->setCurrentIndex(1);
        tela.CbAnexo->setCurrentIndex(3);
        if (const QString pasta = qEnvironmentVariable("VELTA_CAPTURA"); !pasta.isEmpty())
            tela.grab().save(pasta + QStringLiteral("/anexo_va.png"));
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

TEST_F(TelaAnexoVA, TheDefinitionsOfAnEntityAreInsertedThenUpdated)
{
    instalacao.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')");
    TDMAnexoVA modulo(*dm);
    TFDefineAnexoV d(*dm, modulo);
    d.cod_emp = QStringLiteral("01");
    d.show();
    EXPECT_EQ(d.cboEmp->count(), 2);
    EXPECT_EQ(d.cboEmp->currentText(), QStringLiteral("1 - PREFEITURA"));
    EXPECT_EQ(d.VarCodEMP, QStringLiteral("1"));
    EXPECT_TRUE(d.chkMostrar->isChecked());
    d.edits[0]->setText(QStringLiteral(" fundo municipal "));
    d.Confirmar();
    d.edits[1]->setText(QStringLiteral("BANCO"));
    d.Confirmar();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Atenção: Salvo com Sucesso!"),
                                        QStringLiteral("Atenção: Salvo com Sucesso!")}));
    TDMAnexoVA outro(*dm);
    ASSERT_TRUE(outro.CarregaDefinicoes());
    EXPECT_EQ(outro.CdsDefinirAnexo.recordCount(), 1);
    // a stored text shows from its beginning, in a box as wide as its
    // longest text asks (up to 45 characters)
    TFDefineAnexoV reaberta(*dm, outro);
    reaberta.cod_emp = QStringLiteral("01");
    reaberta.show();
    QApplication::processEvents();
    EXPECT_EQ(reaberta.edits[0]->text(), QStringLiteral("FUNDO MUNICIPAL"));
    EXPECT_EQ(reaberta.edits[0]->cursorPosition(), 0);
    for (QLineEdit* e : reaberta.edits)
        EXPECT_GE(e->width(), e->fontMetrics().averageCharWidth() * std::min(e->maxLength(), 45));
    ASSERT_TRUE(outro.CdsDefinirAnexo.locate(QStringLiteral("COD_EMPRESA"), Value("1")));
    EXPECT_EQ(outro.CdsDefinirAnexo.fieldByName(QStringLiteral("JURISDICIONADO")).asString(),
              QStringLiteral("FUNDO MUNICIPAL"));
    EXPECT_EQ(outro.CdsDefinirAnexo.fieldByName(QStringLiteral("CONTA")).asString(),
              QStringLiteral("BANCO"));

    // the consolidated entry
    TFDefineAnexoV consolidado(*dm, modulo);
    consolidado.cod_emp = QStringLiteral("00");
    consolidado.show();
    EXPECT_EQ(consolidado.cboEmp->currentText(), QStringLiteral("0 - CONSOLIDADO"));
    EXPECT_EQ(consolidado.edits[0]->text(), QString());
}

} // namespace
} // namespace velta::test
