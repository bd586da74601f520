/*
 * Works out where the program and its ini files live, starts other programs, and holds hooks that
 * other layers register. LocalizaIni uses PastaPrograma and the terminal-services flag to pick
 * between the program's folder and a per-user copy, and ArquivoIniSuite builds on it. The folder
 * override, the handler installer and the client filter are plain globals with no locking, so set
 * them before other threads use them.
 */
#include "shell/suite.h"

#include "platform/ini/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace velta {

namespace {

QString g_pastaPrograma;
std::function<void()> g_instalador;
std::function<QString(const QString&, const QString&)> g_filtroDB;

QString comSeparador(const QString& pasta)
{
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + QDir::separator();
}

// APPDATA + "Zanderil" + "KOVA_8", with the separator APPDATA itself uses;
// empty when there is no per-user folder.
QString pastaDoUsuario()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.trimmed().isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.trimmed().isEmpty())
        return QString();
    const QChar q = base.contains(u'/') ? u'/' : u'\\';
    return base + q + QStringLiteral("Zanderil") + q + QStringLiteral("KOVA_8") + q;
}

bool modoTerminalServices()
{
    // Read straight from the program's folder: going through LocalizaIni, which calls this, would
    // recurse without end. Only S, after trimming, turns the mode on; a missing key counts as N.
    const ini::IniFile kova(PastaPrograma() + QStringLiteral("KOVA.INI"));
    return kova.readString(u"KOVA", u"TERMINAL_SERVICES", QStringLiteral("N")).trimmed() == u"S";
}

} // namespace

QString PastaPrograma()
{
    if (!g_pastaPrograma.isEmpty())
        return comSeparador(g_pastaPrograma);
    const QString doAmbiente = qEnvironmentVariable("VELTA_PASTA_PROGRAMA");
    if (!doAmbiente.isEmpty())
        return comSeparador(doAmbiente);
    // applicationDirPath needs an application object; before one exists the current directory
    // stands in.
    if (QCoreApplication::instance())
        return comSeparador(QCoreApplication::applicationDirPath());
    return comSeparador(QDir::currentPath());
}

void DefinePastaPrograma(const QString& pasta)
{
    g_pastaPrograma = pasta;
}

void DefineInstaladorTratadorExcecao(std::function<void()> instalador)
{
    g_instalador = std::move(instalador);
}

void InstalaTratadorExcecao()
{
    if (g_instalador)
        g_instalador();
}

QString LocalizaIni(const QString& nomeArquivo, bool forcaCopia)
{
    // Runs at each call, so the registered installer must bear being repeated.
    InstalaTratadorExcecao();
    const QString programa = PastaPrograma();
    const QString usuario = pastaDoUsuario();
    if (usuario.isEmpty() || !modoTerminalServices())
        return programa;

    const QString original = ini::resolveFileName(programa + nomeArquivo);
    const QString copia = ini::resolveFileName(usuario + nomeArquivo);
    if (forcaCopia && QFileInfo::exists(copia) && QFileInfo::exists(original)) {
        // Replaced only once the new copy is whole.
        const QString temporario = copia + QStringLiteral(".novo");
        // QFile::copy refuses to overwrite, so a leftover from an interrupted run has to go first.
        QFile::remove(temporario);
        if (QFile::copy(original, temporario)) {
            // QFile::rename won't replace an existing file either. If the rename fails, the copy
            // is missing and the step below tries to make it again.
            QFile::remove(copia);
            QFile::rename(temporario, copia);
        }
    }
    if (!QFileInfo::exists(copia) && QDir().mkpath(usuario))
        QFile::copy(original, usuario + nomeArquivo);
    // The results of the copying aren't looked at; what counts is whether the user's file exists
    // now.
    return QFileInfo::exists(ini::resolveFileName(usuario + nomeArquivo)) ? usuario : programa;
}

QString ArquivoIniSuite()
{
    return LocalizaIni(QStringLiteral("KOVA.INI")) + QStringLiteral("KOVA.INI");
}

bool ExecutaPrograma(const QString& programa, const QStringList& argumentos)
{
    if (programa.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(programa, argumentos);
}

bool ExecutaPrograma(const QString& linhaComando)
{
    // Double quotes group words: "C:\Meus Programas\a.exe" x y gives the program and the arguments
    // x and y.
    QStringList palavras = QProcess::splitCommand(linhaComando);
    if (palavras.isEmpty())
        return false;
    const QString programa = palavras.takeFirst();
    return ExecutaPrograma(programa, palavras);
}

QString LeVariavelAmbiente(const QString& nome)
{
    return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

QString NomeModulo()
{
    // completeBaseName drops only the last extension: Kova.Rel.exe gives kova.rel.
    return QFileInfo(QCoreApplication::applicationFilePath())
        .completeBaseName()
        .toLower()
        .trimmed();
}

void DefineFiltroDBCliente(std::function<QString(const QString&, const QString&)> filtro)
{
    g_filtroDB = std::move(filtro);
}

QString FiltroDBCliente(const QString& alias, const QString& tipoFiltro)
{
    return g_filtroDB ? g_filtroDB(alias, tipoFiltro) : QString();
}

} // namespace velta
