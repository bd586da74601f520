/*
 * Small helpers that pad, cut, test and clean texts, build SQL conditions, and read the program's
 * version and whole files. The SQL builders pass values through LiteralSQL, while field names go
 * in unquoted. Apart from the substitution table, built once on first use, nothing is kept between
 * calls.
 */
#include "shell/utilitarios.h"

#include "platform/text/win1252.h"
#include "shell/erros.h"
#include "shell/texto.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace velta {

namespace {

const QHash<char16_t, char16_t>& trocasEspeciais()
{
    static const QHash<char16_t, char16_t> trocas = [] {
        QHash<char16_t, char16_t> t;
        // Pairs the two texts position by position and stops at the shorter; a character given
        // twice keeps its last replacement.
        auto par = [&t](QStringView de, QStringView para) {
            for (qsizetype i = 0; i < qMin(de.size(), para.size()); ++i)
                t.insert(de[i].unicode(), para[i].unicode());
        };
        par(u"*?!@", u"    ");
        par(u"\u2021", u"c");
        par(u"&", u"E");
        par(u"âêîôûãõáéíóúàèìòùç", u"aeiouaoaeiouaeiouc");
        par(u"ÀÂÊÔÛÃÕÁÉÍÓÚÀÈÌÒÙÇÜ", u"AAEOUAOAEIOUAEIOUCU");
        par(u"º°ª", u"ooa");
        par(u"äëïöüÄËÏÖÜ", u"aeiouAEIOU");
        par(u"#´`¨^~\"><§¢¬£³²¹'\f,", u"                   ");
        return t;
    }();
    return trocas;
}

} // namespace

QString TrocaEspacoPorSublinhado(const QString& texto)
{
    QString r = texto;
    r.replace(u' ', u'_');
    return r;
}

QString CompletaDireita(const QString& texto, const QString& preenchimento, int largura)
{
    if (texto.size() >= largura)
        return texto;
    return texto + preenchimento.repeated(largura - texto.size());
}

QString ZerosEsquerdaDigitos(const QString& texto, int largura)
{
    if (largura <= 0)
        return QString();
    // Width 5 turns "12-3" into "00123"; width 4 cuts "123456" to "3456".
    const QString digitos = SomenteNumeros(texto);
    const QString cheio =
        digitos.size() < largura ? QString(largura - digitos.size(), u'0') + digitos : digitos;
    return Direita(cheio, largura);
}

bool EhDigito(const QString& texto)
{
    // This is a substring test, so "12" passes and "13" doesn't. The empty text occurs in any
    // string and is ruled out first.
    return !texto.isEmpty() && QStringLiteral("0123456789").contains(texto);
}

QString Direita(const QString& texto, int quantidade)
{
    // QString::right gives the whole text for a negative count, so those are answered here.
    if (quantidade <= 0)
        return QString();
    return texto.size() <= quantidade ? texto : texto.right(quantidade);
}

QString RepeteCaractere(int quantidade, QChar caractere)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

bool TextoEmBranco(const QString& texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c == u' '; });
}

QString RetiraCaracteresEspeciais(const QString& texto)
{
    const auto& trocas = trocasEspeciais();
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t cp = texto[i].unicode();
        // A surrogate pair is read as one code point, so an emoji gives one blank instead of two.
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        // What the code page cannot hold becomes "?", which the table turns
        // into a blank.
        const char16_t c = win1252::byteOf(cp) < 0 ? u'?' : static_cast<char16_t>(cp);
        r += QChar(trocas.value(c, c));
    }
    return r;
}

bool DataVaziaOuZerada(const QString& texto)
{
    if (DataVazia(texto))
        return true;
    const QString t = Apara(texto);
    return t == u"00/00/0000" || t == u"00.00.0000" || t == u"00000000";
}

QString LiteralSQL(const QString& texto)
{
    QString r = texto;
    // D'Oeste becomes 'D''Oeste'.
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

QString FiltroPorPalavras(const QString& campo, const QString& texto)
{
    const QStringList palavras = texto.split(u';');
    QStringList condicoes;
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        const QString palavra = MaiusculasAZ(Apara(palavras[i]));
        // With field NOME, "casa;nova" gives (UPPER(NOME) LIKE 'CASA%') AND (UPPER(NOME) LIKE
        // '%NOVA%'). An empty text leaves just %, which matches whatever isn't NULL.
        const QString padrao = (i == 0 ? QString() : QStringLiteral("%")) + palavra + u'%';
        // The two-argument arg fills both places in one pass, so a typed %1 isn't replaced in
        // turn.
        condicoes += QStringLiteral(" (UPPER(%1) LIKE %2)").arg(campo, LiteralSQL(padrao));
    }
    return condicoes.join(QStringLiteral(" AND"));
}

QString FiltroItensMarcados(const QStringList& itensMarcados, const QString& campo)
{
    if (itensMarcados.isEmpty())
        return QString();
    QStringList condicoes;
    // Items A and empty on field F give (F = 'A' OR F IS NULL); the parentheses let the caller
    // join it to other conditions with AND.
    for (const QString& item : itensMarcados)
        condicoes += item.isEmpty() ? campo + QStringLiteral(" IS NULL")
                                    : campo + QStringLiteral(" = ") + LiteralSQL(item);
    return u'(' + condicoes.join(QStringLiteral(" OR ")) + u')';
}

QString VersaoExe()
{
    const QString versao = QCoreApplication::applicationVersion().trimmed();
    if (versao.isEmpty())
        return QString();
    QStringList partes = versao.split(u'.');
    if (partes.size() > 4)
        return QString();
    for (const QString& p : partes) {
        bool ok = false;
        const uint n = p.toUInt(&ok);
        if (!ok || n > 0xFFFF)
            return QString();
    }
    while (partes.size() < 4)
        partes += QStringLiteral("0");
    return partes.join(u'.');
}

QByteArray LeArquivo(const QString& arquivo)
{
    // Opened without text translation, so line endings arrive as stored; f closes itself when the
    // function ends, also on the throw.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivo +
                   QStringLiteral(": ") + f.errorString());
    return f.readAll();
}

} // namespace velta
