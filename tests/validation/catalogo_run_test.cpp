/*
 * Runs the developer command as a separate process on the fixture's database and judges it by its
 * exit code, its two output streams and the rows it leaves. A client row goes in first through
 * cria, whose validator is dropped because the child does the work. iniciaFerramenta closes the
 * fixture's session before the start, and the table counts come only after the process has ended,
 * since one process at a time can open the file. Refusals must end with 2, completed runs with 0,
 * and interrupted ones with 128 plus the signal.
 */
#include "support/process_probe.h"
#include "validation/catalogo_teste.h"

#include <csignal>
#include <QFile>
#include <QTemporaryDir>
#include <sys/types.h>

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::nomeContagem;

// A value an option does not take, an entity the database does not have, a
// folder of lists that cannot serve: refused by name before anything runs.
TEST_F(CatalogoFontes, TheDeveloperCommandRefusesWhatItCannotRun)
{
    // Only the CADCLI row matters here: it gives the database a client, so entity 999 is refused
    // for its number and not for an empty table.
    cria("RR", 2023).reset();
    QTemporaryDir vazia;
    // This path is never created, while the folder around it exists but is empty; the two reach
    // different refusals.
    const QString semPasta = vazia.filePath(QStringLiteral("nao_existe"));
    struct Caso
    {
        QStringList opcoes;
        QString erro;
    };
    // A value that merely begins with digits, such as "1 OR 1=1", is refused whole rather than
    // read as 1. Only the start of the error stream is compared, so more text may follow the
    // message.
    const Caso casos[] = {
        {{QStringLiteral("--db"), QStringLiteral("abc")},
         QStringLiteral("Erro: a opção --db espera um número inteiro a partir de -1, não “abc”")},
        {{QStringLiteral("--db"), QStringLiteral("1 OR 1=1")},
         QStringLiteral("Erro: a opção --db espera um número inteiro a partir de -1, não “1 OR "
                        "1=1”")},
        {{QStringLiteral("--db"), QStringLiteral("-2")},
         QStringLiteral("Erro: a opção --db espera um número inteiro a partir de -1, não “-2”")},
        {{QStringLiteral("--db"), QStringLiteral("999")},
         QStringLiteral("Erro: a entidade 999 (--db) não está no cadastro de clientes (CADCLI) "
                        "da base de dados ") +
             contabil.params().database},
        {{QStringLiteral("--catalogos"), semPasta},
         QStringLiteral("Erro: A pasta das listas de fontes “%1” não existe.").arg(semPasta)},
        {{QStringLiteral("--catalogos"), vazia.path()},
         QStringLiteral("Erro: A pasta das listas de fontes “%1” não tem nenhuma lista "
                        "(<uf>_<ano>.txt).")
             .arg(vazia.path())},
        {{QStringLiteral("--planos")}, QStringLiteral("Erro: opção desconhecida: --planos")},
        {{QStringLiteral("--db")},
         QStringLiteral("Erro: linha de comando inválida: Missing value after '--db'.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.opcoes.join(u' ').toStdString());
        const Execucao e = rodaFerramenta(caso.opcoes);
        // rodaFerramenta gives -1 for a process that crashed, so 2 also proves that the command
        // ended by itself.
        EXPECT_EQ(e.codigo, 2);
        EXPECT_TRUE(e.erros.startsWith(caso.erro)) << qPrintable(e.erros);
        EXPECT_EQ(e.saida, QString());
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 0, 0, 0, 0, 0, 0}));
    }
}

// Several operations run in the order given; each says which lists it
// applied, or that the state or year has none.
TEST_F(CatalogoFontes, TheDeveloperCommandRunsOperationsInTheOrderGiven)
{
    struct Caso
    {
        const char* uf;
        int ano;
        QStringList opcoes;
        const char* saida;
    };
    // With no option the output matches what --fontes prints: the national table, then the state's
    // list. "sim" is the answer of --plano, so its place shows the order of execution. A state or
    // year without a list still ends with 0 and an empty error stream.
    const Caso casos[] = {
        {"RR",
         2023,
         {QStringLiteral("--stn"), QStringLiteral("--plano")},
         "Tabela nacional (FONTE_STN): lista stn_2023.txt.\nsim\n"},
        {"RR",
         2023,
         {QStringLiteral("--plano"), QStringLiteral("--fontes")},
         "sim\nTabela nacional (FONTE_STN): lista stn_2023.txt.\n"
         "Catálogo de fontes de RR: lista rr_2023.txt.\n"},
        {"AC",
         2023,
         {},
         "Tabela nacional (FONTE_STN): lista stn_2023.txt.\n"
         "Catálogo de fontes de AC: nenhuma lista para o exercício 2023.\n"},
        {"RR",
         2017,
         {},
         "Tabela nacional (FONTE_STN): nenhuma lista para o exercício 2017.\n"
         "Catálogo de fontes de RR: nenhuma lista para o exercício 2017.\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.uf) + " " + caso.opcoes.join(u' ').toStdString());
        // The cases share one database, so rows seeded by the case before must go first.
        esvazia();
        cria(caso.uf, caso.ano).reset();
        const Execucao e = rodaFerramenta(caso.opcoes);
        EXPECT_EQ(e.codigo, 0) << qPrintable(e.erros);
        EXPECT_EQ(e.saida, QString::fromUtf8(caso.saida));
        EXPECT_EQ(e.erros, QString());
    }
}

// TERM, INT or HUP while the command writes a long list: it says it was
// stopped, ends with 128 + the signal, and the database holds nothing of
// the update.
TEST_F(CatalogoFontes, ASignalStopsTheDeveloperCommandAndUndoesTheUpdate)
{
    QTemporaryDir pasta;
    QFile lista(pasta.filePath(QStringLiteral("zz_2023.txt")));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    lista.write("estado\tZZ\tanos\t2023\t*\nbloco\tFONRO\n");
    // The 4000 rows keep the command busy long enough for the signal to arrive during the update.
    // Both %1 take the same number: row 7 is "7", a tab, "Detalhe 7".
    for (int i = 1; i <= 4000; ++i)
        lista.write(QStringLiteral("%1\tDetalhe %1\n").arg(i).toUtf8());
    lista.write("fim\n");
    // Closing flushes the buffered rows, so that the child reads the list up to its "fim" line.
    lista.close();
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        esvazia();
        cria("ZZ", 2023).reset();
        // A new process object for each signal; if an assertion leaves the test early, its
        // destructor kills a child still running.
        QProcess processo;
        iniciaFerramenta(processo, {QStringLiteral("--catalogos"), pasta.path()});
        // A signal sent before the handlers are in place would end the process by default action,
        // and one sent before the connection would prove nothing about undoing the update.
        ASSERT_TRUE(test::waitUntilConnectedAndHandlingSignals(processo, contabil.filePath()))
            << processo.readAllStandardError().toStdString();
        ASSERT_TRUE(test::signalProcess(processo, sinal)) << "ended before the signal";
        ASSERT_TRUE(processo.waitForFinished(10000)) << "still running after the signal";
        const QString erros = QString::fromUtf8(processo.readAllStandardError());
        // Death by the signal itself would be reported as CrashExit; NormalExit means the command
        // caught it and chose its code: 143 for TERM, 130 for INT, 129 for HUP.
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo.exitCode(), 128 + sinal) << qPrintable(erros);
        EXPECT_TRUE(erros.startsWith(QStringLiteral("Interrompido pelo sinal %1 (%2): ")
                                         .arg(QLatin1String(sinal == SIGTERM  ? "TERM"
                                                            : sinal == SIGINT ? "INT"
                                                                              : "HUP"))
                                         .arg(sinal)))
            << qPrintable(erros);
        EXPECT_EQ(QString::fromUtf8(processo.readAllStandardOutput()), QString());
        // A partial commit would leave some of the 4000 rows here.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 0);
    }
}

} // namespace
} // namespace velta
