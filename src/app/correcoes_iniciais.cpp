#include "app/correcoes_iniciais.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace velta {

namespace {

// The court codes of a ficha table go to their new column once: while no
// ficha has one there.
void moveCodigosTCE(db::Transaction& transacao, const QString& tabela)
{
    const Value comCodigo = transacao.scalar(
        QStringLiteral("SELECT COUNT(*) AS TOT FROM %1 WHERE COALESCE(COD_TCE, '') <> ''")
            .arg(tabela));
    if (comCodigo.toInt64() != 0)
        return;
    transacao.execute(QStringLiteral("UPDATE %1 SET COD_TCE = BALCO_TCE").arg(tabela));
    transacao.execute(QStringLiteral("UPDATE %1 SET BALCO_TCE = NULL").arg(tabela));
}

} // namespace

void CorrigeDadosIniciais(db::Connection& conexao)
{
    db::Transaction transacao(conexao);
    transacao.execute(
        QStringLiteral("UPDATE MORPA_ORDENADOR SET UNIDADE = NULL WHERE UNIDADE = ''"));
    moveCodigosTCE(transacao, QStringLiteral("DESDIS"));
    moveCodigosTCE(transacao, QStringLiteral("RECDIS"));
    transacao.commit();
}

} // namespace velta
