#pragma once

#include "data/conjunto_dm.h"

#include <functional>
#include <QString>

namespace velta {

class Tdm;

// The court unit code (TABUNIDADE.CODAUDESP, numbered freely) of every
// budget unit used in the exercise. The client record's two posting locks
// are lifted while the save writes and put back afterwards, inside the
// save's own transaction: no other connection ever sees them lifted, and a
// failed save leaves codes and locks as they were.
class TSagresUnidade
{
public:
    explicit TSagresUnidade(Tdm& dm);

    // The codes of the units in use (parameter DATA, 1 January).
    ConjuntoDm cdsLista;
    // CODLO, NOME, CODAUDESP of those units; every changed column is
    // written, the row found by its key CODLO.
    ConjuntoDm cdsUnidade;

    // False with the message "Nenhuma Unidade Orçamentária foi Encontrada
    // Nessa Base de Dados!" when no unit is in use (the grid stays empty).
    bool _Show();
    // "Alteração Salva Com Sucesso!" once committed; otherwise rolled back
    // with "Não Foi Possivel Salvar o Relacionamento:\r" and the reason.
    bool _Ok();

    // Called inside the save after the locks were lifted and the rows
    // applied, before the locks are put back (a test watches here).
    std::function<void()> durante;

private:
    Tdm& m_dm;
    ConjuntoDm m_travas;
    QString m_recusa;
};

} // namespace velta
