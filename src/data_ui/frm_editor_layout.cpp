#include "data_ui/frm_editor_layout.h"

#include "data/relatorio.h"
#include "platform/report/engine.h"
#include "platform/report/report_error.h"
#include "platform/report_ui/preview.h"
#include "platform/widgets/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velta {

namespace {

constexpr int kPapelBanda = Qt::UserRole;
constexpr int kPapelElemento = Qt::UserRole + 1;

QString descricao(const report::Element& e)
{
    using report::ElementKind;
    switch (e.kind) {
    case ElementKind::Label:
        return QStringLiteral("Texto: ") + e.text;
    case ElementKind::Field:
        return QStringLiteral("Campo: ") + e.field;
    case ElementKind::Calc:
        return QStringLiteral("Cálculo: ") + e.expression;
    case ElementKind::Variable:
        return QStringLiteral("Variável: ") + e.text;
    case ElementKind::Total:
        return QStringLiteral("Total: ") + (e.total.name.isEmpty() ? e.total.field : e.total.name);
    case ElementKind::Memo:
        return QStringLiteral("Memo: ") + (e.field.isEmpty() ? e.text : e.field);
    case ElementKind::Line:
        return QStringLiteral("Linha");
    case ElementKind::Shape:
        return QStringLiteral("Forma");
    case ElementKind::Image:
        return QStringLiteral("Imagem");
    case ElementKind::SubReport:
        break;
    }
    return QStringLiteral("Sub-relatório: ") + e.source;
}

bool temTexto(report::ElementKind k)
{
    using report::ElementKind;
    return k == ElementKind::Label || k == ElementKind::Memo || k == ElementKind::Variable;
}

bool temCampo(report::ElementKind k)
{
    using report::ElementKind;
    return k == ElementKind::Field || k == ElementKind::Memo || k == ElementKind::Image;
}

bool textual(report::ElementKind k)
{
    using report::ElementKind;
    return k != ElementKind::Line && k != ElementKind::Shape && k != ElementKind::Image &&
           k != ElementKind::SubReport;
}

QDoubleSpinBox* medida(QWidget* pai, double maximo = 500)
{
    auto* caixa = new QDoubleSpinBox(pai);
    caixa->setRange(0, maximo);
    caixa->setDecimals(1);
    caixa->setSingleStep(0.5);
    caixa->setSuffix(QStringLiteral(" mm"));
    return caixa;
}

} // namespace

TFEditorLayout::TFEditorLayout(TRelatorio& relatorio, QWidget* parent)
    : TForm(parent), m_relatorio(relatorio)
{
    setObjectName(QStringLiteral("FEditorLayout"));
    setWindowTitle(QStringLiteral("Editor de Layout - ") + relatorio.Name());
    setModal(true);

    auto* principal = new QHBoxLayout(this);
    auto* divisao = new QSplitter(Qt::Horizontal, this);
    principal->addWidget(divisao);

    auto* esquerda = new QWidget(divisao);
    auto* colunaEsquerda = new QVBoxLayout(esquerda);
    arvore = new QTreeWidget(esquerda);
    arvore->setObjectName(QStringLiteral("arvore"));
    arvore->setHeaderLabel(QStringLiteral("Bandas e elementos"));
    colunaEsquerda->addWidget(arvore, 1);

    auto* propriedades = new QFormLayout;
    edtNome = new QLineEdit(esquerda);
    edtX = medida(esquerda);
    edtY = medida(esquerda);
    edtLargura = medida(esquerda);
    edtAltura = medida(esquerda);
    edtTexto = new QLineEdit(esquerda);
    cboCampo = new QComboBox(esquerda);
    cboCampo->setEditable(true);
    edtMascara = new QLineEdit(esquerda);
    cboFonte = new QComboBox(esquerda);
    cboFonte->setEditable(true);
    cboFonte->addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                        QStringLiteral("Courier New")});
    edtTamanho = new QDoubleSpinBox(esquerda);
    edtTamanho->setRange(4, 72);
    edtTamanho->setDecimals(1);
    chkNegrito = new QCheckBox(QStringLiteral("Negrito"), esquerda);
    chkItalico = new QCheckBox(QStringLiteral("Itálico"), esquerda);
    chkSublinhado = new QCheckBox(QStringLiteral("Sublinhado"), esquerda);
    cboAlinhamento = new QComboBox(esquerda);
    cboAlinhamento->addItems(
        {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")});
    chkVisivel = new QCheckBox(QStringLiteral("Visível"), esquerda);
    edtAlturaBanda = medida(esquerda, 300);
    propriedades->addRow(QStringLiteral("Nome:"), edtNome);
    propriedades->addRow(QStringLiteral("Esquerda:"), edtX);
    propriedades->addRow(QStringLiteral("Topo:"), edtY);
    propriedades->addRow(QStringLiteral("Largura:"), edtLargura);
    propriedades->addRow(QStringLiteral("Altura:"), edtAltura);
    propriedades->addRow(QStringLiteral("Texto:"), edtTexto);
    propriedades->addRow(QStringLiteral("Campo:"), cboCampo);
    propriedades->addRow(QStringLiteral("Máscara:"), edtMascara);
    propriedades->addRow(QStringLiteral("Fonte:"), cboFonte);
    propriedades->addRow(QStringLiteral("Tamanho:"), edtTamanho);
    auto* estilos = new QHBoxLayout;
    estilos->addWidget(chkNegrito);
    estilos->addWidget(chkItalico);
    estilos->addWidget(chkSublinhado);
    propriedades->addRow(QStringLiteral("Estilo:"), estilos);
    propriedades->addRow(QStringLiteral("Alinhamento:"), cboAlinhamento);
    propriedades->addRow(QString(), chkVisivel);
    propriedades->addRow(QStringLiteral("Altura da banda:"), edtAlturaBanda);
    colunaEsquerda->addLayout(propriedades);

    auto* botoes = new QHBoxLayout;
    BtnNovoTexto = new TRzBitBtn(QStringLiteral("Novo Texto"), esquerda);
    BtnNovoCampo = new TRzBitBtn(QStringLiteral("Novo Campo"), esquerda);
    BtnExcluirElemento = new TRzBitBtn(QStringLiteral("Excluir Elemento"), esquerda);
    BtnFechar = new TRzBitBtn(QStringLiteral("Fechar"), esquerda);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (TRzBitBtn* b : {BtnNovoTexto, BtnNovoCampo, BtnExcluirElemento, BtnFechar})
        botoes->addWidget(b);
    colunaEsquerda->addLayout(botoes);

    auto* direita = new QWidget(divisao);
    auto* colunaDireita = new QVBoxLayout(direita);
    visualizacao = new report::ReportPreview(direita);
    visualizacao->setContinuous(true);
    colunaDireita->addWidget(visualizacao, 1);
    lblSituacao = new QLabel(direita);
    lblSituacao->setWordWrap(true);
    colunaDireita->addWidget(lblSituacao);
    divisao->setStretchFactor(1, 1);

    if (const report::DataSource* fonte = m_relatorio.relatorio().dataSource())
        cboCampo->addItems(fonte->fieldNames());

    connect(arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_banda = item ? item->data(0, kPapelBanda).toInt() : -1;
        m_elemento = item ? item->data(0, kPapelElemento).toInt() : -1;
        mostraPropriedades();
    });
    const auto aplica = [this] { aplicaPropriedades(); };
    for (QDoubleSpinBox* caixa : {edtX, edtY, edtLargura, edtAltura, edtTamanho, edtAlturaBanda})
        connect(caixa, &QDoubleSpinBox::valueChanged, this, aplica);
    for (QLineEdit* edit : {edtNome, edtTexto, edtMascara})
        connect(edit, &QLineEdit::textEdited, this, aplica);
    for (QComboBox* combo : {cboCampo, cboFonte})
        connect(combo, &QComboBox::currentTextChanged, this, aplica);
    connect(cboAlinhamento, &QComboBox::currentIndexChanged, this, aplica);
    for (QCheckBox* caixa : {chkNegrito, chkItalico, chkSublinhado, chkVisivel})
        connect(caixa, &QCheckBox::toggled, this, aplica);
    connect(BtnNovoTexto, &QPushButton::clicked, this, [this] { novoElemento(false); });
    connect(BtnNovoCampo, &QPushButton::clicked, this, [this] { novoElemento(true); });
    connect(BtnExcluirElemento, &QPushButton::clicked, this, [this] { excluiElemento(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);

    montaArvore();
    mostraPropriedades();
    redesenha();
    resize(1200, 800);
}

TFEditorLayout::~TFEditorLayout() = default;

void TFEditorLayout::montaArvore()
{
    report::Report& r = m_relatorio.relatorio();
    m_bandas.clear();
    m_bandas.push_back({QStringLiteral("Cabeçalho da página"), &r.pageHeader()});
    m_bandas.push_back({QStringLiteral("Título"), &r.title()});
    m_bandas.push_back({QStringLiteral("Cabeçalho das colunas"), &r.columnHeader()});
    for (report::Group& g : r.groups)
        m_bandas.push_back({QStringLiteral("Cabeçalho do grupo ") + g.name, &g.header});
    m_bandas.push_back({QStringLiteral("Detalhe"), &r.detail()});
    for (auto it = r.groups.rbegin(); it != r.groups.rend(); ++it)
        m_bandas.push_back({QStringLiteral("Rodapé do grupo ") + it->name, &it->footer});
    m_bandas.push_back({QStringLiteral("Resumo"), &r.summary()});
    m_bandas.push_back({QStringLiteral("Rodapé da página"), &r.pageFooter()});

    const int banda = m_banda;
    const int elemento = m_elemento;
    const QSignalBlocker bloqueio(arvore);
    arvore->clear();
    for (std::size_t b = 0; b < m_bandas.size(); ++b) {
        auto* item = new QTreeWidgetItem(arvore, {m_bandas[b].nome});
        item->setData(0, kPapelBanda, int(b));
        item->setData(0, kPapelElemento, -1);
        int i = 0;
        for (const report::Element& e : m_bandas[b].banda->elements) {
            auto* filho = new QTreeWidgetItem(item, {descricao(e)});
            filho->setData(0, kPapelBanda, int(b));
            filho->setData(0, kPapelElemento, i++);
        }
    }
    arvore->expandAll();
    m_banda = -1;
    m_elemento = -1;
    if (banda >= 0)
        seleciona(banda, elemento);
}

void TFEditorLayout::seleciona(int banda, int elemento)
{
    QTreeWidgetItem* item = arvore->topLevelItem(banda);
    if (item && elemento >= 0)
        item = item->child(elemento);
    arvore->setCurrentItem(item);
    m_banda = item ? banda : -1;
    m_elemento = item ? elemento : -1;
    mostraPropriedades();
}

report::Band* TFEditorLayout::bandaAtual() const
{
    return m_banda >= 0 && m_banda < int(m_bandas.size()) ? m_bandas[std::size_t(m_banda)].banda
                                                          : nullptr;
}

report::Element* TFEditorLayout::elementoAtual() const
{
    report::Band* banda = bandaAtual();
    if (!banda || m_elemento < 0 || m_elemento >= int(banda->elements.size()))
        return nullptr;
    return &banda->elements[std::size_t(m_elemento)];
}

void TFEditorLayout::mostraPropriedades()
{
    m_mostrando = true;
    report::Band* banda = bandaAtual();
    report::Element* e = elementoAtual();
    const bool comElemento = e != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{edtNome, edtX, edtY, edtLargura, edtAltura,
                                                      chkVisivel, BtnExcluirElemento})
        w->setEnabled(comElemento);
    edtAlturaBanda->setEnabled(banda != nullptr);
    BtnNovoTexto->setEnabled(banda != nullptr);
    BtnNovoCampo->setEnabled(banda != nullptr);
    edtAlturaBanda->setValue(banda ? banda->height : 0);
    edtTexto->setEnabled(comElemento && temTexto(e->kind));
    cboCampo->setEnabled(comElemento && temCampo(e->kind));
    const bool comFonte = comElemento && textual(e->kind);
    for (QWidget* w : std::initializer_list<QWidget*>{edtMascara, cboFonte, edtTamanho, chkNegrito,
                                                      chkItalico, chkSublinhado, cboAlinhamento})
        w->setEnabled(comFonte);
    if (e) {
        edtNome->setText(e->name);
        edtX->setValue(e->rect.x());
        edtY->setValue(e->rect.y());
        edtLargura->setValue(e->rect.width());
        edtAltura->setValue(e->rect.height());
        edtTexto->setText(e->text);
        cboCampo->setCurrentText(e->field);
        edtMascara->setText(e->mask);
        cboFonte->setCurrentText(e->font.family);
        edtTamanho->setValue(e->font.size);
        chkNegrito->setChecked(e->font.bold);
        chkItalico->setChecked(e->font.italic);
        chkSublinhado->setChecked(e->font.underline);
        cboAlinhamento->setCurrentIndex(int(e->align));
        chkVisivel->setChecked(e->visible);
    }
    m_mostrando = false;
}

void TFEditorLayout::aplicaPropriedades()
{
    if (m_mostrando)
        return;
    report::Band* banda = bandaAtual();
    if (!banda)
        return;
    banda->height = edtAlturaBanda->value();
    if (report::Element* e = elementoAtual()) {
        e->name = edtNome->text();
        e->rect = QRectF(edtX->value(), edtY->value(), edtLargura->value(), edtAltura->value());
        if (temTexto(e->kind))
            e->text = edtTexto->text();
        if (temCampo(e->kind))
            e->field = cboCampo->currentText();
        if (textual(e->kind)) {
            e->mask = edtMascara->text();
            e->font.family = cboFonte->currentText();
            e->font.size = edtTamanho->value();
            e->font.bold = chkNegrito->isChecked();
            e->font.italic = chkItalico->isChecked();
            e->font.underline = chkSublinhado->isChecked();
            e->align = static_cast<report::HAlign>(cboAlinhamento->currentIndex());
        }
        e->visible = chkVisivel->isChecked();
        if (QTreeWidgetItem* item = arvore->currentItem())
            item->setText(0, descricao(*e));
    }
    redesenha();
}

void TFEditorLayout::novoElemento(bool campo)
{
    report::Band* banda = bandaAtual();
    if (!banda)
        return;
    if (banda->height < 5)
        banda->height = 5;
    const QRectF lugar(0, 0, 40, 5);
    if (campo)
        banda->field(cboCampo->count() > 0 ? cboCampo->itemText(0) : QString(), lugar);
    else
        banda->label(QStringLiteral("Novo texto"), lugar);
    m_elemento = int(banda->elements.size()) - 1;
    montaArvore();
    redesenha();
}

void TFEditorLayout::excluiElemento()
{
    report::Band* banda = bandaAtual();
    if (!banda || !elementoAtual())
        return;
    banda->elements.erase(banda->elements.begin() + m_elemento);
    m_elemento = -1;
    montaArvore();
    redesenha();
}

void TFEditorLayout::redesenha()
{
    try {
        auto documento =
            std::make_shared<const report::Document>(report::render(m_relatorio.relatorio()));
        visualizacao->setDocument(documento);
        lblSituacao->clear();
    } catch (const report::ReportError& e) {
        lblSituacao->setText(QStringLiteral("O layout não pode ser desenhado: ") + e.message());
    }
}

} // namespace velta
