/*
 * Writes one of six workbooks: commitments, settlements, payment orders and the reversals of each.
 * A table describes each sheet by its file name, columns and SQL fragments; Linhas joins these to
 * the common columns, expands the @ marks, adds the entity and unit filters and turns each row
 * into text cells. GeraPlanilha drives the run: it stops if a unit has no manager, settles the
 * folder, reads the rows and only then writes the file. Headings and cells both follow the same
 * column list, so they stay aligned.
 */
#include "annexes/planilhas_i11.h"

#include "data/dm.h"
#include "platform/db/consulta.h"
#include "platform/xlsx/workbook_writer.h"
#include "platform/xlsx/xlsx_error.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"

#include <map>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velta {

namespace {

// A column of a spreadsheet: its heading and the statement's column it
// shows; "@CPF" and "@NOME" are the authoriser's document and name.
struct Coluna
{
    const char* cabecalho;
    // Looked up by name in the result, so it has to match an alias of the statement, in capitals
    // as the database folds unquoted names. TIPOLICITACAO is worked out in Linhas instead.
    const char* campo;
};

struct Planilha
{
    const char* arquivo;
    std::vector<Coluna> colunas;
    // select list beyond the common columns, and what follows FROM up to
    // the row condition
    const char* selecao;
    // Has to end inside an open WHERE, because Linhas appends its own conditions starting with
    // "and".
    const char* origem;
};

// Expressions every statement shares. E is the commitment, D its
// allocation, U the allocation's unit; X stands for the row's date.
const QString kUnidade = QStringLiteral("coalesce(nullif(trim(e.codlo_ant), ''), d.codlo)");
// @DATA is left for Linhas to replace with the date column of the sheet. A period without an end
// runs to 31 December of the client's exercise: with MEXER 2023, a commitment of 10.05.2023 is
// covered by an authoriser who started on 01.01.2023 and has no DTFIM. Both agent columns are null
// when neither an authoriser nor a manager is found. kUnidade must stay defined above, since it is
// read while this constant is built.
const QString kComuns =
    QStringLiteral(
        "extract(year from @DATA) as ano, %1 as unidade, u.nome as nomeunidade, "
        "coalesce(e.proc, '') as processo, "
        // the authoriser of the unit whose period covers the commitment's date,
        // else its manager; one row each, the latest period first
        "coalesce((select first 1 o.codigo_ag from morpa_ordenador o where o.unidade = u.codlo "
        "          and o.dtini <= e.datae and coalesce(o.dtfim, cast('31.12.' || "
        "          (select first 1 c.mexer from cadcli c) as date)) >= e.datae "
        "          order by o.dtini desc), "
        "         (select first 1 g.codigo_ag from morpa_gestor g where g.unidade = u.codlo "
        "          and g.dtini <= e.datae and coalesce(g.dtfim, cast('31.12.' || "
        "          (select first 1 c.mexer from cadcli c) as date)) >= e.datae "
        "          order by g.dtini desc)) as ag, "
        // the same of the earlier exercise's unit, without a period
        "coalesce((select first 1 o.codigo_ag from morpa_ordenador o where o.unidade = e.codlo_ant "
        "          order by o.dtini desc), "
        "         (select first 1 g.codigo_ag from morpa_gestor g where g.unidade = e.codlo_ant "
        "          order by g.dtini desc)) as ag_rp, "
        "e.produ as historico_e ")
        .arg(kUnidade);
// The commitment's own source code wins over the allocation's, and the description is looked up
// with the same choice. The text ends in a comma so that another column can follow the mark
// directly.
const char* const kGrupo =
    "coalesce(nullif(e.frg, ''), d.fongrupo) as grupo, "
    "(select first 1 fg.fongrupodesc from fongrupo fg "
    " where fg.fongrupo = coalesce(nullif(e.frg, ''), d.fongrupo)) as nomegrupo, ";
// Needs the alias e to be joined already. A commitment without an allocation drops out, while an
// allocation without a unit stays with an empty unit name.
const char* const kAlocacao = " join desdis d on d.ficha = e.ficha "
                              "left join tabunidade u on u.pk_tabunidade = d.fk_tabunidade ";

// Compares the cancelled amount with the full one: 30 of 100 gives "P", 100 of 100 gives "T" and 0
// gives "N". A null amount also ends in "N", as its comparisons are not true. The trailing comma
// is part of the fragment.
QString situacao(const char* anulado, const char* valor)
{
    return QStringLiteral("case when %1 > 0 and %1 < %2 then 'P' when %1 = %2 and %2 > 0 then 'T' "
                          "else 'N' end as situacao, ")
        .arg(QLatin1String(anulado), QLatin1String(valor));
}

// The layout shared by the three reversal sheets (2, 4 and 6); only three headings differ. ESTORNO
// carries the number of the entry that was reversed and NUMERO that of the reversal itself, so
// each of those statements has to use these aliases.
const std::vector<Coluna> kEstornos(const char* estornado, const char* estorno, const char* data)
{
    return {{"EXERCÍCIO", "ANO"},
            {estornado, "ESTORNO"},
            {estorno, "NUMERO"},
            {"JUSTIFICATIVA", "HISTORICO"},
            {"NÚMERO DO PROCESSO", "PROCESSO"},
            {data, "DATA"},
            {"CÓDIGO DA UO", "UNIDADE"},
            {"NOME UNIDADE ORÇAMENTÁRIA", "NOMEUNIDADE"},
            {"VALOR ESTORNADO", "VALOR"},
            {"CPF DO ORDENADOR", "@CPF"},
            {"NOME DO ORDENADOR DA DESPESA", "@NOME"}};
}

// Built once, on the first call. The position in the list is the sheet number less one, and
// dataDaLinha depends on the same order.
const std::vector<Planilha>& planilhas()
{
    // Positive amounts are the original entries and negative ones the reversals, whose sign is
    // turned so that -150.00 shows as 150.00. In the first sheet a filled CFPRO_ANT replaces the
    // allocation's classification: "12.361.0005.2010" gives the function "12361" (first six
    // characters without the dot) and the project "2010" (four characters from the 13th). RESTOS
    // is "S" when the commitment's year is not the client's exercise, as for one of 2022 in
    // exercise 2023.
    static const std::vector<Planilha> p{
        {"Planilha-Item-I-11.1 - empenhos.xlsx",
         {{"EXERCÍCIO", "ANO"},
          {"NÚMERO DO EMPENHO", "NUMERO"},
          {"NÚMERO DO PROCESSO", "PROCESSO"},
          {"DATA DO EMPENHO", "DATA"},
          {"CÓDIGO DA UO", "UNIDADE"},
          {"NOME UNIDADE ORÇAMENTÁRIA", "NOMEUNIDADE"},
          {"VALOR DO EMPNHO", "VALOR"},
          {"CLASSIFICAÇÃO FUNCIONAL", "FUNCAO"},
          {"NATUREZA DA DESPESA", "CATEGORIA"},
          {"CÓDIGO DA FONTE DE RECURSO", "GRUPO"},
          {"DESCRIÇÃO DA FONTE DE RECURSO", "NOMEGRUPO"},
          {"TIPO PAOE", "PAOE"},
          {"CÓDIGO PAOE", "PROJETO"},
          {"DESCRIÇÃO PAOE", "NOMEPROJETO"},
          {"HISTÓRICO", "HISTORICO"},
          {"NÚMERO DO CONVÊNIO", "CONVENIO"},
          {"NOME DO CREDOR", "NOMECREDOR"},
          {"CPF/CNPJ DO CREDOR", "IDCREDOR"},
          {"TIPO DE EMPENHO", "TIPO"},
          {"MODALIDADE DE LICITAÇÃO", "TIPOLICITACAO"},
          {"NÚMERO DA LICITAÇÃO", "LICITACAO"},
          {"NÚMERO DO CONTRATO", "CONTRATO"},
          {"SITUAÇÃO DO EMPENHO", "SITUACAO"},
          {"INSCRITO EM RP", "RESTOS"},
          {"CPF DO ORDENADOR", "@CPF"},
          {"NOME DO ORDENADOR DA DESPESA", "@NOME"}},
         "e.nempg as numero, e.datae as data, e.vadem as valor, "
         "case when coalesce(e.cfpro_ant, '') <> '' "
         "     then replace(substring(e.cfpro_ant from 1 for 6), '.', '') "
         "     else coalesce(d.funcao, '') || coalesce(d.subfuncao, '') end as funcao, "
         "replace(coalesce(nullif(e.catec_ant, ''), e.catec), '.', '') as categoria, "
         "@GRUPO"
         "case coalesce(pa.tipo, pd.tipo) when '1' then 'P' when '2' then 'A' else 'O' end "
         "     as paoe, "
         "case when coalesce(e.cfpro_ant, '') <> '' then substring(e.cfpro_ant from 13 for 4) "
         "     else d.projativ end as projeto, "
         "case when coalesce(e.cfpro_ant, '') <> '' then pa.nome else pd.nome end "
         "     as nomeprojeto, "
         "coalesce(e.convenio, '') as convenio, f.nome as nomecredor, "
         "f.audesp_numero as idcredor, "
         "case e.tpem when 'GL' then 'G' when 'ES' then 'E' else 'O' end as tipo, "
         "e.licit, coalesce(e.proclic, '') as licitacao, coalesce(e.contrato, '') as contrato, "
         "@SITUACAO(e.anula,e.vadem)"
         "case when extract(year from e.datae) = "
         "     cast((select first 1 c.mexer from cadcli c) as integer) then 'N' else 'S' end "
         "     as restos ",
         "despes e @ALOCACAO left join desfor f on f.codif = e.codif "
         "left join tabprojativ pa on pa.projativ = substring(e.cfpro_ant from 13 for 4) "
         "left join tabprojativ pd on pd.projativ = d.projativ where e.vadem > 0 "},
        {"Planilha-Item-I-11.2 - empenhos estornados.xlsx",
         kEstornos("NÚMERO DO EMPENHO ESTORNADO", "NÚMERO DO EMPENHO DE ESTORNO",
                   "DATA DO ESTORNO"),
         "a.nempg as estorno, e.nempg as numero, e.datae as data, -e.vadem as valor ",
         "despes e @ALOCACAO left join despes a on a.pkemp = e.pkempa "
         "where e.vadem < 0 and e.tpem = 'AN' "},
        {"Planilha-Item-I-11.3 - liquidações.xlsx",
         {{"EXERCÍCIO", "ANO"},
          {"CÓDIGO DA UO", "UNIDADE"},
          {"NOME UNIDADE ORÇAMENTÁRIA", "NOMEUNIDADE"},
          {"NÚMERO DA LIQUIDAÇÃO", "LIQUIDACAO"},
          {"SITUAÇÃO", "SITUACAO"},
          {"NÚMERO DO EMPENHO", "NUMERO"},
          {"NÚMERO DO PROCESSO", "PROCESSO"},
          {"CÓDIGO DA FONTE DE RECURSO", "GRUPO"},
          {"DESCRIÇÃO DA FONTE DE RECURSO", "NOMEGRUPO"},
          {"HISTÓRICO", "HISTORICO"},
          {"DATA DA LIQUIDAÇÃO", "DATA"},
          {"DATA DE VENCIMENTO", "VENCIMENTO"},
          {"CPF/CNPJ DO CREDOR", "IDCREDOR"},
          {"NOME DO CREDOR", "NOMECREDOR"},
          {"VALOR DA LIQUIDAÇÃO", "VALOR"},
          {"TIPO DE PAGAMENTO", "TIPOPAGAMENTO"},
          {"CPF/CNPJ ORDENADOR DA DESPESA", "@CPF"},
          {"NOME DO ORDENADOR DA DESPESA", "@NOME"}},
         "v.numsub as liquidacao, @SITUACAO(v.anula,v.vadem)e.nempg as numero, @GRUPO"
         "v.produ as historico_v, v.datae as data, v.venci as vencimento, "
         "f.audesp_numero as idcredor, f.nome as nomecredor, v.vadem as valor, "
         "'P' as tipopagamento ",
         "viewliq v join despes e on e.pkemp = v.pkemp @ALOCACAO "
         "left join desfor f on f.codif = e.codif where v.vadem > 0 "},
        {"Planilha-Item-I-11.4 - liquidações estornadas.xlsx",
         kEstornos("NÚMERO DA LIQUIDAÇÃO ESTORNADA", "NÚMERO DA LIQUIDAÇÃO DE ESTORNO",
                   "DATA DE ESTORNO"),
         "a.numsub as estorno, v.numsub as numero, v.produ as historico_v, v.datae as data, "
         "-v.vadem as valor ",
         "viewliq v left join viewliq a on a.pkemp = v.pkemp and a.numsub = v.numsuba "
         "join despes e on e.pkemp = v.pkemp @ALOCACAO where v.vadem < 0 "},
        {"Planilha-Item-I-11.5 - ordens de pagamentos.xlsx",
         {{"EXERCÍCIO", "ANO"},
          {"CÓDIGO DA UO", "UNIDADE"},
          {"NOME UNIDADE ORÇAMENTÁRIA", "NOMEUNIDADE"},
          {"NÚMERO DO PROCESSO", "PROCESSO"},
          {"DATA DA ORDEM DE PAGAMENTO", "DATA"},
          {"NÚMERO DA ORDEM DE PAGAMENTO", "NUMERO"},
          {"SITUAÇÃO", "SITUACAO"},
          {"NÚMERO DA LIQUIDAÇÃO", "LIQUIDACAO"},
          {"NÚMERO DO EMPENHO", "EMPENHO"},
          {"VALOR DA ORDEM DE PAGAMENTO", "VALOR"},
          {"TIPO DE PAGAMENTO", "TIPOPAGAMENTO"},
          {"CÓDIGO DA FONTE DE RECURSO", "GRUPO"},
          {"DESCRIÇÃO DA FONTE DE RECURSO", "NOMEGRUPO"},
          {"NOME DO CREDOR", "NOMECREDOR"},
          {"CPF/CNPJ DO CREDOR", "IDCREDOR"},
          {"NOME DO ORDENADOR DA DESPESA", "@NOME"},
          {"CPF DO ORDENADOR", "@CPF"},
          {"HISTÓRICO", "HISTORICO"}},
         "r.dtlan as data, r.ordpgseq as numero, @SITUACAO(r.anula,r.valor)"
         "v.numsub as liquidacao, e.nempg as empenho, r.valor as valor, "
         "'P' as tipopagamento, @GRUPOf.nome as nomecredor, f.audesp_numero as idcredor, "
         "v.produ as historico_v ",
         "rateio_pagamento r join viewliq v on v.pkemp = r.pkemp and v.numsub = r.numsub "
         "join despes e on e.pkemp = r.pkemp @ALOCACAO left join desfor f on f.codif = e.codif "
         "where r.valor > 0 "},
        {"Planilha-Item-I-11.6 - ordens de pagamentos estornados.xlsx",
         kEstornos("NÚMERO ORDEM DE PAGAMENTO ESTORNADA", "NÚMERO DA ORDEM DE PAGAMENTO DE ESTORNO",
                   "DATA DE ESTORNO"),
         "(select first 1 r2.ordpgseq from rateio_pagamento r2 where r2.pkemp = r.pkemp "
         " and r2.numsub = r.numsub and r2.valor > 0 order by r2.dtlan, r2.ordpgseq) as estorno, "
         "r.ordpgseq as numero, r.dtlan as data, d.ficha, -r.valor as valor ",
         "rateio_pagamento r join despes e on e.pkemp = r.pkemp @ALOCACAO where r.valor < 0 "},
    };
    return p;
}

const Planilha& planilha(int cod)
{
    // Numbers start at 1; anything outside the list raises an error before the table is indexed.
    if (cod < 1 || cod > static_cast<int>(planilhas().size()))
        throw Erro(QStringLiteral("Planilha inexistente: %1.").arg(cod));
    return planilhas()[static_cast<std::size_t>(cod - 1)];
}

// The alias returned must exist in the sheet's FROM: v is the settlement, r the payment and e the
// commitment. The same date gives the year column and the second sort key.
QString dataDaLinha(int cod)
{
    switch (cod) {
    case 3:
    case 4:
        return QStringLiteral("v.datae");
    case 5:
    case 6:
        return QStringLiteral("r.dtlan");
    default:
        return QStringLiteral("e.datae");
    }
}

QString expande(QString texto)
{
    // Captures the two column names, so "@SITUACAO(v.anula,v.vadem)" becomes the CASE over v.anula
    // and v.vadem.
    static const QRegularExpression situacaoDe(QStringLiteral("@SITUACAO\\(([^,]+),([^)]+)\\)"));
    QRegularExpressionMatch m;
    // Each pass replaces one mark, and the loop ends because the inserted text holds no such mark.
    while ((m = situacaoDe.match(texto)).hasMatch())
        texto.replace(
            m.capturedStart(), m.capturedLength(),
            situacao(m.captured(1).toLatin1().constData(), m.captured(2).toLatin1().constData()));
    return texto.replace(QStringLiteral("@GRUPO"), QLatin1String(kGrupo))
        .replace(QStringLiteral("@ALOCACAO"), QLatin1String(kAlocacao));
}

// The bidding modality from the commitment's bidding text; the first rule
// that matches wins.
QString modalidadeLicitacao(const QString& licit)
{
    // Upper-case texts, compared with case and accents. The two rules marked true must open the
    // text, the others may match anywhere: "PREGÃO ELETRÔNICO" gives "07", while a text that opens
    // with "DISPENSA" gives "01" even if "CONVITE" comes later.
    static const struct
    {
        const char* texto;
        bool inicio;
        const char* codigo;
    } regras[] = {{"DISPENSA", true, "01"},    {"INEXIGIBILIDADE", true, "02"},
                  {"CONVITE", false, "03"},    {"CONCORRENCIA", false, "04"},
                  {"TOMADA", false, "05"},     {"PRESENCIAL", false, "06"},
                  {"ELETRÔNICO", false, "07"}, {"OUTRO NÃO APLICÁVEL", false, "99"}};
    for (const auto& r : regras) {
        // The table's texts have accents, so they are read as UTF-8.
        const QString t = QString::fromUtf8(r.texto);
        if (r.inicio ? licit.startsWith(t) : licit.contains(t))
            return QString::fromLatin1(r.codigo);
    }
    // A text that fits no rule leaves the cell empty.
    return {};
}

// Cells are written as text, so amounts and dates get their printed form here. These types are
// tested before the general conversion, which would otherwise decide their format; null gives an
// empty cell.
QString texto(const Value& v)
{
    if (v.isNull())
        return {};
    if (v.holds<Currency>())
        return FormataValor(2, v.toCurrency());
    if (v.holds<QDate>() || v.holds<QDateTime>())
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

void aviso(const QString& mensagem, TipoMensagem tipo)
{
    MensagemComTitulo(QStringLiteral("Aviso"), mensagem, tipo, Botao::OK, Botao::OK);
}

} // namespace

TDMGeraPlanilhas::TDMGeraPlanilhas(Tdm& dm) : m_dm(dm) {}

QString TDMGeraPlanilhas::NomeArquivo(int cod)
{
    return QString::fromUtf8(planilha(cod).arquivo);
}

QString TDMGeraPlanilhas::ManipularArquivo(const QString& op, const QString& arquivo) const
{
    // "CAMINHO" is the one operation answered, with the file placed in the chosen folder; another
    // gives an empty text.
    if (op == QLatin1String("CAMINHO"))
        return QDir(Caminho).filePath(arquivo);
    return {};
}

// Returns the codes separated by commas, or an empty text when no unit lacks a manager. The union
// covers the units of the budget allocations and the earlier units of commitments on extra
// allocations under 3211, and drops duplicates. A manager of any period counts, an authoriser
// alone does not, and the entity and unit filters play no part.
QString TDMGeraPlanilhas::UnidadesSemGestor()
{
    const ResultadoConsulta r = ConsultaCompleta(
        m_dm.Conexao,
        QStringLiteral(
            "select x.codlo from ("
            " select distinct d.codlo, (select count(*) from morpa_gestor g "
            "   where g.unidade = d.codlo) as total from desdis d "
            " where d.extra = 'N' and exists (select 1 from tabunidade u where u.codlo = d.codlo) "
            " union "
            " select distinct e.codlo_ant, (select count(*) from morpa_gestor g "
            "   where g.unidade = e.codlo_ant) from despes e join desdis d on d.ficha = e.ficha "
            " where d.extra = 'S' and d.balco like '3211%' "
            " and exists (select 1 from tabunidade u where u.codlo = e.codlo_ant)) x "
            "where x.total = 0 order by 1"),
        {});
    QStringList codigos;
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        codigos << r.valor(i, 0).toString().trimmed();
    return codigos.join(QLatin1Char(','));
}

QStringList TDMGeraPlanilhas::Cabecalhos(int cod) const
{
    QStringList c;
    for (const Coluna& coluna : planilha(cod).colunas)
        c << QString::fromUtf8(coluna.cabecalho);
    return c;
}

std::vector<QStringList> TDMGeraPlanilhas::Linhas(int cod)
{
    const Planilha& p = planilha(cod);
    // The pieces meet without separators of their own, so each fragment has to bring its trailing
    // space or comma. The last condition keeps budget allocations and, among the extra ones, those
    // under 3211.
    QString sql =
        QStringLiteral("select ") +
        QString(kComuns).replace(QStringLiteral("@DATA"), dataDaLinha(cod)) + QStringLiteral(", ") +
        expande(QString::fromUtf8(p.selecao)) + QStringLiteral("from ") +
        expande(QString::fromUtf8(p.origem)) +
        QStringLiteral("and (d.extra = 'N' or (d.extra = 'S' and d.balco like '3211%')) ");
    std::vector<Value> parametros;
    // "00" means every entity. The values are added in the order of their question marks, entity
    // before unit, and a new filter must keep to that.
    if (_Entidade != QLatin1String("00")) {
        sql += QStringLiteral("and d.empresa = ? ");
        parametros.emplace_back(static_cast<std::int64_t>(_Entidade.toInt()));
    }
    // Uses the same expression as the UNIDADE column, so a commitment with an earlier unit is
    // filtered by the code it shows.
    if (_Secretaria != QLatin1String("000000")) {
        sql += QStringLiteral("and ") + kUnidade + QStringLiteral(" = cast(? as varchar(10)) ");
        parametros.emplace_back(_Secretaria.left(6));
    }
    sql += QStringLiteral("order by e.pkemp, ") + dataDaLinha(cod);
    const ResultadoConsulta r = ConsultaCompleta(m_dm.Conexao, sql, parametros);

    // Agents are read once and looked up by code, which spares a query for each row.
    std::map<std::int64_t, std::pair<QString, QString>> agentes;
    const ResultadoConsulta a = ConsultaCompleta(
        m_dm.Conexao, QStringLiteral("select codigo, cpf, nome from morpa_agentepolitico"), {});
    for (std::size_t i = 0; i < a.linhas.size(); ++i)
        agentes[a.valor(i, 0).toInt64()] = {texto(a.valor(i, 1)), texto(a.valor(i, 2))};

    std::vector<QStringList> linhas;
    for (std::size_t i = 0; i < r.linhas.size(); ++i) {
        const Value rp = r.valor(i, u"AG_RP");
        // The agent of the earlier unit wins only if registered with a CPF. If AG_RP is 7 but
        // agent 7 has no CPF, and AG is 3, the row shows agent 3. The count test comes before the
        // index, which would add an empty entry.
        const Value& ag =
            !rp.isNull() && agentes.count(rp.toInt64()) && !agentes[rp.toInt64()].first.isEmpty()
                ? rp
                : r.valor(i, u"AG");
        // With no agent, or a code that is not registered, both cells stay empty.
        const auto agente = ag.isNull() ? std::pair<QString, QString>() : agentes[ag.toInt64()];
        QStringList l;
        // The special names are tested first because the result has no column of that name; the
        // final branch reads the column directly.
        for (const Coluna& c : p.colunas) {
            const QString campo = QString::fromLatin1(c.campo);
            if (campo == QLatin1String("@CPF"))
                l << agente.first;
            else if (campo == QLatin1String("@NOME"))
                l << agente.second;
            else if (campo == QLatin1String("TIPOLICITACAO"))
                l << modalidadeLicitacao(texto(r.valor(i, u"LICIT")));
            else if (campo == QLatin1String("HISTORICO")) {
                // The settlement's own text comes first and the commitment's is the fallback.
                // Sheets 1, 2 and 6 do not select HISTORICO_V, so they count on it reading as
                // empty.
                const QString proprio = texto(r.valor(i, u"HISTORICO_V"));
                l << (proprio.isEmpty() ? texto(r.valor(i, u"HISTORICO_E")) : proprio);
            } else
                l << texto(r.valor(i, campo));
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void TDMGeraPlanilhas::GeraPlanilha(int cod)
{
    // Comes first so that an invalid number raises its error before any query or dialog.
    const QString arquivo = NomeArquivo(cod);
    const QString semGestor = UnidadesSemGestor();
    // One unit without a manager, of whatever entity, stops the export, and the message lists the
    // codes to complete.
    if (!semGestor.isEmpty()) {
        Mensagem(QStringLiteral("Informe os Gestores Responsáveis pelas Unidades Orçamentárias a "
                                "seguir:") +
                     QuebraLinha() + semGestor + QuebraLinha() +
                     QStringLiteral("Para isso Utilize o Menu Cadastros") + QuebraLinha() +
                     QStringLiteral("   >Gestores por Unidade"),
                 TipoMensagem::Aviso, Botao::OK);
        return;
    }
    // Without this callback the file goes to the folder already in Caminho. An empty answer
    // cancels the export and leaves Caminho alone.
    if (EscolheDestino) {
        const QString escolhido = EscolheDestino(arquivo);
        if (escolhido.isEmpty())
            return;
        // whatever name was typed, the file takes the spreadsheet's own name
        Caminho = QFileInfo(escolhido).absolutePath();
    }
    // The statement runs before anything is written: when it fails the
    // older file of that name stays as it was.
    const std::vector<QStringList> linhas = Linhas(cod);
    // An empty result is announced but still exported, with the heading row alone.
    if (linhas.empty())
        aviso(QStringLiteral("Sem dados para exportar, A planilha será exportada vazia"),
              TipoMensagem::Informacao);
    // Only workbook errors are turned into a message here; a failed query has already left the
    // method by its own exception.
    try {
        xlsx::WorkbookWriter w;
        w.addSheet(QStringLiteral("Planilha"));
        xlsx::CellFormat negrito;
        negrito.bold = true;
        const QStringList cabecalhos = Cabecalhos(cod);
        for (int c = 0; c < cabecalhos.size(); ++c)
            w.writeText(1, c + 1, cabecalhos[c], negrito);
        // Rows and columns count from 1 and the headings take row 1, so the first record goes to
        // row 2.
        int linha = 2;
        for (const QStringList& l : linhas) {
            for (int c = 0; c < l.size(); ++c)
                w.writeText(linha, c + 1, l[c]);
            ++linha;
            // Called after each record when set, so the caller can do its own work during a long
            // export.
            if (ProcessMessage)
                ProcessMessage();
        }
        w.save(ManipularArquivo(QStringLiteral("CAMINHO"), arquivo));
    } catch (const xlsx::XlsxError& e) {
        aviso(QStringLiteral("Aconteceu um erro desconhecido durante a conversão da tabela para o "
                             "Ms-Excel") +
                  QuebraLinha() + e.message(),
              TipoMensagem::Erro);
        // Leaves before the success message, which is shown only after save has returned.
        return;
    }
    aviso(QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" exportado com sucesso!"),
          TipoMensagem::Informacao);
}

} // namespace velta
