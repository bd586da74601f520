#pragma once

#include "platform/widgets/form.h"

#include <QLabel>
#include <QTabWidget>

namespace velta {

// The relationship screen of revenue, deduction, extra-budget and
// funding-source codes. Its caller sets the heading and shows exactly one of
// its tabs before showing it.
class TFM9 : public TForm
{
    Q_OBJECT
public:
    explicit TFM9(QWidget* parent = nullptr);

    QLabel* pNome;
    QTabWidget* PageControl1;
    QWidget* tConta;
    QWidget* tReceita;
    QWidget* tDespesa;
    QWidget* tabOrcamentaria;
    QWidget* tabDeducao;
    QWidget* tabFonte;

    // Shows the tab of that name and hides the others.
    void MostraSomenteAba(const QString& nomeAba);
    // The tabs that are visible, by name.
    QStringList abasVisiveis() const;
};

} // namespace velta
