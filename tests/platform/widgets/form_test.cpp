#include "platform/widgets/aguarde_vista.h"
#include "platform/widgets/form.h"
#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"

#include <gtest/gtest.h>
#include <QTimer>

namespace velta {
namespace {

struct PaginasGravadas : IVisualizacaoPagina
{
    QStringList paginas;
    void PageView(const QString& pagina, const QString& titulo) override
    {
        paginas.append(pagina + QLatin1Char('|') + titulo);
    }
};

class Receptor : public ::testing::Test
{
protected:
    void SetUp() override { DefineVisualizacaoPagina(&gravadas); }
    void TearDown() override { DefineVisualizacaoPagina(nullptr); }
    PaginasGravadas gravadas;
};

class TFrmQualquer : public TForm
{
    Q_OBJECT
public:
    bool aceitaAoExibir = false;

protected:
    void showEvent(QShowEvent* e) override
    {
        TForm::showEvent(e);
        if (aceitaAoExibir)
            QTimer::singleShot(0, this, &QDialog::accept);
    }
};

TEST_F(Receptor, EveryShowOfAWindowHandsOnePageViewNamedAfterItsClass)
{
    TFrmQualquer janela;
    for (int i = 0; i < 3; ++i) {
        janela.show();
        janela.hide();
    }
    EXPECT_EQ(gravadas.paginas, QStringList(3, QStringLiteral("TFrmQualquer|TFrmQualquer")));
}

TEST_F(Receptor, BackdropsAndTheWaitWindowHandNone)
{
    TFrmQualquer tela;
    tela.aceitaAoExibir = true;
    EXPECT_EQ(MostraModalComFundo(tela), mrOk);
    TfrmAguardeVista aguarde;
    aguarde.show();
    EXPECT_EQ(gravadas.paginas, QStringList(QStringLiteral("TFrmQualquer|TFrmQualquer")));
}

TEST(ExclusaoDaVisualizacao, ComparesTheExactClassName)
{
    EXPECT_TRUE(ExcluidoDaVisualizacao(QStringLiteral("TFrmFundo3")));
    EXPECT_TRUE(ExcluidoDaVisualizacao(QStringLiteral("TFrmPesquisaEmpresa")));
    EXPECT_FALSE(ExcluidoDaVisualizacao(QStringLiteral("TFRMFUNDO3")));
    EXPECT_FALSE(ExcluidoDaVisualizacao(QStringLiteral("TFrmPrincipalRR")));
}

TEST(TFormBase, ExitButtonClosesTheFormAsCancelAndItsPanelStartsHidden)
{
    TFormBase form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Contas"));
    form.show();
    EXPECT_FALSE(form.pnlBtnSair->isVisible());
    EXPECT_TRUE(form.BtnIncluir->isVisible());
    QTimer::singleShot(0, &form, [&] { form.BtnSair->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace velta

#include "form_test.moc"
