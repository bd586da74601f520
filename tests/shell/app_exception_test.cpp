/*
 * Pins, box by box, the Portuguese messages that errors turn into. Two translators are driven:
 * TfrmAppException::AppException, which works from a classified error, and TrataErroBanco, which
 * works from the message text alone. The fixture records the boxes, and confere() compares them
 * with the expected list and empties the record for the next case. The program folder, the
 * reconnection hook and the debugger flag are shared by the whole process, so the fixture sets
 * them before each test and resets them after. A derived fixture adds a real database for the
 * rules that look up data before choosing a box.
 */
#include "platform/dataset/dataset_error.h"
#include "platform/db/error.h"
#include "shell/app_exception.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace velta {
namespace {

// The three parts of a message box that the tests compare. Two boxes count as equal only when
// title, kind and text all agree.
struct Caixa
{
    QString titulo;
    TipoMensagem tipo;
    QString texto;
};

// Flattens a list of boxes into one string, so a single comparison covers the number of boxes,
// their order and their contents, and a failure prints both lists as readable text. The kind is
// written as its number: a box gives "[title|number] text" and a line end. An empty list gives an
// empty string.
std::string descreve(const std::vector<Caixa>& caixas)
{
    std::string s;
    for (const Caixa& c : caixas)
        s += "[" + c.titulo.toStdString() + "|" + std::to_string(static_cast<int>(c.tipo)) + "] " +
             c.texto.toStdString() + "\n";
    return s;
}

// Every box the code under test shows, and every reconnection it asks for.
class Tradutor : public ::testing::Test
{
protected:
    Tradutor() : escopo(gravadas)
    {
        // The folder is empty, so no KOVA.INI is found in it and the rules that need the suite's
        // database have none to read.
        DefinePastaPrograma(semInstalacao.path());
        // The hook only counts. It captures this fixture, so it must be removed before the fixture
        // goes away.
        DefineReconexaoBanco([this] { ++reconexoes; });
        TfrmAppException::DefineSobDepurador(false);
    }
    ~Tradutor() override
    {
        // Replaces the hook that points at this object; a reconnection asked for later would
        // otherwise write to a destroyed counter.
        DefineReconexaoBanco({});
        DefinePastaPrograma(QString());
        TfrmAppException::DefineSobDepurador(false);
    }

    // Copies what was recorded, in order, cut down to the compared fields. It leaves the record as
    // it is; only confere() empties it.
    std::vector<Caixa> caixas() const
    {
        std::vector<Caixa> lista;
        for (const auto& r : gravadas.registros())
            lista.push_back({r.titulo, r.tipo, r.texto});
        return lista;
    }

    // Compares everything recorded since the last call, then clears it, so each case starts from
    // nothing. The check is an EXPECT, not an ASSERT: after a mismatch the clearing still runs and
    // the remaining cases of a table are still judged. caso labels the failing row in the output.
    void confere(const std::vector<Caixa>& esperadas, const std::string& caso)
    {
        const std::vector<Caixa> vistas = caixas();
        EXPECT_EQ(descreve(vistas), descreve(esperadas)) << caso;
        gravadas.limpa();
    }

    // Must stay declared before escopo, which is built from it. Members are constructed in this
    // order and destroyed in reverse, so the recorder exists for as long as the scope object does.
    MensagensGravadas gravadas;
    MensagensNoEscopo escopo;
    QTemporaryDir semInstalacao;
    int reconexoes = 0;
};

// Short names for the titles and the kind that recur in the tables below, so that a row stays
// readable.
const QString A = QStringLiteral("Atenção");
const QString E = QStringLiteral("ERRO DE ESTRUTURA");
constexpr TipoMensagem I = TipoMensagem::Informacao;

// The middle part shared by the missing table and missing field messages. The sentence before it
// and the advice after it differ between cases, so the rows spell those out. Lines are broken with
// \r here, and the carriage returns at both ends belong to the expected text.
const QString kAtualize = QStringLiteral(
    "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-"
    "\"Atualização da Base de Dados\" !!!\r\r");

// One row of the handler table: the error going in, the boxes and the reconnection coming out. The
// last two members have defaults, so a row may stop after the boxes, which means no reconnection
// and code 0. A row that needs a code must also spell out reconecta, because codigo comes after
// it.
struct CasoHandler
{
    TipoErro tipo;
    QString mensagem;
    std::vector<Caixa> caixas;
    bool reconecta = false;
    std::intptr_t codigo = 0;
};

// Feeds already classified errors to the handler, so this test depends on the wording rules and
// not on how exceptions are sorted into kinds. The same text can end differently by kind: an
// unknown message is shown unchanged under AcessoDados, but gets the "O seguinte erro ocorreu"
// prefix under Outro.
TEST_F(Tradutor, TheApplicationHandlerShowsOneBoxPerError)
{
    // Used by two rows, AcessoDados and Outro. Both expect the whole text directly after the
    // prefix, with no separator, and one request to reconnect.
    const QString rede =
        QStringLiteral("Unable to complete network request to host \"srv\".\nFailed "
                       "to establish a connection.");
    // For Firebird rows the code picks the wording: 335544665 drops the message, while 335544324
    // appends " (x)" to its own sentence. Other rows are told apart by text, and parts of it are
    // carried over. From "qryCliente: Field 'CGC' not found" the box takes CGC as the field and
    // qryCliente as the table; without a prefix the table name stays empty. A bare "Key violation"
    // gives a warning, but "Key violation on PK_X" gives an information box that repeats the
    // message. The range error for PercConsumo yields <150%>, <0> and <100%>, with the field name
    // replaced by a readable one.
    const CasoHandler casos[] = {
        {TipoErro::Firebird,
         QStringLiteral("violation of PRIMARY KEY"),
         {{A, I, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")}},
         false,
         335544665},
        {TipoErro::Firebird,
         QStringLiteral(" (x)"),
         {{A, I,
           QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa (x)")}},
         false,
         335544324},
        {TipoErro::Firebird,
         QStringLiteral("m"),
         {{A, I, QStringLiteral("Internal ERROR. m")}},
         false,
         335544415},
        // A code outside the table is still shown, with its own text.
        {TipoErro::Firebird,
         QStringLiteral("estranho"),
         {{A, I, QStringLiteral("O seguinte erro ocorreu...\rErro:estranho")}},
         false,
         1},
        {TipoErro::FireDAC,
         QStringLiteral("[FireDAC][Phys][FB]-314. Cannot load vendor library [fbclient.dll]. The "
                        "specified module has the wrong ARCHITECTURE"),
         {{A, TipoMensagem::Erro,
           QStringLiteral(
               "DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser "
               "de mesma versão e 32 bits (x86).\r\r[FireDAC][Phys][FB]-314. Cannot load "
               "vendor library [fbclient.dll]. The specified module has the wrong "
               "ARCHITECTURE")}}},
        {TipoErro::FireDAC,
         QStringLiteral("Cannot load vendor library"),
         {{A, I, QStringLiteral("Cannot load vendor library")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("qryCliente: Field 'CGC' not found"),
         {{E, I,
           QStringLiteral("O Campo \"CGC\" não foi encontrado na tabela qryCliente!! ") +
               kAtualize +
               QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                              "das tabelas\"-\"GRENDA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela "
                              "internet no site.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Field 'X' not found"),
         {{E, I,
           QStringLiteral("O Campo \"X\" não foi encontrado na tabela !! ") + kAtualize +
               QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                              "das tabelas\"-\"GRENDA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela "
                              "internet no site.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("cds: Field 'VALOR' is not of the expected type"),
         {{E, I,
           QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos "
                          "arquivos!!!\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-"
                          "\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a "
                          "atualização não resolver o problema, atualize a \"Definição das "
                          "tabelas\" pela internet no site.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Key violation"),
         {{A, TipoMensagem::Aviso,
           QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Master has detail records. Cannot delete or modify."),
         {{A, I,
           QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                          "cadastro(s).\r\rVerifique e tente novamente...")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("'31/02/2023' is not a valid date"),
         {{A, I, QStringLiteral("Data inválida, favor redigitá-la.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Field 'CODIGO' must have a value"),
         {{A, I, QStringLiteral("O Campo 'CODIGO' deve ser preenchido!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Record locked by another user."),
         {{A, I,
           QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                          "usuário.\r\rVerifique, ou tente mais tarde.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Record/Key deleted"),
         {{A, I, QStringLiteral("Este registro foi excluído por outro usuário!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Field value required. Field: NOME"),
         {{A, I, QStringLiteral("O Campo NOME deve ser preenchido!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Cannot perform this operation on a closed dataset"),
         {{A, I, QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("There is no default printer currently selected"),
         {{A, I,
           QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão.")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Table does not exist. File: CLIENTE.DB"),
         {{A, I, QStringLiteral("O Arquivo não existe. -> CLIENTE.DB")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Dataset not in edit or insert mode"),
         {{A, I, QStringLiteral("O Arquivo não está em modo edição ou inserção!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Cannot focus a disabled or invisible window"),
         {{A, I, QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Cannot perform this operation on an empty dataset"),
         {{A, I, QStringLiteral("Operação inválida em uma tabela vazia!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Circular datalinks are not allowed"),
         {{A, I, QStringLiteral("Ocorreu um Circular Datalink!!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("'1,2,3' is not a valid floating point value"),
         {{A, I, QStringLiteral("Número inválido favor redigitá-lo!")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Key violation on PK_X"),
         {{A, I,
           QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey "
                          "violation on PK_X")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("Invalid input value.  Use escape key"),
         {{A, I,
           QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                          "retornar o conteúdo anterior")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 "
                        "to 100"),
         {{A, I,
           QStringLiteral("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  "
                          "<Percentual de Consumo>  deve estar entre  <0>  e  <100%>")}}},
        {TipoErro::AcessoDados,
         QStringLiteral("7 is not a valid value for field 'Nota'. The allowed range is 1 to 5"),
         {{A, I,
           QStringLiteral("O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Nota>  deve "
                          "estar entre  <1>  e  <5%>")}}},
        {TipoErro::AcessoDados,
         rede,
         {{A, I, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + rede}},
         true},
        {TipoErro::AcessoDados,
         QStringLiteral("Qualquer outra coisa"),
         {{A, I, QStringLiteral("Qualquer outra coisa")}}},
        // A failure without a text is shown all the same.
        {TipoErro::AcessoDados,
         QString(),
         {{A, I, QStringLiteral("O seguinte erro ocorreu...\rErro:")}}},
        {TipoErro::Conversao,
         QStringLiteral("'12x' não é um valor inteiro válido"),
         {{A, I,
           QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro "
                          "da faixa permitida! O seguinte Erro Ocorreu:'12x' não é um valor "
                          "inteiro válido")}}},
        {TipoErro::ViolacaoAcesso,
         QStringLiteral("vector::_M_range_check"),
         {{A, I, QStringLiteral("O seguinte erro ocorreu...\rErro:vector::_M_range_check")}}},
        {TipoErro::Outro,
         QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nMYTABLE\nAt line "
                        "1, column 15"),
         {{E, I,
           QStringLiteral("A Tabela \"MYTABLE\" não foi encontrada no banco de dados !! ") +
               kAtualize +
               QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                              "das tabelas\"-\"GRENDA\" pelo atualizador automático ou pela "
                              "internet no site. ")}}},
        {TipoErro::Outro,
         QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nXYZ\nAt line 1, "
                        "column 8"),
         {{E, I,
           QStringLiteral("O Campo \"XYZ\" não foi encontrado na tabela !! ") + kAtualize +
               QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                              "das tabelas\"-\"GRENDA\" através do módulo \"atualizador automático "
                              "via internet\" ou pelo site.")}}},
        {TipoErro::Outro,
         rede,
         {{A, I, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + rede}},
         true},
        {TipoErro::Outro,
         QStringLiteral("Não é possível criar o diretório: /x"),
         {{A, I,
           QStringLiteral(
               "O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: /x")}}},
        {TipoErro::Outro, QString(), {{A, I, QStringLiteral("O seguinte erro ocorreu...\rErro:")}}},
    };
    for (const CasoHandler& c : casos) {
        // confere() clears the boxes but not this counter, so it is reset for each row.
        reconexoes = 0;
        TfrmAppException::AppException(ErroAplicacao{c.tipo, c.mensagem, c.codigo});
        confere(c.caixas, c.mensagem.toStdString());
        // Compares with exactly 1 or 0, so a second request for the same error fails as well as a
        // missing one.
        EXPECT_EQ(reconexoes, c.reconecta ? 1 : 0) << c.mensagem.toStdString();
    }
}

TEST_F(Tradutor, TheCorruptionMessageNamesTheSupportPerson)
{
    // The contact is kept outside the fixture, so the test has to take it back itself.
    TfrmAppException::DefineContatoSuporte(QStringLiteral("Ana"),
                                           QStringLiteral("ana@exemplo.com"));
    // Calls the Firebird step directly with a code and a text. The text does not appear in the
    // expected box, which is built from the code and the contact, written as the name followed by
    // the address in brackets.
    TfrmAppException::MostraErroFirebird(335544404,
                                         QStringLiteral("database file appears corrupt"));
    // Cleared before the comparison, since the box has already been recorded and later tests must
    // not see this contact.
    TfrmAppException::DefineContatoSuporte(QString(), QString());
    confere(
        {{A, I,
          QStringLiteral("Foi detecado corrupção no Banco de Dados.\rAnote o módulo que você está "
                         "operando\re contate o responsável pelo suporte: Ana "
                         "(ana@exemplo.com).")}},
        "corruption");
}

// The counterpart of the ViolacaoAcesso row in the handler table. With the debugger flag off the
// same text gives the plain "O seguinte erro ocorreu" box; with it on, the internal error box
// appears and the message closes it. Here the exception itself is handed over, so its
// classification is exercised too. The fixture's destructor turns the flag off again.
TEST_F(Tradutor, AFaultOfTheProgramUnderADebuggerShowsTheInternalErrorBox)
{
    TfrmAppException::DefineSobDepurador(true);
    TfrmAppException::AppException(std::out_of_range("vector::_M_range_check"));
    confere({{A, I,
              QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da "
                             "aplicação.Anote o módulo que você está operando\r e contate seu "
                             "representante...\r\rvector::_M_range_check")}},
            "debugger");
}

TEST_F(Tradutor, ExceptionsAreReadByTheirKind)
{
    struct Caso
    {
        // Holds exceptions of unrelated classes in one table without losing their real type, which
        // is what the classification depends on.
        std::exception_ptr erro;
        TipoErro tipo;
        const char* mensagem;
    };
    // A db::Error is expected as Outro even when it carries an error code, not as Firebird. The
    // two standard exceptions show the other split: std::out_of_range counts as a fault of the
    // program, while std::runtime_error is just Outro. In each row the message must come through
    // unchanged.
    const Caso casos[] = {
        {std::make_exception_ptr(db::Error(QStringLiteral("Dynamic SQL Error"), {335544569})),
         TipoErro::Outro, "Dynamic SQL Error"},
        {std::make_exception_ptr(DataSetError(QStringLiteral("Field 'X' must have a value"),
                                              DataSetError::Kind::RequiredField)),
         TipoErro::AcessoDados, "Field 'X' must have a value"},
        {std::make_exception_ptr(ErroConversao::inteiroInvalido(QStringLiteral("ab"))),
         TipoErro::Conversao, "'ab' não é um valor inteiro válido"},
        {std::make_exception_ptr(Erro(QStringLiteral("Não é possível criar o diretório: /x"))),
         TipoErro::Outro, "Não é possível criar o diretório: /x"},
        {std::make_exception_ptr(std::out_of_range("fora")), TipoErro::ViolacaoAcesso, "fora"},
        {std::make_exception_ptr(std::runtime_error("qualquer")), TipoErro::Outro, "qualquer"},
    };
    for (const Caso& c : casos) {
        try {
            std::rethrow_exception(c.erro);
        } catch (const std::exception& e) {
            // The exception is caught by reference, so ClassificaErro still sees the derived
            // class. Caught by value it would be cut down to std::exception, and the kind would be
            // lost.
            const ErroAplicacao a = ClassificaErro(e);
            EXPECT_EQ(a.tipo, c.tipo) << c.mensagem;
            EXPECT_EQ(a.mensagem.toStdString(), c.mensagem);
        }
    }
}

TEST_F(Tradutor, AFailedReconnectionIsReportedAndDoesNotEscape)
{
    // Takes the place of the counting hook for this test, so reconexoes does not move here. The
    // destructor removes this one as well.
    DefineReconexaoBanco([] {
        throw db::Error(QStringLiteral("Unable to complete network request to host \"srv\""));
    });
    // The first error asks for a reconnection, the hook throws, and that second error must end in
    // a box instead of leaving the call. Its text also contains the network phrase, yet the
    // expected box has the general prefix and not the connection one. With exactly two boxes in
    // the list, a failed reconnection does not set off another attempt.
    ExecutaComTratador(
        [] { throw db::Error(QStringLiteral("Unable to complete network request")); });
    confere(
        {{A, I,
          QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request")},
         {A, I,
          QStringLiteral("O seguinte erro ocorreu...\rErro:Unable to complete network request to "
                         "host \"srv\"")}},
        "reconnect fails");
}

// The order of the two halves matters. The first needs a process in which the handler has not been
// installed yet, and the fixture does not uninstall it afterwards.
TEST_F(Tradutor, AnEventsErrorGoesToTheHandlerOnceItIsInstalled)
{
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void, and the call is expected to yield a bool.
    const auto falha = []() -> bool { throw ErroConversao::inteiroInvalido(QStringLiteral("x")); };
    // A throwing event is reported as not handled, both before and after installation. Only the
    // box changes: first the raw message under the application's name, later the translated one.
    EXPECT_FALSE(EntregaComTratador(falha));
    confere({{QCoreApplication::applicationName(), TipoMensagem::Erro,
              QStringLiteral("'x' não é um valor inteiro válido")}},
            "before");
    InstalaTratadorAplicacao();
    EXPECT_TRUE(TratadorAplicacaoInstalado());
    EXPECT_FALSE(EntregaComTratador(falha));
    confere({{A, I,
              QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão "
                             "dentro da faixa permitida! O seguinte Erro Ocorreu:'x' não é um "
                             "valor inteiro válido")}},
            "after");
    // Without an error the event's own result is passed through and no box is shown.
    EXPECT_TRUE(EntregaComTratador([] { return true; }));
    EXPECT_TRUE(caixas().empty());
}

// Followed in the expected text by a line feed and an excerpt of the message that starts at the
// constraint name.
const QString kFK = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
// Followed by the whole message in upper case, unlike the foreign key box, which shows only an
// excerpt.
const QString kPK = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
    "cancelada.\r");
const QString Er = QStringLiteral("Erro");
constexpr TipoMensagem X = TipoMensagem::Erro;

// One row for the dataset translator. It takes only a text, so there is no kind or code, and a row
// may list several boxes in the order they must appear.
struct CasoTraducao
{
    QString mensagem;
    std::vector<Caixa> caixas;
};

// The rules are not exclusive: each one that matches shows its own box, so one message can produce
// two. When none matches, a single general box carries the message as it came, even when it is
// empty.
TEST_F(Tradutor, EveryRuleOfTheDatasetTranslatorThatHoldsShowsItsBox)
{
    // The excerpt runs from the constraint name through its closing quote, so the box ends in
    // FK_MORPA_GESTOR_1" and the table name after it is left out.
    const QString fk =
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_MORPA_GESTOR_1\" on "
                       "table \"MORPA_GESTOR\"");
    // Matches two rules and expects two boxes, foreign key first. The excerpt in the first stops
    // at the quote after FK_A, although the message goes on to PK_B.
    const QString ambos = QStringLiteral("violation of FOREIGN KEY constraint \"FK_A\" and PRIMARY "
                                         "or UNIQUE KEY constraint \"PK_B\"");
    // The box leaves out the first line, "exception 3", and begins its excerpt at the exception's
    // name.
    const QString anulado =
        QStringLiteral("exception 3\nVALOR_MENOR_ANULADO\nValor menor que o anulado");
    const QString deadlock = QStringLiteral("deadlock\nupdate conflicts with concurrent update");
    // Whether the message is echoed in upper case depends on the rule: the primary key and unknown
    // column boxes do so, as "Column unknown\nxyz" becomes "COLUMN UNKNOWN\nXYZ", while the
    // deadlock and general boxes keep the original letters.
    const CasoTraducao casos[] = {
        {fk, {{Er, X, kFK + QStringLiteral("\nFK_MORPA_GESTOR_1\"")}}},
        {ambos,
         {{Er, X, kFK + QStringLiteral("\nFK_A\"")},
          {Er, X,
           kPK + QStringLiteral("VIOLATION OF FOREIGN KEY CONSTRAINT \"FK_A\" AND PRIMARY OR "
                                "UNIQUE KEY CONSTRAINT \"PK_B\"")}}},
        {QStringLiteral(
             "attempt to store duplicate value (visible to active transactions) in unique "
             "index \"IDX\""),
         {{Er, X,
           kPK + QStringLiteral("ATTEMPT TO STORE DUPLICATE VALUE (VISIBLE TO ACTIVE TRANSACTIONS) "
                                "IN UNIQUE INDEX \"IDX\"")}}},
        {deadlock,
         {{A, TipoMensagem::Aviso,
           QStringLiteral("Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se "
                          "persistir o problema entre em contato com seu representante ou suporte "
                          "técnico, informando o problema abaixo.\r\rDescrição do problema: \r") +
               deadlock}}},
        // No double quote after the phrase: the excerpt runs to the end.
        {anulado,
         {{Er, X,
           QStringLiteral(
               "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar "
               "negativo devido já existir uma anulação! \rA Operação será "
               "cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO\nValor menor que o "
               "anulado")}}},
        {QStringLiteral("Field 'CODIGO' must have a value"),
         {{Er, X,
           QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar "
                          "um Valor")}}},
        {QStringLiteral("Column unknown\nxyz"),
         {{Er, X,
           QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de "
                          "Dados...\rEfetuar Atualização do GRENDA...\r\rPode ser Necessário "
                          "Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
                          "Encontrado:COLUMN UNKNOWN\nXYZ")}}},
        {QStringLiteral("nada conhecido"),
         {{Er, X, QStringLiteral("Ocorreram Problemas...\rnada conhecido")}}},
        {QString(), {{Er, X, QStringLiteral("Ocorreram Problemas...\r")}}},
        // The unique key of the payment discounts needs the suite's
        // parameters; without a database to read them the rule is passed
        // over.
        {QStringLiteral("UNQ1_DESCON_DETALHE_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD"),
         {{Er, X,
           QStringLiteral("Ocorreram Problemas...\rUNQ1_DESCON_DETALHE_RECEIT_DESCON_DETALHE_"
                          "DESCSUB_SUBORD")}}},
        // A lock message whose lookup fails: the plain box as well.
        {QStringLiteral("FALHA CATASTRÓFICA"),
         {{Er, X, QStringLiteral("Ocorreram Problemas...\rFALHA CATASTRÓFICA")}}},
        // Upper case is a to z only: accented letters do not match.
        {QStringLiteral("falha catastrófica"),
         {{Er, X, QStringLiteral("Ocorreram Problemas...\rfalha catastrófica")}}},
    };
    for (const CasoTraducao& c : casos) {
        TrataErroBanco(c.mensagem);
        confere(c.caixas, c.mensagem.toStdString());
    }
}

// A suite installation whose year database the translator's lookups read.
class TradutorComBanco : public Tradutor
{
protected:
    TradutorComBanco()
    {
        // The base constructor has already run and chosen an empty folder, so this call replaces
        // it. The base destructor resets the setting for both.
        DefinePastaPrograma(programa.path());
        // The closing slash is needed, because the subfolder and file names below are appended
        // directly.
        const QString base = dados.path() + QStringLiteral("/KOVA_8/");
        QFile ini(programa.filePath(QStringLiteral("KOVA.INI")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[KOVA]\r\nAno=2023\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n");
        // Closing writes out the buffered text, so the settings are complete on disk before a
        // lookup reads them.
        ini.close();
        QDir().mkpath(base + QStringLiteral("ARQ2023"));
        // This path has to agree with the ini above: the base folder plus the year, 2023, in both
        // the folder and the file name. Change one and the lookups no longer reach this file.
        arquivo = base + QStringLiteral("ARQ2023/KOVA2023.FDB");
        test::TestDatabase modelo =
            test::TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
        // The schema is built once from the script and its file copied to the place the suite
        // expects. The copy is made while modelo is still alive.
        EXPECT_TRUE(QFile::copy(modelo.filePath(), arquivo));
        // QFile::copy carries over the source's permissions, so owner read and write access is set
        // explicitly for the updates that follow.
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Runs one statement in a connection and transaction of its own and commits it. The commit is
    // essential: the translator reads through another connection, which would not see uncommitted
    // rows.
    void executa(const QString& sql, std::initializer_list<Value> params = {})
    {
        db::Connection c(test::TestDatabase::paramsFor(arquivo, test::DbTarget::Embedded));
        c.open();
        db::Transaction t(c);
        t.execute(sql, params);
        t.commit();
    }

    QTemporaryDir programa, dados;
    QString arquivo;
};

TEST_F(TradutorComBanco, TheDiscountRuleFollowsTheSuiteParameters)
{
    // The text also has the words that bring up the primary key box in the table above. With this
    // index name neither outcome is that box: it is the discount warning or the general one.
    const QString m =
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint "
                       "\"UNQ1_DESCON_DETALHE_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD\"");
    const QString desconto = QStringLiteral(
        "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
        "parametrizado, o sistema está controlando o saldo financeiro do desconto pelo "
        "Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente "
        "igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente "
        "do Detalhamento da Conta Corrente possuir data de encerramento. \r\rDescrição do "
        "problema: \r");
    struct Caso
    {
        const char* detalhe;
        const char* desconto;
        bool mostra;
    };
    // The warning appears when the two parameters do not match up: N or ME against S, or S against
    // N. S with S, and me with n, fall back to the general box. The blanks around ME check that
    // padding in the stored value does not matter.
    const Caso casos[] = {
        {"N", "S", true},  {" ME ", "S", true}, {"S", "N", true},
        {"S", "S", false}, {"me", "n", false},
    };
    // Both rows are created once with empty values, because the updates in the loop would change
    // nothing if the rows were absent.
    executa(QStringLiteral("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', "
                           "'RECEITA_DETALHE', '')"));
    executa(QStringLiteral("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', "
                           "'CTA_PAG_DESCO', '')"));
    for (const Caso& c : casos) {
        executa(
            QStringLiteral("UPDATE CONFIG_KOVA SET VALOR = ? WHERE PARAMETRO = 'RECEITA_DETALHE'"),
            {QString::fromLatin1(c.detalhe)});
        executa(
            QStringLiteral("UPDATE CONFIG_KOVA SET VALOR = ? WHERE PARAMETRO = 'CTA_PAG_DESCO'"),
            {QString::fromLatin1(c.desconto)});
        // The parameters change between cases within one process, so the translator has to read
        // them anew each time. Values kept from the first case, N and S, would still show the
        // warning for S and S.
        TrataErroBanco(m);
        if (c.mostra)
            confere({{A, TipoMensagem::Aviso, desconto + m}},
                    std::string(c.detalhe) + "/" + c.desconto);
        else
            confere({{Er, X, QStringLiteral("Ocorreram Problemas...\r") + m}}, c.detalhe);
    }
}

TEST_F(TradutorComBanco, TheLockRuleNamesWhoLockedTheDatabase)
{
    // Names the exception that sends the translator to the CADCLI table for the details of the
    // lock.
    const QString m =
        QStringLiteral("exception 7\nBANCO_BLOQUEADO\nOPERAÇÃO NÃO PERMITIDA, BANCO DE "
                       "DADOS BLOQUEADO!");
    // BLOQBANCO = 'S' marks the lock; the name and the message stored beside it must both turn up
    // in the box.
    executa(QStringLiteral("INSERT INTO CADCLI (CLNT1, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES "
                           "('PREFEITURA', 'S', 'MARIA', 'Fechamento do mês')"));
    TrataErroBanco(m);
    confere({{Er, X,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                             "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável "
                             "pelo bloqueio: MARIA\rMensagem do usuário: Fechamento do "
                             "mês\r\rErro:") +
                  m}},
            "locked");

    // There is no WHERE, so every row is unlocked. The same message now gives a box with its text
    // alone, without the general prefix. That differs from a lookup that fails, as in the table
    // test without a database, where the prefix is present.
    executa(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    TrataErroBanco(m);
    confere({{Er, X, m}}, "not locked");
}

} // namespace
} // namespace velta
