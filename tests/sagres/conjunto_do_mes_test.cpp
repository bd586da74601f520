// A month's four files are one set: a run that fails, is cancelled or is
// stopped leaves the earlier set byte for byte (or no month folder), and
// nothing temporary stays beside it once the next run has gone.

#include "gerador_teste.h"
#include "sagres/escritor_arquivo.h"
#include "support/process_probe.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <pugixml.hpp>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <stdexcept>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <unistd.h>

namespace velta::test {
namespace {

const QStringList kArquivos = {"CadastrosAuxiliares.xml", "LancamentosContabeis.xml",
                               "EmpenhoseRP.xml", "BalancetesContabeis.xml"};
// The entity's name of the earlier set, and one of the same length for the
// runs that follow: their files differ from the earlier set's.
const QString kNomeAnterior = QStringLiteral("PREFEITURA MUNICIPAL DE VILA AZUL");
const QString kNomeNovo = QStringLiteral("PREFEITURA MUNICIPAL DE VILA ROSA");
// The tool's runs send the whole management unit: March then has entries.
const QString kNaoConsolidado = QStringLiteral("--nao-consolidado");

// Every file under a folder by its path there, with its bytes; the folders
// by their path with an empty value.
using Retrato = std::map<QString, QByteArray>;

Retrato retrato(const QString& pasta)
{
    Retrato r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(pasta).relativeFilePath(caminho);
        if (it.fileInfo().isDir()) {
            r[relativo + u'/'] = {};
            continue;
        }
        QFile f(caminho);
        r[relativo] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return r;
}

// What the chosen folder holds besides the months' folders: what a run
// left behind.
QStringList sobras(const QString& pastaSaida, const QStringList& meses)
{
    QStringList outros;
    for (const QString& nome :
         QDir(pastaSaida).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!meses.contains(nome))
            outros << nome;
    return outros;
}

// The name of the entity in the header of each file of a month's folder.
QStringList nomesNoCabecalho(const QString& pasta)
{
    QStringList nomes;
    for (const QString& arquivo : kArquivos) {
        pugi::xml_document doc;
        if (!doc.load_file(QDir(pasta).filePath(arquivo).toUtf8().constData())) {
            nomes << QStringLiteral("(sem ") + arquivo + u')';
            continue;
        }
        nomes << QString::fromUtf8(
            doc.select_node("//*[local-name()='nomeUnidGestora']").node().child_value());
    }
    return nomes;
}

// A writer of the layout that fails once its file is written.
class FalhaDepois : public EscritorArquivo
{
public:
    explicit FalhaDepois(std::unique_ptr<EscritorArquivo> escritor)
        : m_escritor(std::move(escritor))
    {
    }
    QString nome() const override { return m_escritor->nome(); }
    void Antecipa(ServicosEscritor& dm) override { m_escritor->Antecipa(dm); }
    void Gera(ServicosEscritor& dm) override
    {
        m_escritor->Gera(dm);
        EXPECT_TRUE(QFile::exists(dm.PastaDeEscrita + nome() + QStringLiteral(".xml")))
            << nome().toStdString();
        throw std::runtime_error("falha depois de " + nome().toStdString());
    }

private:
    std::unique_ptr<EscritorArquivo> m_escritor;
};

// The layout of 2023 with a failure after the file of that index.
PerfilGerador perfilQueFalhaDepois(std::size_t indice)
{
    PerfilGerador perfil = *PerfilGerador::DoAno(2023);
    perfil.escritores = [indice] {
        PerfilGerador::Escritores lista = PerfilGerador::EscritoresDoLayout();
        lista[indice] = std::make_unique<FalhaDepois>(std::move(lista[indice]));
        return lista;
    };
    return perfil;
}

// January of the fixture generated once (the earlier set, with a file of
// the user's beside it), then again with another entity name and a way for
// the second run to end.
class ConjuntoDoMes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.escolheMes(1);
        ASSERT_FALSE(g.gera().isEmpty());
        QFile nota(pasta() + QStringLiteral("enviado.txt"));
        ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
        nota.write("protocolo 123");
        nota.close();
        anterior = retrato(pasta());
        ASSERT_EQ(nomesNoCabecalho(pasta()), QStringList(4, kNomeAnterior));
    }
    QString pasta() const { return g.instalacao.pastaDoMes(1); }
    // The module that generates again, over the profile given.
    void refaz(const PerfilGerador& perfil)
    {
        g.dm = std::make_unique<TdmGeraArquivoXML>(g.instalacao.contexto(), perfil);
        g.dm->DefineTela(&g.tela);
        g.dm->DefineIntervaloTela(0);
        g.dm->_Show();
        g.escolheMes(1);
        g.dm->LBLNOME = kNomeNovo;
    }
    void confereAnterior()
    {
        EXPECT_EQ(retrato(pasta()), anterior);
        EXPECT_EQ(sobras(g.instalacao.pastaSaida(), {QStringLiteral("12345012023")}),
                  QStringList());
    }

    GeradorTeste g;
    Retrato anterior;
};

TEST_F(ConjuntoDoMes, FalhaDepoisDeCadaArquivoDeixaOConjuntoAnterior)
{
    for (std::size_t indice = 0; indice < 4; ++indice) {
        SCOPED_TRACE(kArquivos[static_cast<int>(indice)].toStdString());
        refaz(perfilQueFalhaDepois(indice));
        EXPECT_THROW(g.gera(), std::runtime_error);
        confereAnterior();
        EXPECT_TRUE(g.tela.habilitado(ControleTela::BtnGeraArq));
    }
}

// The other ways a run ends without its files: a cancel while they are
// written or before, a check that stops, a question answered so that the
// run stops, the error log that cannot be saved once the four files are
// written.
TEST_F(ConjuntoDoMes, CancelOuParadaDeixaOConjuntoAnterior)
{
    struct Caso
    {
        const char* nome;
        std::function<void(GeradorTeste&)> arma;
        QStringList mensagens;
    };
    const QString log = g.instalacao.pastaDados() + QStringLiteral("LOG_ERROS.XML");
    const Caso casos[] = {
        {"cancelar no terceiro arquivo",
         [](GeradorTeste& t) {
             t.tela.aoProcessarEventos = [&t] {
                 if (!t.dm->Parar && !t.dm->PastaDeEscrita.isEmpty() &&
                     QFile::exists(t.dm->PastaDeEscrita +
                                   QStringLiteral("LancamentosContabeis.xml")))
                     t.dm->_Parar();
             };
         },
         {}},
        {"cancelar antes de escrever",
         [](GeradorTeste& t) {
             t.tela.aoProcessarEventos = [&t] {
                 if (!t.dm->Parar)
                     t.dm->_Parar();
             };
         },
         {QStringLiteral("Operação Cancelada!!")}},
        {"CPF em branco",
         [](GeradorTeste& t) { t.dm->DOCGESTOR.clear(); },
         {QStringLiteral("Informe o CPF do Gestor Responsável pela Geração dos Arquivos!!")}},
        {"log que não se grava",
         [&log](GeradorTeste& t) {
             // A run with an error row, whose log's place a folder takes once
             // the run began.
             t.instalacao.executa(QStringLiteral("DELETE FROM RECDIS"));
             t.tela.aoProcessarEventos = [&t, &log] {
                 if (!t.dm->PastaDeEscrita.isEmpty() && QFile::exists(log)) {
                     QFile::remove(log);
                     QDir().mkdir(log);
                 }
             };
         },
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        refaz(*PerfilGerador::DoAno(2023));
        caso.arma(g);
        QStringList mensagens;
        try {
            mensagens = g.gera();
        } catch (const std::exception& erro) {
            mensagens << QStringLiteral("(erro) ") + QString::fromUtf8(erro.what());
        }
        g.tela.aoProcessarEventos = nullptr;
        QDir(log).removeRecursively();
        if (!caso.mensagens.isEmpty()) {
            EXPECT_EQ(mensagens, caso.mensagens);
        } else {
            EXPECT_FALSE(mensagens.join(u' ').contains(QStringLiteral("Arquivos Gerados")))
                << mensagens.join(u'\n').toStdString();
        }
        confereAnterior();
    }
}

// A run that goes through puts its whole set in the month's place, the
// user's file beside it as it was, and leaves nothing else.
TEST_F(ConjuntoDoMes, GeracaoCompletaTrocaOConjuntoInteiro)
{
    refaz(*PerfilGerador::DoAno(2023));
    const QStringList mensagens = g.gera();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(mensagens.back().startsWith(QStringLiteral("Arquivos Gerados Com")))
        << mensagens.back().toStdString();
    EXPECT_EQ(nomesNoCabecalho(pasta()), QStringList(4, kNomeNovo));
    const Retrato novo = retrato(pasta());
    QStringList nomes;
    for (const auto& [nome, bytes] : novo)
        nomes << nome;
    EXPECT_EQ(nomes, (QStringList{"BalancetesContabeis.xml", "CadastrosAuxiliares.xml",
                                  "EmpenhoseRP.xml", "LancamentosContabeis.xml", "enviado.txt"}));
    EXPECT_EQ(novo.at(QStringLiteral("enviado.txt")), QByteArray("protocolo 123"));
    EXPECT_EQ(sobras(g.instalacao.pastaSaida(), {QStringLiteral("12345012023")}), QStringList());
}

// A run with no earlier set that stops leaves no month folder.
TEST(ConjuntoDoMesSemAnterior, ParadaNaoDeixaPastaDoMes)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.dm->DOCCONTADOR.clear();
    g.gera();
    EXPECT_FALSE(QFileInfo::exists(g.instalacao.pastaDoMes(3)));
    EXPECT_EQ(sobras(g.instalacao.pastaSaida(), {}), QStringList());
}

// What killed runs left beside the month's folder: a set being written is
// cleared by the next run, one still locked (a run of another process) is
// left alone, and an earlier set moved aside goes back in its place when
// the month's folder is missing.
TEST(ConjuntoDoMesSemAnterior, SobrasDeExecucoesMortasSaoLimpas)
{
    GeradorTeste g;
    const QString saida = g.instalacao.pastaSaida();
    const auto planta = [&](const QString& nome, const QByteArray& conteudo) {
        QDir().mkpath(saida + nome);
        QFile f(saida + nome + QStringLiteral("/CadastrosAuxiliares.xml"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    planta(QStringLiteral(".12345032023.novo-AbCdEf12"), "meio arquivo");
    planta(QStringLiteral(".12345022023.novo-ZzZzZz99"), "em curso");
    planta(QStringLiteral(".12345012023.anterior-Qw3Er5Ty"), "janeiro anterior");
    const QByteArray ocupada =
        QFile::encodeName(saida + QStringLiteral(".12345022023.novo-ZzZzZz99"));
    const int trava = ::open(ocupada.constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(trava, 0);
    ASSERT_EQ(::flock(trava, LOCK_EX | LOCK_NB), 0);

    g.escolheMes(3);
    g.dm->DOCCONTADOR.clear();
    g.gera();
    ::close(trava);
    EXPECT_EQ(sobras(saida, {QStringLiteral("12345012023")}),
              QStringList{QStringLiteral(".12345022023.novo-ZzZzZz99")});
    QFile janeiro(g.instalacao.pastaDoMes(1) + QStringLiteral("CadastrosAuxiliares.xml"));
    ASSERT_TRUE(janeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(janeiro.readAll(), QByteArray("janeiro anterior"));
}

// Stops a process (SIGSTOP) the moment a file of that name is put in place
// in a folder under `pasta`, folders made there meanwhile included: the
// moment the process has written that file of a month (a file saved is
// linked or renamed into its folder). False when the process ended or the
// time ran out first.
class ParadaAoSalvar
{
public:
    ParadaAoSalvar(const QString& pasta, QString arquivo)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_arquivo(std::move(arquivo))
    {
        vigia(pasta);
        QDirIterator it(pasta, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            vigia(it.next());
    }
    ~ParadaAoSalvar() { ::close(m_fd); }
    ParadaAoSalvar(const ParadaAoSalvar&) = delete;
    ParadaAoSalvar& operator=(const ParadaAoSalvar&) = delete;

    bool espera(QProcess& processo)
    {
        if (!processo.waitForStarted())
            return false;
        QElapsedTimer relogio;
        relogio.start();
        alignas(inotify_event) char eventos[8192];
        while (relogio.elapsed() < 60000 && processo.state() == QProcess::Running) {
            pollfd espera{m_fd, POLLIN, 0};
            if (::poll(&espera, 1, 10) <= 0)
                continue;
            const ssize_t lidos = ::read(m_fd, eventos, sizeof eventos);
            for (ssize_t i = 0; i > -1 && i < lidos;) {
                const auto* e = reinterpret_cast<const inotify_event*>(eventos + i);
                const QString nome = e->len ? QString::fromUtf8(e->name) : QString();
                if ((e->mask & IN_CREATE) && (e->mask & IN_ISDIR))
                    vigia(m_pastas.value(e->wd) + u'/' + nome);
                else if ((e->mask & (IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE)) &&
                         nome == m_arquivo) {
                    return signalProcess(processo, SIGSTOP);
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return false;
    }

private:
    void vigia(const QString& pasta)
    {
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(pasta).constData(),
                                           IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
        if (wd >= 0)
            m_pastas[wd] = pasta;
    }

    int m_fd;
    QString m_arquivo;
    QHash<int, QString> m_pastas;
};

// Through the headless tool: TERM once the second month of `--mes 1,3`
// has written its first file leaves the first month whole and new, the
// second as it was; a process killed outright there leaves its temporary
// folder, which the next run clears.
class ConjuntoPelaFerramenta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto execucao = instalacao.rodaFerramenta(
            1, {QStringLiteral("--mes"), QStringLiteral("1,3"), kNaoConsolidado});
        ASSERT_EQ(execucao.codigo, 0)
            << execucao.saida.toStdString() << execucao.erros.toStdString();
        for (int mes : {1, 3}) {
            anteriores[mes] = retrato(instalacao.pastaDoMes(mes));
            ASSERT_EQ(nomesNoCabecalho(instalacao.pastaDoMes(mes)), QStringList(4, kNomeAnterior));
        }
        instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1"),
                           {kNomeNovo});
        // Months 1 and 3 are written from scratch: March stops at its first
        // file once January is done.
        QDir(instalacao.pastaDoMes(1)).removeRecursively();
    }
    QStringList meses() const
    {
        return {QStringLiteral("12345012023"), QStringLiteral("12345032023")};
    }

    InstalacaoGerador instalacao;
    std::map<int, Retrato> anteriores;
};

TEST_F(ConjuntoPelaFerramenta, SinalNoMeioDeUmMesDeixaOConjuntoAnterior)
{
    QProcess ferramenta;
    {
        // January's file comes first; the watch stops at March's.
        ParadaAoSalvar janeiro(instalacao.pastaSaida(), QStringLiteral("BalancetesContabeis.xml"));
        instalacao.iniciaFerramenta(
            ferramenta, 1, {QStringLiteral("--mes"), QStringLiteral("1,3"), kNaoConsolidado});
        ASSERT_TRUE(janeiro.espera(ferramenta));
    }
    ParadaAoSalvar marco(instalacao.pastaSaida(), QStringLiteral("CadastrosAuxiliares.xml"));
    ASSERT_TRUE(signalProcess(ferramenta, SIGCONT));
    ASSERT_TRUE(marco.espera(ferramenta)) << ferramenta.readAllStandardOutput().toStdString();
    ASSERT_TRUE(signalProcess(ferramenta, SIGTERM));
    ASSERT_TRUE(signalProcess(ferramenta, SIGCONT));
    ASSERT_TRUE(ferramenta.waitForFinished(60000));
    const QString saida = QString::fromUtf8(ferramenta.readAllStandardOutput());
    EXPECT_EQ(ferramenta.exitCode(), 128 + SIGTERM) << saida.toStdString();
    EXPECT_EQ(nomesNoCabecalho(instalacao.pastaDoMes(1)), QStringList(4, kNomeNovo));
    EXPECT_EQ(retrato(instalacao.pastaDoMes(3)), anteriores[3]);
    EXPECT_EQ(sobras(instalacao.pastaSaida(), meses()), QStringList());
}

TEST_F(ConjuntoPelaFerramenta, ProcessoMortoDeixaOAnteriorEAProximaLimpa)
{
    QProcess ferramenta;
    ParadaAoSalvar marco(instalacao.pastaSaida(), QStringLiteral("CadastrosAuxiliares.xml"));
    instalacao.iniciaFerramenta(ferramenta, 3, {kNaoConsolidado});
    ASSERT_TRUE(marco.espera(ferramenta)) << ferramenta.readAllStandardOutput().toStdString();
    ASSERT_TRUE(signalProcess(ferramenta, SIGKILL));
    ASSERT_TRUE(ferramenta.waitForFinished(20000));
    EXPECT_EQ(retrato(instalacao.pastaDoMes(3)), anteriores[3]);
    EXPECT_EQ(sobras(instalacao.pastaSaida(), {QStringLiteral("12345032023")}).size(), 1);

    const auto seguinte = instalacao.rodaFerramenta(3, {kNaoConsolidado});
    EXPECT_EQ(seguinte.codigo, 0) << seguinte.saida.toStdString() << seguinte.erros.toStdString();
    EXPECT_EQ(nomesNoCabecalho(instalacao.pastaDoMes(3)), QStringList(4, kNomeNovo));
    EXPECT_EQ(sobras(instalacao.pastaSaida(), {QStringLiteral("12345032023")}), QStringList());
}

} // namespace
} // namespace velta::test
