// balancete_run: recalculates the trial balance of every month code (0 to
// 15) of an accounting database without a screen, through the
// trial-balance screen's own "Recalcular" (its checks included): the
// isolated balance of every entity with postings, the consolidated one, or
// both. The sample exercise builds its balances with it.
//
//   balancete_run <database> [--usuario <login>]
//                 [--escopo isolado|consolidado|ambos]
//
// The exercise year is the client record's (CADCLI.MEXER); the scope is
// "isolado" unless told. A month that cannot be computed (months 13 and 14
// before the year's closing entries, postings on accounts missing from the
// chart) writes one line to stderr and the run goes on with the next; the
// warnings of the months computed follow, each once. The exit status is 0
// when every month was computed, 1 when one was not or on an error, 2 on a
// wrong call.

#include "platform/db/connection.h"
#include "statements/recalculo_balancete.h"

#include <cstdio>
#include <optional>
#include <QCommandLineParser>
#include <QGuiApplication>

using namespace velta;

namespace {

std::optional<QList<TipoBalancete>> escoposPedidos(const QString& texto)
{
    if (texto == u"isolado")
        return QList<TipoBalancete>{TipoBalancete::Isolado};
    if (texto == u"consolidado")
        return QList<TipoBalancete>{TipoBalancete::Consolidado};
    if (texto == u"ambos")
        return QList<TipoBalancete>{TipoBalancete::Isolado, TipoBalancete::Consolidado};
    return std::nullopt;
}

// The run over the database; the exit status.
int recalcula(db::Connection& conexao, const QList<TipoBalancete>& escopos)
{
    const ResultadoExercicio resultado = RecalculaExercicio(conexao, escopos);
    for (const MesNaoCalculado& mes : resultado.naoCalculados)
        std::fprintf(stderr, "%s\n", qPrintable(mes.texto()));
    for (const QString& aviso : resultado.avisos)
        std::fprintf(stderr, "%s\n", qPrintable(aviso));
    return resultado.naoCalculados.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The listing of postings on title accounts is laid out with fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"), QStringLiteral("accounting database"));
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("login"), QStringLiteral("login"),
                      QStringLiteral("DRVKOVA8")});
    parser.addOption({QStringLiteral("escopo"), QStringLiteral("isolado, consolidado or ambos"),
                      QStringLiteral("escopo"), QStringLiteral("isolado")});
    parser.process(app);
    const std::optional<QList<TipoBalancete>> escopos =
        escoposPedidos(parser.value(QStringLiteral("escopo")));
    if (parser.positionalArguments().size() != 1 || !escopos) {
        std::fprintf(stderr, "uso: balancete_run <banco> [--usuario <login>] "
                             "[--escopo isolado|consolidado|ambos]\n");
        return 2;
    }
    try {
        db::ConnectionParams p;
        p.database = parser.positionalArguments().front();
        p.user = parser.value(QStringLiteral("usuario"));
        db::Connection conexao(p);
        conexao.open();
        return recalcula(conexao, *escopos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
