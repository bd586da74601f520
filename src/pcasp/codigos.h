#pragma once

#include "pcasp/pcasp_uf.h"

#include <QString>

namespace velta {

// An expense-nature code split into its parts, to bring the code a caller
// gives into the form the reference table TABCATEC stores for a state.
class TCatec
{
public:
    explicit TCatec(const QString& valor);

    // The parts joined by full stops; the unfolding and sub-detail only when
    // present: 3.1.90.11.01.0203.
    QString ToString() const;
    // The digits without separators, followed by the sub-detail or, when the
    // code has none, by the state's default sub-detail. The year is not used.
    QString ToString(int uf, const QString& exercicio) const;

    QString Categoria;
    QString Grupo;
    QString Modalidade;
    QString Elemento;
    QString Desdobro;
    QString Subdesdobro;
};

// A revenue code in the form the reference table tabreceita stores for a
// state and year: without full stops, cut to the stored length.
class TCodre
{
public:
    explicit TCodre(const QString& valor) : Codre(valor) {}

    QString ToString(int uf, const QString& exercicio) const;

    QString Codre;
};

} // namespace velta
