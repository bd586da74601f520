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
    {"AC", CamposContaCorrenteSemEntradas},
    {"AM", CamposContaCorrenteSemEntradas},
    {"BA", CamposContaCorrenteSemEntradas},
    {"MT", CamposContaCorrenteSemEntradas},
    {"MG", CamposContaCorrenteSemEntradas},
    {"PA", CamposContaCorrenteSemEntradas},
    {"PB", CamposContaCorrenteSemEntradas},
    {"PR", CamposContaCorrenteSemEntradas},
    {"PE", CamposContaCorrenteSemEntradas},
    {"PI", CamposContaCorrenteSemEntradas},
    {"RO", CamposContaCorrenteSemEntradas},
    {"RR", CamposContaCorrenteRR},
    {"SE", CamposContaCorrenteSemEntradas},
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
    if (modo == QLatin1String("G"))
        return QStringLiteral("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, "
                              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    return {};
}

QVariant CamposContaCorrenteSemEntradas(const ContextoContaCorrente&, int, const QString&)
{
    return {};
}

} // namespace velta
