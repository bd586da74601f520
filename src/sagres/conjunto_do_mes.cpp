#include "sagres/conjunto_do_mes.h"

#include "shell/erros.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velta {

namespace {

// The temporary folders beside a month's folder: ".<month>.novo-<tag>" for
// a set being written, ".<month>.anterior-<tag>" for the set it replaces
// while the two change places where the file system cannot swap them in
// one step.
const QString kNovo = QStringLiteral("novo");
const QString kAnterior = QStringLiteral("anterior");

QRegularExpression temporarios()
{
    return QRegularExpression(QStringLiteral("^\\.(.+)\\.(novo|anterior)-[A-Za-z0-9]{8}$"));
}

QString nomeTemporario(const QString& mes, const QString& tipo)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString marca;
    for (int i = 0; i < 8; ++i)
        marca += QLatin1Char(
            letras[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letras) - 1)]);
    return u'.' + mes + u'.' + tipo + u'-' + marca;
}

QByteArray nativo(const QString& caminho)
{
    return QFile::encodeName(caminho);
}

QString motivo()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder, locked for as long as the descriptor answered stays open; -1
// when another process holds it (or it cannot be opened).
int trava(const QString& pasta)
{
    const int fd = ::open(nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void solta(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Swaps the two folders in one step; false with errno set when the file
// system cannot.
bool trocaDeLugar(const QString& a, const QString& b)
{
    return ::renameat2(AT_FDCWD, nativo(a).constData(), AT_FDCWD, nativo(b).constData(),
                       RENAME_EXCHANGE) == 0;
}

bool renomeia(const QString& de, const QString& para)
{
    return ::rename(nativo(de).constData(), nativo(para).constData()) == 0;
}

// One entry of the month's folder that is not the set's, taken into the
// new folder: a file by a second link to it (a copy where the file system
// has no links), a folder with what it holds, a symbolic link as a link.
void leva(const QFileInfo& origem, const QString& destino)
{
    const QByteArray de = nativo(origem.filePath());
    const QByteArray para = nativo(destino);
    if (origem.isSymLink()) {
        char alvo[4096];
        const ssize_t tamanho = ::readlink(de.constData(), alvo, sizeof alvo - 1);
        if (tamanho >= 0) {
            alvo[tamanho] = '\0';
            if (::symlink(alvo, para.constData()) == 0)
                return;
        }
    } else if (origem.isDir()) {
        struct stat estado
        {
        };
        if (::stat(de.constData(), &estado) == 0 &&
            ::mkdir(para.constData(), estado.st_mode & 07777) == 0) {
            const QDir pasta(origem.filePath());
            for (const QFileInfo& item : pasta.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot))
                leva(item, QDir(destino).filePath(item.fileName()));
            return;
        }
    } else if (origem.isFile()) {
        if (::link(de.constData(), para.constData()) == 0 ||
            QFile::copy(origem.filePath(), destino))
            return;
    } else {
        // Sockets and pipes are no one's files.
        return;
    }
    throw Erro(QStringLiteral("Não foi possível levar %1 para a pasta dos arquivos novos: %2")
                   .arg(QDir::toNativeSeparators(origem.filePath()), motivo()));
}

} // namespace

ConjuntoDoMes::ConjuntoDoMes(const QString& pasta, QStringList arquivos)
    : m_pasta(QDir::cleanPath(pasta)), m_arquivos(std::move(arquivos))
{
}

ConjuntoDoMes::~ConjuntoDoMes()
{
    if (!m_concluido)
        descarta();
    solta(m_trava);
}

bool ConjuntoDoMes::prepara()
{
    const QFileInfo mes(m_pasta);
    const QString pai = mes.absolutePath();
    if (!QDir().mkpath(pai) || (mes.exists() && !mes.isDir()))
        return false;

    // A folder still locked is a run going on in another process.
    const QRegularExpression restos = temporarios();
    QDir lugar(pai);
    for (const QString& nome : lugar.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch achado = restos.match(nome);
        if (!achado.hasMatch())
            continue;
        int outro = trava(lugar.filePath(nome));
        if (outro < 0)
            continue;
        // An earlier set moved aside by a run killed before the new one took
        // its place goes back.
        const QString original = lugar.filePath(achado.captured(1));
        if (achado.captured(2) == kAnterior && !QFileInfo::exists(original))
            renomeia(lugar.filePath(nome), original);
        else
            QDir(lugar.filePath(nome)).removeRecursively();
        solta(outro);
    }

    for (int tentativa = 0; tentativa < 10 && m_escrita.isEmpty(); ++tentativa) {
        const QString nome = nomeTemporario(mes.fileName(), kNovo);
        if (!lugar.mkdir(nome))
            continue;
        const QString caminho = lugar.filePath(nome);
        m_trava = trava(caminho);
        if (m_trava < 0) {
            lugar.rmdir(nome);
            continue;
        }
        // The new folder keeps the access the earlier one had.
        struct stat estado
        {
        };
        if (::stat(nativo(m_pasta).constData(), &estado) == 0)
            ::chmod(nativo(caminho).constData(), estado.st_mode & 07777);
        m_escrita = caminho + QDir::separator();
    }
    return !m_escrita.isEmpty();
}

void ConjuntoDoMes::conclui()
{
    if (m_escrita.isEmpty() || m_concluido)
        return;
    const QString novo = QDir::cleanPath(m_escrita);
    const QFileInfo mes(m_pasta);
    const auto falha = [&] {
        throw Erro(QStringLiteral("Não foi possível pôr os arquivos gerados na pasta %1: %2")
                       .arg(QDir::toNativeSeparators(m_pasta), motivo()));
    };
    if (!mes.exists()) {
        if (!renomeia(novo, m_pasta))
            falha();
        m_concluido = true;
        return;
    }
    const QDir anterior(m_pasta);
    for (const QFileInfo& item : anterior.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot))
        if (!m_arquivos.contains(item.fileName()))
            leva(item, QDir(novo).filePath(item.fileName()));

    if (trocaDeLugar(novo, m_pasta)) {
        // The earlier set now lies where the new one was written.
        m_concluido = true;
        QDir(novo).removeRecursively();
        return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        falha();
    // Two steps, the earlier set moved aside first: a run killed between
    // them leaves it aside, locked no more, and the next run puts it back.
    const QString aparte =
        QFileInfo(m_pasta).absoluteDir().filePath(nomeTemporario(mes.fileName(), kAnterior));
    int travaAnterior = trava(m_pasta);
    if (!renomeia(m_pasta, aparte)) {
        solta(travaAnterior);
        falha();
    }
    if (!renomeia(novo, m_pasta)) {
        const int erro = errno;
        renomeia(aparte, m_pasta);
        solta(travaAnterior);
        errno = erro;
        falha();
    }
    m_concluido = true;
    solta(travaAnterior);
    QDir(aparte).removeRecursively();
}

void ConjuntoDoMes::descarta()
{
    if (!m_escrita.isEmpty())
        QDir(m_escrita).removeRecursively();
    m_escrita.clear();
}

} // namespace velta
