#include "support/registro_qt.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>

namespace velta::test {

namespace {
RegistroQt* registroAtual = nullptr;
}

RegistroQt::RegistroQt() : m_anterior(qInstallMessageHandler(&RegistroQt::trata))
{
    registroAtual = this;
}

RegistroQt::~RegistroQt()
{
    qInstallMessageHandler(m_anterior);
    registroAtual = nullptr;
}

void RegistroQt::trata(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    if (registroAtual)
        registroAtual->linhas << texto;
}

EnderecosAbertos::EnderecosAbertos(QString esquema) : m_esquema(std::move(esquema))
{
    QDesktopServices::setUrlHandler(m_esquema, this, "abre");
}

EnderecosAbertos::~EnderecosAbertos()
{
    QDesktopServices::unsetUrlHandler(m_esquema);
}

void DigitaNaCelula(QAbstractItemView& grade, const QModelIndex& celula, const QString& texto)
{
    grade.setFocus();
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    // The editor open now (a pick list's own edit included); those of
    // earlier cells linger hidden until deleted.
    QLineEdit* editor = nullptr;
    for (QLineEdit* aberto : grade.viewport()->findChildren<QLineEdit*>())
        if (aberto->isVisible())
            editor = aberto;
    if (!editor)
        return;
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits in a call of its own, and what the commit sets off
    // follows it.
    QTest::qWait(30);
}

} // namespace velta::test
