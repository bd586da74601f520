/*
 * Turns the user's template workbook into a filled copy: it checks the inputs, resolves the entity
 * shown in the list to its code, runs one grouped query and writes each result row to a sheet
 * line. PreencherBalanco drives the rest and reads the public fields, so they must be set before
 * it is called. The template path supplies just the extension of the output name. The copy goes to
 * disk in the last step, so an error before that point leaves no new output.
 */
#include "annexes/preenche_balanco.h"

#include "data/dm.h"
#include "platform/db/consulta.h"
#include "platform/xlsx/template_workbook.h"
#include "shell/erros.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velta {

namespace {

// One row per commitment group. Each amount is summed per commitment
// before the commitments are joined to anything, so a commitment with
// several payments or liquidations counts each of its amounts once: the
// payments of the period, all its liquidations, its commitment and what of
// it was paid in the earlier exercise. A commitment enters with a payment
// in the period, a liquidation and the extra-budget entry of its ficha.
const QString kSql = QStringLiteral(
    "select e.nempg || '/' || coalesce(e.ano_resto, '') as processo, "
    "cast(substring(e.produ from 1 for 2000) as varchar(2000)) as produ, "
    "coalesce(nullif(substring(d.foninduso from 1 for 1), ''), '1') || "
    "lpad(coalesce(d.fongrupo, ''), 3, '0') || lpad(coalesce(d.foncodigo, ''), 4, '0') as fonte, "
    "sum(e.vadem) as valorempenhado, sum(l.liquidado) as valorliquidado, "
    "sum(coalesce(e.vaoriginal, 0) - coalesce(e.vadem, 0)) as valorpagoanteriorexercicio, "
    "sum(p.pago) as valorpagoanterior, f.insmf as cnpj, f.nomefor as nomefornecedor "
    "from despes e "
    "join (select a.pkemp, sum(a.vapag) as pago from viewvapag a "
    "      where a.dtpag between ? and ? group by a.pkemp) p on p.pkemp = e.pkemp "
    "join (select v.pkemp, sum(v.vadem) as liquidado from viewliq v group by v.pkemp) l "
    "  on l.pkemp = e.pkemp "
    "join desfor f on f.codif = e.codif "
    "join desdis d on d.ficha = e.ficha "
    "join extra x on x.empresa = d.empresa and x.extra = d.ficha_extra "
    "where d.empresa = ? and d.balco like '3211%' "
    "group by 1, 2, 3, 8, 9 order by 1");

} // namespace

TdmPreencherBalanco::TdmPreencherBalanco(Tdm& dm) : m_dm(dm) {}

QString TdmPreencherBalanco::PastaSaidaPadrao()
{
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    return QDir(documentos).filePath(QStringLiteral("Planilha-VAV-OR"));
}

QString TdmPreencherBalanco::ArquivoSaida() const
{
    // The extension keeps its dot: "modelo.xlsx" gives "Planilha-Item-I-6.xlsx". A path without
    // any dot gives a name without extension.
    const qsizetype ponto = Arquivo.lastIndexOf(QLatin1Char('.'));
    const QString extensao = ponto < 0 ? QString() : Arquivo.mid(ponto);
    const QString pasta = PastaSaida.isEmpty() ? PastaSaidaPadrao() : PastaSaida;
    return QDir(pasta).filePath(QStringLiteral("Planilha-Item-I-6") + extensao);
}

int TdmPreencherBalanco::codigoEmpresa() const
{
    // Rebuilds the list's text in SQL and compares it whole, so code 1 named "Prefeitura" matches
    // "1 - Prefeitura". The coalesce matters: a null name would make the whole concatenation null
    // and the entity could never be found.
    const ResultadoConsulta r = ConsultaCompleta(
        m_dm.Conexao,
        QStringLiteral("select empresa from tabempresa where cast(empresa as varchar(12)) || "
                       "' - ' || coalesce(nome, '') = cast(? as varchar(120))"),
        {Value(Empresa)});
    if (r.vazio())
        throw Erro(QStringLiteral("Empresa inexistente. Favor verificar o parâmetro !!!"));
    return r.valor(0, 0).toInt();
}

QString TdmPreencherBalanco::PreencherBalanco()
{
    // A missing template ends quietly with an empty path, while a bad period throws, so the caller
    // must tell the two apart.
    if (Arquivo.isEmpty() || !QFileInfo(Arquivo).isFile())
        return {};
    // Equal dates pass and mean a period of one day.
    if (!Inicio.isValid() || !Fim.isValid() || Fim < Inicio)
        throw Erro(QStringLiteral("Informe um período de referência válido."));
    xlsx::TemplateWorkbook planilha(Arquivo);
    const int empresa = codigoEmpresa();
    // The values follow the placeholders in the text: the two dates belong to the payments
    // subquery, which comes before the entity in the final where.
    const ResultadoConsulta r = ConsultaCompleta(
        m_dm.Conexao, kSql, {Value(Inicio), Value(Fim), Value(static_cast<std::int64_t>(empresa))});
    int linha = 4;
    for (std::size_t i = 0; i < r.linhas.size(); ++i, ++linha) {
        planilha.setText(linha, 1, r.valor(i, u"PROCESSO").toString());
        planilha.setText(linha, 2, r.valor(i, u"PRODU").toString());
        planilha.setText(linha, 3, r.valor(i, u"FONTE").toString());
        int coluna = 4;
        // The order of this list decides the columns, 4 to 7, so it must keep to the template's
        // headings.
        for (const char16_t* campo : {u"VALOREMPENHADO", u"VALORLIQUIDADO",
                                      u"VALORPAGOANTERIOREXERCICIO", u"VALORPAGOANTERIOR"})
            planilha.setNumber(linha, coluna++, r.valor(i, campo).toCurrency().toDouble());
        // Written as text, since a number would lose leading zeros.
        planilha.setText(linha, 8, r.valor(i, u"CNPJ").toString());
        planilha.setText(linha, 9, r.valor(i, u"NOMEFORNECEDOR").toString());
    }
    const QString saida = ArquivoSaida();
    if (!QDir().mkpath(QFileInfo(saida).absolutePath()))
        throw Erro(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                       .arg(QFileInfo(saida).absolutePath()));
    planilha.save(saida);
    return saida;
}

} // namespace velta
