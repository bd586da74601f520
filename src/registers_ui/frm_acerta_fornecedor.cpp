/*
 * Lays out a dialog that filters suppliers, edits their REF column in a grid and offers a change
 * for all of them at once. The widgets hold no logic of their own: the constructor hands the
 * module its input controls through DM.Tela, and each button calls one of the module's methods.
 * Showing the dialog runs DM._Show and then puts the pick list on the REF column.
 */
#include "registers_ui/frm_acerta_fornecedor.h"

#include "platform/widgets/form_base.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

// Both filters are added with stretch 1, so they share the row's spare width equally and the
// filter button keeps its own size.
QLineEdit* filtro(QWidget* pai, QHBoxLayout* linha, const QString& titulo, const char* nome)
{
    auto* grupo = new QGroupBox(titulo, pai);
    auto* dentro = new QHBoxLayout(grupo);
    auto* edit = new QLineEdit(grupo);
    edit->setObjectName(QLatin1String(nome));
    DefineTag(*edit, 1);
    dentro->addWidget(edit);
    linha->addWidget(grupo, 1);
    return edit;
}

} // namespace

// ComModulo is the first base, so it is built before TForm and destroyed after it: DM exists when
// the grid is made over DM.cdsFOR.
TfrmAcertaFornecedor::TfrmAcertaFornecedor(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent)
{
    setObjectName(QStringLiteral("frmAcertaFornecedor"));
    setWindowTitle(QStringLiteral("Acerta de Forncedores para o  SAGRES"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new PainelTitulo(
        QStringLiteral("Relação de Fornecedores e suas Referências de Envio para o SAGRES"), this));
    auto* filtros = new QHBoxLayout;
    edNome = filtro(this, filtros, QStringLiteral(" Nome do Fornecedor "), "edNome");
    edCPF = filtro(this, filtros, QStringLiteral(" CPF/CNPJ (só os números) "), "edCPF");
    btnFiltrar = CriaBotao(QStringLiteral("Filtrar"), "btnFiltrar", this);
    filtros->addWidget(btnFiltrar);
    layout->addLayout(filtros);

    DBGrid1 = CriaGradeEditavel(DM.cdsFOR, this, QStringLiteral("DBGrid1"), QStringLiteral("REF"));
    layout->addWidget(DBGrid1, 1);

    cboAno = new ComboItens(this);
    cboAno->setObjectName(QStringLiteral("cboAno"));
    cboAno->setEditable(true);
    layout->addWidget(PainelAlterarTodas(this, cboAno, btnAlterarTodas,
                                         QStringLiteral("Altere a Coluna Data de Acordo com a "
                                                        "Refêrencia que\nDeseja que o Fornecedor "
                                                        "seja Exportada para o SAGRES.")));
    btnSalvar = CriaBotao(QStringLiteral("&Salvar"), "btnSalvar", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    btnCancelar = CriaBotao(QStringLiteral("&Cancelar"), "btnCancelar", this);
    layout->addLayout(RodapeBotoes({btnSalvar, btnCancelar, btnVoltar}));

    // The values go in by position, and edCPF comes before edNome, the reverse of their order on
    // the screen.
    DM.Tela = {cboAno, edCPF, edNome};
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { DM._Filtrar(); });
    connect(edNome, &QLineEdit::returnPressed, this, [this] { DM._Filtrar(); });
    connect(edCPF, &QLineEdit::returnPressed, this, [this] { DM._Filtrar(); });
    connect(btnAlterarTodas, &QPushButton::clicked, this, [this] { DM._Alterar(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { DM._Gravar(); });
    // Cancelar tells the module before it closes the dialog; Voltar closes with the same result
    // but does not call _Cancelar.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        DM._Cancelar();
        reject();
    });
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

void TfrmAcertaFornecedor::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
    // The delegate keeps its own copy of the references, so the list is set again at each show;
    // the delegate of the previous show is deleted by defineColuna.
    DefineListaDeEscolha(*DBGrid1, QStringLiteral("REF"), DM.Referencias());
}

} // namespace velta
