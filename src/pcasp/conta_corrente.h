#pragma once

#include <QString>
#include <QVariant>

namespace velta {

// The court's current-account column catalogues. Every answer is a QVariant:
// mode "A" a QStringList of column names, "S" the select-list fragment, "G"
// the group-by fragment; a type or mode a catalogue does not define gives an
// invalid (unassigned) QVariant. The fragments are spliced by the callers
// into queries over CONDIA_TCE joined to CONPLA_TCE and left-joined to
// FONGRUPO, so each one is kept exactly as the court's layout was written.

// What of the rules service a catalogue may read.
struct ContextoContaCorrente
{
    QString ufPlano;     // the state whose chart of accounts applies
    QString exercicio;   // four digits, or empty for the shell's services
    QString filtroFonte; // source-code expression, set for MG only
};

using CatalogoContaCorrente = QVariant (*)(const ContextoContaCorrente& contexto, int tipo,
                                           const QString& modo);

// Chooses the catalogue by the chart state and hands type and mode on.
QVariant CamposContaCorrentePorPlano(const ContextoContaCorrente& contexto, int tipo,
                                     const QString& modo);

// The answer for a chart state without a catalogue of its own.
QVariant CamposContaCorrentePadrao(const QString& modo);

// One catalogue per chart state; SP and GO share one. MG answers also the
// modes "TCES" and "TCEG", in which the service's source expression takes the
// place of the journal's source columns.
QVariant CamposContaCorrenteAC(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteAM(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteBA(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteMG(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteMT(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrentePA(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrentePB(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrentePE(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrentePI(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrentePR(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteRO(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteRR(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteSE(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteSP(const ContextoContaCorrente& contexto, int tipo,
                               const QString& modo);

} // namespace velta
