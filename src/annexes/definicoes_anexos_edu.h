#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

// A line of an education annex: its texts and the receipts it sums.
struct LinhaAnexoEdu
{
    int id = 0;
    QString descricao;
    QString fundamento;
    QString porcentagem;
    // Revenue-code prefixes of the receipts summed ("_" stands for any one
    // character).
    QStringList prefixos;
    // Instead: the deductions of these taxes, the receipts of ordinary
    // revenue fichas whose code is "9" followed by the tax's code.
    QStringList deducoes;
};

// One of the four education annexes of the annual report.
struct AnexoEdu
{
    QString chave; // "ANEXOVA" ...
    QString titulo;
    QString colunaValor1;
    QString colunaValor2;
    bool mostraPorcentagem = true;
    std::vector<LinhaAnexoEdu> linhas;
};

// "ANEXOVA", "ANEXOVIA", "ANEXOVIIA", "ANEXOVIIIA"; throws Erro for any
// other key.
const AnexoEdu& AnexoEducacao(const QString& chave);
const std::vector<AnexoEdu>& AnexosEducacao();

} // namespace velta
