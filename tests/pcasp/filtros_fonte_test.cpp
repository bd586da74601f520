/*
 * Tests the PCASP service's filters on free resources and national expense natures, and the switch
 * to the new source structure. A service is made from a state and a year, and its condition is
 * compared literally or run on the journal by conta(). The nature tests use a derived fixture that
 * stores a small national table for 2020 and 2021, which leaves 2019 as a year without rows.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;

class FiltrosFonte : public ::testing::Test
{
protected:
    // The year is taken as text so that a test can also pass one that is not a number.
    std::shared_ptr<IPCASP> servico(const char* est, const char* exercicio)
    {
        return TPCASP::Create(QString::fromLatin1(est), QString::fromLatin1(exercicio),
                              bancos.acesso, -1);
    }

    // How many rows of the journal the condition picks, under the alias.
    int conta(const QString& condicao, const char* alias = "D")
    {
        // The two-argument arg() replaces both markers in one pass, so a percent sign followed by
        // a digit inside the condition is not taken for another marker.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE %1 WHERE %2")
                                .arg(QLatin1String(alias), condicao);
        db::Transaction t(bancos.conexao);
        try {
            db::ResultSet r = t.query(sql, {});
            r.next();
            return r.value(0).toInt();
        } catch (const db::Error& erro) {
            ADD_FAILURE() << erro.message().toStdString() << "\n" << sql.toStdString();
            return -1;
        }
    }

    void item(std::initializer_list<std::pair<const char*, Value>> colunas)
    {
        // SEQ_SAGRES is filled here for every row, so a test lists just the columns its condition
        // reads.
        std::vector<std::pair<QString, Value>> linha = {{QStringLiteral("SEQ_SAGRES"), Value(1)}};
        for (const auto& [coluna, valor] : colunas)
            linha.emplace_back(QString::fromLatin1(coluna), valor);
        bancos.contabil.insert(QStringLiteral("CONDIA_TCE"), linha);
    }

    BancosPCASP bancos;
};

TEST_F(FiltrosFonte, FreeResourcesOfEachState)
{
    bancos.cliente("RR", "2023");
    // States differ in the column they test: RR and PI use FONGRUPO, MS and RO FONCODIGO, MG
    // VINGRUPO. GO has a second branch, where FONCODIGO 90 to 93 counts if VINGRUPO is one of
    // three values. SC and PE have no condition.
    const struct
    {
        const char* uf;
        const char* esperado;
    } casos[] = {
        {"RR", " ( CAST(C.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"PI", " ( CAST(C.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"GO", " ((CAST(C.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(C.FONCODIGO AS "
               "INTEGER) IN (90,91,92,93) AND C.VINGRUPO IN ('024','028','032'))) "},
        {"MG", " ( CAST(C.VINGRUPO AS INTEGER) IN (000,001) ) "},
        {"MS", " ( CAST(C.FONCODIGO AS INTEGER) IN (0,1) ) "},
        {"RO", " ( CAST(C.FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"SC", ""},
        {"PE", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(servico(c.uf, "2023")->FiltroRecursoLivre(QStringLiteral("C")),
                  QString::fromUtf8(c.esperado))
            << c.uf;

    // On the journal, RR's free resources are the groups 1 and 901.
    for (const char* grupo : {"001", "901", "500"})
        item({{"FONGRUPO", Value(grupo)}});
    // The group is stored as text but compared as an integer, so 001 matches 1; 500 does not
    // match, which leaves 2 of the three rows. The alias must be given, since conta() defaults to
    // D.
    EXPECT_EQ(conta(servico("RR", "2023")->FiltroRecursoLivre(QStringLiteral("C")), "C"), 2);
    EXPECT_THROW(servico("RR", "2023")->FiltroRecursoLivre(QStringLiteral("C; DELETE")), ErroPCASP);
}

// Stores seven natures under UF ZZ in each of two years, 14 rows in all. Services of RR and GO
// find them although the rows do not carry their state.
class NaturezasNacionais : public FiltrosFonte
{
protected:
    void SetUp() override
    {
        bancos.cliente("RR", "2021");
        bancos.estado("RR", "N", "N", "N");
        for (const auto& [catec, tipo] :
             {std::pair{"3.3.90.30", "S"}, std::pair{"3.3.90.30.01", "A"},
              std::pair{"3.3.90.39.01", "A"}, std::pair{"3.3.20.01.01", "A"},
              std::pair{"3.1.90.94.01", "A"}, std::pair{"4.4.90", "S"},
              std::pair{"9.9.99.99.99", "A"}}) {
            // The digits are cut by position: 3.3.90.30.01 becomes 33903001 and gives 3, 3, 90, 30
            // and 01. For a short code such as 4490 the later cuts start at or past the end and
            // yield empty text, which is how a synthetic row gets its empty sub-element.
            const QString digitos = QString::fromLatin1(catec).remove(QLatin1Char('.'));
            for (const char* ano : {"2020", "2021"}) {
                bancos.referencia.insert(
                    QStringLiteral("TABCATEC"),
                    {{QStringLiteral("CATEC"), Value(catec)},
                     {QStringLiteral("UF"), Value("ZZ")},
                     {QStringLiteral("ANO"), Value(ano)},
                     {QStringLiteral("DESCRICAO"), Value(QStringLiteral("Natureza ") + catec)},
                     {QStringLiteral("CATEGORIA"), Value(digitos.mid(0, 1))},
                     {QStringLiteral("GRUPO"), Value(digitos.mid(1, 1))},
                     {QStringLiteral("MODALIDADE"), Value(digitos.mid(2, 2))},
                     {QStringLiteral("ELEMENTO"), Value(digitos.mid(4, 2))},
                     {QStringLiteral("DESDOBRO"), Value(digitos.mid(6, 2))},
                     {QStringLiteral("TIPO"), Value(tipo)}});
            }
        }
    }
};

TEST_F(NaturezasNacionais, ANatureExistsAsTheNationalTableHoldsIt)
{
    const auto s = servico("RR", "2021");
    const struct
    {
        const char* natureza;
        bool somenteAnalitica;
        bool existe;
    } casos[] = {
        {"3.3.90.30", false, true},   // synthetic row with an empty sub-element
        {"3.3.90.30", true, false},   // but no analytic one
        {"3.3.90.30.01", true, true}, // analytic
        {"339030019999", true, true}, // digits beyond the sub-element are ignored
        {"3.3.90.39", false, false},  // no row with an empty sub-element
        {"", false, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s->ExisteNaturezaDespesa(QString::fromLatin1(c.natureza), c.somenteAnalitica),
                  c.existe)
            << c.natureza << " " << c.somenteAnalitica;
    // The same code exists in 2021, so the year of the service takes part in the lookup.
    EXPECT_FALSE(servico("RR", "2019")->ExisteNaturezaDespesa(QStringLiteral("3.3.90.30"), false));
}

TEST_F(NaturezasNacionais, FilterOnTheMostSpecificNationalPrefix)
{
    // The code is shortened until a stored nature begins with it: 33903099 is missing but 339030
    // exists, 339031 falls back to 3390, 3371 to 33 and 45 to 4. Categories 5 and 7 get fixed
    // patterns instead: -1 matches no stored code, and 99999999 matches the last nature.
    const struct
    {
        const char* uf;
        const char* ano;
        const char* natureza;
        const char* subelemento;
        const char* esperado;
    } casos[] = {
        {"RR", "2021", "3.3.90.30.99", "", " TABCATEC.CATEC LIKE '339030%' "},
        {"RR", "2021", "3.3.90.31", "", " TABCATEC.CATEC LIKE '3390%' "},
        {"RR", "2021", "3.3.71.31", "", " TABCATEC.CATEC LIKE '33%' "},
        {"RR", "2021", "4.5.90.61", "", " TABCATEC.CATEC LIKE '4%' "},
        {"RR", "2021", "5.1.90.61", "", " TABCATEC.CATEC LIKE '-1%' "},
        {"RR", "2021", "7.1.90.61", "", " TABCATEC.CATEC LIKE '99999999%' "},
        // RR's own expense tables from 2021 count the elements 98.
        {"RR", "2021", "3.3.20.01", "01",
         " (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR "
         "(TABCATEC.CATEC LIKE '339198%')) "},
        {"RR", "2020", "3.3.20.01", "01", " TABCATEC.CATEC LIKE '332001%' "},
        // GO searches these natures in group 1.
        {"GO", "2021", "3.3.90.94", "", " TABCATEC.CATEC LIKE '319094%' "},
    };
    for (const auto& c : casos) {
        // The fixture declares RR alone, so GO needs its state record before the service is
        // created.
        bancos.estado(c.uf, "N", "N", "N");
        EXPECT_EQ(servico(c.uf, c.ano)
                      ->FiltroNaturezaDespesa(QString::fromLatin1(c.natureza),
                                              QString::fromLatin1(c.subelemento)),
                  QString::fromLatin1(c.esperado))
            << c.uf << " " << c.ano << " " << c.natureza;
    }
    // A year without national natures filters nothing.
    EXPECT_EQ(servico("RR", "2019")->FiltroNaturezaDespesa(QStringLiteral("3.3.90.30"), {}),
              QString());
}

TEST_F(NaturezasNacionais, ACopyReadsTheNaturesOfTheYearItReceives)
{
    // The first question makes this object look at 2019 and find nothing. Assign copies from the
    // object it is called on into its argument, so copia then answers for 2021; a result kept from
    // the first lookup would make the last check fail.
    std::shared_ptr<IPCASP> copia = servico("RR", "2019");
    EXPECT_FALSE(copia->ExisteNaturezaDespesa(QStringLiteral("3.3.90.30"), false));
    servico("RR", "2021")->Assign(copia);
    EXPECT_TRUE(copia->ExisteNaturezaDespesa(QStringLiteral("3.3.90.30"), false));
}

TEST_F(NaturezasNacionais, NationalListAndElementTest)
{
    const auto s = servico("RR", "2021");
    const ResultadoConsulta lista = s->RetornaNaturezasDespesa();
    // The table holds 14 rows over two years, so 7 shows that the list is limited to the service's
    // year.
    EXPECT_EQ(lista.linhas.size(), 7u);
    EXPECT_GE(lista.indice(u"DESCRICAO"), 0);
    EXPECT_TRUE(s->NaturezaElementoEspecial(QStringLiteral("3.3.90.30")));
    // Modality and element both count: 71 in place of 90, or 32 in place of 30, gives false for
    // RR. MT accepts element 32 in 2020 but not in 2019.
    EXPECT_FALSE(s->NaturezaElementoEspecial(QStringLiteral("3.3.71.30")));
    EXPECT_FALSE(s->NaturezaElementoEspecial(QStringLiteral("3.3.90.32")));
    bancos.estado("MT", "N", "N", "N");
    EXPECT_TRUE(servico("MT", "2020")->NaturezaElementoEspecial(QStringLiteral("3.3.90.32")));
    EXPECT_FALSE(servico("MT", "2019")->NaturezaElementoEspecial(QStringLiteral("3.3.90.32")));
}

TEST_F(FiltrosFonte, NewSourceStructureFrom2022ByChartState)
{
    bancos.cliente("RR", "2023");
    bancos.estado("SP", "S", "S", "S");
    // The year alone does not decide: SP turns true between 2021 and 2022, and RR and MG are true
    // in 2022, but BA and SE are still false in 2023.
    const struct
    {
        const char* uf;
        const char* ano;
        bool nova;
    } casos[] = {{"SP", "2021", false}, {"SP", "2022", true},  {"RR", "2022", true},
                 {"BA", "2023", false}, {"SE", "2023", false}, {"MG", "2022", true}};
    for (const auto& c : casos)
        EXPECT_EQ(servico(c.uf, c.ano)->UtilizaNovaFonte(), c.nova) << c.uf << " " << c.ano;
    // A year that is not a number raises an error instead of passing for one before 2022.
    EXPECT_THROW(servico("RR", "abc")->UtilizaNovaFonte(), ErroConversao);
}

} // namespace
} // namespace velta
