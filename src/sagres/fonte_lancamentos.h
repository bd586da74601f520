#pragma once

#include "platform/core/value.h"
#include "sagres/itens_conta_corrente.h"
#include "sagres/lancamentos_contabeis.h"
#include "sagres/listas_conta_corrente.h"

#include <functional>
#include <map>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class ServicosEscritor;
class TdmLContabil;

namespace db {
class Connection;
class Transaction;
} // namespace db

// Cells as the engine groups them: a text and the same text with blanks
// behind are one value. Values are kept that way (trailing blanks dropped),
// so that a group written by either reading has the same text.
Value SemBrancosFinais(const Value& valor);
bool MesmoValor(const Value& a, const Value& b);
// The order of the file where the engine's own order is not kept: NULL
// first, then numbers, dates and texts each in their natural order (texts
// by their characters, without trailing blanks).
int ComparaValores(const Value& a, const Value& b);

// One row of the entry list: one LancamentoContabil element.
struct ElementoLancamento
{
    Value tipoLanc;
    Value data;
    Value unidade;
    Value tipo;
};

// The item rows of one type code of an entry, each with the element it
// belongs to.
struct ItensDoTipo
{
    const TipoContaCorrente* tipo = nullptr;
    QString codigo;
    // The names of the rows' columns, and their positions by kind.
    QStringList nomes;
    ColunasItem colunas;
    std::vector<std::vector<Value>> linhas;
};

// An entry of the month with everything the file writes of it.
struct LancamentoLido
{
    int seq = 0;
    // A group of date and account whose net amount is not zero.
    bool comMovimento = false;
    // The first history that says something, empty when none does.
    QString historico;
    // Its elements, in the file's order.
    std::vector<ElementoLancamento> elementos;
    // Its items by type code, in the order of the codes as text; only for
    // an entry with movement.
    std::vector<ItensDoTipo> itens;
    // Its elements as the file prints them, when the thread that read the
    // entry has built them (else empty), with the count of their nodes.
    std::string texto;
    std::size_t nos = 0;
};

// What a thread of the batched reading does to each entry it has read,
// before the file takes it: build its elements, where it can.
class PreparoLancamentos
{
public:
    virtual ~PreparoLancamentos() = default;
    // Never raises: an entry it cannot build is left as it was read.
    virtual void prepara(LancamentoLido& lancamento) = 0;
};
using FabricaPreparo = std::function<std::unique_ptr<PreparoLancamentos>()>;

// What both readings share: the run, the accounting connection and the
// reading transaction, the rules service's lists and the month.
struct ContextoLeitura
{
    ServicosEscritor& dm;
    TdmLContabil& lc;
    db::Connection& conexao;
    db::Transaction& transacao;
    ListasContaCorrente& listas;
    bool janeiro;
    // The condition on the kind of entry of the month, written on
    // CONDIA_TCE.IE.
    QString filtroTipo;
    // How the batched reading divides the month.
    LeituraEmPartes partes = {};
    // Made once for each thread of the batched reading, on this one; none
    // leaves every entry as read.
    FabricaPreparo preparo = {};
};

// The entries of the file, one at a time, in ascending order of their
// numbers.
class FonteLancamentos
{
public:
    virtual ~FonteLancamentos() = default;
    // The next entry; false when there is none left.
    virtual bool proximo(LancamentoLido& lancamento) = 0;
    // About how many elements the file has, for the progress bar.
    virtual int estimativa() const = 0;
};

std::unique_ptr<FonteLancamentos> CriaFonteLancamentos(LeituraItens leitura,
                                                       const ContextoLeitura& contexto);

// ---- shared by the two readings

// The columns each kind's item rows are put in order by; a reading works
// them out once for the file.
using OrdemDosItens = std::map<const TipoContaCorrente*, std::vector<int>>;

// Puts an entry's elements in the file's order and its item rows in the
// order of their grouping columns, drops repeated elements and sends every
// item row to the element whose columns it carries (the first when none
// does).
void OrdenaLancamento(LancamentoLido& lancamento, ListasContaCorrente& listas, bool janeiro,
                      OrdemDosItens& ordens);

// For each item row, the index of the element it goes under.
std::vector<std::size_t> ElementosDosItens(const LancamentoLido& lancamento,
                                           const ItensDoTipo& itens, bool janeiro);

// The first history that says something among the candidates.
QString EscolheHistorico(const std::vector<QString>& candidatos);

} // namespace velta
