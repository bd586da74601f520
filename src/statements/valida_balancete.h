#pragma once

#include "platform/core/currency.h"
#include "platform/core/value.h"
#include "platform/db/connection.h"

#include <functional>
#include <map>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

// What the trial-balance checks are run for: the month code (0 to 15), the
// scope (0 entity, 1 combined, 2 consolidated) and the entity as typed, and
// what they need of the client.
struct EscopoValidacao
{
    int mes = 0;
    int tipo = 0;
    QString entidade;
    int exercicio = 0;
    QString uf;           // the client's state (EST)
    bool mcasp = true;    // the standard public-sector chart applies
    int tamanhoConta = 9; // the chart's code length (CompletaConta)
    // The journal numbers commitments by the first six characters of NDOC
    // (one installation's setting), else by NDOC whole.
    bool ndocSeisCaracteres = false;
    // São Paulo's balance by court code (ADP_TIPOBALANC 'G'): the court code
    // of the entity, whose entities the single-entity checks read, and the
    // client's own entity, which the journal's detail lines come under.
    std::optional<int> codigoAudesp = std::nullopt;
    int empresaCliente = 0;
};

// One account of the month's trial balance joined with the chart: the sums
// of its rows, and its rows by indicator.
struct SaldoConta
{
    QString balco;
    QString titco;
    QString tipo;
    QString grupo;
    QString natureza; // D_C
    QString encerra;
    QString inverteSaldo;
    QString especific;
    QString identificador; // IDENTIFICADOR_SUP_FINAN
    Currency saldoInicial;
    Currency credito;
    Currency debito;
    Currency saldoFinal;
    // Final balances by the row's indicator, else the account's.
    std::map<QString, Currency> finalPorIndicador;
};

// The hint lines for an account whose balance contradicts its nature.
QStringList VERIFICA_RECONHECIMENTOS(const QString& balco, const QString& titco, int exercicio,
                                     bool mcasp);

// The court's consistency rules, the public-sector chart identities and
// the cash alert over the stored trial balance of one month and scope. The
// report goes to memo(); nothing is written to the database.
class TValidaBalancete
{
public:
    TValidaBalancete(db::Connection& conexao, EscopoValidacao escopo);

    // Runs every rule in order. False with no line when a single-entity
    // run has no entity (faltaEntidade is called); otherwise true when an
    // inconsistency or an indication was found.
    bool VALIDA_BALANCETE(const std::function<void()>& faltaEntidade = {});

    const QStringList& memo() const { return m_memo; }
    bool inconsistencia() const { return m_inconsistencia; }
    bool indicacao() const { return m_indicacao; }
    // Whether the check of the journal against the budget module found a
    // restos-a-pagar mismatch.
    bool erroSaldoRestos() const { return m_erroSaldoRestos; }

    // The checkers of the rules: accounts as a quoted, comma-separated list
    // ("'522100000','822110100'").
    void VALIDA_SALDOS_IGUAIS(const QString& contas, const QString& titulo);
    void VALIDA_VALOR_ZERO(const QString& contas, const QString& cabecalho,
                           const QString& descricao, const QString& coluna);
    void VALIDA_VALOR_NAO_ZERO(const QString& contas, const QString& cabecalho,
                               const QString& descricao, const QString& coluna);
    void VALIDA_MOVIMENTOS_IGUAIS(const QString& contas1, const QString& contas2,
                                  const QString& coluna1, const QString& cabecalho,
                                  const QString& coluna2);

private:
    QString filtroDoBalancete(std::vector<Value>& params) const;
    // The single-entity scope's condition on an entity column: the entity,
    // or every entity of its court code.
    QString EMPRESA_MESMO_COD_AUDESP(const QString& coluna, std::vector<Value>& params) const;
    const std::vector<SaldoConta>& saldos(int mes);
    std::vector<const SaldoConta*> contasDaLista(const QString& contas);
    QString lista(const std::vector<const char*>& contas) const;
    QString completa(const QString& conta) const;
    void valorDaPrimeira(const QString& contas, const QString& cabecalho, const QString& descricao,
                         const QString& nome, bool deveSerZero);
    void regrasDoTribunal();
    void listasDoDiario();
    void somasDosSistemas();
    void listasDeAbertura();
    void listaDeEncerramento();
    void restosInvertidos();
    void restosPorEmpenho();
    void saldosInvertidos();
    void alertaAdiantamentos();
    void identidadesPcasp();
    void confereDiarioContas();
    void passivoContraObrigacoes();
    void disponibilidadeDeRecursos();
    void caixaContraDisponibilidade();
    void movimentosDeEncerramento();
    void linha(const QString& texto) { m_memo << texto; }

    db::Connection& m_conexao;
    EscopoValidacao m_escopo;
    int m_ug = 0;
    QStringList m_memo;
    bool m_inconsistencia = false;
    bool m_indicacao = false;
    bool m_erroSaldoRestos = false;
    std::map<int, std::vector<SaldoConta>> m_saldos;
};

} // namespace velta
