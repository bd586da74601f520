#include "annexes/quadro_linhas.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/consulta.h"
#include "platform/report/data_source.h"
#include "platform/report/fonts.h"
#include "platform/report/text_layout.h"

#include <algorithm>
#include <QFontMetricsF>

namespace velta {

const QString kMascaraQuadro = QStringLiteral("#,#0.00;-#,#0.00");
const QString kQuadroSemLinhas =
    QStringLiteral("Nenhum registro encontrado para a entidade e a unidade escolhidas.");
const QString kCobre = QStringLiteral(">");
const QString kAcima = QStringLiteral("^");
const QString kExercicioQuadro =
    QStringLiteral("(select first 1 cast(mexer as integer) from cadcli)");
const ExecucaoQuadro kEmpenhadoQuadro{"sum(e.vadem)", "despes e"};
const ExecucaoQuadro kLiquidadoQuadro{"sum(l.vadem)",
                                      "viewliq l join despes e on e.pkemp = l.pkemp"};
const ExecucaoQuadro kPagoQuadro{"sum(p.vapag)", "viewvapag p join despes e on e.pkemp = p.pkemp"};

TQuadroLinhas::TQuadroLinhas(Tdm& dm) : TQuadro(dm) {}

TQuadroLinhas::~TQuadroLinhas() = default;

std::vector<LinhaQuadro> TQuadroLinhas::le(const ConsultaQuadro& c) const
{
    m_dm.AbreConexao();
    return le(m_dm.Conexao, c);
}

std::vector<LinhaQuadro> TQuadroLinhas::le(db::Connection& conexao, const ConsultaQuadro& c) const
{
    const ResultadoConsulta r = ConsultaCompleta(conexao, c.sql(), c.parametros());
    std::vector<LinhaQuadro> linhas;
    linhas.reserve(r.linhas.size());
    for (const auto& valores : r.linhas) {
        LinhaQuadro l;
        for (std::size_t k = 0; k < r.colunas.size() && k < valores.size(); ++k)
            l.campos[r.colunas[k].alias.toUpper()] = valores[k];
        linhas.push_back(std::move(l));
    }
    return linhas;
}

FigurasPorChave TQuadroLinhas::leFiguras(db::Connection& conexao,
                                         const std::vector<FiguraQuadro>& figuras,
                                         int colunasChave) const
{
    return leFiguras(conexao, figuras, colunasChave, consulta());
}

FigurasPorChave TQuadroLinhas::leFiguras(db::Connection& conexao,
                                         const std::vector<FiguraQuadro>& figuras, int colunasChave,
                                         const ConsultaQuadro& base) const
{
    FigurasPorChave porChave;
    for (const FiguraQuadro& f : figuras) {
        ConsultaQuadro c = base;
        f.monta(c);
        const ResultadoConsulta r = ConsultaCompleta(conexao, c.sql(), c.parametros());
        for (std::size_t i = 0; i < r.linhas.size(); ++i) {
            QStringList partes;
            for (int k = 0; k < colunasChave; ++k)
                partes << r.valor(i, k).toString().trimmed();
            auto& figurasDaChave = porChave[partes.join(QLatin1Char('|'))];
            for (int k = 0; k < f.campos.size(); ++k)
                figurasDaChave[f.campos[k]] = r.valor(i, colunasChave + k);
        }
    }
    return porChave;
}

QString TQuadroLinhas::chave(const LinhaQuadro& l, const QStringList& camposChave)
{
    QStringList partes;
    for (const QString& c : camposChave)
        partes << l.texto(c).trimmed();
    return partes.join(QLatin1Char('|'));
}

report::Band& TQuadroLinhas::cabecalho(report::Report& r, const QString& titulo,
                                       double largura) const
{
    report::Band& cab = r.pageHeader(24);
    cab.label(NomeEntidade(), {0, 0, largura, 6}).bold().fontSize(11).alignCenter();
    cab.label(CnpjEntidade(), {0, 6, largura, 5}).fontSize(9).alignCenter();
    cab.label(titulo, {0, 13, largura, 6}).bold().fontSize(11).alignCenter();
    cab.hline(22, 0, largura);
    return cab;
}

std::shared_ptr<report::TableSource> TQuadroLinhas::fonteDasLinhas() const
{
    const QStringList nomes = campos();
    auto fonte = std::make_shared<report::TableSource>(nomes);
    for (const LinhaQuadro& l : m_linhas) {
        std::vector<Value> linha;
        for (const QString& c : nomes)
            linha.push_back(l.campos.value(c));
        fonte->addRow(linha);
    }
    return fonte;
}

namespace {

// A quadro with nothing to list says so under its heading, so that an
// empty print is not taken for a failed one.
void avisaSemLinhas(report::Report& r)
{
    report::Band& s = r.summary();
    const double y = s.height;
    s.height = y + 10;
    s.label(kQuadroSemLinhas, {0, y + 3, r.page.printableWidth(), 5}).fontSize(9).alignCenter();
}

} // namespace

TRelatorio& TQuadroLinhas::Relatorio()
{
    if (!m_relatorio) {
        m_relatorio = std::make_unique<TRelatorio>(QStringLiteral("Relatorio"), &m_dono);
        report::Report& r = m_relatorio->relatorio();
        montaLayout(r);
        if (m_linhas.empty())
            avisaSemLinhas(r);
        r.setDataSource(fonteDasLinhas());
        m_relatorio->fixaLayoutOriginal();
    }
    return *m_relatorio;
}

void TQuadroLinhas::Imprime()
{
    m_relatorio.reset();
    Abre();
    antesDeImprimir(Relatorio());
    ImprimeRelatorioPadrao(Relatorio(), ArquivoSaida);
}

namespace {

constexpr double kAlturaCelula = 5;
constexpr double kFonteCelula = 7;

// The lines a text takes in a cell of that width, and the height of a line.
int linhasNaCelula(const QString& texto, double largura)
{
    report::FontSpec fonte;
    fonte.size = kFonteCelula;
    return static_cast<int>(
        report::wrapText(texto, report::layoutFont(fonte), (largura - 2) * report::kUnitsPerMm)
            .size());
}

double alturaDaLinha()
{
    report::FontSpec fonte;
    fonte.size = kFonteCelula;
    return QFontMetricsF(report::layoutFont(fonte)).lineSpacing() / report::kUnitsPerMm;
}

double alturaPara(int linhas)
{
    return std::max(kAlturaCelula, linhas * alturaDaLinha() + 1.4);
}

bool comValores(const QStringList& linha)
{
    return std::any_of(linha.begin(), linha.end(), [](const QString& t) {
        return t.startsWith(QLatin1Char('=')) || t.startsWith(QLatin1Char('#')) ||
               t.startsWith(QLatin1Char('@'));
    });
}

bool coberta(const QString& t)
{
    return t == kCobre || t == kAcima;
}

// A row's caption: its first cell, beside figures or beside cells left
// blank (a line of the form without a value); a heading has captions of
// its own over the other columns.
bool legendaDaLinha(const QStringList& linha)
{
    return comValores(linha) || std::all_of(linha.begin() + 1, linha.end(),
                                            [](const QString& t) { return t.isEmpty(); });
}

} // namespace

void CabecasDeColunas(report::Band& banda, double topo, double altura,
                      const std::vector<CabecaColuna>& colunas, std::size_t primeiroValor)
{
    double x = 0;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        report::Element& e =
            banda.label(colunas[i].titulo, {x, topo, colunas[i].largura - 0.5, altura})
                .bold()
                .fontSize(6)
                .wrap();
        if (i >= primeiroValor)
            e.alignRight();
        x += colunas[i].largura;
    }
}

double GradeQuadro(report::Band& banda, double topo, const std::vector<double>& larguras,
                   const std::vector<QStringList>& linhas, const std::vector<LinhaQuadro>& dados)
{
    const std::size_t nl = linhas.size();
    const auto celula = [&](std::size_t l, std::size_t c) {
        return c < larguras.size() && c < static_cast<std::size_t>(linhas[l].size())
                   ? linhas[l][static_cast<qsizetype>(c)]
                   : QString();
    };
    const auto colunas = [&](std::size_t l, std::size_t c) {
        std::size_t n = 1;
        while (c + n < larguras.size() && celula(l, c + n) == kCobre)
            ++n;
        return n;
    };
    const auto linhasAbaixo = [&](std::size_t l, std::size_t c) {
        std::size_t n = 1;
        while (l + n < nl && celula(l + n, c) == kAcima)
            ++n;
        return n;
    };
    const auto largura = [&](std::size_t c, std::size_t n) {
        double w = 0;
        for (std::size_t i = c; i < c + n; ++i)
            w += larguras[i];
        return w;
    };

    // Each row as tall as its tallest cell: a caption's lines, or the
    // longest value of a text field among the rows printed.
    std::vector<double> alturas(nl, kAlturaCelula);
    for (std::size_t l = 0; l < nl; ++l)
        for (std::size_t c = 0; c < larguras.size(); ++c) {
            const QString t = celula(l, c);
            if (t.isEmpty() || coberta(t) || t.startsWith(QLatin1Char('=')) ||
                t.startsWith(QLatin1Char('#')))
                continue;
            const double w = largura(c, colunas(l, c));
            int n = 1;
            if (t.startsWith(QLatin1Char('@'))) {
                for (const LinhaQuadro& d : dados)
                    n = std::max(n, linhasNaCelula(d.texto(t.mid(1)).trimmed(), w));
            } else {
                n = linhasNaCelula(t, w);
            }
            const std::size_t abaixo = linhasAbaixo(l, c);
            double disponivel = 0;
            for (std::size_t i = l; i < l + abaixo; ++i)
                disponivel += alturas[i];
            alturas[l + abaixo - 1] += std::max(0.0, alturaPara(n) - disponivel);
        }

    double y = topo;
    for (std::size_t l = 0; l < nl; ++l) {
        double x = 0;
        for (std::size_t c = 0; c < larguras.size(); x += larguras[c], ++c) {
            const QString t = celula(l, c);
            if (coberta(t))
                continue;
            const double w = largura(c, colunas(l, c));
            double h = 0;
            for (std::size_t i = l; i < l + linhasAbaixo(l, c); ++i)
                h += alturas[i];
            banda.box({x, y, w, h}).outline(0.2);
            const QRectF dentro(x + 1, y + 0.5, w - 2, h - 1);
            if (t.startsWith(QLatin1Char('='))) {
                banda.field(t.mid(1), dentro)
                    .format(kMascaraQuadro)
                    .fontSize(kFonteCelula)
                    .alignRight();
            } else if (t.startsWith(QLatin1Char('#'))) {
                banda.label(t.mid(1), dentro).fontSize(kFonteCelula).alignRight();
            } else if (t.startsWith(QLatin1Char('@'))) {
                banda.field(t.mid(1), dentro).fontSize(kFonteCelula).wrap();
            } else {
                report::Element& e = banda.label(t, dentro).fontSize(kFonteCelula).wrap();
                // a row's caption reads from the left, a column's heading is
                // centred over it
                if (c > 0 || !legendaDaLinha(linhas[l]))
                    e.alignCenter();
            }
        }
        y += alturas[l];
    }
    return y;
}

QString CondicaoEsfera(const QString& alias, bool oi, const QString& coluna)
{
    return oi ? QStringLiteral("coalesce(%1.%2, '10') = '30'").arg(alias, coluna)
              : QStringLiteral("coalesce(%1.%2, '10') in ('10', '20')").arg(alias, coluna);
}

void FaixaQuadro(report::Band& banda, double y, const QString& titulo, double largura)
{
    banda.box({0, y, largura, 5}).outline(0.2);
    banda.label(titulo, {1, y + 0.7, largura - 2, 4}).bold().fontSize(8);
}

} // namespace velta
