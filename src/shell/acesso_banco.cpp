/*
 * Builds database connection parameters from environment variables and the suite's INI file: the
 * login comes first, then the database path and client library are added to it.
 */
#include "shell/acesso_banco.h"

#include "platform/ini/ini_file.h"
#include "shell/banco.h"
#include "shell/caminhos.h"
#include "shell/suite.h"

namespace velta {

namespace {

QString configuracao(const ini::IniFile& kova, const char* variavel, const char* chave,
                     const QString& padrao)
{
    // A variable that is set but empty counts as unset, so the INI key decides, and after it the
    // default.
    const QString doAmbiente = qEnvironmentVariable(variavel);
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return kova.readString(u"KOVA", QString::fromLatin1(chave), padrao);
}

} // namespace

db::ConnectionParams LoginBanco()
{
    const ini::IniFile kova(ArquivoIniSuite());
    db::ConnectionParams p;
    p.user = configuracao(kova, "VELTA_FB_USUARIO", "Usuario_Banco", QStringLiteral("DRVKOVA8"));
    p.password = configuracao(kova, "VELTA_FB_SENHA", "Senha_Banco", QString());
    p.role = configuracao(kova, "VELTA_FB_PAPEL", "Papel_Banco", QStringLiteral("RoleName"));
    p.charset = db::Charset::Win1252;
    return p;
}

db::ConnectionParams ParametrosBanco(const QString& banco)
{
    db::ConnectionParams p = LoginBanco();
    p.database = banco;
    p.clientLibrary =
        BibliotecaCliente(ini::IniFile(ArquivoIniSuite()).readString(u"KOVA", u"DLL"));
    return p;
}

QString BancoDoExercicio()
{
    // With Ano 2023 the name becomes KOVA2023.FDB; no separator is added here, so the folder path
    // has to end with its own.
    const QString ano = ini::IniFile(ArquivoIniSuite()).readString(u"KOVA", u"Ano");
    return RetornaCaminho(QStringLiteral("B")) + QStringLiteral("KOVA") + ano +
           QStringLiteral(".FDB");
}

} // namespace velta
