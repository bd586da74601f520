#pragma once

#include "platform/widgets/form.h"
#include "registers/acerto_referencia.h"
#include "registers_ui/apoio_relacoes.h"

#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;

// "Acerta Informações Gerais para Importação": the send reference of one
// program, action, budget unit or budget ficha.
class TfrmAcerto : public ComModulo<TAcertoReferencia>, public TForm
{
public:
    explicit TfrmAcerto(Tdm& dm, QWidget* parent = nullptr);

    // Per group, in the order of TAcertoReferencia::Grupo.
    QLineEdit* edCodigo[4];
    ComboItens* cboReferencia[4];
    QPushButton* btnExecutar[4];
    QPushButton* btnPesquisa[4];
    QPushButton* btnVoltar;

    // The lookup of a group: the query dialog; its choice goes into the
    // group's code edit, which gets the focus in every case.
    void Pesquisa(TAcertoReferencia::Grupo grupo);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Tdm& m_dm;
};

} // namespace velta
