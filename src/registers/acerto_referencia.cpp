/*
 * Sets DT_INSERIR to the first day of a chosen month on the rows of one code, in one of four
 * tables. _Show() fills the combos with the references of the exercise; Executar() reads a group's
 * combo and edit, runs one UPDATE and reports the outcome in a message. PesquisaDoGrupo() only
 * supplies the texts for the lookup and touches no data. Tela must hold its controls before either
 * of the first two is called.
 */
#include "registers/acerto_referencia.h"

#include "data/dm.h"
#include "platform/db/transaction.h"
#include "registers/dm_acerta_fornecedor.h"
#include "shell/mensagens.h"

#include <QDate>

namespace velta {

namespace {

// What tells the groups apart.
struct DadosGrupo
{
    const char* tabela;
    const char* chave;
    // True when the key is compared as an integer; the typed code must then convert to one.
    bool numerica;
    const char* semCodigo;
    const char* naoEncontrado;
};

// Indexed by Grupo, so the order must be that of the enum (Programa 0 to Ficha 3). A swapped entry
// would update another group's table.
const DadosGrupo kGrupos[] = {
    {"TABPROGRAMA", "PROGRAMA", false, "Digite um Programa Antes de Executar ...",
     "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
    {"TABPROJATIV", "PROJATIV", false, "Digite uma Ação Antes de Executar ...",
     "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
    {"TABUNIDADE", "CODLO", false, "Digite uma Unidade Antes de Executar ...",
     "Unidade Não Encontrada, Verifique a Existencia dessa Unidade"},
    {"DESDIS", "FICHA", true, "Digite uma Ficha Antes de Executar ...",
     "Ficha Não Encontrada, Verifique a Existencia dessa Ficha"},
};

const QString kTitulo = QStringLiteral("ATENÇÃO");

void avisa(const char* texto)
{
    MensagemComTitulo(kTitulo, QString::fromUtf8(texto), TipoMensagem::Aviso);
}

} // namespace

TAcertoReferencia::TAcertoReferencia(Tdm& dm) : m_dm(dm) {}

QVariant TAcertoReferencia::ComandoTela(const QString& tipo, const QString& acao,
                                        const QVariant& valor, QObject* controle)
{
    return velta::ComandoTela(VocabularioReferencias(), tipo, acao, valor, controle);
}

void TAcertoReferencia::_Show()
{
    // Closing first makes the open run the query again, so the exercise is read afresh on each
    // showing.
    m_dm.qrCliente.close();
    m_dm.qrCliente.open();
    const QStringList referencias = ReferenciasDoExercicio(
        m_dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed());
    for (QObject* combo : Tela.cboReferencia) {
        // Without clearing, a second showing would list each month twice.
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("LIMPAR"), {}, combo);
        for (const QString& referencia : referencias)
            ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ADD"), referencia, combo);
    }
}

bool TAcertoReferencia::Executar(Grupo grupo)
{
    const DadosGrupo& dados = kGrupos[grupo];
    QObject* combo = Tela.cboReferencia[grupo];
    QObject* edit = Tela.edCodigo[grupo];
    const QString referencia =
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), {}, combo).toString();
    // The reference is checked before the code, and each refusal puts the focus on the control
    // that is empty.
    if (referencia.isEmpty()) {
        avisa("Selecione um Referência Antes de Executar ...");
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), {}, combo);
        return false;
    }
    const QString codigo =
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"), QStringLiteral("0"), edit)
            .toString();
    if (codigo.isEmpty()) {
        avisa(dados.semCodigo);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, edit);
        return false;
    }
    // "03.2024" becomes "01.03.2024", 1 March 2024. A text that gives no real date, such as
    // "13.2024", is stopped below before the database is reached.
    const QDate inicio =
        QDate::fromString(QStringLiteral("01.") + referencia, QStringLiteral("dd.MM.yyyy"));
    bool numero = true;
    // toInt() clears the flag for "12a" or a number beyond int. For the text groups the flag stays
    // true and ficha is not used.
    const int ficha = dados.numerica ? codigo.toInt(&numero) : 0;
    if (!inicio.isValid() || !numero) {
        avisa("Ocorreram Alguns Erros, Operação Cancelada");
        return false;
    }
    std::int64_t alteradas = 0;
    try {
        // Connecting is inside the try as well, so a failed connection ends in the same message as
        // a failed update.
        m_dm.AbreConexao();
        db::Transaction transacao(m_dm.Conexao);
        // A typed code longer than the column is simply not found.
        const QString valor =
            dados.numerica ? QStringLiteral("?") : QStringLiteral("CAST(? AS VARCHAR(250))");
        // Only the fixed names of kGrupos enter the statement's text; what was typed goes as a
        // parameter. The values follow the order of the marks, date first. A ficha gives "UPDATE
        // DESDIS SET DT_INSERIR = ? WHERE FICHA = ?", and every row with that key is changed.
        alteradas = transacao.execute(
            QStringLiteral("UPDATE %1 SET DT_INSERIR = ? WHERE %2 = %3")
                .arg(QLatin1String(dados.tabela), QLatin1String(dados.chave), valor),
            {Value(inicio), dados.numerica ? Value(ficha) : Value(codigo)});
        transacao.commit();
    } catch (const std::exception&) {
        avisa("Ocorreram Alguns Erros, Operação Cancelada");
        return false;
    }
    // An unknown code is no database error: the update succeeds with no rows, and the count is
    // what tells.
    if (alteradas == 0) {
        avisa(dados.naoEncontrado);
        return false;
    }
    MensagemComTitulo(kTitulo, QStringLiteral("Operação Efetuada Com Sucesso!"),
                      TipoMensagem::Informacao);
    return true;
}

// The search head is appended to the base statement, so it opens with "where" or, for Ficha, whose
// statement already has a WHERE, with "AND". It ends in LIKE, and the caller has to add the
// pattern. UPPER covers only the column, so letters in the pattern should be capitals.
TAcertoReferencia::Pesquisa TAcertoReferencia::PesquisaDoGrupo(Grupo grupo)
{
    const QString cosulta = QStringLiteral("Cosulta ...");
    switch (grupo) {
    case Programa:
        return {cosulta,
                QStringLiteral("SELECT DISTINCT P.PROGRAMA, P.NOME, O.OBJETIVOS, P.DT_INSERIR"
                               " FROM TABPROGRAMA P"
                               " LEFT JOIN PPATABPROGRAMAS O ON O.PROGRAMA = P.PROGRAMA"),
                QStringLiteral(" where UPPER(P.PROGRAMA) LIKE "), QStringLiteral("PROGRAMA")};
    case Acao:
        return {cosulta,
                QStringLiteral("SELECT DISTINCT PROJATIV, NOME, DT_INSERIR FROM TABPROJATIV"),
                QStringLiteral(" where UPPER(PROJATIV) LIKE "), QStringLiteral("PROJATIV")};
    case Unidade:
        return {cosulta,
                QStringLiteral("SELECT DISTINCT U.CODLO, U.NOME, U.DT_INSERIR FROM TABUNIDADE U"),
                QStringLiteral(" where UPPER(U.CODLO) LIKE "), QStringLiteral("CODLO")};
    case Ficha:
        break;
    }
    // Ficha is searched by CATEC, but the value taken into the edit is FICHA.
    return {QStringLiteral("Consulta - CATEC"),
            QStringLiteral("SELECT DISTINCT D.FICHA, D.CATEC, D.DT_INSERIR FROM DESDIS D"
                           " WHERE D.EXTRA = 'N'"),
            QStringLiteral(" AND UPPER(D.CATEC) LIKE "), QStringLiteral("FICHA")};
}

} // namespace velta
