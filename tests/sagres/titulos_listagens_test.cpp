/*
 * Renders an error listing from an empty in-memory log and an account listing from a query result
 * that has columns but no rows, then checks the title each one carries.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/report/engine.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/relatorios_gerador.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

// Only the column names are filled in, in the order given, so a listing finds its fields but has
// no row to print.
ResultadoConsulta semLinhas(const QStringList& campos)
{
    ResultadoConsulta r;
    for (const QString& c : campos) {
        db::Column coluna;
        coluna.name = c;
        r.colunas.push_back(coluna);
    }
    return r;
}

// The preview of a listing is called by its first title line, not by the
// name that tells the listings apart.
TEST(TitulosListagens, APrevisaoTemOTituloDaListagem)
{
    const DadosCliente cliente{QStringLiteral("PREFEITURA"), QStringLiteral("RUA A"),
                               QStringLiteral("12345678000195")};
    ClientDataSet log(QStringLiteral("cdsXML_Erros"));
    // The four fields are declared before the data set is created, and no record is added.
    for (const char* campo : {"TIPO", "ID", "ERRO", "SOLUCAO"})
        log.declareField(QString::fromLatin1(campo), FieldType::String, 60);
    log.createDataSet();
    const auto erros = RelErro(log, cliente, QStringLiteral("2023"));
    EXPECT_EQ(erros->name, QStringLiteral("RelErro"));
    EXPECT_EQ(report::render(*erros).title, QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS"));
    const auto contas = RelCC(semLinhas({"EMPRESA", "NOME", "BANCO", "AGENCIA", "CONTA", "CONTAC"}),
                              cliente, QStringLiteral("2023"));
    EXPECT_EQ(report::render(*contas).title,
              QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SAGRES"));
}

} // namespace
} // namespace velta
