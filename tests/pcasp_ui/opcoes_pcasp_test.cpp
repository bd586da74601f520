/*
 * Checks the functions that move options into Qt widgets and back: codes travel as item data
 * behind the visible text, and ticks are read from the check states of the list.
 */
#include "pcasp_ui/opcoes_pcasp.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QListWidget>

namespace velta {
namespace {

TEST(OpcoesPCASP, TheComboShowsTheDescriptionsAndKeepsTheCodes)
{
    QComboBox combo;
    // This earlier item must disappear; the count of 2 below holds only if filling replaces the
    // content.
    combo.addItem(QStringLiteral("velho"));
    PreencheComplementos(combo, {{QStringLiteral("0"), QStringLiteral("0000-Não se Aplica")},
                                 {QStringLiteral("1001"), QStringLiteral("1001-Ensino")}});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("1001-Ensino"));
    EXPECT_EQ(combo.itemData(1).toString(), QStringLiteral("1001"));
}

TEST(OpcoesPCASP, TicksGoToTheListAndComeBack)
{
    QListWidget lista;
    ListaMarcavel categorias;
    categorias.itens = QStringList{QStringLiteral("COVID-19"), QStringLiteral("Emendas")};
    // The flags run parallel to itens, so index 1 belongs to "Emendas".
    categorias.marcados = {false, false};
    PreencheCategorias(lista, categorias);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(0)->checkState(), Qt::Unchecked);
    lista.item(1)->setCheckState(Qt::Checked);
    const ListaMarcavel lidas = CategoriasMarcadas(lista);
    EXPECT_EQ(lidas.itens, categorias.itens);
    EXPECT_EQ(lidas.marcados, (QList<bool>{false, true}));
}

} // namespace
} // namespace velta
