#include "app/contexto_aplicacao.h"
#include "data/relatorio.h"
#include "shell/mensagens.h"

#include <gtest/gtest.h>
#include <vector>

namespace velta {
namespace {

class SaidaGravada : public ISaidaRelatorio
{
public:
    void visualiza(const report::Document&, const ConfiguracaoVisualizacao&) override {}
    void imprime(const report::Document&, bool) override {}
};

class EscolhaGravada : public IEscolhaLayout
{
public:
    int escolhe(const std::vector<LinhaLayout>&) override { return 0; }
};

QStringList textos(const MensagensGravadas& m)
{
    QStringList t;
    for (const auto& r : m.registros())
        t << r.texto;
    return t;
}

// What the context brings is there while it is installed, and what was
// there before comes back when it goes.
TEST(ContextoAplicacao, InstallsItsServicesAndPutsBackThePreviousOnes)
{
    MensagensGravadas antes;
    MensagensNoEscopo escopo(antes);
    SaidaGravada saidaAntes;
    EscolhaGravada escolhaAntes;
    DefineSaidaRelatorio(&saidaAntes);
    DefineEscolhaLayout(&escolhaAntes);

    MensagensGravadas doContexto;
    SaidaGravada saida;
    EscolhaGravada escolha;
    {
        ContextoAplicacao contexto;
        contexto.mensagens = &doContexto;
        contexto.telasRelatorio = {&saida, &escolha, {}};
        ContextoInstalado instalado(std::move(contexto));
        Mensagem(QStringLiteral("durante"), TipoMensagem::Informacao);
        EXPECT_EQ(SaidaRelatorioAtual(), &saida);
        EXPECT_EQ(EscolhaLayoutAtual(), &escolha);
    }
    Mensagem(QStringLiteral("depois"), TipoMensagem::Informacao);
    EXPECT_EQ(textos(doContexto), QStringList{QStringLiteral("durante")});
    EXPECT_EQ(textos(antes), QStringList{QStringLiteral("depois")});
    EXPECT_EQ(SaidaRelatorioAtual(), &saidaAntes);
    EXPECT_EQ(EscolhaLayoutAtual(), &escolhaAntes);

    DefineSaidaRelatorio(nullptr);
    DefineEscolhaLayout(nullptr);
}

// A test's recorders stay when the program is made with an empty context.
TEST(ContextoAplicacao, AnEmptyContextLeavesWhatIsInstalled)
{
    MensagensGravadas gravadas;
    MensagensNoEscopo escopo(gravadas);
    SaidaGravada saida;
    DefineSaidaRelatorio(&saida);
    {
        ContextoInstalado instalado{ContextoAplicacao{}};
        EXPECT_EQ(MensagensAtuais(), &gravadas);
        EXPECT_EQ(SaidaRelatorioAtual(), &saida);
    }
    EXPECT_EQ(MensagensAtuais(), &gravadas);
    EXPECT_EQ(SaidaRelatorioAtual(), &saida);
    DefineSaidaRelatorio(nullptr);
}

} // namespace
} // namespace velta
