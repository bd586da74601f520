#include "controls/texto_data.h"

#include <QStringList>

namespace velta {

namespace {

// Two digits per month, January first.
constexpr char16_t kDiasMes[] = u"312831303130313130313031";

QString doisDigitos(const QString& parte)
{
    return (QStringLiteral("00") + parte).right(2);
}

int valorDe(QStringView parte)
{
    QString semBrancos = parte.toString();
    semBrancos.remove(u' ');
    bool ok = false;
    const int valor = semBrancos.toInt(&ok);
    return ok ? valor : 0;
}

} // namespace

int DiasDoMes(int mes, int ano)
{
    if (mes < 1 || mes > 12)
        return 0;
    const int dias = QStringView(kDiasMes).mid((mes - 1) * 2, 2).toInt();
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : dias;
}

PartesData SplitDateText(QStringView texto, const QDate& hoje)
{
    PartesData p;
    p.dia = valorDe(texto.mid(0, 2));
    p.mes = valorDe(texto.mid(3, 2));
    p.ano = valorDe(texto.mid(6, 4));
    if (texto.size() == 8)
        p.ano += (hoje.year() / 100) * 100;
    return p;
}

bool IsZeroDateText(QStringView texto)
{
    for (QChar c : texto)
        if (c >= u'1' && c <= u'9')
            return false;
    return true;
}

QDate RegrasData::Hoje() const
{
    return hoje.isValid() ? hoje : QDate::currentDate();
}

QString RegrasData::DisplayFormat() const
{
    return QStringLiteral("dd") + separador + QStringLiteral("mm") + separador +
           (century ? QStringLiteral("yyyy") : QStringLiteral("yy"));
}

QString RegrasData::EditMask(QChar baseChar) const
{
    return QStringLiteral("!99") + separador + QStringLiteral("99") + separador +
           (century ? QStringLiteral("9999") : QStringLiteral("99")) + QStringLiteral(";1;") +
           baseChar;
}

QString RegrasData::EmptyText() const
{
    return QStringLiteral("00") + separador + QStringLiteral("00") + separador +
           (century ? QStringLiteral("0000") : QStringLiteral("00"));
}

QString RegrasData::MascaraQt(QChar baseChar) const
{
    // Qt's "0" is the optional digit; a backslash keeps a separator that
    // would be a mask letter literal.
    const QString sep = QString(u'\\') + separador;
    return QStringLiteral("00") + sep + QStringLiteral("00") + sep +
           (century ? QStringLiteral("0000") : QStringLiteral("00")) + u';' + baseChar;
}

QString RegrasData::FormataData(const QDate& data) const
{
    if (!data.isValid())
        return EmptyText();
    const QString sep = u'\'' + QString(separador) + u'\'';
    return data.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep +
                         (century ? QStringLiteral("yyyy") : QStringLiteral("yy")));
}

QString RegrasData::NormalizeDateText(QStringView texto) const
{
    QString limpo;
    for (QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            limpo += c;
        else if (c == separador)
            limpo += c;
    limpo += separador;
    limpo += separador;
    const QStringList partes = limpo.split(separador);
    const QString dia = doisDigitos(partes.value(0));
    const QString mes = doisDigitos(partes.value(1));
    QString ano = partes.value(2);
    if (ano.isEmpty()) {
        ano = QStringLiteral("0000");
    } else if (ano.size() < 4) {
        int base = Hoje().year();
        if (overCentury > 0 && ano.toInt() > overCentury && ano.size() <= 2)
            base -= 100;
        const QString baseTexto = QStringLiteral("%1").arg(base, 4, 10, QLatin1Char('0'));
        ano = baseTexto.left(4 - ano.size()) + ano;
    }
    return dia + separador + mes + separador + ano;
}

bool RegrasData::IsValidDateText(QStringView texto) const
{
    const PartesData p = SplitDateText(texto, Hoje());
    return p.dia >= 1 && p.mes >= 1 && p.mes <= 12 && p.dia <= DiasDoMes(p.mes, p.ano) &&
           p.ano != 0;
}

QDate RegrasData::TextToDate(QStringView texto) const
{
    if (IsZeroDateText(texto) || !IsValidDateText(texto))
        return {};
    const PartesData p = SplitDateText(texto, Hoje());
    return QDate(p.ano, p.mes, p.dia);
}

QString RegrasData::CompleteDateText(QStringView texto) const
{
    const QDate hojeData = Hoje();
    PartesData p = SplitDateText(texto, hojeData);
    if (p.ano == 0)
        p.ano = hojeData.year();
    if (p.mes == 0)
        p.mes = hojeData.month();
    else if (p.mes > 12)
        p.mes = 12;
    if (p.dia == 0)
        p.dia = hojeData.day();
    p.dia = qMin(p.dia, DiasDoMes(p.mes, p.ano));
    return FormataData(QDate(p.ano, p.mes, p.dia));
}

} // namespace velta
