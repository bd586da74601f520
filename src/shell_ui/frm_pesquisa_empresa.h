#pragma once

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/sql_provider.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <functional>
#include <QCheckBox>
#include <QPushButton>

namespace velta {

class DataSetTableModel;

namespace db {
class Connection;
}

// The entity lookup: the entities of TABEMPRESA of type 1 and 2 (all of
// them with "Mostrar Todas Entidades"), from which a screen takes the
// entity code, its name and its court code. The caller shows it modally;
// when the answer is mrOk it reads EMPRESA, NOME and CODAUDESP of the
// current record of cdsLocEmpresa.
class TFrmPesquisaEmpresa : public TForm
{
    Q_OBJECT
public:
    // conecta, when given, opens the connection the way its owner prepares
    // it (the shared data module's connect); otherwise a closed connection
    // is simply opened.
    explicit TFrmPesquisaEmpresa(db::Connection& conexao, QWidget* parent = nullptr,
                                 std::function<void()> conecta = {});
    ~TFrmPesquisaEmpresa() override;

    SqlProvider dspLocEmpresa;
    ClientDataSet cdsLocEmpresa;
    DataSetTableModel* dsLocEmpresa;
    TDBGrid* gridpesquisa;
    QCheckBox* RzCheckBox1;
    QPushButton* btnOk;
    QPushButton* BitBtn1;

    static QString sqlEntidadesContabeis();
    static QString sqlTodasEntidades();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void abre(const QString& sql);
    void RzCheckBox1Click();
    void gridpesquisaDblClick();
    void linhaAtualMudou();

    db::Connection& m_conexao;
    std::function<void()> m_conecta;
};

} // namespace velta
