/*
 * Runs the layout manager against the test database with a scripted window in place of the real
 * one. A test writes rows into RB_RELATORIOS with guarda, has the manager reread and select one
 * with seleciona, runs a command, and then compares the stored row, what the window was shown and
 * the messages recorded. Each layout written by guarda carries a title made from its name, so the
 * title alone tells which layout is loaded or stored. Answers to questions and messages must be
 * queued before the command that asks for them.
 */
#include "data/gerenciador_layout.h"
#include "data/relatorio.h"
#include "instalacao.h"
#include "platform/report/report.h"
#include "relatorio_exemplo.h"
#include "shell/imprime_qstring.h"

#include <deque>
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// Returns the text of the first label of that name. A heading without the label gives a null
// string, which compares equal to an empty title, so a test should compare with a title that has
// text.
QString tituloDe(const report::Report& r)
{
    for (const report::Element& e : r.pageHeader().elements)
        if (e.name == QLatin1String("lblTitulo"))
            return e.text;
    return {};
}

// Changes the report in place, in every heading element of that name. If there is none, nothing
// changes and nothing is reported.
void mudaTitulo(report::Report& r, const QString& titulo)
{
    for (report::Element& e : r.pageHeader().elements)
        if (e.name == QLatin1String("lblTitulo"))
            e.text = titulo;
}

// The manager's window, scripted: the answers to its questions in order,
// what the editor does, the files chosen; and what it was shown.
struct TelaRoteirizada : ITelaGerenciadorLayout
{
    // An empty queue answers nullopt, the same as a cancelled question, so a test cancels by
    // queuing nothing. It also ends a command that repeats its question: with the answers "   "
    // and "NOVO LAYOUT", a third question would be cancelled.
    std::optional<QString> perguntaTexto(const QString& titulo, const QString& rotulo,
                                         const QString& inicial) override
    {
        // Recorded before the queue is looked at, so that a cancelled question is counted too.
        perguntas.push_back({titulo, rotulo, inicial});
        if (respostas.empty())
            return std::nullopt;
        // Copied out before pop_front, which destroys the front element and would leave a
        // reference to it dangling.
        std::optional<QString> r = respostas.front();
        respostas.pop_front();
        return r;
    }
    // Stands for the user's work in the editor: it changes the very report it is handed. With
    // novoTitulo empty the call is counted but the report stays as it was. Whether the change is
    // kept depends on the answer queued in teste.mensagens.
    void editaLayout(TRelatorio& relatorio) override
    {
        ++edicoes;
        if (!novoTitulo.isEmpty())
            mudaTitulo(relatorio.relatorio(), novoTitulo);
    }
    // Keeps what the manager offered, the filter and the file name, but answers with the path the
    // test chose. The proposed name therefore has no effect on where the file goes.
    QString arquivoParaSalvar(const QString& filtro, const QString& proposto) override
    {
        filtroVisto = filtro;
        propostoVisto = proposto;
        return arquivo;
    }
    // Answers with the same path as arquivoParaSalvar, so a test can save a layout and load it
    // back without setting the path again.
    QString arquivoParaAbrir(const QString& filtro) override
    {
        filtroVisto = filtro;
        return arquivo;
    }
    // Keeps the pointer itself, without owning it, because the tests compare it with the address
    // of the fixture's relatorio. A null is recorded as well and means that no report is in the
    // preview.
    void visualiza(TRelatorio* relatorio) override
    {
        visto = relatorio;
        ++visualizacoes;
    }
    // Nothing to repaint: the tests read the rows and the selection from the manager itself.
    void atualizaTela() override {}

    // Filled by position in perguntaTexto. The three members share one type, so a change of their
    // order would still compile and silently swap the recorded texts.
    struct Pergunta
    {
        QString titulo, rotulo, inicial;
    };
    std::vector<Pergunta> perguntas;
    // An element may itself be nullopt, which cancels one question and still leaves answers for
    // later ones.
    std::deque<std::optional<QString>> respostas;
    QString novoTitulo;
    int edicoes = 0;
    QString arquivo, filtroVisto, propostoVisto;
    TRelatorio* visto = nullptr;
    int visualizacoes = 0;
};

// Gives each test a manager over two reports built alike. Selecting a layout loads it into
// relatorio, while a new layout is expected to start from the original design and not from what
// was last loaded.
class Gerenciador : public ComDm
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use dm, which the base class provides.
        ComDm::SetUp();
        MontaRelatorioExemplo(relatorio, CabecalhoRelatorio{}, FonteAssinatura(dm->CdsAssinatura));
        MontaRelatorioExemplo(original, CabecalhoRelatorio{}, FonteAssinatura(dm->CdsAssinatura));
        dmRelatorios = std::make_unique<TdmRelatorios>(*dm);
        // The manager is given the data module, the window and both reports, so it is built last,
        // when they are ready.
        gerenciador = std::make_unique<TGerenciadorLayout>(
            *dmRelatorios, tela, QStringLiteral("frmRazao"), relatorio, original);
    }

    // Works on a fresh report parsed from the original XML, so that preparing a row never disturbs
    // the relatorio that the manager is using.
    QByteArray layoutComTitulo(const QString& titulo)
    {
        std::unique_ptr<report::Report> r = report::Report::fromXml(relatorio.layoutOriginal());
        mudaTitulo(*r, titulo);
        return r->toXml();
    }
    // Writes a row straight into the table, without the manager. guarda("ZETA", "S") stores a
    // layout titled "TITULO ZETA" with a null CHAVE_ZANDERIL. With protegido that column holds 1,
    // which the manager treats as protected; another componente makes the row belong to a
    // different report. CODIGO is 7 in each row, which is what the test of Incluir counts on.
    void guarda(const QString& nome, const QString& padrao, bool protegido = false,
                const QString& componente = QStringLiteral("PPRELATORIO"))
    {
        instalacao.executa(
            QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, PASTA, CODIGO, NOME, "
                           "TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE, "
                           "CHAVE_ZANDERIL) VALUES (0, 0, 7, ?, 1, '2023-03-04 10:20:00', ?, "
                           "'FRMRAZAO', ?, ?, ?)"),
            {nome, layoutComTitulo(QStringLiteral("TITULO ") + nome), padrao, componente,
             protegido ? Value(1) : Value()});
    }
    // Gives the position in the manager's list, not in the table, so it holds only until the list
    // is next read. A name that isn't listed gives -1.
    int linha(const QString& nome)
    {
        for (std::size_t i = 0; i < gerenciador->linhas().size(); ++i)
            if (gerenciador->linhas()[i].nome == nome)
                return int(i);
        return -1;
    }
    // The refresh has to come before the lookup: rows are inserted behind the manager's back, and
    // the index must belong to the list as just read.
    void seleciona(const QString& nome)
    {
        gerenciador->Atualiza();
        gerenciador->Seleciona(linha(nome));
    }
    // The column is joined into the statement because SQL can't bind an identifier; the name is
    // bound. The tests also use it to see whether a row exists, reading a null NOME as no such
    // row.
    Value coluna(const QString& col, const QString& nome)
    {
        return instalacao.valor(QStringLiteral("SELECT ") + col +
                                    QStringLiteral(" FROM RB_RELATORIOS WHERE NOME = ?"),
                                {nome});
    }
    // Counts the whole table, so rows of other reports are included, unlike the manager's own
    // list.
    int linhas()
    {
        return instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS")).toInt();
    }
    // Parses the bytes in the database, not the report in memory, so it shows what was really
    // saved. The parsed report is a temporary that lives until tituloDe has returned its copy of
    // the text.
    QString tituloGuardado(const QString& nome)
    {
        return tituloDe(*report::Report::fromXml(coluna(QStringLiteral("LAYOUT"), nome).toBytes()));
    }
    // Needs at least one recorded message, since back() on an empty list is undefined.
    const MensagensGravadas::Registro& ultima() { return teste.mensagens.registros().back(); }

    // Members are destroyed in reverse order, so the manager goes first, before the data module,
    // the window and the reports it was given. Keep it declared last.
    TRelatorio relatorio{QStringLiteral("ppRelatorio")};
    TRelatorio original{QStringLiteral("ppRelatorio")};
    TelaRoteirizada tela;
    std::unique_ptr<TdmRelatorios> dmRelatorios;
    std::unique_ptr<TGerenciadorLayout> gerenciador;
};

// The rows go in as ZETA, then ALFA, so the expected order can't come from the order of insertion,
// and the row of PPOUTRO must be left out.
TEST_F(Gerenciador, ListaOsLayoutsDoRelatorioPorNome)
{
    guarda(QStringLiteral("ZETA"), QStringLiteral("S"));
    guarda(QStringLiteral("ALFA"), QStringLiteral("N"));
    guarda(QStringLiteral("DE OUTRO"), QStringLiteral("S"), false, QStringLiteral("PPOUTRO"));
    gerenciador->Atualiza();
    ASSERT_EQ(gerenciador->linhas().size(), 2u);
    EXPECT_EQ(gerenciador->linhas()[0].nome, QStringLiteral("ALFA"));
    EXPECT_EQ(gerenciador->linhas()[0].padrao, QStringLiteral("N"));
    EXPECT_EQ(gerenciador->linhas()[1].nome, QStringLiteral("ZETA"));
    EXPECT_EQ(gerenciador->linhas()[1].modificado, QDateTime(QDate(2023, 3, 4), QTime(10, 20)));
    // Reading the list selects nothing by itself; the preview waits for Seleciona.
    EXPECT_EQ(gerenciador->selecionada(), -1);

    gerenciador->Seleciona(1);
    EXPECT_EQ(tela.visto, &relatorio);
    EXPECT_EQ(tituloDe(relatorio.relatorio()), QStringLiteral("TITULO ZETA"));
}

// A new layout is stored under the name asked for, with the original design, and the manager stays
// in editing until Ok.
TEST_F(Gerenciador, IncluirGuardaOLayoutOriginalComNomePerguntado)
{
    guarda(QStringLiteral("EXISTENTE"), QStringLiteral("S"));
    gerenciador->Atualiza();
    // Loads another layout first. If Incluir stored the report as it stands, the new row would be
    // titled "TITULO EXISTENTE" and not kTituloExemplo.
    gerenciador->Seleciona(0);
    // The blank name costs one warning and a second question; the second answer is accepted. That
    // accounts for two questions and one message below.
    tela.respostas = {QStringLiteral("   "), QStringLiteral("NOVO LAYOUT")};
    gerenciador->Incluir();
    EXPECT_TRUE(gerenciador->editando());
    ASSERT_EQ(tela.perguntas.size(), 2u);
    EXPECT_EQ(tela.perguntas[0].titulo, QStringLiteral("Gerador de Relatórios"));
    EXPECT_EQ(tela.perguntas[0].rotulo, QStringLiteral("Nome do Relatório"));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(teste.mensagens.registros()[0].texto, QStringLiteral("Nome de Relatório Inválido"));
    EXPECT_EQ(teste.mensagens.registros()[0].titulo, QStringLiteral("Validação"));
    EXPECT_EQ(teste.mensagens.registros()[0].tipo, TipoMensagem::Aviso);

    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(tituloGuardado(QStringLiteral("NOVO LAYOUT")), kTituloExemplo);
    EXPECT_EQ(coluna(QStringLiteral("PADRAO"), QStringLiteral("NOVO LAYOUT")).toString(),
              QStringLiteral("N"));
    // One more than the 7 that guarda gave to the existing row.
    EXPECT_EQ(coluna(QStringLiteral("CODIGO"), QStringLiteral("NOVO LAYOUT")).toInt(), 8);
    EXPECT_EQ(coluna(QStringLiteral("TIPO"), QStringLiteral("NOVO LAYOUT")).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("PASTA"), QStringLiteral("NOVO LAYOUT")).toInt(), 0);
    EXPECT_EQ(coluna(QStringLiteral("FORMULARIO"), QStringLiteral("NOVO LAYOUT")).toString(),
              QStringLiteral("FRMRAZAO"));
    EXPECT_EQ(coluna(QStringLiteral("COMPONENTE"), QStringLiteral("NOVO LAYOUT")).toString(),
              QStringLiteral("PPRELATORIO"));
    // The stored time has to be recent, not exact. A day of tolerance, 86400 seconds, absorbs a
    // time zone difference between the stored value and UTC.
    EXPECT_LE(coluna(QStringLiteral("MODIFICADO"), QStringLiteral("NOVO LAYOUT"))
                  .toDateTime()
                  .secsTo(QDateTime::currentDateTimeUtc()),
              3600 * 24);
    // Fatal on purpose: a selection of -1 cast to size_t would become a huge index in the next
    // check.
    ASSERT_GE(gerenciador->selecionada(), 0);
    EXPECT_EQ(gerenciador->linhas()[std::size_t(gerenciador->selecionada())].nome,
              QStringLiteral("NOVO LAYOUT"));

    gerenciador->Ok();
    EXPECT_FALSE(gerenciador->editando());
    EXPECT_EQ(ultima().texto, QStringLiteral("Informações salvas com sucesso!"));
}

// No answer is queued, so the first question is cancelled: the table stays empty and the single
// message says so.
TEST_F(Gerenciador, IncluirCanceladoNaoGuardaNada)
{
    gerenciador->Atualiza();
    gerenciador->Incluir();
    EXPECT_EQ(linhas(), 0);
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(ultima().texto,
              QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"));
    EXPECT_EQ(ultima().tipo, TipoMensagem::Informacao);
}

// A protected layout refuses the commands that would change it.
TEST_F(Gerenciador, LayoutProtegidoRecusaAlterarExcluirERenomear)
{
    guarda(QStringLiteral("DA ZANDERIL"), QStringLiteral("S"), true);
    // Pairs each command with its own refusal, as the three texts differ. The pointers to members
    // let one loop run them all.
    const struct
    {
        void (TGerenciadorLayout::*comando)();
        const char* texto;
    } casos[] = {
        {&TGerenciadorLayout::Alterar,
         "Esse Relatório não Pode Sofrer Alteração\rSe Desejar Altera-lo Clique em \"Opções\" >> "
         "\"Copiar\" e Salve com outro nome!"},
        {&TGerenciadorLayout::Excluir,
         "Esse Relatório não Pode ser Excluído\rSe Desejar Altera-lo Clique em \"Opções\" >> "
         "\"Copiar\""},
        {&TGerenciadorLayout::Renomear,
         "Esse Relatório não Pode Sofre Alteração\rSe Desejar Altera-lo Clique em \"Opções\" >> "
         "\"Copiar\""},
    };
    for (const auto& caso : casos) {
        // Selected again for each command, so that no case depends on the selection the previous
        // one left behind.
        seleciona(QStringLiteral("DA ZANDERIL"));
        // Cleared so that the count of one below belongs to this command alone.
        teste.mensagens.limpa();
        // A name is ready in case the command should ask, so a rename that went ahead would really
        // change the row. The empty list of questions after the loop shows that the refusal comes
        // first.
        tela.respostas = {QStringLiteral("OUTRO NOME")};
        (gerenciador.get()->*caso.comando)();
        ASSERT_EQ(teste.mensagens.registros().size(), 1) << caso.texto;
        EXPECT_EQ(ultima().texto, QString::fromUtf8(caso.texto));
        EXPECT_EQ(ultima().tipo, TipoMensagem::Informacao);
        EXPECT_EQ(linhas(), 1);
        EXPECT_EQ(tituloGuardado(QStringLiteral("DA ZANDERIL")),
                  QStringLiteral("TITULO DA ZANDERIL"));
    }
    EXPECT_EQ(tela.edicoes, 0);
    EXPECT_TRUE(tela.perguntas.empty());
}

// The copy takes the layout byte for byte but neither the protection nor the default mark, which
// is why it can then be edited.
TEST_F(Gerenciador, CopiarUmProtegidoDaUmaLinhaLivre)
{
    guarda(QStringLiteral("DA ZANDERIL"), QStringLiteral("S"), true);
    seleciona(QStringLiteral("DA ZANDERIL"));
    tela.respostas = {QStringLiteral("MINHA COPIA")};
    gerenciador->Copiar();
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(coluna(QStringLiteral("LAYOUT"), QStringLiteral("MINHA COPIA")).toBytes(),
              coluna(QStringLiteral("LAYOUT"), QStringLiteral("DA ZANDERIL")).toBytes());
    EXPECT_TRUE(coluna(QStringLiteral("CHAVE_ZANDERIL"), QStringLiteral("MINHA COPIA")).isNull());
    EXPECT_EQ(coluna(QStringLiteral("PADRAO"), QStringLiteral("MINHA COPIA")).toString(),
              QStringLiteral("N"));

    // The copy can be changed.
    seleciona(QStringLiteral("MINHA COPIA"));
    tela.novoTitulo = QStringLiteral("EDITADO");
    teste.mensagens.responde(Botao::Sim);
    gerenciador->Alterar();
    EXPECT_EQ(tela.edicoes, 1);
    EXPECT_EQ(tituloGuardado(QStringLiteral("MINHA COPIA")), QStringLiteral("EDITADO"));
    EXPECT_EQ(ultima().titulo, QStringLiteral("Salvar alterações"));
}

// Answering No must undo the edit in both places: the row keeps its layout, and the report in
// memory, which the preview still shows, is back to the stored title.
TEST_F(Gerenciador, AlterarSemSalvarMantemOLayout)
{
    guarda(QStringLiteral("MEU"), QStringLiteral("S"));
    seleciona(QStringLiteral("MEU"));
    tela.novoTitulo = QStringLiteral("EDITADO");
    teste.mensagens.responde(Botao::Nao);
    gerenciador->Alterar();
    EXPECT_EQ(ultima().texto,
              QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"));
    EXPECT_EQ(tituloGuardado(QStringLiteral("MEU")), QStringLiteral("TITULO MEU"));
    EXPECT_EQ(tituloDe(relatorio.relatorio()), QStringLiteral("TITULO MEU"));
    EXPECT_EQ(tela.visto, &relatorio);
}

TEST_F(Gerenciador, ExcluirComConfirmacao)
{
    guarda(QStringLiteral("FICA"), QStringLiteral("S"));
    guarda(QStringLiteral("SAI"), QStringLiteral("S"));
    seleciona(QStringLiteral("SAI"));
    teste.mensagens.responde(Botao::Nao);
    gerenciador->Excluir();
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(ultima().titulo, QStringLiteral("Excluir Relatório"));
    EXPECT_EQ(ultima().texto, QStringLiteral("Confirma Exclusão do Relatório Selecionado?"));

    teste.mensagens.responde(Botao::Sim);
    // No new selection is made: after the refusal the same row must still be selected, or this
    // call would have nothing to delete.
    gerenciador->Excluir();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(gerenciador->linhas().size(), 1u);
    // With its row gone, the manager drops the selection and empties the preview instead of moving
    // to a neighbouring row.
    EXPECT_EQ(gerenciador->selecionada(), -1);
    EXPECT_EQ(tela.visto, nullptr);
}

// Marking one layout as default leaves the marks of others alone, so both rows end with S.
// Original then clears them all at once, after a confirmation.
TEST_F(Gerenciador, PadraoAcumulaEOriginalLimpaTodos)
{
    guarda(QStringLiteral("A"), QStringLiteral("N"));
    guarda(QStringLiteral("B"), QStringLiteral("N"));
    seleciona(QStringLiteral("A"));
    gerenciador->Padrao();
    seleciona(QStringLiteral("B"));
    gerenciador->Padrao();
    EXPECT_EQ(coluna(QStringLiteral("PADRAO"), QStringLiteral("A")).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(coluna(QStringLiteral("PADRAO"), QStringLiteral("B")).toString(),
              QStringLiteral("S"));

    teste.mensagens.responde(Botao::Sim);
    gerenciador->Original();
    EXPECT_EQ(
        instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'"))
            .toInt(),
        0);
    // Index 0 holds because Padrao shows no message: the confirmation is the first one recorded in
    // this test.
    EXPECT_EQ(teste.mensagens.registros()[0].texto,
              QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"));
    EXPECT_EQ(ultima().texto, QStringLiteral("Layout Padrão Restaurado Com Sucesso! será "
                                             "Necessário Fechar a Tela Anterior..."));
}

// Goes through three answers in turn on the same row: cancelled, blank and valid. The first two
// must leave the name as it was.
TEST_F(Gerenciador, Renomear)
{
    guarda(QStringLiteral("VELHO"), QStringLiteral("S"));
    seleciona(QStringLiteral("VELHO"));
    gerenciador->Renomear();
    ASSERT_EQ(tela.perguntas.size(), 1u);
    EXPECT_EQ(tela.perguntas[0].rotulo, QStringLiteral("Novo nome do Relatório"));
    EXPECT_EQ(tela.perguntas[0].inicial, QStringLiteral("VELHO"));
    // Cancelling a rename is silent, unlike cancelling Incluir, which reports that nothing was
    // saved.
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
    EXPECT_FALSE(coluna(QStringLiteral("NOME"), QStringLiteral("VELHO")).isNull());

    // Only the blank is queued, so a repeated question would be cancelled; the warning must still
    // be the last message.
    tela.respostas = {QStringLiteral("  ")};
    gerenciador->Renomear();
    EXPECT_EQ(ultima().texto, QStringLiteral("Nome de Relatório Inválido"));
    EXPECT_FALSE(coluna(QStringLiteral("NOME"), QStringLiteral("VELHO")).isNull());

    tela.respostas = {QStringLiteral("NOVO")};
    gerenciador->Renomear();
    // A null here means that no row has the old name any more: the row was renamed, not copied.
    EXPECT_TRUE(coluna(QStringLiteral("NOME"), QStringLiteral("VELHO")).isNull());
    EXPECT_FALSE(coluna(QStringLiteral("NOME"), QStringLiteral("NOVO")).isNull());
    ASSERT_GE(gerenciador->selecionada(), 0);
    EXPECT_EQ(gerenciador->linhas()[std::size_t(gerenciador->selecionada())].nome,
              QStringLiteral("NOVO"));
}

TEST_F(Gerenciador, SalvarECarregarArquivo)
{
    QTemporaryDir pasta;
    gerenciador->Atualiza();
    // Nothing is selected yet, so the command must stop at the warning.
    gerenciador->SalvarEmArquivo();
    EXPECT_EQ(ultima().texto, QStringLiteral("Selecione um Relatório"));
    EXPECT_EQ(ultima().titulo, QStringLiteral("Validação"));

    guarda(QStringLiteral("Razão (2023) - v1.0"), QStringLiteral("S"));
    seleciona(QStringLiteral("Razão (2023) - v1.0"));
    tela.arquivo = pasta.filePath(QStringLiteral("saida.RTM"));
    gerenciador->SalvarEmArquivo();
    // Parentheses, hyphen and dot are dropped but blanks stay. The hyphen stood between two
    // blanks, hence the double blank, and "v1.0" becomes "v10".
    EXPECT_EQ(tela.propostoVisto, QStringLiteral("Razão 2023  v10.RTM"));
    EXPECT_EQ(tela.filtroVisto, QStringLiteral("Zanderil Relatorio (*.RTM)"));
    QFile salvo(tela.arquivo);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // Compared as bytes: the file holds the LAYOUT column exactly as stored, with no conversion on
    // the way.
    EXPECT_EQ(salvo.readAll(),
              coluna(QStringLiteral("LAYOUT"), QStringLiteral("Razão (2023) - v1.0")).toBytes());

    tela.respostas = {QStringLiteral("DO ARQUIVO")};
    // Reads the file just saved, as tela.arquivo hasn't changed. The loaded layout becomes a new
    // row that isn't a default, and it is shown in the preview.
    gerenciador->CarregarDeArquivo();
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(coluna(QStringLiteral("LAYOUT"), QStringLiteral("DO ARQUIVO")).toBytes(),
              coluna(QStringLiteral("LAYOUT"), QStringLiteral("Razão (2023) - v1.0")).toBytes());
    EXPECT_EQ(coluna(QStringLiteral("PADRAO"), QStringLiteral("DO ARQUIVO")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(tela.visto, &relatorio);
}

TEST_F(Gerenciador, ArquivoDoDesignerAntigoNaoEhCarregado)
{
    QTemporaryDir pasta;
    tela.arquivo = pasta.filePath(QStringLiteral("antigo.rtm"));
    QFile f(tela.arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("TPF0\x0bTppReport", 15));
    // Closed before the manager opens it, so that the buffered bytes are on disk.
    f.close();
    // Ready but never used: the content is rejected before a name is asked for, as the empty list
    // of questions shows.
    tela.respostas = {QStringLiteral("NAO VAI")};
    gerenciador->Atualiza();
    gerenciador->CarregarDeArquivo();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(tela.perguntas.empty());
    EXPECT_EQ(ultima().texto, report::Report::foreignLayoutMessage());
}

TEST_F(Gerenciador, LinhaIlegivelNaoVaiParaAVisualizacao)
{
    // Inserted by hand because guarda can only produce layouts that the report engine reads.
    instalacao.executa(
        QStringLiteral(
            "INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, PASTA, CODIGO, NOME, TIPO, MODIFICADO, "
            "LAYOUT, FORMULARIO, PADRAO, COMPONENTE) VALUES (0, 0, 1, 'ANTIGO', 1, "
            "CURRENT_TIMESTAMP, ?, 'FRMRAZAO', 'S', 'PPRELATORIO')"),
        {QByteArray("TPF0\x0bTppReport", 15)});
    seleciona(QStringLiteral("ANTIGO"));
    EXPECT_EQ(tela.visto, nullptr);
    EXPECT_EQ(ultima().texto, report::Report::foreignLayoutMessage());
    // The failed load must leave the report with its previous design, not half replaced.
    EXPECT_EQ(tituloDe(relatorio.relatorio()), kTituloExemplo);
    // A row that couldn't be loaded can't be edited either, so the editor must not open.
    gerenciador->Alterar();
    EXPECT_EQ(tela.edicoes, 0);
}

// Needs neither database nor window, since the function is static, hence a plain TEST without the
// fixture.
TEST(NomeArquivoProposto, TiraOsSinaisEPoeRtm)
{
    // One sign stands between each pair of letters, so a sign that was kept would show up at its
    // own place in the result. The second case shows that blanks and accented letters stay.
    EXPECT_EQ(
        TGerenciadorLayout::NomeArquivoProposto(QStringLiteral("a,b.c:d/e*f-g´h\"i(j)k[l]m{n}o|p")),
        QStringLiteral("abcdefghijklmnop.RTM"));
    EXPECT_EQ(TGerenciadorLayout::NomeArquivoProposto(QStringLiteral("Razão Mensal")),
              QStringLiteral("Razão Mensal.RTM"));
}

} // namespace
} // namespace velta::test
