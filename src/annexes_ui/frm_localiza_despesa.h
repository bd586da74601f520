#pragma once

#include "annexes/localiza_despesa.h"
#include "platform/widgets/form.h"

#include <optional>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace velta {

class Tdm;
class TDBGrid;

// "   LOCALIZAR...": the lookup of powers, organs and budget units. The
// opener creates it, sets the level (Tag), the code mask and any
// restriction through dados() (dados().PreparaCampo for a record's field),
// shows it modally and, after an OK result, reads the chosen row's field of
// cdsLocaliza. Typing in the code edit searches by code (the mask's blanks
// stand for any character), typing in the name edit by words of the name
// (";word" for each further word); Enter goes to the grid, where a double
// click or Enter confirms.
class TFrmLocalizadespesa : public TForm
{
    Q_OBJECT
public:
    explicit TFrmLocalizadespesa(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmLocalizadespesa() override;

    TLocalizaDespesa& dados() { return m_dados; }
    ConjuntoDm& cdsLocaliza;
    int& Tag;

    QLineEdit* editcodigo;
    QLineEdit* Editnome;
    TDBGrid* gridpesquisa;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    QToolButton* BtnPrimeiro;
    QToolButton* BtnAnterior;
    QToolButton* BtnProximo;
    QToolButton* BtnUltimo;

    // The chosen row's field (empty without a row).
    QString Escolhido(const QString& campo) const;
    // The code as typed, each position of the mask not typed a blank.
    QString codigoDigitado() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void navega(void (ClientDataSet::*passo)());

    TLocalizaDespesa m_dados;
};

// The one made at start-up (never shown); every use makes its own.
extern QPointer<TFrmLocalizadespesa> FrmLocalizadespesa;

// The lookup for a record's PODER, ORGAO or UNIDADE, restricted to the
// record's power (and organ): the chosen row's field after "&Confirmar",
// nothing after "Cancela&r".
std::optional<QString> LocalizaUnidadeDespesa(Tdm& dm, QWidget* dono, const QString& campo,
                                              const QString& poder, const QString& orgao);

} // namespace velta
