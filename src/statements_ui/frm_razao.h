#pragma once

#include "platform/widgets/form.h"
#include "statements/razao.h"

#include <array>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace velta {

class Tdm;
class TEvDateEdit;
class TRadioGroup;

// The parameters of one ledger print. The trial balance's drill-down makes
// it without showing it, fills its entity, account, entry types, Tag and
// period and presses its print button.
class TFrmRazao : public TForm
{
    Q_OBJECT
public:
    explicit TFrmRazao(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmRazao() override;

    QLineEdit* dbbalco;
    QLabel* Titco;
    QPushButton* btnconsulta;
    QLineEdit* edVingrupo;
    QLineEdit* edVinCodigo;
    QLabel* LGRUPO;
    QLabel* LCODIGO;
    QPushButton* btnconsultapre;
    TEvDateEdit* de;
    TEvDateEdit* ate;
    TRadioGroup* REntidade;
    std::array<QRadioButton*, 3> opcoesEntidade{};
    QWidget* PAINELEMPRESA;
    QLineEdit* editempresa;
    QLabel* labelEmpresa;
    QPushButton* spconsultaent;
    QWidget* PAINELGRUPO;
    QLineEdit* edgrupo;
    QLabel* LBLGRUPO;
    QPushButton* spGrupo;
    QLineEdit* EDCONTA;
    QPushButton* btnconta;
    QComboBox* COMBOISF;
    QLineEdit* EDFONGRUPO;
    QLineEdit* EDFONCODIGO;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;
    QListWidget* CheckListBox1;
    QPushButton* btnLogImp;
    QWidget* pnlAgrupDiamico;
    std::array<QComboBox*, 6> CboAgrupa{};
    QPushButton* btngrupo;
    QCheckBox* chDestaque;
    // The grouping lists: level n offers the captions no other level holds;
    // a choice shows the next level, clearing a level empties it and hides
    // the levels after it.
    void PreencheAgrupamento(int nivel);
    void LimpaAgrupamento(int nivel);
    QPushButton* btncancel;
    QPushButton* btnok;

    int REntidadeIndice() const;
    void DefineREntidade(int indice);
    // Checks the entry-type items whose text begins with one of the codes
    // and unchecks the others.
    void MarcaTipos(const std::function<bool(const QString& codigo)>& marca);
    // The file the print goes to instead of the preview (tests, tools).
    QString ArquivoSaida;

    void Imprimir();
    void SaiConta();
    void SaiVingrupo();
    void SaiVinCodigo();
    void SaiEmpresa();
    void SaiGrupo();
    void ConsultaConta();
    void ConsultaVinculo();
    void ConsultaEntidade();
    void ConsultaGrupo();
    void ConsultaContaBancaria();
    void ConsultaFonte(bool codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carregaTipos();
    Tdm& m_dm;
};

} // namespace velta
