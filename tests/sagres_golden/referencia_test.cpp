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

struct Execucao
{
    int mes;
    QStringList opcoes;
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

const QString kNaoConsolidado = QStringLiteral("--nao-consolidado");
const QStringList kRespondeNao{QStringLiteral("--resposta-padrao"), QStringLiteral("nao")};

// The first recipe whose prefix the reference's name starts with.
const std::vector<Receita>& receitas2023()
{
    static const std::vector<Receita> lista{
        {"janeiro_balancete", {}, {{1, {}}}, "BalancetesContabeis.xml"},
        {"janeiro_", {}, {{1, {}}}, "CadastrosAuxiliares.xml"},
        {"fevereiro_",
         {QStringLiteral("fornecedor_fevereiro.sql")},
         {{1, {}}, {2, {}}},
         "CadastrosAuxiliares.xml"},
        {"marco_balancete", {}, {{1, {}}, {3, {kNaoConsolidado}}}, "BalancetesContabeis.xml"},
        {"marco_", {}, {{1, {}}, {3, {kNaoConsolidado}}}, "CadastrosAuxiliares.xml"},
        {"mes13_balancete", {}, {{13, {}}}, "BalancetesContabeis.xml"},
        {"mes13_", {}, {{13, {}}}, "CadastrosAuxiliares.xml"},
        {"lancamentos_tipo_",
         {QStringLiteral("lancamentos_tipos.sql")},
         {{3, {}}},
         "LancamentosContabeis.xml"},
        {"empenhos_restos_",
         {QStringLiteral("empenhos_rp.sql")},
         {{3, kRespondeNao}, {1, kRespondeNao}},
         "EmpenhoseRP.xml"},
        {"empenhos_", {QStringLiteral("empenhos_rp.sql")}, {{3, kRespondeNao}}, "EmpenhoseRP.xml"},
    };
    return lista;
}

const Receita* receitaDe(int ano, const QString& caso)
{
    if (ano != 2023)
        return nullptr;
    for (const Receita& receita : receitas2023())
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
    const Receita* receita = receitaDe(ano, caso);
    ASSERT_NE(receita, nullptr) << "sem receita para " << ano << "/" << caso.toStdString();

    InstalacaoGerador instalacao;
    for (const QString& dados : receita->dados)
        instalacao.conexao().executeScript(ScriptDeDados(dados));
    for (const Execucao& execucao : receita->execucoes) {
        const InstalacaoGerador::Execucao feita =
            instalacao.rodaFerramenta(execucao.mes, execucao.opcoes);
        ASSERT_NE(feita.codigo, 2) << feita.saida.toStdString() << feita.erros.toStdString();
    }
    const int mes = receita->execucoes.back().mes;
    EXPECT_GOLDEN(instalacao.pastaDoMes(mes) + QString::fromLatin1(receita->arquivo),
                  caso + QStringLiteral(".xml"));
}

} // namespace
} // namespace velta::test
