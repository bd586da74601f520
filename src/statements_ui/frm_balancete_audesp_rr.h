#pragma once

#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"
#include "statements/tela_balancete.h"

#include <functional>
#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

class QFrame;

namespace velta {

class Tdm;
class ModeloBalancete;
class TfrmAguardeVista;

// The month list, owner drawn: the locked months in red on white.
class ListaMesesBalancete : public QComboBox
{
    Q_OBJECT
public:
    explicit ListaMesesBalancete(QWidget* parent = nullptr);
    // The last locked position (-1 none); read again on every drop-down.
    int MESTRAVA = -1;
    std::function<int()> leMesTrava;
    void showPopup() override;
};

// "Balancete das Contas": the monthly trial balance in the court's chart,
// a thin window over TdmBalancete.
class TfrmBalanceteAUDESP_RR : public TForm, public ITelaBalancete
{
    Q_OBJECT
public:
    explicit TfrmBalanceteAUDESP_RR(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmBalanceteAUDESP_RR() override;

    TdmBalancete& modulo() { return *m_modulo; }
    // The rows the grid shows now, as positions of modulo().linhas().
    const QList<int>& mostradas() const;

    QLabel* pTitulo;
    QTabWidget* PageControl1;
    QFrame* Painelempresa;
    QLineEdit* editempresa;
    QToolButton* btnconsultapre;
    QLabel* LABELEMPRESA;
    QComboBox* COMBOTIPO;
    ListaMesesBalancete* RzMes;
    QPushButton* btnvisualizar;
    QPushButton* btnrecalcular;
    QPushButton* btnerros;
    QComboBox* combogrupo;
    QLineEdit* Edit1;
    QToolButton* btnlocconta;
    QLineEdit* edfiltraconta;
    TDBGrid* DBGrid1;
    QLabel* lblLegenda;
    QFrame* panelTotal;
    QLabel* lblTotalSaldoInicial;
    QLabel* lblTotalDebito;
    QLabel* lblTotalCredito;
    QLabel* lblTotalSaldoFinal;
    TBitBtn* btncancel;
    TBitBtn* BitBtn3;
    QPlainTextEdit* Memo1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    // Where the prints go: a PDF file (tests), the preview when empty.
    QString arquivoImpressao;
    QString arquivoInconsistencias;
    // Whether a print is offered to the transparency portal.
    bool publicaImpressao = true;

    // ---- ITelaBalancete: the ledger and the detail-account screen of this
    // module, the shared wait window.
    int escolhe(const QString& titulo, const QString& texto, const QStringList& botoes) override;
    void abreRazao(const PedidoRazao& pedido) override;
    void configuraDetalhe() override;
    void mostraAguarde(const QString& texto) override;
    void fechaAguarde() override;
    void habilitaGrade(bool habilitada) override;

    // The handlers, public for the tests that drive the screen.
    void COMBOTIPOChange();
    void RzMesChange();
    void editempresaExit2();
    void btnconsultaPreClick2();
    void btnloccontaClick();
    void edfiltracontaChange();
    void combogrupoChange();
    void btnvisualizarClick();
    void btnrecalcularClick();
    void btnerrosClick();
    void BitBtn3Click();
    void BitBtn1Click();
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void monta();
    void liga();
    void mostraVisao();
    void mostraTotais();
    void alinhaTotais();
    void aplicaFiltro(const QString& prefixo, int grupo);
    void mostraMemo();
    void foca(FaltaEscolha falta);
    void sincronizaEscolha();

    Tdm& m_dm;
    std::unique_ptr<TdmBalancete> m_modulo;
    ModeloBalancete* m_modelo = nullptr;
    std::unique_ptr<TfrmAguardeVista> m_aguarde;
    bool m_mudandoTipo = false;
};

// The screen the annex menu opens: created into frmBalanceteAUDESP_RR
// when there is none, shown modally and freed.
void MostraBalanceteAUDESP_RR(Tdm& dm, QWidget* dono = nullptr);
extern QPointer<TfrmBalanceteAUDESP_RR> frmBalanceteAUDESP_RR;

} // namespace velta
