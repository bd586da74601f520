/*
 * Adds the state-specific parts of the trial balance print for PI. ResolucaoPiaui decides by state
 * and year whether there is a resolution to name, LeAssinantesPiaui reads the names and posts from
 * the client record, and the two Adiciona functions draw on bands the caller supplies. Nothing is
 * kept between calls, so the caller carries the resolution text, the signatories and the vertical
 * position from one to the next.
 */
#include "statements/balancete_piaui.h"

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"

namespace velta {

QString ResolucaoPiaui(const QString& uf, int exercicio)
{
    if (uf != u"PI" || exercicio < 2013)
        return {};
    return exercicio == 2013 ? QStringLiteral("Anexos - Resolução nº 32/2012")
                             : QStringLiteral("Anexos - Resolução nº 9/2014");
}

AssinantesPiaui LeAssinantesPiaui(db::Connection& conexao, const QString& filtro)
{
    AssinantesPiaui a;
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(
        QStringLiteral("SELECT FIRST 1 C.PREN, C.PRE, C.CONN, C.CON FROM CADCLI C") + filtro);
    // Without a client record the four texts stay empty, and the signature blocks are still drawn
    // with blank labels.
    if (rs.next()) {
        a.prefeito = rs.value(0).toString().trimmed();
        a.cargoPrefeito = rs.value(1).toString().trimmed();
        a.contador = rs.value(2).toString().trimmed();
        a.cargoContador = rs.value(3).toString().trimmed();
    }
    tr.commit();
    return a;
}

void AdicionaCabecalhoPiaui(report::Band& cabecalho, const QString& resolucao, double largura)
{
    cabecalho.label(resolucao, {largura - 80, 13, 80, 5})
        .named(QStringLiteral("lblResolucao"))
        .fontSize(8)
        .alignRight();
    cabecalho.label(QStringLiteral("DEMONSTRATIVO ANALÍTICO"), {0, 33, largura / 2, 5})
        .named(QStringLiteral("lblDemonstrativo"))
        .bold()
        .fontSize(8);
}

double AdicionaAssinantesPiaui(report::Band& banda, double topo, double largura,
                               const AssinantesPiaui& assinantes)
{
    banda.hline(topo + 2, 0, largura).named(QStringLiteral("linhaPiaui")).outline(0.3);
    const double w = 80;
    // The names and posts are references into `assinantes`, so this table must not outlive the
    // call. Each block is centred in its half of the width: with largura 190 a half is 95, the
    // margin is (95 - 80) / 2 = 7.5, and the blocks start at 7.5 and 102.5.
    const struct
    {
        double x;
        const QString& nome;
        const QString& cargo;
        const char* elemento;
    } blocos[] = {
        {(largura / 2 - w) / 2, assinantes.prefeito, assinantes.cargoPrefeito, "Prefeito"},
        {largura / 2 + (largura / 2 - w) / 2, assinantes.contador, assinantes.cargoContador,
         "Contador"},
    };
    for (const auto& b : blocos) {
        // The suffix keeps the element names distinct, as in lblNomePrefeito and lblNomeContador.
        const QString sufixo = QLatin1String(b.elemento);
        banda.hline(topo + 18, b.x, b.x + w).outline(0.3);
        banda.label(b.nome, {b.x, topo + 19, w, 5})
            .named(QStringLiteral("lblNome") + sufixo)
            .bold()
            .fontSize(8)
            .alignCenter();
        banda.label(b.cargo, {b.x, topo + 24, w, 5})
            .named(QStringLiteral("lblCargo") + sufixo)
            .fontSize(8)
            .alignCenter();
    }
    // The lowest label ends at topo + 29, so the returned position leaves one unit free below it.
    return topo + 30;
}

} // namespace velta
