#pragma once

#include "platform/widgets/form.h"
#include "statements/pesquisas_vinculo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace velta {

class Tdm;
class TDBGrid;

// The entity-group picker; the opener reads grupo and descricao of
// cdsLocGrupo after an OK result.
class TFLocalizaEmpGrupo : public TForm
{
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(Tdm& dm, QWidget* parent = nullptr);
    ~TFLocalizaEmpGrupo() override;
    ConjuntoDm& cdsLocGrupo;
    TDBGrid* Grade;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TLocalizaEmpGrupo m_dados;
};

// The application codes as a two-level tree; the opener reads VINGRUPO,
// VINCODIGO, VINGRUPONOME and VINCODIGONOME of cdsLocVinculo after OK.
class TFrmPesquisaVinculo : public TForm
{
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmPesquisaVinculo() override;
    TPesquisaVinculo& dados() { return m_dados; }
    ConjuntoDm& cdsLocVinculo;
    QTreeWidget* Arvore;
    QCheckBox* chFicha;
    QPushButton* BtnOk;
    QPushButton* BtnVoltar;

    void CARREGA();
    void PEGA();

protected:
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TPesquisaVinculo m_dados;
};

// The bank-account search of the entity its opener works on ("00": every
// entity); the opener reads CONTA of cdsLocDescon after an OK result.
class TFrmpesqconta : public TForm
{
    Q_OBJECT
public:
    TFrmpesqconta(Tdm& dm, const QString& codEmp, QWidget* parent = nullptr);
    ~TFrmpesqconta() override;
    TPesquisaConta& dados() { return m_dados; }
    ConjuntoDm& cdsLocDescon;
    QString& CodEmp;

    QLineEdit* edConta;
    QLineEdit* edRecurso;
    QLineEdit* edBanco;
    QLineEdit* edPatrimonial;
    QListWidget* ckTipos;
    QLineEdit* edGrupo;
    QLineEdit* edCodigo;
    QLabel* lblGrupo;
    QLabel* lblCodigo;
    QPushButton* btnVinculo;
    TDBGrid* Grade;
    QPushButton* btnProcurar;
    QPushButton* BtnOk;
    QPushButton* BtnNovo;
    QPushButton* BtnVoltar;

    void Procurar();
    void AbreVinculo();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void saiGrupo();
    void saiCodigo();
    Tdm& m_dm;
    TPesquisaConta m_dados;
    bool m_mostrando = false;
};

} // namespace velta
