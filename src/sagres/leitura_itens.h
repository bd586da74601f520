#pragma once

#include "sagres/itens_conta_corrente.h"
#include "sagres/lancamentos_contabeis.h"

#include <functional>
#include <map>
#include <memory>
#include <QString>
#include <vector>

namespace velta {

class IPCASP;
class TdmLContabil;

namespace db {
class Connection;
class Transaction;
} // namespace db

// The rules service's select and group-by lists of each type, asked once
// per file.
class ListasContaCorrente
{
public:
    explicit ListasContaCorrente(IPCASP& pcasp) : m_pcasp(pcasp) {}
    // The item query of a kind in that form.
    QString consulta(const TipoContaCorrente& tipo, FormaConsulta forma, bool janeiro);

private:
    struct Listas
    {
        QString selecao;
        QString agrupamento;
    };
    const Listas& listas(int tipo);

    IPCASP& m_pcasp;
    std::map<int, Listas> m_listas;
};

// Where the items of an entry come from.
class LeitorItens
{
public:
    using Funcao = std::function<void(const LinhaItem&)>;
    virtual ~LeitorItens() = default;
    // Every item row of the entry `seq` and the type code, in order. The
    // entries are asked for in ascending order of their numbers and, within
    // one, the type codes in ascending order as text.
    virtual void le(int seq, const TipoContaCorrente& tipo, const QString& codigo,
                    const Funcao& funcao) = 0;
};

// `primeiro` and `ultimo`: the range of the entry numbers of the month.
std::unique_ptr<LeitorItens> CriaLeitorItens(LeituraItens leitura, TdmLContabil& lc,
                                             db::Connection& conexao, db::Transaction& transacao,
                                             ListasContaCorrente& listas, bool janeiro,
                                             int primeiro, int ultimo);

} // namespace velta
