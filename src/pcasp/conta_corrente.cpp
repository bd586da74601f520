#include "pcasp/conta_corrente.h"

#include <array>
#include <QStringList>
#include <utility>

namespace velta {

namespace {

struct CatalogoDoPlano
{
    const char* uf;
    CatalogoContaCorrente catalogo;
};

// Tested in this order; SP and GO share one catalogue.
constexpr std::array<CatalogoDoPlano, 15> kCatalogos = {{
    {"AC", CamposContaCorrenteAC},
    {"AM", CamposContaCorrenteAM},
    {"BA", CamposContaCorrenteBA},
    {"MT", CamposContaCorrenteMT},
    {"MG", CamposContaCorrenteMG},
    {"PA", CamposContaCorrentePA},
    {"PB", CamposContaCorrentePB},
    {"PR", CamposContaCorrentePR},
    {"PE", CamposContaCorrentePE},
    {"PI", CamposContaCorrentePI},
    {"RO", CamposContaCorrenteRO},
    {"RR", CamposContaCorrenteRR},
    {"SE", CamposContaCorrenteSE},
    {"SP", CamposContaCorrenteSP},
    {"GO", CamposContaCorrenteSP},
}};

} // namespace

QVariant CamposContaCorrentePorPlano(const ContextoContaCorrente& contexto, int tipo,
                                     const QString& modo)
{
    for (const CatalogoDoPlano& c : kCatalogos) {
        if (contexto.ufPlano == QLatin1String(c.uf))
            return c.catalogo(contexto, tipo, modo);
    }
    return CamposContaCorrentePadrao(modo);
}

QVariant CamposContaCorrentePadrao(const QString& modo)
{
    if (modo == QLatin1String("A"))
        return QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")};
    if (modo == QLatin1String("S"))
        return QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ");
    // The unit, the account and the indicator each on its own: one
    // concatenation of them would join codes of different widths into the
    // same key (unit 1 with account 23 and unit 12 with account 3), and the
    // database would refuse the select list's columns besides.
    if (modo == QLatin1String("G"))
        return QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    return {};
}

} // namespace velta
