#include "registers/travas_suspensas.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "platform/db/error.h"
#include "registers/tela_cadastro.h"

namespace velta {

void AplicaComTravasSuspensas(Tdm& dm, ConjuntoDm& cds, ConjuntoDm& auxiliar, const QString& tabela,
                              const Value& chave, const std::function<void()>& durante,
                              const QString& recusa)
{
    const QString onde = chave.isNull() ? QString() : QStringLiteral(" WHERE EMPRESA = :EMPRESA");
    const auto prepara = [&](const QString& sql) {
        auxiliar.close();
        auxiliar.setCommandText(sql + onde);
        if (!chave.isNull())
            auxiliar.paramByName(QStringLiteral("EMPRESA")).value = chave;
    };
    try {
        cds.checkBrowseMode();
        db::Transaction& transacao = dm.IniciaTransacao();
        // The locks as they are, read in the save's own transaction.
        prepara(QStringLiteral("SELECT TRAVA, TRAVADIARIO FROM ") + tabela);
        auxiliar.provedor().setTransaction(&transacao);
        auxiliar.open();
        const Value trava = auxiliar.isEmpty() ? Value() : auxiliar.field(0).value();
        const Value travaDiario = auxiliar.isEmpty() ? Value() : auxiliar.field(1).value();
        auxiliar.close();
        auxiliar.provedor().setTransaction(nullptr);

        prepara(QStringLiteral("UPDATE ") + tabela +
                QStringLiteral(" SET TRAVA = NULL, TRAVADIARIO = NULL"));
        auxiliar.ExecSQL(&transacao);

        const int erros = AplicaEm(cds, transacao);
        if (durante)
            durante();
        if (erros > 0)
            throw db::Error(recusa);

        prepara(QStringLiteral("UPDATE ") + tabela +
                QStringLiteral(" SET TRAVA = :TRAVA, TRAVADIARIO = :TRAVADIARIO"));
        auxiliar.paramByName(QStringLiteral("TRAVA")).value = trava;
        auxiliar.paramByName(QStringLiteral("TRAVADIARIO")).value = travaDiario;
        auxiliar.ExecSQL(&transacao);
        dm.ConcluiTransacao(true);
    } catch (...) {
        auxiliar.provedor().setTransaction(nullptr);
        try {
            dm.ConcluiTransacao(false);
        } catch (const std::exception&) {
            // The connection is gone: nothing of the save was committed.
        }
        throw;
    }
}

} // namespace velta
