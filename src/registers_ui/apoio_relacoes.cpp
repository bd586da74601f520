#include "registers_ui/apoio_relacoes.h"

#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace velta {

namespace {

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
        m_cores.paint(pintor, opcao, indice);
    }

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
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

void defineEditor(TDBGrid& grade, const QString& campo, const QStringList& itens,
                  const QString& mascara)
{
    auto* modelo = qobject_cast<DataSetTableModel*>(grade.model());
    auto* cores = qobject_cast<QStyledItemDelegate*>(grade.itemDelegate());
    if (!modelo || !cores || !modelo->dataSet())
        return;
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const int f = modelo->fieldIndex(coluna);
        if (f >= 0 && modelo->dataSet()->field(f).fieldName() == campo) {
            QAbstractItemDelegate* antigo = grade.itemDelegateForColumn(coluna);
            grade.setItemDelegateForColumn(coluna,
                                           new EditorDaColuna(*cores, itens, mascara, &grade));
            delete antigo;
        }
    }
}

// The key hooks of AoTeclar and AoSoltarTecla.
class Teclas : public QObject
{
public:
    Teclas(QObject* pai, int tecla, bool soltar, std::function<void()> acao)
        : QObject(pai), m_tecla(tecla), m_soltar(soltar), m_acao(std::move(acao))
    {
    }

    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        const auto tipo = m_soltar ? QEvent::KeyRelease : QEvent::KeyPress;
        if (evento->type() == tipo &&
            (m_soltar || static_cast<QKeyEvent*>(evento)->key() == m_tecla)) {
            m_acao();
            return !m_soltar;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    int m_tecla;
    bool m_soltar;
    std::function<void()> m_acao;
};

} // namespace

void AoTeclar(QWidget& alvo, int tecla, std::function<void()> acao)
{
    alvo.installEventFilter(new Teclas(&alvo, tecla, false, std::move(acao)));
}

void AoSoltarTecla(QWidget& alvo, std::function<void()> acao)
{
    alvo.installEventFilter(new Teclas(&alvo, 0, true, std::move(acao)));
}

void DefineListaDeEscolha(TDBGrid& grade, const QString& campo, const QStringList& itens)
{
    defineEditor(grade, campo, itens, QString());
}

void DefineMascara(TDBGrid& grade, const QString& campo, const QString& mascara)
{
    defineEditor(grade, campo, {}, mascara);
}

CoresComFalta::CoresComFalta(const CoresGrade& cores, std::function<bool(const QModelIndex&)> falta,
                             QObject* pai)
    : CoresDaGrade(cores, pai), m_falta(std::move(falta))
{
}

void CoresComFalta::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const
{
    CoresDaGrade::initStyleOption(opcao, indice);
    if (!m_falta || !m_falta(indice))
        return;
    const bool marcada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    if (marcada) {
        opcao->palette.setColor(QPalette::Text, Qt::red);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::red);
    } else {
        opcao->backgroundBrush = corBgr(kCorCodigoAusente);
    }
}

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

QHBoxLayout* RodapeBotoes(std::initializer_list<QPushButton*> botoes)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (QPushButton* botao : botoes)
        linha->addWidget(botao);
    return linha;
}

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
