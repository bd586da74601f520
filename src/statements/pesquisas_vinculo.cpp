/*
 * Runs the queries behind three pickers: the entity groups, the application codes as a tree, and
 * the bank accounts of one entity. Each class owns the dataset its opener reads, built on the
 * connection of Tdm with a callback that opens that connection, and closes it when destroyed. The
 * short lookups and the list of account types go through qrAtualiza of Tdm instead, which is
 * shared, so each of them closes it before returning and none may count on rows left there. What
 * the user types reaches the SQL as parameter values, not as text.
 */
#include "statements/pesquisas_vinculo.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/utilitarios.h"
#include "statements/condicoes_sql.h"

namespace velta {

TLocalizaEmpGrupo::TLocalizaEmpGrupo(Tdm& dm)
    : cdsLocGrupo(QStringLiteral("cdsLocGrupo"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm)
{
}

TLocalizaEmpGrupo::~TLocalizaEmpGrupo()
{
    cdsLocGrupo.close();
}

void TLocalizaEmpGrupo::Abre()
{
    AbreComValores(cdsLocGrupo,
                   QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO ") +
                       m_dm.CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) +
                       QStringLiteral(" order by GRUPO"),
                   {});
}

TPesquisaVinculo::TPesquisaVinculo(Tdm& dm)
    : cdsLocVinculo(QStringLiteral("cdsLocVinculo"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      m_dm(dm)
{
}

TPesquisaVinculo::~TPesquisaVinculo()
{
    cdsLocVinculo.close();
}

void TPesquisaVinculo::CARREGA(bool soComFichaOuConta)
{
    // The group name comes from a subselect limited to one row, so a code whose group has no row
    // in VINGRUPO is still listed, with a null name.
    QString sql = QStringLiteral(
        "select V.*, (select first 1 G.VINGRUPONOME from VINGRUPO G where G.VINGRUPO = "
        "V.VINGRUPO) VINGRUPONOME from VINCODIGO V");
    // The restricted list asks for two things: the group exists in VINGRUPO, and the pair of group
    // and code is used in at least one of RECDIS, DESDIS or DESCON.
    if (soComFichaOuConta) {
        sql += QStringLiteral(
            " where exists (select 1 from VINGRUPO G where G.VINGRUPO = V.VINGRUPO) and ("
            "exists (select 1 from RECDIS R where R.VINGRUPO = V.VINGRUPO and R.VINCODIGO = "
            "V.VINCODIGO) or exists (select 1 from DESDIS D where D.VINGRUPO = V.VINGRUPO and "
            "D.VINCODIGO = V.VINCODIGO) or exists (select 1 from DESCON C where C.VINGRUPO = "
            "V.VINGRUPO and C.VINCODIGO = V.VINCODIGO))");
    }
    sql += QStringLiteral(" order by V.VINGRUPO, V.VINCODIGO");
    // A former load leaves the dataset open with INDICE on it, so both are cleared before the new
    // rows come in and the index is added again.
    cdsLocVinculo.close();
    cdsLocVinculo.clearIndexes();
    AbreComValores(cdsLocVinculo, sql, {});
    cdsLocVinculo.addIndex(QStringLiteral("INDICE"), QStringLiteral("VINGRUPO;VINCODIGO"));
    cdsLocVinculo.setIndexName(QStringLiteral("INDICE"));
    m_arvore.clear();
    QString grupoAnterior;
    bool primeiro = true;
    for (cdsLocVinculo.first(); !cdsLocVinculo.eof(); cdsLocVinculo.next()) {
        const auto campo = [this](const char* nome) {
            return cdsLocVinculo.fieldByName(QLatin1String(nome)).asString();
        };
        const QString grupo = campo("VINGRUPO");
        const QString textoGrupo = grupo + QStringLiteral("   ") + campo("VINGRUPONOME");
        // A node starts when the group text differs from that of the row before, so the rows of a
        // group must be adjacent, which the order by and INDICE ensure. Rows 01/1, 01/2 and 02/1
        // give two nodes, with two children and one. The first row always starts a node, so back()
        // below never meets an empty tree.
        if (primeiro || textoGrupo != grupoAnterior) {
            m_arvore.push_back({textoGrupo, {}});
            grupoAnterior = textoGrupo;
            primeiro = false;
        }
        // Group "110", code "0000" and name "GERAL" give the text "110 0000   GERAL".
        m_arvore.back().filhos.push_back(
            {grupo + u' ' + campo("VINCODIGO") + QStringLiteral("   ") + campo("VINCODIGONOME"),
             {}});
    }
    // The loop ends past the last row; going back gives the opener a current row to read.
    cdsLocVinculo.first();
}

bool TPesquisaVinculo::Localiza(const QString& grupo, const QString& codigo)
{
    // A first call without a load brings in the restricted list, so a code nothing uses is not
    // found. A list already open is searched as it was loaded, full or restricted.
    if (!cdsLocVinculo.active())
        CARREGA(true);
    return cdsLocVinculo.locate(QStringLiteral("VINGRUPO;VINCODIGO"),
                                {Value(grupo), Value(codigo)});
}

namespace {

// Gives the first column of the first row and closes the query. The achou flag tells a missing row
// from a row whose name is empty, which the returned text alone can't do.
QString primeiro(ClientDataSet& q, const QString& sql, const std::vector<Value>& valores,
                 bool* achou)
{
    AbreComValores(q, sql, valores);
    *achou = !q.isEmpty();
    const QString nome = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    return nome;
}

} // namespace

// The text is matched as a prefix: "11" searches for "11%". Several groups may match, and the
// order by makes the lowest code the one whose name is returned.
QString TPesquisaVinculo::NomeDoGrupo(const QString& grupo)
{
    bool achou = false;
    return primeiro(m_dm.qrAtualiza,
                    QStringLiteral("select VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO") +
                        LikeComEscape() + QStringLiteral(" order by VINGRUPO"),
                    {Value(LiteralDePadrao(grupo) + u'%')}, &achou);
}

// No order by is needed, as only the presence of a row counts; a group with an empty name still
// exists.
bool TPesquisaVinculo::ExisteGrupo(const QString& grupo)
{
    bool achou = false;
    primeiro(m_dm.qrAtualiza,
             QStringLiteral("select VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO") + LikeComEscape(),
             {Value(LiteralDePadrao(grupo) + u'%')}, &achou);
    return achou;
}

// Both texts are prefixes, so group "1" also matches codes of group "11"; the first by group and
// then code wins.
QString TPesquisaVinculo::NomeDoCodigo(const QString& grupo, const QString& codigo)
{
    bool achou = false;
    return primeiro(m_dm.qrAtualiza,
                    QStringLiteral("select VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO") +
                        LikeComEscape() + QStringLiteral(" AND VINCODIGO") + LikeComEscape() +
                        QStringLiteral(" order by VINGRUPO, VINCODIGO"),
                    {Value(LiteralDePadrao(grupo) + u'%'), Value(LiteralDePadrao(codigo) + u'%')},
                    &achou);
}

bool TPesquisaVinculo::ExisteCodigo(const QString& grupo, const QString& codigo)
{
    bool achou = false;
    primeiro(m_dm.qrAtualiza,
             QStringLiteral("select VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO") +
                 LikeComEscape() + QStringLiteral(" AND VINCODIGO") + LikeComEscape(),
             {Value(LiteralDePadrao(grupo) + u'%'), Value(LiteralDePadrao(codigo) + u'%')}, &achou);
    return achou;
}

// CodEmp is kept as given and later compared with "00", so it is expected in the form
// CodigoDaEntidade returns. A plain "0" would filter on EMPRESA = 0 instead of taking in every
// entity.
TPesquisaConta::TPesquisaConta(Tdm& dm, const QString& codEmp)
    : cdsLocDescon(QStringLiteral("cdsLocDescon"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      CodEmp(codEmp), m_dm(dm)
{
}

QString TPesquisaConta::CodigoDaEntidade(const QString& entidade)
{
    // "7" gives "07", while "0", "-3" and "abc" give "00". Two digits are a minimum width, so
    // "123" stays "123".
    bool ok = false;
    const int numero = entidade.trimmed().toInt(&ok);
    return ok && numero > 0 ? QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("00");
}

TPesquisaConta::~TPesquisaConta()
{
    cdsLocDescon.close();
}

QString& TPesquisaConta::ContaLembrada()
{
    // One static text serves every instance and lasts as long as the process, which is how a new
    // dialog finds the account of the former one. The reference returned lets Confirma write to
    // it.
    static QString conta;
    return conta;
}

void TPesquisaConta::condicaoEntidade(CondicoesSql& c) const
{
    // "07" becomes the number 7 for the comparison; "00" adds no condition at all.
    if (CodEmp != u"00")
        c.e(QStringLiteral("EMPRESA = ?"), {Value(CodEmp.toInt())});
}

QString TPesquisaConta::Legenda() const
{
    return CodEmp == u"00"
               ? QStringLiteral("    Conta Bancária - (Consolidado)")
               : QStringLiteral("    Conta Bancária - (Empresa: ") + CodEmp + QStringLiteral(")");
}

QStringList TPesquisaConta::Mostra()
{
    CondicoesSql c;
    condicaoEntidade(c);
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q,
                   QStringLiteral("select distinct TIPO from DESCON") + c.comWhere() +
                       QStringLiteral(" order by 1"),
                   c.valores());
    QStringList tipos;
    for (q.first(); !q.eof(); q.next())
        tipos << q.field(0).asString();
    q.close();
    // Procura leaves an index by RECUR on the dataset, removed here before the accounts are read
    // again.
    cdsLocDescon.clearIndexes();
    AbreComValores(cdsLocDescon, QStringLiteral("select * from DESCON") + c.comWhere(),
                   c.valores());
    if (!ContaLembrada().isEmpty())
        cdsLocDescon.locate(QStringLiteral("CONTA"), Value(ContaLembrada().toLongLong()));
    return tipos;
}

void TPesquisaConta::Procura(const BuscaContaBancaria& b)
{
    CondicoesSql c;
    condicaoEntidade(c);
    if (!TextoEmBranco(b.conta))
        c.palavras(QStringLiteral("CAST(CONTA AS VARCHAR(20))"), b.conta);
    if (!TextoEmBranco(b.recurso))
        c.palavras(QStringLiteral("RECUR"), b.recurso);
    if (!TextoEmBranco(b.banco))
        c.e(QStringLiteral("BANCO = CAST(? AS VARCHAR(100))"), {Value(b.banco)});
    if (!b.tiposMarcados.isEmpty()) {
        // A null TIPO can't be matched by equality, so an empty entry asks for IS NULL and adds no
        // value. Marking "C" and the empty entry gives two terms but one value; values follow the
        // order of their placeholders.
        QStringList termos;
        std::vector<Value> valores;
        for (const QString& t : b.tiposMarcados) {
            if (t.isEmpty()) {
                termos << QStringLiteral("TIPO IS NULL");
            } else {
                termos << QStringLiteral("TIPO = CAST(? AS VARCHAR(100))");
                valores.emplace_back(t);
            }
        }
        // The parentheses keep the ORs together as one condition beside the other fields.
        c.e(u'(' + termos.join(QStringLiteral(" OR ")) + u')', std::move(valores));
    }
    // A blank in the group or code stands for any one character.
    const auto comCuringa = [&c](const QString& campo, const QString& texto) {
        // The blanks are replaced after LiteralDePadrao, so that the underscores put in here still
        // work as wildcards. "1 0" becomes "1_0%", which finds codes beginning "110" or "120".
        QString padrao = LiteralDePadrao(texto);
        padrao.replace(u' ', u'_');
        c.e(campo + LikeComEscape(), {Value(padrao + u'%')});
    };
    if (!TextoEmBranco(b.grupo))
        comCuringa(QStringLiteral("VINGRUPO"), b.grupo);
    if (!TextoEmBranco(b.codigo))
        comCuringa(QStringLiteral("VINCODIGO"), b.codigo);
    if (!TextoEmBranco(b.codPatrimonial))
        c.comecaCom(QStringLiteral("BALCO"), b.codPatrimonial);
    cdsLocDescon.clearIndexes();
    AbreComValores(cdsLocDescon, QStringLiteral("select * from DESCON") + c.comWhere(),
                   c.valores());
    // The result is shown by RECUR from its first row; unlike Mostra, a search does not go to the
    // remembered account.
    cdsLocDescon.addIndex(QStringLiteral("INDICE"), QStringLiteral("RECUR"));
    cdsLocDescon.setIndexName(QStringLiteral("INDICE"));
    cdsLocDescon.first();
}

void TPesquisaConta::Ordena(const QString& campo)
{
    if (!cdsLocDescon.active() || campo.isEmpty())
        return;
    cdsLocDescon.setIndexFieldNames(campo);
    cdsLocDescon.first();
}

void TPesquisaConta::Confirma()
{
    // Confirming with no rows keeps the account remembered before.
    if (cdsLocDescon.active() && !cdsLocDescon.isEmpty())
        ContaLembrada() = cdsLocDescon.fieldByName(QStringLiteral("CONTA")).asString();
}

} // namespace velta
