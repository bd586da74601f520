#include "statements_ui/grade_consulta.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "platform/report/format.h"
#include "platform/widgets/larguras_colunas.h"
#include "platform/widgets/ordena_coluna.h"
#include "shell_ui/frm_log_impressao.h"

#include <algorithm>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace velta {

namespace {

class ModeloConsulta : public DataSetTableModel
{
public:
    ModeloConsulta(ClientDataSet& dados, ColunasGrade colunas, CoresConsulta cores,
                   std::function<QColor(ClientDataSet&)> cor, FormatosGrade formatos, QObject* pai)
        : DataSetTableModel(dados, pai), m_dados(dados), m_colunas(std::move(colunas)),
          m_cores(cores), m_cor(std::move(cor)), m_formatos(std::move(formatos))
    {
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            const int f = fieldIndex(secao);
            if (f >= 0 && m_dados.active()) {
                const QString nome = m_dados.field(f).def().name;
                for (const auto& [campo, titulo] : m_colunas)
                    if (campo.compare(nome, Qt::CaseInsensitive) == 0)
                        return titulo;
            }
        }
        return DataSetTableModel::headerData(secao, orientacao, papel);
    }

    QVariant data(const QModelIndex& i, int papel) const override
    {
        const bool selecionada = m_dados.active() && i.row() + 1 == m_dados.recNo();
        if (papel == Qt::BackgroundRole && m_dados.active()) {
            if (selecionada)
                return m_cores.selecionada;
            const QColor f = m_cores.fundo ? naLinha(i.row(), m_cores.fundo) : QColor();
            if (f.isValid())
                return f;
            return i.row() % 2 == 0 ? m_cores.impar : m_cores.par;
        }
        if (papel == Qt::ForegroundRole) {
            if (selecionada)
                return m_cores.textoSelecionado;
            const QColor c = m_cor ? naLinha(i.row(), m_cor) : QColor();
            return c.isValid() ? c : QColor(Qt::black);
        }
        if (papel == Qt::DisplayRole && !m_formatos.empty()) {
            const QString formato = formatoDe(i.column());
            if (!formato.isEmpty()) {
                const QVariant bruto = DataSetTableModel::data(i, Qt::EditRole);
                const int f = fieldIndex(i.column());
                return bruto.isValid() && f >= 0
                           ? QVariant(report::formatValue(m_dados.valueAt(i.row(), f), formato))
                           : bruto;
            }
        }
        return DataSetTableModel::data(i, papel);
    }

    // The display format of a column's field, or the empty text.
    QString formatoDe(int secao) const
    {
        const int f = fieldIndex(secao);
        if (f < 0 || !m_dados.active())
            return QString();
        const QString nome = m_dados.field(f).def().name;
        for (const auto& [campo, formato] : m_formatos)
            if (campo.compare(nome, Qt::CaseInsensitive) == 0)
                return formato;
        return QString();
    }

    // A colour asked of a row, the row being current meanwhile.
    QColor naLinha(int linha, const std::function<QColor(ClientDataSet&)>& pergunta) const
    {
        if (!m_dados.active() || linha >= m_dados.recordCount())
            return QColor();
        const int atual = m_dados.recNo();
        auto& dados = const_cast<ClientDataSet&>(m_dados);
        dados.disableControls();
        dados.setRecNo(linha + 1);
        const QColor c = pergunta(dados);
        dados.setRecNo(atual);
        dados.enableControls();
        return c;
    }

    // The position a column's field has in the list of shown columns, or
    // the end for a field not listed.
    int ordem(int secao) const
    {
        const int f = fieldIndex(secao);
        if (f < 0 || !m_dados.active())
            return static_cast<int>(m_colunas.size());
        const QString nome = m_dados.field(f).def().name;
        for (std::size_t n = 0; n < m_colunas.size(); ++n)
            if (m_colunas[n].first.compare(nome, Qt::CaseInsensitive) == 0)
                return static_cast<int>(n);
        return static_cast<int>(m_colunas.size());
    }

    // Whether a column's field is one of the shown ones.
    bool mostra(int secao) const
    {
        if (m_colunas.empty())
            return true;
        const int f = fieldIndex(secao);
        if (f < 0 || !m_dados.active())
            return false;
        const QString nome = m_dados.field(f).def().name;
        for (const auto& par : m_colunas)
            if (par.first.compare(nome, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

private:
    ClientDataSet& m_dados;
    ColunasGrade m_colunas;
    CoresConsulta m_cores;
    std::function<QColor(ClientDataSet&)> m_cor;
    FormatosGrade m_formatos;
};

} // namespace

QColor CorDaSuite(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TDBGrid* CriaGradeConsulta(ClientDataSet& dados, const ColunasGrade& colunas, QWidget* pai,
                           const QString& nome, CoresConsulta cores,
                           std::function<QColor(ClientDataSet&)> cor, OrdenacaoGrade ordena,
                           FormatosGrade formatos)
{
    auto* grade = new TDBGrid(pai);
    grade->setObjectName(nome);
    DefineTag(*grade, 99);
    auto* modelo =
        new ModeloConsulta(dados, colunas, cores, std::move(cor), std::move(formatos), grade);
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->setWordWrap(false);
    LargurasPeloConteudo(*grade);
    const auto ajustaColunas = [grade, modelo] {
        QHeaderView* titulos = grade->horizontalHeader();
        std::vector<std::pair<int, int>> posicoes;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            grade->setColumnHidden(c, !modelo->mostra(c));
            posicoes.emplace_back(modelo->ordem(c), c);
        }
        std::stable_sort(posicoes.begin(), posicoes.end());
        for (int visual = 0; visual < static_cast<int>(posicoes.size()); ++visual)
            titulos->moveSection(titulos->visualIndex(posicoes[visual].second), visual);
    };
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, ajustaColunas);
    QObject::connect(modelo, &QAbstractItemModel::layoutChanged, grade, ajustaColunas);
    QObject::connect(grade, &QAbstractItemView::clicked, grade, [&dados](const QModelIndex& i) {
        if (dados.active() && i.row() < dados.recordCount())
            dados.setRecNo(i.row() + 1);
    });
    // The keys that move the grid's row move the dataset too, so that Enter
    // confirms the row the user sees.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [&dados](const QModelIndex& atual) {
                         if (atual.isValid() && dados.active() &&
                             dados.state() == DataSetState::Browse && !dados.controlsDisabled() &&
                             atual.row() < dados.recordCount() && dados.recNo() != atual.row() + 1)
                             dados.setRecNo(atual.row() + 1);
                     });
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                     [modelo, &dados, ordena = std::move(ordena)](int coluna) {
                         const int f = modelo->fieldIndex(coluna);
                         if (!dados.active() || dados.isEmpty() || f < 0)
                             return;
                         const FieldDef& d = dados.field(f).def();
                         if (d.kind != FieldKind::Data || d.isBlob())
                             return;
                         if (ordena)
                             ordena(d.name);
                         else
                             OrdenaPelaColuna(modelo, coluna);
                     });
    ajustaColunas();
    return grade;
}

void MostraLogImpressao(Tdm& dm, QWidget& tela)
{
    TfrmLogImp log(dm.Conexao, &tela, [&dm] { dm.AbreConexao(); });
    log._Origem = tela.objectName();
    log.exec();
}

void SelecionaAtual(TDBGrid& grade, ClientDataSet& dados)
{
    if (dados.active() && !dados.isEmpty())
        grade.selectRow(dados.recNo() - 1);
}

} // namespace velta
