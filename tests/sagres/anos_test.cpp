// What sets the 2021, 2022 and 2023 layouts apart: each difference a row run
// by the three years' profiles on the same data (the 2023 scripts moved to
// the year of the installation), each year getting its own result. The rows
// marked alike are choices the layouts share.

#include "gerador_teste.h"
#include "itens_geracao.h"
#include "sagres/perfil_gerador.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <QDir>
#include <QFile>

namespace velta::test {
namespace {

const QString kLancamentos = QStringLiteral("LancamentosContabeis.xml");

// A failed load is not reported: a missing file gives an empty document, the searches on it find
// nothing and the caller gets an empty text to compare. Nodes point into the document, so callers
// keep it in a local variable for as long as they read nodes from it.
pugi::xml_document documento(const GeracaoCompleta& g, int mes, const QString& arquivo)
{
    pugi::xml_document doc;
    doc.load_file(g.arquivo(mes, arquivo).toUtf8().constData());
    return doc;
}

// The names from the root's first child down along the first children, the
// root left out: "PrestacaoContas>codigoUnidGestora".
QString caminhoDeNomes(pugi::xml_node no)
{
    QStringList nomes;
    // The descent stops at the first child that is not an element, such as the text inside
    // codigoUnidGestora, so values stay out of the path. The names keep their prefixes, which is
    // what tells 2023 from the other years.
    for (no = no.first_child(); no && no.type() == pugi::node_element; no = no.first_child())
        nomes << QString::fromUtf8(no.name());
    return nomes.join(u'>');
}

// The element of the entry `seq` of LancamentosContabeis.xml, whatever its
// names' prefixes.
pugi::xml_node lancamento(const pugi::xml_document& doc, int seq)
{
    // The number is matched as text, padded with zeros to eight digits: entry 102 is looked up as
    // "00000102".
    const std::string numero = QStringLiteral("%1").arg(seq, 8, 10, QLatin1Char('0')).toStdString();
    // local-name() lets one search serve the three years, whose prefixes differ. With no such
    // entry the result is a null node, on which further searches and loops simply yield nothing.
    return doc
        .select_node(("/*/*[local-name()='LancamentoContabil'][*[local-name()="
                      "'numeroRegiOuLancamento']='" +
                      numero + "']")
                         .c_str())
        .node();
}

// Joins the texts of all the error rows of a type with "|", in the order of the log, so a surplus
// row changes the result as much as a missing one. With comSeq each text has its row number in
// front, as in "18 UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA".
QString erroDoTipo(const GeracaoCompleta& g, const QString& tipo, bool comSeq)
{
    QStringList achados;
    for (const LinhaErro& e : g.erros())
        if (e.tipo == tipo)
            achados << (comSeq ? QString::number(e.seq) + u' ' : QString()) + e.erro;
    return achados.join(u'|');
}

// One row of the table in the test: how to get a text for a year, and the text expected of each
// year. The expected texts are UTF-8 and are compared byte for byte, leading blanks included.
struct Diferenca
{
    const char* caso;
    // Called once per year. It either reads a shared March run or makes a run of its own, when the
    // case has to change the data, the files or the screen first.
    std::function<QString(int ano)> obtem;
    const char* em2021;
    const char* em2022;
    const char* em2023;
};

// March of some data scripts, run once per year.
const GeracaoCompleta& marcoDe(const QStringList& dados, int ano)
{
    // The runs are kept until the process ends, keyed by the script names in the order given and
    // the year. Cases share them, so they are handed out as const and a case that needs a change
    // builds its own GeracaoCompleta. The references stay valid as the map grows.
    static std::map<std::pair<QString, int>, std::unique_ptr<GeracaoCompleta>> geracoes;
    std::unique_ptr<GeracaoCompleta>& g = geracoes[{dados.join(u','), ano}];
    if (!g) {
        g = std::make_unique<GeracaoCompleta>(dados, LeituraItens::Lote, ano);
        // The answer to the run's questions has to be in place before gera, which asks them.
        g->tela.respostaPadrao = Botao::Nao;
        g->gera(3);
    }
    return *g;
}

// March of the entries with every kind.
const GeracaoCompleta& marcoDosTipos(int ano)
{
    // Six rows of the table read this data, so their eighteen evaluations cost three runs, one per
    // year.
    return marcoDe(
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_variantes.sql")},
        ano);
}

// March of the commitments and restos a pagar.
const GeracaoCompleta& marcoDosEmpenhos(int ano)
{
    return marcoDe({QStringLiteral("empenhos_rp.sql")}, ano);
}

// Two paths joined by "|": the one at the top of CadastrosAuxiliares.xml and the one inside an
// item of entry 102. In 2021 the second is "LancamentoContabilItem>tipoNatuLancamento"; in 2023
// both names in it carry "lan:".
QString nomesDoArquivo(int ano)
{
    const GeracaoCompleta& g = marcoDosTipos(ano);
    const pugi::xml_document cadastros = documento(g, 3, QStringLiteral("CadastrosAuxiliares.xml"));
    const pugi::xml_document lancamentos = documento(g, 3, kLancamentos);
    QString item;
    // The children are compared by the end of their names because the prefix is part of what is
    // being tested and must reach the result. With several items the last one stands; with none
    // the result ends in "|".
    for (pugi::xml_node filho : lancamento(lancamentos, 102).children())
        if (QString::fromUtf8(filho.name()).endsWith(u"LancamentoContabilItem"))
            item = QString::fromUtf8(filho.name()) + u'>' + caminhoDeNomes(filho);
    return caminhoDeNomes(cadastros.document_element()) + u'|' + item;
}

// Takes one 2019 list away before the run. The years that read it stop with the message of the
// missing parameter file, while 2023 goes on to its closing message. The run is not shared, since
// its installation is changed.
QString listaDeSubElementos(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    QFile::remove(g.instalacao.pastaTabelas() + QStringLiteral("VELTA_SUBELEMDESP_2019.XML"));
    const QStringList mensagens = g.gera(3);
    // The closing message is the last one, and only its first line is compared: the messages
    // separate their lines with a carriage return.
    return mensagens.isEmpty() ? QString() : mensagens.back().section(u'\r', 0, 0);
}

// The box is set before the run, and the filter the run built is read from the module afterwards.
// The same box gives opposite filters: ticked, 2021 and 2022 take entities 1 and 2, which 2023
// takes when it is unticked.
QString filtroDaCaixa(int ano, bool marcada)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    g.tela.defineMarcado(ControleTela::ChConsolidado, marcada);
    g.gera(3);
    return g.dm->Filtro_Empresa.trimmed();
}

// The first line of the first message of a March run whose management unit
// no entity carries, with the box ticked.
QString unidadeSemEntidades(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    g.gera(3);
    EscolheMes(*g.dm, g.tela, g.instalacao, 3);
    // Set after EscolheMes and right before the second run, so that the choice of the month cannot
    // replace it. Only the messages of this second run are looked at.
    g.dm->CODUNIDADE = QStringLiteral("99999");
    const QStringList mensagens = Gera(*g.dm, g.tela);
    return mensagens.isEmpty() ? QString() : mensagens.front().section(u'\r', 0, 0);
}

// Where March's files go when the folder is typed without its trailing
// separator: into the unit's month folder inside it (the year as AAAA).
QString pastaSemSeparador(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    g.tela.respostaPadrao = Botao::Nao;
    g.gera(3);
    EscolheMes(*g.dm, g.tela, g.instalacao, 3);
    g.dm->CaminhoTXT = g.instalacao.pastaSaida() + QStringLiteral("semBarra");
    Gera(*g.dm, g.tela);
    // The run leaves in CaminhoTXT the folder it wrote to, so the path is read back only after
    // Gera and made relative to the output folder.
    QString pasta = QDir(g.instalacao.pastaSaida()).relativeFilePath(g.dm->CaminhoTXT);
    // The year is masked so that the three years can share one expected text: 12345032021 and
    // 12345032023 both become 1234503AAAA.
    return pasta.replace(QString::number(ano), QStringLiteral("AAAA")) +
           (QFile::exists(
                QDir(g.dm->CaminhoTXT).filePath(QStringLiteral("CadastrosAuxiliares.xml")))
                ? QStringLiteral(": CadastrosAuxiliares.xml")
                : QStringLiteral(": sem arquivos"));
}

QString cancelaNaTerceiraSecao(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    // The cancel comes from inside the run, when it lets the screen process events and three
    // status rows are showing. The test on Parar keeps later events from cancelling again.
    g.tela.aoProcessarEventos = [&] {
        if (g.tela.status().size() == 3 && !g.dm->Parar)
            g.dm->_Parar();
    };
    const QStringList mensagens = g.gera(3);
    // The messages and the count of files are compared together. A year that says nothing gives "
    // arquivos: 0", with its leading blank, and a month folder that does not exist also counts as
    // 0.
    return mensagens.join(u'|') + QStringLiteral(" arquivos: ") +
           QString::number(QDir(g.instalacao.pastaDoMes(3)).entryList(QDir::Files).size());
}

QString receitaForaDaLista(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    // Every revenue gets a code the list lacks, so the same error can come up many times; only the
    // first text is kept below.
    g.instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '99999999'"));
    g.tela.respostaPadrao = Botao::Nao;
    g.gera(3);
    return erroDoTipo(g, QStringLiteral("RELACIONAMENTO RECEITA"), false).section(u'|', 0, 0);
}

// Lists the kinds of current account items in entry 502, with their prefixes. 2021 and 2022 send a
// cc:DomicilioBancario after the generic item, and 2023 the generic item alone.
QString itensDoDeposito(int ano)
{
    const pugi::xml_document doc = documento(marcoDosTipos(ano), 3, kLancamentos);
    QStringList tipos;
    for (const pugi::xpath_node& no :
         lancamento(doc, 502).select_nodes(".//*[local-name()='ContaCorrente']/*"))
        tipos << QString::fromUtf8(no.node().name());
    return tipos.join(u',');
}

QString tiposDosRestos(int ano)
{
    GeracaoCompleta g({QStringLiteral("empenhos_rp.sql"), QStringLiteral("restos_pessoal.sql")},
                      LeituraItens::Lote, ano);
    g.tela.respostaPadrao = Botao::Nao;
    g.gera(1);
    const pugi::xml_document doc = documento(g, 1, QStringLiteral("EmpenhoseRP.xml"));
    QStringList restos;
    for (const pugi::xpath_node& no : doc.select_nodes("/*/*[local-name()='RestosApagar']")) {
        // Reads a child of the resto by its local name; a child that is not there gives an empty
        // text.
        const auto valor = [&](const char* nome) {
            return QString::fromUtf8(
                no.node()
                    .select_node(("*[local-name()='" + std::string(nome) + "']").c_str())
                    .node()
                    .child_value());
        };
        const QString numero = valor("numeroRp");
        // Comparing as text works because the numbers are padded to seven digits. It leaves out
        // 0000201 and 0000202, the restos that empenhos_rp.sql brings. A resto missing from the
        // file is missing from the list too: 2023 gives "211:2,212:3", with no entry for 213.
        if (numero >= u"0000211")
            restos << numero.right(3) + u':' + valor("tipoRestPagar");
    }
    return restos.join(u',');
}

// March's restos a pagar carried into the exercise: their numbers, and
// the status row of the section.
QString restosDeMarco(int ano)
{
    const GeracaoCompleta& g = marcoDosEmpenhos(ano);
    const pugi::xml_document doc = documento(g, 3, QStringLiteral("EmpenhoseRP.xml"));
    QString estado;
    for (const ItemStatus& linha : g.tela.status())
        if (linha.elemento == u"RestosApagar")
            estado = QString::number(linha.imagem);
    // The status image is added to tell how the section ended when no number is sent: 2022 and
    // 2023 give " status 3", where the part before the blank is empty.
    return texto(doc, "/*/*[local-name()='RestosApagar']/*[local-name()='numeroRp']") +
           QStringLiteral(" status ") + estado;
}

// January run on the base data changed by one statement.
void janeiroApos(GeracaoCompleta& g, const QString& comando)
{
    // The statement has to come before gera, which reads the database. The caller keeps the object
    // and reads its files or error rows afterwards.
    g.instalacao.executa(comando);
    g.tela.respostaPadrao = Botao::Nao;
    g.gera(1);
}

// The key of the error row of a program registered without a name.
QString programaSemNome(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    janeiroApos(g, QStringLiteral("UPDATE TABPROGRAMA SET NOME = '' WHERE PROGRAMA = '0001'"));
    QStringList chaves;
    for (const LinhaErro& e : g.erros())
        if (e.erro == u"DENOMINACAO DO PROGRAMA INVALIDO")
            chaves << QString::number(e.seq) + u' ' + e.tipo + QStringLiteral(" [") + e.id + u']';
    return chaves.join(u'|');
}

QString itensGenericos(int ano)
{
    const pugi::xml_document doc = documento(marcoDosTipos(ano), 3, kLancamentos);
    QStringList contas;
    for (const pugi::xpath_node& no : lancamento(doc, 100).select_nodes(
             ".//*[local-name()='ContaGenerica']/*[local-name()='codigoContContabil']"))
        contas << QString::fromUtf8(no.node().child_value());
    return contas.join(u'|');
}

// The funding source of the payment item of entry 112, whose group (999)
// neither the state's rules nor the court's source list take.
QString fonteDoPagamento(int ano)
{
    const pugi::xml_document doc = documento(marcoDosTipos(ano), 3, kLancamentos);
    // The group is the second to fourth digits of the value: 10011001 carries 001 and 15001001
    // carries 500. The last step takes whatever element fonteRecurso holds, whatever its name.
    return QString::fromUtf8(lancamento(doc, 112)
                                 .select_node(".//*[local-name()='PagamentoEmpenho']"
                                              "/*[local-name()='fonteRecurso']/*")
                                 .node()
                                 .child_value());
}

// The funding sources of March's commitments, one of them on the group
// "50 " that the court's list lacks, with their error rows.
QString fonteDosEmpenhos(int ano)
{
    const GeracaoCompleta& g = marcoDosEmpenhos(ano);
    const pugi::xml_document doc = documento(g, 3, QStringLiteral("EmpenhoseRP.xml"));
    QStringList fontes;
    for (const pugi::xpath_node& no :
         doc.select_nodes("/*/*[local-name()='Empenho']/*[local-name()='fonteRecurso']/*"))
        if (!fontes.contains(QString::fromUtf8(no.node().child_value())))
            fontes << QString::fromUtf8(no.node().child_value());
    // Repeated sources were dropped above and the rest are sorted, so the order and number of the
    // commitments do not affect the result.
    fontes.sort();
    QStringList erros;
    for (const LinhaErro& e : g.erros())
        if (e.erro.startsWith(u"FONTE DE RECURSO"))
            erros << e.erro.section(u'[', 1, 1).section(u']', 0, 0).trimmed();
    return fontes.join(u',') + QStringLiteral(" erros: ") + erros.join(u',');
}

// January's trial balance when the chart marks its title account, and not
// its analytic one, for bookkeeping.
QString contasDoBalancete(int ano)
{
    GeracaoCompleta g({}, LeituraItens::Lote, ano);
    // Swaps the marks: analytic accounts (TIPO 'A') get 'N' and the others 'S'. The two ways of
    // choosing accounts then give different lists, 100000000 by the mark and 111110100 by the
    // type.
    janeiroApos(g,
                QStringLiteral("UPDATE CONPLA_TCE SET ESCRITURACAO = IIF(TIPO = 'A', 'N', 'S')"));
    // Keeps a balance that was not written apart from one written without accounts, which would
    // give an empty text.
    if (!QFile::exists(g.arquivo(1, QStringLiteral("BalancetesContabeis.xml"))))
        return QStringLiteral("sem arquivo");
    const pugi::xml_document doc = documento(g, 1, QStringLiteral("BalancetesContabeis.xml"));
    QStringList contas;
    for (const pugi::xpath_node& no : doc.select_nodes("//*[local-name()='codigoContContabil']"))
        contas << QString::fromUtf8(no.node().child_value());
    return contas.join(u',');
}

TEST(DiferencasDosAnos, CadaAnoComOSeuResultado)
{
    const Diferenca diferencas[] = {
        {"element names: 2021 and 2022 as named, 2023 with the parent's prefix", nomesDoArquivo,
         "PrestacaoContas>codigoUnidGestora|LancamentoContabilItem>tipoNatuLancamento",
         "PrestacaoContas>codigoUnidGestora|LancamentoContabilItem>tipoNatuLancamento",
         "aux:PrestacaoContas>aux:codigoUnidGestora|"
         "lan:LancamentoContabilItem>lan:tipoNatuLancamento"},
        {"the court's code lists: 2021 and 2022 read those of 2019", listaDeSubElementos,
         "Para essa versão do Sagres é necessário um arquivo de parâmetros que não foi encontrado!",
         "Para essa versão do Sagres é necessário um arquivo de parâmetros que não foi encontrado!",
         "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"},
        {"the ticked consolidated box", [](int ano) { return filtroDaCaixa(ano, true); },
         "AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL)",
         "AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL)",
         "AND (TABEMPRESA.EMPRESA IN (0,1))"},
        {"the unticked consolidated box", [](int ano) { return filtroDaCaixa(ano, false); },
         "AND (TABEMPRESA.EMPRESA IN (0,1))", "AND (TABEMPRESA.EMPRESA IN (0,1))",
         "AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL)"},
        {"the ticked box with a management unit no entity carries", unidadeSemEntidades,
         "Nenhuma Entidade foi Relacionada com a Unidade Gestora 99999!",
         "Nenhuma Entidade foi Relacionada com a Unidade Gestora 99999!",
         "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"},
        {"a cancel while writing: the message, and the files of the earlier writers only",
         cancelaNaTerceiraSecao, "Operação Cancelada pelo Usuário! arquivos: 0",
         "Operação Cancelada pelo Usuário! arquivos: 0", " arquivos: 0"},
        {"a revenue missing from the court's list", receitaForaDaLista,
         "RECEITA NÃO ENCONTRA OU INEXISTENTE", "RECEITA NÃO ENCONTRA OU INEXISTENTE",
         "RECEITA NÃO ENCONTRADA OU INEXISTENTE"},
        {"an asset account without its surplus indicator",
         [](int ano) {
             return erroDoTipo(marcoDosTipos(ano), QStringLiteral("DISPONIBILIDADE FINANCEIRA"),
                               false);
         },
         "INFICADOR DE SUPERAVITE FINANCEIRO INEXISTENTE, Nº SAGRES = 122",
         "INFICADOR DE SUPERAVITE FINANCEIRO INEXISTENTE, Nº SAGRES = 122",
         "INDICADOR DE SUPERAVIT FINANCEIRO INEXISTENTE, Nº SAGRES = 122"},
        {"a transfer without granting unit: the number of its rows",
         [](int ano) {
             // The row number is asked for here because it is the whole difference: 19 in 2022, 18
             // in the other two years, with the same text.
             return erroDoTipo(marcoDosTipos(ano), QStringLiteral("ORGÃO CONCESSOR"), true);
         },
         "18 UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA",
         "19 UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA",
         "18 UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA"},
        {"a bank posting of another database number than its account's", itensDoDeposito,
         "cc:ContaGenerica,cc:DomicilioBancario", "cc:ContaGenerica,cc:DomicilioBancario",
         "cc:ContaGenerica"},
        {"the personnel pattern of the restos not processed (01.06, 03.01, 91): 2021 and 2023 "
         "that of 2023, the rest of element 91 of type 2 in 2021 and 2022, of none in 2023",
         tiposDosRestos, "211:2,212:3,213:2", "211:3,212:2,213:2", "211:2,212:3"},
        {"the restos a pagar of earlier exercises in March: 2021 sends them every month",
         restosDeMarco, "0000201|0000202 status 1", " status 3", " status 3"},
        {"the error row of a program without a name: 2021 and 2022 keyed by its code",
         programaSemNome, "3 PROGRAMAS [0001]", "3 PROGRAMAS [0001]", "3 PROGRAMAS []"},
        {"an entry item's funding group refused: 2021 sends 001, the others 500", fonteDoPagamento,
         "10011001", "15001001", "15001001"},
        {"commitments' funding groups: 2021 by the court's list, sending 001 for one it lacks",
         fonteDosEmpenhos, "10011001,15001001 erros: 50", "10501001,15001001 erros: 50",
         "10501001,15001001 erros: 50"},
        {"the trial balance's accounts: 2021 those marked for bookkeeping, the others the "
         "analytic ones",
         contasDoBalancete, "100000000", "111110100", "111110100"},
        {"alike: a folder without its trailing separator keeps the month's folder inside it",
         pastaSemSeparador, "semBarra/1234503AAAA: CadastrosAuxiliares.xml",
         "semBarra/1234503AAAA: CadastrosAuxiliares.xml",
         "semBarra/1234503AAAA: CadastrosAuxiliares.xml"},
        {"alike: postings on an account without ESPECIFIC are generic items", itensGenericos,
         "111110100|218910000", "111110100|218910000", "111110100|218910000"},
    };
    // Eighteen rows by three years make 54 comparisons. EXPECT_EQ lets the rest go on after a
    // failure, and the message names the case and the year that differed.
    for (const Diferenca& d : diferencas)
        for (const auto& [ano, esperado] :
             {std::pair{2021, d.em2021}, std::pair{2022, d.em2022}, std::pair{2023, d.em2023}})
            EXPECT_EQ(d.obtem(ano).toStdString(), std::string(esperado))
                << d.caso << " (" << ano << ")";
}

} // namespace
} // namespace velta::test
