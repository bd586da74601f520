// Every quadro of the annex menu printed from the fixture exercise with
// names and texts as long as a municipality writes them: each word of each
// page stands clear of the others, a long name wrapping inside its column
// instead of running into the next one.

#include "annexes/quadro_acoes.h"
#include "annexes/quadro_despesas_grupo.h"
#include "annexes/quadro_detalhamento_despesa.h"
#include "annexes/quadro_diarias.h"
#include "annexes/quadro_leis_decretos.h"
#include "annexes/quadro_modalidade.h"
#include "annexes/quadro_objetivo_ppa.h"
#include "annexes/quadro_programa_tematico.h"
#include "annexes/quadro_programacao_despesas.h"
#include "annexes/quadro_restos_anteriores.h"
#include "annexes/quadro_restos_pagar.h"
#include "data/dm.h"
#include "data/dm_relatorios.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <QRegularExpression>

namespace velta::test {
namespace {

// Names of the length the suite's registers hold in practice.
void alongaNomes(Instalacao& inst)
{
    const std::pair<const char*, const char*> nomes[] = {
        {"UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1",
         "PREFEITURA MUNICIPAL DE SÃO SEBASTIÃO DO ALTO ARAGUAIA DO NORTE"},
        {"UPDATE CADCLI SET CLNT1 = ?",
         "PREFEITURA MUNICIPAL DE SÃO SEBASTIÃO DO ALTO ARAGUAIA DO NORTE"},
        {"UPDATE TABUNIDADE SET NOME = ? WHERE CODLO = '010101'",
         "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO, PLANEJAMENTO, ORÇAMENTO E FINANÇAS"},
        {"UPDATE TABUNIDADE SET NOME = ? WHERE CODLO = '020201'",
         "FUNDO MUNICIPAL DE MANUTENÇÃO E DESENVOLVIMENTO DA EDUCAÇÃO BÁSICA - FUNDEB"},
        {"UPDATE TABPODER SET NOME = ?",
         "PODER EXECUTIVO DO MUNICÍPIO DE SÃO SEBASTIÃO DO ARAGUAIA"},
        {"UPDATE TABORGAO SET NOME = ?", "GABINETE DO PREFEITO E SECRETARIA MUNICIPAL DE GOVERNO"},
        {"UPDATE TABPROGRAMA SET NOME = ?",
         "GESTÃO ADMINISTRATIVA, MODERNIZAÇÃO DA MÁQUINA PÚBLICA E VALORIZAÇÃO DO SERVIDOR "
         "MUNICIPAL"},
        {"UPDATE TABPROGRAMA SET OBJETIVO = ?",
         "AMPLIAR O ACESSO DA POPULAÇÃO AOS SERVIÇOS DE SAÚDE, EDUCAÇÃO E ASSISTÊNCIA SOCIAL, COM "
         "QUALIDADE, EQUIDADE E EFICIÊNCIA NA APLICAÇÃO DOS RECURSOS PÚBLICOS MUNICIPAIS"},
        {"UPDATE TABPROJATIV SET NOME = ?",
         "MANUTENÇÃO DAS ATIVIDADES DA SECRETARIA MUNICIPAL DE SAÚDE E DOS SERVIÇOS DA ATENÇÃO "
         "BÁSICA À POPULAÇÃO"},
        {"UPDATE TABPROJATIV SET INDICADOR = ?, UNIDADE = 'PERCENTUAL DE ATENDIMENTOS REALIZADOS'",
         "PERCENTUAL DA POPULAÇÃO ATENDIDA PELAS EQUIPES DE SAÚDE DA FAMÍLIA NO MUNICÍPIO"},
        {"UPDATE TABCATEC SET NOME = ?",
         "MATERIAL, BEM OU SERVIÇO PARA DISTRIBUIÇÃO GRATUITA A PESSOAS FÍSICAS E FAMÍLIAS"},
        {"UPDATE DESFOR SET NOME = ?",
         "COMERCIAL DE MATERIAIS DE ESCRITÓRIO E INFORMÁTICA DO ALTO ARAGUAIA LTDA - ME"},
        {"UPDATE DESPES SET PRODU = ? WHERE PKEMP = 1",
         "AQUISIÇÃO DE MATERIAL DE CONSUMO PARA ATENDER AS NECESSIDADES DAS UNIDADES BÁSICAS DE "
         "SAÚDE DO MUNICÍPIO DURANTE O EXERCÍCIO"},
        {"UPDATE DESPESAD SET NOMESERV = ?, DESTINO = 'SÃO SEBASTIÃO DO ALTO ARAGUAIA-PA'",
         "MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE"},
    };
    for (const auto& [sql, nome] : nomes)
        inst.executa(QString::fromUtf8(sql), {QString::fromUtf8(nome)});
}

using CriaImpresso = std::function<std::unique_ptr<TQuadro>(Tdm&)>;
template <class Q> std::unique_ptr<TQuadro> impresso(Tdm& dm)
{
    return std::make_unique<Q>(dm);
}

struct Legivel
{
    const char* arquivo;
    CriaImpresso cria;
    // under one unit, whose name heads the print
    const char* secretaria = "000000";
};

const Legivel kQuadros[] = {
    {"q121", &impresso<TdmProgTematico_2014>},
    {"q122", &impresso<TdmObjetivoPPA>},
    {"q1311", &impresso<TdmAcoesOFSS>},
    {"q1312", &impresso<TdmAcoesOFSS_Sub>},
    {"q1313", &impresso<TdmAcoesNPrevistas>},
    {"q1314", &impresso<TdmAcoesOI>},
    {"q211", &impresso<TdmProgramacaoDespesas>},
    {"q2121", &impresso<TdmModalidadeContratacao>},
    {"q2122", &impresso<TdmDespesasPorGrupo>},
    {"q43", &impresso<TdmRestosExercAnterior>},
    {"q45", &impresso<TdmDiarias>},
    {"rp", &impresso<TdmAnexoRestos>},
    {"q3", &impresso<TDMQuadroDetDespFin>},
    {"ld", &impresso<TDMQuadroLD>},
    {"q2122_unidade", &impresso<TdmDespesasPorGrupo>, "010101"},
    {"q45_unidade", &impresso<TdmDiarias>, "010101"},
    {"q3_unidade", &impresso<TDMQuadroDetDespFin>, "010101"},
};

// Prints the quadro of 2023 under its unit into the folder; the file.
QString imprime(Tdm& dm, const Legivel& l, const QString& arquivo)
{
    auto q = l.cria(dm);
    q->Ano = QStringLiteral("2023");
    q->Secretaria = QString::fromLatin1(l.secretaria);
    q->ArquivoSaida = arquivo;
    q->Imprime();
    guardaAmostra(arquivo);
    return arquivo;
}

class QuadrosLegiveis : public ExercicioDeTeste<>
{
protected:
    void SetUp() override
    {
        ExercicioDeTeste::SetUp();
        bancoAnterior(instalacao);
        preencheDiarias(instalacao);
        alongaNomes(instalacao);
        // QUADRO 3 takes the program's layout store, made on the first
        // print over that print's data module
        LiberaDmRelatorios();
    }
    void TearDown() override { LiberaDmRelatorios(); }
};

TEST_F(QuadrosLegiveis, NoWordLiesOverAnother)
{
    for (const Legivel& l : kQuadros) {
        SCOPED_TRACE(l.arquivo);
        const QString arquivo = imprime(
            *dm, l, instalacao.base() + QLatin1String(l.arquivo) + QStringLiteral("_legivel.pdf"));
        confereLegivel(arquivo);
        EXPECT_FALSE(pdf::text(arquivo).contains(kQuadroSemLinhas));
    }
}

// The captions of a quadro's rows read from the left edge of their column,
// those of the rows that carry no figures as well as the others; only the
// headings over the figures are centred.
TEST_F(QuadrosLegiveis, EveryRowCaptionReadsFromTheLeft)
{
    const struct
    {
        const char* arquivo;
        QRegularExpression inicio;
    } casos[] = {
        {"q2121", QRegularExpression(QStringLiteral("^([a-l]\\)|[1-6]\\.)$"))},
        {"q211", QRegularExpression(
                     QStringLiteral("^(DOTAÇÃO|CRÉDITOS|Especiais|Extraordinários|Outras|Dotação|"
                                    "Variação)$"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const Legivel* l =
            std::find_if(std::begin(kQuadros), std::end(kQuadros),
                         [&](const Legivel& q) { return q.arquivo == std::string(c.arquivo); });
        ASSERT_NE(l, std::end(kQuadros));
        const QString arquivo =
            imprime(*dm, *l,
                    instalacao.base() + QLatin1String(c.arquivo) + QStringLiteral("_legendas.pdf"));
        std::vector<double> esquerdas;
        // the first column's words: it is some 200 points wide
        for (const pdf::Word& w : pdf::words(arquivo, 1))
            if (w.box.left() < 200 && c.inicio.match(w.text).hasMatch())
                esquerdas.push_back(w.box.left());
        ASSERT_GE(esquerdas.size(), 10u);
        const auto [menor, maior] = std::minmax_element(esquerdas.begin(), esquerdas.end());
        EXPECT_LT(*maior - *menor, 1.0) << *menor << " .. " << *maior;
    }
}

// The money headings of the quadros that list their rows under headings
// of their own, each named by its last word: each stands over its figures,
// its right edge where theirs is.
struct CabecasDeValores
{
    const char* arquivo;
    CriaImpresso cria;
    std::vector<const char*> ultimasPalavras;
};

const CabecasDeValores kCabecasDeValores[] = {
    {"q3",
     &impresso<TDMQuadroDetDespFin>,
     {"Inicial", "Atualizada", "Empenhado", "Liquidado", "Liq.", "Pago", "pagar"}},
    {"rp", &impresso<TdmAnexoRestos>, {"Proc", "Pagar"}},
    {"q43", &impresso<TdmRestosExercAnterior>, {"Montante", "Pagamento", "Cancelamento", "Pagar"}},
    {"ld", &impresso<TDMQuadroLD>, {"Pago"}},
};

// The heading words of the first page that stand over figures (the
// figures below them that lie across them) and do not end where those
// figures end, each with the two right edges in points; and the words that
// stand over no figure at all.
QStringList cabecasForaDasFiguras(const QString& arquivo, const std::vector<const char*>& palavras)
{
    static const QRegularExpression figura(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const std::vector<pdf::Word> todas = pdf::words(arquivo, 1);
    QStringList fora;
    for (const char* palavra : palavras) {
        int sobreFiguras = 0;
        for (const pdf::Word& cabeca : todas) {
            if (cabeca.text != QString::fromUtf8(palavra))
                continue;
            double direita = -1;
            for (const pdf::Word& w : todas)
                if (w.text.contains(figura) && w.box.top() > cabeca.box.bottom() &&
                    w.box.left() < cabeca.box.right() && w.box.right() > cabeca.box.left())
                    direita = std::max(direita, w.box.right());
            if (direita < 0)
                continue; // a caption of another kind
            ++sobreFiguras;
            if (std::abs(direita - cabeca.box.right()) > 1.0)
                fora << QStringLiteral("%1 ends at %2, its figures at %3")
                            .arg(cabeca.text)
                            .arg(cabeca.box.right())
                            .arg(direita);
        }
        if (sobreFiguras == 0)
            fora << QString::fromUtf8(palavra) + QStringLiteral(" stands over no figure");
    }
    return fora;
}

TEST_F(QuadrosLegiveis, MoneyHeadingsStandOverTheirFigures)
{
    for (const CabecasDeValores& c : kCabecasDeValores) {
        SCOPED_TRACE(c.arquivo);
        const QString arquivo =
            imprime(*dm, {c.arquivo, c.cria},
                    instalacao.base() + QLatin1String(c.arquivo) + QStringLiteral("_cabecas.pdf"));
        const QStringList fora = cabecasForaDasFiguras(arquivo, c.ultimasPalavras);
        EXPECT_TRUE(fora.isEmpty()) << fora.join(u'\n').toStdString();
    }
}

// A quadro with nothing to list prints its heading and a line that says
// so, not a bare heading.
class QuadrosVazios : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        LiberaDmRelatorios();
    }
    void TearDown() override { LiberaDmRelatorios(); }
};

TEST_F(QuadrosVazios, SayThatNothingWasFound)
{
    for (const Legivel& l : kQuadros) {
        if (!dynamic_cast<TQuadroLinhas*>(l.cria(*dm).get()))
            continue;
        SCOPED_TRACE(l.arquivo);
        const QString arquivo = imprime(
            *dm, l, instalacao.base() + QLatin1String(l.arquivo) + QStringLiteral("_vazio.pdf"));
        const QString texto = pdf::text(arquivo);
        EXPECT_TRUE(texto.contains(QStringLiteral("QUADRO")) ||
                    texto.contains(QStringLiteral("RESTOS A PAGAR")))
            << texto.toStdString();
        EXPECT_EQ(texto.count(kQuadroSemLinhas), 1) << texto.toStdString();
        EXPECT_EQ(pdf::pageCount(arquivo), 1);
    }
}

} // namespace
} // namespace velta::test
