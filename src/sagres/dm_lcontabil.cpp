/*
 * Keeps the single accounting-entries module of the program and its reusable query chains. Garante
 * creates the module or redirects it to another connection, Cadeia picks a chain by type code, and
 * abre prepares a statement only when text or connection changed. FechaTodas ends the reading
 * while the prepared statements stay for the next file.
 */
#include "sagres/dm_lcontabil.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "sagres/conta_corrente_tipos.h"

namespace velta {

namespace {

std::unique_ptr<TdmLContabil>& instancia()
{
    static std::unique_ptr<TdmLContabil> unica;
    return unica;
}

// The chains in the order of the module, after the elements they read.
std::array<CadeiaLContabil, 21> cadeiasDosTipos()
{
    const auto c = [](const char* nome) {
        return CadeiaLContabil(QStringLiteral("cds") + QLatin1String(nome));
    };
    // The position is the type code that Cadeia indexes with: 0 is ContaGenerica, 9
    // EmissaoEmpenho, 20 Competencia. Reordering entries would hand writers the wrong chain.
    return {c("ContaGenerica"),
            c("DisponibilidadeFinanceira"),
            c("DomicilioBancario"),
            c("CredorFornecedor"),
            c("IdentificadorReceitas"),
            c("ReceitaArrecadar"),
            c("PrevisaoReceitaOrcamentaria"),
            c("DotacaoOrcamentaria"),
            c("AltDotacaoOrcamentaria"),
            c("EmissaoEmpenho"),
            c("AnulacaoEmpenho"),
            c("LiquidacaoEmpenho"),
            c("PagamentoEmpenho"),
            c("InscricaoRP"),
            c("CancelamentoRP"),
            c("PagamentoRP"),
            c("LiquidacaoRP"),
            c("CreditosAPagar"),
            c("UnidOrcamentariaRecebedor"),
            c("UnidOrcamentariaConcesso"),
            c("Competencia")};
}

} // namespace

db::ResultSet& CadeiaLContabil::abre(db::Connection& conexao, db::Transaction& transacao,
                                     const QString& texto, std::span<const Value> parametros)
{
    // Closed first because the statement it reads from may be replaced or reopened below. The
    // returned reference is to this same member, so the next abre or fecha ends the caller's
    // reading.
    m_cursor.close();
    if (!m_instrucao.isValid() || texto != m_texto || m_conexao != conexao.core()) {
        m_instrucao = conexao.prepare(texto);
        // Recorded only after prepare succeeds, so a failed one leaves text and connection still
        // describing the old statement.
        m_texto = texto;
        m_conexao = conexao.core();
    }
    m_cursor = m_instrucao.open(transacao, parametros);
    return m_cursor;
}

void CadeiaLContabil::fecha()
{
    m_cursor.close();
}

TdmLContabil::TdmLContabil(db::Connection& conexao)
    : m_conexao(&conexao), m_cadeias(cadeiasDosTipos())
{
}

TdmLContabil* TdmLContabil::dmLContabil()
{
    return instancia().get();
}

TdmLContabil& TdmLContabil::Garante(db::Connection& conexao)
{
    if (!instancia())
        instancia() = std::make_unique<TdmLContabil>(conexao);
    // An existing instance is redirected as well; its chains notice the new connection in abre and
    // prepare again.
    instancia()->m_conexao = &conexao;
    return *instancia();
}

void TdmLContabil::Libera()
{
    instancia().reset();
}

CadeiaLContabil& TdmLContabil::Cadeia(const TipoContaCorrente& tipo)
{
    // Code 21 shares chain 0; other codes are used unchecked as the index and must lie between 0
    // and 20.
    return m_cadeias[static_cast<std::size_t>(tipo.codigo == 21 ? 0 : tipo.codigo)];
}

void TdmLContabil::FechaTodas()
{
    // The journal chain lives outside the array, so the loop alone would leave its cursor open.
    cdsLANC_I.fecha();
    for (CadeiaLContabil& cadeia : m_cadeias)
        cadeia.fecha();
}

} // namespace velta
