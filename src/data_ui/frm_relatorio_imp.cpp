#include "data_ui/frm_relatorio_imp.h"

#include "platform/widgets/controles.h"
#include "platform/widgets/form_base.h"
#include "shell/mensagens.h"

#include <QCloseEvent>
#include <QHeaderView>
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

    grdRelatorios = new QTableWidget(int(linhas.size()), 2, this);
    grdRelatorios->setObjectName(QStringLiteral("grdRelatorios"));
    grdRelatorios->setHorizontalHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    grdRelatorios->setColumnWidth(0, 420);
    grdRelatorios->setColumnWidth(1, 140);
    grdRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRelatorios->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRelatorios->verticalHeader()->hide();
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        grdRelatorios->setItem(int(i), 0, new QTableWidgetItem(linhas[i].nome.trimmed()));
        grdRelatorios->setItem(int(i), 1,
                               new QTableWidgetItem(linhas[i].modificado.toString(
                                   QStringLiteral("dd/MM/yyyy HH:mm"))));
    }
    layout->addWidget(grdRelatorios);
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
        evento->ignore();
        fecha();
        return;
    }
    TForm::closeEvent(evento);
}

void TFRelatorioImp::reject()
{
    fecha();
}

int EscolhaLayoutTela::escolhe(const std::vector<LinhaLayout>& linhas)
{
    TFRelatorioImp FRelatorioImp(linhas);
    FRelatorioImp.exec();
    return std::max(FRelatorioImp.escolhida(), 0);
}

} // namespace velta
