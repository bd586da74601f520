#pragma once

#include "data/dm.h"
#include "platform/db/connection.h"
#include "shell/mensagens.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velta::test {

// A suite installation in temporary folders, as the program finds it: the
// program's folder with KOVA.INI, the year folder ARQ<ano> with the
// accounting database KOVA<ano>.FDB and the folder GRENDA with the
// reference database TCE_PCASP.FDB, built from the schema scripts. On the
// server target the ini names the loopback test server and its login.
class Instalacao
{
public:
    struct Opcoes
    {
        DbTarget alvo = DbTarget::Embedded;
        QString ano = QStringLiteral("2023");
        bool bancoDoAno = true;
        bool bancoPCASP = true;
        QByteArray dll; // the [KOVA] DLL key
        // Further [KOVA] lines of the ini.
        QByteArray iniExtra;
    };

    Instalacao();
    explicit Instalacao(const Opcoes& opcoes);
    ~Instalacao();

    const QString& base() const { return m_base; }
    // The program's folder, with KOVA.INI (VELTA_PASTA_PROGRAMA of a started program).
    QString pastaPrograma() const { return m_programa.path(); }
    QString pastaDados() const; // the year folder, RetornaCaminho("D")
    const QString& ano() const { return m_ano; }
    QString arquivoBanco() const;
    QString arquivoPCASP() const;
    void escreveIni(const QByteArray& linhasKova);
    // The ini names another year; the databases stay where they are.
    void mudaAno(const QString& ano);

    // A connection of the test's own to the year's database.
    db::Connection conecta() const;
    void executa(const QString& sql, std::initializer_list<Value> params = {});
    Value valor(const QString& sql, std::initializer_list<Value> params = {});
    // The client row of a single-entity database.
    void cliente(const QString& estado = QStringLiteral("RR"));

private:
    Opcoes m_opcoes;
    QTemporaryDir m_programa;
    QTemporaryDir m_dados;
    QString m_base;
    QString m_ano;
};

// A shared data module whose end of the program is recorded instead of
// ending the test, with every message box recorded.
struct DmDeTeste
{
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    int finalizacoes = 0;

    // The texts of the message boxes shown since the last call.
    QStringList textos()
    {
        QStringList lista;
        for (const auto& r : mensagens.registros())
            lista << r.texto;
        mensagens.limpa();
        return lista;
    }

    Tdm::Opcoes opcoes()
    {
        Tdm::Opcoes o;
        o.finaliza = [this] { ++finalizacoes; };
        return o;
    }
};

// A test with an installation holding one client and a shared data module
// made on it.
class ComDm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        dm = std::make_unique<Tdm>(teste.opcoes());
    }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
};

} // namespace velta::test
