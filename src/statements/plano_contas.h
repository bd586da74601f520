#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// The rules of the court chart-of-accounts editor that do not need its
// window: which operation the client's state may run, the ancestor codes of
// an account, the next free code under a parent, the checks of a save and
// of a deletion. The chart itself is kept through the shared dataset
// cdsConpla.
class TPlanoContas
{
public:
    explicit TPlanoContas(Tdm& dm);

    enum class Operacao { Inclusao, Alteracao, Exclusao };

    // The state of the client (two letters, upper case).
    QString Estado() const;
    // The refusal of an operation on the client's state, with the account
    // at hand (code and USUARIO) for a deletion; empty when allowed.
    QString Recusa(Operacao operacao, const QString& balco = {}, const QString& usuario = {}) const;

    // N1 to N11 of an account: its first 1, 2, 3, 4, 5, 7, 9, 11, 13, 15
    // characters right-padded with "0" to its length; on AL N10 and on TO
    // N11 are the code itself.
    static QStringList Niveis(const QString& balco, const QString& estado);

    // The next free code under the parent (the parent's digits with the
    // next segment taken); empty when the segment is already at its
    // greatest value or the parent's length has no optional segment.
    QString ProximoCodigo(const QString& pai);

    // The twelve segments of a code as the insertion edits them: five of
    // one digit, then pairs.
    struct Segmentos
    {
        QStringList valores; // twelve, empty beyond the count
        int contagem = 7;    // how many are shown
        QList<bool> fixos;   // the parent's non-zero segments
    };
    static Segmentos SegmentosDe(const QString& pai, const QString& codigo);
    // The segments joined; the message of the first segment a save needs
    // that is empty, when there is one.
    static QString Junta(const QStringList& segmentos);
    QString SegmentoFaltando(const QStringList& segmentos, int contagem) const;

    // The title accounts a new account may go under, as a filter of the
    // account lookup's dataset; empty when the state has no list.
    QString FiltroCandidatos();

    // What a new account under the parent starts with on the client's
    // state, and which choices stay closed.
    struct Padroes
    {
        QString isf, d_c, grupo, especific;
        bool fechaIsf = false, fechaTipo = false, fechaSistema = false, fechaOrigem = false;
        bool escondeE12 = false;
    };
    Padroes PadroesDaConta(const QString& pai);
    // Nature and system by the code's class (1 D P, 2 C P, 3 D P, 4 C P,
    // 7 D C, 8 C C), as Tocantins sets them.
    static Padroes PadroesDaClasse(const QString& codigo);

    // The checks of a save of an account (code, title, type, nature,
    // system), in order; the first message, or empty when it may be saved.
    QString VerificaGravacao(bool inclusao, const QString& balco, const QString& titco,
                             const QString& tipo, const QString& d_c, const QString& grupo);
    // Paraná keeps its economic categories with the chart: the category of
    // a class-3 account (digit 2 the category, 3 the group, 4-5 the
    // modality, 6-7 the element, 8-9 the detail) takes the account's title,
    // inserted when missing, in one transaction. False after the message
    // when it could not be stored.
    bool AtualizaCategoria(const QString& balco, const QString& titco);
    // Alagoas takes new accounts only under the available cash (111...):
    // the warning, or empty.
    QString VerificaCodigoAL(const QString& balco) const;

    // Why an account may not be deleted (revenues, expenses or bank
    // accounts refer to it); empty when it may.
    QString VerificaExclusao(const QString& balco);

private:
    Tdm& m_dm;
};

} // namespace velta
