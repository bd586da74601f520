// balancete_run: computes the trial balance of every month code (0 to 15)
// of every entity with postings in an accounting database, as the
// trial-balance screen's "Recalcular" does, without a screen. The sample
// exercise builds its balances with it.
//
//   balancete_run <database> [--usuario <login>]
//
// The exercise year is the client record's (CADCLI.MEXER). The exit status
// is 0 when every month was computed; a message that stops a month goes to
// stderr and the status is 1.

#include "platform/db/connection.h"
#include "statements/calculo_balancete.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace velta;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"), QStringLiteral("accounting database"));
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("login"), QStringLiteral("login"),
                      QStringLiteral("DRVKOVA8")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "uso: balancete_run <banco> [--usuario <login>]\n");
        return 2;
    }
    try {
        db::ConnectionParams p;
        p.database = parser.positionalArguments().front();
        p.user = parser.value(QStringLiteral("usuario"));
        db::Connection conexao(p);
        conexao.open();
        QString erro;
        if (!CalculaExercicio(conexao, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
