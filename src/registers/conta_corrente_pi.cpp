/*
 * Edits one date column over a list of accounts and saves the edits together. abre builds the
 * query, _Show and _Filtrar decide its arguments, and the dates changed in cdsConta wait there
 * until _Salvar or _Voltar hands them to m_gravacao. The controls are reached through ComandoTela
 * with the pointers in Tela, which start null and are to be set before _Show uses them.
 */
#include "registers/conta_corrente_pi.h"

#include "data/dm.h"
#include "registers/conexao_tela.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

// The pairs of control type and action that the methods below pass to ComandoTela; a new call
// needs its pair here too.
const VocabularioTela& vocabulario()
{
    static const VocabularioTela v{"COMBO/PEGA_TEXTO", "COMBO/LIMPAR",    "COMBO/ADD",
                                   "COMBO/ITEMINDEX",  "EDIT/PEGA_TEXTO", "DATE/FOCO"};
    return v;
}

// %1 takes the optional entity condition, so one text serves both the consolidated list and a
// single entity. The LEFT JOIN keeps accounts whose EMPRESA has no row in TABEMPRESA, with NOME
// null.
const QString kLista =
    QStringLiteral("SELECT D.DT_INSERIR, D.CONTAC AS CONTA, D.BANCO, D.AGENCIA, D.NOME AS RECUR,\n"
                   "       D.BALCO, D.EMPRESA, E.NOME,\n"
                   "       D.CONTA AS CODCONTA\n"
                   "FROM DESCON D\n"
                   "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA\n"
                   "WHERE D.CONTAC LIKE :CONTA%1\n"
                   "ORDER BY D.CONTAC, D.EMPRESA");

GravacaoUnica::Textos textos()
{
    return {QStringLiteral("As datas não foram salvas! Erro!"),
            QStringLiteral("As datas não foram salvas: "),
            QStringLiteral("Informações Salvas Com Sucesso!"), QStringLiteral("Atenção")};
}

} // namespace

// Tries the formats in turn and returns the first that parses: "05/03/2024", "05.03.2024" and
// "05032024" give 5 March 2024. A null control, or one without a text property, gives an invalid
// date.
QDate DataDoControle(const QObject* controle)
{
    if (!controle)
        return {};
    const QString texto = controle->property("text").toString().trimmed();
    for (const char* formato : {"dd/MM/yyyy", "dd.MM.yyyy", "ddMMyyyy"}) {
        const QDate data = QDate::fromString(texto, QLatin1String(formato));
        if (data.isValid())
            return data;
    }
    return {};
}

// Members are built in the order the class declares them, so cdsConta exists before m_gravacao
// receives it. The connection lambda keeps a reference to dm, which has to outlive this object.
TContaCorrentePI::TContaCorrentePI(Tdm& dm)
    : cdsConta(QStringLiteral("cdsConta"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm),
      m_gravacao(dm, cdsConta, textos())
{
    FechaConexaoParaTela(dm);
    ProvedorConectado& p = cdsConta.provedor();
    p.setTableName(QStringLiteral("DESCON"));
    // The bank account number repeats between entities: the row is the
    // entity's account (the suite's account code within the entity).
    p.setKeyFields(QStringLiteral("EMPRESA;CODCONTA"));
    p.setUpdateMode(UpdateMode::WhereKeyOnly);
    // Of the selected columns, this leaves DT_INSERIR as the one an update writes.
    p.setFieldsNotInUpdate(QStringLiteral("CONTA;BANCO;AGENCIA;RECUR;BALCO;EMPRESA;NOME;CODCONTA"));
    LigaEventosCadastro(cdsConta, false);
    // Raising in the before events stops the operation, so rows can be changed but not added or
    // removed. The handlers are set after LigaEventosCadastro so that nothing it assigns can
    // replace them.
    cdsConta.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir contas nesta tela."));
    };
    cdsConta.beforeDelete = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível excluir contas nesta tela."));
    };
    cdsConta.afterOpen = [](ClientDataSet& d) {
        struct Coluna
        {
            const char* campo;
            const char* titulo;
        };
        static const Coluna colunas[] = {
            {"DT_INSERIR", "DATA"}, {"CONTA", "CONTA"}, {"BANCO", "BANCO"}, {"AGENCIA", "AGÊNCIA"},
            {"RECUR", "TÍTULO"},    {"BALCO", "PLANO"}, {"EMPRESA", "EP"},  {"NOME", "ENTIDADE"}};
        // Every field is locked first and DT_INSERIR unlocked afterwards; in the opposite order
        // the loop would lock it again.
        for (int i = 0; i < d.fieldCount(); ++i)
            d.field(i).setReadOnly(true);
        for (const Coluna& c : colunas) {
            if (Field* f = d.findField(QLatin1String(c.campo)))
                f->setDisplayLabel(QString::fromUtf8(c.titulo));
        }
        d.fieldByName(QStringLiteral("DT_INSERIR")).setReadOnly(false);
        if (Field* f = d.findField(QStringLiteral("CODCONTA")))
            f->setVisible(false);
    };
}

QVariant TContaCorrentePI::ComandoTela(const QString& tipo, const QString& acao,
                                       const QVariant& valor, QObject* controle)
{
    return velta::ComandoTela(vocabulario(), tipo, acao, valor, controle);
}

// Reads what stands before the first " - ": "12 - FUNDO" is cut at position 2 and gives 12. Text
// that is not a number gives 0, which abre takes as no entity filter.
int TContaCorrentePI::EntidadeDoItem(const QString& item)
{
    const qsizetype traco = item.indexOf(QStringLiteral(" - "));
    return (traco < 0 ? item : item.left(traco)).trimmed().toInt();
}

void TContaCorrentePI::abre(const QString& conta, int entidade)
{
    cdsConta.close();
    cdsConta.setCommandText(
        kLista.arg(entidade > 0 ? QStringLiteral(" AND D.EMPRESA = :EMPRESA") : QString()));
    // "123" binds "%123%"; an empty text binds "%%", which matches any account number that is not
    // null.
    cdsConta.paramByName(QStringLiteral("CONTA")).value =
        QStringLiteral("%") + conta + QStringLiteral("%");
    // The parameter is in the text only when the condition was added, so this test has to stay the
    // same as the one above.
    if (entidade > 0)
        cdsConta.paramByName(QStringLiteral("EMPRESA")).value = entidade;
    cdsConta.open();
}

void TContaCorrentePI::_Show()
{
    ConjuntoDm& entidades = m_dm.CdsEntidade;
    entidades.close();
    entidades.open();
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("LIMPAR"), {}, Tela.cboEntidade);
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ADD"), QStringLiteral("00 - CONSOLIDADO"),
                Tela.cboEntidade);
    // Entity 3 is listed as "03 - " and its name, the form EntidadeDoItem reads back. The name is
    // substituted last, so a percent sign in it is left alone.
    for (entidades.first(); !entidades.eof(); entidades.next()) {
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ADD"),
                    QStringLiteral("%1 - %2")
                        .arg(entidades.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2, 10,
                             QLatin1Char('0'))
                        .arg(entidades.fieldByName(QStringLiteral("NOME")).asString()),
                    Tela.cboEntidade);
    }
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ITEMINDEX"), 0, Tela.cboEntidade);
    abre(QString(), 0);
}

void TContaCorrentePI::_Filtrar()
{
    const QString conta = ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                      QStringLiteral("0"), Tela.edConta)
                              .toString();
    const QString item =
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), {}, Tela.cboEntidade)
            .toString();
    abre(conta, EntidadeDoItem(item));
}

// Without a valid date no row is touched and the focus returns to the date edit. Otherwise the
// rows now listed get the date, so the last filter decides which accounts change.
void TContaCorrentePI::_AlterarTodas()
{
    const QDate data = DataDoControle(Tela.edData);
    if (!data.isValid()) {
        Mensagem(QStringLiteral("Data Inválida!"), TipoMensagem::Aviso);
        ComandoTela(QStringLiteral("DATE"), QStringLiteral("FOCO"), {}, Tela.edData);
        return;
    }
    AtribuiAosListados(cdsConta, QStringLiteral("DT_INSERIR"), data);
}

bool TContaCorrentePI::_Salvar()
{
    return m_gravacao.grava(true);
}

void TContaCorrentePI::_Voltar()
{
    m_gravacao.cancela();
    cdsConta.close();
}

} // namespace velta
