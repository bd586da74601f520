#pragma once

#include "statements/tela_balancete.h"

namespace velta::test {

// The trial balance's window for a test that watches only the data module:
// every question of its own gets one answer (none: closed without a
// button), no screen opens, nothing waits.
class TelaBalanceteMuda : public ITelaBalancete
{
public:
    int escolhe(const QString&, const QString&, const QStringList&) override { return resposta; }
    void abreRazao(const PedidoRazao&) override {}
    void configuraDetalhe() override {}
    void mostraAguarde(const QString&) override {}
    void fechaAguarde() override {}
    void habilitaGrade(bool) override {}

    int resposta = -1;
};

} // namespace velta::test
