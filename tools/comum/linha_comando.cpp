#include "comum/linha_comando.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace velta::ferramenta {

void Analisa(QCommandLineParser& opcoes, const QStringList& argumentos)
{
    if (!opcoes.parse(argumentos)) {
        const QStringList desconhecidas = opcoes.unknownOptionNames();
        if (!desconhecidas.isEmpty())
            throw ErroLinhaComando(QStringLiteral("opção desconhecida: %1%2")
                                       .arg(desconhecidas.front().size() == 1
                                                ? QStringLiteral("-")
                                                : QStringLiteral("--"),
                                            desconhecidas.front()));
        throw ErroLinhaComando(QStringLiteral("linha de comando inválida: ") + opcoes.errorText());
    }
    if (opcoes.isSet(QStringLiteral("help")))
        opcoes.showHelp(0);
}

ErroLinhaComando ValorInvalido(const QString& opcao, const QString& esperado, const QString& texto)
{
    return ErroLinhaComando(
        QStringLiteral("a opção --%1 espera %2, não “%3”").arg(opcao, esperado, texto));
}

int Inteiro(const QCommandLineParser& opcoes, const QString& opcao, int minimo)
{
    const QString texto = opcoes.value(opcao);
    bool ok = false;
    const int n = texto.toInt(&ok, 10);
    if (ok && n >= minimo)
        return n;
    throw ValorInvalido(opcao,
                        minimo == std::numeric_limits<int>::min()
                            ? QStringLiteral("um número inteiro")
                            : QStringLiteral("um número inteiro a partir de %1").arg(minimo),
                        texto);
}

QString Escolha(const QString& opcao, const QString& texto, const QStringList& valores)
{
    for (const QString& valor : valores)
        if (texto.compare(valor, Qt::CaseInsensitive) == 0)
            return valor;
    QStringList lista = valores;
    const QString ultimo = lista.takeLast();
    throw ValorInvalido(opcao,
                        lista.isEmpty()
                            ? ultimo
                            : lista.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultimo,
                        texto);
}

QString Escolha(const QCommandLineParser& opcoes, const QString& opcao, const QStringList& valores)
{
    if (!opcoes.isSet(opcao))
        return valores.front();
    return Escolha(opcao, opcoes.value(opcao), valores);
}

QStringList NaOrdem(const QCommandLineParser& opcoes, const QStringList& nomes)
{
    QStringList dadas = opcoes.optionNames();
    dadas.removeIf([&](const QString& nome) { return !nomes.contains(nome); });
    return dadas;
}

QString Linhas(QString texto)
{
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void EscreveErro(const QString& texto)
{
    std::fprintf(stderr, "%s\n", Linhas(texto).toUtf8().constData());
    std::fflush(stderr);
}

void AmbienteSemJanela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray pasta =
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::getuid()));
        ::mkdir(pasta.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", pasta);
    }
}

} // namespace velta::ferramenta
