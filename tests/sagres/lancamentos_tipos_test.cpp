#include "golden.h"
#include "itens_geracao.h"

#include <gtest/gtest.h>
#include <QFile>

namespace velta::test {
namespace {

TEST(LancamentosTipos, RascunhoDoArquivo)
{
    GeracaoCompleta geracao({QStringLiteral("lancamentos_tipos.sql")});
    const QStringList mensagens = geracao.gera(3);
    for (const QString& m : mensagens)
        std::printf("MSG %s\n", qPrintable(m));
    std::printf("%s\n",
                geracao.conteudo(3, QStringLiteral("LancamentosContabeis.xml")).constData());
    for (const auto& e : geracao.erros())
        std::printf("ERR %d | %s | %s | %s\n", e.seq, qPrintable(e.tipo), qPrintable(e.id),
                    qPrintable(e.erro));
}

} // namespace
} // namespace velta::test
