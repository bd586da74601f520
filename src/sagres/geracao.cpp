#include "platform/ini/ini_file.h"
#include "sagres/conjunto_do_mes.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/escritor_arquivo.h"
#include "shell/formatacao.h"

#include <algorithm>
#include <atomic>
#include <QDir>

namespace velta {

namespace {

std::atomic<int> g_geracoesAtivas{0};
// The modules running now, on the program's one thread of runs.
std::vector<TdmGeraArquivoXML*> g_emExecucao;
// Set when the program ends: every run stops and no new one begins.
bool g_encerrando = false;

// Marks the module (and the program) as running for the life of one run.
class RunAtiva
{
public:
    RunAtiva(TdmGeraArquivoXML& dm, bool& ativa) : m_dm(dm), m_ativa(ativa)
    {
        m_ativa = true;
        ++g_geracoesAtivas;
        g_emExecucao.push_back(&m_dm);
    }
    ~RunAtiva()
    {
        std::erase(g_emExecucao, &m_dm);
        --g_geracoesAtivas;
        m_ativa = false;
    }
    RunAtiva(const RunAtiva&) = delete;
    RunAtiva& operator=(const RunAtiva&) = delete;

private:
    TdmGeraArquivoXML& m_dm;
    bool& m_ativa;
};

} // namespace

int TdmGeraArquivoXML::GeracoesAtivas()
{
    return g_geracoesAtivas.load();
}

void TdmGeraArquivoXML::_Gerar()
{
    if (m_emExecucao || g_encerrando)
        return;
    RunAtiva ativa(*this, m_emExecucao);
    try {
        executa();
    } catch (const AbortoSilencioso&) {
    } catch (...) {
        encerra();
        throw;
    }
    encerra();
}

void TdmGeraArquivoXML::EncerraGeracoes()
{
    g_encerrando = true;
    for (TdmGeraArquivoXML* dm : g_emExecucao)
        dm->_Parar();
}

void TdmGeraArquivoXML::_Parar()
{
    Parar = true;
    tela().processaEventos();
}

void TdmGeraArquivoXML::executa()
{
    using Passo = bool (TdmGeraArquivoXML::*)();
    static constexpr Passo verificacoes[] = {
        &TdmGeraArquivoXML::verificaMes,
        &TdmGeraArquivoXML::verificaExercicio,
        &TdmGeraArquivoXML::verificaEntidade,
        &TdmGeraArquivoXML::verificaPasta,
        &TdmGeraArquivoXML::verificaVersaoScripts,
        &TdmGeraArquivoXML::verificaUnidadesJaneiro,
        &TdmGeraArquivoXML::verificaCpfs,
        &TdmGeraArquivoXML::listaRestosSemUnidade,
        &TdmGeraArquivoXML::verificaUnidades,
        &TdmGeraArquivoXML::verificaCadastrosMorpa,
        &TdmGeraArquivoXML::carregaTabelasTribunal,
        &TdmGeraArquivoXML::verificaCategorias,
        &TdmGeraArquivoXML::verificaRateiosSemIdentificacao,
        &TdmGeraArquivoXML::verificaPagamentosSemRateio,
        &TdmGeraArquivoXML::verificaRateiosDivergentes,
        &TdmGeraArquivoXML::defineFiltroEmpresa,
        &TdmGeraArquivoXML::verificaDiario,
        &TdmGeraArquivoXML::verificaRestosDoExercicio,
        &TdmGeraArquivoXML::verificaRelacionamentos,
        &TdmGeraArquivoXML::verificaReceitas,
        &TdmGeraArquivoXML::acertaContasBancarias,
        &TdmGeraArquivoXML::verificaSequenciaSagres,
        &TdmGeraArquivoXML::verificaContasSemClassificacao,
        &TdmGeraArquivoXML::verificaBalancete,
        &TdmGeraArquivoXML::marcaEnvioJaneiro,
    };
    FaixaDoMes = {};
    FornecedoresDoMes = {};
    if (!verificaExercicioDaBase() || !passosIniciais())
        return;
    for (Passo verificacao : verificacoes)
        if (!(this->*verificacao)())
            return;
    preparaTela();
    tela().processaEventos();
    if (Parar) {
        Informa(QStringLiteral("Operação Cancelada!!"));
        return;
    }
    if (m_contexto.modoDesenvolvedor)
        preparaRastro();
    try {
        escreveArquivos();
    } catch (const AbortoSilencioso&) {
        // A layout may say that the user's cancel ended the run; a program
        // that is ending asks nobody.
        if (!g_encerrando && !m_perfil.textos.cancelamentoNaEscrita.isEmpty())
            Informa(m_perfil.textos.cancelamentoNaEscrita);
        throw;
    }
    if (m_contexto.modoDesenvolvedor)
        salvaRastro();
    // The overall bar counts the sections of every month, and a month has
    // fewer: a run that went through stands complete under its message.
    m_todos.posicao = m_todos.total;
    tela().mostraBarra(ControleTela::GTodos, m_todos.total, m_todos.posicao);
    if (ComErro)
        salvaLog();
    // Every end message of a run that went through tells of the files it
    // wrote, with error rows or with nothing but their headers: they are
    // the month as the database has it now, and take the earlier set's
    // place.
    m_conjunto->conclui();
    mensagemFinal();
}

// The settings and an empty log are in place before any check, even when
// one of them ends the run.
bool TdmGeraArquivoXML::passosIniciais()
{
    ini::IniFile ini(m_contexto.pastaDados + QStringLiteral("VELTAPARAM.ini"));
    ini.writeString(u"LUMOX", u"XML_CAMINHO", CaminhoTXT);
    ini.writeString(u"LUMOX", u"XML_UNIDADE", CODUNIDADE);
    ini.writeString(u"LUMOX", u"XML_CONTADOR", DOCCONTADOR);
    ini.writeString(u"LUMOX", u"XML_GESTOR", DOCGESTOR);

    // The unit code becomes part of a folder name: only digits may go there.
    if (!CODUNIDADE.isEmpty() && SomenteNumeros(CODUNIDADE) != CODUNIDADE) {
        Informa(QStringLiteral("A Unidade Gestora (") + CODUNIDADE +
                    QStringLiteral(") não é um Código Válido!"),
                m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), ControleTela::EdUnidade);
        return false;
    }
    QString pasta = CaminhoTXT;
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += QDir::separator();
    CaminhoTXT = pasta + CODUNIDADE + Periodo.mesReferencia() + MEXER + QDir::separator();
    // The month's files are written beside its folder, which keeps the
    // earlier set until this run has succeeded. No folder chosen: the run's
    // folder would land wherever the program happens to run from.
    QStringList arquivos;
    for (const PerfilGerador::Documento& documento : m_perfil.documentos)
        arquivos << documento.arquivo + QStringLiteral(".xml");
    m_conjunto = std::make_unique<ConjuntoDoMes>(CaminhoTXT, arquivos);
    m_pastaCriada = !pasta.isEmpty() && m_conjunto->prepara();
    PastaDeEscrita = m_conjunto->pastaDeEscrita();

    reiniciaLog();
    ComandoTela(QStringLiteral("SPLITTER"), QStringLiteral("EXIBE"), ControleTela::RzSplitter1,
                100);
    m_removidos.clear();
    m_receitasTribunal.reset();
    return true;
}

void TdmGeraArquivoXML::preparaTela()
{
    const ResultadoConsulta cliente =
        Consulta(QStringLiteral("SELECT FIRST 1 FORMATO_EMP FROM CADCLI"));
    const Value formato = cliente.valor(0, 0);
    TipoNEMPG = formato.isNull() ? QStringLiteral("P") : formato.toString().trimmed();

    ArquivoExportar = false;
    ComandoTela(QStringLiteral("LIST"), QStringLiteral("LIMPAR"), ControleTela::LstStatus);
    ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ZERAR_P"), ControleTela::GParte);
    ComandoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUI"), ControleTela::lblStatus,
                QString());
    tela().repinta();
    // The log was emptied when the run began: what it holds now are the
    // rows of this run's checks, which the user chose to go on with, and
    // the run must end "with errors" for them.
    ComErro = cdsXML_Erros.active() && !cdsXML_Erros.isEmpty();
    // A cancel begins here, unless the program is ending.
    Parar = g_encerrando;
    ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("HABILITA"), ControleTela::BtnGeraArq,
                false);
    const int total = Periodo.encerramento() ? 1 : 16;
    ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ATRIBUIR_T"), ControleTela::GTodos, total);
    ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ZERAR_P"), ControleTela::GTodos);
    tela().repinta();
}

void TdmGeraArquivoXML::escreveArquivos()
{
    const PerfilGerador::Escritores escritores = m_perfil.escritores();
    // What the later files read is asked for as the first one begins: the
    // first file mostly waits on its staging statements, so the database
    // has time to spare then; once the entries are read in parts it has not.
    for (std::size_t i = 1; i < escritores.size(); ++i)
        escritores[i]->Antecipa(*this);
    for (const auto& escritor : escritores)
        escritor->Gera(*this);
    DescartaAntecipadas();
    // The sections look at the cancel button at most every few hundredths
    // of a second: one pressed after the last look still keeps the earlier
    // set.
    tela().processaEventos();
    if (Parar)
        throw AbortoSilencioso{};
}

void TdmGeraArquivoXML::mensagemFinal()
{
    QString nota;
    for (const QString& arquivo : m_removidos)
        nota += QStringLiteral("\r\rO arquivo ") + arquivo +
                QStringLiteral(" de uma geração anterior foi removido da pasta: o período não "
                               "tem dados para ele.");
    if (ComErro) {
        Informa(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para "
                               "Conferir!") +
                nota);
        const QString pnlErro =
            ini::IniFile(m_contexto.pastaDados + QStringLiteral("VELTAPARAM.ini"))
                .readString(u"LUMOX", u"PNLERRO")
                .trimmed();
        bool numero = false;
        const int percentual = qRound(pnlErro.toDouble(&numero));
        // The window stores the pane as it was when closed, and it is closed
        // (99 or 100) after every run without errors: that height would hide
        // the errors this run found.
        const bool painelFechado = percentual >= 99;
        ComandoTela(QStringLiteral("SPLITTER"), QStringLiteral("EXIBE"), ControleTela::RzSplitter1,
                    !numero || painelFechado ? 70 : percentual);
        recarregaLog();
        tela().mostraErros(cdsXML_Erros);
    } else if (ArquivoExportar) {
        Informa(QStringLiteral("Arquivos Gerados Com Sucesso!") + nota);
    } else {
        Informa(QStringLiteral("Nenhum Arquivo para Ser Exportado!") + nota);
    }
}

void TdmGeraArquivoXML::encerra()
{
    DescartaAntecipadas();
    // A run that did not go through leaves the earlier set as it was.
    m_conjunto.reset();
    PastaDeEscrita.clear();
    ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ZERAR_P"), ControleTela::GParte);
    ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ZERAR_P"), ControleTela::GTodos);
    ComandoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUI"), ControleTela::lblStatus,
                QString());
    tela().repinta();
    ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("HABILITA"), ControleTela::BtnGeraArq,
                true);
    ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("HABILITA"), ControleTela::BitParar, true);
}

} // namespace velta
