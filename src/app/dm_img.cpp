#include "app/dm_img.h"

#include <QApplication>
#include <QStyle>

namespace velta {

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
        IconList.append(estilo->standardIcon(imagem));
}

TDMImg& TDMImg::daAplicacao()
{
    if (auto* existente =
            qApp->findChild<TDMImg*>(QStringLiteral("DMImg"), Qt::FindDirectChildrenOnly))
        return *existente;
    return *new TDMImg(qApp);
}

} // namespace velta
