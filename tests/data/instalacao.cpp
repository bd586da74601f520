/*
 * Builds a throwaway installation on disk and gives a test direct SQL access to its database. The
 * constructor settles the data paths, creates the year folder, registers the program folder,
 * writes KOVA.INI and copies in the databases the options ask for; the destructor clears the
 * registration. File paths come from m_base and m_ano, while the ini takes its year from
 * m_opcoes.ano, so the two can differ after mudaAno. executa and valor open a fresh connection per
 * call through conecta.
 */
#include "instalacao.h"

#include "platform/db/transaction.h"
#include "shell/suite.h"

#include <QDir>
#include <QFile>

namespace velta::test {

namespace {

void copiaModelo(const QString& script, const QString& destino)
{
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // A fresh copy of the script's template, never opened by this process.
    const TestDatabase modelo = TestDatabase::fromScript(script);
    // QFile::copy does not overwrite, so a destino that already exists ends in the exception too.
    if (!QFile::copy(modelo.filePath(), destino))
        throw db::Error(QStringLiteral("Não foi possível copiar o modelo para ") + destino);
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

} // namespace

Instalacao::Instalacao() : Instalacao(Opcoes{}) {}

Instalacao::Instalacao(const Opcoes& opcoes) : m_opcoes(opcoes)
{
    // m_base and m_ano come first because pastaDados reads both and escreveIni writes m_base. For
    // 2023 the year's database is KOVA_8/ARQ2023/KOVA2023.FDB under m_dados.
    m_base = m_dados.path() + QStringLiteral("/KOVA_8/");
    m_ano = m_opcoes.ano;
    QDir().mkpath(pastaDados());
    DefinePastaPrograma(m_programa.path());
    escreveIni(m_opcoes.iniExtra);
    if (m_opcoes.bancoDoAno)
        copiaModelo(QStringLiteral("db/accounting.sql"), arquivoBanco());
    if (m_opcoes.bancoPCASP)
        copiaModelo(QStringLiteral("db/pcasp.sql"), arquivoPCASP());
}

Instalacao::~Instalacao()
{
    // Runs before m_programa removes its folder, so the registered path does not outlast the
    // directory.
    DefinePastaPrograma(QString());
}

void Instalacao::mudaAno(const QString& ano)
{
    // m_ano stays as it was, so arquivoBanco still finds the existing file; the ini and later
    // cliente rows take the new year.
    m_opcoes.ano = ano;
    escreveIni(m_opcoes.iniExtra);
}

void Instalacao::escreveIni(const QByteArray& linhasKova)
{
    QByteArray ini = "[KOVA]\r\nAno=" + m_opcoes.ano.toUtf8() + "\r\nDLL=" + m_opcoes.dll +
                     "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + m_base.toUtf8() +
                     "\r\nDiretorio_Servidor=" + m_base.toUtf8() + "\r\n";
    if (m_opcoes.alvo == DbTarget::Server) {
        const std::optional<TestServer> servidor = testServer();
        ini += "Servidor=" + servidor->address.toUtf8() +
               "\r\nUsuario_Banco=" + servidor->user.toUtf8() +
               "\r\nSenha_Banco=" + servidor->password.toUtf8() + "\r\n";
    }
    // Appended last, with no other section opened before, so these lines belong to [KOVA]. Each
    // call rewrites the whole file.
    ini += linhasKova;
    QFile arquivo(m_programa.filePath(QStringLiteral("KOVA.INI")));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ini) != ini.size())
        throw db::Error(QStringLiteral("Não foi possível escrever o KOVA.INI do teste"));
}

QString Instalacao::pastaDados() const
{
    return m_base + QStringLiteral("ARQ") + m_ano + QLatin1Char('/');
}

QString Instalacao::arquivoBanco() const
{
    return pastaDados() + QStringLiteral("KOVA") + m_ano + QStringLiteral(".FDB");
}

QString Instalacao::arquivoPCASP() const
{
    return m_base + QStringLiteral("GRENDA/TCE_PCASP.FDB");
}

db::Connection Instalacao::conecta() const
{
    db::Connection c(TestDatabase::paramsFor(arquivoBanco(), DbTarget::Embedded));
    if (m_opcoes.alvo == DbTarget::Server)
        c.setParams(TestDatabase::paramsFor(arquivoBanco(), DbTarget::Server));
    c.open();
    return c;
}

void Instalacao::executa(const QString& sql, std::initializer_list<Value> params)
{
    db::Connection c = conecta();
    db::Transaction t(c);
    t.execute(sql, params);
    t.commit();
}

Value Instalacao::valor(const QString& sql, std::initializer_list<Value> params)
{
    db::Connection c = conecta();
    db::Transaction t(c, {db::Isolation::ReadCommitted, true});
    // Nothing is committed here, unlike in executa, so use this for reading.
    return t.scalar(sql, params);
}

void Instalacao::cliente(const QString& estado)
{
    executa(
        QStringLiteral("INSERT INTO CADCLI (EMPRESA, EST, MEXER, CLNT1, ENDERE, CGC) VALUES (1, "
                       "?, ?, 'PREFEITURA MUNICIPAL DE TESTE', 'RUA DAS FLORES, 10', "
                       "'12345678000195')"),
        {estado, m_opcoes.ano});
}

} // namespace velta::test
