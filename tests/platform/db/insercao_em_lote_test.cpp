// Rows inserted many to a statement, on the embedded engine and through the
// test server, on both connection character sets.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/insercao_em_lote.h"
#include "platform/db/transaction.h"
#include "schema.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <stdexcept>

namespace velta::test {
namespace {

using db::Charset;

const QString kTabelas = QStringLiteral(
    "CREATE TABLE PESSOA (DOC VARCHAR(20) NOT NULL, NOME VARCHAR(80), SIGLA CHAR(4),"
    " VALOR NUMERIC(15,2), DATA DATE, CONSTRAINT PK_PESSOA PRIMARY KEY (DOC));"
    "CREATE TABLE LARGA (ID INTEGER NOT NULL, A VARCHAR(1000), B VARCHAR(1000), C VARCHAR(1000),"
    " D VARCHAR(1000), E VARCHAR(1000), F VARCHAR(1000), CONSTRAINT PK_LARGA PRIMARY KEY (ID));");

const std::vector<QString> kColunas{QStringLiteral("DOC"), QStringLiteral("NOME"),
                                    QStringLiteral("SIGLA"), QStringLiteral("VALOR"),
                                    QStringLiteral("DATA")};

// Texts at the columns' full width with letters outside ASCII, and NULLs in
// every column that takes them.
std::vector<Value> pessoa(int i)
{
    const QString nome =
        (QStringLiteral("%1 Ação São João Conceição ").arg(i) + QString(80, QChar(u'ç'))).left(80);
    if (i % 3 == 2)
        return {QStringLiteral("D%1").arg(i, 5, 10, QChar(u'0')), Value(), Value(), Value(),
                Value()};
    return {QStringLiteral("D%1").arg(i, 5, 10, QChar(u'0')), nome, QStringLiteral("ÃÉÎÕ"),
            Currency::fromScaled(i * 101, -2), QDate(2023, 1, 1).addDays(i)};
}

class InsercoesEmLote : public BancoDbTest
{
protected:
    TestDatabase banco(DbTarget alvo) override
    {
        return TestDatabase::fromScriptText(kTabelas, alvo);
    }

    std::vector<std::vector<Value>> lidas(db::Connection& conexao)
    {
        db::Transaction t(conexao);
        db::ResultSet linhas =
            t.query(QStringLiteral("SELECT DOC, NOME, SIGLA, VALOR, DATA FROM PESSOA ORDER BY 1"));
        std::vector<std::vector<Value>> resultado;
        while (linhas.next())
            resultado.push_back(linhas.row());
        return resultado;
    }
};

// Every row arrives as it was given, whether it falls in a full block or in
// the last one, and each block is one statement.
TEST_P(InsercoesEmLote, GravaCadaLinhaComoFoiDada)
{
    for (Charset cs : {Charset::Win1252, Charset::Utf8}) {
        db::Connection conexao = m_db->connect(cs);
        std::size_t porBloco = 0;
        {
            db::Transaction t(conexao);
            porBloco = InsercaoEmLote(t, QStringLiteral("PESSOA"), kColunas).linhasPorBloco();
        }
        ASSERT_GT(porBloco, 8u);
        for (std::size_t linhas :
             {std::size_t(0), std::size_t(1), porBloco, porBloco + 1, 2 * porBloco + 3}) {
            SCOPED_TRACE(testing::Message()
                         << "charset " << static_cast<int>(cs) << ", " << linhas << " rows");
            db::Transaction t(conexao);
            t.execute(QStringLiteral("DELETE FROM PESSOA"));
            std::vector<std::vector<Value>> esperadas;
            const std::int64_t antes = conexao.executeCount();
            InsercaoEmLote lote(t, QStringLiteral("PESSOA"), kColunas);
            for (std::size_t i = 0; i < linhas; ++i) {
                esperadas.push_back(pessoa(static_cast<int>(i)));
                lote.adiciona(esperadas.back());
            }
            lote.conclui();
            EXPECT_EQ(conexao.executeCount() - antes,
                      static_cast<std::int64_t>((linhas + porBloco - 1) / porBloco));
            EXPECT_EQ(lote.inseridas(), static_cast<std::int64_t>(linhas));
            t.commit();
            for (auto& linha : esperadas) {
                // CHAR comes back padded to its length.
                if (!linha[2].isNull())
                    linha[2] = linha[2].toString();
            }
            EXPECT_EQ(lidas(conexao), esperadas);
        }
    }
}

// Wide rows on a UTF8 connection (four bytes a character) make smaller
// blocks, which the engine takes.
TEST_P(InsercoesEmLote, BlocoDeLinhasLargasCabeNaMensagem)
{
    const std::vector<QString> colunas{
        QStringLiteral("ID"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
        QStringLiteral("D"),  QStringLiteral("E"), QStringLiteral("F")};
    std::size_t porBloco[2] = {};
    int id = 0;
    for (Charset cs : {Charset::Win1252, Charset::Utf8}) {
        db::Connection conexao = m_db->connect(cs);
        db::Transaction t(conexao);
        InsercaoEmLote lote(t, QStringLiteral("LARGA"), colunas);
        porBloco[cs == Charset::Utf8] = lote.linhasPorBloco();
        const QString texto = QString(1000, QChar(u'é'));
        for (std::size_t i = 0; i < 2 * lote.linhasPorBloco() + 1; ++i)
            lote.adiciona({++id, texto, texto, texto, texto, texto, texto});
        lote.conclui();
        t.commit();
    }
    EXPECT_LT(porBloco[1], porBloco[0]);
    EXPECT_GE(porBloco[1], 1u);
    db::Connection conexao = m_db->connect(Charset::Utf8);
    db::Transaction t(conexao);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM LARGA WHERE F = ?"),
                       {QString(1000, QChar(u'é'))}),
              Value(id));
}

// A refusal of the engine reaches the caller as the single INSERT's error,
// and nothing is kept once the caller rolls back.
TEST_P(InsercoesEmLote, RecusaDoBancoChegaComoADoInsertUnico)
{
    db::Connection conexao = m_db->connect();
    db::Error daUnica(QString{});
    {
        db::Transaction t(conexao);
        t.execute(QStringLiteral("INSERT INTO PESSOA (DOC) VALUES ('D00003')"));
        try {
            t.execute(QStringLiteral("INSERT INTO PESSOA (DOC) VALUES ('D00003')"));
            FAIL() << "the duplicate was accepted";
        } catch (const db::Error& e) {
            daUnica = e;
        }
    }
    struct Caso
    {
        const char* nome;
        std::size_t linhas;   // rows given, from D00000 on
        std::size_t repetida; // the row given again last
    };
    std::size_t n = 0;
    {
        db::Transaction t(conexao);
        n = InsercaoEmLote(t, QStringLiteral("PESSOA"), kColunas).linhasPorBloco();
    }
    for (const Caso& c : {Caso{"in a full block", n - 1, 3}, Caso{"in the rest", n + 2, n + 1},
                          Caso{"the rest of one row", n, 3}}) {
        SCOPED_TRACE(c.nome);
        db::Transaction t(conexao);
        try {
            InsercaoEmLote lote(t, QStringLiteral("PESSOA"), kColunas);
            for (std::size_t i = 0; i < c.linhas; ++i)
                lote.adiciona(pessoa(static_cast<int>(i)));
            lote.adiciona(pessoa(static_cast<int>(c.repetida)));
            lote.conclui();
            FAIL() << "the duplicate was accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.hasCode(isc_unique_key_violation)) << e.what();
            EXPECT_EQ(e.sqlCode(), daUnica.sqlCode());
            EXPECT_TRUE(e.message().startsWith(daUnica.message().section(u'\n', 0, 0))) << e.what();
            EXPECT_TRUE(e.context().startsWith(QStringLiteral("INSERT INTO PESSOA (DOC, NOME,")))
                << e.what();
        }
        t.rollback();
        EXPECT_TRUE(lidas(conexao).empty());
    }

    // A text longer than its column is refused before it is sent.
    db::Transaction t(conexao);
    InsercaoEmLote lote(t, QStringLiteral("PESSOA"), kColunas);
    lote.adiciona(pessoa(0));
    lote.adiciona({QStringLiteral("D1"), QString(81, QChar(u'x')), Value(), Value(), Value()});
    EXPECT_THROW(lote.conclui(), db::Error);
    EXPECT_THROW(lote.adiciona({QStringLiteral("D2")}), db::Error);
    t.rollback();
    EXPECT_TRUE(lidas(conexao).empty());
}

// Rows left queued never reach the database: the transaction is rolled back
// so that its commit fails; while an exception is on its way the caller's
// own rollback is left to it.
TEST_P(InsercoesEmLote, LinhasNaoConcluidasNaoSeGravam)
{
    db::Connection conexao = m_db->connect();
    {
        db::Transaction t(conexao);
        t.execute(QStringLiteral("INSERT INTO PESSOA (DOC) VALUES ('OUTRA')"));
        {
            InsercaoEmLote lote(t, QStringLiteral("PESSOA"), kColunas);
            lote.adiciona(pessoa(0));
        }
        EXPECT_FALSE(t.isActive());
        EXPECT_THROW(t.commit(), db::Error);
    }
    EXPECT_TRUE(lidas(conexao).empty());

    db::Transaction t(conexao);
    try {
        InsercaoEmLote lote(t, QStringLiteral("PESSOA"), kColunas);
        lote.adiciona(pessoa(0));
        throw std::runtime_error("another step failed");
    } catch (const std::runtime_error&) {
        EXPECT_TRUE(t.isActive());
        EXPECT_NO_THROW(t.rollback());
    }
    EXPECT_TRUE(lidas(conexao).empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, InsercoesEmLote, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
