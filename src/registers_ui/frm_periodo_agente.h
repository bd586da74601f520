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
    // Where the two forms behave differently.
    // After a save: the list page (authorisers) or the page stays (managers).
    bool okMostraLista;
    // After a cancel: the list page (managers) or the page stays (authorisers).
    bool cancelarMostraLista;
    // Showing the register page loads the list's current row (managers).
    bool recarregaCadastro;
    // The agent picker over the backdrop (managers) or a plain modal box.
    bool agenteComFundo;
    // After the unit picker: the agent edit (managers) or the start date.
    bool focoAgenteAposUnidade;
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
    void escolheAgente();
    void escolheUnidade();

    Tdm& m_dm;
    TDMPeriodoAgente& m_modulo;
    TextosTelaPeriodo m_textos;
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
