#pragma once

#include <array>
#include <QString>
#include <span>

namespace velta {

// The columns an item row of LancamentosContabeis can carry: the head the
// item query builds itself, the detail columns the rules service's lists
// name, and the entry's own columns where the batched and keyed readings
// add them.
enum class ColunaItem {
    TIPONATULANCAMENTO,
    ESPECIFIC,
    CODLO_TCE,
    VALOR,
    UG,
    BALCO,
    ISF,
    FONINDUSO,
    FONGRUPO,
    FONCODIGO,
    BANCO,
    AGENCIA,
    DVAGENCIA,
    CONTA_XML,
    DVCONTA_XML,
    CONTA_TIPO,
    FORN_IDENT,
    CODRE,
    CDCATEC,
    CDFUNCAO,
    CDSUBFUNCAO,
    CDPROGRAMA,
    CDPROJATIV,
    NUMEROATO,
    DECRETO_TIPOALT,
    NDOC,
    ANO_DOC,
    DATA_XML,
    DTREF,
    NUMLIQ,
    ORDPGSEQ,
    VINGRUPO,
    NDOC_TIPO,
    TPEM_NDOC,
    ORGAORECEBEDOR,
    ORGAOCONCESSOR,
    // The entry number, selected by the batched reading.
    SEQ_SAGRES,
    // The columns of the entry element, selected by the keyed reading of an
    // entry written as several elements.
    LANC_TIPOLANC,
    LANC_DATAE,
    LANC_CODLO_TCE,
    LANC_TIPO,
    Quantidade
};

// The name of the column in the item query.
QString NomeColuna(ColunaItem coluna);

// How a child of a current-account element gets its value.
enum class RegraFilho {
    Coluna,         // the column as read
    Codigo,         // FormataCodigo of the column to `largura`
    Constante,      // the text `constante`
    Trecho,         // characters `inicio` (from 1) to `inicio + largura - 1`
    NumeroEmpenho,  // ReformataCodigo of NDOC in the client's format, to 7
    DocLiquidacao,  // NDOC followed by NUMLIQ, FormataCodigo to 6
    Data,           // FormataDataXML of the date column
    DataD,          // rule D, then as Data
    CpfCnpj,        // ValidaCpfCnpj of the column
    DadosPagamento, // "dadosPagamento" holding "gen:cpfCnpjCredor"
    Fonte,          // "fonteRecurso" holding "gen:tipoFontRecurso": rule F
    Superavit,      // rule S; the child is left out when it fails
    Receita,        // the court revenue code of CODRE
    TipoRestos,     // rule R
    ContaBancaria,  // CONTA_XML followed by DVCONTA_XML, FormataCodigo to 12
    TipoConta,      // CONTA_TIPO, "0" when the bank code is "000"
    BlocoBancario,  // rule B: the four bank children with their checks
    Decreto,        // "numeroDecreto" holding "gen:numero" and "gen:ano"
};

struct FilhoContaCorrente
{
    const char* nome;
    RegraFilho regra;
    ColunaItem coluna = ColunaItem::BALCO;
    int largura = 0;
    int inicio = 0;
    const char* constante = nullptr;
};

// The checks a kind makes on an item row, in the order they run. Those of
// the first two moments can drop the row.
enum class Verificacao {
    // Before the zero filter: a change of appropriation without its
    // nature gives an error row and no item.
    CategoriaAlteracaoVazia,
    // After the zero filter, before the trace row.
    ElementoZero,
    CategoriaVazia,
    // After the trace row, before the item is appended.
    DadosBancarios,
    CredorVazio,
    ReceitaVazia,
    ReceitaVaziaOuZeros,
    DataEvento, // rule D of the kinds whose date check precedes the item
    TipoAlteracao,
    UnidadeRecebedora,
    UnidadeConcessora,
};

// What the developer trace notes of an item.
enum class ObservacaoRastro { Vazia, NumeroEmpenho };

// How the budget unit of the head is grouped.
enum class UnidadeItem {
    Nenhuma,   // no CODLO_TCE head, no join of TABEMPRESA
    Entidade,  // grouped by TABEMPRESA.CODLO_TCE
    Expressao, // grouped by the CODLO_TCE expression itself
};

// One current-account kind of LancamentosContabeis.xml: everything that
// tells one item writer from another.
struct TipoContaCorrente
{
    int codigo;             // n of the type code "(n)"
    const char* elemento;   // the "cc:" element, without its prefix
    const char* status;     // the status-line text
    int tipoRegras;         // the type asked of the rules service
    int seqErro;            // SEQ of its error rows
    const char* tituloErro; // TIPO of its error rows
    UnidadeItem unidade;
    bool juntaFonGrupo; // left join of FONGRUPO
    bool juncoesPorDB;  // the joins also match the entity number
    ObservacaoRastro rastro;
    const char* erroData; // ERRO of rule D, nullptr without it
    std::span<const Verificacao> verificacoes;
    std::span<const FilhoContaCorrente> filhos;
};

// The kinds of a layout's type codes "(0)" to "(21)", indexed by the code:
// data of its profile (PerfilGerador::tiposContaCorrente).
std::span<const TipoContaCorrente> TiposContaCorrente2021();
std::span<const TipoContaCorrente> TiposContaCorrente2022();
std::span<const TipoContaCorrente> TiposContaCorrente2023();

} // namespace velta
