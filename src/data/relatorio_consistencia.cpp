#include "data/relatorio_consistencia.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "data/report_header.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "shell/mensagens.h"
#include "validation/verificacoes_cadastro.h"

namespace velta {

void MontaRelatorioConsistencia(TRelatorio& relatorio, Tdm& dm, const QString& titulo,
                                const QStringList& linhas)
{
    using namespace report;
    Report& r = relatorio.relatorio();
    auto fonte = std::make_shared<TableSource>(QStringList{QStringLiteral("LINHA")});
    for (const QString& linha : linhas) {
        QString texto = linha;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        fonte->addRow({Value(texto)});
    }
    r.setDataSource(fonte);
    RegistraCabecalho(r, LeCabecalhoCliente(dm));
    r.page = PageSetup::a4().margins(10);
    AdicionaCabecalhoPadrao(r, titulo);
    const double largura = r.page.printableWidth();
    r.detail(5).memoField(QStringLiteral("LINHA"), {0, 0.5, largura, 4}).fontSize(8);
    r.pageFooter(8).pageNofM({largura - 60, 2, 60, 5}).alignRight();
    relatorio.fixaLayoutOriginal();
}

namespace {

QStringList imprime(Tdm& dm, const QStringList& linhas, const QString& nome, const QString& titulo,
                    const QString& arquivo)
{
    if (linhas.isEmpty()) {
        Mensagem(QStringLiteral("Nenhuma inconsistência encontrada."), TipoMensagem::Informacao);
        return linhas;
    }
    TRelatorio relatorio{nome};
    MontaRelatorioConsistencia(relatorio, dm, titulo, linhas);
    ImprimeRelatorioPadrao(relatorio, arquivo);
    return linhas;
}

} // namespace

QStringList ImprimeVerificacoesFontes(Tdm& dm, const QString& arquivo)
{
    return imprime(dm, dm.clVerificacoesCadastro().VERIFICACOES_DESCON_DETALHE(),
                   QStringLiteral("ppVerificacoesFontes"),
                   QStringLiteral("VERIFICAÇÃO DE FONTES DE RECURSO E DETALHAMENTOS DE CONTAS "
                                  "BANCÁRIAS"),
                   arquivo);
}

QStringList ImprimeVerificacoesBanco(Tdm& dm, const QString& arquivo)
{
    return imprime(dm, dm.clVerificacoesCadastro().VERIFICACOES_COM_ERRO(),
                   QStringLiteral("ppVerificacoesBanco"),
                   QStringLiteral("VERIFICAÇÃO DE CONSISTÊNCIA DO BANCO DE DADOS"), arquivo);
}

} // namespace velta
