/*
 * Runs VERIFICACOES_DESCON_DETALHE over one database and checks both its report and its writes.
 * The call first completes extra entries (EXTRA) from the fichas linked by FICHA_EXTRA, revenue
 * (RECDIS) before expense (DESDIS), and then lists fichas and bank-account details with gaps or
 * contradictions. The fixture plants the cases; the tests call cria for a new object and read
 * EXTRA back through fonte. Unlike a reported inconsistency, a database error leaves the call as
 * an exception and undoes the copies.
 */
#include "platform/db/error.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::TestDatabase;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// A client database with fichas and extra-budget entries whose sources
// trigger each check of the report.
class ConsistenciaFontes : public ::testing::Test
{
protected:
    ConsistenciaFontes() : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value("RO")},
                                                   {QStringLiteral("MEXER"), Value("2023")},
                                                   {QStringLiteral("CGC"), Value("1/0001-00")}});
        contabil.execute(QStringLiteral("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO) VALUES (1, "
                                        "'100')"));
        // Entry 1 lacks its group, which its revenue ficha has; entry 2 lacks
        // its especificação, which only its expense ficha has.
        extra(1, nullptr, nullptr, "0000", "STN", "1111");
        // Tied to entry 1 by FICHA_EXTRA. Both the use identifier 1 and the group 500 that the
        // entry lacks come from this row.
        receita(9001, "S", 1, "1", "500", "0000", "100", "000");
        extra(2, "1", "500", nullptr, "STN", "1111");
        // No revenue ficha points to entry 2, so only the copy from the expense side can give it
        // 1001.
        despesa(9002, "S", 2, "1", "500", "1001", "100", "000");
        // Budget revenue ficha without application group; a ficha of an
        // extra entry numbered below 9000 stays out of the lists.
        receita(10, "N", 0, "1", "500", "0000", nullptr, "000");
        receita(120, "S", 0, nullptr, "500", "0000", "100", "000");
        // The same as ficha 120 but for the number, so the number alone decides that this one is
        // listed under the empty use identifier and 120 is not. The 0 is stored as NULL: neither
        // is tied to an entry.
        receita(9120, "S", 0, nullptr, "500", "0000", "100", "000");
        // An expense ficha whose use identifier differs from its entry's; the
        // catalogues hold every code but the detailed source.
        extra(3, "2", "500", "0000", "STN", "1111");
        // FONRO 7 is left out of these inserts, which is why the report says the FONRO of ficha
        // 9003 does not exist, next to the differing use identifier.
        for (const char* catalogo :
             {"INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO) VALUES (1, '100', '000')",
              "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (1, '1')",
              "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (1, '500')",
              "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO) VALUES (1, '0000')",
              "INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN) VALUES (1, 'STN')"})
            contabil.execute(QString::fromLatin1(catalogo));
        despesa(9003, "S", 3, "1", "500", "0000", "100", "000");
        // The helper extra leaves FONRO unset while ficha writes 7. Without this update the two
        // sides would differ in FONRO as well, and the expected text names a difference in
        // FONINDUSO alone.
        contabil.execute(QStringLiteral("UPDATE EXTRA SET FONRO = 7 WHERE EXTRA = 3"));
        // A bank-account detail without national source, and one of
        // financial surplus on a 3114 account.
        contabil.execute(
            QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA) VALUES (1, 55, 1)"));
        contabil.execute(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN) "
                                        "VALUES ('111110100', 'P')"));
        // One row feeds two checks. The NULL FONTE_STN puts account 55 in the list of missing
        // national sources, and BALCO_TCE, equal to the BALCO of the 'P' account above, puts
        // detail 551 in the surplus list.
        contabil.execute(QStringLiteral(
            "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTADNUM, "
            "FONTE_STN, ISF, BALCO_TCE, BALCO_KOVA) VALUES (1, 1, 55, '551', NULL, 'F', "
            "'111110100', '311401')"));
    }

    // Null is allowed for iduso, grupo and codigo and is stored as SQL NULL, the gap that the
    // copies fill; stn and balco need a text. VINGRUPO 100 and VINCODIGO 000 are fixed, so no
    // entry made here lacks its application code.
    void extra(int numero, const char* iduso, const char* grupo, const char* codigo,
               const char* stn, const char* balco)
    {
        contabil.insert(QStringLiteral("EXTRA"),
                        {{QStringLiteral("EXTRA"), Value(numero)},
                         {QStringLiteral("EMPRESA"), Value(1)},
                         {QStringLiteral("FONINDUSO"), iduso ? Value(iduso) : Value()},
                         {QStringLiteral("FONGRUPO"), grupo ? Value(grupo) : Value()},
                         {QStringLiteral("FONCODIGO"), codigo ? Value(codigo) : Value()},
                         {QStringLiteral("VINGRUPO"), Value("100")},
                         {QStringLiteral("VINCODIGO"), Value("000")},
                         {QStringLiteral("FONTE_STN"), Value(stn)},
                         {QStringLiteral("BALCO"), Value(balco)}});
    }

    // Serves RECDIS and DESDIS, which share these columns. A null text or a fichaExtra of 0 is
    // stored as NULL, while FONRO 7 and FONTE_STN are fixed, so fichas differ only in what the
    // caller passes.
    void ficha(const char* tabela, int numero, const char* extra, int fichaExtra, const char* iduso,
               const char* grupo, const char* codigo, const char* vingrupo, const char* vincodigo)
    {
        contabil.insert(QString::fromLatin1(tabela),
                        {{QStringLiteral("FICHA"), Value(numero)},
                         {QStringLiteral("EMPRESA"), Value(1)},
                         {QStringLiteral("EXTRA"), Value(extra)},
                         {QStringLiteral("FICHA_EXTRA"), fichaExtra ? Value(fichaExtra) : Value()},
                         {QStringLiteral("FONINDUSO"), iduso ? Value(iduso) : Value()},
                         {QStringLiteral("FONGRUPO"), grupo ? Value(grupo) : Value()},
                         {QStringLiteral("FONCODIGO"), codigo ? Value(codigo) : Value()},
                         {QStringLiteral("FONRO"), Value(7)},
                         {QStringLiteral("VINGRUPO"), vingrupo ? Value(vingrupo) : Value()},
                         {QStringLiteral("VINCODIGO"), vincodigo ? Value(vincodigo) : Value()},
                         {QStringLiteral("FONTE_STN"), Value("STN")}});
    }

    void receita(int numero, const char* extraFlag, int fichaExtra, const char* iduso,
                 const char* grupo, const char* codigo, const char* vingrupo, const char* vincodigo)
    {
        ficha("RECDIS", numero, extraFlag, fichaExtra, iduso, grupo, codigo, vingrupo, vincodigo);
    }

    void despesa(int numero, const char* extraFlag, int fichaExtra, const char* iduso,
                 const char* grupo, const char* codigo, const char* vingrupo, const char* vincodigo)
    {
        ficha("DESDIS", numero, extraFlag, fichaExtra, iduso, grupo, codigo, vingrupo, vincodigo);
    }

    std::unique_ptr<TVerificacoesCadastro> cria()
    {
        ConfiguracaoVerificacoes c;
        c.acesso = contabil.params();
        return std::make_unique<TVerificacoesCadastro>(QString(), contabil.params().database,
                                                       QString(), false, -1, c);
    }

    // Reads through contabil and not through the object under test, so it shows committed data
    // only. A NULL column comes back as an empty string, which the rollback test relies on.
    QString fonte(int extra, const char* coluna)
    {
        return contabil
            .scalar(QStringLiteral("SELECT %1 FROM EXTRA WHERE EXTRA = %2")
                        .arg(QLatin1String(coluna))
                        .arg(extra))
            .toString();
    }

    TestDatabase contabil;
};

TEST_F(ConsistenciaFontes, ChecksInOrderAfterTheCopies)
{
    const QStringList linhas = cria()->VERIFICACOES_DESCON_DETALHE();
    // The copies came first: entry 1 from its revenue ficha, entry 2 from
    // its expense ficha.
    EXPECT_EQ(fonte(1, "FONGRUPO"), s("500"));
    EXPECT_EQ(fonte(1, "FONINDUSO"), s("1"));
    EXPECT_EQ(fonte(2, "FONCODIGO"), s("1001"));
    // Both complaints about ficha 9003 share a single list element with \r\n inside it, the use
    // identifier first and the FONRO second.
    const QStringList esperadas = {
        s("As seguintes fichas de receita estão com a fonte iduso vazio !!!"),
        s("Ficha n.º 9120 --- Entidade: 1"),
        s("As seguintes fichas de receita estão com a vínculo grupo vazio !!!"),
        s("Ficha n.º 10 --- Entidade: 1"),
        s("Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes fichas "
          "de despesa !!!"),
        s("Ficha Desp. n.º 9003 --- Ficha Extra: 3 --- Entidade: 1  \r\nSolução Ficha Desp. n° "
          "9003 - Verrifique, os dados do FONINDUSO da Ficha e da Ficha Extra, os mesmo estão em "
          "desacordo. FONINDUSO Ficha: 1, Ficha Extra: 2\r\nO FONRO informado nas Ficha não "
          "existe em: menu Cadastros Auxiliares -> 6 - Vínculos (Código de Aplicação)\r\n"),
        s("Detalhamentos de Contas Bancárias estão com a Fonte STN vazia!!! "),
        s("Solução: Informe a Fonte STN para o Detalhamento da Conta através do cadastro de "
          "Conta Bancária."),
        s("Conta n.º 55 --- Entidade: 1"),
        s("ERRO: Existe Detalhamento de Aplicação Financeira (Conta Bancária) ou sua Conta "
          "Contábil com \"Identificador Superávit Financeiro\" igual a \"P\" "),
        s("A partir de 2023 não é mais permitido!"),
        s("Conta Bancária n.º 55 --- Detalhamento Número: 551"),
    };
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(),
              esperadas.join(QLatin1Char('\n')).toStdString());
}

TEST_F(ConsistenciaFontes, AFailureInTheMiddleLeavesTheDatabaseAsItWas)
{
    // The second copy (from the expense ficha) is refused by the database.
    contabil.execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    // Only ficha 9002 brings 1001, so the trigger lets the first copy, to entry 1, pass and stops
    // the second.
    contabil.execute(QStringLiteral(
        "CREATE TRIGGER T_RECUSA FOR EXTRA BEFORE UPDATE AS BEGIN IF (NEW.FONCODIGO = '1001') "
        "THEN EXCEPTION E_RECUSA; END"));
    EXPECT_THROW(cria()->VERIFICACOES_DESCON_DETALHE(), db::Error);
    // Entry 1 was already filled when the failure came; its group being empty again shows that
    // both copies are undone together.
    EXPECT_EQ(fonte(1, "FONGRUPO"), QString());
    EXPECT_EQ(fonte(2, "FONCODIGO"), QString());
}

TEST_F(ConsistenciaFontes, AnEmptyDatabaseGivesNoLines)
{
    // Details go before their accounts, and fichas before the entries they refer to.
    for (const char* tabela : {"DESCON_DETALHE", "DESCON", "RECDIS", "DESDIS", "EXTRA"})
        contabil.execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    // A check that finds nothing must add no heading and no blank line either.
    EXPECT_EQ(cria()->VERIFICACOES_DESCON_DETALHE(), QStringList());
}

} // namespace
} // namespace velta
