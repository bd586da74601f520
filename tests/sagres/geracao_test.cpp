#include "gerador_teste.h"
#include "golden.h"
#include "platform/db/transaction.h"
#include "sagres/preparacao_mensal.h"
#include "support/process_probe.h"

#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <sys/types.h>

namespace velta::test {
namespace {

const QString kCadastros = QStringLiteral("CadastrosAuxiliares.xml");
const QString kBalancetes = QStringLiteral("BalancetesContabeis.xml");

std::vector<std::string> nomesDosFilhos(pugi::xml_node no)
{
    std::vector<std::string> nomes;
    for (pugi::xml_node filho : no.children())
        if (filho.type() == pugi::node_element && (nomes.empty() || nomes.back() != filho.name()))
            nomes.push_back(filho.name());
    return nomes;
}

std::vector<std::string> declaracoes(pugi::xml_node raiz)
{
    std::vector<std::string> nomes;
    for (pugi::xml_attribute a : raiz.attributes())
        nomes.push_back(std::string(a.name()) + "=" + a.value());
    return nomes;
}

// The file reads as XML, its root carries the declarations in their order
// and its elements come in the order of the layout.
void confereEstrutura(const QString& arquivo, const char* raiz,
                      const std::vector<std::string>& declaracoesEsperadas,
                      const std::vector<std::string>& filhos)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result lido = doc.load_file(arquivo.toUtf8().constData());
    ASSERT_TRUE(lido) << arquivo.toStdString() << ": " << lido.description();
    pugi::xml_node no = doc.child(raiz);
    ASSERT_TRUE(no) << raiz;
    EXPECT_EQ(declaracoes(no), declaracoesEsperadas);
    EXPECT_EQ(nomesDosFilhos(no), filhos);
}

const std::vector<std::string> kDeclaracoesCadastros{"xmlns:xs=http://www.w3.org/2001/XMLSchema",
                                                     "xmlns:aux=cadastrosAuxiliares",
                                                     "xmlns:gen=genericos"};

class GeracaoPelaFerramenta : public ::testing::Test
{
protected:
    InstalacaoGerador instalacao;

    InstalacaoGerador::Execucao roda(int mes, const QStringList& extras = {})
    {
        const InstalacaoGerador::Execucao execucao = instalacao.rodaFerramenta(mes, extras);
        EXPECT_EQ(execucao.codigo, 0)
            << execucao.saida.toStdString() << execucao.erros.toStdString();
        return execucao;
    }
    QString arquivo(int mes, const QString& nome) const
    {
        return instalacao.pastaDoMes(mes) + nome;
    }
};

TEST_F(GeracaoPelaFerramenta, Janeiro)
{
    const auto execucao = roda(1);
    // Every element of these two files was written without an error row.
    for (const QString& linha : execucao.saida.split(u'\n')) {
        const QStringList partes = linha.split(QStringLiteral(" | "));
        const bool deste = partes.size() == 4 && (partes[2] == u"CadastrosAuxiliares.xml" ||
                                                  partes[2] == u"BalancetesContabeis.xml");
        if (deste) {
            EXPECT_NE(partes[3], QStringLiteral("0")) << linha.toStdString();
        }
    }
    const QString cadastros = arquivo(1, kCadastros);
    confereEstrutura(cadastros, "aux:CadastrosAuxiliares", kDeclaracoesCadastros,
                     {"aux:PrestacaoContas", "aux:Orcamento", "aux:UnidadeOrcamentaria",
                      "aux:Programa", "aux:Acao", "aux:ConciliacaoBancaria", "aux:Fornecedor"});
    EXPECT_GOLDEN(cadastros, QStringLiteral("janeiro_cabecalho.xml"));
    EXPECT_GOLDEN(cadastros, QStringLiteral("janeiro_orcamento.xml"));
    EXPECT_GOLDEN(cadastros, QStringLiteral("janeiro_unidades.xml"));
    EXPECT_GOLDEN(cadastros, QStringLiteral("janeiro_fornecedores.xml"));
    EXPECT_GOLDEN(arquivo(1, kBalancetes), QStringLiteral("janeiro_balancete_consolidado.xml"));
    // The send date of the fichas and bank accounts is the first of January.
    EXPECT_EQ(instalacao
                  .valor(QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE DT_INSERIR = "
                                        "'2023-01-01'"))
                  .toInt(),
              2);
}

TEST_F(GeracaoPelaFerramenta, Marco)
{
    roda(1);
    const auto execucao = roda(3, {QStringLiteral("--nao-consolidado")});
    EXPECT_TRUE(execucao.saida.contains(QStringLiteral(
        "[mensagem] Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")))
        << execucao.saida.toStdString();
    const QString cadastros = arquivo(3, kCadastros);
    confereEstrutura(cadastros, "aux:CadastrosAuxiliares", kDeclaracoesCadastros,
                     {"aux:PrestacaoContas", "aux:UnidadeOrcamentaria", "aux:Programa", "aux:Acao",
                      "aux:Decreto", "aux:ConciliacaoBancaria"});
    EXPECT_GOLDEN(cadastros, QStringLiteral("marco_unidades.xml"));
    EXPECT_GOLDEN(cadastros, QStringLiteral("marco_programas.xml"));
    EXPECT_GOLDEN(cadastros, QStringLiteral("marco_decretos.xml"));
    const QString balancetes = arquivo(3, kBalancetes);
    confereEstrutura(balancetes, "blc:BalancetesContabeis",
                     {"xmlns:xs=http://www.w3.org/2001/XMLSchema", "xmlns:blc=balancetesContabeis",
                      "xmlns:gen=genericos", "xmlns:aux=cadastrosAuxiliares",
                      "xmlns:cc=contasCorrentes"},
                     {"blc:PrestacaoContas", "blc:BalanceteContabil"});
    EXPECT_GOLDEN(balancetes, QStringLiteral("marco_balancete_duas_entidades.xml"));
    EXPECT_GOLDEN(balancetes, QStringLiteral("marco_balancete_cabecalho.xml"));
}

// month 13: the header and December's reconciliation, staged again, in
// CadastrosAuxiliares.xml; the December balance in BalancetesContabeis.xml.
TEST_F(GeracaoPelaFerramenta, Movimento13)
{
    roda(13);
    const QString cadastros = arquivo(13, kCadastros);
    confereEstrutura(cadastros, "aux:CadastrosAuxiliares", kDeclaracoesCadastros,
                     {"aux:PrestacaoContas", "aux:ConciliacaoBancaria"});
    EXPECT_GOLDEN(cadastros, QStringLiteral("mes13_cabecalho.xml"));
    EXPECT_GOLDEN(arquivo(13, kBalancetes), QStringLiteral("mes13_balancete.xml"));
    EXPECT_EQ(
        instalacao
            .valor(QStringLiteral("SELECT COUNT(*) FROM SAGRES_CONCILIA WHERE REF = '12.2023'"))
            .toInt(),
        2);
}

// A full disk during a run replaces none of the earlier run's files and
// never ends in the success message: the room left runs out inside each of
// the four files in turn, the last one just before its last bytes, which
// are still buffered when the file is saved. The later runs write another
// entity name, so a file of theirs put in place would show. Through the
// test server: the embedded engine's lock files could not grow under the
// limit.
TEST_F(GeracaoPelaFerramenta, DiscoCheioNaoTrocaOsArquivosNemAnunciaSucesso)
{
    if (!testServer())
        GTEST_SKIP() << "sem servidor de teste (VELTA_TEST_FB_SERVER)";
    const ModoFerramenta servidor{true, 0};
    const auto anterior = instalacao.rodaFerramenta(1, {}, servidor);
    ASSERT_TRUE(anterior.saida.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")))
        << anterior.saida.toStdString() << anterior.erros.toStdString();
    const QDir pasta(instalacao.pastaDoMes(1));
    std::map<QString, QByteArray> arquivos;
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        arquivos[nome] = f.readAll();
    }
    ASSERT_EQ(arquivos.size(), 4u);
    {
        db::Connection conexao(
            TestDatabase::paramsFor(instalacao.arquivoBanco(), DbTarget::Server));
        conexao.open();
        db::Transaction t(conexao);
        t.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL DE VILA "
                                 "ROSA' WHERE EMPRESA = 1"));
        t.commit();
    }
    for (const auto& [nome, bytes] : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const auto execucao = instalacao.rodaFerramenta(1, {}, {true, bytes.size() - 16});
        EXPECT_FALSE(execucao.saida.contains(QStringLiteral("Com Sucesso")))
            << execucao.saida.toStdString();
        EXPECT_TRUE(execucao.saida.contains(QStringLiteral("Não foi possível gravar o arquivo")) ||
                    execucao.erros.contains(QStringLiteral("Não foi possível gravar o arquivo")))
            << execucao.saida.toStdString() << execucao.erros.toStdString();
        EXPECT_NE(execucao.codigo, 0);
        EXPECT_EQ(pasta.entryList(QDir::Files).size(), 4) << "no temporary file left behind";
        EXPECT_EQ(QDir(instalacao.pastaSaida())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("12345012023")});
        for (const auto& [outro, antes] : arquivos) {
            QFile f(pasta.filePath(outro));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes) << outro.toStdString();
        }
    }
}

// TERM, INT or HUP during a run of the headless tool cancel it as its
// cancel button does: the tool ends within seconds by returning from its
// main function, with no end message, and leaves no temporary file behind.
TEST_F(GeracaoPelaFerramenta, SinalCancelaAExecucao)
{
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QProcess ferramenta;
        instalacao.iniciaFerramenta(ferramenta, 1);
        ASSERT_TRUE(waitUntilConnectedAndHandlingSignals(ferramenta, instalacao.arquivoBanco()))
            << ferramenta.readAllStandardError().toStdString();
        ASSERT_TRUE(signalProcess(ferramenta, sinal)) << "ended before the signal";
        ASSERT_TRUE(ferramenta.waitForFinished(10000)) << "still running after the signal";
        const QString saida = QString::fromUtf8(ferramenta.readAllStandardOutput());
        EXPECT_EQ(ferramenta.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ferramenta.exitCode(), 128 + sinal)
            << saida.toStdString() << ferramenta.readAllStandardError().toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("[sinal] %1").arg(sinal))) << saida.toStdString();
        EXPECT_FALSE(saida.contains(QStringLiteral("Arquivos Gerados"))) << saida.toStdString();
        const QStringList temporarios =
            QDir(instalacao.pastaDoMes(1)).entryList({QStringLiteral("*.xml.*")}, QDir::Files);
        EXPECT_TRUE(temporarios.isEmpty()) << temporarios.join(u' ').toStdString();
    }
}

// Generating March twice leaves March's rows of the second run only, and
// the numbers go on from the largest stored one.
TEST_F(GeracaoPelaFerramenta, PreparacaoRepetidaFicaComAsLinhasDaUltima)
{
    roda(3);
    const double primeiro =
        instalacao.valor(QStringLiteral("SELECT MAX(ID) FROM SAGRES_CONCILIA")).toDouble();
    roda(3);
    EXPECT_EQ(
        instalacao
            .valor(QStringLiteral("SELECT COUNT(*) FROM SAGRES_CONCILIA WHERE REF = '03.2023'"))
            .toInt(),
        2);
    EXPECT_GT(
        instalacao
            .valor(QStringLiteral("SELECT MIN(ID) FROM SAGRES_CONCILIA WHERE REF = '03.2023'"))
            .toDouble(),
        primeiro);
}

// A sequence restarted below the stored numbers (a restored database) is
// moved past them before new rows are numbered.
TEST_F(GeracaoPelaFerramenta, SequenciaAtrasadaNaoRepeteNumeros)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO SAGRES_CONCILIA (EMPRESA, REF, BANCO, AGENCIA, CONTA, TIPOCONTA, ID) "
        "VALUES (1, '11.2022', '001', '000001', '000000000001', '1', 500)"));
    roda(3);
    EXPECT_EQ(
        instalacao
            .valor(QStringLiteral("SELECT MIN(ID) FROM SAGRES_CONCILIA WHERE REF = '01.2023'"))
            .toDouble(),
        501);
    EXPECT_EQ(
        instalacao
            .valor(QStringLiteral("SELECT MIN(ID) FROM SAGRES_CONCILIA WHERE REF = '03.2023'"))
            .toDouble(),
        502);
}

// A supplier first seen in February is sent in February's file and not
// again in May's.
TEST_F(GeracaoPelaFerramenta, FornecedorDeFevereiroNaoVoltaEmMaio)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEP, TELEF, CEPCI, UF) "
        "VALUES (11, 'CONSTRUTORA NORTE LTDA', '22.333.444/0001-81', 'RUA DO PORTO', '7', "
        "'CAIMBE', '69304-000', '95 3623-0000', 'BOA VISTA', 'RR')"));
    instalacao.executa(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) "
                       "VALUES (2, '000002', 1, 11, '2023-02-14', 9000)"));
    for (int mes : {2, 5})
        instalacao.executa(
            QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, "
                           "DEBIT, CREDI, SALDO_FINAL) VALUES (%1, 1, '111110100', 'F', 1, 0, "
                           "0, 1)")
                .arg(mes));
    roda(1);
    roda(2);
    roda(5);
    EXPECT_EQ(instalacao
                  .valor(QStringLiteral("SELECT REF FROM SAGRES_FORNECEDOR WHERE CPFCNPJ = ?"),
                         {QStringLiteral("22333444000181")})
                  .toString(),
              QStringLiteral("02.2023"));
    EXPECT_GOLDEN(arquivo(2, kCadastros), QStringLiteral("fevereiro_fornecedor_novo.xml"));
    EXPECT_EQ(TrechoCanonico(arquivo(5, kCadastros),
                             QStringLiteral("/aux:CadastrosAuxiliares/aux:Fornecedor")),
              QString());
}

} // namespace

// In-process: a file the month has no data for is not left from an earlier
// run; the end message says it went.
TEST(ArquivoSemDados, BalanceteAnteriorERemovido)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.instalacao.executa(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 3"));
    g.instalacao.executa(QStringLiteral(
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
        "SALDO_FINAL) VALUES (3, 1, '100000000', '-', 1, 0, 0, 1)"));
    QDir().mkpath(g.instalacao.pastaDoMes(3));
    QFile antigo(g.instalacao.pastaDoMes(3) + kBalancetes);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("<blc:BalancetesContabeis/>");
    antigo.close();
    const QStringList mensagens = g.gera();
    EXPECT_FALSE(QFile::exists(g.instalacao.pastaDoMes(3) + kBalancetes));
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(mensagens.back().endsWith(
        QStringLiteral("O arquivo BalancetesContabeis.xml de uma geração anterior foi removido da "
                       "pasta: o período não tem dados para ele.")))
        << mensagens.back().toStdString();
    ASSERT_FALSE(g.tela.status().empty());
    EXPECT_EQ(g.tela.status().back().elemento, QStringLiteral("BalancetesContabeis"));
    EXPECT_EQ(g.tela.status().back().imagem, ItemStatus::NadaEncontrado);
}

// January with an empty revenue estimate: an error row, not the end of the
// run.
TEST(ArquivoSemDados, OrcamentoSemReceitaEhUmaLinhaDeErro)
{
    GeradorTeste g;
    g.escolheMes(1);
    g.instalacao.executa(QStringLiteral("DELETE FROM RECDIS"));
    const QStringList mensagens = g.gera();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(
        mensagens.back(),
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(TrechoCanonico(g.instalacao.pastaDoMes(1) + kCadastros,
                             QStringLiteral("//aux:valorRecePrevista")),
              QStringLiteral("<aux:valorRecePrevista>0000000000000.00</aux:valorRecePrevista>\n"));
    ClientDataSet& log = g.dm->cdsXML_Erros;
    ASSERT_TRUE(log.locate(QStringLiteral("ERRO"),
                           Value(QStringLiteral("RECEITA PREVISTA DA LOA NÃO ENCONTRADA")),
                           {true, true}));
    EXPECT_EQ(log.fieldByName(QStringLiteral("SEQ")).asInteger(), 1);
    EXPECT_EQ(g.tela.status().front().imagem, ItemStatus::ComErros);
}

// No section finds anything: neither the entries nor the balances are
// written, and the run says there was nothing to send.
TEST(ArquivoSemDados, NenhumArquivoParaSerExportado)
{
    GeradorTeste g;
    g.escolheMes(2);
    for (const char* sql :
         {"DELETE FROM DESCON_CONCILIA", "DELETE FROM DESPES", "UPDATE CONDIA_TCE SET IE = 1",
          "INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF) VALUES ('00000000000000', '01.2023')"})
        g.instalacao.executa(QString::fromLatin1(sql));
    EXPECT_EQ(g.gera(), QStringList{QStringLiteral("Nenhum Arquivo para Ser Exportado!")});
    EXPECT_TRUE(QFile::exists(g.instalacao.pastaDoMes(2) + kCadastros));
    EXPECT_FALSE(QFile::exists(g.instalacao.pastaDoMes(2) + kBalancetes));
}

// Suppliers of the month's court journal are staged once each, however many
// postings name them, by their court number as the engine compares it
// (trailing blanks aside, whatever characters it holds); a supplier of
// another month's journal, of an entity outside the run's filter or without
// a document is not. The run takes them from its journal check, or, when a
// number has a comma its list cannot tell apart, reads the journal again; a
// staging on its own reads the journal, with the same suppliers.
TEST(PreparacaoMensal, FornecedoresDoDiarioDoMes)
{
    for (const bool comVirgula : {false, true}) {
        SCOPED_TRACE(comVirgula ? "com vírgula" : "sem vírgula");
        GeradorTeste g;
        g.escolheMes(3);
        struct Caso
        {
            int codif;
            const char* insmf;
            const char* audesp;
            std::vector<std::pair<const char*, int>> lancamentos; // date, UG
            const char* noDiario = nullptr;                       // else audesp
        };
        const std::vector<Caso> casos = {
            {12, "04.552.023/0001-60", "04552023000160", {{"2023-03-02", 1}}},
            {13, "390.533.447-05", "39053344705", {{"2023-03-05", 2}, {"2023-03-31", 1}}},
            {14, "07.766.555/0001-98", "07766555000198", {{"2023-02-20", 1}}},
            {15, "08.877.666/0001-34", "08877666000134", {{"2023-03-07", 7}}},
            {16, "", "99988877766", {{"2023-03-08", 1}}},
            {17, "11.222.333/0001-81", "11,222:333 1", {{"2023-03-09", 1}}},
            {18, "44.555.666/0001-81", "44555666000181", {{"2023-03-10", 1}}, "44555666000181  "},
        };
        int sequencia = 100;
        for (const Caso& c : casos) {
            if (c.codif == 17 && !comVirgula)
                continue;
            g.instalacao.executa(
                QStringLiteral(
                    "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, ENDER, NUMERO,"
                    " BAIRRO, CEP, TELEF, CEPCI, UF) VALUES (?, ?, ?, ?, 'RUA DO RIO', '5',"
                    " 'CENTRO', '69300-000', '95 3224-1111', 'BOA VISTA', 'RR')"),
                {c.codif, QStringLiteral("FORNECEDOR DO DIARIO %1").arg(c.codif),
                 QString::fromLatin1(c.insmf), QString::fromLatin1(c.audesp)});
            for (const auto& [data, ug] : c.lancamentos) {
                ++sequencia;
                g.instalacao.executa(
                    QStringLiteral(
                        "INSERT INTO CONDIA_TCE (SEQUENCIA, SEQ_SAGRES, DATAE, IE, UG, BALCO,"
                        " DEBIT, CREDI, DISCRI, FORN_IDENT) VALUES (?, ?, ?, 4, ?,"
                        " '111110100', 10, 0, 'PAGAMENTO A FORNECEDOR', ?)"),
                    {sequencia, sequencia,
                     QDate::fromString(QString::fromLatin1(data), Qt::ISODate), ug,
                     QString::fromLatin1(c.noDiario ? c.noDiario : c.audesp)});
            }
        }
        const auto preparados = [&] {
            QStringList texto;
            for (const auto& linha :
                 g.dm->Consulta(QStringLiteral("SELECT CPFCNPJ, REF, NOME FROM SAGRES_FORNECEDOR"
                                               " ORDER BY 1"))
                     .linhas)
                texto << linha.at(0).toString() + u' ' + linha.at(1).toString() + u' ' +
                             linha.at(2).toString().right(2);
            return texto.join(QStringLiteral(", ")).toStdString();
        };
        g.gera();
        // January, staged first, brings the payroll and January's commitment.
        const std::string daGeracao = preparados();
        EXPECT_EQ(
            daGeracao,
            std::string("00000000000000 01.2023 TO, 04552023000160 03.2023 12, ") +
                (comVirgula ? "11222333000181 03.2023 17, " : "") +
                "11444777000161 01.2023 DA, 39053344705 03.2023 13, 44555666000181 03.2023 18");
        g.instalacao.executa(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE REF = '03.2023'"));
        GravaFornecedores(*g.dm, PeriodoSagres::DoMes(3, 2023));
        EXPECT_EQ(preparados(), daGeracao);
    }
}

// The journal check's list of the suppliers' court numbers read back: the
// numbers separated by commas, without trailing blanks; when a number has a
// comma of its own the list is refused (and the staging reads the journal).
TEST(PreparacaoMensal, ListaDosFornecedoresDoDiario)
{
    struct Caso
    {
        Value lista;
        Value virgulas;
        std::optional<QStringList> lidos;
    };
    const std::vector<Caso> casos = {
        {Value(), Value(), QStringList{}},
        {Value(), Value(0), QStringList{}},
        {QStringLiteral(""), Value(0), QStringList{QString()}},
        {QStringLiteral("ab ,c"), Value(0), QStringList{QStringLiteral("ab"), QStringLiteral("c")}},
        {QStringLiteral("a,,b"), Value(0),
         QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("20000000370,20000000701"), Value(),
         QStringList{QStringLiteral("20000000370"), QStringLiteral("20000000701")}},
        {QStringLiteral("a,bc"), Value(2), std::nullopt},
        {Value(), Value(1), std::nullopt},
    };
    for (const Caso& c : casos) {
        const std::optional<QSet<QString>> lidos = FornecedoresDaLista(c.lista, c.virgulas);
        SCOPED_TRACE(c.lista.toString().toStdString());
        ASSERT_EQ(lidos.has_value(), c.lidos.has_value());
        if (!lidos)
            continue;
        QStringList ordenados = lidos->values();
        ordenados.sort();
        EXPECT_EQ(ordenados, *c.lidos);
    }
}

// Staging is all or nothing: a refusal of the database takes back the
// reference's deletion as well, and the run ends with the error.
TEST(PreparacaoMensal, FalhaDesfazTudoEEhInformada)
{
    GeradorTeste g;
    g.escolheMes(3);
    g.gera();
    const int antes =
        g.instalacao
            .valor(QStringLiteral("SELECT COUNT(*) FROM SAGRES_CONCILIA WHERE REF = '03.2023'"))
            .toInt();
    ASSERT_EQ(antes, 2);
    // A classification longer than the reconciliation procedure takes makes
    // the month's query fail after its rows were deleted.
    g.instalacao.executa(QStringLiteral("ALTER TABLE DESCON ALTER CLASSPI TYPE VARCHAR(20)"));
    g.instalacao.executa(QStringLiteral("UPDATE DESCON SET CLASSPI = '123456789012345'"));
    EXPECT_ANY_THROW(g.dm->_Gerar());
    EXPECT_EQ(
        g.instalacao
            .valor(QStringLiteral("SELECT COUNT(*) FROM SAGRES_CONCILIA WHERE REF = '03.2023'"))
            .toInt(),
        2);
    EXPECT_FALSE(g.dm->EmExecucao());
}

} // namespace velta::test
