/*
 * Holds the tables that describe each current-account kind as data: which children its element
 * has, how each child gets its value, which checks run and what its error rows say. Small child
 * constants are combined into one list per kind, and the kinds' table points at those lists and at
 * the check lists. The 2023 table is the base; 2022 is a changed copy of it and 2021 a changed
 * copy of 2022, so an edit to the base reaches all three layouts unless a later table overrides
 * it. Callers get read-only views and pick a kind by its code.
 */
#include "sagres/conta_corrente_tipos.h"

namespace velta {

namespace {

using C = ColunaItem;
using R = RegraFilho;
using V = Verificacao;

// clang-format off
constexpr const char* kNomesColunas[] = {
    "TIPONATULANCAMENTO", "ESPECIFIC", "CODLO_TCE", "VALOR", "UG", "BALCO", "ISF", "FONINDUSO",
    "FONGRUPO", "FONCODIGO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML",
    "CONTA_TIPO", "FORN_IDENT", "CODRE", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
    "CDPROJATIV", "NUMEROATO", "DECRETO_TIPOALT", "NDOC", "ANO_DOC", "DATA_XML", "DTREF", "NUMLIQ",
    "ORDPGSEQ", "VINGRUPO", "NDOC_TIPO", "TPEM_NDOC", "ORGAORECEBEDOR", "ORGAOCONCESSOR",
    "SEQ_SAGRES", "LANC_TIPOLANC", "LANC_DATAE", "LANC_CODLO_TCE", "LANC_TIPO"};
// Catches a name added or removed on one side only. It cannot see two names exchanged, so the list
// must follow the enum's order: BALCO has the value 5 and its name must stay at index 5.
static_assert(std::size(kNomesColunas) == static_cast<std::size_t>(ColunaItem::Quantidade));

// Children that several kinds share are defined once, so that a change of name, rule or width
// reaches every list that uses them.
constexpr FilhoContaCorrente kConta = {"codigoContContabil", R::Coluna, C::BALCO};
constexpr FilhoContaCorrente kSuperavit = {"atributoSupeFinanceiro", R::Superavit};
constexpr FilhoContaCorrente kFonte = {"fonteRecurso", R::Fonte};
constexpr FilhoContaCorrente kUnidade = {"codigoUnidOrcamentaria", R::Codigo, C::CODLO_TCE, 6};
// NumeroEmpenho takes its source from the rule itself, NDOC, so no column is given. The member
// then keeps its default, BALCO, which says nothing about what is read here.
constexpr FilhoContaCorrente kEmpenho = {"numeroEmpenho", R::NumeroEmpenho};
constexpr FilhoContaCorrente kRestos = {"numeroRp", R::NumeroEmpenho};
constexpr FilhoContaCorrente kAnoRestos = {"anoEmisRp", R::Coluna, C::ANO_DOC};
constexpr FilhoContaCorrente kTipoRestos = {"tipoRestPagar", R::TipoRestos};
constexpr FilhoContaCorrente kDadosPagamento = {"dadosPagamento", R::DadosPagamento, C::FORN_IDENT};
constexpr FilhoContaCorrente kReceita = {"codigoReceOrcamentaria", R::Receita, C::CODRE};

// Every list of children below ends with kConta. The order of the others differs from kind to
// kind, so a list cannot be rebuilt from another by name alone.
constexpr FilhoContaCorrente fGenerica[] = {kSuperavit, kConta};
constexpr FilhoContaCorrente fDisponibilidade[] = {kFonte, kSuperavit, kConta};
constexpr FilhoContaCorrente fDomicilio[] = {
    {"codigoBanco", R::Codigo, C::BANCO, 3},
    {"codigoAgencia", R::Codigo, C::AGENCIA, 6},
    {"numeroContBancaria", R::ContaBancaria},
    {"tipoContBancaria", R::TipoConta},
    kSuperavit, kFonte, kConta};
constexpr FilhoContaCorrente fCredor[] = {
    {"cpfCnpjCredor", R::CpfCnpj, C::FORN_IDENT}, kSuperavit, kConta};
constexpr FilhoContaCorrente fIdentificador[] = {kReceita, kSuperavit, kFonte, kConta};
constexpr FilhoContaCorrente fReceita[] = {kReceita, kFonte, kConta};

#define DOTACAO                                                                                    \
    kUnidade,                                                                                      \
    {"codigoFuncao", R::Coluna, C::CDFUNCAO},                                                     \
    {"codigoSubFuncao", R::Coluna, C::CDSUBFUNCAO},                                               \
    {"codigoPrograma", R::Coluna, C::CDPROGRAMA},                                                 \
    {"codigoAcao", R::Coluna, C::CDPROJATIV},                                                     \
    {"codigoCateEconomica", R::Trecho, C::CDCATEC, 1, 1},                                         \
    {"codigoNatuDespesa", R::Trecho, C::CDCATEC, 1, 3},                                           \
    {"codigoModaAplicacao", R::Trecho, C::CDCATEC, 2, 5},                                         \
    {"codigoElemDespesa", R::Trecho, C::CDCATEC, 2, 8}
constexpr FilhoContaCorrente fDotacao[] = {DOTACAO, kFonte, kConta};
constexpr FilhoContaCorrente fAlteracao[] = {
    {"numeroDecreto", R::Decreto, C::NUMEROATO},
    DOTACAO, kFonte,
    {"tipoAlteOrcamentaria", R::Coluna, C::DECRETO_TIPOALT},
    kConta};
#undef DOTACAO

constexpr FilhoContaCorrente fEmissao[] = {kUnidade, kEmpenho, kConta};
// The annulled commitment and its annulment are filled from the same columns, so unit, number and
// year come out equal in both groups. The date uses DataD, which brings rule D with it, as this
// kind has no DataEvento check.
constexpr FilhoContaCorrente fAnulacao[] = {
    {"codigoUnidOrcamentariaEmpenhoAnulado", R::Codigo, C::CODLO_TCE, 6},
    {"numeroEmpenhoAnulado", R::NumeroEmpenho},
    {"anoEmisEmpenhoAnulado", R::Codigo, C::ANO_DOC, 4},
    {"codigoUnidOrcamentariaEmpenhoAnulacao", R::Codigo, C::CODLO_TCE, 6},
    {"numeroEmpenhoAnulacao", R::NumeroEmpenho},
    {"anoEmisEmpenhoAnulacao", R::Codigo, C::ANO_DOC, 4},
    {"dataEmisAnulacao", R::DataD, C::DATA_XML},
    kConta};
// In the constant children, BALCO and the two zeros only fill the positions before `constante`;
// the rule uses the text alone.
constexpr FilhoContaCorrente fLiquidacao[] = {
    kUnidade, kEmpenho,
    {"tipoDocumento", R::Constante, C::BALCO, 0, 0, "9"},
    {"numeroDocumentoFiscal", R::Coluna, C::NDOC},
    {"serieDocumentoFiscal", R::Constante, C::BALCO, 0, 0, "1"},
    {"numeroDocumentoLiquidacao", R::DocLiquidacao},
    {"dataLiquidacao", R::DataD, C::DATA_XML},
    {"numeroDocuHabil", R::Constante, C::BALCO, 0, 0, "0"},
    kConta};
// The single BlocoBancario entry stands for all four bank children, although it carries only the
// name of the first.
constexpr FilhoContaCorrente fPagamento[] = {
    kUnidade, kEmpenho,
    {"numeroDocumentoLiquidacao", R::DocLiquidacao},
    {"numeroDocumentoPagamento", R::Codigo, C::ORDPGSEQ, 6},
    kFonte,
    {"codigoAplicacao", R::Coluna, C::VINGRUPO},
    {"dataPagamento", R::Data, C::DATA_XML},
    {"codigoBanco", R::BlocoBancario},
    kDadosPagamento, kConta};
// The date comes from DTREF, not DATA_XML, which is why this kind has neither a date error text
// nor a DataEvento check.
constexpr FilhoContaCorrente fInscricao[] = {
    kUnidade, kRestos, kAnoRestos, kTipoRestos,
    {"dataInscricao", R::Data, C::DTREF},
    kConta};
// Here tipoRestPagar is the TPEM_NDOC column as read, while the other lists with this child use
// kTipoRestos and its rule R.
constexpr FilhoContaCorrente fCancelamento[] = {
    kUnidade, kAnoRestos, kRestos,
    {"tipoRestPagar", R::Coluna, C::TPEM_NDOC},
    {"dataCancelamento", R::Data, C::DATA_XML},
    kConta};
// The settlement and payment numbers both take ORDPGSEQ as read, so they are equal and are not
// padded to 6 as numeroDocumentoPagamento is in fPagamento.
constexpr FilhoContaCorrente fPagamentoRestos[] = {
    kUnidade, kAnoRestos, kRestos,
    {"dataPagamento", R::Data, C::DATA_XML},
    {"codigoBanco", R::BlocoBancario},
    {"numeroDocuLiquidacao", R::Coluna, C::ORDPGSEQ},
    {"numeroDocuPagamento", R::Coluna, C::ORDPGSEQ},
    kTipoRestos, kFonte, kDadosPagamento, kConta};
// The settlement number is built from NDOC and NUMLIQ here, unlike the child of the same name in
// fPagamentoRestos.
constexpr FilhoContaCorrente fLiquidacaoRestos[] = {
    kUnidade, kAnoRestos, kRestos,
    {"dataLiquidacao", R::Data, C::DATA_XML},
    {"numeroDocuLiquidacao", R::DocLiquidacao},
    kTipoRestos,
    {"tipoDocumento", R::Constante, C::BALCO, 0, 0, "9"},
    kConta};
constexpr FilhoContaCorrente fCreditos[] = {
    kUnidade,
    {"anoEmisEmpenho", R::Codigo, C::ANO_DOC, 4},
    kEmpenho,
    {"dataCredito", R::Data, C::DATA_XML},
    {"cpfCnpjCredor", R::CpfCnpj, C::FORN_IDENT},
    kConta};
constexpr FilhoContaCorrente fRecebedor[] = {
    {"codigoUnidOrcaRecebedora", R::Codigo, C::ORGAORECEBEDOR, 6}, kConta};
constexpr FilhoContaCorrente fConcessor[] = {
    {"codigoUnidOrcaConcessora", R::Codigo, C::ORGAOCONCESSOR, 6}, kConta};
// Year and commitment number are fixed texts, whatever the row holds; the seven zeros keep the
// width NumeroEmpenho gives.
constexpr FilhoContaCorrente fCompetencia[] = {
    kUnidade,
    {"anoEmisEmpenho", R::Constante, C::BALCO, 0, 0, "2019"},
    {"numeroEmpenho", R::Constante, C::BALCO, 0, 0, "0000000"},
    kSuperavit, kConta};

constexpr Verificacao vDomicilio[] = {V::DadosBancarios};
constexpr Verificacao vCredor[] = {V::CredorVazio};
constexpr Verificacao vIdentificador[] = {V::ReceitaVazia};
constexpr Verificacao vReceita[] = {V::ReceitaVaziaOuZeros};
constexpr Verificacao vDotacao[] = {V::ElementoZero, V::CategoriaVazia};
// The two checks belong to different moments: the first runs before the zero filter and can drop
// the row, the second only after the trace row.
constexpr Verificacao vAlteracao[] = {V::CategoriaAlteracaoVazia, V::TipoAlteracao};
// Goes with children that use Data. A kind whose date child is DataD leaves this check out, since
// that rule already includes rule D.
constexpr Verificacao vDataEvento[] = {V::DataEvento};
constexpr Verificacao vRecebedor[] = {V::UnidadeRecebedora};
constexpr Verificacao vConcessor[] = {V::UnidadeConcessora};

// An empty list rather than a null pointer, so a loop over a kind's checks simply runs zero times.
constexpr std::span<const Verificacao> kSemVerificacao{};
constexpr auto kNenhuma = UnidadeItem::Nenhuma;
constexpr auto kEntidade = UnidadeItem::Entidade;
constexpr auto kVazia = ObservacaoRastro::Vazia;
constexpr auto kNumero = ObservacaoRastro::NumeroEmpenho;
// The two texts differ only in the quotation marks around the column name. Each kind keeps its own
// spelling, since the text is what its error rows show.
constexpr const char* kDataXml = "CAMPO DATA XML VAZIO NO DIÁRIO";
constexpr const char* kDataXmlAspas = "CAMPO \"DATA XML\" VAZIO NO DIÁRIO";

// The position of a row must equal its `codigo`, because kinds are found by index. Codes 0 and 21
// both describe the generic account and differ in nothing but the code. The array has a fixed
// size: a row too many does not compile, but a missing one would leave a last entry with null
// names. The lists are held as spans, so the arrays above must outlive the table.
const std::array<TipoContaCorrente, 22> kTipos = {{
    {0, "ContaGenerica", "21. CONTA GENÉRICA", 21, 21,
     "CONTA GENÉRICA", kNenhuma, false, false, kVazia, nullptr, kSemVerificacao, fGenerica},
    {1, "DisponibilidadeFinanceira",
     "1. DISPONIBILIDADE FINANCEIRA", 1, 1, "DISPONIBILIDADE FINANCEIRA", kNenhuma, true, false,
     kVazia, nullptr, kSemVerificacao, fDisponibilidade},
    {2, "DomicilioBancario", "2. DOMICÍLIO BANCÁRIO", 2, 2,
     "DOMICÍLIO BANCÁRIO", kNenhuma, true, true, kVazia, nullptr, vDomicilio, fDomicilio},
    {3, "CredorFornecedor", "3. CREDOR/FORNECEDOR", 3, 3,
     "CREDOR/FORNECEDOR", kNenhuma, true, false, kVazia, nullptr, vCredor, fCredor},
    {4, "IdentificadorReceitas", "4. IDENTIFICADOR DE RECEITAS",
     4, 4, "IDENTIFICADOR DE RECEITAS", kNenhuma, true, false, kVazia, nullptr, vIdentificador,
     fIdentificador},
    {5, "ReceitaArrecadar", "5. RECEITA A ARRECADAR", 5, 5,
     "RECEITA A ARRECADAR", kNenhuma, true, false, kVazia, nullptr, vReceita, fReceita},
    {6, "PrevisaoReceitaOrcamentaria",
     "6. PREVISÃO/ARRECADAÇÃO DA RECEITA ORÇAMENTÁRIA", 6, 6,
     "PREVISÃO/ARRECADAÇÃO DA RECEITA ORÇAMENTÁRIA", kNenhuma, true, false, kVazia, nullptr,
     vReceita, fReceita},
    {7, "DotacaoOrcamentaria", "7. DOTAÇÃO ORÇAMENTÁRIA", 7, 7,
     "DOTAÇÃO ORÇAMENTÁRIA", kEntidade, true, false, kVazia, nullptr, vDotacao, fDotacao},
    {8, "AltDotacaoOrcamentaria",
     "8. ALTERAÇÃO DA DOTAÇÃO ORÇAMENTÁRIA", 8, 8, "ALTERAÇÃO DA DOTAÇÃO ORÇAMENTÁRIA", kEntidade,
     true, false, kVazia, nullptr, vAlteracao, fAlteracao},
    {9, "EmissaoEmpenho", "9. EMISSÃO DE EMPENHO", 9, 9,
     "EMISSÃO DE EMPENHO", kEntidade, true, false, kNumero, nullptr, kSemVerificacao, fEmissao},
    {10, "AnulacaoEmpenho", "10. ANULAÇÃO DE EMPENHO", 10, 10,
     "ANULAÇÃO DE EMPENHO", kEntidade, true, false, kNumero, kDataXml, kSemVerificacao,
     fAnulacao},
    {11, "LiquidacaoEmpenho", "11. LIQUIDAÇÃO DE EMPENHO", 11, 11,
     "LIQUIDAÇÃO DE EMPENHO", kEntidade, true, false, kNumero, kDataXml, kSemVerificacao,
     fLiquidacao},
    {12, "PagamentoEmpenho", "12. PAGAMENTO DE EMPENHO", 12, 12,
     "PAGAMENTO DE EMPENHO", kEntidade, true, false, kNumero, kDataXmlAspas, vDataEvento,
     fPagamento},
    {13, "InscricaoRP", "13. INSCRIÇÃO DE RP", 13, 13, "INSCRIÇÃO DE RP",
     kEntidade, true, false, kNumero, nullptr, kSemVerificacao, fInscricao},
    {14, "CancelamentoRP", "14. CANCELAMENTO DE RP", 14, 14,
     "CANCELAMENTO DE RP", kEntidade, true, false, kNumero, kDataXml, vDataEvento,
     fCancelamento},
    {15, "PagamentoRP", "15. PAGAMENTO DE RP", 15, 15, "PAGAMENTO DE RP",
     kEntidade, true, false, kNumero, kDataXml, vDataEvento, fPagamentoRestos},
    {16, "LiquidacaoRP", "16. LIQUIDAÇÃO DE RP", 16, 16,
     "LIQUIDAÇÃO DE RP", kEntidade, true, false, kNumero, kDataXml, vDataEvento,
     fLiquidacaoRestos},
    {17, "CreditosAPagar", "17. CREDITOS A PAGAR", 17, 17,
     "CREDITOS A PAGAR", kEntidade, false, false, kNumero, kDataXmlAspas, vDataEvento,
     fCreditos},
    {18, "UnidOrcamentariaRecebedor", "18. ORGAO RECEBEDOR",
     18, 18, "ORGÃO RECEBEDOR", kNenhuma, false, false, kVazia, nullptr, vRecebedor, fRecebedor},
    // The court's element has no final "r"; its child keeps it. The unit
    // check writes the number of type 18.
    {19, "UnidOrcamentariaConcesso", "19. ORGAO CONCESSOR",
     19, 18, "ORGÃO CONCESSOR", kNenhuma, false, false, kVazia, nullptr, vConcessor, fConcessor},
    {20, "Competencia", "20. COMPETENCIA", 20, 20, "COMPETENCIA",
     UnidadeItem::Expressao, false, false, kVazia, nullptr, kSemVerificacao, fCompetencia},
    {21, "ContaGenerica", "21. CONTA GENÉRICA", 21, 21,
     "CONTA GENÉRICA", kNenhuma, false, false, kVazia, nullptr, kSemVerificacao, fGenerica},
}};
// clang-format on

// The 2022 layout's kinds: the same elements, children and checks, but the
// bank domicile joins the chart and the groups on the account alone, and
// the granting unit's rows carry its own number.
const std::array<TipoContaCorrente, 22> kTipos2022 = [] {
    // Copies the rows but not the lists they point at, so children and checks stay shared between
    // layouts. A list changed for one layout alone needs an array of its own.
    std::array<TipoContaCorrente, 22> tipos = kTipos;
    // Code 2 is the only kind that sets this flag in the base table, so no kind has it in 2022,
    // nor in 2021.
    tipos[2].juncoesPorDB = false;
    tipos[19].seqErro = 19;
    return tipos;
}();

// The 2021 layout's kinds: those of 2022, but the granting unit's rows
// carry the receiving unit's number, as in 2023.
const std::array<TipoContaCorrente, 22> kTipos2021 = [] {
    std::array<TipoContaCorrente, 22> tipos = kTipos2022;
    // Read from the base table, where it is 18, instead of being written again, so the two layouts
    // cannot drift apart. The bank domicile's change is kept from 2022.
    tipos[19].seqErro = kTipos[19].seqErro;
    return tipos;
}();

} // namespace

QString NomeColuna(ColunaItem coluna)
{
    // The enum value is used as the index without a check, so Quantidade, which is one past the
    // last name, must not be passed.
    return QString::fromLatin1(kNomesColunas[static_cast<int>(coluna)]);
}

// The view points at a table that lives as long as the program, so it can be kept. Indexing a span
// is unchecked: the caller must hold the code within 0 to 21.
std::span<const TipoContaCorrente> TiposContaCorrente2021()
{
    return kTipos2021;
}

std::span<const TipoContaCorrente> TiposContaCorrente2022()
{
    return kTipos2022;
}

std::span<const TipoContaCorrente> TiposContaCorrente2023()
{
    // The table without a year in its name is the 2023 one.
    return kTipos;
}

} // namespace velta
