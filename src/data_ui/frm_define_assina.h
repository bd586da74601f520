#pragma once

#include "data/assinatura.h"
#include "platform/widgets/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace velta {

class TRzBitBtn;
class Tdm;

// The editor of the report signatures: per entity (and, for a client of
// Zodevor, per budget unit) the left, centre and right blocks, each a name,
// a position and a CPF with a switch that says whether it prints, filled by
// hand or from the entity register ("Redefinir para:"). The document and
// its rules are the data side's (TDefineAssinaturas); this window shows
// them and hands over what the user typed.
class TFDefineAssina : public TForm
{
    Q_OBJECT
public:
    explicit TFDefineAssina(Tdm& dm, QWidget* parent = nullptr);
    ~TFDefineAssina() override;

    TDefineAssinaturas& dados() { return m_dados; }

    QComboBox* cboEmp;
    QCheckBox* checkUnidade;
    QFrame* panelUnidade;
    QComboBox* cboUnidade;
    struct Bloco
    {
        QCheckBox* check;
        QComboBox* comboTipo;
        QLineEdit* edtNome;
        QLineEdit* edtCargo;
        QLineEdit* edtCpf;
    };
    std::array<Bloco, 3> blocos;
    Bloco& bloco(LadoAssinatura lado) { return blocos[std::size_t(lado)]; }
    TRzBitBtn* BtnConfirma;
    TRzBitBtn* RzBitBtn3;

    void FormShow();
    void cboEmpChange();
    void cboUnidadeChange();
    void checkUnidadeClick();
    void ComboTipoChange(LadoAssinatura lado);
    void BtnConfirmaClick();
    void RzBitBtn3Click() { close(); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostraBloco(LadoAssinatura lado, bool comTipo);
    void mostraBlocos();
    void leBlocos();
    void mostraUnidades();

    TDefineAssinaturas m_dados;
    bool m_mostrando = false;
};

} // namespace velta
