#include "sagres/leitura_itens.h"

#include "pcasp/pcasp_interface.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/dm_lcontabil.h"
#include "shell/erros.h"

namespace velta {

namespace {

// The Part's reading: one query per entry and type code.
class LeitorPorLancamento : public LeitorItens
{
public:
    LeitorPorLancamento(TdmLContabil& lc, db::Connection& conexao, db::Transaction& transacao,
                        ListasContaCorrente& listas, bool janeiro)
        : m_lc(lc), m_conexao(conexao), m_transacao(transacao), m_listas(listas), m_janeiro(janeiro)
    {
    }

    void le(int seq, const TipoContaCorrente& tipo, const QString& codigo,
            const Funcao& funcao) override
    {
        const Value parametros[] = {codigo, seq};
        db::ResultSet& cursor = m_lc.Cadeia(tipo).abre(
            m_conexao, m_transacao,
            m_listas.consulta(tipo, FormaConsulta::PorLancamento, m_janeiro), parametros);
        const ColunasItem colunas(cursor);
        while (cursor.next())
            funcao(LinhaItem(cursor.row(), colunas));
        cursor.close();
    }

private:
    TdmLContabil& m_lc;
    db::Connection& m_conexao;
    db::Transaction& m_transacao;
    ListasContaCorrente& m_listas;
    bool m_janeiro;
};

// One query per writer for the whole range of entry numbers, opened on
// first use and read front to back as the entries come: each cursor is
// ordered by entry number, then type code, then the grouping columns, so
// the rows of an entry and type are the next ones the cursor holds. Rows of
// entries the file does not write (no movement, several elements) and of
// type codes the entry does not list are passed over.
class LeitorLote : public LeitorItens
{
public:
    LeitorLote(TdmLContabil& lc, db::Connection& conexao, db::Transaction& transacao,
               ListasContaCorrente& listas, bool janeiro, int primeiro, int ultimo)
        : m_lc(lc), m_conexao(conexao), m_transacao(transacao), m_listas(listas),
          m_janeiro(janeiro), m_primeiro(primeiro), m_ultimo(ultimo)
    {
    }

    void le(int seq, const TipoContaCorrente& tipo, const QString& codigo,
            const Funcao& funcao) override
    {
        Cursor& c = cursor(tipo);
        while (c.temLinha && (c.seq < seq || (c.seq == seq && c.codigo < codigo)))
            avanca(c);
        while (c.temLinha && c.seq == seq && c.codigo == codigo) {
            funcao(LinhaItem(c.resultado->row(), c.colunas));
            avanca(c);
        }
    }

private:
    struct Cursor
    {
        db::ResultSet* resultado = nullptr;
        ColunasItem colunas;
        bool temLinha = false;
        std::int64_t seq = 0;
        QString codigo;
    };

    Cursor& cursor(const TipoContaCorrente& tipo)
    {
        CadeiaLContabil& cadeia = m_lc.Cadeia(tipo);
        auto achado = m_cursores.find(&cadeia);
        if (achado != m_cursores.end())
            return achado->second;
        // The generic account's writer serves both of its type codes: one
        // cursor reads them, "(0)" before "(21)" within an entry.
        const bool generica = &cadeia == &m_lc.Cadeia(TiposContaCorrente()[0]);
        const Value parametros[] = {
            generica ? QStringLiteral("(0)") : QStringLiteral("(%1)").arg(tipo.codigo),
            generica ? QStringLiteral("(21)") : QStringLiteral("(%1)").arg(tipo.codigo), m_primeiro,
            m_ultimo};
        Cursor& c = m_cursores[&cadeia];
        c.resultado =
            &cadeia.abre(m_conexao, m_transacao,
                         m_listas.consulta(tipo, FormaConsulta::Lote, m_janeiro), parametros);
        c.colunas = ColunasItem(*c.resultado);
        avanca(c);
        return c;
    }

    void avanca(Cursor& c)
    {
        c.temLinha = c.resultado->next();
        if (!c.temLinha)
            return;
        const LinhaItem linha(c.resultado->row(), c.colunas);
        c.seq = linha[ColunaItem::SEQ_SAGRES].toInt64();
        c.codigo = linha.texto(ColunaItem::ESPECIFIC);
    }

    TdmLContabil& m_lc;
    db::Connection& m_conexao;
    db::Transaction& m_transacao;
    ListasContaCorrente& m_listas;
    bool m_janeiro;
    int m_primeiro;
    int m_ultimo;
    std::map<const CadeiaLContabil*, Cursor> m_cursores;
};

} // namespace

QString ListasContaCorrente::consulta(const TipoContaCorrente& tipo, FormaConsulta forma,
                                      bool janeiro)
{
    const Listas& l = listas(tipo.tipoRegras);
    return ConsultaItens(tipo, l.selecao, l.agrupamento, forma, janeiro);
}

const ListasContaCorrente::Listas& ListasContaCorrente::listas(int tipo)
{
    auto achado = m_listas.find(tipo);
    if (achado != m_listas.end())
        return achado->second;
    const QVariant selecao = m_pcasp.RetornaCamposContaCorrente(tipo, QStringLiteral("S"));
    const QVariant agrupamento = m_pcasp.RetornaCamposContaCorrente(tipo, QStringLiteral("G"));
    if (!selecao.isValid() || !agrupamento.isValid())
        throw Erro(QStringLiteral("As regras do PCASP não definem as colunas da conta corrente "
                                  "do tipo %1 para o estado e o exercício do cliente.")
                       .arg(tipo));
    return m_listas[tipo] = {selecao.toString(), agrupamento.toString()};
}

std::unique_ptr<LeitorItens> CriaLeitorItens(LeituraItens leitura, TdmLContabil& lc,
                                             db::Connection& conexao, db::Transaction& transacao,
                                             ListasContaCorrente& listas, bool janeiro,
                                             int primeiro, int ultimo)
{
    if (leitura == LeituraItens::PorLancamento)
        return std::make_unique<LeitorPorLancamento>(lc, conexao, transacao, listas, janeiro);
    return std::make_unique<LeitorLote>(lc, conexao, transacao, listas, janeiro, primeiro, ultimo);
}

} // namespace velta
