#include "data/report_header.h"
#include "instalacao.h"
#include "platform/report/report.h"
#include "relatorio_exemplo.h"
#include "shell/imprime_qstring.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

TEST(FormataCNPJ, QuatorzeDigitosComPontuacao)
{
    const struct
    {
        const char* entrada;
        const char* saida;
    } casos[] = {{"12345678000195", "12.345.678/0001-95"},
                 {"12.345.678/0001-95", "12.345.678/0001-95"},
                 {"  12345678000195 ", "12.345.678/0001-95"},
                 {"123456789", "123456789"},
                 {"", ""}};
    for (const auto& caso : casos)
        EXPECT_EQ(FormataCNPJ(QString::fromLatin1(caso.entrada)), QString::fromLatin1(caso.saida))
            << caso.entrada;
}

// The heading's title is what the preview's window and the files call the
// report, unless its code gave it another caption.
TEST(CabecalhoPadrao, OTituloEhALegendaDoRelatorioQueNaoTemOutra)
{
    report::Report semLegenda;
    semLegenda.name = QStringLiteral("RELATORIO");
    AdicionaCabecalhoPadrao(semLegenda, QStringLiteral(" BALANCETE CONTA CONTABIL "));
    EXPECT_EQ(semLegenda.caption, QStringLiteral("BALANCETE CONTA CONTABIL"));
    report::Report comLegenda;
    comLegenda.caption = QStringLiteral("Relação de inconsistências");
    AdicionaCabecalhoPadrao(comLegenda, QStringLiteral("BALANCETE CONTA CONTABIL"));
    EXPECT_EQ(comLegenda.caption, QStringLiteral("Relação de inconsistências"));
}

class Cabecalho : public ComDm
{
};

TEST_F(Cabecalho, DoClienteComLogo)
{
    instalacao.executa(QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'S')"),
                       {LogoExemplo()});
    const CabecalhoRelatorio c = LeCabecalhoCliente(*dm);
    EXPECT_EQ(c.nome, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
    EXPECT_EQ(c.enderecoCnpj(), QStringLiteral("RUA DAS FLORES, 10  -  CNPJ: 12.345.678/0001-95"));
    EXPECT_EQ(c.exercicio, QStringLiteral("2023"));
    EXPECT_EQ(c.logo, LogoExemplo());
}

TEST_F(Cabecalho, LogoEscondidoNaoSai)
{
    instalacao.executa(QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'N')"),
                       {LogoExemplo()});
    EXPECT_TRUE(LeCabecalhoCliente(*dm).logo.isEmpty());
}

TEST_F(Cabecalho, DaEntidadeComNomeProprioOuDoCliente)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (2, 'CAMARA "
        "MUNICIPAL', 'PRACA CENTRAL, 1', '98765432000110', 'T')"));
    instalacao.executa(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (3, 'FUNDO', 'F')"));
    const CabecalhoRelatorio camara = LeCabecalhoEntidade(*dm, 2);
    EXPECT_EQ(camara.nome, QStringLiteral("CAMARA MUNICIPAL"));
    EXPECT_EQ(camara.cnpj, QStringLiteral("98.765.432/0001-10"));
    EXPECT_EQ(camara.endereco, QStringLiteral("PRACA CENTRAL, 1"));
    EXPECT_EQ(camara.exercicio, QStringLiteral("2023"));
    const CabecalhoRelatorio fundo = LeCabecalhoEntidade(*dm, 3);
    EXPECT_EQ(fundo.nome, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
}

} // namespace
} // namespace velta::test
