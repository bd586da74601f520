#include "golden.h"
#include "itens_geracao.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <QDir>
#include <QFile>
#include <tuple>

namespace velta::test {
namespace {

const QString kArquivo = QStringLiteral("LancamentosContabeis.xml");
const QString kSolucaoDiario = QStringLiteral(
    "ATUALIZE O DIÁRIO E OS EVENTOS CONTÁBEIS E TENTE NOVAMENTE. CASO ESSE ERRO PERSISTA, "
    "ENTRE EM CONTATO COM O SUPORTE");
const QString kSolucaoBanco = QStringLiteral(
    "INFORME NO MÓDULO \"CONTAS\" EM \"MANUTENÇÃO DAS CONTAS CORRENTES\", ATENÇÃO SERÁ "
    "NECESSÁRIO RE-GERAR O DIÁRIO!");

// The entry element of an entry number.
std::string lancamento(int seq)
{
    return QStringLiteral("/lan:LancamentosContabeis/lan:LancamentoContabil"
                          "[lan:numeroRegiOuLancamento='%1']")
        .arg(seq, 8, 10, QLatin1Char('0'))
        .toStdString();
}

QStringList nomes(const pugi::xml_document& doc, const std::string& xpath)
{
    QStringList lista;
    for (const pugi::xpath_node& no : doc.select_nodes(xpath.c_str()))
        lista << QString::fromUtf8(no.node().name());
    return lista;
}

// March of the fixture with one account of every current-account type,
// written once for the suite.
class LancamentosDeMarco : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_geracao = new GeracaoCompleta({QStringLiteral("lancamentos_tipos.sql")});
        s_mensagens = new QStringList(s_geracao->gera(3));
        s_doc = new pugi::xml_document;
        s_doc->load_file(s_geracao->arquivo(3, kArquivo).toUtf8().constData());
    }
    static void TearDownTestSuite()
    {
        delete s_doc;
        delete s_mensagens;
        delete s_geracao;
    }

    static GeracaoCompleta* s_geracao;
    static QStringList* s_mensagens;
    static pugi::xml_document* s_doc;
};

GeracaoCompleta* LancamentosDeMarco::s_geracao = nullptr;
QStringList* LancamentosDeMarco::s_mensagens = nullptr;
pugi::xml_document* LancamentosDeMarco::s_doc = nullptr;

TEST_F(LancamentosDeMarco, RunTerminaComOsErrosDosItens)
{
    ASSERT_FALSE(s_mensagens->isEmpty());
    EXPECT_EQ(
        s_mensagens->back(),
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_TRUE(s_doc->child("lan:LancamentosContabeis"));
}

// Every kind's element with its children in the order of its sheet: entry
// 100 + n holds the account of type "(n)".
class TipoDeContaCorrente : public LancamentosDeMarco, public ::testing::WithParamInterface<int>
{
};

TEST_P(TipoDeContaCorrente, ElementoComOsFilhosNaOrdem)
{
    EXPECT_GOLDEN(
        s_geracao->arquivo(3, kArquivo),
        QStringLiteral("lancamentos_tipo_%1.xml").arg(GetParam(), 2, 10, QLatin1Char('0')));
}

INSTANTIATE_TEST_SUITE_P(Tipos, TipoDeContaCorrente, ::testing::Range(0, 22),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Tipo" + std::to_string(info.param);
                         });

struct Regra
{
    const char* caso;
    std::string xpath;
    const char* esperado; // the texts found, joined by "|"
};

TEST_F(LancamentosDeMarco, RegrasDosItens)
{
    const Regra regras[] = {
        {"F: a group the validator refuses is sent as 500",
         lancamento(112) + "//gen:tipoFontRecurso", "15001001"},
        {"F: no use and no source code give 1 and 0000", lancamento(115) + "//gen:tipoFontRecurso",
         "15000000"},
        {"S: an asset without indicator has no attribute",
         lancamento(122) + "//cc:atributoSupeFinanceiro", ""},
        {"S: an account of class 3 is F whatever it says",
         lancamento(120) + "//cc:atributoSupeFinanceiro", "F"},
        {"S: the posting's own indicator", lancamento(104) + "//cc:atributoSupeFinanceiro", "P"},
        {"D: an empty event date is the zero date", lancamento(111) + "//cc:dataLiquidacao",
         "1899-12-30"},
        {"B: no bank gives zeros and type 0",
         lancamento(115) + "//cc:PagamentoRP/*[self::cc:codigoBanco or self::cc:codigoAgencia or "
                           "self::cc:numeroContBancaria or self::cc:tipoContBancaria]",
         "000|000000|000000000000|0"},
        {"B: a bank account keeps its type despite a missing digit",
         lancamento(112) + "//cc:tipoContBancaria", "1"},
        {"R: by document type, else by the account", lancamento(113) + "//cc:tipoRestPagar",
         "1|2|2|3"},
        {"a transfer between the entity's cash accounts is left out", lancamento(130), ""},
        {"a short history is filled", lancamento(101) + "/lan:historicoRegiContabil",
         "PAGTO COMPLEMENTO DE HISTORICO COMPLEMENTO DE HISTORICO"},
        {"an entry without history", lancamento(140) + "/lan:historicoRegiContabil",
         "HISTÓRICO NÃO INFORMADO COMPLEMENTO DE HISTORICO COMPLEMENTO DE HISTORICO"},
        {"type codes out of the chart give no item", lancamento(141) + "//lan:valorLancado",
         "0000000000011.00"},
        {"postings on an account without ESPECIFIC are generic items",
         lancamento(100) + "//cc:ContaGenerica/cc:codigoContContabil", "111110100|218910000"},
        {"one entry on two dates is two elements", lancamento(150) + "/lan:dataRegiOuLancamento",
         "2023-03-23|2023-03-24"},
        {"each with the items of its own date", lancamento(150) + "//lan:valorLancado",
         "0000000000030.00|0000000000031.00"},
        {"a budget posting with its own unit", lancamento(107) + "/lan:codigoUnidOrcamentaria",
         "020301"},
    };
    for (const Regra& regra : regras)
        EXPECT_EQ(textos(*s_doc, regra.xpath).join(u'|').toStdString(), std::string(regra.esperado))
            << regra.caso;
}

TEST_F(LancamentosDeMarco, ItensNaOrdemDosCodigosComoTexto)
{
    EXPECT_EQ(
        nomes(*s_doc, lancamento(140) + "//lan:ContaCorrente/*").join(u','),
        QStringLiteral("cc:DisponibilidadeFinanceira,cc:AnulacaoEmpenho,cc:DomicilioBancario"));
}

TEST_F(LancamentosDeMarco, ErrosDosItens)
{
    using Erro = std::tuple<int, QString, QString, QString, QString>;
    const QStringList titulos{QStringLiteral("DISPONIBILIDADE FINANCEIRA"),
                              QStringLiteral("DOMICÍLIO BANCÁRIO"),
                              QStringLiteral("PREVISÃO/ARRECADAÇÃO DA RECEITA ORÇAMENTÁRIA"),
                              QStringLiteral("LIQUIDAÇÃO DE EMPENHO"),
                              QStringLiteral("PAGAMENTO DE EMPENHO"),
                              QStringLiteral("ORGÃO CONCESSOR"),
                              QStringLiteral("PAGAMENTO DE RP")};
    std::vector<Erro> obtidos;
    for (const LinhaErro& e : s_geracao->erros())
        if (titulos.contains(e.tipo))
            obtidos.emplace_back(e.seq, e.tipo, e.id, e.erro, e.solucao);
    const QString banco = QStringLiteral("DOMICÍLIO BANCÁRIO");
    std::vector<Erro> esperados{
        {1, titulos[0], QStringLiteral("111110300"),
         QStringLiteral("INDICADOR DE SUPERAVIT FINANCEIRO INEXISTENTE, Nº SAGRES = 122"),
         QStringLiteral("CONTATE O SUPORTE!")},
        {2, banco, QString(), QStringLiteral("BANCO DA CONTA INEXISTENTE, Nº SAGRES = 123"),
         kSolucaoBanco},
        {2, banco, QString(), QStringLiteral("AGENCIA DA CONTA INEXISTENTE, Nº SAGRES = 123"),
         kSolucaoBanco},
        {2, banco, QString(), QStringLiteral("NÚMERO DA CONTA INEXISTENTE, Nº SAGRES = 123"),
         kSolucaoBanco},
        {2, banco, QString(),
         QStringLiteral("CLASSIFICAÇÃO DA CONTA VAV-OR INEXISTENTE, Nº SAGRES = 123"),
         kSolucaoBanco},
        {6, titulos[2], QStringLiteral("00000000"),
         QStringLiteral("RELACIONAMENTO DA TABELA VÁZIO OU INCONSISTENTE, Nº SAGRES = 106"),
         QStringLiteral("INFORME NO MENU LATERAL RELACIONAMENTO DAS TABELAS")},
        {11, titulos[3], QStringLiteral("111"), QStringLiteral("CAMPO DATA XML VAZIO NO DIÁRIO"),
         kSolucaoDiario},
        {12, titulos[4], QStringLiteral("112"),
         QStringLiteral("CAMPO \"DÍG. AGÊNCIA\" VAZIO NO DIÁRIO"), kSolucaoDiario},
        {18, titulos[5], QStringLiteral("119"),
         QStringLiteral("UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA"),
         QStringLiteral("INFORME NO MENU LATERAL \"RELACIONAMENTOS\" DAS TABELAS\" ITEM "
                        "\"RELACIONAMENTO DAS ENTIDADES (UG./UO.)\"")},
    };
    std::sort(obtidos.begin(), obtidos.end());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(obtidos, esperados);
}

TEST_F(LancamentosDeMarco, LinhasDeStatusDoArquivo)
{
    const auto linha = [](const QString& elemento) {
        for (const ItemStatus& item : s_geracao->tela.status())
            if (item.elemento == elemento)
                return item;
        return ItemStatus{};
    };
    const int elementos = static_cast<int>(
        s_doc->select_nodes("/lan:LancamentosContabeis/lan:LancamentoContabil").size());
    EXPECT_EQ(linha(QStringLiteral("LancamentoContabil")).registros, QString::number(elementos));
    EXPECT_EQ(linha(QStringLiteral("LancamentoContabil")).imagem, 1);
    // Rows of the entry list: the transfer that is left out counts.
    EXPECT_EQ(linha(QStringLiteral("LancamentoContabilItem")).registros,
              QString::number(elementos + 1));
    // The surplus, bank and unit errors mark the items as incorrect.
    EXPECT_EQ(linha(QStringLiteral("LancamentoContabilItem")).imagem, 0);
}

// The months decide the kind of movement and which entries go.
class LancamentosDosPeriodos : public ::testing::Test
{
protected:
    GeracaoCompleta geracao{
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_periodos.sql")}};

    pugi::xml_document arquivo(int mes)
    {
        pugi::xml_document doc;
        doc.load_file(geracao.arquivo(mes, kArquivo).toUtf8().constData());
        return doc;
    }
};

TEST_F(LancamentosDosPeriodos, JaneiroDecideOTipoDeMovimentoPelaContaEPeloTipoDoLancamento)
{
    geracao.gera(1);
    const pugi::xml_document doc = arquivo(1);
    const auto tipo = [&](int seq) {
        return textos(doc, lancamento(seq) + "/lan:tipoMoviContabil").join(u'|');
    };
    EXPECT_EQ(tipo(201), QStringLiteral("1"));
    EXPECT_EQ(tipo(202), QStringLiteral("2"));
    EXPECT_EQ(tipo(203), QStringLiteral("2"));
    // The budget postings of the health fund are everybody's in January.
    EXPECT_EQ(tipo(204), QStringLiteral("2"));
    // An entry of kinds 1 and 4 on one date and unit is one element.
    EXPECT_EQ(tipo(205), QStringLiteral("2"));
    EXPECT_EQ(textos(doc, lancamento(205) + "//lan:valorLancado").join(u'|'),
              QStringLiteral("0000000000050.00|0000000000051.00"));
}

TEST_F(LancamentosDosPeriodos, ForaDeJaneiroOFiltroDaEntidadeValeParaTodasAsContas)
{
    geracao.gera(3);
    const pugi::xml_document doc = arquivo(3);
    EXPECT_TRUE(doc.select_nodes(lancamento(206).c_str()).empty());
    EXPECT_FALSE(doc.select_nodes(lancamento(100).c_str()).empty());
}

TEST_F(LancamentosDosPeriodos, MovimentosDeEncerramento)
{
    const auto numeros = [&](int mes) {
        geracao.gera(mes);
        return textos(arquivo(mes), "/lan:LancamentosContabeis/lan:LancamentoContabil/"
                                    "lan:numeroRegiOuLancamento")
            .join(u',');
    };
    EXPECT_EQ(numeros(13), QStringLiteral("00000003,00000301"));
    EXPECT_EQ(numeros(14), QStringLiteral("00000302"));
}

// The batched reading gives, byte for byte, the file and the log of the
// suite's reading, entry by entry, in each year's layout.
class LeiturasDosItens : public ::testing::TestWithParam<int>
{
};

TEST_P(LeiturasDosItens, LoteIgualAPorLancamento)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql"),
                            QStringLiteral("lancamentos_periodos.sql")};
    GeracaoCompleta lote(dados, LeituraItens::Lote, GetParam());
    GeracaoCompleta porLancamento(dados, LeituraItens::PorLancamento, GetParam());
    for (int mes : {1, 3, 13, 14}) {
        lote.gera(mes);
        porLancamento.gera(mes);
        const QByteArray esperado = porLancamento.conteudo(mes, kArquivo);
        ASSERT_FALSE(esperado.isEmpty()) << "mês " << mes;
        EXPECT_EQ(lote.conteudo(mes, kArquivo), esperado) << "mês " << mes;
        const auto log = [](const GeracaoCompleta& g) {
            std::vector<std::tuple<int, QString, QString, QString>> linhas;
            for (const LinhaErro& e : g.erros())
                linhas.emplace_back(e.seq, e.tipo, e.id, e.erro);
            return linhas;
        };
        EXPECT_EQ(log(lote), log(porLancamento)) << "mês " << mes;
    }
}

// Reversals, a bank posting of another database number, postings of an
// entity not registered or of none: both readings alike, for the file of
// the unit and for the consolidated one.
TEST_P(LeiturasDosItens, LoteIgualAPorLancamentoNasVariantesDoDiario)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql"),
                            QStringLiteral("lancamentos_variantes.sql")};
    for (const bool consolidado : {false, true}) {
        GeracaoCompleta lote(dados, LeituraItens::Lote, GetParam());
        GeracaoCompleta porLancamento(dados, LeituraItens::PorLancamento, GetParam());
        for (GeracaoCompleta* g : {&lote, &porLancamento}) {
            g->tela.defineMarcado(ControleTela::ChConsolidado, consolidado);
            g->gera(3);
        }
        const QByteArray esperado = porLancamento.conteudo(3, kArquivo);
        ASSERT_FALSE(esperado.isEmpty()) << "consolidado " << consolidado;
        EXPECT_EQ(lote.conteudo(3, kArquivo), esperado) << "consolidado " << consolidado;
    }
}

// The month read in parts, ahead of the file, by threads with connections of
// their own gives the file and the log of the one pass, whatever the size
// of the parts and the number of readers, and whether the readers or the
// file build the entries' elements.
TEST_P(LeiturasDosItens, LoteEmPartesIgualAUmaPassagem)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql"),
                            QStringLiteral("lancamentos_periodos.sql")};
    const auto log = [](const GeracaoCompleta& g) {
        std::vector<std::tuple<int, QString, QString, QString>> linhas;
        for (const LinhaErro& e : g.erros())
            linhas.emplace_back(e.seq, e.tipo, e.id, e.erro);
        return linhas;
    };
    GeracaoCompleta umaPassagem(dados, LeituraItens::Lote, GetParam(), {0, 1000});
    const LeituraEmPartes casos[] = {{1, 1}, {3, 1}, {2, 3}, {3, 1, true}, {2, 3, true}};
    std::vector<std::unique_ptr<GeracaoCompleta>> emPartes;
    for (const LeituraEmPartes& partes : casos)
        emPartes.push_back(
            std::make_unique<GeracaoCompleta>(dados, LeituraItens::Lote, GetParam(), partes));
    for (int mes : {1, 3, 13, 14}) {
        umaPassagem.gera(mes);
        const QByteArray esperado = umaPassagem.conteudo(mes, kArquivo);
        ASSERT_FALSE(esperado.isEmpty()) << "mês " << mes;
        EXPECT_EQ(umaPassagem.dm->PartesLidas, 0);
        for (std::size_t i = 0; i < emPartes.size(); ++i) {
            GeracaoCompleta& g = *emPartes[i];
            SCOPED_TRACE(testing::Message() << "mês " << mes << ", " << casos[i].leitores
                                            << " leitores, partes de " << casos[i].entradas);
            const int preparados = g.dm ? g.dm->LancamentosPreparados : 0;
            g.gera(mes);
            EXPECT_EQ(g.conteudo(mes, kArquivo), esperado);
            EXPECT_EQ(log(g), log(umaPassagem));
            EXPECT_GT(g.dm->PartesLidas, 0);
            // Waited for, the readers build the entries' elements; the
            // entries with an error to log are the file's.
            if (casos[i].aguardaPreparo) {
                EXPECT_GT(g.dm->LancamentosPreparados, preparados);
            }
        }
    }
}

// The batched reading finds the postings' accounts in its own copy of the
// chart; where the copy could not tell apart what the engine's join does (a
// column and the chart's column in its place of different types) it joins
// the chart. Both give the suite's reading, account by account: blanks
// after an account, an account out of the chart, the posting's surplus
// identifier or the account's, a bank posting without a database number.
TEST_P(LeiturasDosItens, ContasDoPlanoComoNaJuncao)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql"),
                            QStringLiteral("lancamentos_variantes.sql"),
                            QStringLiteral("lancamentos_plano.sql")};
    GeracaoCompleta porLancamento(dados, LeituraItens::PorLancamento, GetParam());
    porLancamento.gera(3);
    const QByteArray esperado = porLancamento.conteudo(3, kArquivo);
    ASSERT_FALSE(esperado.isEmpty());
    // The entries of the data are in the file.
    for (const char* seq : {"00000601", "00000602", "00000603"})
        EXPECT_TRUE(esperado.contains(QByteArray(">") + seq + "<")) << seq;
    const struct
    {
        const char* caso;
        const char* comando;
        LeituraEmPartes partes;
    } casos[] = {
        {"cópia do plano, em partes", nullptr, {3, 2}},
        {"cópia do plano, uma passagem", nullptr, {0, 1000}},
        {"plano juntado",
         "ALTER TABLE CONPLA_TCE ALTER IDENTIFICADOR_SUP_FINAN TYPE VARCHAR(2)",
         {3, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        GeracaoCompleta lote(dados, LeituraItens::Lote, GetParam(), caso.partes);
        if (caso.comando)
            lote.instalacao.executa(QString::fromLatin1(caso.comando));
        lote.gera(3);
        EXPECT_EQ(lote.conteudo(3, kArquivo), esperado);
        const auto log = [](const GeracaoCompleta& g) {
            std::vector<std::tuple<int, QString, QString, QString>> linhas;
            for (const LinhaErro& e : g.erros())
                linhas.emplace_back(e.seq, e.tipo, e.id, e.erro);
            return linhas;
        };
        EXPECT_EQ(log(lote), log(porLancamento));
    }
}

// The developer's trace of the items is kept in the file's order: in that
// mode the readers leave the entries to the file, and the trace and the
// file are the one pass's.
TEST_P(LeiturasDosItens, RastroDoDesenvolvedorEmPartes)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql")};
    const auto rastro = [](GeracaoCompleta& g) {
        g.modoDesenvolvedor = true;
        g.gera(3);
        QFile f(g.instalacao.pastaDados() + QStringLiteral("TmpRR/LancamentoContabil.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    GeracaoCompleta umaPassagem(dados, LeituraItens::Lote, GetParam(), {0, 1000});
    GeracaoCompleta emPartes(dados, LeituraItens::Lote, GetParam(), {3, 1, true});
    const QByteArray esperado = rastro(umaPassagem);
    ASSERT_TRUE(esperado.contains("ROW ")) << esperado.left(200).toStdString();
    EXPECT_EQ(rastro(emPartes), esperado);
    EXPECT_EQ(emPartes.conteudo(3, kArquivo), umaPassagem.conteudo(3, kArquivo));
    EXPECT_GT(emPartes.dm->PartesLidas, 0);
    EXPECT_EQ(emPartes.dm->LancamentosPreparados, 0);
}

INSTANTIATE_TEST_SUITE_P(Anos, LeiturasDosItens, ::testing::Values(2023, 2022),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Ano" + std::to_string(info.param);
                         });

// The product's profiles through the headless tool: the entries file with
// an item of every kind, in each year's layout.
TEST(LancamentosPelaFerramenta, TodosOsTiposNoArquivo)
{
    for (int ano : {2023, 2022}) {
        SCOPED_TRACE(ano);
        GeracaoCompleta geracao({QStringLiteral("lancamentos_tipos.sql")}, LeituraItens::Lote, ano);
        const InstalacaoGerador::Execucao execucao = geracao.instalacao.rodaFerramenta(3);
        ASSERT_EQ(execucao.codigo, 0)
            << execucao.saida.toStdString() << execucao.erros.toStdString();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(geracao.arquivo(3, kArquivo).toUtf8().constData()));
        QStringList tipos;
        for (const pugi::xpath_node& no : doc.select_nodes("//*[local-name()='ContaCorrente']/*"))
            if (!tipos.contains(QString::fromUtf8(no.node().name())))
                tipos << QString::fromUtf8(no.node().name());
        EXPECT_EQ(tipos.size(), 21) << tipos.join(u',').toStdString();
        EXPECT_GOLDEN(geracao.arquivo(3, kArquivo),
                      (ano == 2023 ? QString() : QStringLiteral("2022/")) +
                          QStringLiteral("lancamentos_tipo_12.xml"));
    }
}

// Without an index on the entry numbers a part would read the whole
// journal: the month is read in one pass on the run's connection, to the
// same file.
TEST(LeituraEmPartes, SemIndiceDaSequenciaUmaPassagem)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql")};
    GeracaoCompleta comIndice(dados, LeituraItens::Lote, 2023, {3, 1});
    comIndice.gera(3);
    const QByteArray esperado = comIndice.conteudo(3, kArquivo);
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_GT(comIndice.dm->PartesLidas, 0);
    for (const char* comando :
         {"DROP INDEX IX_CONDIA_TCE_SEQ_SAGRES", "ALTER INDEX IX_CONDIA_TCE_SEQ_SAGRES INACTIVE"}) {
        SCOPED_TRACE(comando);
        GeracaoCompleta semIndice(dados, LeituraItens::Lote, 2023, {3, 1});
        semIndice.instalacao.executa(QString::fromLatin1(comando));
        semIndice.gera(3);
        EXPECT_EQ(semIndice.conteudo(3, kArquivo), esperado);
        EXPECT_EQ(semIndice.dm->PartesLidas, 0);
    }
}

// A reader that fails ends the run with the engine's error, as the one
// pass does, and the files of an earlier run stay as they were.
TEST(LeituraEmPartes, FalhaDeUmLeitorEncerraAExecucao)
{
    for (const LeituraEmPartes partes : {LeituraEmPartes{3, 1}, LeituraEmPartes{0, 1000}}) {
        SCOPED_TRACE(partes.leitores);
        GeracaoCompleta g({QStringLiteral("lancamentos_tipos.sql")}, LeituraItens::Lote, 2023,
                          partes);
        // Only the entries' pass reads the column.
        g.instalacao.executa(QStringLiteral("ALTER TABLE CONDIA_TCE DROP CONTA_TIPO"));
        ASSERT_TRUE(QDir().mkpath(g.instalacao.pastaDoMes(3)));
        const QByteArray antes = "<anterior/>";
        {
            QFile f(g.arquivo(3, kArquivo));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(antes);
        }
        try {
            g.gera(3);
            ADD_FAILURE() << "a geração terminou sem o erro";
        } catch (const db::Error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("CONTA_TIPO")))
                << e.what();
        }
        EXPECT_EQ(g.conteudo(3, kArquivo), antes);
        EXPECT_EQ(g.dm->PartesLidas > 0, partes.leitores > 0);
        // The parts read while the file before was written: the error
        // comes in the entries' turn, that file written, and it goes with
        // the run that failed.
        bool cadastrosEscritos = false;
        for (const ItemStatus& item : g.tela.status())
            cadastrosEscritos =
                cadastrosEscritos || item.arquivo == QStringLiteral("CadastrosAuxiliares.xml");
        EXPECT_TRUE(cadastrosEscritos);
        EXPECT_FALSE(QFile::exists(g.arquivo(3, QStringLiteral("CadastrosAuxiliares.xml"))));
    }
}

} // namespace
} // namespace velta::test
