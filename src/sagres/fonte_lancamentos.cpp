/*
 * Puts what either reading delivers for an entry into one canonical form, so the file comes out
 * the same whichever reading was chosen. ComparaValores is the base: MesmoValor, the sorting of
 * elements and item rows, and the choice of history all rest on its order. OrdenaLancamento trims,
 * sorts and removes repeated elements; ElementosDosItens must come after it, because the indexes
 * it returns are positions in the sorted list. No state is kept here: the cache of ordering
 * columns belongs to the caller.
 */
#include "sagres/fonte_lancamentos.h"

#include <algorithm>
#include <numeric>

namespace velta {

std::unique_ptr<FonteLancamentos> FontePorLancamento(const ContextoLeitura& contexto);
std::unique_ptr<FonteLancamentos> FonteLote(const ContextoLeitura& contexto);

namespace {

// Ranks the kinds so that unlike cells still have a fixed order: NULL, then the number 5, then a
// date, then the text "1". Numeric types share a rank and so compare by amount; whatever is not
// listed counts as text.
int ordemDoTipo(const Value& v)
{
    if (v.isNull())
        return 0;
    if (v.holds<bool>() || v.holds<std::int64_t>() || v.holds<double>() || v.holds<Currency>())
        return 1;
    if (v.holds<QDate>() || v.holds<QTime>() || v.holds<QDateTime>())
        return 2;
    return 3;
}

template <class T> int compara(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Drops only the space character, not tabs or other whitespace. The result is a view into the
// caller's text and must not outlive it.
QStringView semBrancos(QStringView texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    return texto.first(fim);
}

// The columns an item is put in order by: its budget unit where the kind
// groups by the unit itself, the rules service's grouping columns, the
// entry element's columns.
std::vector<int> colunasDeOrdem(const ItensDoTipo& itens, const ListasDoTipo& listas, bool janeiro)
{
    QStringList nomes;
    if (itens.tipo->unidade == UnidadeItem::Expressao)
        nomes << NomeColuna(ColunaItem::CODLO_TCE);
    nomes << listas.colunasDoGrupo;
    nomes << NomeColuna(ColunaItem::LANC_TIPOLANC) << NomeColuna(ColunaItem::LANC_DATAE)
          << NomeColuna(ColunaItem::LANC_CODLO_TCE);
    // January rows carry no LANC_TIPO, since there an element takes the highest kind of movement
    // among its postings.
    if (!janeiro)
        nomes << NomeColuna(ColunaItem::LANC_TIPO);
    std::vector<int> posicoes;
    for (const QString& nome : nomes) {
        const int posicao = static_cast<int>(itens.nomes.indexOf(nome));
        // A column the rows lack is skipped, so the positions returned can safely index a row.
        if (posicao >= 0)
            posicoes.push_back(posicao);
    }
    return posicoes;
}

} // namespace

Value SemBrancosFinais(const Value& valor)
{
    if (!valor.holds<QString>())
        return valor;
    const QString& texto = std::get<QString>(valor.storage());
    return texto.endsWith(u' ') ? Value(semBrancos(texto).toString()) : valor;
}

int ComparaValores(const Value& a, const Value& b)
{
    const int ordemA = ordemDoTipo(a);
    const int ordemB = ordemDoTipo(b);
    if (ordemA != ordemB)
        return compara(ordemA, ordemB);
    switch (ordemA) {
    case 0:
        return 0;
    case 1:
        // Pairs of one exact type are compared as they are; going through double would make large
        // integers that differ by one look equal.
        if (a.holds<std::int64_t>() && b.holds<std::int64_t>())
            return compara(a.toInt64(), b.toInt64());
        if (a.holds<Currency>() && b.holds<Currency>())
            return compara(a.toCurrency(), b.toCurrency());
        return compara(a.toDouble(), b.toDouble());
    case 2:
        if (a.holds<QDate>() && b.holds<QDate>())
            return compara(a.toDate(), b.toDate());
        return compara(a.toDateTime(), b.toDateTime());
    default:
        if (a.holds<QString>() && b.holds<QString>())
            return semBrancos(std::get<QString>(a.storage()))
                .compare(semBrancos(std::get<QString>(b.storage())));
        return semBrancos(a.toString()).compare(semBrancos(b.toString()));
    }
}

bool MesmoValor(const Value& a, const Value& b)
{
    return ComparaValores(a, b) == 0;
}

std::unique_ptr<FonteLancamentos> CriaFonteLancamentos(LeituraItens leitura,
                                                       const ContextoLeitura& contexto)
{
    return leitura == LeituraItens::PorLancamento ? FontePorLancamento(contexto)
                                                  : FonteLote(contexto);
}

void OrdenaLancamento(LancamentoLido& lancamento, ListasContaCorrente& listas, bool janeiro,
                      OrdemDosItens& ordens)
{
    auto& elementos = lancamento.elementos;
    // Trimming comes first so that, of elements differing only in trailing blanks, the one kept
    // has the same text under either reading.
    for (ElementoLancamento& e : elementos)
        e = {SemBrancosFinais(e.tipoLanc), SemBrancosFinais(e.data), SemBrancosFinais(e.unidade),
             SemBrancosFinais(e.tipo)};
    const auto chave = [](const ElementoLancamento& e) {
        return std::array<const Value*, 4>{&e.tipoLanc, &e.data, &e.unidade, &e.tipo};
    };
    const auto menor = [&](const ElementoLancamento& a, const ElementoLancamento& b) {
        const auto ca = chave(a);
        const auto cb = chave(b);
        for (std::size_t i = 0; i < ca.size(); ++i)
            if (const int c = ComparaValores(*ca[i], *cb[i]); c != 0)
                return c < 0;
        return false;
    };
    std::stable_sort(elementos.begin(), elementos.end(), menor);
    // std::unique drops only neighbours, so it depends on the sort above and on the same
    // comparison: two elements are repeated when neither is less than the other.
    elementos.erase(std::unique(elementos.begin(), elementos.end(),
                                [&](const ElementoLancamento& a, const ElementoLancamento& b) {
                                    return !menor(a, b) && !menor(b, a);
                                }),
                    elementos.end());

    for (ItensDoTipo& itens : lancamento.itens) {
        for (auto& linha : itens.linhas)
            for (Value& valor : linha)
                if (valor.holds<QString>() && std::get<QString>(valor.storage()).endsWith(u' '))
                    valor = SemBrancosFinais(valor);
        // Positions are worked out from the first entry that has this kind and reused afterwards,
        // so one `ordens` must serve only rows whose columns keep the same layout, with the same
        // `janeiro`.
        auto achada = ordens.find(itens.tipo);
        if (achada == ordens.end())
            achada =
                ordens
                    .emplace(itens.tipo,
                             colunasDeOrdem(itens, listas.listas(itens.tipo->tipoRegras), janeiro))
                    .first;
        const std::vector<int>& ordem = achada->second;
        // Stable, so rows equal in every ordering column stay in the order they were read.
        std::stable_sort(itens.linhas.begin(), itens.linhas.end(),
                         [&](const std::vector<Value>& a, const std::vector<Value>& b) {
                             for (int i : ordem)
                                 if (const int c = ComparaValores(a[i], b[i]); c != 0)
                                     return c < 0;
                             return false;
                         });
    }
}

std::vector<std::size_t> ElementosDosItens(const LancamentoLido& lancamento,
                                           const ItensDoTipo& itens, bool janeiro)
{
    // With one element every row is its.
    if (lancamento.elementos.size() <= 1)
        return std::vector<std::size_t>(itens.linhas.size(), 0);
    std::vector<std::size_t> destinos;
    destinos.reserve(itens.linhas.size());
    for (const auto& valores : itens.linhas) {
        const LinhaItem linha(valores, itens.colunas);
        // Stays 0 when no element matches, so the row goes under the first one instead of being
        // lost.
        std::size_t destino = 0;
        for (std::size_t i = 0; i < lancamento.elementos.size(); ++i) {
            const ElementoLancamento& e = lancamento.elementos[i];
            if (MesmoValor(linha[ColunaItem::LANC_TIPOLANC], e.tipoLanc) &&
                MesmoValor(linha[ColunaItem::LANC_DATAE], e.data) &&
                MesmoValor(linha[ColunaItem::LANC_CODLO_TCE], e.unidade) &&
                (janeiro || MesmoValor(linha[ColunaItem::LANC_TIPO], e.tipo))) {
                destino = i;
                break;
            }
        }
        destinos.push_back(destino);
    }
    return destinos;
}

// Takes the least candidate by ComparaValores, not the first read, so the result does not depend
// on the order of the postings: from "PAGTO", "  " and "EMPENHO" it returns "EMPENHO". The text is
// returned untrimmed.
QString EscolheHistorico(const std::vector<QString>& candidatos)
{
    const QString* escolhido = nullptr;
    for (const QString& candidato : candidatos)
        if (!candidato.trimmed().isEmpty() &&
            (!escolhido || ComparaValores(candidato, *escolhido) < 0))
            escolhido = &candidato;
    return escolhido ? *escolhido : QString();
}

} // namespace velta
