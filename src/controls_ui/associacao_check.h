#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QStringView>

class QLineEdit;

namespace velta {

// Binds a CPF or CNPJ check to an edit: leaving the edit with a number
// whose check digits are wrong calls OnError (or beeps), selects the text
// and keeps the focus there, and the edit's own exit (its focus-out
// handling, editingFinished) does not run; a valid number, or none, lets
// the exit go on as usual. The CPF or CNPJ property of the check itself is
// not touched.
class AssociacaoCheck : public QObject
{
    Q_OBJECT
public:
    using Teste = std::function<bool(QStringView)>;

    // The CPF and the CNPJ tests of TEvCheckCPF and TEvCheckCNPJ.
    static AssociacaoCheck* CPF(QObject* dono);
    static AssociacaoCheck* CNPJ(QObject* dono);

    AssociacaoCheck(Teste teste, QObject* dono);
    ~AssociacaoCheck() override;

    QLineEdit* Associate() const;
    // A new edit releases the one bound before.
    void setAssociate(QLineEdit* edit);

    std::function<void(QLineEdit&)> OnError;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Teste m_teste;
    // Kept as an object: the filter still sees the edit's last events while
    // it is being destroyed, when it is no longer a QLineEdit.
    QPointer<QObject> m_edit;
};

} // namespace velta
