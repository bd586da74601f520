#pragma once

class QComboBox;
class QTableView;

namespace velta {

// The columns of a grid take the width their titles and values ask for (of
// the first thousand rows or so), again whenever the rows are read again;
// the column elastica (the last one when none is given) takes the room
// left, and when the window is too narrow for all the widest give way
// first, none below its title, so that every column stays in sight. Text
// does not wrap.
void LargurasPeloConteudo(QTableView& grade, int elastica = -1);
// For a grid that sizes its columns by a rule of its own: those widths no
// longer apply.
void SemLargurasPeloConteudo(QTableView& grade);

// A drop-down as wide as its longest item, shown in the box and in its
// list, which the flat look draws as a menu with room for a mark before
// each item.
void LarguraPeloConteudo(QComboBox& lista);

} // namespace velta
