/*
 * Moves complements and category ticks between the service's lists and the Qt widgets. Filling
 * replaces the widget's content, and reading back keeps the row order, because a category is known
 * only by its position.
 */
#include "pcasp_ui/opcoes_pcasp.h"

#include <QComboBox>
#include <QListWidget>

namespace velta {

void PreencheComplementos(QComboBox& combo, const QList<ComplementoFonte>& complementos)
{
    combo.clear();
    for (const ComplementoFonte& c : complementos)
        combo.addItem(c.descricao, c.codigo);
}

void PreencheCategorias(QListWidget& lista, const ListaMarcavel& categorias)
{
    lista.clear();
    for (qsizetype i = 0; i < categorias.itens.size(); ++i) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(categorias.itens[i], &lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A marks list shorter than the items leaves the rest unticked.
        const bool marcado = i < categorias.marcados.size() && categorias.marcados[i];
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
}

ListaMarcavel CategoriasMarcadas(const QListWidget& lista)
{
    ListaMarcavel categorias;
    for (int i = 0; i < lista.count(); ++i) {
        categorias.itens << lista.item(i)->text();
        categorias.marcados << (lista.item(i)->checkState() == Qt::Checked);
    }
    return categorias;
}

} // namespace velta
