#include "platform/widgets/ligacao_campo.h"

#include "platform/dataset/field.h"

namespace velta {

FieldDataLink::~FieldDataLink()
{
    if (m_ds)
        m_ds->removeObserver(this);
}

void FieldDataLink::setDataSet(ClientDataSet* dataSet)
{
    if (dataSet == m_ds)
        return;
    if (m_ds)
        m_ds->removeObserver(this);
    m_ds = dataSet;
    if (m_ds)
        m_ds->addObserver(this);
    edicaoMudou();
    dadosMudaram();
}

void FieldDataLink::setFieldName(const QString& nome)
{
    m_fieldName = nome;
    edicaoMudou();
    dadosMudaram();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    edicaoMudou();
}

Field* FieldDataLink::field() const
{
    if (!m_ds || !m_ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return m_ds->findField(m_fieldName);
}

bool FieldDataLink::podeModificar() const
{
    const Field* f = field();
    return f && !m_readOnly && !f->readOnly() && !f->isCalculated();
}

bool FieldDataLink::editing() const
{
    return podeModificar() &&
           (m_ds->state() == DataSetState::Edit || m_ds->state() == DataSetState::Insert);
}

bool FieldDataLink::edit()
{
    if (m_autoEdit && podeModificar() && m_ds->state() == DataSetState::Browse)
        m_ds->edit();
    return editing();
}

void FieldDataLink::reset()
{
    dadosMudaram();
}

void FieldDataLink::updateRecord()
{
    if (!m_modified)
        return;
    if (onUpdateData)
        onUpdateData();
    m_modified = false;
}

void FieldDataLink::dadosMudaram()
{
    m_modified = false;
    if (onDataChange)
        onDataChange();
}

void FieldDataLink::edicaoMudou()
{
    const bool editando = editing();
    if (editando == m_editando)
        return;
    m_editando = editando;
    if (onEditingChange)
        onEditingChange();
}

void FieldDataLink::dataSetChanged(ClientDataSet& dataSet, DataSetChange change, int)
{
    switch (change) {
    case DataSetChange::UpdateRecord:
        updateRecord();
        return;
    case DataSetChange::StateChanged:
        edicaoMudou();
        // A new record and a cancelled edit show other values; entering edit
        // keeps the record.
        if (dataSet.state() != DataSetState::Edit)
            dadosMudaram();
        return;
    case DataSetChange::Reset:
    case DataSetChange::RecordChanged:
    case DataSetChange::Scrolled:
        edicaoMudou();
        dadosMudaram();
        return;
    }
}

void FieldDataLink::fieldChanged(ClientDataSet&, int campo)
{
    const Field* f = field();
    if (f && f->index() == campo)
        dadosMudaram();
}

void FieldDataLink::dataSetDestroyed(ClientDataSet&)
{
    m_ds = nullptr;
    edicaoMudou();
    dadosMudaram();
}

} // namespace velta
