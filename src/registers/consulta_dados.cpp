/*
 * Closes, rewrites and reopens one dataset for each search, so that the command text and its
 * parameter change only while it is closed.
 */
#include "registers/consulta_dados.h"

#include "data/dm.h"

namespace velta {

TConsultaDados::TConsultaDados(Tdm& dm)
    : cds(QStringLiteral("cds"), dm.Conexao, [&dm] { dm.AbreConexao(); })
{
}

void TConsultaDados::Pesquisa(const QString& texto)
{
    cds.close();
    const QString procurado = texto.trimmed();
    if (procurado.isEmpty()) {
        cds.setCommandText(filtro);
    } else {
        cds.setCommandText(filtro + campo + QStringLiteral("CAST(:PESQUISA AS VARCHAR(250))"));
        // Typing " ana " binds "%ANA%"; blank text does not get here.
        cds.paramByName(QStringLiteral("PESQUISA")).value =
            QStringLiteral("%") + procurado.toUpper() + QStringLiteral("%");
    }
    cds.open();
}

} // namespace velta
