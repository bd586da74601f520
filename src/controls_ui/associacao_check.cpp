#include "controls_ui/associacao_check.h"

#include "controls/cpf_cnpj.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace velta {

AssociacaoCheck* AssociacaoCheck::CPF(QObject* dono)
{
    return new AssociacaoCheck(CPFValido, dono);
}

AssociacaoCheck* AssociacaoCheck::CNPJ(QObject* dono)
{
    return new AssociacaoCheck(CNPJValido, dono);
}

AssociacaoCheck::AssociacaoCheck(Teste teste, QObject* dono)
    : QObject(dono), m_teste(std::move(teste))
{
}

AssociacaoCheck::~AssociacaoCheck()
{
    setAssociate(nullptr);
}

QLineEdit* AssociacaoCheck::Associate() const
{
    return qobject_cast<QLineEdit*>(m_edit.data());
}

void AssociacaoCheck::setAssociate(QLineEdit* edit)
{
    if (edit == m_edit.data())
        return;
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = edit;
    if (m_edit)
        m_edit->installEventFilter(this);
}

bool AssociacaoCheck::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::FocusOut || objeto != m_edit.data())
        return false;
    auto* alvoEdit = qobject_cast<QLineEdit*>(objeto);
    if (!alvoEdit)
        return false;
    const auto reason = static_cast<QFocusEvent*>(evento)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    QLineEdit& edit = *alvoEdit;
    if (m_teste(edit.text()))
        return false;
    if (OnError)
        OnError(edit);
    else
        QApplication::beep();
    edit.selectAll();
    QPointer<QLineEdit> alvo = &edit;
    QTimer::singleShot(0, this, [alvo] {
        if (alvo) {
            alvo->setFocus(Qt::OtherFocusReason);
            alvo->selectAll();
        }
    });
    return true;
}

} // namespace velta
