// sagres_run: one SAGRES generation without a window, for the end-to-end
// tests and the benchmarks. It reads the suite ini of a folder as the
// program does, runs the generator of the exercise year for a month, an
// entity and an output folder, answers the run's questions from its
// options and prints every message, listing and status row it produces.
//
//   sagres_run --ini <folder of KOVA.INI> --mes <months> --entidade <n>
//              --pasta <output folder> --contador <CPF> --gestor <CPF>
//              [--unidade <code>] [--nao-consolidado] [--responde sim|nao]...
//              [--resposta-padrao sim|nao] [--banco <file>] [--pcasp <file>]
//              [--desenvolvedor] [--leitura lote|lancamento]
//
// The suite ini's year (KOVA.INI [KOVA] Ano) names the database unless
// --banco does; the layout is that of the database's own exercise
// (CADCLI.MEXER), and an ini of another year stops the tool with a message
// naming both, before anything is written. --nao-consolidado unticks
// "Exportar Dados Consolidados": in 2023 the run then sends the whole
// management unit, in 2022 the entity with the consolidated entity 0
// (ticked, the other way).
//
// <months> is a month from 1 to 14 or a list of months and ranges such as
// 1-14 or 3,13,14: the months are generated one after the other in this
// process, each announced by a line "[mes] <n>".
//
// Exit status: 0 when every run reached one of its three end messages, 1
// when a check or a question ended one, 2 on an error (a command line that
// cannot be run among them: an option missing or with a value it does not
// take, no KOVA.INI in the --ini folder, an entity not registered), 128 +
// the signal when TERM, INT or HUP cancelled the run (no later month is
// begun).

#include "comum/linha_comando.h"
#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ini/ini_file.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/tela_sem_janela.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/suite.h"
#include "validation/verificacoes_cadastro.h"

#include <optional>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace velta;
using ferramenta::ErroLinhaComando;

namespace {

QTextStream& saida()
{
    static QTextStream s(stdout);
    return s;
}

const QStringList kRespostas{QStringLiteral("sim"), QStringLiteral("nao")};

// The answer an option gives the run's questions.
Botao botaoDe(const QString& opcao, const QString& texto)
{
    return ferramenta::Escolha(opcao, texto, kRespostas) == kRespostas.front() ? Botao::Sim
                                                                               : Botao::Nao;
}

// The months of --mes: "3", "1-14", "3,13,14"; none when a part is not a
// month from 1 to 14.
std::optional<QList<int>> mesesPedidos(const QString& texto)
{
    const auto mesValido = [](const QString& parte, int& mes) {
        bool ok = false;
        mes = parte.trimmed().toInt(&ok);
        return ok && mes >= 1 && mes <= 14;
    };
    QList<int> meses;
    for (const QString& parte : texto.split(u',')) {
        const QStringList limites = parte.split(u'-');
        int de = 0;
        int ate = 0;
        if (limites.size() > 2 || !mesValido(limites.first(), de) ||
            !mesValido(limites.last(), ate) || ate < de)
            return std::nullopt;
        for (int mes = de; mes <= ate; ++mes)
            meses << mes;
    }
    return meses;
}

bool mensagemFinal(const QString& texto)
{
    return texto.startsWith(QStringLiteral("Arquivos Gerados Com Sucesso!")) ||
           texto.startsWith(QStringLiteral("Arquivos Gerados Com Erro")) ||
           texto.startsWith(QStringLiteral("Nenhum Arquivo para Ser Exportado!"));
}

db::ConnectionParams acesso(const QString& banco)
{
    db::ConnectionParams parametros;
    parametros.database = banco;
    parametros.user = qEnvironmentVariable("VELTA_USUARIO_BANCO", QStringLiteral("DRVKOVA8"));
    parametros.password = qEnvironmentVariable("VELTA_SENHA_BANCO");
    parametros.charset = db::Charset::Win1252;
    return parametros;
}

// The months asked, refused before anything runs.
QList<int> meses(const QCommandLineParser& opcoes)
{
    const QString texto = opcoes.value(QStringLiteral("mes"));
    const std::optional<QList<int>> pedidos = mesesPedidos(texto);
    if (!pedidos)
        throw ferramenta::ValorInvalido(
            QStringLiteral("mes"),
            QStringLiteral("um mês de 1 a 14 ou uma lista de meses e intervalos (1-14, 3,13,14)"),
            texto);
    return *pedidos;
}

// Every option the run reads, checked before it connects.
void confereOpcoes(const QCommandLineParser& opcoes)
{
    for (const char* obrigatoria : {"ini", "mes", "entidade", "pasta"})
        if (!opcoes.isSet(QString::fromLatin1(obrigatoria)))
            throw ErroLinhaComando(
                QStringLiteral("falta a opção --%1").arg(QLatin1String(obrigatoria)));
    ferramenta::Inteiro(opcoes, QStringLiteral("entidade"), 0);
    meses(opcoes);
    ferramenta::Escolha(opcoes, QStringLiteral("leitura"),
                        {QStringLiteral("lote"), QStringLiteral("lancamento")});
    for (const QString& resposta : opcoes.values(QStringLiteral("responde")))
        botaoDe(QStringLiteral("responde"), resposta);
    ferramenta::Escolha(opcoes, QStringLiteral("resposta-padrao"), kRespostas);
}

// The suite ini the folder of --ini holds, with the exercise year.
QString anoDaSuite()
{
    const QString arquivo = ArquivoIniSuite();
    if (!QFileInfo(arquivo).isFile())
        throw ErroLinhaComando(
            QStringLiteral("o arquivo de configuração da suíte %1 não existe (--ini dá a pasta "
                           "do KOVA.INI)")
                .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
    const QString ano = ini::IniFile(arquivo).readString(u"KOVA", u"Ano").trimmed();
    if (ano.isEmpty())
        throw Erro(QStringLiteral("O arquivo de configuração da suíte %1 não dá o exercício "
                                  "([KOVA] Ano).")
                       .arg(QDir::toNativeSeparators(arquivo)));
    return ano;
}

void geraMes(TdmGeraArquivoXML& dm, TelaSemJanela& tela, const QCommandLineParser& opcoes, int mes);

int executa(const QCommandLineParser& opcoes)
{
    DefinePastaPrograma(opcoes.value(QStringLiteral("ini")));
    const QString ano = anoDaSuite();
    const QString banco = opcoes.isSet(QStringLiteral("banco"))
                              ? opcoes.value(QStringLiteral("banco"))
                              : RetornaCaminho(QStringLiteral("B")) + QStringLiteral("KOVA") + ano +
                                    QStringLiteral(".FDB");
    const QString pcasp =
        opcoes.isSet(QStringLiteral("pcasp"))
            ? opcoes.value(QStringLiteral("pcasp"))
            : RetornaCaminho(QStringLiteral("TB")) + QStringLiteral("TCE_PCASP.FDB");
    db::Connection conexao(acesso(banco));
    db::Connection conexaoPCASP(acesso(pcasp));
    conexao.open();

    ContextoGerador contexto = ContextoGerador::daSuite(conexao, &conexaoPCASP);
    contexto.modoDesenvolvedor = opcoes.isSet(QStringLiteral("desenvolvedor"));
    contexto.leituraPorLancamento =
        opcoes.value(QStringLiteral("leitura")).compare(u"lancamento", Qt::CaseInsensitive) == 0;
    // The funding-source validator, on connections of its own, built when a
    // writer first asks for it, as the shared data module does.
    std::unique_ptr<TVerificacoesCadastro> verificacoes;
    std::unique_ptr<TdmGeraArquivoXML> dm;
    contexto.verificacoes = [&]() -> TVerificacoesCadastro& {
        if (!verificacoes) {
            ConfiguracaoVerificacoes configuracao;
            configuracao.acesso = acesso(QString());
            verificacoes = std::make_unique<TVerificacoesCadastro>(
                QString(), banco, pcasp, dm->PCASP_OBJ()->UtilizaPlanoPadrao(), -1, configuracao);
        }
        return *verificacoes;
    };
    const QString daBase = TdmGeraArquivoXML::ExercicioDaBase(contexto);
    if (const QString divergencia = TdmGeraArquivoXML::DivergenciaDeExercicio(contexto, daBase);
        !divergencia.isEmpty()) {
        saida() << "[mensagem] " << ferramenta::Linhas(divergencia) << "\n";
        return 1;
    }
    const PerfilGerador* perfil = TdmGeraArquivoXML::PerfilDaBase(contexto);
    if (!perfil) {
        saida() << "Gerador de arquivos não disponível para esse exercicio!\n";
        return 1;
    }
    dm = std::make_unique<TdmGeraArquivoXML>(contexto, *perfil);

    const int entidade = opcoes.value(QStringLiteral("entidade")).toInt();
    if (!dm->LocalizaEmpresa(entidade))
        throw ErroLinhaComando(
            QStringLiteral("a entidade %1 (--entidade) não está no cadastro de entidades "
                           "(TABEMPRESA) da base de dados %2")
                .arg(entidade)
                .arg(banco));

    TelaSemJanela tela;
    // The run lets the signal handler's notifier in at every screen update.
    tela.aoProcessarEventos = [] { QCoreApplication::processEvents(); };
    for (const QString& resposta : opcoes.values(QStringLiteral("responde")))
        tela.responde(botaoDe(QStringLiteral("responde"), resposta));
    if (opcoes.isSet(QStringLiteral("resposta-padrao")))
        tela.respostaPadrao = botaoDe(QStringLiteral("resposta-padrao"),
                                      opcoes.value(QStringLiteral("resposta-padrao")));
    tela.defineMarcado(ControleTela::ChConsolidado,
                       !opcoes.isSet(QStringLiteral("nao-consolidado")));
    QString ultima;
    tela.aoMostrarMensagem = [&](const TelaSemJanela::Mensagem& m) {
        saida() << (m.pergunta ? "[pergunta] " : "[mensagem] ") << ferramenta::Linhas(m.texto);
        if (m.pergunta)
            saida() << "\n  -> " << (m.resposta == Botao::Sim ? "Sim" : "Não");
        saida() << "\n";
        saida().flush();
        ultima = m.texto;
    };
    tela.aoImprimir = [](const TelaSemJanela::Listagem& l) {
        saida() << "[listagem] " << l.nome << " (" << l.texto.size() << " página(s))\n";
    };
    dm->DefineTela(&tela);
    dm->_Show();

    const QList<int> pedidos = meses(opcoes);
    bool todos = true;
    for (const int mes : pedidos) {
        if (pedidos.size() > 1)
            saida() << "[mes] " << mes << "\n";
        ultima.clear();
        tela.limpaStatus();
        geraMes(*dm, tela, opcoes, mes);
        for (const ItemStatus& item : tela.status())
            saida() << "[status] " << item.elemento << " | " << item.registros << " | "
                    << item.arquivo << " | " << item.imagem << "\n";
        saida() << "[pasta] " << QDir::toNativeSeparators(dm->CaminhoTXT) << "\n";
        // What the runs so far asked of the two databases, on the run's
        // connections and on those of the threads reading ahead: statements
        // prepared, and statements executed or cursors opened.
        saida() << "[comandos] preparados "
                << conexao.prepareCount() + conexaoPCASP.prepareCount() + dm->PreparadosDosLeitores
                << ", executados "
                << conexao.executeCount() + conexaoPCASP.executeCount() + dm->ExecutadosDosLeitores
                << "\n";
        todos = mensagemFinal(ultima) && todos;
        if (TerminationSignals::received())
            break;
    }
    return todos ? 0 : 1;
}

// One run of the month (1 to 14), with the options' entity, folder and CPFs.
void geraMes(TdmGeraArquivoXML& dm, TelaSemJanela& tela, const QCommandLineParser& opcoes, int mes)
{
    const QStringList meses = MesesSagres();
    const int indice = mes >= 13 ? mes : mes - 1;
    tela.escolheMes(meses.at(indice), indice);
    dm._ComboMesChange();

    const QString entidade = opcoes.value(QStringLiteral("entidade"));
    // The run turns the folder into the month's own.
    dm.CaminhoTXT = opcoes.value(QStringLiteral("pasta"));
    dm.CODEMPRESA = entidade;
    dm.DOCCONTADOR = opcoes.value(QStringLiteral("contador"));
    dm.DOCGESTOR = opcoes.value(QStringLiteral("gestor"));
    if (const auto encontrada = dm.LocalizaEmpresa(entidade.toInt())) {
        dm.LBLNOME = encontrada->nome;
        dm.CODUNIDADE = encontrada->codaudesp;
    }
    if (opcoes.isSet(QStringLiteral("unidade")))
        dm.CODUNIDADE = opcoes.value(QStringLiteral("unidade"));

    QCoreApplication::processEvents();
    dm._Gerar();
}

} // namespace

int main(int argc, char** argv)
{
    ferramenta::AmbienteSemJanela();
    QGuiApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Gera os arquivos do SAGRES de um mês, sem janela."));
    opcoes.addHelpOption();
    const auto valor = [&](const char* nome, const char* descricao) {
        opcoes.addOption(
            {QString::fromLatin1(nome), QString::fromUtf8(descricao), QStringLiteral("valor")});
    };
    valor("ini", "pasta do KOVA.INI");
    valor("mes", "mês de 1 a 14, ou uma lista de meses e intervalos (1-14, 3,13,14)");
    valor("entidade", "número da entidade (TABEMPRESA.EMPRESA)");
    valor("pasta", "pasta onde os arquivos são salvos");
    valor("contador", "CPF do contador");
    valor("gestor", "CPF do gestor");
    valor("unidade", "código da unidade gestora (CODAUDESP da entidade quando omitido)");
    valor("responde", "resposta da próxima pergunta: sim ou nao (repetível)");
    valor("resposta-padrao", "resposta das perguntas além das dadas (sim)");
    valor("banco", "base de dados da contabilidade (a do KOVA.INI quando omitida)");
    valor("pcasp", "base de dados TCE_PCASP (a do KOVA.INI quando omitida)");
    valor("leitura", "leitura dos itens dos lançamentos: lote (padrão) ou lancamento");
    opcoes.addOption(
        {QStringLiteral("nao-consolidado"),
         QStringLiteral("desmarca \"Exportar Dados Consolidados\" (o que a caixa envia é do "
                        "layout do ano)")});
    opcoes.addOption({QStringLiteral("desenvolvedor"), QStringLiteral("modo do desenvolvedor")});
    try {
        ferramenta::Analisa(opcoes, app.arguments());
        confereOpcoes(opcoes);
    } catch (const ErroLinhaComando& erro) {
        ferramenta::EscreveErro(QStringLiteral("erro: ") + erro.texto());
        return ferramenta::kSaidaLinhaComando;
    }
    // TERM, INT and HUP cancel the run as its cancel button does; the
    // connections then close and the transactions roll back as the objects
    // of executa() go.
    const TerminationSignals sinais([](int) { TdmGeraArquivoXML::EncerraGeracoes(); });
    db::Connection::setAttachObserver(&TerminationSignals::install);
    int codigo = 2;
    try {
        codigo = executa(opcoes);
    } catch (const ErroLinhaComando& erro) {
        ferramenta::EscreveErro(QStringLiteral("erro: ") + erro.texto());
    } catch (const Erro& erro) {
        ferramenta::EscreveErro(QStringLiteral("erro: ") + erro.mensagem());
    } catch (const db::Error& erro) {
        ferramenta::EscreveErro(
            QStringLiteral("erro da base de dados: %1 %2").arg(erro.context(), erro.message()));
    } catch (const std::exception& erro) {
        ferramenta::EscreveErro(QStringLiteral("erro: ") + QString::fromUtf8(erro.what()));
    }
    // Ended by a signal, whatever the run made of it (a statement the
    // engine broke off, say).
    if (TerminationSignals::received()) {
        saida() << "[sinal] " << TerminationSignals::received() << "\n";
        return TerminationSignals::exitStatus();
    }
    return codigo;
}
