#pragma once

#include <limits>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace velta::ferramenta {

// A command line a tool cannot run, and why, for its user.
class ErroLinhaComando
{
public:
    explicit ErroLinhaComando(QString texto) : m_texto(std::move(texto)) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// The exit status of a tool whose command line is refused.
inline constexpr int kSaidaLinhaComando = 2;

// Reads the arguments (the program's name first) into the options; --help
// prints them and ends the program. Raises ErroLinhaComando for an option
// the tool does not know or one given without its value.
void Analisa(QCommandLineParser& opcoes, const QStringList& argumentos);

// The refusal of a value: it names the option and the text given.
ErroLinhaComando ValorInvalido(const QString& opcao, const QString& esperado, const QString& texto);

// The value of the option as a decimal integer of at least minimo; anything
// else is refused.
int Inteiro(const QCommandLineParser& opcoes, const QString& opcao,
            int minimo = std::numeric_limits<int>::min());

// The value of the option when it is one of valores (upper or lower case);
// refused otherwise. Given as the first of valores when it is not set.
QString Escolha(const QCommandLineParser& opcoes, const QString& opcao, const QStringList& valores);
// The same for a text given to an option that may be repeated.
QString Escolha(const QString& opcao, const QString& texto, const QStringList& valores);

// Which of the options were given, in the order of the command line (an
// option given twice, twice).
QStringList NaOrdem(const QCommandLineParser& opcoes, const QStringList& nomes);

// A text built for a message box, its lines separated by carriage returns
// (with or without a line feed), as lines separated by line feeds.
QString Linhas(QString texto);

// The text on stderr, as lines, with a line feed at the end.
void EscreveErro(const QString& texto);

// For a tool that lays text out with fonts but shows no window, to be called
// before its application object is made: Qt's offscreen platform unless
// another is set, and a runtime folder of the user's own where the session
// has none, which Qt would otherwise make itself with a warning on stderr.
void AmbienteSemJanela();

} // namespace velta::ferramenta
