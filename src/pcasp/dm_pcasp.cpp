/*
 * Decides which court system and which options apply to the client, and looks up account filters
 * for revenue and expense codes. Nearly every answer starts from the client row, which is read on
 * first use and then kept. The filters go through the client's rules service for the state and
 * level count, then query the reference database, whose connection is closed before and after. The
 * state predicates are not pure: a match also records the system's name in m_sistemaPCASP, so the
 * order in which they are called decides what vSistemaPCASP returns.
 */
#include "pcasp/dm_pcasp.h"

#include "pcasp/pcasp_data_kova.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"
#include "platform/db/connection.h"
#include "platform/db/consulta.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

// Both minimums are inclusive: script 18618 passes and 18617 is refused.
constexpr int kScriptMinimo = 18618;
constexpr int kVersaoEventosMinima = 2623;

// Works on its own copy, so the caller's code keeps its dots: "1321.04" gives "132104".
QString semPontos(QString codigo)
{
    return codigo.remove(QLatin1Char('.'));
}

// Doubled quotes keep a stored account code from ending the literal early.
QString literal(QString texto)
{
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

// Only stores addresses; no query runs until a method needs one.
TdmPCASP::TdmPCASP(db::Connection& conexao, db::Connection& conexaoPCASP, int entidade)
    : m_conexao(&conexao), m_conexaoPCASP(&conexaoPCASP), m_entidade(entidade)
{
}

// The caller passes WHERE when its text has no condition yet and AND when it has one.
QString TdmPCASP::filtroEntidade(const QString& palavra) const
{
    return FiltroEntidade(m_entidade, QString(), palavra);
}

const TdmPCASP::Cliente& TdmPCASP::cliente()
{
    if (!m_cliente) {
        const ResultadoConsulta linha =
            ConsultaCompleta(*m_conexao,
                             QStringLiteral("SELECT EST, MEXER, PCASP FROM CADCLI ") +
                                 filtroEntidade(QStringLiteral("WHERE")),
                             {});
        // The values are taken by position, so the columns of the SELECT must stay in the order of
        // the fields of Cliente.
        m_cliente =
            Cliente{Aparado(linha.valor(0, 0).toString()), Aparado(linha.valor(0, 1).toString()),
                    Aparado(linha.valor(0, 2).toString())};
    }
    return *m_cliente;
}

// Converted from the cached text at each call, so callers that can decide by state alone test that
// first.
int TdmPCASP::anoCliente()
{
    return ConverteInteiroEstrito(cliente().mexer);
}

// With exato the case must match too, so a stored "ma" is not "MA"; otherwise case is ignored.
bool TdmPCASP::estado(const char* uf, const char* sistema, bool exato)
{
    const QString& est = cliente().est;
    const bool igual =
        exato ? est == QLatin1String(uf) : est.compare(QLatin1String(uf), Qt::CaseInsensitive) == 0;
    // A miss leaves the name of an earlier match in place, so the name says nothing about the
    // latest call.
    if (igual)
        m_sistemaPCASP = QString::fromLatin1(sistema);
    return igual;
}

bool TdmPCASP::PCASPAtivo()
{
    return cliente().pcasp == QLatin1String("S");
}

bool TdmPCASP::UsaECONTAS()
{
    return estado("PA", "ECONTAS");
}

bool TdmPCASP::UsaSIMAM()
{
    // The year is tested first: a PR client in 2011 gets false and the recorded system name stays
    // untouched.
    return anoCliente() >= 2012 && estado("PR", "SIMAM");
}

bool TdmPCASP::UsaSICAP()
{
    return estado("TO", "SICAP");
}

bool TdmPCASP::UsaSIAP()
{
    if (!estado("AL", "SICAP"))
        return false;
    // estado has already recorded SICAP; from 2022 the name is replaced, while the answer is true
    // in both cases.
    if (anoCliente() >= 2022)
        m_sistemaPCASP = QStringLiteral("SIAP");
    return true;
}

bool TdmPCASP::UsaSAGRES_PE()
{
    return estado("PE", "SAGRES");
}

bool TdmPCASP::UsaSAGRES_PI()
{
    return estado("PI", "SAGRES");
}

bool TdmPCASP::UsaSAGRES_RR()
{
    return estado("RR", "SAGRES");
}

bool TdmPCASP::UsaSAGRES_PB()
{
    return estado("PB", "SAGRES");
}

bool TdmPCASP::UsaSAGRES_SE()
{
    return estado("SE", "SAGRES");
}

bool TdmPCASP::UsaSAEMA()
{
    return estado("MA", "SAEMA", true);
}

bool TdmPCASP::UsaSICOM()
{
    return estado("MG", "SICOM", true);
}

bool TdmPCASP::UsaAPLIC()
{
    return estado("MT", "APLIC");
}

bool TdmPCASP::UsaSIAPC()
{
    return estado("RS", "SIAPC");
}

bool TdmPCASP::UsaSIGAP()
{
    return estado("RO", "SIGAP");
}

bool TdmPCASP::UsaSIM()
{
    return estado("CE", "SIM");
}

// Compares the state directly instead of through estado, so asking this question does not change
// the recorded system name. The tests run from the MT rule through the stored parameter to the
// fixed state rules, and the first that holds decides.
bool TdmPCASP::Usa_Fonro()
{
    const QString& est = cliente().est;
    auto de = [&](const char* uf) {
        return est.compare(QLatin1String(uf), Qt::CaseInsensitive) == 0;
    };
    // The year is compared as text here. An MT client that fails this test can still be enabled by
    // the parameter below.
    if (de("MT") && (PCASPAtivo() || cliente().mexer == QLatin1String("2013")))
        return true;
    const ResultadoConsulta parametro = ConsultaCompleta(
        *m_conexao,
        QStringLiteral("SELECT A.VALOR FROM CONFIG_KOVA A WHERE A.MODULO = ? AND A.PARAMETRO = ?"),
        {Value(QStringLiteral("CONTAS")), Value(QStringLiteral("HABIL_FONRO"))});
    // The parameter can only switch the sources on: any value but "S" falls through to the state
    // rules.
    if (Aparado(parametro.valor(0, 0).toString()) == QLatin1String("S"))
        return true;
    if (de("RO") || de("PA") || de("RS"))
        return true;
    // The year limits are inclusive: PI is false in 2019 and true from 2020.
    if (de("PI") && anoCliente() >= 2020)
        return true;
    if (de("PE") && anoCliente() >= 2021)
        return true;
    if (de("SE") || de("CE"))
        return true;
    if (de("AL") && anoCliente() >= 2022)
        return true;
    return de("MG") && anoCliente() >= 2023;
}

bool TdmPCASP::AtivaNivelDetalha(const QString& varFicha)
{
    // For an MT client this call also records APLIC as the system name.
    if (!UsaAPLIC())
        return false;
    const ResultadoConsulta nivel =
        ConsultaCompleta(*m_conexao,
                         QStringLiteral("SELECT NURGA_NIVELDETALHA as nivel FROM CADCLI ") +
                             filtroEntidade(QStringLiteral("WHERE")),
                         {});
    const ResultadoConsulta ficha = ConsultaCompleta(
        *m_conexao,
        QStringLiteral("SELECT Coalesce(dotac, 0) dotac, credito FROM desdis where ficha = ? ") +
            filtroEntidade(QStringLiteral("AND")),
        {Value(varFicha)});
    // A budget line that is not found is not detailed.
    if (ficha.vazio())
        return false;
    const bool mensal = nivel.valor(0, QStringLiteral("NIVEL")).toString() == QLatin1String("M");
    // The query turns a null dotac into 0, so a missing allocation counts as none.
    const bool comDotacao =
        ficha.valor(0, QStringLiteral("DOTAC")).toString() != QLatin1String("0");
    const bool creditoOrcamentario =
        ficha.valor(0, QStringLiteral("CREDITO")).toString() == QLatin1String("OR");
    // The monthly level is required, and then either an allocation or credit "OR" is enough. Level
    // "M" with dotac 0 and credit "OR" gives true; with another credit it gives false.
    return mensal && (comDotacao || creditoOrcamentario);
}

bool TdmPCASP::GRENDA_OK_PCASP(bool MSG)
{
    const QString quebra = QStringLiteral("\n");
    const ResultadoConsulta script =
        ConsultaCompleta(*m_conexao, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"), {});
    // Text that is not a number converts to 0, which is below the minimum and so leads to a
    // refusal.
    const int nroScript = script.valor(0, 0).toInt();
    if (nroScript < kScriptMinimo) {
        if (MSG)
            Mensagem(QStringLiteral("Para utilizar essa versão do contas será necessário ATUALIZAR "
                                    "O GRENDA no mínimo para o script ") +
                         QString::number(kScriptMinimo) + QStringLiteral(" !") + quebra +
                         QStringLiteral("O script atual do seu banco de dados é ") +
                         QString::number(nroScript) + QStringLiteral(".") + quebra +
                         QStringLiteral("O módulo será finalizado."),
                     TipoMensagem::Aviso);
        return false;
    }
    // The reference database matters only when PCASP is active, so other clients return before its
    // connection is touched.
    if (!PCASPAtivo())
        return true;

    bool pronto = true;
    try {
        // Reopening makes the check run on a fresh connection, and a failure to open lands in the
        // handler below as not ready.
        m_conexaoPCASP->close();
        m_conexaoPCASP->open();
        const ResultadoConsulta versao =
            ConsultaCompleta(*m_conexaoPCASP, QStringLiteral("select * from versao"), {});
        const int nroVersao = versao.valor(0, QStringLiteral("NROVERSAO")).toInt();
        if (nroVersao < kVersaoEventosMinima) {
            pronto = false;
            if (MSG)
                Mensagem(QStringLiteral("Para utilizar esse módulo! É necessário ATUALIZAR OS "
                                        "\"Eventos Contábeis\" no mínimo para a Versão 8.21.0.") +
                             QString::number(kVersaoEventosMinima) + QStringLiteral(" !") + quebra +
                             QStringLiteral("A versão atual é 8.21.0.") +
                             QString::number(nroVersao) + QStringLiteral(".") + quebra +
                             QStringLiteral("O módulo será finalizado!"),
                         TipoMensagem::Aviso);
        }
    } catch (const std::exception&) {
        pronto = false;
        Mensagem(QStringLiteral("Para utilizar a versão desse módulo! É necessário ATUALIZAR O "
                                "\"Eventos Contábeis\" no mínimo para a Versão 8.21.0. ") +
                     QString::number(kVersaoEventosMinima) + QStringLiteral(" !") + quebra +
                     QStringLiteral("O módulo será finalizado!"),
                 TipoMensagem::Informacao);
    }
    // Reached after success, an old version and an exception alike, so the connection is not left
    // open by this check.
    m_conexaoPCASP->close();
    return pronto;
}

std::shared_ptr<IPCASP> TdmPCASP::servicoDoCliente()
{
    // The services the shared data module builds carry no state and year
    // (the client record is not read yet when they are made); their answers
    // would make every filter empty, so the client's own are asked instead.
    if (PCASP_OBJ && !PCASP_OBJ->Retorna_UF_RECEITA().isEmpty())
        return PCASP_OBJ;
    // Built once from the client's state and year and then shared. PCASP_OBJ is still tested first
    // at each call, so a usable service set later takes over.
    if (!m_servicoDoCliente)
        m_servicoDoCliente = TPCASP::Create(
            cliente().est, cliente().mexer,
            std::make_shared<TPCASPDataKOVA>(*m_conexao, *m_conexaoPCASP), m_entidade);
    return m_servicoDoCliente;
}

QString TdmPCASP::RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro,
                                       const QString& Codigo, const QString& _FichaReceitaDedutora)
{
    // A blank code returns before the connection is touched. A Tipo other than R or D also gives
    // an empty filter, but only after the close.
    if (Aparado(Codigo).isEmpty())
        return {};
    QString filtro;
    try {
        m_conexaoPCASP->close();
        if (Tipo == QLatin1String("R"))
            filtro = filtroReceita(tpfiltro, Codigo, _FichaReceitaDedutora);
        else if (Tipo == QLatin1String("D"))
            filtro = filtroDespesa(tpfiltro, Codigo);
    } catch (const std::exception&) {
        filtro.clear();
        Mensagem(QStringLiteral("Não foi possível retornar o filtro do PCASP."),
                 TipoMensagem::Informacao);
    }
    // Shared by the normal and the failing path, as the handler above does not return.
    m_conexaoPCASP->close();
    return filtro;
}

QString TdmPCASP::filtroReceita(const QString& tpfiltro, const QString& Codigo,
                                const QString& _FichaReceitaDedutora)
{
    const std::shared_ptr<IPCASP> servico = servicoDoCliente();
    const int niveis = servico->NiveisCodigoReceita();
    int tamanho = 8;
    // The level count decides how many digits of the code form the key. With 10 levels, 12 digits
    // are kept under PCASP2018 and 14 otherwise. A code shorter than that is used whole, without
    // padding.
    if (servico->PCASP2018())
        tamanho = niveis == 11 ? 14 : niveis == 10 ? 12 : niveis == 9 ? 10 : 8;
    else
        tamanho = niveis == 11 ? 16 : niveis == 10 ? 14 : niveis == 9 ? 12 : niveis == 8 ? 10 : 8;

    const ResultadoConsulta receita = ConsultaCompleta(
        *m_conexaoPCASP,
        QStringLiteral("select * from tabreceita where codre = ? and uf = ? and ano = ?"),
        {Value(semPontos(Codigo).left(tamanho)), Value(servico->Retorna_UF_RECEITA()),
         Value(cliente().mexer)});

    auto filtroOuConta = [&](const char* colunaFiltro, const char* colunaConta) {
        const QString f = receita.valor(0, QString::fromLatin1(colunaFiltro)).toString();
        if (!Aparado(f).isEmpty())
            return f;
        const QString conta = receita.valor(0, QString::fromLatin1(colunaConta)).toString();
        if (!Aparado(conta).isEmpty())
            return QStringLiteral("/*CONTA*/ LIKE ") + literal(conta) + QLatin1Char(' ');
        return QString();
    };
    // The prefix test below uses Codigo with its dots, unlike the lookup above, which removes
    // them.
    if (tpfiltro == QLatin1String("V")) {
        // From 2023 this revenue, deducted through a 9910 budget line, posts
        // to one fixed account.
        if (anoCliente() >= 2023 && Codigo.startsWith(QLatin1String("1321.04")) &&
            _FichaReceitaDedutora.startsWith(QLatin1String("9910")))
            return QStringLiteral(" /*CONTA*/ LIKE '46511%' ");
        return filtroOuConta("FILTRO_VARIACAO", "CONTA_VARIACAO");
    }
    if (tpfiltro == QLatin1String("C"))
        return filtroOuConta("FILTRO_COMPETEN", "CONTA_COMPETEN");
    return {};
}

// The state predicates called here stop at the first match, which also records its system name.
QString TdmPCASP::filtroDespesa(const QString& tpfiltro, const QString& Codigo)
{
    const std::shared_ptr<IPCASP> servico = servicoDoCliente();
    QString natureza = semPontos(Codigo);
    // Only these states store the sub-detail of their own width; the others
    // keep eight digits and a sub-detail of two zeros.
    const bool detalhePorEstado =
        UsaSIGAP() || UsaSIMAM() || UsaSICAP() || UsaAPLIC() || UsaSIAP() || UsaSIAPC();
    // "3.3.90.30.01.15" becomes 3390300115 without dots, is cut to 33903001 and ends as
    // 3390300100, the form looked up for these states.
    if (!detalhePorEstado)
        natureza = natureza.left(8) + QStringLiteral("00");

    // A code longer than the column has no row rather than a truncation
    // error of its parameter.
    const ResultadoConsulta despesa = ConsultaCompleta(
        *m_conexaoPCASP,
        QStringLiteral("select * from TABCATEC where CATEC = CAST(? AS VARCHAR(8191)) "
                       "and uf = ? and ano = ?"),
        {Value(natureza), Value(servico->Retorna_UF_DESPESA()), Value(cliente().mexer)});
    // Maps the filter type to the column that answers it. The value is returned as stored, without
    // the LIKE wrapping that filtroReceita gives an account.
    const struct
    {
        const char* tipo;
        const char* coluna;
    } colunas[] = {{"ED", "EMPENHO_DEBITO"},
                   {"EC", "EMPENHO_CREDITO"},
                   {"DD", "CONTA_VARIACAO"},
                   {"CD", "CONTA_COMPETEN"}};
    for (const auto& c : colunas) {
        if (tpfiltro == QLatin1String(c.tipo))
            return despesa.valor(0, QString::fromLatin1(c.coluna)).toString();
    }
    // An unknown filter type ends here with an empty result, after the query has already run.
    return {};
}

// Only builds the text. A null excluido counts as 'N', so rows that were never marked are kept.
QString TdmPCASP::QrValidaCatecBeforeOpen() const
{
    return QStringLiteral("select catec, nome, TIPO_CAT from tabcatec where valido = 'S' and "
                          "coalesce(excluido, 'N') <> 'S' ") +
           filtroEntidade(QStringLiteral("AND"));
}

QString TdmPCASP::SQLCDSCONPLA_TCEBeforeOpen() const
{
    return QStringLiteral("SELECT * FROM CONPLA_TCE ") + filtroEntidade(QStringLiteral("WHERE"));
}

} // namespace velta
