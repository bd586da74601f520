#pragma once

#include "data/conjunto_dm.h"
#include "platform/db/connection.h"

#include <optional>
#include <QDate>
#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// What the account lookup's search fields hold.
struct BuscaConta
{
    QString sistema;
    QString isf;
    QString descricao;
    QString codigo;
    QString detalhe;
};

// The search of the court chart with each account's balance in the journal
// (all entities, or one): the data side of the account lookup. Its queries
// run on a connection of their own to the accounting database. The opener
// reads the chosen account (BALCO) from Query1.
class TLocalizaBalco
{
public:
    explicit TLocalizaBalco(Tdm& dm);
    ~TLocalizaBalco();
    TLocalizaBalco(const TLocalizaBalco&) = delete;
    TLocalizaBalco& operator=(const TLocalizaBalco&) = delete;

    db::Connection Conexao;
    ConjuntoDm Query1;
    ConjuntoDm QSALDO;
    ConjuntoDm sqlcorrente;
    // An optional general condition of the opener (SQL of the program,
    // never typed text).
    QString FiltroGeral_where;
    QString FiltroGeral_and;
    int Tag = 0;

    // The window became active: every account (with Tag 0), the balances
    // first with another Tag. A filter the opener set on Query1 stays.
    void Ativa();
    // The distinct systems (GRUPO) of the chart.
    QStringList Sistemas();
    // The distinct current-account details (ESPECIFIC) of the chart.
    QStringList Detalhes();
    void Procura(const BuscaConta& busca);
    // The balances of one entity (none: all entities), up to a date when
    // one is given (for one entity and for all).
    void CALCULA_SALDOS(std::optional<int> entidade, const QDate& data = {});
    // "Filtrar contas inseridas pelo usuário".
    void FiltraUsuario(bool somenteDoUsuario);

    std::optional<int> Entidade() const { return m_entidade; }
    QDate DataSaldo() const { return m_data; }

private:
    void abreContas(const QString& sql, const std::vector<Value>& valores);

    std::optional<int> m_entidade;
    QDate m_data;
};

} // namespace velta
