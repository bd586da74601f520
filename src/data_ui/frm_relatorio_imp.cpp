/*
 * Asks which of several layouts to print and reports the answer as a row number. A click on a
 * line, the button, Esc and the window's close button all check escolhida first, so none of them
 * closes the window without a selection. EscolhaLayoutTela runs it modally and reads the row
 * afterwards.
 */
#include "data_ui/frm_relatorio_imp.h"

#include "data_ui/grade_layouts.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/form_base.h"
#include "shell/mensagens.h"

#include <QCloseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velta {

TFRelatorioImp::TFRelatorioImp(const std::vector<LinhaLayout>& linhas, QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("FRelatorioImp"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new PainelTitulo(
        QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this));

    grdRelatorios =
        CriaGradeLayouts({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")}, this);
    PreencheGradeLayouts(*grdRelatorios, linhas);
    layout->addWidget(grdRelatorios);
    // The row is selected on the mouse press and cellClicked comes on release, so fecha already
    // finds the clicked line.
    connect(grdRelatorios, &QTableWidget::cellClicked, this, [this] { fecha(); });

    BtnConfirmar = new TRzBitBtn(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    layout->addWidget(BtnConfirmar, 0, Qt::AlignRight);
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { fecha(); });
    resize(600, 300);
}

int TFRelatorioImp::escolhida() const
{
    const QList<QTableWidgetItem*> itens = grdRelatorios->selectedItems();
    // Whole rows are selected, so every selected item carries the same row and the first will do.
    return itens.isEmpty() ? -1 : itens.first()->row();
}

void TFRelatorioImp::fecha()
{
    if (escolhida() < 0) {
        Mensagem(QStringLiteral("Selecione um layout deseja usar para imprimir!"),
                 TipoMensagem::Informacao);
        return;
    }
    accept();
}

void TFRelatorioImp::closeEvent(QCloseEvent* evento)
{
    if (escolhida() < 0) {
        // Ignoring the event keeps the window open; fecha then only shows the message.
        evento->ignore();
        fecha();
        return;
    }
    TForm::closeEvent(evento);
}

// QDialog sends Esc here. With a line selected, Esc therefore confirms it rather than cancelling.
void TFRelatorioImp::reject()
{
    fecha();
}

int EscolhaLayoutTela::escolhe(const std::vector<LinhaLayout>& linhas)
{
    // Needs at least one line, as an empty grid offers nothing to select.
    TFRelatorioImp FRelatorioImp(linhas);
    FRelatorioImp.exec();
    return std::max(FRelatorioImp.escolhida(), 0);
}

} // namespace velta
