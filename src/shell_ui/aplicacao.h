#pragma once

#include <QApplication>

namespace velta {

// The application object of the program: every event goes through
// EntregaComTratador.
class AplicacaoComTratador : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace velta
