#pragma once

#include "pcasp/pcasp_interface.h"

class QComboBox;
class QListWidget;

namespace velta {

// The complements of a source in a combo box: it shows the descriptions and
// keeps each code as the item's data.
void PreencheComplementos(QComboBox& combo, const QList<ComplementoFonte>& complementos);

// A check list of categories in a list widget, item i standing for
// category i, each ticked as the list says; and back, with the user's ticks.
void PreencheCategorias(QListWidget& lista, const ListaMarcavel& categorias);
ListaMarcavel CategoriasMarcadas(const QListWidget& lista);

} // namespace velta
