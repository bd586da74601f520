#pragma once

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/sql_provider.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <functional>
#include <QLineEdit>

namespace velta {

class DataSetTableModel;

namespace db {
class Connection;
}

// The print-log viewer: the rows of the suite's print log LOGIMPRESSAO that
// belong to the calling screen, newest first, with filters by description,
// user and period. The caller sets _Origem to its own name before showing
// it modally.
class TfrmLogImp : public TForm
{
    Q_OBJECT
public:
    explicit TfrmLogImp(db::Connection& conexao, QWidget* parent = nullptr,
                        std::function<void()> conecta = {});
    ~TfrmLogImp() override;

    QLineEdit* edDescr;
    QLineEdit* edUser;
    QLineEdit* mskD1;
    QLineEdit* mskD2;
    TRzBitBtn* BtnLocalizar;
    TDBGrid* DBGrid1;
    SqlProvider dspLog;
    ClientDataSet cdsLog;
    DataSetTableModel* dsLog;
    TRzBitBtn* BtnSair;

    // The base query (the log rows of this system and origin), the order,
    // and the origin that the caller sets.
    QString SQL;
    QString Ordem;
    QString _Origem;

    void BtnLocalizarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    struct Consulta
    {
        QString sql;
        std::vector<Value> parametros;
    };
    Consulta consultaBase() const;
    // Throws Erro for a date the mask accepts that is no real date.
    Consulta consultaFiltrada() const;
    void abre(const Consulta& consulta);

    db::Connection& m_conexao;
    std::function<void()> m_conecta;
};

} // namespace velta
