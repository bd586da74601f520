#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// A row of VELTA_DESP_MOD: the amounts of an earlier exercise of a unit and
// modality (SEQUENCIA, the first three characters of the modality list).
struct RegistroModalidade
{
    int empresa = 0;
    QString exercicio;
    QString poder;
    QString orgao;
    QString unidade;
    QString sequencia;
    Currency valorLiq;
    Currency valorPag;

    bool operator==(const RegistroModalidade&) const = default;
};

// QUADRO 2.1.2.1 - DESPESAS POR MODALIDADE DE CONTRATAÇÃO: per budget unit
// the liquidated and paid expense of the exercise by contracting modality
// (letters A, B, D, H, I, K, L and the others), beside the amounts of the
// two previous exercises that the user keeps in VELTA_DESP_MOD, with the
// subtotals of bidding (A+B+D), direct contracts (H+I), personnel (K+L)
// and the total. Headed by the client record.
class TdmModalidadeContratacao : public TQuadroLinhas
{
public:
    explicit TdmModalidadeContratacao(Tdm& dm);

    void Abre() override;

    // The modality letters in the quadro's order; "OUT" for the others.
    static const QStringList& Modalidades();
    // The modality list of the table's screen ("01A) CONVITE" ...).
    static const QStringList& ListaModalidades();

    // The rows of the table by entity, unit, modality and exercise.
    std::vector<RegistroModalidade> Registros();
    // The message for the first required field left blank; empty when none.
    static QString CampoFaltando(const RegistroModalidade& r);
    // Inserts a row, or replaces the one row equal to original, in one
    // transaction: committed when it succeeds, rolled back otherwise.
    void Grava(const RegistroModalidade& r, const RegistroModalidade* original = nullptr);
    // Deletes one row equal to r, in one transaction.
    void Exclui(const RegistroModalidade& r);

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;
};

} // namespace velta
