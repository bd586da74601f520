#include "annexes_ui/entradas_anexos.h"

#include "annexes/quadro_despesas_grupo.h"
#include "annexes/quadro_programa_tematico.h"
#include "annexes/quadro_programacao_despesas.h"
#include "annexes/quadro_restos_anteriores.h"
#include "platform/widgets/aguarde_vista.h"
#include "statements_ui/frm_balancete_audesp_rr.h"

#include <QApplication>

namespace velta {

ExecucaoAnexo::ExecucaoAnexo(Tdm& dm_, QWidget* janela_) : dm(dm_), janela(janela_) {}

ExecucaoAnexo::~ExecucaoAnexo() = default;

void ExecucaoAnexo::Aguarde(const QString& legenda)
{
    if (!m_aguarde)
        m_aguarde = std::make_unique<TfrmAguardeVista>(janela);
    if (!legenda.isEmpty())
        m_aguarde->lblCaption->setText(legenda);
    m_aguarde->show();
    m_aguarde->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ExecucaoAnexo::AguardeVisivel() const
{
    return m_aguarde && m_aguarde->isVisible();
}

namespace {

void abreBalancete(ExecucaoAnexo& e)
{
    MostraBalanceteAUDESP_RR(e.dm, e.janela);
}

} // namespace

const std::vector<EntradaAnexo>& EntradasAnexos()
{
    // One line per entry, in the order of the list.
    static const std::vector<EntradaAnexo> entradas{
        {QStringLiteral("QUADRO 1.2.1"), QStringLiteral("Programa Temático"),
         &ImprimeQuadro<TdmProgTematico_2014>},
        {QStringLiteral("QUADRO 1.2.2"), QStringLiteral("Objetivo")},
        {QStringLiteral("QUADRO 1.3.1.1"),
         QStringLiteral("Ações do Orçamento Fiscal e da Seguridade Social (OFSS)")},
        {QStringLiteral("QUADRO 1.3.1.2"),
         QStringLiteral("Ações/Subtitulo do Orçamento Fiscal e da Seguridade Social (OFSS)")},
        {QStringLiteral("QUADRO 1.3.1.3"), QStringLiteral("Ações não Previstas na LOA")},
        {QStringLiteral("QUADRO 1.3.1.4"), QStringLiteral("Ações de Investimentos - (OI)")},
        {QStringLiteral("QUADRO 2.1.1"), QStringLiteral("Programação de Despesas"),
         &ImprimeQuadro<TdmProgramacaoDespesas>},
        {QStringLiteral("QUADRO 2.1.2.1"),
         QStringLiteral("Despesas por Modalidade de Contratação")},
        {QStringLiteral("QUADRO 2.1.2.2"),
         QStringLiteral("Despesas por Grupo e Elemento de Despesa"),
         &ImprimeQuadro<TdmDespesasPorGrupo>},
        {QStringLiteral("QUADRO 4.3"),
         QStringLiteral("Restos a Pagar Inscritos em Exercícios Anteriores"),
         &ImprimeQuadro<TdmRestosExercAnterior>},
        {QStringLiteral("QUADRO 4.5"), QStringLiteral("Diárias")},
        {QStringLiteral("RP"), QStringLiteral("Restos a Pagar Processados e Não Processados")},
        {QStringLiteral("BAL"), QStringLiteral("Balancete de Verificação Anual"), &abreBalancete},
        {QStringLiteral("QUADRO 3"), QStringLiteral("Quadro de Detalhamento da Despesa Final")},
        {QStringLiteral("QUADRO LD"),
         QStringLiteral("Leis e Decretos de abertura de créditos adicionais"), nullptr, true},
        {QStringLiteral("Anexos Educacao MDE"), QString()},
        {QStringLiteral("Planilha-Item-I-11.1"), QStringLiteral("Empenhos"), nullptr, false, 2022},
        {QStringLiteral("Planilha-Item-I-11.2"), QStringLiteral("Empenhos Estornados"), nullptr,
         false, 2022},
        {QStringLiteral("Planilha-Item-I-11.3"), QStringLiteral("Liquidações"), nullptr, false,
         2022},
        {QStringLiteral("Planilha-Item-I-11.4"), QStringLiteral("Liquidações Estornadas"), nullptr,
         false, 2022},
        {QStringLiteral("Planilha-Item-I-11.5"), QStringLiteral("Ordens de Pagamentos"), nullptr,
         false, 2022},
        {QStringLiteral("Planilha-Item-I-11.6"), QStringLiteral("Ordens de Pagamentos Estornados"),
         nullptr, false, 2022},
    };
    return entradas;
}

} // namespace velta
