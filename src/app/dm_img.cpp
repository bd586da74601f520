#include "app/dm_img.h"

#include <QApplication>
#include <QStyle>

namespace velta {

TDMImg::TDMImg(QObject* dono) : QObject(dono)
{
    setObjectName(QStringLiteral("DMImg"));
    const QStyle* estilo = QApplication::style();
    for (QStyle::StandardPixmap imagem :
         {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
          QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton, QStyle::SP_DialogCloseButton,
          QStyle::SP_MessageBoxQuestion})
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
