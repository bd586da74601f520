// The 2022 run gives, on the same data, the files and the error log of the
// 2023 run, and the 2021 run those of the 2022 run, up to what the layouts
// set apart (the names' prefixes, the year, the texts each spells its own
// way, the number of the granting unit's rows, the restos a pagar 2021
// sends outside January): every rule of the engine,
// and every fault mended in it, holds for the three years. The data scripts
// are those of the 2023 tests, moved to the year of the run, and every run
// sends the entity with the consolidated entity 0.

#include "itens_geracao.h"
#include "sagres/perfil_gerador.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <QRegularExpression>
#include <QStringList>

namespace velta::test {
namespace {

const QStringList kArquivos{
    QStringLiteral("CadastrosAuxiliares.xml"), QStringLiteral("LancamentosContabeis.xml"),
    QStringLiteral("EmpenhoseRP.xml"), QStringLiteral("BalancetesContabeis.xml")};

// The names without the prefixes the 2023 layout inherits (and the cc: of
// the kinds, which both write), the years of the data (the exercise, the three
// before it and the next) as their distance to the exercise ("A+0", "A-1"),
// and the texts the 2022 layout spells its own way in the 2023 spelling.
// Fixed years of the layouts (2019, 2014) are no year of the data.
QString comparavel(QString texto, int ano)
{
    static const QRegularExpression prefixos(QStringLiteral("<(/?)(?:lan|aux|emp|blc|cc):"));
    static const QRegularExpression anos(QStringLiteral("(?<![0-9])(20[1-3][0-9])(?![0-9])"));
    // The law's six characters run into the year in numeroLoa.
    static const QRegularExpression loa(
        QStringLiteral("<numeroLoa>([^<]{6})([0-9]{4})</numeroLoa>"));
    // The layouts' own fixed years, which are no year of the data.
    static const QRegularExpression fixos(
        QStringLiteral("(<dataPublAltePpa>|<Competencia>\\s*<codigoUnidOrcamentaria>[^<]*"
                       "</codigoUnidOrcamentaria>\\s*<anoEmisEmpenho>)2019"));
    texto.replace(prefixos, QStringLiteral("<\\1"));
    texto.replace(loa, QStringLiteral("<numeroLoa>\\1 \\2</numeroLoa>"));
    texto.replace(fixos, QStringLiteral("\\1FIXO"));
    QString movido;
    qsizetype desde = 0;
    for (const QRegularExpressionMatch& m : anos.globalMatch(texto)) {
        const int distancia = m.captured(1).toInt() - ano;
        movido += texto.mid(desde, m.capturedStart() - desde);
        movido += distancia < -3 || distancia > 1
                      ? m.captured(1)
                      : QStringLiteral("A") +
                            (distancia < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                            QString::number(qAbs(distancia));
        desde = m.capturedEnd();
    }
    movido += texto.mid(desde);
    const PerfilGerador& deste = *PerfilGerador::DoAno(ano);
    const PerfilGerador& de2023 = *PerfilGerador::DoAno(2023);
    return movido.replace(deste.textos.superavitInexistente, de2023.textos.superavitInexistente)
        .replace(deste.textos.receitaNaoEncontrada, de2023.textos.receitaNaoEncontrada);
}

struct Mes
{
    QStringList arquivos; // file: comparable content
    QStringList log;
    QStringList mensagens;
};

struct Caso
{
    const char* nome;
    QStringList dados;
    std::vector<int> meses;
    // Run on the data before the months: what leaves out a known year
    // difference (anos_test.cpp shows them).
    const char* depois = nullptr;
};

// What the comparison of 2021 with 2022 runs first, leaving out the 2021
// differences (anos_test.cpp shows them): the chart marks its analytic
// accounts for bookkeeping (the accounts of the 2021 trial balance), and the
// funding groups are those the court's list of the installation holds.
const char* const kSem2021[] = {
    "UPDATE CONPLA_TCE SET ESCRITURACAO = IIF(TIPO = 'A', 'S', 'N')",
    "UPDATE CONDIA_TCE SET FONGRUPO = '500' WHERE COALESCE(FONGRUPO, '') NOT IN ('500', '600')",
    "UPDATE DESDIS SET FONGRUPO = '500' WHERE COALESCE(FONGRUPO, '') NOT IN ('500', '600')"};

// The restos a pagar of earlier exercises, which 2021 sends every month
// and the later layouts in January alone (anos_test.cpp shows it): left
// out of a 2021 month other than January, with their error rows.
QString semRestos(QString texto)
{
    static const QRegularExpression restos(
        QStringLiteral("[ \\t]*<RestosApagar>.*?</RestosApagar>\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    return texto.remove(restos);
}

std::vector<Mes> gera(const Caso& caso, int ano, bool com2021)
{
    GeracaoCompleta g(caso.dados, LeituraItens::Lote, ano);
    if (caso.depois)
        g.instalacao.executa(QString::fromUtf8(caso.depois));
    if (com2021)
        for (const char* comando : kSem2021)
            g.instalacao.executa(QString::fromLatin1(comando));
    g.tela.respostaPadrao = Botao::Nao;
    // The box that sends the entity with the consolidated entity 0.
    g.tela.defineMarcado(ControleTela::ChConsolidado,
                         !PerfilGerador::DoAno(ano)->consolidadoPelaUnidade);
    std::vector<Mes> resultado;
    for (int mes : caso.meses) {
        Mes m;
        const bool restosDoMes = !PerfilGerador::DoAno(ano)->restosSoEmJaneiro && mes != 1;
        for (const QString& texto : g.gera(mes))
            m.mensagens << comparavel(texto, ano);
        for (const QString& arquivo : kArquivos) {
            QString conteudo = QString::fromUtf8(g.conteudo(mes, arquivo));
            if (restosDoMes)
                conteudo = semRestos(conteudo);
            m.arquivos << arquivo + QStringLiteral(": ") + comparavel(conteudo, ano);
        }
        for (const LinhaErro& e : g.erros()) {
            if (restosDoMes && e.tipo == u"RESTOS INSCRITOS")
                continue;
            // The granting unit's rows carry the number of its own kind in
            // 2022, of the receiving unit in 2021 and 2023.
            const int seq = e.tipo == u"ORGÃO CONCESSOR" ? 18 : e.seq;
            m.log << comparavel(
                QStringLiteral("%1 %2 %3 %4 %5").arg(seq).arg(e.tipo, e.id, e.erro, e.solucao),
                ano);
        }
        resultado.push_back(m);
    }
    return resultado;
}

void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// The first lines where the texts of a year and of the next differ, empty
// when they are equal.
std::string diferencas(const QString& doAno, const QString& doSeguinte)
{
    const QStringList a = doAno.split(u'\n');
    const QStringList b = doSeguinte.split(u'\n');
    QStringList ditas;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && ditas.size() < 6; ++i)
        if (a.value(i) != b.value(i))
            ditas << QStringLiteral("line %1\n  year: %2\n  next: %3")
                         .arg(i + 1)
                         .arg(a.value(i), b.value(i));
    return ditas.join(u'\n').toStdString();
}

class AnosEquivalentes : public ::testing::TestWithParam<Caso>
{
};

TEST_P(AnosEquivalentes, MesmosArquivosELog)
{
    const Caso& caso = GetParam();
    for (int ano : {2022, 2021}) {
        SCOPED_TRACE(ano);
        const bool com2021 = ano == 2021;
        const std::vector<Mes> seguinte = gera(caso, ano + 1, com2021);
        const std::vector<Mes> deste = gera(caso, ano, com2021);
        ASSERT_EQ(deste.size(), seguinte.size());
        for (std::size_t i = 0; i < seguinte.size(); ++i) {
            SCOPED_TRACE(caso.meses[i]);
            EXPECT_EQ(diferencas(deste[i].mensagens.join(u'\n'), seguinte[i].mensagens.join(u'\n')),
                      "");
            for (qsizetype a = 0; a < seguinte[i].arquivos.size(); ++a)
                EXPECT_EQ(diferencas(deste[i].arquivos[a], seguinte[i].arquivos[a]), "")
                    << kArquivos[a].toStdString();
            EXPECT_EQ(diferencas(deste[i].log.join(u'\n'), seguinte[i].log.join(u'\n')), "")
                << "log";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dados, AnosEquivalentes,
    ::testing::Values(
        Caso{"base", {}, {1, 2, 3, 13, 14}},
        Caso{"lancamentos",
             {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_periodos.sql"),
              QStringLiteral("lancamentos_variantes.sql")},
             {1, 3, 13, 14},
             // The bank posting of another database number than its account's.
             "DELETE FROM CONDIA_TCE WHERE SEQ_SAGRES = 502"},
        Caso{"revisao_lancamentos",
             {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_revisao.sql")},
             {4, 5, 6, 7}},
        Caso{"empenhos", {QStringLiteral("empenhos_rp.sql")}, {3, 1}},
        Caso{"revisao_empenhos",
             {QStringLiteral("empenhos_rp.sql"), QStringLiteral("revisao_empenhos.sql")},
             {1, 3},
             // A rest of element 91 (of neither type in 2023, of type 2 in
             // 2021 and 2022), and the year of 2012 in a history, before the years
             // the comparison takes as the data's.
             "EXECUTE BLOCK AS BEGIN DELETE FROM DESPES WHERE PKEMP = 302;"
             " UPDATE DESPES SET PRODU = 'SENTENCAS JUDICIAIS DE PESSOAL ANTIGAS'"
             " WHERE PKEMP = 303; END"},
        Caso{"cadastros", {QStringLiteral("revisao_cadastros.sql")}, {1, 2, 3}},
        Caso{"fornecedor_fevereiro", {QStringLiteral("fornecedor_fevereiro.sql")}, {1, 2, 5}}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace velta::test
