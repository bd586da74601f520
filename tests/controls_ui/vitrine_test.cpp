#include "controls_ui/calendario.h"
#include "controls_ui/check_box.h"
#include "controls_ui/date_edit.h"
#include "controls_ui/db_date_edit.h"
#include "controls_ui/focus_color.h"
#include "controls_ui/xp_style.h"
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/controles.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velta {
namespace {

// A window holding each of the module's controls in the flat look, with
// the calendar opened beside it. With VELTA_CAPTURA_CONTROLES set to a file
// name the picture is saved there (run it under Xvfb for docs/).
TEST(Vitrine, EveryControlInTheFlatLook)
{
    const QString estiloAntes = QApplication::style()->name();
    auto* estilo = new TEvXPStyle;
    estilo->setSkipTag(99);
    QApplication::setStyle(estilo);
    {
        ClientDataSet ds(QStringLiteral("cdsAgente"));
        ds.declareField(QStringLiteral("DT_POSSE"), FieldType::Date);
        ds.createDataSet();
        ds.appendRecord({QDate(2024, 2, 29)});

        QDialog janela;
        janela.setWindowTitle(QStringLiteral("Controles do módulo"));
        auto* layout = new QVBoxLayout(&janela);
        auto* barra = new QMenuBar(&janela);
        QMenu* arquivo = barra->addMenu(QStringLiteral("&Arquivo"));
        arquivo->addAction(QStringLiteral("&Sair"));
        barra->addMenu(QStringLiteral("&Relatórios"));
        layout->setMenuBar(barra);

        // Page-control tabs with their sheets' images beside the captions.
        const auto figura = [](const QColor& fundo, const QColor& borda) {
            QPixmap imagem(16, 16);
            imagem.fill(Qt::transparent);
            QPainter p(&imagem);
            p.setPen(borda);
            p.setBrush(fundo);
            p.drawRect(2, 1, 11, 13);
            p.drawLine(4, 5, 11, 5);
            p.drawLine(4, 8, 11, 8);
            p.drawLine(4, 11, 9, 11);
            return QIcon(imagem);
        };
        auto* abas = new QTabWidget(&janela);
        auto* pagina = new QWidget;
        abas->addTab(pagina, figura(Qt::white, QColor(0x40, 0x60, 0x90)),
                     QStringLiteral("Cadastro"));
        abas->addTab(new QWidget, figura(QColor(0xF0, 0xC8, 0x50), QColor(0x80, 0x60, 0x10)),
                     QStringLiteral("Mandatos"));
        auto* form = new QFormLayout(pagina);
        auto* data = new TEvDateEdit;
        data->setShowButton(true);
        data->setDateValue(QDate(2025, 6, 15));
        form->addRow(QStringLiteral("Data inicial:"), data);
        auto* dbData = new TEvDBDateEdit;
        dbData->setShowButton(true);
        dbData->setDataSource(&ds);
        dbData->setDataField(QStringLiteral("DT_POSSE"));
        form->addRow(QStringLiteral("Data da posse:"), dbData);
        auto* cpf = new QLineEdit(QStringLiteral("123.456.789-09"));
        form->addRow(QStringLiteral("CPF:"), cpf);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Prefeitura Municipal"), QStringLiteral("Câmara")});
        form->addRow(QStringLiteral("Entidade:"), combo);
        auto* mes = new QSpinBox;
        mes->setRange(1, 12);
        mes->setValue(6);
        form->addRow(QStringLiteral("Mês:"), mes);
        auto* grupo = new QGroupBox(QStringLiteral("Opções"));
        auto* opcoes = new QVBoxLayout(grupo);
        auto* destacar = new TEvCheckBox;
        destacar->setText(QStringLiteral("Destacar Agrupamento"));
        destacar->setChecked(true);
        opcoes->addWidget(destacar);
        auto* marcado = new QCheckBox(QStringLiteral("Somente contas com movimento"));
        marcado->setChecked(true);
        opcoes->addWidget(marcado);
        opcoes->addWidget(new QCheckBox(QStringLiteral("Incluir encerramento")));
        auto* radio = new QRadioButton(QStringLiteral("Sintético"));
        radio->setChecked(true);
        opcoes->addWidget(radio);
        opcoes->addWidget(new QRadioButton(QStringLiteral("Analítico")));
        form->addRow(grupo);
        layout->addWidget(abas);

        // A data grid over a dataset ordered by its account column: the sort mark.
        ClientDataSet contas(QStringLiteral("cdsContas"));
        contas.declareField(QStringLiteral("CONTA"), FieldType::String, 9).displayLabel =
            QStringLiteral("Conta");
        contas.declareField(QStringLiteral("DESCRICAO"), FieldType::String, 40).displayLabel =
            QStringLiteral("Descrição");
        contas.declareField(QStringLiteral("SALDO"), FieldType::Double).displayLabel =
            QStringLiteral("Saldo");
        contas.createDataSet();
        contas.appendRecord(
            {QStringLiteral("211110000"), QStringLiteral("SALARIOS A PAGAR"), 300.0});
        contas.appendRecord({QStringLiteral("111110000"), QStringLiteral("CAIXA"), -300.0});
        contas.appendRecord({QStringLiteral("111120000"), QStringLiteral("BANCOS"), 0.0});
        contas.setIndexFieldNames(QStringLiteral("CONTA"));
        DataSetTableModel modelo(contas);
        auto* grade = new TDBGrid;
        grade->setModel(&modelo);
        grade->setFixedHeight(90);
        grade->setCurrentIndex(modelo.index(0, 1));
        layout->addWidget(grade);

        // A list view whose header has an image and a right-aligned column.
        auto* lista = new QTreeWidget;
        lista->setRootIsDecorated(false);
        lista->setColumnCount(2);
        QPixmap pasta(16, 16);
        pasta.fill(Qt::transparent);
        {
            QPainter p(&pasta);
            p.setPen(QColor(0x80, 0x60, 0x10));
            p.setBrush(QColor(0xF0, 0xC8, 0x50));
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
        }
        lista->headerItem()->setText(0, QStringLiteral("Arquivo"));
        lista->headerItem()->setIcon(0, QIcon(pasta));
        lista->headerItem()->setText(1, QStringLiteral("Registros"));
        lista->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // Enough rows for the vertical scroll bar, beside which the
        // header's frame line comes down.
        for (const auto& [nome, n] :
             {std::pair{"CadastrosAuxiliares.xml", "1.204"}, std::pair{"EmpenhoseRP.xml", "386"},
              std::pair{"LancamentosContabeis.xml", "9.870"},
              std::pair{"BalancetesContabeis.xml", "2.311"}}) {
            auto* item =
                new QTreeWidgetItem(lista, {QString::fromLatin1(nome), QString::fromLatin1(n)});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        lista->header()->setStretchLastSection(false);
        lista->header()->resizeSection(0, 220);
        lista->header()->resizeSection(1, 100);
        lista->setFixedHeight(70);
        layout->addWidget(lista);

        auto* botoes = new QHBoxLayout;
        auto* rapido = new QToolButton;
        rapido->setText(QStringLiteral("Filtrar"));
        rapido->setAutoRaise(true);
        botoes->addWidget(rapido);
        botoes->addStretch();
        auto* ok = new QPushButton(QStringLiteral("&Gravar"));
        ok->setDefault(true);
        botoes->addWidget(ok);
        botoes->addWidget(new QPushButton(QStringLiteral("&Cancelar")));
        layout->addLayout(botoes);
        auto* status = new QStatusBar;
        status->showMessage(QStringLiteral("Pronto"));
        layout->addWidget(status);

        TEvFocusColor corDoFoco;
        corDoFoco.setColor(TEvFocusColor::clMoneyGreen());
        corDoFoco.setChangeFont(false);
        janela.resize(420, 600);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        cpf->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(cpf->palette().color(QPalette::Base), TEvFocusColor::clMoneyGreen());

        TFrmDateEdCal& cal = TFrmDateEdCal::Instancia();
        cal.DefineDataAtiva(data->DateValue());
        const QPixmap imagemJanela = janela.grab();
        const QPixmap imagemCalendario = cal.grab();
        EXPECT_EQ(imagemCalendario.size(), QSize(179, 131));

        QImage quadro(imagemJanela.width() + imagemCalendario.width() + 30,
                      qMax(imagemJanela.height(), imagemCalendario.height()) + 20,
                      QImage::Format_RGB32);
        quadro.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&quadro);
        p.drawPixmap(10, 10, imagemJanela);
        p.drawPixmap(imagemJanela.width() + 20, 10, imagemCalendario);
        p.end();
        const QString destino = qEnvironmentVariable("VELTA_CAPTURA_CONTROLES");
        if (!destino.isEmpty()) {
            EXPECT_TRUE(quadro.save(destino));
        }
    }
    QApplication::setStyle(QStyleFactory::create(estiloAntes));
}

} // namespace
} // namespace velta
