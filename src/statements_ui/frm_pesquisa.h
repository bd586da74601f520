#pragma once

#include "platform/widgets/form.h"

#include <QPointer>
#include <QStringList>

namespace velta {

// The generic code and name search of the chart of accounts and of the
// funding-source catalogues. Made once at start-up and shown only by its
// users; creating it prepares the list of code tables whose codes it
// validates. The search itself comes with the trial-balance screens.
class Tfrmpesquisa : public TForm
{
    Q_OBJECT
public:
    explicit Tfrmpesquisa(QWidget* parent = nullptr);

    // Whether a virtual field of the query has been configured.
    bool campoVirtualConfigurado() const { return m_campoVirtualConfigurado; }
    // Whether the query's after-scroll handler is attached.
    bool aposRolagemLigado() const { return m_aposRolagemLigado; }
    // The code tables whose codes the search validates.
    const QStringList& tabelasValidadas() const { return m_tabelasValidadas; }

private:
    bool m_campoVirtualConfigurado = true;
    bool m_aposRolagemLigado = true;
    QStringList m_tabelasValidadas;
};

// The one made at start-up.
extern QPointer<Tfrmpesquisa> frmpesquisa;

} // namespace velta
