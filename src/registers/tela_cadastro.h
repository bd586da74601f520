#pragma once

#include "platform/core/value.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

namespace velta {

class ConjuntoDm;
class Tdm;
namespace db {
class Transaction;
}

// The register screens are pairs of a form and a data module. The module
// never names the form: it holds references to the form's controls (its
// TTela record, plain QObject pointers that the form fills) and works on
// them through ComandoTela, which uses only the controls' Qt properties and
// slots, so a module stays free of widgets and runs headless in the tests.

// The pairs "kind/action" a module answers; any other pair does nothing.
class VocabularioTela
{
public:
    VocabularioTela(std::initializer_list<const char*> pares);
    bool contem(const QString& tipo, const QString& acao) const;

private:
    QSet<QString> m_pares;
};

// Runs one command on a control: "PANEL"/"ATRIBUI", "PAGE"/"MUDA_PG",
// "PAGE"/"PEGA_INDEX", "DATE"/"FOCO", "DATE"/"VAZIO", "EDIT"/"PEGA_TEXTO",
// "EDIT"/"FOCO", "EDIT"/"HABILITA", "COMBO"/"PEGA_TEXTO", "COMBO"/"FOCO",
// "RADIO"/"PEGA_INDEX", "BOTAO"/"CLICK", "MEMO"/"EXIBE", "MEMO"/"ADD",
// "COMBO"/"LIMPAR", "COMBO"/"ADD" (the combo's slot adicionaItem),
// "COMBO"/"ITEMINDEX", "FORM"/"ATRIBUI" (the window title),
// "LABEL"/"ATRIBUI", "LABEL"/"EXIBE" and "TAB"/"PEGA_VISIBLE" (the page's
// property "abaVisivel"). A
// null control or a pair outside the vocabulary leaves the result invalid.
// "EDIT"/"PEGA_TEXTO" with valor "0" answers the edit's plain text; with
// any other value the masked text: without the literals of its input mask.
QVariant ComandoTela(const VocabularioTela& vocabulario, const QString& tipo, const QString& acao,
                     const QVariant& valor, QObject* controle);

// True when a date edit holds no date: its property "dataVazia" when it has
// one, else its text read as dd/MM/yyyy (or dd.MM.yyyy).
bool DataVaziaDoControle(const QObject& controle);

// The texts of a module's save routine.
struct TextosTransacao
{
    QString falha;
    // Empty: the module catches nothing and the exception reaches the
    // application's handler (the transaction is rolled back first).
    QString excecao;
};

inline const QString kGravar = QStringLiteral("GRAVAR");
inline const QString kCancelar = QStringLiteral("CANCELAR");

// Applies every change of the dataset (no error limit) in the transaction;
// the number of refused changes.
int AplicaEm(ConjuntoDm& cds, db::Transaction& transacao);

// The save routine of the register modules on the shared transaction.
// "GRAVAR": posts a pending edit, applies every change (no error limit) and
// commits only when none failed; with confirmacao the result is shown.
// "CANCELAR": cancels the edit and the cached changes and rolls back an
// active transaction. True only when "GRAVAR" committed.
bool Transacao(Tdm& dm, const QString& op, ConjuntoDm& cds, bool confirmacao,
               const TextosTransacao& textos);

// The events every dataset of a register has: post and update errors go to
// the shared error translator; a refused delete is cancelled (the row comes
// back) and a refused insert or change stays as corrected data; with
// chaveZero a new record gets CODIGO 0 (the database assigns the key).
void LigaEventosCadastro(ConjuntoDm& cds, bool chaveZero);

// Opens the dataset again with the parameter CODIGO.
void ReabreNoCodigo(ConjuntoDm& cds, const Value& codigo);

// The grid colours (0xBBGGRR as the suite keeps them): register grids and
// pickers alternate two backgrounds by record number and mark the
// selected cell.
struct CoresGrade
{
    int impar;
    int par;
    int selecionada;
};
inline constexpr CoresGrade kCoresCadastro{12966618, 16251385, 7124735};
inline constexpr CoresGrade kCoresPesquisa{15134703, 15726583, 10280695};
// The background of a record (numbered from 1).
inline int CorDoRegistro(const CoresGrade& cores, int recNo)
{
    return recNo % 2 != 0 ? cores.impar : cores.par;
}

} // namespace velta
