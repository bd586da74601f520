#include "controls_ui/calendario.h"

#include "controls/texto_data.h"

#include <algorithm>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velta {

namespace {

constexpr int kLargura = 179;
constexpr int kAltura = 131;

QLocale localeBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Sunday = 1, as the grid counts the week.
int diaDaSemana(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

QToolButton* botaoPequeno(QWidget* pai, Qt::ArrowType seta, const QString& texto)
{
    auto* b = new QToolButton(pai);
    if (seta != Qt::NoArrow)
        b->setArrowType(seta);
    else
        b->setText(texto);
    b->setFixedSize(15, 13);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The fixed row of the grid, drawn by the calendar itself: the short day
// names in the active caption's colour on the button face, centred in
// their cells with nothing else around them.
class DiasDaSemana : public QHeaderView
{
public:
    explicit DiasDaSemana(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {}

    // The calendar's font, made smaller until the widest name leaves a
    // couple of pixels free on each side of its cell.
    void cabeEm(int largura, const QStringList& nomes)
    {
        QFont fonte = font();
        const auto maisLargo = [&] {
            const QFontMetrics m(fonte);
            int w = 0;
            for (const QString& n : nomes)
                w = std::max(w, m.horizontalAdvance(n));
            return w;
        };
        while (maisLargo() > largura - 4 && fonte.pointSizeF() > 5)
            fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
        setFont(fonte);
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int secao) const override
    {
        p->save();
        p->fillRect(r, palette().color(QPalette::Button));
        p->setPen(palette().color(QPalette::Active, QPalette::Highlight));
        p->setFont(font());
        p->drawText(r, Qt::AlignCenter,
                    model() ? model()->headerData(secao, Qt::Horizontal).toString() : QString());
        p->restore();
    }
};

} // namespace

TFrmDateEdCal& TFrmDateEdCal::Instancia()
{
    static QPointer<TFrmDateEdCal> instancia;
    if (!instancia)
        instancia = new TFrmDateEdCal(true);
    return *instancia;
}

TFrmDBDateEdCal& TFrmDBDateEdCal::Instancia()
{
    static QPointer<TFrmDBDateEdCal> instancia;
    if (!instancia)
        instancia = new TFrmDBDateEdCal;
    return *instancia;
}

TFrmDateEdCal::TFrmDateEdCal(bool modal) : QDialog(nullptr), m_modal(modal)
{
    setObjectName(modal ? QStringLiteral("FrmDateEdCal") : QStringLiteral("FrmDBDateEdCal"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kLargura, kAltura);
    QFont fonte = font();
    fonte.setPointSize(8);
    setFont(fonte);

    PanBack = new QFrame(this);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    PanBack->setFrameShape(QFrame::Box);
    PanBack->setLineWidth(1);
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(PanBack);
    auto* dentro = new QVBoxLayout(PanBack);
    dentro->setContentsMargins(1, 1, 1, 1);
    dentro->setSpacing(0);

    PanMonth = new QFrame(PanBack);
    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setFixedHeight(16);
    PanMonth->setAutoFillBackground(true);
    auto* topo = new QHBoxLayout(PanMonth);
    topo->setContentsMargins(3, 0, 1, 0);
    topo->setSpacing(1);
    LblMonth = new QLabel(QStringLiteral("Janeiro/2000"), PanMonth);
    topo->addWidget(LblMonth, 1);
    UpDownMonth = new QWidget(PanMonth);
    UpDownMonth->setObjectName(QStringLiteral("UpDownMonth"));
    UpDownMonth->setFixedSize(30, 13);
    BtnLeft = botaoPequeno(UpDownMonth, Qt::LeftArrow, {});
    BtnRight = botaoPequeno(UpDownMonth, Qt::RightArrow, {});
    BtnRight->move(15, 0);
    topo->addWidget(UpDownMonth);
    BtnClose = botaoPequeno(PanMonth, Qt::NoArrow, QStringLiteral("×"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    topo->addWidget(BtnClose);
    dentro->addWidget(PanMonth);

    StrGrid = new QTableWidget(6, 7, PanBack);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    auto* dias = new DiasDaSemana(StrGrid);
    StrGrid->setHorizontalHeader(dias);
    StrGrid->verticalHeader()->hide();
    StrGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StrGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StrGrid->horizontalHeader()->setDefaultSectionSize(25);
    StrGrid->horizontalHeader()->setFixedHeight(15);
    StrGrid->verticalHeader()->setMinimumSectionSize(15);
    StrGrid->verticalHeader()->setDefaultSectionSize(15);
    StrGrid->horizontalHeader()->setMinimumSectionSize(25);
    StrGrid->horizontalHeader()->setSectionsClickable(false);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setFrameShape(QFrame::NoFrame);
    StrGrid->setShowGrid(false);
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid->setTabKeyNavigation(false);
    const QLocale local = localeBrasil();
    QStringList nomes;
    for (int c = 0; c < 7; ++c) {
        // Sunday first.
        QString nome = local.dayName(c == 0 ? 7 : c, QLocale::ShortFormat);
        if (nome.endsWith(u'.'))
            nome.chop(1);
        StrGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(nome));
        nomes << nome;
    }
    dias->cabeEm(25, nomes);
    dentro->addWidget(StrGrid, 1);

    connect(BtnLeft, &QToolButton::clicked, this,
            [this] { UpDownMonthClick(-1, QApplication::keyboardModifiers()); });
    connect(BtnRight, &QToolButton::clicked, this,
            [this] { UpDownMonthClick(+1, QApplication::keyboardModifiers()); });
    connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(StrGrid, &QTableWidget::currentCellChanged, this, [this] { StrGridClick(); });
    connect(StrGrid, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
    StrGrid->installEventFilter(this);
    StrGrid->viewport()->installEventFilter(this);
    PanMonth->installEventFilter(this);
    LblMonth->installEventFilter(this);
    pintaTitulo(false);
    DefineDataAtiva(QDate(2000, 1, 1));
}

QPoint TFrmDateEdCal::Posicao(QPoint p, QSize tamanhoEdit, QSize cal, QSize desktop)
{
    const int x = p.x() + kLargura > desktop.width() ? p.x() + tamanhoEdit.width() - cal.width() - 2
                                                     : p.x() - 2;
    const int y = p.y() + kAltura > desktop.height() ? p.y() - cal.height() - 2
                                                     : p.y() + tamanhoEdit.height() - 3;
    return {x, y};
}

void TFrmDateEdCal::Abre(DonoCalendario& dono)
{
    QWidget& edit = dono.JanelaDono();
    m_dono = &dono;
    // The calendar that stays beside its form belongs to the form's window:
    // above it, and not shut out by it when the form is modal. It goes
    // with that window, and the next one makes another.
    if (!m_modal && parentWidget() != edit.window())
        setParent(edit.window(), windowFlags());
    const QScreen* tela = edit.screen() ? edit.screen() : QGuiApplication::primaryScreen();
    const QSize desktop = tela ? tela->availableGeometry().size() : QSize(1024, 768);
    move(Posicao(edit.mapToGlobal(QPoint(0, 0)), edit.size(), size(), desktop));
    const QDate inicial = dono.DataDono();
    DefineDataAtiva(inicial.isValid() ? inicial : RegrasData().Hoje());
    if (m_modal) {
        exec();
        m_dono = nullptr;
    } else {
        show();
        raise();
        activateWindow();
    }
    StrGrid->setFocus();
}

void TFrmDateEdCal::DefineDataAtiva(const QDate& data)
{
    m_ativa = data;
    FillMonth();
}

void TFrmDateEdCal::FillMonth()
{
    const QDate primeiro(m_ativa.year(), m_ativa.month(), 1);
    m_inicio = primeiro.addDays(1 - diaDaSemana(primeiro));
    const QPalette paleta = palette();
    for (int i = 0; i < 42; ++i) {
        const QDate d = m_inicio.addDays(i);
        auto* item = new QTableWidgetItem(QString::number(d.day()));
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, d);
        if (d.month() != m_ativa.month())
            item->setForeground(paleta.color(QPalette::Disabled, QPalette::Text));
        StrGrid->setItem(i / 7, i % 7, item);
    }
    QString titulo =
        localeBrasil().monthName(m_ativa.month()) + u'/' + QString::number(m_ativa.year());
    if (!titulo.isEmpty() && titulo[0] >= u'a' && titulo[0] <= u'z')
        titulo[0] = titulo[0].toUpper();
    LblMonth->setText(titulo);
    const int indice = static_cast<int>(m_inicio.daysTo(m_ativa));
    m_preenchendo = true;
    StrGrid->setCurrentCell(indice / 7, indice % 7);
    m_preenchendo = false;
}

QDate TFrmDateEdCal::DataDaCelula(int linha, int coluna) const
{
    const QTableWidgetItem* item = StrGrid->item(linha, coluna);
    return item ? item->data(Qt::UserRole).toDate() : QDate();
}

void TFrmDateEdCal::StrGridClick()
{
    if (m_preenchendo)
        return;
    const QDate d = DataDaCelula(StrGrid->currentRow(), StrGrid->currentColumn());
    if (!d.isValid())
        return;
    const bool outroMes = d.month() != m_ativa.month() || d.year() != m_ativa.year();
    m_ativa = d;
    if (outroMes)
        FillMonth();
}

void TFrmDateEdCal::UpDownMonthClick(int passo, Qt::KeyboardModifiers modificadores)
{
    int ano = m_ativa.year();
    int mes = m_ativa.month();
    if (modificadores & Qt::ShiftModifier)
        ano += passo;
    else if (modificadores & Qt::ControlModifier)
        ano += 10 * passo;
    else {
        mes += passo;
        if (mes > 12) {
            mes = 1;
            ++ano;
        } else if (mes < 1) {
            mes = 12;
            --ano;
        }
    }
    DefineDataAtiva(QDate(ano, mes, qMin(m_ativa.day(), DiasDoMes(mes, ano))));
}

void TFrmDateEdCal::Escolhe()
{
    DonoCalendario* dono = m_dono;
    if (dono) {
        dono->DataEscolhida(m_ativa);
        dono->JanelaDono().setFocus();
    }
    if (!m_modal)
        m_dono = nullptr;
    accept();
}

void TFrmDateEdCal::pintaTitulo(bool ativo)
{
    QPalette p = PanMonth->palette();
    p.setColor(QPalette::Window, ativo ? QColor(0x2B, 0x44, 0x53)
                                       : palette().color(QPalette::Inactive, QPalette::Highlight));
    p.setColor(QPalette::WindowText,
               ativo ? QColor(Qt::white)
                     : palette().color(QPalette::Inactive, QPalette::HighlightedText));
    PanMonth->setPalette(p);
    LblMonth->setPalette(p);
}

void TFrmDateEdCal::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    pintaTitulo(isActiveWindow());
    if (!isActiveWindow() && isVisible() && m_dono && m_dono->AutoHideCalendar()) {
        if (!m_modal)
            m_dono = nullptr;
        reject();
    }
}

bool TFrmDateEdCal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == StrGrid && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            if (!m_modal)
                m_dono = nullptr;
            reject();
            return true;
        }
        return false;
    }
    // A left-button drag on the heading or the grid moves the calendar.
    if (evento->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (m->button() == Qt::LeftButton)
            m_arrasto = m->globalPosition().toPoint();
    } else if (evento->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (m->buttons() & Qt::LeftButton) {
            const QPoint agora = m->globalPosition().toPoint();
            move(pos() + agora - m_arrasto);
            m_arrasto = agora;
        }
    }
    return false;
}

} // namespace velta
