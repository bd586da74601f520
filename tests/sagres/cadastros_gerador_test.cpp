#include "data/dm.h"
#include "gerador_teste.h"
#include "registers/dm_periodo_agente.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

#include <gtest/gtest.h>

namespace velta::test {

// The generator's checks read the registers as the register screens leave
// them: the expense authoriser of the sample exercise removed through its
// register stops the run with the check's message.
TEST(CadastrosNaGeracao, OrdenadorExcluidoPeloCadastroParaAGeracao)
{
    GeradorTeste g;
    g.escolheMes(3);
    {
        MensagensGravadas mensagens;
        MensagensNoEscopo escopo(mensagens);
        DefinePastaPrograma(g.instalacao.pastaPrograma());
        Tdm::Opcoes opcoes;
        opcoes.finaliza = [] {};
        Tdm dm(opcoes);
        ASSERT_TRUE(dm.Conexao.isOpen());
        TDMAgPoliticoOrdenador ordenadores(dm);
        ordenadores._Show();
        ASSERT_EQ(ordenadores.cdsLista.recordCount(), 1);
        while (!ordenadores.cdsLista.isEmpty()) {
            ordenadores.AtualCdsAgente();
            ASSERT_TRUE(ordenadores._Excluir());
        }
        EXPECT_EQ(mensagens.registros().size(), 1);
    }
    DefinePastaPrograma(QString());
    EXPECT_EQ(g.gera(), QStringList{QStringLiteral(
                            "Não foi Encontrado Nenhum Ordenador de Despesa Cadastro, Cadastre-os "
                            "antes de Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > "
                            "\"Cadastro de Ordenadores de Despesas\"")});
}

} // namespace velta::test
