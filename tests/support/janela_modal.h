#pragma once

#include <functional>
#include <QApplication>
#include <QTimer>

namespace velta::test {

// Acts on the next modal window of that kind once it shows (a dialog the
// code under test opens with exec()): checks it and closes it.
template <class Janela> void QuandoAbrir(std::function<void(Janela&)> acao)
{
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        if (auto* janela = qobject_cast<Janela*>(QApplication::activeModalWidget())) {
            espera->stop();
            espera->deleteLater();
            acao(*janela);
        }
    });
    espera->start(10);
}

} // namespace velta::test
