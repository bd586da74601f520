#pragma once

#include "../data/instalacao.h"
#include "data/dm.h"

#include <memory>
#include <QString>
#include <QStringList>

namespace velta::test {

// An installation of two entities with a small court chart, a journal of
// the year 2023 over it (with funding-source and application codes and a
// bank account), an entity group and the catalogues the lookups read; and
// the shared data module on it.
class ComRazao : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tdm& dm() { return *m_dm; }
    Instalacao& instalacao() { return *m_instalacao; }
    // The texts of the message boxes shown since the last call.
    QStringList mensagens();
    void lanca(int seq, const QString& data, int ie, int ug, const QString& balco, qint64 debito,
               qint64 credito, const QString& isf = {}, const QString& vingrupo = {},
               const QString& vincodigo = {}, const QString& fongrupo = {},
               const QString& foncodigo = {}, const QString& conta = {});

    DmDeTeste teste;
    QString estado = QStringLiteral("RR");

private:
    std::unique_ptr<Instalacao> m_instalacao;
    std::unique_ptr<Tdm> m_dm;
};

inline std::string s(const QString& t)
{
    return t.toStdString();
}

} // namespace velta::test
