#include "sagres/lancamentos_contabeis.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/documento_sagres.h"
#include "sagres/leitura_itens.h"
#include "sagres/secao_sagres.h"
#include "shell/formatacao.h"

#include <QHash>
#include <QSet>

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("LancamentosContabeis");

// The budget accounts belong to every entity: their postings are read
// without the entity filter.
const QString kOrcamentarias = QStringLiteral(
    "(CONDIA_TCE.BALCO STARTING WITH '521' OR CONDIA_TCE.BALCO STARTING WITH '522' OR "
    "CONDIA_TCE.BALCO STARTING WITH '621' OR CONDIA_TCE.BALCO STARTING WITH '622')");
const QString kPeriodo =
    QStringLiteral(" CONDIA_TCE.SEQ_SAGRES IS NOT NULL AND CONDIA_TCE.DATAE BETWEEN ? AND ?");
const QString kDoDiario =
    QStringLiteral(" FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO"
                   " INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG");
const QString kTipoLancamento =
    QStringLiteral("CASE WHEN CONDIA_TCE.ESTORNO = 'S' THEN '2' ELSE '1' END");

// One row of the entry list: one LancamentoContabil element.
struct Lancamento
{
    int seq = 0;
    Value tipoLanc;
    Value data;
    Value unidade;
    Value tipo;
};

// The entry's rows of the list, as one run of the vector.
struct Grupo
{
    std::size_t inicio;
    std::size_t fim;
};

class Geracao
{
public:
    Geracao(TdmGeraArquivoXML& dm, LeituraItens leitura)
        : m_dm(dm), m_leitura(leitura), m_conexao(dm.Conexao()),
          m_lc(TdmLContabil::Garante(m_conexao)),
          m_transacao(m_conexao, {db::Isolation::Snapshot, true}),
          m_janeiro(dm.Mes == u"01"), m_periodo{dm.DtIni, dm.DtFim}
    {
    }
    ~Geracao() { m_lc.FechaTodas(); }
    Geracao(const Geracao&) = delete;
    Geracao& operator=(const Geracao&) = delete;

    void gera();

private:
    QString filtroTipo() const;
    // Both halves of a selection split at the budget accounts.
    QString divididas(const QString& inicio, const QString& filtroEntidade,
                      const QString& fim = QString()) const;
    std::vector<Value> parametrosDivididas() const;
    void leHistoricos();
    void leMovimento();
    void leLancamentos();
    void leTipos();
    QString historico(int seq) const;
    pugi::xml_node escreveLancamento(DocumentoSagres& doc, const Lancamento& lancamento);
    // The item row groups postings of that element.
    bool pertence(const LinhaItem& linha, const Lancamento& lancamento) const;
    void escreveGrupo(DocumentoSagres& doc, EscritorItens& itens, LeitorItens& leitor,
                      const Grupo& grupo, SecaoSagres& secao);

    TdmGeraArquivoXML& m_dm;
    LeituraItens m_leitura;
    db::Connection& m_conexao;
    TdmLContabil& m_lc;
    db::Transaction m_transacao;
    bool m_janeiro;
    std::vector<Value> m_periodo;
    QHash<int, QString> m_historicos;
    QSet<int> m_comMovimento;
    std::vector<Lancamento> m_lancamentos;
    QHash<int, QStringList> m_tipos;
};

QString Geracao::filtroTipo() const
{
    const QString mes = m_dm.COMBOMESSAGRES.left(2);
    if (mes == u"13")
        return QStringLiteral(" AND (CONDIA_TCE.IE IN(32,33))");
    if (mes == u"14")
        return QStringLiteral(" AND (CONDIA_TCE.IE = 34)");
    return QStringLiteral(" AND (CONDIA_TCE.IE < 32)");
}

QString Geracao::divididas(const QString& inicio, const QString& filtroEntidade,
                           const QString& fim) const
{
    return inicio + QStringLiteral(" AND NOT ") + kOrcamentarias + filtroEntidade + fim +
           QStringLiteral(" UNION ") + inicio + QStringLiteral(" AND ") + kOrcamentarias + fim;
}

std::vector<Value> Geracao::parametrosDivididas() const
{
    return {m_periodo[0], m_periodo[1], m_periodo[0], m_periodo[1]};
}

// The first history of each entry that says something; an entry whose
// postings all lack one has none.
void Geracao::leHistoricos()
{
    const QString sql =
        divididas(QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES,"
                                 " SUBSTRING(CONDIA_TCE.DISCRI FROM 1 FOR 180) AS DISCRI"
                                 " FROM CONDIA_TCE WHERE") +
                      kPeriodo,
                  m_dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG"))) +
        QStringLiteral(" ORDER BY 1, 2");
    db::ResultSet cursor = m_transacao.query(sql, parametrosDivididas());
    while (cursor.next()) {
        const int seq = cursor.value(0).toInt();
        const QString discri = cursor.value(1).toString();
        if (!m_historicos.contains(seq) && !discri.trimmed().isEmpty())
            m_historicos.insert(seq, discri);
    }
}

// The entries with a group of date and account whose net amount is not
// zero; the cash accounts of one entity count as one account.
void Geracao::leMovimento()
{
    const QString conta = QStringLiteral(
        "CASE WHEN CONDIA_TCE.BALCO STARTING WITH '111110100' THEN"
        " CAST('11111' || SUBSTRING(CAST(100 - CAST(SUBSTRING(LPAD(TABEMPRESA.CODAUDESP, 6, '0')"
        " FROM 5 FOR 2) AS INTEGER) AS VARCHAR(10)) FROM 1 FOR 2) || '0000000000000'"
        " AS VARCHAR(20)) ELSE CONDIA_TCE.BALCO END");
    const QString inicio =
        QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES FROM CONDIA_TCE INNER JOIN "
                       "TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG WHERE") +
        kPeriodo;
    const QString fim = QStringLiteral(" GROUP BY CONDIA_TCE.SEQ_SAGRES, CONDIA_TCE.DATAE, ") +
                        conta +
                        QStringLiteral(" HAVING CAST(SUM(CONDIA_TCE.CREDI - CONDIA_TCE.DEBIT)"
                                       " AS NUMERIC(14,2)) <> 0");
    const QString sql =
        QStringLiteral("SELECT DISTINCT SEQ_SAGRES FROM (") +
        divididas(inicio, m_dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG")), fim) +
        QStringLiteral(")");
    db::ResultSet cursor = m_transacao.query(sql, parametrosDivididas());
    while (cursor.next())
        m_comMovimento.insert(cursor.value(0).toInt());
}

// One row per element to write, in entry order. In January the kind of
// movement is the highest over all the entry's postings, the budget ones
// included, so that the two halves of the selection never make one entry
// two elements.
void Geracao::leLancamentos()
{
    const QString unidade = ExpressaoUnidade() + QStringLiteral(" AS CODLO_TCE");
    const QString filtro = m_dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"));
    const QString condicao =
        QStringLiteral(" WHERE CONDIA_TCE.BALCO IS NOT NULL AND") + kPeriodo + filtroTipo();
    QString sql;
    std::vector<Value> parametros = m_periodo;
    if (!m_janeiro) {
        sql = QStringLiteral("SELECT DISTINCT CONDIA_TCE.SEQ_SAGRES, ") + kTipoLancamento +
              QStringLiteral(" AS TIPOLANC, CONDIA_TCE.DATAE, ") + unidade +
              QStringLiteral(", CASE WHEN CONDIA_TCE.IE < 4 THEN '1' WHEN CONDIA_TCE.IE < 32 "
                             "THEN '2' WHEN CONDIA_TCE.IE IN (32, 33) THEN '3' WHEN "
                             "CONDIA_TCE.IE = 34 THEN '4' ELSE '0' END AS TIPO") +
              kDoDiario + condicao + filtro + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5");
    } else {
        const QString tipo = QStringLiteral(
            "CASE WHEN CONDIA_TCE.IE = 0 OR (CONDIA_TCE.IE = 1 AND NOT"
            " (CONDIA_TCE.BALCO STARTING WITH '53' OR CONDIA_TCE.BALCO STARTING WITH '63'))"
            " THEN '1' WHEN CONDIA_TCE.IE BETWEEN 1 AND 31 THEN '2'"
            " WHEN CONDIA_TCE.IE >= 32 AND CONDIA_TCE.IE <> 34 THEN '3'"
            " WHEN CONDIA_TCE.IE = 34 THEN '4' ELSE '0' END AS TIPO");
        const QString inicio = QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES, ") + kTipoLancamento +
                               QStringLiteral(" AS TIPOLANC, CONDIA_TCE.DATAE, ") + unidade +
                               QStringLiteral(", ") + tipo + kDoDiario + condicao;
        sql = QStringLiteral("SELECT SEQ_SAGRES, TIPOLANC, DATAE, CODLO_TCE, MAX(TIPO) AS TIPO"
                             " FROM (") +
              inicio + QStringLiteral(" AND NOT ") + kOrcamentarias + filtro +
              QStringLiteral(" UNION ALL ") + inicio + QStringLiteral(" AND ") + kOrcamentarias +
              QStringLiteral(") GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4");
        parametros = parametrosDivididas();
    }
    db::ResultSet cursor = m_transacao.query(sql, parametros);
    while (cursor.next())
        m_lancamentos.push_back({cursor.value(0).toInt(), cursor.value(1), cursor.value(2),
                                 cursor.value(3), cursor.value(4)});
}

// The type codes of each entry, ordered as text: "(10)" before "(2)".
void Geracao::leTipos()
{
    const QString inicio = QStringLiteral("SELECT DISTINCT CONDIA_TCE.SEQ_SAGRES, ") +
                           ExpressaoTipoConta() + QStringLiteral(" AS ESPECIFIC") + kDoDiario +
                           QStringLiteral(" WHERE") + kPeriodo + filtroTipo();
    const QString sql =
        divididas(inicio, m_dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"))) +
        QStringLiteral(" ORDER BY 1, 2");
    const std::vector<Value> parametros = parametrosDivididas();
    db::ResultSet& cursor = m_lc.cdsLANC_I.abre(m_conexao, m_transacao, sql, parametros);
    while (cursor.next())
        m_tipos[cursor.value(0).toInt()] << cursor.value(1).toString().trimmed();
    cursor.close();
}

QString Geracao::historico(int seq) const
{
    const auto achado = m_historicos.constFind(seq);
    QString texto = achado == m_historicos.cend()
                        ? QStringLiteral("HISTÓRICO NÃO INFORMADO")
                        : LimpaTexto(RemoveQuebraLinha(achado->left(150)));
    if (texto.size() < 40)
        texto += QStringLiteral(" COMPLEMENTO DE HISTORICO COMPLEMENTO DE HISTORICO");
    return texto;
}

pugi::xml_node Geracao::escreveLancamento(DocumentoSagres& doc, const Lancamento& lancamento)
{
    pugi::xml_node no = doc.novoElemento(QStringLiteral("LancamentoContabil"));
    doc.filho(no, QStringLiteral("numeroRegiOuLancamento"),
              FormataCodigo(QString::number(lancamento.seq), 8));
    doc.filho(no, QStringLiteral("dataRegiOuLancamento"), FormataDataXML(lancamento.data.toDate()));
    doc.filho(no, QStringLiteral("tipoLancContabil"), lancamento.tipoLanc.toString());
    doc.filho(no, QStringLiteral("tipoMoviContabil"), lancamento.tipo.toString());
    doc.filho(no, QStringLiteral("historicoRegiContabil"), historico(lancamento.seq));
    doc.filho(no, QStringLiteral("codigoUnidOrcamentaria"),
              FormataCodigo(lancamento.unidade.toString(), 6));
    return no;
}

bool Geracao::pertence(const LinhaItem& linha, const Lancamento& lancamento) const
{
    return linha[ColunaItem::LANC_TIPOLANC] == lancamento.tipoLanc &&
           linha[ColunaItem::LANC_DATAE] == lancamento.data &&
           linha[ColunaItem::LANC_CODLO_TCE] == lancamento.unidade &&
           (m_janeiro || linha[ColunaItem::LANC_TIPO] == lancamento.tipo);
}

void Geracao::escreveGrupo(DocumentoSagres& doc, EscritorItens& itens, LeitorItens& leitor,
                           const Grupo& grupo, SecaoSagres& secao)
{
    const Lancamento& primeiro = m_lancamentos[grupo.inicio];
    const QString seq = QString::number(primeiro.seq);
    const QStringList codigos = m_tipos.value(primeiro.seq);
    if (grupo.fim - grupo.inicio == 1) {
        const pugi::xml_node no = escreveLancamento(doc, primeiro);
        for (const QString& codigo : codigos) {
            const TipoContaCorrente* tipo = TipoDoCodigo(codigo);
            if (!tipo)
                continue;
            itens.mostraStatus(*tipo);
            leitor.le(primeiro.seq, *tipo, codigo, [&](const LinhaItem& linha) {
                itens.escreve(*tipo, codigo, seq, linha, no);
            });
        }
        doc.grava();
        secao.avanca();
        return;
    }

    // Several elements: the rows of each type are kept and every one goes
    // to the element whose columns it carries, the first when none does.
    struct Itens
    {
        const TipoContaCorrente* tipo;
        QString codigo;
        ColunasItem colunas;
        std::vector<std::vector<Value>> linhas;
        std::vector<std::size_t> elemento;
    };
    std::vector<Itens> porTipo;
    for (const QString& codigo : codigos) {
        const TipoContaCorrente* tipo = TipoDoCodigo(codigo);
        if (!tipo)
            continue;
        Itens lidos{tipo, codigo, {}, {}, {}};
        leitor.le(primeiro.seq, *tipo, codigo, [&](const LinhaItem& linha) {
            lidos.colunas = linha.colunas();
            lidos.linhas.push_back(linha.valores());
            std::size_t destino = grupo.inicio;
            for (std::size_t i = grupo.inicio; i < grupo.fim; ++i) {
                if (pertence(linha, m_lancamentos[i])) {
                    destino = i;
                    break;
                }
            }
            lidos.elemento.push_back(destino);
        });
        porTipo.push_back(std::move(lidos));
    }
    for (std::size_t i = grupo.inicio; i < grupo.fim; ++i) {
        const pugi::xml_node no = escreveLancamento(doc, m_lancamentos[i]);
        for (const Itens& lidos : porTipo) {
            itens.mostraStatus(*lidos.tipo);
            for (std::size_t r = 0; r < lidos.linhas.size(); ++r)
                if (lidos.elemento[r] == i)
                    itens.escreve(*lidos.tipo, lidos.codigo, seq,
                                  LinhaItem(lidos.linhas[r], lidos.colunas), no);
        }
        doc.grava();
        secao.avanca();
    }
}

void Geracao::gera()
{
    leHistoricos();
    leMovimento();
    leLancamentos();

    std::vector<Grupo> grupos;
    int elementos = 0;
    for (std::size_t i = 0; i < m_lancamentos.size();) {
        std::size_t fim = i + 1;
        while (fim < m_lancamentos.size() && m_lancamentos[fim].seq == m_lancamentos[i].seq)
            ++fim;
        grupos.push_back({i, fim});
        if (m_comMovimento.contains(m_lancamentos[i].seq))
            elementos += static_cast<int>(fim - i);
        i = fim;
    }

    // The first row counts the elements the file gets.
    m_dm.StatusElemento(QStringLiteral("LancamentoContabil"), kArquivo, 0, QStringLiteral("2"));
    m_dm.MostraStatus(QStringLiteral("LANCAMENTO CONTABIL"));
    m_dm.StatusElemento(QStringLiteral("LancamentoContabil"), kArquivo, elementos,
                        QStringLiteral("1"));
    SecaoSagres secao(m_dm, QStringLiteral("LancamentoContabilItem"), kArquivo,
                      QStringLiteral("LANCAMENTO CONTABIL ITEM"), 0, QString());
    if (m_lancamentos.empty()) {
        secao.nadaEncontrado();
        m_dm.ArquivoNaoGerado(kArquivo + QStringLiteral(".xml"));
        secao.conclui();
        return;
    }
    leTipos();

    DocumentoSagres doc(m_dm.CaminhoTXT, kArquivo + QStringLiteral(".xml"),
                        QStringLiteral("lan:LancamentosContabeis"),
                        {{QStringLiteral("xmlns:xs"), QString::fromLatin1(kNamespaceXs)},
                         {QStringLiteral("xmlns:lan"), QStringLiteral("lancamentosContabeis")},
                         {QStringLiteral("xmlns:gen"), QStringLiteral("genericos")},
                         {QStringLiteral("xmlns:aux"), QStringLiteral("cadastrosAuxiliares")},
                         {QStringLiteral("xmlns:cc"), QStringLiteral("contasCorrentes")}},
                        m_dm.Perfil().herdaPrefixo());
    doc.escreveCabecalho(m_dm.Cabecalho(), QStringLiteral("aux"));
    secao.inicia(static_cast<qsizetype>(m_lancamentos.size()));

    ListasContaCorrente listas(*m_dm.PCASP_OBJ());
    EscritorItens itens(m_dm, doc);
    const std::unique_ptr<LeitorItens> leitor =
        CriaLeitorItens(m_leitura, m_lc, m_conexao, m_transacao, listas, m_janeiro,
                        m_lancamentos.front().seq, m_lancamentos.back().seq);
    for (const Grupo& grupo : grupos) {
        if (m_comMovimento.contains(m_lancamentos[grupo.inicio].seq)) {
            escreveGrupo(doc, itens, *leitor, grupo, secao);
        } else {
            for (std::size_t i = grupo.inicio; i < grupo.fim; ++i)
                secao.avanca();
        }
    }
    doc.salva();
    if (!itens.ERRO_LANCAMENTO_CONTABIL().trimmed().isEmpty())
        secao.status = itens.ERRO_LANCAMENTO_CONTABIL();
    secao.conclui();
}

} // namespace

void EscritorLancamentosContabeis::Gera(TdmGeraArquivoXML& dm)
{
    Geracao(dm, m_leitura).gera();
}

} // namespace velta
