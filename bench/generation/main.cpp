// bench_generation: what one month's generation of a large municipality
// costs. It builds a synthetic accounting database at a scale and at one
// tenth of it, runs the whole generation of March with the headless tool
// sagres_run, and sets its wall time and peak memory beside the time it
// takes to read the same month's postings once through the project's db
// layer (the floor), and the time each of the four files took.
//
//   bench_generation [--lancamentos N] [--pasta <folder>] [--mantem] [--so-base]
//
// --so-base builds the two databases and stops, leaving them for a run of
// the tool under a profiler (copy them first: a run stages its months).
//
// The goals it reports (it asserts nothing): the generation within 3 times
// the floor at the full scale, ten times the entries within twelve times
// the time, a peak under 300 MB.

#include "base_sintetica.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velta;
using namespace velta::bench;

namespace {

// The columns of the journal that the entries file reads.
constexpr const char* kColunasDiario =
    "SEQ_SAGRES, DATAE, IE, UG, BALCO, DEBIT, CREDI, DISCRI, ESTORNO, ISF, CODLO, UO, CDFUNCAO,"
    " CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO,"
    " VINGRUPO, VINCODIGO, CODRE, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO,"
    " FORN_IDENT, NDOC, ANO_DOC, NDOC_TIPO, TPEM_NDOC, DATA_XML, DTREF, NUMLIQ, ORDPGSEQ,"
    " NUMEROATO, DECRETO_TIPOALT, ORGAORECEBEDOR, ORGAOCONCESSOR";

struct Execucao
{
    double segundos = 0;
    long picoKb = 0;
    int codigo = -1;
    qint64 inicioMs = 0; // wall clock at the start, ms since the epoch
};

// The four files in the order the run writes them; each is put in place
// when it is complete, so the times between their modification times are
// what each writer took (the first one with the run's checks).
constexpr const char* kArquivos[] = {"CadastrosAuxiliares.xml", "LancamentosContabeis.xml",
                                     "EmpenhoseRP.xml", "BalancetesContabeis.xml"};

// The tool in a process of its own: wall time, peak resident memory and
// exit status.
Execucao rodaFerramenta(const QString& ferramenta, const QStringList& argumentos,
                        const QString& registro)
{
    std::vector<QByteArray> textos{ferramenta.toLocal8Bit()};
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const QByteArray saida = registro.toLocal8Bit();

    QElapsedTimer relogio;
    std::fflush(stdout);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        if (std::freopen(saida.constData(), "w", stdout) == nullptr)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    Execucao e;
    e.segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    e.picoKb = uso.ru_maxrss;
    e.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    e.inicioMs = inicio;
    return e;
}

// Reading March's postings once, every column the file reads, through the
// project's db layer: the best of three readings.
std::pair<double, long> piso(const QString& banco)
{
    db::ConnectionParams p;
    p.database = banco;
    p.user = QStringLiteral("DRVKOVA8");
    db::Connection conexao(p);
    conexao.open();
    double melhor = 1e9;
    long linhas = 0;
    for (int vez = 0; vez < 3; ++vez) {
        QElapsedTimer relogio;
        relogio.start();
        db::Transaction t(conexao, {db::Isolation::Snapshot, true});
        db::ResultSet cursor =
            t.query(QStringLiteral("SELECT %1 FROM CONDIA_TCE WHERE DATAE BETWEEN ? AND ?")
                        .arg(QLatin1String(kColunasDiario)),
                    {Value(QDate(2023, 3, 1)), Value(QDate(2023, 3, 31))});
        linhas = 0;
        while (cursor.next())
            ++linhas;
        cursor.close();
        t.commit();
        melhor = std::min(melhor, static_cast<double>(relogio.nsecsElapsed()) / 1e9);
    }
    return {melhor, linhas};
}

struct Resultado
{
    int lancamentos;
    long postings;
    double geracao;
    double piso;
    long picoMb;
    std::vector<double> porArquivo; // seconds each file took, in the run's order
};

std::vector<double> temposDosArquivos(const QString& pasta, qint64 inicioMs)
{
    std::vector<double> tempos;
    qint64 anterior = inicioMs;
    for (const char* arquivo : kArquivos) {
        const QFileInfo info(QDir(pasta).filePath(QString::fromLatin1(arquivo)));
        const qint64 fim = info.exists() ? info.lastModified().toMSecsSinceEpoch() : anterior;
        tempos.push_back(static_cast<double>(fim - anterior) / 1000);
        anterior = fim;
    }
    return tempos;
}

Resultado mede(const QString& pasta, int lancamentos, const QString& ferramenta,
               const QString& fontes, bool soBase)
{
    Escala escala;
    escala.lancamentos = lancamentos;
    escala.empenhos = std::max(1, lancamentos * 3 / 20);
    escala.fornecedores = std::max(1, lancamentos / 10);
    escala.retencoes = std::max(1, lancamentos / 40);

    std::printf("==> %d entries: building the database in %s\n", lancamentos, qPrintable(pasta));
    std::fflush(stdout);
    QElapsedTimer relogio;
    relogio.start();
    const BaseSintetica base(pasta, escala, fontes);
    std::printf("    built in %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000);
    if (soBase)
        return {lancamentos, 0, 0, 0, 0, {}};

    const QStringList argumentos{QStringLiteral("--ini"),
                                 base.pasta(),
                                 QStringLiteral("--mes"),
                                 QStringLiteral("3"),
                                 QStringLiteral("--entidade"),
                                 QStringLiteral("1"),
                                 QStringLiteral("--pasta"),
                                 base.saida(),
                                 QStringLiteral("--contador"),
                                 QStringLiteral("123.456.789-09"),
                                 QStringLiteral("--gestor"),
                                 QStringLiteral("529.982.247-25"),
                                 QStringLiteral("--banco"),
                                 base.banco(),
                                 QStringLiteral("--pcasp"),
                                 base.pcasp(),
                                 QStringLiteral("--nao-consolidado")};
    const QString registro = pasta + QStringLiteral("/sagres_run.txt");
    const Execucao execucao = rodaFerramenta(ferramenta, argumentos, registro);
    if (execucao.codigo != 0)
        std::printf("    sagres_run ended with status %d; its output is in %s\n", execucao.codigo,
                    qPrintable(registro));
    const auto [segundosPiso, linhas] = piso(base.banco());
    return {lancamentos,
            linhas,
            execucao.segundos,
            segundosPiso,
            execucao.picoKb / 1024,
            temposDosArquivos(base.saida() + QStringLiteral("12345032023"), execucao.inicioMs)};
}

void imprime(const Resultado& r)
{
    std::printf("    %6d entries, %7ld postings: generation %7.2f s, peak %4ld MB; floor %6.3f s;"
                " ratio %5.2f; %8.0f postings/s\n",
                r.lancamentos, r.postings, r.geracao, r.picoMb, r.piso, r.geracao / r.piso,
                static_cast<double>(r.postings) / r.geracao);
    std::printf("           by file:");
    for (std::size_t i = 0; i < r.porArquivo.size(); ++i)
        std::printf(" %s %.2f s (%.1fx)%s", kArquivos[i], r.porArquivo[i], r.porArquivo[i] / r.piso,
                    i + 1 < r.porArquivo.size() ? "," : "");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Mede a geração de um mês de um município grande."));
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("lancamentos"),
                      QStringLiteral("lançamentos do mês na escala cheia (20000)"),
                      QStringLiteral("n"), QStringLiteral("20000")});
    opcoes.addOption({QStringLiteral("pasta"),
                      QStringLiteral("pasta de trabalho (uma temporária quando omitida)"),
                      QStringLiteral("pasta")});
    opcoes.addOption({QStringLiteral("mantem"), QStringLiteral("mantém as bases geradas")});
    opcoes.addOption(
        {QStringLiteral("so-base"), QStringLiteral("só constrói as bases (na pasta dada) e para")});
    opcoes.process(app);

    const int cheia = std::max(10, opcoes.value(QStringLiteral("lancamentos")).toInt());
    QTemporaryDir temporaria;
    temporaria.setAutoRemove(!opcoes.isSet(QStringLiteral("mantem")));
    const QString raiz = opcoes.isSet(QStringLiteral("pasta"))
                             ? QDir(opcoes.value(QStringLiteral("pasta"))).absolutePath()
                             : temporaria.path();
    const QString ferramenta = QStringLiteral(SAGRES_RUN);
    const QString fontes = QStringLiteral(VELTA_SOURCE_DIR);
    const bool soBase = opcoes.isSet(QStringLiteral("so-base"));
    if (soBase)
        temporaria.setAutoRemove(false);

    std::vector<Resultado> resultados;
    for (int lancamentos : {cheia / 10, cheia}) {
        const QString pasta = raiz + QStringLiteral("/escala_%1").arg(lancamentos);
        QDir(pasta).removeRecursively();
        resultados.push_back(mede(pasta, lancamentos, ferramenta, fontes, soBase));
        if (!soBase)
            imprime(resultados.back());
    }
    if (soBase) {
        std::printf("==> databases left in %s\n", qPrintable(raiz));
        return 0;
    }

    const Resultado& pequena = resultados.front();
    const Resultado& grande = resultados.back();
    std::printf("==> summary\n");
    for (const Resultado& r : resultados)
        imprime(r);
    std::printf("    goal: generation within 3x the floor at %d entries: %.2fx (%s)\n",
                grande.lancamentos, grande.geracao / grande.piso,
                grande.geracao <= 3 * grande.piso ? "met" : "not met");
    std::printf("    goal: ten times the entries within twelve times the time: %.2fx (%s)\n",
                grande.geracao / pequena.geracao,
                grande.geracao <= 12 * pequena.geracao ? "met" : "not met");
    std::printf("    goal: peak memory under 300 MB: %ld MB (%s)\n", grande.picoMb,
                grande.picoMb < 300 ? "met" : "not met");
    return 0;
}
