#include "imprime_qstring.h"
#include "shell/mensagens.h"
#include "shell_ui/mensagens_qt.h"
#include "support/janela_modal.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace velta;
using velta::test::QuandoAbrir;

namespace {

TEST(Mensagens, GoToTheInstalledSinkAndAnswerFromIt)
{
    MensagensGravadas gravadas;
    MensagensNoEscopo escopo(gravadas);

    Mensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"), TipoMensagem::Informacao);
    Mensagem(QStringLiteral("Operação Cancelada!!"), TipoMensagem::Informacao, Botao::OK);
    gravadas.responde(Botao::Nao);
    const Botao r1 = Mensagem(QStringLiteral("Confirma?"), TipoMensagem::Confirmacao,
                              Botao::Sim | Botao::Nao, Botao::Sim);
    const Botao r2 = Mensagem(QStringLiteral("De novo?"), TipoMensagem::Confirmacao,
                              Botao::Sim | Botao::Nao, Botao::Sim);

    EXPECT_EQ(r1, Botao::Nao);
    EXPECT_EQ(r2, Botao::Sim); // queue empty: the default button
    ASSERT_EQ(gravadas.registros().size(), 4);
    EXPECT_EQ(gravadas.registros()[0].texto, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    EXPECT_EQ(gravadas.registros()[0].botoes, Botoes(Botao::OK));
    EXPECT_EQ(gravadas.registros()[2].tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(gravadas.registros()[2].botoes, Botao::Sim | Botao::Nao);
    EXPECT_EQ(gravadas.registros()[2].padrao, Botao::Sim);
}

TEST(Mensagens, ScopeRestoresThePreviousSink)
{
    MensagensGravadas externa;
    MensagensNoEscopo e1(externa);
    {
        MensagensGravadas interna;
        MensagensNoEscopo e2(interna);
        Mensagem(QStringLiteral("dentro"), TipoMensagem::Aviso);
        EXPECT_EQ(interna.registros().size(), 1);
    }
    Mensagem(QStringLiteral("fora"), TipoMensagem::Aviso);
    ASSERT_EQ(externa.registros().size(), 1);
    EXPECT_EQ(externa.registros()[0].texto, QStringLiteral("fora"));
}

TEST(Mensagens, WithoutASinkTheDefaultButtonAnswers)
{
    DefineMensagens(nullptr);
    EXPECT_EQ(Mensagem(QStringLiteral("Confirma?"), TipoMensagem::Confirmacao,
                       Botao::Sim | Botao::Nao, Botao::Nao),
              Botao::Nao);
}

TEST(Mensagens, QuebraLinhaIsOneCarriageReturn)
{
    EXPECT_EQ(QuebraLinha(), QStringLiteral("\r"));
}

// Presses a button of the box that is about to show, once it is up.
void pressiona(const QString& rotulo, QString* titulo, QString* texto, QString* padrao)
{
    QuandoAbrir<QMessageBox>([=](QMessageBox& box) {
        *titulo = box.windowTitle();
        *texto = box.text();
        *padrao = box.defaultButton() ? box.defaultButton()->text() : QString();
        for (QAbstractButton* b : box.buttons())
            if (b->text() == rotulo)
                b->click();
    });
}

TEST(Mensagens, QtBoxHasTheCaptionButtonsAndLineBreaks)
{
    MensagensQt qt;
    QString titulo, texto, padrao;
    pressiona(QStringLiteral("&Não"), &titulo, &texto, &padrao);
    const Botao r = qt.mostra(QStringLiteral("Linha 1") + QuebraLinha() + QStringLiteral("Linha 2"),
                              TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Sim);
    EXPECT_EQ(r, Botao::Nao);
    EXPECT_EQ(titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(texto, QStringLiteral("Linha 1\nLinha 2"));
    EXPECT_EQ(padrao, QStringLiteral("&Sim"));

    pressiona(QStringLiteral("OK"), &titulo, &texto, &padrao);
    EXPECT_EQ(qt.mostra(QStringLiteral("Aviso"), TipoMensagem::Aviso, Botao::Nenhum, Botao::Nenhum),
              Botao::OK);
}

} // namespace
