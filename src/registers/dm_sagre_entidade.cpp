#include "registers/dm_sagre_entidade.h"

#include "data/dm.h"
#include "platform/db/error.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

const VocabularioTela& vocabulario()
{
    static const VocabularioTela v{"BOTAO/CLICK"};
    return v;
}

} // namespace

TDMSagreEntidade::TDMSagreEntidade(Tdm& dm)
    : cdsEntidade(
          QStringLiteral("cdsEntidade"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, CODLO_TCE FROM TABEMPRESA\n"
                         "ORDER BY EMPRESA")),
      m_dm(dm), m_travas(QStringLiteral("qrTravas"), dm.Conexao, [&dm] { dm.AbreConexao(); })
{
    cdsEntidade.provedor().setTableName(QStringLiteral("TABEMPRESA"));
    cdsEntidade.provedor().setKeyFields(QStringLiteral("EMPRESA"));
    cdsEntidade.provedor().setUpdateMode(UpdateMode::WhereChanged);
    LigaEventosCadastro(cdsEntidade, false);
    // A refused change is told in the save's own message.
    cdsEntidade.provedor().onUpdateError = [this](UpdateKind, const ChangeFailure& falha) {
        m_falha = falha.message;
    };
    cdsEntidade.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir entidades nesta tela."));
    };
    cdsEntidade.afterOpen = [](ClientDataSet& d) {
        struct Coluna
        {
            const char* campo;
            const char* titulo;
            bool somenteLeitura;
        };
        static const Coluna colunas[] = {{"EMPRESA", "Empresa", true},
                                         {"NOME", "Descrição da Unidade", true},
                                         {"CODAUDESP", "Código SAGRES", false},
                                         {"CODLO_TCE", "Cod. Unidade", false}};
        for (const Coluna& c : colunas) {
            if (Field* f = d.findField(QLatin1String(c.campo))) {
                f->setReadOnly(c.somenteLeitura);
                f->setDisplayLabel(QString::fromUtf8(c.titulo));
            }
        }
    };
    cdsEntidade.afterPost = [this](ClientDataSet&) {
        if (m_gravando)
            return;
        if (Tela.BtnOk)
            ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), {}, Tela.BtnOk);
        else
            _Ok();
    };
}

QVariant TDMSagreEntidade::ComandoTela(const QString& tipo, const QString& acao,
                                       const QVariant& valor, QObject* controle)
{
    return velta::ComandoTela(vocabulario(), tipo, acao, valor, controle);
}

void TDMSagreEntidade::_Show()
{
    cdsEntidade.close();
    cdsEntidade.open();
    cdsEntidade.first();
}

bool TDMSagreEntidade::_Ok()
{
    if (!cdsEntidade.active() || cdsEntidade.isEmpty() || m_gravando)
        return false;
    m_gravando = true;
    const Value empresa = cdsEntidade.fieldByName(QStringLiteral("EMPRESA")).value();
    bool gravou = false;
    m_falha.clear();
    try {
        if (cdsEntidade.state() == DataSetState::Edit)
            cdsEntidade.post();
        db::Transaction& transacao = m_dm.IniciaTransacao();
        // The locks as they are, read in the save's own transaction.
        m_travas.close();
        m_travas.setCommandText(
            QStringLiteral("SELECT TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        m_travas.paramByName(QStringLiteral("EMPRESA")).value = empresa;
        m_travas.provedor().setTransaction(&transacao);
        m_travas.open();
        const Value trava =
            m_travas.isEmpty() ? Value() : m_travas.fieldByName(QStringLiteral("TRAVA")).value();
        const Value travaDiario = m_travas.isEmpty()
                                      ? Value()
                                      : m_travas.fieldByName(QStringLiteral("TRAVADIARIO")).value();
        m_travas.close();
        m_travas.provedor().setTransaction(nullptr);

        m_travas.setCommandText(QStringLiteral(
            "UPDATE TABEMPRESA SET TRAVA = NULL, TRAVADIARIO = NULL WHERE EMPRESA = :EMPRESA"));
        m_travas.paramByName(QStringLiteral("EMPRESA")).value = empresa;
        m_travas.ExecSQL(&transacao);

        int erros = 0;
        if (cdsEntidade.changeCount() > 0) {
            cdsEntidade.provedor().setTransaction(&transacao);
            try {
                erros = cdsEntidade.applyUpdates(-1);
            } catch (...) {
                cdsEntidade.provedor().setTransaction(nullptr);
                throw;
            }
            cdsEntidade.provedor().setTransaction(nullptr);
        }
        if (durante)
            durante();
        if (erros > 0)
            throw db::Error(m_falha);

        m_travas.setCommandText(
            QStringLiteral("UPDATE TABEMPRESA SET TRAVA = :TRAVA, "
                           "TRAVADIARIO = :TRAVADIARIO WHERE EMPRESA = :EMPRESA"));
        m_travas.paramByName(QStringLiteral("TRAVA")).value = trava;
        m_travas.paramByName(QStringLiteral("TRAVADIARIO")).value = travaDiario;
        m_travas.paramByName(QStringLiteral("EMPRESA")).value = empresa;
        m_travas.ExecSQL(&transacao);
        m_dm.ConcluiTransacao(true);
        gravou = true;
    } catch (const std::exception& e) {
        m_travas.provedor().setTransaction(nullptr);
        try {
            m_dm.ConcluiTransacao(false);
        } catch (const std::exception&) {
            // Nothing of the save was committed.
        }
        const auto* erro = dynamic_cast<const db::Error*>(&e);
        Mensagem(QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r\n") +
                     (erro ? erro->message() : QString::fromUtf8(e.what())),
                 TipoMensagem::Erro);
    }
    m_gravando = false;
    return gravou;
}

void TDMSagreEntidade::UnidadeEscolhida(const std::optional<QString>& unidade)
{
    if (!cdsEntidade.active() || cdsEntidade.isEmpty())
        return;
    cdsEntidade.edit();
    cdsEntidade.fieldByName(QStringLiteral("CODLO_TCE"))
        .setValue(unidade ? Value(*unidade) : Value());
    cdsEntidade.post();
}

} // namespace velta
