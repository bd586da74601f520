/*
 * Turns errors into Portuguese message boxes by two separate routes. An exception reaching
 * AppException is classified into a TipoErro, and that type selects a fixed box, a chain of phrase
 * tests or the Firebird code table; in the chains and the table the first match wins.
 * TrataErroBanco receives only a text and tests its rules one after another, so several can
 * answer. The reconnection callback, support contact, debugger flag and installed flag are
 * process-wide state, so they must be set before the error that needs them.
 */
#include "shell/app_exception.h"

#include "platform/dataset/dataset_error.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "shell/acesso_banco.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "shell/texto.h"

#include <any>
#include <optional>
#include <QCoreApplication>
#include <typeinfo>
#include <variant>

namespace velta {

namespace {

// Called by reconecta after a lost connection; empty means that nobody can reopen the database and
// only the failure box appears.
std::function<void()> g_reconexao;
// Read only by EntregaComTratador and TratadorAplicacaoInstalado; AppException and
// ExecutaComTratador work whether or not it is set.
bool g_instalado = false;
#ifdef NDEBUG
bool g_sobDepurador = false;
#else
bool g_sobDepurador = true;
#endif
// Both contact parts may stay blank: mensagemCorrupcao leaves out whichever is missing.
QString g_suporteNome;
QString g_suporteEmail;

const QString kAtencao = QStringLiteral("Atenção");
const QString kErroEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kErro = QStringLiteral("Erro");

// Positions counted from 1, 0 when absent, and a copy that tolerates
// positions outside the text: the messages are cut the way they always
// were, and a phrase that is missing yields an empty or partial part.
qsizetype pos(const QString& trecho, const QString& texto)
{
    // indexOf gives -1 for an absent phrase, so adding 1 yields both the 1-based position and the
    // 0 that means absent. The offsets in the callers count on this base.
    return texto.indexOf(trecho) + 1;
}

QString copia(const QString& texto, qsizetype inicio, qsizetype quantidade)
{
    // Positions before the text use up part of the count instead of moving the window: start -2
    // with count 10 covers positions -2 to 7, so it becomes start 1 with count 7.
    if (inicio < 1) {
        quantidade += inicio - 1;
        inicio = 1;
    }
    // Callers compute counts by subtraction and these can turn negative when a phrase is missing.
    // QString::mid reads a negative length as "to the end", so this test must come before it.
    if (quantidade <= 0 || inicio > texto.size())
        return QString();
    return texto.mid(inicio - 1, quantidade);
}

QString resto(const QString& texto, qsizetype inicio)
{
    // The whole length is a count that is always large enough, because mid stops at the end of the
    // text.
    return copia(texto, inicio, texto.size());
}

// From a position (from 0) up to, and without, the next occurrence of a
// character, or to the end.
QString ate(const QString& texto, qsizetype inicio, QChar fim)
{
    // A start past the end is an ordinary case: for a text that ends in "Column unknown" the
    // computed name position lies beyond the last character, and the name comes out empty.
    if (inicio < 0 || inicio >= texto.size())
        return QString();
    const qsizetype f = texto.indexOf(fim, inicio);
    return f < 0 ? texto.mid(inicio) : texto.mid(inicio, f - inicio);
}

// Each box of the handler and of TrataErroBanco goes through here with a single OK button, so
// there is no answer to return.
void caixa(const QString& titulo, const QString& texto,
           TipoMensagem tipo = TipoMensagem::Informacao)
{
    MensagemComTitulo(titulo, texto, tipo, Botao::OK, Botao::Nenhum);
}

// The suite's own error types are asked for their QString text first; what() is the last resort
// and is read as UTF-8. A new error type with its own text accessor needs a line here, or its box
// shows what() instead.
QString textoDe(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->message();
    if (const auto* d = dynamic_cast<const DataSetError*>(&e))
        return d->message();
    if (const auto* d = dynamic_cast<const Erro*>(&e))
        return d->mensagem();
    if (const auto* d = dynamic_cast<const ini::IniError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

// The fallback box for errors that no rule recognises. The heading appears even when M is empty,
// so the user still sees that something failed.
void caixaErroGeral(const QString& M)
{
    caixa(kAtencao, QStringLiteral("O seguinte erro ocorreu...\rErro:") + M);
}

void reconecta()
{
    // Calling an empty std::function would throw std::bad_function_call, so the missing callback
    // is handled before the call.
    if (!g_reconexao)
        return;
    // This already runs inside error handling. A failed reopening is therefore reported in its own
    // box here and not sent back through AppException, which could classify it as another lost
    // connection and try again without end.
    try {
        g_reconexao();
    } catch (const std::exception& e) {
        // The lost connection stays closed; the user is told why.
        caixaErroGeral(textoDe(e));
    }
}

const QString kAtualizeEstrutura = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComoAtualizar = QStringLiteral(
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

// The dataset and field of a text like qryCliente: Field 'CGC' not found.
QString campoDaMensagem(const QString& M)
{
    // "Field '" takes 7 characters, so the name starts 7 after the F and ends at the next
    // apostrophe. In "qryCliente: Field 'CGC' not found" the F has index 12, the name starts at 19
    // and the result is CGC. Callers have already checked that "Field" is present.
    return ate(M, M.indexOf(QLatin1String("Field")) + 7, u'\'');
}

void campoNaoEncontrado(const QString& M)
{
    // The 3 removes the F's own position and the ": " before it: with "qryCliente: Field" pos is
    // 13 and the 10 characters of qryCliente remain. A text that begins with "Field" gives a
    // negative count and so an empty table name.
    const QString tabela = copia(M, 1, pos(QStringLiteral("Field"), M) - 3);
    caixa(kErroEstrutura,
          QStringLiteral("O Campo \"") + campoDaMensagem(M) +
              QStringLiteral("\" não foi encontrado na tabela ") + tabela + QStringLiteral("!! ") +
              u'\r' + kAtualizeEstrutura + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
              QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                             "das tabelas\"-\"GRENDA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela "
                             "internet no site."));
}

void tipoDeCampoModificado(const QString& M)
{
    caixa(kErroEstrutura,
          QStringLiteral("O Tipo do Campo \"") + campoDaMensagem(M) +
              QStringLiteral("\" foi modificado !!  ") + u'\r' + kAtualizeEstrutura + u'\r' +
              QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da "
                             "Base de Dados\" - \"Correção da Estrutura\"!!!") +
              QStringLiteral("\r\r") +
              QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição "
                             "das tabelas\" pela internet no site."));
}

// value is not a valid value for field 'X'. The allowed range is A to B
void foraDaFaixa(const QString& M)
{
    // Traced below with "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to
    // 100", where p is 5, t is 49 and a is 72.
    const qsizetype p = pos(QStringLiteral("is not a valid value for field"), M);
    const qsizetype t = pos(QStringLiteral("The allowed range is"), M);
    const qsizetype a = pos(QStringLiteral("to"), M);
    const QString valor = copia(M, 1, p - 1).trimmed();
    // The phrase has 30 characters, then come a space and an apostrophe, so the name starts at p +
    // 32 = 37. The 35 also takes off the closing apostrophe, the full stop and the space before
    // "The": 49 - 5 - 35 = 9, the length of PercPerda.
    QString campo = copia(M, p + 32, t - p - 35).trimmed();
    // "The allowed range is" has 20 characters, so the lower limit lies between position 69 and
    // the "to" at 72: " 0 ", trimmed to 0. The upper limit is what follows the two letters of
    // "to", here 100.
    const QString menor = copia(M, t + 20, a - (t + 20)).trimmed();
    const QString maior = resto(M, a + 2).trimmed();
    // These two field names are replaced by readable ones; other names go into the box as the
    // dataset spells them.
    if (campo == u"PercConsumo")
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == u"PercPerda")
        campo = QStringLiteral("Percentual da Perda");
    caixa(kAtencao, QStringLiteral("O Valor Informado de: <") + valor +
                        QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + campo +
                        QStringLiteral(">  deve estar entre  <") + menor +
                        QStringLiteral(">  e  <") + maior + QStringLiteral("%>"));
}

// Shared by both chains. The user confirms the failure box before the reopening starts, and a
// failed reopening then adds a second box with its own reason.
void falhaDeConexao(const QString& M)
{
    caixa(kAtencao, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + M);
    reconecta();
}

// Case-sensitive, unlike the tests made on the uppercase copy U, so the phrases passed in must
// keep the exact spelling of the library's message.
bool tem(const QString& M, const char* frase)
{
    return M.contains(QString::fromUtf8(frase));
}

// Tests run from top to bottom and the first match returns, so the order is part of the behaviour:
// a narrow test has to stand before a wider one that would also accept its text.
void cadeiaAcessoDados(const QString& M)
{
    // U serves only for matching without regard to case; the boxes and the cuts use M, so names
    // keep their original spelling.
    const QString U = MaiusculasAZ(M);
    const auto atencao = [](const char* texto) { caixa(kAtencao, QString::fromUtf8(texto)); };
    // Both phrases are required because campoNaoEncontrado cuts the text around "Field". "Not
    // found" without it goes on to the later tests.
    if (M.contains(QLatin1String("Field")) && U.contains(QLatin1String("NOT FOUND")))
        return campoNaoEncontrado(M);
    if (M.contains(QLatin1String("Field")) &&
        U.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE")))
        return tipoDeCampoModificado(M);
    // Only the bare text matches here. A key violation with further details fails this equality
    // and is caught by the contains test lower down, which shows those details too.
    if (M == u"Key violation") {
        return caixa(kAtencao,
                     QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                     TipoMensagem::Aviso);
    }
    if (M == u"Master has detail records. Cannot delete or modify.") {
        return atencao("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                       "cadastro(s).\r\rVerifique e tente novamente...");
    }
    if (tem(M, "a valid date"))
        return atencao("Data inválida, favor redigitá-la.");
    // The name starts at position 7, after "Field ", and the 8 leaves out the space before "must".
    // In "Field 'NOME' must have a value" the phrase is at 14, so 6 characters are taken: 'NOME'
    // with both apostrophes.
    if (tem(M, "must have a value")) {
        // Field 'X' must have a value: the name with its apostrophes.
        const QString nome = copia(M, 7, pos(QStringLiteral("must have a value"), M) - 8);
        return caixa(kAtencao,
                     QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!"));
    }
    if (tem(M, "Record locked by another user")) {
        return atencao("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                       "usuário.\r\rVerifique, ou tente mais tarde.");
    }
    if (M == u"Record/Key deleted")
        return atencao("Este registro foi excluído por outro usuário!!");
    // The 7 skips the six characters of "Field:" and the space after them; the rest of the text is
    // taken as the field's name.
    if (tem(M, "Field value required")) {
        return caixa(kAtencao, QStringLiteral("O Campo ") +
                                   resto(M, pos(QStringLiteral("Field:"), M) + 7) +
                                   QStringLiteral(" deve ser preenchido!!"));
    }
    if (M == u"Cannot perform this operation on a closed dataset")
        return atencao("Um Arquivo utilizado por esta janela não está Aberto!!");
    if (tem(M, "There is no default printer currently selected"))
        return atencao("ATENÇÃO! Não existe impressora instala ou definida como padrão.");
    // As with "Field:" above, 6 is the five characters of "File:" plus one space, and the
    // remainder is the file's name.
    if (tem(M, "Table does not exist")) {
        return caixa(kAtencao, QStringLiteral("O Arquivo não existe. -> ") +
                                   resto(M, pos(QStringLiteral("File:"), M) + 6));
    }
    if (tem(M, "Dataset not in edit or insert mode"))
        return atencao("O Arquivo não está em modo edição ou inserção!!");
    if (tem(M, "Cannot focus a disable"))
        return atencao("Não é possível focar uma janela invisível ou inexistente!!");
    if (tem(M, "empty dataset"))
        return atencao("Operação inválida em uma tabela vazia!!");
    if (tem(M, "Circular datalinks are not"))
        return atencao("Ocorreu um Circular Datalink!!");
    if (tem(M, "is not a valid floating point"))
        return atencao("Número inválido favor redigitá-lo!");
    // Reached by key violations that carry more than the bare phrase; M is appended because its
    // details tell which key was hit.
    if (tem(M, "Key violation")) {
        return caixa(kAtencao,
                     QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") +
                         M);
    }
    if (tem(M, "Invalid input value.")) {
        return atencao("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                       "retornar o conteúdo anterior");
    }
    if (tem(M, "is not a valid value for field"))
        return foraDaFaixa(M);
    // Tested on U, so the spelling's case does not matter. This is the one branch of the chain
    // that does more than show a box: it also starts the reconnection.
    if (U.contains(QLatin1String("UNABLE TO COMPLETE")))
        return falhaDeConexao(M);
    // An unrecognised text is shown as it came, without the general heading, which here is kept
    // for the empty text.
    if (!M.isEmpty())
        return caixa(kAtencao, M);
    // A failure without a text is still a failure: the user is told.
    caixaErroGeral(M);
}

// Handles engine texts spread over several lines, where the missing object's name stands on the
// line after the phrase. As in the data-access chain, the first match returns.
void cadeiaOutrosErros(const QString& M)
{
    // Positions found in U are used to cut M, so both must have the same length: MaiusculasAZ may
    // change letters but not add or remove characters.
    const QString U = MaiusculasAZ(M);
    const qsizetype tabela = U.indexOf(QLatin1String("TABLE UNKNOWN"));
    if (tabela >= 0) {
        const qsizetype linha = M.indexOf(u'\n', tabela);
        const QString nome = linha < 0 ? QString() : ate(M, linha + 1, u'\n').trimmed();
        return caixa(kErroEstrutura,
                     QStringLiteral("A Tabela \"") + nome +
                         QStringLiteral("\" não foi encontrada no banco de dados !! ") + u'\r' +
                         kAtualizeEstrutura + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
                         QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                        "\"Definição das tabelas\"-\"GRENDA\" pelo atualizador "
                                        "automático ou pela internet no site. "));
    }
    if (U.contains(QLatin1String("COLUMN UNKNOWN"))) {
        const qsizetype inicio = U.indexOf(QLatin1String("UNKNOWN")) + 8;
        const QString nome = ate(M, inicio, u'\n').left(19999).trimmed();
        return caixa(kErroEstrutura,
                     QStringLiteral("O Campo \"") + nome +
                         QStringLiteral("\" não foi encontrado na tabela !! ") + u'\r' +
                         kAtualizeEstrutura + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
                         QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                        "\"Definição das tabelas\"-\"GRENDA\" através do módulo "
                                        "\"atualizador automático via internet\" ou pelo site."));
    }
    if (U.contains(QLatin1String("UNABLE TO COMPLETE")))
        return falhaDeConexao(M);
    // No phrase matched, so the engine's own text goes out under the general heading, even when it
    // is empty.
    caixaErroGeral(M);
}

// One row of the code table: which code it answers and how its box text is put together.
struct MensagemFirebird
{
    std::intptr_t codigo;
    // Null means the text is built at run time by mensagemCorrupcao, since it depends on the
    // registered contact and cannot be a constant.
    const char* texto;
    // True adds the error's own text directly after this one, with no separator, so such a text
    // has to end in whatever space or punctuation it needs.
    bool anexa;
};

// Searched from the start until a code matches. The codes are unique and not sorted, so a new row
// may go anywhere but must not repeat a code, since the second row would never be reached.
constexpr MensagemFirebird kMensagensFirebird[] = {
    {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte", false},
    {335544324, "Endereço inválido para o Banco de dados. Conexão não está Ativa", true},
    {335544346, "Tabelas de Sistema Corrompidas", false},
    {335544363, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador ", false},
    {335544375,
     "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
     "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
     "Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o "
     "serviço INTERBASE SERVER está ativo",
     false},
    {335544402, "Internal ERROR. ", true},
    {335544415, "Internal ERROR. ", true},
    {335544404, nullptr, false}, // the corruption message names the support person
    {335544451,
     "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
     "atualizado por outro Usuário",
     false},
    {335544466,
     "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
     "excluídos",
     false},
    {335544472, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador",
     true},
    {335544517, "Exceção encontrata no banco de dados. ", true},
    {335544531, "Voce não pode entrar com um Registro NULO.", false},
    {335544665, "Chave Primária já existente. Regitro não pode ser duplicado", false},
    {335544676, "Falta de Memória no Servidor Interbase", false},
    {335544706, "O Nome do Servidor não foi Encontrado ", true},
    {335544721,
     "O Servidor de Rede selecionado no Configurador do Servidor (KOVA) não foi encontrado ", true},
    {335544722, "Erro na Conexão de Rede Local ", true},
    {335544726, "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede", false},
    {335544741,
     "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
     "\rlocalidade selecionada ou tente mais tarde.",
     false},
    {335544751, "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido",
     false},
    {335544753, "Usuário Já Existente no Interbase", false},
    {335544754, "Erro Adicionando Usuário", false},
    {335544755, "Erro Modificando dados do Usuário", false},
    {335544756, "Erro deletando Usuário do Servidor Interbase", false},
};

// Builds the contact as name, then the e-mail in brackets, with a space only when both exist. With
// neither, the colon is dropped too and the sentence ends right after "suporte".
QString mensagemCorrupcao()
{
    QString contato = g_suporteNome.trimmed();
    if (!g_suporteEmail.trimmed().isEmpty())
        contato += (contato.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(") +
                   g_suporteEmail.trimmed() + QStringLiteral(")");
    return QStringLiteral("Foi detecado corrupção no Banco de Dados.\rAnote o módulo que você está "
                          "operando\re contate o responsável pelo suporte") +
           (contato.isEmpty() ? QString() : QStringLiteral(": ") + contato) + QStringLiteral(".");
}

void processaMensagensPendentes()
{
    // Without an application object there is no event queue to serve, as in a program that calls
    // the translator before creating one. Otherwise handlers of waiting events can run inside this
    // call, before the box opens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

// Sets only text and type. It never yields Firebird or FireDAC and leaves codigo at 0: those two
// types reach AppException only through an ErroAplicacao filled in by the caller.
ErroAplicacao ClassificaErro(const std::exception& e)
{
    ErroAplicacao erro;
    erro.mensagem = textoDe(e);
    // The first matching type decides, so the suite's own classes are tested before the standard
    // ones. The bad_* types are listed by name because they do not derive from std::logic_error;
    // std::invalid_argument and std::out_of_range do, and so count as faults of the program.
    if (dynamic_cast<const DataSetError*>(&e))
        erro.tipo = TipoErro::AcessoDados;
    else if (dynamic_cast<const ErroConversao*>(&e))
        erro.tipo = TipoErro::Conversao;
    else if (dynamic_cast<const std::logic_error*>(&e) ||
             dynamic_cast<const std::bad_optional_access*>(&e) ||
             dynamic_cast<const std::bad_variant_access*>(&e) ||
             dynamic_cast<const std::bad_function_call*>(&e) ||
             dynamic_cast<const std::bad_cast*>(&e) || dynamic_cast<const std::bad_any_cast*>(&e))
        erro.tipo = TipoErro::ViolacaoAcesso;
    else
        erro.tipo = TipoErro::Outro;
    return erro;
}

void DefineReconexaoBanco(std::function<void()> reconecta)
{
    // Replaces any earlier callback. Whoever registers one that captures an object must register
    // an empty function before that object is destroyed, because the next lost connection would
    // call it.
    g_reconexao = std::move(reconecta);
}

void TfrmAppException::DefineSobDepurador(bool sobDepurador)
{
    g_sobDepurador = sobDepurador;
}

void TfrmAppException::DefineContatoSuporte(const QString& nome, const QString& email)
{
    g_suporteNome = nome;
    g_suporteEmail = email;
}

void TfrmAppException::MostraErroFirebird(std::intptr_t codigo, const QString& mensagem)
{
    for (const MensagemFirebird& m : kMensagensFirebird) {
        // A linear search is enough here: it runs once per error shown, just before the user has
        // to answer a box.
        if (m.codigo != codigo)
            continue;
        const QString texto = m.texto ? QString::fromUtf8(m.texto) : mensagemCorrupcao();
        return caixa(kAtencao, m.anexa ? texto + mensagem : texto);
    }
    // A code the table does not know is still an error the user must see.
    caixaErroGeral(mensagem);
}

void TfrmAppException::AppException(const std::exception& E)
{
    // This type ends an operation on purpose and without a word. It has to be filtered before
    // ClassificaErro, which would give it an ordinary type and so a box.
    if (dynamic_cast<const AbortoSemMensagem*>(&E))
        return;
    AppException(ClassificaErro(E));
}

void TfrmAppException::AppException(const ErroAplicacao& E)
{
    const QString& M = E.mensagem;
    // Each case returns and there is no default, so a TipoErro added without its own case would
    // end here with no box at all.
    switch (E.tipo) {
    case TipoErro::Firebird:
        return MostraErroFirebird(E.codigo, M);
    case TipoErro::FireDAC: {
        const QString minusculas = M.toLower();
        // Both phrases are needed to blame the client library's word size; a load failure for
        // another reason goes on to the data-access chain. Lower case is used only for the test,
        // and the box shows M unchanged.
        if (minusculas.contains(QLatin1String("cannot load vendor library")) &&
            minusculas.contains(QLatin1String("architecture"))) {
            return caixa(kAtencao,
                         QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no "
                                        "servidor deve ser de mesma versão e 32 bits (x86).\r\r") +
                             M,
                         TipoMensagem::Erro);
        }
        return cadeiaAcessoDados(M);
    }
    case TipoErro::AcessoDados:
        return cadeiaAcessoDados(M);
    case TipoErro::Conversao:
        return caixa(kAtencao, QStringLiteral("Data ou Número Inválido.\r Verifique se os dados "
                                              "digitados estão dentro da faixa permitida! O "
                                              "seguinte Erro Ocorreu:") +
                                   M);
    case TipoErro::ViolacaoAcesso:
        // The flag changes only the wording: the long text asks the user to note the module and
        // call the representative.
        if (g_sobDepurador) {
            return caixa(kAtencao, QStringLiteral("Erro de violação de compartilhamento de "
                                                  "Memória.\rErro interno da aplicação.Anote o "
                                                  "módulo que você está operando\r e contate seu "
                                                  "representante...\r\r") +
                                       M);
        }
        // Outside a debugger the fault is shown all the same: the user
        // must know that the operation did not happen.
        return caixaErroGeral(M);
    case TipoErro::Outro:
        return cadeiaOutrosErros(M);
    }
}

// For code that runs outside event delivery. It uses the full handler without looking at
// g_instalado and returns normally after an error, so the caller cannot tell success from failure.
void ExecutaComTratador(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    }
}

void InstalaTratadorAplicacao()
{
    g_instalado = true;
}

bool TratadorAplicacaoInstalado()
{
    return g_instalado;
}

bool EntregaComTratador(const std::function<bool()>& entrega)
{
    try {
        // The event's own result is passed through unchanged, so false can mean either that the
        // event was not wanted or that it failed.
        return entrega();
    } catch (const AbortoSemMensagem&) {
        // Must stand before the std::exception clause, which would otherwise take it. It also
        // keeps a silent abort silent before the handler is installed, when AppException is not
        // there to filter it.
        return false;
    } catch (const std::exception& e) {
        if (g_instalado)
            TfrmAppException::AppException(e);
        else
            caixa(QCoreApplication::applicationName(), textoDe(e), TipoMensagem::Erro);
        return false;
    }
}

namespace {

// Shared by the two reads that TrataErroBanco makes on its own connections, so both see committed
// data in the same way.
db::TransactionOptions leitura()
{
    return {db::Isolation::ReadCommitted, true};
}

// Whether the suite's parameters say that the payment discounts are
// controlled by the revenue detail; false when they cannot be read.
bool descontoPorDetalhamento()
{
    try {
        db::Connection conexao(ParametrosBanco(BancoDoExercicio()));
        conexao.open();
        db::Transaction t(conexao, leitura());
        // Gives the trimmed VALOR of the first row, or an empty text when the parameter has no
        // row. An empty text equals none of the values tested below, so a missing parameter counts
        // as not controlled.
        const auto valor = [&](const QString& parametro) {
            db::ResultSet rs =
                t.query(QStringLiteral("SELECT A.* FROM CONFIG_KOVA A WHERE "
                                       "A.modulo = ? AND A.parametro = ? ") +
                            FiltroDBCliente(QStringLiteral("A"), QStringLiteral("AND")),
                        {QStringLiteral("CONTAS"), parametro});
            return rs.next() ? rs.value(u"VALOR").toString().trimmed() : QString();
        };
        const QString detalhe = valor(QStringLiteral("RECEITA_DETALHE"));
        const QString desconto = valor(QStringLiteral("CTA_PAG_DESCO"));
        // Any one of the three is enough: RECEITA_DETALHE "S" with CTA_PAG_DESCO "N" gives true,
        // while "S" with "S", or with no row, gives false. The comparison is case-sensitive.
        return detalhe == u"N" || detalhe == u"ME" || desconto == u"N";
    } catch (const std::exception&) {
        // The caller is already reporting an error, so a failed read only drops the special
        // explanation and the other rules still run.
        return false;
    }
}

// The lock data kept in CADCLI: whether the database is locked, by whom, and that user's message.
struct Bloqueio
{
    QString banco;
    QString nome;
    QString mensagem;
};

// Keeps two outcomes apart for the caller: nullopt when the read failed, and a Bloqueio with empty
// fields when the table has no row. The second is treated as not locked.
std::optional<Bloqueio> leBloqueio()
{
    try {
        // A connection of its own, so the read does not depend on the state of the one that has
        // just reported the error. It is declared before the transaction and therefore outlives
        // it.
        db::Connection conexao(ParametrosBanco(BancoDoExercicio()));
        conexao.open();
        db::Transaction t(conexao, leitura());
        db::ResultSet rs =
            t.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        Bloqueio b;
        if (rs.next()) {
            b.banco = rs.value(0).toString();
            b.nome = rs.value(1).toString();
            b.mensagem = rs.value(2).toString();
        }
        return b;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A line feed and the text from the phrase up to its first double quote.
QString trecho(const QString& M, qsizetype inicio)
{
    // The quote is kept in the result. From constraint "FK_PEDIDO" on table "PEDIDO", starting at
    // the F, the part is FK_PEDIDO" without the table; with no quote the text runs to its end.
    const qsizetype aspas = M.indexOf(u'"', inicio);
    return QStringLiteral("\n") + (aspas < 0 ? M.mid(inicio) : M.mid(inicio, aspas - inicio + 1));
}

// Setting mostrou here ties it to a box that was really shown; TrataErroBanco reads it at the end
// to decide on the general box.
void caixaTraducao(const QString& titulo, const QString& texto, TipoMensagem tipo, bool& mostrou)
{
    processaMensagensPendentes();
    caixa(titulo, texto, tipo);
    mostrou = true;
}

} // namespace

// The rules are separate ifs, not a chain: a text with both "DEADLOCK" and "FK_" shows two boxes,
// in the order of the code. Adding an else between them would hide the later explanations.
void TrataErroBanco(const QString& M)
{
    const QString U = MaiusculasAZ(M);
    bool mostrou = false;
    // Set only when the lock data could not be read. It forces the general box at the end, even if
    // an earlier rule has already shown one.
    bool leituraFalhou = false;

    // All four names must be in the text before the database is asked: descontoPorDetalhamento
    // stands last so that its connection is opened only for this particular key.
    if (U.contains(QLatin1String("UNQ1_DESCON_DETALHE")) &&
        U.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        U.contains(QLatin1String("_DESCSUB")) && U.contains(QLatin1String("_SUBORD")) &&
        descontoPorDetalhamento()) {
        caixaTraducao(
            kAtencao,
            QStringLiteral(
                "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto "
                "pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da "
                "Conta Corrente igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta "
                "verificação ocorre independente do Detalhamento da Conta Corrente possuir data "
                "de encerramento. \r\rDescrição do problema: \r") +
                M,
            TipoMensagem::Aviso, mostrou);
    }
    if (U.contains(QLatin1String("DEADLOCK"))) {
        caixaTraducao(kAtencao,
                      QStringLiteral("Ocorreram Problemas com conflito de transação! \r\rTente "
                                     "novamente! Se persistir o problema entre em contato com "
                                     "seu representante ou suporte técnico, informando o "
                                     "problema abaixo.\r\rDescrição do problema: \r") +
                          M,
                      TipoMensagem::Aviso, mostrou);
    }
    // The position comes from U but cuts M, so the box shows the constraint's name as the engine
    // spelled it. This again needs both texts to have equal length.
    if (const qsizetype i = U.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); i >= 0) {
        caixaTraducao(kErro,
                      QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o "
                                     "valor poderá ficar negativo devido já existir uma "
                                     "anulação! \rA Operação será cancelada.\r\r Checagem:") +
                          trecho(M, i),
                      TipoMensagem::Erro, mostrou);
    }
    if (const qsizetype i = U.indexOf(QLatin1String("FK_")); i >= 0) {
        caixaTraducao(kErro,
                      QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro "
                                     "que você está tentando alterar ou excluir...\rA Operação "
                                     "será cancelada.\r\r Erro de chave estrangeira:") +
                          trecho(M, i),
                      TipoMensagem::Erro, mostrou);
    }
    // Either phrase is enough. Here and in the missing-column rule the box shows the uppercase
    // copy U instead of M.
    if (U.contains(QLatin1String("UNIQUE INDEX")) || U.contains(QLatin1String("PK_"))) {
        caixaTraducao(kErro,
                      QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                     "Existe...\r\rA Operação será cancelada.\r") +
                          U,
                      TipoMensagem::Erro, mostrou);
    }
    if (U.contains(QLatin1String("MUST HAVE A VALUE"))) {
        caixaTraducao(kErro,
                      QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\r"
                                     "Favor Informar um Valor"),
                      TipoMensagem::Erro, mostrou);
    }
    if (U.contains(QLatin1String("COLUMN UNKNOWN"))) {
        caixaTraducao(kErro,
                      QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de "
                                     "Dados...\rEfetuar Atualização do GRENDA...\r\rPode ser "
                                     "Necessário Atualizar o Banco do Exercicio Anterior\r\rErro "
                                     "Campo Não Encontrado:") +
                          U,
                      TipoMensagem::Erro, mostrou);
    }
    if (U.contains(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        U.contains(QStringLiteral("FALHA CATASTRÓFICA"))) {
        // The text alone does not say who locked the database, so the current lock is read from
        // CADCLI. This rule has three ends: read failed, locked ("S") and not locked.
        const std::optional<Bloqueio> b = leBloqueio();
        if (!b) {
            leituraFalhou = true;
        } else if (b->banco == u"S") {
            caixaTraducao(kErro,
                          QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados "
                                         "bloqueado para manutenção!\r\rA Operação será "
                                         "cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                              b->nome + u'\r' + QStringLiteral("Mensagem do usuário: ") +
                              b->mensagem + QStringLiteral("\r\r") + QStringLiteral("Erro:") + M,
                          TipoMensagem::Erro, mostrou);
        } else {
            // The text speaks of a lock but the table does not confirm one, so the message is
            // shown as it came, without naming anybody.
            caixaTraducao(kErro, M, TipoMensagem::Erro, mostrou);
        }
    }
    // Guarantees at least one box for every text. After a failed lock read the general box carries
    // M, because the lock rule itself has shown nothing.
    if (!mostrou || leituraFalhou) {
        caixaTraducao(kErro, QStringLiteral("Ocorreram Problemas...\r") + M, TipoMensagem::Erro,
                      mostrou);
    }
}

} // namespace velta
