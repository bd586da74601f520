#pragma once

#include "platform/widgets/form.h"
#include "statements/localiza_balco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velta {

class Tdm;
class TDBGrid;
class TEvDateEdit;

// The account lookup: the court chart narrowed by code, title words,
// system, indicator, detail and the user's own accounts, each account with
// its balance. The opener reads BALCO of Query1 after an OK result.
class Tfrmlocalizabalco : public TForm
{
    Q_OBJECT
public:
    explicit Tfrmlocalizabalco(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmlocalizabalco() override;

    TLocalizaBalco& dados() { return m_dados; }
    ClientDataSet& Query1;

    QLineEdit* editcodigo;
    QLineEdit* Editnome;
    QCheckBox* chusuario;
    QComboBox* cbsistema;
    QComboBox* dbcorrente;
    QLineEdit* editempresa;
    QComboBox* ISF;
    // The date of the balances (the postings up to it; empty: all). Hidden
    // unless an opener shows it; an opener may also set it before showing.
    TEvDateEdit* EVDATA;
    QPushButton* btnProcurar;
    TDBGrid* Grade;
    QPlainTextEdit* Funcao;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnNovo;

    void Procurar();
    // Leaving the entity field: an unknown entity opens the entity lookup;
    // then the balances of the entity (all entities when empty).
    void SaiEntidade();
    // The balances again, of the entity and up to the date the fields hold.
    void RecalculaSaldos();

protected:
    void showEvent(QShowEvent* evento) override;
    // Every time the window becomes active the chart is read again.
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ativa();
    std::optional<int> entidadeDoCampo() const;
    Tdm& m_dm;
    bool m_lidaAoExibir = false;
    TLocalizaBalco m_dados;
};

} // namespace velta
