#include "platform/widgets/controles.h"
#include "platform/widgets/edicao.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace velta {
namespace {

QColor corDoFundo(const QWidget& w)
{
    return w.palette().color(QPalette::Base);
}

QColor corDaJanela(const QWidget& w)
{
    return QApplication::palette(&w).color(QPalette::Base);
}

template <class T> T* cria(QWidget& form, const char* nome, int tag = 0)
{
    auto* w = new T(&form);
    w->setObjectName(QLatin1String(nome));
    if (tag)
        DefineTag(*w, tag);
    return w;
}

TEST(EdicaoDoForm, PlainEditsAreClearedAndOnlyTagOneKeepsItsTextInBrowseMode)
{
    QWidget form;
    auto* comum = cria<QLineEdit>(form, "edNome");
    auto* tag1 = cria<QLineEdit>(form, "edFiltro", 1);

    comum->setText(QStringLiteral("a"));
    tag1->setText(QStringLiteral("b"));
    HabilitaEdicao(form);
    for (QLineEdit* e : {comum, tag1}) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_EQ(corDoFundo(*e), corDaJanela(*e));
    }

    comum->setText(QStringLiteral("x"));
    tag1->setText(QStringLiteral("y"));
    DesabilitaEdicao(form);
    EXPECT_FALSE(comum->isEnabled());
    EXPECT_TRUE(comum->text().isEmpty());
    EXPECT_EQ(corDoFundo(*comum), CorDesabilitada());
    EXPECT_TRUE(tag1->isEnabled());
    EXPECT_EQ(tag1->text(), QStringLiteral("y"));
}

struct CasoBotao
{
    const char* tipo;
    const char* nome;
    int tag;
    bool emConsulta; // enabled in browse mode
    bool emEdicao;   // enabled in edit mode
};

QPushButton* criaBotao(QWidget& form, const CasoBotao& c)
{
    const QString tipo = QLatin1String(c.tipo);
    QPushButton* b = nullptr;
    if (tipo == u"TRzBitBtn")
        b = new TRzBitBtn(&form);
    else if (tipo == u"TBitBtn")
        b = new TBitBtn(&form);
    else
        b = new QPushButton(&form);
    b->setObjectName(QLatin1String(c.nome));
    DefineTag(*b, c.tag);
    return b;
}

TEST(EdicaoDoForm, ButtonsFollowTheirNameAndTag)
{
    const CasoBotao casos[] = {
        {"TRzBitBtn", "BtnGravar", 2, false, true},  {"TRzBitBtn", "BtnGravar", 66, false, true},
        {"TRzBitBtn", "BtnIncluir", 0, true, false}, {"TRzBitBtn", "BtnIncluir", 3, true, true},
        {"TRzBitBtn", "btnok", 0, false, true},      {"TRzBitBtn", "BtAux", 0, false, true},
        {"TRzBitBtn", "BtnCancel", 2, true, false},  {"TBitBtn", "BTNCANCEL", 0, false, true},
        {"TBitBtn", "BtnSair", 0, true, false},      {"TButton", "btnOK", 0, false, true},
        {"TButton", "BtnOk", 0, true, false},        {"TButton", "btncancel", 0, false, true},
    };
    for (const CasoBotao& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.nome + " " + std::to_string(c.tag));
        QWidget form;
        QPushButton* b = criaBotao(form, c);
        DesabilitaEdicao(form);
        EXPECT_EQ(b->isEnabled(), c.emConsulta);
        HabilitaEdicao(form);
        EXPECT_EQ(b->isEnabled(), c.emEdicao);
    }
}

TEST(EdicaoDoForm, EntryControlsGridAndExemptions)
{
    QWidget form;
    auto* dbEdit = cria<TDBEdit>(form, "edCodigo");
    auto* mascara = cria<QLineEdit>(form, "mskData", 99);
    mascara->setInputMask(QStringLiteral("99/99/9999;_"));
    auto* memo = cria<QPlainTextEdit>(form, "mmObs");
    auto* combo = cria<QComboBox>(form, "cbTipo");
    auto* check = cria<QCheckBox>(form, "chAtivo");
    auto* grade = cria<TDBGrid>(form, "DBGrid1");
    auto* radio = cria<TRadioGroup>(form, "rgTipo", 5);
    auto* radioRz = cria<TRzRadioGroup>(form, "rgRz");
    auto* rapido = cria<TSpeedButton>(form, "spNovo");

    HabilitaEdicao(form);
    for (QWidget* w : std::initializer_list<QWidget*>{dbEdit, mascara, memo, combo, check, radio,
                                                      radioRz, rapido})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(grade->isEnabled());

    mascara->setText(QStringLiteral("01022023"));
    memo->setPlainText(QStringLiteral("texto"));
    DesabilitaEdicao(form);
    for (QWidget* w : std::initializer_list<QWidget*>{dbEdit, memo, combo, check, rapido})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(corDoFundo(*dbEdit), CorDesabilitada());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // Tag 99 keeps a mask edit as it is in browse mode.
    EXPECT_TRUE(mascara->isEnabled());
    EXPECT_EQ(mascara->text(), QStringLiteral("01/02/2023"));
    // A radio group with a Tag and the flat one are left alone.
    EXPECT_TRUE(radio->isEnabled());
    EXPECT_TRUE(radioRz->isEnabled());
    EXPECT_TRUE(grade->isEnabled());
}

TEST(EdicaoDoForm, InnerPartsOfCompositeControlsAreNotTheFormsEdits)
{
    QWidget form;
    auto* combo = cria<QComboBox>(form, "cbEditavel");
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("mantido"));
    auto* giro = cria<QSpinBox>(form, "spValor");
    giro->setValue(7);
    auto* grupo = cria<QWidget>(form, "painel");
    auto* dentro = new QLineEdit(grupo);
    dentro->setText(QStringLiteral("some"));
    // The scroll arrows of a tab bar and the month buttons of a calendar
    // belong to those controls.
    auto* abas = cria<QTabWidget>(form, "pgAbas");
    auto* pagina = new QWidget;
    auto* naPagina = new QLineEdit(pagina);
    abas->addTab(pagina, QStringLiteral("Geral"));
    auto* calendario = cria<QCalendarWidget>(form, "calData");

    HabilitaEdicao(form);
    DesabilitaEdicao(form);
    EXPECT_EQ(combo->currentText(), QStringLiteral("mantido"));
    EXPECT_EQ(giro->value(), 7);
    for (const QWidget* parte : {static_cast<QWidget*>(abas), static_cast<QWidget*>(calendario)})
        for (const QToolButton* botao : parte->findChildren<QToolButton*>())
            EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
    EXPECT_FALSE(naPagina->isEnabled());
    // Controls inside plain panels are the form's own.
    EXPECT_TRUE(dentro->text().isEmpty());
    EXPECT_FALSE(dentro->isEnabled());
}

TEST(EdicaoDoForm, ADocumentWindowTurnsTheMainWindowsCommandsOffWhileEditing)
{
    QMainWindow principal;
    QMenu* menu = principal.menuBar()->addMenu(QStringLiteral("SAGRES"));
    QAction* gerar = menu->addAction(QStringLiteral("Gerar Arquivos"));
    QMenu* sub = menu->addMenu(QStringLiteral("Relacionamentos SAGRES"));
    QAction* receita = sub->addAction(QStringLiteral("Receita"));
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    QAction* sair = principal.menuBar()->addAction(QStringLiteral("Sair"));
    auto* rapido = new TSpeedButton(&principal);
    DefineJanelaPrincipal(&principal);

    // The document's own speed button and menu follow the document's
    // switch, not the main window's.
    auto* documento = new QWidget;
    auto* edit = new QLineEdit(documento);
    auto* botaoDoDocumento = new TSpeedButton(documento);
    auto* menuDoDocumento = new QMenu(documento);
    QAction* itemDoDocumento = menuDoDocumento->addAction(QStringLiteral("Imprimir"));
    area->addSubWindow(documento);

    HabilitaEdicao(*documento);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(botaoDoDocumento->isEnabled());
    EXPECT_TRUE(itemDoDocumento->isEnabled());
    EXPECT_FALSE(gerar->isEnabled());
    EXPECT_FALSE(receita->isEnabled());
    EXPECT_FALSE(sair->isEnabled());
    EXPECT_FALSE(rapido->isEnabled());
    DesabilitaEdicao(*documento);
    EXPECT_FALSE(botaoDoDocumento->isEnabled());
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_TRUE(receita->isEnabled());
    EXPECT_TRUE(sair->isEnabled());
    EXPECT_TRUE(rapido->isEnabled());

    // A normal top-level form leaves the main window alone.
    QWidget modal;
    HabilitaEdicao(modal);
    EXPECT_TRUE(gerar->isEnabled());
    DefineJanelaPrincipal(nullptr);
}

} // namespace
} // namespace velta
