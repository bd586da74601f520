#pragma once

#include "platform/core/currency.h"
#include "platform/core/value.h"
#include "statements/balancete_codigo_audesp.h"
#include "statements/recalculo_balancete.h"
#include "statements/valida_balancete.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class Tdm;
class TRelatorio;

// The items of the group filter, by position (the scopes and the months
// are the recalculation's).
QStringList GruposBalancete();

// The edit mask of the court chart's account codes.
QString MascaraContaTCE();

// One row of the trial-balance grid: a stored row of the month joined with
// the chart.
struct LinhaGradeBalancete
{
    int mes = 0;
    int ug = 0;
    QString balco;
    QString titco;
    QString tipo;
    QString grupo;
    QString natureza; // D_C
    QString especific;
    QString isf;
    Currency saldoInicial;
    Currency credito;
    Currency debito;
    Currency saldoFinal;

    // "(" + the digits of ESPECIFIC + ")", empty without them.
    QString cc() const;
    // The final balance contradicts the nature: an analytic account of
    // nature 'C' above zero, or any account of nature 'D' below zero.
    bool invertido() const;
};

struct TotaisBalancete
{
    Currency saldoInicial;
    Currency credito;
    Currency debito;
    Currency saldoFinal;
};

// An entity of the combined and consolidated legend.
struct EntidadeLegenda
{
    QString empresa; // two digits
    QString nome;
};

// How one cell of the grid is painted: the record number is 1-based.
struct CorCelula
{
    QColor fundo;
    QColor texto;
    bool negrito = false;
};
CorCelula CorDaCelula(const LinhaGradeBalancete& linha, const QString& coluna, int registro,
                      bool selecionada);

// What the ledger of an account is opened with from the grid: the entity
// (and the scope of the balance, so that a single entity's balance opens
// that entity's ledger), the account, the period and which entry types are
// checked. The ledger screen is another screen's: the trial balance only
// asks for it.
struct PedidoRazao
{
    enum class Tipos {
        Normais,      // every entry type but 32, 33 and 34
        Encerramento, // only 32 and 33 (month 13)
        Finalizacao,  // only 34 (month 14)
    };
    QString entidade;
    int tipoBalancete = 0;
    QString conta;
    QDate de;
    QDate ate;
    Tipos tipos = Tipos::Normais;
    int tag = 0; // 13 or 14 for the closing months, 0 otherwise
    int mes = 0;

    // Whether the entry type of a check-list item (its first two digits)
    // is checked.
    bool marca(const QString& item) const;
};

// What the trial-balance data module asks of its window beyond the message
// boxes of the shell: the question with buttons of its own, the other
// screens it opens, the wait window and the grid. The window implements it;
// a test implements it without widgets.
class ITelaBalancete
{
public:
    virtual ~ITelaBalancete() = default;
    // A box with the given caption and buttons; the answer is the index of
    // the button pressed, -1 when it was closed without one.
    virtual int escolhe(const QString& titulo, const QString& texto, const QStringList& botoes) = 0;
    // Opens and prints the ledger of the account.
    virtual void abreRazao(const PedidoRazao& pedido) = 0;
    // Opens the screen that chooses the accounts of the current-account
    // detail, modally.
    virtual void configuraDetalhe() = 0;
    // The wait window, shown with its text while a long step works.
    virtual void mostraAguarde(const QString& texto) = 0;
    virtual void fechaAguarde() = 0;
    // The grid and the controls bound to it take input (false while the
    // printed balance is published).
    virtual void habilitaGrade(bool habilitada) = 0;
};

// One current-account line of an account in the printed trial balance.
struct LinhaContaCorrente
{
    QString balco;
    int ug = 0;
    QString isf;
    QString corrente;
    Currency saldoInicial;
    Currency debito;
    Currency credito;
    Currency saldoFinal;
};

// The data module of the trial-balance screen: the choices, the view of a
// stored month, the recalculation, the court's checks, the filters, the
// drill-down to the ledger and the prints. Headless: it reaches its window
// through ITelaBalancete and the shell's message sink.
class TdmBalancete
{
public:
    TdmBalancete(Tdm& dm, ITelaBalancete& tela);

    // ---- choices (positions of the lists, -1 none; the entity as typed)
    int mes = -1;
    int tipo = -1;
    QString entidade;

    // The exercise, the client's state and own entity.
    int Exercicio();
    QString Estado();
    QString EntidadeCliente();
    // The entity's name, nothing when TABEMPRESA has no such number.
    std::optional<QString> NomeEntidade(const QString& numero);
    // The last locked month position (the lock date's month - 1), -1 when
    // the client has no lock date.
    int MesTrava();

    // What a change of the type list does to the screen.
    struct EstadoTipo
    {
        bool painelEntidade = false;
        bool limpaEntidade = false;
        int tipo = -1; // the type the list ends on
        bool recalcular = true;
    };
    EstadoTipo MudaTipo(int novoTipo);
    // The entity check's lock of "Recalcular" in São Paulo: false after
    // its message when the chosen entity's balance is not computed here,
    // true when it is; nothing outside São Paulo's single-entity balance.
    std::optional<bool> RecalculoLiberado();

    // São Paulo's balance by court code, as the last recalculation or view
    // decided it: on, the single-entity scope covers the entities of the
    // court code CODAUDESP, stored under the client's own entity.
    bool CALCULA_MESMO_CODAUDESP = false;
    int CODAUDESP = 0;
    // Set while the recalculation's view runs: the view keeps the mode the
    // recalculation decided.
    bool PULA_MSG = false;

    // The view of the stored month ("Visualizar"): false after its message
    // when a choice is missing or refused (falta() tells which; a refused
    // entity also takes the rows off the view), nothing was found or the
    // user cancelled. With validacao the court's checks run over what
    // was found; mostraValidacoes() tells whether they found something.
    // lidas, when given, runs once the rows and totals are read, before
    // the message of an empty month and before the checks, so that the
    // screen shows the rows those speak of.
    bool Visualiza(bool mensagens = true, bool validacao = true,
                   const std::function<void()>& lidas = {});
    std::optional<FaltaEscolha> falta() const { return m_falta; }
    bool mostraValidacoes() const { return m_mostraValidacoes; }
    // "Recalcular" (computes the month and shows it again).
    bool Recalcula(const PassosRecalculo& passos);
    // "Inconsistências": true when the checks found something (the memo
    // holds it), false after "Nenhuma inconsistencia foi encontrada!" or
    // the refusal of the entity.
    bool Inconsistencias();
    // The court's checks over the month on view; true when something was
    // found.
    bool Valida();

    bool aberto() const { return m_aberto; }
    const QList<LinhaGradeBalancete>& linhas() const { return m_linhas; }
    const TotaisBalancete& totais() const { return m_totais; }
    const QList<EntidadeLegenda>& legenda() const { return m_legenda; }
    const QStringList& memo() const { return m_memo; }
    // The month code the view read (-1: the loaded closing of month 0).
    int codigoVisto() const { return m_codigoVisto; }

    // ---- filters: the positions of the rows shown
    QList<int> Filtra(const QString& prefixo, int grupo) const;
    // The first row shown whose account begins with the text (ignoring
    // case), nothing after "Conta não localizada!".
    std::optional<int> Localiza(const QList<int>& mostradas, const QString& texto) const;

    // ---- the ledger of a row (double click); false after the message that
    // stops it (the entity refused among them).
    bool AbreRazao(int linha);
    // The request for a row, nothing after the message that stops it.
    std::optional<PedidoRazao> PedidoDaLinha(int linha);

    // ---- prints. arquivo: a PDF file, or the preview when empty.
    // The trial balance ("&Imprimir") of the rows on view, headed and
    // published with the type, month and entity they were read with;
    // prefixo is the account filter (the totals print only without one).
    // False when nothing was printed; the entity refused, falta() tells so.
    bool Imprime(const QString& prefixo, const QString& arquivo = {}, bool publica = true);
    // The report of the checks, headed with what they ran over, unless
    // the entity is refused.
    void ImprimeInconsistencias(const QString& arquivo = {});
    // The texts of the heading: the type, the month and the "UG:" line.
    QString TextoTipo() const;
    QString TextoMes() const;
    QString LinhaUG(const QString& nomeEntidade) const;
    QString nomeEntidade; // the name label of the screen

    // Whether the chart has creditor current accounts ("(3)").
    bool POSSUI_CC_CREDOR();
    // Whether the printed balance carries the current-account detail.
    bool DetalhaContaCorrente = false;
    // The current-account lines of the accounts chosen for detail
    // (BALANCETE_DETALHA) over the month on view, those beginning with the
    // prefix when one is given; none without DetalhaContaCorrente, nor for
    // a closing month without its closing entry (after the message).
    std::vector<LinhaContaCorrente> CarregaContaCorrente(const QString& prefixo = {});

    void MontaRelatorio(TRelatorio& relatorio, const QString& prefixo,
                        const std::vector<LinhaContaCorrente>& detalhe);
    void MontaRelatorioErros(TRelatorio& relatorio);

private:
    // A choice of the screen: the one the rows on view were read with, or
    // the one the memo's checks ran over.
    struct Escolha
    {
        int mes = -1;
        int tipo = -1;
        QString entidade;
        QString nomeEntidade;
        bool mesmoCodAudesp = false;
        int codAudesp = 0;
    };
    Escolha escolha() const;
    void aplica(const Escolha& e);
    // For its life the module works on the choice given, and on the
    // screen's own again after: a print and its publication describe the
    // rows on view, whatever the lists say since.
    class NaEscolha
    {
    public:
        NaEscolha(TdmBalancete& modulo, const Escolha& e);
        ~NaEscolha();
        NaEscolha(const NaEscolha&) = delete;
        NaEscolha& operator=(const NaEscolha&) = delete;

    private:
        TdmBalancete& m_modulo;
        Escolha m_daTela;
    };

    EscopoValidacao escopo();
    ClienteAudesp clienteAudesp();
    // Decides São Paulo's balance by court code for the choices, with the
    // message that names the entities when it is on, and keeps it.
    void decideMesmoCodAudesp(bool mensagem);
    void guardaMesmoCodAudesp(const std::optional<MesmoCodAudesp>& decisao);
    // The client record's entity filter (alias C).
    QString filtroCliente() const;
    // The single-entity scope's condition on a UG column: the entity, or
    // every entity of the court code.
    QString condicaoEntidade(const QString& coluna, std::vector<Value>& params) const;
    // Reads the client record again: exercise, state, own entity, lock.
    void leCliente();
    // A single entity's balance needs an entity that is a number of
    // TABEMPRESA: false after the message otherwise (falta() tells the
    // entity).
    bool aceitaEntidade(bool mensagens = true);
    Aguarde aguarde();
    std::optional<QDate> dataDoTipo(int ieDe, int ieAte);
    void leVisao(int codigo);

    struct Cliente
    {
        int exercicio = 0;
        QString estado;
        QString empresa;
        QDate trava;
        QString cnpj;
        QString tipoBalanco; // ADP_TIPOBALANC
    };

    Tdm& m_dm;
    ITelaBalancete& m_tela;
    Cliente m_cliente;
    bool m_clienteLido = false;
    bool m_aberto = false;
    bool m_mostraValidacoes = false;
    std::optional<FaltaEscolha> m_falta;
    int m_codigoVisto = 0;
    QList<LinhaGradeBalancete> m_linhas;
    TotaisBalancete m_totais;
    QList<EntidadeLegenda> m_legenda;
    QStringList m_memo;
    Escolha m_vista;
    std::optional<Escolha> m_escolhaDoMemo;
};

} // namespace velta
