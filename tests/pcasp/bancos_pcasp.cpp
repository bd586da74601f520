/*
 * Builds the accounting and reference databases for a test from their scripts, then clears the
 * tables whose delivered rows would mix with the test's own. A test then calls the two helpers to
 * add the client and state rows it depends on.
 */
#include "pcasp/bancos_pcasp.h"

namespace velta::test {

// Members are initialised in the order the header declares them: databases first, then their
// connections, then the access object that takes both connections. Keep that order when adding a
// member.
BancosPCASP::BancosPCASP()
    : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql"))),
      referencia(TestDatabase::fromScript(QStringLiteral("db/pcasp.sql"))),
      conexao(contabil.connect()), conexaoPCASP(referencia.connect()),
      acesso(std::make_shared<TPCASPDataKOVA>(conexao, conexaoPCASP))
{
    // Each test names the rows it reads; the reference rows the scripts
    // deliver are set aside.
    contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
    // A table name cannot be a bound parameter, so it is put into the statement text from this
    // fixed list.
    for (const char* tabela : {"TABCATEC", "TABRECEITA", "GRUPO"})
        referencia.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
}

void BancosPCASP::cliente(const char* est, const char* mexer, const char* pcasp, const char* cgc)
{
    // A null cgc gives an empty Value, so a test can store a client without one.
    contabil.insert(QStringLiteral("CADCLI"),
                    {{QStringLiteral("EST"), Value(est)},
                     {QStringLiteral("MEXER"), Value(mexer)},
                     {QStringLiteral("PCASP"), Value(pcasp)},
                     {QStringLiteral("CGC"), cgc ? Value(cgc) : Value()}});
}

void BancosPCASP::estado(const char* uf, const char* receita, const char* despesa,
                         const char* plano, const char* exercicioInicial)
{
    // The constructor leaves ESTADOS_PCASP filled, so the delivered row, or one from an earlier
    // call, has to go before the new one is inserted.
    referencia.execute(QStringLiteral("DELETE FROM ESTADOS_PCASP WHERE UF = ?"), {Value(uf)});
    referencia.insert(
        QStringLiteral("ESTADOS_PCASP"),
        {{QStringLiteral("UF"), Value(uf)},
         {QStringLiteral("UTILIZA_RECEITA_PADRAO"), Value(receita)},
         {QStringLiteral("UTILIZA_DESPESA_PADRAO"), Value(despesa)},
         {QStringLiteral("UTILIZA_PLANO_PADRAO"), Value(plano)},
         {QStringLiteral("EXERC_INICIAL"), exercicioInicial ? Value(exercicioInicial) : Value()}});
}

} // namespace velta::test
