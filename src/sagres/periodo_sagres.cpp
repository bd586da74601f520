/*
 * Turns a month code and an exercise year into two dates and the texts made from them; a period
 * without a month gives empty texts.
 */
#include "sagres/periodo_sagres.h"

#include "shell/formatacao.h"

namespace velta {

namespace {

QString doisDigitos(int numero)
{
    return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

// In a Qt date format two single quotes stand for one literal quote, so the result is already
// quoted for SQL.
QString literal(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("''dd.MM.yyyy''")) : QString();
}

} // namespace

PeriodoSagres PeriodoSagres::DoMes(int mes, int ano)
{
    PeriodoSagres periodo;
    periodo.m_mes = mes;
    periodo.m_ano = ano;
    if (mes >= 13) {
        periodo.m_inicio = periodo.m_fim = QDate(ano, 12, 31);
    } else {
        periodo.m_inicio = QDate(ano, mes, 1);
        periodo.m_fim = QDate(ano, mes, UltimoDiaMes(mes, ano));
    }
    return periodo;
}

QString PeriodoSagres::Mes() const
{
    return m_inicio.isValid() ? doisDigitos(mesCalendario()) : QString();
}

QString PeriodoSagres::sDtIni() const
{
    return literal(m_inicio);
}

QString PeriodoSagres::sDtFim() const
{
    return literal(m_fim);
}

// Gives the code and not the calendar month: for code 13 this is "13" where Mes() gives "12".
QString PeriodoSagres::mesReferencia() const
{
    return m_mes > 0 ? doisDigitos(m_mes) : QString();
}

QString PeriodoSagres::diaFinal() const
{
    return m_fim.isValid() ? doisDigitos(m_fim.day()) : QString();
}

QString PeriodoSagres::referenciaEnvio() const
{
    return m_fim.toString(QStringLiteral("MM.yyyy"));
}

} // namespace velta
