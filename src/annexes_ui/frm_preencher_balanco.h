#pragma once

#include "platform/widgets/form.h"

#include <QPointer>
#include <QString>

namespace velta {

// The fill screen of the balance annex I-6 (restos a pagar of earlier
// exercises paid in the year). Made once at start-up; its caller sets the
// exercise year before showing it; showing it reads the template workbook
// of parVELTA.ini. Closing it does not free it.
class TFrmPreencherBalanco : public TForm
{
    Q_OBJECT
public:
    explicit TFrmPreencherBalanco(QWidget* parent = nullptr);

    // The exercise year.
    int mexer = 0;

    // The template workbook read at the last show ([TIRVO] PATHXML).
    const QString& caminhoModelo() const { return m_caminhoModelo; }

    static QString arquivoIni();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QString m_caminhoModelo;
};

// The lookup of budget units (power, organ, unit), made at start-up.
class TFrmLocalizadespesa : public TForm
{
    Q_OBJECT
public:
    explicit TFrmLocalizadespesa(QWidget* parent = nullptr);
};

extern QPointer<TFrmPreencherBalanco> FrmPreencherBalanco;
extern QPointer<TFrmLocalizadespesa> FrmLocalizadespesa;

} // namespace velta
