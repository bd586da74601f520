#pragma once

#include "platform/widgets/form.h"

#include <memory>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace velta {

class Tdm;
class TDMAnexoVA;

// "Anexos Educacao MDE para os Relatórios": the user picks a month and an
// education annex, sees its rows (computed, or stored when the month was
// saved and the user asks to see them), types the MDE amounts, saves the
// month and prints it.
class TFrmAnexoVA : public TForm
{
    Q_OBJECT
public:
    explicit TFrmAnexoVA(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmAnexoVA() override;

    // The menu's entity ("00": consolidated).
    QString entidade = QStringLiteral("00");

    QComboBox* CbMes = nullptr;
    QComboBox* CbAnexo = nullptr;
    QTableWidget* grade = nullptr;
    QPushButton* btnAssinaturas = nullptr;
    QPushButton* btnDefinicoes = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnImprimir = nullptr;

    TDMAnexoVA& modulo() { return *_DMAnexoVA; }

    void Escolheu();
    void Gravar();
    void Cancelar();
    void Imprimir();

private:
    void mostraLinhas();
    void habilita(bool linhas);
    QString mesTexto() const;

    Tdm& m_dm;
    std::unique_ptr<TDMAnexoVA> _DMAnexoVA;
};

} // namespace velta
