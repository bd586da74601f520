#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "statements/calculo_balancete.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <QFile>
#include <set>
#include <tuple>

namespace velta {
namespace {

using test::TestDatabase;

QString fonte(const QString& relativo)
{
    QFile f(test::sourcePath(relativo));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << relativo.toStdString();
    return QString::fromUtf8(f.readAll());
}

using Chave = std::tuple<int, int, QString, QString>;
struct Valores
{
    Currency inicial, debito, credito, final;
    bool operator==(const Valores&) const = default;
};

std::map<Chave, Valores> tabela(db::Connection& conexao)
{
    std::map<Chave, Valores> linhas;
    db::Transaction tr(conexao);
    db::ResultSet rs = tr.query(QStringLiteral("SELECT MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, "
                                               "CREDI, SALDO_FINAL FROM CONPLA_TCE_MES"));
    while (rs.next()) {
        const auto moeda = [&](int i) { return Currency::fromDouble(rs.value(i).toDouble()); };
        linhas[Chave{rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toString(),
                     rs.value(3).toString()}] = {moeda(4), moeda(5), moeda(6), moeda(7)};
    }
    tr.commit();
    return linhas;
}

// The sample exercise's balances, which its script derives from the
// journal, are what the calculation gives for every month code and entity.
TEST(ExemploDoAno, TheCalculationGivesTheSampleBalances)
{
    TestDatabase banco =
        TestDatabase::fromScriptText(fonte(QStringLiteral("db/accounting.sql")) +
                                     fonte(QStringLiteral("db/sample/kova2023.sql")));
    db::Connection conexao = banco.connect();
    const auto inseridas = tabela(conexao);
    ASSERT_FALSE(inseridas.empty());
    std::set<std::pair<int, int>> meses;
    for (const auto& [chave, v] : inseridas)
        meses.insert({std::get<0>(chave), std::get<1>(chave)});
    EXPECT_EQ(meses.size() % 16, 0u);

    MensagensGravadas mensagens;
    MensagensNoEscopo noEscopo(mensagens);
    TCalculoBalancete calculo(conexao, 2023);
    for (const auto& [mes, ug] : meses)
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QString::number(ug))) << mes << " " << ug;
    const auto calculadas = tabela(conexao);
    for (const auto& [chave, v] : inseridas) {
        const auto it = calculadas.find(chave);
        const std::string nome = QStringLiteral("mês %1 ug %2 conta %3 isf %4")
                                     .arg(std::get<0>(chave))
                                     .arg(std::get<1>(chave))
                                     .arg(std::get<2>(chave), std::get<3>(chave))
                                     .toStdString();
        ASSERT_NE(it, calculadas.end()) << nome;
        EXPECT_TRUE(it->second == v) << nome;
    }
    EXPECT_EQ(calculadas.size(), inseridas.size());
}

} // namespace
} // namespace velta
