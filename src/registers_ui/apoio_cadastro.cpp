#include "registers_ui/apoio_cadastro.h"

#include "controls_ui/associacao_check.h"
#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/larguras_colunas.h"
#include "platform/widgets/ordena_coluna.h"

#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

namespace velta {

namespace {

QColor corBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

class Navegacao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* controle = qobject_cast<QWidget*>(objeto);
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (!controle)
            return false;
        // As Tab and Shift+Tab would: the next or previous control that
        // takes the focus.
        const bool adiante =
            tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down;
        if (adiante || tecla == Qt::Key_Up) {
            QKeyEvent tab(QEvent::KeyPress, adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                          adiante ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(controle, &tab);
            return true;
        }
        return false;
    }
};

} // namespace

void DefineColunas(TDBGrid& grade, std::vector<ColunaGrade> colunas)
{
    if (auto* modelo = qobject_cast<DataSetTableModel*>(grade.model()))
        modelo->setColumns(std::move(colunas));
}

void NavegacaoPorTeclas(QWidget& form)
{
    auto* filtro = new Navegacao(&form);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
        if (entrada && Tag(*w) != 1 && Tag(*w) != 99)
            w->installEventFilter(filtro);
    }
}

bool TemRegistroAtual(const ClientDataSet& dataSet)
{
    return dataSet.active() && (dataSet.state() == DataSetState::Insert ||
                                dataSet.state() == DataSetState::Edit || !dataSet.isEmpty());
}

LigacaoCampo::LigacaoCampo(QObject& controle, ClientDataSet& dataSet, const QString& campo,
                           std::function<void(const Field*)> mostra)
    : QObject(&controle), m_mostra(std::move(mostra))
{
    m_link.onDataChange = [this] {
        if (m_gravando)
            return;
        m_mostrando = true;
        const auto fim = qScopeGuard([this] { m_mostrando = false; });
        m_mostra(m_link.field());
    };
    m_link.setFieldName(campo);
    m_link.setDataSet(&dataSet);
}

LigacaoCampo::LigacaoCampo(QLineEdit& edit, ClientDataSet& dataSet, const QString& campo)
    : LigacaoCampo(edit, dataSet, campo, [&edit](const Field* f) {
          const QString texto = Texto(f);
          if (edit.text() != texto)
              edit.setText(texto);
      })
{
    connect(&edit, &QLineEdit::textEdited, this,
            [this, &edit](const QString& texto) { grava(edit, texto); });
}

LigacaoCampo::LigacaoCampo(QLabel& rotulo, ClientDataSet& dataSet, const QString& campo)
    : LigacaoCampo(rotulo, dataSet, campo, [&rotulo](const Field* f) { rotulo.setText(Texto(f)); })
{
}

QString LigacaoCampo::Texto(const Field* f)
{
    if (!f || f->isNull())
        return QString();
    if (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime)
        return f->asDate().toString(QStringLiteral("dd/MM/yyyy"));
    return f->asString().trimmed();
}

void LigacaoCampo::grava(QLineEdit& edit, const QString& texto)
{
    Field* f = m_link.field();
    if (m_mostrando || !f || !m_link.editing())
        return;
    m_gravando = true;
    const auto fim = qScopeGuard([this] { m_gravando = false; });
    if (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime) {
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        f->setValue(d.isValid() ? Value(d) : Value());
        return;
    }
    const QString t = edit.inputMask().isEmpty() ? texto : edit.text();
    if (t.trimmed().isEmpty()) {
        f->clear();
        return;
    }
    if (f->dataType() == FieldType::Integer || f->dataType() == FieldType::SmallInt) {
        bool numero = false;
        const int n = t.trimmed().toInt(&numero);
        f->setValue(numero ? Value(n) : Value());
        return;
    }
    f->setAsString(t);
}

TEvDBDateEdit* CriaEditorData(QWidget* pai, const QString& nome, ClientDataSet& dataSet,
                              const QString& campo)
{
    auto* e = new TEvDBDateEdit(pai);
    e->setObjectName(nome);
    e->setShowButton(true);
    e->setDataSource(&dataSet);
    e->setDataField(campo);
    e->setMaximumWidth(110);
    return e;
}

QLineEdit* CriaEditorCpf(QWidget* pai, const QString& nome, std::function<void()> aoRecusar)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("000.000.000-00;_"));
    e->setMaximumWidth(140);
    auto* check = AssociacaoCheck::CPF(e);
    check->setAssociate(e);
    check->OnError = [aoRecusar = std::move(aoRecusar)](QLineEdit&) {
        if (aoRecusar)
            aoRecusar();
    };
    return e;
}

TRadioGroup* CriaGrupoOpcoes(const QString& titulo, const QStringList& opcoes, int padrao,
                             QWidget* pai, const QString& nome)
{
    auto* grupo = new TRadioGroup(titulo, pai);
    grupo->setObjectName(nome);
    auto* linha = new QHBoxLayout(grupo);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(opcoes.at(i), grupo);
        r->setObjectName(nome + QString::number(i));
        linha->addWidget(r);
        QObject::connect(r, &QRadioButton::toggled, grupo, [grupo, i](bool marcado) {
            if (marcado)
                grupo->setProperty("itemIndex", i);
        });
        if (i == padrao)
            r->setChecked(true);
    }
    grupo->setProperty("itemIndex", padrao);
    return grupo;
}

CoresDaGrade::CoresDaGrade(const CoresGrade& cores, QObject* pai)
    : QStyledItemDelegate(pai), m_cores(cores)
{
}

void CoresDaGrade::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    // A CHAR value's trailing blanks take no room in its column.
    while (opcao->text.endsWith(QLatin1Char(' ')))
        opcao->text.chop(1);
    const bool marcada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor fundo =
        corBgr(marcada ? m_cores.selecionada : CorDoRegistro(m_cores, indice.row() + 1));
    opcao->backgroundBrush = fundo;
    opcao->palette.setColor(QPalette::Highlight, fundo);
    opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
    opcao->palette.setColor(QPalette::Text, Qt::black);
}

TDBGrid* CriaGrade(ClientDataSet& dataSet, const CoresGrade& cores, QWidget* pai,
                   const QString& nome, std::function<void()> aoMover)
{
    auto* grade = new TDBGrid(pai);
    grade->setObjectName(nome);
    DefineTag(*grade, 99);
    auto* modelo = new DataSetTableModel(dataSet, grade);
    grade->setModel(modelo);
    grade->setItemDelegate(new CoresDaGrade(cores, grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->setWordWrap(false);
    LargurasPeloConteudo(*grade);
    QObject::connect(grade, &QAbstractItemView::clicked, grade,
                     [&dataSet, aoMover](const QModelIndex& i) {
                         if (!dataSet.active() || i.row() >= dataSet.recordCount())
                             return;
                         dataSet.setRecNo(i.row() + 1);
                         if (aoMover)
                             aoMover();
                     });
    // A title click sorts by a data field that is neither a blob nor a
    // memo, and only when there is something to sort.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                     [modelo, &dataSet](int coluna) {
                         const int f = modelo->fieldIndex(coluna);
                         if (!dataSet.active() || dataSet.isEmpty() || f < 0)
                             return;
                         const FieldDef& d = dataSet.field(f).def();
                         if (d.kind != FieldKind::Data || d.isBlob())
                             return;
                         OrdenaPelaColuna(modelo, coluna);
                     });
    return grade;
}

} // namespace velta
