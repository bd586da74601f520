#include "annexes/quadro_linhas.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/consulta.h"
#include "platform/report/data_source.h"

namespace velta {

const QString kMascaraQuadro = QStringLiteral("#,#0.00;-#,#0.00");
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

TRelatorio& TQuadroLinhas::Relatorio()
{
    if (!m_relatorio) {
        m_relatorio = std::make_unique<TRelatorio>(QStringLiteral("Relatorio"), &m_dono);
        report::Report& r = m_relatorio->relatorio();
        montaLayout(r);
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

void GradeQuadro(report::Band& banda, double topo, const std::vector<double>& larguras,
                 const std::vector<QStringList>& linhas, double altura, double x0)
{
    double y = topo;
    for (const QStringList& linha : linhas) {
        double x = x0;
        for (int i = 0; i < linha.size() && i < static_cast<int>(larguras.size()); ++i) {
            const double w = larguras[static_cast<std::size_t>(i)];
            banda.box({x, y, w, altura}).outline(0.2);
            const QString& t = linha[i];
            if (t.startsWith(QLatin1Char('='))) {
                banda.field(t.mid(1), {x + 1, y + 0.7, w - 2, altura - 1})
                    .format(kMascaraQuadro)
                    .fontSize(7)
                    .alignRight();
            } else if (t.startsWith(QLatin1Char('@'))) {
                banda.field(t.mid(1), {x + 1, y + 0.7, w - 2, altura - 1}).fontSize(7);
            } else {
                report::Element& e =
                    banda.label(t, {x + 1, y + 0.7, w - 2, altura - 1}).fontSize(7);
                if (i > 0)
                    e.alignCenter();
            }
            x += w;
        }
        y += altura;
    }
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
