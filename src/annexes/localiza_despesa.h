#pragma once

#include "data/conjunto_dm.h"

#include <QString>
#include <vector>

namespace velta {

class Tdm;

// The data side of the expense-unit lookup: powers (Tag 1, TABPODER),
// organs (2, TABORGAO) and budget units (3, TABUNIDADE), all of a level or
// those found by a code prefix or by words of the name, in code order. The
// opener sets the level and the code mask (PreparaCampo does it for a
// field), may restrict the rows to a power and organ, and reads the chosen
// row's field of cdsLocaliza. What is typed and the restriction reach the
// statements only as parameters.
class TLocalizaDespesa
{
public:
    explicit TLocalizaDespesa(Tdm& dm);
    ~TLocalizaDespesa();
    TLocalizaDespesa(const TLocalizaDespesa&) = delete;
    TLocalizaDespesa& operator=(const TLocalizaDespesa&) = delete;

    ConjuntoDm cdsLocaliza;
    // 1 power, 2 organ, 3 unit.
    int Tag = 0;
    // The code edit's mask as the suite writes it ("99999;1;_"): its digits
    // give the width of the organ part of a typed code.
    QString Mascara;
    // Kept for another use of the lookup; not read here.
    bool NOVO_PLANO = false;
    QString _filtroBalco;

    // The opener's restriction, in force over every search: the rows of a
    // power, and of its organ (levels 2 and 3).
    void Restringe(const QString& poder, const QString& orgao = {});
    void RetiraRestricao();

    // The opener's protocol for the field PODER, ORGAO or UNIDADE of a
    // record: the level, the mask (by the organ width PARAMORC.TAMORGAO),
    // the first command and the restriction to the record's power (and
    // organ). An unknown field is a clear error.
    void PreparaCampo(const QString& campo, const QString& poder, const QString& orgao);
    // The width of an organ code (PARAMORC.TAMORGAO from 3 on: 3, else 2).
    int LarguraOrgao() const;

    // Every row of the level (within the restriction), in code order;
    // nothing without a level.
    void Ativa();

    // The rows whose code begins with the typed code: its blanks (positions
    // of the mask not typed) stand for any one character; split into power,
    // organ (LarguraOrgao characters at level 2 and 3) and unit.
    void ProcuraCodigo(const QString& codigo);
    // The rows whose name begins with the first word of the text and
    // contains every further one given after ";".
    void ProcuraNome(const QString& nome);

private:
    void abre(const QString& condicoes, std::vector<Value> valores);

    Tdm& m_dm;
    QString m_poder;
    QString m_orgao;
    bool m_restrito = false;
};

} // namespace velta
