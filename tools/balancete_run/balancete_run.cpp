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
// chart) writes one line to stderr and the run goes on with the next. So
// does a month of São Paulo whose balance is the import of each entity's
// own (the joint and consolidated balances, and the months of an entity
// whose recalculation the screen locks): it is passed over, as the screen
// refuses it, and is no failure. The warnings of the months computed
// follow, each once. The exit status is 0 when every month it may compute
// was computed, 1 when one was not or on an error, 2 on a
// command line that cannot be run; TERM, INT or HUP stop the work with 128 +
// the signal, the month under way left as it was before.

#include "comum/linha_comando.h"
#include "comum/parada_por_sinal.h"
#include "platform/db/connection.h"
#include "statements/recalculo_balancete.h"

#include <QGuiApplication>

using namespace velta;
using ferramenta::EscreveErro;
using ferramenta::ParadaPorSinal;

namespace {

QList<TipoBalancete> escoposPedidos(const QString& texto)
{
    if (texto == u"consolidado")
        return {TipoBalancete::Consolidado};
    if (texto == u"ambos")
        return {TipoBalancete::Isolado, TipoBalancete::Consolidado};
    return {TipoBalancete::Isolado};
}

// The run over the database; the exit status.
int recalcula(db::Connection& conexao, const QList<TipoBalancete>& escopos)
{
    const ResultadoExercicio resultado = RecalculaExercicio(conexao, escopos);
    // Once stopped, every later month failed for the stop alone.
    if (ParadaPorSinal::Sinal())
        return ParadaPorSinal::Encerra();
    for (const MesNaoCalculado& mes : resultado.naoCalculados)
        EscreveErro(mes.texto());
    for (const MesNaoCalculado& mes : resultado.travados)
        EscreveErro(mes.texto());
    for (const QString& aviso : resultado.avisos)
        EscreveErro(aviso);
    return resultado.naoCalculados.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The listing of postings on title accounts is laid out with fonts.
    ferramenta::AmbienteSemJanela();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"), QStringLiteral("accounting database"));
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("login"), QStringLiteral("login"),
                      QStringLiteral("DRVKOVA8")});
    parser.addOption({QStringLiteral("escopo"), QStringLiteral("isolado, consolidado or ambos"),
                      QStringLiteral("escopo")});
    QList<TipoBalancete> escopos;
    try {
        ferramenta::Analisa(parser, app.arguments());
        if (parser.positionalArguments().size() != 1)
            throw ferramenta::ErroLinhaComando(
                QStringLiteral("uso: balancete_run <banco> [--usuario <login>] "
                               "[--escopo isolado|consolidado|ambos]"));
        escopos = escoposPedidos(ferramenta::Escolha(
            parser, QStringLiteral("escopo"),
            {QStringLiteral("isolado"), QStringLiteral("consolidado"), QStringLiteral("ambos")}));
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
        return recalcula(conexao, escopos);
    } catch (const std::exception& e) {
        if (ParadaPorSinal::Sinal())
            return ParadaPorSinal::Encerra();
        EscreveErro(QString::fromUtf8(e.what()));
        return 1;
    }
}
