/*
 * Splits the launch arguments into a Lancamento and looks up the installation's settings. Each
 * named setting passes through ConfiguracaoInstalacao, which reads the suite ini through
 * ConfiguracaoVelta only when the environment gives nothing. No value is kept here, so every call
 * looks it up afresh.
 */
#include "app/lancamento.h"

#include "platform/ini/ini_file.h"
#include "shell/suite.h"

namespace velta {

namespace {

// The values agreed with the suite's main module when the installation
// names none.
const QString kTokenPadrao = QStringLiteral("kv");
const QString kCodigoDesenvolvedorPadrao = QStringLiteral("kelvox");

} // namespace

QString ConfiguracaoInstalacao(const char* variavel, const char16_t* chave, const QString& padrao)
{
    const QString doAmbiente = LeVariavelAmbiente(QLatin1String(variavel));
    // A variable set to an empty text counts as not set.
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    const QString doIni = ConfiguracaoVelta(chave);
    return doIni.isEmpty() ? padrao : doIni;
}

QString ConfiguracaoVelta(QStringView chave)
{
    return ini::IniFile(ArquivoIniSuite()).readString(u"VELTA", chave).trimmed();
}

QString TokenLancamento()
{
    return ConfiguracaoInstalacao("VELTA_TOKEN_LANCAMENTO", u"Token_Lancamento", kTokenPadrao);
}

QString CodigoDesenvolvedor()
{
    return ConfiguracaoInstalacao("VELTA_CODIGO_DESENVOLVEDOR", u"Codigo_Desenvolvedor",
                                  kCodigoDesenvolvedorPadrao);
}

QString SuporteNome()
{
    return ConfiguracaoInstalacao("VELTA_SUPORTE_NOME", u"Suporte_Nome", QString());
}

QString SuporteEmail()
{
    return ConfiguracaoInstalacao("VELTA_SUPORTE_EMAIL", u"Suporte_Email", QString());
}

bool LancamentoAceito(const QString& token)
{
    return token == TokenLancamento();
}

Lancamento Lancamento::dosArgumentos(const QStringList& argumentos)
{
    Lancamento l;
    // value() gives an empty text past the end of the list, so a launch with fewer arguments needs
    // no check.
    l.token = argumentos.value(1);
    const QString segundo = argumentos.value(2);
    // Without argument 2 the mode is false and the agreed code is not looked up.
    l.modoDesenvolvedor = !segundo.isEmpty() && segundo == CodigoDesenvolvedor();
    if (!l.modoDesenvolvedor)
        l.usuario = segundo;
    return l;
}

} // namespace velta
