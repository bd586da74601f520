#pragma once

#include "annexes_ui/entradas_anexos.h"
#include "platform/widgets/form.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace velta {

class Tdm;

// The annex menu of the annual accounts: a document window inside the main
// window that frees itself when closed. A click on an entry runs it with
// the exercise year and the entity and unit chosen above the list; the
// entries are the table of EntradasAnexos().
class TfrmAnexosTCE : public TFormDocumento
{
    Q_OBJECT
public:
    // entradas: the table to dispatch (the menu's own by default). An entry
    // without an action is a fault of the program: std::logic_error.
    explicit TfrmAnexosTCE(Tdm& dm, QWidget* parent = nullptr,
                           const std::vector<EntradaAnexo>* entradas = nullptr);
    ~TfrmAnexosTCE() override;

    // "00": every entity; "000000": every unit.
    QString CodEmp = QStringLiteral("00");
    QString CodSec = QStringLiteral("000000");
    QString ANO;
    QString sDtIni;
    QString sDtFim;

    QTreeWidget* lstMunicipais;
    QComboBox* cboEnt;
    QComboBox* cboSec;
    QFrame* PnOpcao;
    QButtonGroup* RgOpcoes;
    QRadioButton* rbPdf;
    QRadioButton* rbExcel;
    QRadioButton* rbAmbos;
    QFrame* PnLocal;
    QLineEdit* EdLocal;
    QPushButton* BtnLocal;
    QPushButton* BtnImprimir;
    QPushButton* btncancel;

    // Runs the entry at that position of the list, as a click does.
    void lstMunicipaisClick(int indice);
    // Whether the entry has run (its check mark).
    bool EntradaExecutada(int indice) const;

    void FormShow();
    void cboEntChange();
    void cboSecChange();
    void RgOpcoesClick();
    void BtnLocalClick();
    void BtnImprimirClick();
    void btncancelClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void montaTela();
    void executa(int indice, ExecucaoAnexo& e);
    void centraPainel();

    Tdm& m_dm;
    const std::vector<EntradaAnexo>& m_entradas;
    QIcon m_icone;
    bool m_mostrada = false;
    int m_painelDe = -1;
};

// The open annex menu; empty once it is closed.
extern QPointer<TfrmAnexosTCE> frmAnexosTCE;

} // namespace velta
