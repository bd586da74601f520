/*
 * Computes, stores and prints one month of an education annex. A chosen annex becomes a single
 * query with one sum per line; its results fill CDS, and _Gravar writes those rows to
 * anexos_edu_rr, from where _CarregarValores can read them back. The option given to
 * _CarregarValores is remembered and decides how _Gravar saves, so a load has to come before a
 * save. Printing needs an annex chosen through escolhe; the layout then draws on CDS, the entity's
 * bank data, the signatures and the city, and is kept until the next choice or print.
 */
#include "annexes/dm_anexo_va.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/consulta.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "platform/report/data_source.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

#include <QDate>

namespace velta {

namespace {

const QString kDefinicoes = QStringLiteral("ANEXOVA.XML");
const QString kAssinaturas = QStringLiteral("ASSINATURA_RELATORIO.XML");
// Field-name endings in the index order of PosicoesAssinatura: 0 left, 1 centre, 2 right.
// montaLayout appends them to "FAZ", "NOME", "CARGO" and "CPF", as in "NOME_CENTRO".
const char* const kLados[] = {"_ESQUERDA", "_CENTRO", "_DIREITA"};

// Turns the month's text into 1 to 12 or throws. Callers turn the number back into text for the
// table, so "03" and "3" lead to the same mes_ref, "3".
int numeroMes(const QString& Mes)
{
    bool ok = false;
    const int m = Mes.toInt(&ok);
    if (!ok || m < 1 || m > 12)
        throw Erro(QStringLiteral("Mês inválido para o anexo: \"%1\".").arg(Mes));
    return m;
}

// The entity code as the documents key it: a decimal integer without
// leading zeros, "-1" for a code that is no number.
QString chaveEntidade(const QString& cod)
{
    bool ok = false;
    // For example " 007 " becomes "7", while an empty code fails the conversion and becomes "-1".
    const int n = cod.trimmed().toInt(&ok);
    return ok ? QString::number(n) : QStringLiteral("-1");
}

// One figure of the statement: the sum of the month's receipts that the
// condition selects, each receipt to two decimals.
void soma(ConsultaQuadro& c, const QStringList& prefixos, bool deducao)
{
    // A line with nothing to sum still has to yield a column, because _CarregarValores matches
    // columns to lines by position; leaving it out would shift the figures of the lines after it.
    if (prefixos.isEmpty()) {
        c << QStringLiteral(", cast(0 as numeric(18,2))");
        return;
    }
    // The case has no else, so receipts that don't match give null and sum skips them. With no
    // match in the whole month the sum itself is null, and the outer coalesce turns it into 0.
    c << QStringLiteral(", coalesce(sum(case when ");
    // recdis is left-joined and its extra may be null; a null counts as 'N', an ordinary revenue.
    if (deducao)
        c << QStringLiteral("coalesce(d.extra, 'N') = 'N' and ");
    // The brackets hold the "or" chain together. In SQL "and" binds tighter, so without them the
    // test on extra would apply to the first prefix alone.
    c << QStringLiteral("(");
    for (qsizetype i = 0; i < prefixos.size(); ++i) {
        c << (i ? QStringLiteral(" or d.codre like ") : QStringLiteral("d.codre like "));
        // The ISS deduction line, with "1118.02.3." and "1118.02.4.", looks for "91118.02.3.%" or
        // "91118.02.4.%"; an ordinary line gets its prefix and "%" without the "9".
        c.valor(
            Value((deducao ? QStringLiteral("9") : QString()) + prefixos[i] + QStringLiteral("%")));
    }
    c << QStringLiteral(") then cast(r.varec as numeric(14,2)) end), 0)");
}

const QString kMeses[] = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};

// A stored document that cannot be read: whether the user lets it be
// cleared ("definições", "assinaturas").
bool apagaDocumento(const QString& oQue, const std::exception& erro)
{
    // Each arg call belongs to its own literal, so a "%1" inside the error text is left alone. Any
    // answer other than Sim returns false and the document is kept.
    return Mensagem(
               QStringLiteral("Ocorreu um problema ao tentar carregar as %1!\rErro:").arg(oQue) +
                   QString::fromUtf8(erro.what()) + QStringLiteral("\r") +
                   QStringLiteral("Deseja que o sistema apague as %1 atuais para corrigir o "
                                  "problema?")
                       .arg(oQue),
               TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Nao) == Botao::Sim;
}

void apagado(const QString& oQue)
{
    // One arg call fills both places of "%1".
    Mensagem(QStringLiteral("As %1 foram apagadas para tentar corrigir o problema! Informe "
                            "novamente as %1!")
                 .arg(oQue),
             TipoMensagem::Aviso);
}

} // namespace

// Closes the gaps before placing, so the marked positions matter just for the order: people marked
// left and centre print left and right, and one person marked on the right prints in the centre. A
// mark without a name is dropped, and with nobody left the three positions stay empty.
PosicoesAssinatura PosicionaAssinaturas(const PosicoesAssinatura& marcados)
{
    std::vector<Assinante> contados;
    for (const auto& m : marcados)
        if (m && !m->nome.isEmpty())
            contados.push_back(*m);
    switch (contados.size()) {
    case 1:
        return {std::nullopt, contados[0], std::nullopt};
    case 2:
        return {contados[0], std::nullopt, contados[1]};
    case 3:
        return {contados[0], contados[1], contados[2]};
    default:
        return {};
    }
}

TDMAnexoVA::TDMAnexoVA(Tdm& dm) : m_dm(dm) {}

TDMAnexoVA::~TDMAnexoVA() = default;

// Makes the annex and month current and returns the query for its figures without running it.
// Column 0 counts the month's receipts and columns 1 onward follow the annex's lines in order, the
// layout _CarregarValores reads. The report built earlier is dropped because it shows the previous
// choice. An unknown key throws before any member is changed.
ConsultaQuadro TDMAnexoVA::escolhe(const QString& chave, const QString& Mes)
{
    m_anexo = &AnexoEducacao(chave);
    m_mes = Mes;
    m_relatorio.reset();
    ConsultaQuadro c(QStringLiteral("00"), QStringLiteral("000000"));
    c << QStringLiteral("select count(*)");
    // A line counts as a deduction when deducoes is filled. With both lists empty, as in rows 3
    // and 4 of VIII-A, prefixos is passed and the column is a constant zero.
    for (const LinhaAnexoEdu& l : m_anexo->linhas)
        soma(c, l.deducoes.isEmpty() ? l.prefixos : l.deducoes, !l.deducoes.isEmpty());
    // The left join keeps receipts whose ficha has no recdis row: they enter the count, but their
    // null codre matches no prefix.
    c << QStringLiteral(" from receit r left join recdis d on d.ficha = r.ficha "
                        "where extract(month from r.dtlan) = ");
    c.valor(Value(numeroMes(Mes)));
    return c;
}

// This method and the next three differ just in the key they fix. They take the month and return
// the query, the same call _CarregarValores makes through TrocaSQL.
ConsultaQuadro TDMAnexoVA::AnexoVA(const QString& Mes)
{
    return escolhe(QStringLiteral("ANEXOVA"), Mes);
}
ConsultaQuadro TDMAnexoVA::AnexoVIA(const QString& Mes)
{
    return escolhe(QStringLiteral("ANEXOVIA"), Mes);
}
ConsultaQuadro TDMAnexoVA::AnexoVIIA(const QString& Mes)
{
    return escolhe(QStringLiteral("ANEXOVIIA"), Mes);
}
ConsultaQuadro TDMAnexoVA::AnexoVIIIA(const QString& Mes)
{
    return escolhe(QStringLiteral("ANEXOVIIIA"), Mes);
}

// Month name and year for the report heading. The year comes from the suite ini and not from the
// data; without a year or a chosen month the placeholder is printed.
QString TDMAnexoVA::MesAno() const
{
    const QString ano = ini::IniFile(ArquivoIniSuite()).readString(u"KOVA", u"Ano");
    if (m_mes.isEmpty() || ano.isEmpty())
        return QStringLiteral("MÊS/ANO");
    // Month "3" with year "2021" gives "Março/2021". Text that is no number converts to 0, so it
    // ends as "Nao encontrado" with the year instead of throwing.
    const int m = m_mes.toInt();
    const QString nome = m >= 1 && m <= 12 ? kMeses[m - 1] : QStringLiteral("Nao encontrado");
    return nome + QLatin1Char('/') + ano;
}

// Tells whether the month is already saved for this annex; one row is enough to know. The month
// goes through numeroMes so that "03" finds what _Gravar stored as "3".
bool TDMAnexoVA::_VerificaMes(const QString& Mes, const QString& Relatorio)
{
    return !ConsultaCompleta(m_dm.Conexao,
                             QStringLiteral("select first 1 id from anexos_edu_rr where mes_ref = "
                                            "cast(? as varchar(2)) and relatorio = "
                                            "cast(? as varchar(20))"),
                             {Value(QString::number(numeroMes(Mes))), Value(Relatorio)})
                .vazio();
}

// Fills CDS in one of two ways: "RECALCULAR" sums the receipts again, and any other option reads
// the saved rows. The option stays in m_opcao for _Gravar. The saved path does not choose an
// annex, so printing after it still needs escolhe to have been called.
void TDMAnexoVA::_CarregarValores(const QString& Mes, const QString& OPCAO,
                                  const QString& Relatorio)
{
    m_opcao = OPCAO;
    m_mes = Mes;
    CDS.clear();
    const QString mes = QString::number(numeroMes(Mes));
    if (OPCAO == QLatin1String("RECALCULAR")) {
        // A query from TrocaSQL replaces the one escolhe would build for Relatorio. It must keep
        // the same column layout, and an annex must be chosen by the time it returns, since the
        // loop below takes its lines from m_anexo.
        const ConsultaQuadro c = TrocaSQL ? TrocaSQL(Mes) : escolhe(Relatorio, Mes);
        const ResultadoConsulta r = ConsultaCompleta(m_dm.Conexao, c.sql(), c.parametros());
        // count(*) yields a row even for a month without receipts. In that case CDS stays empty
        // instead of holding lines full of zeros.
        if (r.valor(0, 0).toInt64() == 0)
            return;
        // Column 0 was the count, so the annex's first line reads column 1. VALOR_MDE starts at
        // zero, which _MDEVazio reports until it is filled in.
        int coluna = 1;
        for (const LinhaAnexoEdu& l : m_anexo->linhas)
            CDS.push_back({l.id, l.descricao, l.fundamento, l.porcentagem,
                           r.valor(0, coluna++).toCurrency(), Currency(), mes, Relatorio});
        return;
    }
    const ResultadoConsulta r = ConsultaCompleta(
        m_dm.Conexao,
        QStringLiteral("select id, descricao, fundamento, porcentagem, valor_arrecadado, "
                       "valor_mde from anexos_edu_rr where relatorio = cast(? as varchar(20)) "
                       "and mes_ref = cast(? as varchar(2)) order by id"),
        {Value(Relatorio), Value(mes)});
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        CDS.push_back({r.valor(i, 0).toInt(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                       r.valor(i, 3).toString(), r.valor(i, 4).toCurrency(),
                       r.valor(i, 5).toCurrency(), mes, Relatorio});
}

// True as soon as one line has a zero VALOR_MDE, not just when they are all zero. An empty CDS
// gives false.
bool TDMAnexoVA::_MDEVazio() const
{
    for (const LinhaValoresEdu& l : CDS)
        if (l.VALOR_MDE.isZero())
            return true;
    return false;
}

// Saves CDS in one transaction and returns false when the database refuses it. The month is
// checked before the try, so an invalid one throws to the caller instead of returning false.
bool TDMAnexoVA::_Gravar(const QString& Mes, const QString& Relatorio)
{
    const QString mes = QString::number(numeroMes(Mes));
    try {
        db::Transaction& t = m_dm.IniciaTransacao();
        // Recalculated figures replace the saved month as a whole: the old rows go first, so lines
        // are not doubled, and an empty CDS leaves no rows behind.
        if (m_opcao == QLatin1String("RECALCULAR")) {
            t.execute(QStringLiteral("delete from anexos_edu_rr where mes_ref = ? and "
                                     "relatorio = ?"),
                      {Value(mes), Value(Relatorio)});
            for (const LinhaValoresEdu& l : CDS)
                t.execute(QStringLiteral("insert into anexos_edu_rr (id, descricao, fundamento, "
                                         "porcentagem, valor_arrecadado, valor_mde, mes_ref, "
                                         "relatorio) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {Value(l.ID), Value(l.DESCRICAO), Value(l.FUNDAMENTO),
                           Value(l.PORCENTAGEM), Value(l.VALOR_ARRECADADO), Value(l.VALOR_MDE),
                           Value(mes), Value(Relatorio)});
        } else {
            // Rows that came from the table keep their texts and collected amounts; VALOR_MDE
            // alone is written back, found by annex, month and line id.
            for (const LinhaValoresEdu& l : CDS)
                t.execute(QStringLiteral("update anexos_edu_rr set valor_mde = ? where relatorio "
                                         "= ? and mes_ref = ? and id = ?"),
                          {Value(l.VALOR_MDE), Value(Relatorio), Value(mes), Value(l.ID)});
        }
        // Concluded inside the try, so a failure at this point also reaches the handler and is
        // reported as false.
        m_dm.ConcluiTransacao(true);
    } catch (const std::exception&) {
        m_dm.ConcluiTransacao(false);
        return false;
    }
    // Reloading sets m_opcao to "EXIBIR", so a second save updates the rows just written instead
    // of deleting and inserting them again.
    _CarregarValores(Mes, QStringLiteral("EXIBIR"), Relatorio);
    return true;
}

// Sets up the columns of the bank-data document. Closing and clearing first lets the method be
// called again on the same dataset without declaring a field twice. montaLayout reads these names,
// so a renamed field has to be renamed there too.
void TDMAnexoVA::DeclaraDefinicoes(ClientDataSet& cds)
{
    cds.close();
    cds.clearDeclaredFields();
    cds.declareField(QStringLiteral("COD_EMPRESA"), FieldType::String, 6);
    cds.declareField(QStringLiteral("FAZ"), FieldType::Boolean, 0);
    cds.declareField(QStringLiteral("JURISDICIONADO"), FieldType::String, 200);
    cds.declareField(QStringLiteral("CONTA"), FieldType::String, 200);
    cds.declareField(QStringLiteral("CONTA_CORRENTE"), FieldType::String, 20);
    cds.declareField(QStringLiteral("COD_AGENCIA"), FieldType::String, 200);
    cds.declareField(QStringLiteral("NOME_AGENCIA"), FieldType::String, 200);
    cds.declareField(QStringLiteral("TIPO"), FieldType::Integer, 0);
}

// Leaves CdsDefinirAnexo open on the stored document, creating an empty one when there is none.
// False means that the document could not be read and the user chose to keep it; the dataset is
// then not to be used.
bool TDMAnexoVA::CarregaDefinicoes()
{
    const QString documento = RetornaCaminho(QStringLiteral("D")) + kDefinicoes;
    CdsDefinirAnexo.setFiltered(false);
    CdsDefinirAnexo.close();
    // Writes an empty document with the right columns. It serves both the first use and the
    // recovery from an unreadable document.
    auto recria = [&] {
        DeclaraDefinicoes(CdsDefinirAnexo);
        CdsDefinirAnexo.createDataSet();
        m_dm.SAVE_XML_DB(CdsDefinirAnexo, documento);
    };
    if (!m_dm.XML_DB_EXISTE(documento)) {
        recria();
        return true;
    }
    try {
        m_dm.LOAD_XML_DB(CdsDefinirAnexo, documento);
        if (!CdsDefinirAnexo.active())
            CdsDefinirAnexo.open();
        // The value is not used: asking for the field inside the try makes a document without that
        // column fail here and go through the recovery below, instead of failing later while
        // printing.
        CdsDefinirAnexo.fieldByName(QStringLiteral("COD_EMPRESA"));
        return true;
    } catch (const std::exception& e) {
        if (!apagaDocumento(QStringLiteral("definições"), e))
            return false;
        recria();
        apagado(QStringLiteral("definições"));
        return true;
    }
}

// Builds the report on first request and then returns the same one. Changes made to CDS afterwards
// do not show in it until it is dropped.
TRelatorio& TDMAnexoVA::Relatorio()
{
    if (!m_relatorio)
        montaLayout();
    return *m_relatorio;
}

// Drops the kept report first, so that the print shows the current rows of CDS and not those from
// an earlier preview.
void TDMAnexoVA::Imprime()
{
    m_relatorio.reset();
    ImprimeRelatorioPadrao(Relatorio(), ArquivoSaida);
}

void TDMAnexoVA::montaLayout()
{
    if (!m_anexo)
        throw Erro(QStringLiteral("Escolha o anexo antes de imprimir."));
    const QString chave = chaveEntidade(cod_emp);

    // the entity's bank data, when it is to be shown
    QStringList definicoes(5);
    // The order of the tests matters: the dataset is searched only after a successful load, and
    // FAZ is read from the record locate has found. If a test fails, the five texts stay empty and
    // the header prints its captions alone.
    if (CarregaDefinicoes() &&
        CdsDefinirAnexo.locate(QStringLiteral("COD_EMPRESA"), Value(chave)) &&
        CdsDefinirAnexo.fieldByName(QStringLiteral("FAZ")).asBoolean()) {
        int i = 0;
        for (const char* campo :
             {"JURISDICIONADO", "CONTA", "CONTA_CORRENTE", "COD_AGENCIA", "NOME_AGENCIA"})
            definicoes[i++] = CdsDefinirAnexo.fieldByName(QString::fromLatin1(campo)).asString();
    }

    PosicoesAssinatura marcados;
    const QString assinaturas = RetornaCaminho(QStringLiteral("D")) + kAssinaturas;
    // This dataset belongs to the shared Tdm, so loading here replaces its content. The filter is
    // turned off first so that locate can reach every entity's record.
    ClientDataSet& cds = m_dm.CdsAssinatura;
    cds.setFiltered(false);
    if (m_dm.XML_DB_EXISTE(assinaturas)) {
        try {
            m_dm.LOAD_XML_DB(cds, assinaturas);
            if (!cds.active())
                cds.open();
            if (cds.locate(QStringLiteral("COD_EMPRESA"), Value(chave)))
                for (std::size_t i = 0; i < 3; ++i) {
                    const QString lado = QString::fromLatin1(kLados[i]);
                    // Only the sides marked in FAZ are taken. An unmarked side stays empty even if
                    // a name is stored for it.
                    if (cds.fieldByName(QStringLiteral("FAZ") + lado).asBoolean())
                        marcados[i] =
                            Assinante{cds.fieldByName(QStringLiteral("NOME") + lado).asString(),
                                      cds.fieldByName(QStringLiteral("CARGO") + lado).asString(),
                                      cds.fieldByName(QStringLiteral("CPF") + lado).asString()};
                }
        } catch (const std::exception& e) {
            // Unlike the bank data, this document is deleted and not recreated; the next print
            // finds none and skips the loading. Whatever the user answers, the report is still
            // built.
            if (apagaDocumento(QStringLiteral("assinaturas"), e)) {
                m_dm.XML_DB_DELETE(assinaturas);
                apagado(QStringLiteral("assinaturas"));
            }
        }
    }
    const PosicoesAssinatura posicoes = PosicionaAssinaturas(marcados);

    const ResultadoConsulta cidade =
        ConsultaCompleta(m_dm.Conexao, QStringLiteral("select first 1 cid from cadcli"), {});
    // A blank city prints the caption "Local e data" in place of the text, without today's date.
    const QString cid = cidade.valor(0, 0).toString().trimmed();
    const QString localData = cid.isEmpty()
                                  ? QStringLiteral("Local e data")
                                  : cid + QStringLiteral(" - ") +
                                        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // Created after the lookups above: if one of them throws, m_relatorio is still empty and the
    // next call to Relatorio starts over.
    m_relatorio = std::make_unique<TRelatorio>(QStringLiteral("Relatorio"));
    report::Report& r = m_relatorio->relatorio();
    r.name = m_anexo->titulo;
    r.page = report::PageSetup::a4().margins(6.35);
    // A4 is 210 mm wide, and two margins of 6.35 leave 197.3. The columns below have to add up to
    // this.
    const double largura = 197.3;
    const double pct = m_anexo->mostraPorcentagem ? 9.84 : 0;
    // Without the percentage column its 9.84 goes to the legal basis: 37.88 + 9.84 = 47.72. The
    // receipt column is therefore 197.3 - 47.72 - 60 = 89.58 in both cases.
    const double fundamento = m_anexo->mostraPorcentagem ? 37.88 : 47.72;
    const double valor = 30;
    const double receita = largura - pct - fundamento - 2 * valor;

    report::Band& cab = r.pageHeader(50);
    cab.label(m_anexo->titulo, {0, 0, largura, 6}).bold().fontSize(10).alignCenter();
    const char* const legendas[] = {
        "JURISDICIONADO:", "CONTA:", "C/C Nº:", "CÓD. AGÊNCIA:", "NOME AGÊNCIA:"};
    for (int i = 0; i < 5; ++i) {
        // The five rows run from 9 to 34, which leaves room for the month at 35 and the column
        // titles from 40 to 50, the end of the band.
        const double y = 9 + i * 5;
        cab.box({0, y, largura, 5}).outline(0.2);
        cab.label(QString::fromUtf8(legendas[i]), {1, y + 0.7, 35, 4}).bold().fontSize(7);
        cab.label(definicoes[i], {37, y + 0.7, largura - 38, 4}).fontSize(7);
    }
    cab.label(MesAno(), {0, 35, largura, 4}).bold().fontSize(8).alignRight();
    double x = 0;
    // Draws one title cell and moves x to the next. A width of 0, the hidden percentage, draws
    // nothing and leaves x where it was.
    const auto coluna = [&](const QString& texto, double w) {
        if (w > 0) {
            cab.box({x, 40, w, 10}).outline(0.2);
            cab.label(texto, {x + 0.5, 40.8, w - 1, 9}).bold().fontSize(7).alignCenter().wrap();
        }
        x += w;
    };
    coluna(QStringLiteral("Receita"), receita);
    coluna(QStringLiteral("Fundamento "), fundamento);
    coluna(QStringLiteral("%"), pct);
    coluna(m_anexo->colunaValor1, valor);
    coluna(m_anexo->colunaValor2, valor);

    report::Band& d = r.detail(8);
    const QString mascara = QStringLiteral("###,###,###,###,#0.00");
    // Both lambdas share x, so it goes back to the left edge before the detail cells. These must
    // be called in the same order and with the same widths as the titles, or the figures would
    // stand under the wrong heading.
    x = 0;
    const auto campo = [&](const QString& nome, double w, bool centro, const QString& fmt = {}) {
        if (w > 0) {
            d.box({x, 0, w, 8}).outline(0.2);
            report::Element& e = d.field(nome, {x + 0.5, 0.5, w - 1, 7}).fontSize(6).wrap();
            if (centro)
                e.alignCenter();
            if (!fmt.isEmpty())
                e.format(fmt);
        }
        x += w;
    };
    campo(QStringLiteral("DESCRICAO"), receita, false);
    campo(QStringLiteral("FUNDAMENTO"), fundamento, false);
    campo(QStringLiteral("PORCENTAGEM"), pct, true);
    campo(QStringLiteral("VALOR_ARRECADADO"), valor, true, mascara);
    campo(QStringLiteral("VALOR_MDE"), valor, true, mascara);

    report::Band& rodape = r.summary(48);
    rodape.label(localData, {0, 4, largura, 5}).fontSize(8).alignCenter();
    const double w = largura / 3;
    // Three equal slots of about 65.77 mm. An empty position keeps its space but draws no line, so
    // a single signature stays in the middle third.
    for (std::size_t i = 0; i < 3; ++i) {
        const double px = static_cast<double>(i) * w;
        if (!posicoes[i])
            continue;
        rodape.hline(24, px + 4, px + w - 4);
        rodape.label(posicoes[i]->nome, {px, 25, w, 4}).fontSize(7).alignCenter();
        rodape.label(posicoes[i]->cargo, {px, 29, w, 4}).fontSize(7).alignCenter();
        rodape.label(posicoes[i]->cpf, {px, 33, w, 4}).fontSize(7).alignCenter();
    }
    rodape
        .label(QStringLiteral("Nome e Assinatura do(s) Gestor(es) do FUNDEB"), {0, 39, largura, 4})
        .fontSize(7)
        .alignCenter();
    rodape.label(QStringLiteral("(Ordenador(es) de Despesas)"), {0, 43, largura, 4})
        .fontSize(7)
        .alignCenter();

    // The field names must match those given to campo above, and addRow must list its values in
    // this same order. The rows are copied from CDS at this moment.
    auto fonte = std::make_shared<report::TableSource>(QStringList{
        QStringLiteral("DESCRICAO"), QStringLiteral("FUNDAMENTO"), QStringLiteral("PORCENTAGEM"),
        QStringLiteral("VALOR_ARRECADADO"), QStringLiteral("VALOR_MDE")});
    for (const LinhaValoresEdu& l : CDS)
        fonte->addRow({Value(l.DESCRICAO), Value(l.FUNDAMENTO), Value(l.PORCENTAGEM),
                       Value(l.VALOR_ARRECADADO), Value(l.VALOR_MDE)});
    r.setDataSource(fonte);
    m_relatorio->fixaLayoutOriginal();
}

} // namespace velta
