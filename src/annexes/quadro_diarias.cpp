#include "annexes/quadro_diarias.h"

#include "data/dm.h"
#include "platform/report/report.h"
#include "shell/banco.h"

namespace velta {

namespace {

// What a commitment had returned: its returns (TPEM "DA") name it in PKEMPA.
#define DEVOLVIDO                                                                                  \
    "coalesce((select sum(r.vadem) * -1 from despes r where r.pkempa = e.pkemp and r.tpem = "      \
    "'DA'), 0)"
// The trips and the expenses of an advance request.
#define VIAGENS "from adiant_solic_viagem v where v.idsolic = a.idsolic"
#define LIBERADO                                                                                   \
    "coalesce((select sum(x.vlrliber) from adiant_solic_despesa x where x.idsolic = a.idsolic), "  \
    "0)"

// Each column of the quadro, its type (the branches are joined by UNION ALL)
// and what each branch selects: commitments with an allowance detail d,
// advance requests a, allowances per liquidation b. In every branch e is
// the commitment, s its ficha, f its creditor and u the ficha's unit.
struct ColunaDiarias
{
    const char* nome;
    const char* tipo;
    const char* detalhe;
    const char* adiantamento;
    const char* porLiquidacao;
};

const ColunaDiarias kColunas[] = {
    {"PODER", "varchar(2)", "u.poder", "u.poder", "u.poder"},
    {"ORGAO", "varchar(3)", "u.orgao", "u.orgao", "u.orgao"},
    {"UNIDADE", "varchar(2)", "u.unidade", "u.unidade", "u.unidade"},
    {"NOME", "varchar(100)", "u.nome", "u.nome", "u.nome"},
    {"NOMESERVIDOR", "varchar(80)", "coalesce(nullif(trim(d.nomeserv), ''), f.nome)", "f.nome",
     "coalesce(nullif(trim(b.nome), ''), f.nome)"},
    {"MATRICULA", "varchar(20)", "d.matricula", "a.matriculafolha", "b.matricula"},
    {"DATASAI", "date", "d.datasai", "(select min(v.dtsaida) " VIAGENS ")", "b.dt_saida"},
    {"DATACHE", "date", "d.datache", "(select max(v.dtchegada) " VIAGENS ")", "b.dt_chegada"},
    {"MOTIVO", "varchar(1024)", "d.motivo",
     "coalesce(nullif(trim(substring(a.finalidade from 1 for 200)), ''), 'NAO ESPECIFICADO')",
     "b.motivo"},
    {"DESTINO", "varchar(110)", "d.destino",
     "(select first 1 v.destino || '-' || v.ufdestino " VIAGENS " order by v.dtsaida, v.idviagem)",
     "b.cidade"},
    {"VALORCONCEDIDO", "numeric(18,2)", "e.vadem", LIBERADO, "e.vadem"},
    {"NROEMPENHO", "varchar(12)", "e.nempg", "e.nempg", "e.nempg"},
    {"DATAEMPENHO", "date", "e.datae", "e.datae", "e.datae"},
    {"QTDDIARIAS", "numeric(9,2)", "d.qtddiarias",
     "coalesce((select sum(x.quant) from adiant_solic_despesa x where x.idsolic = a.idsolic), 0)",
     "b.qtd"},
    {"DTPRESTACAO", "date", "d.dtprestacao", "a.datasolic", "b.dt_emissao"},
    {"TOTALPRESTACAO", "numeric(18,2)", "d.totalprestacao", LIBERADO, "b.vlr_total"},
    {"VALORDEVOLVIDO", "numeric(18,2)", DEVOLVIDO, "0", DEVOLVIDO},
};

#undef DEVOLVIDO
#undef VIAGENS
#undef LIBERADO

// The commitment's ficha, creditor and unit; a commitment without a
// registered creditor or unit is listed all the same.
const char* const kFichaCredorUnidade =
    " join desdis s on s.ficha = e.ficha left join desfor f on f.codif = e.codif left join "
    "tabunidade u on u.codlo = s.codlo";

QString selecao(const char* ColunaDiarias::*ramo)
{
    QStringList itens;
    for (const ColunaDiarias& c : kColunas)
        itens << QStringLiteral("cast(%1 as %2) as %3")
                     .arg(QLatin1String(c.*ramo), QLatin1String(c.tipo), QLatin1String(c.nome));
    return QStringLiteral("select ") + itens.join(QStringLiteral(", "));
}

} // namespace

TdmDiarias::TdmDiarias(Tdm& dm) : TQuadroLinhas(dm) {}

void TdmDiarias::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    m_adiantamentos = UsaNovoAdiantamento(m_dm.Conexao);
    ConsultaQuadro c = consulta();
    const auto filtros = [&] {
        c.entidade(QStringLiteral("s"));
        c.codlo(QStringLiteral("s"));
    };
    c << selecao(&ColunaDiarias::detalhe)
      << QStringLiteral(" from despes e join despesad d on d.pkemp = e.pkemp")
      << QLatin1String(kFichaCredorUnidade) << QStringLiteral(" where e.pkemp <> -1");
    filtros();
    c << QStringLiteral(" union all ");
    if (m_adiantamentos) {
        // one row per request and commitment, however many liquidations
        // settle it
        c << selecao(&ColunaDiarias::adiantamento)
          << QStringLiteral(" from adiant_solicitacao a join (select distinct l.idsolic, l.pkemp "
                            "from viewliq l where l.idsolic is not null) l on l.idsolic = "
                            "a.idsolic join despes e on e.pkemp = l.pkemp")
          << QLatin1String(kFichaCredorUnidade)
          << QStringLiteral(" where e.tpem = 'OR' and coalesce(nullif(substring(trim(e.catec_ant) "
                            "from 8 for 2), ''), s.elemento) = '14'");
    } else {
        c << selecao(&ColunaDiarias::porLiquidacao)
          << QStringLiteral(" from despes e join viewliq l on l.pkemp = e.pkemp join "
                            "briso_diaria b on b.pkemp = l.pkemp and b.numsub = l.numsub")
          << QLatin1String(kFichaCredorUnidade)
          << QStringLiteral(" where e.tpem = 'OR' and coalesce(nullif(trim(e.catec_ant), ''), "
                            "e.catec) starting with '3.3.90.14.'");
    }
    filtros();
    // within a unit, by the commitment's date and number
    c << QStringLiteral(" order by 1, 2, 3, 4, 13, 12");
    m_linhas = le(c);
}

QStringList TdmDiarias::campos() const
{
    QStringList nomes;
    for (const ColunaDiarias& c : kColunas)
        nomes << QLatin1String(c.nome);
    return nomes;
}

void TdmDiarias::montaLayout(report::Report& r)
{
    const QString titulo = QStringLiteral("QUADRO 4.5 - DIÁRIAS");
    const double largura = 190;
    r.name = titulo;
    r.page = report::PageSetup::a4().margins(10);
    cabecalho(r, titulo, largura);

    // one form per allowance: the captions and, after each, its field
    // ("" is a caption the quadro leaves without a value)
    struct Celula
    {
        const char* rotulo;
        double largura;
        const char* campo;
        double larguraCampo;
        QString mascara = {};
    };
    const QString dinheiro = QStringLiteral("###,###,##0.00");
    const QString dia = QStringLiteral("dd/mm/yyyy");
    const std::vector<std::vector<Celula>> linhas{
        {{"Un.Orçamentária:", 26, "NOME", 94},
         {"Código UO:", 17, "ORGAO", 8},
         {"", 0, "UNIDADE", 15},
         {"UGO:", 9, "PODER", 21}},
        {{"Nome", 10, "NOMESERVIDOR", 90},
         {"Cargo", 11, "", 39},
         {"Matrícula:", 16, "MATRICULA", 24}},
        {{"Processo:", 16, "", 54},
         {"Nro do D.O.M.:", 22, "", 38},
         {"Data Publicação:", 25, "", 35}},
        {{"Data da Saída:", 22, "DATASAI", 28, dia},
         {"Data de Retorno:", 25, "DATACHE", 25, dia},
         {"Destino:", 14, "DESTINO", 76}},
        {{"Nota de Empenho: ", 26, "NROEMPENHO", 24},
         {"Data do Empenho:", 25, "DATAEMPENHO", 20, dia},
         {"Qtd Diárias", 18, "", 17},
         {"Data de Prestação:", 28, "DTPRESTACAO", 32, dia}},
        {{"Valor Concedido:", 25, "VALORCONCEDIDO", 25, dinheiro},
         {"", 0, "", 13},
         {"Valor Restituído:", 26, "VALORDEVOLVIDO", 25, dinheiro},
         {"", 0, "", 13},
         {"Valor Tot. Diárias: ", 28, "TOTALPRESTACAO", 35, dinheiro}},
    };
    // Every text is read from the top of its line; a text that is longer
    // than its place (a name, a destination) wraps there and pushes the
    // lines below.
    const double altura = 5;
    report::Band& d = r.detail(altura * (static_cast<double>(linhas.size()) + 1) + 3);
    double y = 1;
    for (const std::vector<Celula>& linha : linhas) {
        double x = 0;
        for (const Celula& c : linha) {
            if (c.largura > 0)
                d.memo(QString::fromUtf8(c.rotulo), {x, y, c.largura, altura - 1})
                    .bold()
                    .fontSize(7);
            x += c.largura;
            if (*c.campo) {
                const QRectF caixa{x, y, c.larguraCampo - 1, altura - 1};
                report::Element& e = c.mascara.isEmpty()
                                         ? d.memoField(QLatin1String(c.campo), caixa)
                                         : d.field(QLatin1String(c.campo), caixa).alignTop();
                e.fontSize(7);
                if (!c.mascara.isEmpty())
                    e.format(c.mascara);
                if (c.mascara == dinheiro)
                    e.alignRight();
            }
            x += c.larguraCampo;
        }
        y += altura;
    }
    // the purpose last: it grows with its text
    d.memo(QStringLiteral("Finalidade:"), {0, y, 18, altura - 1}).bold().fontSize(7);
    d.memoField(QStringLiteral("MOTIVO"), {18, y, largura - 18, altura - 1}).fontSize(7);
    d.hline(0, 0, largura);
    r.summary(2).hline(0, 0, largura);
    r.pageFooter(8).pageNofM({largura - 60, 2, 60, 5}).fontSize(7).alignRight();
}

} // namespace velta
