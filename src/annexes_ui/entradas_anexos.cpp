#include "annexes_ui/entradas_anexos.h"

#include "annexes/planilhas_i11.h"
#include "annexes/quadro_acoes.h"
#include "annexes/quadro_despesas_grupo.h"
#include "annexes/quadro_detalhamento_despesa.h"
#include "annexes/quadro_diarias.h"
#include "annexes/quadro_leis_decretos.h"
#include "annexes/quadro_objetivo_ppa.h"
#include "annexes/quadro_programa_tematico.h"
#include "annexes/quadro_programacao_despesas.h"
#include "annexes/quadro_restos_anteriores.h"
#include "annexes/quadro_restos_pagar.h"
#include "annexes_ui/frm_anexo_va.h"
#include "annexes_ui/frm_modalidade_contratacao.h"
#include "platform/widgets/aguarde_vista.h"
#include "statements_ui/frm_balancete_audesp_rr.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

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

void ImprimeQuadroLD(ExecucaoAnexo& e)
{
    e.Aguarde();
    TDMQuadroLD q(e.dm);
    q.Ano = e.Ano;
    q.Entidade = e.Entidade;
    q.Secretaria = e.Secretaria;
    q._Local = e.Pasta;
    q._PDF = e.Pdf;
    q._EXCEL = e.Excel;
    q._Imprimir();
}

void AbreAnexosEducacao(ExecucaoAnexo& e)
{
    TFrmAnexoVA tela(e.dm, e.janela);
    tela.entidade = e.Entidade.left(2).trimmed();
    tela.exec();
}

void GeraPlanilhaI11(ExecucaoAnexo& e)
{
    // the spreadsheets follow the quadros in the list
    const int cod = e.Indice - 15;
    TDMGeraPlanilhas m(e.dm);
    m._Entidade = e.Entidade;
    m._Secretaria = e.Secretaria;
    // the wait window shows once the folder is chosen
    m.EscolheDestino = [&e](const QString& arquivo) {
        const QString escolhido = QFileDialog::getSaveFileName(
            e.janela, QStringLiteral("Salvar planilha"),
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(arquivo),
            QStringLiteral("Planilha (*.xlsx)"));
        if (!escolhido.isEmpty())
            e.Aguarde(QStringLiteral("Aguarde..."));
        return escolhido;
    };
    m.ProcessMessage = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    m.GeraPlanilha(cod);
}

} // namespace

namespace {

// The modality screen keeps its table and prints the quadro itself.
void abreModalidade(ExecucaoAnexo& e)
{
    e.Aguarde();
    TFrmModalidadeContratacao tela(e.dm, e.janela);
    tela.Ano = e.Ano;
    tela.Entidade = e.Entidade;
    tela.Secretaria = e.Secretaria;
    tela.exec();
}

// The restos list always covers every entity and unit.
void imprimeRestos(ExecucaoAnexo& e)
{
    e.Aguarde();
    TdmAnexoRestos q(e.dm);
    q.Imprime();
}

void imprimeDetalhamento(ExecucaoAnexo& e)
{
    TDMQuadroDetDespFin q(e.dm);
    e.Aguarde(QStringLiteral("Aguarde! Gerando relatório..."));
    q.Ano = e.Ano;
    q.Entidade = e.Entidade;
    q.Secretaria = e.Secretaria;
    q._Imprimir();
}

} // namespace

const std::vector<EntradaAnexo>& EntradasAnexos()
{
    // One line per entry, in the order of the list.
    static const std::vector<EntradaAnexo> entradas{
        {QStringLiteral("QUADRO 1.2.1"), QStringLiteral("Programa Temático"),
         &ImprimeQuadro<TdmProgTematico_2014>},
        {QStringLiteral("QUADRO 1.2.2"), QStringLiteral("Objetivo"),
         &ImprimeQuadro<TdmObjetivoPPA>},
        {QStringLiteral("QUADRO 1.3.1.1"),
         QStringLiteral("Ações do Orçamento Fiscal e da Seguridade Social (OFSS)"),
         &ImprimeQuadro<TdmAcoesOFSS>},
        {QStringLiteral("QUADRO 1.3.1.2"),
         QStringLiteral("Ações/Subtitulo do Orçamento Fiscal e da Seguridade Social (OFSS)"),
         &ImprimeQuadro<TdmAcoesOFSS_Sub>},
        {QStringLiteral("QUADRO 1.3.1.3"), QStringLiteral("Ações não Previstas na LOA"),
         &ImprimeQuadro<TdmAcoesNPrevistas>},
        {QStringLiteral("QUADRO 1.3.1.4"), QStringLiteral("Ações de Investimentos - (OI)"),
         &ImprimeQuadro<TdmAcoesOI>},
        {QStringLiteral("QUADRO 2.1.1"), QStringLiteral("Programação de Despesas"),
         &ImprimeQuadro<TdmProgramacaoDespesas>},
        {QStringLiteral("QUADRO 2.1.2.1"), QStringLiteral("Despesas por Modalidade de Contratação"),
         &abreModalidade},
        {QStringLiteral("QUADRO 2.1.2.2"),
         QStringLiteral("Despesas por Grupo e Elemento de Despesa"),
         &ImprimeQuadro<TdmDespesasPorGrupo>},
        {QStringLiteral("QUADRO 4.3"),
         QStringLiteral("Restos a Pagar Inscritos em Exercícios Anteriores"),
         &ImprimeQuadro<TdmRestosExercAnterior>},
        {QStringLiteral("QUADRO 4.5"), QStringLiteral("Diárias"), &ImprimeQuadro<TdmDiarias>},
        {QStringLiteral("RP"), QStringLiteral("Restos a Pagar Processados e Não Processados"),
         &imprimeRestos},
        {QStringLiteral("BAL"), QStringLiteral("Balancete de Verificação Anual"), &abreBalancete},
        {QStringLiteral("QUADRO 3"), QStringLiteral("Quadro de Detalhamento da Despesa Final"),
         &imprimeDetalhamento},
        {QStringLiteral("QUADRO LD"),
         QStringLiteral("Leis e Decretos de abertura de créditos adicionais"), &ImprimeQuadroLD,
         true},
        {QStringLiteral("Anexos Educacao MDE"), QString(), &AbreAnexosEducacao},
        {QStringLiteral("Planilha-Item-I-11.1"), QStringLiteral("Empenhos"), &GeraPlanilhaI11,
         false, 2022},
        {QStringLiteral("Planilha-Item-I-11.2"), QStringLiteral("Empenhos Estornados"),
         &GeraPlanilhaI11, false, 2022},
        {QStringLiteral("Planilha-Item-I-11.3"), QStringLiteral("Liquidações"), &GeraPlanilhaI11,
         false, 2022},
        {QStringLiteral("Planilha-Item-I-11.4"), QStringLiteral("Liquidações Estornadas"),
         &GeraPlanilhaI11, false, 2022},
        {QStringLiteral("Planilha-Item-I-11.5"), QStringLiteral("Ordens de Pagamentos"),
         &GeraPlanilhaI11, false, 2022},
        {QStringLiteral("Planilha-Item-I-11.6"), QStringLiteral("Ordens de Pagamentos Estornados"),
         &GeraPlanilhaI11, false, 2022},
    };
    return entradas;
}

} // namespace velta
