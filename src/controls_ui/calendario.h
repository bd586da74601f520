#pragma once

#include <QDate>
#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QTableWidget;
class QToolButton;

namespace velta {

// The date edit that opened the calendar: where the calendar starts and
// where the chosen day goes.
class DonoCalendario
{
public:
    virtual ~DonoCalendario() = default;
    virtual QWidget& JanelaDono() = 0;
    // The edit's date, or the empty date.
    virtual QDate DataDono() const = 0;
    virtual bool AutoHideCalendar() const = 0;
    virtual void DataEscolhida(const QDate& data) = 0;
};

// The month calendar of the date edits: a borderless stay-on-top window of
// 179 by 131 pixels with the month and year on top, a horizontal up-down
// that steps the month (with Shift the year, with Ctrl ten years), a close
// button and a grid of six weeks from the Sunday on or before the first.
// A double click or Enter chooses the day; Esc or the close button leave
// without choosing.
class TFrmDateEdCal : public QDialog
{
    Q_OBJECT
public:
    // The one calendar of the program, made at its first use and kept.
    static TFrmDateEdCal& Instancia();

    // Shows the calendar under (or above) the edit and, for the modal
    // calendar, returns when it closes.
    void Abre(DonoCalendario& dono);
    // Places the calendar by the edit at screen position p of size
    // tamanhoEdit within the desktop area.
    static QPoint Posicao(QPoint p, QSize tamanhoEdit, QSize tamanhoCalendario, QSize desktop);

    QDate DataAtiva() const { return m_ativa; }
    void DefineDataAtiva(const QDate& data);
    // The up-down's arrows: +1 right, -1 left; with Shift years, with Ctrl
    // tens of years, otherwise months.
    void UpDownMonthClick(int passo, Qt::KeyboardModifiers modificadores);
    // The date kept with a cell of the grid (rows 0 to 5).
    QDate DataDaCelula(int linha, int coluna) const;
    void Escolhe();

    QFrame* PanBack;
    QFrame* PanMonth;
    QLabel* LblMonth;
    QWidget* UpDownMonth;
    QToolButton* BtnLeft;
    QToolButton* BtnRight;
    QToolButton* BtnClose;
    QTableWidget* StrGrid;

protected:
    explicit TFrmDateEdCal(bool modal);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void FillMonth();
    void StrGridClick();
    void pintaTitulo(bool ativo);

    bool m_modal;
    DonoCalendario* m_dono = nullptr;
    QDate m_ativa;
    QDate m_inicio;
    bool m_preenchendo = false;
    QPoint m_arrasto;
};

// The calendar of the data-aware date edits: the same window, shown without
// making it modal.
class TFrmDBDateEdCal : public TFrmDateEdCal
{
    Q_OBJECT
public:
    static TFrmDBDateEdCal& Instancia();

private:
    TFrmDBDateEdCal() : TFrmDateEdCal(false) {}
};

} // namespace velta
