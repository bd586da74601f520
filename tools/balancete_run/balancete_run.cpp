// balancete_run: computes the trial balance of every month code (0 to 15)
// of every entity with postings in an accounting database, as the
// trial-balance screen's "Recalcular" does, without a screen. The sample
// exercise builds its balances with it.
//
//   balancete_run <database> [--usuario <login>]
//
// The exercise year is the client record's (CADCLI.MEXER). The exit status
// is 0 when every month was computed; a message that stops a month goes to
// stderr and the status is 1; a command line that cannot be run gives 2,
// and TERM, INT or HUP stop the work with 128 + the signal, the month under
// way left as it was before.

#include "comum/linha_comando.h"
#include "comum/parada_por_sinal.h"
#include "platform/db/connection.h"
#include "statements/calculo_balancete.h"

#include <QCoreApplication>

using namespace velta;
using ferramenta::EscreveErro;
using ferramenta::ParadaPorSinal;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"), QStringLiteral("accounting database"));
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("login"), QStringLiteral("login"),
                      QStringLiteral("DRVKOVA8")});
    try {
        ferramenta::Analisa(parser, app.arguments());
        if (parser.positionalArguments().size() != 1)
            throw ferramenta::ErroLinhaComando(
                QStringLiteral("uso: balancete_run <banco> [--usuario <login>]"));
    } catch (const ferramenta::ErroLinhaComando& e) {
        EscreveErro(QStringLiteral("Erro: ") + e.texto());
        return ferramenta::kSaidaLinhaComando;
    }
    ParadaPorSinal parada;
    try {
        db::ConnectionParams p;
        p.database = parser.positionalArguments().front();
        p.user = parser.value(QStringLiteral("usuario"));
        db::Connection conexao(p);
        conexao.open();
        const ParadaPorSinal::Vigia vigia(parada, conexao);
        QString erro;
        if (!CalculaExercicio(conexao, &erro)) {
            if (ParadaPorSinal::Sinal())
                return ParadaPorSinal::Encerra();
            EscreveErro(erro);
            return 1;
        }
    } catch (const std::exception& e) {
        if (!ParadaPorSinal::Sinal()) {
            EscreveErro(QString::fromUtf8(e.what()));
            return 1;
        }
    }
    return ParadaPorSinal::Sinal() ? ParadaPorSinal::Encerra() : 0;
}
