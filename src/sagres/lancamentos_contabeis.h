#pragma once

#include "sagres/escritor_arquivo.h"

namespace velta {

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
    explicit EscritorLancamentosContabeis(LeituraItens leitura = LeituraItens::Lote)
        : m_leitura(leitura)
    {
    }
    QString nome() const override { return QStringLiteral("LancamentosContabeis"); }
    void Gera(ServicosEscritor& dm) override;

private:
    LeituraItens m_leitura;
};

} // namespace velta
