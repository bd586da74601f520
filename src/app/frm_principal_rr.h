#pragma once

#include "app/lancamento.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <functional>
#include <memory>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBox>

class QMdiSubWindow;

namespace velta {

class Tdm;
class TdmPCASP;
class IDialogosGerador;

// What the main window takes from the program around it.
struct OpcoesPrincipal
{
    // The command line, position 0 the program.
    QStringList argumentos;
    // Ends the program at once after a refused start or a fatal database
    // condition; by default the process ends.
    std::function<void()> finaliza;
    // A new, hidden generator window of the exercise year owned by the
    // main window, nullptr for a year without one. By default the
    // generator's year factory on the shared data module.
    std::function<QWidget*(int exercicio, QWidget* dono)> fabricaGerador;
    // Whether a generation run is under way anywhere in the program.
    std::function<bool()> geracaoAtiva;
};

// The program's main window: a document host with the group bar of the
// module's commands on the left, the main menu, two pop-up menus and the
// status bar with the exercise year, the client and the version. Creating it
// builds the shared data module and runs the launch guard; its first show
// runs the start-up data fixes. Its commands open the screens of the other
// subsystems over the backdrop stack, as plain modal screens, or as one
// maximised document window at a time.
class TFrmPrincipalRR : public FormInterposto<QMainWindow>
{
    Q_OBJECT
public:
    // Throws FinalizacaoSolicitada when the start was refused or a fatal
    // database condition ended it (after the end function came back).
    explicit TFrmPrincipalRR(OpcoesPrincipal opcoes = {});
    ~TFrmPrincipalRR() override;

    Tdm& dm() const { return *m_dm; }
    TdmPCASP* dmPCASP() const { return m_dmPCASP.get(); }
    const Lancamento& lancamento() const { return m_lancamento; }
    IDialogosGerador& dialogos() const { return *m_dialogos; }

    // ---- the window's parts
    QWidget* painel2;
    QLabel* Image2;
    QLabel* lblLayout;
    TSpeedButton* spSair;
    QWidget* Barra;
    QToolBox* RzGroupBar1;
    TSpeedButton* spGerar;
    TSpeedButton* spEntidadeSagres;
    TSpeedButton* spTabelasSAGRES;
    TSpeedButton* spAgentes;
    TSpeedButton* spUnidadeOrc;
    TSpeedButton* spOrdenadores;
    TSpeedButton* spXML;
    TSpeedButton* spAnexo;
    QPushButton* BitHelp;
    QLabel* RzURLLabel1;
    QStackedWidget* Fundo;
    QWidget* PLeft;
    QWidget* PCenter;
    QWidget* PRight;
    QMdiArea* AreaDocumentos;
    // The status bar's panels: exercise year, client, version.
    QLabel* Panels[3];
    QMenu* popRelacionameto;
    QMenu* popUtil;
    // The generator window of the last "Gerar Arquivos".
    QPointer<QWidget> FrmGeracao;

    // ---- the commands
    QAction* AcSagGerar;
    QAction* AcRelEntSag;
    QAction* AcRelRecOrc;
    QAction* AcRelRecDed;
    QAction* AcRelCatEcon;
    QAction* AcRelFonRec;
    // The hidden group "Inutilizados".
    QAction* AcRelRecExtra;
    QAction* AcRelDespExtra;
    QAction* AcRelUnidSagres;
    QAction* AcRelVincAplic;
    QAction* AcCadAgPol;
    QAction* AcCadGestUnid;
    QAction* AcCadOrdUnid;
    QAction* AcUtAcertRefEnvForn;
    QAction* AcUtAcRefEnvContCorr;
    QAction* AcUtAcRefEnv;
    QAction* AcUtAcCadDup;
    QAction* AcUtAbrirColSagres;
    QAction* AcUtCamColSagres;
    QAction* AcUtilitarios;
    QAction* AcMunImpAne;
    QAction* AcSair;
    QAction* RelaodeRestosPagar;
    QAction* RelacaoRestosPagar;

    // A new, hidden generator window of the year, nullptr for a year
    // without one.
    QWidget* criaGerador(int exercicio, QWidget* dono) const
    {
        return m_opcoes.fabricaGerador(exercicio, dono);
    }

    // "1" for an invoice ("FISCA"), "2" for a receipt, "4" otherwise.
    QString TCE_TipoDocumento(const QString& descricao) const;

    // The document window on view, nullptr when none is open.
    QWidget* documentoVisivel() const;
    // Closes the document window on view; false when it refused (a run
    // under way), true when there was none.
    bool fechaDocumentoVisivel();

    void AcSagGerarExecute();
    void AcMunImpAneExecute();
    void AcSairExecute();
    void spSairClick();
    void AcUtAbrirColSagresExecute();
    void AcUtAcCadDupExecute();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void montaJanela();
    QWidget* montaBanner();
    QWidget* montaBarra();
    void montaAcoes();
    void montaMenus();
    void montaStatus();
    void ligaComandos();

    void FormCreate();
    void FormShow();
    void FormResize();
    void defineCaption();
    void guardaLancamento();

    void abreDocumento(QWidget* janela);
    void atualizaCentro();
    bool recusaDuranteGeracao();
    void mostraPopup(QMenu* menu, QWidget* botao);
    void abreAjuda();

    OpcoesPrincipal m_opcoes;
    Lancamento m_lancamento;
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<TdmPCASP> m_dmPCASP;
    std::unique_ptr<IDialogosGerador> m_dialogos;
    bool m_mostrada = false;
};

// The one main window of the program.
extern QPointer<TFrmPrincipalRR> FrmPrincipalRR;

} // namespace velta
