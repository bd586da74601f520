/*
 * Builds and fills the layout grid shared by the manager and the print chooser, keeping row i
 * equal to linhas[i] so that a row number serves as an index into the list.
 */
#include "data_ui/grade_layouts.h"

#include <QHeaderView>
#include <QTableWidget>

namespace velta {

QTableWidget* CriaGradeLayouts(const QStringList& colunas, QWidget* pai)
{
    auto* grade = new QTableWidget(0, int(colunas.size()), pai);
    grade->setObjectName(QStringLiteral("grdRelatorios"));
    grade->setHorizontalHeaderLabels(colunas);
    grade->setColumnWidth(0, 420);
    grade->setColumnWidth(1, 140);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    return grade;
}

void PreencheGradeLayouts(QTableWidget& grade, const std::vector<LinhaLayout>& linhas)
{
    // Also drops surplus rows when a refill is shorter; setItem below replaces and deletes the old
    // items of the rows that stay.
    grade.setRowCount(int(linhas.size()));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int linha = int(i);
        grade.setItem(linha, 0, new QTableWidgetItem(linhas[i].nome.trimmed()));
        grade.setItem(linha, 1,
                      new QTableWidgetItem(
                          linhas[i].modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        // The chooser's grid has two columns and the manager's three, so only the latter shows the
        // flag.
        if (grade.columnCount() > 2)
            grade.setItem(linha, 2, new QTableWidgetItem(linhas[i].padrao));
    }
}

} // namespace velta
