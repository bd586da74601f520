#pragma once

#include <QString>
#include <QStringView>

namespace velta {

// The check-digit test of the federal taxpayer numbers. A text passes when
// it holds only digits and the separators of the masked edits (blank, "-",
// ".", "/", "_") and its digits are either none at all (an empty edit or an
// empty mask) or exactly 11 (14 for the CNPJ), not all the same digit, with
// both check digits right.
bool CPFValido(QStringView texto);
bool CNPJValido(QStringView texto);

// The non-visual checker of a person's CPF: write the number into CPF and
// read Valid, as every caller does.
class TEvCheckCPF
{
public:
    const QString& CPF() const { return m_cpf; }
    // A text equal to the stored one changes nothing, so a new checker given
    // an empty text keeps Valid false.
    void setCPF(const QString& cpf);
    bool Valid() const { return m_valid; }
    // The value written is ignored: Valid is tested again on CPF.
    void setValid(bool);

    bool IsValid(QStringView texto) const { return CPFValido(texto); }

private:
    QString m_cpf;
    bool m_valid = false;
};

// The twin of TEvCheckCPF for a legal entity's 14-digit CNPJ.
class TEvCheckCNPJ
{
public:
    const QString& CNPJ() const { return m_cnpj; }
    void setCNPJ(const QString& cnpj);
    bool Valid() const { return m_valid; }
    void setValid(bool);

    bool IsValid(QStringView texto) const { return CNPJValido(texto); }

private:
    QString m_cnpj;
    bool m_valid = false;
};

} // namespace velta
