#include "annexes_ui/frm_anexos_tce.h"
#include "annexes_ui/frm_modalidade_contratacao.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/grade_visivel.h"
#include "support/janela_modal.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace velta::test {
namespace {

using TelaModalidade = ExercicioDeTeste<>;

QStringList textos(const MensagensGravadas& m)
{
    QStringList t;
    for (const auto& r : m.registros())
        t << r.texto;
    return t;
}

TEST_F(TelaModalidade, KeepsThePreviousExercisesAmountsAndPrintsTheQuadro)
{
    TFrmModalidadeContratacao tela(*dm);
    tela.Ano = QStringLiteral("2023");
    tela.show();
    QApplication::processEvents();
    ASSERT_EQ(tela.Grade->rowCount(), 5);
    // every column in sight, its title and its values whole
    EXPECT_EQ(ColunasForaDeVista(*tela.Grade, true), QStringList());
    EXPECT_EQ(tela.ComboEmp->itemText(0), QStringLiteral("0001 - PREFEITURA DE TESTE"));
    EXPECT_EQ(tela.ComboSeq->count(), 12);

    // required fields, in order, and nothing saved
    tela.BtnIncluirClick();
    EXPECT_EQ(tela.BtnFechar->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(tela.BtnIncluir->isEnabled());
    tela.BtnConfirmaClick();
    tela.ComboEmp->setCurrentIndex(1);
    tela.BtnConfirmaClick();
    tela.EdExercicio->setText(QStringLiteral("2022"));
    tela.EdPoder->setText(QStringLiteral("02"));
    tela.EdOrgao->setText(QStringLiteral("02"));
    tela.EdUnidade->setText(QStringLiteral("01"));
    tela.BtnConfirmaClick();
    EXPECT_EQ(textos(teste.mensagens),
              (QStringList{"Campo Tipo de Entidade Obrigatório!", "Campo Exercício Obrigatório!",
                           "Campo Modalidade Obrigatório!"}));
    tela.ComboSeq->setCurrentIndex(1);
    tela.EdValorLiq->setText(QStringLiteral("1.234,50"));
    tela.EdValorPag->setText(QStringLiteral("1.000,00"));
    tela.BtnConfirmaClick();
    EXPECT_EQ(tela.Grade->rowCount(), 6);
    QApplication::processEvents();
    EXPECT_EQ(ColunasForaDeVista(*tela.Grade, true), QStringList());
    // with VELTA_CAPTURA naming a folder, the screen's picture is kept there
    if (const QString pasta = qEnvironmentVariable("VELTA_CAPTURA"); !pasta.isEmpty())
        tela.grab().save(pasta + QStringLiteral("/modalidade.png"));
    EXPECT_EQ(tela.BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(instalacao
                  .valor("SELECT VALORLIQ FROM VELTA_DESP_MOD WHERE EMPRESA = 2 AND SEQUENCIA = "
                         "'01B'")
                  .toCurrency(),
              *Currency::parse(QStringLiteral("1234.50")));

    // a change keeps the key and touches one row only
    int linha = -1;
    for (int i = 0; i < tela.Grade->rowCount(); ++i)
        if (tela.Registros()[static_cast<std::size_t>(i)].sequencia == QLatin1String("01B"))
            linha = i;
    ASSERT_GE(linha, 0);
    tela.Grade->setCurrentCell(linha, 0);
    tela.BtnAlterarClick();
    EXPECT_FALSE(tela.EdPoder->isEnabled());
    tela.EdValorLiq->setText(QStringLiteral("10,00"));
    tela.BtnConfirmaClick();
    EXPECT_EQ(instalacao.valor("SELECT COUNT(*) FROM VELTA_DESP_MOD WHERE VALORLIQ = 10").toInt(),
              1);

    // deleted only when confirmed
    for (int i = 0; i < tela.Grade->rowCount(); ++i)
        if (tela.Registros()[static_cast<std::size_t>(i)].sequencia == QLatin1String("01B"))
            tela.Grade->setCurrentCell(i, 0);
    teste.mensagens.responde(Botao::Nao);
    tela.BtnExcluirClick();
    EXPECT_EQ(tela.Grade->rowCount(), 6);
    teste.mensagens.responde(Botao::Sim);
    tela.BtnExcluirClick();
    EXPECT_EQ(tela.Grade->rowCount(), 5);

    tela.ArquivoSaida = instalacao.base() + QStringLiteral("modalidade.pdf");
    tela.BtnImprimeClick();
    const QString texto = pdf::text(tela.ArquivoSaida);
    EXPECT_TRUE(
        texto.contains(QStringLiteral("QUADRO 2.1.2.1 - DESPESAS POR MODALIDADE DE CONTRATAÇÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.420,00")));
}

TEST_F(TelaModalidade, TheMenuShowsItWithTheYearAndTheFilters)
{
    TfrmAnexosTCE menu(*dm);
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.show();
    QApplication::processEvents();
    menu.cboEnt->setCurrentIndex(1);
    emit menu.cboEnt->activated(1);
    menu.cboSec->setCurrentIndex(1);
    QString ano, entidade, secretaria;
    // closes the modal screen once it is shown
    QuandoAbrir<TFrmModalidadeContratacao>([&](TFrmModalidadeContratacao& t) {
        ano = t.Ano;
        entidade = t.Entidade;
        secretaria = t.Secretaria;
        t.close();
    });
    menu.lstMunicipaisClick(7);
    EXPECT_EQ(ano, QStringLiteral("2023"));
    EXPECT_EQ(entidade, QStringLiteral("01"));
    EXPECT_EQ(secretaria, QStringLiteral("010101"));
    EXPECT_TRUE(menu.EntradaExecutada(7));
}

} // namespace
} // namespace velta::test
