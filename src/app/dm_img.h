#pragma once

#include <QIcon>
#include <QObject>
#include <QVector>

namespace velta {

// The shared image lists of the menus and buttons, one instance owned by the
// application object under the name "DMImg".
class TDMImg : public QObject
{
    Q_OBJECT
public:
    // The place of each command's image in IconList.
    enum Imagem {
        ImgGerar,
        ImgEntidades,
        ImgRelacionamentos,
        ImgAgentes,
        ImgGestores,
        ImgOrdenadores,
        ImgUtilitarios,
        ImgAnexos,
        ImgPrograma,
        ImgAjuda,
        ImgSair,
    };

    explicit TDMImg(QObject* dono);

    QVector<QIcon> IconList;

    // The application's instance, made when none exists yet.
    static TDMImg& daAplicacao();
};

} // namespace velta
