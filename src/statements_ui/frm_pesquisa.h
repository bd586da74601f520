#pragma once

#include "platform/widgets/form.h"
#include "statements/pesquisa_codigo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace velta {

class Tdm;
class TDBGrid;

// The generic code search over a table its opener names (TABELA, CAMPO,
// MostraCampos, Filtro and the command of query1); the opener reads the
// chosen row of query1 after an OK result. For the funding-source tables
// only the rows their rules accept may be confirmed.
class Tfrmpesquisa : public TForm
{
    Q_OBJECT
public:
    explicit Tfrmpesquisa(Tdm& dm, QWidget* parent = nullptr);

    TPesquisaCodigo& dados() { return m_dados; }
    ConjuntoDm& query1;
    QString& TABELA;
    QString& CAMPO;
    QString& MostraCampos;
    QString& Filtro;

    QLabel* PnTitulo;
    QLineEdit* editCodigo;
    QLineEdit* editNome;
    QCheckBox* CkValidos;
    QPushButton* btnPesquisar;
    TDBGrid* Grade;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void Pesquisar();

    // Whether the validity column of the query is set up.
    bool campoVirtualConfigurado() const { return m_dados.CampoVirtualConfigurado(); }
    // Whether "&Confirmar" follows the current row's validity.
    bool aposRolagemLigado() const { return m_dados.CampoVirtualConfigurado(); }
    // The code tables whose codes the search validates.
    const QStringList& tabelasValidadas() const { return TPesquisaCodigo::TabelasComValidacao(); }

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualizaConfirmar();
    void escondeValido();
    TPesquisaCodigo m_dados;
};

// The one made at start-up.
extern QPointer<Tfrmpesquisa> frmpesquisa;

} // namespace velta
