// catalogo_run: runs the funding-source validator's catalogue operations on
// an accounting database, without a screen. The state and year are the
// client record's (CADCLI.EST, CADCLI.MEXER).
//
//   catalogo_run <database> [--fontes | --stn | --plano] [--usuario <login>]
//                [--db <entity>] [--catalogos <folder>]
//
// --fontes (the default) brings the catalogue tables in line with the
// state's seed list, after the national table; --stn updates only the
// national table; --plano tells whether the court chart must be loaded
// again ("sim" or "nao" on stdout). The refused rows and any failure go to
// stderr; the exit status is 0 when nothing was refused, 1 otherwise.

#include "shell/mensagens.h"
#include "validation/verificacoes_cadastro.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace velta;

namespace {

// Message boxes of the operations go to stderr.
class MensagensNoTerminal : public IMensagens
{
public:
    Botao mostra(const QString& texto, TipoMensagem, Botoes, Botao padrao) override
    {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        ultimo = texto;
        return padrao == Botao::Nenhum ? Botao::OK : padrao;
    }

    QString ultimo;
};

void imprimeErros(const QString& erros)
{
    if (!erros.isEmpty())
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(erros).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"), QStringLiteral("accounting database"));
    parser.addOption({QStringLiteral("fontes"), QStringLiteral("update the catalogue (default)")});
    parser.addOption({QStringLiteral("stn"), QStringLiteral("update the national table only")});
    parser.addOption(
        {QStringLiteral("plano"), QStringLiteral("tell whether the chart is outdated")});
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("login"), QStringLiteral("login"),
                      QStringLiteral("DRVKOVA8")});
    parser.addOption({QStringLiteral("db"), QStringLiteral("entity number"), QStringLiteral("db"),
                      QStringLiteral("-1")});
    parser.addOption(
        {QStringLiteral("catalogos"), QStringLiteral("seed-list folder"), QStringLiteral("pasta")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "uso: catalogo_run <banco> [--fontes | --stn | --plano] "
                             "[--usuario <login>] [--db <entidade>] [--catalogos <pasta>]\n");
        return 2;
    }
    MensagensNoTerminal terminal;
    MensagensNoEscopo mensagens(terminal);
    try {
        ConfiguracaoVerificacoes configuracao;
        configuracao.acesso.user = parser.value(QStringLiteral("usuario"));
        TVerificacoesCadastro v(QString(), parser.positionalArguments().front(), QString(), false,
                                parser.value(QStringLiteral("db")).toInt(), configuracao);
        if (parser.isSet(QStringLiteral("catalogos")))
            v.DefinePastaCatalogos(parser.value(QStringLiteral("catalogos")));
        if (parser.isSet(QStringLiteral("plano"))) {
            std::printf("%s\n", v.VERIFICA_SE_ATUALIZA_PLANO() ? "sim" : "nao");
            return 0;
        }
        if (parser.isSet(QStringLiteral("stn")))
            v.ATUALIZA_FONTE_STN();
        else
            v.ATUALIZA_FONTES();
        // A failure was shown already; refused rows are not.
        if (v.Erros() != terminal.ultimo)
            imprimeErros(v.Erros());
        return v.Erros().isEmpty() ? 0 : 1;
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
