#include "pcasp/regras_texto.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "shell/mensagens.h"
#include "validation/catalogo_fontes.h"
#include "validation/verificacoes_cadastro.h"

#include <algorithm>
#include <QRegularExpression>

namespace velta {

using catalogo::Catalogo;
using catalogo::Linha;
using catalogo::Modo;
using catalogo::Tabela;

namespace {

const QString kTextoAtualizacao = QStringLiteral("Atualizando Fontes \rErro: ");
const QString kListaNacional = QStringLiteral("STN");

// The tables the seed lists write.
const QStringList kTabelasCatalogo{QStringLiteral("FONTE_STN"), QStringLiteral("FONINDUSO"),
                                   QStringLiteral("FONGRUPO"),  QStringLiteral("FONCODIGO"),
                                   QStringLiteral("FONRO"),     QStringLiteral("VINGRUPO"),
                                   QStringLiteral("VINCODIGO")};

// The column of a table that holds a row's title.
QString colunaTitulo(catalogo::Tabela tabela)
{
    switch (tabela) {
    case catalogo::Tabela::FONINDUSO:
    case catalogo::Tabela::FONRO:
        return QStringLiteral("DESCRICAO");
    case catalogo::Tabela::FONGRUPO:
        return QStringLiteral("FONGRUPODESC");
    case catalogo::Tabela::FONCODIGO:
        return QStringLiteral("FONCODIGODESC");
    case catalogo::Tabela::VINCODIGO:
        return QStringLiteral("VINCODIGONOME");
    case catalogo::Tabela::GrupoAplicacao:
        return QStringLiteral("VINGRUPONOME");
    case catalogo::Tabela::FONTE_STN:
        break;
    }
    return QStringLiteral("NOME");
}

QString mensagemDe(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

// Engine errors that refuse a row's values (a trigger's exception, a
// duplicate or missing key, a check, a value too long or not a number): the
// row is left out and named. Any other error (a missing table or column, a
// lost connection) ends the update.
bool recusaDaLinha(const db::Error& e)
{
    constexpr std::intptr_t kCodigos[] = {
        335544517, // exception raised by a trigger or procedure
        335544665, // unique key violation
        335544349, // duplicate value in a unique index
        335544466, // foreign key violation
        335544347, // validation error for a column (NOT NULL)
        335544558, // check constraint
        335544321, // arithmetic overflow or string truncation
        335544334, // conversion error from string
    };
    for (std::intptr_t c : kCodigos)
        if (e.hasCode(c))
            return true;
    return false;
}

// A row that cannot be written: the reason goes into the refusal text.
struct LinhaRecusada
{
    QString motivo;
};

using Colunas = QList<std::pair<QString, Value>>;

// One row to locate by its key and then update or add.
struct Escrita
{
    QString tabela;
    Colunas chave;
    Colunas colunas; // set on update and on insert
};

Value nuloSeBranco(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Value() : Value(texto);
}

// A code read as a number (a FONRO code, an application group): any size
// up to 64 bits, blanks around it allowed.
qint64 numero(const QString& codigo)
{
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw LinhaRecusada{QStringLiteral("“%1” não é um número inteiro").arg(codigo)};
    return n;
}

// At least three digits, zero-filled on the left ("1" -> "001").
QString tresDigitos(const QString& codigo)
{
    return QString::number(numero(codigo)).rightJustified(3, QLatin1Char('0'));
}

class Gravacao
{
public:
    Gravacao(db::Transaction& t, const Catalogo& c, const QString& filtroAnd,
             const QString& filtroWhere, QStringList& recusas)
        : m_t(t), m_catalogo(c), m_filtroAnd(filtroAnd), m_filtroWhere(filtroWhere),
          m_recusas(recusas)
    {
    }

    // Whether the list ran (its guards did not skip it).
    bool executa()
    {
        for (const auto& [tabela, l] : m_catalogo.marcadores)
            removeMarcador(tabela, l);
        if (todasEncontram(m_catalogo.guardas))
            return false;
        // A list that cleans its tables up before writing them again leaves,
        // when it runs on what it wrote before, the same rows under new
        // keys: such a run is undone, so that it changes nothing at all.
        const bool desfazSeIgual = soLimpaCatalogo();
        std::vector<Conteudo> antes;
        if (desfazSeIgual) {
            antes = conteudo();
            m_t.execute(QStringLiteral("SAVEPOINT CATALOGO_LISTA"));
        }
        bool anteriorCorreu = false;
        for (const catalogo::Bloco& bloco : m_catalogo.blocos) {
            const bool corre = bloco.segue ? anteriorCorreu : !todasEncontram(bloco.sondas);
            anteriorCorreu = corre;
            if (!corre)
                continue;
            for (const catalogo::Comando& comando : bloco.comandos)
                executa(comando);
            if (bloco.zeros > 0)
                reescreveCodigos(bloco);
            for (const Linha& l : bloco.linhas)
                grava(bloco.tabela, bloco.modo, l);
        }
        if (desfazSeIgual && conteudo() == antes)
            m_t.execute(QStringLiteral("ROLLBACK TO SAVEPOINT CATALOGO_LISTA"));
        return true;
    }

private:
    // The rows of one catalogue table without their keys, sorted.
    using Conteudo = std::vector<QStringList>;

    std::vector<Conteudo> conteudo()
    {
        std::vector<Conteudo> tabelas;
        for (const QString& tabela : kTabelasCatalogo) {
            Conteudo linhas;
            db::ResultSet r = m_t.query(QStringLiteral("SELECT * FROM ") + tabela);
            const QString pk = QStringLiteral("PK_") + tabela;
            while (r.next()) {
                QStringList campos;
                for (int i = 0; i < r.columnCount(); ++i)
                    if (r.columns()[static_cast<size_t>(i)].name.compare(pk, Qt::CaseInsensitive))
                        campos.append(r.value(i).isNull() ? QStringLiteral("\x01")
                                                          : r.value(i).toString());
                linhas.push_back(campos);
            }
            r.close();
            std::sort(linhas.begin(), linhas.end());
            tabelas.push_back(std::move(linhas));
        }
        return tabelas;
    }

    // The list runs statements, and every one of them changes a catalogue
    // table: all it can change is in the tables conteudo() reads.
    bool soLimpaCatalogo() const
    {
        static const QRegularExpression alvo(
            QStringLiteral("^\\s*(?:DELETE\\s+FROM|UPDATE)\\s+(\\w+)\\s"),
            QRegularExpression::CaseInsensitiveOption);
        bool temComando = false;
        for (const catalogo::Bloco& bloco : m_catalogo.blocos)
            for (const catalogo::Comando& c : bloco.comandos) {
                const QRegularExpressionMatch m = alvo.match(c.sql);
                if (!m.hasMatch() || !kTabelasCatalogo.contains(m.captured(1).toUpper()))
                    return false;
                temComando = true;
            }
        return temComando;
    }

    // A row the list once wrote as its mark, as it wrote it, goes; a row of
    // the code under another title is the catalogue's own and stays, and so
    // does a mark that a table of the database uses, named in the refusals.
    void removeMarcador(Tabela tabela, const Linha& l)
    {
        try {
            std::vector<Escrita> marcas;
            Colunas uso;
            if (tabela == Tabela::GrupoAplicacao) {
                const Value grupo(tresDigitos(l.codigo));
                const Value titulo(l.titulo);
                marcas.push_back({QStringLiteral("VINGRUPO"),
                                  {{QStringLiteral("VINGRUPO"), grupo},
                                   {QStringLiteral("VINGRUPONOME"), titulo}},
                                  {}});
                marcas.push_back({QStringLiteral("VINCODIGO"),
                                  {{QStringLiteral("VINGRUPO"), grupo},
                                   {QStringLiteral("VINCODIGO"), Value("000")},
                                   {QStringLiteral("VINCODIGONOME"), titulo},
                                   {QStringLiteral("DETALHAMENTO"), titulo},
                                   {QStringLiteral("PADRAO"), Value("S")}},
                                  {}});
                uso = {{QStringLiteral("VINGRUPO"), grupo}};
            } else {
                Escrita e = escrita(tabela, l);
                uso = e.chave;
                e.chave.append({colunaTitulo(tabela), Value(l.titulo)});
                marcas.push_back(e);
            }
            if (!existe(marcas.front()))
                return;
            if (const QString usuaria = tabelaQueUsa(uso); !usuaria.isEmpty()) {
                m_recusas.append(
                    QStringLiteral("Erro : %1 %2 (lista %3, linha %4): marca de uma edição "
                                   "anterior da lista, mantida porque a tabela %5 usa o código")
                        .arg(catalogo::NomeTabela(tabela), l.codigo, m_catalogo.arquivo)
                        .arg(l.numero)
                        .arg(usuaria));
                return;
            }
            for (const Escrita& marca : marcas)
                m_t.execute(
                    QStringLiteral("DELETE FROM %1 WHERE %2").arg(marca.tabela, onde(marca)),
                    valores(marca.chave));
        } catch (const LinhaRecusada& r) {
            throw Erro(QStringLiteral("Lista de fontes %1, linha %2: %3")
                           .arg(m_catalogo.arquivo)
                           .arg(l.numero)
                           .arg(r.motivo));
        }
    }

    bool existe(const Escrita& e)
    {
        return !primeiraColuna(
                    QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(e.tabela, onde(e)),
                    valores(e.chave))
                    .isNull();
    }

    // The condition on the columns of e.chave, with the list's entity filter.
    QString onde(const Escrita& e) const
    {
        QStringList condicao;
        for (const auto& coluna : e.chave)
            condicao.append(coluna.first + QStringLiteral(" = ?"));
        return condicao.join(QStringLiteral(" AND ")) + QLatin1Char(' ') +
               (m_catalogo.filtroEntidade ? m_filtroAnd : QString());
    }

    static std::vector<Value> valores(const Colunas& colunas)
    {
        std::vector<Value> v;
        for (const auto& coluna : colunas)
            v.push_back(coluna.second);
        return v;
    }

    // A table of the database, other than the catalogue's, that has the
    // columns of codigo and a row with those values; empty when none has.
    QString tabelaQueUsa(const Colunas& codigo)
    {
        QStringList nomes;
        std::vector<Value> parametros;
        for (const auto& coluna : codigo) {
            nomes.append(QStringLiteral("?"));
            parametros.push_back(Value(coluna.first));
        }
        parametros.push_back(Value(static_cast<std::int64_t>(codigo.size())));
        QStringList tabelas;
        db::ResultSet r = m_t.query(
            QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS F "
                           "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                           "WHERE R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                           "AND F.RDB$FIELD_NAME IN (%1) GROUP BY F.RDB$RELATION_NAME "
                           "HAVING COUNT(*) = ? ORDER BY 1")
                .arg(nomes.join(QStringLiteral(", "))),
            parametros);
        while (r.next())
            tabelas.append(r.value(0).toString());
        r.close();
        for (const QString& tabela : std::as_const(tabelas)) {
            if (kTabelasCatalogo.contains(tabela))
                continue;
            QStringList condicao;
            for (const auto& coluna : codigo)
                condicao.append(coluna.first + QStringLiteral(" = ?"));
            if (!primeiraColuna(QStringLiteral("SELECT FIRST 1 1 FROM \"%1\" WHERE %2")
                                    .arg(tabela, condicao.join(QStringLiteral(" AND "))),
                                valores(codigo))
                     .isNull())
                return tabela;
        }
        return {};
    }

    QString comFiltro(const QString& sql) const
    {
        if (!m_catalogo.filtroEntidade)
            return sql;
        const bool temWhere = sql.contains(QLatin1String(" where "), Qt::CaseInsensitive);
        return sql + (temWhere ? m_filtroAnd : m_filtroWhere);
    }

    // A chain finds its rows when each probe does; an empty chain never does.
    bool todasEncontram(const QList<catalogo::Sonda>& sondas)
    {
        if (sondas.isEmpty())
            return false;
        for (const catalogo::Sonda& s : sondas) {
            db::ResultSet r = m_t.query(comFiltro(s.sql));
            bool achou = r.next() && (!s.contagem || r.value(0).toInt64() > 0);
            for (int linhas = 1; achou && linhas < s.linhas; ++linhas)
                achou = r.next();
            r.close();
            if (!achou)
                return false;
        }
        return true;
    }

    void executa(const catalogo::Comando& c)
    {
        if (c.condicao && todasEncontram({*c.condicao}) == c.semContagem)
            return;
        if (!c.ignoraErro) {
            m_t.execute(c.sql);
            return;
        }
        m_t.execute(QStringLiteral("SAVEPOINT CATALOGO_COMANDO"));
        try {
            m_t.execute(c.sql);
        } catch (const db::Error&) {
            // Rows that other tables still use stay where they are.
            m_t.execute(QStringLiteral("ROLLBACK TO SAVEPOINT CATALOGO_COMANDO"));
        }
    }

    // Each code of the table rewritten as its integer value with at least
    // the block's digits ("1" -> "001"); a code that is not an integer ends
    // the update, a row the database refuses keeps its code and is named.
    void reescreveCodigos(const catalogo::Bloco& bloco)
    {
        const QString tabela = catalogo::NomeTabela(bloco.tabela);
        const QString pk = QStringLiteral("PK_") + tabela;
        std::vector<std::pair<Value, QString>> codigos;
        db::ResultSet r =
            m_t.query(comFiltro(QStringLiteral("SELECT %1, %2 FROM %2").arg(pk, tabela)) +
                      QStringLiteral(" ORDER BY ") + pk);
        while (r.next())
            if (!r.value(1).isNull())
                codigos.emplace_back(r.value(0), r.value(1).toString());
        r.close();
        for (const auto& [chave, codigo] : codigos) {
            bool ok = false;
            const qint64 n = codigo.trimmed().toLongLong(&ok);
            if (!ok)
                throw Erro(QStringLiteral("O código “%1” da tabela %2 não é um número inteiro.")
                               .arg(codigo, tabela));
            const QString novo = QString::number(n).rightJustified(bloco.zeros, QLatin1Char('0'));
            if (novo == codigo)
                continue;
            Linha l;
            l.codigo = codigo;
            l.numero = bloco.linhaZeros;
            gravaLinha(tabela, codigo, l, [&] {
                m_t.execute(QStringLiteral("UPDATE %1 SET %1 = ? WHERE %2 = ?").arg(tabela, pk),
                            {Value(novo), chave});
            });
        }
    }

    // An application group is two rows, each written or refused on its own:
    // a refused group still has its code row written, and the other way.
    void grava(Tabela tabela, Modo modo, const Linha& l)
    {
        if (tabela != Tabela::GrupoAplicacao) {
            gravaLinha(catalogo::NomeTabela(tabela), l.codigo, l,
                       [&] { escreve(escrita(tabela, l), modo); });
            return;
        }
        gravaLinha(QStringLiteral("VINGRUPO"), l.codigo, l, [&] { escreve(linhaGrupo(l), modo); });
        const QString codigo = l.coluna(QStringLiteral("VINCODIGO"));
        gravaLinha(QStringLiteral("VINCODIGO"),
                   l.codigo + QLatin1Char('/') +
                       (codigo.trimmed().isEmpty() ? QStringLiteral("000") : codigo),
                   l, [&] { escreve(linhaCodigoDoGrupo(l), modo); });
    }

    // One row in a savepoint of its own: refused, it is left out and named.
    template <typename Escreve>
    void gravaLinha(const QString& tabela, const QString& codigo, const Linha& l, Escreve escreve)
    {
        m_t.execute(QStringLiteral("SAVEPOINT CATALOGO_LINHA"));
        try {
            escreve();
        } catch (const LinhaRecusada& r) {
            recusa(tabela, codigo, l, r.motivo);
        } catch (const db::Error& e) {
            if (!recusaDaLinha(e))
                throw;
            recusa(tabela, codigo, l, mensagemDe(e));
        }
    }

    void recusa(const QString& tabela, const QString& codigo, const Linha& l, const QString& motivo)
    {
        m_t.execute(QStringLiteral("ROLLBACK TO SAVEPOINT CATALOGO_LINHA"));
        m_recusas.append(QStringLiteral("Erro : %1 %2 (lista %3, linha %4): %5")
                             .arg(tabela, codigo, m_catalogo.arquivo)
                             .arg(l.numero)
                             .arg(motivo));
    }

    static Escrita escrita(Tabela tabela, const Linha& l)
    {
        switch (tabela) {
        case Tabela::FONINDUSO:
            return {QStringLiteral("FONINDUSO"),
                    {{QStringLiteral("FONINDUSO"), Value(l.codigo)}},
                    {{QStringLiteral("DESCRICAO"), Value(l.titulo)}}};
        case Tabela::FONGRUPO:
            return {
                QStringLiteral("FONGRUPO"),
                {{QStringLiteral("FONGRUPO"), Value(l.codigo)}},
                {{QStringLiteral("FONGRUPODESC"), Value(l.titulo)},
                 {QStringLiteral("FONTIPO"), nuloSeBranco(l.coluna(QStringLiteral("FONTIPO")))}}};
        case Tabela::FONCODIGO:
            return {QStringLiteral("FONCODIGO"),
                    {{QStringLiteral("FONCODIGO"), Value(l.codigo)}},
                    {{QStringLiteral("TIPO"), Value(l.coluna(QStringLiteral("TIPO")))},
                     {QStringLiteral("FONCODIGODESC"), Value(l.titulo)},
                     {QStringLiteral("VINCULADO"), Value(l.coluna(QStringLiteral("VINCULADO")))}}};
        case Tabela::FONRO:
            return {QStringLiteral("FONRO"),
                    {{QStringLiteral("FONRO"), Value(numero(l.codigo))}},
                    {{QStringLiteral("DESCRICAO"), Value(l.titulo)}}};
        case Tabela::VINCODIGO: {
            const QStringList par = l.codigo.split(QLatin1Char('/'));
            if (par.size() != 2)
                throw LinhaRecusada{QStringLiteral("o código de aplicação deve ser grupo/código")};
            return {QStringLiteral("VINCODIGO"),
                    {{QStringLiteral("VINGRUPO"), Value(par[0])},
                     {QStringLiteral("VINCODIGO"), Value(par[1])}},
                    {{QStringLiteral("VINCODIGONOME"), Value(l.titulo)}}};
        }
        case Tabela::FONTE_STN: {
            Escrita e{QStringLiteral("FONTE_STN"),
                      {{QStringLiteral("FONTE_STN"), Value(l.codigo)}},
                      {{QStringLiteral("NOME"), Value(l.titulo)}}};
            // A blank description keeps the one the row has.
            const QString funcao = l.coluna(QStringLiteral("FUNCAO"));
            if (!funcao.trimmed().isEmpty())
                e.colunas.append({QStringLiteral("FUNCAO"), Value(funcao)});
            return e;
        }
        case Tabela::GrupoAplicacao:
            break;
        }
        throw LinhaRecusada{QStringLiteral("tabela sem gravação de linha")};
    }

    // The group of an application-group row.
    static Escrita linhaGrupo(const Linha& l)
    {
        return {QStringLiteral("VINGRUPO"),
                {{QStringLiteral("VINGRUPO"), Value(tresDigitos(l.codigo))}},
                {{QStringLiteral("VINGRUPONOME"), Value(l.titulo)}}};
    }

    // Its standard application code ("000" unless the row names another),
    // under the group's name unless it has its own.
    static Escrita linhaCodigoDoGrupo(const Linha& l)
    {
        const QString codigo = l.coluna(QStringLiteral("VINCODIGO"));
        QString nome = l.coluna(QStringLiteral("VINCODIGONOME"));
        if (nome.trimmed().isEmpty())
            nome = l.titulo;
        QString detalhamento = l.coluna(QStringLiteral("DETALHAMENTO"));
        if (detalhamento.trimmed().isEmpty())
            detalhamento = nome;
        return {QStringLiteral("VINCODIGO"),
                {{QStringLiteral("VINGRUPO"), Value(tresDigitos(l.codigo))},
                 {QStringLiteral("VINCODIGO"),
                  Value(codigo.trimmed().isEmpty() ? QStringLiteral("000") : tresDigitos(codigo))}},
                {{QStringLiteral("VINCODIGONOME"), Value(nome)},
                 {QStringLiteral("DETALHAMENTO"), Value(detalhamento)},
                 {QStringLiteral("PADRAO"), Value("S")}}};
    }

    void escreve(const Escrita& e, Modo modo)
    {
        QStringList condicao;
        std::vector<Value> chave;
        for (const auto& [coluna, valor] : e.chave) {
            condicao.append(coluna + QStringLiteral(" = ?"));
            chave.push_back(valor);
        }
        const QString pk = QStringLiteral("PK_") + e.tabela;
        const Value encontrado =
            primeiraColuna(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 ")
                                   .arg(pk, e.tabela, condicao.join(QStringLiteral(" AND "))) +
                               (m_catalogo.filtroEntidade ? m_filtroAnd : QString()) +
                               QStringLiteral(" ORDER BY ") + pk,
                           chave);
        std::vector<Value> valores;
        if (!encontrado.isNull()) {
            if (modo == Modo::SoNovas)
                return;
            QStringList atribuicoes;
            for (const auto& [coluna, valor] : e.colunas) {
                atribuicoes.append(coluna + QStringLiteral(" = ?"));
                valores.push_back(valor);
            }
            valores.push_back(encontrado);
            m_t.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(e.tabela, atribuicoes.join(QStringLiteral(", ")), pk),
                        valores);
            return;
        }
        // The table's trigger gives the new row its key in place of the
        // temporary negative one.
        QStringList colunas{pk};
        QStringList marcas{QStringLiteral("-1")};
        for (const Colunas& grupo : {e.chave, e.colunas})
            for (const auto& [coluna, valor] : grupo) {
                colunas.append(coluna);
                marcas.append(QStringLiteral("?"));
                valores.push_back(valor);
            }
        m_t.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(e.tabela, colunas.join(QStringLiteral(", ")),
                             marcas.join(QStringLiteral(", "))),
                    valores);
    }

    Value primeiraColuna(const QString& sql, const std::vector<Value>& params)
    {
        db::ResultSet r = m_t.query(sql, params);
        Value v = r.next() ? r.value(0) : Value();
        r.close();
        return v;
    }

    db::Transaction& m_t;
    const Catalogo& m_catalogo;
    QString m_filtroAnd;
    QString m_filtroWhere;
    QStringList& m_recusas;
};

} // namespace

void TVerificacoesCadastro::DefinePastaCatalogos(const QString& pasta)
{
    m_pastaCatalogos = pasta;
}

QList<catalogo::AvisoCatalogo>
TVerificacoesCadastro::executaCatalogo(db::Transaction& t, const std::optional<Catalogo>& c,
                                       QStringList& recusas)
{
    if (c && Gravacao(t, *c, RetornaFiltroDB(QString(), QStringLiteral("AND")),
                      RetornaFiltroDB(QString(), QStringLiteral("where")), recusas)
                 .executa())
        return c->avisos;
    return {};
}

std::optional<Catalogo> TVerificacoesCadastro::catalogoDoAno(const QString& uf, int ano) const
{
    try {
        return catalogo::CatalogoDoAno(m_pastaCatalogos, uf, ano);
    } catch (const catalogo::ErroCatalogo& e) {
        throw Erro(e.texto);
    }
}

QString TVerificacoesCadastro::ListaDoAno(const QString& uf) const
{
    const std::optional<Catalogo> c = catalogoDoAno(uf, ConverteInteiroEstrito(m_mexer));
    return c ? c->arquivo : QString();
}

void TVerificacoesCadastro::ATUALIZA_FONTE_STN()
{
    VErros.clear();
    // What RETORNA_FONTE_STN read of the table is read again after this.
    m_fontesSTN.reset();
    QStringList recusas;
    const std::optional<Catalogo> nacional =
        catalogoDoAno(kListaNacional, ConverteInteiroEstrito(m_mexer));
    db::Transaction t(m_conexao);
    executaCatalogo(t, nacional, recusas);
    t.commit();
    VErros = recusas.join(QLatin1Char('\r'));
}

void TVerificacoesCadastro::ATUALIZA_FONTES()
{
    VErros.clear();
    m_fontesSTN.reset();
    QStringList recusas;
    QString prefixoErro = kTextoAtualizacao;
    QList<catalogo::AvisoCatalogo> avisos;
    try {
        const int ano = ConverteInteiroEstrito(m_mexer);
        // Both lists are read whole before anything is written: one cut
        // short or malformed stops the update with the tables untouched.
        const std::optional<Catalogo> nacional = catalogoDoAno(kListaNacional, ano);
        const std::optional<Catalogo> c = catalogoDoAno(m_uf, ano);
        if (c && !c->textoErro.isEmpty())
            prefixoErro = QString(c->textoErro).replace(QStringLiteral("%ANO%"), m_mexer);
        db::Transaction t(m_conexao);
        executaCatalogo(t, nacional, recusas);
        avisos = executaCatalogo(t, c, recusas);
        t.commit();
        VErros = recusas.join(QLatin1Char('\r'));
    } catch (const std::exception& e) {
        // The transaction rolled back: the catalogue is as it was.
        VErros = prefixoErro + mensagemDe(e);
        Mensagem(VErros, TipoMensagem::Erro);
        return;
    }
    // What the state's list says of itself, once it is saved.
    for (const catalogo::AvisoCatalogo& a : std::as_const(avisos))
        Mensagem(a.texto, a.aviso ? TipoMensagem::Aviso : TipoMensagem::Informacao);
}

} // namespace velta
