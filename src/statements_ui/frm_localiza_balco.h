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

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Tdm& m_dm;
    TLocalizaBalco m_dados;
};

} // namespace velta
