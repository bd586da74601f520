/*
 * Runs a whole March generation in process and prints its messages, status rows and
 * CadastrosAuxiliares.xml to standard output; the one thing it asserts is that this file can be
 * opened.
 */
#include "gerador_teste.h"

#include <gtest/gtest.h>
#include <QFile>

namespace velta::test {

TEST(GeracaoFumaca, MarcoGeraCadastrosEBalancetes)
{
    GeradorTeste g;
    g.escolheMes(3);
    const QStringList mensagens = g.gera();
    for (const QString& m : mensagens)
        std::printf("MSG: %s\n", m.toUtf8().constData());
    for (const auto& s : g.tela.status())
        std::printf("ST: %s %s %s %d\n", s.elemento.toUtf8().constData(),
                    s.registros.toUtf8().constData(), s.arquivo.toUtf8().constData(), s.imagem);
    QFile f(g.instalacao.pastaDoMes(3) + "CadastrosAuxiliares.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::printf("%s\n", f.readAll().constData());
}

} // namespace velta::test
