/*
 * Sorts a dataset by flipping between two local indexes of one field. The index the dataset
 * currently uses, judged by its field list and direction, decides what the next call selects, so
 * no sort state is kept here. The model overload turns a grid column into a field name and passes
 * it to the dataset overload, which builds the pair when needed and then selects one of the two by
 * name.
 */
#include "platform/widgets/ordena_coluna.h"

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/table_model.h"

#include <algorithm>

namespace velta {

namespace {

QString nomeAsc(const QString& campo)
{
    return QStringLiteral("idx") + campo + QStringLiteral("Asc");
}

QString nomeDec(const QString& campo)
{
    return QStringLiteral("idx") + campo + QStringLiteral("Dec");
}

void criaIndices(ClientDataSet& ds, const QString& campo)
{
    ds.clearIndexes();
    ds.addIndex(nomeAsc(campo), campo, false);
    ds.addIndex(nomeDec(campo), campo, true);
    ds.setIndexName(nomeAsc(campo));
}

bool somenteCampo(const QStringList& campos, const QString& campo)
{
    // An index on several fields counts as another order even when campo is its first field, so
    // the sort starts again ascending.
    return campos.size() == 1 && campos.front().compare(campo, Qt::CaseInsensitive) == 0;
}

const IndexDef* indiceEscolhido(const ClientDataSet& ds)
{
    if (ds.indexName().isEmpty())
        return nullptr;
    const auto& defs = ds.indexDefs();
    const auto it = std::find_if(defs.begin(), defs.end(), [&](const IndexDef& d) {
        return d.name.compare(ds.indexName(), Qt::CaseInsensitive) == 0;
    });
    return it == defs.end() ? nullptr : &*it;
}

bool existe(const ClientDataSet& ds, const QString& nome)
{
    const auto& defs = ds.indexDefs();
    return std::any_of(defs.begin(), defs.end(), [&](const IndexDef& d) {
        return d.name.compare(nome, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void OrdenaPelaColuna(ClientDataSet* dataSet, const QString& campo)
{
    if (!dataSet || !dataSet->active() || campo.isEmpty())
        return;
    ClientDataSet& ds = *dataSet;
    if (ds.indexDefs().empty()) {
        // Taken before criaIndices changes the index state: a dataset already ordered by this
        // field alone goes straight to descending.
        const bool jaPeloCampo = somenteCampo(IndexDef::splitFields(ds.indexFieldNames()), campo);
        criaIndices(ds, campo);
        if (jaPeloCampo)
            ds.setIndexName(nomeDec(campo));
    } else {
        const IndexDef* atual = indiceEscolhido(ds);
        if (!atual || !somenteCampo(atual->fields, campo)) {
            criaIndices(ds, campo);
        } else {
            // Copied out before criaIndices runs, because clearIndexes drops the definitions atual
            // points into.
            const bool paraDescendente = !atual->descending;
            // An index on the field under another name gives way to the
            // pair the sort keeps.
            if (!existe(ds, nomeAsc(campo)) || !existe(ds, nomeDec(campo)))
                criaIndices(ds, campo);
            ds.setIndexName(paraDescendente ? nomeDec(campo) : nomeAsc(campo));
        }
    }
    ds.first();
}

void OrdenaPelaColuna(QAbstractItemModel* fonte, int coluna)
{
    auto* modelo = qobject_cast<DataSetTableModel*>(fonte);
    if (!modelo || !modelo->dataSet())
        return;
    const int campo = modelo->fieldIndex(coluna);
    // A column without a field leaves the order as it is.
    if (campo < 0)
        return;
    ClientDataSet* ds = modelo->dataSet();
    OrdenaPelaColuna(ds, ds->field(campo).fieldName());
}

} // namespace velta
