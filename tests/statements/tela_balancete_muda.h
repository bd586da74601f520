#pragma once

#include "statements/tela_balancete.h"

namespace velta::test {

// The trial balance's window for a test that watches only the data module:
// no question is answered, no screen opens, nothing waits.
class TelaBalanceteMuda : public ITelaBalancete
{
public:
    int escolhe(const QString&, const QString&, const QStringList&) override { return -1; }
    void abreRazao(const PedidoRazao&) override {}
    void configuraDetalhe() override {}
    void mostraAguarde(const QString&) override {}
    void fechaAguarde() override {}
    void habilitaGrade(bool) override {}
};

} // namespace velta::test
