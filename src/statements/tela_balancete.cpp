#include "statements/tela_balancete.h"

#include "data/cad_cli.h"
#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/publicacao_web.h"
#include "data/relatorio.h"
#include "data/report_header.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "platform/report/data_source.h"
#include "platform/report/format.h"
#include "platform/report/report.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "statements/balancete_piaui.h"
#include "statements/valida_balancete.h"

#include <algorithm>
#include <map>
#include <memory>
#include <QScopeGuard>
#include <tuple>

namespace velta {

namespace {

const QString kMascaraDinheiro = QStringLiteral("#,0.00;(#,0.00)");

const QString kRecalculoDesabilitado = QStringLiteral(
    "O botão recalcular será desabilitado, pois, os valores serão calculados sobre a "
    "importação do balancete individual de cada entidade!!!");

Currency moeda(const Value& v)
{
    return Currency::fromDouble(v.toDouble());
}

std::int64_t inteiro(int v)
{
    return static_cast<std::int64_t>(v);
}

// The columns every view reads, the stored row joined with the chart.
const QString kColunasVisao = QStringLiteral(
    "SELECT A.MES, A.UG, A.BALCO, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO_FINAL, P.TITCO,"
    " P.GRUPO, P.TIPO, P.D_C, P.ESPECIFIC, A.ISF"
    " FROM CONPLA_TCE_MES A LEFT JOIN CONPLA_TCE P ON P.BALCO = A.BALCO");

LinhaGradeBalancete linhaDaVisao(const db::ResultSet& rs)
{
    LinhaGradeBalancete l;
    l.mes = rs.value(0).toInt();
    l.ug = rs.value(1).toInt();
    l.balco = rs.value(2).toString().trimmed();
    l.saldoInicial = moeda(rs.value(3));
    l.credito = moeda(rs.value(4));
    l.debito = moeda(rs.value(5));
    l.saldoFinal = moeda(rs.value(6));
    l.titco = rs.value(7).toString();
    l.grupo = rs.value(8).toString().trimmed();
    l.tipo = rs.value(9).toString().trimmed();
    l.natureza = rs.value(10).toString().trimmed();
    l.especific = rs.value(11).toString();
    l.isf = rs.value(12).toString().trimmed();
    return l;
}

// The totals of the view: the sums over the analytic accounts.
TotaisBalancete somaAnaliticas(const QList<LinhaGradeBalancete>& linhas)
{
    TotaisBalancete t;
    for (const LinhaGradeBalancete& l : linhas) {
        if (l.tipo != u"A")
            continue;
        t.saldoInicial += l.saldoInicial;
        t.credito += l.credito;
        t.debito += l.debito;
        t.saldoFinal += l.saldoFinal;
    }
    return t;
}

} // namespace

QStringList GruposBalancete()
{
    return {QString(), QStringLiteral("O - Orçamentário"), QStringLiteral("F - Financeiro"),
            QStringLiteral("P - Patrimonial"), QStringLiteral("C - Compensação")};
}

QString MascaraContaTCE()
{
    return QStringLiteral("!9.9.9.99.99.99;0;_");
}

QString LinhaGradeBalancete::cc() const
{
    const QString digitos = SomenteNumeros(especific);
    return especific.trimmed().isEmpty() ? QString() : QStringLiteral("(") + digitos + u')';
}

bool LinhaGradeBalancete::invertido() const
{
    return (tipo == u"A" && natureza == u"C" && saldoFinal > Currency()) ||
           (natureza == u"D" && saldoFinal < Currency());
}

CorCelula CorDaCelula(const LinhaGradeBalancete& linha, const QString& coluna, int registro,
                      bool selecionada)
{
    CorCelula c;
    c.texto = Qt::black;
    c.fundo = registro % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
    if (coluna == u"DEBIT")
        c.fundo = QColor(0xA6, 0xCA, 0xF0); // sky blue
    else if (coluna == u"CREDI")
        c.fundo = QColor(0xC0, 0xDC, 0xC0); // money green
    if (selecionada) {
        c.fundo = QColor(247, 222, 156);
        c.texto = Qt::black;
    }
    if (linha.tipo == u"S") {
        c.negrito = true;
        c.texto = Qt::black;
    } else {
        c.texto = Qt::blue;
    }
    if (linha.invertido()) {
        c.fundo = Qt::red;
        c.texto = Qt::white;
    }
    return c;
}

bool PedidoRazao::marca(const QString& item) const
{
    const QString ie = item.left(2);
    const bool encerramento = ie == u"32" || ie == u"33";
    switch (tipos) {
    case Tipos::Encerramento:
        return encerramento;
    case Tipos::Finalizacao:
        return ie == u"34";
    case Tipos::Normais:
        break;
    }
    return !encerramento && ie != u"34";
}

TdmBalancete::TdmBalancete(Tdm& dm, ITelaBalancete& tela) : m_dm(dm), m_tela(tela) {}

TdmBalancete::Escolha TdmBalancete::escolha() const
{
    return {mes, tipo, entidade, nomeEntidade, CALCULA_MESMO_CODAUDESP, CODAUDESP};
}

void TdmBalancete::aplica(const Escolha& e)
{
    mes = e.mes;
    tipo = e.tipo;
    entidade = e.entidade;
    nomeEntidade = e.nomeEntidade;
    CALCULA_MESMO_CODAUDESP = e.mesmoCodAudesp;
    CODAUDESP = e.codAudesp;
}

TdmBalancete::NaEscolha::NaEscolha(TdmBalancete& modulo, const Escolha& e)
    : m_modulo(modulo), m_daTela(modulo.escolha())
{
    m_modulo.aplica(e);
}

TdmBalancete::NaEscolha::~NaEscolha()
{
    m_modulo.aplica(m_daTela);
}

void TdmBalancete::leCliente()
{
    const QString filtro = filtroCliente();
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(
        QStringLiteral("SELECT FIRST 1 C.MEXER, C.EST, C.EMPRESA, C.TRAVA, C.CGC, C.ADP_TIPOBALANC "
                       "FROM CADCLI C") +
        filtro);
    m_cliente = {};
    if (rs.next()) {
        m_cliente.exercicio = rs.value(0).toString().trimmed().toInt();
        m_cliente.estado = rs.value(1).toString().trimmed().toUpper();
        m_cliente.empresa = rs.value(2).isNull() ? QString() : rs.value(2).toString().trimmed();
        m_cliente.trava = rs.value(3).isNull() ? QDate() : rs.value(3).toDate();
        m_cliente.cnpj = rs.value(4).toString();
        m_cliente.tipoBalanco = rs.value(5).toString().trimmed();
    }
    tr.commit();
    m_clienteLido = true;
}

int TdmBalancete::Exercicio()
{
    if (!m_clienteLido)
        leCliente();
    return m_cliente.exercicio;
}

QString TdmBalancete::Estado()
{
    if (!m_clienteLido)
        leCliente();
    return m_cliente.estado;
}

QString TdmBalancete::EntidadeCliente()
{
    if (!m_clienteLido)
        leCliente();
    return m_cliente.empresa;
}

std::optional<QString> TdmBalancete::NomeEntidade(const QString& numero)
{
    bool ok = false;
    const int empresa = numero.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                                {Value(inteiro(empresa))});
    std::optional<QString> nome;
    if (rs.next())
        nome = rs.value(0).toString().trimmed();
    tr.commit();
    return nome;
}

int TdmBalancete::MesTrava()
{
    leCliente();
    return m_cliente.trava.isValid() ? m_cliente.trava.month() - 1 : -1;
}

TdmBalancete::EstadoTipo TdmBalancete::MudaTipo(int novoTipo)
{
    EstadoTipo e;
    e.tipo = novoTipo;
    const QString uf = Estado();
    if (uf == u"SP") {
        if (novoTipo == 1 || novoTipo == 2) {
            Mensagem(kRecalculoDesabilitado, TipoMensagem::Informacao);
            e.recalcular = false;
        }
    } else if (novoTipo == 1) {
        Mensagem(QStringLiteral("Esse tipo de Balancete não é utilizado para seu estado (") + uf +
                     QStringLiteral(") calcule o balancete isolado ou consolidado!!!"),
                 TipoMensagem::Informacao);
        e.tipo = 2;
    }
    e.painelEntidade = e.tipo == 0;
    e.limpaEntidade = e.tipo != 0;
    tipo = e.tipo;
    if (e.limpaEntidade)
        entidade.clear();
    return e;
}

ClienteAudesp TdmBalancete::clienteAudesp()
{
    if (!m_clienteLido)
        leCliente();
    ClienteAudesp c;
    c.estado = m_cliente.estado;
    c.tipoBalanco = m_cliente.tipoBalanco;
    bool ok = false;
    const int empresa = m_cliente.empresa.toInt(&ok);
    if (ok)
        c.empresa = empresa;
    return c;
}

std::optional<bool> TdmBalancete::RecalculoLiberado()
{
    leCliente();
    if (m_cliente.estado != u"SP" || tipo != 0)
        return std::nullopt;
    if (!RecalculoDaImportacao(m_dm.Conexao, clienteAudesp(), tipo, entidade, mes))
        return true;
    Mensagem(kRecalculoDesabilitado, TipoMensagem::Informacao);
    return false;
}

void TdmBalancete::decideMesmoCodAudesp(bool mensagem)
{
    guardaMesmoCodAudesp(
        DecideMesmoCodAudesp(m_dm.Conexao, clienteAudesp(), tipo, entidade, mensagem));
}

void TdmBalancete::guardaMesmoCodAudesp(const std::optional<MesmoCodAudesp>& decisao)
{
    CALCULA_MESMO_CODAUDESP = decisao.has_value();
    CODAUDESP = decisao ? decisao->codigo : 0;
}

QString TdmBalancete::filtroCliente() const
{
    return m_dm.CadCli ? m_dm.CadCli->FiltraDB(QStringLiteral("C"), QStringLiteral("WHERE"))
                       : QString();
}

QString TdmBalancete::condicaoEntidade(const QString& coluna, std::vector<Value>& params) const
{
    if (CALCULA_MESMO_CODAUDESP) {
        params.emplace_back(inteiro(CODAUDESP));
        return QStringLiteral(" AND") + UgDoCodigoAudesp(coluna);
    }
    params.emplace_back(inteiro(entidade.trimmed().toInt()));
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
}

EscopoValidacao TdmBalancete::escopo()
{
    EscopoValidacao e;
    e.mes = mes;
    e.tipo = tipo;
    e.entidade = entidade;
    e.exercicio = Exercicio();
    e.uf = Estado();
    e.mcasp = m_dm.SistemaMCASP();
    e.tamanhoConta = vTamanhoConta > 0 ? vTamanhoConta : 9;
    // The installation whose journal numbers commitments by six characters
    // is told by its CNPJ: VELTA_CNPJ_NDOC_SEIS or [VELTA] Cnpj_Ndoc_Seis.
    QString cnpj = qEnvironmentVariable("VELTA_CNPJ_NDOC_SEIS");
    if (cnpj.isEmpty())
        cnpj = ini::IniFile(ArquivoIniSuite()).readString(u"VELTA", u"Cnpj_Ndoc_Seis");
    cnpj = SomenteNumeros(cnpj);
    e.ndocSeisCaracteres = !cnpj.isEmpty() && cnpj == SomenteNumeros(m_cliente.cnpj);
    const ClienteAudesp cliente = clienteAudesp();
    e.codigoAudesp = CodigoAudespDasVerificacoes(m_dm.Conexao, cliente, tipo, entidade);
    e.empresaCliente = cliente.empresa.value_or(0);
    return e;
}

void TdmBalancete::leVisao(int codigo)
{
    m_linhas.clear();
    m_legenda.clear();
    m_totais = {};
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::Snapshot, .readOnly = true});
    if (tipo == 0) {
        std::vector<Value> params{Value(inteiro(codigo))};
        const QString sql = kColunasVisao + QStringLiteral(" WHERE A.MES = ?") +
                            condicaoEntidade(QStringLiteral("A.UG"), params) +
                            QStringLiteral(" ORDER BY A.BALCO, A.UG, A.ISF");
        db::ResultSet rs = tr.query(sql, params);
        while (rs.next())
            m_linhas << linhaDaVisao(rs);
    } else {
        // Every entity's rows, each account followed by their sum under UG 0.
        db::ResultSet rs =
            tr.query(kColunasVisao + QStringLiteral(" WHERE A.MES = ? AND A.UG <> 0"
                                                    " ORDER BY A.BALCO, A.UG, A.ISF"),
                     {Value(inteiro(codigo))});
        QList<LinhaGradeBalancete> entidades;
        while (rs.next())
            entidades << linhaDaVisao(rs);
        std::map<std::pair<QString, QString>, LinhaGradeBalancete> somas;
        for (const LinhaGradeBalancete& l : entidades) {
            const QString isf = l.isf.isEmpty() ? QStringLiteral("-") : l.isf;
            auto [it, novo] = somas.try_emplace({l.balco, isf}, l);
            LinhaGradeBalancete& s = it->second;
            if (novo) {
                s.ug = 0;
                s.isf = isf;
                s.saldoInicial = s.credito = s.debito = s.saldoFinal = Currency();
            }
            s.saldoInicial += l.saldoInicial;
            s.credito += l.credito;
            s.debito += l.debito;
            s.saldoFinal += l.saldoFinal;
        }
        // Ordered by account, then UG (the sums, UG 0, first).
        auto soma = somas.begin();
        qsizetype i = 0;
        while (i < entidades.size() || soma != somas.end()) {
            if (soma != somas.end() &&
                (i >= entidades.size() || soma->first.first <= entidades[i].balco)) {
                const QString conta = soma->first.first;
                while (soma != somas.end() && soma->first.first == conta)
                    m_linhas << (soma++)->second;
                while (i < entidades.size() && entidades[i].balco == conta)
                    m_linhas << entidades[i++];
            } else {
                m_linhas << entidades[i++];
            }
        }
        m_totais = somaAnaliticas(entidades);
        db::ResultSet leg = tr.query(
            QStringLiteral("SELECT E.EMPRESA, E.NOME FROM TABEMPRESA E WHERE EXISTS (SELECT 1 FROM "
                           "CONPLA_TCE_MES A WHERE A.MES = ? AND A.UG <> 0 AND A.UG = E.EMPRESA) "
                           "ORDER BY E.EMPRESA"),
            {Value(inteiro(codigo))});
        while (leg.next())
            m_legenda << EntidadeLegenda{
                QStringLiteral("%1").arg(leg.value(0).toInt(), 2, 10, QLatin1Char('0')),
                leg.value(1).toString().trimmed()};
    }
    tr.commit();
    if (tipo == 0)
        m_totais = somaAnaliticas(m_linhas);
    m_codigoVisto = codigo;
    m_vista = escolha();
    m_aberto = true;
}

bool TdmBalancete::Visualiza(bool mensagens, bool validacao, const std::function<void()>& lidas)
{
    DetalhaContaCorrente = false;
    leCliente();
    m_falta.reset();
    m_mostraValidacoes = false;
    const auto falta = [&](const QString& texto, FaltaEscolha qual) {
        m_falta = qual;
        if (mensagens)
            Mensagem(texto, TipoMensagem::Aviso);
        return false;
    };
    if (mes < 0)
        return falta(QStringLiteral("Especifique o Mês de Referência!"), FaltaEscolha::Mes);
    if (tipo < 0)
        return falta(QStringLiteral("Especifique o tipo de balancete!"), FaltaEscolha::Tipo);
    if (tipo == 0 && entidade.trimmed().isEmpty())
        return falta(QStringLiteral("Especifique a Entidade Contabil!"), FaltaEscolha::Entidade);
    if (!aceitaEntidade(mensagens)) {
        // Nothing of another entity stays on view under this one.
        m_aberto = false;
        m_linhas.clear();
        m_legenda.clear();
        m_totais = {};
        return false;
    }
    if (!PULA_MSG)
        decideMesmoCodAudesp(mensagens);

    int codigo = mes;
    if (mes == 0 && tipo == 0) {
        // The opening or the closing loaded from the court's file (-1).
        db::Transaction tr(m_dm.Conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        const auto existe = [&](int c) {
            std::vector<Value> params{Value(inteiro(c))};
            const QString sql =
                QStringLiteral("SELECT FIRST 1 1 FROM CONPLA_TCE_MES A WHERE A.MES = ?") +
                condicaoEntidade(QStringLiteral("A.UG"), params);
            db::ResultSet rs = tr.query(sql, params);
            return rs.next();
        };
        const bool carregado = existe(-1);
        const bool abertura = existe(0);
        tr.commit();
        if (carregado && !abertura) {
            codigo = -1;
        } else if (carregado && Exercicio() <= 2009) {
            const int escolha = m_tela.escolhe(
                QStringLiteral("BALANCETE"),
                QStringLiteral("Visualizar a <Abertura atual> ou <XML carregado contendo o "
                               "encerramento> "),
                {QStringLiteral("&Abertura"), QStringLiteral("&XML"), QStringLiteral("&Cancelar")});
            if (escolha == 0)
                codigo = 0;
            else if (escolha == 1)
                codigo = -1;
            else
                return false;
        }
    }
    leVisao(codigo);
    if (lidas)
        lidas();
    if (m_linhas.isEmpty()) {
        if (mensagens)
            Mensagem(QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês "
                                    "escolhido!"),
                     TipoMensagem::Informacao);
        return false;
    }
    if (validacao && Valida()) {
        m_mostraValidacoes = true;
        if (mensagens)
            Mensagem(QStringLiteral("Algumas inconsistências precisam ser corrigidas!"),
                     TipoMensagem::Aviso);
    }
    return true;
}

bool TdmBalancete::aceitaEntidade(bool mensagens)
{
    const std::optional<QString> recusa =
        tipo == 0 ? RecusaEntidade(m_dm.Conexao, entidade) : std::nullopt;
    if (!recusa)
        return true;
    m_falta = FaltaEscolha::Entidade;
    if (mensagens)
        Mensagem(*recusa, TipoMensagem::Aviso);
    return false;
}

Aguarde TdmBalancete::aguarde()
{
    return {[this](const QString& texto) { m_tela.mostraAguarde(texto); },
            [this] { m_tela.fechaAguarde(); }};
}

bool TdmBalancete::Valida()
{
    TValidaBalancete validacao(m_dm.Conexao, escopo());
    bool achou = false;
    {
        const AguardeNoEscopo espera(aguarde(), QStringLiteral("Aguarde..."));
        achou = validacao.VALIDA_BALANCETE();
    }
    m_memo = validacao.memo();
    m_escolhaDoMemo = escolha();
    return achou;
}

bool TdmBalancete::Recalcula(const PassosRecalculo& passos)
{
    DetalhaContaCorrente = false;
    TCalculoBalancete calculo(m_dm.Conexao, Exercicio());
    calculo.aguarde = aguarde();
    EscolhaBalancete e;
    e.mes = mes;
    e.tipo = tipo;
    e.entidade = entidade;
    e.textoMes = TextoMes();
    e.textoTipo = TextoTipo();
    PassosRecalculo p = passos;
    p.filtroCliente = filtroCliente();
    const auto memo = passos.memo;
    p.memo = [this, memo](const QStringList& linhas, bool mostra) {
        m_memo = linhas;
        m_escolhaDoMemo = escolha();
        if (memo)
            memo(linhas, mostra);
    };
    p.confirmado = [this](const std::optional<MesmoCodAudesp>& decisao) {
        leCliente();
        guardaMesmoCodAudesp(decisao);
    };
    const std::function<void()> visualiza =
        passos.visualiza ? passos.visualiza : [this] { Visualiza(false); };
    p.visualiza = [this, visualiza] {
        PULA_MSG = true;
        const auto repoe = qScopeGuard([this] { PULA_MSG = false; });
        visualiza();
    };
    return RecalculaBalancete(calculo, e, p);
}

bool TdmBalancete::Inconsistencias()
{
    if (!m_aberto)
        return Visualiza();
    m_falta.reset();
    if (!aceitaEntidade())
        return false;
    if (Valida())
        return true;
    Mensagem(QStringLiteral("Nenhuma inconsistencia foi encontrada!"), TipoMensagem::Informacao);
    return false;
}

QList<int> TdmBalancete::Filtra(const QString& prefixo, int grupo) const
{
    QList<int> mostradas;
    const QStringList grupos = GruposBalancete();
    const QString letra = grupo > 0 && grupo < grupos.size() ? grupos[grupo].left(1) : QString();
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaGradeBalancete& l = m_linhas[i];
        if (!prefixo.isEmpty() && !l.balco.startsWith(prefixo))
            continue;
        if (grupo >= 0 && l.grupo != letra)
            continue;
        mostradas << i;
    }
    return mostradas;
}

std::optional<int> TdmBalancete::Localiza(const QList<int>& mostradas, const QString& texto) const
{
    if (!m_aberto)
        return std::nullopt;
    for (int i : mostradas)
        if (m_linhas[i].balco.startsWith(texto.trimmed(), Qt::CaseInsensitive))
            return i;
    Mensagem(QStringLiteral("Conta não localizada!"), TipoMensagem::Informacao);
    return std::nullopt;
}

std::optional<QDate> TdmBalancete::dataDoTipo(int ieDe, int ieAte)
{
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs =
        tr.query(QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE >= ? AND IE <= ?"),
                 {Value(inteiro(ieDe)), Value(inteiro(ieAte))});
    std::optional<QDate> data;
    if (rs.next() && !rs.value(0).isNull())
        data = rs.value(0).toDate();
    tr.commit();
    return data;
}

std::optional<PedidoRazao> TdmBalancete::PedidoDaLinha(int linha)
{
    if (!m_aberto || linha < 0 || linha >= m_linhas.size())
        return std::nullopt;
    const LinhaGradeBalancete& l = m_linhas[linha];
    if (l.natureza.isEmpty()) {
        Mensagem(QStringLiteral("PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                                "ANALITICA! ESSA CONTA É SINTÉTICA!"),
                 TipoMensagem::Informacao);
        return std::nullopt;
    }
    const int ano = Exercicio();
    PedidoRazao p;
    p.entidade = entidade;
    p.tipoBalancete = tipo;
    p.conta = l.balco;
    p.mes = mes;
    if (mes == 0) {
        p.de = p.ate = QDate(ano, 1, 1);
    } else if (mes == 1) {
        p.de = QDate(ano, 1, 2);
        p.ate = QDate(ano, 1, 31);
    } else if (mes >= 2 && mes <= 12) {
        p.de = QDate(ano, mes, 1);
        p.ate = p.de.addMonths(1).addDays(-1);
    } else if (mes == 15) {
        p.de = QDate(ano, 1, 2);
        p.ate = QDate(ano, 12, 31);
    } else {
        const bool parcial = mes == 13;
        const std::optional<QDate> data = parcial ? dataDoTipo(32, 33) : dataDoTipo(34, 34);
        if (!data) {
            Mensagem(parcial ? QStringLiteral("Não foi encontrado nenhum lançamento de "
                                              "encerramento! Portanto não será possível calcular o "
                                              "balancete!")
                             : QStringLiteral("Não foi encontrado nenhum lançamento de "
                                              "finalização! Portanto não será possível calcular o "
                                              "balancete!"),
                     TipoMensagem::Informacao);
            return std::nullopt;
        }
        p.de = QDate(data->year(), data->month(), 1);
        p.ate = *data;
        p.tipos = parcial ? PedidoRazao::Tipos::Encerramento : PedidoRazao::Tipos::Finalizacao;
        p.tag = mes;
    }
    return p;
}

bool TdmBalancete::AbreRazao(int linha)
{
    const std::optional<PedidoRazao> pedido = PedidoDaLinha(linha);
    m_falta.reset();
    if (!pedido || !aceitaEntidade())
        return false;
    m_tela.abreRazao(*pedido);
    return true;
}

QString TdmBalancete::TextoTipo() const
{
    const QStringList tipos = TiposBalancete();
    return tipo >= 0 && tipo < tipos.size() ? tipos[tipo] : QString();
}

QString TdmBalancete::TextoMes() const
{
    const QStringList meses = MesesBalancete();
    return mes >= 0 && mes < meses.size() ? meses[mes] : QString();
}

QString TdmBalancete::LinhaUG(const QString& nome) const
{
    return tipo == 0 ? nome + QStringLiteral(" (UG:") + entidade.trimmed() + u')' : QString();
}

bool TdmBalancete::POSSUI_CC_CREDOR()
{
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(
        QStringLiteral("SELECT FIRST 1 1 FROM CONPLA_TCE WHERE ESPECIFIC STARTING WITH '(3)'"));
    const bool possui = rs.next();
    tr.commit();
    return possui;
}

std::vector<LinhaContaCorrente> TdmBalancete::CarregaContaCorrente(const QString& prefixo)
{
    if (!DetalhaContaCorrente || !m_aberto)
        return {};
    const int ano = Exercicio();
    vAnoBalancete = QString::number(ano);
    std::optional<QDate> encerramento;
    if (mes == 13 || mes == 14) {
        encerramento = TCalculoBalancete(m_dm.Conexao, ano).DataEncerramento();
        if (!encerramento) {
            Mensagem(mes == 13
                         ? QStringLiteral("Não foi encontrado nenhum lançamento de "
                                          "encerramento! Portanto não será possível calcular "
                                          "o balancete!")
                         : QStringLiteral("Não foi encontrado nenhum lançamento de "
                                          "finalização! Portanto não será possível calcular o "
                                          "balancete!"),
                     TipoMensagem::Aviso);
            return {};
        }
    }
    const std::optional<PeriodoBalancete> periodo = PeriodoDoMes(mes, ano, encerramento);
    if (!periodo)
        return {};

    // The line text of each kind of current account, with what it joins.
    const QString fornecedor =
        QStringLiteral(" LEFT JOIN DESFOR F ON TRIM(F.AUDESP_TIPO) = TRIM(A.FORN_TIPO)"
                       " AND TRIM(F.AUDESP_NUMERO) = TRIM(A.FORN_IDENT)");
    const QString contaDoDiario = QStringLiteral(
        "'BANCO:' || COALESCE(A.BANCO, '') || ' AG:' || COALESCE(A.AGENCIA, '') || '-' ||"
        " COALESCE(A.DVAGENCIA, '') || ' CONTA:' || COALESCE(A.CONTA_XML, '') || '-' ||"
        " COALESCE(A.DVCONTA_XML, '')");
    const QString uf = Estado();
    const bool contaNoDiario = uf == u"PI" || uf == u"PE" || uf == u"RR" || uf == u"PB";
    struct Braco
    {
        QString tags;
        QString texto;
        QString juncao;
    };
    const Braco bracos[] = {
        {QStringLiteral("3"),
         QStringLiteral("COALESCE(F.NOME, '') || ' COD:' || COALESCE(CAST(F.CODIF AS VARCHAR(12)), "
                        "'') || ' TP:' ||"
                        " COALESCE(A.FORN_TIPO, '') || ' ' || COALESCE(A.FORN_IDENT, '')"),
         fornecedor},
        {QStringLiteral("2"),
         contaNoDiario ? contaDoDiario
                       : QStringLiteral("CASE WHEN COALESCE(TRIM(B.CONTAC), '') <> '' THEN"
                                        " 'BANCO:' || COALESCE(B.BANCO, '') || ' AG:' ||"
                                        " COALESCE(B.AGENCIA, '') || ' CONTA:' || B.CONTAC ||"
                                        " ' (' || COALESCE(B.RECUR, '') || ')' ELSE ") +
                             contaDoDiario + QStringLiteral(" END"),
         contaNoDiario ? QString() : QStringLiteral(" LEFT JOIN DESCON B ON B.CONTA = A.CONTA")},
        {QStringLiteral("22, 23"),
         QStringLiteral(
             "COALESCE(CAST(X.EXTRA AS VARCHAR(12)), '') || ' ' || COALESCE(X.NOME, '')"),
         QStringLiteral(" LEFT JOIN EXTRA X ON X.EMPRESA = A.UG AND X.EXTRA = A.FICHA_DES")},
        {QStringLiteral("25"),
         QStringLiteral(
             "'CONVENIO:' || COALESCE(A.NUMCONV, '') || '/' || COALESCE(A.ANO_CONV, '')"
             " || ' DATA:' || COALESCE(CAST(A.DATA_XML AS VARCHAR(10)), '') || ' CREDOR/FORNEC:' ||"
             " COALESCE(A.FORN_TIPO, '') || ' ' || COALESCE(A.FORN_IDENT, '') || ' ' ||"
             " COALESCE(F.NOME, '')"),
         fornecedor},
        {QStringLiteral("99"),
         QStringLiteral("'CONTRATO:' || COALESCE(A.NUMCONTRATO, '') || '/' ||"
                        " COALESCE(A.ANO_CONTRATO, '') || ' CREDOR/FORNEC:' ||"
                        " COALESCE(A.FORN_TIPO, '') || ' ' || COALESCE(A.FORN_IDENT, '') || ' ' ||"
                        " COALESCE(F.NOME, '')"),
         fornecedor},
    };
    // The consolidated lines under UG 0, those of São Paulo's balance by
    // court code under the client's own entity.
    const QString ug = tipo == 2 ? QStringLiteral("0")
                       : tipo == 0 && CALCULA_MESMO_CODAUDESP
                           ? QString::number(clienteAudesp().empresa.value_or(0))
                           : QStringLiteral("A.UG");
    const QString anterior = QStringLiteral("(A.DATAE < ? AND A.IE <= ?)");
    const QString movimento =
        QStringLiteral("(A.DATAE >= ? AND A.DATAE <= ? AND A.IE >= ? AND A.IE <= ?)");
    std::vector<LinhaContaCorrente> linhas;
    const AguardeNoEscopo espera(aguarde(), QStringLiteral("Aguarde..."));
    db::Transaction tr(m_dm.Conexao, {.isolation = db::Isolation::Snapshot, .readOnly = true});
    for (const Braco& b : bracos) {
        QString sql =
            QStringLiteral("SELECT A.BALCO, ") + ug +
            QStringLiteral(", COALESCE(NULLIF(TRIM(A.ISF), ''), P.IDENTIFICADOR_SUP_FINAN, '-'),"
                           " CAST(LEFT(") +
            b.texto +
            QStringLiteral(", 500) AS VARCHAR(500)),"
                           " SUM(CASE WHEN ") +
            anterior +
            QStringLiteral(" THEN COALESCE(A.DEBIT, 0) - COALESCE(A.CREDI, 0) ELSE 0 END),"
                           " SUM(CASE WHEN ") +
            movimento +
            QStringLiteral(" THEN COALESCE(A.DEBIT, 0) ELSE 0 END),"
                           " SUM(CASE WHEN ") +
            movimento +
            QStringLiteral(" THEN COALESCE(A.CREDI, 0) ELSE 0 END)"
                           " FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO"
                           " JOIN BALANCETE_DETALHA D ON D.BALCO = A.BALCO") +
            b.juncao + QStringLiteral(" WHERE P.TAG IN (") + b.tags + QStringLiteral(") AND (") +
            anterior + QStringLiteral(" OR ") + movimento + u')';
        const std::vector<Value> janela{Value(periodo->corte),
                                        Value(inteiro(periodo->ieAnteriorAte))};
        const std::vector<Value> mov{Value(periodo->inicio), Value(periodo->fim),
                                     Value(inteiro(periodo->ieDe)), Value(inteiro(periodo->ieAte))};
        std::vector<Value> params;
        params.insert(params.end(), janela.begin(), janela.end());
        params.insert(params.end(), mov.begin(), mov.end());
        params.insert(params.end(), mov.begin(), mov.end());
        params.insert(params.end(), janela.begin(), janela.end());
        params.insert(params.end(), mov.begin(), mov.end());
        if (!prefixo.isEmpty()) {
            sql += QStringLiteral(" AND A.BALCO STARTING WITH ?");
            params.emplace_back(prefixo);
        }
        if (tipo == 0)
            sql += condicaoEntidade(QStringLiteral("A.UG"), params);
        sql += QStringLiteral(" GROUP BY 1, 2, 3, 4");
        db::ResultSet rs = tr.query(sql, params);
        while (rs.next()) {
            LinhaContaCorrente l;
            l.balco = rs.value(0).toString().trimmed();
            l.ug = rs.value(1).toInt();
            l.isf = rs.value(2).toString().trimmed();
            l.corrente = rs.value(3).toString().trimmed();
            l.saldoInicial = rs.value(4).toCurrency();
            l.debito = rs.value(5).toCurrency();
            l.credito = rs.value(6).toCurrency();
            l.saldoFinal = l.saldoInicial + l.debito - l.credito;
            linhas.push_back(l);
        }
    }
    tr.commit();
    std::sort(linhas.begin(), linhas.end(),
              [](const LinhaContaCorrente& a, const LinhaContaCorrente& b) {
                  return std::tie(a.balco, a.ug, a.corrente) < std::tie(b.balco, b.ug, b.corrente);
              });
    return linhas;
}

bool TdmBalancete::Imprime(const QString& prefixo, const QString& arquivo, bool publica)
{
    m_falta.reset();
    if (!m_aberto) {
        Mensagem(QStringLiteral("Antes de imprimir clique primeiramente no botão visualizar|!"),
                 TipoMensagem::Informacao);
        return false;
    }
    // An entity typed that is no entity is refused, as everywhere; what
    // prints is the rows on view, with what they were read with.
    if (!aceitaEntidade())
        return false;
    const NaEscolha naVista(*this, m_vista);
    std::vector<LinhaContaCorrente> detalhe;
    if (POSSUI_CC_CREDOR()) {
        const int resposta = m_tela.escolhe(
            QStringLiteral("Imprimir?"),
            QStringLiteral("Deseja detalhar \"Conta corrente\" no balancete?"),
            {QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("&Configurar")});
        if (resposta == 2 || resposta < 0) {
            DetalhaContaCorrente = true;
            m_tela.configuraDetalhe();
            return false;
        }
        DetalhaContaCorrente = resposta == 0;
        detalhe = CarregaContaCorrente(prefixo);
    }
    TRelatorio relatorio(QStringLiteral("RELATORIO"));
    MontaRelatorio(relatorio, prefixo, detalhe);
    ImprimeRelatorioPadrao(relatorio, arquivo);
    if (publica) {
        static const char* const kSiglas[] = {"BAL_VERIFIC", "BAL_VERIFIC_CONJ",
                                              "BAL_VERIFIC_CONS"};
        static const char* const kTitulos[] = {"-BALANCETE CONTA CONTABIL ISOLADO",
                                               "-BALANCETE CONTA CONTABIL CONJUNTO",
                                               "-BALANCETE CONTA CONTABIL CONSOLIDADO"};
        const int t = std::clamp(tipo, 0, 2);
        // The grid takes no input while the report is published.
        struct Reabilita
        {
            ITelaBalancete& tela;
            ~Reabilita() { tela.habilitaGrade(true); }
        };
        m_tela.habilitaGrade(false);
        const Reabilita reabilita{m_tela};
        SALVA_WEB(m_dm, t == 0 ? entidade.trimmed() : QString(), QString::fromLatin1(kSiglas[t]),
                  QStringLiteral("RELPRESTACAO"),
                  QStringLiteral("SAGRES") + QString::fromLatin1(kTitulos[t]),
                  QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + u'-' + TextoMes(),
                  relatorio);
    }
    return true;
}

void TdmBalancete::MontaRelatorio(TRelatorio& relatorio, const QString& prefixo,
                                  const std::vector<LinhaContaCorrente>& detalhe)
{
    using namespace report;
    auto linhas = std::make_shared<TableSource>(QStringList{"BALCO", "UG", "ISF", "TITCO", "TIPO",
                                                            "GRUPO", "D_C", "CC", "SALDO_INICIAL",
                                                            "DEBIT", "CREDI", "SALDO_FINAL"});
    const QList<int> mostradas = Filtra(prefixo, -1);
    for (int i : mostradas) {
        const LinhaGradeBalancete& l = m_linhas[i];
        linhas->addRow({Value(l.balco), Value(inteiro(l.ug)), Value(l.isf), Value(l.titco),
                        Value(l.tipo), Value(l.grupo), Value(l.natureza), Value(l.cc()),
                        Value(l.saldoInicial), Value(l.debito), Value(l.credito),
                        Value(l.saldoFinal)});
    }
    auto correntes = std::make_shared<TableSource>(
        QStringList{"BALCO", "UG", "CORRENTE", "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"});
    for (const LinhaContaCorrente& c : detalhe)
        correntes->addRow({Value(c.balco), Value(inteiro(c.ug)), Value(c.corrente),
                           Value(c.saldoInicial), Value(c.debito), Value(c.credito),
                           Value(c.saldoFinal)});
    auto legenda = std::make_shared<TableSource>(QStringList{"EMPRESA", "NOME"});
    for (const EntidadeLegenda& e : m_legenda)
        legenda->addRow({Value(e.empresa), Value(e.nome)});

    Report& r = relatorio.relatorio();
    r.name = QStringLiteral("RELATORIO");
    r.page = PageSetup::a4().margins(6.35);
    relatorio.PreviewFormSettings.percentual = 150;
    r.setDataSource(linhas);
    r.addSource(QStringLiteral("CORRENTE"), correntes);
    r.addSource(QStringLiteral("LEGENDA"), legenda);
    RegistraCabecalho(r, LeCabecalhoCliente(m_dm));
    const double largura = r.page.printableWidth();

    // Piauí's single-entity print names the entity in its title.
    const QString resolucao = ResolucaoPiaui(Estado(), Exercicio());
    const QString titulo = !resolucao.isEmpty() && tipo == 0
                               ? TextoTipo() + QStringLiteral(" - ") + nomeEntidade
                               : TextoTipo();
    Band& cab = AdicionaCabecalhoPadrao(r, titulo);
    cab.setHeight(46);
    if (!resolucao.isEmpty())
        AdicionaCabecalhoPiaui(cab, resolucao, largura);
    cab.label(TextoMes(), {0, 27, largura / 2, 5}).named(QStringLiteral("lblMes")).bold();
    cab.label(LinhaUG(nomeEntidade), {largura / 2, 27, largura / 2, 5})
        .named(QStringLiteral("lblUG"))
        .alignRight();
    cab.pageNofM({0, 33, largura, 4}).fontSize(7).alignRight();
    struct Coluna
    {
        const char* titulo;
        const char* campo;
        double x;
        double w;
        bool dinheiro;
    };
    // The account, title and CC columns, or, for codes longer than 12
    // characters, the account in a smaller font with the entity beside it,
    // the title after them and no CC column; then the amounts and flags.
    static const Coluna kInicio[] = {
        {"C O N T A", "BALCO", 0, 22, false},
        {"T I T U L O S", "TITCO", 22, 50, false},
        {"", "CC", 72, 10, false},
    };
    static const Coluna kInicioCompacto[] = {
        {"C O N T A", "BALCO", 0, 26, false},
        {"E N T.", "UG", 26, 8, false},
        {"T I T U L O S", "TITCO", 34, 48, false},
    };
    static const Coluna kValores[] = {
        {"SALDO ANTERIOR", "SALDO_INICIAL", 82, 22, true},
        {"DÉBITO", "DEBIT", 104, 22, true},
        {"CRÉDITO", "CREDI", 126, 22, true},
        {"SALDO ATUAL", "SALDO_FINAL", 148, 22, true},
        {"D_C", "D_C", 170.5, 6, false},
        {"GR/ISF", "GRUPO", 177, 5, false},
        {"", "ISF", 182, 5, false},
    };
    static const Coluna kEntidade{"E N T.", "UG", 187, 10, false};
    const bool compacta = vTamanhoConta > 12;
    std::vector<Coluna> colunas;
    if (compacta)
        colunas.assign(std::begin(kInicioCompacto), std::end(kInicioCompacto));
    else
        colunas.assign(std::begin(kInicio), std::end(kInicio));
    colunas.insert(colunas.end(), std::begin(kValores), std::end(kValores));
    if (!compacta)
        colunas.push_back(kEntidade);
    for (const Coluna& c : colunas) {
        if (!*c.titulo)
            continue;
        Element& t =
            cab.label(QString::fromUtf8(c.titulo), {c.x, 40, c.titulo[0] == 'G' ? 10 : c.w, 5})
                .bold()
                .fontSize(7);
        if (c.dinheiro)
            t.alignRight();
    }
    cab.hline(45.5, 0, largura).outline(0.3);

    Band& d = r.detail(5);
    d.shaded(QColor(239, 239, 239), QStringLiteral("linhaPar"));
    r.defineCondition(QStringLiteral("linhaPar"),
                      [](const RowContext& c) { return c.recordNo() % 2 == 0; });
    r.defineAdjuster(QStringLiteral("tituloNegrito"), [](const RowContext& c, Element& e) {
        e.font.bold = c.value(QStringLiteral("TIPO")).toString().trimmed() != u"A";
    });
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        Element& e = d.field(campo, {c.x, 0.5, c.w, 4}).fontSize(7);
        if (c.dinheiro)
            e.format(kMascaraDinheiro).alignRight();
        if (campo == u"BALCO" && compacta)
            e.fontSize(6);
        else if (campo == u"BALCO")
            e.format(MascaraContaTCE());
        if (campo == u"TITCO")
            e.fontSize(6).grow().adjustWith(QStringLiteral("tituloNegrito"));
        if (campo == u"CC")
            e.fontSize(6);
        if (campo == u"UG")
            e.format(QStringLiteral("##00"));
    }

    if (!detalhe.empty()) {
        auto sub = std::make_shared<Report>();
        Band& sd = sub->detail(4);
        sd.field(QStringLiteral("CORRENTE"), {26, 0, 56, 4}).fontSize(6).grow();
        const char* const valores[] = {"SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"};
        double x = 82;
        for (const char* v : valores) {
            sd.field(QString::fromLatin1(v), {x, 0, 22, 4})
                .fontSize(6)
                .format(kMascaraDinheiro)
                .alignRight();
            x += 22;
        }
        d.subReport(sub, {0, 5, largura, 4}, QStringLiteral("CORRENTE"))
            .named(QStringLiteral("PPSUBDETALHE"))
            .linkedBy({QStringLiteral("BALCO"), QStringLiteral("UG")},
                      {QStringLiteral("BALCO"), QStringLiteral("UG")});
        d.setHeight(9);
    }

    Band& s = r.summary(prefixo.isEmpty() ? 26 : 16);
    double y = 1;
    if (prefixo.isEmpty()) {
        s.hline(0.5, 0, largura).outline(0.3);
        s.label(QStringLiteral("T O T A I S"), {22, y + 1, 50, 5}).bold().fontSize(8);
        const Currency valores[] = {m_totais.saldoInicial, m_totais.debito, m_totais.credito,
                                    m_totais.saldoFinal};
        double x = 82;
        for (const Currency& v : valores) {
            s.label(formatValue(Value(v), QStringLiteral("#,0.00;-#,0.00")), {x, y + 1, 22, 5})
                .bold()
                .fontSize(7)
                .alignRight();
            x += 22;
        }
        y += 9;
    }
    if (!m_legenda.isEmpty()) {
        auto sub = std::make_shared<Report>();
        Band& st = sub->title(5);
        st.label(QStringLiteral("* ENT. (Lista de Entidades)"), {0, 0, 100, 5}).bold().fontSize(7);
        Band& sd = sub->detail(4);
        sd.field(QStringLiteral("EMPRESA"), {0, 0, 10, 4}).fontSize(7);
        sd.field(QStringLiteral("NOME"), {10, 0, 120, 4}).fontSize(7);
        s.subReport(sub, {0, y, largura, 9}, QStringLiteral("LEGENDA"))
            .named(QStringLiteral("SubLegenda"));
        y += 10;
    }
    if (!resolucao.isEmpty()) {
        const QString filtro =
            m_dm.CadCli ? m_dm.CadCli->FiltraDB(QStringLiteral("C"), QStringLiteral("WHERE"))
                        : QString();
        s.setHeight(
            AdicionaAssinantesPiaui(s, y, largura, LeAssinantesPiaui(m_dm.Conexao, filtro)));
    }
    relatorio.fixaLayoutOriginal();
}

void TdmBalancete::MontaRelatorioErros(TRelatorio& relatorio)
{
    using namespace report;
    Report& r = relatorio.relatorio();
    r.name = QStringLiteral("pperros");
    r.caption = QStringLiteral("Relação de inconsistências");
    r.page = PageSetup::a4().margins(6.35);
    RegistraCabecalho(r, LeCabecalhoCliente(m_dm));
    const double largura = r.page.printableWidth();
    Band& cab = AdicionaCabecalhoPadrao(r, TextoTipo());
    cab.setHeight(44);
    cab.label(QStringLiteral("UF: ") + Estado(), {largura - 38, 7, 38, 5}).fontSize(8);
    cab.label(TextoMes(), {0, 27, largura / 2, 5}).bold();
    cab.label(LinhaUG(nomeEntidade), {largura / 2, 27, largura / 2, 5}).alignRight();
    cab.label(QStringLiteral("Relação de inconsistências"), {0, 34, largura, 6})
        .bold()
        .fontSize(10)
        .alignCenter();
    cab.hline(42, 0, largura).outline(0.3);
    Band& d = r.detail(5);
    d.memo(m_memo.join(u'\n'), {0, 0, largura, 5}).fontSize(7).grow();
    r.pageFooter(8).pageNofM({largura - 60, 2, 60, 5}).fontSize(7).alignRight();
    relatorio.fixaLayoutOriginal();
}

void TdmBalancete::ImprimeInconsistencias(const QString& arquivo)
{
    m_falta.reset();
    if (!aceitaEntidade())
        return;
    // The heading describes what the memo's checks ran over.
    const NaEscolha doMemo(*this, m_escolhaDoMemo.value_or(escolha()));
    TRelatorio relatorio(QStringLiteral("pperros"));
    MontaRelatorioErros(relatorio);
    ImprimeRelatorioPadrao(relatorio, arquivo);
}

} // namespace velta
