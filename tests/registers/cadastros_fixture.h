#pragma once

#include "../data/instalacao.h"
#include "data/dm.h"
#include "support/janela_modal.h"

#include <memory>
#include <QString>
#include <QStringList>
#include <string>

namespace velta::test {

// A suite installation with one entity, two budget units in use (one with
// a ficha, one named only by the entity's CODLO_TCE), a third unit not in
// use and two political agents (a mayor and an accountant), and the shared
// data module on it.
class Cadastros : public DbTargetTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tdm& dm() { return *m_dm; }
    Instalacao& instalacao() { return *m_instalacao; }
    int conta(const QString& tabela);
    // The texts of the message boxes shown since the last call.
    QStringList mensagens();

    DmDeTeste teste;

private:
    std::unique_ptr<Instalacao> m_instalacao;
    std::unique_ptr<Tdm> m_dm;
};

inline std::string s(const QString& t)
{
    return t.toStdString();
}

// A valid CPF and an invalid one.
inline const QString kCpfValido = QStringLiteral("529.982.247-25");
inline const QString kCpfDigitoErrado = QStringLiteral("529.982.247-26");

} // namespace velta::test
