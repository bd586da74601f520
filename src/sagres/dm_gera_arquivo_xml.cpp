/*
 * Holds the core of one exercise year's generator: it opens the accounting connection on demand,
 * matches the database year to a profile, loads the saved settings into the window and turns the
 * chosen month into a period. Queries of an instance go through Consulta, which first looks for a
 * matching one started by AntecipaConsulta and otherwise reads on the shared connection. Screen
 * commands go to m_tela, which points to a do-nothing screen until DefineTela binds a window.
 * Cabecalho and PCASP_OBJ read MEXER, EST and Periodo from the run state, so Periodo must be set
 * before a header is built.
 */
#include "sagres/dm_gera_arquivo_xml.h"

#include "pcasp/pcasp_data_kova.h"
#include "pcasp/pcasp_service.h"
#include "platform/db/connection.h"
#include "platform/db/consulta.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "sagres/conjunto_do_mes.h"
#include "sagres/consulta_dataset.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/formatos_sagres.h"
#include "shell/erros.h"
#include "shell/formatacao.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <system_error>

namespace velta {

namespace {

// Where the data module's commands go while no window is bound (the
// hidden instance of start-up): nowhere.
class TelaNula : public ITelaGerador
{
public:
    QString texto(ControleTela) const override { return {}; }
    void defineTexto(ControleTela, const QString&) override {}
    void habilita(ControleTela, bool) override {}
    void exibe(ControleTela, bool) override {}
    void foca(ControleTela) override {}
    void clica(ControleTela) override {}
    int indiceEscolhido(ControleTela) const override { return -1; }
    bool marcado(ControleTela) const override { return false; }
    void adicionaLinha(ControleTela, const QString&) override {}
    void mostraBarra(ControleTela, int, int) override {}
    void defineDivisor(int) override {}
    void limpaStatus() override {}
    void statusAdicionado(const ItemStatus&) override {}
    void statusAlterado(int, const ItemStatus&) override {}
    void mostraErros(ClientDataSet&) override {}
    void repinta() override {}
    void processaEventos() override {}
    // Answers with the caller's default button, so a question asked without a window never blocks
    // and takes its default course.
    Botao mensagem(const QString&, TipoMensagem, Botoes, Botao padrao) override { return padrao; }
    void mostraAguarde(const QString&) override {}
    void fechaAguarde() override {}
    void imprime(const report::Report&) override {}
};

// One instance serves every module because the class keeps no state.
TelaNula g_telaNula;

// The context's accounting connection, opened the way its owner opens it.
db::Connection& conexaoAberta(const ContextoGerador& contexto)
{
    if (!contexto.conexao)
        throw Erro(QStringLiteral("O gerador não tem conexão com a base de dados."));
    // Checked on each call, so callers can ask for the connection before every query and only the
    // first one pays for opening it.
    if (!contexto.conexao->isOpen()) {
        if (contexto.abreConexao)
            contexto.abreConexao();
        else
            contexto.conexao->open();
    }
    return *contexto.conexao;
}

} // namespace

TdmGeraArquivoXML::TdmGeraArquivoXML(ContextoGerador contexto, PerfilGerador perfil)
    : m_contexto(std::move(contexto)), m_perfil(std::move(perfil)), m_tela(&g_telaNula)
{
    // This first query already opens the connection through m_contexto, so constructing a module
    // needs a reachable database.
    const ResultadoConsulta cliente = Consulta(QStringLiteral("select MEXER, est from CADCLI "));
    MEXER = cliente.valor(0, u"MEXER").toString().trimmed();
    EST = cliente.valor(0, u"EST").toString().trimmed();
    Cam_Tmp = CaminhoLogErros();
    preparaLog();
    // Creates the program-wide accounting-entries module, or points the existing one at this
    // module's connection.
    JanelaAuxiliar(QStringLiteral("CRIAR"), QStringLiteral("CONTABIL"));
    // A QElapsedTimer gives no meaningful elapsed time until it is started, so all three start
    // here.
    m_ultimosEventos.start();
    m_ultimaPintura.start();
    m_ultimaBarra.start();
}

// Defined here rather than in the header because destroying m_conjunto needs the complete
// ConjuntoDoMes, which the header only declares. The accounting-entries module is not released,
// since other generators may share it.
TdmGeraArquivoXML::~TdmGeraArquivoXML() = default;

// The context is copied, not moved: the two arguments are evaluated in no fixed order, and a move
// could empty it before the profile lookup reads it.
TdmGeraArquivoXML::TdmGeraArquivoXML(ContextoGerador contexto)
    : TdmGeraArquivoXML(contexto, perfilDaBaseOuErro(contexto))
{
}

PerfilGerador TdmGeraArquivoXML::perfilDaBaseOuErro(const ContextoGerador& contexto)
{
    const PerfilGerador* perfil = PerfilDaBase(contexto);
    if (!perfil)
        throw Erro(QStringLiteral("Gerador de arquivos não disponível para esse exercicio!"));
    return *perfil;
}

QString TdmGeraArquivoXML::ExercicioDaBase(const ContextoGerador& contexto)
{
    // Reads directly instead of through Consulta, because a static method has no instance and so
    // no queries read ahead.
    return ConsultaCompleta(conexaoAberta(contexto),
                            QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"), {})
        .valor(0, 0)
        .toString()
        .trimmed();
}

const PerfilGerador* TdmGeraArquivoXML::PerfilDaBase(const ContextoGerador& contexto)
{
    // A year that is empty or not a number gives nullptr, the same answer as a year without a
    // profile, so callers handle both cases alike.
    bool numero = false;
    const int ano = ExercicioDaBase(contexto).toInt(&numero);
    return numero ? PerfilGerador::DoAno(ano) : nullptr;
}

QString TdmGeraArquivoXML::DivergenciaDeExercicio(const ContextoGerador& contexto,
                                                  const QString& exercicioDaBase)
{
    if (contexto.iniSuite.isEmpty())
        return {};
    const QString doIni = ini::IniFile(contexto.iniSuite).readString(u"KOVA", u"Ano").trimmed();
    // The years are compared as text and only the ini's is trimmed here, so the caller passes the
    // database year already trimmed, as ExercicioDaBase returns it. With "2023" in the ini and
    // "2022" in the database the message below is built; an ini without a year passes.
    if (doIni.isEmpty() || doIni == exercicioDaBase)
        return {};
    return QStringLiteral("O Exercício do KOVA.INI (") + doIni +
           QStringLiteral(") é Diferente do Exercício da Base de Dados (") + exercicioDaBase +
           QStringLiteral(")!\rNenhum Arquivo foi Gerado: Corrija o Ano do KOVA.INI ou Use a "
                          "Base de Dados do Exercício ") +
           doIni + u'!';
}

std::unique_ptr<TdmGeraArquivoXML> TdmGeraArquivoXML::DoExercicio(int Exercicio,
                                                                  const ContextoGerador& contexto)
{
    // The year comes from the caller and is not compared with the database here; the constructor
    // then reads MEXER from the database itself.
    const PerfilGerador* perfil = PerfilGerador::DoAno(Exercicio);
    if (!perfil)
        return nullptr;
    return std::make_unique<TdmGeraArquivoXML>(contexto, *perfil);
}

void TdmGeraArquivoXML::DefineTela(ITelaGerador* tela)
{
    // m_tela is never null, which lets tela() dereference it unchecked. The window is not owned,
    // so it must be unbound with nullptr before it is destroyed.
    m_tela = tela ? tela : &g_telaNula;
}

void TdmGeraArquivoXML::_Show()
{
    MEXER = Consulta(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"))
                .valor(0, 0)
                .toString()
                .trimmed();
    // Only years after 2017 load the imported codes. Points are removed and eight characters kept,
    // so "1.1.1.2.50.1.1.01" becomes "11125011". DISTINCT covers code and description together, so
    // one code with two descriptions still gives two rows.
    if (MEXER.toInt() > 2017) {
        cdsRectab.close();
        CarregaConsulta(
            cdsRectab,
            Consulta(QStringLiteral("SELECT DISTINCT CAST(SUBSTRING(REPLACE(CODRE_ORIGEM, '.', '') "
                                    "FROM 1 FOR 8) AS VARCHAR(8)) AS CODIGO, NOMREC AS DESCRICAO "
                                    "FROM RECTAB WHERE IMPORTADO = 'S'")));
        cdsRectab.setIndexFieldNames(QStringLiteral("CODIGO"));
    }
    ComandoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUI"), ControleTela::pTitulo,
                QStringLiteral("S A G R E S  -  ") + MEXER);
    nomeXMLFonte = m_perfil.arquivoFonteRecurso;

    // The file name is appended directly, which relies on pastaDados ending with a separator.
    const ini::IniFile ini(m_contexto.pastaDados + QStringLiteral("VELTAPARAM.ini"));
    const auto le = [&](const char* chave) {
        return ini.readString(u"LUMOX", QString::fromLatin1(chave));
    };
    ComandoTela(QStringLiteral("EDIT"), QStringLiteral("ATRIBUI"), ControleTela::EdCaminho,
                le("XML_CAMINHO"));
    ComandoTela(QStringLiteral("EDIT"), QStringLiteral("ATRIBUI"), ControleTela::EdUnidade,
                le("XML_UNIDADE"));
    ComandoTela(QStringLiteral("MASKEDIT"), QStringLiteral("ATRIBUI"), ControleTela::EdContador,
                le("XML_CONTADOR"));
    ComandoTela(QStringLiteral("MASKEDIT"), QStringLiteral("ATRIBUI"), ControleTela::EdGestor,
                le("XML_GESTOR"));
}

void TdmGeraArquivoXML::_ComboMesChange()
{
    const QString texto = ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"),
                                      ControleTela::CboMesSagres)
                              .toString();
    // Stored before the separator test, so it follows the list even when the period below stays as
    // it was.
    COMBOMESSAGRES = texto;
    const QString mm = texto.left(2);
    // A line starting with "==" is no month: Periodo keeps its previous value.
    if (mm == u"==")
        return;
    const int ano = ConverteInteiro(MEXER);
    int mes = 0;
    // 13 and 14 are accepted besides the calendar months and skip the range check; "15" goes to
    // the other branch and throws.
    if (mm == u"13" || mm == u"14") {
        mes = mm.toInt();
    } else {
        mes = ConverteInteiro(mm);
        if (mes < 1 || mes > 12)
            throw ErroConversao(QStringLiteral("'%1' não é um mês válido").arg(mm));
    }
    Periodo = PeriodoSagres::DoMes(mes, ano);
}

db::Connection& TdmGeraArquivoXML::Conexao()
{
    return conexaoAberta(m_contexto);
}

void TdmGeraArquivoXML::AntecipaConsulta(const QString& sql, const std::vector<Value>& parametros)
{
    // Reading ahead is only a gain in time, so a failure to start it is swallowed. The query gets
    // the connection's parameters rather than the connection itself, which stays free for the run.
    try {
        m_antecipadas.push_back(
            std::make_unique<ConsultaAntecipada>(Conexao().params(), sql, parametros));
    } catch (const db::Error&) {
        // The query is read when asked for, on the run's connection.
    } catch (const std::system_error&) {
    }
}

ResultadoConsulta TdmGeraArquivoXML::Consulta(const QString& sql,
                                              const std::vector<Value>& parametros)
{
    // A match needs the same text and the same parameters; any difference sends the query to the
    // shared connection.
    const auto antecipada =
        std::find_if(m_antecipadas.begin(), m_antecipadas.end(),
                     [&](const auto& consulta) { return consulta->mesma(sql, parametros); });
    if (antecipada == m_antecipadas.end())
        return ConsultaCompleta(Conexao(), sql, parametros);
    // Ownership is taken before the erase, which would otherwise destroy the query before its
    // result is read. Each one is used once: a repeated call finds another queued copy or reads
    // the database again.
    const std::unique_ptr<ConsultaAntecipada> consulta = std::move(*antecipada);
    m_antecipadas.erase(antecipada);
    ContaLeitor(consulta->preparados(), consulta->executados());
    return consulta->resultado();
}

void TdmGeraArquivoXML::DescartaAntecipadas()
{
    // Dropped queries are counted too, so the reader totals include work whose rows nobody used.
    for (const auto& consulta : m_antecipadas)
        ContaLeitor(consulta->preparados(), consulta->executados());
    m_antecipadas.clear();
}

bool TdmGeraArquivoXML::GravaDados(const std::function<void(db::Transaction&)>& alteracoes)
{
    db::Transaction transacao(Conexao());
    try {
        alteracoes(transacao);
        // The commit is inside the try, so a refusal at commit time also rolls back and returns
        // false. Exceptions other than db::Error pass on to the caller.
        transacao.commit();
        return true;
    } catch (const db::Error&) {
        transacao.rollback();
        return false;
    }
}

QString TdmGeraArquivoXML::FiltroEmpresa(const QString& coluna) const
{
    // QString::replace changes the string in place, so it works on a copy and Filtro_Empresa stays
    // intact for other columns. For "A.EMPRESA", a filter "TABEMPRESA.EMPRESA = 1" becomes
    // "A.EMPRESA = 1".
    QString filtro = Filtro_Empresa;
    return filtro.replace(QStringLiteral("TABEMPRESA.EMPRESA"), coluna);
}

std::shared_ptr<IPCASP> TdmGeraArquivoXML::PCASP_OBJ()
{
    // The service is kept after the first call with the EST and MEXER of that moment; later
    // changes to either do not reach it.
    if (!m_pcasp) {
        if (!m_contexto.conexaoPCASP)
            throw Erro(QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB"));
        m_pcasp = TPCASP::Create(
            EST, MEXER, std::make_shared<TPCASPDataKOVA>(Conexao(), *m_contexto.conexaoPCASP), -1);
    }
    return m_pcasp;
}

DadosCliente TdmGeraArquivoXML::Cliente()
{
    const ResultadoConsulta c =
        Consulta(QStringLiteral("SELECT FIRST 1 CLNT1, ENDERE, CGC FROM CADCLI"));
    return {c.valor(0, u"CLNT1").toString().trimmed(), c.valor(0, u"ENDERE").toString().trimmed(),
            c.valor(0, u"CGC").toString().trimmed()};
}

std::optional<EmpresaEncontrada> TdmGeraArquivoXML::LocalizaEmpresa(int empresa)
{
    const ResultadoConsulta linha = Consulta(
        QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?"),
        {empresa});
    if (linha.vazio())
        return std::nullopt;
    return EmpresaEncontrada{linha.valor(0, u"EMPRESA").toString(),
                             linha.valor(0, u"NOME").toString().trimmed(),
                             linha.valor(0, u"CODAUDESP").toString()};
}

CabecalhoSagres TdmGeraArquivoXML::Cabecalho() const
{
    CabecalhoSagres c;
    c.codigoUnidGestora = CODUNIDADE;
    c.nomeUnidGestora = LBLNOME;
    // Both documents are reduced by SomenteNumeros before ValidaCpfCnpj sees them, since the
    // window supplies them from masked fields.
    c.cpfContador = ValidaCpfCnpj(SomenteNumeros(DOCCONTADOR));
    c.cpfGestor = ValidaCpfCnpj(SomenteNumeros(DOCGESTOR));
    c.anoReferencia = MEXER;
    c.mesReferencia = Periodo.mesReferencia();
    c.diaFinaPresContas = Periodo.diaFinal();
    return c;
}

void TdmGeraArquivoXML::ArquivoNaoGerado(const QString& arquivo)
{
    // Only records the name, and only when such a file exists in the folder; nothing is deleted at
    // this point.
    if (QFile::exists(QDir(CaminhoTXT).filePath(arquivo)))
        m_removidos << arquivo;
}

QString TdmGeraArquivoXML::CaminhoLogErros() const
{
    return m_contexto.pastaDados;
}

void TdmGeraArquivoXML::JanelaAuxiliar(const QString& Operacao, const QString& Janela,
                                       const QString& Texto)
{
    // Every operation other than "CRIAR" counts as closing, and an unknown window name does
    // nothing. Closing "CONTABIL" destroys the instance all generators share, so no chain or
    // cursor of it may still be in use.
    const bool criar = Operacao == u"CRIAR";
    if (Janela == u"AGUARDE") {
        if (criar)
            tela().mostraAguarde(Texto);
        else
            tela().fechaAguarde();
    } else if (Janela == u"CONTABIL") {
        if (criar)
            TdmLContabil::Garante(Conexao());
        else
            TdmLContabil::Libera();
    }
}

} // namespace velta
