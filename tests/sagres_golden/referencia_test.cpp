// One reference of the court's files (tests/sagres/golden) a CTest case:
// golden.<year>.<reference>. CTest hands the case in VELTA_GOLDEN_ANO and
// VELTA_GOLDEN_CASO; the case's data go into a fixture installation of the
// year, the headless tool runs the months the reference needs, and the
// elements the reference's XPath selects are compared in canonical form.

#include "golden.h"
#include "instalacao_gerador.h"
#include "sagres/perfil_gerador.h"

#include <gtest/gtest.h>
#include <vector>

namespace velta::test {
namespace {

// A run of the tool: the month, its options and the entities it sends
// (the entity with the consolidated one, or the whole management unit),
// which each year's box "Exportar Dados Consolidados" chooses its own way.
struct Execucao
{
    int mes;
    QStringList opcoes;
    bool pelaUnidade = false;
};

// How the references whose names start with `prefixo` are produced: the
// data scripts of tests/sagres/dados, the runs in their order and the file
// of the last one that holds the elements.
struct Receita
{
    const char* prefixo;
    QStringList dados;
    std::vector<Execucao> execucoes;
    const char* arquivo;
};

const QStringList kRespondeNao{QStringLiteral("--resposta-padrao"), QStringLiteral("nao")};
// The chart's bookkeeping marks, which the trial balance of 2021 reads.
const QStringList kEscrituracao{QStringLiteral("balancete_escrituracao.sql")};

// The first recipe whose prefix the reference's name starts with; the data
// scripts are moved to the year of the installation, so every year's
// references run on the same data.
const std::vector<Receita>& receitas()
{
    static const std::vector<Receita> lista{
        {"janeiro_balancete", kEscrituracao, {{1, {}}}, "BalancetesContabeis.xml"},
        {"janeiro_", {}, {{1, {}}}, "CadastrosAuxiliares.xml"},
        {"fevereiro_",
         {QStringLiteral("fornecedor_fevereiro.sql")},
         {{1, {}}, {2, {}}},
         "CadastrosAuxiliares.xml"},
        {"marco_balancete", kEscrituracao, {{1, {}}, {3, {}, true}}, "BalancetesContabeis.xml"},
        {"marco_", {}, {{1, {}}, {3, {}, true}}, "CadastrosAuxiliares.xml"},
        {"mes13_balancete", kEscrituracao, {{13, {}}}, "BalancetesContabeis.xml"},
        {"mes13_", {}, {{13, {}}}, "CadastrosAuxiliares.xml"},
        {"lancamentos_tipo_",
         {QStringLiteral("lancamentos_tipos.sql")},
         {{3, {}}},
         "LancamentosContabeis.xml"},
        {"empenhos_marco_restos_",
         {QStringLiteral("empenhos_rp.sql")},
         {{1, kRespondeNao}, {3, kRespondeNao}},
         "EmpenhoseRP.xml"},
        {"empenhos_restos_",
         {QStringLiteral("empenhos_rp.sql")},
         {{3, kRespondeNao}, {1, kRespondeNao}},
         "EmpenhoseRP.xml"},
        {"empenhos_", {QStringLiteral("empenhos_rp.sql")}, {{3, kRespondeNao}}, "EmpenhoseRP.xml"},
    };
    return lista;
}

// The reference's file under tests/sagres/golden.
QString referencia(int ano, const QString& caso)
{
    return (ano == 2023 ? QString() : QString::number(ano) + u'/') + caso + QStringLiteral(".xml");
}

const Receita* receitaDe(const QString& caso)
{
    for (const Receita& receita : receitas())
        if (caso.startsWith(QString::fromLatin1(receita.prefixo)))
            return &receita;
    return nullptr;
}

TEST(ReferenciaDoTribunal, ConfereOsElementosDoArquivo)
{
    const int ano = qEnvironmentVariableIntValue("VELTA_GOLDEN_ANO");
    const QString caso = qEnvironmentVariable("VELTA_GOLDEN_CASO");
    ASSERT_FALSE(caso.isEmpty()) << "VELTA_GOLDEN_CASO não definido";
    ASSERT_NE(PerfilGerador::DoAno(ano), nullptr) << "sem perfil do ano " << ano;
    const Receita* receita = receitaDe(caso);
    ASSERT_NE(receita, nullptr) << "sem receita para " << ano << "/" << caso.toStdString();

    InstalacaoGerador instalacao(ano);
    for (const QString& dados : receita->dados)
        instalacao.executaDados(dados);
    const bool marcadoPelaUnidade = PerfilGerador::DoAno(ano)->consolidadoPelaUnidade;
    for (const Execucao& execucao : receita->execucoes) {
        QStringList opcoes = execucao.opcoes;
        if (execucao.pelaUnidade != marcadoPelaUnidade)
            opcoes << QStringLiteral("--nao-consolidado");
        const InstalacaoGerador::Execucao feita = instalacao.rodaFerramenta(execucao.mes, opcoes);
        ASSERT_NE(feita.codigo, 2) << feita.saida.toStdString() << feita.erros.toStdString();
    }
    const int mes = receita->execucoes.back().mes;
    EXPECT_GOLDEN(instalacao.pastaDoMes(mes) + QString::fromLatin1(receita->arquivo),
                  referencia(ano, caso));
}

} // namespace
} // namespace velta::test
