// catalogo_run: runs the funding-source validator's catalogue operations on
// an accounting database, without a screen. The state and year are the
// client record's (CADCLI.EST, CADCLI.MEXER).
//
//   catalogo_run <database> [--fontes] [--stn] [--plano] [--usuario <login>]
//                [--db <entity>] [--catalogos <folder>]
//
// --fontes (the default) brings the catalogue tables in line with the
// state's seed list, after the national table; --stn updates only the
// national table; --plano tells whether the court chart must be loaded
// again ("sim" or "nao" on stdout). Several operations run in the order
// given. Which seed lists apply, or that the state or year has none, goes
// to stdout; the refused rows and any failure go to stderr.
//
// Exit status: 0 when nothing was refused, 1 when a row was refused or an
// operation failed (the later ones are not run), 2 when the command line
// cannot be run, 128 + the signal when TERM, INT or HUP stopped the work
// (the database then holds nothing of the transaction under way).

#include "comum/linha_comando.h"
#include "comum/parada_por_sinal.h"
#include "pcasp/regras_texto.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "validation/catalogo_fontes.h"
#include "validation/verificacoes_cadastro.h"

#include <cstdio>
#include <QCoreApplication>

using namespace velta;
using ferramenta::ErroLinhaComando;
using ferramenta::EscreveErro;
using ferramenta::ParadaPorSinal;

namespace {

// Message boxes of the operations go to stderr; once a signal stopped the
// work, the failure it caused is told by the signal's own line instead.
class MensagensNoTerminal : public IMensagens
{
public:
    Botao mostra(const QString& texto, TipoMensagem tipo, Botoes, Botao padrao) override
    {
        if (tipo == TipoMensagem::Erro)
            falhou = true;
        if (!ParadaPorSinal::Sinal())
            EscreveErro(texto);
        return padrao == Botao::Nenhum ? Botao::OK : padrao;
    }

    bool falhou = false;
};

// The entity's client record is there: without it the validator has no
// state nor year to work with.
void confereCliente(TVerificacoesCadastro& v, int entidade)
{
    db::Transaction leitura(v.Conexao(), {db::Isolation::ReadCommitted, true});
    const bool existe = leitura
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM CADCLI") +
                                    FiltroEntidade(entidade, QString(), QStringLiteral("WHERE")))
                            .toInt64() > 0;
    leitura.commit();
    if (existe)
        return;
    const QString banco = v.Conexao().params().database;
    if (entidade < 0)
        throw Erro(QStringLiteral("A base de dados %1 não tem o cadastro do cliente (CADCLI).")
                       .arg(banco));
    throw ErroLinhaComando(QStringLiteral("a entidade %1 (--db) não está no cadastro de clientes "
                                          "(CADCLI) da base de dados %2")
                               .arg(entidade)
                               .arg(banco));
}

// Which list an update applies, or that there is none.
void dizLista(const TVerificacoesCadastro& v, const QString& uf, const QString& nome)
{
    const QString lista = v.ListaDoAno(uf);
    std::printf(
        "%s\n",
        qPrintable(
            lista.isEmpty()
                ? QStringLiteral("%1: nenhuma lista para o exercício %2.").arg(nome, v.Mexer())
                : QStringLiteral("%1: lista %2.").arg(nome, lista)));
}

// One operation; false when it failed (a message said so).
bool executa(TVerificacoesCadastro& v, const QString& operacao, MensagensNoTerminal& terminal,
             bool& recusou)
{
    if (operacao == QLatin1String("plano")) {
        std::printf("%s\n", v.VERIFICA_SE_ATUALIZA_PLANO() ? "sim" : "nao");
        return true;
    }
    terminal.falhou = false;
    if (operacao == QLatin1String("stn"))
        v.ATUALIZA_FONTE_STN();
    else
        v.ATUALIZA_FONTES();
    if (terminal.falhou)
        return false;
    dizLista(v, QStringLiteral("STN"), QStringLiteral("Tabela nacional (FONTE_STN)"));
    if (operacao == QLatin1String("fontes"))
        dizLista(v, v.UF(), QStringLiteral("Catálogo de fontes de ") + v.UF());
    if (!v.Erros().isEmpty()) {
        EscreveErro(v.Erros());
        recusou = true;
    }
    return true;
}

int roda(const QCommandLineParser& opcoes, ParadaPorSinal& parada)
{
    if (opcoes.positionalArguments().size() != 1)
        throw ErroLinhaComando(QStringLiteral(
            "uso: catalogo_run <banco> [--fontes] [--stn] [--plano] [--usuario <login>] "
            "[--db <entidade>] [--catalogos <pasta>]"));
    const int entidade = ferramenta::Inteiro(opcoes, QStringLiteral("db"), -1);
    const QString pasta = opcoes.value(QStringLiteral("catalogos"));
    if (opcoes.isSet(QStringLiteral("catalogos")))
        if (const QString problema = catalogo::ProblemaDaPasta(pasta); !problema.isEmpty())
            throw ErroLinhaComando(problema);
    QStringList operacoes = ferramenta::NaOrdem(
        opcoes, {QStringLiteral("fontes"), QStringLiteral("stn"), QStringLiteral("plano")});
    if (operacoes.isEmpty())
        operacoes.append(QStringLiteral("fontes"));

    MensagensNoTerminal terminal;
    MensagensNoEscopo mensagens(terminal);
    ConfiguracaoVerificacoes configuracao;
    configuracao.acesso.user = opcoes.value(QStringLiteral("usuario"));
    TVerificacoesCadastro v(QString(), opcoes.positionalArguments().front(), QString(), false,
                            entidade, configuracao);
    const ParadaPorSinal::Vigia vigia(parada, v.Conexao());
    confereCliente(v, entidade);
    if (opcoes.isSet(QStringLiteral("catalogos")))
        v.DefinePastaCatalogos(pasta);
    bool recusou = false;
    for (const QString& operacao : std::as_const(operacoes))
        if (!executa(v, operacao, terminal, recusou) || ParadaPorSinal::Sinal())
            return 1;
    return recusou ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.addHelpOption();
    opcoes.addPositionalArgument(QStringLiteral("banco"),
                                 QStringLiteral("base de dados da contabilidade"));
    opcoes.addOption({QStringLiteral("fontes"),
                      QStringLiteral("atualiza o catálogo de fontes do estado (o padrão)")});
    opcoes.addOption({QStringLiteral("stn"), QStringLiteral("atualiza só a tabela nacional")});
    opcoes.addOption({QStringLiteral("plano"),
                      QStringLiteral("diz se o plano de contas do tribunal deve ser recarregado")});
    opcoes.addOption({QStringLiteral("usuario"), QStringLiteral("login da base de dados"),
                      QStringLiteral("login"), QStringLiteral("DRVKOVA8")});
    opcoes.addOption({QStringLiteral("db"),
                      QStringLiteral("número da entidade (-1: base de uma só)"),
                      QStringLiteral("entidade"), QStringLiteral("-1")});
    opcoes.addOption({QStringLiteral("catalogos"),
                      QStringLiteral("pasta das listas de fontes (as embutidas quando omitida)"),
                      QStringLiteral("pasta")});
    int codigo = 1;
    try {
        ferramenta::Analisa(opcoes, app.arguments());
        ParadaPorSinal parada;
        try {
            codigo = roda(opcoes, parada);
        } catch (const std::exception& e) {
            if (!ParadaPorSinal::Sinal())
                throw;
        }
        if (ParadaPorSinal::Sinal())
            return ParadaPorSinal::Encerra();
    } catch (const ErroLinhaComando& e) {
        EscreveErro(QStringLiteral("Erro: ") + e.texto());
        return ferramenta::kSaidaLinhaComando;
    } catch (const Erro& e) {
        EscreveErro(QStringLiteral("Erro: ") + e.mensagem());
    } catch (const db::Error& e) {
        EscreveErro(QStringLiteral("Erro da base de dados %1: %2").arg(e.context(), e.message()));
    } catch (const std::exception& e) {
        EscreveErro(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
    return codigo;
}
