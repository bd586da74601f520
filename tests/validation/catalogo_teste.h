#pragma once

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <QProcess>

namespace velta::test_catalogo {

using test::TestDatabase;

inline const char* const kTabelas[] = {"FONTE_STN", "FONINDUSO", "FONGRUPO", "FONCODIGO",
                                       "FONRO",     "VINGRUPO",  "VINCODIGO"};

// Every row of every catalogue table, keyed by table, in key order: what a
// run changed is what differs between two of these.
using Retrato = std::map<QString, std::vector<QStringList>>;

// Row counts in the order of kTabelas.
using Contagem = std::array<int, 7>;

inline std::string nomeContagem(const Contagem& c)
{
    std::string s;
    for (size_t i = 0; i < c.size(); ++i)
        s += std::string(kTabelas[i]) + "=" + std::to_string(c[i]) + " ";
    return s;
}

// A catalogue database of the project's schema and a validator on it for
// a state and year; what a run wrote, row by row or counted.
class CatalogoFontes : public ::testing::Test
{
protected:
    CatalogoFontes() : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
    }

    std::unique_ptr<TVerificacoesCadastro> cria(const char* uf, const QString& ano)
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value(uf)},
                                                   {QStringLiteral("MEXER"), Value(ano)},
                                                   {QStringLiteral("CGC"), Value("1")},
                                                   {QStringLiteral("PCASP"), Value("S")}});
        ConfiguracaoVerificacoes c;
        c.acesso = contabil.params();
        return std::make_unique<TVerificacoesCadastro>(QString(), contabil.params().database,
                                                       QString(), false, -1, c);
    }

    std::unique_ptr<TVerificacoesCadastro> cria(const char* uf, int ano)
    {
        return cria(uf, QString::number(ano));
    }

    Retrato retrato()
    {
        Retrato r;
        db::Connection conexao = contabil.connect();
        db::Transaction t(conexao);
        for (const char* tabela : kTabelas) {
            const QString nome = QString::fromLatin1(tabela);
            db::ResultSet rs = t.query(QStringLiteral("SELECT * FROM %1 ORDER BY PK_%1").arg(nome));
            auto& linhas = r[nome];
            while (rs.next()) {
                QStringList campos;
                for (const Value& v : rs.row())
                    campos.append(v.isNull() ? QStringLiteral("<null>") : v.toString());
                linhas.push_back(campos);
            }
        }
        return r;
    }

    Contagem contagem()
    {
        Contagem c{};
        for (size_t i = 0; i < std::size(kTabelas); ++i)
            c[i] = static_cast<int>(
                contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kTabelas[i]))
                    .toInt64());
        return c;
    }

    // Seeding an empty catalogue for the state and year gives these rows,
    // with no refusal; a second call changes no row of any table.
    void confereSemeadura(const char* uf, int ano, const Contagem& linhas)
    {
        SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano));
        esvazia();
        const auto v = cria(uf, ano);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem(linhas));
        const Retrato primeiro = retrato();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(linhasDiferentes(primeiro, retrato()), 0);
    }

    // A run on a catalogue that holds the rows antes (statements run on it
    // first): the query confere gives esperado, and a second call changes
    // nothing.
    void confereSonda(const char* uf, int ano, const QStringList& antes, const char* confere,
                      const char* esperado)
    {
        SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano) + " " + esperado);
        esvazia();
        for (const QString& sql : antes)
            contabil.execute(sql);
        const auto v = cria(uf, ano);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(texto(QString::fromUtf8(confere)), QString::fromUtf8(esperado));
        const Retrato primeiro = retrato();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(linhasDiferentes(primeiro, retrato()), 0);
    }

    // A failure of the update (after the hand change quebra): the text
    // starts with inicio, is shown once as an error, and the catalogue is as
    // it was, the national table included.
    void confereFalha(const char* uf, int ano, const char* quebra, const QString& inicio)
    {
        SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano) + " " + quebra);
        contabil.execute(QString::fromUtf8(quebra));
        const auto v = cria(uf, ano);
        const Contagem antes = contagem();
        mensagens.limpa();
        v->ATUALIZA_FONTES();
        EXPECT_TRUE(v->Erros().startsWith(inicio)) << qPrintable(v->Erros());
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem(antes));
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros().front().texto, v->Erros());
        EXPECT_EQ(mensagens.registros().front().tipo, TipoMensagem::Erro);
    }

    // What the developer command said and how it ended.
    struct Execucao
    {
        int codigo = -1;
        QString saida;
        QString erros;
    };

    // The developer command started on the fixture's database (whose
    // session is closed first: the embedded engine lets one process at a
    // time open the file).
    void iniciaFerramenta(QProcess& processo, const QStringList& opcoes)
    {
        contabil.closeSession();
        processo.start(QStringLiteral(CATALOGO_RUN),
                       QStringList{contabil.params().database, QStringLiteral("--usuario"),
                                   contabil.params().user} +
                           opcoes);
    }

    Execucao rodaFerramenta(const QStringList& opcoes)
    {
        QProcess processo;
        iniciaFerramenta(processo, opcoes);
        EXPECT_TRUE(processo.waitForFinished(120000));
        return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
                QString::fromUtf8(processo.readAllStandardOutput()),
                QString::fromUtf8(processo.readAllStandardError())};
    }

    // Every catalogue table emptied, the national one included.
    void esvazia()
    {
        for (const char* tabela : kTabelas)
            contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
    }

    qint64 numero(const QString& sql) { return contabil.scalar(sql).toInt64(); }

    QString texto(const QString& sql, std::initializer_list<Value> params = {})
    {
        return contabil.scalar(sql, params).toString();
    }

    // The rows of b (key included) that a does not have: those a run wrote
    // or changed.
    static int linhasDiferentes(const Retrato& a, const Retrato& b)
    {
        int diferentes = 0;
        for (const auto& [tabela, linhas] : b) {
            const auto& antes = a.at(tabela);
            for (const QStringList& l : linhas)
                if (std::find(antes.begin(), antes.end(), l) == antes.end())
                    ++diferentes;
        }
        return diferentes;
    }

    TestDatabase contabil;
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
};

} // namespace velta::test_catalogo
