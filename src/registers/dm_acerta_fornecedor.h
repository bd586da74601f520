#pragma once

#include "data/conjunto_dm.h"
#include "registers/gravacao_unica.h"
#include "registers/tela_cadastro.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velta {

class Tdm;

// The suppliers the generators have sent (SAGRES_FORNECEDOR) with their
// send reference "MM.YYYY": moved to another month of the exercise one by
// one in the grid or all listed at once, and saved together.
class TDMAcertaFornecedor
{
public:
    struct TTela
    {
        QObject* CboAno = nullptr; // the reference of "Alterar Todas"
        QObject* EdCpf = nullptr;
        QObject* EdNome = nullptr;
    };

    // Closes the accounting connection unless another screen's work is
    // pending on it (FechaConexaoParaTela), then opens the suppliers.
    explicit TDMAcertaFornecedor(Tdm& dm);

    TTela Tela;
    ConjuntoDm cdsFOR;

    // The twelve references "01." to "12." followed by the exercise year
    // in the combo, and every supplier again.
    void _Show();
    // Suppliers with a reference, narrowed by the CPF/CNPJ and name typed.
    void _Filtrar();
    // The combo's reference on every listed supplier; nothing is saved yet.
    void _Alterar();
    // One transaction: committed and reported only when every row was
    // written, otherwise rolled back with the error shown.
    bool _Gravar();
    // Drops every unsaved change.
    void _Cancelar();
    // The references the combo offers (and the grid's pick list).
    QStringList Referencias() const { return m_referencias; }

    bool Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao);
    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

private:
    void abre(const QString& condicao, const QString& cpf, const QString& nome);

    Tdm& m_dm;
    GravacaoUnica m_gravacao;
    QStringList m_referencias;
};

// The commands of the screens that move send references: the code and
// name edits, the reference combos.
const VocabularioTela& VocabularioReferencias();

// "01." to "12." followed by the exercise year.
QStringList ReferenciasDoExercicio(const QString& ano);

} // namespace velta
