#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "statements/calculo_balancete.h"
#include "statements/recalculo_balancete.h"
#include "support/pdf_tools.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <tuple>

namespace velta {
namespace {

using test::TestDatabase;

constexpr int kAno = 2023;

struct Conta
{
    const char* balco;
    const char* tipo;
    const char* ident; // IDENTIFICADOR_SUP_FINAN
};

// A small court chart of nine-digit codes: levels of 1, 2, 3, 4, 5, 7 and
// 9 characters.
const Conta kPlano[] = {
    {"100000000", "S", nullptr}, {"110000000", "S", nullptr}, {"111000000", "S", nullptr},
    {"111100000", "S", nullptr}, {"111110000", "A", "F"},     {"111120000", "A", nullptr},
    {"200000000", "S", nullptr}, {"210000000", "S", nullptr}, {"211000000", "S", nullptr},
    {"211100000", "S", nullptr}, {"211110000", "A", "P"},     {"300000000", "S", nullptr},
    {"310000000", "S", nullptr}, {"311000000", "S", nullptr}, {"311100000", "S", nullptr},
    {"311110000", "A", nullptr}, {"400000000", "S", nullptr}, {"410000000", "S", nullptr},
    {"411000000", "S", nullptr}, {"411100000", "S", nullptr}, {"411110000", "A", nullptr},
};

struct Lancamento
{
    int seq;
    int mes;
    int dia;
    int ie;
    int ug;
    const char* balco;
    qint64 debito;  // cents
    qint64 credito; // cents
    const char* isf;
};

// Entries of two entities over the year: each pair balances.
const Lancamento kDiario[] = {
    // opening on 1 January
    {1, 1, 1, 1, 1, "111110000", 100000, 0, nullptr},
    {2, 1, 1, 1, 1, "211110000", 0, 100000, nullptr},
    {3, 1, 1, 1, 2, "111120000", 5000, 0, "F"},
    {4, 1, 1, 1, 2, "211110000", 0, 5000, "P"},
    // January from the 2nd: one account under F and P
    {5, 1, 2, 10, 1, "111120000", 2550, 0, "F"},
    {6, 1, 2, 10, 1, "411110000", 0, 2550, nullptr},
    {7, 1, 31, 10, 1, "111120000", 1275, 0, "P"},
    {8, 1, 31, 10, 1, "411110000", 0, 1275, nullptr},
    {9, 3, 15, 12, 1, "311110000", 30000, 0, nullptr},
    {10, 3, 15, 12, 1, "111110000", 0, 30000, "F"},
    {11, 3, 20, 12, 2, "311110000", 700, 0, nullptr},
    {12, 3, 20, 12, 2, "111120000", 0, 700, "F"},
    {13, 12, 30, 10, 1, "111110000", 999, 0, " "},
    {14, 12, 30, 10, 1, "411110000", 0, 999, nullptr},
    // partial closing (32, 33) and final closing (34) on 31 December
    {15, 12, 31, 32, 1, "411110000", 3825, 0, nullptr},
    {16, 12, 31, 32, 1, "311110000", 0, 3825, nullptr},
    {17, 12, 31, 33, 1, "411110000", 999, 0, nullptr},
    {18, 12, 31, 33, 1, "311110000", 0, 999, nullptr},
    {19, 12, 31, 34, 1, "211110000", 100000, 0, nullptr},
    {20, 12, 31, 34, 1, "111110000", 0, 100000, "F"},
};

const int kPrefixos[] = {1, 2, 3, 4, 5, 7, 9};

QString nivel(const QString& conta, int largura)
{
    return conta.length() > largura ? conta.left(largura).leftJustified(conta.length(), u'0')
                                    : conta;
}

const Conta& contaDe(const QString& balco)
{
    for (const Conta& c : kPlano)
        if (balco == QLatin1String(c.balco))
            return c;
    throw std::runtime_error("conta fora do plano");
}

using Chave = std::tuple<QString, int, QString>;
struct Esperado
{
    Currency anterior, debito, credito;
};

Currency centavos(qint64 c)
{
    return Currency::fromScaled(c, -2);
}

// The trial balance worked out from the posting list alone.
std::map<Chave, Esperado> esperado(const PeriodoBalancete& p, std::optional<int> ug)
{
    std::map<Chave, Esperado> linhas;
    for (const Lancamento& l : kDiario) {
        if (ug && l.ug != *ug)
            continue;
        const QDate data(kAno, l.mes, l.dia);
        const bool anterior = data < p.corte && l.ie <= p.ieAnteriorAte;
        const bool movimento =
            data >= p.inicio && data <= p.fim && l.ie >= p.ieDe && l.ie <= p.ieAte;
        if (!anterior && !movimento)
            continue;
        const QString balco = QString::fromLatin1(l.balco);
        std::set<QString> cadeia;
        for (int largura : kPrefixos)
            cadeia.insert(nivel(balco, largura));
        for (const QString& conta : cadeia) {
            const Conta& c = contaDe(conta);
            QString isf = QStringLiteral("-");
            if (QLatin1String(c.tipo) != QLatin1String("S")) {
                const char* proprio = l.isf ? l.isf : contaDe(balco).ident;
                if (proprio && !QString::fromLatin1(proprio).trimmed().isEmpty())
                    isf = QString::fromLatin1(proprio).trimmed();
            }
            Esperado& e = linhas[Chave{conta, ug ? *ug : 0, isf}];
            if (anterior)
                e.anterior += centavos(l.debito) - centavos(l.credito);
            if (movimento) {
                e.debito += centavos(l.debito);
                e.credito += centavos(l.credito);
            }
        }
    }
    return linhas;
}

class CalculoBalancete : public ::testing::Test
{
protected:
    CalculoBalancete()
        : banco(TestDatabase::fromScript(QStringLiteral("db/accounting.sql"))),
          conexao(banco.connect()), mensagens(gravadas), calculo(conexao, kAno)
    {
        for (const Conta& c : kPlano) {
            banco.insert(QStringLiteral("CONPLA_TCE"),
                         {{QStringLiteral("BALCO"), Value(QString::fromLatin1(c.balco))},
                          {QStringLiteral("TIPO"), Value(QString::fromLatin1(c.tipo))},
                          {QStringLiteral("IDENTIFICADOR_SUP_FINAN"),
                           c.ident ? Value(QString::fromLatin1(c.ident)) : Value()}});
        }
        QStringList niveis;
        for (int n = 0; n < 10; ++n) {
            const int largura = n < 7 ? kPrefixos[n] : 9;
            niveis << QStringLiteral("N%1 = IIF(CHAR_LENGTH(BALCO) > %2, RPAD(LEFT(BALCO, %2), "
                                     "CHAR_LENGTH(BALCO), '0'), BALCO)")
                          .arg(n + 1)
                          .arg(largura);
        }
        banco.execute(QStringLiteral("UPDATE CONPLA_TCE SET ") + niveis.join(QStringLiteral(", ")));
        for (const Lancamento& l : kDiario)
            lanca(l);
        banco.execute(QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2023')"));
        banco.execute(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        banco.execute(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
    }

    void lanca(const Lancamento& l)
    {
        banco.insert(
            QStringLiteral("CONDIA_TCE"),
            {{QStringLiteral("SEQUENCIA"), Value(static_cast<std::int64_t>(l.seq))},
             {QStringLiteral("DATAE"), Value(QDate(kAno, l.mes, l.dia))},
             {QStringLiteral("IE"), Value(static_cast<std::int64_t>(l.ie))},
             {QStringLiteral("UG"), Value(static_cast<std::int64_t>(l.ug))},
             {QStringLiteral("BALCO"), Value(QString::fromLatin1(l.balco))},
             {QStringLiteral("DEBIT"), Value(centavos(l.debito))},
             {QStringLiteral("CREDI"), Value(centavos(l.credito))},
             {QStringLiteral("DISCRI"), Value(QStringLiteral("HISTORICO %1").arg(l.seq))},
             {QStringLiteral("ISF"), l.isf ? Value(QString::fromLatin1(l.isf)) : Value()}});
    }

    // The rows of the table for one month and UG.
    std::map<Chave, LinhaBalancete> tabela(int mes, int ug)
    {
        std::map<Chave, LinhaBalancete> linhas;
        db::Transaction tr(conexao);
        db::ResultSet rs = tr.query(
            QStringLiteral("SELECT BALCO, UG, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM "
                           "CONPLA_TCE_MES WHERE MES = ? AND UG = ?"),
            {Value(static_cast<std::int64_t>(mes)), Value(static_cast<std::int64_t>(ug))});
        while (rs.next()) {
            LinhaBalancete l;
            l.mes = mes;
            l.balco = rs.value(0).toString();
            l.ug = rs.value(1).toInt();
            l.isf = rs.value(2).toString();
            l.saldoInicial = Currency::fromDouble(rs.value(3).toDouble());
            l.debito = Currency::fromDouble(rs.value(4).toDouble());
            l.credito = Currency::fromDouble(rs.value(5).toDouble());
            l.saldoFinal = Currency::fromDouble(rs.value(6).toDouble());
            linhas[Chave{l.balco, l.ug, l.isf}] = l;
        }
        tr.commit();
        return linhas;
    }

    std::int64_t linhas(const QString& onde)
    {
        return banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE ") + onde)
            .toInt64();
    }

    void confere(int mes, std::optional<int> ug)
    {
        const auto periodo = PeriodoDoMes(mes, kAno, QDate(kAno, 12, 31));
        ASSERT_TRUE(periodo);
        const auto esperadas = esperado(*periodo, ug);
        const auto obtidas = tabela(mes, ug ? *ug : 0);
        EXPECT_EQ(obtidas.size(), esperadas.size()) << "mês " << mes;
        for (const auto& [chave, e] : esperadas) {
            const auto it = obtidas.find(chave);
            const std::string nome = QStringLiteral("mês %1 conta %2 ug %3 isf %4")
                                         .arg(mes)
                                         .arg(std::get<0>(chave))
                                         .arg(std::get<1>(chave))
                                         .arg(std::get<2>(chave))
                                         .toStdString();
            ASSERT_NE(it, obtidas.end()) << nome;
            EXPECT_EQ(it->second.saldoInicial, e.anterior) << nome;
            EXPECT_EQ(it->second.debito, e.debito) << nome;
            EXPECT_EQ(it->second.credito, e.credito) << nome;
            EXPECT_EQ(it->second.saldoFinal, e.anterior + e.debito - e.credito) << nome;
        }
        // Every level holds each posting once: debits equal credits and the
        // previous balances add up to zero at each level, and the debits are
        // those of the journal's window.
        Currency debitosDoDiario;
        for (const Lancamento& l : kDiario) {
            const QDate data(kAno, l.mes, l.dia);
            if ((!ug || l.ug == *ug) && data >= periodo->inicio && data <= periodo->fim &&
                l.ie >= periodo->ieDe && l.ie <= periodo->ieAte)
                debitosDoDiario += centavos(l.debito);
        }
        for (int largura : kPrefixos) {
            Currency debitos, creditos, anteriores;
            std::set<QString> doNivel;
            for (const Conta& c : kPlano)
                if (QLatin1String(c.tipo) == QLatin1String("A"))
                    doNivel.insert(nivel(QString::fromLatin1(c.balco), largura));
            for (const auto& [chave, l] : obtidas) {
                if (!doNivel.contains(std::get<0>(chave)))
                    continue;
                debitos += l.debito;
                creditos += l.credito;
                anteriores += l.saldoInicial;
            }
            EXPECT_EQ(debitos, creditos) << "mês " << mes << " nível " << largura;
            EXPECT_EQ(debitos, debitosDoDiario) << "mês " << mes << " nível " << largura;
            EXPECT_EQ(anteriores, Currency()) << "mês " << mes << " nível " << largura;
        }
    }

    TestDatabase banco;
    db::Connection conexao;
    MensagensGravadas gravadas;
    MensagensNoEscopo mensagens;
    TCalculoBalancete calculo;
};

TEST_F(CalculoBalancete, EveryMonthOfEachScopeMatchesTheJournal)
{
    for (int mes = 0; mes <= 15; ++mes) {
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QStringLiteral("1"))) << mes;
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QStringLiteral(" 2 "))) << mes;
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 2, QString())) << mes;
    }
    for (int mes = 0; mes <= 15; ++mes) {
        confere(mes, 1);
        confere(mes, 2);
        confere(mes, std::nullopt);
    }
    EXPECT_TRUE(gravadas.registros().isEmpty());
}

TEST_F(CalculoBalancete, EdgeCasesOfTheMonths)
{
    for (int mes : {0, 1, 14, 15})
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QStringLiteral("1")));
    const auto conta = [&](int mes, const char* balco, const char* isf) {
        const auto t = tabela(mes, 1);
        const auto it = t.find(Chave{QString::fromLatin1(balco), 1, QString::fromLatin1(isf)});
        return it == t.end() ? std::optional<LinhaBalancete>() : it->second;
    };
    // 1 January is month 0's movement and month 1's previous balance.
    EXPECT_EQ(conta(0, "111110000", "F")->debito, centavos(100000));
    EXPECT_EQ(conta(1, "111110000", "F")->saldoInicial, centavos(100000));
    EXPECT_EQ(conta(1, "111110000", "F")->debito, Currency());
    EXPECT_EQ(conta(1, "111110000", "F")->saldoFinal, centavos(100000));
    // One account under F and P: two rows; its parents one row under '-'.
    EXPECT_EQ(conta(1, "111120000", "F")->debito, centavos(2550));
    EXPECT_EQ(conta(1, "111120000", "P")->debito, centavos(1275));
    EXPECT_EQ(conta(1, "111100000", "-")->debito, centavos(3825));
    EXPECT_EQ(conta(1, "100000000", "-")->saldoInicial, centavos(100000));
    EXPECT_FALSE(conta(1, "111100000", "F"));
    // An account with movement and no previous balance starts from 0.
    EXPECT_EQ(conta(1, "411110000", "-")->saldoInicial, Currency());
    // Month 14: the partial closing is in the previous balance, the
    // movement only the final closing.
    EXPECT_EQ(conta(14, "411110000", "-")->saldoInicial, Currency());
    EXPECT_EQ(conta(14, "411110000", "-")->debito, Currency());
    EXPECT_EQ(conta(14, "211110000", "P")->debito, centavos(100000));
    EXPECT_EQ(conta(14, "211110000", "P")->saldoFinal, Currency());
    // A blank indicator on an analytic account is '-'.
    EXPECT_EQ(conta(15, "111110000", "-")->debito, centavos(999));
    // The year is stored under 15 and replaces no month.
    EXPECT_EQ(linhas(QStringLiteral("MES = 12")), 0);
    EXPECT_EQ(conta(15, "311110000", "-")->debito, centavos(30000));
}

TEST_F(CalculoBalancete, ScopesTouchOnlyTheirRows)
{
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(3, 0, QStringLiteral("1")));
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(3, 0, QStringLiteral("2")));
    banco.execute(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL) "
                                 "VALUES (-1, 1, '111110000', 'F', 5)"));
    const auto antes = tabela(3, 1);
    const std::int64_t daUg2 = linhas(QStringLiteral("MES = 3 AND UG = 2"));
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(3, 2, QString()));
    EXPECT_GT(linhas(QStringLiteral("MES = 3 AND UG = 0")), 0);
    EXPECT_EQ(tabela(3, 1).size(), antes.size());
    EXPECT_EQ(linhas(QStringLiteral("MES = 3 AND UG = 2")), daUg2);
    // Scope 0 leaves UG 0, other entities and the loaded closing balances.
    const std::int64_t consolidado = linhas(QStringLiteral("MES = 3 AND UG = 0"));
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(3, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(QStringLiteral("MES = 3 AND UG = 0")), consolidado);
    EXPECT_EQ(linhas(QStringLiteral("MES = 3 AND UG = 2")), daUg2);
    EXPECT_EQ(linhas(QStringLiteral("MES = -1")), 1);
}

TEST_F(CalculoBalancete, WithoutClosingEntryTheEarlierRowsStay)
{
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(13, 0, QStringLiteral("1")));
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(14, 0, QStringLiteral("1")));
    const std::int64_t antes = linhas(QStringLiteral("MES IN (13, 14)"));
    ASSERT_GT(antes, 0);
    banco.execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34"));
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(13, 0, QStringLiteral("1")));
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(14, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(QStringLiteral("MES IN (13, 14)")), antes);
    ASSERT_EQ(gravadas.registros().size(), 2);
    EXPECT_EQ(gravadas.registros()[0].texto,
              QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! Portanto não "
                             "será possível calcular o balancete!"));
    EXPECT_EQ(gravadas.registros()[1].texto,
              QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não "
                             "será possível calcular o balancete!"));
}

TEST_F(CalculoBalancete, ChartWithoutLevelsStopsBeforeDeleting)
{
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    const std::int64_t antes = linhas(QStringLiteral("MES = 2"));
    banco.execute(QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '411110000'"));
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(QStringLiteral("MES = 2")), antes);
    ASSERT_EQ(gravadas.registros().size(), 1);
    EXPECT_EQ(gravadas.registros()[0].texto,
              QStringLiteral("É necessário atualizar o plano de contas! Entre no módulo de "
                             "prestação de contas Audesp, no menu plano de contas, opção atualizar "
                             "plano, e efetue a atualização! "));
}

TEST_F(CalculoBalancete, UnregisteredAccountsAndTitlePostingsAreListed)
{
    lanca({21, 5, 10, 10, 2, "999990000", 100, 0, nullptr});
    lanca({22, 5, 10, 10, 1, "110000000", 0, 100, nullptr});
    EXPECT_EQ(calculo.ContasNaoCadastradas(0, QStringLiteral("1")), QStringList());
    const QStringList esperado{QStringLiteral("CONTA N.º 999990000 NÃO CADASTRADA NO PLANO DE "
                                              "CONTAS (CONTROLE N.º 21 - UG 2 -HISTORICO 21")};
    EXPECT_EQ(calculo.ContasNaoCadastradas(0, QStringLiteral("2")), esperado);
    EXPECT_EQ(calculo.ContasNaoCadastradas(0, QString()), esperado);
    EXPECT_EQ(calculo.ContasNaoCadastradas(2, QStringLiteral("1")), esperado);
    const auto titulos = calculo.LancamentosEmTitulos();
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_EQ(titulos[0].sequencia, 22);
    EXPECT_EQ(titulos[0].balco, QStringLiteral("110000000"));
    EXPECT_EQ(titulos[0].credito, centavos(100));
}

TEST_F(CalculoBalancete, BadInputsAreRefusedWithAMessage)
{
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(3, 0, QStringLiteral("abc")));
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(16, 0, QStringLiteral("1")));
    EXPECT_FALSE(calculo.CALCULA_BALANCETE(3, 1, QStringLiteral("1")));
    EXPECT_EQ(gravadas.registros().size(), 3);
    EXPECT_EQ(linhas(QStringLiteral("1 = 1")), 0);
}

QStringList textos(const MensagensGravadas& m)
{
    QStringList t;
    for (const auto& r : m.registros())
        t << r.texto;
    return t;
}

TEST_F(CalculoBalancete, RecalculationChecksTheChoicesFirst)
{
    struct Caso
    {
        EscolhaBalancete escolha;
        const char* mensagem;
        std::optional<FaltaEscolha> falta;
    };
    const Caso casos[] = {
        {{-1, 0, "1", "Janeiro", "BALANCETE-ISOLADO"},
         "Especifique o Mês de Referência!",
         FaltaEscolha::Mes},
        {{1, -1, "1", "Janeiro", ""}, "Especifique o tipo de balancete!", FaltaEscolha::Tipo},
        {{1, 0, "  ", "Janeiro", "BALANCETE-ISOLADO"},
         "Especifique a Entidade Contabil!",
         FaltaEscolha::Entidade},
        {{1, 0, "abc", "Janeiro", "BALANCETE-ISOLADO"},
         "A entidade contábil \"abc\" não é um número: informe o número da entidade.",
         FaltaEscolha::Entidade},
        {{1, 0, " 99 ", "Janeiro", "BALANCETE-ISOLADO"},
         "A entidade contábil \"99\" não está cadastrada: informe o número de uma entidade "
         "cadastrada.",
         FaltaEscolha::Entidade},
        {{1, 0, "1", "Janeiro", "BALANCETE-ISOLADO"},
         "Recalcular BALANCETE-ISOLADO Referente a Janeiro?",
         std::nullopt},
    };
    for (const Caso& caso : casos) {
        gravadas.limpa();
        std::optional<FaltaEscolha> faltou;
        PassosRecalculo passos;
        passos.falta = [&](FaltaEscolha f) { faltou = f; };
        gravadas.responde(Botao::Nao);
        EXPECT_FALSE(RecalculaBalancete(calculo, caso.escolha, passos));
        EXPECT_EQ(textos(gravadas), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(faltou, caso.falta) << caso.mensagem;
    }
    // The confirmation defaults to No.
    EXPECT_EQ(gravadas.registros().back().padrao, Botao::Nao);
    EXPECT_EQ(linhas(QStringLiteral("1 = 1")), 0);
}

TEST_F(CalculoBalancete, UnregisteredAccountStopsTheRecalculationWithoutDeleting)
{
    ASSERT_TRUE(calculo.CALCULA_BALANCETE(5, 0, QStringLiteral("2")));
    const std::int64_t antes = linhas(QStringLiteral("MES = 5"));
    lanca({21, 5, 10, 10, 2, "999990000", 100, 0, nullptr});
    QStringList memo;
    bool mostrou = false;
    PassosRecalculo passos;
    passos.memo = [&](const QStringList& l, bool mostra) {
        memo = l;
        mostrou = mostra;
    };
    gravadas.responde(Botao::Sim);
    EXPECT_FALSE(RecalculaBalancete(calculo, {5, 0, "2", "Maio", "BALANCETE-ISOLADO"}, passos));
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(memo.size(), 1);
    EXPECT_EQ(linhas(QStringLiteral("MES = 5")), antes);
    EXPECT_FALSE(textos(gravadas).contains(QStringLiteral("Calculo efetuado!")));
}

TEST_F(CalculoBalancete, RecalculationReportsAndListsTitlePostings)
{
    QTemporaryDir pasta;
    PassosRecalculo passos;
    passos.arquivoTitulos = pasta.filePath(QStringLiteral("titulos.pdf"));
    int vistas = 0;
    passos.visualiza = [&] { ++vistas; };
    gravadas.responde(Botao::Sim);
    ASSERT_TRUE(RecalculaBalancete(calculo, {3, 2, "", "Março", "BALANCETE-CONSOLIDADO"}, passos));
    EXPECT_EQ(textos(gravadas), (QStringList{"Recalcular BALANCETE-CONSOLIDADO Referente a Março?",
                                             "Calculo efetuado!"}));
    EXPECT_EQ(vistas, 1);
    EXPECT_FALSE(QFile::exists(passos.arquivoTitulos));

    lanca({22, 3, 10, 10, 1, "110000000", 0, 12345, nullptr});
    lanca({23, 3, 10, 10, 1, "111110000", 12345, 0, nullptr});
    gravadas.limpa();
    gravadas.responde(Botao::Sim);
    ASSERT_TRUE(RecalculaBalancete(calculo, {3, 0, "1", "Março", "BALANCETE-ISOLADO"}, passos));
    EXPECT_EQ(textos(gravadas),
              (QStringList{"Recalcular BALANCETE-ISOLADO Referente a Março?", "Calculo efetuado!",
                           "Os lançamentos mostrados anteriormente em contas títulos podem "
                           "prejudicar o balancete!"}));
    const QString texto = pdf::text(passos.arquivoTitulos);
    EXPECT_TRUE(texto.contains(QStringLiteral("ERROS NOS LANÇAMENTOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("EFETUADOS EM CONTAS SINTÉTICAS(TÍTULOS)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Histórico do lançamento")));
    EXPECT_TRUE(texto.contains(QStringLiteral("HISTORICO 22")));
    EXPECT_TRUE(texto.contains(QStringLiteral("110000000")));
    EXPECT_TRUE(texto.contains(QStringLiteral("123,45")));
}

TEST_F(CalculoBalancete, MonthWithoutClosingEndsWithoutCalculoEfetuado)
{
    banco.execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34"));
    gravadas.responde(Botao::Sim);
    EXPECT_FALSE(RecalculaBalancete(
        calculo, {13, 0, "1", "13º Mês - Encerramento Parcial", "BALANCETE-ISOLADO"}));
    EXPECT_EQ(textos(gravadas).size(), 2);
    EXPECT_FALSE(textos(gravadas).contains(QStringLiteral("Calculo efetuado!")));
}

TEST_F(CalculoBalancete, NegativeEntryTypesCountInTheMovementSoTheMonthsChain)
{
    // Entry types below zero are below 32 as well: in the movement of their
    // month as in the previous balance of the next.
    lanca({21, 3, 10, -1, 1, "111110000", 5000, 0, nullptr});
    lanca({22, 3, 10, -1, 1, "211110000", 0, 5000, nullptr});
    lanca({23, 1, 1, -2, 2, "111120000", 300, 0, "F"});
    lanca({24, 1, 1, -2, 2, "211110000", 0, 300, "P"});
    for (int mes = 0; mes <= 14; ++mes) {
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QStringLiteral("1"))) << mes;
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 0, QStringLiteral("2"))) << mes;
        ASSERT_TRUE(calculo.CALCULA_BALANCETE(mes, 2, QString())) << mes;
    }
    EXPECT_EQ((tabela(3, 1)[Chave{"111110000", 1, "F"}].debito), centavos(5000));
    EXPECT_EQ((tabela(0, 2)[Chave{"111120000", 2, "F"}].debito), centavos(5300));
    // Each month's final balance is the next month's previous balance, row
    // by row, for every scope.
    for (int ug : {1, 2, 0}) {
        for (int mes = 0; mes < 14; ++mes) {
            const auto deste = tabela(mes, ug);
            const auto proximo = tabela(mes + 1, ug);
            std::set<Chave> chaves;
            for (const auto& [chave, l] : deste)
                chaves.insert(chave);
            for (const auto& [chave, l] : proximo)
                chaves.insert(chave);
            for (const Chave& chave : chaves) {
                const auto a = deste.find(chave);
                const auto b = proximo.find(chave);
                EXPECT_EQ(a == deste.end() ? Currency() : a->second.saldoFinal,
                          b == proximo.end() ? Currency() : b->second.saldoInicial)
                    << "ug " << ug << " mês " << mes << " conta "
                    << std::get<0>(chave).toStdString() << " isf "
                    << std::get<2>(chave).toStdString();
            }
        }
    }
    // The current-account periods take the same bound.
    const auto periodo = PeriodoDoMes(3, kAno);
    ASSERT_TRUE(periodo);
    EXPECT_EQ(periodo->ieDe, kMenorTipoLancamento);
}

TEST_F(CalculoBalancete, TheExerciseRunGoesOnPastAMonthItCannotCompute)
{
    banco.execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34"));
    ResultadoExercicio r =
        RecalculaExercicio(conexao, {TipoBalancete::Isolado, TipoBalancete::Consolidado});
    QStringList textos;
    for (const MesNaoCalculado& m : r.naoCalculados)
        textos << m.texto();
    const QString encerramento = QStringLiteral("Não foi encontrado nenhum lançamento de "
                                                "encerramento! Portanto não será possível "
                                                "calcular o balancete!");
    const QString finalizacao = QStringLiteral("Não foi encontrado nenhum lançamento de "
                                               "finalização! Portanto não será possível calcular "
                                               "o balancete!");
    EXPECT_EQ(textos, (QStringList{"UG 1, mês 13: " + encerramento, "UG 1, mês 14: " + finalizacao,
                                   "UG 2, mês 13: " + encerramento, "UG 2, mês 14: " + finalizacao,
                                   "Consolidado, mês 13: " + encerramento,
                                   "Consolidado, mês 14: " + finalizacao}));
    EXPECT_TRUE(r.avisos.isEmpty());
    // The months after them were computed, of every scope.
    for (int ug : {1, 2, 0})
        EXPECT_GT(linhas(QStringLiteral("MES = 15 AND UG = %1").arg(ug)), 0) << ug;
    EXPECT_EQ(linhas(QStringLiteral("MES IN (13, 14)")), 0);
    // Nothing asked the user: the run's messages stayed in it.
    EXPECT_TRUE(gravadas.registros().isEmpty());

    // A posting on an account missing from the chart stops every month of
    // its entity, as the screen refuses them: no row for the account. A
    // posting on a title account is computed and warned about, once.
    lanca({21, 5, 10, 10, 2, "999990000", 100, 0, nullptr});
    lanca({22, 5, 10, 10, 2, "999990000", 0, 100, nullptr});
    lanca({23, 5, 10, 10, 1, "110000000", 0, 100, nullptr});
    lanca({24, 5, 10, 10, 1, "111110000", 100, 0, nullptr});
    banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
    r = RecalculaExercicio(conexao, {TipoBalancete::Isolado});
    QStringList daUg2;
    for (const MesNaoCalculado& m : r.naoCalculados)
        if (m.ug == 2)
            daUg2 << m.texto();
    ASSERT_EQ(daUg2.size(), 16);
    EXPECT_EQ(daUg2.front(), QStringLiteral("UG 2, mês 0: CONTA N.º 999990000 NÃO CADASTRADA NO "
                                            "PLANO DE CONTAS (CONTROLE N.º 21 - UG 2 -HISTORICO "
                                            "21 (e mais 1 lançamento(s))"));
    EXPECT_EQ(r.naoCalculados.size(), 18); // and months 13 and 14 of UG 1
    EXPECT_EQ(linhas(QStringLiteral("UG = 2 OR BALCO = '999990000'")), 0);
    EXPECT_EQ(linhas(QStringLiteral("UG = 1 AND MES = 5 AND BALCO = '110000000'")), 1);
    EXPECT_EQ(r.avisos,
              QStringList{QStringLiteral("Os lançamentos mostrados anteriormente em "
                                         "contas títulos podem prejudicar o balancete!")});
    QString erro;
    EXPECT_FALSE(CalculaExercicio(conexao, &erro));
    EXPECT_EQ(erro.split(u'\n').size(), 18);
}

// The command itself, as the sample's build runs it: one line per month it
// could not compute, the others computed, and a status that says so. It
// runs on copies of the fixture, which the test's own engine keeps open.
TEST(ComandoBalancete, WritesALinePerMonthLeftAndTakesTheScope)
{
    const QString programa = qEnvironmentVariable("VELTA_BINARY_DIR") +
                             QStringLiteral("/tools/balancete_run/balancete_run");
    if (!QFile::exists(programa))
        GTEST_SKIP() << "balancete_run não foi construído";
    TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
    banco.execute(QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2023')"));
    banco.execute(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
    banco.execute(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('111110000', "
                                 "'A', '111110000')"));
    banco.execute(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, "
                                 "CREDI) VALUES (1, '2023-03-10', 10, 1, '111110000', 10, 0)"));
    QTemporaryDir pasta;
    const QString semEncerramento = pasta.filePath(QStringLiteral("SEM.FDB"));
    ASSERT_TRUE(QFile::copy(banco.filePath(), semEncerramento));
    banco.execute(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, "
                                 "CREDI) VALUES (2, '2023-12-31', 34, 1, '111110000', 0, 10)"));
    const QString comEncerramento = pasta.filePath(QStringLiteral("COM.FDB"));
    ASSERT_TRUE(QFile::copy(banco.filePath(), comEncerramento));
    // São Paulo: an entity other than the client's, whose balance is
    // imported, and the consolidated balance are passed over.
    banco.execute(QStringLiteral("UPDATE CADCLI SET EST = 'SP', EMPRESA = '2'"));
    const QString saoPaulo = pasta.filePath(QStringLiteral("SP.FDB"));
    ASSERT_TRUE(QFile::copy(banco.filePath(), saoPaulo));

    // Qt's own warning of a missing runtime folder is not the command's.
    QTemporaryDir execucao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao.path());
    const auto roda = [&](const QStringList& argumentos, QString* erros) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(programa, argumentos);
        EXPECT_TRUE(p.waitForFinished(120000));
        *erros = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    };
    QString erros;
    EXPECT_EQ(roda({semEncerramento, QStringLiteral("--escopo"), QStringLiteral("ambos")}, &erros),
              1);
    EXPECT_EQ(erros.count(u'\n'), 4) << erros.toStdString();
    EXPECT_TRUE(erros.startsWith(QStringLiteral("UG 1, mês 13: Não foi encontrado nenhum "
                                                "lançamento de encerramento!")))
        << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Consolidado, mês 14: ")));
    EXPECT_EQ(roda({comEncerramento}, &erros), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
    EXPECT_EQ(roda({saoPaulo, QStringLiteral("--escopo"), QStringLiteral("ambos")}, &erros), 0);
    EXPECT_EQ(erros.count(u'\n'), 15 + 16) << erros.toStdString();
    EXPECT_TRUE(erros.startsWith(QStringLiteral("UG 1, mês 1: recálculo travado")))
        << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("\nConsolidado, mês 0: recálculo travado")))
        << erros.toStdString();
    EXPECT_EQ(roda({comEncerramento, QStringLiteral("--escopo"), QStringLiteral("tudo")}, &erros),
              2);
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Erro: a opção --escopo")) &&
                erros.contains(QStringLiteral("tudo")))
        << erros.toStdString();

    // The year of both scopes went past the months left; the isolated run
    // wrote no consolidated row.
    const auto conta = [](const QString& arquivo, const char* onde) {
        db::Connection conexao(TestDatabase::paramsFor(arquivo, test::DbTarget::Embedded));
        conexao.open();
        db::Transaction tr(conexao);
        const std::int64_t n =
            tr.scalar(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE ") +
                      QString::fromLatin1(onde))
                .toInt64();
        tr.commit();
        return n;
    };
    EXPECT_EQ(conta(semEncerramento, "MES = 15"), 2);
    EXPECT_EQ(conta(semEncerramento, "MES IN (13, 14)"), 0);
    EXPECT_EQ(conta(comEncerramento, "MES = 14 AND UG = 1"), 1);
    EXPECT_EQ(conta(comEncerramento, "UG = 0"), 0);
    EXPECT_EQ(conta(saoPaulo, "1 = 1"), 0); // the posting is March's
}

} // namespace
} // namespace velta
