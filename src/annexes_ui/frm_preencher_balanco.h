#pragma once

#include "platform/widgets/form.h"

#include <memory>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velta {

class Tdm;
class TdmPreencherBalanco;
class TEvDateEdit;

// "Preencher Planilha ANEXO DO BALANÇO I - 6 - 2021": the user points at
// the court's workbook, picks the entity and the payment period, and the
// filled copy opens in the desktop's spreadsheet program. Showing it
// restores the last template of parVELTA.ini [TIRVO] PATHXML; closing it
// stores the path there.
class TFrmPreencherBalanco : public TForm
{
    Q_OBJECT
public:
    explicit TFrmPreencherBalanco(QWidget* parent = nullptr);
    ~TFrmPreencherBalanco() override;

    // The exercise year; kept, not used further.
    int mexer = 0;
    void Setmexer(int ano) { mexer = ano; }
    // The accounting database the fill reads; the screen does nothing
    // without it.
    void defineDm(Tdm& dm) { m_dm = &dm; }

    QLineEdit* EdtLocalSiconfi = nullptr;
    QToolButton* spArquivo = nullptr;
    QComboBox* ComboPER = nullptr;
    TEvDateEdit* DtIni = nullptr;
    TEvDateEdit* DtFim = nullptr;
    QPushButton* btnPreencher = nullptr;
    QPushButton* btnFechar = nullptr;

    // The template workbook read at the last show ([TIRVO] PATHXML).
    const QString& caminhoModelo() const { return m_caminhoModelo; }
    // The filled copy of the last fill.
    const QString& arquivoPreenchido() const { return m_preenchido; }

    static QString arquivoIni();
    static QString arquivoIniSuite();

    // The commands, also for tests.
    void Verifica();
    void Procura(const QString& arquivo);
    void Preenche();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void falha(const QString& erro);

    Tdm* m_dm = nullptr;
    std::unique_ptr<TdmPreencherBalanco> m_modulo;
    QString m_caminhoModelo;
    QString m_preenchido;
};

extern QPointer<TFrmPreencherBalanco> FrmPreencherBalanco;

} // namespace velta
