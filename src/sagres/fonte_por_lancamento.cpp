/*
 * Hands out the accounting entries of a period one by one, in ascending SEQ_SAGRES. The
 * constructor runs four selections and keeps their rows in containers keyed by that number, so
 * these are in memory before the first entry is asked for. Each call of proximo puts one entry
 * together from them and, if it has movement, queries its items before the final ordering. Those
 * queries use the context's connection and transaction, which must stay usable until the last
 * entry is read.
 */
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/fonte_lancamentos.h"
#include "sagres/perfil_gerador.h"
#include "sagres/servicos_escritor.h"

#include <map>
#include <set>

namespace velta {

namespace {

// Each use of this text in a statement adds two placeholders, first and last date in that order,
// both ends included; periodo must be asked for the same count.
const QString kPeriodo =
    QStringLiteral(" CONDIA_TCE.SEQ_SAGRES IS NOT NULL AND CONDIA_TCE.DATAE BETWEEN ? AND ?");
const QString kDoDiario =
    QStringLiteral(" FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO"
                   " INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG");

// The suite's reading: the four datasets of the month (histories, entries
// with movement, the entry list, the type codes of each entry) read whole,
// then one query per entry and type code for its items.
class FontePorLancamentoImpl : public FonteLancamentos
{
public:
    explicit FontePorLancamentoImpl(const ContextoLeitura& contexto) : m_c(contexto)
    {
        leHistoricos();
        leMovimento();
        leLancamentos();
        leTipos();
        // Taken only now: begin() of the still empty map would be end(), and would stay so after
        // the rows came in.
        m_proximo = m_elementos.begin();
    }

    bool proximo(LancamentoLido& lancamento) override
    {
        if (m_proximo == m_elementos.end())
            return false;
        // The caller may pass the same object again, and leItens appends to itens, so without this
        // the previous entry's items would remain.
        lancamento = {};
        lancamento.seq = m_proximo->first;
        lancamento.elementos = m_proximo->second;
        lancamento.comMovimento = m_comMovimento.contains(lancamento.seq);
        lancamento.historico = EscolheHistorico(m_historicos[lancamento.seq]);
        ++m_proximo;
        if (lancamento.comMovimento)
            leItens(lancamento);
        OrdenaLancamento(lancamento, m_c.listas, m_c.janeiro, m_ordens);
        return true;
    }

    // Counts element rows, not entries: an entry with two dates adds 2, so proximo may succeed
    // fewer times than this.
    int estimativa() const override { return m_linhas; }

private:
    // Both halves of a selection split at the budget accounts.
    QString divididas(const QString& inicio, const QString& filtro,
                      const QString& fim = QString()) const
    {
        // inicio and fim go into both halves, filtro only into the first, so it does not limit the
        // rows of the budget accounts. The placeholders in inicio appear twice, hence periodo(2)
        // in the callers. UNION also drops equal rows, within a half as well as across the two.
        return inicio + QStringLiteral(" AND NOT ") + ContasOrcamentarias() + filtro + fim +
               QStringLiteral(" UNION ") + inicio + QStringLiteral(" AND ") +
               ContasOrcamentarias() + fim;
    }
    std::vector<Value> periodo(int vezes) const
    {
        std::vector<Value> valores;
        for (int i = 0; i < vezes; ++i) {
            valores.emplace_back(m_c.dm.Periodo.DtIni());
            valores.emplace_back(m_c.dm.Periodo.DtFim());
        }
        return valores;
    }

    void leHistoricos()
    {
        // Texts are cut to 180 characters before UNION compares them, so two of one entry that
        // differ only later count as one. An entry with nothing but NULL texts gets no key here,
        // and EscolheHistorico then receives an empty list.
        db::ResultSet cursor = m_c.transacao.query(
            divididas(QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES,"
                                     " SUBSTRING(CONDIA_TCE.DISCRI FROM 1 FOR 180) AS DISCRI"
                                     " FROM CONDIA_TCE WHERE") +
                          kPeriodo,
                      m_c.dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG"))),
            periodo(2));
        while (cursor.next())
            if (!cursor.value(1).isNull())
                m_historicos[cursor.value(0).toInt()].push_back(cursor.value(1).toString());
    }

    void leMovimento()
    {
        const QString inicio =
            QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES FROM CONDIA_TCE INNER JOIN "
                           "TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG WHERE") +
            kPeriodo;
        // The balance is taken per entry, date and account expression, not per entry. A debit and
        // a credit of 100.00 in the same group give 0 and no row; in two groups they give -100.00
        // and 100.00, and the entry counts as having movement.
        const QString fim = QStringLiteral(" GROUP BY CONDIA_TCE.SEQ_SAGRES, CONDIA_TCE.DATAE, ") +
                            ExpressaoContaAgrupada() +
                            QStringLiteral(" HAVING CAST(SUM(CONDIA_TCE.CREDI - CONDIA_TCE.DEBIT)"
                                           " AS NUMERIC(14,2)) <> 0");
        db::ResultSet cursor = m_c.transacao.query(
            QStringLiteral("SELECT DISTINCT SEQ_SAGRES FROM (") +
                divididas(inicio, m_c.dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG")), fim) +
                QStringLiteral(")"),
            periodo(2));
        while (cursor.next())
            m_comMovimento.insert(cursor.value(0).toInt());
    }

    // In January the kind of movement is the highest over all the entry's
    // postings, the budget ones included.
    void leLancamentos()
    {
        const QString filtro = m_c.dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"));
        const QString inicio =
            QStringLiteral("SELECT CONDIA_TCE.SEQ_SAGRES, ") + ExpressaoTipoLancamento() +
            QStringLiteral(" AS TIPOLANC, CONDIA_TCE.DATAE, ") + ExpressaoUnidade() +
            QStringLiteral(" AS CODLO_TCE, ") + ExpressaoTipoMovimento(m_c.janeiro) +
            QStringLiteral(" AS TIPO") + kDoDiario +
            QStringLiteral(" WHERE CONDIA_TCE.BALCO IS NOT NULL AND") + kPeriodo + m_c.filtroTipo;
        QString sql;
        std::vector<Value> parametros;
        if (!m_c.janeiro) {
            // mid(6) takes off the leading SELECT so that DISTINCT can follow it; inicio must go
            // on starting with exactly that word. Nothing is split here, so the period is bound
            // once and the filter covers the budget accounts too.
            sql = QStringLiteral("SELECT DISTINCT") + inicio.mid(6) + filtro;
            parametros = periodo(1);
        } else {
            // UNION ALL is enough because the outer GROUP BY merges repeats: TIPO values 1 and 3
            // under the same entry, type, date and unit leave one row with 3.
            sql = QStringLiteral("SELECT SEQ_SAGRES, TIPOLANC, DATAE, CODLO_TCE, MAX(TIPO) AS "
                                 "TIPO FROM (") +
                  inicio + QStringLiteral(" AND NOT ") + ContasOrcamentarias() + filtro +
                  QStringLiteral(" UNION ALL ") + inicio + QStringLiteral(" AND ") +
                  ContasOrcamentarias() + QStringLiteral(") GROUP BY 1, 2, 3, 4");
            parametros = periodo(2);
        }
        db::ResultSet cursor = m_c.transacao.query(sql, parametros);
        while (cursor.next()) {
            m_elementos[cursor.value(0).toInt()].push_back(
                {cursor.value(1), cursor.value(2), cursor.value(3), cursor.value(4)});
            ++m_linhas;
        }
    }

    void leTipos()
    {
        const QString inicio = QStringLiteral("SELECT DISTINCT CONDIA_TCE.SEQ_SAGRES, ") +
                               ExpressaoTipoConta() + QStringLiteral(" AS ESPECIFIC") + kDoDiario +
                               QStringLiteral(" WHERE") + kPeriodo + m_c.filtroTipo;
        const std::vector<Value> parametros = periodo(2);
        db::ResultSet& cursor = m_c.lc.cdsLANC_I.abre(
            m_c.conexao, m_c.transacao,
            divididas(inicio, m_c.dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"))) +
                QStringLiteral(" ORDER BY 1, 2"),
            parametros);
        // Codes are trimmed before the set sees them, so two that differ only in outer blanks
        // bring one item query, not two.
        while (cursor.next())
            m_tipos[cursor.value(0).toInt()].insert(cursor.value(1).toString().trimmed());
        cursor.close();
    }

    void leItens(LancamentoLido& lancamento)
    {
        for (const QString& codigo : m_tipos[lancamento.seq]) {
            // A code for which the profile has no type adds no group of items and raises no
            // message; the entry itself still goes out.
            const TipoContaCorrente* tipo = m_c.dm.Perfil().tipoDoCodigo(codigo);
            if (!tipo)
                continue;
            const Value parametros[] = {codigo, lancamento.seq};
            db::ResultSet& cursor = m_c.lc.Cadeia(*tipo).abre(
                m_c.conexao, m_c.transacao,
                ConsultaItens(*tipo, m_c.listas.listas(tipo->tipoRegras), m_c.janeiro), parametros);
            ItensDoTipo itens;
            itens.tipo = tipo;
            itens.codigo = codigo;
            for (const db::Column& coluna : cursor.columns())
                itens.nomes << (coluna.alias.isEmpty() ? coluna.name : coluna.alias).toUpper();
            itens.colunas = ColunasItem(itens.nomes);
            while (cursor.next())
                itens.linhas.push_back(cursor.row());
            cursor.close();
            lancamento.itens.push_back(std::move(itens));
        }
    }

    // The codes of an entry as text, "(10)" before "(2)".
    struct PorTexto
    {
        // The set also takes equality from this order: codes for which ComparaValores gives 0 are
        // one code, and the first inserted stays.
        bool operator()(const QString& a, const QString& b) const
        {
            return ComparaValores(a, b) < 0;
        }
    };

    ContextoLeitura m_c;
    OrdemDosItens m_ordens;
    QHash<int, std::vector<QString>> m_historicos;
    QSet<int> m_comMovimento;
    std::map<int, std::vector<ElementoLancamento>> m_elementos;
    std::map<int, std::vector<ElementoLancamento>>::const_iterator m_proximo;
    QHash<int, std::set<QString, PorTexto>> m_tipos;
    int m_linhas = 0;
};

} // namespace

std::unique_ptr<FonteLancamentos> FontePorLancamento(const ContextoLeitura& contexto)
{
    return std::make_unique<FontePorLancamentoImpl>(contexto);
}

} // namespace velta
