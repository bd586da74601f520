#pragma once

#include "data/dm_relatorios.h"

#include <QStringList>
#include <vector>

class QTableWidget;
class QWidget;

namespace velta {

// The read-only list of stored layouts the chooser and the manager show:
// whole rows selected, the name 420 pixels wide and the time 140.
QTableWidget* CriaGradeLayouts(const QStringList& colunas, QWidget* pai);
// One line per layout: the name, the time as "DD/MM/YYYY HH:MM" and, in a
// third column when the list has one, the default flag.
void PreencheGradeLayouts(QTableWidget& grade, const std::vector<LinhaLayout>& linhas);

} // namespace velta
