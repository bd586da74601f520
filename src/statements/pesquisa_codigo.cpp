/*
 * Searches a lookup table that the opener names in TABELA, with optional CAMPO, MostraCampos and
 * Filtro. For the tables with validation, ConfiguraCampoVirtual rewrites the query to include an
 * empty VALIDO column, CalculaValidos fills it row by row, and PodeConfirmar accepts only rows
 * marked "1". Pesquisa has separate paths for TABUNIDADE, for a configured query and for any other
 * command. Two flags steer the dataset's events: m_configurado says VALIDO is in use, and
 * m_calculando silences the handlers while it is being filled.
 */
#include "statements/pesquisa_codigo.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/erros.h"
#include "statements/condicoes_sql.h"
#include "validation/verificacoes_cadastro.h"

#include <QRegularExpression>

namespace velta {

namespace {

// ConfiguraCampoVirtual looks for exact pieces such as " from fonro" and "order by", so line
// breaks, capitals and double spaces would hide them. "SELECT *\r\nFROM FonRO" becomes "select *
// from fonro".
QString normaliza(QString sql)
{
    sql = sql.toLower();
    sql.replace(u'\r', u' ').replace(u'\n', u' ');
    // Repeated because one pass over three spaces still leaves two.
    while (sql.contains(QLatin1String("  ")))
        sql.replace(QStringLiteral("  "), QStringLiteral(" "));
    return sql.trimmed();
}

// The word after "from".
QString tabelaDoComando(const QString& sql)
{
    // Takes the first FROM in the text, so a subquery among the columns would supply the name. No
    // match gives an empty string.
    const QRegularExpression re(QStringLiteral("\\bfrom\\s+([a-z0-9_$]+)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

const QStringList& TPesquisaCodigo::TabelasComValidacao()
{
    // Names are in lower case because they are compared with the normalised command.
    // CalculaValidos has a check for the first four; rows of fonte_stn are all marked valid.
    static const QStringList tabelas{QStringLiteral("foninduso"), QStringLiteral("fongrupo"),
                                     QStringLiteral("foncodigo"), QStringLiteral("fonro"),
                                     QStringLiteral("fonte_stn")};
    return tabelas;
}

TPesquisaCodigo::TPesquisaCodigo(Tdm& dm)
    : query1(
          QStringLiteral("query1"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by NOME")),
      m_dm(dm)
{
    // An opener may give query1 another command and open it directly, so the configuration is
    // checked after each open.
    query1.afterOpen = [this](ClientDataSet&) { aposAbrir(); };
    // Moves with the controls disabled (a grid asking a row's colour) are
    // not the user's.
    query1.afterScroll = [this](ClientDataSet& q) {
        if (m_configurado && !m_calculando && !q.controlsDisabled() && ConfirmacaoMudou)
            ConfirmacaoMudou();
    };
}

void TPesquisaCodigo::aposAbrir()
{
    // ConfiguraCampoVirtual clears m_configurado before it opens the query, so the open it causes
    // stops here instead of configuring again without end.
    if (!m_configurado || m_calculando)
        return;
    const QString tabela = tabelaDoComando(normaliza(query1.commandText()));
    // The configuration is redone when the opened command reads another table than the one
    // expected or has lost its VALIDO column.
    if (tabela.compare(TABELA, Qt::CaseInsensitive) != 0 ||
        tabela.compare(m_tabelaConfigurada, Qt::CaseInsensitive) != 0 ||
        !query1.findField(QStringLiteral("VALIDO")))
        ConfiguraCampoVirtual();
}

void TPesquisaCodigo::abre(const QString& sql, const std::vector<Value>& valores)
{
    // New rows arrive with VALIDO null, and a filter on VALIDO = '1' still active would hide them
    // all before CalculaValidos could fill them.
    query1.setFiltered(false);
    AbreComValores(query1, sql, valores);
}

void TPesquisaCodigo::Mostra()
{
    // Makes the next plain search take the opener's present command as its starting point.
    m_primeira = true;
    if (!m_configurado)
        ConfiguraCampoVirtual();
}

void TPesquisaCodigo::Fecha()
{
    TABELA.clear();
    CAMPO.clear();
    MostraCampos.clear();
    Filtro.clear();
    Tag = 0;
    // "Somente Válidos" goes with this use: the next opener's query may
    // have no validity column to filter on.
    SomenteValidos(false);
}

QString TPesquisaCodigo::TituloDaTabela() const
{
    static const std::pair<const char*, const char*> titulos[] = {
        {"foninduso", "  PESQUISA FONTE DE RECURSO: INDICADOR DE USO"},
        {"fongrupo", "  PESQUISA FONTE DE RECURSO: GRUPO"},
        {"foncodigo", "  PESQUISA FONTE DE RECURSO: CODIGO"},
        {"fonro", "  PESQUISA FONTE DE RECURSO: DETALHAMENTO"},
        {"tabcatec", "  PESQUISA DE CATEGORIAS"},
        {"tabunidade", "  PESQUISA LOCAIS"}};
    for (const auto& [tabela, titulo] : titulos) {
        if (TABELA.compare(QLatin1String(tabela), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(titulo);
    }
    return QString();
}

bool TPesquisaCodigo::MostraSomenteValidos()
{
    const QString uf = m_dm.CadCli->GetCampo(QStringLiteral("EST")).trimmed().toUpper();
    return uf == u"MT" || uf == u"MA" || uf == u"RR" || uf == u"PB";
}

void TPesquisaCodigo::ConfiguraCampoVirtual()
{
    // Stays false unless CalculaValidos reaches its end, so each early exit leaves the plain
    // search in use.
    m_configurado = false;
    const QString comandoOriginal = query1.commandText();
    const QString tabelaOriginal = TABELA;
    QString comando = comandoOriginal;
    // With table, field and columns all given, the command is built from them. With only table and
    // field, it becomes SELECT * when Tag is 8 or the current command does not mention the table.
    // Otherwise the opener's own command is kept.
    if (!TABELA.isEmpty() && !CAMPO.isEmpty() && !MostraCampos.isEmpty())
        comando = QStringLiteral("SELECT %1 FROM %2").arg(MostraCampos, TABELA);
    else if (!TABELA.isEmpty() && !CAMPO.isEmpty() &&
             (Tag == 8 || !comando.contains(TABELA, Qt::CaseInsensitive)))
        comando = QStringLiteral("SELECT * FROM ") + TABELA;
    comando = normaliza(comando);
    const QString tabela = tabelaDoComando(comando);
    // A table without validation keeps its command untouched and unopened here.
    if (!TabelasComValidacao().contains(tabela)) {
        TABELA = tabelaOriginal;
        return;
    }
    TABELA = tabela;
    QString alias = QStringLiteral("t");
    bool temAlias = false;
    const QRegularExpression reAlias(QStringLiteral("from ") + tabela +
                                     QStringLiteral(" ([a-z0-9_]+)"));
    // The word after the table may be a keyword: "from fonro where" captures "where". It counts as
    // an alias only if the command also uses it with a dot, as in "x.nome".
    const QRegularExpressionMatch m = reAlias.match(comando);
    if (m.hasMatch() && comando.contains(m.captured(1) + u'.')) {
        alias = m.captured(1);
        temAlias = true;
    }
    // A grouped command gets no VALIDO column, so CalculaValidos returns at once and the query
    // remains unconfigured.
    if (!comando.contains(QLatin1String("group by"))) {
        const qsizetype estrela = comando.indexOf(u'*');
        if (estrela >= 0)
            comando.replace(estrela, 1, alias + QStringLiteral(".*"));
        const QString de = QStringLiteral(" from ") + tabela;
        const qsizetype pos = comando.indexOf(de);
        // Together these edits turn "select * from fonro" into "select t.*, CAST(NULL AS
        // VARCHAR(1)) AS VALIDO from fonro t". The star is qualified because another column now
        // follows it.
        comando.insert(pos, QStringLiteral(", CAST(NULL AS VARCHAR(1)) AS VALIDO"));
        if (!temAlias) {
            const qsizetype fimTabela = comando.indexOf(de) + de.size();
            comando.insert(fimTabela, u' ' + alias);
        }
        // Once the table has an alias, columns must be qualified by it and no longer by the
        // table's name; Filtro and CAMPO get the same replacement below.
        comando.replace(tabela + u'.', alias + u'.');
    }
    // Kept before Filtro and the default order are added, so that Pesquisa can append its own
    // conditions and order.
    m_comandoBase = comando;
    m_tabelaConfigurada = tabela;
    QString sql = comando + u'\n';
    if (!Filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + QString(Filtro).replace(tabela + u'.', alias + u'.') +
               QStringLiteral(" \n");
    // An order already in the command is respected; without CAMPO the second column of the result
    // decides.
    if (!comando.contains(QLatin1String("order by")))
        sql += CAMPO.isEmpty()
                   ? QStringLiteral(" ORDER BY 2 \n")
                   : QStringLiteral(" ORDER BY ") +
                         QString(CAMPO).toLower().replace(tabela + u'.', alias + u'.') + u'\n';
    abre(sql);
    CalculaValidos();
}

void TPesquisaCodigo::CalculaValidos()
{
    // An empty result leaves m_configurado as it was: a search that finds nothing stays
    // configured, while a first configuration without rows does not become so.
    if (!query1.active() || query1.isEmpty() || !query1.findField(QStringLiteral("VALIDO")))
        return;
    const QString tabela = TABELA.toLower();
    m_calculando = true;
    // Clears the flag even when an exception leaves the method; otherwise the handlers would stay
    // silent.
    struct FimDoCalculo
    {
        bool& calculando;
        ~FimDoCalculo() { calculando = false; }
    } fim{m_calculando};
    query1.disableControls();
    TVerificacoesCadastro& v = m_dm.clVerificacoesCadastro();
    // When the result lacks the expected column, the first column is taken as the code.
    const auto coluna = [this](const char* nome) -> const Field& {
        const Field* f = query1.findField(QLatin1String(nome));
        return f ? *f : query1.field(0);
    };
    for (query1.first(); !query1.eof(); query1.next()) {
        QString valido;
        try {
            bool ok = true;
            if (tabela == u"foninduso")
                ok = v.VALIDA_IDUSO_FR(coluna("FONINDUSO").asString());
            else if (tabela == u"fongrupo")
                ok = v.VALIDA_GRUPO_FR(coluna("FONGRUPO").asString());
            else if (tabela == u"foncodigo")
                ok = v.VALIDA_CODIGO_FR(coluna("FONCODIGO").asString());
            else if (tabela == u"fonro")
                ok = v.VALIDA_FONRO_FR(coluna("FONRO").asString());
            valido = ok ? QStringLiteral("1") : QStringLiteral("0");
        } catch (const std::exception&) {
            // A check that fails with an exception leaves VALIDO null, neither valid nor invalid,
            // and the remaining rows are still checked.
            valido.clear();
        }
        query1.edit();
        query1.fieldByName(QStringLiteral("VALIDO"))
            .setValue(valido.isEmpty() ? Value() : Value(valido));
        query1.post();
    }
    // Makes the values just written part of the loaded data, so they do not count as pending
    // changes.
    query1.mergeChangeLog();
    query1.first();
    query1.enableControls();
    m_calculando = false;
    // Set before the notification, because PodeConfirmar accepts any row while this is false.
    m_configurado = true;
    if (ConfirmacaoMudou)
        ConfirmacaoMudou();
}

bool TPesquisaCodigo::PodeConfirmar() const
{
    // Without validation there is nothing to refuse, even with no row. Once configured, an empty
    // result or a null VALIDO cannot be confirmed.
    if (!m_configurado)
        return true;
    if (!query1.active() || query1.isEmpty())
        return false;
    const Field* f = query1.findField(QStringLiteral("VALIDO"));
    return f && f->asString() == u"1";
}

void TPesquisaCodigo::SomenteValidos(bool ligado)
{
    // Turning it on has no effect without an open query that has VALIDO; that case also clears the
    // filter.
    if (ligado && query1.active() && query1.findField(QStringLiteral("VALIDO"))) {
        query1.setFilter(QStringLiteral("VALIDO = '1'"));
        query1.setFiltered(true);
    } else {
        query1.setFiltered(false);
        query1.setFilter(QString());
    }
}

// The column searched by description: CAMPO when it names one column,
// otherwise the first whose name holds NOME or DESC.
QString TPesquisaCodigo::campoDeBusca() const
{
    if (!CAMPO.isEmpty() && !CAMPO.contains(u','))
        return CAMPO;
    if (query1.active()) {
        for (const QString& nome : query1.fieldNames()) {
            if (nome.contains(QLatin1String("NOME"), Qt::CaseInsensitive) ||
                nome.contains(QLatin1String("DESC"), Qt::CaseInsensitive))
                return nome;
        }
    }
    // Last resort for a list such as "CODIGO,NOME" when no column name matched: its first item.
    return CAMPO.section(u',', 0, 0);
}

void TPesquisaCodigo::Pesquisa(const QString& codigo, const QString& descricao)
{
    const QString desc = descricao.trimmed();
    const QString cod = codigo.trimmed();
    if (TABELA.compare(QLatin1String("tabunidade"), Qt::CaseInsensitive) == 0) {
        // Every alternative of code and name stays under the entity's
        // condition, with or without one.
        CondicoesSql c;
        // The entity's condition comes as SQL and brings no values.
        const QString entidade = m_dm.CadCli->FiltraDB(QString(), QString()).trimmed();
        if (!entidade.isEmpty())
            c.e(entidade);
        CondicoesSql alternativas;
        if (!cod.isEmpty())
            alternativas.comecaCom(QStringLiteral("CODLO"), cod);
        if (!desc.isEmpty())
            alternativas.e(QStringLiteral("NOME") + LikeComEscape(),
                           {Value(u'%' + LiteralDePadrao(desc) + u'%')});
        if (!cod.isEmpty() && !desc.isEmpty()) {
            // the two alternatives joined by OR
            const std::vector<Value>& v = alternativas.valores();
            // AND binds tighter than OR, so without the outer parentheses a matching name would
            // escape the entity's condition. The values follow the placeholders: v[0] is the code,
            // v[1] the name, the order in which they were added above.
            c.e(QStringLiteral("((CODLO") + LikeComEscape() + QStringLiteral(") OR (NOME") +
                    LikeComEscape() + QStringLiteral("))"),
                {v[0], v[1]});
        } else if (!alternativas.vazia()) {
            c.acrescenta(alternativas);
        }
        abre(QStringLiteral("SELECT CODLO, PODER, ORGAO, UNIDADE, NOME, CODLO AS CODIGO, NOME AS "
                            "DESCRICAO FROM TABUNIDADE ") +
                 c.comWhere() + QStringLiteral(" ORDER BY CODLO"),
             c.valores());
        return;
    }
    if (m_configurado) {
        const QString campo = campoDeBusca();
        QString base = m_comandoBase;
        // Conditions cannot follow an ORDER BY, so it is cut here and an order is appended again
        // after them.
        const qsizetype ordem = base.indexOf(QLatin1String(" order by"));
        if (ordem >= 0)
            base = base.left(ordem);
        CondicoesSql c;
        // A base that already has a WHERE does not receive Filtro.
        if (!Filtro.isEmpty() && !base.contains(QLatin1String(" where ")))
            c.e(Filtro);
        // The description wins when both are given. The code is sought in the column that has the
        // table's own name, with dots removed: "1.23" searches for "%123%".
        if (!desc.isEmpty())
            c.e(QStringLiteral("UPPER(") + campo + u')' + LikeComEscape(),
                {Value(u'%' + LiteralDePadrao(desc.toUpper()) + u'%')});
        else if (!cod.isEmpty())
            c.e(QStringLiteral("CAST(") + TABELA + QStringLiteral(" AS VARCHAR(100))") +
                    LikeComEscape(),
                {Value(u'%' + LiteralDePadrao(QString(cod).remove(u'.')) + u'%')});
        // A base with a WHERE is extended by AND, the others get a new WHERE. No condition at all
        // adds nothing in either case.
        const QString ligacao = base.contains(QLatin1String(" where ")) && !c.vazia()
                                    ? QStringLiteral(" AND ") + c.juntas()
                                    : c.comWhere();
        abre(base + ligacao +
                 (CAMPO.isEmpty() ? QStringLiteral(" ORDER BY 2")
                                  : QStringLiteral(" ORDER BY ") + CAMPO),
             c.valores());
        // The query was reopened, so VALIDO is null again in every row and has to be filled anew.
        CalculaValidos();
        return;
    }
    if (TABELA.isEmpty())
        TABELA = tabelaDoComando(query1.commandText());
    // Keeps the opener's command before the first search replaces it. Later searches start from
    // this copy and not from the previous search's result.
    if (m_primeira) {
        m_vSQL = query1.commandText();
        m_primeira = false;
    }
    const QString campo = campoDeBusca();
    if (!desc.isEmpty()) {
        CondicoesSql c;
        c.palavras(campo, desc);
        if (!Filtro.isEmpty())
            c.e(Filtro);
        // With MostraCampos the words separated by ";" are matched one by one. Otherwise the
        // opener's command becomes a subquery and the whole description is sought anywhere in the
        // field, as one text.
        if (!MostraCampos.isEmpty())
            abre(QStringLiteral("select ") + MostraCampos + QStringLiteral(" from ") + TABELA +
                     c.comWhere(),
                 c.valores());
        else
            abre(QStringLiteral("select * from (") + m_vSQL + QStringLiteral(") q where UPPER(q.") +
                     campo + u')' + LikeComEscape() + QStringLiteral(" order by ") + campo,
                 {Value(u'%' + LiteralDePadrao(desc.toUpper()) + u'%')});
        return;
    }
    // A blank description brings back the full list, built from the opener's columns or, without
    // them but with CAMPO, from the saved command.
    if (!MostraCampos.isEmpty() || CAMPO.isEmpty())
        abre(QStringLiteral("select ") +
             (MostraCampos.isEmpty() ? QStringLiteral(" * ") : MostraCampos) +
             QStringLiteral(" from ") + TABELA +
             (Filtro.isEmpty() ? QString() : QStringLiteral(" where ") + Filtro));
    else
        abre(m_vSQL);
}

} // namespace velta
