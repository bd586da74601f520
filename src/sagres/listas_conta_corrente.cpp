/*
 * Turns the rules service's two comma-separated answers for a current-account type into named
 * expressions. ListasContaCorrente::listas asks for both and has DivideLista cut them;
 * separaApelido names the selected ones, and each grouping one then takes the name of the selected
 * column that normalizada finds equal, or a column of its own. The result is kept by type, so
 * later calls for that type do not go back to the service.
 */
#include "sagres/listas_conta_corrente.h"

#include "pcasp/pcasp_interface.h"
#include "shell/erros.h"

#include <QRegularExpression>

namespace velta {

namespace {

// The expression as the two lists are compared: without blanks, in capitals.
QString normalizada(const QString& expressao)
{
    QString texto = expressao.toUpper();
    texto.removeIf([](QChar c) { return c.isSpace(); });
    return texto;
}

// The first group is greedy, so only a closing AS counts as the alias: "CAST(X AS INTEGER) AS n"
// gives CAST(X AS INTEGER) named N. A bare or qualified column is named by its last part, anything
// else by its place counted from 1, as EXPR_3.
ExpressaoLista separaApelido(const QString& item, int posicao)
{
    static const QRegularExpression apelido(
        QStringLiteral("^(.*\\S)\\s+AS\\s+([A-Za-z_][A-Za-z0-9_$]*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression coluna(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*)$"));
    const QRegularExpressionMatch comApelido = apelido.match(item);
    if (comApelido.hasMatch())
        return {comApelido.captured(1), comApelido.captured(2).toUpper()};
    const QRegularExpressionMatch simples = coluna.match(item);
    if (simples.hasMatch())
        return {item, simples.captured(1).toUpper()};
    return {item, QStringLiteral("EXPR_%1").arg(posicao)};
}

} // namespace

QStringList DivideLista(const QString& lista)
{
    QStringList partes;
    QString atual;
    int nivel = 0;
    bool aspas = false;
    for (QChar c : lista) {
        // A doubled quote inside a literal flips the flag twice and leaves it as it was.
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')')
            --nivel;
        // "A, F(B, C)" gives two parts, as the second comma is met at level 1.
        if (!aspas && nivel == 0 && c == u',') {
            partes << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        partes << atual.trimmed();
    return partes;
}

const ListasDoTipo& ListasContaCorrente::listas(int tipo)
{
    auto achado = m_listas.find(tipo);
    if (achado != m_listas.end())
        return achado->second;
    const QVariant selecao = m_pcasp.RetornaCamposContaCorrente(tipo, QStringLiteral("S"));
    const QVariant agrupamento = m_pcasp.RetornaCamposContaCorrente(tipo, QStringLiteral("G"));
    // Thrown before anything is stored, so another call for the type asks again.
    if (!selecao.isValid() || !agrupamento.isValid())
        throw Erro(QStringLiteral("As regras do PCASP não definem as colunas da conta corrente "
                                  "do tipo %1 para o estado e o exercício do cliente.")
                       .arg(tipo));
    ListasDoTipo listas;
    listas.selecao = selecao.toString();
    listas.agrupamento = agrupamento.toString();
    int posicao = 0;
    for (const QString& item : DivideLista(listas.selecao))
        listas.colunas.push_back(separaApelido(item, ++posicao));
    for (const QString& expressao : DivideLista(listas.agrupamento)) {
        QString nome;
        for (const ExpressaoLista& c : listas.colunas)
            if (normalizada(c.expressao) == normalizada(expressao))
                nome = c.nome;
        // With A.X selected and A.X, A.Y grouped, colunasDoGrupo becomes X, GRUPO_1 and A.Y goes
        // to extras.
        if (nome.isEmpty()) {
            nome = QStringLiteral("GRUPO_%1").arg(listas.extras.size() + 1);
            listas.extras.push_back({expressao, nome});
        }
        listas.colunasDoGrupo << nome;
    }
    return m_listas[tipo] = std::move(listas);
}

} // namespace velta
