/*
 * Builds a register form with two pages: fields bound to DM->cdsAGENTE on the first and a
 * searchable grid over DM->cdsLista on the second. The buttons inherited from TFormBase are
 * relabelled and connected to the module, and each handler pairs a module call with HabilitaEdicao
 * or DesabilitaEdicao where the screen changes between editing and browsing. The module reaches
 * the controls through DM->Tela. The global FrmAgPolitico points to the form built last, until
 * that form is destroyed.
 */
#include "registers_ui/frm_ag_politico.h"

#include "platform/widgets/edicao.h"
#include "registers_ui/apoio_cadastro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

QPointer<TFrmAgPolitico> FrmAgPolitico;

TFrmAgPolitico::TFrmAgPolitico(Tdm& dm, QWidget* parent)
    : TFormBase(parent), DM(std::make_unique<TDMAgPolitico>(dm))
{
    setObjectName(QStringLiteral("FrmAgPolitico"));
    // Closing the form deletes it, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cadastro de Agente Político"));
    PnTitulo->setText(QStringLiteral("  Cadastro de Agente Político"));
    FrmAgPolitico = this;

    auto* layout = new QVBoxLayout(PnConteudo);
    PagMan = new QTabWidget(PnConteudo);
    PagMan->setObjectName(QStringLiteral("PagMan"));
    layout->addWidget(PagMan);

    auto* cadastro = new QWidget(PagMan);
    auto* form = new QFormLayout(cadastro);
    // Binds an editor to a field of cdsAGENTE and adds its row to the form. A caller can pass a
    // ready editor, as for the CPF; nome is then unused, because the object name is set only on an
    // editor made here.
    const auto edit = [&](const char* nome, const char* campo, const char* rotulo,
                          QLineEdit* e = nullptr) {
        if (!e) {
            e = new TDBEdit(cadastro);
            e->setObjectName(QLatin1String(nome));
        }
        new LigacaoCampo(*e, DM->cdsAGENTE, QLatin1String(campo));
        form->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    EdCodigo = edit("EdCodigo", "CODIGO", "Código:");
    EdNome = edit("EdNome", "NOME", "Nome:");
    ComboTipo = new TRzDBComboBox(cadastro);
    ComboTipo->setObjectName(QStringLiteral("ComboTipo"));
    ComboTipo->addItems(TiposAgente());
    // TIPO counts from 1 and the combo from 0: "1" selects index 0 and "3" index 2. A missing or
    // null field selects nothing, and so does text that is no number, since toInt gives 0 and the
    // index becomes -1.
    new LigacaoCampo(*ComboTipo, DM->cdsAGENTE, QStringLiteral("TIPO"), [this](const Field* f) {
        ComboTipo->setCurrentIndex(f && !f->isNull() ? f->asString().trimmed().toInt() - 1 : -1);
    });
    form->addRow(QStringLiteral("Tipo:"), ComboTipo);
    EdCpf = edit("EdCpf", "CPF", "CPF:", CriaEditorCpf(cadastro, QStringLiteral("EdCpf"), [this] {
                     DM->ValidaCpfAoSair();
                 }));
    edit("EdMunicipio", "MUNICIPIO", "Município:");
    edit("EdRg", "RG", "RG:");
    edit("EdOrgao", "ORGAO", "Órgão Emissor:");
    edit("EdUf", "UF", "UF:");
    edit("EdEmail", "EMAIL", "E-mail:");
    EdDtCad =
        CriaEditorData(cadastro, QStringLiteral("EdDtCad"), DM->cdsAGENTE, QStringLiteral("DATA"));
    form->addRow(QStringLiteral("Data de Cadastro:"), EdDtCad);
    // The label breaks lines at a line feed, so the carriage returns in the text are replaced.
    auto* nota = new QLabel(
        QStringLiteral("Atenção! A Data de Cadastro será Usada para que o sistema Exporte as "
                       "Informações do \rCadastro do Agente Político portanto se quiser que os "
                       "Cadastros sejam exportados em \rjaneiro de 2014, preencha esse campo com "
                       "uma Data dentro da mesma Referência \rex.: 01/01/2014.")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')),
        cadastro);
    form->addRow(nota);
    PagMan->addTab(cadastro, QStringLiteral(" Cadastro "));

    auto* lista = new QWidget(PagMan);
    auto* vl = new QVBoxLayout(lista);
    auto* busca = new QHBoxLayout;
    auto* rdOpcao = CriaGrupoOpcoes(
        QStringLiteral("Pesquisar por:"),
        {QStringLiteral("&Código"), QStringLiteral("&Descrição"), QStringLiteral("C.&P.F.")}, 1,
        lista, QStringLiteral("rdOpcao"));
    DefineTag(*rdOpcao, 99);
    busca->addWidget(rdOpcao);
    edPesquisar = new QLineEdit(lista);
    edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
    // Tag 1: the browse switch leaves the search edit usable.
    DefineTag(*edPesquisar, 1);
    busca->addWidget(edPesquisar, 1);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), lista);
    pesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    DefineTag(*pesquisar, 99);
    busca->addWidget(pesquisar);
    vl->addLayout(busca);
    Grade = CriaGrade(DM->cdsLista, kCoresCadastro, lista, QStringLiteral("DBGrid1"),
                      [this] { DM->CarregaAtual(); });
    vl->addWidget(Grade, 1);
    PnMsg = new QLabel(QStringLiteral(".: 0 Registros encontrados."), lista);
    PnMsg->setObjectName(QStringLiteral("PnMsg"));
    vl->addWidget(PnMsg);
    PagMan->addTab(lista, QStringLiteral(" Visualizar "));

    BtnIncluir->setText(QStringLiteral("&Inserir"));
    BtnImprimir->setText(QStringLiteral("Imprimir"));
    BtnLocalizar->hide();
    BtnOk->setText(QStringLiteral("&Ok"));
    BtnCancel->setText(QStringLiteral("&Cancelar"));
    DefineTag(*BtnOk, 66);
    DefineTag(*BtnCancel, 66);
    pnlBtnSair->show();

    // These go in by position, so the order must follow the members of Tela. rdOpcao has no member
    // in the form and is reached only from here.
    DM->Tela = {PnMsg,     PagMan,  EdDtCad,     EdNome,   EdCpf,
                ComboTipo, rdOpcao, edPesquisar, EdCodigo, BtnOk};

    // The way back from the combo to the field: index 0 is written as "1". activated fires on the
    // user's choice and not on setCurrentIndex, so loading a record does not write to it. Outside
    // Edit and Insert the choice is not stored.
    connect(ComboTipo, &QComboBox::activated, this, [this](int i) {
        auto& ds = DM->cdsAGENTE;
        if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert)
            ds.fieldByName(QStringLiteral("TIPO")).setAsString(QString::number(i + 1));
    });
    connect(EdCpf, &QLineEdit::editingFinished, this, [this] { DM->ValidaCpfAoSair(); });
    connect(BtnIncluir, &QPushButton::clicked, this, [this] {
        HabilitaEdicao(*this);
        DM->_Inserir();
    });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] {
        // With no record there is nothing to change, and returning before HabilitaEdicao keeps the
        // screen in browsing.
        if (DM->cdsAGENTE.isEmpty())
            return;
        HabilitaEdicao(*this);
        DM->_Alterar();
    });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // Only a successful save ends the editing and turns to page 1, the list, which was added
        // second. When _Gravar returns false, the page and the editing state stay as they are.
        if (DM->_Gravar()) {
            DesabilitaEdicao(*this);
            PagMan->setCurrentIndex(1);
        }
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        // The module acts first and the controls go back to browsing afterwards, whatever
        // _Cancelar did; Excluir follows the same order.
        DM->_Cancelar();
        DesabilitaEdicao(*this);
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] {
        DM->_Excluir();
        DesabilitaEdicao(*this);
    });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { DM->_Imprimir(); });
    connect(pesquisar, &QPushButton::clicked, this, [this] { DM->_Pesquisar(); });
    connect(edPesquisar, &QLineEdit::returnPressed, this, [this] { DM->_Pesquisar(); });
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] { DM->_GridDbClick(); });
    NavegacaoPorTeclas(*this);
    resize(720, 560);
}

TFrmAgPolitico::~TFrmAgPolitico()
{
    // A newer form may have taken over the global pointer, and the comparison keeps an older one
    // from clearing it.
    if (FrmAgPolitico == this)
        FrmAgPolitico = nullptr;
}

void TFrmAgPolitico::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    DM->_Show();
    // Comes after _Show, so each showing ends with the screen in browsing.
    DesabilitaEdicao(*this);
}

} // namespace velta
