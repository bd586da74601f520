#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// What sets one action quadro apart: its title, its sphere, the branches of
// its list of actions and the figures it reads.
struct PerfilAcoes
{
    enum class Membro { OFSS, NaoPrevistas, OI };
    Membro membro;
    QString titulo;
    // The figures' fields, in the order the quadro reads them.
    QStringList figuras;
};

// The action quadros of the annual accounts (1.3.1.1, 1.3.1.3, 1.3.1.4): one
// block per action of a program in a budget unit (its key: PROGRAMA,
// PROJATIV and CODLO), with its identification, its budget and financial
// execution, its goals and the restos a pagar of earlier exercises. A
// figure without rows is zero; a goal without description or unit reads
// "NÃO POSSUI".
class TQuadroAcoes : public TQuadroLinhas
{
public:
    TQuadroAcoes(Tdm& dm, PerfilAcoes perfil);

    void Abre() override;
    const PerfilAcoes& Perfil() const { return m_perfil; }

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;

private:
    FiguraQuadro figura(const QString& campo) const;
    ConsultaQuadro mestre() const;
    // The filters of the quadro's queries: 1.3.1.3 filters by entity alone
    // and keeps the unit's actions afterwards.
    ConsultaQuadro consultaFiltrada() const;
    bool oi() const { return m_perfil.membro == PerfilAcoes::Membro::OI; }

    PerfilAcoes m_perfil;
};

// QUADRO 1.3.1.1 - the actions of the fiscal and social-security budget.
class TdmAcoesOFSS : public TQuadroAcoes
{
public:
    explicit TdmAcoesOFSS(Tdm& dm);
};

// QUADRO 1.3.1.3 - actions found only in restos a pagar of earlier
// exercises, with no ficha in this one.
class TdmAcoesNPrevistas : public TQuadroAcoes
{
public:
    explicit TdmAcoesNPrevistas(Tdm& dm);
};

// QUADRO 1.3.1.4 - the actions of the investment budget.
class TdmAcoesOI : public TQuadroAcoes
{
public:
    explicit TdmAcoesOI(Tdm& dm);
};

} // namespace velta
