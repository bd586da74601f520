#include "golden.h"
#include "itens_geracao.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velta::test {
namespace {

const QString kCadastros = QStringLiteral("CadastrosAuxiliares.xml");

QStringList errosDe(const GeracaoCompleta& g, int seq)
{
    QStringList linhas;
    for (const LinhaErro& linha : g.erros(seq))
        linhas << linha.id + QStringLiteral(" | ") + linha.erro;
    return linhas;
}

const ItemStatus* statusDe(const GeracaoCompleta& g, const QString& elemento)
{
    const auto& status = g.tela.status();
    const auto achado = std::find_if(status.rbegin(), status.rend(), [&](const ItemStatus& item) {
        return item.elemento == elemento;
    });
    return achado == status.rend() ? nullptr : &*achado;
}

QStringList preparados(GeracaoCompleta& g)
{
    QStringList linhas;
    for (const auto& linha :
         g.dm->Consulta(QStringLiteral("SELECT CPFCNPJ, REF FROM SAGRES_FORNECEDOR ORDER BY 1"))
             .linhas)
        linhas << linha.at(0).toString() + u' ' + linha.at(1).toString();
    return linhas;
}

// A supplier whose document the court would refuse is told and not staged;
// one with a short name is told and staged all the same.
TEST(RevisaoCadastros, FornecedoresRecusadosNaoSaoPreparados)
{
    GeracaoCompleta g({QStringLiteral("revisao_cadastros.sql")});
    g.gera(1);
    const QStringList erros = errosDe(g, 10);
    // January stages twice: every row of the supplier staging comes twice.
    EXPECT_EQ(erros.count(QStringLiteral("20 | CPF/CNPJ DO FORNECEDOR INVALIDO")), 2)
        << erros.join(u'\n').toStdString();
    EXPECT_EQ(erros.count(QStringLiteral("20 | NÚMERO DO DOCUMENTO NÃO ACEITO PARA O TRIBUNAL")),
              2);
    EXPECT_EQ(erros.count(QStringLiteral("57 | CPF/CNPJ DO FORNECEDOR INVALIDO")), 2);
    EXPECT_FALSE(erros.join(u'\n').contains(QStringLiteral("57 | NÚMERO DO DOCUMENTO")));
    EXPECT_EQ(erros.count(QStringLiteral(
                  "58 | NOME DO FORNECEDOR INVALIDO, DEVE TER NO MINIMO 10 CARACTERES")),
              2);
    EXPECT_EQ(preparados(g).join(QStringLiteral(", ")).toStdString(),
              "00000000000000 01.2023, 11444777000161 01.2023, 44556677000186 01.2023");
    const ItemStatus* fornecedor = statusDe(g, QStringLiteral("Fornecedor"));
    ASSERT_NE(fornecedor, nullptr);
    EXPECT_EQ(fornecedor->imagem, ItemStatus::ComErros);
}

// A month whose suppliers were all staged before shows nothing found, even
// though the staging logged supplier errors again.
TEST(RevisaoCadastros, MesSemFornecedoresNovosFicaComoNadaEncontrado)
{
    GeracaoCompleta g({QStringLiteral("revisao_cadastros.sql")});
    g.gera(1);
    g.gera(2);
    EXPECT_FALSE(errosDe(g, 10).isEmpty());
    const ItemStatus* fornecedor = statusDe(g, QStringLiteral("Fornecedor"));
    ASSERT_NE(fornecedor, nullptr);
    EXPECT_EQ(fornecedor->imagem, ItemStatus::NadaEncontrado);
    EXPECT_EQ(TrechoCanonico(g.arquivo(2, kCadastros),
                             QStringLiteral("/aux:CadastrosAuxiliares/aux:Fornecedor")),
              QString());
}

// A bank account of a 3111 ledger account is never reconciled; a unit
// whose manager has no CPF is told and still written; a decree without its
// publication date is told without marking the section.
TEST(RevisaoCadastros, ContaDeResultadoUnidadeSemGestorDecretoSemPublicacao)
{
    GeracaoCompleta g({QStringLiteral("revisao_cadastros.sql")});
    g.gera(1);
    EXPECT_EQ(g.dm->Consulta(QStringLiteral("SELECT COUNT(*) FROM SAGRES_CONCILIA"
                                            " WHERE DESCRICAO = 'ITEM QUE NAO VAI'"))
                  .valor(0, 0)
                  .toInt(),
              0);
    EXPECT_EQ(errosDe(g, 2), QStringList{QStringLiteral("020301 | GESTOR NÃO ENCONTRADO")});
    EXPECT_TRUE(TrechoCanonico(g.arquivo(1, kCadastros),
                               QStringLiteral("/aux:CadastrosAuxiliares/aux:UnidadeOrcamentaria"))
                    .contains(QStringLiteral("SECRETARIA DE OBRAS")));
    g.gera(3);
    EXPECT_EQ(errosDe(g, 6),
              QStringList{QStringLiteral(
                  "15 | DATA DE PUBLICAÇÃO DO DECRETO NRO: 000015 INVÁLIDO OU VAZIO")});
    const ItemStatus* decreto = statusDe(g, QStringLiteral("Decreto"));
    ASSERT_NE(decreto, nullptr);
    EXPECT_EQ(decreto->imagem, ItemStatus::Gerado);
}

// An account without the court's classification ("X") is told with the
// account as ID and written as it is; a January without the plan's law
// tells it once and writes no Orcamento.
TEST(RevisaoCadastros, ContaSemClassificacaoEOrcamentoSemLei)
{
    GeracaoCompleta g;
    g.instalacao.executa(QStringLiteral("UPDATE DESCON SET CLASSPI = 'X'"));
    g.instalacao.executa(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA'"));
    g.gera(1);
    const QStringList conciliacao = errosDe(g, 7);
    ASSERT_EQ(conciliacao.size(), 1);
    EXPECT_TRUE(conciliacao.front().endsWith(QStringLiteral(" | CLASSIF. RR NÃO INFORMADA")));
    const QString conta = conciliacao.front().section(QStringLiteral(" | "), 0, 0);
    EXPECT_EQ(conta.size(), 12);
    const QString trecho =
        TrechoCanonico(g.arquivo(1, kCadastros),
                       QStringLiteral("/aux:CadastrosAuxiliares/aux:ConciliacaoBancaria"));
    EXPECT_TRUE(trecho.contains(QStringLiteral("<aux:tipoContBancaria>X</aux:tipoContBancaria>")))
        << trecho.toStdString();
    EXPECT_TRUE(trecho.contains(QStringLiteral("<aux:numeroContBancaria>") + conta));
    EXPECT_EQ(errosDe(g, 1), QStringList{QStringLiteral("0 | CADASTRO NÃO ENCONTRADO")});
    const ItemStatus* orcamento = statusDe(g, QStringLiteral("Orcamento"));
    ASSERT_NE(orcamento, nullptr);
    EXPECT_EQ(orcamento->imagem, ItemStatus::NadaEncontrado);
    EXPECT_EQ(TrechoCanonico(g.arquivo(1, kCadastros),
                             QStringLiteral("/aux:CadastrosAuxiliares/aux:Orcamento")),
              QString());
}

} // namespace
} // namespace velta::test
