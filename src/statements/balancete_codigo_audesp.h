#pragma once

#include "platform/db/connection.h"

#include <optional>
#include <QString>

namespace velta {

// São Paulo's trial balance by court code (TABEMPRESA.CODAUDESP). For a
// client whose ADP_TIPOBALANC is 'G' the single-entity balance of an
// entity that shares the client's court code is the balance of every
// entity of that code, computed and stored under the client's own entity.

// What these rules read of the client record.
struct ClienteAudesp
{
    QString estado;      // EST
    QString tipoBalanco; // ADP_TIPOBALANC
    std::optional<int> empresa;
};

// The entities of one court code whose rows the single-entity scope reads
// and replaces, and the entity the rows are stored under.
struct MesmoCodAudesp
{
    int codigo = 0;
    int empresaCliente = 0;
};

// The client record's fields these rules read: the first CADCLI row (alias
// C) under the filter given, the entity's row of a database of several.
ClienteAudesp LeClienteAudesp(db::Connection& conexao, const QString& filtro = {});

// " <coluna> IN (the entities of a court code)", the code a parameter.
QString UgDoCodigoAudesp(const QString& coluna);

// The entity's court code; nothing when it has none (NULL or 0) or is not
// in TABEMPRESA.
std::optional<int> CodigoAudesp(db::Connection& conexao, int empresa);

// The court code whose entities the single-entity balance (tipo 0) of
// `entidade` sums: a São Paulo client of ADP_TIPOBALANC 'G' and an entity
// sharing its court code, with the client's own entity when it is another
// one, with any other entity when it is the client's. Nothing otherwise.
std::optional<int> MesmoCodigoAudesp(db::Connection& conexao, const ClienteAudesp& cliente,
                                     int tipo, const QString& entidade);

// São Paulo's balance by court code as the recalculation and the view
// decide it for their choice (MesmoCodigoAudesp): the entities of the code
// and the client's entity their rows go under, nothing when the entity is
// computed alone. When it is on and `mensagem` is set, the user is told
// which entities the balance sums ("O Calculo do balancete sempre
// envolverá a soma das entidades (1,2) pois são entidades com mesmo codigo
// do TCE!").
std::optional<MesmoCodAudesp> DecideMesmoCodAudesp(db::Connection& conexao,
                                                   const ClienteAudesp& cliente, int tipo,
                                                   const QString& entidade, bool mensagem);

// The court code whose entities the checks of the single-entity balance
// (tipo 0) of `entidade` read: the entity's own, for a São Paulo client of
// ADP_TIPOBALANC 'G'. Nothing otherwise, or when the entity has none.
std::optional<int> CodigoAudespDasVerificacoes(db::Connection& conexao,
                                               const ClienteAudesp& cliente, int tipo,
                                               const QString& entidade);

// São Paulo's lock of the recalculation of one entity: another entity than
// the client's, whose balance is not computed here (GERA_AUDESP other than
// 'S'), and, for a month after the opening (position above 0), either a
// client whose ADP_TIPOBALANC is not 'G' or an entity whose court code is
// not the client entity's. Never outside São Paulo.
bool RecalculoTravado(db::Connection& conexao, const ClienteAudesp& cliente,
                      const QString& entidade, int mes);

} // namespace velta
