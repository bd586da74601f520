#include "registers/tela_cadastro.h"

#include "data/conjunto_dm.h"
#include "data/dm.h"
#include "platform/db/error.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"

#include <QDate>
#include <QMetaObject>

namespace velta {

namespace {

QString chave(const QString& tipo, const QString& acao)
{
    return tipo + QLatin1Char('/') + acao;
}

// The text of an edit without the literal characters of its input mask:
// a QLineEdit's text keeps them, the suite's masked edits give the digits.
QString textoSemLiterais(const QObject& controle)
{
    const QString texto = controle.property("text").toString();
    QString mascara = controle.property("inputMask").toString();
    const qsizetype separador = mascara.indexOf(QLatin1Char(';'));
    if (separador >= 0)
        mascara.truncate(separador);
    if (mascara.isEmpty())
        return texto;
    static const QString kEspeciais = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QSet<QChar> literais;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mascara.size()) {
            literais.insert(mascara.at(++i));
            continue;
        }
        if (!kEspeciais.contains(c))
            literais.insert(c);
    }
    QString resultado;
    for (const QChar c : texto) {
        if (!literais.contains(c))
            resultado.append(c);
    }
    return resultado;
}

QString mensagemDe(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const db::Error*>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

} // namespace

VocabularioTela::VocabularioTela(std::initializer_list<const char*> pares)
{
    for (const char* par : pares)
        m_pares.insert(QString::fromLatin1(par));
}

bool VocabularioTela::contem(const QString& tipo, const QString& acao) const
{
    return m_pares.contains(chave(tipo, acao)) ||
           m_pares.contains(chave(tipo, QStringLiteral("*")));
}

bool DataVaziaDoControle(const QObject& controle)
{
    const QVariant vazia = controle.property("dataVazia");
    if (vazia.isValid())
        return vazia.toBool();
    const QString texto = controle.property("text").toString().trimmed();
    return !QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid() &&
           !QDate::fromString(texto, QStringLiteral("dd.MM.yyyy")).isValid();
}

QVariant ComandoTela(const VocabularioTela& vocabulario, const QString& tipo, const QString& acao,
                     const QVariant& valor, QObject* controle)
{
    if (!controle || !vocabulario.contem(tipo, acao))
        return {};
    if (tipo == QLatin1String("DATE") && acao != QLatin1String("FOCO"))
        return DataVaziaDoControle(*controle);
    if (acao == QLatin1String("FOCO")) {
        QMetaObject::invokeMethod(controle, "setFocus");
        return {};
    }
    if (tipo == QLatin1String("PANEL") && acao == QLatin1String("ATRIBUI")) {
        controle->setProperty("text", valor.toString());
    } else if (tipo == QLatin1String("PAGE") && acao == QLatin1String("MUDA_PG")) {
        controle->setProperty("currentIndex", valor.toInt());
    } else if (tipo == QLatin1String("PAGE") && acao == QLatin1String("PEGA_INDEX")) {
        return controle->property("currentIndex").toInt();
    } else if (tipo == QLatin1String("EDIT") && acao == QLatin1String("PEGA_TEXTO")) {
        if (valor.toString() == QLatin1String("0"))
            return controle->property("text").toString().trimmed();
        return textoSemLiterais(*controle).trimmed();
    } else if (tipo == QLatin1String("EDIT") && acao == QLatin1String("HABILITA")) {
        controle->setProperty("enabled", valor.toBool());
    } else if (tipo == QLatin1String("COMBO") && acao == QLatin1String("PEGA_TEXTO")) {
        return controle->property("currentText").toString().trimmed();
    } else if (tipo == QLatin1String("RADIO") && acao == QLatin1String("PEGA_INDEX")) {
        return controle->property("itemIndex").toInt();
    } else if (tipo == QLatin1String("BOTAO") && acao == QLatin1String("CLICK")) {
        QMetaObject::invokeMethod(controle, "click");
    } else if (tipo == QLatin1String("MEMO") && acao == QLatin1String("EXIBE")) {
        controle->setProperty("visible", valor.toBool());
    } else if (tipo == QLatin1String("MEMO") && acao == QLatin1String("ADD")) {
        QMetaObject::invokeMethod(controle, "appendPlainText", Q_ARG(QString, valor.toString()));
    } else if (tipo == QLatin1String("COMBO") && acao == QLatin1String("LIMPAR")) {
        QMetaObject::invokeMethod(controle, "clear");
    } else if (tipo == QLatin1String("COMBO") && acao == QLatin1String("ADD")) {
        QMetaObject::invokeMethod(controle, "adicionaItem", Q_ARG(QString, valor.toString()));
    } else if (tipo == QLatin1String("COMBO") && acao == QLatin1String("ITEMINDEX")) {
        controle->setProperty("currentIndex", valor.toInt());
    } else if (tipo == QLatin1String("FORM") && acao == QLatin1String("ATRIBUI")) {
        controle->setProperty("windowTitle", valor.toString());
    } else if (tipo == QLatin1String("LABEL") && acao == QLatin1String("ATRIBUI")) {
        controle->setProperty("text", valor.toString());
    } else if (tipo == QLatin1String("LABEL") && acao == QLatin1String("EXIBE")) {
        controle->setProperty("visible", valor.toBool());
    } else if (tipo == QLatin1String("TAB") && acao == QLatin1String("PEGA_VISIBLE")) {
        return controle->property("abaVisivel").toBool();
    }
    return {};
}

int AplicaEm(ConjuntoDm& cds, db::Transaction& transacao)
{
    if (cds.changeCount() == 0)
        return 0;
    cds.provedor().setTransaction(&transacao);
    int erros = 0;
    try {
        erros = cds.applyUpdates(-1);
    } catch (...) {
        cds.provedor().setTransaction(nullptr);
        throw;
    }
    cds.provedor().setTransaction(nullptr);
    return erros;
}

bool Transacao(Tdm& dm, const QString& op, ConjuntoDm& cds, bool confirmacao,
               const TextosTransacao& textos)
{
    if (op == kCancelar) {
        if (cds.state() == DataSetState::Edit || cds.state() == DataSetState::Insert)
            cds.cancel();
        if (cds.active() && cds.changeCount() > 0)
            cds.cancelUpdates();
        if (dm.EmTransacao())
            dm.ConcluiTransacao(false);
        return false;
    }
    if (op != kGravar)
        return false;
    try {
        if (cds.state() == DataSetState::Edit || cds.state() == DataSetState::Insert)
            cds.post();
        db::Transaction& transacao = dm.IniciaTransacao();
        const int erros = AplicaEm(cds, transacao);
        dm.ConcluiTransacao(erros == 0);
        if (erros > 0) {
            if (confirmacao)
                Mensagem(textos.falha, TipoMensagem::Aviso);
            return false;
        }
        if (confirmacao)
            Mensagem(QStringLiteral("Registros gravados com sucesso!"), TipoMensagem::Informacao);
        return true;
    } catch (const std::exception& e) {
        try {
            dm.ConcluiTransacao(false);
        } catch (const std::exception&) {
            // The connection is gone: nothing of the save was committed.
        }
        if (textos.excecao.isEmpty())
            throw;
        Mensagem(textos.excecao + mensagemDe(e), TipoMensagem::Aviso);
        return false;
    }
}

void LigaEventosCadastro(ConjuntoDm& cds, bool chaveZero)
{
    cds.onPostError = [](ClientDataSet&, const DataSetError& erro) {
        TrataErroBanco(QString::fromUtf8(erro.what()));
    };
    cds.provedor().onUpdateError = [](UpdateKind, const ChangeFailure& falha) {
        TrataErroBanco(falha.message);
    };
    cds.onReconcileError = [](ClientDataSet&, ReconcileError& erro) {
        return erro.kind == UpdateKind::Delete ? ReconcileAction::Cancel : ReconcileAction::Correct;
    };
    if (chaveZero) {
        cds.onNewRecord = [](ClientDataSet& d) {
            if (Field* codigo = d.findField(QStringLiteral("CODIGO")))
                codigo->setValue(0);
        };
    }
}

void ReabreNoCodigo(ConjuntoDm& cds, const Value& codigo)
{
    cds.close();
    cds.paramByName(QStringLiteral("CODIGO")).value = codigo;
    cds.open();
}

} // namespace velta
