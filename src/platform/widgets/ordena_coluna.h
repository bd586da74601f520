#pragma once

#include <QString>

class QAbstractItemModel;

namespace velta {

class ClientDataSet;

// The title-click sort of a grid: the first click on a column orders the
// dataset by that field ascending, the next click on the same column
// descending, and so on; a click on another column starts again ascending.
// The dataset keeps two local indexes of the field, "idx<F>Asc" and
// "idx<F>Dec", in place of any it had, and goes to its first record.
// Nothing happens to a dataset that is missing or not open.
void OrdenaPelaColuna(ClientDataSet* dataSet, const QString& campo);

// The same from a grid: the model must be a dataset's table model; the
// column's field is the one sorted.
void OrdenaPelaColuna(QAbstractItemModel* fonte, int coluna);

} // namespace velta
