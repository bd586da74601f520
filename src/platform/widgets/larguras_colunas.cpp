#include "platform/widgets/larguras_colunas.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <vector>

namespace velta {

namespace {

// The widths of a grid's columns: each as its title and values ask, the
// last taking the room left; when the room is short, the columns narrower
// than an even share keep their width and the others share the rest, none
// below its title.
class Larguras : public QObject
{
public:
    Larguras(QTableView& grade, int elastica)
        : QObject(&grade), m_grade(grade), m_elastica(elastica)
    {
        setObjectName(nome());
        grade.viewport()->installEventFilter(this);
        // The rows read again: measured once the burst is over (a walk that
        // posts every record reads the grid again at every post).
        connect(grade.model(), &QAbstractItemModel::modelReset, this, [this] { pedeMedida(); });
        connect(grade.model(), &QAbstractItemModel::layoutChanged, this, [this] { pedeMedida(); });
        connect(grade.model(), &QAbstractItemModel::rowsInserted, this, [this] { pedeMedida(); });
        connect(grade.model(), &QAbstractItemModel::rowsRemoved, this, [this] { pedeMedida(); });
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
        } else if (m_elastica >= 0 && m_elastica < n && !m_grade.isColumnHidden(m_elastica)) {
            largura[static_cast<std::size_t>(m_elastica)] += sobra;
        } else {
            // the last column the user sees, wherever the model holds it
            const QHeaderView* titulos = m_grade.horizontalHeader();
            for (int v = titulos->count() - 1; v >= 0; --v) {
                const int c = titulos->logicalIndex(v);
                if (c >= 0 && c < n && !m_grade.isColumnHidden(c)) {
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
    QTableView& m_grade;
    int m_elastica;
    std::vector<int> m_pedida;
    std::vector<int> m_minima;
    bool m_medidaPedida = false;
};

} // namespace

void LargurasPeloConteudo(QTableView& grade, int elastica)
{
    if (!grade.findChild<QObject*>(Larguras::nome(), Qt::FindDirectChildrenOnly))
        new Larguras(grade, elastica);
}

void SemLargurasPeloConteudo(QTableView& grade)
{
    delete grade.findChild<QObject*>(Larguras::nome(), Qt::FindDirectChildrenOnly);
}

void LarguraPeloConteudo(QComboBox& lista)
{
    lista.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int itens = lista.view()->sizeHintForColumn(0) + 2 * lista.view()->frameWidth();
    lista.view()->setMinimumWidth(itens);
    lista.setMinimumWidth(std::max(lista.sizeHint().width(), itens));
}

} // namespace velta
