#include "registers/tela_cadastro.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velta {

// The commands reach the controls through their Qt properties and slots;
// a pair outside a module's vocabulary does nothing.
TEST(ComandoTela, WorksOnTheControlsAndIgnoresPairsOutsideTheVocabulary)
{
    const VocabularioTela todos{"PANEL/ATRIBUI", "PAGE/MUDA_PG",    "PAGE/PEGA_INDEX",
                                "DATE/VAZIO",    "EDIT/PEGA_TEXTO", "EDIT/HABILITA",
                                "BOTAO/CLICK",   "MEMO/ADD",        "MEMO/EXIBE"};
    const VocabularioTela so{"BOTAO/CLICK"};

    QLineEdit cpf;
    cpf.setInputMask(QStringLiteral("000.000.000-00;_"));
    cpf.setText(QStringLiteral("52998224725"));
    EXPECT_EQ(ComandoTela(todos, "EDIT", "PEGA_TEXTO", QStringLiteral("0"), &cpf).toString(),
              QStringLiteral("529.982.247-25"));
    EXPECT_EQ(ComandoTela(todos, "EDIT", "PEGA_TEXTO", QString(), &cpf).toString(),
              QStringLiteral("52998224725"));
    ComandoTela(todos, "EDIT", "HABILITA", false, &cpf);
    EXPECT_FALSE(cpf.isEnabled());

    QTabWidget paginas;
    paginas.addTab(new QWidget, QStringLiteral("a"));
    paginas.addTab(new QWidget, QStringLiteral("b"));
    ComandoTela(todos, "PAGE", "MUDA_PG", 1, &paginas);
    EXPECT_EQ(ComandoTela(todos, "PAGE", "PEGA_INDEX", {}, &paginas).toInt(), 1);

    QLineEdit data;
    data.setText(QStringLiteral("  /  /    "));
    EXPECT_TRUE(ComandoTela(todos, "DATE", "VAZIO", {}, &data).toBool());
    data.setText(QStringLiteral("31/03/2023"));
    EXPECT_FALSE(ComandoTela(todos, "DATE", "VAZIO", {}, &data).toBool());

    QPushButton botao;
    int cliques = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] { ++cliques; });
    ComandoTela(so, "BOTAO", "CLICK", {}, &botao);
    EXPECT_EQ(cliques, 1);

    QPlainTextEdit memo;
    ComandoTela(todos, "MEMO", "ADD", QStringLiteral("linha"), &memo);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("linha"));

    // Outside the vocabulary, or without a control: nothing, no result.
    EXPECT_FALSE(ComandoTela(so, "PAGE", "PEGA_INDEX", {}, &paginas).isValid());
    ComandoTela(so, "PAGE", "MUDA_PG", 0, &paginas);
    EXPECT_EQ(paginas.currentIndex(), 1);
    EXPECT_FALSE(ComandoTela(todos, "EDIT", "PEGA_TEXTO", {}, nullptr).isValid());
    EXPECT_FALSE(ComandoTela(todos, "edit", "PEGA_TEXTO", {}, &cpf).isValid());
}

TEST(CoresGrade, RowsAlternateByRecordNumber)
{
    EXPECT_EQ(CorDoRegistro(kCoresCadastro, 1), 12966618);
    EXPECT_EQ(CorDoRegistro(kCoresCadastro, 2), 16251385);
    EXPECT_EQ(CorDoRegistro(kCoresPesquisa, 3), 15134703);
}

} // namespace velta
