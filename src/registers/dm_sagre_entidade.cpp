/*
 * Keeps the grid of TABEMPRESA entities open for editing and saves a row as soon as it is posted.
 * A post, whether from the grid or from UnidadeEscolhida, reaches afterPost, which clicks the OK
 * button or, when there is none, calls _Ok. _Ok hands the current row to AplicaComTravasSuspensas
 * and turns a failure into one message. m_gravando stops posts made during a save from starting
 * another, and m_falha carries the text of a refused update to that message.
 */
#include "registers/dm_sagre_entidade.h"

#include "data/dm.h"
#include "platform/db/error.h"
#include "registers/travas_suspensas.h"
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
    // The four columns are selected but EMPRESA and NOME are made read-only in afterOpen, so only
    // the two code columns can differ when a row is saved.
    cdsEntidade.provedor().setUpdateMode(UpdateMode::WhereChanged);
    LigaEventosCadastro(cdsEntidade, false);
    // A refused change is told in the save's own message.
    cdsEntidade.provedor().onUpdateError = [this](UpdateKind, const ChangeFailure& falha) {
        m_falha = falha.message;
    };
    // Entities are registered elsewhere; throwing here stops the grid from opening a blank row.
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
    // Posts raised while _Ok is already saving are ignored, otherwise the save would call itself.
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
    // The key is read before the save starts, because it names the entity whose locks are
    // suspended.
    const Value empresa = cdsEntidade.fieldByName(QStringLiteral("EMPRESA")).value();
    bool gravou = false;
    // Cleared first so that a refusal from an earlier save cannot show up in this one's message.
    m_falha.clear();
    try {
        AplicaComTravasSuspensas(m_dm, cdsEntidade, m_travas, QStringLiteral("TABEMPRESA"), empresa,
                                 durante, m_falha);
        gravou = true;
    } catch (const std::exception& e) {
        // A database error gives its own message; other exceptions have only what(), read here as
        // UTF-8.
        const auto* erro = dynamic_cast<const db::Error*>(&e);
        Mensagem(QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r\n") +
                     (erro ? erro->message() : QString::fromUtf8(e.what())),
                 TipoMensagem::Erro);
    }
    m_gravando = false;
    return gravou;
}

// No choice stores null, not an empty text. With no current row the answer is dropped, as there is
// nothing to edit.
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
