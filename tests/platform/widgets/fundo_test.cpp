#include "platform/widgets/aguarde_vista.h"
#include "platform/widgets/fundo.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <stdexcept>
#include <vector>

namespace velta {
namespace {

// What a hosted screen saw of the stack when it became visible.
struct Vista
{
    int nivel = 0;
    QString classe;
    int intervalo = 0;
};

// A screen that, once visible, records the backdrop under it, runs what the
// test gives it and closes with its result.
class TelaDeTeste : public TForm
{
public:
    std::function<void()> aoExibir;
    int resultado = mrOk;
    std::vector<Vista>* vistas = nullptr;

protected:
    void showEvent(QShowEvent* e) override
    {
        TForm::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            const int nivel = NivelLivre() == 0 ? kNiveisFundo : NivelLivre() - 1;
            if (vistas) {
                const TFrmFundoBase* fundo = FundoDoNivel(nivel);
                vistas->push_back({nivel, fundo ? NomeClasse(*fundo) : QString(),
                                   fundo ? fundo->intervalo() : 0});
            }
            if (aoExibir)
                aoExibir();
            done(resultado);
        });
    }
};

bool todosLivres()
{
    for (int n = 1; n <= kNiveisFundo; ++n)
        if (FundoDoNivel(n))
            return false;
    return true;
}

TEST(MostraModalComFundo, OneScreenRunsOnLevelOneAndReturnsItsResult)
{
    std::vector<Vista> vistas;
    TelaDeTeste tela;
    tela.vistas = &vistas;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(MostraModalComFundo(tela), mrOk);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].nivel, 1);
    EXPECT_EQ(vistas[0].classe, QStringLiteral("TFrmFundo"));
    EXPECT_EQ(vistas[0].intervalo, 100);
    EXPECT_GE(relogio.elapsed(), 90);
    EXPECT_TRUE(todosLivres());
}

TEST(MostraModalComFundo, ScreenClosedByEscapeAnswersCancel)
{
    TelaDeTeste tela;
    tela.resultado = QDialog::Rejected;
    EXPECT_EQ(MostraModalComFundo(tela), mrCancel);
    EXPECT_TRUE(todosLivres());
}

TEST(MostraModalComFundo, FiveNestedScreensTakeFiveLevelsAndASixthIsRefused)
{
    std::vector<Vista> vistas;
    std::vector<std::unique_ptr<TelaDeTeste>> telas;
    int respostaDaSexta = -1;
    bool sextaExibida = false;
    for (int i = 0; i < 6; ++i) {
        telas.push_back(std::make_unique<TelaDeTeste>());
        telas.back()->vistas = &vistas;
    }
    telas[5]->aoExibir = [&] { sextaExibida = true; };
    for (int i = 0; i < 4; ++i)
        telas[static_cast<std::size_t>(i)]->aoExibir = [&, i] {
            MostraModalComFundo(*telas[static_cast<std::size_t>(i + 1)]);
        };
    telas[4]->aoExibir = [&] { respostaDaSexta = MostraModalComFundo(*telas[5]); };

    EXPECT_EQ(MostraModalComFundo(*telas[0]), mrOk);

    ASSERT_EQ(vistas.size(), 5u);
    const char* classes[] = {"TFrmFundo", "TFrmFundo2", "TFrmFundo3", "TFrmFundo4", "TFrmFundo5"};
    const int intervalos[] = {100, 100, 100, 50, 50};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistas[static_cast<std::size_t>(i)].nivel, i + 1);
        EXPECT_EQ(vistas[static_cast<std::size_t>(i)].classe, QLatin1String(classes[i]));
        EXPECT_EQ(vistas[static_cast<std::size_t>(i)].intervalo, intervalos[i]);
    }
    EXPECT_EQ(respostaDaSexta, 0);
    EXPECT_FALSE(sextaExibida);
    EXPECT_TRUE(todosLivres());
}

// A screen whose modal show fails.
class TelaQueFalha : public TForm
{
public:
    int exec() override { throw std::runtime_error("falha na tela"); }
};

TEST(MostraModalComFundo, AnErrorOfTheScreenReachesTheHandlerAndFreesTheLevel)
{
    std::vector<std::string> erros;
    DefineTratadorErroFundo([&](const std::exception& e) { erros.emplace_back(e.what()); });
    TelaQueFalha tela;
    EXPECT_EQ(MostraModalComFundo(tela), mrCancel);
    DefineTratadorErroFundo({});
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0], "falha na tela");
    EXPECT_TRUE(todosLivres());

    TelaDeTeste depois;
    EXPECT_EQ(MostraModalComFundo(depois), mrOk);
}

// Closes the backdrop of a level through the window system (Alt+F4) before
// its screen appears, and tells whether the backdrop was still there after.
bool fechaPeloSistemaAntesDaTela(int nivel, TelaDeTeste& tela, int& resposta)
{
    bool aindaAberto = false;
    QTimer::singleShot(10, [&] {
        TFrmFundoBase* fundo = FundoDoNivel(nivel);
        ASSERT_NE(fundo, nullptr);
        fundo->close();
        aindaAberto = FundoDoNivel(nivel) && FundoDoNivel(nivel)->isVisible();
    });
    resposta = MostraModalComFundo(tela);
    return aindaAberto;
}

TEST(MostraModalComFundo, AltF4IsIgnoredOnLevelOneAndClosesTheOtherLevels)
{
    {
        TelaDeTeste tela;
        bool exibida = false;
        tela.aoExibir = [&] { exibida = true; };
        int resposta = -1;
        EXPECT_TRUE(fechaPeloSistemaAntesDaTela(1, tela, resposta));
        EXPECT_TRUE(exibida);
        EXPECT_EQ(resposta, mrOk);
    }
    {
        TelaDeTeste externa;
        TelaDeTeste interna;
        bool internaExibida = false;
        interna.aoExibir = [&] { internaExibida = true; };
        int resposta = -1;
        bool aindaAberto = true;
        externa.aoExibir = [&] { aindaAberto = fechaPeloSistemaAntesDaTela(2, interna, resposta); };
        EXPECT_EQ(MostraModalComFundo(externa), mrOk);
        EXPECT_FALSE(aindaAberto);
        EXPECT_FALSE(internaExibida);
        EXPECT_EQ(resposta, mrCancel);
    }
    EXPECT_TRUE(todosLivres());
}

TEST(MostraModalComFundo, BackdropCoversTheWorkAreaTranslucent)
{
    TelaDeTeste tela;
    QRect area;
    double opacidade = 0;
    tela.aoExibir = [&] {
        area = FundoDoNivel(1)->geometry();
        opacidade = FundoDoNivel(1)->windowOpacity();
    };
    MostraModalComFundo(tela);
    EXPECT_EQ(area.topLeft(), QPoint(0, 0));
    EXPECT_GT(area.width(), 0);
    EXPECT_NEAR(opacidade, 200.0 / 255.0, 0.01);
}

TEST(TfrmAguardeVista, ProgressBarShowsOnlyForMoreThanOnePart)
{
    for (const auto& [partes, visivel] : {std::pair{1, false}, std::pair{3, true}}) {
        SCOPED_TRACE(partes);
        TfrmAguardeVista aguarde;
        aguarde.PROGRESS->setRange(0, partes);
        aguarde.show();
        EXPECT_EQ(aguarde.PROGRESS->isVisible(), visivel);
        EXPECT_EQ(aguarde.size(), QSize(386, 93));
    }
    TfrmAguardeVista aguarde;
    EXPECT_EQ(aguarde.lblCaption->text(), QStringLiteral("Aguarde... \nCalculando Relatório"));
}

} // namespace
} // namespace velta
