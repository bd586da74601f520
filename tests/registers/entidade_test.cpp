#include "cadastros_fixture.h"
#include "registers/dm_sagre_entidade.h"

#include <gtest/gtest.h>
#include <QDate>
#include <stdexcept>

namespace velta::test {

using EntidadeSagres = Cadastros;

namespace {

QVariant data(const char* iso)
{
    return iso ? QVariant(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate)) : QVariant();
}

} // namespace

// The locks are suspended and put back inside the save's transaction: a
// second connection reading during the save sees them as they were, and
// every combination of locks comes back as it was.
TEST_P(EntidadeSagres, TheCourtCodesAreSavedWithoutAnyoneSeeingTheLocksLifted)
{
    struct Caso
    {
        const char* trava;
        const char* travaDiario;
    };
    const Caso casos[] = {{"2023-03-31", "2023-02-28"},
                          {"2023-03-31", nullptr},
                          {nullptr, "2023-02-28"},
                          {nullptr, nullptr}};
    int codigo = 300000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.trava ? c.trava : "-") + " " +
                     (c.travaDiario ? c.travaDiario : "-"));
        instalacao().executa(
            QStringLiteral("UPDATE TABEMPRESA SET TRAVA = ?, TRAVADIARIO = ? WHERE EMPRESA = 1"),
            {c.trava ? Value(data(c.trava).toDate()) : Value(),
             c.travaDiario ? Value(data(c.travaDiario).toDate()) : Value()});
        TDMSagreEntidade m(dm());
        int vistasDurante = 0;
        m.durante = [&] {
            ++vistasDurante;
            EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT TRAVA FROM TABEMPRESA")).toDate(),
                      data(c.trava).toDate());
            EXPECT_EQ(
                instalacao().valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA")).toDate(),
                data(c.travaDiario).toDate());
        };
        m._Show();
        ++codigo;
        m.cdsEntidade.edit();
        m.cdsEntidade.fieldByName(QStringLiteral("CODAUDESP")).setValue(codigo);
        m.cdsEntidade.post(); // saves at once
        EXPECT_EQ(vistasDurante, 1);
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA")).toInt(),
                  codigo);
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT TRAVA FROM TABEMPRESA")).toDate(),
                  data(c.trava).toDate());
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA")).toDate(),
                  data(c.travaDiario).toDate());
        EXPECT_FALSE(dm().EmTransacao());
    }
}

TEST_P(EntidadeSagres, AFailureInTheMiddleLeavesCodesAndLocksAsTheyWere)
{
    instalacao().executa(
        QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2023-03-31', TRAVADIARIO = '2023-02-28'"));
    instalacao().executa(QStringLiteral(
        "ALTER TABLE TABEMPRESA ADD CONSTRAINT CHK_CODAUDESP CHECK (CODAUDESP <> 999)"));
    const auto confere = [this] {
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA")).toInt(),
                  201001);
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT TRAVA FROM TABEMPRESA")).toDate(),
                  QDate(2023, 3, 31));
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA")).toDate(),
                  QDate(2023, 2, 28));
        EXPECT_FALSE(dm().EmTransacao());
    };
    {
        // Something fails after the locks were suspended.
        TDMSagreEntidade m(dm());
        m.durante = [] { throw std::runtime_error("queda no meio"); };
        m._Show();
        m.cdsEntidade.edit();
        m.cdsEntidade.fieldByName(QStringLiteral("CODAUDESP")).setValue(201002);
        m.cdsEntidade.post();
        const QStringList vistas = mensagens();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_EQ(s(vistas.at(0)), "Não Foi Possivel Salvar o Relacionamento:\r\nqueda no meio");
        confere();
    }
    {
        // The database refuses the code.
        TDMSagreEntidade m(dm());
        m._Show();
        m.cdsEntidade.edit();
        m.cdsEntidade.fieldByName(QStringLiteral("CODAUDESP")).setValue(999);
        m.cdsEntidade.post();
        const QStringList vistas = mensagens();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas.at(0).startsWith(
            QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r\n")));
        EXPECT_GT(vistas.at(0).size(), 45);
        confere();
    }
}

TEST_P(EntidadeSagres, TheUnitPickerSetsOrClearsTheUnitAndRowsCannotBeAdded)
{
    TDMSagreEntidade m(dm());
    m._Show();
    m.UnidadeEscolhida(QStringLiteral("020100"));
    EXPECT_EQ(s(instalacao().valor(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA")).toString()),
              "020100");
    // A unit code of seven characters is kept whole.
    m.UnidadeEscolhida(QStringLiteral("0201001"));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(s(instalacao().valor(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA")).toString()),
              "0201001");
    m.UnidadeEscolhida(std::nullopt);
    EXPECT_TRUE(instalacao().valor(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA")).isNull());
    EXPECT_THROW(m.cdsEntidade.append(), std::exception);
    EXPECT_EQ(m.cdsEntidade.recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Alvos, EntidadeSagres, VELTA_DB_TARGETS);

} // namespace velta::test
