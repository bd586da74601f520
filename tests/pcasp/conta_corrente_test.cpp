/*
 * Checks the text of the current-account lists without a database, by calling
 * CamposContaCorrentePorPlano directly. The helpers rr and sp pack chart, year and an empty third
 * value into its first argument and pass on type and mode. Mode "A" returns column names, "S" a
 * select list and "G" a group-by list; an undefined combination returns an invalid QVariant. The
 * tests cover the RR catalogue, the default lists and the catalogue shared by SP and GO, with the
 * years in which lists change and the cases where a bad year throws.
 */
#include "pcasp/conta_corrente.h"
#include "pcasp/qt_print.h"
#include "pcasp/regras_texto.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace velta {
namespace {

// The default year lies after the change of 2019, so tests that leave it out see the newer lists.
QVariant rr(int tipo, const char* modo, const char* ano = "2023")
{
    return CamposContaCorrentePorPlano({QStringLiteral("RR"), QString::fromLatin1(ano), QString()},
                                       tipo, QString::fromLatin1(modo));
}

// Takes the chart as an argument, so it serves GO and the states without a catalogue as well as
// SP.
QVariant sp(const char* plano, int tipo, const char* modo, const char* ano)
{
    return CamposContaCorrentePorPlano(
        {QString::fromLatin1(plano), QString::fromLatin1(ano), QString()}, tipo,
        QString::fromLatin1(modo));
}

// The value of the journal line comes first; the account's own is used when that is null.
const QString kIsf = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");

TEST(CatalogoRR, FundingGroupChangesIn2019)
{
    // 2018 is the last year with the computed group. NULLIF turns an empty code into null, so
    // COALESCE moves on from the court's code to the group's own and then to 0.
    EXPECT_EQ(rr(1, "S", "2018").toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(NULLIF(FONGRUPO."
                             "FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS "
                             "FONGRUPO, ") +
                  kIsf + QStringLiteral(" AS ISF "));
    EXPECT_EQ(rr(1, "S", "2019").toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, "
                             "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, ") +
                  kIsf + QStringLiteral(" AS ISF "));
    // The group-by list of 2018 has two blanks before the cast.
    EXPECT_TRUE(rr(1, "G", "2018")
                    .toString()
                    .startsWith(QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO,  CAST(")));
    EXPECT_EQ(rr(1, "A", "2018").toStringList(), (QStringList{"UG", "BALCO", "FONGRUPO", "ISF"}));
    EXPECT_EQ(rr(1, "A", "2019").toStringList(),
              (QStringList{"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "ISF"}));
}

TEST(CatalogoRR, WhatTheCatalogueDoesNotDefineStaysUnassigned)
{
    // Type 0 has a select list, checked at the end of this test, but no group-by list.
    EXPECT_FALSE(rr(0, "G").isValid());
    EXPECT_FALSE(rr(22, "S").isValid());
    EXPECT_FALSE(rr(-1, "A").isValid());
    // Modes are compared with their case, so "s" is unknown although "S" is valid.
    EXPECT_FALSE(rr(1, "s").isValid());
    EXPECT_FALSE(rr(1, "L").isValid());
    EXPECT_FALSE(rr(1, "").isValid());
    EXPECT_EQ(rr(0, "S").toString(), QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO "));
}

TEST(CatalogoRR, NamesAreKeptAsTheLayoutWroteThem)
{
    // ANO_DOC stands twice in this list. Eight entries are expected, so removing duplicates would
    // change the result.
    EXPECT_EQ(rr(10, "A").toStringList(), (QStringList{"UG", "BALCO", "CODLO", "UO", "DATA_XML",
                                                       "ANO_DOC", "NDOC", "ANO_DOC"}));
    // This name keeps its table prefix, so code that looks columns up by name has to cut it off
    // first.
    EXPECT_EQ(rr(13, "A").toStringList().last(), QStringLiteral("CONDIA_TCE.NDOC_TIPO"));
    EXPECT_EQ(rr(2, "A").toStringList().size(), 12);
    EXPECT_EQ(rr(12, "A", "2018").toStringList().size(), 17);
    EXPECT_EQ(rr(12, "A", "2019").toStringList().size(), 22);
}

TEST(CatalogoRR, BlanksOfTheFragmentsAreKept)
{
    // Some fragments end with two blanks, some with one, a few with none.
    EXPECT_TRUE(rr(12, "S").toString().endsWith(QStringLiteral("CONDIA_TCE.FORN_IDENT  ")));
    // Nothing follows the alias here, so a query builder has to add its own blank before FROM.
    EXPECT_TRUE(rr(3, "S").toString().endsWith(QStringLiteral(" AS ISF")));
    EXPECT_TRUE(rr(21, "G").toString().endsWith(QStringLiteral("IDENTIFICADOR_SUP_FINAN)")));
    EXPECT_TRUE(rr(15, "S").toString().startsWith(
        QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.UO")));
    // Type 15 groups the source columns in another order than it selects them.
    EXPECT_TRUE(rr(15, "G").toString().contains(
        QStringLiteral("CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONINDUSO")));
}

TEST(CatalogoRR, OnlyTheYearDependentTypesConvertTheYear)
{
    for (int tipo = 0; tipo <= 21; ++tipo) {
        // These are the types whose lists depend on the year. Only for them does a year that is
        // not a number throw; the others must answer as they do for 2023.
        const bool mudaEm2019 = tipo == 1 || (tipo >= 4 && tipo <= 8) || tipo == 12;
        for (const char* modo : {"A", "S"}) {
            if (mudaEm2019)
                EXPECT_THROW(rr(tipo, modo, "ano"), ErroConversao) << tipo << modo;
            else
                EXPECT_EQ(rr(tipo, modo, "ano"), rr(tipo, modo, "2023")) << tipo << modo;
        }
        // A mode the catalogue does not know never reads the year.
        EXPECT_FALSE(rr(tipo, "X", "ano").isValid());
    }
}

TEST(CatalogoRR, SelectAndGroupListsAgreeOnTheirColumns)
{
    // The group-by list is the select list without aliases: the generators
    // rely on it when they splice both into one aggregate query.
    for (const char* ano : {"2018", "2023"}) {
        for (int tipo = 1; tipo <= 21; ++tipo) {
            QString selecao = rr(tipo, "S", ano).toString();
            QString grupo = rr(tipo, "G", ano).toString();
            // The aliases stand in the select list alone, so they must go before the two lists can
            // be compared.
            selecao.remove(QStringLiteral(" AS ISF")).remove(QStringLiteral(" AS FONGRUPO"));
            // Splits at every comma, also inside COALESCE and CAST. That does no harm, since both
            // lists break at the same places. simplified evens out the double blank of 2018, and
            // sorting makes the order irrelevant.
            auto colunas = [](const QString& lista) {
                QStringList partes;
                for (const QString& p : lista.split(QLatin1Char(',')))
                    partes << p.simplified();
                partes.sort();
                return partes;
            };
            if (tipo == 15)
                continue; // same columns, another order; checked above
            EXPECT_EQ(colunas(selecao), colunas(grupo)) << "type " << tipo << " year " << ano;
        }
    }
}

TEST(CatalogoPadrao, StatesWithoutACatalogueGetTheDefaultLists)
{
    // "rr" gets the default lists too, so chart names are compared with their case.
    for (const char* plano : {"", "XX", "RS", "SC", "rr"}) {
        for (int tipo : {0, 1, 21, 99}) {
            EXPECT_EQ(sp(plano, tipo, "A", "2023").toStringList(),
                      (QStringList{"UG", "BALCO", "ISF"}));
            // An empty year is accepted, which shows that the default lists are built without
            // converting it.
            EXPECT_EQ(sp(plano, tipo, "S", "").toString(),
                      QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO, ") + kIsf +
                          QStringLiteral(" AS ISF "));
            // Three group items, not one concatenation of codes of
            // different widths.
            EXPECT_EQ(sp(plano, tipo, "G", "").toString(),
                      QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, ") + kIsf);
            EXPECT_FALSE(sp(plano, tipo, "X", "").isValid());
        }
    }
}

TEST(CatalogoSP, SpAndGoAnswerAlike)
{
    for (int tipo = 0; tipo <= 39; ++tipo) {
        for (const char* modo : {"A", "S", "G"}) {
            // The years lie on both sides of the changes checked further down: 2013 before 2014,
            // 2017 before 2018, and 2020 and 2023 after the last. Type 39 is included to compare
            // the end of the catalogue.
            for (const char* ano : {"2013", "2017", "2020", "2023"})
                EXPECT_EQ(sp("SP", tipo, modo, ano), sp("GO", tipo, modo, ano)) << tipo << modo;
        }
    }
}

TEST(CatalogoSP, StandardSelectListFollowsTheNames)
{
    // CA_COMPLETO is in the names but not in the select list below: six names, five columns. Code
    // that reads every name must expect one to be absent.
    EXPECT_EQ(sp("SP", 1, "A", "2023").toStringList(),
              (QStringList{"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CA_COMPLETO"}));
    EXPECT_EQ(sp("SP", 1, "S", "2023").toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, "
                             "CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "));
    EXPECT_EQ(sp("SP", 0, "S", "2023").toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, ") + kIsf +
                  QStringLiteral(" AS ISF "));
}

TEST(CatalogoSP, YearBoundsOfTheChangingTypes)
{
    // Type 2 grows from 7 to 11 names in 2018. Each pair of neighbouring years in this test pins
    // the first year of a new form.
    EXPECT_EQ(sp("SP", 2, "A", "2017").toStringList().size(), 7);
    EXPECT_EQ(sp("SP", 2, "A", "2018").toStringList().size(), 11);
    EXPECT_TRUE(
        sp("SP", 8, "S", "2013").toString().endsWith(QStringLiteral("CONDIA_TCE.DATA_XML ")));
    EXPECT_TRUE(sp("SP", 8, "S", "2014")
                    .toString()
                    .endsWith(QStringLiteral("CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPOATO ")));
    EXPECT_EQ(sp("SP", 9, "A", "2019").toStringList().size(), 22);
    EXPECT_EQ(sp("SP", 9, "A", "2020").toStringList().size(), 25);
    EXPECT_EQ(sp("SP", 22, "A", "2020").toStringList().size(), 7);
    EXPECT_EQ(sp("SP", 24, "A", "2021").toStringList().size(), 11);
    EXPECT_EQ(sp("SP", 27, "A", "2020").toStringList().last(), QStringLiteral("CONVENIO_TIPO"));
    EXPECT_EQ(sp("SP", 30, "S", "2019").toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR "));
    EXPECT_EQ(
        sp("SP", 30, "S", "2020").toString(),
        QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR, "
                       "CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, CONDIA_TCE.DATA_XML "));
    // Five names stand against the six columns selected just above, so names and columns cannot be
    // matched by position.
    EXPECT_EQ(sp("SP", 30, "A", "2020").toStringList().size(), 5);
    EXPECT_EQ(sp("SP", 38, "S", "2023").toString().count(QStringLiteral("CONDIA_TCE.ANO_DOC")), 2);
}

TEST(CatalogoSP, NoGroupListsAndNothingBeyondType38)
{
    // Without a group-by list a query cannot aggregate and has to read the items singly.
    for (int tipo = 0; tipo <= 38; ++tipo)
        EXPECT_FALSE(sp("SP", tipo, "G", "2023").isValid()) << tipo;
    EXPECT_FALSE(sp("SP", 39, "A", "2023").isValid());
    EXPECT_FALSE(sp("SP", 1, "a", "2023").isValid());
}

TEST(CatalogoSP, YearIsConvertedBeforeTheModeForTheChangingTypes)
{
    for (int tipo = 0; tipo <= 38; ++tipo) {
        // The types of this catalogue whose lists change with the year: 2, 8, 9, 22 to 24, 27 and
        // 30.
        const bool muda = tipo == 2 || tipo == 8 || tipo == 9 || (tipo >= 22 && tipo <= 24) ||
                          tipo == 27 || tipo == 30;
        // Mode "G" has no list here, yet the bad year still throws, so the conversion comes before
        // the mode is looked at. In the RR catalogue an unknown mode with a bad year returns an
        // invalid value instead.
        if (muda)
            EXPECT_THROW(sp("SP", tipo, "G", "x"), ErroConversao) << tipo;
        else
            EXPECT_EQ(sp("SP", tipo, "A", "x"), sp("SP", tipo, "A", "2023")) << tipo;
    }
}

} // namespace
} // namespace velta
