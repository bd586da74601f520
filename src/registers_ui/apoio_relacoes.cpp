/*
 * Gives a register grid columns with their own editors, check marks and a mark on missing values,
 * and holds the event hooks and small parts that screens share. The grid's own delegate, a
 * CoresDaGrade, settles the colours; the column delegates keep a reference to it and draw through
 * it, so it must be set before a Define function is called and must outlive them. Those functions
 * go through defineColuna, which finds columns by field name and changes nothing on a grid without
 * such a delegate. Column delegates and event hooks are children of the grid or widget they serve.
 */
#include "registers_ui/apoio_relacoes.h"

#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace velta {

namespace {

// The lowest byte is red and the third is blue: kCorCodigoAusente, 8421631, is 0x8080FF, which
// gives red 255, green 128 and blue 128, a light red.
QColor corBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// An editor of its own over the colours of the grid: a pick list (itens)
// or a masked edit (mascara).
class EditorDaColuna : public QStyledItemDelegate
{
public:
    EditorDaColuna(QStyledItemDelegate& cores, QStringList itens, QString mascara, QObject* pai)
        : QStyledItemDelegate(pai), m_cores(cores), m_itens(std::move(itens)),
          m_mascara(std::move(mascara))
    {
    }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override
    {
        // paint is virtual, so a CoresComFalta behind m_cores still applies its initStyleOption,
        // and the missing mark stays on a column that has its own editor.
        m_cores.paint(pintor, opcao, indice);
    }

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        // A mask wins over a list: m_itens is read only when the mask is empty.
        if (!m_mascara.isEmpty()) {
            auto* edit = new QLineEdit(pai);
            edit->setInputMask(m_mascara);
            return edit;
        }
        auto* combo = new QComboBox(pai);
        combo->setEditable(true);
        combo->addItems(m_itens);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        // On an editable combo setCurrentText sets the edit text itself, so a stored value that is
        // not among the items is still shown.
        const QString texto = indice.data(Qt::EditRole).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(texto);
        else
            static_cast<QComboBox*>(editor)->setCurrentText(texto);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo,
                      const QModelIndex& indice) const override
    {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        modelo->setData(indice,
                        edit ? edit->text() : static_cast<QComboBox*>(editor)->currentText(),
                        Qt::EditRole);
    }

private:
    QStyledItemDelegate& m_cores;
    QStringList m_itens;
    QString m_mascara;
};

// A check box in place of the text: checked where the cell holds marcado.
class MarcaDaColuna : public QStyledItemDelegate
{
public:
    MarcaDaColuna(CoresDaGrade& cores, QString marcado, QObject* pai)
        : QStyledItemDelegate(pai), m_cores(cores), m_marcado(std::move(marcado))
    {
    }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override
    {
        QStyleOptionViewItem fundo = opcao;
        // The text must be compared before it is cleared; once it is empty, the item control draws
        // just the cell's background and selection under the box. The cell's text is trimmed and
        // m_marcado is not, so a cell " S " matches "S".
        m_cores.initStyleOption(&fundo, indice);
        const bool marcada = fundo.text.trimmed() == m_marcado;
        fundo.text.clear();
        QStyle* estilo = opcao.widget ? opcao.widget->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, pintor, opcao.widget);
        QStyleOptionButton caixa;
        caixa.state = QStyle::State_Enabled | (marcada ? QStyle::State_On : QStyle::State_Off);
        caixa.rect =
            QStyle::alignedRect(opcao.direction, Qt::AlignCenter, tamanho(estilo), opcao.rect);
        estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, pintor, opcao.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        // The width leaves the text out, as paint does: a 13 by 13 indicator with text 20 high
        // asks for 21 by 20.
        const QSize texto = QStyledItemDelegate::sizeHint(opcao, indice);
        const QSize caixa = tamanho(opcao.widget ? opcao.widget->style() : QApplication::style());
        return {caixa.width() + 8, std::max(texto.height(), caixa.height())};
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // With no editor to show, the view cannot start typing in the cell, whatever the grid's
        // edit triggers are.
        return nullptr;
    }

private:
    static QSize tamanho(const QStyle* estilo)
    {
        return {estilo->pixelMetric(QStyle::PM_IndicatorWidth),
                estilo->pixelMetric(QStyle::PM_IndicatorHeight)};
    }

    CoresDaGrade& m_cores;
    QString m_marcado;
};

// Puts the delegate criar makes over the grid's colours on the columns of
// that field.
void defineColuna(TDBGrid& grade, const QString& campo,
                  const std::function<QAbstractItemDelegate*(CoresDaGrade&)>& criar)
{
    auto* modelo = qobject_cast<DataSetTableModel*>(grade.model());
    auto* cores = dynamic_cast<CoresDaGrade*>(grade.itemDelegate());
    if (!modelo || !cores || !modelo->dataSet())
        return;
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const int f = modelo->fieldIndex(coluna);
        if (f >= 0 && modelo->dataSet()->field(f).fieldName() == campo) {
            // The view does not own its column delegates, so the replaced one is deleted here,
            // after the new one is in place. A screen can therefore set the same column again at
            // each show; deleting null does nothing on the first call.
            QAbstractItemDelegate* antigo = grade.itemDelegateForColumn(coluna);
            grade.setItemDelegateForColumn(coluna, criar(*cores));
            delete antigo;
        }
    }
}

void defineEditor(TDBGrid& grade, const QString& campo, const QStringList& itens,
                  const QString& mascara)
{
    defineColuna(grade, campo, [&](CoresDaGrade& cores) {
        return new EditorDaColuna(cores, itens, mascara, &grade);
    });
}

// The hooks of AoTeclar, AoSoltarTecla and AoClicar: acao runs on the
// events that e answers true for, and the event goes further when segue.
class Gancho : public QObject
{
public:
    Gancho(QObject* pai, std::function<bool(QEvent&)> e, bool segue, std::function<void()> acao)
        : QObject(pai), m_e(std::move(e)), m_segue(segue), m_acao(std::move(acao))
    {
    }

    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // A filter sees the event before the widget does, so acao runs ahead of the widget's own
        // handling. The hook is a child of the widget and reads m_segue after acao returns, so
        // acao must not destroy the widget.
        if (m_e(*evento)) {
            m_acao();
            return !m_segue;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<bool(QEvent&)> m_e;
    bool m_segue;
    std::function<void()> m_acao;
};

} // namespace

// Only the key code is compared, so the key also matches with Shift or Ctrl held, and auto-repeat
// runs acao again. Of two hooks on one key, the one installed last runs first and stops the event
// there.
void AoTeclar(QWidget& alvo, int tecla, std::function<void()> acao)
{
    const auto e = [tecla](QEvent& evento) {
        return evento.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(evento).key() == tecla;
    };
    alvo.installEventFilter(new Gancho(&alvo, e, false, std::move(acao)));
}

void AoSoltarTecla(QWidget& alvo, std::function<void()> acao)
{
    const auto e = [](QEvent& evento) { return evento.type() == QEvent::KeyRelease; };
    alvo.installEventFilter(new Gancho(&alvo, e, true, std::move(acao)));
}

// The release is what counts, and it is consumed: a push button with this hook would not emit
// clicked for it.
void AoClicar(QWidget& alvo, std::function<void()> acao)
{
    const auto e = [](QEvent& evento) {
        return evento.type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent&>(evento).button() == Qt::LeftButton;
    };
    alvo.installEventFilter(new Gancho(&alvo, e, false, std::move(acao)));
}

void DefineListaDeEscolha(TDBGrid& grade, const QString& campo, const QStringList& itens)
{
    defineEditor(grade, campo, itens, QString());
}

void DefineMascara(TDBGrid& grade, const QString& campo, const QString& mascara)
{
    defineEditor(grade, campo, {}, mascara);
}

void DefineMarcaDeVerificacao(TDBGrid& grade, const QString& campo, const QString& marcado)
{
    defineColuna(grade, campo,
                 [&](CoresDaGrade& cores) { return new MarcaDaColuna(cores, marcado, &grade); });
}

CoresComFalta::CoresComFalta(const CoresGrade& cores, std::function<bool(const QModelIndex&)> falta,
                             QObject* pai)
    : CoresDaGrade(cores, pai), m_falta(std::move(falta))
{
}

void CoresComFalta::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const
{
    // The base colours go in first, so that the mark is laid over them and not overwritten.
    CoresDaGrade::initStyleOption(opcao, indice);
    if (!m_falta || !m_falta(indice))
        return;
    // Focus counts like selection. The style may draw the text with either palette role, so both
    // turn red.
    const bool marcada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    if (marcada) {
        opcao->palette.setColor(QPalette::Text, Qt::red);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::red);
    } else {
        opcao->backgroundBrush = corBgr(kCorCodigoAusente);
    }
}

// The delegate captures dataSet by reference, so the dataset must outlive the grid's painting.
// Without falta, null values and text that is blank after trimming are marked.
TDBGrid* CriaGradeEditavel(ClientDataSet& dataSet, QWidget* pai, const QString& nome,
                           const QString& campoMarcado, std::function<bool(const Value&)> falta)
{
    TDBGrid* grade = CriaGrade(dataSet, kCoresCadastro, pai, nome);
    auto* modelo = qobject_cast<DataSetTableModel*>(grade->model());
    if (modelo)
        modelo->setEditable(true);
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    if (!falta)
        falta = [](const Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    grade->setItemDelegate(new CoresComFalta(
        kCoresCadastro,
        [modelo, &dataSet, campoMarcado, falta](const QModelIndex& i) {
            // Painting can happen while the dataset is closed or has fewer rows than the view
            // expects, so both are checked before the value is read.
            if (!modelo || !dataSet.active() || i.row() >= dataSet.recordCount())
                return false;
            const int f = modelo->fieldIndex(i.column());
            if (f < 0 || dataSet.field(f).fieldName() != campoMarcado)
                return false;
            return falta(dataSet.valueAt(i.row(), f));
        },
        grade));
    return grade;
}

QPushButton* CriaBotao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    return botao;
}

// The leading stretch pushes the buttons right, in the order given. The layout has no parent until
// the caller adds it to another.
QHBoxLayout* RodapeBotoes(std::initializer_list<QPushButton*> botoes)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (QPushButton* botao : botoes)
        linha->addWidget(botao);
    return linha;
}

// valor moves into the panel whatever its parent was. botao is an output, overwritten with the new
// button, so the caller can connect it only after this call.
QWidget* PainelAlterarTodas(QWidget* pai, QWidget* valor, QPushButton*& botao, const QString& nota)
{
    auto* painel = new QGroupBox(pai);
    auto* linha = new QHBoxLayout(painel);
    linha->addWidget(
        new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), painel));
    valor->setParent(painel);
    linha->addWidget(valor);
    botao = CriaBotao(QStringLiteral("Alterar Todas"), "btnAlterarTodas", painel);
    linha->addWidget(new QLabel(nota, painel), 1);
    linha->addWidget(botao);
    return painel;
}

} // namespace velta
