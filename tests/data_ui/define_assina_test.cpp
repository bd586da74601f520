#include "data/instalacao.h"
#include "data/relatorio_exemplo.h"
#include "data_ui/frm_define_assina.h"
#include "platform/widgets/controles.h"
#include "shell/imprime_qstring.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace velta::test {
namespace {

class JanelaAssinaturas : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        instalacao.executa(QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_CONT, CARGO_CONTADOR, CPF_CONT) VALUES "
            "(123, 'FUNDO DE SAUDE', 'ANA CONTADORA', 'CONTADORA', '111.222.333-44')"));
        instalacao.executa(QStringLiteral(
            "INSERT INTO TABUNIDADE (CODLO, NOME, PK_TABUNIDADE) VALUES ('02', 'SAUDE', 1)"));
        instalacao.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, "
                                          "FK_TABUNIDADE) VALUES (1, 123, '02', 'N', 1)"));
        janela = std::make_unique<TFDefineAssina>(*dm);
        janela->show();
    }

    std::unique_ptr<TFDefineAssina> janela;
};

TEST_F(JanelaAssinaturas, AbreNoConsolidadoComBlocosMarcados)
{
    EXPECT_EQ(janela->windowTitle(),
              QStringLiteral("Definições de Assinaturas para os Relatórios"));
    ASSERT_EQ(janela->cboEmp->count(), 2);
    EXPECT_EQ(janela->cboEmp->currentText(), QStringLiteral("0 - CONSOLIDADO"));
    EXPECT_FALSE(janela->checkUnidade->isVisible());
    EXPECT_FALSE(janela->panelUnidade->isVisible());
    for (LadoAssinatura lado : kLadosAssinatura) {
        EXPECT_TRUE(janela->bloco(lado).check->isChecked());
        EXPECT_TRUE(janela->bloco(lado).edtNome->text().isEmpty());
        EXPECT_EQ(janela->bloco(lado).comboTipo->count(), 6);
        EXPECT_EQ(janela->bloco(lado).edtNome->maxLength(), 46);
    }
    EXPECT_EQ(janela->bloco(LadoAssinatura::Centro).check->objectName(),
              QStringLiteral("CheckCEN"));
    EXPECT_EQ(janela->bloco(LadoAssinatura::Direita).comboTipo->itemText(5),
              QStringLiteral("SECRETÁRIO DE FINANÇAS"));
}

TEST_F(JanelaAssinaturas, EntidadeUnidadeERedefinirPara)
{
    janela->cboEmp->setCurrentIndex(1);
    EXPECT_EQ(janela->dados().VarCodEMP, QStringLiteral("123"));
    EXPECT_TRUE(janela->checkUnidade->isVisible());
    EXPECT_FALSE(janela->panelUnidade->isVisible());
    janela->checkUnidade->click();
    EXPECT_TRUE(janela->panelUnidade->isVisible());
    ASSERT_EQ(janela->cboUnidade->count(), 2);
    EXPECT_EQ(janela->cboUnidade->itemText(1), QStringLiteral("02 - SAUDE"));

    auto& esquerda = janela->bloco(LadoAssinatura::Esquerda);
    auto& centro = janela->bloco(LadoAssinatura::Centro);
    centro.edtNome->setText(QStringLiteral("DIGITADO NO CENTRO"));
    esquerda.comboTipo->setCurrentIndex(2);
    EXPECT_EQ(esquerda.edtNome->text(), QStringLiteral("ANA CONTADORA"));
    EXPECT_EQ(esquerda.edtCargo->text(), QStringLiteral("CONTADORA"));
    EXPECT_EQ(esquerda.edtCpf->text(), QStringLiteral("111.222.333-44"));
    // What was typed in another block is not lost.
    EXPECT_EQ(centro.edtNome->text(), QStringLiteral("DIGITADO NO CENTRO"));

    janela->BtnConfirma->click();
    EXPECT_EQ(teste.mensagens.registros().back().texto, QStringLiteral("Salvo com Sucesso!"));

    // The unit has blocks of its own.
    janela->cboUnidade->setCurrentIndex(1);
    EXPECT_EQ(janela->dados().VarCodUNIDADE, QStringLiteral("02"));
    EXPECT_TRUE(esquerda.edtNome->text().isEmpty());
    janela->cboUnidade->setCurrentIndex(0);
    EXPECT_EQ(esquerda.edtNome->text(), QStringLiteral("ANA CONTADORA"));
    EXPECT_EQ(esquerda.comboTipo->currentIndex(), 2);

    janela->cboEmp->setCurrentIndex(0);
    EXPECT_FALSE(janela->checkUnidade->isVisible());
    EXPECT_FALSE(janela->panelUnidade->isVisible());
    EXPECT_TRUE(esquerda.edtNome->text().isEmpty());
}

TEST_F(JanelaAssinaturas, NomeMaisLongoQueODigitavelNaoEhCortado)
{
    const QString longo =
        QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE MENDONCA");
    ASSERT_GT(longo.size(), 46);
    instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET NOME_CONT = ? WHERE EMPRESA = 123"),
                       {longo});
    janela->cboEmp->setCurrentIndex(1);
    auto& esquerda = janela->bloco(LadoAssinatura::Esquerda);
    esquerda.comboTipo->setCurrentIndex(2);
    EXPECT_EQ(esquerda.edtNome->text(), longo);
    janela->BtnConfirma->click();

    // Stored whole, and shown whole when the entity is chosen again.
    janela->cboEmp->setCurrentIndex(0);
    EXPECT_TRUE(esquerda.edtNome->text().isEmpty());
    EXPECT_EQ(esquerda.edtNome->maxLength(), 46);
    janela->cboEmp->setCurrentIndex(1);
    EXPECT_EQ(esquerda.edtNome->text(), longo);
    // the box shows the name from its beginning
    EXPECT_EQ(esquerda.edtNome->cursorPosition(), 0);
}

TEST_F(JanelaAssinaturas, NomesEmMaiusculas)
{
    auto& direita = janela->bloco(LadoAssinatura::Direita);
    direita.edtNome->setFocus();
    emit direita.edtNome->textEdited(QStringLiteral("joão"));
    EXPECT_EQ(direita.edtNome->text(), QStringLiteral("JOÃO"));
}

} // namespace
} // namespace velta::test
