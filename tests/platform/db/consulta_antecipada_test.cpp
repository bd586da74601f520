// A query read ahead on a thread and a connection of its own, on the
// embedded engine and through the test server.

#include "platform/db/consulta.h"
#include "platform/db/consulta_antecipada.h"
#include "platform/db/error.h"
#include "schema.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

class ConsultasAntecipadas : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped())
            return;
        for (int i = 0; i < 500; ++i)
            m_db->execute(
                QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME, VALOR) VALUES (?, ?, ?)"),
                {2000 + i, QStringLiteral("Órgão %1").arg(i), Currency::fromScaled(i, -2)});
    }
};

// The rows and columns ConsultaCompleta reads on the same database; the
// text and the values tell one query from another.
TEST_P(ConsultasAntecipadas, LeAsMesmasLinhasQueAConsultaCompleta)
{
    const QString sql =
        QStringLiteral("SELECT CODIGO, NOME, VALOR FROM ORGAO WHERE CODIGO >= ? ORDER BY CODIGO");
    const std::vector<Value> valores{Value(2100)};
    ConsultaAntecipada antecipada(m_db->params(), sql, valores);
    EXPECT_TRUE(antecipada.mesma(sql, valores));
    EXPECT_FALSE(antecipada.mesma(sql, {Value(2101)}));
    EXPECT_FALSE(antecipada.mesma(sql + QStringLiteral(" "), valores));

    db::Connection conexao = m_db->connect();
    const ResultadoConsulta esperado = ConsultaCompleta(conexao, sql, valores);
    const ResultadoConsulta lido = antecipada.resultado();
    ASSERT_EQ(lido.linhas.size(), 400u);
    EXPECT_EQ(lido.linhas, esperado.linhas);
    ASSERT_EQ(lido.colunas.size(), esperado.colunas.size());
    for (std::size_t i = 0; i < lido.colunas.size(); ++i)
        EXPECT_EQ(lido.colunas[i].name, esperado.colunas[i].name);
    EXPECT_GT(antecipada.executados(), 0);
}

// The engine's error reaches the one who asks for the rows; one never
// asked for is waited for and dropped.
TEST_P(ConsultasAntecipadas, ErroChegaAQuemPedeAsLinhas)
{
    ConsultaAntecipada errada(m_db->params(), QStringLiteral("SELECT NADA FROM ORGAO"), {});
    EXPECT_THROW(errada.resultado(), db::Error);
    {
        ConsultaAntecipada esquecida(m_db->params(), QStringLiteral("SELECT * FROM ORGAO"), {});
    }
    db::ConnectionParams invalidos = m_db->params();
    invalidos.database += QStringLiteral(".nao-existe");
    EXPECT_THROW(ConsultaAntecipada(invalidos, QStringLiteral("SELECT * FROM ORGAO"), {}),
                 db::Error);
}

INSTANTIATE_TEST_SUITE_P(Targets, ConsultasAntecipadas, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
