#pragma once

#include "data/conjunto_dm.h"
#include "registers/tela_cadastro.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QString>
#include <QVariant>

namespace velta {

class Tdm;

// The court codes of each accounting entity (TABEMPRESA CODAUDESP and
// CODLO_TCE), one grid row per entity, every post saved at once.
class TDMSagreEntidade
{
public:
    struct TTela
    {
        QObject* DbGrid1 = nullptr;
        QObject* BtnOk = nullptr;
        QObject* BtnCancel = nullptr;
    };

    explicit TDMSagreEntidade(Tdm& dm);

    TTela Tela;
    ConjuntoDm cdsEntidade;

    void _Show();
    // Saves the current entity's row. The entity's posting-lock dates are
    // suspended and put back inside the same transaction as the save, so no
    // other connection ever reads them cleared and a failure leaves them as
    // they were. True once committed.
    bool _Ok();
    // The answer of the unit picker: the unit chosen, or nothing (cleared);
    // the row is posted, which saves it.
    void UnidadeEscolhida(const std::optional<QString>& unidade);

    // Called inside the save after the locks were suspended and the row
    // applied, before they are put back (a test watches from another
    // connection here).
    std::function<void()> durante;

    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

private:
    Tdm& m_dm;
    ConjuntoDm m_travas;
    bool m_gravando = false;
    QString m_falha;
};

} // namespace velta
