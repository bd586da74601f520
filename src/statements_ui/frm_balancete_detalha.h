#pragma once

#include "platform/widgets/form.h"
#include "statements/balancete_detalha.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace velta {

class Tdm;
class TDBGrid;

// "Detalhar Conta no balancete": the accounts available for detailing on
// the left, those the trial-balance print details on the right, and the
// moves between them, stored at once.
class TFrmBalanceteDetalha : public TForm
{
    Q_OBJECT
public:
    explicit TFrmBalanceteDetalha(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmBalanceteDetalha() override;
    TBalanceteDetalha& dados() { return m_dados; }

    QLineEdit* EdConta1;
    QLineEdit* EdNome1;
    QComboBox* ComboBox1;
    QLineEdit* EdConta2;
    QLineEdit* EdNome2;
    QComboBox* ComboBox2;
    TDBGrid* Grade1;
    TDBGrid* Grade2;
    QPushButton* SpeedButton1; // >>
    QPushButton* SpeedButton4; // >
    QPushButton* SpeedButton3; // <
    QPushButton* SpeedButton2; // <<
    QPushButton* btncancel;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void filtra();
    TBalanceteDetalha m_dados;
};

} // namespace velta
