/*
 * Builds the SQL of two picker searches from a typed text and leaves the result open in Query1.
 * Typed codes travel as parameters, so the command text has to be set before their values. Name
 * searches become a word condition inside the SQL. A blank text adds no condition.
 */
#include "registers/pesquisas.h"

#include "data/dm.h"
#include "registers/dm_ag_politico.h"
#include "registers/dm_periodo_agente.h"
#include "registers/unidades_em_uso.h"
#include "shell/utilitarios.h"

#include <QDate>

namespace velta {

namespace {

QString filtroDeNome(OpcaoPesquisa opcao, const QString& campo, const QString& texto)
{
    // The leading ";" makes the first word empty, so no word is tied to the start of the name:
    // "SILVA" is sought as ";SILVA".
    return FiltroPorPalavras(campo,
                             opcao == OpcaoPesquisa::Contem ? QStringLiteral(";") + texto : texto);
}

} // namespace

TPesquisaAgente::TPesquisaAgente(Tdm& dm)
    : Query1(QStringLiteral("Query1"), dm.Conexao, [&dm] { dm.AbreConexao(); })
{
}

bool TPesquisaAgente::Pesquisa(OpcaoPesquisa opcao, const QString& texto)
{
    const QString t = texto.trimmed();
    QString sql = QStringLiteral("SELECT CODIGO, CPF, NOME, %1 AS TIPO\n"
                                 "FROM MORPA_AGENTEPOLITICO\n"
                                 "WHERE COALESCE(TIPO, '0') > '0'")
                      .arg(CaseTipoAgente(QStringLiteral("TIPO")));
    int codigo = 0;
    if (!t.isEmpty()) {
        if (opcao == OpcaoPesquisa::Codigo) {
            bool numero = false;
            codigo = t.toInt(&numero);
            // Leaves before Query1 is closed, so a refused text such as "12A" keeps the previous
            // result on screen.
            if (!numero)
                return false;
            sql += QStringLiteral(" AND CODIGO = :CODIGO");
        } else {
            sql += QStringLiteral(" AND ") + filtroDeNome(opcao, QStringLiteral("NOME"), t);
        }
    }
    sql += QStringLiteral("\nORDER BY CODIGO");
    Query1.close();
    Query1.setCommandText(sql);
    if (!t.isEmpty() && opcao == OpcaoPesquisa::Codigo)
        Query1.paramByName(QStringLiteral("CODIGO")).value = codigo;
    Query1.open();
    return true;
}

TPesquisaUnidade::TPesquisaUnidade(Tdm& dm)
    : Query1(QStringLiteral("Query1"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm)
{
}

void TPesquisaUnidade::Pesquisa(OpcaoPesquisa opcao, const QString& texto)
{
    const int ano = AnoDoExercicio(m_dm);
    const QString t = texto.trimmed();
    RestricaoUnidade restricao;
    if (!t.isEmpty()) {
        // Receives the column names from the SQL builder; t is captured by value, so the condition
        // doesn't depend on the caller's text.
        restricao = [opcao, t](const QString& codigo, const QString& nome) {
            if (opcao == OpcaoPesquisa::Codigo)
                return codigo + QStringLiteral(" STARTING WITH :CODIGO");
            return filtroDeNome(opcao, nome, t);
        };
    }
    Query1.close();
    Query1.setCommandText(SqlUnidadesEmUso(restricao, false));
    // DATA is bound in every search, as 1 January of the exercise; CODIGO exists only in a code
    // search.
    Query1.paramByName(QStringLiteral("DATA")).value = QDate(ano, 1, 1);
    if (!t.isEmpty() && opcao == OpcaoPesquisa::Codigo)
        Query1.paramByName(QStringLiteral("CODIGO")).value = t;
    Query1.open();
}

} // namespace velta
