#include "data/instalacao.h"
#include "data/relatorio.h"
#include "platform/report/engine.h"
#include "statements/tela_balancete.h"
#include "support/tela_balancete_muda.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

class TitulosBalancete : public ComDm
{
protected:
    TelaBalanceteMuda tela;
};

// The previews of the trial balance and of its inconsistencies are called by
// the balance's kind and by the listing's heading, not by their components.
TEST_F(TitulosBalancete, AsPrevisoesTemOTituloDoRelatorio)
{
    TdmBalancete balancete(*dm, tela);
    balancete.tipo = 0;
    balancete.mes = 2;
    TRelatorio relatorio(QStringLiteral("RELATORIO"));
    balancete.MontaRelatorio(relatorio, QString(), {});
    EXPECT_EQ(report::render(relatorio.relatorio()).title, TiposBalancete().value(0));
    TRelatorio erros(QStringLiteral("pperros"));
    balancete.MontaRelatorioErros(erros);
    EXPECT_EQ(report::render(erros.relatorio()).title,
              QStringLiteral("Relação de inconsistências"));
}

} // namespace
} // namespace velta::test
