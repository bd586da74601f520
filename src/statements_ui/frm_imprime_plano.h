#pragma once

#include "platform/widgets/form.h"
#include "statements/imprime_plano.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace velta {

class Tdm;

// "Imprime Plano de Contas...": the chart print's class and code filter.
class TFrmimprimeplano : public TForm
{
    Q_OBJECT
public:
    explicit TFrmimprimeplano(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmimprimeplano() override;

    QComboBox* ComboPlano;
    QLineEdit* editcodigo;
    QCheckBox* chValor;
    QPushButton* btnLogImp;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancel;
    // A PDF file to print to instead of the preview (tests, tools).
    QString ArquivoSaida;

    void Imprimir();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Tdm& m_dm;
};

} // namespace velta
