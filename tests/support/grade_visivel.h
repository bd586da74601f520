#pragma once

#include <algorithm>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QTableView>

namespace velta::test {

// What a user would not read whole in a grid as it stands: a column
// narrower than its title's text or (with valores) than a value of its rows
// in the cell's font, a column whose right edge lies beyond the visible area, a
// horizontal scroll bar. Empty when all is in sight.
inline QStringList ColunasForaDeVista(const QTableView& grade, bool valores = false)
{
    QStringList fora;
    const QHeaderView* titulos = grade.horizontalHeader();
    const QFontMetrics medida(titulos->font());
    const int visivel = grade.viewport()->width();
    for (int c = 0; c < titulos->count(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        const QString titulo =
            grade.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int largura = titulos->sectionSize(c);
        if (largura < medida.horizontalAdvance(titulo))
            fora << QStringLiteral("\"%1\" is %2 px wide, its title %3")
                        .arg(titulo)
                        .arg(largura)
                        .arg(medida.horizontalAdvance(titulo));
        for (int r = 0; valores && r < grade.model()->rowCount(); ++r) {
            const QModelIndex i = grade.model()->index(r, c);
            const QVariant fonte = i.data(Qt::FontRole);
            const QFontMetrics celula(fonte.isValid() ? fonte.value<QFont>() : grade.font());
            const QString valor = i.data().toString();
            if (largura < celula.horizontalAdvance(valor))
                fora << QStringLiteral("\"%1\" is %2 px wide, its value \"%3\" %4")
                            .arg(titulo)
                            .arg(largura)
                            .arg(valor)
                            .arg(celula.horizontalAdvance(valor));
        }
        const int direita = titulos->sectionViewportPosition(c) + largura;
        if (direita > visivel)
            fora << QStringLiteral("\"%1\" ends at %2, the grid shows %3")
                        .arg(titulo)
                        .arg(direita)
                        .arg(visivel);
    }
    if (grade.horizontalScrollBar()->maximum() > 0)
        fora << QStringLiteral("a horizontal scroll bar");
    return fora;
}

// The width a closed drop-down gives its text: the edit field of the style,
// short of the drop-down button the flat look draws over it.
inline int LarguraDoTextoDaLista(const QComboBox& c)
{
    QStyleOptionComboBox opcao;
    opcao.initFrom(&c);
    opcao.editable = false;
    opcao.frame = true;
    const QRect campo =
        c.style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, &c);
    const int botao =
        c.width() - 2 - c.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &c);
    return std::min(campo.right() + 1, botao) - campo.left();
}

} // namespace velta::test
