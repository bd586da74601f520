/*
 * Tests how stored report layouts are picked, loaded, stamped, handed to the layout manager and
 * imported from files, with a real test database behind them. The fixture builds an example report
 * with an owner, inserts layout rows through SQL and then loads. Test layouts differ from the
 * built-in one only in their title, so reading the title back tells which layout won. The user's
 * choice and the message boxes are replaced by recorders that the tests inspect. The import tests
 * add layout files on disk and check both the table and the files afterwards.
 */
#include "data/dm_relatorios.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "instalacao.h"
#include "platform/report/report.h"
#include "relatorio_exemplo.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/imprime_qstring.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace velta::test {
namespace {

// Converts for gtest, which can then show the text in a failure message.
std::string s(const QString& t)
{
    return t.toStdString();
}

// The rows hold these names in upper case while the tests load with "frmRazao" and a report named
// "ppRelatorio", so each successful load also shows that the names are matched in upper case.
const QString kForm = QStringLiteral("FRMRAZAO");
const QString kComponente = QStringLiteral("PPRELATORIO");

// The chooser, answering as the test says and remembering what it saw.
struct EscolhaGravada : IEscolhaLayout
{
    // The chooser is registered globally by address, so it has to unregister in the destructor or
    // later loads would call a dead object.
    EscolhaGravada() { DefineEscolhaLayout(this); }
    ~EscolhaGravada() override { DefineEscolhaLayout(nullptr); }
    int escolhe(const std::vector<LinhaLayout>& linhas) override
    {
        ++chamadas;
        vistas = linhas;
        return resposta;
    }
    // Index into the rows offered: 0 takes the first one. A test may set -1 to pick none of them.
    int resposta = 0;
    int chamadas = 0;
    // A copy of the rows, so that they can be examined after the call has returned.
    std::vector<LinhaLayout> vistas;
};

// Finds the first element of that name, or null. The pointer leads into the band's own list, so it
// must not be kept across a load, which may rebuild or extend that list.
const report::Element* elemento(const report::Band& banda, const QString& nome)
{
    for (const report::Element& e : banda.elements)
        if (e.name == nome)
            return &e;
    return nullptr;
}

// Counts instead of stopping at the first match, because a stamp added twice would go unnoticed by
// elemento().
int quantos(const report::Band& banda, const QString& nome)
{
    int n = 0;
    for (const report::Element& e : banda.elements)
        n += e.name == nome ? 1 : 0;
    return n;
}

// A layout without the title label gives an empty text, so the comparison in the test fails
// instead of reading through null.
QString tituloDe(const TRelatorio& r)
{
    const report::Element* e = elemento(r.relatorio().pageHeader(), QStringLiteral("lblTitulo"));
    return e ? e->text : QString();
}

class Layouts : public ComDm
{
protected:
    // The base set-up must run first: it provides the module and the installation used by the
    // lines after it.
    void SetUp() override
    {
        ComDm::SetUp();
        // This number comes back as the last part of the program stamp, "15400)", in the footer
        // test.
        instalacao.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15400"));
        MontaRelatorioExemplo(relatorio, CabecalhoRelatorio{}, FonteAssinatura(dm->CdsAssinatura));
        dmRelatorios = std::make_unique<TdmRelatorios>(*dm);
    }

    // The built-in layout with another title.
    QByteArray layoutComTitulo(const QString& titulo)
    {
        // Works on a copy parsed from the original XML, so the report under test keeps its own
        // layout. If there is no lblTitulo, the copy comes back with its title unchanged.
        std::unique_ptr<report::Report> r = report::Report::fromXml(relatorio.layoutOriginal());
        for (report::Element& e : r->pageHeader().elements)
            if (e.name == QLatin1String("lblTitulo"))
                e.text = titulo;
        return r->toXml();
    }

    // The defaults describe a row that fits the fixture's report, so a test passes only what
    // should differ. With padrao "S" the row is a candidate for loading, with "N" it is not.
    void guarda(const QString& nome, const QByteArray& layout, const QString& padrao,
                const QString& form = kForm, const QString& componente = kComponente,
                const QDateTime& quando = QDateTime(QDate(2023, 5, 4), QTime(13, 45)))
    {
        // The values are bound in the order NOME, MODIFICADO, LAYOUT, FORMULARIO, PADRAO,
        // COMPONENTE. TIPO is a fixed 1 between the first two, so a new column must keep both
        // lists in step.
        instalacao.executa(
            QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, PASTA, CODIGO, NOME, "
                           "TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE) VALUES (0, "
                           "0, 0, ?, 1, ?, ?, ?, ?, ?)"),
            {nome, quando, layout, form, padrao, componente});
    }

    // The load receives the owner besides the report, because the footer stamp also reaches the
    // owner's other reports.
    void carrega()
    {
        dmRelatorios->CarregarLayoutPadrao(dono, QStringLiteral("frmRazao"), relatorio);
    }

    // Declared before the report, which takes its address on construction. Members are destroyed
    // in reverse order, so the report goes while its owner still exists.
    DonoRelatorios dono;
    TRelatorio relatorio{QStringLiteral("ppRelatorio"), &dono};
    std::unique_ptr<TdmRelatorios> dmRelatorios;
    EscolhaGravada escolha;
};

// Each of the three rows misses just one condition: the default mark, the form or the report name.
// Accepting any of them would change the title, and accepting several would call the chooser.
TEST_F(Layouts, SemLinhaPadraoImprimeOLayoutOriginal)
{
    guarda(QStringLiteral("NAO PADRAO"), layoutComTitulo(QStringLiteral("NÃO É PADRÃO")),
           QStringLiteral("N"));
    guarda(QStringLiteral("OUTRO FORM"), layoutComTitulo(QStringLiteral("OUTRO FORM")),
           QStringLiteral("S"), QStringLiteral("FRMOUTRO"));
    guarda(QStringLiteral("OUTRO RELATORIO"), layoutComTitulo(QStringLiteral("OUTRO RELATÓRIO")),
           QStringLiteral("S"), kForm, QStringLiteral("PPOUTRO"));
    carrega();
    EXPECT_EQ(tituloDe(relatorio), kTituloExemplo);
    EXPECT_EQ(escolha.chamadas, 0);
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
}

TEST_F(Layouts, UmaLinhaPadraoCarregaSemPerguntar)
{
    guarda(QStringLiteral("MEU LAYOUT"), layoutComTitulo(QStringLiteral("RAZÃO DO USUÁRIO")),
           QStringLiteral("S"));
    carrega();
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("RAZÃO DO USUÁRIO"));
    EXPECT_EQ(escolha.chamadas, 0);

    // Once the row is no longer default, the built-in layout comes back.
    instalacao.executa(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N'"));
    // Set to something beforehand, so that the check for an empty name below proves that the load
    // clears it.
    relatorio.TemplateFileName = QStringLiteral("algum.rtm");
    carrega();
    EXPECT_EQ(tituloDe(relatorio), kTituloExemplo);
    EXPECT_TRUE(relatorio.TemplateFileName.isEmpty());
}

// The rows go in as ZETA, ALFA and are offered as ALFA, ZETA, so the index refers to the sorted
// list and not to the order of insertion: answer 1 loads ZETA, answer 0 loads ALFA.
TEST_F(Layouts, DuasLinhasPadraoOUsuarioEscolhePeloNome)
{
    guarda(QStringLiteral("ZETA"), layoutComTitulo(QStringLiteral("TITULO ZETA")),
           QStringLiteral("S"));
    guarda(QStringLiteral("ALFA"), layoutComTitulo(QStringLiteral("TITULO ALFA")),
           QStringLiteral("S"), kForm, kComponente, QDateTime(QDate(2023, 1, 2), QTime(8, 5)));
    escolha.resposta = 1;
    carrega();
    ASSERT_EQ(escolha.chamadas, 1);
    ASSERT_EQ(escolha.vistas.size(), 2u);
    EXPECT_EQ(escolha.vistas[0].nome, QStringLiteral("ALFA"));
    EXPECT_EQ(escolha.vistas[1].nome, QStringLiteral("ZETA"));
    EXPECT_EQ(escolha.vistas[0].modificado, QDateTime(QDate(2023, 1, 2), QTime(8, 5)));
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("TITULO ZETA"));

    // The second load asks again, so the earlier answer is not remembered.
    escolha.resposta = 0;
    carrega();
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("TITULO ALFA"));
}

// With equal names the chosen row can be told apart only by something other than its name. A
// lookup by name would give the same title in both turns.
TEST_F(Layouts, DuasLinhasPadraoDeMesmoNomeCarregaALinhaEscolhida)
{
    const QDateTime cedo(QDate(2023, 1, 2), QTime(8, 5));
    const QDateTime tarde(QDate(2023, 6, 7), QTime(17, 30));
    guarda(QStringLiteral("COPIA"), layoutComTitulo(QStringLiteral("TITULO CEDO")),
           QStringLiteral("S"), kForm, kComponente, cedo);
    guarda(QStringLiteral("COPIA"), layoutComTitulo(QStringLiteral("TITULO TARDE")),
           QStringLiteral("S"), kForm, kComponente, tarde);
    for (const QDateTime& quando : {cedo, tarde}) {
        // The first load only collects the list, since the order of two equal names is not
        // assumed. The -1 also serves as "not found" for the assertion after the search.
        escolha.resposta = -1;
        carrega();
        ASSERT_EQ(escolha.vistas.size(), 2u);
        for (std::size_t i = 0; i < escolha.vistas.size(); ++i)
            if (escolha.vistas[i].modificado == quando)
                escolha.resposta = int(i);
        ASSERT_GE(escolha.resposta, 0);
        // The index found above is used for a second load, so this relies on both loads offering
        // the rows in the same order.
        carrega();
        EXPECT_EQ(tituloDe(relatorio),
                  quando == cedo ? QStringLiteral("TITULO CEDO") : QStringLiteral("TITULO TARDE"));
    }
}

// Goes as far as the text of the printed PDF, to show that the stored layout reaches the output
// and not just the report in memory.
TEST_F(Layouts, LayoutGuardadoMudaOPdf)
{
    guarda(QStringLiteral("MEU LAYOUT"), layoutComTitulo(QStringLiteral("BALANCETE DO USUÁRIO")),
           QStringLiteral("S"));
    carrega();
    // The folder is deleted with this object, so the PDF has to be read before the test ends.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("r.pdf"));
    ImprimeRelatorioPadrao(relatorio, arquivo);
    const QString texto = pdf::text(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("BALANCETE DO USUÁRIO"))) << s(texto);
    EXPECT_FALSE(texto.contains(kTituloExemplo));
    // The code of the report still serves the stored layout: every row.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.1.28")));
}

// Layouts that cannot be read here print the built-in layout and say why.
TEST_F(Layouts, LayoutIlegivelEhRecusadoComMensagem)
{
    // The trecho is the part of the message that tells the reason for the refusal.
    struct Caso
    {
        QByteArray layout;
        QString trecho;
    };
    // The first layout is in a foreign format and must give the fixed message for it. The second
    // is XML whose height is not a number, and the message must name that attribute.
    const Caso casos[] = {
        {QByteArray("TPF0\x0bTppReport\x08ppReport1\x00\x01", 24),
         report::Report::foreignLayoutMessage()},
        {QByteArray("<report version=\"1\"><pageHeader height=\"x\"/></report>"),
         QStringLiteral("height")},
    };
    for (const Caso& caso : casos) {
        // Rows and messages are cleared for each case. A default row left from the first case
        // would make two candidates and bring in the chooser, and an old message would break the
        // count of one.
        instalacao.executa(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        guarda(QStringLiteral("ANTIGO"), caso.layout, QStringLiteral("S"));
        teste.mensagens.limpa();
        carrega();
        EXPECT_EQ(tituloDe(relatorio), kTituloExemplo);
        ASSERT_EQ(teste.mensagens.registros().size(), 1);
        EXPECT_TRUE(teste.mensagens.registros()[0].texto.contains(caso.trecho))
            << s(teste.mensagens.registros()[0].texto);
        // The message also names the stored row, so the user can tell which layout was refused.
        EXPECT_TRUE(teste.mensagens.registros()[0].texto.contains(QStringLiteral("ANTIGO")));
    }
}

// Covers three footers: the example's own, one of height 6 in another report of the same owner,
// and none at all. The first load runs before the client asks for the stamp and must leave them as
// they were.
TEST_F(Layouts, CarimboDoRodapeUmaVezSoQuandoOClientePede)
{
    TRelatorio outro(QStringLiteral("ppOutro"), &dono);
    outro.relatorio().pageFooter(6).label(QStringLiteral("rodapé"), {0, 0, 20, 4});
    TRelatorio semRodape(QStringLiteral("ppSemRodape"), &dono);
    semRodape.relatorio().detail(5).label(QStringLiteral("x"), {0, 0, 5, 4});

    carrega();
    EXPECT_EQ(
        quantos(relatorio.relatorio().pageFooter(), QStringLiteral("ZanderilCarimboPrograma")), 0);
    EXPECT_EQ(outro.relatorio().pageFooter().height, 6);

    instalacao.executa(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'S'"));
    // The client record was already read by the module. Closing the dataset makes the next load
    // read the row again and see the new 'S'.
    dm->qrCliente.close();
    // Two loads in a row: the second must add neither elements nor height. In ppOutro the footer
    // goes from 6 to 10 once, not to 14.
    carrega();
    carrega();
    // Only the example report was passed to the load, yet ppOutro is stamped too, because the
    // stamp goes over the owner's reports.
    for (TRelatorio* r : {&relatorio, &outro}) {
        const report::Band& rodape = r->relatorio().pageFooter();
        EXPECT_EQ(rodape.height, 10) << s(r->Name());
        for (const char* nome :
             {"ZanderilCarimboPrograma", "ZanderilCarimboDataHora", "ZanderilCarimboUsuario"})
            EXPECT_EQ(quantos(rodape, QString::fromLatin1(nome)), 1) << nome;
        const report::Element* programa =
            elemento(rodape, QStringLiteral("ZanderilCarimboPrograma"));
        ASSERT_TRUE(programa);
        // The last part is the script number written in SetUp, and the part between the two dashes
        // is empty here.
        EXPECT_EQ(programa->text,
                  QStringLiteral("Zanderil S/C Rivu. Software - (test_data -  - 15400)"));
        EXPECT_EQ(programa->font.family, QStringLiteral("Roman 20cpi"));
        EXPECT_EQ(programa->font.size, 8);
        // For ppOutro this is one unit below the old band height of 6, so the stamp does not cover
        // what was there.
        EXPECT_EQ(programa->rect.top(), 7);
        EXPECT_EQ(programa->rect.left(), 20);
        const report::Element* usuario = elemento(rodape, QStringLiteral("ZanderilCarimboUsuario"));
        EXPECT_EQ(usuario->text, QStringLiteral("Usuário: "));
        EXPECT_EQ(usuario->rect.left(), 140);
        EXPECT_EQ(usuario->rect.top(), 10);
    }
    // A report without a footer is skipped: the stamp does not create the band.
    EXPECT_FALSE(semRodape.relatorio().pageFooter().isDefined());

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("r.pdf"));
    ImprimeRelatorioPadrao(relatorio, arquivo);
    const QString texto = pdf::text(arquivo);
    // The stamp is once in the band but twice in the text, as the footer is printed on each of the
    // two pages.
    EXPECT_EQ(texto.count(QStringLiteral("Zanderil S/C Rivu. Software")), 2) << s(texto);
    EXPECT_TRUE(texto.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

// A report without an owner is stamped because it is passed to the load, but it must stay out of
// the owner's list. It dies at the end of each turn, so the second load would otherwise walk over
// a dangling pointer.
TEST_F(Layouts, RelatorioSemDonoEhCarimbadoSemFicarNaListaDoDono)
{
    instalacao.executa(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'S'"));
    dm->qrCliente.close();
    for (int vez = 0; vez < 2; ++vez) {
        auto avulso = std::make_unique<TRelatorio>(QStringLiteral("ppAvulso"));
        avulso->relatorio().pageFooter(6).label(QStringLiteral("rodapé"), {0, 0, 20, 4});
        dmRelatorios->CarregarLayoutPadrao(dono, QStringLiteral("frmRazao"), *avulso);
        EXPECT_EQ(
            quantos(avulso->relatorio().pageFooter(), QStringLiteral("ZanderilCarimboPrograma")),
            1);
        // The report goes away before the owner's next print.
        const std::vector<TRelatorio*>& lista = dono.relatorios();
        EXPECT_EQ(std::count(lista.begin(), lista.end(), avulso.get()), 0);
    }
    // This report was never passed to the load here; it got its stamp, and just one after two
    // loads, through the owner's list.
    EXPECT_EQ(
        quantos(relatorio.relatorio().pageFooter(), QStringLiteral("ZanderilCarimboPrograma")), 1);
}

TEST_F(Layouts, GerenciadorRecebeOLayoutOriginal)
{
    // With no opening function registered the call throws. This holds only as long as no earlier
    // test leaves one behind.
    EXPECT_THROW(
        dmRelatorios->AbrirGerenciadorLayout(QStringLiteral("frmRazao"), QString(), relatorio),
        std::logic_error);
    QString formulario;
    QString tituloOriginal;
    // The function captures locals of this test by reference, so it has to be removed again before
    // the test returns.
    DefineAberturaGerenciador(
        [&](TdmRelatorios&, const QString& f, const QString&, TRelatorio&, TRelatorio& original) {
            formulario = f;
            tituloOriginal = tituloDe(original);
        });
    guarda(QStringLiteral("MEU"), layoutComTitulo(QStringLiteral("DO USUÁRIO")),
           QStringLiteral("S"));
    // The user's layout is loaded first, so the built-in title seen by the manager proves that the
    // original is not just the report's current state.
    carrega();
    relatorio.TemplateFileName = QStringLiteral("algum.rtm");
    dmRelatorios->AbrirGerenciadorLayout(QStringLiteral("frmRazao"), QString(), relatorio);
    EXPECT_EQ(formulario, QStringLiteral("FRMRAZAO"));
    EXPECT_EQ(tituloOriginal, kTituloExemplo);
    EXPECT_TRUE(relatorio.TemplateFileName.isEmpty());

    // A second report given as the original takes the layout the report
    // has on entry when a file name is given.
    TRelatorio original(QStringLiteral("ppRelatorio"));
    // The first opening left the user's layout in the report, which is why this title now arrives
    // as the original one.
    dmRelatorios->AbrirGerenciadorLayout(QStringLiteral("frmRazao"), QStringLiteral("razao"),
                                         relatorio, &original);
    EXPECT_EQ(tituloOriginal, QStringLiteral("DO USUÁRIO"));
    DefineAberturaGerenciador({});
}

// Adds files on disk to the layout rows: an import reads the named file, stores it as a row and
// renames the file.
class Importacao : public Layouts
{
protected:
    // The returned path has to end in a separator, since the tests append the file name directly.
    QString pastaLayouts() { return RetornaCaminho(QStringLiteral("RTM")); }
    // The file is closed when the function ends, so its content is on disk before an import reads
    // it. A failed open leaves only this helper; the test goes on.
    void escreve(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    void importa(const QString& nome)
    {
        dmRelatorios->ImportarArquivoLayout(QStringLiteral("frmRazao"), nome, relatorio);
    }
    // The condition is pasted into the SQL text as it stands; the default "1=1" counts the whole
    // table.
    int linhas(const QString& condicao = QStringLiteral("1=1"))
    {
        return instalacao
            .valor(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS WHERE ") + condicao)
            .toInt();
    }
};

// The old row stays but loses its default mark to the imported one: two rows, one 'S'. The row
// takes the file name with its extension as its name.
TEST_F(Importacao, ArquivoViraOUnicoPadraoEGanhaOPrefixo)
{
    guarda(QStringLiteral("ANTERIOR"), layoutComTitulo(QStringLiteral("ANTERIOR")),
           QStringLiteral("S"));
    const QString arquivo = pastaLayouts() + QStringLiteral("razao.rtm");
    escreve(arquivo, layoutComTitulo(QStringLiteral("IMPORTADO")));
    importa(QStringLiteral("razao.rtm"));
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(linhas(QStringLiteral("PADRAO = 'S'")), 1);
    EXPECT_EQ(instalacao
                  .valor(QStringLiteral("SELECT NOME FROM RB_RELATORIOS WHERE PADRAO = 'S' "
                                        "AND FORMULARIO = 'FRMRAZAO' AND COMPONENTE = "
                                        "'PPRELATORIO' AND PASTA = 0 AND TIPO = 1"))
                  .toString(),
              QStringLiteral("razao.rtm"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(pastaLayouts() + QStringLiteral("_IMPORTADO_razao.rtm")));
    carrega();
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("IMPORTADO"));

    // The file now carries the prefix, so a second import under the old name finds nothing and
    // adds no row.
    importa(QStringLiteral("razao.rtm"));
    EXPECT_EQ(linhas(), 2);
}

// Both files become rows, the one from the data folder last, and each import takes the default
// mark over. With a single 'S' left, the chooser is not needed.
TEST_F(Importacao, ArquivoNasDuasPastasOSegundoEhOPadrao)
{
    escreve(pastaLayouts() + QStringLiteral("razao.rtm"),
            layoutComTitulo(QStringLiteral("DA RTM")));
    escreve(instalacao.pastaDados() + QStringLiteral("razao.rtm"),
            layoutComTitulo(QStringLiteral("DOS DADOS")));
    importa(QStringLiteral("razao.rtm"));
    EXPECT_EQ(linhas(), 2);
    carrega();
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("DOS DADOS"));
    EXPECT_EQ(escolha.chamadas, 0);
}

// The renamed file would collide with an existing one, so the file keeps its name and no message
// is shown. The next import therefore finds it again and stores a second row.
TEST_F(Importacao, CopiaImportadaExistenteMantemONome)
{
    const QString arquivo = pastaLayouts() + QStringLiteral("razao.rtm");
    escreve(pastaLayouts() + QStringLiteral("_IMPORTADO_razao.rtm"), "velho");
    escreve(arquivo, layoutComTitulo(QStringLiteral("NOVO")));
    importa(QStringLiteral("razao.rtm"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
    importa(QStringLiteral("razao.rtm"));
    EXPECT_EQ(linhas(), 2);
}

// The file is refused before the table is touched: the earlier row keeps its default mark and the
// file keeps its name.
TEST_F(Importacao, ArquivoDoDesignerAntigoEhRecusado)
{
    guarda(QStringLiteral("ANTERIOR"), layoutComTitulo(QStringLiteral("ANTERIOR")),
           QStringLiteral("S"));
    const QString arquivo = pastaLayouts() + QStringLiteral("antigo.rtm");
    escreve(arquivo, QByteArray("TPF0\x0bTppReport", 15));
    importa(QStringLiteral("antigo.rtm"));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(linhas(QStringLiteral("PADRAO = 'S'")), 1);
    EXPECT_TRUE(QFile::exists(arquivo));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_TRUE(
        teste.mensagens.registros()[0].texto.contains(report::Report::foreignLayoutMessage()));
}

TEST_F(Importacao, LinhaRecusadaPeloBancoNaoTiraOPadraoAnterior)
{
    guarda(QStringLiteral("ANTERIOR"), layoutComTitulo(QStringLiteral("ANTERIOR")),
           QStringLiteral("S"));
    // The trigger refuses each insert from here on, so the earlier row had to be stored before it.
    instalacao.executa(QStringLiteral("CREATE EXCEPTION LAYOUT_RECUSADO 'layout recusado'"));
    instalacao.executa(QStringLiteral("CREATE TRIGGER RECUSA_LAYOUT FOR RB_RELATORIOS BEFORE "
                                      "INSERT AS BEGIN EXCEPTION LAYOUT_RECUSADO; END"));
    escreve(pastaLayouts() + QStringLiteral("razao.rtm"), layoutComTitulo(QStringLiteral("NOVO")));
    importa(QStringLiteral("razao.rtm"));
    // Taking the mark from the old default must not outlast the failed insert, or the form would
    // be left with no default layout at all.
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(linhas(QStringLiteral("PADRAO = 'S'")), 1);
    EXPECT_FALSE(teste.mensagens.registros().isEmpty());
    // The file is moved aside all the same.
    EXPECT_TRUE(QFile::exists(pastaLayouts() + QStringLiteral("_IMPORTADO_razao.rtm")));
    carrega();
    EXPECT_EQ(tituloDe(relatorio), QStringLiteral("ANTERIOR"));
}

} // namespace
} // namespace velta::test
