#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace velta::test {

// How long and for which window QuandoAbrir waits.
struct Espera
{
    // The wait ends with this object, when one is given.
    QObject* dono = nullptr;
    // Which window of the kind it acts on: any, unless given.
    std::function<bool(const QWidget&)> qual = {};
    // How long it looks for the window at the most.
    std::chrono::milliseconds limite = std::chrono::seconds(30);
};

// Acts on the next modal window of that kind once it shows (a dialog the
// code under test opens with exec(), over the backdrop or not): checks it
// and closes it. It looks every 10 ms and gives up at the limit, so that a
// window that never shows leaves no wait behind for a later test; the
// answer tells whether the window showed.
template <class Janela>
std::shared_ptr<const bool> QuandoAbrir(std::function<void(Janela&)> acao, Espera espera = {})
{
    auto mostrou = std::make_shared<bool>(false);
    auto* relogio = new QTimer(espera.dono);
    const auto fim = std::chrono::steady_clock::now() + espera.limite;
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao, qual = espera.qual, mostrou, fim] {
        auto* janela = dynamic_cast<Janela*>(QApplication::activeModalWidget());
        const bool achou = janela && janela->isVisible() && (!qual || qual(*janela));
        if (!achou && std::chrono::steady_clock::now() < fim)
            return;
        relogio->stop();
        relogio->deleteLater();
        if (achou) {
            *mostrou = true;
            acao(*janela);
        }
    });
    relogio->start(10);
    return mostrou;
}

} // namespace velta::test
