/*
 * Keeps a register with two datasets: cdsLista feeds the grid and the report, and cdsAGENTE holds
 * the one row being edited. CarregaAtual carries the code from the first to the second, and saving
 * or deleting reopens the list through abreLista so that it shows the stored rows. Page 1 of
 * PagMan is the list and page 0 the form. The order of TiposAgente ties together the stored codes,
 * the captions in the SQL and the type check in _Gravar.
 */
#include "registers/dm_ag_politico.h"

#include "data/dm.h"
#include "registers/relatorio_cadastro.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

// The pairs of control type and action open to this screen; a method that sends a new one needs it
// added here.
const VocabularioTela& vocabulario()
{
    static const VocabularioTela v{"PANEL/ATRIBUI",    "PAGE/MUDA_PG",     "PAGE/PEGA_INDEX",
                                   "DATE/FOCO",        "EDIT/PEGA_TEXTO",  "EDIT/FOCO",
                                   "EDIT/HABILITA",    "COMBO/PEGA_TEXTO", "COMBO/FOCO",
                                   "RADIO/PEGA_INDEX", "BOTAO/CLICK"};
    return v;
}

const TextosTransacao kTextos{
    QStringLiteral("Os registros não foram salvos! Erro!"),
    QStringLiteral("Os seguinte erro impediu o salvamento dos registros: ")};

// %1 takes the CASE expression, so TIPO in the list is the caption and not the stored code.
const QString kListaBase = QStringLiteral("SELECT CODIGO, CPF, NOME, %1 AS TIPO\n"
                                          "FROM MORPA_AGENTEPOLITICO");

// The bytes of what() are read as UTF-8, so accented letters in an error text reach the message
// intact.
QString mensagemDe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The position decides the stored code, index plus one: VEREADOR at index 2 is "3". New captions
// belong at the end, since one inserted in the middle would change the meaning of rows already
// stored.
const QStringList& TiposAgente()
{
    static const QStringList tipos{QStringLiteral("PREFEITO"),
                                   QStringLiteral("VICE-PREFEITO"),
                                   QStringLiteral("VEREADOR"),
                                   QStringLiteral("VEREADOR-PRESIDENTE"),
                                   QStringLiteral("SECRETARIO MUNICIPAL"),
                                   QStringLiteral("GESTOR DE FUNDO"),
                                   QStringLiteral("DIRETOR/PRESIDENTE"),
                                   QStringLiteral("SUPERINTENDENTE")};
    return tipos;
}

// For TIPO it builds CASE TIPO WHEN '0' THEN 'CONTADOR' WHEN '1' THEN 'PREFEITO' and so on; a null
// or unknown code gives ''. The longest caption, SECRETARIO MUNICIPAL, fills the 20 characters of
// the CAST, so a longer one needs a wider type. Captions enter the SQL unescaped and must not
// contain an apostrophe.
QString CaseTipoAgente(const QString& coluna)
{
    QString sql = QStringLiteral("CAST(CASE %1 WHEN '0' THEN 'CONTADOR'").arg(coluna);
    for (int i = 0; i < TiposAgente().size(); ++i)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(i + 1).arg(TiposAgente().at(i));
    return sql + QStringLiteral(" ELSE '' END AS VARCHAR(20))");
}

// cdsAGENTE selects the stored columns, so its TIPO is the code, while the TIPO of cdsLista is the
// caption. Table, key and update mode are set for cdsAGENTE alone, because it is the dataset that
// gets saved.
TDMAgPolitico::TDMAgPolitico(Tdm& dm)
    : cdsAGENTE(
          QStringLiteral("cdsAGENTE"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("SELECT * FROM MORPA_AGENTEPOLITICO WHERE CODIGO = :CODIGO")),
      cdsLista(
          QStringLiteral("cdsLista"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          kListaBase.arg(CaseTipoAgente(QStringLiteral("TIPO")))),
      m_dm(dm)
{
    cdsAGENTE.provedor().setKeyFields(QStringLiteral("CODIGO"));
    cdsAGENTE.provedor().setTableName(QStringLiteral("MORPA_AGENTEPOLITICO"));
    cdsAGENTE.provedor().setUpdateMode(UpdateMode::WhereKeyOnly);
    LigaEventosCadastro(cdsAGENTE, true);
    LigaEventosCadastro(cdsLista, false);
}

QVariant TDMAgPolitico::ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                                    QObject* controle)
{
    return velta::ComandoTela(vocabulario(), tipo, acao, valor, controle);
}

bool TDMAgPolitico::Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao)
{
    return velta::Transacao(m_dm, op, cds, confirmacao, kTextos);
}

// A condicao that is not empty has to contain :VALOR, which receives valor. The whole text is
// rebuilt on each call, so an empty condition removes an earlier search.
void TDMAgPolitico::abreLista(const QString& condicao, const Value& valor)
{
    QString sql = kListaBase.arg(CaseTipoAgente(QStringLiteral("TIPO")));
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nWHERE ") + condicao;
    sql += QStringLiteral("\nORDER BY CODIGO");
    cdsLista.close();
    cdsLista.setCommandText(sql);
    if (!condicao.isEmpty())
        cdsLista.paramByName(QStringLiteral("VALOR")).value = valor;
    cdsLista.open();
    ComandoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUI"),
                QStringLiteral(".: %1 Registros encontrados.").arg(cdsLista.recordCount()),
                Tela.PnMsg);
}

// An empty list has no CODIGO to read, so code 0 is asked for instead.
void TDMAgPolitico::CarregaAtual()
{
    ReabreNoCodigo(cdsAGENTE, cdsLista.isEmpty()
                                  ? Value(0)
                                  : cdsLista.fieldByName(QStringLiteral("CODIGO")).value());
}

void TDMAgPolitico::_Imprimir(const QString& arquivo)
{
    if (!cdsAGENTE.active() || cdsAGENTE.isEmpty())
        return;
    static const PerfilListaCadastro perfil{QStringLiteral("Relatorio"),
                                            QStringLiteral("LISTA DOS AGENTES POLÍTICOS"),
                                            {{QStringLiteral("COD"), QStringLiteral("CODIGO"), 15},
                                             {QStringLiteral("NOME"), QStringLiteral("NOME"), 95},
                                             {QStringLiteral("TIPO"), QStringLiteral("TIPO"), 40},
                                             {QStringLiteral("CPF"), QStringLiteral("CPF"), 32}},
                                            1};
    // The command set by the last abreLista is still in place, so the report follows the last
    // search.
    cdsLista.close();
    cdsLista.open();
    ImprimeListaCadastro(m_dm, cdsLista, perfil, Tag, arquivo);
}

void TDMAgPolitico::_Show()
{
    abreLista({}, {});
    CarregaAtual();
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 1, Tela.PagMan);
}

void TDMAgPolitico::_Inserir()
{
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 0, Tela.PagMan);
    // Reopening on code 0 first takes the previously loaded row out of the chain before the new
    // one is appended.
    ReabreNoCodigo(cdsAGENTE, 0);
    cdsAGENTE.append();
    ComandoTela(QStringLiteral("DATE"), QStringLiteral("FOCO"), {}, Tela.EdDtCad);
}

// CarregaAtual has to come before edit(), because it reopens cdsAGENTE and would end an edit
// already begun. CODIGO is the update key, so its control is disabled while the row is changed. An
// error is shown here and not passed on to the caller.
void TDMAgPolitico::_Alterar()
{
    if (cdsLista.isEmpty())
        return;
    try {
        ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 0, Tela.PagMan);
        CarregaAtual();
        cdsAGENTE.edit();
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("HABILITA"), false, Tela.EdCodigo);
        ComandoTela(QStringLiteral("DATE"), QStringLiteral("FOCO"), {}, Tela.EdDtCad);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("O seguinte erro impediu a alteração do registro:.") +
                     mensagemDe(e),
                 TipoMensagem::Aviso);
    }
}

// The checks stop at the first failure, with a message and the focus on the control concerned;
// Transacao is reached only when they have all passed.
bool TDMAgPolitico::_Gravar()
{
    // What is checked is what is saved: the fields of the edited row,
    // which the form's edits write.
    const auto texto = [this](const char* campo) {
        // A field the dataset does not have reads as empty, and so fails the check that requires
        // it.
        const Field* f = cdsAGENTE.findField(QLatin1String(campo));
        return f ? f->asString().trimmed() : QString();
    };
    const QString cpf = texto("CPF");
    if (cpf.isEmpty()) {
        Mensagem(QStringLiteral("É Obrigatorio Preencher o Campo CPF!"), TipoMensagem::Informacao);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, Tela.EdCpf);
        return false;
    }
    if (texto("NOME").isEmpty()) {
        Mensagem(QStringLiteral("É Obrigatorio Preencher o Campo NOME!"), TipoMensagem::Informacao);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, Tela.EdNome);
        return false;
    }
    const QString tipo = texto("TIPO");
    bool numero = false;
    const int codigoTipo = tipo.toInt(&numero);
    // "0", "9" and "X" are refused and "1" to "8" accepted; the upper limit follows the size of
    // TiposAgente. A row of the accountant type "0" can therefore be listed but not saved from
    // here.
    if (!numero || codigoTipo < 1 || codigoTipo > TiposAgente().size()) {
        Mensagem(QStringLiteral("É Obrigatorio Preencher o Campo TIPO!"), TipoMensagem::Informacao);
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), {}, Tela.ComboTipo);
        return false;
    }
    EvCheckCPF1.setCPF(cpf);
    if (!EvCheckCPF1.IsValid(cpf)) {
        Mensagem(QStringLiteral("CPF Inválido! Verifique!"), TipoMensagem::Aviso);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, Tela.EdCpf);
        return false;
    }
    const bool gravou = Transacao(kGravar, cdsAGENTE, true);
    // The list is reopened after a refused save too; the value returned is the outcome of the save
    // alone.
    abreLista({}, {});
    return gravou;
}

// An empty CPF passes, so the user can leave the edit and fill it in later; _Gravar is where it
// becomes required.
bool TDMAgPolitico::ValidaCpfAoSair()
{
    Field* campo = cdsAGENTE.findField(QStringLiteral("CPF"));
    if (!campo)
        return true;
    const QString cpf = campo->asString().trimmed();
    if (cpf.isEmpty() || CPFValido(cpf))
        return true;
    Mensagem(QStringLiteral("CPF Inválido! Verifique!"), TipoMensagem::Informacao);
    // A field accepts a value only while its row is being edited or inserted, so a row merely
    // shown keeps its CPF.
    if (cdsAGENTE.state() == DataSetState::Edit || cdsAGENTE.state() == DataSetState::Insert)
        campo->clear();
    ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, Tela.EdCpf);
    return false;
}

void TDMAgPolitico::_Cancelar()
{
    Transacao(kCancelar, cdsAGENTE, true);
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 1, Tela.PagMan);
}

void TDMAgPolitico::_Excluir()
{
    if (!cdsAGENTE.active() || cdsAGENTE.isEmpty())
        return;
    try {
        const QString nome = cdsLista.isEmpty()
                                 ? QString()
                                 : cdsLista.fieldByName(QStringLiteral("NOME")).asString();
        if (Mensagem(QStringLiteral("Deseja realmente excluir o registro ") + nome +
                         QStringLiteral(" ?"),
                     TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Sim) != Botao::Sim)
            return;
        // deleteRecord takes the row out of the dataset; the Transacao call after it sends the
        // deletion to the table. The list is then reopened without a condition, which drops any
        // search.
        cdsAGENTE.deleteRecord();
        Transacao(kGravar, cdsAGENTE, false);
        abreLista({}, {});
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("O Seguinte erro impediu a exclusão do registro: ") + mensagemDe(e),
                 TipoMensagem::Aviso);
    }
}

// Empty text lists the whole register again. Otherwise the option picks the column, and each
// condition uses the name :VALOR because abreLista binds that one.
void TDMAgPolitico::_Pesquisar()
{
    const QString texto = ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                      QStringLiteral("0"), Tela.edPesquisar)
                              .toString();
    if (texto.isEmpty()) {
        abreLista({}, {});
        return;
    }
    const int opcao =
        ComandoTela(QStringLiteral("RADIO"), QStringLiteral("PEGA_INDEX"), {}, Tela.rdOpcao)
            .toInt();
    if (opcao == 0) {
        bool numero = false;
        const int codigo = texto.toInt(&numero);
        // Text such as "12A" is refused before the list is touched, so the earlier result stays on
        // screen.
        if (!numero) {
            Mensagem(QStringLiteral("Informe um código numérico para pesquisar por código."),
                     TipoMensagem::Informacao);
            return;
        }
        abreLista(QStringLiteral("CODIGO = :VALOR"), codigo);
    } else if (opcao == 2) {
        // The CPF has to equal the stored text as a whole; part of one finds nothing.
        abreLista(QStringLiteral("CPF = :VALOR"), texto);
    } else {
        // Option 1 and any other index, -1 included, end here. The text may stand anywhere in the
        // name and is compared as typed, with no upper-casing on either side.
        abreLista(QStringLiteral("NOME LIKE '%' || :VALOR || '%'"), texto);
    }
}

// Shows the row on the form page without calling edit(), which is what sets it apart from
// _Alterar.
void TDMAgPolitico::_GridDbClick()
{
    if (cdsLista.isEmpty())
        return;
    CarregaAtual();
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 0, Tela.PagMan);
}

} // namespace velta
