/*
 * Builds fragments of SQL conditions as plain text, for a caller to place in its own query.
 * Templates carry @ where the table alias belongs, and ComAlias fills it in without checking it,
 * so AliasDeTabela has to vet an alias beforehand. FiltroPorModo serves the category filters,
 * taking conditions from a callback and joining several through UneCondicoes. Fragments joined by
 * OR come bare from the other functions, and need EntreParenteses before they are combined with
 * AND.
 */
#include "pcasp/filtros_sql.h"

#include "pcasp/regras_texto.h"

#include <QRegularExpression>

namespace velta {

// The @ columns tie the subquery to the row of the outer table, so the text is valid SQL only
// after ComAlias.
const char* const kVinculoCovid = "EXISTS (select z.vingrupo from vincodigo z where z.vingrupo = "
                                  "@.vingrupo and z.vincodigo = @.vincodigo and "
                                  "upper(filtropadrao) = 'COVID19')";
const char* const kEventoCovid = "EXISTS (select z.evgrupo from evcodigo z where z.evgrupo = "
                                 "@.evgrupo and z.evcodigo = @.evcodigo and "
                                 "upper(z.filtropadrao) = 'COVID19')";

QString AliasDeTabela(const QString& alias)
{
    // A dotted name, a name with a blank and an empty text are all refused; $ is accepted after
    // the first character.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!nome.match(alias).hasMatch())
        throw ErroPCASP(
            QStringLiteral("O apelido de tabela \"%1\" não é um nome válido de SQL.").arg(alias));
    return alias;
}

QString ComAlias(const char* modelo, const QString& alias)
{
    // Replaces every @, so a template cannot hold one as literal text. "@.TIPO_MSC" with alias D
    // gives "D.TIPO_MSC".
    return QString::fromUtf8(modelo).replace(QLatin1Char('@'), alias);
}

QString Padroes(const QString& coluna, std::initializer_list<const char*> lista)
{
    QStringList partes;
    // Patterns go in as written, without escaping, so they must not contain a quote. An empty list
    // gives an empty text.
    for (const char* p : lista)
        partes << coluna + QStringLiteral(" LIKE '") + QLatin1String(p) + QLatin1Char('\'');
    return partes.join(QStringLiteral(" OR "));
}

QString EntreParenteses(const QString& condicao)
{
    return QLatin1Char('(') + condicao + QLatin1Char(')');
}

QString FundebAte2021(int ano, const QString& alias, bool profissionais)
{
    const QString f = alias + QStringLiteral(".FONTE_STN");
    // In LIKE, _ stands for exactly one character, so "_.112%" matches both 1.112 and 2.112. Only
    // 2021 adds the 118 and 129 patterns; any other year gets the four shorter ones.
    if (profissionais)
        return ano == 2021 ? Padroes(f, {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%", "_.118%",
                                         "_.129.0060%"})
                           : Padroes(f, {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"});
    // Prefixes 116, 117 and 129 occur in both groups, and the .0060 or .0040 after them keeps the
    // two from overlapping.
    return ano == 2021 ? Padroes(f, {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%", "_.119%",
                                     "_.129.0040%"})
                       : Padroes(f, {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"});
}

QString SaudePropriaAte2021(int ano, const QString& alias)
{
    // From 2020 the first digit must be 1: 2.211 matches for 2019 but not for 2020.
    if (ano >= 2020)
        return ComAlias(
            "@.FONTE_STN LIKE '1.211%' OR (@.FONTE_STN LIKE '1.001%' AND @.TIPO_MSC = 'SD')",
            alias);
    return ComAlias(
        "@.FONTE_STN LIKE '_.211%' OR (@.FONTE_STN LIKE '_.001%' AND @.TIPO_MSC = 'SD')", alias);
}

QString UneCondicoes(const QList<int>& categorias, int quantas,
                     const std::function<QString(int)>& condicao)
{
    QString t;
    for (const int categoria : categorias) {
        // An index outside 0 to quantas - 1 is skipped, so the callback receives only valid
        // categories.
        if (categoria < 0 || categoria >= quantas)
            continue;
        const QString c = condicao(categoria);
        t = Aparado(t).isEmpty() ? c : t + QStringLiteral(" OR ") + c;
    }
    return t;
}

// With 3 categories, modes 0 to 2 give one condition, 3 joins the ticked ones, 4 fills the list
// and anything higher gives an empty text.
QString FiltroPorModo(int categorias, std::uint8_t modo, ListaMarcavel* lista,
                      const std::function<QStringList()>& legendas,
                      const std::function<QString(int)>& condicao)
{
    QString t;
    if (modo == categorias + 1) {
        if (lista != nullptr) {
            lista->itens = legendas();
            // Both lists get the same length, with nothing ticked. The filter itself stays empty
            // in this mode.
            lista->marcados = QList<bool>(lista->itens.size(), false);
        }
    } else if (modo == categorias) {
        if (lista != nullptr) {
            QList<int> marcadas;
            // Stops at the shorter of the two lists, so marks that do not match the captions in
            // number are not read past their end.
            for (qsizetype i = 0; i < lista->itens.size() && i < lista->marcados.size(); ++i) {
                if (lista->marcados[i])
                    marcadas << static_cast<int>(i);
            }
            t = UneCondicoes(marcadas, categorias, condicao);
        }
    } else if (modo < categorias) {
        t = condicao(modo);
    }
    return Aparado(t).isEmpty() ? QString() : EntreParenteses(t);
}

} // namespace velta
