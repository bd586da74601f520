#pragma once

#include <QString>

class QWidget;

namespace velta {

// The face of a screen whose subsystem this version does not bring yet: its
// title, a line that says so and a "Sair" button that closes it, so that
// the command that opens it works end to end.
void MontaTelaProvisoria(QWidget& tela, const QString& titulo);

// The text that line shows.
QString TextoTelaProvisoria();

} // namespace velta
