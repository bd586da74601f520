#pragma once

#include "platform/dataset/client_dataset.h"
#include "platform/widgets/controles.h"
#include "registers/tela_cadastro.h"
#include "registers_ui/apoio_cadastro.h"

#include <functional>
#include <initializer_list>
#include <QComboBox>

class QHBoxLayout;
class QPushButton;

namespace velta {

// A combo whose items a data module fills through ComandoTela
// ("COMBO"/"ADD" calls adicionaItem).
class ComboItens : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

public slots:
    void adicionaItem(const QString& texto) { addItem(texto); }
};

// The colour of a court code or date that is missing: a cell for which
// falta answers true gets it unless it is selected; on the selected row its
// text turns red.
inline constexpr int kCorCodigoAusente = 8421631;

// The grid rule of the registers with that mark on some cells.
class CoresComFalta : public CoresDaGrade
{
public:
    CoresComFalta(const CoresGrade& cores, std::function<bool(const QModelIndex&)> falta,
                  QObject* pai);
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

private:
    std::function<bool(const QModelIndex&)> m_falta;
};

// The pick list of a grid column: the editor is an editable combo with the
// items; what is typed or chosen goes into the field. Set on the grid's
// column over the delegate CriaGradeEditavel made, whose colours it keeps.
void DefineListaDeEscolha(TDBGrid& grade, const QString& campo, const QStringList& itens);

// The edit mask of a grid column's editor (QLineEdit input mask), over the
// delegate CriaGradeEditavel made, whose colours it keeps.
void DefineMascara(TDBGrid& grade, const QString& campo, const QString& mascara);

// The cells of a grid column drawn as a check box, centred over the colours
// of the delegate CriaGradeEditavel or CriaGrade made, checked where the
// field holds marcado; they take no typing.
void DefineMarcaDeVerificacao(TDBGrid& grade, const QString& campo, const QString& marcado);

// A grid over a dataset (CriaGrade) whose cells can be typed into, with
// the missing mark on the cells of the field for which falta answers true
// on the record's values.
TDBGrid* CriaGradeEditavel(ClientDataSet& dataSet, QWidget* pai, const QString& nome,
                           const QString& campoMarcado,
                           std::function<bool(const Value&)> falta = {});

// Runs acao when that key is pressed in the widget (the key goes no
// further).
void AoTeclar(QWidget& alvo, int tecla, std::function<void()> acao);
// Runs acao after every key released in the widget.
void AoSoltarTecla(QWidget& alvo, std::function<void()> acao);
// Runs acao when the widget is clicked with the left button.
void AoClicar(QWidget& alvo, std::function<void()> acao);

// A button with its object name.
QPushButton* CriaBotao(const QString& texto, const char* nome, QWidget* pai);
// The buttons at the foot of a screen, on its right.
QHBoxLayout* RodapeBotoes(std::initializer_list<QPushButton*> botoes);
// The panel of "Alterar Todas": "Selecione a Referência que Deseja
// Importar no SAGRES", the control of the value, the button and the note.
QWidget* PainelAlterarTodas(QWidget* pai, QWidget* valor, QPushButton*& botao, const QString& nota);

} // namespace velta
