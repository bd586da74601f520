#pragma once

#include "sagres/escritor_arquivo.h"

#include <memory>

namespace velta {

class GeracaoLancamentos;

// How the entries writer reads the month's journal.
enum class LeituraItens {
    // The month's postings read once, in entry order, and the histories,
    // the zero test, the entry list, the type codes and the items of each
    // entry worked out from them: what a month costs is close to reading
    // its journal once.
    Lote,
    // The suite's reading: the four datasets of the month, then one query
    // per entry and type code for the items. The batched reading is held to
    // give the same files.
    PorLancamento,
};

// How the batched reading divides a month: its entry numbers in parts of
// `entradas` numbers, each part read ahead, whole, by one of `leitores`
// threads with a connection and a snapshot of its own, while the file takes
// the parts before it in order. No readers: the month in one pass on the
// run's connection, as also when the journal has no index on its entry
// numbers (each part would read the whole journal). A reader makes the
// entries of its part, which costs it about twice what the file spends on
// them: with four the file seldom waits (a fifth gained nothing measured,
// a sixth lost time to the engine).
//
// While a reader waits for the file to take its part, it builds the
// elements of that part's entries for the file, which builds those it
// reaches first. Only while it waits: readers that built every entry held
// the file up at 200,000 entries. (`aguardaPreparo`, for tests: the file
// takes a part only once its reader has built all it can of it.)
struct LeituraEmPartes
{
    int leitores = 4;
    int entradas = 1000;
    bool aguardaPreparo = false;
};

// LancamentosContabeis.xml: one LancamentoContabil per entry of the court
// journal in the period, with its history and budget unit, and under it one
// LancamentoContabilItem per current-account group of its postings, in the
// order of the type codes as text and, within a type, of its grouping
// columns (the rules service's, then the entry element's). No entries, no
// file; entries that all net to zero, the file with its header alone.
//
// An entry whose postings differ in date, kind of entry, budget unit or
// (outside January) kind of movement is written as one element per
// combination, and each of its items goes under the element whose postings
// it groups; an item none of them accounts for (postings of the entry
// outside the period, the entity or the kind of entry selected) goes under
// the first. Postings on accounts with an empty ESPECIFIC are items of the
// generic account, as their type code "(0)" says.
class EscritorLancamentosContabeis : public EscritorArquivo
{
public:
    explicit EscritorLancamentosContabeis(LeituraItens leitura = LeituraItens::Lote,
                                          LeituraEmPartes partes = {});
    ~EscritorLancamentosContabeis() override;
    QString nome() const override { return QStringLiteral("LancamentosContabeis"); }
    void Gera(ServicosEscritor& dm) override;
    void Antecipa(ServicosEscritor& dm) override;

private:
    LeituraItens leitura(const ServicosEscritor& dm) const;

    LeituraItens m_leitura;
    LeituraEmPartes m_partes;
    // The month's reading begun by Antecipa, until the file's turn.
    std::unique_ptr<GeracaoLancamentos> m_antecipada;
};

} // namespace velta
