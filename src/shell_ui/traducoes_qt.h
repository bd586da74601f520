#pragma once

class QCoreApplication;
class QTranslator;

namespace velta {

// Qt's own texts (the standard buttons, the file, folder and print dialogs)
// in the program's language, Brazilian Portuguese, from the translations
// installed with Qt. The translator belongs to the application; nullptr,
// and Qt's texts stay as they are, when the translations are not installed.
QTranslator* InstalaTraducoesQt(QCoreApplication& aplicacao);

} // namespace velta
