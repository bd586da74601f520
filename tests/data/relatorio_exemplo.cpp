#include "relatorio_exemplo.h"

#include "data/relatorio.h"
#include "instalacao.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace velta::test {

namespace {

constexpr int kContasPorClasse = 28;
const char* const kClasses[] = {"1 - ATIVO", "2 - PASSIVO"};

std::vector<ContaExemplo> monta()
{
    std::vector<ContaExemplo> contas;
    for (int c = 0; c < 2; ++c) {
        for (int i = 1; i <= kContasPorClasse; ++i) {
            const QString codigo = QStringLiteral("%1.1.%2").arg(c + 1).arg(i, 2, 10, QChar(u'0'));
            // 100,25 per step in the first class, 10,50 in the second.
            const Currency valor = c == 0 ? *Currency::parse(QStringLiteral("100.25"))
                                          : *Currency::parse(QStringLiteral("10.50"));
            Currency total;
            for (int k = 0; k < i; ++k)
                total = total + valor;
            contas.push_back({QString::fromLatin1(kClasses[c]), codigo,
                              QStringLiteral("Conta número %1 da classe %2").arg(i).arg(c + 1),
                              total});
        }
    }
    return contas;
}

} // namespace

const std::vector<ContaExemplo>& ContasExemplo()
{
    static const std::vector<ContaExemplo> contas = monta();
    return contas;
}

Currency TotalDaClasse(const QString& classe)
{
    Currency total;
    for (const ContaExemplo& c : ContasExemplo())
        if (c.classe == classe)
            total = total + c.valor;
    return total;
}

Currency TotalGeral()
{
    Currency total;
    for (const ContaExemplo& c : ContasExemplo())
        total = total + c.valor;
    return total;
}

QByteArray LogoExemplo()
{
    QImage imagem(96, 96, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setBrush(QColor(0, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 88, 88);
    p.setBrush(QColor(250, 200, 0));
    p.drawRect(24, 40, 48, 16);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

void MontaRelatorioExemplo(TRelatorio& relatorio, const CabecalhoRelatorio& cabecalho,
                           std::shared_ptr<report::TableSource> assinaturas)
{
    using namespace report;
    Report& r = relatorio.relatorio();
    auto linhas = std::make_shared<TableSource>(QStringList{"CLASSE", "CODIGO", "TITULO", "VALOR"});
    for (const ContaExemplo& c : ContasExemplo())
        linhas->addRow({c.classe, c.codigo, c.titulo, c.valor});
    r.setDataSource(linhas);
    RegistraCabecalho(r, cabecalho);
    RegistraAssinaturas(r, std::move(assinaturas));

    r.page = PageSetup::a4().margins(10);
    AdicionaCabecalhoPadrao(r, kTituloExemplo);
    r.columns(
        {{"Conta", "CODIGO", 25}, {"Título", "TITULO", 120}, {"Valor", "VALOR", 40, "#,0.00"}});
    Group& classe = r.group(QStringLiteral("CLASSE"));
    Band& cabecalhoClasse = classe.headerBand(7);
    cabecalhoClasse.label(QStringLiteral("Classe:"), {0, 1, 15, 5}).bold();
    cabecalhoClasse.field(QStringLiteral("CLASSE"), {15, 1, 120, 5}).bold();
    r.columnTotals(classe.footerBand(7), {QStringLiteral("VALOR")},
                   QStringLiteral("Total da classe"));
    Band& resumo = r.summary(36);
    r.columnTotals(resumo, {QStringLiteral("VALOR")}, QStringLiteral("TOTAL GERAL"));
    AdicionaAssinaturas(resumo, 8, r.page.printableWidth());
    r.pageFooter(8).pageNofM({130, 2, 60, 5}).named(QStringLiteral("lblPagina")).alignRight();
    relatorio.fixaLayoutOriginal();
}

} // namespace velta::test
