#include "statements/recalculo_balancete.h"

#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "shell/mensagens.h"

#include <memory>

namespace velta {

bool RecalculaBalancete(TCalculoBalancete& calculo, const EscolhaBalancete& escolha,
                        const PassosRecalculo& passos)
{
    if (passos.prepara)
        passos.prepara();
    const auto falta = [&](const QString& texto, FaltaEscolha qual) {
        Mensagem(texto, TipoMensagem::Aviso);
        if (passos.falta)
            passos.falta(qual);
        return false;
    };
    if (escolha.mes < 0)
        return falta(QStringLiteral("Especifique o Mês de Referência!"), FaltaEscolha::Mes);
    if (escolha.tipo < 0)
        return falta(QStringLiteral("Especifique o tipo de balancete!"), FaltaEscolha::Tipo);
    const bool isolado = escolha.tipo == static_cast<int>(TipoBalancete::Isolado);
    if (isolado && escolha.entidade.trimmed().isEmpty())
        return falta(QStringLiteral("Especifique a Entidade Contabil!"), FaltaEscolha::Entidade);
    if (isolado)
        if (const std::optional<QString> recusa =
                RecusaEntidade(calculo.conexao(), escolha.entidade))
            return falta(*recusa, FaltaEscolha::Entidade);
    if (Mensagem(QStringLiteral("Recalcular ") + escolha.textoTipo +
                     QStringLiteral(" Referente a ") + escolha.textoMes + QStringLiteral("?"),
                 TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Nao) != Botao::Sim)
        return false;

    const QStringList naoCadastradas = calculo.ContasNaoCadastradas(escolha.tipo, escolha.entidade);
    if (passos.memo)
        passos.memo(naoCadastradas, !naoCadastradas.isEmpty());
    if (!naoCadastradas.isEmpty())
        return false;

    if (!calculo.CALCULA_BALANCETE(escolha.mes, escolha.tipo, escolha.entidade))
        return false;
    if (passos.visualiza)
        passos.visualiza();
    Mensagem(QStringLiteral("Calculo efetuado!"), TipoMensagem::Informacao);
    if (!VerificaErrosLancamento(calculo, passos.arquivoTitulos))
        Mensagem(QStringLiteral("Os lançamentos mostrados anteriormente em contas títulos podem "
                                "prejudicar o balancete!"),
                 TipoMensagem::Aviso);
    return true;
}

bool VerificaErrosLancamento(TCalculoBalancete& calculo, const QString& arquivo)
{
    const QList<LancamentoEmTitulo> lancamentos = calculo.LancamentosEmTitulos();
    if (lancamentos.isEmpty())
        return true;
    TRelatorio relatorio(QStringLiteral("relatorio1"));
    MontaListagemTitulos(relatorio, lancamentos);
    ImprimeRelatorioPadrao(relatorio, arquivo);
    return false;
}

void MontaListagemTitulos(TRelatorio& relatorio, const QList<LancamentoEmTitulo>& lancamentos)
{
    using namespace report;
    auto linhas = std::make_shared<TableSource>(
        QStringList{"SEQUENCIA", "DATAE", "BALCO", "UG", "DISCRI", "DEBIT", "CREDI"});
    for (const LancamentoEmTitulo& l : lancamentos) {
        linhas->addRow({Value(static_cast<std::int64_t>(l.sequencia)), Value(l.datae),
                        Value(l.balco), Value(static_cast<std::int64_t>(l.ug)), Value(l.discri),
                        Value(l.debito), Value(l.credito)});
    }
    Report& r = relatorio.relatorio();
    r.name = QStringLiteral("ERROS NOS LANÇAMENTOS");
    r.page = PageSetup::letter().margins(6.35);
    r.setDataSource(linhas);
    Band& cabecalho = r.pageHeader(24);
    cabecalho.label(QStringLiteral("D  I  Á  R  I  O"), {0, 0, 203, 6})
        .bold()
        .fontSize(12)
        .alignCenter();
    cabecalho.label(QStringLiteral("ERROS NOS LANÇAMENTOS"), {0, 7, 203, 5}).bold().alignCenter();
    cabecalho
        .label(QStringLiteral("LANÇAMENTOS FORAM EFETUADOS EM CONTAS SINTÉTICAS(TÍTULOS) VERIFIQUE "
                              "AS CLASSIFICAÇÕES ORÇAMENTÁRIAS ABAIXO !!!"),
               {0, 14, 203, 8})
        .bold()
        .fontSize(8)
        .alignCenter();
    const QString mascara = QStringLiteral("#,0.00;-#,0.00");
    r.columns({{QStringLiteral("N.Controle"), QStringLiteral("SEQUENCIA"), 18},
               {QStringLiteral("Data"), QStringLiteral("DATAE"), 18},
               {QStringLiteral("Conta"), QStringLiteral("BALCO"), 25},
               {QStringLiteral("Entidade"), QStringLiteral("UG"), 14},
               {QStringLiteral("Histórico do lançamento"), QStringLiteral("DISCRI"), 70},
               {QStringLiteral("Débito"), QStringLiteral("DEBIT"), 25, mascara},
               {QStringLiteral("Crédito"), QStringLiteral("CREDI"), 25, mascara}});
    r.pageFooter(8).pageNofM({130, 2, 73, 5}).alignRight();
    relatorio.fixaLayoutOriginal();
}

} // namespace velta
