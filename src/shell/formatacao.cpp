/*
 * Produces the text forms of amounts, codes and dates from small shared steps. The code formatters
 * clean through codigoLimpo and LimpaTexto and then pad with ZerosEsquerda. Rounding a double goes
 * through the text of FormataValor, so the number and its printed form agree. The date routines
 * meet in the serial day number, whose validity DataValida(double) decides for the QDateTime
 * overload and for the XML form of a serial.
 */
#include "shell/formatacao.h"

#include "shell/erros.h"
#include "shell/texto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <QtGlobal>

namespace velta {

QString vExercicio;

namespace {

const QDate kDiaZero(1899, 12, 30);
constexpr double kPrimeiroDia = -693593.0;   // 01/01/0001
constexpr double kAposUltimoDia = 2958466.0; // 01/01/10000
constexpr qint64 kMsPorDia = 86400000;

QString semCaracteres(QString texto, QStringView removidos)
{
    // Compared one by one: QStringView::contains(QChar) searches a text of
    // one character, a cost for every character of the text.
    texto.removeIf([&](QChar c) {
        return std::find(removidos.begin(), removidos.end(), c) != removidos.end();
    });
    return texto;
}

int casasValidas(int casas)
{
    return qBound(0, casas, 18);
}

// The cleaning that FormataCodigo and FormataCodigoDecimal share.
QString codigoLimpo(const QString& codigo)
{
    // LimpaTexto turns slashes into blanks and drops hyphens, so the blanks must be removed after
    // it: "01.02/03-4" becomes "0102 034" and then "0102034".
    QString t = LimpaTexto(semCaracteres(codigo, u"."));
    return semCaracteres(Apara(t), u" ");
}

} // namespace

QString NaturezaSaldo(const QString&, const QString&, Currency valor)
{
    if (valor.isZero())
        return QStringLiteral("0");
    return valor.isNegative() ? QStringLiteral("2") : QStringLiteral("1");
}

QString CompletaZeros(const QString& texto, int largura)
{
    if (largura <= 0)
        return QString();
    if (texto.size() >= largura)
        return texto.left(largura);
    return QString(largura - texto.size(), u'0') + texto;
}

QString ZerosEsquerda(const QString& texto, int largura)
{
    return CompletaZeros(texto, largura);
}

QString EspacosDireita(int largura, const QString& texto)
{
    if (largura <= 0)
        return QString();
    if (texto.size() >= largura)
        return texto.left(largura);
    return texto + QString(largura - texto.size(), u' ');
}

QString CopiaTexto(const QString& texto)
{
    return texto;
}

int UltimoDiaMes(int mes, int ano)
{
    if (mes >= 12)
        return 31;
    // Stepping back one day from the first of the next month takes care of leap years: February
    // 2024 gives 29. December is answered earlier because month 13 would not be a valid date.
    const QDate primeiroSeguinte(ano, mes + 1, 1);
    if (!primeiroSeguinte.isValid())
        throw Erro(QStringLiteral("Data inválida: mês %1 de %2").arg(mes).arg(ano));
    return primeiroSeguinte.addDays(-1).day();
}

QString FormataValor(int casas, Currency valor)
{
    return valor.toString(casasValidas(casas), u',');
}

QString FormataValor(int casas, double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    casas = casasValidas(casas);

    // 18 significant digits of the magnitude, correctly rounded.
    char buf[40];
    // The buffer holds one digit, the decimal mark, 17 digits and the exponent; the mark at buf[1]
    // is skipped. 2.675 yields the digits 267499999999999982 and exponent 0.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(valor));
    QByteArray digitos;
    digitos += buf[0];
    digitos += QByteArray(buf + 2, 17);
    const int expoente = std::atoi(std::strchr(buf, 'e') + 1);

    // Keep the digits down to the last decimal place; round the rest away.
    const int mantidos = expoente + 1 + casas;
    QByteArray n;
    if (mantidos >= digitos.size()) {
        n = digitos + QByteArray(mantidos - digitos.size(), '0');
    } else if (mantidos >= 0) {
        n = digitos.left(mantidos);
        if (digitos[mantidos] >= '5') {
            // The carry runs left through the nines and may add a digit: 99.75 with no decimals
            // keeps "99", sees 7 and becomes "100".
            int i = n.size() - 1;
            while (i >= 0 && n[i] == '9')
                n[i--] = '0';
            if (i >= 0)
                ++n[i];
            else
                n.prepend('1');
        }
    }
    while (n.size() > 1 && n[0] == '0')
        n.remove(0, 1);
    const bool zero = n.isEmpty() || n == "0";
    // Guarantees a digit before the comma: 0.05 with 2 decimals leaves "5", padded to "005" and
    // written "0,05".
    if (n.size() < casas + 1)
        n.prepend(QByteArray(casas + 1 - n.size(), '0'));
    QString texto = QString::fromLatin1(n);
    if (casas > 0)
        texto.insert(texto.size() - casas, u',');
    if (valor < 0 && !zero)
        texto.prepend(u'-');
    return texto;
}

Currency ArredondaValor(int casas, Currency valor)
{
    return valor.rounded(casasValidas(casas));
}

double ArredondaValor(int casas, double valor)
{
    QString texto = FormataValor(casas, valor);
    texto.replace(u',', u'.');
    bool ok = false;
    const double lido = texto.toDouble(&ok);
    return ok ? lido : valor;
}

QString SomenteNumeros(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

QString RemoveAcentos(const QString& texto)
{
    struct Grupo
    {
        const char16_t* letras;
        char16_t base;
    };
    static const Grupo grupos[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'},  {u"ÉÊÈË", u'E'},
        {u"íîìï", u'i'},   {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'}, {u"ÓÔÕÒÖ", u'O'},
        {u"úûùü", u'u'},   {u"ÚÛÙÜ", u'U'},   {u"ç", u'c'},     {u"Ç", u'C'},
        {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},    {u"Ý", u'Y'},
    };
    QString r = texto;
    for (QChar& c : r) {
        // All the letters in the groups lie at 0xC0 or above, so plain text skips the search.
        // Accented letters outside the groups stay as they are.
        if (c.unicode() < 0xC0)
            continue;
        for (const Grupo& g : grupos) {
            if (QStringView(g.letras).contains(c)) {
                c = QChar(g.base);
                break;
            }
        }
    }
    return r;
}

QString RemoveQuebraLinha(const QString& texto)
{
    return semCaracteres(texto, u"\r\n");
}

QString LimpaTexto(const QString& texto)
{
    QString t = texto;
    // Replacing comes before trimming, so a quote at either end leaves no blank behind. Accents go
    // before the upper-casing, which covers only a to z: "D'Água" becomes "D AGUA".
    for (QChar& c : t)
        if (c == u'\'' || c == u'"' || c == u'\\' || c == u'/' || c == u'\r')
            c = u' ';
    t = semCaracteres(t, u"-`\u00B4");
    return Apara(MaiusculasAZ(RemoveAcentos(t)));
}

QString FormataCodigo(const QString& codigo, int largura)
{
    return ZerosEsquerda(codigoLimpo(codigo), largura);
}

QString FormataCodigoDecimal(const QString& texto, int largura)
{
    QString t = codigoLimpo(texto);
    // Must follow codigoLimpo, which deletes every point: "1.234,56" becomes "1234,56" and only
    // then "1234.56".
    t.replace(u',', u'.');
    return ZerosEsquerda(semCaracteres(t, u"-"), largura);
}

QString FormataCodigoNumerico(const QString& codigo, int largura)
{
    QString digitos = SomenteNumeros(codigo);
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    // Passing through an integer drops the old zeros before new ones are added: "A-0012" at width
    // 6 gives "000012". A text without digits counts as 0.
    return FormataCodigo(QString::number(ConverteInteiro(digitos)), largura);
}

QDateTime DataDoSerial(double dias)
{
    const double dia = std::trunc(dias);
    // The fraction counts forward from midnight even for negative days: -1.25 is 29/12/1899 at
    // 06:00. A fraction that rounds up to a full day is held at the last millisecond, so the date
    // cannot move on.
    const qint64 ms = std::llround(std::fabs(dias - dia) * kMsPorDia);
    return QDateTime(kDiaZero.addDays(static_cast<qint64>(dia)), QTime(0, 0))
        .addMSecs(qMin(ms, kMsPorDia - 1));
}

double SerialDaData(const QDateTime& data)
{
    if (!data.isValid())
        return 0.0;
    const double dia = static_cast<double>(kDiaZero.daysTo(data.date()));
    const double fracao = data.time().msecsSinceStartOfDay() / static_cast<double>(kMsPorDia);
    // Mirrors DataDoSerial: before day 0 the time is subtracted, so 29/12/1899 at 06:00 gives
    // -1.25 again.
    return dia < 0 ? dia - fracao : dia + fracao;
}

QString FormataDataXML(const QDate& data)
{
    const QDate d = data.isValid() ? data : kDiaZero;
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString FormataDataXML(const QDateTime& data)
{
    return FormataDataXML(data.date());
}

QString FormataDataXML(double dias)
{
    return FormataDataXML(DataValida(dias) ? DataDoSerial(dias).date() : kDiaZero);
}

bool DataValida(const QDate& data)
{
    // A QDate has no time, so 30/12/1899 is always empty here; the QDateTime overload goes through
    // the serial and accepts that day with a time past midnight.
    return data.isValid() && data != kDiaZero && data.year() >= 1 && data.year() <= 9999;
}

bool DataValida(const QDateTime& data)
{
    return data.isValid() && DataValida(SerialDaData(data));
}

bool DataValida(double dias)
{
    // A NaN fails the range comparisons and so counts as invalid.
    return dias != 0.0 && dias >= kPrimeiroDia && dias < kAposUltimoDia;
}

bool DataVazia(const QString& texto)
{
    static const QStringList vazias = {
        QStringLiteral("30.12.1899"), QStringLiteral("12.30.1899"), QStringLiteral("30/12/1899"),
        QStringLiteral("12/30/1899"), QStringLiteral("30121899"),   QStringLiteral("12301899"),
        QStringLiteral("/  /"),
    };
    // Trimming first reduces the blank mask "  /  /    " to "/  /", the form kept in the list.
    const QString t = Apara(texto);
    return t.isEmpty() || vazias.contains(t);
}

} // namespace velta
