#include "statements/razao.h"

#include "data/dm.h"
#include "data/dm_relatorios.h"
#include "data/imprime_relatorio.h"
#include "data/report_header.h"
#include "platform/report/data_source.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/utilitarios.h"
#include "statements/cabecalho_razao.h"
#include "statements/condicoes_sql.h"

namespace velta {

namespace {

const QString kIsf =
    QStringLiteral("coalesce(condia_tce.isf,conpla_tce.identificador_sup_finan,'-')");
const QString kJuncao = QStringLiteral(
    " from condia_tce inner join conpla_tce on conpla_tce.balco=condia_tce.balco where not "
    "condia_tce.balco is null ");

const QString kMascaraValor = QStringLiteral("#,0.00;-#,0.00");
const QString kMascaraSaldo = QStringLiteral("#,0.00;#,0.00");

// Caption, journal column, in the order the grouping lists offer them.
struct Agrupamento
{
    const char* legenda;
    const char* coluna;
};
const Agrupamento kAgrupamentos[] = {
    {"Entidade", "EMPRESA"},     {"Fonte STN", "FONTE_STN"},    {"Fonte Iduso", "FONINDUSO"},
    {"Fonte Grupo", "FONGRUPO"}, {"Fonte Codigo", "FONCODIGO"}, {"Fonro", "FONRO"},
    {"CA Grupo", "VINGRUPO"},    {"CA Codigo", "VINCODIGO"},
};

const char* const kColunasAgrupadas[] = {"FONTE_STN", "FONRO",    "FONGRUPO", "FONCODIGO",
                                         "FONINDUSO", "VINGRUPO", "VINCODIGO"};

bool presente(const QString& texto)
{
    return !texto.trimmed().isEmpty();
}

// A date as the screens show it (day/month/year); anything else is refused.
QDate leData(const QString& texto)
{
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw ErroConversao(QStringLiteral("'") + texto.trimmed() +
                            QStringLiteral("' não é uma data válida."));
    return data;
}

// The checked entry types: each item's first two characters are its type.
void tiposLancamento(CondicoesSql& condicoes, const QStringList& marcados)
{
    if (marcados.isEmpty())
        return;
    QStringList termos;
    std::vector<Value> valores;
    for (const QString& item : marcados) {
        const QString codigo = item.left(2).trimmed();
        bool numero = false;
        const int ie = codigo.toInt(&numero);
        if (codigo.isEmpty()) {
            termos << QStringLiteral(" IE IS NULL");
        } else if (numero) {
            termos << QStringLiteral(" IE = ? ");
            valores.emplace_back(ie);
        }
    }
    if (!termos.isEmpty())
        condicoes.e(u'(' + termos.join(QStringLiteral(" or ")) + u')', std::move(valores));
}

QString naturezaDe(Currency saldo)
{
    return saldo.isNegative() ? QStringLiteral("C") : QStringLiteral("D");
}

} // namespace

TdmImprimeRazao::TdmImprimeRazao(Tdm& dm)
    : QRSALDO_ANTERIOR(QStringLiteral("QRSALDO_ANTERIOR"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      Query1(QStringLiteral("Query1"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      Query2(QStringLiteral("Query2"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      relatorio(QStringLiteral("relatorio"), this),
      Relatorio_Grup(QStringLiteral("Relatorio_Grup"), this), m_dm(dm)
{
}

TdmImprimeRazao::~TdmImprimeRazao() = default;

QStringList& TdmImprimeRazao::getList(QStringList& Lista) const
{
    for (const Agrupamento& a : kAgrupamentos) {
        if (QLatin1String(a.coluna) != QLatin1String("EMPRESA"))
            Lista << QString::fromUtf8(a.legenda);
    }
    return Lista;
}

QString TdmImprimeRazao::RetornaNomeLogicoCampo(const QString& CampoCombo)
{
    for (const Agrupamento& a : kAgrupamentos) {
        if (CampoCombo == QString::fromUtf8(a.legenda))
            return QString::fromLatin1(a.coluna);
    }
    throw Erro(QStringLiteral("Parâmetros não localizado."));
}

// The bank account: the account number of the suite, or the account the
// court's files carry with its check digit.
void TdmImprimeRazao::condicaoConta(CondicoesSql& condicoes)
{
    const QString conta = Param.EDCONTA.trimmed();
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q,
                   QStringLiteral("select CONTAC, conta_xml,DV_CONTA_XML from descon where "
                                  "CAST(conta AS VARCHAR(20))=CAST(? AS VARCHAR(100))"),
                   {Value(conta)});
    const auto coluna = [&q](const char* nome) {
        return q.isEmpty() ? QString() : q.fieldByName(QLatin1String(nome)).asString().trimmed();
    };
    QString arquivo;
    QString digito;
    if (m_dm.SistemaAPLIC_MT() || m_dm.SistemaECONTAS_PA()) {
        arquivo = coluna("CONTAC");
    } else if (!coluna("CONTA_XML").isEmpty()) {
        arquivo = coluna("CONTA_XML");
        digito = coluna("DV_CONTA_XML");
    } else {
        arquivo = SomenteNumeros(conta.left(conta.size() - 1));
        const QString ultimo = conta.right(1).toUpper();
        if (!ultimo.trimmed().isEmpty())
            digito = ultimo;
    }
    q.close();
    QStringList termos{QStringLiteral("(CAST(CONTA AS VARCHAR(20)) = CAST(? AS VARCHAR(100)))")};
    std::vector<Value> valores{Value(conta)};
    if (!arquivo.isEmpty()) {
        valores.emplace_back(arquivo);
        if (!digito.isEmpty()) {
            termos << QStringLiteral("(CONTA_XML = CAST(? AS VARCHAR(100)) AND DVCONTA_XML = "
                                     "CAST(? AS VARCHAR(100)))");
            valores.emplace_back(digito);
        } else {
            termos << QStringLiteral("(CONTA_XML = CAST(? AS VARCHAR(100)))");
        }
    }
    condicoes.e(u'(' + termos.join(QStringLiteral(" OR ")) + u')', std::move(valores));
}

// The conditions of the previous balance and of the movement; false (after
// the message) when the filter cannot be printed.
bool TdmImprimeRazao::montaCondicoes(CondicoesSql& anterior, CondicoesSql& movimento,
                                     QString& descricaoGrupo)
{
    const bool fechamento = Param.Tag == 13 || Param.Tag == 14;
    bool numero = false;
    const int entidade = Param.editempresa.trimmed().toInt(&numero);
    const bool porEntidade = Param.REntidade == 1;
    if (porEntidade && !numero) {
        Mensagem(QStringLiteral("Informe o código da entidade (somente números)."),
                 TipoMensagem::Aviso);
        return false;
    }
    QString condicaoGrupo;
    if (Param.REntidade == 2) {
        Param.edgrupo.trimmed().toInt(&numero);
        if (!numero) {
            Mensagem(QStringLiteral("Informe o código do grupo de entidades (somente números)."),
                     TipoMensagem::Aviso);
            return false;
        }
        m_dm.FiltroGrupoEmpresa(QStringLiteral("condia_tce.UG"), Param.edgrupo, descricaoGrupo,
                                condicaoGrupo);
        if (condicaoGrupo.isEmpty()) {
            Mensagem(
                QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                TipoMensagem::Aviso, Botao::OK);
            return false;
        }
    }
    if (DataVaziaOuZerada(Param.de))
        Param.de =
            QStringLiteral("01/01/") + m_dm.CadCli->GetCampo(QStringLiteral("MEXER")).trimmed();
    const QDate de = leData(Param.de);
    const QDate ate = presente(Param.ate) ? leData(Param.ate) : QDate();
    const QString conta = Param.dbbalco.trimmed();
    const QString isf = Param.COMBOISF.trimmed();
    const bool filtraIsf = !isf.isEmpty() && isf != u"-";

    if (Param.Tag == 13)
        anterior.e(QStringLiteral("IE<32"));
    else if (Param.Tag == 14)
        anterior.e(QStringLiteral("IE<=33"));
    else
        tiposLancamento(anterior, Param.TiposMarcados);
    if (porEntidade)
        anterior.e(QStringLiteral("condia_tce.UG=?"), {Value(entidade)});
    if (!condicaoGrupo.isEmpty())
        anterior.e(condicaoGrupo);
    if (!conta.isEmpty())
        anterior.comecaCom(QStringLiteral("condia_tce.balco"), conta);
    if (fechamento) {
        if (ate.isValid())
            anterior.e(QStringLiteral("DATAE<=?"), {Value(ate)});
    } else {
        anterior.e(QStringLiteral("DATAE<?"), {Value(de)});
    }
    CondicoesSql comuns;
    if (presente(Param.edVingrupo))
        comuns.igualComoPadrao(QStringLiteral("condia_tce.VINGRUPO"), Param.edVingrupo.trimmed());
    if (presente(Param.edVinCodigo))
        comuns.igualComoPadrao(QStringLiteral("condia_tce.VINCODIGO"), Param.edVinCodigo.trimmed());
    if (presente(Param.EDFONGRUPO))
        comuns.igualComoPadrao(QStringLiteral("condia_tce.FONGRUPO"), Param.EDFONGRUPO.trimmed());
    if (presente(Param.EDFONCODIGO))
        comuns.igualComoPadrao(QStringLiteral("condia_tce.FONCODIGO"), Param.EDFONCODIGO.trimmed());
    if (presente(Param.EDFONTE_STN))
        comuns.comecaCom(QStringLiteral("condia_tce.FONTE_STN"), Param.EDFONTE_STN.trimmed());
    if (presente(Param.EDCONTA))
        condicaoConta(comuns);
    if (filtraIsf)
        comuns.e(kIsf + QStringLiteral("=CAST(? AS VARCHAR(100))"), {Value(isf)});
    anterior.acrescenta(comuns);

    tiposLancamento(movimento, Param.TiposMarcados);
    if (!conta.isEmpty())
        movimento.comecaCom(QStringLiteral("condia_tce.balco"), conta);
    if (porEntidade)
        movimento.e(QStringLiteral("condia_tce.UG=?"), {Value(entidade)});
    if (!condicaoGrupo.isEmpty())
        movimento.e(condicaoGrupo);
    movimento.e(QStringLiteral("condia_tce.DATAE>=?"), {Value(de)});
    if (ate.isValid())
        movimento.e(QStringLiteral("condia_tce.DATAE<=?"), {Value(ate)});
    movimento.acrescenta(comuns);
    return true;
}

// The running balance of each account and indicator, from its balance
// before the period; and the movement of each block for its footer.
void TdmImprimeRazao::calculaSaldos(ClientDataSet& q, bool agrupado)
{
    m_linhas.clear();
    Currency saldo;
    Currency saldoAnterior;
    QString contaAntiga;
    const auto texto = [&q](const char* campo) {
        return q.fieldByName(QLatin1String(campo)).asString();
    };
    for (q.first(); !q.eof(); q.next()) {
        LinhaRazao l;
        l.balco = texto("BALCO");
        l.isf = texto("ISF");
        l.ug = q.fieldByName(QStringLiteral("UG")).value().toInt();
        l.datae = q.fieldByName(QStringLiteral("DATAE")).value().toDate();
        l.tipo = texto("TIPO");
        l.titco = texto("TITCO");
        l.discri = texto("DISCRI");
        l.debit = q.fieldByName(QStringLiteral("DEBIT")).value().toCurrency();
        l.credi = q.fieldByName(QStringLiteral("CREDI")).value().toCurrency();
        if (agrupado) {
            for (const char* coluna : kColunasAgrupadas) {
                const QString c = QLatin1String(coluna);
                l.agrupamento[c] = q.fieldByName(c).value();
                l.agrupamento[c + QStringLiteral("NOME")] =
                    q.fieldByName(c + QStringLiteral("NOME")).value();
            }
        }
        const QString conta = l.balco + l.isf;
        if (conta != contaAntiga) {
            const std::vector<Value> achado =
                QRSALDO_ANTERIOR.lookup(QStringLiteral("BALCO;ISF"), {Value(l.balco), Value(l.isf)},
                                        QStringLiteral("SALDO_ANTERIOR"));
            saldo = achado.empty() ? Currency() : achado.front().toCurrency();
            saldoAnterior = saldo;
        }
        l.saldoAnterior = saldoAnterior;
        saldo = saldo + l.debit - l.credi;
        l.saldo = saldo;
        l.d_c = naturezaDe(saldo);
        l.d_c_anterior = naturezaDe(l.saldoAnterior);
        saldoAnterior = saldo;
        contaAntiga = conta;
        m_linhas.push_back(std::move(l));
    }
}

void TdmImprimeRazao::Imprimir()
{
    m_linhas.clear();
    CondicoesSql anterior;
    CondicoesSql movimento;
    QString descricaoGrupo;
    if (!montaCondicoes(anterior, movimento, descricaoGrupo))
        return;

    QRSALDO_ANTERIOR.clearDeclaredFields();
    AbreComValores(QRSALDO_ANTERIOR,
                   QStringLiteral("select CONDIA_TCE.BALCO,") + kIsf +
                       QStringLiteral(" ISF,SUM(condia_tce.DEBIT)-SUM(CONDIA_TCE.CREDI) "
                                      "SALDO_ANTERIOR") +
                       kJuncao + anterior.comAnd() + QStringLiteral(" GROUP BY 1,2 order by 1,2"),
                   anterior.valores());

    m_linhaVinculo.clear();
    if (presente(Param.edVingrupo) || presente(Param.edVinCodigo)) {
        if (presente(Param.LGRUPO))
            m_linhaVinculo = QStringLiteral("Vingrupo: ") + Param.LGRUPO + QStringLiteral("  ");
        if (presente(Param.LCODIGO))
            m_linhaVinculo += QStringLiteral("Vincodigo: ") + Param.LCODIGO;
    }

    const QString colunas = QStringLiteral("select condia_tce.balco,") + kIsf +
                            QStringLiteral(" ISF,condia_tce.UG,condia_tce.DATAE,conpla_tce.d_c "
                                           "tipo,conpla_tce.titco,condia_tce.DISCRI,condia_tce."
                                           "DEBIT,condia_tce.CREDI");
    QStringList niveis;
    if (!Param.ImprimeAgrupado) {
        AbreComValores(Query1,
                       colunas + kJuncao + movimento.comAnd() + QStringLiteral(" order by 1,2,3,4"),
                       movimento.valores());
        calculaSaldos(Query1, false);
        Query1.close();
    } else {
        // Each block's balance runs over its account and indicator, so the
        // rows come in that order before the levels.
        QString ordem = QStringLiteral("balco, 2");
        for (const QString& legenda : Param.CboAgrupa) {
            if (!presente(legenda))
                continue;
            const QString coluna = RetornaNomeLogicoCampo(legenda.trimmed());
            niveis << coluna;
            ordem += QStringLiteral(", condia_tce.") + coluna + u' ';
        }
        QString nomes = QStringLiteral(
            ",condia_tce.FONTE_STN,condia_tce.FONRO,condia_tce.FONGRUPO,condia_tce.FONCODIGO,"
            "condia_tce.FONINDUSO,condia_tce.VINGRUPO,condia_tce.VINCODIGO,"
            "(select first 1 s.NOME from FONTE_STN s where s.FONTE_STN=condia_tce.FONTE_STN) "
            "FONTE_STNNOME,"
            "(select first 1 r.DESCRICAO from FONRO r where r.FONRO=condia_tce.FONRO) FONRONOME,"
            "(select first 1 g.FONGRUPODESC from FONGRUPO g where g.FONGRUPO=condia_tce.FONGRUPO) "
            "FONGRUPONOME,"
            "(select first 1 c.FONCODIGODESC from FONCODIGO c where "
            "c.FONCODIGO=condia_tce.FONCODIGO) FONCODIGONOME,"
            "(select first 1 u.DESCRICAO from FONINDUSO u where u.FONINDUSO=condia_tce.FONINDUSO) "
            "FONINDUSONOME,"
            "(select first 1 vg.VINGRUPONOME from VINGRUPO vg where "
            "vg.VINGRUPO=condia_tce.VINGRUPO) VINGRUPONOME,"
            "(select first 1 vc.VINCODIGONOME from VINCODIGO vc where "
            "vc.VINGRUPO=condia_tce.VINGRUPO and vc.VINCODIGO=condia_tce.VINCODIGO) "
            "VINCODIGONOME");
        AbreComValores(Query2,
                       colunas + nomes + kJuncao + movimento.comAnd() +
                           QStringLiteral(" order by ") + ordem + QStringLiteral(", 3, 4"),
                       movimento.valores());
        calculaSaldos(Query2, true);
        Query2.close();
    }
    QRSALDO_ANTERIOR.close();

    TRelatorio& destino = Param.ImprimeAgrupado ? Relatorio_Grup : relatorio;
    montaRelatorio(destino, Param.ImprimeAgrupado, niveis);
    ObtemDmRelatorios(m_dm).CarregarLayoutPadrao(*this, QStringLiteral("FrmRazao"), destino);
    ImprimeRelatorioPadrao(destino, ArquivoSaida);
}

void TdmImprimeRazao::assinaturas(report::Report& r)
{
    QString codigo = QStringLiteral("0");
    if (Param.REntidade == 1 && presente(Param.editempresa))
        codigo = QString::number(ZerosEsquerdaDigitos(Param.editempresa, 4).toInt());
    std::shared_ptr<report::TableSource> fonte;
    if (m_dm.VerificaAssinatura(codigo)) {
        fonte = FonteAssinatura(m_dm.CdsAssinatura);
    } else {
        if (AbreEditorAssinaturas)
            AbreEditorAssinaturas();
        ClientDataSet vazio;
        fonte = FonteAssinatura(vazio);
    }
    RegistraAssinaturas(r, fonte);
}

void TdmImprimeRazao::montaRelatorio(TRelatorio& destino, bool agrupado, const QStringList& niveis)
{
    using namespace report;
    destino.restauraLayoutOriginal();
    Report& r = destino.relatorio();
    r = Report();
    r.name = QStringLiteral("R A Z Ã O ");
    // The page prints the heading letter-spaced; the preview and the files
    // made from it call the ledger by its word.
    r.caption = QStringLiteral("Razão");
    r.page = PageSetup::a4().margins(10);
    const double w = r.page.printableWidth();

    int codigo = 0;
    int tipo = 0;
    if (Param.REntidade == 1) {
        codigo = Param.editempresa.trimmed().toInt();
        tipo = 1;
    } else if (Param.REntidade == 2) {
        codigo = Param.edgrupo.trimmed().toInt();
        tipo = 2;
    }
    CabecalhoRelatorio cab = LeCabecalhoRazao(m_dm);
    cab.nome = m_dm.Retorna_EntidadeGrupo(QStringLiteral("NOME"), codigo, tipo).trimmed();
    cab.endereco = m_dm.Retorna_EntidadeGrupo(QStringLiteral("ENDERECO"), codigo, tipo).trimmed();
    cab.cnpj = FormataCNPJ(m_dm.Retorna_EntidadeGrupo(QStringLiteral("CNPJ"), codigo, tipo));
    const QString escopo = m_dm.Retorna_EntidadeGrupo(QStringLiteral("ENTI"), codigo, tipo);
    RegistraCabecalho(r, cab);
    assinaturas(r);

    Band& topo = AdicionaCabecalhoRazao(r, 38, QStringLiteral("Página: "));
    topo.label(QStringLiteral("R A Z Ã O "), {0, 21, w, 6})
        .named(QStringLiteral("lblTitulo"))
        .bold()
        .fontSize(12)
        .alignCenter();
    topo.label(escopo, {0, 27.5, w / 2, 4.5}).named(QStringLiteral("lblEntidade")).fontSize(8);
    topo.label(m_linhaVinculo, {w / 2, 27.5, w / 2, 4.5})
        .named(QStringLiteral("lblVinculo"))
        .fontSize(8)
        .alignRight();
    topo.hline(33, 0, w).outline(0.4);

    r.defineExpression(QStringLiteral("legendaConta"), [](const RowContext& linha) {
        return Value(linha.value(QStringLiteral("BALCO")).toString() + QStringLiteral(" - ") +
                     linha.value(QStringLiteral("ISF")).toString() + QStringLiteral(" (") +
                     linha.value(QStringLiteral("D_C")).toString() + QStringLiteral(")"));
    });
    r.defineCondition(QStringLiteral("linhaImpar"),
                      [](const RowContext& linha) { return linha.recordNo() % 2 == 1; });
    r.defineCondition(QStringLiteral("comMovimento"), [](const RowContext& linha) {
        return !linha.value(QStringLiteral("MOVIMENTO")).isNull();
    });

    // Columns: date, history, debit, credit, balance, D/C, UG.
    const double xHist = 18, xDeb = 106, xCre = 132, xSal = 158, xDc = 178, xUg = 183;
    const auto titulos = [&](Band& b, double y) {
        b.label(QStringLiteral("DATA"), {0, y, 17, 4}).bold().fontSize(7);
        b.label(QStringLiteral("HISTÓRICO"), {xHist, y, 80, 4}).bold().fontSize(7);
        b.label(QStringLiteral("DÉBITO"), {xDeb, y, 25, 4}).bold().fontSize(7).alignRight();
        b.label(QStringLiteral("CRÉDITO"), {xCre, y, 25, 4}).bold().fontSize(7).alignRight();
        b.label(QStringLiteral("SALDO"), {xSal, y, 19, 4}).bold().fontSize(7).alignRight();
        b.label(QStringLiteral("D/C"), {xDc, y, 5, 4}).bold().fontSize(7);
        b.label(QStringLiteral("UG"), {xUg, y, 7, 4}).bold().fontSize(7).alignRight();
    };
    const auto saldoAnteriorLinha = [&](Band& b, double y) {
        b.label(QStringLiteral("S A L D O   A N T E R I O R . . . ."), {xHist, y, 80, 4})
            .bold()
            .fontSize(7);
        b.field(QStringLiteral("SALDO_ANTERIOR"), {xSal - 10, y, 29, 4})
            .format(kMascaraSaldo)
            .fontSize(7)
            .alignRight();
        b.field(QStringLiteral("D_C_ANTERIOR"), {xDc, y, 5, 4}).fontSize(7);
    };

    r.group(QStringLiteral("BALCO"), QStringLiteral("BALCO")).startsNewPage();
    Group& gIsf = r.group(QStringLiteral("ISF"), QStringLiteral("CONTA"));
    Band& cabIsf = gIsf.headerBand(agrupado ? 10 : 15);
    cabIsf.calc(QStringLiteral("legendaConta"), {0, 0.5, 60, 4.5}).bold().fontSize(8);
    cabIsf.field(QStringLiteral("TITCO"), {60, 0.5, w - 60, 4.5}).bold().fontSize(8);
    titulos(cabIsf, 5.5);
    if (!agrupado)
        saldoAnteriorLinha(cabIsf, 10);

    Band* rodapeMovimento = &gIsf.footerBand(10);
    for (int n = 0; n < niveis.size(); ++n) {
        const QString coluna = niveis[n];
        Group& g =
            r.group(QStringLiteral("NIVEL%1").arg(n + 1), QStringLiteral("NIVEL%1").arg(n + 1));
        Band& h = g.headerBand(n + 1 == niveis.size() ? 10 : 5);
        h.field(coluna, {2.0 * n, 0.5, 25, 4}).bold().fontSize(7);
        h.field(coluna + QStringLiteral("NOME"), {2.0 * n + 26, 0.5, 120, 4}).fontSize(7);
        if (n + 1 == niveis.size()) {
            saldoAnteriorLinha(h, 5);
            rodapeMovimento = &g.footerBand(10);
        }
    }
    if (rodapeMovimento != &gIsf.footer)
        gIsf.footer = Band();

    Band& d = r.detail(4.5);
    d.shaded(QColor(235, 235, 235), QStringLiteral("linhaImpar"));
    d.field(QStringLiteral("DATAE"), {0, 0.3, 17, 4})
        .format(QStringLiteral("dd/mm/yyyy"))
        .fontSize(7);
    d.memoField(QStringLiteral("DISCRI"), {xHist, 0.3, 86, 4}).fontSize(7);
    d.field(QStringLiteral("DEBIT"), {xDeb, 0.3, 25, 4})
        .format(kMascaraValor)
        .fontSize(7)
        .alignRight();
    d.field(QStringLiteral("CREDI"), {xCre, 0.3, 25, 4})
        .format(kMascaraValor)
        .fontSize(7)
        .alignRight();
    d.field(QStringLiteral("SALDO"), {xSal - 10, 0.3, 29, 4})
        .format(kMascaraSaldo)
        .fontSize(7)
        .alignRight();
    d.field(QStringLiteral("D_C"), {xDc, 0.3, 5, 4}).fontSize(7);
    d.field(QStringLiteral("UG"), {xUg, 0.3, 7, 4}).fontSize(7).alignRight();

    Band& rod = *rodapeMovimento;
    rod.label(QStringLiteral("M O V I M E N T O   P E R I O D O . . ."), {xHist, 0.5, 80, 4})
        .bold()
        .fontSize(7);
    rod.sum(QStringLiteral("DEBIT"), {xDeb - 5, 0.5, 30, 4})
        .format(kMascaraValor)
        .fontSize(7)
        .alignRight();
    rod.sum(QStringLiteral("CREDI"), {xCre - 5, 0.5, 30, 4})
        .format(kMascaraValor)
        .fontSize(7)
        .alignRight();
    rod.field(QStringLiteral("MOVIMENTO"), {xSal - 10, 0.5, 29, 4})
        .format(kMascaraSaldo)
        .fontSize(7)
        .alignRight()
        .visibleWhen(QStringLiteral("comMovimento"));
    rod.field(QStringLiteral("MOV_DC"), {xDc, 0.5, 5, 4}).fontSize(7);
    rod.label(QStringLiteral("S A L D O   A T U A L . . . . . . . . ."), {xHist, 5, 80, 4})
        .bold()
        .fontSize(7);
    rod.field(QStringLiteral("SALDO"), {xSal - 10, 5, 29, 4})
        .format(kMascaraSaldo)
        .fontSize(7)
        .alignRight();
    rod.field(QStringLiteral("D_C"), {xDc, 5, 5, 4}).fontSize(7);

    AdicionaAssinaturas(r.summary(30), 4, w);

    QStringList campos{QStringLiteral("BALCO"),          QStringLiteral("ISF"),
                       QStringLiteral("CONTA"),          QStringLiteral("UG"),
                       QStringLiteral("DATAE"),          QStringLiteral("TIPO"),
                       QStringLiteral("TITCO"),          QStringLiteral("DISCRI"),
                       QStringLiteral("DEBIT"),          QStringLiteral("CREDI"),
                       QStringLiteral("SALDO"),          QStringLiteral("D_C"),
                       QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("D_C_ANTERIOR"),
                       QStringLiteral("MOVIMENTO"),      QStringLiteral("MOV_DC")};
    for (const char* coluna : kColunasAgrupadas)
        campos << QLatin1String(coluna) << QLatin1String(coluna) + QStringLiteral("NOME");
    for (int n = 0; n < niveis.size(); ++n)
        campos << QStringLiteral("NIVEL%1").arg(n + 1);
    auto fonte = std::make_shared<TableSource>(campos);

    // The block of a footer: the account and indicator, and the levels.
    const auto chave = [&niveis](const LinhaRazao& l, int ate) {
        QString k = l.balco + u'(' + l.isf + u')';
        for (int n = 0; n < ate; ++n)
            k += u'|' + l.agrupamento.at(niveis[n]).toString();
        return k;
    };
    std::size_t inicio = 0;
    while (inicio < m_linhas.size()) {
        const QString bloco = chave(m_linhas[inicio], static_cast<int>(niveis.size()));
        std::size_t fim = inicio;
        Currency debitos, creditos;
        while (fim < m_linhas.size() &&
               chave(m_linhas[fim], static_cast<int>(niveis.size())) == bloco) {
            debitos += m_linhas[fim].debit;
            creditos += m_linhas[fim].credi;
            ++fim;
        }
        Value movimento;
        QString lado;
        if (debitos - creditos > Currency()) {
            movimento = debitos - creditos;
            lado = QStringLiteral("D");
        } else if (creditos - debitos > Currency()) {
            movimento = creditos - debitos;
            lado = QStringLiteral("C");
        }
        for (std::size_t i = inicio; i < fim; ++i) {
            const LinhaRazao& l = m_linhas[i];
            std::vector<Value> v{Value(l.balco),
                                 Value(l.isf),
                                 Value(l.balco + u'(' + l.isf + u')'),
                                 Value(l.ug),
                                 Value(l.datae),
                                 Value(l.tipo),
                                 Value(l.titco),
                                 Value(l.discri),
                                 Value(l.debit),
                                 Value(l.credi),
                                 Value(l.saldo),
                                 Value(l.d_c),
                                 Value(l.saldoAnterior),
                                 Value(l.d_c_anterior),
                                 movimento,
                                 Value(lado)};
            for (const char* coluna : kColunasAgrupadas) {
                const QString c = QLatin1String(coluna);
                const auto valor = l.agrupamento.find(c);
                const auto nome = l.agrupamento.find(c + QStringLiteral("NOME"));
                v.push_back(valor == l.agrupamento.end() ? Value() : valor->second);
                v.push_back(nome == l.agrupamento.end() ? Value() : nome->second);
            }
            for (int n = 0; n < niveis.size(); ++n)
                v.emplace_back(chave(l, n + 1));
            fonte->addRow(v);
        }
        inicio = fim;
    }
    r.setDataSource(fonte);
    destino.fixaLayoutOriginal();
}

} // namespace velta
