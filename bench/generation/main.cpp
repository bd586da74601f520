// bench_generation: what one month's generation of a large municipality
// costs. It builds a synthetic accounting database at a scale and at one
// tenth of it, for each exercise asked (2023 and 2022: the same
// municipality, each year's profile), and, on each, runs the whole
// generation of March with the headless tool sagres_run several times, on
// the embedded engine and through a loopback server (tools/fbserver), with
// the batched reading of the entries' items and with the per-entry one.
// Every run is paired with a reading of the same month's postings once,
// through the same path and right after it (the floor); the figures are
// the medians of the runs, each year's beside the first year's.
//
//   bench_generation [--lancamentos N] [--vezes N] [--pasta <folder>] [--mantem]
//                    [--so-base] [--sem-servidor] [--anos 2023,2022]
//
// --so-base builds the two databases and stops, leaving them for a run of
// the tool under a profiler (copy them first: a run stages its months).
// Each run starts from a copy of the database as it was built.
//
// The goals it reports (it asserts nothing): the generation within 2 times
// the floor, ten times the entries within eleven times the time, a peak
// under 300 MB at the full scale; and every run ends "Arquivos Gerados Com
// Sucesso!".

#include "base_sintetica.h"
#include "comum.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/perfil_gerador.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velta;
using namespace velta::bench;

namespace {

// The columns of the journal that the entries file may read.
constexpr const char* kColunasDiario =
    "SEQ_SAGRES, DATAE, IE, UG, BALCO, DEBIT, CREDI, DISCRI, ESTORNO, ISF, CODLO, UO, CDFUNCAO,"
    " CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO,"
    " VINGRUPO, VINCODIGO, CODRE, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO,"
    " FORN_IDENT, NDOC, ANO_DOC, NDOC_TIPO, TPEM_NDOC, DATA_XML, DTREF, NUMLIQ, ORDPGSEQ,"
    " NUMEROATO, DECRETO_TIPOALT, ORGAORECEBEDOR, ORGAOCONCESSOR";

const char* const kSucesso = "Arquivos Gerados Com Sucesso!";

// The four files in the order the run writes them; each is put in place
// when it is complete, so the times between their modification times are
// what each writer took (the first one with the run's checks).
constexpr const char* kArquivos[] = {"CadastrosAuxiliares.xml", "LancamentosContabeis.xml",
                                     "EmpenhoseRP.xml", "BalancetesContabeis.xml"};

// The loopback server of the runs through a server.
struct Servidor
{
    QString endereco; // "127.0.0.1/<port>"
    QString usuario;
    QString senha;
};

// How a run reaches the database and reads the entries' items.
struct Modo
{
    int ano = 2023;
    bool servidor = false;
    bool porLancamento = false;
    QString nome() const
    {
        return QString::number(ano) + u' ' + QString::fromLatin1(servidor ? "server" : "embedded") +
               u'/' + QString::fromLatin1(porLancamento ? "per-entry" : "batched");
    }
};

struct Execucao
{
    double segundos = 0;
    double piso = 0;
    long picoMb = 0;
    long postings = 0;
    bool sucesso = false;
    QString comandos; // "preparados P, executados E"
    std::vector<double> porArquivo;
};

std::optional<Servidor> iniciaServidor(const QString& fontes, const QString& pasta)
{
    const QString script = fontes + QStringLiteral("/tools/fbserver/fbserver.sh");
    if (QProcess::execute(script, {QStringLiteral("start"), pasta}) != 0)
        return std::nullopt;
    QFile env(pasta + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly))
        return std::nullopt;
    Servidor s;
    for (const QByteArray& linha : env.readAll().split('\n')) {
        const QString texto = QString::fromUtf8(linha).remove(QStringLiteral("export "));
        const qsizetype igual = texto.indexOf(u'=');
        const QString nome = texto.left(igual);
        const QString valor = texto.mid(igual + 1).remove(u'"').remove(u'\'');
        if (nome == u"VELTA_TEST_FB_SERVER")
            s.endereco = valor;
        else if (nome == u"VELTA_TEST_FB_USER")
            s.usuario = valor;
        else if (nome == u"VELTA_TEST_FB_PASSWORD")
            s.senha = valor;
    }
    return s.endereco.isEmpty() ? std::nullopt : std::optional<Servidor>(s);
}

void paraServidor(const QString& fontes, const QString& pasta)
{
    QProcess::execute(fontes + QStringLiteral("/tools/fbserver/fbserver.sh"),
                      {QStringLiteral("stop"), pasta});
}

QString noCaminho(const QString& arquivo, const std::optional<Servidor>& servidor)
{
    return servidor ? servidor->endereco + u':' + arquivo : arquivo;
}

// The tool in a process of its own: wall time, peak resident memory and
// exit status; its output goes to registro.
struct Processo
{
    double segundos = 0;
    long picoKb = 0;
    int codigo = -1;
    qint64 inicioMs = 0; // wall clock at the start, ms since the epoch
};

Processo rodaFerramenta(const QString& ferramenta, const QStringList& argumentos,
                        const QString& registro, const std::optional<Servidor>& servidor)
{
    std::vector<QByteArray> textos{ferramenta.toLocal8Bit()};
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const QByteArray saida = registro.toLocal8Bit();
    const QByteArray usuario = servidor ? servidor->usuario.toLocal8Bit() : QByteArray();
    const QByteArray senha = servidor ? servidor->senha.toLocal8Bit() : QByteArray();

    QElapsedTimer relogio;
    std::fflush(stdout);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        if (std::freopen(saida.constData(), "w", stdout) == nullptr)
            _exit(126);
        if (servidor) {
            setenv("VELTA_USUARIO_BANCO", usuario.constData(), 1);
            setenv("VELTA_SENHA_BANCO", senha.constData(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    Processo p;
    p.segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    p.picoKb = uso.ru_maxrss;
    p.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    p.inicioMs = inicio;
    return p;
}

// Reading March's postings once, every column the file may read, through
// the project's db layer and the same path as the run.
std::pair<double, long> piso(const QString& banco, const std::optional<Servidor>& servidor, int ano)
{
    db::ConnectionParams p;
    p.database = noCaminho(banco, servidor);
    p.user = servidor ? servidor->usuario : QStringLiteral("DRVKOVA8");
    p.password = servidor ? servidor->senha : QString();
    db::Connection conexao(p);
    conexao.open();
    QElapsedTimer relogio;
    relogio.start();
    db::Transaction t(conexao, {db::Isolation::Snapshot, true});
    db::ResultSet cursor =
        t.query(QStringLiteral("SELECT %1 FROM CONDIA_TCE WHERE DATAE BETWEEN ? AND ?")
                    .arg(QLatin1String(kColunasDiario)),
                {Value(QDate(ano, 3, 1)), Value(QDate(ano, 3, 31))});
    long linhas = 0;
    while (cursor.next())
        ++linhas;
    cursor.close();
    t.commit();
    return {static_cast<double>(relogio.nsecsElapsed()) / 1e9, linhas};
}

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

QString texto(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The tool's arguments for a month of the base, through `acesso` or
// embedded.
QStringList argumentos(const BaseSintetica& base, int mes, const Modo& modo,
                       const std::optional<Servidor>& acesso)
{
    QStringList argumentos{QStringLiteral("--ini"),
                           base.pasta(),
                           QStringLiteral("--mes"),
                           QString::number(mes),
                           QStringLiteral("--entidade"),
                           QStringLiteral("1"),
                           QStringLiteral("--pasta"),
                           base.saida(),
                           QStringLiteral("--contador"),
                           QStringLiteral("123.456.789-09"),
                           QStringLiteral("--gestor"),
                           QStringLiteral("529.982.247-25"),
                           QStringLiteral("--banco"),
                           noCaminho(base.banco(), acesso),
                           QStringLiteral("--pcasp"),
                           noCaminho(base.pcasp(), acesso),
                           QStringLiteral("--leitura"),
                           modo.porLancamento ? QStringLiteral("lancamento")
                                              : QStringLiteral("lote")};
    // Every year sends the whole management unit, whichever state of the
    // consolidated box its layout means it by.
    if (!PerfilGerador::DoAno(modo.ano)->consolidadoPelaUnidade)
        argumentos << QStringLiteral("--nao-consolidado");
    return argumentos;
}

// The benchmark's month is one of the months after January, which was
// sent before it: a run of January on the database as built leaves what a
// January run leaves (its suppliers staged, among them). Without it every
// run of March would stage January's suppliers too, as a March run does
// only when January was never sent.
void enviaJaneiro(const BaseSintetica& base, int ano, const QString& ferramenta)
{
    QDir(base.saida()).removeRecursively();
    QDir().mkpath(base.saida());
    const QString registro = base.pasta() + QStringLiteral("/sagres_run_janeiro.txt");
    const Processo processo =
        rodaFerramenta(ferramenta, argumentos(base, 1, Modo{ano, false, false}, std::nullopt),
                       registro, std::nullopt);
    if (processo.codigo != 0 ||
        !texto(registro).contains(QStringLiteral("[mensagem] ") + QLatin1String(kSucesso)))
        throw std::runtime_error("a geração de janeiro não terminou com \"" +
                                 std::string(kSucesso) + "\"; veja " + registro.toStdString());
    QDir(base.saida()).removeRecursively();
}

// One run from a fresh copy of the database, and its floor.
Execucao mede(const BaseSintetica& base, const QString& modelo, const Modo& modo,
              const std::optional<Servidor>& servidor, const QString& ferramenta)
{
    QFile::remove(base.banco());
    QFile::copy(modelo, base.banco());
    QDir(base.saida()).removeRecursively();
    QDir().mkpath(base.saida());
    const std::optional<Servidor> acesso = modo.servidor ? servidor : std::nullopt;
    const QString registro = base.pasta() + QStringLiteral("/sagres_run.txt");
    const Processo processo =
        rodaFerramenta(ferramenta, argumentos(base, 3, modo, acesso), registro, acesso);
    const QString saida = texto(registro);
    Execucao e;
    e.segundos = processo.segundos;
    e.picoMb = processo.picoKb / 1024;
    e.sucesso = processo.codigo == 0 &&
                saida.contains(QStringLiteral("[mensagem] ") + QLatin1String(kSucesso));
    if (!e.sucesso)
        std::printf("    %s: sagres_run ended with status %d without \"%s\"; its output is in %s\n",
                    qPrintable(modo.nome()), processo.codigo, kSucesso, qPrintable(registro));
    const QRegularExpressionMatch comandos =
        QRegularExpression(QStringLiteral("\\[comandos\\] (.*)")).match(saida);
    e.comandos = comandos.hasMatch() ? comandos.captured(1) : QStringLiteral("?");
    e.porArquivo = temposDosArquivos(base.saida() + QStringLiteral("1234503%1").arg(modo.ano),
                                     processo.inicioMs);
    const auto [segundos, linhas] = piso(base.banco(), acesso, modo.ano);
    e.piso = segundos;
    e.postings = linhas;
    return e;
}

struct Resumo
{
    int lancamentos = 0;
    long postings = 0;
    int vezes = 0;
    int sucessos = 0;
    double geracao = 0;
    double piso = 0;
    double razao = 0; // median of the runs' own ratios
    double pico = 0;
    QString comandos;
    std::vector<double> porArquivo;
};

Resumo resume(int lancamentos, const std::vector<Execucao>& execucoes)
{
    Resumo r;
    r.lancamentos = lancamentos;
    r.vezes = static_cast<int>(execucoes.size());
    std::vector<double> geracao, piso, razao, pico;
    std::vector<std::vector<double>> arquivos(std::size(kArquivos));
    for (const Execucao& e : execucoes) {
        r.sucessos += e.sucesso ? 1 : 0;
        r.postings = e.postings;
        geracao.push_back(e.segundos);
        piso.push_back(e.piso);
        razao.push_back(e.segundos / e.piso);
        pico.push_back(static_cast<double>(e.picoMb));
        for (std::size_t i = 0; i < e.porArquivo.size(); ++i)
            arquivos[i].push_back(e.porArquivo[i]);
        r.comandos = e.comandos;
    }
    r.geracao = mediana(geracao);
    r.piso = mediana(piso);
    r.razao = mediana(razao);
    r.pico = mediana(pico);
    for (const auto& a : arquivos)
        r.porArquivo.push_back(mediana(a));
    return r;
}

void imprime(const Modo& modo, const Resumo& r)
{
    std::printf("    %-26s %6d entries, %7ld postings, %d runs (%d ended \"%s\"):\n",
                qPrintable(modo.nome()), r.lancamentos, r.postings, r.vezes, r.sucessos, kSucesso);
    std::printf("        generation %7.2f s, floor %6.3f s, ratio %5.2f, peak %4.0f MB,"
                " statements: %s\n",
                r.geracao, r.piso, r.razao, r.pico, qPrintable(r.comandos));
    std::printf("        by file:");
    for (std::size_t i = 0; i < r.porArquivo.size(); ++i)
        std::printf(" %s %.2f s%s", kArquivos[i], r.porArquivo[i],
                    i + 1 < r.porArquivo.size() ? "," : "\n");
}

const char* cumpre(bool sim)
{
    return sim ? "met" : "not met";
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
                      QStringLiteral("lançamentos do mês na escala cheia (200000)"),
                      QStringLiteral("n"), QStringLiteral("200000")});
    opcoes.addOption({QStringLiteral("vezes"),
                      QStringLiteral("execuções de cada modo em cada escala (5; 3 por lançamento)"),
                      QStringLiteral("n"), QStringLiteral("5")});
    opcoes.addOption({QStringLiteral("pasta"),
                      QStringLiteral("pasta de trabalho (uma temporária quando omitida)"),
                      QStringLiteral("pasta")});
    opcoes.addOption({QStringLiteral("mantem"), QStringLiteral("mantém as bases geradas")});
    opcoes.addOption(
        {QStringLiteral("so-base"), QStringLiteral("só constrói as bases (na pasta dada) e para")});
    opcoes.addOption({QStringLiteral("sem-servidor"), QStringLiteral("só pelo motor embutido")});
    opcoes.addOption({QStringLiteral("anos"),
                      QStringLiteral("exercícios medidos, lado a lado (2023,2022)"),
                      QStringLiteral("anos"), QStringLiteral("2023,2022")});
    opcoes.process(app);

    const int cheia = std::max(10, opcoes.value(QStringLiteral("lancamentos")).toInt());
    const int vezes = std::max(1, opcoes.value(QStringLiteral("vezes")).toInt());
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

    std::optional<Servidor> servidor;
    const QString pastaServidor = raiz + QStringLiteral("/fbserver");
    if (!soBase && !opcoes.isSet(QStringLiteral("sem-servidor"))) {
        servidor = iniciaServidor(fontes, pastaServidor);
        if (!servidor)
            std::printf("==> the loopback server did not start: embedded runs only\n");
    }
    // Per year: embedded batched, embedded per entry, then the same through
    // the server; each batched mode is followed by its per-entry twin.
    std::vector<int> anos;
    for (const QString& ano : opcoes.value(QStringLiteral("anos")).split(u','))
        if (PerfilGerador::DoAno(ano.trimmed().toInt()))
            anos.push_back(ano.trimmed().toInt());
    if (anos.empty()) {
        std::printf("==> no exercise with a generator in --anos\n");
        return 1;
    }
    std::vector<Modo> modos;
    for (int ano : anos) {
        modos.push_back({ano, false, false});
        modos.push_back({ano, false, true});
        if (servidor) {
            modos.push_back({ano, true, false});
            modos.push_back({ano, true, true});
        }
    }

    // (mode index, entries) -> summary
    std::map<std::pair<std::size_t, int>, Resumo> resumos;
    const std::vector<int> escalas{cheia / 10, cheia};
    for (int lancamentos : escalas) {
        const QString pasta = raiz + QStringLiteral("/escala_%1").arg(lancamentos);
        QDir(pasta).removeRecursively();
        Escala escala;
        escala.lancamentos = lancamentos;
        escala.empenhos = std::max(1, lancamentos * 3 / 20);
        escala.fornecedores = std::max(1, lancamentos / 10);
        escala.retencoes = std::max(1, lancamentos / 40);
        // One database per year, the same municipality in each.
        std::map<int, std::unique_ptr<BaseSintetica>> bases;
        std::map<int, QString> modelos;
        for (int ano : anos) {
            escala.ano = ano;
            const QString doAno = pasta + QStringLiteral("/%1").arg(ano);
            std::printf("==> %d entries of %d: building the database in %s\n", lancamentos, ano,
                        qPrintable(doAno));
            std::fflush(stdout);
            QElapsedTimer relogio;
            relogio.start();
            bases[ano] = std::make_unique<BaseSintetica>(doAno, escala, fontes);
            enviaJaneiro(*bases[ano], ano, ferramenta);
            std::printf("    built in %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000);
            modelos[ano] = doAno + QStringLiteral("/KOVA%1.modelo").arg(ano);
            if (!soBase)
                QFile::copy(bases[ano]->banco(), modelos[ano]);
        }
        if (soBase)
            continue;

        // The modes take turns, so that a slow minute of the machine does
        // not fall on one of them only.
        std::vector<std::vector<Execucao>> execucoes(modos.size());
        for (int vez = 0; vez < vezes; ++vez) {
            for (std::size_t m = 0; m < modos.size(); ++m) {
                if (modos[m].porLancamento && vez >= std::max(1, std::min(vezes, 3)))
                    continue;
                execucoes[m].push_back(mede(*bases[modos[m].ano], modelos[modos[m].ano], modos[m],
                                            servidor, ferramenta));
            }
        }
        for (std::size_t m = 0; m < modos.size(); ++m) {
            resumos[{m, lancamentos}] = resume(lancamentos, execucoes[m]);
            imprime(modos[m], resumos[{m, lancamentos}]);
        }
    }
    if (servidor)
        paraServidor(fontes, pastaServidor);
    if (soBase) {
        std::printf("==> databases left in %s\n", qPrintable(raiz));
        return 0;
    }

    std::printf("==> summary (medians of paired runs: generation, then the floor)\n");
    for (std::size_t m = 0; m < modos.size(); ++m)
        for (int lancamentos : escalas)
            imprime(modos[m], resumos[{m, lancamentos}]);
    for (std::size_t m = 0; m < modos.size(); ++m) {
        if (modos[m].porLancamento)
            continue;
        const Resumo& pequena = resumos[{m, escalas.front()}];
        const Resumo& grande = resumos[{m, escalas.back()}];
        const Resumo& porLancamento = resumos[{m + 1, escalas.back()}];
        const Resumo& porLancamentoPequena = resumos[{m + 1, escalas.front()}];
        const QString nome = modos[m].nome();
        std::printf("    %s:\n", qPrintable(nome));
        std::printf("        goal: generation within 2x the floor: %.2fx at %d, %.2fx at %d"
                    " (%s)\n",
                    pequena.razao, pequena.lancamentos, grande.razao, grande.lancamentos,
                    cumpre(pequena.razao <= 2 && grande.razao <= 2));
        const double crescimento = grande.geracao / pequena.geracao;
        std::printf("        goal: ten times the entries within 11 times the time: %.2fx (%s)\n",
                    crescimento, cumpre(crescimento <= 11));
        std::printf("        goal: peak memory under 300 MB at %d entries: %.0f MB (%s)\n",
                    grande.lancamentos, grande.pico, cumpre(grande.pico < 300));
        std::printf("        goal: every run ends \"%s\": %d of %d (%s)\n", kSucesso,
                    pequena.sucessos + grande.sucessos, pequena.vezes + grande.vezes,
                    cumpre(pequena.sucessos + grande.sucessos == pequena.vezes + grande.vezes));
        std::printf("        per-entry reading against the batched one: %.2fx at %d, %.2fx at %d"
                    "\n",
                    porLancamentoPequena.geracao / pequena.geracao, pequena.lancamentos,
                    porLancamento.geracao / grande.geracao, grande.lancamentos);
        // The same mode of the first year, for the years after it.
        for (std::size_t p = 0; p < m; ++p) {
            if (modos[p].ano != anos.front() || modos[p].servidor != modos[m].servidor ||
                modos[p].porLancamento)
                continue;
            const Resumo& referencia = resumos[{p, escalas.back()}];
            const Resumo& referenciaPequena = resumos[{p, escalas.front()}];
            std::printf("        against %s: generation %.2fx at %d, %.2fx at %d\n",
                        qPrintable(modos[p].nome()), pequena.geracao / referenciaPequena.geracao,
                        pequena.lancamentos, grande.geracao / referencia.geracao,
                        grande.lancamentos);
        }
    }
    return 0;
}
