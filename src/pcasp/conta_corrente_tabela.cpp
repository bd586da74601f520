/*
 * Answers one account type of a state's catalogue as a name list, a select list or a group-by
 * list, according to the mode. The path narrows step by step: the exercise year picks a band, the
 * type picks its entries in that band, and the year picks one entry, which resposta turns into the
 * answer. The year is converted as late as the catalogue's reading rule allows. Lists that an
 * entry does not spell out are derived, the select list from the names and the group-by list from
 * the select list.
 */
#include "pcasp/conta_corrente_tabela.h"

#include "pcasp/regras_texto.h"

#include <cstring>
#include <optional>
#include <QRegularExpression>
#include <vector>

namespace velta {

namespace {

bool modoDasListas(const QString& modo)
{
    return modo == QLatin1String("A") || modo == QLatin1String("S") || modo == QLatin1String("G");
}

// Mode G falls through the two earlier returns, so its grouping can be derived from the select
// list already worked out.
QVariant resposta(const CatalogoEstado& catalogo, const EntradaCC& entrada, const QString& modo)
{
    const QStringList nomes = QString::fromUtf8(entrada.nomes).split(QLatin1Char(','));
    if (modo == QLatin1String("A"))
        return nomes;
    const QString selecao = entrada.selecao != nullptr
                                ? QString::fromUtf8(entrada.selecao)
                                : SelecaoPadrao(nomes, catalogo.elementoComSubdesdobro);
    if (modo == QLatin1String("S"))
        return selecao;
    // A null pointer gives a null QVariant, which stays distinct from a grouping that is present
    // but empty.
    if (entrada.agrupamento == nullptr)
        return {};
    if (std::strcmp(entrada.agrupamento, kSemApelidos) == 0)
        return SemApelidos(selecao);
    const QString agrupamento = QString::fromUtf8(entrada.agrupamento);
    if (catalogo.agrupamentoPorChave)
        return SemApelidos(selecao) + QStringLiteral(", ") + agrupamento;
    return agrupamento;
}

bool naFaixa(int ano, int desde, int ate)
{
    // Both ends are inclusive, and the INT_MIN and INT_MAX defaults of an entry make it match
    // whatever the year is.
    return desde <= ano && ano <= ate;
}

bool limitada(const EntradaCC& e)
{
    return e.desde != INT_MIN || e.ate != INT_MAX;
}

} // namespace

QVariant CamposContaCorrenteTabela(const CatalogoEstado& catalogo,
                                   const ContextoContaCorrente& contexto, int tipo,
                                   const QString& modo)
{
    // Empty means the year has not been read yet, which the band search and the entry search treat
    // differently.
    std::optional<int> ano;
    if (catalogo.leitura == LeituraDoAno::Sempre)
        ano = AnoExercicio(contexto.exercicio);
    else if (catalogo.leitura == LeituraDoAno::Exercicio2015)
        ano = contexto.exercicio == QLatin1String("2015") ? 2015 : 0;

    const FaixaCC* faixa = nullptr;
    for (const FaixaCC& f : catalogo.faixas) {
        // Without a year the first band is taken unseen, so the order of faixas matters for the
        // reading rules that postpone the year.
        if (!ano || naFaixa(*ano, f.desde, f.ate)) {
            faixa = &f;
            break;
        }
    }
    // This test follows the year reading, so a catalogue with Sempre converts the year even for an
    // unknown mode.
    if (faixa == nullptr || !modoDasListas(modo))
        return {};

    std::vector<const EntradaCC*> doTipo;
    for (const EntradaCC& e : faixa->entradas) {
        if (e.tipo == tipo)
            doTipo.push_back(&e);
    }
    if (doTipo.empty())
        return {};

    if (!ano) {
        bool dependeDoAno = false;
        if (catalogo.leitura == LeituraDoAno::PorTipo) {
            // A single entry without limits fits whatever the year is; a second entry or one bound
            // is enough to need it.
            dependeDoAno = doTipo.size() > 1 || limitada(*doTipo.front());
        } else {
            // Compares the answers in the requested mode only. Two entries with the same names but
            // different groupings answer mode A without the year, while mode G has to read it.
            const QVariant primeira = resposta(catalogo, *doTipo.front(), modo);
            for (const EntradaCC* e : doTipo)
                dependeDoAno = dependeDoAno || resposta(catalogo, *e, modo) != primeira;
        }
        if (!dependeDoAno)
            return resposta(catalogo, *doTipo.front(), modo);
        ano = AnoExercicio(contexto.exercicio);
    }
    // The first entry whose range holds the year wins, so overlapping ranges are settled by table
    // order.
    for (const EntradaCC* e : doTipo) {
        if (naFaixa(*ano, e->desde, e->ate))
            return resposta(catalogo, *e, modo);
    }
    return {};
}

QString SelecaoPadrao(const QStringList& nomes, bool elementoComSubdesdobro)
{
    QStringList colunas;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes[i];
        if (nome == QLatin1String("CA_COMPLETO") || nome == QLatin1String("EVTCE") ||
            nome == QLatin1String("HISTOTCE"))
            continue;
        if (nome == QLatin1String("ISF")) {
            colunas << QStringLiteral(
                "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF");
        } else if (elementoComSubdesdobro && nome == QLatin1String("CDCATEC")) {
            colunas << QStringLiteral(
                "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC");
            // The expression above already holds the sub-element, so a SUBDESDOBRO directly after
            // CDCATEC is consumed with it. Anywhere else in the list it stays a column of its own.
            if (i + 1 < nomes.size() && nomes[i + 1] == QLatin1String("SUBDESDOBRO"))
                ++i;
        } else {
            colunas << QStringLiteral("CONDIA_TCE.") + nome;
        }
    }
    return colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// Cuts the list at its top-level commas and strips each item apart: "COALESCE(A, B) AS X, C" gives
// "COALESCE(A, B), C".
QString SemApelidos(const QString& selecao)
{
    // The alias with the blanks before it; the blanks after stay.
    static const QRegularExpression apelido(QStringLiteral(R"((?:\s+|(?<=\)))AS\s+\w+(?=\s*$))"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString resultado;
    qsizetype inicio = 0;
    int profundidade = 0;
    bool emTexto = false;
    auto fechaItem = [&](qsizetype fim) {
        QString item = selecao.mid(inicio, fim - inicio);
        item.remove(apelido);
        resultado += item;
    };
    for (qsizetype i = 0; i < selecao.size(); ++i) {
        const QChar c = selecao[i];
        // A doubled quote inside a literal flips the flag twice and leaves it as it was. Commas
        // and parentheses within a literal are not counted.
        if (c == QLatin1Char('\''))
            emTexto = !emTexto;
        else if (emTexto)
            continue;
        else if (c == QLatin1Char('('))
            ++profundidade;
        else if (c == QLatin1Char(')'))
            --profundidade;
        else if (c == QLatin1Char(',') && profundidade == 0) {
            // The item ends before the comma, which is copied separately, because the pattern
            // finds an alias only at the end of its text.
            fechaItem(i);
            resultado += c;
            inicio = i + 1;
        }
    }
    // The last item has no comma behind it and would be lost without this call.
    fechaItem(selecao.size());
    return resultado;
}

} // namespace velta
