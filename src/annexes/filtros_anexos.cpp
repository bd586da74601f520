/*
 * Fills the entity and unit lists of the annex filters and turns a chosen item back into its code.
 * Both ends rest on one layout, a fixed-width code at the start of the text, so a change to an
 * item's format must be matched in the function that cuts it. Nothing is kept here, but the shared
 * datasets of Tdm are left open, moved or filtered.
 */
#include "annexes/filtros_anexos.h"

#include "data/dm.h"
#include "platform/db/consulta.h"

namespace velta {

QStringList ItensEntidadesAnexo(Tdm& dm)
{
    QStringList itens{QStringLiteral("00 - CONSOLIDADO")};
    // Closing first makes the open read the entities again; the loop leaves the shared cursor at
    // the end.
    dm.CdsEntidade.close();
    dm.CdsEntidade.open();
    for (dm.CdsEntidade.first(); !dm.CdsEntidade.eof(); dm.CdsEntidade.next())
        itens << QStringLiteral("%1 - %2")
                     .arg(dm.CdsEntidade.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2, 10,
                          QLatin1Char('0'))
                     .arg(dm.CdsEntidade.fieldByName(QStringLiteral("NOME")).asString());
    return itens;
}

QStringList ItensUnidadesAnexo(Tdm& dm)
{
    dm.AbreConexao();
    const ResultadoConsulta r = ConsultaCompleta(
        dm.Conexao,
        QStringLiteral("select u.codlo, u.nome from tabunidade u where cast(u.poder as integer) < "
                       "90 and (exists (select 1 from desdis d where d.codlo = u.codlo) or exists "
                       "(select 1 from recdis r where r.codlorec = u.codlo) or exists (select 1 "
                       "from despes e where e.codlo_ant = u.codlo)) order by u.codlo"),
        {});
    QStringList itens{QStringLiteral("000000 - CONSOLIDADO")};
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        itens << r.valor(i, 0).toString().trimmed() + QStringLiteral(" - ") +
                     r.valor(i, 1).toString();
    return itens;
}

QString CodigoEntidadeDoItem(const QString& item)
{
    return item.left(2);
}

QString CodigoUnidadeDoItem(const QString& item)
{
    return item.left(6);
}

QString ExercicioDoCliente(Tdm& dm)
{
    if (!dm.cdsCadCli.active())
        dm.cdsCadCli.open();
    return dm.cdsCadCli.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
}

void FiltraAssinantesAnexo(Tdm& dm, const QString& entidade)
{
    dm.cdsASSINAR.close();
    dm.cdsASSINAR.open();
    // toInt drops the leading zero, so "05" filters on EMPRESA = 5, and text that is no number
    // becomes 0.
    dm.cdsASSINAR.setFilter(QStringLiteral("EMPRESA = %1").arg(entidade.toInt()));
    dm.cdsASSINAR.setFiltered(true);
}

} // namespace velta
