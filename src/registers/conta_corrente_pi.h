#pragma once

#include "data/conjunto_dm.h"
#include "registers/gravacao_unica.h"
#include "registers/tela_cadastro.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

namespace velta {

class Tdm;

// The send dates of the bank accounts (DESCON.DT_INSERIR): the month of an
// account's date decides in which month's files it goes to the court as a
// registration. The list is filtered by entity and account number; dates
// are typed in the list or set for every listed account, and kept until
// saved. A change is written to the row of that entity and account alone.
class TContaCorrentePI
{
public:
    struct TTela
    {
        QObject* cboEntidade = nullptr; // "00 - CONSOLIDADO" and the entities
        QObject* edConta = nullptr;     // the account number searched
        QObject* edData = nullptr;      // the date of "Alterar Todas"
    };

    // Closes the accounting connection unless another screen's work is
    // pending on it (FechaConexaoParaTela).
    explicit TContaCorrentePI(Tdm& dm);

    TTela Tela;
    // DT_INSERIR, CONTA (the bank account number), BANCO, AGENCIA, RECUR
    // (the account's title), BALCO, EMPRESA, NOME (the entity's), with the
    // suite's account code CODCONTA as the key beside EMPRESA.
    ConjuntoDm cdsConta;

    // Fills the entity list and opens every account.
    void _Show();
    void _Filtrar();
    // The date of edData on every listed account; nothing is saved yet.
    void _AlterarTodas();
    // Applies every cached date in one transaction: committed and reported
    // only when every row was written; otherwise rolled back with the
    // error shown and the dates kept for another try.
    bool _Salvar();
    // Drops every unsaved date.
    void _Voltar();

    // The entity number of a list item ("01 - PREFEITURA" is 1; 0 for the
    // consolidated item or a text without a number).
    static int EntidadeDoItem(const QString& item);

    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

private:
    void abre(const QString& conta, int entidade);

    Tdm& m_dm;
    GravacaoUnica m_gravacao;
};

// The date a date edit holds (dd/MM/yyyy, dd.MM.yyyy or the eight digits
// still being typed), invalid when none.
QDate DataDoControle(const QObject* controle);

} // namespace velta
