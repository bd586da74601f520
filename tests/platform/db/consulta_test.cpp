// A text blob read as text with its row, on the embedded engine and through
// the test server: the same texts as the blob read itself, at and around
// the length the row carries.

#include "platform/db/connection.h"
#include "platform/db/consulta.h"
#include "schema.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

class TextoDeBlob : public SchemaDbTest
{
};

TEST_P(TextoDeBlob, LeOMesmoTextoQueOBlob)
{
    const QString acentos = QStringLiteral("ação é útil; ");
    const std::vector<Value> textos{
        Value(),
        Value(QString()),
        Value(QStringLiteral("Curto")),
        Value(QString(20, u'á')),
        Value(QString(21, u'ç')),
        Value(QStringLiteral(" ") + QString(30, u'-') + QStringLiteral("depois do corte")),
        Value(acentos.repeated(4000)),
    };
    for (std::size_t i = 0; i < textos.size(); ++i)
        m_db->execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, OBS) VALUES (?, ?)"),
                      {9000 + static_cast<int>(i), textos[i]});

    db::Connection conexao = m_db->connect();
    const ResultadoConsulta blobs = ConsultaCompleta(
        conexao,
        QStringLiteral("SELECT CODIGO, OBS FROM ORGAO WHERE CODIGO >= 9000 ORDER BY CODIGO"), {});
    ResultadoConsulta lidos =
        ConsultaCompleta(conexao,
                         QStringLiteral("SELECT CODIGO, ") +
                             TextoDoBlob(QStringLiteral("OBS"), QStringLiteral("OBS"), 20) +
                             QStringLiteral(" FROM ORGAO WHERE CODIGO >= 9000 ORDER BY CODIGO"),
                         {});
    CompletaTextosLongos(lidos, u"OBS");

    ASSERT_EQ(lidos.linhas.size(), textos.size());
    for (std::size_t i = 0; i < textos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lidos.valor(i, u"OBS"), blobs.valor(i, u"OBS"));
        EXPECT_EQ(lidos.valor(i, u"OBS").toString(), textos[i].toString());
        // Only the texts past the length carry their blob.
        EXPECT_EQ(lidos.valor(i, u"OBS_LONGO").isNull(), textos[i].toString().size() <= 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TextoDeBlob, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
