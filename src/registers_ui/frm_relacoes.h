#pragma once

#include "platform/widgets/form.h"
#include "registers/relacionar_catec.h"
#include "registers/relacionar_fonte.h"
#include "registers/sagres_unidade.h"
#include "registers_ui/apoio_relacoes.h"

#include <QLabel>

class QPushButton;

namespace velta {

class Tdm;

// "Relacionamento das Unidades Orçamentárias (KOVA - SAGRES)": the court
// code of every budget unit in use, typed in the grid.
class TFSagresUnidade : public ComModulo<TSagresUnidade>, public TForm
{
public:
    explicit TFSagresUnidade(Tdm& dm, QWidget* parent = nullptr);

    TDBGrid* DBGrid1;
    QPushButton* btnOk;
    QPushButton* btnVoltar;

protected:
    void showEvent(QShowEvent* evento) override;
};

// "Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES": the
// court's funding-source code of every application code, typed or picked
// (F2).
class TFrmRelacionarFonte : public ComModulo<TRelacionarFonte>, public TForm
{
public:
    explicit TFrmRelacionarFonte(Tdm& dm, QWidget* parent = nullptr);

    TDBGrid* DBGrid1;
    QLabel* lblDescricao;
    QPushButton* btnSalvar;
    QPushButton* btnVoltar;

    // The picker for the current row (F2).
    void Escolhe();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void mostraDescricao();
};

// "Relacionamento das Categorias Econômicas - SAGRES": the court's
// sub-element of every expense category used, picked (F2 or a double
// click) or typed.
class TFrmRelacionarCATEC : public ComModulo<TDMRelacionarCATEC>, public TForm
{
public:
    explicit TFrmRelacionarCATEC(Tdm& dm, QWidget* parent = nullptr);

    TDBGrid* DBGrid1;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

    // The sub-element picker for the current row.
    void Escolhe();

protected:
    void showEvent(QShowEvent* evento) override;
};

} // namespace velta
