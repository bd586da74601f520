/*
 * Builds the printable listings of the generator as Report objects and returns each one to the
 * caller, who owns it. Every report starts from listagem, which sets the page, header and footer,
 * and then receives its data source and its bands. Query results pass through fonte into a table
 * whose field names the columns and groups refer to; the problems log is read through its dataset
 * instead. Two reports share the grouped problems layout, and the others lay out columns of their
 * own.
 */
#include "sagres/relatorios_gerador.h"

#include "platform/report/dataset_source.h"
#include "sagres/dm_gera_arquivo_xml.h"

namespace velta {

using namespace report;

namespace {

// The printable width in millimetres: an A4 sheet is 210 wide and listagem takes a margin of 10 on
// each side. Bands that span the page end at this value.
constexpr double kLargura = 190;

// The alias names a field when the query gave one, otherwise the column name does. The reports
// find their values by these names, so renaming an alias in a query means changing the matching
// text here. Values are matched to names by position, so rows must keep the order of the columns.
std::shared_ptr<TableSource> fonte(const ResultadoConsulta& linhas)
{
    QStringList campos;
    for (const db::Column& coluna : linhas.colunas)
        campos << (coluna.alias.isEmpty() ? coluna.name : coluna.alias);
    auto tabela = std::make_shared<TableSource>(campos);
    for (const auto& linha : linhas.linhas)
        tabela->addRow(linha);
    return tabela;
}

// The page furniture every listing of the generator shares: the client's
// name, address and CNPJ, the exercise, the title lines, and the print date
// with the page count at the foot.
std::unique_ptr<Report> listagem(const QString& nome, const QStringList& titulos,
                                 const DadosCliente& cliente, const QString& exercicio)
{
    auto r = std::make_unique<Report>();
    r->name = nome;
    r->caption = titulos.value(0);
    r->page = PageSetup::a4().margins(10);
    // The header grows with the titles: they start at 18 and take 5 each, which leaves 4 below the
    // last one, with the rule drawn 1 above the edge. One title gives a height of 27 and two give
    // 32.
    const double altura = 22 + 5.0 * titulos.size();
    Band& topo = r->pageHeader(altura);
    topo.label(cliente.nome, {0, 0, 140, 6}).bold().fontSize(11);
    topo.label(QStringLiteral("Exercício: ") + exercicio, {140, 0, 50, 6}).alignRight();
    topo.label(cliente.endereco, {0, 6, 140, 5}).fontSize(8);
    topo.label(QStringLiteral("CNPJ: ") + cliente.cnpj, {0, 11, 140, 5}).fontSize(8);
    double y = 18;
    for (const QString& titulo : titulos) {
        topo.label(titulo, {0, y, kLargura, 5}).bold().alignCenter();
        y += 5;
    }
    topo.hline(altura - 1, 0, kLargura);
    Band& pe = r->pageFooter(7);
    pe.hline(1, 0, kLargura);
    pe.printDateTime({0, 2, 60, 5}).fontSize(7);
    pe.pageNofM({130, 2, 60, 5}).alignRight().fontSize(7);
    return r;
}

} // namespace

namespace {

// The problems report: grouped by kind and then by key, the key's header
// with the value of the field concerned where the rows carry one, and each
// row's error with the whole of its solution.
std::unique_ptr<Report> relacaoDeProblemas(std::shared_ptr<DataSource> dados, const QString& chave,
                                           const QString& campo, const DadosCliente& cliente,
                                           const QString& exercicio)
{
    auto r = listagem(QStringLiteral("RelErro"),
                      {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS")}, cliente, exercicio);
    // The report takes over the source here; dados must not be used after this line.
    r->setDataSource(std::move(dados));
    // The kind has to be declared before the key, since the order of the group calls sets the
    // nesting.
    Group& tipo = r->group(QStringLiteral("TIPO"));
    Band& cabecalhoTipo = tipo.headerBand(7);
    cabecalhoTipo.label(QStringLiteral("Tipo:"), {0, 1, 14, 5}).bold();
    cabecalhoTipo.field(QStringLiteral("TIPO"), {14, 1, 176, 5}).bold();
    Group& id = r->group(chave);
    Band& cabecalhoId = id.headerBand(6);
    cabecalhoId.label(QStringLiteral("ID:"), {4, 0.5, 10, 5});
    // Without a field name the key takes the full width. With one, the key stops at 104 to leave
    // room for the "CAMPO:" label at 106 and its value up to 190.
    if (campo.isEmpty()) {
        cabecalhoId.field(chave, {14, 0.5, 176, 5});
    } else {
        cabecalhoId.field(chave, {14, 0.5, 90, 5});
        cabecalhoId.label(QStringLiteral("CAMPO:"), {106, 0.5, 16, 5});
        cabecalhoId.field(campo, {122, 0.5, 68, 5});
    }
    // The starting heights leave the error from 0.5 to 5.5 and the solution from 6 to 11. Both
    // memos may grow, so long texts are not limited to one line.
    Band& detalhe = r->detail(12);
    detalhe.label(QStringLiteral("Erro:"), {8, 0.5, 18, 5}).bold();
    detalhe.memoField(QStringLiteral("ERRO"), {26, 0.5, 164, 5}).grow();
    detalhe.label(QStringLiteral("Solução:"), {8, 6, 18, 5}).bold();
    detalhe.memoField(QStringLiteral("SOLUCAO"), {26, 6, 164, 5}).grow();
    return r;
}

} // namespace

// The empty field name selects the layout with the key alone. The log must supply TIPO, ID, ERRO
// and SOLUCAO; it is passed as a dataset, without gathering its rows into a table first.
std::unique_ptr<Report> RelErro(ClientDataSet& log, const DadosCliente& cliente,
                                const QString& exercicio)
{
    return relacaoDeProblemas(std::make_shared<DataSetSource>(log), QStringLiteral("ID"), QString(),
                              cliente, exercicio);
}

std::unique_ptr<Report> RelRestos(const ResultadoConsulta& linhas, const DadosCliente& cliente,
                                  const QString& exercicio)
{
    auto r = listagem(
        QStringLiteral("RelRestos"),
        {QStringLiteral("RELAÇÃO DE RESTOS A PAGAR COM DATA DE EMPENHO IGUAL A DATA DO EXERCÍCIO")},
        cliente, exercicio);
    r->setDataSource(fonte(linhas));
    // The widths add up to 160 of the 190 available, so a further column of up to 30 fits. The
    // date and the amount carry their own print formats; the other columns have none.
    r->columns(
        {{QStringLiteral("Entidade"), QStringLiteral("EMPRESA"), 25},
         {QStringLiteral("Empenho"), QStringLiteral("NEMPG"), 35},
         {QStringLiteral("Data do Emp."), QStringLiteral("DATAE"), 30,
          QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("Valor Emp."), QStringLiteral("VADEM"), 40, QStringLiteral("#,0.00")},
         {QStringLiteral("Ano do Restos"), QStringLiteral("ANO_RESTO"), 30}});
    return r;
}

std::unique_ptr<Report> RelCC(const ResultadoConsulta& linhas, const DadosCliente& cliente,
                              const QString& exercicio)
{
    auto r = listagem(QStringLiteral("RelCC"),
                      {QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SAGRES"),
                       QStringLiteral("DETALHAMENTO DAS CONTAS BANCÁRIAS")},
                      cliente, exercicio);
    r->setDataSource(fonte(linhas));
    // The note tells the user what to correct before the list begins. It may grow beyond its
    // height of 10, so a longer wording needs no new measures.
    Band& nota = r->title(12);
    nota.memo(QStringLiteral("As Contas listadas abaixo estão sem a classificação do VAV-OR, "
                             "corrija no cadastro de contas bancárias e depois gere o Diário "
                             "Novamente para corrigir os lançamentos."),
              {0, 1, kLargura, 10})
        .grow();
    r->columns({{QStringLiteral("Banco"), QStringLiteral("BANCO"), 25},
                {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 35},
                {QStringLiteral("Conta"), QStringLiteral("CONTA"), 35},
                {QStringLiteral("Conta Completa"), QStringLiteral("CONTAC"), 60}});
    // EMPRESA and NOME are printed in the group header and not as columns, but the query must
    // still return both.
    Group& empresa = r->group(QStringLiteral("EMPRESA"));
    Band& cabecalho = empresa.headerBand(7);
    cabecalho.label(QStringLiteral("Entidade: "), {0, 1, 20, 5}).bold();
    cabecalho.field(QStringLiteral("EMPRESA"), {20, 1, 15, 5}).bold();
    cabecalho.field(QStringLiteral("NOME"), {35, 1, 155, 5}).bold();
    return r;
}

std::unique_ptr<Report> RelUNIDADE(const ResultadoConsulta& linhas, const DadosCliente& cliente,
                                   const QString& exercicio)
{
    auto r =
        listagem(QStringLiteral("RelUNIDADE"),
                 {QStringLiteral("RELAÇÃO DE EMPENHO COM UNIDADE ORÇAMENTÁRIA DIFERENTE"),
                  QStringLiteral(
                      "OU GESTORES / ORDENADORES IGUAIS COM DUAS OU MAIS UNIDADES ORÇAMENTÁRIAS")},
                 cliente, exercicio);
    r->setDataSource(fonte(linhas));
    // The unit rows carry commitment 0; every other row is a commitment to
    // correct.
    r->defineExpression(QStringLiteral("ACAO"), [](const RowContext& linha) {
        // The flag tells a real zero from text that is no number, since toInt gives 0 for both.
        // "0" prints "OK", "1234" prints "CORRIGIR", and so does a blank commitment.
        bool numero = false;
        const int empenho = linha.value(QStringLiteral("EMPENHO")).toString().toInt(&numero);
        return Value(numero && empenho <= 0 ? QStringLiteral("OK") : QStringLiteral("CORRIGIR"));
    });
    // The "TIPO" column reads no field: it prints the ACAO expression defined above, and the two
    // names must agree. The entity's name has no heading, so it reads as a continuation of
    // "Entidade".
    r->columns(
        {{QStringLiteral("Unidade"), QStringLiteral("CODLO"), 20},
         {QStringLiteral("Empenho"), QStringLiteral("EMPENHO"), 20},
         {QStringLiteral("Data do Emp."), QStringLiteral("DATA"), 22, QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"), 14},
         {QString(), QStringLiteral("NOME_ENTIDADE"), 62},
         {QStringLiteral("TIPO"), {}, 20, {}, {}, QStringLiteral("ACAO")},
         {QStringLiteral("Gestor"), QStringLiteral("CPF"), 28}});
    return r;
}

// fichaAntesDaEntidade changes only the place of the "Ficha" column; fields and widths are the
// same either way and add up to 180.
std::unique_ptr<Report> RelFICHA(const ResultadoConsulta& linhas, const DadosCliente& cliente,
                                 const QString& exercicio, bool fichaAntesDaEntidade)
{
    auto r = listagem(
        QStringLiteral("RelFICHA"),
        {QStringLiteral("RELAÇÃO DE UNIDADES ORÇAMENTÁRIAS QUE CONSTAM EM MAIS DE UMA ENTIDADE")},
        cliente, exercicio);
    r->setDataSource(fonte(linhas));
    const Column sagres{QStringLiteral("Sagres"), QStringLiteral("SAGRE"), 25};
    const Column codigo{QStringLiteral("Unidade"), QStringLiteral("CODLO"), 25};
    const Column ficha{QStringLiteral("Ficha"), QStringLiteral("FICHA"), 20};
    // The field names run against the headings: EMPRESA holds what is printed under "Entidade",
    // and the field called ENTIDADE fills the wide column without a heading.
    const Column entidade{QStringLiteral("Entidade"), QStringLiteral("EMPRESA"), 18};
    const Column nome{QString(), QStringLiteral("ENTIDADE"), 92};
    if (fichaAntesDaEntidade)
        r->columns({sagres, codigo, ficha, entidade, nome});
    else
        r->columns({sagres, codigo, entidade, nome, ficha});
    Group& unidade = r->group(QStringLiteral("CODLO"));
    Band& cabecalho = unidade.headerBand(7);
    cabecalho.label(QStringLiteral("LISTA DE FICHAS PARA UNIDADE:"), {0, 1, 60, 5}).bold();
    cabecalho.field(QStringLiteral("CODLO"), {60, 1, 40, 5}).bold();
    // Three lines of 5 starting at 3 end at 18, inside the height of 19. Another line of the note
    // needs 5 more here.
    Band& nota = r->summary(19);
    const char* const linhasDaNota[] = {
        "O erro indica que  a mesma unidade orçamentária (CODLO) está sendo utilizada por mais de "
        "uma Entidade",
        "Para corrigir esse problema altere as fichas no módulo contas, garantindo que a unidade "
        "orçamentária seja",
        "utilizada apenas para uma empresa."};
    double y = 3;
    for (const char* linha : linhasDaNota) {
        // The array holds plain char text with accents, so it has to be decoded as UTF-8
        // explicitly.
        nota.label(QString::fromUtf8(linha), {0, y, kLargura, 5}).fontSize(8);
        y += 5;
    }
    return r;
}

// Uses the same layout as RelErro, including its report name and title, but groups by CHAVE and
// shows VALOR beside it. The query must therefore also return TIPO, ERRO and SOLUCAO under exactly
// these names.
std::unique_ptr<Report> RelRestosSemUnidade(const ResultadoConsulta& linhas,
                                            const DadosCliente& cliente, const QString& exercicio)
{
    return relacaoDeProblemas(fonte(linhas), QStringLiteral("CHAVE"), QStringLiteral("VALOR"),
                              cliente, exercicio);
}

} // namespace velta
