#include "data/fd_query.h"

#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/sql_text.h"

#include <exception>

namespace velta {

TFDQuery::TFDQuery(db::Connection& conexao, QString nome)
    : m_conexao(conexao), m_nome(std::move(nome))
{
}

TFDQuery::~TFDQuery()
{
    // A query destroyed while an error unwinds must not commit the work of
    // the transaction it was given: its owner rolls that back.
    if (m_dada && std::uncaught_exceptions() > 0) {
        fecharResultado();
        return;
    }
    close();
}

void TFDQuery::setSQL(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.rebuild(sqltext::parameterNames(sql));
}

db::Transaction* TFDQuery::transacao() const
{
    return m_dada ? m_dada : m_propria.get();
}

std::vector<Value> TFDQuery::arguments() const
{
    std::vector<Value> args;
    for (const QString& name : sqltext::toPositional(m_sql).names) {
        const Param* p = m_params.find(name);
        if (!p)
            throw DataSetError(QStringLiteral("No value for parameter '%1'").arg(name));
        args.push_back(p->type == FieldType::Unknown
                           ? p->value
                           : fieldconv::toFieldValue(FieldDef(p->name, p->type), p->value));
    }
    return args;
}

db::Transaction& TFDQuery::begin()
{
    const QString positional = sqltext::toPositional(m_sql).sql;
    if (!m_statement || m_preparedSql != positional) {
        m_statement.emplace(m_conexao.prepare(positional));
        m_preparedSql = positional;
    }
    if (m_dada) {
        if (!m_dada->isActive())
            m_dada->start();
        return *m_dada;
    }
    if (!m_propria)
        m_propria = std::make_unique<db::Transaction>(m_conexao);
    else if (!m_propria->isActive())
        m_propria->start();
    return *m_propria;
}

void TFDQuery::open()
{
    if (active())
        return;
    const std::vector<Value> args = arguments();
    db::Transaction& t = begin();
    try {
        m_result.emplace(m_statement->open(t, args));
        m_eof = !m_result->next();
    } catch (...) {
        m_result.reset();
        // A failed read ends its own transaction; a given one stays with its
        // owner, who sees the error and decides.
        if (!m_dada)
            AoFecharConsulta();
        throw;
    }
}

void TFDQuery::next()
{
    if (eof())
        return;
    m_eof = !m_result->next();
}

int TFDQuery::fieldCount() const
{
    return active() ? m_result->columnCount() : 0;
}

const std::vector<db::Column>& TFDQuery::columns() const
{
    static const std::vector<db::Column> none;
    return active() ? m_result->columns() : none;
}

const Value& TFDQuery::fieldByName(const QString& name) const
{
    static const Value empty;
    const int i = active() ? m_result->indexOf(name) : -1;
    if (i < 0) {
        const QString prefix = m_nome.isEmpty() ? QString() : m_nome + QLatin1String(": ");
        throw DataSetError(prefix + QStringLiteral("Field '%1' not found").arg(name),
                           DataSetError::Kind::FieldNotFound);
    }
    return m_eof ? empty : m_result->value(i);
}

std::int64_t TFDQuery::execSQL()
{
    close();
    const std::vector<Value> args = arguments();
    db::Transaction& t = begin();
    std::int64_t rows = 0;
    try {
        rows = m_statement->execute(t, args);
    } catch (...) {
        if (!m_dada && t.isActive())
            t.rollback();
        throw;
    }
    // A transaction of its own is committed at once; a given one stays
    // with its owner.
    if (!m_dada)
        t.commit();
    return rows;
}

bool TFDQuery::fecharResultado()
{
    m_eof = true;
    if (!m_result)
        return false;
    m_result->close();
    m_result.reset();
    return true;
}

void TFDQuery::close()
{
    // Only the close of an open query ends the transaction: closing one
    // that is not open (a new SQL text, the start of execSQL, a query never
    // opened) must not commit the work of a transaction it was given.
    if (fecharResultado())
        AoFecharConsulta();
}

void TFDQuery::AoFecharConsulta()
{
    db::Transaction* t = transacao();
    if (!t)
        return;
    try {
        if (!t->isActive())
            return;
        if (m_acao == AcaoDesconexao::Commit)
            t->commit();
        else
            t->rollback();
    } catch (const std::exception&) {
        // Ending the read's transaction must not turn a finished query into
        // an error.
    }
}

} // namespace velta
