// The tests' one way of answering a window the code under test opens
// modally: it acts on that window, over the backdrop or not, and a wait for
// a window that never shows ends by itself.

#include "platform/widgets/fundo.h"
#include "support/janela_modal.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

namespace velta::test {
namespace {

void aguarda(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

class Pergunta : public TForm
{
public:
    using TForm::TForm;
};

TEST(QuandoAbrir, AnswersTheScreenOverTheBackdropAndTellsItShowed)
{
    Pergunta pergunta;
    pergunta.setObjectName(QStringLiteral("pergunta"));
    QString vista;
    const std::shared_ptr<const bool> mostrou = QuandoAbrir<Pergunta>([&](Pergunta& p) {
        vista = p.objectName();
        p.done(mrOk);
    });
    EXPECT_FALSE(*mostrou);
    EXPECT_EQ(MostraModalComFundo(pergunta), mrOk);
    EXPECT_TRUE(*mostrou);
    EXPECT_EQ(vista, QStringLiteral("pergunta"));
}

TEST(QuandoAbrir, PassesOverTheWindowsItIsNotAskedFor)
{
    QObject dono;
    QStringList vistas;
    QuandoAbrir<QDialog>(
        [&](QDialog& d) {
            vistas << d.objectName();
            d.reject();
        },
        {.dono = &dono,
         .qual = [](const QWidget& w) { return w.objectName() == QLatin1String("esperada"); }});
    // another dialog first, which the test closes itself
    QDialog outra;
    outra.setObjectName(QStringLiteral("outra"));
    QTimer::singleShot(200, &outra, &QDialog::accept);
    EXPECT_EQ(outra.exec(), QDialog::Accepted);
    EXPECT_TRUE(vistas.isEmpty());

    QDialog esperada;
    esperada.setObjectName(QStringLiteral("esperada"));
    EXPECT_EQ(esperada.exec(), QDialog::Rejected);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("esperada")});
}

// A wait whose window never showed, at its limit or with its owner gone,
// leaves nothing to answer the next test's window.
TEST(QuandoAbrir, AWaitEndsAtItsLimitOrWithItsOwner)
{
    int respostas = 0;
    const auto responde = [&](QDialog& d) {
        ++respostas;
        d.reject();
    };
    const std::shared_ptr<const bool> noLimite =
        QuandoAbrir<QDialog>(responde, {.limite = std::chrono::milliseconds(50)});
    std::shared_ptr<const bool> doDono;
    {
        QObject dono;
        doDono = QuandoAbrir<QDialog>(responde, {.dono = &dono});
    }
    aguarda(200);
    QDialog depois;
    QTimer::singleShot(200, &depois, &QDialog::accept);
    EXPECT_EQ(depois.exec(), QDialog::Accepted);
    EXPECT_EQ(respostas, 0);
    EXPECT_FALSE(*noLimite);
    EXPECT_FALSE(*doDono);
}

} // namespace
} // namespace velta::test
