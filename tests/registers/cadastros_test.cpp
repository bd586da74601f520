#include "cadastros_fixture.h"
#include "registers/caminho_coletor.h"
#include "registers/dm_ag_politico.h"
#include "registers/dm_periodo_agente.h"
#include "registers/pesquisas.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace velta::test {

namespace {

const QString kGravados = QStringLiteral("Registros gravados com sucesso!");

void preencheAgente(TDMAgPolitico& m, const QString& cpf, const QString& nome, const QString& tipo)
{
    m.cdsAGENTE.fieldByName(QStringLiteral("CPF")).setAsString(cpf);
    m.cdsAGENTE.fieldByName(QStringLiteral("NOME")).setAsString(nome);
    m.cdsAGENTE.fieldByName(QStringLiteral("TIPO")).setAsString(tipo);
}

} // namespace

using AgentePolitico = Cadastros;

TEST_P(AgentePolitico, InsertChangeDeleteAndCancelReachTheDatabaseOnlyWhenCommitted)
{
    TDMAgPolitico m(dm());
    m._Show();
    EXPECT_EQ(m.cdsLista.recordCount(), 2);

    // Insert.
    m._Inserir();
    preencheAgente(m, kCpfValido, QStringLiteral("ANA PREFEITA"), QStringLiteral("2"));
    ASSERT_TRUE(m._Gravar());
    EXPECT_EQ(mensagens(), QStringList{kGravados});
    // The database gave the key.
    const int novo = instalacao()
                         .valor(QStringLiteral("SELECT CODIGO FROM MORPA_AGENTEPOLITICO WHERE NOME "
                                               "= 'ANA PREFEITA'"))
                         .toInt();
    EXPECT_GT(novo, 2);
    EXPECT_EQ(m.cdsLista.recordCount(), 3);

    // Change the row the list points at.
    ASSERT_TRUE(m.cdsLista.locate(QStringLiteral("CODIGO"), novo));
    m._Alterar();
    m.cdsAGENTE.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ANA MARIA"));
    ASSERT_TRUE(m._Gravar());
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT NOME FROM MORPA_AGENTEPOLITICO WHERE CODIGO = ?"),
                           {novo})
                    .toString()),
              "ANA MARIA");

    // Cancel: nothing goes to the database.
    m.cdsLista.locate(QStringLiteral("CODIGO"), novo);
    m._Alterar();
    m.cdsAGENTE.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("OUTRO"));
    m._Cancelar();
    EXPECT_FALSE(dm().EmTransacao());
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT NOME FROM MORPA_AGENTEPOLITICO WHERE CODIGO = ?"),
                           {novo})
                    .toString()),
              "ANA MARIA");

    // Delete, asked with the list's name; "No" keeps the row.
    mensagens();
    m.cdsLista.locate(QStringLiteral("CODIGO"), novo);
    m.CarregaAtual();
    teste.mensagens.responde(Botao::Nao);
    m._Excluir();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Deseja realmente excluir o registro ANA MARIA ?")});
    EXPECT_EQ(conta(QStringLiteral("MORPA_AGENTEPOLITICO")), 3);
    teste.mensagens.responde(Botao::Sim);
    m._Excluir();
    EXPECT_EQ(conta(QStringLiteral("MORPA_AGENTEPOLITICO")), 2);
    EXPECT_EQ(m.cdsLista.recordCount(), 2);
}

TEST_P(AgentePolitico, TheCpfIsRequiredAndMustHaveRightCheckDigits)
{
    struct Caso
    {
        const char* cpf;
        const char* nome;
        const char* tipo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"", "SEM CPF", "1", "É Obrigatorio Preencher o Campo CPF!"},
        {"529.982.247-25", "", "1", "É Obrigatorio Preencher o Campo NOME!"},
        {"529.982.247-25", "SEM TIPO", "", "É Obrigatorio Preencher o Campo TIPO!"},
        {"529.982.247-25", "CONTADOR", "0", "É Obrigatorio Preencher o Campo TIPO!"},
        {"529.982.247-26", "DIGITO ERRADO", "1", "CPF Inválido! Verifique!"},
        {"111.111.111-11", "DIGITOS IGUAIS", "1", "CPF Inválido! Verifique!"},
        {"529.98A.247-25", "COM LETRA", "1", "CPF Inválido! Verifique!"},
        {"5299822472", "CURTO", "1", "CPF Inválido! Verifique!"},
    };
    TDMAgPolitico m(dm());
    m._Show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m._Inserir();
        preencheAgente(m, QString::fromUtf8(c.cpf), QString::fromUtf8(c.nome),
                       QString::fromUtf8(c.tipo));
        EXPECT_FALSE(m._Gravar());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(conta(QStringLiteral("MORPA_AGENTEPOLITICO")), 2);
        m._Cancelar();
        mensagens();
    }
    // Leaving the CPF edit with a wrong number clears it.
    m._Inserir();
    m.cdsAGENTE.fieldByName(QStringLiteral("CPF")).setAsString(kCpfDigitoErrado);
    EXPECT_FALSE(m.ValidaCpfAoSair());
    EXPECT_TRUE(m.cdsAGENTE.fieldByName(QStringLiteral("CPF")).isNull());
}

TEST_P(AgentePolitico, ARefusedDeleteIsShownAndTheAgentStays)
{
    instalacao().executa(QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, "
                                        "DTINI) VALUES (1, 1, '020100', '2023-01-01')"));
    TDMAgPolitico m(dm());
    m._Show();
    ASSERT_TRUE(m.cdsLista.locate(QStringLiteral("CODIGO"), 1));
    m.CarregaAtual();
    teste.mensagens.responde(Botao::Sim);
    m._Excluir();
    const QStringList vistas = mensagens();
    ASSERT_GE(vistas.size(), 2) << s(vistas.join(QLatin1Char('|')));
    EXPECT_FALSE(vistas.contains(kGravados));
    EXPECT_EQ(conta(QStringLiteral("MORPA_AGENTEPOLITICO")), 2);
    EXPECT_FALSE(dm().EmTransacao());
    // The row is back in the edit chain.
    EXPECT_EQ(m.cdsAGENTE.recordCount(), 1);
}

TEST_P(AgentePolitico, TheListSearchesByCodeNameOrCpfAndShowsTheTypeCaption)
{
    TDMAgPolitico m(dm());
    QLineEdit pesquisa;
    QObject opcao;
    QObject painel;
    m.Tela.edPesquisar = &pesquisa;
    m.Tela.rdOpcao = &opcao;
    m.Tela.PnMsg = &painel;
    m._Show();
    EXPECT_EQ(s(painel.property("text").toString()), ".: 2 Registros encontrados.");
    struct Caso
    {
        int opcao;
        const char* texto;
        std::vector<int> codigos;
    };
    const Caso casos[] = {{0, "2", {2}},
                          {0, "", {1, 2}},
                          {1, "SILVA", {1}},
                          {1, "silva", {}},
                          {2, "111.444.777-35", {2}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        opcao.setProperty("itemIndex", c.opcao);
        pesquisa.setText(QString::fromUtf8(c.texto));
        m._Pesquisar();
        std::vector<int> codigos;
        for (m.cdsLista.first(); !m.cdsLista.eof(); m.cdsLista.next())
            codigos.push_back(m.cdsLista.fieldByName(QStringLiteral("CODIGO")).asInteger());
        EXPECT_EQ(codigos, c.codigos);
    }
    opcao.setProperty("itemIndex", 0);
    pesquisa.setText(QString());
    m._Pesquisar();
    m.cdsLista.locate(QStringLiteral("CODIGO"), 2);
    EXPECT_EQ(s(m.cdsLista.fieldByName(QStringLiteral("TIPO")).asString()), "CONTADOR");
    m.cdsLista.locate(QStringLiteral("CODIGO"), 1);
    EXPECT_EQ(s(m.cdsLista.fieldByName(QStringLiteral("TIPO")).asString()), "PREFEITO");
}

// ---- managers and authorisers: one engine, two tables.

struct Registro
{
    const char* nome;
    const char* tabela;
    const char* excluido;
    std::function<std::unique_ptr<TDMPeriodoAgente>(Tdm&)> cria;
};

const Registro kRegistros[] = {
    {"gestor", "MORPA_GESTOR", "Registro Excluido com sucesso!",
     [](Tdm& d) { return std::make_unique<TDMAgPoliticoGestorUnidade>(d); }},
    {"ordenador", "MORPA_ORDENADOR", "Ordenador excluido com sucesso!",
     [](Tdm& d) { return std::make_unique<TDMAgPoliticoOrdenador>(d); }},
};

using PeriodoAgente = Cadastros;

TEST_P(PeriodoAgente, InsertChangeDeleteAndCancel)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        const QString tabela = QString::fromLatin1(r.tabela);
        auto m = r.cria(dm());
        m->_Show();
        m->_Inserir();
        EXPECT_TRUE(m->ValidaAgente(QStringLiteral(" 1 ")));
        EXPECT_TRUE(m->ValidaUnidade(QStringLiteral("020100")));
        EXPECT_EQ(s(m->cdsEdicao.fieldByName(QStringLiteral("NOME_UNIDADE")).asString()),
                  "SECRETARIA DE ADMINISTRACAO E FINANCAS PUBLICAS");
        m->cdsEdicao.fieldByName(QStringLiteral("DTINI")).setValue(QDate(2023, 1, 1));
        ASSERT_TRUE(m->_Gravar());
        EXPECT_EQ(mensagens(), QStringList{kGravados});
        EXPECT_EQ(conta(tabela), 1);
        EXPECT_EQ(m->cdsLista.recordCount(), 1);

        m->AtualCdsAgente();
        ASSERT_TRUE(m->_Alterar());
        m->cdsEdicao.fieldByName(QStringLiteral("DTFIM")).setValue(QDate(2023, 12, 31));
        ASSERT_TRUE(m->_Gravar());
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT DTFIM FROM ") + tabela).toDate(),
                  QDate(2023, 12, 31));

        ASSERT_TRUE(m->_Alterar());
        m->cdsEdicao.fieldByName(QStringLiteral("DTFIM")).clear();
        m->_Cancelar();
        EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT DTFIM FROM ") + tabela).toDate(),
                  QDate(2023, 12, 31));
        mensagens();

        EXPECT_TRUE(m->_Excluir());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(r.excluido)});
        EXPECT_EQ(conta(tabela), 0);
    }
}

TEST_P(PeriodoAgente, UnknownAgentsAndUnitsAreClearedAndTheirPickerOpens)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        auto m = r.cria(dm());
        m->_Show();
        m->_Inserir();
        // The accountant is no political agent; unit 040100 is not in use.
        EXPECT_FALSE(m->ValidaAgente(QStringLiteral("2")));
        EXPECT_TRUE(m->cdsEdicao.fieldByName(QStringLiteral("CODIGO_AG")).isNull());
        EXPECT_FALSE(m->ValidaUnidade(QStringLiteral("040100")));
        EXPECT_TRUE(m->cdsEdicao.fieldByName(QStringLiteral("UNIDADE")).isNull());
        EXPECT_EQ(mensagens(),
                  (QStringList{QStringLiteral("Código do Agente Político não Encontrada!"),
                               QStringLiteral("Unidade Orçamentária não Encontrada!")}));
        // The unit an entity names in CODLO_TCE is in use.
        EXPECT_TRUE(m->ValidaUnidade(QStringLiteral("030100")));
        m->_Cancelar();
        mensagens();
    }
}

TEST_P(PeriodoAgente, ARefusalIsShownAndNothingIsSavedNorReportedAsSuccess)
{
    instalacao().executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'exclusão recusada'"));
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        const QString tabela = QString::fromLatin1(r.tabela);
        instalacao().executa(QStringLiteral("CREATE TRIGGER %1_BD FOR %1 BEFORE DELETE AS "
                                            "BEGIN EXCEPTION E_RECUSA; END")
                                 .arg(tabela));
        instalacao().executa(
            QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (5, 1, "
                           "'020100', '2023-01-01')")
                .arg(tabela));
        auto m = r.cria(dm());
        m->_Show();
        // An insert naming an agent that does not exist is refused whole.
        m->_Inserir();
        m->cdsEdicao.fieldByName(QStringLiteral("CODIGO_AG")).setValue(99);
        m->cdsEdicao.fieldByName(QStringLiteral("UNIDADE")).setAsString(QStringLiteral("020100"));
        m->cdsEdicao.fieldByName(QStringLiteral("DTINI")).setValue(QDate(2023, 2, 1));
        EXPECT_FALSE(m->_Gravar());
        QStringList vistas = mensagens();
        EXPECT_FALSE(vistas.contains(kGravados)) << s(vistas.join(QLatin1Char('|')));
        EXPECT_FALSE(vistas.isEmpty());
        EXPECT_EQ(conta(tabela), 1);
        EXPECT_FALSE(dm().EmTransacao());
        m->_Cancelar();
        mensagens();

        // A refused delete: the error is shown, no success, the row stays.
        m->AtualCdsAgente();
        EXPECT_FALSE(m->_Excluir());
        vistas = mensagens();
        EXPECT_FALSE(vistas.contains(QString::fromUtf8(r.excluido)))
            << s(vistas.join(QLatin1Char('|')));
        EXPECT_FALSE(vistas.isEmpty());
        EXPECT_EQ(conta(tabela), 1);
    }
}

TEST_P(PeriodoAgente, BulkRegistrationSavesEveryFreeUnitAndReportsTheConflicts)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        const QString tabela = QString::fromLatin1(r.tabela);
        // The agent already has a period inside the new one for 020100.
        instalacao().executa(
            QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES "
                           "(7, 1, '020100', '2023-02-01', '2023-03-31')")
                .arg(tabela));
        auto m = r.cria(dm());
        m->_Show();
        m->_Inserir();
        ASSERT_TRUE(m->ValidaAgente(QStringLiteral("1")));
        m->cdsEdicao.fieldByName(QStringLiteral("DTINI")).setValue(QDate(2023, 1, 1));
        m->cdsEdicao.fieldByName(QStringLiteral("DTFIM")).setValue(QDate(2023, 12, 31));
        teste.mensagens.responde(Botao::Sim);
        EXPECT_EQ(m->CadastraTodos(), 1);
        const QStringList vistas = mensagens();
        ASSERT_EQ(vistas.size(), 3) << s(vistas.join(QLatin1Char('|')));
        const QString nome =
            r.tabela == QLatin1String("MORPA_GESTOR")
                ? QStringLiteral("SECRETARIA DE ADMINI")
                : QStringLiteral("SECRETARIA DE ADMINISTRACAO E FINANCAS PUBLICAS");
        EXPECT_TRUE(vistas.at(1).endsWith(QStringLiteral("\r\r020100 - ") + nome +
                                          QStringLiteral(". Data Inicial: 01.01.2023. Data Final: "
                                                         "31.12.2023!")))
            << s(vistas.at(1));
        EXPECT_EQ(conta(tabela), 2);
        EXPECT_EQ(instalacao()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIDADE = '030100' AND "
                                            "DTINI = '2023-01-01' AND DTFIM = '2023-12-31'")
                                 .arg(tabela))
                      .toInt(),
                  1);

        // Again: every unit is a conflict now, so no success is reported.
        m->_Inserir();
        m->ValidaAgente(QStringLiteral("1"));
        m->cdsEdicao.fieldByName(QStringLiteral("DTINI")).setValue(QDate(2023, 1, 1));
        m->cdsEdicao.fieldByName(QStringLiteral("DTFIM")).setValue(QDate(2023, 12, 31));
        teste.mensagens.responde(Botao::Sim);
        EXPECT_EQ(m->CadastraTodos(), 0);
        const QStringList segunda = mensagens();
        ASSERT_EQ(segunda.size(), 2) << s(segunda.join(QLatin1Char('|')));
        EXPECT_TRUE(segunda.at(1).contains(QStringLiteral("030100 - GABINETE")));
        EXPECT_EQ(conta(tabela), 2);

        // Deleting everything.
        teste.mensagens.responde(Botao::Sim);
        EXPECT_TRUE(m->_ExcluirTodos());
        EXPECT_EQ(conta(tabela), 0);
        mensagens();
    }
}

TEST_P(PeriodoAgente, TheSearchFindsByNameAndByEitherDate)
{
    instalacao().executa(QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, "
                                        "DTINI, DTFIM) VALUES (1, 1, '020100', '2021-02-01', "
                                        "'2021-12-31')"));
    TDMAgPoliticoGestorUnidade m(dm());
    m._Show();
    struct Caso
    {
        int op;
        const char* valor;
        int linhas;
    };
    const Caso casos[] = {{0, "silva", 1},
                          {0, "SOUZA", 0},
                          {1, "01/02/2021", 1},
                          {1, "01.02.2021", 1},
                          {2, "31/12/2021", 1},
                          {2, "01/02/2021", 0},
                          {0, "", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        m._Pesquisar(c.op, QString::fromUtf8(c.valor));
        EXPECT_EQ(m.cdsLista.recordCount(), c.linhas);
    }
}

// ---- pickers

TEST_P(Cadastros, TheAgentPickerListsPoliticalAgentsOnly)
{
    instalacao().executa(QStringLiteral("INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, "
                                        "TIPO) VALUES (3, '', 'SILVANA COSTA', '3')"));
    TPesquisaAgente p(dm());
    struct Caso
    {
        OpcaoPesquisa opcao;
        const char* texto;
        std::vector<int> codigos;
    };
    const Caso casos[] = {
        {OpcaoPesquisa::ComecaCom, "", {1, 3}},   {OpcaoPesquisa::Contem, "SILVA", {1, 3}},
        {OpcaoPesquisa::ComecaCom, "SILVA", {3}}, {OpcaoPesquisa::ComecaCom, "jose;silva", {1}},
        {OpcaoPesquisa::Codigo, "3", {3}},        {OpcaoPesquisa::Codigo, "2", {}},
        {OpcaoPesquisa::Contem, "O'BRIEN", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(p.Pesquisa(c.opcao, QString::fromUtf8(c.texto)));
        std::vector<int> codigos;
        for (p.Query1.first(); !p.Query1.eof(); p.Query1.next())
            codigos.push_back(p.Query1.fieldByName(QStringLiteral("CODIGO")).asInteger());
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST_P(Cadastros, TheUnitPickerFindsUnitsInUseByCodeOrName)
{
    TPesquisaUnidade p(dm());
    struct Caso
    {
        OpcaoPesquisa opcao;
        const char* texto;
        QStringList unidades;
    };
    const Caso casos[] = {
        {OpcaoPesquisa::ComecaCom, "", {"020100", "030100"}},
        // The code choice finds units by their code, as a prefix.
        {OpcaoPesquisa::Codigo, "0201", {"020100", "030100"}},
        {OpcaoPesquisa::Codigo, "020100", {"020100", "030100"}},
        {OpcaoPesquisa::Codigo, "9", {"030100"}},
        {OpcaoPesquisa::Contem, "FINANCAS", {"020100", "030100"}},
        {OpcaoPesquisa::ComecaCom, "FINANCAS", {"030100"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        p.Pesquisa(c.opcao, QString::fromUtf8(c.texto));
        QStringList unidades;
        for (p.Query1.first(); !p.Query1.eof(); p.Query1.next())
            unidades << p.Query1.fieldByName(QStringLiteral("UNIDADE")).asString();
        EXPECT_EQ(unidades, c.unidades);
    }
}

// ---- the list reports

namespace {

// Whether the detail row n (1-based) of a list report's first page is
// shaded: the colour at the right end of the row, past every column, read
// from the page printed at 100 dpi (rows of 5 mm under a 26 mm heading and
// a 6 mm column header, inside 10 mm margins).
bool linhaSombreada(const QString& pdf, int n, const QString& base)
{
    const QImage pagina(pdf::pagePng(pdf, 1, 100, base));
    const double mm = 100 / 25.4;
    const QColor cor = pagina.pixelColor(int(199.5 * mm), int((42 + 5 * (n - 1) + 4.6) * mm));
    return cor.red() < 245;
}

} // namespace

TEST_P(Cadastros, TheListReportsPrintTheListUnderTheClientsHeading)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    instalacao().executa(
        QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES "
                       "(0, 1, '020100', '2023-01-01', '2023-12-31')"));
    instalacao().executa(
        QStringLiteral("INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES "
                       "(0, 1, '030100', '2023-02-01')"));
    struct Caso
    {
        const char* nome;
        std::function<void(const QString&)> imprime;
        QStringList textos;
        QStringList ausentes;
    };
    TDMAgPolitico agentes(dm());
    agentes._Show();
    TDMAgPoliticoGestorUnidade gestores(dm());
    gestores._Show();
    TDMAgPoliticoOrdenador ordenadores(dm());
    ordenadores._Show();
    const Caso casos[] = {
        {"agentes",
         [&](const QString& f) { agentes._Imprimir(f); },
         {QStringLiteral("LISTA DOS AGENTES POLÍTICOS"), QStringLiteral("COD"),
          QStringLiteral("NOME"), QStringLiteral("TIPO"), QStringLiteral("CPF"),
          QStringLiteral("JOSE DA SILVA"), QStringLiteral("PREFEITO"),
          QStringLiteral("529.982.247-25"), QStringLiteral("MARIA CONTADORA"),
          QStringLiteral("CONTADOR")},
         {}},
        {"gestores",
         [&](const QString& f) { gestores._Imprimir(f); },
         {QStringLiteral("LISTA DOS AGENTES POLÍTICOS"), QStringLiteral("Documento"),
          QStringLiteral("Codigo Unidade:"), QStringLiteral("JOSE DA SILVA"),
          QStringLiteral("529.982.247-25"), QStringLiteral("SECRETARIA DE"),
          QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"), QStringLiteral("020100")},
         {}},
        {"ordenadores",
         [&](const QString& f) { ordenadores._Imprimir(f); },
         {QStringLiteral("LISTA DOS ORDENADORES"), QStringLiteral("Cod. Unidade:"),
          QStringLiteral("JOSE DA SILVA"), QStringLiteral("GABINETE DO PREFEITO"),
          QStringLiteral("01/02/2023"), QStringLiteral("030100")},
         {QStringLiteral("Documento"), QStringLiteral("529.982.247-25")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = pasta.filePath(QString::fromLatin1(caso.nome) + ".pdf");
        caso.imprime(arquivo);
        // With VELTA_CAPTURA naming a folder, the PDF is kept there.
        if (const QString copia = qEnvironmentVariable("VELTA_CAPTURA"); !copia.isEmpty())
            QFile::copy(arquivo, QDir(copia).filePath(QFileInfo(arquivo).fileName()));
        QString erro;
        const QString texto = pdf::text(arquivo, &erro);
        ASSERT_TRUE(erro.isEmpty()) << s(erro);
        for (const QString& t :
             caso.textos + QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE "
                                                      "TESTE"),
                                       QStringLiteral("12.345.678/0001-95"), QStringLiteral("2023"),
                                       QStringLiteral("pag 01")})
            EXPECT_TRUE(texto.contains(t)) << s(t) << "\n" << s(texto);
        for (const QString& t : caso.ausentes)
            EXPECT_FALSE(texto.contains(t)) << s(t);
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

// Every printed row flips the module's shading, which is never reset: the
// agents' first row is shaded, the managers' first is not, and a list of
// one row printed again starts with the other shading.
TEST_P(Cadastros, TheListReportShadingGoesOnFromOnePrintToTheNext)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TDMAgPolitico agentes(dm());
    agentes._Show();
    const QString dois = pasta.filePath(QStringLiteral("dois.pdf"));
    agentes._Imprimir(dois);
    EXPECT_TRUE(linhaSombreada(dois, 1, pasta.filePath(QStringLiteral("dois"))));
    EXPECT_FALSE(linhaSombreada(dois, 2, pasta.filePath(QStringLiteral("dois"))));

    // One row, by a search (which stays when the list is reopened to print).
    QLineEdit pesquisa(QStringLiteral("SILVA"));
    QObject opcao;
    opcao.setProperty("itemIndex", 1);
    agentes.Tela.edPesquisar = &pesquisa;
    agentes.Tela.rdOpcao = &opcao;
    agentes._Pesquisar();
    ASSERT_EQ(agentes.cdsLista.recordCount(), 1);
    bool sombreada[2];
    for (int vez = 0; vez < 2; ++vez) {
        const QString arquivo = pasta.filePath(QStringLiteral("um%1.pdf").arg(vez));
        agentes._Imprimir(arquivo);
        sombreada[vez] =
            linhaSombreada(arquivo, 1, pasta.filePath(QStringLiteral("um%1").arg(vez)));
    }
    EXPECT_TRUE(sombreada[0]);
    EXPECT_FALSE(sombreada[1]);

    instalacao().executa(
        QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES "
                       "(0, 1, '020100', '2023-01-01')"));
    TDMAgPoliticoGestorUnidade gestores(dm());
    gestores._Show();
    const QString gestor = pasta.filePath(QStringLiteral("gestor.pdf"));
    gestores._Imprimir(gestor);
    EXPECT_FALSE(linhaSombreada(gestor, 1, pasta.filePath(QStringLiteral("gestor"))));
}

// The agents' list prints only once the register holds a row.
TEST_P(Cadastros, TheAgentsListIsNotPrintedWithoutARow)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    instalacao().executa(QStringLiteral("DELETE FROM MORPA_AGENTEPOLITICO"));
    TDMAgPolitico agentes(dm());
    agentes._Show();
    const QString arquivo = pasta.filePath(QStringLiteral("vazio.pdf"));
    agentes._Imprimir(arquivo);
    EXPECT_FALSE(QFile::exists(arquivo));
}

// ---- the validator's path

TEST_P(Cadastros, TheValidatorPathIsKeptInTheSiblingIni)
{
    EXPECT_EQ(s(LeCaminhoColetor()), "");
    for (const QString& caminho : {QStringLiteral("C:\\ValidadorSagres2014\\ValidadorSagres.bat"),
                                   QString(), QStringLiteral("digitado à mão")}) {
        EXPECT_TRUE(GravaCaminhoColetor(caminho));
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Parâmetro Salvo Com Sucesso!")});
        EXPECT_EQ(s(LeCaminhoColetor()), s(caminho));
    }
}

INSTANTIATE_TEST_SUITE_P(Alvos, AgentePolitico, VELTA_DB_TARGETS);
INSTANTIATE_TEST_SUITE_P(Alvos, PeriodoAgente, VELTA_DB_TARGETS);
INSTANTIATE_TEST_SUITE_P(Alvos, Cadastros, VELTA_DB_TARGETS);

} // namespace velta::test
