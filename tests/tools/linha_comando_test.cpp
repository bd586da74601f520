/*
 * Checks the command-line helpers shared by the tools: parsing, integer and choice values, options
 * in the order given, and message text turned into lines. Each parser case goes through opcoesDe,
 * which builds a fresh parser with the same four options and hands it to Analisa. Expected
 * refusals run inside erroDe, which turns the thrown ErroLinhaComando into its text, so the exact
 * wording shown to the user is part of what is tested.
 */
#include "comum/linha_comando.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velta::ferramenta {
namespace {

// The options of a tool, read from the arguments given.
const QCommandLineParser& opcoesDe(const QStringList& argumentos)
{
    // Static so that the returned reference outlives the call. The next call replaces the parser,
    // so a reference from an earlier call must not be used after it.
    static std::unique_ptr<QCommandLineParser> opcoes;
    opcoes = std::make_unique<QCommandLineParser>();
    // The third string makes this option take a value; stn and plano below have none and are plain
    // flags.
    opcoes->addOption({QStringLiteral("db"), QStringLiteral("entidade"), QStringLiteral("n")});
    opcoes->addOption({QStringLiteral("leitura"), QStringLiteral("leitura"), QStringLiteral("x")});
    opcoes->addOption({QStringLiteral("stn"), QStringLiteral("stn")});
    opcoes->addOption({QStringLiteral("plano"), QStringLiteral("plano")});
    // The program name goes first, as in a real argument list, so the first argument given is not
    // taken for it.
    Analisa(*opcoes, QStringList{QStringLiteral("ferramenta")} + argumentos);
    return *opcoes;
}

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroLinhaComando& e) {
        return e.texto();
    }
    // Reached only when f threw nothing, so a missing refusal shows up as a text mismatch.
    // Exceptions of other types pass through and fail the test.
    return QStringLiteral("(aceito)");
}

// A number option takes a decimal integer from its least value on, and
// the refusal names the option and the text given.
TEST(LinhaComando, IntegerOptions)
{
    struct Caso
    {
        const char* texto;
        const char* erro; // nullptr: accepted
        int valor;
    };
    // With a least value of -1, -1 is the accepted edge and -2 the first refused. 99999999999 does
    // not fit a 32-bit int, and 0x10 shows that no hexadecimal prefix is recognised.
    const Caso casos[] = {
        {"-1", nullptr, -1},
        {"999", nullptr, 999},
        {"abc", "a opção --db espera um número inteiro a partir de -1, não “abc”", 0},
        {"1 OR 1=1", "a opção --db espera um número inteiro a partir de -1, não “1 OR 1=1”", 0},
        {"", "a opção --db espera um número inteiro a partir de -1, não “”", 0},
        {"0x10", "a opção --db espera um número inteiro a partir de -1, não “0x10”", 0},
        {"99999999999", "a opção --db espera um número inteiro a partir de -1, não “99999999999”",
         0},
        {"-2", "a opção --db espera um número inteiro a partir de -1, não “-2”", 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QCommandLineParser& opcoes =
            opcoesDe({QStringLiteral("--db"), QString::fromUtf8(caso.texto)});
        if (caso.erro)
            EXPECT_EQ(erroDe([&] { Inteiro(opcoes, QStringLiteral("db"), -1); }),
                      QString::fromUtf8(caso.erro));
        else
            EXPECT_EQ(Inteiro(opcoes, QStringLiteral("db"), -1), caso.valor);
    }
    // Without a least value, the message leaves out the "a partir de" part.
    EXPECT_EQ(
        erroDe([] {
            Inteiro(opcoesDe({QStringLiteral("--db"), QStringLiteral("x")}), QStringLiteral("db"));
        }),
        QStringLiteral("a opção --db espera um número inteiro, não “x”"));
}

TEST(LinhaComando, ChoiceOptions)
{
    const QStringList valores{QStringLiteral("lote"), QStringLiteral("lancamento")};
    // An option not given yields the first value of the list, so the order of valores matters.
    EXPECT_EQ(Escolha(opcoesDe({}), QStringLiteral("leitura"), valores), QStringLiteral("lote"));
    // Case is ignored in the match, and the result has the list's spelling.
    EXPECT_EQ(Escolha(opcoesDe({QStringLiteral("--leitura"), QStringLiteral("Lancamento")}),
                      QStringLiteral("leitura"), valores),
              QStringLiteral("lancamento"));
    EXPECT_EQ(erroDe([&] {
                  Escolha(opcoesDe({QStringLiteral("--leitura"), QStringLiteral("x")}),
                          QStringLiteral("leitura"), valores);
              }),
              QStringLiteral("a opção --leitura espera lote ou lancamento, não “x”"));
    // This overload takes the text itself, with no parser. Three values show the joining: commas,
    // then "ou" before the last.
    EXPECT_EQ(erroDe([] {
                  Escolha(QStringLiteral("responde"), QStringLiteral("talvez"),
                          {QStringLiteral("sim"), QStringLiteral("nao"), QStringLiteral("s")});
              }),
              QStringLiteral("a opção --responde espera sim, nao ou s, não “talvez”"));
}

// The options asked for, in the order given, each time given; what the
// parser cannot take is refused with a message of the tool's own.
TEST(LinhaComando, OrderAndRefusedCommandLines)
{
    const QStringList nomes{QStringLiteral("stn"), QStringLiteral("plano")};
    // The result follows the command line, not nomes, where stn comes first. --db is left out
    // because nomes lacks it.
    EXPECT_EQ(NaOrdem(opcoesDe({QStringLiteral("--plano"), QStringLiteral("--db"),
                                QStringLiteral("1"), QStringLiteral("--stn")}),
                      nomes),
              (QStringList{QStringLiteral("plano"), QStringLiteral("stn")}));
    EXPECT_EQ(NaOrdem(opcoesDe({QStringLiteral("--stn"), QStringLiteral("--stn")}), nomes),
              (QStringList{QStringLiteral("stn"), QStringLiteral("stn")}));
    EXPECT_TRUE(NaOrdem(opcoesDe({}), nomes).isEmpty());

    // Here the refusal comes from parsing itself, before any value is read.
    EXPECT_EQ(erroDe([] { opcoesDe({QStringLiteral("--planos")}); }),
              QStringLiteral("opção desconhecida: --planos"));
    EXPECT_EQ(erroDe([] { opcoesDe({QStringLiteral("-x")}); }),
              QStringLiteral("opção desconhecida: -x"));
    // --db lacks its value. Only the prefix is compared, leaving the rest of the message free.
    EXPECT_TRUE(erroDe([] {
                    opcoesDe({QStringLiteral("--db")});
                }).startsWith(QStringLiteral("linha de comando inválida: ")));
}

// A message box's text as lines: no carriage return is left.
TEST(LinhaComando, MessageBoxTextsAsLines)
{
    // A lone \r becomes one line feed, so \r\r gives two, while the pair \r\n gives just one.
    EXPECT_EQ(Linhas(QStringLiteral("Atenção: erro: \r\rfalhou\r\nOperação Cancelada !!!\r")),
              QStringLiteral("Atenção: erro: \n\nfalhou\nOperação Cancelada !!!\n"));
    EXPECT_EQ(Linhas(QStringLiteral("uma linha")), QStringLiteral("uma linha"));
}

} // namespace
} // namespace velta::ferramenta
