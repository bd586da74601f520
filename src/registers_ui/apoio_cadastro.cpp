#include "registers_ui/apoio_cadastro.h"

#include "controls_ui/associacao_check.h"
#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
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

// The widths of a grid's columns: each as its title and values ask, the
// last taking the room left; when the room is short, the columns narrower
// than an even share keep their width and the others share the rest, none
// below its title.
class LargurasPeloConteudo : public QObject
{
public:
    explicit LargurasPeloConteudo(TDBGrid& grade) : QObject(&grade), m_grade(grade)
    {
        setObjectName(nome());
        grade.viewport()->installEventFilter(this);
        // The rows read again: measured once the burst is over (a walk that
        // posts every record reads the grid again at every post).
        connect(grade.model(), &QAbstractItemModel::modelReset, this, [this] { pedeMedida(); });
        connect(grade.model(), &QAbstractItemModel::layoutChanged, this, [this] { pedeMedida(); });
        // A value typed or set in a cell widens its column when it needs
        // more room; a column never narrows under the user's hands.
        connect(grade.model(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& de, const QModelIndex& ate) { alarga(de, ate); });
        mede();
    }

    static QString nome() { return QStringLiteral("LargurasPeloConteudo"); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
            distribui();
        return QObject::eventFilter(objeto, evento);
    }

private:
    void pedeMedida()
    {
        if (m_medidaPedida)
            return;
        m_medidaPedida = true;
        QTimer::singleShot(0, this, [this] { mede(); });
    }

    void mede()
    {
        m_medidaPedida = false;
        QHeaderView* titulos = m_grade.horizontalHeader();
        const int n = m_grade.model()->columnCount();
        m_pedida.assign(static_cast<std::size_t>(n), 0);
        m_minima.assign(static_cast<std::size_t>(n), 0);
        auto& vista = static_cast<QAbstractItemView&>(m_grade);
        for (int c = 0; c < n; ++c) {
            const int titulo = titulos->sectionSizeHint(c);
            m_minima[static_cast<std::size_t>(c)] = titulo;
            m_pedida[static_cast<std::size_t>(c)] =
                std::max(titulo, vista.sizeHintForColumn(c) + kFolga);
        }
        distribui();
    }

    void alarga(const QModelIndex& de, const QModelIndex& ate)
    {
        if (m_medidaPedida)
            return;
        bool mudou = false;
        const int ultimaLinha = std::min(ate.row(), de.row() + kLinhasMedidas);
        for (int c = std::max(0, de.column());
             c <= ate.column() && c < static_cast<int>(m_pedida.size()); ++c) {
            int& pedida = m_pedida[static_cast<std::size_t>(c)];
            for (int linha = std::max(0, de.row()); linha <= ultimaLinha; ++linha) {
                const QModelIndex celula = m_grade.model()->index(linha, c);
                const int largura = m_grade.sizeHintForIndex(celula).width() + kFolga;
                if (largura > pedida) {
                    pedida = largura;
                    mudou = true;
                }
            }
        }
        if (mudou)
            distribui();
    }

    void distribui()
    {
        const int n = static_cast<int>(m_pedida.size());
        std::vector<int> abertas;
        for (int c = 0; c < n; ++c)
            if (!m_grade.isColumnHidden(c))
                abertas.push_back(c);
        if (abertas.empty())
            return;
        std::vector<int> largura(m_pedida);
        int sobra = m_grade.viewport()->width();
        for (bool mudou = true; mudou && !abertas.empty();) {
            mudou = false;
            const int parte = sobra / static_cast<int>(abertas.size());
            for (auto it = abertas.begin(); it != abertas.end();) {
                if (m_pedida[static_cast<std::size_t>(*it)] <= parte) {
                    sobra -= m_pedida[static_cast<std::size_t>(*it)];
                    it = abertas.erase(it);
                    mudou = true;
                } else {
                    ++it;
                }
            }
        }
        if (!abertas.empty()) {
            const int parte = sobra / static_cast<int>(abertas.size());
            for (int c : abertas)
                largura[static_cast<std::size_t>(c)] =
                    std::max(m_minima[static_cast<std::size_t>(c)], parte);
        } else {
            for (int c = n - 1; c >= 0; --c) {
                if (!m_grade.isColumnHidden(c)) {
                    largura[static_cast<std::size_t>(c)] += sobra;
                    break;
                }
            }
        }
        for (int c = 0; c < n; ++c)
            m_grade.setColumnWidth(c, largura[static_cast<std::size_t>(c)]);
    }

    // Room beside a cell's text, so that it never touches the next column.
    static constexpr int kFolga = 8;
    // The rows of a change that are measured, as Qt measures a column.
    static constexpr int kLinhasMedidas = 1000;
    TDBGrid& m_grade;
    std::vector<int> m_pedida;
    std::vector<int> m_minima;
    bool m_medidaPedida = false;
};

} // namespace

void DefineColunas(TDBGrid& grade, std::vector<ColunaGrade> colunas)
{
    if (auto* modelo = qobject_cast<DataSetTableModel*>(grade.model()))
        modelo->setColumns(std::move(colunas));
}

void SemLargurasPeloConteudo(TDBGrid& grade)
{
    delete grade.findChild<QObject*>(LargurasPeloConteudo::nome(), Qt::FindDirectChildrenOnly);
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
    new LargurasPeloConteudo(*grade);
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
