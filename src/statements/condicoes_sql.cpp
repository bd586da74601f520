/*
 * Builds WHERE conditions as two parallel lists, SQL fragments and the values of their "?" marks,
 * which must stay in the same order because AbreComValores binds them by position. The methods
 * that add conditions go through e() or append both lists together. The comAnd, comWhere and
 * juntas methods only render the text, so a caller that repeats it in one statement must repeat
 * the values as well.
 */
#include "statements/condicoes_sql.h"

#include "platform/dataset/client_dataset.h"

namespace velta {

CondicoesSql& CondicoesSql::e(const QString& condicao, std::vector<Value> valores)
{
    m_condicoes << condicao;
    for (Value& v : valores)
        m_valores.push_back(std::move(v));
    return *this;
}

CondicoesSql& CondicoesSql::comecaCom(const QString& campo, const QString& texto)
{
    return e(campo + LikeComEscape(), {Value(LiteralDePadrao(texto) + u'%')});
}

CondicoesSql& CondicoesSql::igualComoPadrao(const QString& campo, const QString& texto)
{
    return e(campo + LikeComEscape(), {Value(LiteralDePadrao(texto))});
}

CondicoesSql& CondicoesSql::palavras(const QString& campo, const QString& texto)
{
    // For "caixa; banco" the patterns are "CAIXA%" and "%BANCO%". Splitting comes before escaping,
    // so each word is escaped by itself.
    const QStringList lista = texto.trimmed().toUpper().split(u';');
    QStringList partes;
    std::vector<Value> valores;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        partes << QStringLiteral("UPPER(%1)").arg(campo) + LikeComEscape();
        valores.emplace_back((i == 0 ? QString() : QStringLiteral("%")) +
                             LiteralDePadrao(lista[i].trimmed()) + u'%');
    }
    return e(u'(' + partes.join(QStringLiteral(" AND ")) + u')', std::move(valores));
}

CondicoesSql& CondicoesSql::acrescenta(const CondicoesSql& outras)
{
    m_condicoes += outras.m_condicoes;
    m_valores.insert(m_valores.end(), outras.m_valores.begin(), outras.m_valores.end());
    return *this;
}

QString CondicoesSql::comAnd() const
{
    QString sql;
    for (const QString& c : m_condicoes)
        sql += QStringLiteral(" AND ") + c;
    return sql;
}

QString CondicoesSql::comWhere() const
{
    return vazia() ? QString()
                   : QStringLiteral(" WHERE ") + m_condicoes.join(QStringLiteral(" AND "));
}

QString CondicoesSql::juntas() const
{
    if (m_condicoes.size() == 1)
        return m_condicoes.first();
    // With no condition this gives "()", so callers test vazia() first.
    return u'(' + m_condicoes.join(QStringLiteral(" AND ")) + u')';
}

QString LiteralDePadrao(const QString& texto)
{
    QString padrao;
    padrao.reserve(texto.size());
    for (const QChar c : texto) {
        // The escape character is escaped too: "10%_a" becomes "10\%\_a".
        if (c == u'\\' || c == u'%' || c == u'_')
            padrao += u'\\';
        padrao += c;
    }
    return padrao;
}

QString LikeComEscape()
{
    return QStringLiteral(" LIKE CAST(? AS VARCHAR(1000)) ESCAPE '\\'");
}

void AbreComValores(ClientDataSet& conjunto, const QString& sql, const std::vector<Value>& valores)
{
    // The command is set before the values because the parameters filled below are those of the
    // new text.
    conjunto.close();
    conjunto.setCommandText(sql);
    for (std::size_t i = 0; i < valores.size(); ++i)
        conjunto.params()[static_cast<int>(i)].value = valores[i];
    conjunto.open();
}

} // namespace velta
