#include "statements_ui/frm_balancete_detalha.h"

#include "shell/mensagens.h"
#include "statements_ui/grade_consulta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velta {

namespace {

CoresConsulta coresDetalha()
{
    CoresConsulta c;
    c.impar = CorDaSuite(0xEFF7F7);
    c.par = QColor(Qt::white);
    return c;
}

bool confirma(const QString& texto)
{
    return MensagemComTitulo(QStringLiteral("Atenção"), texto, TipoMensagem::Confirmacao,
                             Botao::Sim | Botao::Nao, Botao::Nao) == Botao::Sim;
}

} // namespace

TFrmBalanceteDetalha::TFrmBalanceteDetalha(Tdm& dm, QWidget* parent) : TForm(parent), m_dados(dm)
{
    setObjectName(QStringLiteral("FrmBalanceteDetalha"));
    setWindowTitle(QStringLiteral("Detalhar Conta no balancete"));
    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    const ColunasGrade colunas{{QStringLiteral("BALCO"), QStringLiteral("Conta")},
                               {QStringLiteral("TITCO"), QStringLiteral("Título")},
                               {QStringLiteral("ESPECIFIC"), QStringLiteral("Detalhamento")}};
    const auto lado = [this, &colunas](int coluna, const QString& titulo, ClientDataSet& dados,
                                       QLineEdit*& conta, QLineEdit*& nome, QComboBox*& tags,
                                       TDBGrid*& g, int n, QGridLayout* destino) {
        auto* caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(titulo, this));
        conta = new QLineEdit(this);
        conta->setObjectName(QStringLiteral("EdConta%1").arg(n));
        nome = new QLineEdit(this);
        nome->setObjectName(QStringLiteral("EdNome%1").arg(n));
        tags = new QComboBox(this);
        tags->setObjectName(QStringLiteral("ComboBox%1").arg(n));
        tags->setEditable(true);
        caixa->addWidget(new QLabel(QStringLiteral("Filtrar conta"), this));
        caixa->addWidget(conta);
        caixa->addWidget(new QLabel(QStringLiteral("Filtrar nome"), this));
        caixa->addWidget(nome);
        caixa->addWidget(new QLabel(QStringLiteral("Filtrar TAGs (Disponíveis)"), this));
        caixa->addWidget(tags);
        g = CriaGradeConsulta(dados, colunas, this, QStringLiteral("Grade%1").arg(n),
                              coresDetalha());
        caixa->addWidget(g, 1);
        destino->addLayout(caixa, 0, coluna);
        connect(conta, &QLineEdit::textEdited, this, &TFrmBalanceteDetalha::filtra);
        connect(nome, &QLineEdit::textEdited, this, [this, nome] {
            nome->setText(nome->text().toUpper());
            filtra();
        });
        connect(tags, &QComboBox::currentTextChanged, this, &TFrmBalanceteDetalha::filtra);
    };
    lado(0, QStringLiteral("CONTAS DISPONÍVEIS"), m_dados.CDSNAODETALHA, EdConta1, EdNome1,
         ComboBox1, Grade1, 1, grade);
    auto* meio = new QVBoxLayout;
    const auto botao = [this, meio](const char* texto, const char* nome) {
        auto* b = new QPushButton(QLatin1String(texto), this);
        b->setObjectName(QLatin1String(nome));
        meio->addWidget(b);
        return b;
    };
    meio->addStretch();
    SpeedButton1 = botao(">>", "SpeedButton1");
    SpeedButton4 = botao(">", "SpeedButton4");
    SpeedButton3 = botao("<", "SpeedButton3");
    SpeedButton2 = botao("<<", "SpeedButton2");
    meio->addStretch();
    grade->addLayout(meio, 0, 1);
    lado(2, QStringLiteral("CONTAS QUE MOSTRARÃO DETALHAMENTO  NO BALANCETE"), m_dados.cdsdetalha,
         EdConta2, EdNome2, ComboBox2, Grade2, 2, grade);
    layout->addLayout(grade, 1);
    auto* pe = new QHBoxLayout;
    pe->addWidget(
        new QLabel(
            QStringLiteral(
                "Contas localizadas do lado direito serão detalhadas na impressão do balancete!"),
            this),
        1);
    btncancel = new QPushButton(QStringLiteral("Fecha&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    pe->addWidget(btncancel);
    layout->addLayout(pe);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { m_dados.Adiciona(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { m_dados.Retira(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        if (confirma(QStringLiteral("Adicionar todas as contas para detalhamento?")))
            m_dados.AdicionaTodas();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        if (confirma(QStringLiteral("Deseja retirar detalhamento de todas as contas?")))
            m_dados.RetiraTodas();
    });
    resize(900, 520);
}

TFrmBalanceteDetalha::~TFrmBalanceteDetalha() = default;

void TFrmBalanceteDetalha::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    const QStringList especificos = m_dados.Mostra();
    for (QComboBox* c : {ComboBox1, ComboBox2}) {
        const QSignalBlocker bloqueio(c);
        c->clear();
        c->addItem(QString());
        c->addItems(especificos);
        c->setCurrentIndex(0);
    }
}

void TFrmBalanceteDetalha::filtra()
{
    m_dados.FiltraDisponiveis({EdConta1->text(), EdNome1->text(), ComboBox1->currentText()});
    m_dados.FiltraDetalhadas({EdConta2->text(), EdNome2->text(), ComboBox2->currentText()});
}

} // namespace velta
