#pragma once

#include <QString>

namespace velta {

// What the funding-source rules read of the validator.
struct ContextoFonte
{
    QString uf;                      // state code, upper case
    QString mexer;                   // exercise year as stored in the client table
    bool utilizaPlanoPadrao = false; // the standard chart of accounts applies
    bool excecaoMG = false;          // the MG entity whose old source rules still apply
};

// The four parts of a funding-source code: use identifier (FONINDUSO),
// group (FONGRUPO), especificação (FONCODIGO) and detailed code (FONRO).
// Each answers whether the text is valid for the state and year. A state
// without rules for a part accepts every text. A text (or year) that a rule
// must read as a number and that is not one is invalid; when motivo is given
// it receives the reason, so that the caller can log it.
bool ValidaIdUsoFR(const ContextoFonte& contexto, const QString& x, QString* motivo = nullptr);
bool ValidaGrupoFR(const ContextoFonte& contexto, const QString& x, QString* motivo = nullptr);
bool ValidaCodigoFR(const ContextoFonte& contexto, const QString& x, QString* motivo = nullptr);
bool ValidaFonroFR(const ContextoFonte& contexto, const QString& x, QString* motivo = nullptr);

} // namespace velta
