#pragma once

#include "platform/core/value.h"
#include "sagres/conta_corrente_tipos.h"
#include "sagres/listas_conta_corrente.h"

#include <array>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

namespace velta {

class MontagemSagres;
class ServicosEscritor;

// The item query of a kind for one entry (type code and entry number
// bound), from the rules service's lists of its type: the postings of the
// entry grouped by the full type code expression, the budget unit where the
// kind reports one, the rules service's grouping list and the columns of the
// entry element the postings belong to (`janeiro`: in January the kind of
// movement is not one of them; it is the highest over the entry).
QString ConsultaItens(const TipoContaCorrente& tipo, const ListasDoTipo& listas, bool janeiro);

// The type code of a posting's account: "(0)" for an empty ESPECIFIC,
// otherwise its text up to the first ")", trimmed.
QString ExpressaoTipoConta();
// The budget unit of a posting: its own for accounts of classes 5 and 6.
QString ExpressaoUnidade();
// "2" for a reversal, "1" otherwise.
QString ExpressaoTipoLancamento();
// The kind of movement of a posting: by its kind of entry, and in January
// also by its account (the entry's is then the highest over its postings).
QString ExpressaoTipoMovimento(bool janeiro);
// The account a posting counts under in the zero test: the cash accounts
// of an entity are one account.
QString ExpressaoContaAgrupada();
// The budget accounts, whose postings belong to every entity.
QString ContasOrcamentarias();

// The positions of the item columns in one result.
class ColunasItem
{
public:
    ColunasItem() { m_indices.fill(-1); }
    explicit ColunasItem(const QStringList& nomes);
    int indice(ColunaItem coluna) const { return m_indices[static_cast<std::size_t>(coluna)]; }

private:
    std::array<int, static_cast<std::size_t>(ColunaItem::Quantidade)> m_indices;
};

// One row of an item query.
class LinhaItem
{
public:
    LinhaItem(const std::vector<Value>& valores, const ColunasItem& colunas)
        : m_valores(&valores), m_colunas(&colunas)
    {
    }
    // NULL for a column the query does not have.
    const Value& operator[](ColunaItem coluna) const;
    // The text as read; empty for NULL.
    QString texto(ColunaItem coluna) const;
    // The same without a copy where the column is a text: the reading's
    // texts are left untouched. Another value is converted into `guarda`.
    const QString& texto(ColunaItem coluna, QString& guarda) const;
    // True when that text is empty or only blanks.
    bool vazio(ColunaItem coluna) const;

private:
    const std::vector<Value>* m_valores;
    const ColunasItem* m_colunas;
};

// The answers of one lookup an item needs, which do not change during a
// run, kept for the whole file. The file's writer asks the run and keeps
// the answer here; the writers that build elements on the reading's
// threads find here what it has asked.
template <typename T> class RespostasDoArquivo
{
public:
    std::optional<T> acha(const QString& chave) const
    {
        const std::lock_guard trava(m_trava);
        const auto achada = m_respostas.constFind(chave);
        return achada == m_respostas.cend() ? std::nullopt : std::optional<T>(*achada);
    }
    void guarda(const QString& chave, const T& resposta)
    {
        const std::lock_guard trava(m_trava);
        m_respostas.insert(chave, resposta);
    }

private:
    mutable std::mutex m_trava;
    QHash<QString, T> m_respostas;
};

// The court revenue codes and the funding groups of the file.
struct RespostasItens
{
    RespostasDoArquivo<QString> receitas;
    RespostasDoArquivo<bool> grupos;
};

// Raised by a writer of items on a thread of the reading where the item
// needs the run itself: an error row, a lookup not made yet. The entry is
// left to the file's writer, which writes it as always.
struct ItemAdiado
{
};

// The one writer of every current-account kind: the zero filter, the
// trace row, the kind's checks and its item element with the children its
// table gives.
//
// One made `naLeitura` builds elements on a thread of the reading and
// leaves the run alone: it shows no status, and raises ItemAdiado where an
// item would ask the run anything. The run never keeps the trace rows then.
class EscritorItens
{
public:
    EscritorItens(ServicosEscritor& dm, MontagemSagres& doc, RespostasItens& respostas,
                  bool naLeitura = false);

    // Shows the writer's status text when it is not the one shown.
    void mostraStatus(const TipoContaCorrente& tipo);
    // One row of the kind's query for the entry `seq` under `lancamento`.
    void escreve(const TipoContaCorrente& tipo, const QString& codigo, const QString& seq,
                 const LinhaItem& linha, pugi::xml_node lancamento);

    // "0" once an item error that marks the file was recorded, else empty.
    const QString& ERRO_LANCAMENTO_CONTABIL() const { return m_erroLancamento; }

private:
    // False when the row gives no item.
    bool verificaAntesDoRastro(const TipoContaCorrente& tipo, const QString& seq,
                               const LinhaItem& linha, Currency valor);
    // "cc:" and the kind's element, made once per kind.
    const char* nomeDoElemento(const TipoContaCorrente& tipo);
    void verificaAntesDoItem(const TipoContaCorrente& tipo, const QString& seq,
                             const LinhaItem& linha);
    void escreveFilho(const TipoContaCorrente& tipo, const FilhoContaCorrente& filho,
                      const QString& seq, const LinhaItem& linha, pugi::xml_node pai);
    void blocoBancario(const TipoContaCorrente& tipo, const QString& seq, const LinhaItem& linha,
                       pugi::xml_node pai);
    void verificaData(const TipoContaCorrente& tipo, const QString& seq, const LinhaItem& linha);
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro,
              const QString& solucao, bool marcaArquivo);
    QString fonte(const LinhaItem& linha);
    QString receita(const LinhaItem& linha);
    QString numeroEmpenho(const LinhaItem& linha) const;
    bool grupoValido(const QString& grupo);
    // The answer of a lookup: this writer's, else the file's, else, on the
    // file's writer only, the run's (`pergunta`).
    template <typename T, typename Pergunta>
    T resposta(QHash<QString, T>& daqui, RespostasDoArquivo<T>& doArquivo, const QString& chave,
               Pergunta pergunta);

    ServicosEscritor& m_dm;
    MontagemSagres& m_doc;
    RespostasItens& m_respostas;
    const bool m_naLeitura;
    bool m_listaFontes;
    QString m_erroLancamento;
    const char* m_statusMostrado = nullptr;
    QHash<QString, QString> m_receitas;
    QHash<QString, bool> m_grupos;
    std::unordered_map<const TipoContaCorrente*, std::string> m_elementos;
};

} // namespace velta
