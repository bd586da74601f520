#include "registers_ui/frm_m9.h"

#include "platform/widgets/form_base.h"
#include "platform/widgets/tela_provisoria.h"

#include <QVBoxLayout>

namespace velta {

namespace {

QWidget* aba(QTabWidget* abas, const char* nome, const QString& titulo)
{
    auto* pagina = new QLabel(TextoTelaProvisoria());
    pagina->setObjectName(QLatin1String(nome));
    pagina->setAlignment(Qt::AlignCenter);
    abas->addTab(pagina, titulo);
    return pagina;
}

} // namespace

TFM9::TFM9(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FM9"));
    setWindowTitle(QStringLiteral("Relacionamentos SAGRES"));
    resize(720, 420);
    pNome = new PainelTitulo(QString(), this);
    pNome->setObjectName(QStringLiteral("pNome"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tConta = aba(PageControl1, "tConta", QStringLiteral("Contas"));
    tReceita = aba(PageControl1, "tReceita", QStringLiteral("Receita Extra"));
    tDespesa = aba(PageControl1, "tDespesa", QStringLiteral("Despesa Extra"));
    tabOrcamentaria = aba(PageControl1, "tabOrcamentaria", QStringLiteral("Receita Orçamentária"));
    tabDeducao = aba(PageControl1, "tabDeducao", QStringLiteral("Receitas de Dedução"));
    tabFonte = aba(PageControl1, "tabFonte", QStringLiteral("Fontes de Recurso"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(pNome);
    coluna->addWidget(PageControl1, 1);
}

void TFM9::MostraSomenteAba(const QString& nomeAba)
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        const bool escolhida = PageControl1->widget(i)->objectName() == nomeAba;
        PageControl1->setTabVisible(i, escolhida);
        if (escolhida)
            PageControl1->setCurrentIndex(i);
    }
}

QStringList TFM9::abasVisiveis() const
{
    QStringList nomes;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i))
            nomes << PageControl1->widget(i)->objectName();
    return nomes;
}

} // namespace velta
