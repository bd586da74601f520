/*
 * Drives a code search whose table, field and filter are set by the opener through references into
 * m_dados, so writing them on the form configures the search directly. Each showing prepares
 * m_dados, takes a title from the table and sets the valid-only filter; Pesquisar() then runs the
 * typed criteria. Whether a row may be confirmed is decided by m_dados.PodeConfirmar(), and
 * atualizaConfirmar() carries that answer to the confirm button after searches, clicks and filter
 * changes. done() resets the title and the description, because the same form can be shown again
 * for another table.
 */
#include "statements_ui/frm_pesquisa.h"

#include "platform/dataset/field.h"
#include "statements_ui/grade_consulta.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace velta {

// A QPointer turns null by itself when the form is destroyed, so code using it after that finds
// null and not a dangling pointer.
QPointer<Tfrmpesquisa> frmpesquisa;

namespace {
// Doubles as the mark for "no title chosen": showEvent() replaces only this text or an empty one,
// and done() puts it back.
const QString kTituloPadrao = QStringLiteral("   PESQUISA...");
}

Tfrmpesquisa::Tfrmpesquisa(Tdm& dm, QWidget* parent)
    : TForm(parent), query1(m_dados.query1), TABELA(m_dados.TABELA), CAMPO(m_dados.CAMPO),
      MostraCampos(m_dados.MostraCampos), Filtro(m_dados.Filtro), m_dados(dm)
{
    setObjectName(QStringLiteral("frmpesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa..."));
    auto* layout = new QVBoxLayout(this);
    PnTitulo = new QLabel(kTituloPadrao, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    layout->addWidget(PnTitulo);
    auto* linha = new QHBoxLayout;
    editCodigo = new QLineEdit(this);
    editCodigo->setObjectName(QStringLiteral("editCodigo"));
    editNome = new QLineEdit(this);
    editNome->setObjectName(QStringLiteral("editNome"));
    const QString dica = QStringLiteral(
        "Descrição (digite ; antes de uma palavra para procurá-la em qualquer parte do texto)");
    editNome->setToolTip(dica);
    editNome->setPlaceholderText(dica);
    linha->addWidget(new QLabel(QStringLiteral("Código"), this));
    linha->addWidget(editCodigo);
    linha->addWidget(editNome, 1);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);
    CkValidos = new QCheckBox(QStringLiteral("Somente Válidos"), this);
    CkValidos->setObjectName(QStringLiteral("CkValidos"));
    CkValidos->hide();
    layout->addWidget(CkValidos);
    Grade =
        CriaGradeConsulta(query1, {}, this, QStringLiteral("Grade"), {}, [this](ClientDataSet& q) {
            // findField is used because the searched table may have no VALIDO column, in which
            // case the row keeps its normal text colour.
            const Field* v = q.findField(QStringLiteral("VALIDO"));
            return m_dados.CampoVirtualConfigurado() && v && v->asString() == u"0" ? QColor(Qt::red)
                                                                                   : QColor();
        });
    Grade->installEventFilter(this);
    layout->addWidget(Grade, 1);
    // The validity column stays out of sight after every reopening.
    connect(Grade->model(), &QAbstractItemModel::modelReset, this, &Tfrmpesquisa::escondeValido);
    // The callback uses BtnOk, which is created just below, so nothing may trigger it before the
    // constructor gets there.
    m_dados.ConfirmacaoMudou = [this] { atualizaConfirmar(); };
    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    layout->addLayout(botoes);

    connect(btnPesquisar, &QPushButton::clicked, this, &Tfrmpesquisa::Pesquisar);
    // editingFinished also fires when the field loses the focus, which happens while the form is
    // being hidden; the visibility test keeps closing from starting a search.
    connect(editCodigo, &QLineEdit::editingFinished, this, [this] {
        if (isVisible())
            Pesquisar();
    });
    connect(editNome, &QLineEdit::returnPressed, this, &Tfrmpesquisa::Pesquisar);
    // toggled also fires for setChecked, so the changes Pesquisar() makes to the box reach the
    // filter through here.
    connect(CkValidos, &QCheckBox::toggled, this, [this](bool ligado) {
        m_dados.SomenteValidos(ligado);
        atualizaConfirmar();
    });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::clicked, this, &Tfrmpesquisa::atualizaConfirmar);
    // With no validity column set up, a double click always goes to the button; otherwise the row
    // must be acceptable first.
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_dados.CampoVirtualConfigurado() || m_dados.PodeConfirmar())
            BtnOk->click();
    });
    resize(640, 440);
}

void Tfrmpesquisa::atualizaConfirmar()
{
    BtnOk->setEnabled(m_dados.PodeConfirmar());
}

void Tfrmpesquisa::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    m_dados.Mostra();
    // A title the opener wrote before showing is left alone.
    if (PnTitulo->text().isEmpty() || PnTitulo->text() == kTituloPadrao) {
        const QString titulo = m_dados.TituloDaTabela();
        if (!titulo.isEmpty())
            PnTitulo->setText(titulo);
    }
    CkValidos->setVisible(m_dados.MostraSomenteValidos());
    CkValidos->setChecked(CkValidos->isVisible());
    // setChecked emits toggled only when the state changes. A box that was already in the right
    // state would leave m_dados without the setting, so it is passed on explicitly.
    m_dados.SomenteValidos(CkValidos->isChecked());
    escondeValido();
    atualizaConfirmar();
}

void Tfrmpesquisa::escondeValido()
{
    // The field's index serves as the grid column number, so the grid's columns must follow the
    // order of the query's fields. A closed query or a missing column is simply skipped.
    const Field* v = query1.active() ? query1.findField(QStringLiteral("VALIDO")) : nullptr;
    if (v)
        Grade->setColumnHidden(v->index(), true);
}

void Tfrmpesquisa::Pesquisar()
{
    const bool validos = CkValidos->isChecked();
    // Unticking the box lifts the valid-only filter through toggled, so the search runs without
    // it. The box is ticked again afterwards if it was ticked before or is on view, which applies
    // the filter to the new result.
    if (m_dados.CampoVirtualConfigurado())
        CkValidos->setChecked(false);
    m_dados.Pesquisa(editCodigo->text(), editNome->text());
    // Hidden again after each search because the result is reopened; the table name is compared
    // without regard to case.
    if (TABELA.compare(QLatin1String("tabunidade"), Qt::CaseInsensitive) == 0)
        Grade->setColumnHidden(0, true);
    if (m_dados.CampoVirtualConfigurado())
        CkValidos->setChecked(validos || CkValidos->isVisible());
    atualizaConfirmar();
    Grade->setFocus();
}

// Both accept() and reject() end here, so the clean-up happens however the form is closed. An
// opener that wants its own title must set it before each showing.
void Tfrmpesquisa::done(int resultado)
{
    TForm::done(resultado);
    m_dados.Fecha();
    editNome->clear();
    PnTitulo->setText(kTituloPadrao);
}

bool Tfrmpesquisa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (m_dados.PodeConfirmar())
                BtnOk->click();
            // Enter is swallowed even when the row cannot be confirmed, so it does not go on to a
            // default button of the dialog.
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

} // namespace velta
