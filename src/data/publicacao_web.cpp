/*
 * Stores a report's PDF as a row of TAB_TRANSP_WEB for a user who may publish. SALVA_WEB checks
 * the right, asks for confirmation and calls GravaRelatorioWeb, which obtains the PDF bytes,
 * exporting the report when no file is given; gravaLinha then finds or adds the row and
 * aplicaPublicacao sends it to the database. Failures in those steps travel as exceptions and
 * become one message in GravaRelatorioWeb. The rights check depends on the user that
 * DefineUsuarioLogado keeps here, so that call has to come first.
 */
#include "data/publicacao_web.h"

#include "controls/criptografa.h"
#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

#include <exception>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace velta {

namespace {

UsuarioLogado& usuarioLogado()
{
    // One object for the whole program, built on first use with an empty code and developer mode
    // off.
    static UsuarioLogado usuario;
    return usuario;
}

// The place of the publication right in the deciphered permission string.
constexpr int kPosicaoPermissaoWeb = 20;

QString textoDaExcecao(const std::exception& e)
{
    // Erro carries its text as a QString, taken as it is; the text of other exceptions is read as
    // UTF-8.
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

// The report code may hold anything; the temporary file's name keeps only
// what every file system takes.
QString nomeArquivoTemporario(const QString& codigo)
{
    QString nome = codigo;
    // Each refused character becomes one underscore: "BAL 1/A" gives "BAL_1_A.PDF".
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (nome.isEmpty())
        nome = QStringLiteral("RELATORIO");
    return nome + QStringLiteral(".PDF");
}

QByteArray leArquivoPdf(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.exists())
        throw Erro(QStringLiteral("O PDF do relatório não foi gerado (") + arquivo +
                   QStringLiteral(")."));
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o PDF do relatório ") + arquivo +
                   QStringLiteral(": ") + f.errorString());
    const QByteArray bytes = f.readAll();
    // readAll also answers with an empty array when the read fails, so this test covers that case
    // besides a file of zero bytes.
    if (bytes.isEmpty())
        throw Erro(QStringLiteral("O PDF do relatório está vazio (") + arquivo +
                   QStringLiteral(")."));
    return bytes;
}

// Applies the one publication row at once and says why it failed, instead
// of leaving a refused change in the log as if it had been stored.
void aplicaPublicacao(ClientDataSet& dataset)
{
    QString falha;
    // The dataset is shared with other code, so its own handler is set aside here and put back by
    // Restaura.
    auto anterior = std::move(dataset.onReconcileError);
    dataset.onReconcileError = [&falha](ClientDataSet&, ReconcileError& e) {
        // Keeps the first refusal's message, which becomes the text of the exception below.
        if (falha.isEmpty())
            falha = e.message;
        return ReconcileAction::Skip;
    };
    // Declared after falha and anterior, so it is destroyed before them: the handler that refers
    // to falha is gone from the dataset before falha is, also when applyUpdates throws.
    struct Restaura
    {
        ClientDataSet& ds;
        decltype(anterior)& hook;
        ~Restaura() { ds.onReconcileError = std::move(hook); }
    } restaura{dataset, anterior};
    if (dataset.applyUpdates(-1) > 0) {
        // Drops the refused change first; otherwise it would stay pending in the shared dataset
        // and go out again with the next applyUpdates.
        dataset.cancelUpdates();
        throw Erro(falha.isEmpty() ? QStringLiteral("A publicação não foi gravada.") : falha);
    }
}

// Looks for the publication's row, edits it or appends a new one, and applies the change. The
// dataset is left open on this query; errors are thrown to the caller, which cleans up.
void gravaLinha(const QString& exercicio, const QString& entidade, const QString& grupo,
                const QString& subgrupo, const QString& codigoRelatorio,
                const QString& tituloRelatorio, const QString& periodo, const QByteArray& pdf,
                ClientDataSet& dataset, const QString& item, int numeroEntidade)
{
    dataset.close();
    // Exact period first, so that a republication replaces its own row
    // rather than one stored without a period.
    dataset.setCommandText(
        QStringLiteral("SELECT * FROM TAB_TRANSP_WEB WHERE EXERCICIO = :EXERCICIO AND ENTIDADE = "
                       ":ENTIDADE AND GRUPO = :GRUPO AND SUBGRUPO = :SUBGRUPO AND CODIGOREL = "
                       ":CODIGOREL AND (PERIODO = :PERIODO OR PERIODO IS NULL)") +
        FiltroDBCliente(QString(), QStringLiteral("AND")) +
        QStringLiteral(" ORDER BY PERIODO NULLS LAST"));
    dataset.paramByName(QStringLiteral("EXERCICIO")).value = exercicio;
    dataset.paramByName(QStringLiteral("ENTIDADE")).value = entidade;
    dataset.paramByName(QStringLiteral("GRUPO")).value = grupo;
    dataset.paramByName(QStringLiteral("SUBGRUPO")).value = subgrupo;
    dataset.paramByName(QStringLiteral("CODIGOREL")).value = codigoRelatorio;
    dataset.paramByName(QStringLiteral("PERIODO")).value = periodo;
    dataset.open();

    if (!dataset.isEmpty()) {
        // The ORDER BY puts the best match first. For the period "01/2024", a row with that period
        // is taken before one with a null period; if only the null one exists, it is edited and
        // receives "01/2024" below.
        dataset.first();
        dataset.edit();
    } else {
        dataset.append();
        dataset.fieldByName(QStringLiteral("CODIGO")).setValue(0);
        // findField answers null for a column the dataset lacks, so this column and DB are filled
        // only where they exist, while fieldByName is used for the required ones.
        if (Field* pk = dataset.findField(QStringLiteral("PK_TAB_TRANSP_WEB")))
            pk->setValue(-1);
        if (Field* db = dataset.findField(QStringLiteral("DB")))
            db->setValue(numeroEntidade);
    }
    dataset.fieldByName(QStringLiteral("EXERCICIO")).setValue(exercicio);
    dataset.fieldByName(QStringLiteral("GRUPO")).setValue(grupo);
    dataset.fieldByName(QStringLiteral("SUBGRUPO")).setValue(subgrupo);
    dataset.fieldByName(QStringLiteral("RELATORIO")).setValue(tituloRelatorio);
    dataset.fieldByName(QStringLiteral("CODIGOREL")).setValue(codigoRelatorio);
    // An empty item, period or entity is not written: an edited row keeps the value it had and a
    // new one keeps the column unset.
    if (!item.isEmpty())
        dataset.fieldByName(QStringLiteral("ITEM")).setValue(item);
    if (!periodo.isEmpty())
        dataset.fieldByName(QStringLiteral("PERIODO")).setValue(periodo);
    if (!entidade.isEmpty())
        dataset.fieldByName(QStringLiteral("ENTIDADE")).setValue(entidade);
    dataset.fieldByName(QStringLiteral("PDF")).setValue(pdf);
    dataset.post();
    aplicaPublicacao(dataset);
}

} // namespace

void DefineUsuarioLogado(const UsuarioLogado& usuario)
{
    // Copied into the same object, so references already obtained from UsuarioLogadoAtual see the
    // new user.
    usuarioLogado() = usuario;
}

const UsuarioLogado& UsuarioLogadoAtual()
{
    return usuarioLogado();
}

// SENHA is searched by the enciphered user code, so the code is enciphered with the default key
// before the query. The same object then deciphers the PERMISSAO found; a user without a row has
// no permission.
bool PermissaoUsuarioWeb(db::Transaction& consulta)
{
    TEvCriptografa cripto;
    cripto.setKey(TEvCriptografa::ChavePadrao());
    cripto.setText(UsuarioLogadoAtual().codigo);
    db::ResultSet linhas =
        consulta.query(QStringLiteral("SELECT CODIGO, PERMISSAO FROM SENHA WHERE CODIGO = ?") +
                           FiltroDBCliente(QString(), QStringLiteral("AND")),
                       {cripto.CriptoBin()});
    if (!linhas.next())
        return false;
    cripto.setCriptoBin(linhas.value(u"PERMISSAO").toString());
    const QString permissao = cripto.Text();
    // Places count from 1, so the 20th is index 19. The size test comes first because a string of
    // 19 characters or fewer has no such index; a lower-case "s" does not count.
    return permissao.size() >= kPosicaoPermissaoWeb &&
           permissao.at(kPosicaoPermissaoWeb - 1) == u'S';
}

bool PodePublicarWeb(db::Connection& conexao)
{
    // Answers before any database access, so developer mode works even when the tables cannot be
    // read.
    if (UsuarioLogadoAtual().desenvolvedor)
        return true;
    try {
        db::Transaction consulta(conexao, {db::Isolation::ReadCommitted, true});
        db::ResultSet cliente = consulta.query(QStringLiteral("SELECT TRANSP_WEB FROM CADCLI ") +
                                               FiltroDBCliente(QString(), QStringLiteral("WHERE")));
        // A missing client row counts as not publishing.
        const bool clientePublica =
            cliente.next() && cliente.value(u"TRANSP_WEB").toString() == QLatin1String("S");
        cliente.close();
        const bool usuarioPublica = PermissaoUsuarioWeb(consulta);
        return clientePublica && usuarioPublica;
    } catch (const std::exception&) {
        // A failed read must not grant the right, so it becomes a refusal.
        return false;
    }
}

bool GravaRelatorioWeb(const QString& exercicio, const QString& entidade, const QString& grupo,
                       const QString& subgrupo, const QString& codigoRelatorio,
                       const QString& tituloRelatorio, const QString& periodo,
                       const QString& arquivoPdf, TRelatorio& relatorio, ClientDataSet& dataset,
                       const QString& item, int numeroEntidade)
{
    try {
        QByteArray pdf;
        if (arquivoPdf.isEmpty()) {
            // The folder is deleted with this object at the end of the block, also on an
            // exception, so the bytes have to be in memory before then.
            QTemporaryDir pasta;
            if (!pasta.isValid())
                throw Erro(QStringLiteral("Não foi possível criar a pasta temporária do PDF: ") +
                           pasta.errorString());
            const QString temporario = pasta.filePath(nomeArquivoTemporario(codigoRelatorio));
            ExportaRelatorioPDF(relatorio, dispositivo::PDF, temporario);
            pdf = leArquivoPdf(temporario);
            QFile::remove(temporario);
        } else {
            pdf = leArquivoPdf(arquivoPdf);
        }
        gravaLinha(exercicio, entidade, grupo, subgrupo, codigoRelatorio, tituloRelatorio, periodo,
                   pdf, dataset, item, numeroEntidade);
        return true;
    } catch (const std::exception& e) {
        // A failure may come before the dataset was ever opened. cancel drops a row still being
        // edited and cancelUpdates one already posted but not applied, so neither is left for the
        // next use of the shared dataset.
        if (dataset.active()) {
            dataset.cancel();
            dataset.cancelUpdates();
        }
        Mensagem(QStringLiteral("O seguinte erro ocorreu:") + textoDaExcecao(e),
                 TipoMensagem::Personalizada);
        return false;
    }
}

void SALVA_WEB(Tdm& dm, const QString& ENTIDADE, const QString& SIGLA, const QString& SUBGRUPO,
               const QString& TITULO, const QString& PERIODO, TRelatorio& PpReport)
{
    // The rights check queries this connection, so it has to be open first. A user without the
    // right returns silently, before any question.
    dm.AbreConexao();
    if (!PodePublicarWeb(dm.Conexao))
        return;
    const Botao resposta = MensagemComTitulo(
        QStringLiteral("PUBLICAR WEB ?"),
        QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência?"),
        TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Nao);
    if (resposta != Botao::Sim)
        return;
    // The year is read from this query in either case, and the entity too when ENTIDADE is empty.
    if (!dm.qrCliente.active())
        dm.qrCliente.open();
    const QString entidade = !ENTIDADE.isEmpty()
                                 ? ENTIDADE
                                 : dm.qrCliente.fieldByName(QStringLiteral("EMPRESA")).asString();
    const QString exercicio = dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString();
    const int numeroEntidade = dm.CadCli ? dm.CadCli->DB() : -1;
    // The empty file name makes GravaRelatorioWeb export the report, which leaves it set to the
    // preview. The result is not needed here, since a failure has already been shown.
    GravaRelatorioWeb(exercicio, entidade, QStringLiteral("PRESTACAO"), SUBGRUPO, SIGLA, TITULO,
                      PERIODO, QString(), PpReport, dm.DSTABWEB, QString(), numeroEntidade);
}

} // namespace velta
