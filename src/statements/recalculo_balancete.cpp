#include "statements/recalculo_balancete.h"

#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/statement.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "shell/mensagens.h"

#include <memory>
#include <stdexcept>

namespace velta {

namespace {

// The answers of the exercise's run: Yes to the recalculation's question;
// the warnings and errors kept, the information boxes passed over.
class MensagensDoExercicio : public IMensagens
{
public:
    Botao mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override
    {
        if (tipo == TipoMensagem::Confirmacao && botoes.testFlag(Botao::Sim))
            return Botao::Sim;
        if (tipo == TipoMensagem::Aviso || tipo == TipoMensagem::Erro)
            avisos << texto;
        return padrao == Botao::Nenhum ? Botao::OK : padrao;
    }
    QStringList avisos;
};

// The listings the run prints (postings on title accounts) go nowhere: the
// warning that follows them says what they hold.
class ListagensDoExercicio : public ISaidaRelatorio
{
public:
    ListagensDoExercicio() : m_anterior(SaidaRelatorioAtual()) { DefineSaidaRelatorio(this); }
    ~ListagensDoExercicio() override { DefineSaidaRelatorio(m_anterior); }
    ListagensDoExercicio(const ListagensDoExercicio&) = delete;
    ListagensDoExercicio& operator=(const ListagensDoExercicio&) = delete;
    void visualiza(const report::Document&, const ConfiguracaoVisualizacao&) override {}
    void imprime(const report::Document&, bool) override {}

private:
    ISaidaRelatorio* m_anterior;
};

} // namespace

QStringList TiposBalancete()
{
    return {QStringLiteral("BALANCETE-ISOLADO"), QStringLiteral("BALANCETE-CONJUNTO"),
            QStringLiteral("BALANCETE-CONSOLIDADO")};
}

QStringList MesesBalancete()
{
    return {QStringLiteral("Saldo Abertura"),
            QStringLiteral("Janeiro"),
            QStringLiteral("Fevereiro"),
            QStringLiteral("Março"),
            QStringLiteral("Abril"),
            QStringLiteral("Maio"),
            QStringLiteral("Junho"),
            QStringLiteral("Julho"),
            QStringLiteral("Agosto"),
            QStringLiteral("Setembro"),
            QStringLiteral("Outubro"),
            QStringLiteral("Novembro"),
            QStringLiteral("Dezembro"),
            QStringLiteral("13º Mês - Encerramento Parcial"),
            QStringLiteral("14º Mês - Encerramento Final"),
            QStringLiteral("Anual")};
}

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
    calculo.mesmoCodAudesp = DecideMesmoCodAudesp(
        calculo.conexao(), LeClienteAudesp(calculo.conexao(), passos.filtroCliente), escolha.tipo,
        escolha.entidade, true);
    if (passos.confirmado)
        passos.confirmado(calculo.mesmoCodAudesp);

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

QString MesNaoCalculado::texto() const
{
    const QString escopo = tipo == TipoBalancete::Consolidado ? QStringLiteral("Consolidado")
                                                              : QStringLiteral("UG %1").arg(ug);
    return escopo + QStringLiteral(", mês %1: ").arg(mes) + motivo;
}

ResultadoExercicio RecalculaExercicio(db::Connection& conexao, const QList<TipoBalancete>& escopos)
{
    int ano = 0;
    std::vector<int> entidades;
    {
        db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        ano = tr.scalar(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI")).toString().toInt();
        db::ResultSet rs = tr.query(
            QStringLiteral("SELECT DISTINCT UG FROM CONDIA_TCE WHERE UG IS NOT NULL ORDER BY UG"));
        while (rs.next())
            entidades.push_back(rs.value(0).toInt());
        tr.commit();
    }
    if (ano <= 0)
        throw std::runtime_error("O exercício do cadastro do cliente (CADCLI.MEXER) não é válido.");

    MensagensDoExercicio mensagens;
    const MensagensNoEscopo noEscopo(mensagens);
    const ListagensDoExercicio listagens;
    TCalculoBalancete calculo(conexao, ano);
    ResultadoExercicio resultado;
    const auto recalcula = [&](TipoBalancete tipo, int ug, int mes) {
        EscolhaBalancete escolha;
        escolha.mes = mes;
        escolha.tipo = static_cast<int>(tipo);
        escolha.entidade = tipo == TipoBalancete::Isolado ? QString::number(ug) : QString();
        escolha.textoMes = MesesBalancete().at(mes);
        escolha.textoTipo = TiposBalancete().at(escolha.tipo);
        QStringList naoCadastradas;
        PassosRecalculo passos;
        passos.memo = [&](const QStringList& linhas, bool) { naoCadastradas = linhas; };
        mensagens.avisos.clear();
        if (RecalculaBalancete(calculo, escolha, passos)) {
            for (const QString& aviso : mensagens.avisos)
                if (!resultado.avisos.contains(aviso))
                    resultado.avisos << aviso;
            return;
        }
        QString motivo;
        if (!naoCadastradas.isEmpty())
            motivo = naoCadastradas.size() == 1
                         ? naoCadastradas.front()
                         : naoCadastradas.front() + QStringLiteral(" (e mais %1 lançamento(s))")
                                                        .arg(naoCadastradas.size() - 1);
        else if (!mensagens.avisos.isEmpty())
            motivo = mensagens.avisos.join(u' ');
        else
            motivo = QStringLiteral("não calculado");
        resultado.naoCalculados.append({tipo, ug, mes, motivo});
    };
    for (TipoBalancete tipo : escopos) {
        if (tipo == TipoBalancete::Isolado) {
            for (int ug : entidades)
                for (int mes = 0; mes <= 15; ++mes)
                    recalcula(tipo, ug, mes);
        } else if (tipo == TipoBalancete::Consolidado) {
            for (int mes = 0; mes <= 15; ++mes)
                recalcula(tipo, 0, mes);
        }
    }
    return resultado;
}

bool CalculaExercicio(db::Connection& conexao, QString* erro)
{
    const ResultadoExercicio resultado = RecalculaExercicio(conexao, {TipoBalancete::Isolado});
    if (resultado.naoCalculados.isEmpty())
        return true;
    if (erro) {
        QStringList linhas;
        for (const MesNaoCalculado& m : resultado.naoCalculados)
            linhas << m.texto();
        *erro = linhas.join(u'\n');
    }
    return false;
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
