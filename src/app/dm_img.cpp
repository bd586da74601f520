#include "app/dm_img.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace velta {

namespace {

// The side of the largest place an image is shown at (the side bar's
// buttons).
constexpr int kLadoMaior = 32;

// The image with a picture of kLadoMaior pixels as well, scaled from its
// largest one where the style offers none that large, so that every image
// fills the same place.
QIcon comLadoMaior(const QIcon& imagem)
{
    const QSize maior(kLadoMaior, kLadoMaior);
    const QSize tem = imagem.actualSize(maior);
    if (tem == maior || tem.isEmpty())
        return imagem;
    QIcon completa;
    for (const QSize& lado : imagem.availableSizes())
        completa.addPixmap(imagem.pixmap(lado));
    completa.addPixmap(
        imagem.pixmap(tem).scaled(maior, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return completa;
}

} // namespace

TDMImg::TDMImg(QObject* dono) : QObject(dono)
{
    setObjectName(QStringLiteral("DMImg"));
    const QStyle* estilo = QApplication::style();
    // In the order of Imagem.
    for (QStyle::StandardPixmap imagem :
         {QStyle::SP_DialogSaveButton, QStyle::SP_DirIcon, QStyle::SP_FileDialogListView,
          QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogContentsView,
          QStyle::SP_FileDialogNewFolder, QStyle::SP_ComputerIcon, QStyle::SP_FileIcon,
          QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxQuestion,
          QStyle::SP_DialogCloseButton})
        IconList.append(comLadoMaior(estilo->standardIcon(imagem)));
}

TDMImg& TDMImg::daAplicacao()
{
    if (auto* existente =
            qApp->findChild<TDMImg*>(QStringLiteral("DMImg"), Qt::FindDirectChildrenOnly))
        return *existente;
    return *new TDMImg(qApp);
}

} // namespace velta
