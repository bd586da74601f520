#pragma once

#include "platform/widgets/form_base.h"
#include "registers/dm_periodo_agente.h"
#include "registers_ui/apoio_cadastro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace velta {

class Tdm;

// The textos of one of the two period registers' forms.
struct TextosTelaPeriodo
{
    QString nome;
    QString legenda;
    QString titulo;
    QString aviso;
    QString botaoTodos;
};

// The form of a period register (managers or expense authorisers): the
// register page with the agent, the unit and the dates, and the list page
// with the search. Frees itself when closed.
class TelaPeriodoAgente : public TFormBase
{
    Q_OBJECT
public:
    TelaPeriodoAgente(Tdm& dm, TDMPeriodoAgente& modulo, const TextosTelaPeriodo& textos,
                      QWidget* parent);

    QTabWidget* Pg;
    QLineEdit* EdAgente;
    QPushButton* BtnLocAg;
    QLabel* DbLbCPFAg;
    QLabel* DbLbNomeAg;
    QLineEdit* EdUnidade;
    QPushButton* BtnLocUni;
    QLabel* DBLbNomeUnidade;
    TEvDBDateEdit* DtIni;
    TEvDBDateEdit* DtFim;
    QPushButton* BtnCadGest;
    QPushButton* BtnExcluirTodos;
    TRadioGroup* RgOp;
    QLineEdit* EdPesquisar;
    TDBGrid* Grade;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostraRotulos();
    void escolheAgente();
    void escolheUnidade();

    Tdm& m_dm;
    TDMPeriodoAgente& m_modulo;
};

class TFrmAgPoliticoGestorUnidade : public ComModulo<TDMAgPoliticoGestorUnidade>,
                                    public TelaPeriodoAgente
{
public:
    explicit TFrmAgPoliticoGestorUnidade(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmAgPoliticoGestorUnidade() override;
};

extern QPointer<TFrmAgPoliticoGestorUnidade> FrmAgPoliticoGestorUnidade;

class TFrmAgPoliticoOrdenador : public ComModulo<TDMAgPoliticoOrdenador>, public TelaPeriodoAgente
{
public:
    explicit TFrmAgPoliticoOrdenador(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmAgPoliticoOrdenador() override;
};

extern QPointer<TFrmAgPoliticoOrdenador> FrmAgPoliticoOrdenador;

} // namespace velta
