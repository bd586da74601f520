/*
 * Carries the answer of an account lookup from the PCASP service to its callers, with an interface
 * and a plain holder for expense natures and another such pair for revenue codes. TPCASP creates a
 * new holder on each lookup, fills it through the setters and returns it as a shared pointer to
 * the interface. When the lookup finds no row the texts are empty, so a caller tests the texts and
 * not the pointer.
 */
#pragma once

#include <QString>

namespace velta {

// Accounts and account filters of an expense nature (commitment postings).
// Filters are SQL conditions on the account column BALCO.
class IPCASPDespesaResult
{
public:
    // Virtual so that deleting a holder through an interface pointer also destroys its strings.
    virtual ~IPCASPDespesaResult() = default;
    virtual QString ContaDebito() const = 0;
    virtual QString FiltroDebito() const = 0;
    virtual QString ContaCredito() const = 0;
    virtual QString FiltroCredito() const = 0;
    virtual void SetContaDebito(const QString& valor) = 0;
    virtual void SetContaCredito(const QString& valor) = 0;
    virtual void SetFiltroDebito(const QString& valor) = 0;
    virtual void SetFiltroCredito(const QString& valor) = 0;
};

// Accounts and account filters of a revenue code: V the variation account,
// C the accrual (competência) account.
class IPCASPReceitaResult
{
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const QString& valor) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const QString& valor) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const QString& valor) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const QString& valor) = 0;
};

// Keeps each text exactly as given, with no check that an account and its filter agree.
// Placeholders must be replaced before the setter is called, as RetornaDespesa does with comBalco.
class TPCASPDespesaResult : public IPCASPDespesaResult
{
public:
    QString ContaDebito() const override { return FContaDebito; }
    QString FiltroDebito() const override { return FFiltroDebito; }
    QString ContaCredito() const override { return FContaCredito; }
    QString FiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString& valor) override { FContaDebito = valor; }
    void SetContaCredito(const QString& valor) override { FContaCredito = valor; }
    void SetFiltroDebito(const QString& valor) override { FFiltroDebito = valor; }
    void SetFiltroCredito(const QString& valor) override { FFiltroCredito = valor; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};

// RetornaReceita fills the V pair from the VARIACAO columns and the C pair from the COMPETEN
// columns; setting one value leaves the other three alone.
class TPCASPReceitaResult : public IPCASPReceitaResult
{
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const QString& valor) override { FCONTA_BALCO_PATRIM_V = valor; }
    void SetCONTA_BALCO_PATRIM_C(const QString& valor) override { FCONTA_BALCO_PATRIM_C = valor; }
    void SetFILTRO_BALCO_PATRIM_V(const QString& valor) override { FFILTRO_BALCO_PATRIM_V = valor; }
    void SetFILTRO_BALCO_PATRIM_C(const QString& valor) override { FFILTRO_BALCO_PATRIM_C = valor; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};

} // namespace velta
