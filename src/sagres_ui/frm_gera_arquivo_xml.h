#pragma once

#include "sagres/contexto_gerador.h"
#include "sagres/perfil_gerador.h"
#include "sagres/tela_gerador.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace velta {

class DataSetTableModel;
class IDialogosGerador;
class TdmGeraArquivoXML;

// The generator window: month, output folder, entity and the two CPFs of a
// delivery, the status list and the error log of the last run, the two
// progress bars and the three buttons. It owns its data module, hands it
// itself as the screen, and frees both when closed. While a run is going
// it refuses to close and keeps the fields of the run as they are.
class TfrmGeraArquivoXML : public QWidget, public ITelaGerador
{
    Q_OBJECT
public:
    TfrmGeraArquivoXML(std::unique_ptr<TdmGeraArquivoXML> dm, const ContextoGerador& contexto,
                       QWidget* Owner, IDialogosGerador* dialogos = nullptr);
    // The window over the profile of a year.
    TfrmGeraArquivoXML(const PerfilGerador& perfil, const ContextoGerador& contexto, QWidget* Owner,
                       IDialogosGerador* dialogos = nullptr);
    // The window of the exercise its database holds (CADCLI.MEXER); throws
    // Erro when that year has no generator.
    TfrmGeraArquivoXML(const ContextoGerador& contexto, QWidget* Owner,
                       IDialogosGerador* dialogos = nullptr);
    ~TfrmGeraArquivoXML() override;

    TdmGeraArquivoXML& _DMGeraArquivoXML() const { return *m_dm; }

    // ---- ITelaGerador
    QString texto(ControleTela controle) const override;
    void defineTexto(ControleTela controle, const QString& texto) override;
    void habilita(ControleTela controle, bool habilitado) override;
    void exibe(ControleTela controle, bool visivel) override;
    void foca(ControleTela controle) override;
    void clica(ControleTela controle) override;
    int indiceEscolhido(ControleTela controle) const override;
    bool marcado(ControleTela controle) const override;
    void adicionaLinha(ControleTela controle, const QString& linha) override;
    void mostraBarra(ControleTela barra, int total, int posicao) override;
    void defineDivisor(int percentual) override;
    void limpaStatus() override;
    void statusAdicionado(const ItemStatus& item) override;
    void statusAlterado(int indice, const ItemStatus& item) override;
    void mostraErros(ClientDataSet& log) override;
    void repinta() override;
    void processaEventos() override;
    Botao mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override;
    void mostraAguarde(const QString& texto) override;
    void fechaAguarde() override;
    void imprime(const report::Report& relatorio) override;

    // The percentage of the height the status list keeps.
    int percentualDivisor() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnAbrirClick();
    void edCaminhoExit();
    void btnEntidadeClick();
    void edEmpresaExit();
    void cboMESSAGRESChange();
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void spHelpClick();
    void lstStatusDblClick();

    void copiaCampos();
    void bloqueiaCampos(bool bloqueado);
    void protegido(const std::function<void()>& acao);
    QWidget* controle(ControleTela controle) const;

    std::unique_ptr<TdmGeraArquivoXML> m_dm;
    ContextoGerador m_contexto;
    IDialogosGerador* m_dialogos;
    std::unique_ptr<IDialogosGerador> m_dialogosPadrao;
    bool m_mostrada = false;
    QWidget* m_aguarde = nullptr;

    QLabel* pTitulo = nullptr;
    QLabel* RzLabel1 = nullptr;
    QComboBox* cboMesSAGRES = nullptr;
    QLineEdit* edCaminho = nullptr;
    QToolButton* btnAbrir = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QToolButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QLineEdit* edUnidade = nullptr;
    QLineEdit* edContador = nullptr;
    QLineEdit* edGestor = nullptr;
    QCheckBox* chConsolidado = nullptr;
    QCheckBox* chValidar = nullptr;
    QLabel* lblStatus = nullptr;
    QSplitter* RzSplitter1 = nullptr;
    QTreeWidget* lstStatus = nullptr;
    QPlainTextEdit* MemoCache = nullptr;
    QTableView* DBGridErro = nullptr;
    DataSetTableModel* m_modeloErros = nullptr;
    QByteArray m_estadoGradeErros;
    QProgressBar* GParte = nullptr;
    QProgressBar* GTodos = nullptr;
    QPushButton* btnGeraArq = nullptr;
    QPushButton* btnVisualizar = nullptr;
    QPushButton* BitParar = nullptr;
    QToolButton* spHelp = nullptr;
};

// The names the suite knows the windows by; the year is the profile's.
using TfrmGeraArquivoXML2021 = TfrmGeraArquivoXML;
using TfrmGeraArquivoXML2022 = TfrmGeraArquivoXML;
using TfrmGeraArquivoXML2023 = TfrmGeraArquivoXML;

} // namespace velta
