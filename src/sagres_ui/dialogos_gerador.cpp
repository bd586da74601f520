#include "sagres_ui/dialogos_gerador.h"

#include "platform/db/consulta.h"
#include "sagres/dm_gera_arquivo_xml.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velta {

QString DialogosPadrao::escolhePasta(QWidget* pai, const QString& atual)
{
    const QString pasta =
        QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione o Diretório"),
                                          QFileInfo(atual).isDir() ? atual : QDir::homePath());
    if (pasta.isEmpty())
        return {};
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

std::optional<EmpresaEncontrada> DialogosPadrao::escolheEmpresa(QWidget* pai,
                                                                db::Connection& conexao)
{
    QDialog dialogo(pai);
    dialogo.setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    dialogo.resize(560, 420);
    auto* layout = new QVBoxLayout(&dialogo);
    auto* grade = new QTableWidget(&dialogo);
    grade->setColumnCount(3);
    grade->setHorizontalHeaderLabels(
        {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("SAGRES")});
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* todas = new QCheckBox(QStringLiteral("Mostrar Todas Entidades"), &dialogo);
    auto* botoes = new QDialogButtonBox(&dialogo);
    botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Voltar"), QDialogButtonBox::RejectRole);
    layout->addWidget(grade);
    layout->addWidget(todas);
    layout->addWidget(botoes);

    const auto carrega = [&] {
        const QString sql =
            todas->isChecked()
                ? QStringLiteral("select EMPRESA, NOME, CODAUDESP from TABEMPRESA order by EMPRESA")
                : QStringLiteral("select EMPRESA, NOME, CODAUDESP from TABEMPRESA where tipo in "
                                 "(1,2) order by EMPRESA");
        const ResultadoConsulta linhas = ConsultaCompleta(conexao, sql, {});
        grade->setRowCount(static_cast<int>(linhas.linhas.size()));
        for (std::size_t i = 0; i < linhas.linhas.size(); ++i)
            for (int c = 0; c < 3; ++c)
                grade->setItem(static_cast<int>(i), c,
                               new QTableWidgetItem(linhas.valor(i, c).toString().trimmed()));
        if (!linhas.vazio())
            grade->selectRow(0);
    };
    carrega();
    QObject::connect(todas, &QCheckBox::toggled, &dialogo, carrega);
    QObject::connect(grade, &QTableWidget::cellDoubleClicked, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    if (dialogo.exec() != QDialog::Accepted || grade->currentRow() < 0)
        return std::nullopt;
    const int linha = grade->currentRow();
    return EmpresaEncontrada{grade->item(linha, 0)->text(), grade->item(linha, 1)->text(),
                             grade->item(linha, 2)->text()};
}

} // namespace velta
