#pragma once

#include "annexes/quadro_modalidade.h"
#include "platform/widgets/form.h"

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace velta {

class Tdm;

// "Despesas por Modalidade de Contratação": keeps the amounts of the two
// previous exercises per unit and modality (VELTA_DESP_MOD) and prints
// QUADRO 2.1.2.1 with the year and filters the annex menu set.
class TFrmModalidadeContratacao : public TForm
{
    Q_OBJECT
public:
    explicit TFrmModalidadeContratacao(Tdm& dm, QWidget* parent = nullptr);

    QString Ano;
    QString Entidade = QStringLiteral("00");
    QString Secretaria = QStringLiteral("000000");
    // A test's file for the print; empty: the preview.
    QString ArquivoSaida;

    QTableWidget* Grade;
    QComboBox* ComboEmp;
    QLineEdit* EdExercicio;
    QLineEdit* EdPoder;
    QLineEdit* EdOrgao;
    QLineEdit* EdUnidade;
    // the lookups of the power, the organ and the unit
    QToolButton* btnpesqPoder;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QComboBox* ComboSeq;
    QLineEdit* EdValorLiq;
    QLineEdit* EdValorPag;
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnConfirma;
    QPushButton* BtnFechar;
    QPushButton* BtnImprime;

    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConfirmaClick();
    void BtnFecharClick();
    void BtnImprimeClick();
    // The expense-unit lookup for the edit's field (PODER, ORGAO or
    // UNIDADE) within the record's power (and organ): the chosen code is
    // written into the record being entered.
    void botao_pesquisa(QLineEdit* edit, const QString& campo);

    const std::vector<RegistroModalidade>& Registros() const { return m_registros; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void montaTela();
    void recarrega();
    void mostraAtual();
    void modoEdicao(bool editando, bool chaves);
    RegistroModalidade doFormulario() const;

    TdmModalidadeContratacao m_dm;
    std::vector<RegistroModalidade> m_registros;
    // the row being changed (std::nullopt while a new one is entered)
    std::optional<RegistroModalidade> m_original;
    bool m_editando = false;
    bool m_mostrada = false;
};

} // namespace velta
