#pragma once

#include "data/conjunto_dm.h"
#include "data/relatorio.h"

#include <optional>
#include <QString>

namespace velta {

class Tdm;

// The print of the court chart, one class per page, optionally limited to
// a class (the combo's text, "TODOS" for all) and a code prefix.
class TImprimePlano : public DonoRelatorios
{
public:
    explicit TImprimePlano(Tdm& dm);
    ~TImprimePlano();

    ConjuntoDm QUERY1;
    TRelatorio relatorio;
    // A PDF file to print to instead of the preview.
    QString ArquivoSaida;

    // "Imprime com Valor": only the rows with a credit or a debit.
    bool SomenteComValor = false;

    void Imprime(const QString& plano, const QString& codigo);

    // The title column's left edge and width, in millimetres of the page's
    // printable area.
    struct ColunaTitulo
    {
        double x;
        double largura;
    };
    // The title column of the client's state when it has one of its own.
    std::optional<ColunaTitulo> ColunaTituloDoEstado();
    // The name of a class (first digit of the code).
    static QString NomeGrupo(const QString& classe);

private:
    void montaRelatorio();
    Tdm& m_dm;
};

} // namespace velta
