/*
 * Checks the list of budget alterations made by decree and its eight-row summary, first as
 * computed rows and then as the workbook and PDF written from them. The fixture fills an
 * installation with a small exercise whose sums can be done by hand and then builds the data
 * module over it. Each of its tests takes a new quadro, adjusts the filters, switches or folder,
 * and calls Abre() for the rows or _Imprimir() for the files. Files land in a temporary folder and
 * messages are recorded by the fixture, so both can be read back. The text breaking function is
 * tested alone at the end.
 */
#include "annexes/quadro_leis_decretos.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "instalacao.h"
#include "platform/db/consulta.h"
#include "support/pdf_tools.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// Two entities and two units; fichas of every kind of credit with their
// initial budget; alterations under three decrees of two laws, one of them
// excepted from the budget law's percentage, and one without a decree.
void preencheAlteracoes(Instalacao& inst)
{
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (1, 'PREFEITURA DE TESTE', "
                 "'11111111000191')");
    inst.executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (2, 'CAMARA DE TESTE', "
                 "'22222222000191')");
    const QString ficha =
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CREDITO, CFPRO, CATEC, EXTRA) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'N')");
    inst.executa(ficha, {1, 1, "010101", "OR", "04.122.0001.2001", "3.3.90.30.00"});
    inst.executa(ficha, {2, 1, "010101", "ES", "04.122.0001.2002", "3.3.90.39.00"});
    inst.executa(ficha, {3, 2, "020201", "EX", "01.031.0002.2003", "3.1.90.11.00"});
    // Ficha 4 has no credit kind. It belongs to entity 1 but to unit 020201, which it shares with
    // entity 2's ficha 3, so the entity filter and the unit filter select different sets and their
    // combination leaves this ficha alone.
    inst.executa(ficha, {4, 1, "020201", Value(), "12.361.0003.2004", "4.4.90.52.00"});
    // The initial budgets add up to 2000 in all, 1700 for entity 1 and 500 for unit 020201. These
    // are the first summary figures of the cases below, so changing one here means changing them
    // there.
    for (const auto& [f, v] :
         std::vector<std::pair<int, const char*>>{{1, "1000"}, {2, "500"}, {3, "300"}, {4, "200"}})
        inst.executa("INSERT INTO DESORC (FICHA, DOTAC) VALUES (?, ?)", {f, din(v)});
    const QString decreto = QStringLiteral(
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN, DTLEI, HISTORICO) VALUES (?, ?, ?, ?, ?)");
    inst.executa(decreto, {"101", "10", data(2023, 2, 1), data(2022, 12, 20), "SUPLEMENTA"});
    inst.executa(decreto, {"102", "10", data(2023, 3, 1), data(2022, 12, 20), "ESPECIAL"});
    inst.executa(decreto, {"201", "11", data(2023, 4, 10), data(2023, 4, 1), "EXTRA"});
    const QString alteracao =
        QStringLiteral("INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, EXCECAO_JUST) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Alterations 1 and 2 fall on the same ficha, date and decree, one positive and one negative.
    // They must come out as two detail rows, 100,00 and -30,00, and not as one row of 70,00.
    inst.executa(alteracao, {1, 1, data(2023, 2, 1), din("100"), "101", 2, Value()});
    inst.executa(alteracao, {2, 1, data(2023, 2, 1), din("-30"), "101", 1, Value()});
    inst.executa(alteracao, {3, 2, data(2023, 3, 1), din("200"), "102", 3, Value()});
    inst.executa(alteracao, {4, 3, data(2023, 4, 10), din("50"), "201", 4, Value()});
    // The 7 in EXCECAO_JUST marks the exception from the law's percentage. It turns the last
    // column of the detail to "N" and puts the 40 in row 5 of the summary instead of row 2.1.
    inst.executa(alteracao, {5, 4, data(2023, 4, 10), din("40"), "201", 2, 7});
    // Without a decree this alteration stays out of the detail, yet its 10 still counts in the
    // summary: row 2.1 is 100 + 10 = 110.
    inst.executa(alteracao, {6, 1, data(2023, 5, 1), din("10"), Value(), 2, Value()});
    inst.executa(alteracao, {7, 4, data(2023, 3, 1), din("25"), "102", 1, Value()});
}

// One choice of entity and unit with the figures it must give. In the consolidated case row 2 is
// 110 + 200 + 50 = 360, and row 4 is 2000 + 360 - 30 = 2330; the 25 and the 40 of ficha 4 appear
// in rows 3 and 5.
struct CasoLD
{
    const char* nome;
    const char* entidade;
    const char* secretaria;
    // Detail rows expected, which are the alterations with a decree: six of the seven. Entity 1
    // loses the one on ficha 3 and has 5, unit 020201 keeps alterations 4, 5 and 7, and both
    // filters together leave 5 and 7.
    std::size_t linhas;
    // rows 1, 2, 2.1, 2.2, 2.3, 3, 4, 5 of the summary
    std::vector<const char*> resumo;
};

// Row 4 sums the alterations under the same filters as the other rows.
const CasoLD kCasos[] = {
    {"consolidado", "00", "000000", 6, {"2000", "360", "110", "200", "50", "25", "2330", "40"}},
    {"uma_entidade", "01", "000000", 5, {"1700", "310", "110", "200", "0", "25", "1980", "40"}},
    {"uma_unidade", "00", "020201", 3, {"500", "50", "0", "0", "50", "25", "550", "40"}},
    {"entidade_e_unidade", "01", "020201", 2, {"200", "0", "0", "0", "0", "25", "200", "40"}},
};

class QuadroLD : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        preencheAlteracoes(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
    }
    // Builds a quadro that is ready to open. The default codes "00" and "000000" stand for every
    // entity and every unit. The workbook goes to _Local under its own name, while the PDF goes to
    // the full path in ArquivoSaida, so a test can spoil one destination and leave the other
    // usable.
    std::unique_ptr<TDMQuadroLD> quadro(const char* entidade = "00",
                                        const char* secretaria = "000000")
    {
        auto q = std::make_unique<TDMQuadroLD>(*dm);
        q->Ano = QStringLiteral("2023");
        q->Entidade = QString::fromLatin1(entidade);
        q->Secretaria = QString::fromLatin1(secretaria);
        q->_Local = pasta.path();
        q->ArquivoSaida = pasta.filePath(QStringLiteral("ld.pdf"));
        return q;
    }
    QStringList textos() const { return ComTitulos(teste.mensagens); }

    // Members are destroyed in reverse order, so the data module goes before the options and the
    // installation it was built over. Keep dm declared after both.
    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
};

TEST_F(QuadroLD, DetailAndSummaryFollowTheEntityAndUnitFilters)
{
    for (const CasoLD& c : kCasos) {
        SCOPED_TRACE(c.nome);
        auto q = quadro(c.entidade, c.secretaria);
        q->Abre();
        EXPECT_EQ(q->CDS().linhas.size(), c.linhas);
        // The size is asserted, not just expected, because the loop below indexes eight rows and
        // eight expected figures.
        ASSERT_EQ(q->CDSQuadro().size(), 8u);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(q->CDSQuadro()[i].VALOR, *Currency::parse(QString::fromLatin1(c.resumo[i])))
                << q->CDSQuadro()[i].DESCRICAO.toStdString();
    }
}

TEST_F(QuadroLD, BothOutputsCarryTheSameFigures)
{
    auto q = quadro();
    q->_EXCEL = true;
    q->_PDF = true;
    q->_Imprimir();
    // The whole list is compared, so this also proves that printing the PDF adds no message of its
    // own to the one about the workbook.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Aviso: Arquivo LeisEDecretos.xlsx exportado "
                                                   "com sucesso!")});
    const QString arquivo = pasta.filePath(QStringLiteral("LeisEDecretos.xlsx"));
    QString erro;
    const QJsonObject p = planilha::le(arquivo, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(p[QStringLiteral("folhas")].toArray(),
              (QJsonArray{QStringLiteral("Pagina1"), QStringLiteral("Pagina2")}));
    const QString p1 = QStringLiteral("Pagina1");
    EXPECT_EQ(planilha::valor(p, p1, QStringLiteral("A1")),
              QStringLiteral("RELAÇÃO DAS LEIS E DECRETOS DE ABERTURA DE CRÉDITOS ADICIONAIS"));
    EXPECT_EQ(p[QStringLiteral("mescladas")][p1].toArray(), QJsonArray{QStringLiteral("A1:J1")});
    // the reader shows the carriage return as the file stores it
    const QString cabecalho = planilha::valor(p, p1, QStringLiteral("B3"))
                                  .replace(QStringLiteral("_x000D_"), QStringLiteral("\r"));
    // The heading is broken into lines of at most 21 characters. The breaks are inserted after a
    // blank or hyphen that stays in place, which is why removing them gives back the original
    // sentence exactly.
    for (const QString& l : cabecalho.split(QStringLiteral("\r\n")))
        EXPECT_LE(l.size(), 21) << cabecalho.toStdString();
    EXPECT_EQ(QString(cabecalho).remove(QStringLiteral("\r\n")),
              QStringLiteral("DADOS DE PUBLICAÇÃO DA LEI (Nº DO DIÁRIO E DATA DE CIRCULAÇÃO)"));
    const QJsonObject celulas = p[QStringLiteral("celulas")][p1].toObject();
    EXPECT_EQ(celulas[QStringLiteral("C3")][QStringLiteral("fundo")].toString(),
              QStringLiteral("DCDCDC"));
    EXPECT_TRUE(celulas[QStringLiteral("C3")][QStringLiteral("negrito")].toBool());
    EXPECT_EQ(p[QStringLiteral("alturas")][p1][QStringLiteral("3")].toDouble(), 63.75);

    // one row per alteration under a decree, every value as text
    std::map<QString, QStringList> linhas; // by value column
    // Headings are in row 3, so the six alterations with a decree fill rows 4 to 9; the check on
    // A10 further down proves that no seventh row follows.
    for (int r = 4; r < 10; ++r) {
        QStringList l;
        for (const char* c : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) {
            const QString ref = QLatin1String(c) + QString::number(r);
            EXPECT_EQ(celulas[ref][QStringLiteral("tipo")].toString(), QStringLiteral("s"))
                << ref.toStdString();
            EXPECT_EQ(celulas[ref][QStringLiteral("formato")].toString(), QStringLiteral("@"));
            l << planilha::valor(p, p1, ref);
        }
        linhas[l[8]] = l;
    }
    EXPECT_EQ(planilha::valor(p, p1, QStringLiteral("A10")), QString());
    // Traced from alteration 1: law 10 dated 20/12/2022 gives "10 - 2022", decree 101 of 2023
    // gives "101 - 2023", credit OR reads "Suplementar", the nature 3.3.90.30.00 loses its last
    // pair, and the empty EXCECAO_JUST gives "S".
    EXPECT_EQ(
        linhas[QStringLiteral("100,00")],
        (QStringList{"10 - 2022", "20/12/2022", "101 - 2023", "01/02/2023", "Suplementar",
                     "2 - Excesso", "010101 - 04.122.0001.2001", "3.3.90.30", "100,00", "S"}));
    EXPECT_EQ(linhas[QStringLiteral("200,00")][4], QStringLiteral("ES - Especial"));
    EXPECT_EQ(linhas[QStringLiteral("200,00")][5], QStringLiteral("3 - Superavit Financeiro"));
    EXPECT_EQ(linhas[QStringLiteral("50,00")][4], QStringLiteral("EX - Extra-ordinário"));
    EXPECT_EQ(linhas[QStringLiteral("50,00")][5], QStringLiteral("Operação de Crédito"));
    // Ficha 4 has no credit kind, and the detail shows it as "Suplementar" just like OR.
    EXPECT_EQ(linhas[QStringLiteral("40,00")][4], QStringLiteral("Suplementar"));
    EXPECT_EQ(linhas[QStringLiteral("40,00")][9], QStringLiteral("N"));
    EXPECT_EQ(linhas[QStringLiteral("-30,00")][5], QStringLiteral("1 - Anulação"));

    const QString p2 = QStringLiteral("Pagina2");
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("A1")), QStringLiteral("QUADRO RESUMO"));
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("A3")),
              QStringLiteral("1 - Orçamento Inicial "));
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("B3")), QStringLiteral("2.000,00"));
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("A9")),
              QStringLiteral("4 - Orçamento final ( 1 + 2 - 3) "));
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("B9")), QStringLiteral("2.330,00"));
    EXPECT_EQ(planilha::valor(p, p2, QStringLiteral("B10")), QStringLiteral("40,00"));

    confereLegivel(q->ArquivoSaida);
    const QString texto = pdf::text(q->ArquivoSaida);
    for (const char* t :
         {"RELAÇÃO DAS LEIS E DECRETOS DE ABERTURA DE CRÉDITOS ADICIONAIS",
          "PREFEITURA MUNICIPAL DE TESTE", "QUADRO", "4 - Orçamento final", "2.330,00", "2.000,00",
          "Operação de Crédito", "ES - Especial", "010101 04.122.0001.2001", "-30,00", "Descrição"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    // The column headings, between the title and the first line, each word
    // of a heading whole and clear of its neighbours.
    const std::vector<pdf::Word> palavras = pdf::words(q->ArquivoSaida, 1);
    // Negative means not found yet, which keeps the first occurrence of each word. Vertical
    // positions grow downwards, so the headings lie between the bottom of the title's last word
    // and the top of the first law date.
    double topo = -1, primeiraLinha = -1;
    for (const pdf::Word& w : palavras) {
        if (w.text == u"ADICIONAIS" && topo < 0)
            topo = w.box.bottom();
        if (w.text == u"20/12/2022" && primeiraLinha < 0)
            primeiraLinha = w.box.top();
    }
    // Without both limits the band would be meaningless and the loops below could pass or fail for
    // the wrong reason, so the test stops here.
    ASSERT_GT(topo, 0);
    ASSERT_GT(primeiraLinha, topo);
    // The set holds each heading word once, though "Nº", "Diário", "Decreto" and others occur in
    // several headings. The page may therefore hold more words than the set but not fewer, and a
    // word split across two lines fails because its halves are not in the set.
    QSet<QString> permitidas;
    for (const char* c :
         {"Lei Número", "Ano", "Nº Diário Lei", "Data Circul.", "Decreto Número",
          "Nº Diário Decreto", "Tp Crédito", "Orig. Rec.", "Class. Inst. Func. e Prog.", "Natureza",
          "Valor Pago", "É Crédito supl. computável no cálculo do % autoriz.na LOA?"})
        for (const QString& w : QString::fromUtf8(c).split(u' '))
            permitidas.insert(w);
    std::vector<pdf::Word> titulos;
    for (const pdf::Word& w : palavras)
        if (w.box.top() > topo && w.box.bottom() < primeiraLinha)
            titulos.push_back(w);
    EXPECT_GE(titulos.size(), permitidas.size());
    for (size_t i = 0; i < titulos.size(); ++i) {
        EXPECT_TRUE(permitidas.contains(titulos[i].text)) << titulos[i].text.toStdString();
        // Starting at i + 1 compares each pair once. The first box is shrunk by 0.2 on every side
        // so that neighbours which merely touch, or overlap by rounding, are not reported.
        for (size_t j = i + 1; j < titulos.size(); ++j)
            EXPECT_FALSE(titulos[i].box.adjusted(0.2, 0.2, -0.2, -0.2).intersects(titulos[j].box))
                << titulos[i].text.toStdString() << " / " << titulos[j].text.toStdString();
    }
}

TEST_F(QuadroLD, WithoutDecreesNothingIsProduced)
{
    // Taking the decree away from every alteration empties the detail although the summary would
    // still have amounts. The empty detail alone must stop both the workbook and the PDF.
    instalacao.executa("UPDATE DESALD SET DECRETO = NULL");
    auto q = quadro();
    q->_EXCEL = true;
    q->_Imprimir();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Aviso: Sem dados para exportar")});
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("LeisEDecretos.xlsx"))));
    EXPECT_FALSE(QFile::exists(q->ArquivoSaida));
}

TEST_F(QuadroLD, AFailedWorkbookIsReportedAndTheReportStillPrints)
{
    auto q = quadro();
    q->_EXCEL = true;
    // A folder that does not exist makes the workbook fail while ArquivoSaida still points to a
    // good one. _PDF is not set in this test, so the PDF expected below relies on its default.
    q->_Local = pasta.filePath(QStringLiteral("não existe"));
    q->_Imprimir();
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    const auto& m = teste.mensagens.registros().front();
    EXPECT_EQ(m.titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(m.tipo, TipoMensagem::Erro);
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Aconteceu um erro desconhecido durante a "
                                                  "conversão da tabela para o Ms-Excel")));
    EXPECT_TRUE(QFile::exists(q->ArquivoSaida));

    // a second export to a good folder overwrites the first one silently
    q->_Local = pasta.path();
    q->_PDF = false;
    q->_Imprimir();
    // Raising alteration 1 from 100 to 150 moves row 2 of the summary from 360 to 410. Finding
    // 410,00 in B4 shows that the file was replaced and that _Imprimir() read the data again on
    // the same quadro.
    instalacao.executa("UPDATE DESALD SET VALOR = 150 WHERE NLANC = 1");
    q->_Imprimir();
    EXPECT_TRUE(planilha::le(pasta.filePath(QStringLiteral("LeisEDecretos.xlsx")))
                    .value(QStringLiteral("celulas"))[QStringLiteral("Pagina2")]
                    .toObject()
                    .contains(QStringLiteral("B4")));
    EXPECT_EQ(planilha::valor(planilha::le(pasta.filePath(QStringLiteral("LeisEDecretos.xlsx"))),
                              QStringLiteral("Pagina2"), QStringLiteral("B4")),
              QStringLiteral("410,00"));
}

// The blank or hyphen stays at the end of the line it closes. "Nº/ANO DA LEI " has 14 characters
// and the next word 12, too many for 21, so the break falls between them. A word longer than the
// width is not cut: the 20 letters of the last case stay whole at width 10 and the break comes
// after them.
TEST(QuebraTexto, BreaksAfterABlankTabOrHyphenWithinTheWidth)
{
    EXPECT_EQ(QuebraTexto(QStringLiteral("Nº/ANO DA LEI AUTORIZATIVA"), 21),
              QStringLiteral("Nº/ANO DA LEI \r\nAUTORIZATIVA"));
    EXPECT_EQ(QuebraTexto(QStringLiteral("VALOR"), 21), QStringLiteral("VALOR"));
    EXPECT_EQ(QuebraTexto(QStringLiteral("TIPO/NATUREZA-DO CREDITO"), 15),
              QStringLiteral("TIPO/NATUREZA-\r\nDO CREDITO"));
    EXPECT_EQ(QuebraTexto(QStringLiteral("PALAVRAMUITOCOMPRIDA E CURTA"), 10),
              QStringLiteral("PALAVRAMUITOCOMPRIDA \r\nE CURTA"));
}

} // namespace
} // namespace velta::test
