#include "platform/db/insercao_em_lote.h"

#include "platform/db/error.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace velta {

namespace {

// A block's text and its parameters' message stay under 48 KB each, well
// inside the 64 KB that versions of the engine before 3 took for either:
// wide rows on a UTF8 connection make smaller blocks.
constexpr qsizetype kTextoMaximo = 48 * 1024;
constexpr std::size_t kMensagemMaxima = 48 * 1024;
// Through a server, blocks of 16 to 64 rows insert alike, and a longer one
// takes longer to prepare.
constexpr std::size_t kMaisLinhas = 32;
// What a parameter takes in the message besides its value: the length of a
// VARCHAR, the NULL flag and the alignment of the next field.
constexpr std::size_t kAlemDoValor = 12;

QString parametro(std::size_t linha, std::size_t coluna)
{
    return QStringLiteral("P%1_%2").arg(linha).arg(coluna);
}

} // namespace

InsercaoEmLote::InsercaoEmLote(db::Transaction& transacao, QString tabela,
                               std::vector<QString> colunas)
    : m_transacao(transacao), m_tabela(std::move(tabela)), m_colunas(std::move(colunas)),
      m_excecoes(std::uncaught_exceptions())
{
    QString texto = QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (");
    QString valores;
    for (std::size_t c = 0; c < m_colunas.size(); ++c) {
        texto += (c ? QStringLiteral(", ") : QString()) + m_colunas[c];
        valores += c ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    texto += QStringLiteral(") VALUES (") + valores + u')';
    m_unica = m_transacao.prepare(texto);

    // The parameters of the single INSERT are the columns as this
    // connection sends them (four bytes a character on UTF8).
    std::size_t porLinha = 0;
    for (const db::Column& p : m_unica.parameters())
        porLinha += p.byteLength + kAlemDoValor;
    m_porBloco = std::clamp<std::size_t>(kMensagemMaxima / std::max<std::size_t>(porLinha, 1), 1,
                                         kMaisLinhas);
    while (m_porBloco > 1 && textoDoBloco(m_porBloco).size() > kTextoMaximo)
        --m_porBloco;
    m_fila.reserve(1 + m_porBloco * m_colunas.size());
    m_fila.emplace_back();
}

InsercaoEmLote::~InsercaoEmLote()
{
    if (enfileiradas() == 0 || std::uncaught_exceptions() > m_excecoes)
        return;
    try {
        m_transacao.rollback();
    } catch (...) {
        // Already gone with its connection: nothing of it is kept either.
    }
}

std::size_t InsercaoEmLote::enfileiradas() const
{
    return (m_fila.size() - 1) / std::max<std::size_t>(m_colunas.size(), 1);
}

QString InsercaoEmLote::textoDoBloco(std::size_t linhas) const
{
    // The first parameter says how many of the rows are given: a block
    // not full (the last one) leaves the others NULL and not inserted.
    QString declaracoes = QStringLiteral("LINHAS INTEGER = ?");
    QString corpo;
    for (std::size_t l = 0; l < linhas; ++l) {
        if (l > 0)
            corpo += QStringLiteral(" IF (LINHAS > %1) THEN").arg(l);
        corpo += QStringLiteral(" INSERT INTO ") + m_tabela + QStringLiteral(" (");
        QString valores;
        for (std::size_t c = 0; c < m_colunas.size(); ++c) {
            const QString nome = parametro(l, c);
            declaracoes += QStringLiteral(", ") + nome + QStringLiteral(" TYPE OF COLUMN ") +
                           m_tabela + u'.' + m_colunas[c] + QStringLiteral(" = ?");
            corpo += (c ? QStringLiteral(", ") : QString()) + m_colunas[c];
            valores += (c ? QStringLiteral(", :") : QStringLiteral(":")) + nome;
        }
        corpo += QStringLiteral(") VALUES (") + valores + QStringLiteral(");");
    }
    return QStringLiteral("EXECUTE BLOCK (") + declaracoes + QStringLiteral(") AS BEGIN") + corpo +
           QStringLiteral(" END");
}

void InsercaoEmLote::adiciona(std::span<const Value> linha)
{
    if (linha.size() != m_colunas.size()) {
        throw db::Error(QStringLiteral("A linha de %1 tem %2 valor(es); a tabela recebe %3.")
                            .arg(m_tabela)
                            .arg(linha.size())
                            .arg(m_colunas.size()));
    }
    m_fila.insert(m_fila.end(), linha.begin(), linha.end());
    if (enfileiradas() == m_porBloco)
        insere();
}

void InsercaoEmLote::adiciona(std::initializer_list<Value> linha)
{
    adiciona(std::span<const Value>(linha.begin(), linha.size()));
}

void InsercaoEmLote::conclui()
{
    if (enfileiradas() > 0)
        insere();
}

void InsercaoEmLote::insere()
{
    const std::size_t linhas = enfileiradas();
    m_fila.front() = static_cast<int>(linhas);
    m_fila.resize(1 + m_porBloco * m_colunas.size());
    try {
        if (!m_bloco.isValid())
            m_bloco = m_transacao.prepare(textoDoBloco(m_porBloco));
        m_bloco.execute(m_transacao, std::span<const Value>(m_fila));
    } catch (db::Error& erro) {
        // Reads as the single INSERT's error; the rows are not kept.
        m_fila.resize(1);
        erro.setContext(m_unica.sql());
        throw;
    }
    m_fila.resize(1);
    m_inseridas += static_cast<std::int64_t>(linhas);
}

} // namespace velta
