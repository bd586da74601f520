// The send dates of bank accounts, the send references of suppliers and of
// programs, actions, units and fichas, and the query dialog: against a real
// database built from the schema scripts.

#include "cadastros_fixture.h"
#include "platform/db/transaction.h"
#include "registers/acerto_referencia.h"
#include "registers/conexao_tela.h"
#include "registers/consulta_dados.h"
#include "registers/conta_corrente_pi.h"
#include "registers/dm_acerta_fornecedor.h"
#include "registers_ui/apoio_relacoes.h"
#include "registers_ui/frm_acerta_fornecedor.h"
#include "registers_ui/frm_acerto.h"
#include "registers_ui/frm_consulta.h"
#include "registers_ui/frm_conta_corrente_pi.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velta::test {

using Combo = ComboItens;

// The background a grid paints for a cell of a row and column.
QColor fundo(TDBGrid& grade, int linha, int coluna, bool selecionada = false)
{
    QStyleOptionViewItem opcao;
    opcao.state = selecionada ? QStyle::State_Selected : QStyle::State_None;
    auto* cores = dynamic_cast<CoresDaGrade*>(
        grade.itemDelegateForIndex(grade.model()->index(linha, coluna)));
    if (!cores)
        cores = dynamic_cast<CoresDaGrade*>(grade.itemDelegate());
    if (!cores)
        return {};
    cores->initStyleOption(&opcao, grade.model()->index(linha, coluna));
    return opcao.backgroundBrush.color();
}

int coluna(TDBGrid& grade, const QString& titulo)
{
    for (int c = 0; c < grade.model()->columnCount(); ++c)
        if (grade.model()->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    return -1;
}

void captura(QWidget& tela, const char* arquivo)
{
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA");
    if (!pasta.isEmpty())
        tela.grab().save(QDir(pasta).filePath(QLatin1String(arquivo)));
}

const QColor kVermelho(0xFF, 0x80, 0x80); // 8421631 as the suite keeps it (BGR)

// Two entities whose bank accounts share the number 12345-6, a third
// account of the first entity, three suppliers sent in January and the
// registers a send reference moves.
class Referencias : public Cadastros
{
protected:
    void SetUp() override
    {
        Cadastros::SetUp();
        if (IsSkipped())
            return;
        Instalacao& i = instalacao();
        i.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
        const char* contas[] = {
            "(0, 10, 1, 'BB MOVIMENTO', '001', '1234-5', '12345-6', '1500', '111110600')",
            "(0, 20, 2, 'BB CAMARA', '001', '1234-5', '12345-6', '1500', '111110600')",
            "(0, 30, 1, 'CEF FUNDEB', '104', '0987-1', '6000123-4', '1540', '111110600')"};
        for (const char* c : contas)
            i.executa(QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, NOME, BANCO, "
                                     "AGENCIA, CONTAC, RECUR, BALCO) VALUES ") +
                      QLatin1String(c));
        const char* fornecedores[] = {
            "('11222333000181', '01.2023', 'ALFA MATERIAIS', 'BOA VISTA')",
            "('22333444000190', '01.2023', 'BETA SERVICOS', 'CARACARAI')",
            "('52998224725', '01.2023', 'JOSE ALFAIATE', 'BOA VISTA')"};
        for (const char* f : fornecedores)
            i.executa(QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, CIDADE) "
                                     "VALUES ") +
                      QLatin1String(f));
        i.executa(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES "
                                 "('0001', 'GESTAO', '2023-01-01')"));
        i.executa(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES "
                                 "('0002', 'EDUCACAO')"));
        i.executa(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES "
                                 "('2001', 'MANUTENCAO DO GABINETE', '2')"));
        i.executa(QStringLiteral("UPDATE DESDIS SET CATEC = '3.3.90.30.00' WHERE FICHA = 1"));
    }

    QDate dataDaConta(int conta)
    {
        return instalacao()
            .valor(QStringLiteral("SELECT DT_INSERIR FROM DESCON WHERE CONTA = ?"), {conta})
            .toDate();
    }
    QString referencia(const char* cpf)
    {
        return instalacao()
            .valor(QStringLiteral("SELECT REF FROM SAGRES_FORNECEDOR WHERE CPFCNPJ = ?"),
                   {QString::fromLatin1(cpf)})
            .toString();
    }
};

// The date typed on one entity's account goes to that account alone,
// though the other entity's account has the same number; the filter by
// entity and number, and "Alterar Todas" on what the filter shows.
TEST_P(Referencias, BankAccountDatesAreWrittenToTheEntitysOwnAccount)
{
    Combo entidades;
    QLineEdit conta;
    QLineEdit data;
    TContaCorrentePI m(dm());
    m.Tela = {&entidades, &conta, &data};
    m._Show();
    ASSERT_EQ(entidades.count(), 3);
    EXPECT_EQ(s(entidades.itemText(0)), "00 - CONSOLIDADO");
    EXPECT_EQ(s(entidades.itemText(2)), "02 - CAMARA");
    EXPECT_EQ(m.cdsConta.recordCount(), 3);

    // The first account 12345-6 of the list is entity 1's.
    ASSERT_TRUE(m.cdsConta.locate(QStringLiteral("EMPRESA;CONTA"),
                                  {Value(2), Value(QStringLiteral("12345-6"))}));
    m.cdsConta.edit();
    m.cdsConta.fieldByName(QStringLiteral("DT_INSERIR")).setValue(QDate(2023, 4, 1));
    m.cdsConta.post();
    EXPECT_TRUE(m._Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    EXPECT_EQ(dataDaConta(20), QDate(2023, 4, 1));
    EXPECT_FALSE(dataDaConta(10).isValid());
    EXPECT_FALSE(dataDaConta(30).isValid());

    struct Caso
    {
        int item;
        const char* numero;
        int linhas;
    };
    const Caso casos[] = {{0, "", 3}, {0, "12345", 2}, {1, "", 2}, {1, "12345", 1}, {2, "6000", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.item) + " " + c.numero);
        entidades.setCurrentIndex(c.item);
        conta.setText(QString::fromLatin1(c.numero));
        m._Filtrar();
        EXPECT_EQ(m.cdsConta.recordCount(), c.linhas);
    }

    // "Alterar Todas" without a date is refused; with one it changes the
    // listed accounts (entity 1's) and nothing reaches the database before
    // the save.
    entidades.setCurrentIndex(1);
    conta.clear();
    m._Filtrar();
    m._AlterarTodas();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Data Inválida!")});
    data.setText(QStringLiteral("01/05/2023"));
    m._AlterarTodas();
    EXPECT_FALSE(dataDaConta(10).isValid());
    EXPECT_TRUE(m._Salvar());
    EXPECT_EQ(dataDaConta(10), QDate(2023, 5, 1));
    EXPECT_EQ(dataDaConta(30), QDate(2023, 5, 1));
    EXPECT_EQ(dataDaConta(20), QDate(2023, 4, 1));
    mensagens();

    // An empty list changes nothing and says nothing.
    entidades.setCurrentIndex(2);
    conta.setText(QStringLiteral("999"));
    m._Filtrar();
    m._AlterarTodas();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(m.cdsConta.changeCount(), 0);
}

// A save that the database refuses halfway writes nothing, tells why, and
// keeps the dates for another try; "&Voltar" drops them.
TEST_P(Referencias, AFailedSaveOfDatesWritesNothing)
{
    instalacao().executa(
        QStringLiteral("ALTER TABLE DESCON ADD CONSTRAINT CHK_DT_CONTA30 CHECK (CONTA <> 30 OR "
                       "DT_INSERIR IS NULL OR DT_INSERIR < '2023-06-01')"));
    QLineEdit data;
    TContaCorrentePI m(dm());
    m.Tela.edData = &data;
    m._Show();
    data.setText(QStringLiteral("01/07/2023"));
    m._AlterarTodas();
    EXPECT_FALSE(m._Salvar());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1) << s(textos.join(QStringLiteral(" | ")));
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("As datas não foram salvas! Erro!")));
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("CHK_DT_CONTA30"))) << s(textos.at(0));
    for (int conta : {10, 20, 30})
        EXPECT_FALSE(dataDaConta(conta).isValid()) << conta;
    EXPECT_FALSE(dm().EmTransacao());
    EXPECT_EQ(m.cdsConta.changeCount(), 3);
    m._Voltar();
    EXPECT_FALSE(m.cdsConta.active());
    for (int conta : {10, 20, 30})
        EXPECT_FALSE(dataDaConta(conta).isValid()) << conta;
}

// The screens that close the connection keep it when another screen's
// work is pending on it; otherwise close it, and the next query connects
// again.
TEST_P(Referencias, OpeningAScreenNeverRollsBackAnotherScreensWork)
{
    db::Transaction& pendente = dm().IniciaTransacao();
    pendente.execute(QStringLiteral("UPDATE TABPROGRAMA SET NOME = 'GESTAO PUBLICA' "
                                    "WHERE PROGRAMA = '0001'"));
    {
        TDMAcertaFornecedor fornecedores(dm());
        EXPECT_TRUE(dm().Conexao.isOpen());
        TContaCorrentePI contas(dm());
        EXPECT_TRUE(dm().Conexao.isOpen());
        EXPECT_TRUE(dm().EmTransacao());
    }
    dm().ConcluiTransacao(true);
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT NOME FROM TABPROGRAMA WHERE PROGRAMA = '0001'"))
                    .toString()),
              "GESTAO PUBLICA");

    // A plain transaction of the connection counts too.
    {
        db::Transaction propria(dm().Conexao);
        EXPECT_FALSE(FechaConexaoParaTela(dm()));
        propria.rollback();
    }
    EXPECT_TRUE(FechaConexaoParaTela(dm()));
    EXPECT_FALSE(dm().Conexao.isOpen());
    TContaCorrentePI contas(dm());
    contas._Show();
    EXPECT_TRUE(dm().Conexao.isOpen());
    EXPECT_EQ(contas.cdsConta.recordCount(), 3);
}

// Suppliers: the first opening lists them all, the filters take the typed
// texts as values, "Alterar Todas" moves only what is listed, the save is
// one transaction and "&Cancelar" drops everything.
TEST_P(Referencias, SupplierReferencesMoveToAnotherMonth)
{
    instalacao().executa(QStringLiteral(
        "INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('33444555000102', '', "
        "'SEM REFERENCIA')"));
    Combo referencias;
    QLineEdit cpf;
    QLineEdit nome;
    TDMAcertaFornecedor m(dm());
    EXPECT_EQ(m.cdsFOR.recordCount(), 4);
    m.Tela = {&referencias, &cpf, &nome};
    m._Show();
    ASSERT_EQ(referencias.count(), 12);
    EXPECT_EQ(s(referencias.itemText(0)), "01.2023");
    EXPECT_EQ(s(referencias.itemText(11)), "12.2023");

    struct Caso
    {
        const char* cpf;
        const char* nome;
        int linhas;
    };
    const Caso casos[] = {
        {"", "", 4}, {"000", "", 3}, {"", "alfa", 2}, {"0001", "alfa", 1}, {"", "' OR 1=1 --", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cpf) + "/" + c.nome);
        cpf.setText(QString::fromLatin1(c.cpf));
        nome.setText(QString::fromLatin1(c.nome));
        m._Filtrar();
        EXPECT_EQ(m.cdsFOR.recordCount(), c.linhas);
    }

    cpf.clear();
    nome.setText(QStringLiteral("alfa"));
    m._Filtrar();
    referencias.setCurrentIndex(-1);
    m._Alterar();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Referência Inválida!")});
    referencias.setEditable(true);
    referencias.setEditText(QStringLiteral("04.2023"));
    m._Alterar();
    EXPECT_EQ(s(referencia("11222333000181")), "01.2023");
    EXPECT_TRUE(m._Gravar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_EQ(s(referencia("11222333000181")), "04.2023");
    EXPECT_EQ(s(referencia("52998224725")), "04.2023");
    EXPECT_EQ(s(referencia("22333444000190")), "01.2023");

    // "&Cancelar" after "Alterar Todas" leaves the table as it was.
    nome.clear();
    m._Filtrar();
    referencias.setEditText(QStringLiteral("09.2023"));
    m._Alterar();
    m._Cancelar();
    EXPECT_EQ(m.cdsFOR.changeCount(), 0);
    EXPECT_EQ(s(referencia("22333444000190")), "01.2023");
}

TEST_P(Referencias, AFailedSupplierSaveWritesNothing)
{
    instalacao().executa(QStringLiteral("ALTER TABLE SAGRES_FORNECEDOR ADD CONSTRAINT "
                                        "CHK_REF_BETA CHECK (CPFCNPJ <> '22333444000190' OR "
                                        "REF <> '06.2023')"));
    Combo referencias;
    referencias.setEditable(true);
    TDMAcertaFornecedor m(dm());
    m.Tela.CboAno = &referencias;
    referencias.setEditText(QStringLiteral("06.2023"));
    m._Alterar();
    EXPECT_FALSE(m._Gravar());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("Os registros não foram salvos! Erro!")));
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("CHK_REF_BETA"))) << s(textos.at(0));
    for (const char* cpf : {"11222333000181", "22333444000190", "52998224725"})
        EXPECT_EQ(s(referencia(cpf)), "01.2023") << cpf;
    EXPECT_FALSE(dm().EmTransacao());
}

// Programs, actions, units and fichas: the first day of the reference
// month, or the group's message and nothing written.
TEST_P(Referencias, SendReferencesOfTheRegisters)
{
    QLineEdit codigos[4];
    Combo combos[4];
    TAcertoReferencia m(dm());
    for (int g = 0; g < 4; ++g) {
        m.Tela.edCodigo[g] = &codigos[g];
        m.Tela.cboReferencia[g] = &combos[g];
        combos[g].setEditable(true);
    }
    m._Show();
    ASSERT_EQ(combos[3].count(), 12);
    EXPECT_EQ(s(combos[3].itemText(2)), "03.2023");

    const auto data = [this](const char* sql) {
        return instalacao().valor(QString::fromLatin1(sql)).toDate();
    };
    struct Caso
    {
        TAcertoReferencia::Grupo grupo;
        const char* codigo;
        const char* referencia;
        const char* mensagem;
        const char* consulta;
        QDate esperada;
    };
    const char* programa = "SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0001'";
    const char* acao = "SELECT DT_INSERIR FROM TABPROJATIV WHERE PROJATIV = '2001'";
    const char* unidade = "SELECT DT_INSERIR FROM TABUNIDADE WHERE CODLO = '030100'";
    const char* ficha = "SELECT DT_INSERIR FROM DESDIS WHERE FICHA = 1";
    const Caso casos[] = {
        {TAcertoReferencia::Programa, "0001", "03.2023", "Operação Efetuada Com Sucesso!", programa,
         QDate(2023, 3, 1)},
        {TAcertoReferencia::Acao, "2001", "11.2023", "Operação Efetuada Com Sucesso!", acao,
         QDate(2023, 11, 1)},
        {TAcertoReferencia::Unidade, "030100", "02.2023", "Operação Efetuada Com Sucesso!", unidade,
         QDate(2023, 2, 1)},
        {TAcertoReferencia::Ficha, "1", "12.2023", "Operação Efetuada Com Sucesso!", ficha,
         QDate(2023, 12, 1)},
        // Nothing written in any of these.
        {TAcertoReferencia::Programa, "0001", "", "Selecione um Referência Antes de Executar ...",
         programa, QDate(2023, 3, 1)},
        {TAcertoReferencia::Acao, "", "05.2023", "Digite uma Ação Antes de Executar ...", acao,
         QDate(2023, 11, 1)},
        {TAcertoReferencia::Programa, "9999", "05.2023",
         "Programa Não Encontrada, Verifique a Existencia dessa Conta", programa,
         QDate(2023, 3, 1)},
        {TAcertoReferencia::Ficha, "77", "05.2023",
         "Ficha Não Encontrada, Verifique a Existencia dessa Ficha", ficha, QDate(2023, 12, 1)},
        {TAcertoReferencia::Ficha, "1A", "05.2023", "Ocorreram Alguns Erros, Operação Cancelada",
         ficha, QDate(2023, 12, 1)},
        {TAcertoReferencia::Programa, "0001", "13.2023",
         "Ocorreram Alguns Erros, Operação Cancelada", programa, QDate(2023, 3, 1)},
        {TAcertoReferencia::Programa, "0001' OR '1'='1", "05.2023",
         "Programa Não Encontrada, Verifique a Existencia dessa Conta", programa,
         QDate(2023, 3, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.referencia);
        codigos[c.grupo].setText(QString::fromUtf8(c.codigo));
        combos[c.grupo].setEditText(QString::fromLatin1(c.referencia));
        m.Executar(c.grupo);
        ASSERT_EQ(teste.mensagens.registros().size(), 1);
        EXPECT_EQ(s(teste.mensagens.registros().at(0).titulo), "ATENÇÃO");
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(data(c.consulta), c.esperada);
    }
    EXPECT_FALSE(
        instalacao()
            .valor(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0002'"))
            .toDate()
            .isValid());
}

// The query dialog's rows: all with an empty box, those whose searched
// column contains the text (in any case) otherwise; the text is a value.
TEST_P(Referencias, TheQueryDialogNarrowsByTheTypedText)
{
    struct Caso
    {
        TAcertoReferencia::Grupo grupo;
        const char* texto;
        int linhas;
    };
    const Caso casos[] = {{TAcertoReferencia::Programa, "", 2},
                          {TAcertoReferencia::Programa, "02", 1},
                          {TAcertoReferencia::Programa, "' OR ''='", 0},
                          {TAcertoReferencia::Unidade, "", 3},
                          {TAcertoReferencia::Unidade, "0301", 1},
                          {TAcertoReferencia::Ficha, "3.3.90", 1},
                          {TAcertoReferencia::Ficha, "x", 0},
                          {TAcertoReferencia::Acao, "2001", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.grupo) + " " + c.texto);
        const TAcertoReferencia::Pesquisa p = TAcertoReferencia::PesquisaDoGrupo(c.grupo);
        TConsultaDados consulta(dm());
        consulta.filtro = p.filtro;
        consulta.campo = p.campo;
        consulta.Pesquisa(QString::fromLatin1(c.texto));
        EXPECT_EQ(consulta.cds.recordCount(), c.linhas);
        EXPECT_NE(consulta.cds.findField(p.coluna), nullptr);
    }
    // Lower case finds what is stored in upper case.
    TConsultaDados consulta(dm());
    consulta.filtro = QStringLiteral("SELECT CODLO, NOME FROM TABUNIDADE");
    consulta.campo = QStringLiteral(" where UPPER(NOME) LIKE ");
    consulta.Pesquisa(QStringLiteral("gabinete"));
    ASSERT_EQ(consulta.cds.recordCount(), 1);
    EXPECT_EQ(s(consulta.cds.fieldByName(QStringLiteral("CODLO")).asString()), "030100");
}

// The screens as the user meets them: the account list with its red dates
// until one is typed and saved; the suppliers' pick list; a program moved
// through its lookup.
TEST_P(Referencias, TheCorrectionScreens)
{
    {
        TfrmContaCorrentePI tela(dm());
        tela.show();
        QApplication::processEvents();
        EXPECT_EQ(tela.cboEntidade->count(), 3);
        ASSERT_EQ(tela.DBGrid1->model()->rowCount(), 3);
        const int data = coluna(*tela.DBGrid1, QStringLiteral("DATA"));
        ASSERT_EQ(data, 0);
        EXPECT_EQ(coluna(*tela.DBGrid1, QStringLiteral("ENTIDADE")), 7);
        EXPECT_EQ(fundo(*tela.DBGrid1, 0, data), kVermelho);
        EXPECT_NE(fundo(*tela.DBGrid1, 0, data, true), kVermelho);
        EXPECT_NE(fundo(*tela.DBGrid1, 0, 1), kVermelho);
        ASSERT_TRUE(tela.DBGrid1->model()->setData(tela.DBGrid1->model()->index(0, data),
                                                   QDate(2023, 2, 1)));
        tela.DM.cdsConta.checkBrowseMode();
        EXPECT_NE(fundo(*tela.DBGrid1, 0, data), kVermelho);
        captura(tela, "conta_corrente_pi.png");
        tela.btnSalvar->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
        EXPECT_EQ(instalacao()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM DESCON WHERE DT_INSERIR = "
                                            "'2023-02-01'"))
                      .toInt(),
                  1);
        // "Alterar Todas" with the date typed in its edit, then "&Voltar".
        QTest::keyClicks(tela.edData, QStringLiteral("01032023"));
        tela.btnAlterarTodas->click();
        EXPECT_EQ(tela.DM.cdsConta.changeCount(), 3);
        tela.btnVoltar->click();
        EXPECT_EQ(instalacao()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM DESCON WHERE DT_INSERIR = "
                                            "'2023-03-01'"))
                      .toInt(),
                  0);
    }
    {
        TfrmAcertaFornecedor tela(dm());
        tela.show();
        QApplication::processEvents();
        EXPECT_EQ(tela.cboAno->count(), 12);
        const int ref = coluna(*tela.DBGrid1, QStringLiteral("REFERÊNCIA"));
        ASSERT_GE(ref, 0);
        auto* editor = tela.DBGrid1->itemDelegateForColumn(ref)->createEditor(
            tela.DBGrid1, QStyleOptionViewItem(), tela.DBGrid1->model()->index(0, ref));
        auto* lista = qobject_cast<QComboBox*>(editor);
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->count(), 12);
        lista->setCurrentText(QStringLiteral("07.2023"));
        tela.DBGrid1->itemDelegateForColumn(ref)->setModelData(
            lista, tela.DBGrid1->model(), tela.DBGrid1->model()->index(0, ref));
        delete editor;
        tela.DM.cdsFOR.checkBrowseMode();
        captura(tela, "acerta_fornecedor.png");
        tela.btnSalvar->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
        EXPECT_EQ(instalacao()
                      .valor(QStringLiteral(
                          "SELECT COUNT(*) FROM SAGRES_FORNECEDOR WHERE REF = '07.2023'"))
                      .toInt(),
                  1);
    }
    {
        TfrmAcerto tela(dm());
        tela.show();
        QApplication::processEvents();
        EXPECT_EQ(tela.cboReferencia[0]->count(), 12);
        // The lookup's dialog, answered once it is up.
        QuandoAbrir<TfrmCosulta>(
            [](TfrmCosulta& d) {
                EXPECT_EQ(d.DM.cds.recordCount(), 2);
                d.ED->setText(QStringLiteral("02"));
                d.btnPesquisar->click();
                EXPECT_EQ(d.DM.cds.recordCount(), 1);
                d.btnOk->click();
            },
            {.dono = &tela});
        tela.btnPesquisa[0]->click();
        EXPECT_EQ(s(tela.edCodigo[0]->text()), "0002");
        tela.cboReferencia[0]->setCurrentIndex(4);
        captura(tela, "acerto_referencia.png");
        tela.btnExecutar[0]->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Operação Efetuada Com Sucesso!")});
        EXPECT_EQ(
            instalacao()
                .valor(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0002'"))
                .toDate(),
            QDate(2023, 5, 1));
    }
}

// The query dialog's columns: the text columns share the width in
// proportion to their declared sizes; columns of numbers and dates only
// get equal widths.
TEST_P(Referencias, TheQueryDialogSizesItsColumns)
{
    struct Caso
    {
        const char* sql;
        bool iguais;
    };
    for (const Caso& c : {Caso{"SELECT CODLO, NOME FROM TABUNIDADE", false},
                          Caso{"SELECT FICHA, DT_INSERIR FROM DESDIS", true}}) {
        SCOPED_TRACE(c.sql);
        TfrmCosulta tela(dm());
        tela.DM.filtro = QString::fromLatin1(c.sql);
        tela.resize(600, 300);
        tela.show();
        QApplication::processEvents();
        const int a = tela.DBGrid1->columnWidth(0);
        const int b = tela.DBGrid1->columnWidth(1);
        if (c.iguais) {
            EXPECT_EQ(a, b);
        } else {
            EXPECT_GT(b, a); // NOME (100) is wider than CODLO (10)
            tela.resize(900, 300);
            QApplication::processEvents();
            EXPECT_GT(tela.DBGrid1->columnWidth(1), b);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Alvos, Referencias, VELTA_DB_TARGETS);

} // namespace velta::test
