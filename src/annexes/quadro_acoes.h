#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// What sets one action quadro apart: its title, its sphere, the branches of
// its list of actions and the figures it reads.
struct PerfilAcoes
{
    enum class Membro { OFSS, Subtitulos, NaoPrevistas, OI };
    Membro membro;
    QString titulo;
    // The figures, in the order the quadro reads them.
    QStringList figuras;
    // The field a figure fills where this quadro names it otherwise.
    QHash<QString, QString> nomes = {};
};

// The action quadros of the annual accounts (1.3.1.1 to 1.3.1.4): one block
// per action of a program in a budget unit (its key: PROGRAMA, PROJATIV and
// CODLO; 1.3.1.2 adds the subtitle ACAO), with its identification, its
// budget and financial execution, its goals and the restos a pagar of
// earlier exercises. A figure without rows is zero; a goal without
// description or unit reads "NÃO POSSUI". The goals belong to the action:
// every subtitle of it shows them.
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
    QString nome(const QString& figura) const { return m_perfil.nomes.value(figura, figura); }
    // The blocks of 1.3.1.2 under the identification, from y; the y after.
    double blocosSubtitulos(report::Report& r, report::Band& d, double y);
    // The filters of the quadro's queries: 1.3.1.3 filters by entity alone
    // and keeps the unit's actions afterwards.
    ConsultaQuadro consultaFiltrada() const;
    bool oi() const { return m_perfil.membro == PerfilAcoes::Membro::OI; }
    bool subtitulos() const { return m_perfil.membro == PerfilAcoes::Membro::Subtitulos; }

    PerfilAcoes m_perfil;
};

// QUADRO 1.3.1.1 - the actions of the fiscal and social-security budget.
class TdmAcoesOFSS : public TQuadroAcoes
{
public:
    explicit TdmAcoesOFSS(Tdm& dm);
};

// QUADRO 1.3.1.2 - the same actions, one block per subtitle (localizer):
// the ficha's, the one a resto a pagar kept in its former classification;
// the plan's actions and whatever has no subtitle stand under "0000".
class TdmAcoesOFSS_Sub : public TQuadroAcoes
{
public:
    explicit TdmAcoesOFSS_Sub(Tdm& dm);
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
