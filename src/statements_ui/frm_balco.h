#pragma once

#include "platform/widgets/form.h"
#include "statements/plano_contas.h"

#include <array>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velta {

class Tdm;
class TDBGrid;

// The court chart-of-accounts editor over the shared dataset cdsConpla:
// the grid of every account, the fields of the current one, search and
// print. Inserting, altering and deleting follow the client's state; on RR
// the chart is closed to all three.
class TFrmBalco : public TForm
{
    Q_OBJECT
public:
    explicit TFrmBalco(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmBalco() override;

    QLabel* PnTitulo;
    // The code's twelve segments, shown while inserting.
    QWidget* PNMASC;
    std::array<QLineEdit*, 12> E{};
    TDBGrid* Grade;
    QLineEdit* Dbcodigo;
    QLineEdit* DBEdit2;
    QComboBox* CBTIPO;
    QComboBox* CBORIGEM;
    QComboBox* CBSISTEMA;
    QComboBox* CBISF;
    QPlainTextEdit* Funcao;
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLocalizar;
    QPushButton* BtnImprimir;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void Incluir();
    void Alterar();
    void Excluir();
    void Localizar();
    void Imprimir();
    void Confirmar();
    void Cancelar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void modoEdicao(bool editando);
    void saiSegmento(int i);
    QStringList segmentos() const;
    void mostraAtual();
    void gravaCampos();
    Tdm& m_dm;
    TPlanoContas m_plano;
    QString m_modo;
    int m_contagem = 0;
};

} // namespace velta
