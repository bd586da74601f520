// bench_balancete: what computing one month's trial balance of a large
// municipality costs. It builds the synthetic accounting database of the
// generation benchmark, gives its chart the parent levels the chart editor
// keeps, and times the calculation of March for one entity against a single
// aggregate read of the same postings (the floor); the figures are the
// medians of the runs.
//
//   bench_balancete [--lancamentos N] [--vezes N]
//
// The goal it reports (it asserts nothing): the calculation within 3 times
// the floor.

#include "comum.h"
#include "generation/base_sintetica.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "statements/calculo_balancete.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <vector>

using namespace velta;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Opcoes opcoes = bench::leOpcoes(app, QStringLiteral("journal entries of March"));
    bench::Escala escala;
    escala.lancamentos = opcoes.lancamentos;
    const int vezes = opcoes.vezes;

    QTemporaryDir pasta;
    std::printf("building the synthetic municipality (%d entries)...\n", escala.lancamentos);
    const bench::BaseSintetica base(pasta.path(), escala, QStringLiteral(VELTA_SOURCE_DIR));

    db::ConnectionParams p;
    p.database = base.banco();
    p.user = QStringLiteral("DRVKOVA8");
    db::Connection conexao(p);
    conexao.open();
    {
        QStringList niveis;
        const int larguras[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
        for (int n = 0; n < 10; ++n)
            niveis << QStringLiteral("N%1 = IIF(CHAR_LENGTH(BALCO) > %2, RPAD(LEFT(BALCO, %2), "
                                     "CHAR_LENGTH(BALCO), '0'), BALCO)")
                          .arg(n + 1)
                          .arg(larguras[n]);
        db::Transaction tr(conexao);
        tr.execute(QStringLiteral("UPDATE CONPLA_TCE SET ") + niveis.join(QStringLiteral(", ")));
        tr.commit();
    }

    MensagensGravadas mensagens;
    MensagensNoEscopo noEscopo(mensagens);
    TCalculoBalancete calculo(conexao, 2023);
    std::vector<double> tempos, pisos;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        if (!calculo.CALCULA_BALANCETE(3, 0, QStringLiteral("1"))) {
            std::printf("the calculation failed: %s\n",
                        mensagens.registros().isEmpty()
                            ? "?"
                            : qPrintable(mensagens.registros().back().texto));
            return 1;
        }
        tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);

        t.restart();
        db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs =
            tr.query(QStringLiteral("SELECT BALCO, ISF, SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"
                                    " WHERE DATAE <= ? AND UG = 1 GROUP BY BALCO, ISF"),
                     {Value(QDate(2023, 3, 31))});
        int linhas = 0;
        while (rs.next())
            ++linhas;
        tr.commit();
        pisos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        (void)linhas;
    }
    const double tempo = bench::mediana(tempos);
    const double piso = bench::mediana(pisos);
    std::printf("trial balance of March, UG 1: %.1f ms; one aggregate read: %.1f ms; %.2fx "
                "(goal: within 3x) %s\n",
                tempo, piso, piso > 0 ? tempo / piso : 0.0,
                piso > 0 && tempo <= 3 * piso ? "met" : "NOT met");
    return 0;
}
