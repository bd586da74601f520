#include "data/dm_relatorios.h"
#include "data/instalacao.h"
#include "data/relatorio.h"
#include "data/relatorio_exemplo.h"
#include "data_ui/frm_editor_layout.h"
#include "data_ui/frm_relatorio.h"
#include "data_ui/frm_relatorio_imp.h"
#include "platform/report/report.h"
#include "platform/report_ui/preview.h"
#include "platform/widgets/controles.h"
#include "shell/imprime_qstring.h"
#include "support/janela_modal.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

namespace velta::test {
namespace {

std::vector<LinhaLayout> duasLinhas()
{
    return {
        {QStringLiteral("ALFA"), QDateTime(QDate(2023, 1, 2), QTime(8, 5)), QStringLiteral("S")},
        {QStringLiteral("ZETA"), QDateTime(QDate(2023, 5, 4), QTime(13, 45)), QStringLiteral("S")}};
}

class Escolha : public ::testing::Test
{
protected:
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
};

TEST_F(Escolha, JanelaListaOsLayoutsComNomeEHora)
{
    TFRelatorioImp janela(duasLinhas());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerênciador de Relatórios"));
    ASSERT_EQ(janela.grdRelatorios->rowCount(), 2);
    EXPECT_EQ(janela.grdRelatorios->horizontalHeaderItem(0)->text(),
              QStringLiteral("Nome do Relatório"));
    EXPECT_EQ(janela.grdRelatorios->horizontalHeaderItem(1)->text(), QStringLiteral("Data/Hora"));
    EXPECT_EQ(janela.grdRelatorios->columnWidth(0), 420);
    EXPECT_EQ(janela.grdRelatorios->columnWidth(1), 140);
    EXPECT_EQ(janela.grdRelatorios->item(1, 0)->text(), QStringLiteral("ZETA"));
    EXPECT_EQ(janela.grdRelatorios->item(1, 1)->text(), QStringLiteral("04/05/2023 13:45"));
    EXPECT_EQ(janela.BtnConfirmar->text(), QStringLiteral("&Confirmar"));
}

TEST_F(Escolha, NaoFechaSemUmaLinhaEscolhida)
{
    TFRelatorioImp janela(duasLinhas());
    janela.show();
    janela.BtnConfirmar->click();
    EXPECT_TRUE(janela.isVisible());
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(mensagens.registros().size(), 2);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Selecione um layout deseja usar para imprimir!"));
    EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Informacao);

    janela.grdRelatorios->selectRow(1);
    janela.BtnConfirmar->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(janela.escolhida(), 1);
}

TEST_F(Escolha, AEscolhaDaTelaEhALinhaClicada)
{
    QuandoAbrir<TFRelatorioImp>([](TFRelatorioImp& janela) {
        janela.grdRelatorios->selectRow(1);
        emit janela.grdRelatorios->cellClicked(1, 0);
    });
    EscolhaLayoutTela escolha;
    EXPECT_EQ(escolha.escolhe(duasLinhas()), 1);
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

// The manager's window, with its questions and the editor answered by the
// test.
class TFRelatorioDeTeste : public TFRelatorio
{
public:
    using TFRelatorio::TFRelatorio;
    std::optional<QString> perguntaTexto(const QString&, const QString&, const QString&) override
    {
        return resposta;
    }
    void editaLayout(TRelatorio&) override { ++edicoes; }
    std::optional<QString> resposta;
    int edicoes = 0;
};

class JanelaGerenciador : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        MontaRelatorioExemplo(relatorio, CabecalhoRelatorio{}, FonteAssinatura(dm->CdsAssinatura));
        guarda(QStringLiteral("MEU"), Value());
        guarda(QStringLiteral("PROTEGIDO"), Value(1));
        dmRelatorios = std::make_unique<TdmRelatorios>(*dm);
        janela = std::make_unique<TFRelatorioDeTeste>(*dmRelatorios, QStringLiteral("frmRazao"),
                                                      QString(), relatorio, relatorio);
        janela->show();
    }
    void guarda(const QString& nome, const Value& chave)
    {
        instalacao.executa(
            QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, PASTA, CODIGO, NOME, "
                           "TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE, "
                           "CHAVE_ZANDERIL) VALUES (0, 0, 1, ?, 1, '2023-03-04 10:20:00', ?, "
                           "'FRMRAZAO', 'N', 'PPRELATORIO', ?)"),
            {nome, relatorio.layoutOriginal(), chave});
    }

    TRelatorio relatorio{QStringLiteral("ppRelatorio")};
    std::unique_ptr<TdmRelatorios> dmRelatorios;
    std::unique_ptr<TFRelatorioDeTeste> janela;
};

TEST_F(JanelaGerenciador, AbreListandoEmModoDeConsulta)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("KOVA 8.0"));
    ASSERT_EQ(janela->grdRelatorios->rowCount(), 2);
    EXPECT_EQ(janela->grdRelatorios->item(0, 0)->text(), QStringLiteral("MEU"));
    EXPECT_EQ(janela->grdRelatorios->item(0, 1)->text(), QStringLiteral("04/03/2023 10:20"));
    EXPECT_EQ(janela->grdRelatorios->item(0, 2)->text(), QStringLiteral("N"));
    EXPECT_EQ(janela->grdRelatorios->horizontalHeaderItem(2)->text(), QStringLiteral("Padrão"));
    EXPECT_FALSE(janela->BtnOk->isEnabled());
    EXPECT_TRUE(janela->BtnIncluir->isEnabled());
    EXPECT_TRUE(janela->BtnSair->isEnabled());

    QStringList opcoes;
    for (QAction* a : janela->mnuOpcoes->actions())
        opcoes << a->text();
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("Renomear"), QStringLiteral("Copiar"),
                                   QStringLiteral("Salvar em Arquivo"),
                                   QStringLiteral("Carregar de Arquivo")}));
}

TEST_F(JanelaGerenciador, LinhaEscolhidaApareceNaVisualizacao)
{
    janela->grdRelatorios->setCurrentCell(0, 0);
    ASSERT_TRUE(janela->visualizacao->document());
    EXPECT_EQ(janela->visualizacao->document()->pageCount(), 2);
    EXPECT_TRUE(janela->lblStatus->text().startsWith(QStringLiteral("Página 1 de 2")));
    EXPECT_FALSE(janela->visualizacao->isContinuous());

    const double antes = janela->visualizacao->pixelsPerMm();
    janela->BtnZoomMais->click();
    EXPECT_GT(janela->visualizacao->pixelsPerMm(), antes);

    janela->BtnCancelar->click();
    EXPECT_FALSE(janela->visualizacao->document());
    EXPECT_EQ(janela->lblStatus->text(), QStringLiteral("Visualização Cancelada"));
}

TEST_F(JanelaGerenciador, IncluirPassaParaEdicaoAteOOk)
{
    janela->resposta = QStringLiteral("NOVO");
    janela->BtnIncluir->click();
    EXPECT_EQ(janela->grdRelatorios->rowCount(), 3);
    EXPECT_TRUE(janela->BtnOk->isEnabled());
    EXPECT_FALSE(janela->BtnIncluir->isEnabled());
    EXPECT_FALSE(janela->BtnExcluir->isEnabled());
    EXPECT_TRUE(janela->BtnZoomMais->isEnabled());

    janela->BtnOk->click();
    EXPECT_FALSE(janela->BtnOk->isEnabled());
    EXPECT_TRUE(janela->BtnIncluir->isEnabled());
    EXPECT_EQ(teste.mensagens.registros().back().texto,
              QStringLiteral("Informações salvas com sucesso!"));
}

TEST_F(JanelaGerenciador, ProtegidoNaoAbreOEditor)
{
    janela->grdRelatorios->setCurrentCell(1, 0);
    emit janela->grdRelatorios->cellDoubleClicked(1, 0);
    EXPECT_EQ(janela->edicoes, 0);
    EXPECT_TRUE(teste.mensagens.registros().back().texto.startsWith(
        QStringLiteral("Esse Relatório não Pode Sofrer Alteração")));

    janela->grdRelatorios->setCurrentCell(0, 0);
    teste.mensagens.responde(Botao::Nao);
    janela->BtnAlterar->click();
    EXPECT_EQ(janela->edicoes, 1);
}

class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MontaRelatorioExemplo(relatorio, CabecalhoRelatorio{}, FonteAssinatura(semAssinaturas));
        editor = std::make_unique<TFEditorLayout>(relatorio);
        editor->show();
    }
    int indiceDe(const report::Band& banda, const QString& nome)
    {
        for (std::size_t i = 0; i < banda.elements.size(); ++i)
            if (banda.elements[i].name == nome)
                return int(i);
        return -1;
    }
    QString textoDaPagina()
    {
        const report::Document* d = editor->visualizacao->document();
        return d ? d->pageText(0).join(QLatin1Char('\n')) : QString();
    }

    ClientDataSet semAssinaturas;
    TRelatorio relatorio{QStringLiteral("ppRelatorio")};
    std::unique_ptr<TFEditorLayout> editor;
};

TEST_F(Editor, ArvoreMostraAsBandasEOsElementos)
{
    ASSERT_GE(editor->arvore->topLevelItemCount(), 8);
    EXPECT_EQ(editor->arvore->topLevelItem(0)->text(0), QStringLiteral("Cabeçalho da página"));
    EXPECT_EQ(editor->arvore->topLevelItem(0)->childCount(),
              int(relatorio.relatorio().pageHeader().elements.size()));
    QStringList bandas;
    for (int i = 0; i < editor->arvore->topLevelItemCount(); ++i)
        bandas << editor->arvore->topLevelItem(i)->text(0);
    EXPECT_TRUE(bandas.contains(QStringLiteral("Cabeçalho do grupo CLASSE")));
    EXPECT_TRUE(bandas.contains(QStringLiteral("Rodapé do grupo CLASSE")));
    EXPECT_TRUE(bandas.contains(QStringLiteral("Rodapé da página")));
    EXPECT_TRUE(textoDaPagina().contains(kTituloExemplo))
        << editor->lblSituacao->text().toStdString();
}

TEST_F(Editor, MudancasAparecemNaVisualizacao)
{
    report::Band& cabecalho = relatorio.relatorio().pageHeader();
    const int titulo = indiceDe(cabecalho, QStringLiteral("lblTitulo"));
    ASSERT_GE(titulo, 0);
    editor->seleciona(0, titulo);
    EXPECT_EQ(editor->edtTexto->text(), kTituloExemplo);
    EXPECT_TRUE(editor->edtTexto->isEnabled());
    EXPECT_FALSE(editor->cboCampo->isEnabled());

    editor->edtTexto->setText(QStringLiteral("TÍTULO EDITADO"));
    emit editor->edtTexto->textEdited(editor->edtTexto->text());
    EXPECT_EQ(cabecalho.elements[std::size_t(titulo)].text, QStringLiteral("TÍTULO EDITADO"));
    EXPECT_TRUE(textoDaPagina().contains(QStringLiteral("TÍTULO EDITADO")));
    EXPECT_FALSE(textoDaPagina().contains(kTituloExemplo));

    editor->edtX->setValue(12.5);
    editor->edtTamanho->setValue(14);
    editor->chkNegrito->setChecked(false);
    const report::Element& e = cabecalho.elements[std::size_t(titulo)];
    EXPECT_EQ(e.rect.x(), 12.5);
    EXPECT_EQ(e.font.size, 14);
    EXPECT_FALSE(e.font.bold);
    // What the editor changed is the report's layout: it is stored as such.
    EXPECT_TRUE(relatorio.salvaTemplate().contains("TÍTULO EDITADO"));
}

TEST_F(Editor, NovoEExcluirElemento)
{
    editor->seleciona(0, -1);
    const std::size_t antes = relatorio.relatorio().pageHeader().elements.size();
    editor->BtnNovoTexto->click();
    EXPECT_EQ(relatorio.relatorio().pageHeader().elements.size(), antes + 1);
    EXPECT_TRUE(textoDaPagina().contains(QStringLiteral("Novo texto")));
    EXPECT_EQ(editor->edtTexto->text(), QStringLiteral("Novo texto"));
    editor->BtnExcluirElemento->click();
    EXPECT_EQ(relatorio.relatorio().pageHeader().elements.size(), antes);
    EXPECT_FALSE(textoDaPagina().contains(QStringLiteral("Novo texto")));
}

TEST_F(Editor, CampoDesconhecidoDizPorQueNaoDesenha)
{
    editor->seleciona(0, -1);
    editor->BtnNovoCampo->click();
    EXPECT_TRUE(editor->cboCampo->isEnabled());
    editor->cboCampo->setCurrentText(QStringLiteral("NAO_EXISTE"));
    EXPECT_TRUE(editor->lblSituacao->text().contains(QStringLiteral("NAO_EXISTE")))
        << editor->lblSituacao->text().toStdString();
    EXPECT_TRUE(editor->visualizacao->document());
    editor->cboCampo->setCurrentText(QStringLiteral("CODIGO"));
    EXPECT_TRUE(editor->lblSituacao->text().isEmpty());
}

} // namespace
} // namespace velta::test
