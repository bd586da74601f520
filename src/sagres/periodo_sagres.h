#pragma once

#include <QDate>
#include <QString>

namespace velta {

// The period of one run, made once from the month code of the month list
// and the exercise year: 1 to 12 are the months, 13 and 14 the two closing
// deliveries of December, whose period is the last day of the year. Every
// check and writer reads the month from here; none takes it back out of a
// text.
class PeriodoSagres
{
public:
    // No month chosen yet: code 0, no dates.
    PeriodoSagres() = default;
    // The month code (1 to 14) of the exercise year; the caller has checked
    // the range.
    static PeriodoSagres DoMes(int mes, int ano);

    // The month code, 1 to 14 (0 before a month is chosen).
    int mes() const { return m_mes; }
    int ano() const { return m_ano; }
    // 13 and 14, the closing deliveries.
    bool encerramento() const { return m_mes >= 13; }
    // The opening month: the budget law, the opening balances and every
    // register are sent whole; other months send what changed in them.
    bool janeiro() const { return m_mes == 1; }

    // Whether an entry of that type code (CONDIA_TCE.IE) belongs to the
    // month's file: the closing entries (32 and 33) to 13, the entries of
    // the result's closing (34) to 14, every other type to the months.
    bool tipoDeLancamentoDoMes(qint64 ie) const
    {
        if (m_mes == 13)
            return ie == 32 || ie == 33;
        if (m_mes == 14)
            return ie == 34;
        return ie < 32;
    }

    QDate DtIni() const { return m_inicio; }
    QDate DtFim() const { return m_fim; }
    // The calendar month of the dates, 1 to 12 (12 for 13 and 14), and the
    // same in two digits.
    int mesCalendario() const { return m_inicio.isValid() ? m_inicio.month() : 0; }
    QString Mes() const;
    // The dates as SQL literals, '01.03.2023'.
    QString sDtIni() const;
    QString sDtFim() const;
    // The month code as the header and the run's folder write it: "01" to
    // "14".
    QString mesReferencia() const;
    // The last day of the period as the header writes it, two digits.
    QString diaFinal() const;
    // The send reference of the monthly staging, "MM.yyyy" of the last day.
    QString referenciaEnvio() const;
    // The January of the same exercise (the opening staging).
    PeriodoSagres janeiroDoExercicio() const { return DoMes(1, m_ano); }
    // The whole calendar month of the last day: the period of the monthly
    // staging, December for 13 and 14.
    PeriodoSagres mesDeEnvio() const { return DoMes(mesCalendario(), m_ano); }

private:
    int m_mes = 0;
    int m_ano = 0;
    QDate m_inicio;
    QDate m_fim;
};

} // namespace velta
