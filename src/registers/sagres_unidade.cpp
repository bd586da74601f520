/*
 * Lists the budget units in use and lets the user edit their names and SAGRES codes. _Show runs in
 * two steps: cdsLista collects the codes in use for the exercise, then cdsUnidade opens those
 * units by key, as a plain one-table SELECT that can be written back. _Ok applies the pending
 * changes through AplicaComTravasSuspensas, and m_recusa carries the first refusal message between
 * the update handler and that call.
 */
#include "registers/sagres_unidade.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "platform/db/error.h"
#include "registers/tela_cadastro.h"
#include "registers/travas_suspensas.h"
#include "shell/mensagens.h"

#include <QDate>

namespace velta {

namespace {

// Three sources are joined: units of fichas with EXTRA = 'N', units in CODLO_ANT of expenses whose
// ficha has a company, and units in CODLO_ANT of amounts from CALCULA_APAGAR with VADEM above 0.
// UNION removes repeated codes, so each unit becomes one parameter in _Show. In the second branch
// the IS NOT NULL test makes the LEFT JOINs demand a company.
const QString kUnidadesUsadas = QStringLiteral(
    "SELECT DISTINCT U.CODLO FROM TABUNIDADE U\n"
    "  INNER JOIN DESDIS D ON D.CODLO = U.CODLO\n"
    "  INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA\n"
    "  WHERE D.EXTRA = 'N' AND U.CODLO IS NOT NULL AND U.CODLO <> ''\n"
    "UNION\n"
    "SELECT DISTINCT P.CODLO_ANT FROM DESPES P\n"
    "  INNER JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT\n"
    "  LEFT JOIN DESDIS D ON D.FICHA = P.FICHA\n"
    "  LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA\n"
    "  WHERE E.EMPRESA IS NOT NULL AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''\n"
    "UNION\n"
    "SELECT DISTINCT P.CODLO_ANT FROM CALCULA_APAGAR(:DATA) A\n"
    "  INNER JOIN DESDIS D ON D.FICHA = A.FICHA\n"
    "  INNER JOIN DESPES P ON P.PKEMP = A.PKEMP\n"
    "  LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT\n"
    "  LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA\n"
    "  WHERE D.BALCO STARTING WITH '3211' AND A.VADEM > 0\n"
    "    AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''");

} // namespace

TSagresUnidade::TSagresUnidade(Tdm& dm)
    : cdsLista(
          QStringLiteral("cdsLista"), dm.Conexao, [&dm] { dm.AbreConexao(); }, kUnidadesUsadas),
      cdsUnidade(QStringLiteral("cdsUnidade"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm),
      m_travas(QStringLiteral("qrAux"), dm.Conexao, [&dm] { dm.AbreConexao(); })
{
    ProvedorConectado& p = cdsUnidade.provedor();
    p.setTableName(QStringLiteral("TABUNIDADE"));
    p.setKeyFields(QStringLiteral("CODLO"));
    // The UPDATE finds its unit by CODLO alone, without comparing the old values of the other
    // columns.
    p.setUpdateMode(UpdateMode::WhereKeyOnly);
    LigaEventosCadastro(cdsUnidade, false);
    p.onUpdateError = [this](UpdateKind, const ChangeFailure& falha) {
        // Only the first message is kept, so later failures in the same save don't hide the one
        // that came first.
        if (m_recusa.isEmpty())
            m_recusa = falha.message;
    };
    cdsUnidade.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir unidades nesta tela."));
    };
    cdsUnidade.afterOpen = [](ClientDataSet& d) {
        d.fieldByName(QStringLiteral("CODLO")).setDisplayLabel(QStringLiteral("Unidade"));
        d.fieldByName(QStringLiteral("NOME"))
            .setDisplayLabel(QStringLiteral("Descrição da Unidade Orçamentária"));
        d.fieldByName(QStringLiteral("CODAUDESP")).setDisplayLabel(QStringLiteral("Código SAGRES"));
    };
}

bool TSagresUnidade::_Show()
{
    // The client record is reopened so that the exercise year in MEXER is current.
    m_dm.cdsCli.close();
    m_dm.cdsCli.open();
    const int ano = m_dm.cdsCli.fieldByName(QStringLiteral("MEXER")).asString().trimmed().toInt();
    cdsLista.close();
    cdsLista.paramByName(QStringLiteral("DATA")).value = QDate(ano, 1, 1);
    cdsLista.open();
    cdsUnidade.close();
    // Leaves with cdsUnidade closed, which makes _Ok return false. The test also keeps an empty
    // "IN ()", which is invalid SQL, from being built.
    if (cdsLista.isEmpty()) {
        Mensagem(QStringLiteral("Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!"),
                 TipoMensagem::Informacao);
        return false;
    }
    QStringList marcas;
    std::vector<Value> codigos;
    for (cdsLista.first(); !cdsLista.eof(); cdsLista.next()) {
        // The marker takes its number before the code is added, so it matches the vector's index:
        // two units give ":U0, :U1", filled from codigos[0] and codigos[1].
        marcas << QStringLiteral(":U%1").arg(codigos.size());
        codigos.push_back(cdsLista.field(0).value());
    }
    cdsUnidade.setCommandText(QStringLiteral("SELECT CODLO, NOME, CODAUDESP FROM TABUNIDADE "
                                             "WHERE CODLO IN (%1) ORDER BY CODLO")
                                  .arg(marcas.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < codigos.size(); ++i)
        cdsUnidade.paramByName(QStringLiteral("U%1").arg(i)).value = codigos[i];
    cdsUnidade.open();
    cdsUnidade.first();
    return true;
}

bool TSagresUnidade::_Ok()
{
    if (!cdsUnidade.active())
        return false;
    // Cleared before each save, because the handler keeps a message already there and an old
    // refusal would remain.
    m_recusa.clear();
    try {
        AplicaComTravasSuspensas(m_dm, cdsUnidade, m_travas, QStringLiteral("CADCLI"), Value(),
                                 durante, m_recusa);
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const db::Error*>(&e);
        Mensagem(QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r") +
                     (erro ? erro->message() : QString::fromUtf8(e.what())),
                 TipoMensagem::Aviso);
        // cdsUnidade is not closed or reloaded here, so the user stays on the same rows after a
        // failed save.
        return false;
    }
    Mensagem(QStringLiteral("Alteração Salva Com Sucesso!"), TipoMensagem::Informacao);
    return true;
}

} // namespace velta
