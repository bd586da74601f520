#pragma once

#include "platform/dataset/table_model.h"
#include "platform/widgets/controles.h"

#include <functional>
#include <QColor>
#include <QString>
#include <utility>
#include <vector>

namespace velta {

// A colour as the suite writes it: $BBGGRR.
QColor CorDaSuite(int bgr);

// The lookups' colours: odd and even rows and the selected row.
struct CoresConsulta
{
    QColor impar = CorDaSuite(0xE6EFEF);
    QColor par = CorDaSuite(0xEFF7F7);
    QColor selecionada = CorDaSuite(0x9CDEF7);
    QColor textoSelecionado = Qt::black;
    // When set, the background of a row (current in the dataset while it
    // is asked) in place of the alternating ones.
    std::function<QColor(ClientDataSet&)> fundo;
};

// The columns a grid shows: field and title, in order; empty: every field.
using ColunasGrade = std::vector<std::pair<QString, QString>>;

// What a title click does: given, it is told the column's field; without
// it, the click sorts by the column ascending, then descending in turn.
using OrdenacaoGrade = std::function<void(const QString& campo)>;

// Display formats of some columns: field and number format ("#,0.00").
using FormatosGrade = std::vector<std::pair<QString, QString>>;

// A read-only grid over a dataset with the lookups' colours and the given
// columns, in the given order, each as wide as its title and values ask
// and all in sight (LargurasPeloConteudo); a click moves the dataset to the
// row, a title click sorts by the column. cor, when given, may replace a row's text colour (the row
// is current in the dataset while it is asked).
TDBGrid* CriaGradeConsulta(ClientDataSet& dados, const ColunasGrade& colunas, QWidget* pai,
                           const QString& nome, CoresConsulta cores = {},
                           std::function<QColor(ClientDataSet&)> cor = {},
                           OrdenacaoGrade ordena = {}, FormatosGrade formatos = {});

// The print-log viewer over the prints of the given screen (its component
// name), modally.
void MostraLogImpressao(class Tdm& dm, QWidget& tela);

// The grid's row of the dataset's current record selected, after a search.
void SelecionaAtual(TDBGrid& grade, ClientDataSet& dados);

} // namespace velta
