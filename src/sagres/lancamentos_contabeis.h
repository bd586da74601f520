#pragma once

#include "sagres/escritor_arquivo.h"

namespace velta {

// How the entries writer reads the current-account items.
enum class LeituraItens {
    // One query per current-account type for the whole month, read in entry
    // order beside the entry list: what a month costs is close to reading
    // its journal once.
    Lote,
    // One query per entry and type, as the suite's writers always read
    // them: the reference the batched reading is held to.
    PorLancamento,
};

// LancamentosContabeis.xml: one LancamentoContabil per entry of the court
// journal in the period, with its history and budget unit, and under it one
// LancamentoContabilItem per current-account group of its postings, in the
// order of the type codes as text and, within a type, of its grouping
// columns. No entries, no file.
//
// An entry whose postings differ in date, kind of entry, budget unit or
// (outside January) kind of movement is written as one element per
// combination, and each of its items goes under the element whose postings
// it groups; an item none of them accounts for (postings of the entry
// outside the period, the entity or the kind of entry selected) goes under
// the first.
class EscritorLancamentosContabeis : public EscritorArquivo
{
public:
    explicit EscritorLancamentosContabeis(LeituraItens leitura = LeituraItens::Lote)
        : m_leitura(leitura)
    {
    }
    QString nome() const override { return QStringLiteral("LancamentosContabeis"); }
    void Gera(TdmGeraArquivoXML& dm) override;

private:
    LeituraItens m_leitura;
};

} // namespace velta
