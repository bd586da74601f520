/*
 * Builds a fixed-size, frameless box with an icon, two lines of text over a progress bar, and a
 * second picture label. The caller fills the public widgets before showing it, because the bar's
 * visibility and the box's position are settled anew at each show.
 */
#include "platform/widgets/aguarde_vista.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace velta {

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : TForm(parent), lblCaption(new QLabel(this)), Lmens1(new QLabel(this)), Img(new QLabel(this)),
      Image1(new QLabel(this)), PROGRESS(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(386, 93);

    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setText(QStringLiteral("Aguarde... \nCalculando Relatório"));
    QFont negrito = lblCaption->font();
    negrito.setBold(true);
    lblCaption->setFont(negrito);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Img->setObjectName(QStringLiteral("Img"));
    Img->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Image1->setObjectName(QStringLiteral("Image1"));
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    // Leaves the maximum at 0, so the bar stays hidden unless the caller raises it to 2 or more
    // before the show.
    PROGRESS->setRange(0, 0);
    PROGRESS->setTextVisible(false);

    auto* textos = new QVBoxLayout;
    textos->addWidget(lblCaption);
    textos->addWidget(Lmens1);
    textos->addWidget(PROGRESS);
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(Img);
    linha->addLayout(textos, 1);
    linha->addWidget(Image1);
}

void TfrmAguardeVista::showEvent(QShowEvent* evento)
{
    PROGRESS->setVisible(PROGRESS->maximum() > 1);
    // Centres on the primary screen, whichever screen the parent is on: at 1920 x 1080 from the
    // origin, (959, 539) less (192, 46) puts the corner at (767, 493).
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
    TForm::showEvent(evento);
}

} // namespace velta
