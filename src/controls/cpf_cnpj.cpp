#include "controls/cpf_cnpj.h"

#include <algorithm>
#include <span>
#include <vector>

namespace velta {

namespace {

// The digits of the text, or false when it holds anything but digits and
// mask separators.
bool digitosDe(QStringView texto, std::vector<int>& digitos)
{
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_')
            return false;
    }
    return true;
}

// Sum of the digits by the weights, mod 11, mod 10: the ascending-weight form
// of the registers' check digit.
int digitoVerificador(std::span<const int> digitos, std::span<const int> pesos)
{
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i)
        soma += digitos[i] * pesos[i];
    return soma % 11 % 10;
}

bool valido(QStringView texto, std::size_t tamanho, std::span<const int> pesos1,
            std::span<const int> pesos2)
{
    std::vector<int> d;
    if (!digitosDe(texto, d))
        return false;
    if (d.empty())
        return true;
    if (d.size() != tamanho)
        return false;
    if (std::all_of(d.begin(), d.end(), [&](int x) { return x == d.front(); }))
        return false;
    // The second digit is weighed over the entered first check digit.
    return d[tamanho - 2] == digitoVerificador(d, pesos1) &&
           d[tamanho - 1] == digitoVerificador(d, pesos2);
}

} // namespace

bool CPFValido(QStringView texto)
{
    static constexpr int pesos1[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int pesos2[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return valido(texto, 11, pesos1, pesos2);
}

bool CNPJValido(QStringView texto)
{
    static constexpr int pesos1[] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int pesos2[] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    return valido(texto, 14, pesos1, pesos2);
}

void TEvCheckCPF::setCPF(const QString& cpf)
{
    if (cpf == m_cpf)
        return;
    m_cpf = cpf;
    m_valid = IsValid(m_cpf);
}

void TEvCheckCPF::setValid(bool)
{
    m_valid = IsValid(m_cpf);
}

void TEvCheckCNPJ::setCNPJ(const QString& cnpj)
{
    if (cnpj == m_cnpj)
        return;
    m_cnpj = cnpj;
    m_valid = IsValid(m_cnpj);
}

void TEvCheckCNPJ::setValid(bool)
{
    m_valid = IsValid(m_cnpj);
}

} // namespace velta
