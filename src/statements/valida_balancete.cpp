#include "statements/valida_balancete.h"

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/report/format.h"
#include "shell/mensagens.h"
#include "shell/utilitarios.h"
#include "statements/balancete_codigo_audesp.h"

#include <algorithm>
#include <map>
#include <optional>

namespace velta {

namespace {

QString valor(Currency c)
{
    return report::formatNumber(Value(c), QStringLiteral("#,##0.00"));
}
QString valorPcasp(Currency c)
{
    return report::formatNumber(Value(c), QStringLiteral("#,0.00"));
}

Currency duasCasas(Currency c)
{
    return c.rounded(2);
}

bool comeca(const QString& conta, std::initializer_list<const char*> prefixos)
{
    return std::any_of(prefixos.begin(), prefixos.end(),
                       [&](const char* p) { return conta.startsWith(QLatin1String(p)); });
}

const QString kAsteriscos72 = QString(72, u'*');
const QString kHifens74 = QString(74, u'-');

const QString kSolucaoRazao =
    QStringLiteral("SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ "
                   "SALDO INICIAL E SE OS SEUS LANÇAMENTOS ESTÃO CORRETOS!");

QString cabecalhoValidacao(const QString& regra)
{
    return QStringLiteral("--------------------------VALIDAÇÃO ") + regra +
           QStringLiteral("------------------------------------------------");
}

QString linhaConta(const SaldoConta& s)
{
    return QStringLiteral("->CONTA \"") + s.balco + QStringLiteral("-") + s.titco +
           QStringLiteral("\" NATUREZA ->") + s.natureza + QStringLiteral(" SALDO FINAL:") +
           valor(s.saldoFinal);
}

Currency coluna(const SaldoConta& s, const QString& nome)
{
    if (nome == u"SALDO_INICIAL")
        return s.saldoInicial;
    if (nome == u"CREDITO")
        return s.credito;
    if (nome == u"DEBITO")
        return s.debito;
    return s.saldoFinal;
}

// Pairs of accounts whose final balances must be equal, under one title.
struct Par
{
    const char* a;
    const char* b;
};

// A list of accounts whose column must be zero (or not zero).
struct RegraValor
{
    const char* cabecalho;
    std::vector<const char*> contas;
    const char* descricao;
    const char* coluna;
};

const char* const kDescricaoCreditoZero =
    "O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO";
const char* const kDescricaoDebitoZero =
    "O MOVIMENTO DE DEBITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO";

// Accounts that must open the year at zero (9.5.17, standard chart).
const char* const kAberturaZerada[] = {
    "211110101", "211110105", "211210100", "211310100", "212110102", "212110202", "212130102",
    "212140102", "212140202", "212150102", "212150202", "212210102", "212210202", "212310200",
    "212330200", "212340200", "212350200", "212410200", "212510200", "212530200", "212540200",
    "212550200", "212610200", "213110102", "213110502", "213210102", "218910102", "218910801",
    "218911101", "218911201", "218919901", "218920501", "218929901", "223110100", "223210100",
    "228910501", "3",         "4",         "521",       "522",       "621",       "622",
    "7221",      "780000000", "791100000", "82114",     "822",       "832400000", "832500000",
    "842200000", "880000000", "8911",
};

// Accounts whose movement must be zero in the final closing (9.5.35).
// The accounts that end the exercise with a zero balance (9.5.14 of São
// Paulo's court): the opening list's liabilities but two, and the
// closing groups.
const char* const kEncerramentoZerado[] = {
    "112110300", "113310000", "113410100", "113410200", "113410300", "113410400", "113410500",
    "113410600", "113410700", "113419900", "113810100", "211110101", "211210100", "211310100",
    "212110102", "212110202", "212130102", "212140102", "212140202", "212150102", "212150202",
    "212210102", "212210202", "212310200", "212330200", "212340200", "212350200", "212410200",
    "212510200", "212530200", "212540200", "212550200", "212610200", "213110102", "213110502",
    "213210102", "218910102", "218910801", "218911101", "218919901", "218920501", "218929901",
    "223110100", "223210000", "223210100", "228910701", "3",         "4",         "521",
    "522",       "621",       "622",       "7221",      "78",        "7911",      "82114",
    "822",       "832400000", "832500000", "88",        "8911"};

const QString kSolucaoRestosDiario = QStringLiteral(
    "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E "
    "AJUSTES DE SALDOS <RESTOS A PAGAR %1>\" E EFETUE OS ACERTOS!");

const char* const kEncerramentoSemMovimento[] = {"11",  "121", "122", "123",  "124", "21",
                                                 "22",  "53",  "63",  "71",   "73",  "7912",
                                                 "792", "81",  "83",  "8912", "892"};

bool comecaCom(const QString& conta, const char* const* inicio, const char* const* fim)
{
    return std::any_of(inicio, fim,
                       [&](const char* p) { return conta.startsWith(QLatin1String(p)); });
}

// The hint groups of an inverted balance.
struct Reconhecimento
{
    std::function<bool(const QString& balco, const QString& titulo, int ano)> pertence;
    std::function<QStringList(bool mcasp)> linhas;
};

const QStringList kSolucao1Juros = {
    QStringLiteral(
        "          SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se na "
        "mesma conta onde as baixas estão sendo lançadas! "),
    QStringLiteral("                    Caso não esteja na mesma conta, faça um lançamento "
                   "independente transferindo o saldo anterior para a mesma conta das baixas!"),
};

const std::vector<Reconhecimento>& reconhecimentos()
{
    static const std::vector<Reconhecimento> grupos = {
        {[](const QString& c, const QString&, int) {
             return comeca(c, {"1122", "11211"});
         },
         [](bool) {
             return QStringList{
                 QStringLiteral("       ---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------"),
                 QStringLiteral("          Indica que o total recebido de IPTU ultrapassou o valor "
                                "do Saldo inscrito por reconhecimento!"),
                 QStringLiteral("          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "
                                "evento \"RECONHECIMENTO POR COMPETÊNCIA - CRÉDITOS TRIBUTÁRIOS A "
                                "RECEBER\"")};
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"11491"}); },
         [](bool) {
             return QStringList{
                 QStringLiteral("       ---RECONHECER SALDOS DE PROVISÃO DE PERDAS DE "
                                "INVESTIMENTOS DO RPPS-------"),
                 QStringLiteral("          Indica que o total lançado mês a mês das receitas "
                                "negativas 1328xxx(rendimento de aplicação do RPPS) agrupadas por "
                                "conta contabil "),
                 QStringLiteral(
                     "          ultrapassou o valor do Saldo inscrito por reconhecimento "
                     "das perdas com investimentos do RPPS!"),
                 QStringLiteral(
                     "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "
                     "evento \"PROVISÃO PARA PERDAS COM INVESTIMENTO DO RPPS-INSCRIÇÃO\"")};
         }},
        {[](const QString& c, const QString&, int ano) {
             if (ano == 2013)
                 return comeca(c, {"1123", "11241"});
             if (ano > 2013)
                 return comeca(c, {"1125", "1126"}) ||
                        (c.startsWith(QLatin1String("1211")) &&
                         (c.mid(5, 2) == u"04" || c.mid(5, 2) == u"05"));
             return false;
         },
         [](bool) {
             return QStringList{
                 QStringLiteral("       ---VERIFICAR OU RECONHECER SALDOS INICIAIS DE DÍVIDA "
                                "ATIVA-------"),
                 QStringLiteral("          CAUSA 1-Indica que o total recebido de DÍVIDA ATIVA "
                                "ultrapassou o valor do Saldo inscrito por reconhecimento!"),
                 QStringLiteral("          CAUSA 2:Verifique se o saldo já inscrito anteriormente "
                                "encontra-se na mesma conta onde as baixas estão sendo lançadas! "
                                "Caso não esteja na mesma conta, faça um lançamento independente "
                                "transferindo o saldo anterior para a mesma conta das baixas!"),
                 QStringLiteral("          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "
                                "evento \"DÍVIDA ATIVA - TRANSFERENCIA DE LONGO PARA CURTO PRAZO "
                                "(VICE-VERSA)\" transferindo os saldos iniciais para as mesmas "
                                "contas onde estão sendo lançadas as baixas!")};
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"2125"}); },
         [](bool) {
             QStringList l{
                 QStringLiteral("       ---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA "
                                "-------"),
                 QStringLiteral("          Indica que o total empenhado com JUROS E ENCARGOS "
                                "(Elemento 21 E 22) ultrapassou o valor do Saldo inscrito por "
                                "reconhecimento!")};
             l << kSolucao1Juros;
             l << QStringLiteral("          SOLUÇÃO 2:Verifique se foram feitos os lançamento de "
                                 "reconhecimento dos saldos a pagar com Juros e Encargos! Caso não "
                                 "tenha feito, faça um lançamento independente inscrevendo os "
                                 "saldos a pagar de JUROS e ENCARGOS!");
             return l;
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"811219901"}); },
         [](bool) {
             QStringList l{
                 QStringLiteral("       ---RECONHECER SALDOS DE CONVÊNIOS A RECEBER -------"),
                 QStringLiteral(
                     "          Pelo cadastro do convênio no módulo contas será inscrito "
                     "na conta 811219901 o saldo a receber, "),
                 QStringLiteral(
                     "          e após os recebimentos será transferido da 811219901 para "
                     "a conta 811219904! "),
                 QStringLiteral(
                     "          Verifique se o cadastro do convênio esteja correto, caso "
                     "esteja correto, mas o cadastro é de exercícios anteriores,"),
                 QStringLiteral("          será necessário um lançamendo independente inserindo o "
                                "saldo a receber do convênio!"),
                 QStringLiteral("          Indica que o total recebido de convênios ultrapassou o "
                                "valor do Saldo inscrito por reconhecimento!")};
             l << kSolucao1Juros;
             l << QStringLiteral("          SOLUÇÃO 2:Verifique se foram feitos os lançamento de "
                                 "reconhecimento dos saldos de convênios a receber! Caso não tenha "
                                 "feito, faça um lançamento independente no evento \"4.R.16\" "
                                 "inscrevendo os saldos de Convênios a Receber!");
             return l;
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"8122"}); },
         [](bool) {
             return QStringList{
                 QStringLiteral("       ---RECONHECER SALDOS INICIAIS DOS AUXILIOS, SUBVENÇOES E "
                                "CONTRIBUIÇÕES A CONCEDER-------"),
                 QStringLiteral("          Indica que o total liquidado nos elemento (41,42,43 - "
                                "Aux. Subvençoes e Contrib.) ultrapassou o valor do Saldo inscrito "
                                "por reconhecimento dos valores a repassar!"),
                 QStringLiteral(
                     "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "
                     "evento \"Atos Potenciais Passivo - Aux. Subvenções e contribuições "
                     "- A Executar")};
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"8123"}); },
         [](bool mcasp) {
             QStringList l{
                 QStringLiteral("       ---RECONHECER SALDOS INICIAIS DOS CONTRATOS "
                                "-----------------------"),
                 QStringLiteral("          Indica que o total liquidado nos empenhos com contrato "
                                "ultrapassou o valor do Saldo inscrito por reconhecimento dos "
                                "valores dos contratos!")};
             if (mcasp) {
                 l << QStringLiteral("          SOLUÇÃO1:Entre no menu \"lançamento de Rotina\" - "
                                     "\"Ajustes de Contratos\" e Ajuste o saldo inicial dos "
                                     "contratos!")
                   << QStringLiteral("          SOLUÇÃO2:Entre no modulo contas \"Cadastro de "
                                     "Contratos\" e verifique se a conta contabil informada no "
                                     "cadastro é a mesma onde está lançado o saldo inicial do "
                                     "contrato no diário!");
             } else {
                 l << QStringLiteral("          SOLUÇÃO:Faça o lançamento \"Independente da "
                                     "execução\" ");
             }
             return l;
         }},
        {[](const QString&, const QString& titulo, int) {
             return RetiraCaracteresEspeciais(titulo.toUpper()).contains(u"PRECATORIO");
         },
         [](bool) {
             return QStringList{
                 QStringLiteral(
                     "       ---RECONHECER SALDOS DE PRECATÓRIOS -----------------------"),
                 QStringLiteral("          Indica que o total empenhado com PRECATÓRIO ultrapassou "
                                "o valor do Saldo inscrito por reconhecimento!"),
                 QStringLiteral(
                     "          SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente "
                     "encontra-se na mesma conta onde as baixas estão sendo lançadas! "
                     "Caso não esteja na mesma conta, faça um lançamento independente "
                     "transferindo o saldo anterior para a mesma conta das baixas!"),
                 QStringLiteral("          SOLUÇÃO 2:Verifique se foram feitos os lançamento de "
                                "reconhecimento dos saldos a pagar com precatórios!Caso não tenha "
                                "feito, faça um lançamento independente inscrevendo os saldos a "
                                "pagar de precatório!")};
         }},
        {[](const QString& c, const QString&, int) { return comeca(c, {"8323"}); },
         [](bool) {
             return QStringList{
                 QStringLiteral("       ---VERIFICAR SE OS SALDOS INICIAIS DE DÍVIDA ATIVA A "
                                "RECEBER NO SISTEMA COMPENSADO FOI DIVIDIDO ENTRE AS CONTAS "
                                "\"832310000-Dívida ativa tributária\" e \"832320000-Dívida ativa "
                                "não tributária\")-------"),
                 QStringLiteral("          SOLUÇÃO:Entre no menu \"Lançamento de Rotina\" "
                                "\"Verificação e Ajuste <DÍVIDA ATIVA>\" e faça as devidas "
                                "transferencias"),
                 QStringLiteral("          ou"),
                 QStringLiteral("       ---RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO "
                                "SISTEMA COMPENSADO-------"),
                 QStringLiteral(
                     "          Indica que o total recebido de dívida ativa ultrapassou o "
                     "valor do Saldo inscrito por reconhecimento nas contas de "
                     "controle!"),
                 QStringLiteral("          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "
                                "evento \"DIVIDA ATIVA - APENAS CONTAS CONTROLE COMPENSADO -  "
                                "INSCRIÇÃO\"")};
         }},
    };
    return grupos;
}

} // namespace

QStringList VERIFICA_RECONHECIMENTOS(const QString& balco, const QString& titco, int exercicio,
                                     bool mcasp)
{
    QStringList linhas;
    for (const Reconhecimento& g : reconhecimentos())
        if (g.pertence(balco, titco, exercicio))
            linhas << g.linhas(mcasp);
    return linhas;
}

TValidaBalancete::TValidaBalancete(db::Connection& conexao, EscopoValidacao escopo)
    : m_conexao(conexao), m_escopo(std::move(escopo))
{
}

QString TValidaBalancete::completa(const QString& conta) const
{
    return conta.leftJustified(m_escopo.tamanhoConta, u'0');
}

QString TValidaBalancete::lista(const std::vector<const char*>& contas) const
{
    QStringList l;
    for (const char* c : contas)
        l << QStringLiteral("'") + completa(QString::fromLatin1(c)) + QStringLiteral("'");
    return l.join(u',');
}

QString TValidaBalancete::filtroDoBalancete(std::vector<Value>& params) const
{
    // The balance filter on A.UG: the entity; the entities (never the
    // consolidated rows) for the combined scope and for São Paulo's
    // consolidated one, which checks the entities' own rows and journal;
    // elsewhere the consolidated rows.
    if (m_escopo.tipo == 0)
        return EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), params);
    if (m_escopo.tipo == 1 || m_escopo.uf == u"SP")
        return QStringLiteral(" AND A.UG <> 0");
    return QStringLiteral(" AND A.UG = 0");
}

QString TValidaBalancete::EMPRESA_MESMO_COD_AUDESP(const QString& coluna,
                                                   std::vector<Value>& params) const
{
    if (m_escopo.codigoAudesp) {
        params.emplace_back(static_cast<std::int64_t>(*m_escopo.codigoAudesp));
        return QStringLiteral(" AND") + UgDoCodigoAudesp(coluna);
    }
    params.emplace_back(static_cast<std::int64_t>(m_ug));
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
}

const std::vector<SaldoConta>& TValidaBalancete::saldos(int mes)
{
    const auto achado = m_saldos.find(mes);
    if (achado != m_saldos.end())
        return achado->second;
    QString sql = QStringLiteral(
        "SELECT A.BALCO, P.TITCO, P.TIPO, P.GRUPO, P.D_C, P.ENCERRA, P.INVERTE_SALDO, P.ESPECIFIC,"
        " P.IDENTIFICADOR_SUP_FINAN, A.ISF, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO_FINAL"
        " FROM CONPLA_TCE_MES A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO WHERE A.MES = ?");
    std::vector<Value> params{Value(static_cast<std::int64_t>(mes))};
    sql += filtroDoBalancete(params);
    sql += QStringLiteral(" ORDER BY A.BALCO");
    std::vector<SaldoConta>& contas = m_saldos[mes];
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(sql, params);
    const auto moeda = [&](int i) { return Currency::fromDouble(rs.value(i).toDouble()); };
    while (rs.next()) {
        const QString balco = rs.value(0).toString();
        if (contas.empty() || contas.back().balco != balco) {
            SaldoConta s;
            s.balco = balco;
            s.titco = rs.value(1).toString();
            s.tipo = rs.value(2).toString();
            s.grupo = rs.value(3).toString();
            s.natureza = rs.value(4).toString();
            s.encerra = rs.value(5).toString();
            s.inverteSaldo = rs.value(6).toString().trimmed();
            s.especific = rs.value(7).toString();
            s.identificador = rs.value(8).toString().trimmed();
            contas.push_back(s);
        }
        SaldoConta& s = contas.back();
        s.saldoInicial += moeda(10);
        s.credito += moeda(11);
        s.debito += moeda(12);
        s.saldoFinal += moeda(13);
        QString isf = rs.value(9).toString().trimmed();
        if (isf.isEmpty() || isf == u"-")
            isf = s.identificador;
        s.finalPorIndicador[isf] += moeda(13);
    }
    tr.commit();
    return contas;
}

std::vector<const SaldoConta*> TValidaBalancete::contasDaLista(const QString& contas)
{
    std::vector<const SaldoConta*> achadas;
    QStringList codigos;
    for (const QString& c : contas.split(u','))
        codigos << c.trimmed().remove(u'\'');
    for (const SaldoConta& s : saldos(m_escopo.mes))
        if (codigos.contains(s.balco))
            achadas.push_back(&s);
    return achadas;
}

void TValidaBalancete::VALIDA_SALDOS_IGUAIS(const QString& contas, const QString& titulo)
{
    const auto achadas = contasDaLista(contas);
    if (achadas.empty())
        return;
    const Currency primeiro = duasCasas(achadas.front()->saldoFinal).abs();
    const bool diferem = std::any_of(achadas.begin(), achadas.end(), [&](const SaldoConta* s) {
        return duasCasas(s->saldoFinal).abs() != primeiro;
    });
    if (!diferem)
        return;
    m_inconsistencia = true;
    linha(QStringLiteral("************ VALIDAÇÃO: ") + titulo + QStringLiteral(" **************"));
    linha(QStringLiteral("-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS ") + contas +
          QStringLiteral(" DEVEM SER IDÊNTICOS"));
    for (const SaldoConta* s : achadas)
        linha(s->balco + QStringLiteral("  =>SALDO FINAL= ") + valor(s->saldoFinal.abs()) +
              QStringLiteral(" ") + s->titco);
    linha(QStringLiteral(" "));
}

void TValidaBalancete::VALIDA_VALOR_ZERO(const QString& contas, const QString& cabecalho,
                                         const QString& descricao, const QString& nome)
{
    valorDaPrimeira(contas, cabecalho, descricao, nome, true);
}

void TValidaBalancete::VALIDA_VALOR_NAO_ZERO(const QString& contas, const QString& cabecalho,
                                             const QString& descricao, const QString& nome)
{
    valorDaPrimeira(contas, cabecalho, descricao, nome, false);
}

void TValidaBalancete::valorDaPrimeira(const QString& contas, const QString& cabecalho,
                                       const QString& descricao, const QString& nome,
                                       bool deveSerZero)
{
    // The first account (by code) decides, as the court's rule reads it:
    // at two decimals for "must be zero", exactly for "must not be zero"
    // (which also reports when no listed account has a row).
    const auto achadas = contasDaLista(contas);
    const bool relata =
        deveSerZero ? !achadas.empty() && !duasCasas(coluna(*achadas.front(), nome)).isZero()
                    : achadas.empty() || coluna(*achadas.front(), nome).isZero();
    if (!relata)
        return;
    m_inconsistencia = true;
    linha(cabecalho);
    linha(QStringLiteral("->") + descricao + QStringLiteral(" CONTAS=") + contas);
    for (const SaldoConta* s : achadas)
        linha(s->balco + QStringLiteral("  =>") + nome + QStringLiteral("= ") +
              valor(coluna(*s, nome).abs()) + QStringLiteral(" ") + s->titco);
    linha(QStringLiteral(" "));
}

void TValidaBalancete::VALIDA_MOVIMENTOS_IGUAIS(const QString& contas1, const QString& contas2,
                                                const QString& coluna1, const QString& cabecalho,
                                                const QString& coluna2)
{
    const auto soma = [&](const QString& contas, const QString& nome) {
        Currency total;
        for (const SaldoConta* s : contasDaLista(contas))
            total += coluna(*s, nome);
        return duasCasas(total).abs();
    };
    const Currency v1 = soma(contas1, coluna1);
    const Currency v2 = soma(contas2, coluna2);
    if (v1 == v2)
        return;
    m_inconsistencia = true;
    linha(cabecalho);
    linha(QStringLiteral("-> MOVIMENTO DE ") + coluna1 + QStringLiteral(" DAS SEGUINTES CONTAS ") +
          contas1 + QStringLiteral(" DEVEM SER IGUAIS AO ") + coluna2 +
          QStringLiteral(" DAS SEGUINTES CONTAS ") + contas2);
    linha(QStringLiteral("->") + contas1 + QStringLiteral(" => MOV ") + coluna1 +
          QStringLiteral("=") + valor(v1));
    linha(QStringLiteral("->") + contas2 + QStringLiteral("=>") + coluna2 + QStringLiteral("=") +
          valor(v2));
    linha(QStringLiteral("->DIFERENÇA = ") + valor((v1 - v2).abs()));
    linha(QStringLiteral(" "));
}

bool TValidaBalancete::VALIDA_BALANCETE(const std::function<void()>& faltaEntidade)
{
    m_memo.clear();
    m_inconsistencia = m_indicacao = m_erroSaldoRestos = false;
    m_saldos.clear();
    if (m_escopo.tipo == 0) {
        bool ok = false;
        m_ug = m_escopo.entidade.trimmed().toInt(&ok);
        if (!ok) {
            if (faltaEntidade)
                faltaEntidade();
            return false;
        }
    }
    // The totals of the analytic accounts.
    Currency si, cr, db, sf;
    for (const SaldoConta& s : saldos(m_escopo.mes)) {
        if (s.tipo != u"A")
            continue;
        si += s.saldoInicial;
        cr += s.credito;
        db += s.debito;
        sf += s.saldoFinal;
    }
    // An unbalanced total is an inconsistency, as every sums check is.
    const auto soma = [this](const QString& texto) {
        m_inconsistencia = true;
        linha(texto);
    };
    if (!duasCasas(si).isZero())
        soma(QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:") +
             valor(si));
    if (duasCasas(cr) != duasCasas(db))
        soma(QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR "
                            "ATUAL É: C->") +
             valor(cr) + QStringLiteral(" D->") + valor(db));
    if (!duasCasas(sf).isZero())
        soma(QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:") +
             valor(sf));

    regrasDoTribunal();
    confereDiarioContas();
    somasDosSistemas();
    listasDeAbertura();
    listaDeEncerramento();
    restosInvertidos();
    saldosInvertidos();
    alertaAdiantamentos();
    identidadesPcasp();
    passivoContraObrigacoes();
    disponibilidadeDeRecursos();
    caixaContraDisponibilidade();
    movimentosDeEncerramento();
    restosPorEmpenho();
    return m_inconsistencia || m_indicacao;
}

void TValidaBalancete::regrasDoTribunal()
{
    const int m = m_escopo.mes;
    const int ano = m_escopo.exercicio;
    const bool mcasp = m_escopo.mcasp;
    const auto pares = [&](const QString& titulo, std::initializer_list<Par> lista) {
        for (const Par& p : lista)
            VALIDA_SALDOS_IGUAIS(this->lista({p.a, p.b}), titulo);
    };
    const QString r4743 = QStringLiteral("47.4.3 (IMPEDITIVO)");
    if (mcasp)
        pares(r4743, {{"822110100", "722110100"},
                      {"822110200", "722110200"},
                      {"722110300", "822110300"},
                      {"822110302", "351120100"}});
    pares(r4743,
          {{"892000000", "792000000"}, {"621000000", "521000000"}, {"522000000", "622000000"}});
    if (ano > 2014) {
        pares(r4743, {{"522910000", "622910000"}, {"522920000", "622920000"}});
        if (m_escopo.uf == u"MT")
            pares(r4743, {{"52293", "62213"}});
        else
            pares(r4743, {{"522920000", "622130000"}});
        pares(r4743, {{"700000000", "800000000"},
                      {"710000000", "810000000"},
                      {"720000000", "820000000"},
                      {"730000000", "830000000"},
                      {"740000000", "840000000"},
                      {"790000000", "890000000"}});
    } else {
        pares(r4743, {{"522910000", "622910000"}, {"522910000", "622130000"}});
    }
    pares(r4743,
          {{"791100000", "891100000"}, {"630000000", "530000000"}, {"891200000", "791200000"}});

    const auto valorZero = [&](const RegraValor& r) {
        VALIDA_VALOR_ZERO(lista(r.contas), QString::fromUtf8(r.cabecalho),
                          QString::fromUtf8(r.descricao), QString::fromLatin1(r.coluna));
    };
    if (m >= 1 && m <= 12 && mcasp) {
        if (ano > 2014) {
            valorZero({"************ VALIDAÇÃO: 47.4.6 (IMPEDITIVO) **************",
                       {"522920101", "522920102"},
                       kDescricaoCreditoZero,
                       "CREDITO"});
            valorZero({"************ VALIDAÇÃO: 47.4.7 (IMPEDITIVO) **************",
                       {"522920103"},
                       kDescricaoDebitoZero,
                       "DEBITO"});
        } else {
            valorZero({"************ VALIDAÇÃO: 47.4.6 (IMPEDITIVO) **************",
                       {"522910100", "522910200"},
                       kDescricaoCreditoZero,
                       "CREDITO"});
            valorZero({"************ VALIDAÇÃO: 47.4.7 (IMPEDITIVO) **************",
                       {"522910900"},
                       kDescricaoDebitoZero,
                       "DEBITO"});
        }
    }
    if (m >= 2 && m <= 12 && ano > 2011)
        valorZero({"************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************",
                   {"531700000", "532700000"},
                   kDescricaoCreditoZero,
                   "CREDITO"});
    if (m == 1)
        valorZero({"************ VALIDAÇÃO: 47.4.12 (IMPEDITIVO) **************",
                   {"531700000", "532700000"},
                   "O SALDO FINAL DAS SEGUINTES CONTAS DEVE ZER ZERO NO MES DE JANEIRO",
                   "SALDO_FINAL"});
    if (m >= 1 && m <= 11)
        valorZero({"************ VALIDAÇÃO: 47.4.13 (IMPEDITIVO) **************",
                   {"531700000", "532700000"},
                   kDescricaoDebitoZero,
                   "DEBITO"});
    if (m >= 2)
        valorZero({"************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************",
                   {"531700000", "532700000"},
                   "O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE FEVEREIRO AO 14º",
                   "CREDITO"});
    if (mcasp) {
        listasDoDiario();
        VALIDA_MOVIMENTOS_IGUAIS(
            lista({"892110000", "892210000"}), lista({"111000000"}),
            QStringLiteral("SALDO_INICIAL"),
            m == 1 ? QStringLiteral("************ VALIDAÇÃO: 47.4.23 (INDICATIVO) **************")
                   : QStringLiteral("************ VALIDAÇÃO: 47.4.23 (IMPEDITIVO) **************"),
            QStringLiteral("SALDO_INICIAL"));
        VALIDA_MOVIMENTOS_IGUAIS(
            lista({"892110000", "892210000"}), lista({"111000000"}), QStringLiteral("SALDO_FINAL"),
            QStringLiteral("************ VALIDAÇÃO: 47.4.24 (IMPEDITIVO) **************"),
            QStringLiteral("SALDO_FINAL"));
        VALIDA_SALDOS_IGUAIS(lista({"522100000", "822110100"}),
                             QStringLiteral("47.4.26 (IMPEDITIVO)"));
        VALIDA_SALDOS_IGUAIS(ano > 2014 ? lista({"522920000", "822110104"})
                                        : lista({"522910000", "822110104"}),
                             QStringLiteral("47.4.28 (IMPEDITIVO)"));
        VALIDA_SALDOS_IGUAIS(lista({"630000000", "891200000"}),
                             QStringLiteral("47.4.30 (IMPEDITIVO)"));
        VALIDA_SALDOS_IGUAIS(lista({"631900000", "891220400"}),
                             QStringLiteral("47.4.32 (IMPEDITIVO)"));
        VALIDA_SALDOS_IGUAIS(lista({"632900000", "891210300"}),
                             QStringLiteral("47.4.34 (IMPEDITIVO)"));
    }
    if (m == 1)
        VALIDA_VALOR_NAO_ZERO(
            lista({"522100000", "622100000"}),
            QStringLiteral("************ VALIDAÇÃO: 47.4.40 (IMPEDITIVO) **************"),
            QStringLiteral(
                "O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO"),
            QStringLiteral("SALDO_FINAL"));
    VALIDA_MOVIMENTOS_IGUAIS(
        lista({"632100000", "632200000", "632700000", "632900000"}),
        lista({"532100000", "532200000", "532700000"}), QStringLiteral("SALDO_FINAL"),
        QStringLiteral("************ VALIDAÇÃO: 47.4.42 (IMPEDITIVO) **************"),
        QStringLiteral("SALDO_FINAL"));
    VALIDA_MOVIMENTOS_IGUAIS(
        lista({"631100000", "631200000", "631300000", "631400000", "631700000", "631900000"}),
        lista({"531100000", "531200000", "531700000"}), QStringLiteral("SALDO_FINAL"),
        QStringLiteral("************ VALIDAÇÃO: 47.4.44 (IMPEDITIVO) **************"),
        QStringLiteral("SALDO_FINAL"));
    if (m == 12)
        valorZero({"************ VALIDAÇÃO: 47.4.45 (IMPEDITIVO) **************",
                   {"531100000", "532100000"},
                   "O SALDO FINAL DAS SEGUINTES CONTAS DEVE SER ZERO NO MES DE DEZEMBRO",
                   "SALDO_FINAL"});
}

void TValidaBalancete::listasDoDiario()
{
    const bool novo = m_escopo.exercicio > 2014;
    struct Lista
    {
        const char* regra;
        std::vector<const char*> contas;
        const char* texto;
    };
    const Lista listas[] = {
        {"47.4.21 (IMPEDITIVO)",
         novo ? std::vector<const char*>{"522920101"} : std::vector<const char*>{"522910100"},
         novo ? "ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA CONTA "
                "522920101-EMISSÃO DE EMPENHO: EMP N."
              : "ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA CONTA "
                "522910100-EMISSÃO DE EMPENHO: EMP N."},
        {"47.4.22 (IMPEDITIVO)",
         novo ? std::vector<const char*>{"622920101", "622920102"}
              : std::vector<const char*>{"622910100", "622910200"},
         novo ? "ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA CONTA "
                "622920101 E 622920102 -EMPENHO EMITIDO: EMP N."
              : "ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA CONTA "
                "622910100 E 622910100 -EMPENHO EMITIDO: EMP N."},
    };
    for (const Lista& l : listas) {
        QStringList marcas;
        std::vector<Value> params;
        for (const char* c : l.contas) {
            marcas << QStringLiteral("?");
            params.emplace_back(completa(QString::fromLatin1(c)));
        }
        QString sql =
            QStringLiteral("SELECT A.NDOC, A.ANO_DOC FROM CONDIA_TCE A WHERE A.BALCO IN (") +
            marcas.join(u',') + QStringLiteral(") AND A.ANO_DOC <> ?");
        params.emplace_back(QString::number(m_escopo.exercicio));
        if (m_escopo.tipo == 0)
            sql += EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), params);
        sql += QStringLiteral(" ORDER BY A.SEQUENCIA");
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs = tr.query(sql, params);
        bool primeira = true;
        while (rs.next()) {
            if (primeira) {
                linha(cabecalhoValidacao(QString::fromUtf8(l.regra)));
                m_inconsistencia = true;
                primeira = false;
            }
            linha(QString::fromUtf8(l.texto) + rs.value(0).toString() +
                  QStringLiteral(" ANO_DOC:") + rs.value(1).toString());
        }
        tr.commit();
    }
}

void TValidaBalancete::somasDosSistemas()
{
    struct Sistema
    {
        const char* grupo;
        const char* nome;
        const char* regraInicial;
        const char* regraMovimento;
        const char* regraFinal;
    };
    const Sistema sistemas[] = {
        {"C", "COMPENSADO", "9.5.6 (INDICATIVO)", "9.5.5 (IMPEDITIVO)", "9.5.7 (INDICATIVO)"},
        {"O", "ORÇAMENTÁRIO", "9.5.9 (INDICATIVO)", "9.5.11 (INDICATIVO)", "9.5.10 (INDICATIVO)"}};
    for (const Sistema& sis : sistemas) {
        Currency si, cr, db, sf;
        for (const SaldoConta& s : saldos(m_escopo.mes)) {
            if (s.tipo != u"A" || s.grupo != QLatin1String(sis.grupo))
                continue;
            si += s.saldoInicial;
            cr += s.credito;
            db += s.debito;
            sf += s.saldoFinal;
        }
        const QString nome = QString::fromUtf8(sis.nome);
        if (!duasCasas(si).isZero()) {
            m_inconsistencia = true;
            linha(cabecalhoValidacao(QString::fromLatin1(sis.regraInicial)));
            linha(QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA \"") + nome +
                  QStringLiteral("\" DEVEM SER ZERO O VALOR ATUAL É:") + valor(si));
        }
        if (duasCasas(cr) != duasCasas(db)) {
            m_inconsistencia = true;
            linha(cabecalhoValidacao(QString::fromLatin1(sis.regraMovimento)));
            linha(QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"") +
                  nome + QStringLiteral("\" DEVEM SER IGUAIS! O VALOR ATUAL É: C->") + valor(cr) +
                  QStringLiteral(" D->") + valor(db));
        }
        if (!duasCasas(sf).isZero()) {
            m_inconsistencia = true;
            linha(cabecalhoValidacao(QString::fromLatin1(sis.regraFinal)));
            linha(QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"") + nome +
                  QStringLiteral("\" DEVEM SER ZERO O VALOR ATUAL É:") + valor(sf));
        }
    }
}

void TValidaBalancete::listasDeAbertura()
{
    if (m_escopo.mes != 1)
        return;
    for (const SaldoConta& s : saldos(1)) {
        if (s.tipo != u"A" || s.encerra.trimmed() != u"1" ||
            s.balco.startsWith(QLatin1String("218919903")) || s.saldoInicial.isZero())
            continue;
        linha(cabecalhoValidacao(QStringLiteral("9.5.17 (INDICATIVO)")));
        linha(QStringLiteral("A CONTA ") + s.balco + QStringLiteral("-") + s.titco +
              QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") +
              valor(s.saldoInicial));
    }
    if (!m_escopo.mcasp)
        return;
    for (const SaldoConta& s : saldos(0)) {
        if (s.tipo != u"A" ||
            !comecaCom(s.balco, std::begin(kAberturaZerada), std::end(kAberturaZerada)) ||
            duasCasas(s.saldoInicial).isZero())
            continue;
        m_inconsistencia = true;
        linha(cabecalhoValidacao(QStringLiteral("9.5.17 (IMPEDITIVO)")));
        linha(QStringLiteral("A CONTA ") + s.balco +
              QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") +
              valor(s.saldoInicial));
    }
}

void TValidaBalancete::listaDeEncerramento()
{
    if (m_escopo.uf != u"SP" || !m_escopo.mcasp || m_escopo.mes != 14)
        return;
    for (const SaldoConta& s : saldos(14)) {
        if (s.tipo != u"A" ||
            !comecaCom(s.balco, std::begin(kEncerramentoZerado), std::end(kEncerramentoZerado)) ||
            duasCasas(s.saldoFinal).isZero())
            continue;
        m_inconsistencia = true;
        linha(QStringLiteral("---------------VALIDAÇÃO 9.5.14 (IMPEDITIVO)-----------------------"
                             "----------------------"));
        linha(QStringLiteral("A CONTA ") + s.balco + u'-' + s.titco +
              QStringLiteral(" DEVE ENCERRAR O EXERCÍCIO COM ZERO! SALDO FINAL->") +
              valor(s.saldoFinal));
    }
}

void TValidaBalancete::restosInvertidos()
{
    if (m_escopo.uf != u"SP" || m_escopo.exercicio <= 2011)
        return;
    const int m = m_escopo.mes;
    // One block of lines that may not be inverted: its header, the solution
    // line around the list, and each line followed by the hyphens.
    const auto bloco = [&](const QString& cabecalho, const QString& solucao,
                           const QStringList& linhas) {
        if (linhas.isEmpty())
            return;
        m_inconsistencia = true;
        linha(QString());
        linha(QString());
        linha(QStringLiteral("****************************** (IMPEDITIVO) "
                             "****************************"));
        linha(cabecalho);
        linha(solucao);
        linha(kAsteriscos72);
        for (const QString& l : linhas) {
            linha(l);
            linha(kHifens74);
        }
        linha(solucao);
        linha(QStringLiteral(" "));
    };
    QStringList contas;
    for (const SaldoConta& s : saldos(m)) {
        const bool invertido = (s.natureza == u"C" && s.saldoFinal > Currency()) ||
                               (s.natureza == u"D" && s.saldoFinal < Currency());
        if (s.tipo == u"A" && invertido &&
            comeca(s.balco, {"5312", "5317", "5322", "5327", "6311", "6312", "6313", "6321"}))
            contas << linhaConta(s);
    }
    bloco(QStringLiteral("->AS CONTAS DE RESTOS A PAGAR "
                         "5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx NÃO PODEM "
                         "POSSUIR SALDOS INVERTIDOS! "),
          kSolucaoRazao, contas);
    if (m > 1)
        return;

    // The current-account detail of the same groups over the journal of
    // the month.
    struct Detalhe
    {
        const char* tipo;
        std::vector<const char*> contas;
        bool positivo; // inverted above zero (else below)
        const char* cabecalho;
        const char* solucao;
    };
    const Detalhe detalhes[] = {
        {"(14)",
         {"6311", "6312", "6313", "6321"},
         true,
         "->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 14 - VENCIMENTO EMPENHO) "
         "NÃO PODEM POSSUIR SALDO INVERTIDO! ",
         "6311xx/6312xx/6313xx/6321xx"},
        {"(15)",
         {"6311", "6312", "6313", "6321"},
         true,
         "->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 15 - DATA INSCRIÇÃO) "
         "NÃO PODEM POSSUIR SALDO INVERTIDO! ",
         "6311xx/6313xx/6321xx "},
        {"(27)",
         {"5312", "5317", "5322", "5327"},
         false,
         "->O DETALHAMENTO DAS CONTAS 5312xx/5317xx/5322xx/5327xx (TAG: 27 - DOTACAO UTILIZADA) "
         "NÃO PODEM POSSUIR SALDO INVERTIDO! ",
         "5312xx/5317xx/5322xx/5327xx"},
    };
    // The balance by court code shows its entities' lines under the
    // client's own entity.
    const QString ug = m_escopo.tipo == 0 && m_escopo.codigoAudesp
                           ? QString::number(m_escopo.empresaCliente)
                           : QStringLiteral("A.UG");
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    for (const Detalhe& d : detalhes) {
        const bool orcamento = QLatin1String(d.tipo) == u"(27)";
        const QString colunas =
            orcamento ? QStringLiteral("A.UO, A.UE, A.CDFUNCAO, A.CDSUBFUNCAO, A.CDPROGRAMA, "
                                       "A.CDPROJATIV, A.CDCATEC, A.FONGRUPO, A.VINGRUPO, "
                                       "A.VINCODIGO")
                      : QStringLiteral("A.UO, A.UE, A.DATA_XML, A.NDOC, A.ANO_DOC");
        QStringList prefixos;
        std::vector<Value> params{Value(QStringLiteral("%") + QLatin1String(d.tipo) + u'%')};
        for (const char* c : d.contas) {
            prefixos << QStringLiteral("A.BALCO STARTING WITH ?");
            params.emplace_back(QString::fromLatin1(c));
        }
        QString sql = QStringLiteral("SELECT A.BALCO, ") + ug + QStringLiteral(", ") + colunas +
                      QStringLiteral(", SUM(COALESCE(A.DEBIT, 0) - COALESCE(A.CREDI, 0))"
                                     " FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO"
                                     " WHERE P.ESPECIFIC LIKE ? AND (") +
                      prefixos.join(QStringLiteral(" OR ")) + u')';
        if (m == 0) {
            sql += QStringLiteral(" AND A.IE = 1");
        } else {
            sql += QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) <= ? AND A.IE < 30");
            params.emplace_back(static_cast<std::int64_t>(m));
        }
        sql += filtroDoBalancete(params);
        sql += QStringLiteral(" GROUP BY 1, 2, ") + colunas + QStringLiteral(" ORDER BY 1, 2");
        db::ResultSet rs = tr.query(sql, params);
        QStringList linhas;
        const auto texto = [&](int i) { return rs.value(i).toString().trimmed(); };
        while (rs.next()) {
            const int ultima = orcamento ? 12 : 7;
            const Currency saldo = rs.value(ultima).toCurrency();
            if (d.positivo ? !(saldo > Currency()) : !(saldo < Currency()))
                continue;
            QString l = QStringLiteral("->CONTA: ") + texto(0) + QStringLiteral("; UG: ") +
                        texto(1) + QStringLiteral("; UO: ") + texto(2) + QStringLiteral("; UE: ") +
                        texto(3);
            if (orcamento) {
                l += QStringLiteral("; FUNÇÃO: ") + texto(4) + QStringLiteral("; SUBFUNÇÃO: ") +
                     texto(5) + QStringLiteral("; PROGRAMA: ") + texto(6) +
                     QStringLiteral("; PROJATIV: ") + texto(7) + QStringLiteral("; CATEC: ") +
                     texto(8) + QStringLiteral("; FONGRUPO: ") + texto(9) +
                     QStringLiteral("; VINGRUPO: ") + texto(10) + u'.' + texto(11);
            } else {
                const QDate data = rs.value(4).toDate();
                l += (QLatin1String(d.tipo) == u"(14)" ? QStringLiteral("; VENCIMENTO: ")
                                                       : QStringLiteral("; DATA INSCR.: ")) +
                     (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString()) +
                     QStringLiteral("; EMP: ") + texto(5) + u'/' + texto(6);
            }
            linhas << l + QStringLiteral(" COM SALDO FINAL:") + valor(saldo);
        }
        bloco(QString::fromUtf8(d.cabecalho),
              kSolucaoRestosDiario.arg(QString::fromUtf8(d.solucao)), linhas);
    }
    tr.commit();
}

void TValidaBalancete::restosPorEmpenho()
{
    const int m = m_escopo.mes;
    if (m_escopo.uf != u"SP" || m > 1 || !m_erroSaldoRestos)
        return;
    const int ano = m_escopo.exercicio;
    const QDate data(ano, 1, 1);
    const QString dataTexto = data.toString(QStringLiteral("dd.MM.yyyy"));
    struct Familia
    {
        const char* rproc; // the allocations' RPROC, nullptr: any
        std::vector<const char*> contas;
        std::vector<const char*> contasDoDiario; // the reverse list's accounts
        bool debitoMenosCredito;
        const char* cabecalho1;
        const char* cabecalho2;
        const char* linha1;
        const char* linha2;
    };
    const Familia familias[] = {
        {"S",
         {"6321"},
         {"6321"},
         false,
         "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM ",
         "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*",
         "->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:",
         "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": %1 NO \"CONTAS\"-> PROC: %2"},
        {ano <= 2009 ? nullptr : "N",
         {"6311", "6312", "6313"},
         {"6311", "6312", "6313", "6317"},
         false,
         "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR NÃO PROCESSADO EM ",
         "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA "
         "63110000/63120000/63130000/63170000!*",
         "->CONTA \"63110000\"-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:",
         "  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": %1 NO \"CONTAS\"-> NÃO PROC: %2"},
        {nullptr,
         {"5312", "5317", "5322", "5327"},
         {"5312", "5317", "5322", "5327"},
         true,
         "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR TOTAL EM ",
         "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*",
         "->RESTOS A PAGAR EMPENHO:",
         "  SALDO A PAGAR NO \"DIARIO\": %1 NO \"CONTAS\"-> : %2"},
    };
    using Empenho = std::pair<qint64, QString>; // number, year
    // The journal's number of a commitment: NDOC whole, or its first six
    // characters for the installation that numbers them so.
    const auto numero = [&](const QString& ndoc) -> std::optional<qint64> {
        bool ok = false;
        const QString t = m_escopo.ndocSeisCaracteres ? ndoc.trimmed().left(6) : ndoc.trimmed();
        const qint64 n = t.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    try {
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        for (const Familia& f : familias) {
            // The commitments of the budget module.
            QString sql = QStringLiteral(
                "SELECT D.NEMPG, D.ANO_RESTO, SUM(COALESCE(D.VADEM, 0)) FROM DESPES D"
                " JOIN DESDIS A ON A.FICHA = D.FICHA WHERE D.FICHA > 0"
                " AND A.BALCO STARTING WITH '3211' AND D.DATAE <= ?");
            // Sums by commitment of a statement whose first columns are the
            // number and the year, with the scope on the entity's column.
            const auto porEmpenho = [&](QString sql, std::vector<Value> params,
                                        const QString& coluna) {
                if (m_escopo.tipo == 0) {
                    sql += EMPRESA_MESMO_COD_AUDESP(coluna, params);
                } else {
                    sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" <> 0");
                }
                std::map<Empenho, Currency> somas;
                db::ResultSet rs = tr.query(sql + QStringLiteral(" GROUP BY 1, 2"), params);
                while (rs.next())
                    if (const auto n = numero(rs.value(0).toString()))
                        somas[{*n, rs.value(1).toString().trimmed()}] += rs.value(2).toCurrency();
                return somas;
            };
            std::vector<Value> params{Value(data)};
            if (f.rproc) {
                sql += QStringLiteral(" AND A.RPROC = ?");
                params.emplace_back(QString::fromLatin1(f.rproc));
            }
            const std::map<Empenho, Currency> contas =
                porEmpenho(sql, params, QStringLiteral("A.EMPRESA"));

            // The journal's balance of each commitment in the family's accounts.
            const auto diario = [&](const std::vector<const char*>& prefixos) {
                QStringList condicoes;
                std::vector<Value> p{Value(data)};
                for (const char* c : prefixos) {
                    condicoes << QStringLiteral("A.BALCO STARTING WITH ?");
                    p.emplace_back(QString::fromLatin1(c));
                }
                const QString saldo =
                    f.debitoMenosCredito
                        ? QStringLiteral("COALESCE(A.DEBIT, 0) - COALESCE(A.CREDI, 0)")
                        : QStringLiteral("COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0)");
                return porEmpenho(QStringLiteral("SELECT A.NDOC, A.ANO_DOC, SUM(") + saldo +
                                      QStringLiteral(") FROM CONDIA_TCE A WHERE A.DATAE <= ? "
                                                     "AND (") +
                                      condicoes.join(QStringLiteral(" OR ")) + u')',
                                  p, QStringLiteral("A.UG"));
            };
            const std::map<Empenho, Currency> noDiario = diario(f.contas);
            const auto saldoDe = [](const std::map<Empenho, Currency>& mapa, const Empenho& e) {
                const auto i = mapa.find(e);
                return i == mapa.end() ? Currency() : i->second;
            };
            std::vector<std::pair<Empenho, std::pair<Currency, Currency>>> diferentes;
            for (const auto& [e, valor] : contas) {
                const Currency j = saldoDe(noDiario, e);
                if (duasCasas(j) != duasCasas(valor))
                    diferentes.push_back({e, {j, valor}});
            }
            if (ano >= 2010) {
                for (const auto& [e, j] : diario(f.contasDoDiario)) {
                    const Currency c = saldoDe(contas, e);
                    const bool listado = std::any_of(diferentes.begin(), diferentes.end(),
                                                     [&](const auto& d) { return d.first == e; });
                    if (!listado && duasCasas(j) != duasCasas(c))
                        diferentes.push_back({e, {j, c}});
                }
            }
            if (diferentes.empty())
                continue;
            m_indicacao = true;
            linha(QString::fromUtf8(f.cabecalho1) + dataTexto);
            linha(QString::fromUtf8(f.cabecalho2));
            for (const auto& [e, par] : diferentes) {
                linha(QString::fromUtf8(f.linha1) + QString::number(e.first) + u'/' + e.second);
                linha(QString::fromUtf8(f.linha2).arg(valor(par.first), valor(par.second)));
            }
        }
        tr.commit();
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("O seguinte erro ocorreu:") + u'\n' + QString::fromUtf8(e.what()),
                 TipoMensagem::Erro);
    }
}

void TValidaBalancete::saldosInvertidos()
{
    const auto invertido = [](const SaldoConta& s, Currency saldo) {
        return (s.natureza == u"C" && saldo > Currency()) ||
               (s.natureza == u"D" && saldo < Currency());
    };
    const auto conta = [&](const SaldoConta& s, bool dicasAntes) {
        linha(linhaConta(s));
        if (s.balco.startsWith(QLatin1String("8211")))
            linha(
                QStringLiteral("Poderá ficar negativa indicando que o disponível atual nas contas "
                               "de banco(111 e 114(F)) é insuficiente para honrar compromissos "
                               "com o total empenhado orçamentário,extra e restos a pagar."));
        const QStringList dicas =
            VERIFICA_RECONHECIMENTOS(s.balco, s.titco, m_escopo.exercicio, m_escopo.mcasp);
        if (dicasAntes)
            m_memo << dicas;
        linha(kHifens74);
        if (!dicasAntes)
            m_memo << dicas;
    };
    const auto bloco = [&](const QString& cabecalho, const std::vector<const SaldoConta*>& contas,
                           bool dicasAntes) {
        if (contas.empty())
            return;
        m_indicacao = true;
        linha(QString());
        linha(QString());
        linha(cabecalho);
        linha(QStringLiteral("->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM "
                             "RELAÇÃO A SUA NATUREZA! "));
        linha(kAsteriscos72);
        for (const SaldoConta* s : contas)
            conta(*s, dicasAntes);
        linha(kSolucaoRazao);
        linha(QStringLiteral(" "));
    };
    std::vector<const SaldoConta*> podem, naoPodem;
    for (const SaldoConta& s : saldos(m_escopo.mes)) {
        if (s.tipo != u"A")
            continue;
        if (s.inverteSaldo.isEmpty() || s.inverteSaldo == u"S") {
            if (invertido(s, s.saldoFinal))
                podem.push_back(&s);
        } else if (s.inverteSaldo == u"N" && invertido(s, duasCasas(s.saldoFinal))) {
            naoPodem.push_back(&s);
        }
    }
    bloco(
        QStringLiteral("************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************"),
        podem, false);
    if (!naoPodem.empty())
        m_inconsistencia = true;
    bloco(QStringLiteral("************ VALIDAÇÃO: 47.4.1 - CONTAS IMPEDIDAS DE INVERTER SALDO "
                         "(IMPEDITIVO) ****************************"),
          naoPodem, true);
}

void TValidaBalancete::alertaAdiantamentos()
{
    if (!m_escopo.mcasp || m_escopo.mes < 12)
        return;
    std::vector<const SaldoConta*> contas;
    for (const SaldoConta& s : saldos(m_escopo.mes))
        if (s.tipo == u"A" && s.balco.startsWith(QLatin1String("89431")))
            contas.push_back(&s);
    if (contas.empty() || contas.front()->saldoFinal.isZero())
        return;
    m_indicacao = true;
    linha(QString());
    linha(QString());
    linha(
        QStringLiteral("************ ALERTA DO KOVA ********************************************"));
    linha(QStringLiteral("*ALERTA: A CONTA 8.9.4.3.1.00.00 DE ADIANTAMENTOS CONCEDIDOS DEVERIA "
                         "ESTAR COM SEU SALDO ZERADO NO FINAL DO EXERCÍCIO!"));
    linha(kAsteriscos72);
    for (const SaldoConta* s : contas) {
        linha(linhaConta(*s));
        linha(kHifens74);
    }
    linha(QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - PRESTAÇÃO DE CONTAS -> "));
    linha(QStringLiteral("         1a RELAÇÃO DE ADIANTAMENTOS -> E VERIFIQUE OS VALORES PENDENTES "
                         "DE PRESTAÇÃO DE CONTAS!"));
    linha(QStringLiteral("         EM SEGUIDA ENTRE NO MENU PRESTAÇÃO DE CONTAS, E FAÇA AS DEVIDAS "
                         "PRESTAÇÕES!"));
    linha(
        QStringLiteral("         CASO JÁ TENHA FEITO AS PRESTAÇÕES E PRECISE AJUSTAR ALGUM VALOR, "
                       "FAÇA ATRAVÉS"));
    linha(QStringLiteral(
        "         DOS LANÇAMENTOS INDEPENDENTES DA EXECUÇÃO NO EVENTO \"ADIANTAMENTO "
        "- VALORES UTILIZADOS - AJUSTE MANUAL\"!"));
    linha(QStringLiteral(" "));
}

void TValidaBalancete::identidadesPcasp()
{
    Currency mesA, finalA, mesB, finalB;
    for (const SaldoConta& s : saldos(m_escopo.mes)) {
        if (s.tipo != u"A" || s.grupo != u"P")
            continue;
        if (comeca(s.balco, {"1", "3"})) {
            mesA += s.credito - s.debito;
            finalA += s.saldoFinal;
        } else if (comeca(s.balco, {"2", "4"})) {
            mesB += s.debito - s.credito;
            finalB -= s.saldoFinal;
        }
    }
    if (duasCasas(mesA) != duasCasas(mesB) || duasCasas(finalA) != duasCasas(finalB)) {
        m_inconsistencia = true;
        linha(QString());
        linha(QString());
        linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                             "SALDOS) ****************************"));
        linha(QStringLiteral("->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS "
                             "DIFERENTES ENTRE CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! "));
        linha(QStringLiteral("SALDO DO MÊS"));
        linha(QStringLiteral("1XXX + 3XXX =") + valorPcasp(mesA));
        linha(QStringLiteral("2XXX + 4XXX =") + valorPcasp(mesB));
        linha(kAsteriscos72);
        linha(QStringLiteral("SALDO DO FINAL"));
        linha(QStringLiteral("1XXX + 3XXX =") + valorPcasp(finalA));
        linha(QStringLiteral("2XXX + 4XXX =") + valorPcasp(finalB));
        linha(kHifens74);
        linha(QStringLiteral(" "));
    }
    const Par pares[] = {
        {"510000000", "610000000"}, {"520000000", "620000000"}, {"521000000", "621000000"},
        {"522000000", "622000000"}, {"530000000", "630000000"}, {"531000000", "631000000"},
        {"532000000", "632000000"}, {"710000000", "810000000"}, {"720000000", "820000000"}};
    for (const Par& p : pares)
        VALIDA_SALDOS_IGUAIS(lista({p.a, p.b}),
                             QStringLiteral("ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS FINAIS DAS "
                                            "CONTAS ") +
                                 completa(QString::fromLatin1(p.a)) + QStringLiteral("=") +
                                 completa(QString::fromLatin1(p.b)));
}

namespace {

// One comparison of the journal's balance with the budget module's figure:
// its lines around the two amounts.
struct Conferencia
{
    QString cabecalho;
    QString descricao;
    QString diario; // up to the journal's amount
    QString contas; // up to the budget module's amount
    QString obs;
    Currency j;    // the journal's side
    Currency c;    // the budget module's side
    bool absoluto; // the journal's amount printed and compared unsigned
};

} // namespace

void TValidaBalancete::confereDiarioContas()
{
    const int m = m_escopo.mes;
    if (m_escopo.tipo != 0 || m < 0 || m > 12)
        return;
    const int ano = m_escopo.exercicio;
    const QDate data = m == 0 ? QDate(ano, 1, 1) : QDate(ano, m, 1).addMonths(1).addDays(-1);
    const QString dataTexto = data.toString(QStringLiteral("dd.MM.yyyy"));
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));

    // The final balances of the month's analytic accounts with those prefixes,
    // with the sign turned.
    const auto diario = [&](std::initializer_list<const char*> prefixos) {
        Currency soma;
        for (const SaldoConta& s : saldos(m))
            if (s.tipo == u"A" && comeca(s.balco, prefixos))
                soma += s.saldoFinal;
        return -soma;
    };
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    const auto contas = [&](const QString& sql) {
        std::vector<Value> params{Value(data)};
        const QString comEntidade =
            sql + EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.EMPRESA"), params);
        db::ResultSet rs = tr.query(comEntidade, params);
        return rs.next() ? rs.value(0).toCurrency() : Currency();
    };
    const QString apagar = QStringLiteral(
        "SELECT SUM(R.APAGAR) FROM CALCULA_APAGAR(?) R JOIN DESDIS A ON A.FICHA = R.FICHA WHERE ");
    const QString empenhos =
        QStringLiteral(" JOIN DESPES D ON D.PKEMP = X.PKEMP JOIN DESDIS A ON A.FICHA = D.FICHA"
                       " WHERE A.EXTRA = 'N' AND ");

    std::vector<Conferencia> conferencias;
    conferencias.push_back(
        {QStringLiteral("************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL "
                        "******************"),
         QStringLiteral(
             "-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS "
             "AO SALDO APAGAR DOS RESTOS A PAGAR PROCESSADOS DOS EMPENHOS DO MÓDULO "
             "CONTAS"),
         QStringLiteral("-> SALDO FINAL NO MÊS ") + mm +
             QStringLiteral(" DE RP PROCESSADO DIÁRIO => "),
         QStringLiteral("-> SALDO FINAL EM ") + dataTexto +
             QStringLiteral(" DE RP PROCESSADO CONTAS => "),
         QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar em ") + dataTexto +
             QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
             completa(QStringLiteral("632000000")) + QStringLiteral(" do balancete do Mês ") + mm,
         diario({"63210000", "632700"}), contas(apagar + QStringLiteral("A.RPROC = 'S'")), false});

    Currency naoProcessado = diario({"631100", "631200", "631300", "631700"});
    if (m == 12) {
        // The year's zeroing of unprocessed restos a pagar does not count.
        std::vector<Value> params{Value(data)};
        const QString sql =
            QStringLiteral(
                "SELECT SUM(COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0)) FROM CONDIA_TCE A"
                " WHERE A.BALCO STARTING WITH '631300' AND A.EVENTO = 'ZERA195'"
                " AND A.IE = 13 AND A.DATAE <= ?") +
            EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), params);
        db::ResultSet rs = tr.query(sql, params);
        if (rs.next())
            naoProcessado -= rs.value(0).toCurrency();
    }
    QString contasNaoProcessadas = completa(QStringLiteral("63110000")) + u'/';
    if (ano >= 2014)
        contasNaoProcessadas += completa(QStringLiteral("63120000 ")) + u'/';
    contasNaoProcessadas +=
        completa(QStringLiteral("63130000 ")) + u'/' + completa(QStringLiteral("63170000 "));
    conferencias.push_back(
        {QStringLiteral("************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL "
                        "******************"),
         QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER "
                        "IGUAIS AO SALDO DOS RESTOS A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO "
                        "CONTAS"),
         QStringLiteral("-> SALDO FINAL  NO MÊS ") + mm +
             QStringLiteral(" DE RP NÃO PROCESSADO DIÁRIO => "),
         QStringLiteral("-> SALDO FINAL EM ") + dataTexto +
             QStringLiteral(" DE RP NÃO PROCESSADO CONTAS => "),
         QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não "
                        "processado em ") +
             dataTexto +
             QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
             contasNaoProcessadas + QStringLiteral("do balancete do ") + mm,
         naoProcessado,
         contas(apagar + QStringLiteral("(A.RPROC IS NULL OR A.RPROC = 'N')"
                                        " AND A.BALCO STARTING WITH '3211'")),
         false});

    conferencias.push_back(
        {QStringLiteral(
             "************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************"),
         QStringLiteral("-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO "
                        "MONTANTE ARRECADADO DE RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS"),
         QStringLiteral("-> SALDO FINAL NO MÊS ") + mm +
             QStringLiteral(" DE RECEITAS NO DIÁRIO => "),
         QStringLiteral("-> SALDO FINAL EM ") + dataTexto +
             QStringLiteral(" DE RECEITAS ARRECADAS NO CONTAS => "),
         QStringLiteral("OBS: Tire o Balancete da Receita em ") + dataTexto +
             QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
             completa(QStringLiteral("62120000")) +
             QStringLiteral(" do balancete de verificação do díario no Mês ") + mm,
         diario({"6212", "6213"}),
         contas(QStringLiteral("SELECT SUM(X.VAREC) FROM RECEIT X JOIN RECDIS A ON A.FICHA = "
                               "X.FICHA WHERE A.EXTRA = 'N' AND X.DTLAN <= ?")),
         true});

    if (m_escopo.mcasp) {
        const bool novo = ano > 2014;
        conferencias.push_back(
            {QStringLiteral("************* LIQUIDAÇÕES -> ERRO NO SALDO FINAL ******************"),
             QStringLiteral("-> O SALDO FINAL DAS LIQUIDAÇÕES DO DIÁRIO DEVEM SER IGUAIS AO "
                            "MONTANTE DE LIQUIDAÇÕES ATÉ O PERIODO DO MÓDULO CONTAS"),
             QStringLiteral("-> SALDO FINAL NO MÊS ") + mm +
                 QStringLiteral(" DE LIQUIDAÇÕES NO DIÁRIO => "),
             QStringLiteral("-> SALDO FINAL EM ") + dataTexto +
                 QStringLiteral(" DE LIQUIDAÇÕES NO CONTAS => "),
             QStringLiteral("OBS: Tire o Balancete da Despesa em ") + dataTexto +
                 (novo ? QStringLiteral(" no módulo contas e confronte o valor liquidado com o "
                                        "saldo final das contas 622920103 e 622920104 do "
                                        "balancete de verificação do díario no Mês ")
                       : QStringLiteral(" no módulo contas e confronte o valor liquidado com o "
                                        "saldo final da conta 622910300 do balancete de "
                                        "verificação do díario no Mês ")) +
                 mm,
             novo ? diario({"622920103", "622920104"}) : diario({"622910300"}),
             contas(QStringLiteral("SELECT SUM(X.VADEM) FROM VIEWLIQ X") + empenhos +
                    QStringLiteral("X.DATAE <= ?")),
             true});
        conferencias.push_back(
            {QStringLiteral("************* PAGAMENTOS ORÇAMENTÁRIOS -> ERRO NO SALDO FINAL "
                            "******************"),
             QStringLiteral("-> O SALDO FINAL DOS PAGAMENTOS ORÇAMENTÁRIOS DO DIÁRIO DEVEM SER "
                            "IGUAIS AO MONTANTE DE PAGAMENTOS ORÇAMENTÁRIOS ATÉ O PERIODO DO "
                            "MÓDULO CONTAS"),
             QStringLiteral("-> SALDO FINAL NO MÊS ") + mm +
                 QStringLiteral(" DE PAGAMENTOS NO DIÁRIO => "),
             QStringLiteral("-> SALDO FINAL EM ") + dataTexto +
                 QStringLiteral(" DE PAGAMENTOS NO CONTAS => "),
             QStringLiteral("OBS: Tire o Balancete da Despesa em ") + dataTexto +
                 QStringLiteral(" no módulo contas e confronte o valor PAGO ORÇAMENTÁRIO com o "
                                "saldo final da conta 891120000 do balancete de verificação do "
                                "díario no Mês ") +
                 mm,
             diario({"8911200", "8911900"}),
             contas(QStringLiteral("SELECT SUM(X.VAPAG) FROM VIEWVAPAG X") + empenhos +
                    QStringLiteral("X.DTPAG <= ?")),
             true});
    }
    tr.commit();

    for (std::size_t i = 0; i < conferencias.size(); ++i) {
        const Conferencia& k = conferencias[i];
        if (duasCasas(k.j).abs() == duasCasas(k.c).abs())
            continue;
        m_inconsistencia = true;
        if (i < 2)
            m_erroSaldoRestos = true;
        const Currency j = k.absoluto ? duasCasas(k.j).abs() : k.j;
        linha(k.cabecalho);
        linha(k.descricao);
        linha(k.diario + valor(j));
        linha(k.contas + valor(k.c));
        linha(QStringLiteral("-> DIFERENÇA = ") +
              valor(k.absoluto ? (j - k.c.abs()).abs() : (k.j - k.c).abs()));
        linha(k.obs);
        linha(QStringLiteral(" "));
    }
}

void TValidaBalancete::passivoContraObrigacoes()
{
    const int m = m_escopo.mes;
    if (m > 12)
        return;
    const bool mt0 = m_escopo.uf == u"MT" && m == 0;
    Currency passivo, obrigacoes;
    for (const SaldoConta& s : saldos(m)) {
        if (s.tipo != u"A")
            continue;
        const auto f = s.finalPorIndicador.find(QStringLiteral("F"));
        const Currency finalF = f == s.finalPorIndicador.end() ? Currency() : f->second;
        if (comeca(s.balco, {"2", "1135"}) && !(mt0 && s.balco == u"21891029500"))
            passivo += finalF;
        if (comeca(s.balco, {"2188"}))
            obrigacoes += finalF;
        if (comeca(s.balco, {"6221302", "6221303", "63120", "63172", "63130", "63210", "63270"}))
            obrigacoes += s.saldoFinal;
    }
    if (m_escopo.exercicio <= 2013) {
        // Up to 2013 the 'F' liabilities' postings of the precatório payments
        // to the court count as liabilities still.
        QString sql =
            QStringLiteral("SELECT SUM(COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0))"
                           " FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO"
                           " WHERE A.BALCO STARTING WITH '2' AND NOT A.BALCO STARTING WITH '2188'"
                           " AND COALESCE(NULLIF(TRIM(A.ISF), ''), P.IDENTIFICADOR_SUP_FINAN) = 'F'"
                           " AND A.IE = 10 AND A.EVENTO IN ('3.R.099', '3.R.0991', '3.R.0992')"
                           " AND A.DATAE <= ?");
        const int ano = m_escopo.exercicio;
        const QDate fim = m == 0 ? QDate(ano, 1, 1) : QDate(ano, m, 1).addMonths(1).addDays(-1);
        std::vector<Value> params{Value(fim)};
        if (m_escopo.tipo == 0)
            sql += EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), params);
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs = tr.query(sql, params);
        if (rs.next())
            passivo += rs.value(0).toCurrency();
        tr.commit();
    }
    if (duasCasas(passivo) == duasCasas(obrigacoes))
        return;
    m_inconsistencia = true;
    linha(QString());
    linha(QString());
    linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                         "SALDOS(LIQUIDAÇÃO X OBRIGAÇÃO ) ****************************"));
    linha(QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
                         "FINANCEIRO\"=\"F\" DEVEM POSSUIR SEUS SALDOS IGUAIS AS "
                         "CONTAS(6221302+6221303+6312000+63130+63210+2188XXX(\"F\"))! "));
    linha(QStringLiteral("SALDO DO MÊS"));
    linha(QStringLiteral("2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  ") +
          valorPcasp(passivo));
    linha(QStringLiteral("6221302+6221303+6312000+63130+63210+2188XXX(\"F\") =") +
          valorPcasp(obrigacoes));
    linha(QStringLiteral("DIFERENÇA = ") + valorPcasp(obrigacoes - passivo));
    linha(kAsteriscos72);
    linha(QStringLiteral(" "));

    // The month's commitments that break it.
    QString sql = QStringLiteral(
        "SELECT A.UG, A.DATAE, A.NDOC, A.ANO_DOC, SUM(CASE"
        " WHEN A.BALCO STARTING WITH '6221302' OR A.BALCO STARTING WITH '6221303'"
        " OR A.BALCO STARTING WITH '6312' OR A.BALCO STARTING WITH '63130'"
        " OR A.BALCO STARTING WITH '63210' THEN COALESCE(A.DEBIT, 0) - COALESCE(A.CREDI, 0)"
        " WHEN (A.BALCO STARTING WITH '2' OR A.BALCO STARTING WITH '1135')"
        " AND NOT A.BALCO STARTING WITH '2188'"
        " AND COALESCE(NULLIF(TRIM(A.ISF), ''), P.IDENTIFICADOR_SUP_FINAN) = 'F'"
        " THEN COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0) ELSE 0 END) AS DIFERENCA"
        " FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO"
        " WHERE A.IE = 4 AND A.DATAE >= ? AND A.DATAE <= ?");
    const int mesCalendario = std::max(m, 1);
    const QDate inicio(m_escopo.exercicio, mesCalendario, 1);
    std::vector<Value> params{Value(inicio), Value(inicio.addMonths(1).addDays(-1))};
    if (m_escopo.tipo == 0)
        sql += EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), params);
    sql +=
        QStringLiteral(" GROUP BY A.UG, A.DATAE, A.NDOC, A.ANO_DOC ORDER BY A.UG, A.DATAE, A.NDOC");
    QStringList empenhos;
    {
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs = tr.query(sql, params);
        while (rs.next()) {
            const Currency diferenca = rs.value(4).toCurrency();
            if (duasCasas(diferenca).isZero())
                continue;
            empenhos << QStringLiteral("UG:") + rs.value(0).toString() +
                            QStringLiteral(" EMPENHO:") + rs.value(2).toString() +
                            QStringLiteral("/") + rs.value(3).toString() +
                            QStringLiteral(" DATA:") +
                            rs.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" DIFERENÇA:") + valorPcasp(diferenca);
        }
        tr.commit();
    }
    if (empenhos.isEmpty())
        return;
    linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                         "OBRIGAÇÃO NA LIQUIDAÇÃO) ****************************"));
    linha(
        QStringLiteral("OS EMPENHOS ABAIXO LISTADOS ESTÃO LIQUIDADOS OU EM LIQUIDAÇÃO E NÃO ESTÃO "
                       "GERANDO A OBRIGAÇÃO FINANCEIRA NAS CONTAS DO PASSIVO GRUPO 2XXXX "));
    linha(QStringLiteral("->CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"="
                         "\"F\" DEDUZIDOS OS DEPÓSITOS AO TJ(1135xxxx) DEVEM POSSUIR SEUS SALDOS "
                         "IGUAIS AS CONTAS(6221302+6221303+6312000+63130+63210+2188XXX(\"F\"))! "));
    m_memo << empenhos;
    linha(kAsteriscos72);
}

void TValidaBalancete::disponibilidadeDeRecursos()
{
    const int m = m_escopo.mes;
    if (m > 12)
        return;
    const bool mt = m_escopo.uf == u"MT";
    Currency recursos, disponibilidade;
    for (const SaldoConta& s : saldos(m)) {
        if (s.tipo != u"A")
            continue;
        const auto f = s.finalPorIndicador.find(QStringLiteral("F"));
        if (comeca(s.balco, {"1", "2"}) && f != s.finalPorIndicador.end() &&
            !(mt && m == 0 && s.balco == u"21891029500"))
            recursos += f->second;
        if (mt ? comeca(s.balco, {"6221301", "6311"})
               : comeca(s.balco, {"6221301", "631100", "631710"}))
            recursos += s.saldoFinal;
        if (s.balco.startsWith(QLatin1String("82111")))
            disponibilidade -= s.saldoFinal;
    }
    if (duasCasas(recursos) == duasCasas(disponibilidade))
        return;
    m_inconsistencia = true;
    linha(QString());
    linha(QString());
    linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                         "SALDOS) ****************************"));
    linha(QStringLiteral("->OS SALDOS DAS CONTAS DO ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX "
                         "\"F\") E 6221301 E 63110000 E 63170000) DEVEM POSSUIR SEUS SALDOS IGUAIS "
                         "AS CONTAS(821110000)! "));
    linha(QStringLiteral("SALDO FINAL"));
    linha(
        QStringLiteral("ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E 63110000 "
                       " =  ") +
        valorPcasp(recursos));
    linha(QStringLiteral("821110000 - Disponibilidade por destinação de recurso =") +
          valorPcasp(disponibilidade));
    linha(QStringLiteral("DIFERENÇA = ") + valorPcasp(disponibilidade - recursos));
    linha(kAsteriscos72);
    linha(QStringLiteral(" "));
}

void TValidaBalancete::caixaContraDisponibilidade()
{
    const int m = m_escopo.mes;
    const int ano = m_escopo.exercicio;
    QString sql =
        QStringLiteral("SELECT SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)) FROM ORDCAI O"
                       " JOIN DESCON A ON A.CONTA = O.CONTA WHERE O.DTLAN >= ? AND O.DTLAN <= ?");
    std::vector<Value> params{Value(QDate(ano, 1, 1))};
    if (m == 0)
        params.emplace_back(QDate(ano, 1, 1));
    else if (m <= 12)
        params.emplace_back(QDate(ano, m, 1).addMonths(1).addDays(-1));
    else
        params.emplace_back(QDate(ano, 12, 31));
    if (m_escopo.tipo == 0)
        sql += EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.EMPRESA"), params);
    Currency caixa;
    {
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs = tr.query(sql, params);
        if (rs.next())
            caixa = duasCasas(rs.value(0).toCurrency());
        tr.commit();
    }
    Currency diario;
    for (const SaldoConta& s : saldos(m == 14 ? 13 : m)) {
        if (s.tipo != u"A" || s.identificador != u"F")
            continue;
        if (comeca(s.balco, {"111", "114"}) || s.especific.contains(u"DOMICILIO"))
            diario += s.saldoFinal;
    }
    diario = duasCasas(diario);
    if ((caixa - diario).isZero())
        return;
    m_indicacao = true;
    linha(QString());
    linha(QString());
    linha(QStringLiteral(
        "************ ALERTA DO KOVA *************************************************"));
    linha(QStringLiteral("A CONTA 111000000 + 114000000 \"CAIXA E EQUIVALENTES DE CAIXA\" E "
                         "\"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*"));
    linha(QString(77, u'*'));
    linha(QStringLiteral(
        "        AS CONTAS 111000000 + 114000000 \"CAIXA E EQUIVALENTES DE CAIXA\" E "
        "\"APLICAÇÕES\" DEVERIAM ESTAR COM SEU SALDO "));
    linha(QStringLiteral("        IGUAL A DISPONIBILIDADE DO MÓDULO CONTAS!"));
    linha(QStringLiteral("        DISPONIVEL NO CONTAS=") + valor(caixa));
    linha(QStringLiteral("        DISPONIVEL NO DIÁRIO=") + valor(diario));
    linha(QStringLiteral("        DIFERENÇA = ") + valor(caixa - diario));
    linha(QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - CONTA CORRENTE - DISPONIBILIDADE "
                         "FINANCEIRA -> "));
    linha(QStringLiteral("         E COMPARE COM O SALDO DAS CONTAS 111000000 E 114000000 DO "
                         "BALANCETE DE CONFERERENCIA!"));
}

void TValidaBalancete::movimentosDeEncerramento()
{
    if (m_escopo.mes != 14)
        return;
    std::vector<const SaldoConta*> contas;
    for (const SaldoConta& s : saldos(14))
        if (s.tipo == u"A" &&
            comecaCom(s.balco, std::begin(kEncerramentoSemMovimento),
                      std::end(kEncerramentoSemMovimento)) &&
            (!duasCasas(s.credito).isZero() || !duasCasas(s.debito).isZero()))
            contas.push_back(&s);
    if (contas.empty())
        return;
    m_indicacao = true;
    linha(QString());
    linha(QString());
    linha(
        QStringLiteral("************ VALIDAÇÃO: 9.5.35 (IMPEDITIVO) ****************************"));
    linha(QStringLiteral("*ALERTA: AS SEGUINTES CONTAS DEVEM POSSUIR SEU MOVIMENTO DE DÉBITO E "
                         "CRÉDITO ZERADO NO 14º!*"));
    linha(QString(67, u'*'));
    for (const SaldoConta* s : contas) {
        linha(QStringLiteral("->CONTA \"") + s->balco + QStringLiteral("-") + s->titco +
              QStringLiteral("\" NATUREZA ->") + s->natureza);
        linha(QStringLiteral(" MOV CREDITO:") + valor(s->credito));
        linha(QStringLiteral(" MOV DEBITO :") + valor(s->debito));
        linha(kHifens74);
    }
}

} // namespace velta
