#pragma once

#include "platform/widgets/form.h"
#include "registers/dm_um9.h"
#include "registers_ui/apoio_relacoes.h"

#include <QLabel>
#include <QTabWidget>

class QPushButton;

namespace velta {

class Tdm;

// "Relacionamento das Tabelas": the relationship of revenue, deduction,
// extra-budget and funding-source codes with the court's codes. Its
// caller sets the heading and shows exactly one of its tabs before showing
// it.
class TFM9 : public ComModulo<TDMUM9>, public TForm
{
public:
    explicit TFM9(Tdm& dm, QWidget* parent = nullptr);

    QLabel* pNome;
    QTabWidget* PageControl1;
    QWidget* tConta;
    QWidget* tReceita;
    QWidget* tDespesa;
    QWidget* tabOrcamentaria;
    QWidget* tabDeducao;
    QWidget* tabFonte;
    ComboItens* CboEnt;
    QPushButton* btnFiltrar;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* BtnImportar;
    QPushButton* btnClassificacao;
    QPushButton* btnMarcar;
    QPushButton* btnDesmarcar;
    QLabel* lblTitRecDed;
    QLabel* lblTitRecOrc;
    QLabel* lblTitDesp;
    QLabel* LblTitRec;
    QLabel* LblCorrigido;
    QLabel* Label1;
    // "PORTARIA Nº 303, DE 28 DE ABRIL DE 2005": hidden; a click opens the
    // treasury's revenue manual.
    QLabel* lblPortaria;
    // One grid a tab: budget revenue, deductions, funding sources, extra
    // revenue, extra expense.
    TDBGrid* gridOrcamentaria;
    TDBGrid* gridDeducao;
    TDBGrid* gridFonte;
    TDBGrid* gridReceita;
    TDBGrid* gridDespesa;

    // Shows the tab of that name and hides the others.
    void MostraSomenteAba(const QString& nomeAba);
    // The tabs that are visible, by name.
    QStringList abasVisiveis() const;
    // The picker (F2) on the grid of the visible tab.
    void Escolhe();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    TDBGrid* gradeVisivel() const;
    bool m_mostrado = false;
};

} // namespace velta
