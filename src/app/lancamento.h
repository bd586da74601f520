#pragma once

#include <QString>
#include <QStringList>

namespace velta {

// The two command-line arguments that the suite's main module passes: the
// launch token agreed with it and the user code, or the developer-mode
// access code. Both agreed values are settings of the installation: the
// suite ini's [VELTA] Token_Lancamento and Codigo_Desenvolvedor, or the
// environment variables VELTA_TOKEN_LANCAMENTO and
// VELTA_CODIGO_DESENVOLVEDOR, with the module's defaults when neither is
// set.
struct Lancamento
{
    QString token;   // argument 1, empty when absent
    QString usuario; // argument 2, empty when absent or the access code
    bool modoDesenvolvedor = false;

    // The arguments as QCoreApplication::arguments() gives them (position
    // 0 the program).
    static Lancamento dosArgumentos(const QStringList& argumentos);
};

QString TokenLancamento();
QString CodigoDesenvolvedor();

// A key of the module's section [VELTA] of the suite ini, trimmed; empty
// when absent.
QString ConfiguracaoVelta(QStringView chave);
// A setting of the installation: the environment variable when set, else
// the key of [VELTA], else the default.
QString ConfiguracaoInstalacao(const char* variavel, const char16_t* chave, const QString& padrao);

// The support person the corrupted-database message names: [VELTA]
// Suporte_Nome and Suporte_Email of the suite ini, or VELTA_SUPORTE_NOME and
// VELTA_SUPORTE_EMAIL; none when neither is set.
QString SuporteNome();
QString SuporteEmail();

// Whether argument 1 is exactly the agreed token (letter case counts).
bool LancamentoAceito(const QString& token);

} // namespace velta
