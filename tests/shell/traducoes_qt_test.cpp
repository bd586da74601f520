#include "shell_ui/traducoes_qt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

namespace velta::test {
namespace {

// The setup script installs Qt's translations: the dialogs Qt draws itself
// then speak Portuguese, as the rest of the program does.
TEST(TraducoesQt, DialogosDoQtEmPortugues)
{
    QTranslator* traducao = InstalaTraducoesQt(*QCoreApplication::instance());
    ASSERT_NE(traducao, nullptr);

    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                            QDialogButtonBox::Close);
    const auto texto = [&](QDialogButtonBox::StandardButton botao) {
        return botoes.button(botao)->text().remove(u'&');
    };
    EXPECT_EQ(texto(QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));
    EXPECT_EQ(texto(QDialogButtonBox::Save), QStringLiteral("Salvar"));
    EXPECT_EQ(texto(QDialogButtonBox::Close), QStringLiteral("Fechar"));

    QFileDialog pasta(nullptr, QStringLiteral("Escolha"));
    pasta.setOption(QFileDialog::DontUseNativeDialog);
    pasta.setFileMode(QFileDialog::Directory);
    QStringList textos;
    for (const QPushButton* botao : pasta.findChildren<QPushButton*>())
        textos << botao->text().remove(u'&');
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(u'|').toStdString();

    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}

} // namespace
} // namespace velta::test
