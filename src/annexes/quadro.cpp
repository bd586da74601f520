/*
 * Supplies what the quadros have in common: a query builder that grows SQL text and parameter
 * values together, and a base class that checks the fields, opens databases of earlier exercises
 * and gives the heading lines. The base class hands its entity and unit to the builder, whose
 * filter methods add nothing for the "all" codes. An earlier exercise that cannot be reached
 * yields an empty name or a null connection instead of an error.
 */
#include "annexes/quadro.h"

#include "data/dm.h"
#include "data/report_header.h"
#include "shell/acesso_banco.h"
#include "shell/banco.h"
#include "shell/caminhos.h"
#include "shell/erros.h"

namespace velta {

ConsultaQuadro::ConsultaQuadro(const QString& entidade, const QString& secretaria)
    : m_entidade(entidade), m_secretaria(secretaria)
{
}

ConsultaQuadro& ConsultaQuadro::operator<<(const QString& texto)
{
    m_sql += texto;
    return *this;
}

ConsultaQuadro& ConsultaQuadro::valor(const Value& v)
{
    // Values are bound by position, so text given to operator<< must not carry a "?" of its own,
    // or later values would shift.
    m_sql += QLatin1Char('?');
    m_parametros.push_back(v);
    return *this;
}

ConsultaQuadro& ConsultaQuadro::entidade(const QString& alias)
{
    if (m_entidade == QLatin1String("00"))
        return *this;
    *this << QStringLiteral(" and %1.empresa = ").arg(alias);
    // The entity is bound as a number: "01" becomes 1.
    valor(Value(static_cast<std::int64_t>(m_entidade.toInt())));
    return *this << QStringLiteral(" ");
}

ConsultaQuadro& ConsultaQuadro::codlo(const QString& alias)
{
    if (m_secretaria == QLatin1String("000000"))
        return *this;
    *this << QStringLiteral(" and %1.codlo = ").arg(alias);
    valor(Value(m_secretaria));
    return *this << QStringLiteral(" ");
}

ConsultaQuadro& ConsultaQuadro::poderOrgaoUnidade(const QString& alias)
{
    if (m_secretaria == QLatin1String("000000"))
        return *this;
    *this << QStringLiteral(" and (%1.poder = ").arg(alias);
    // The six digits are cut in pairs: "020501" gives poder "02", orgao "05" and unidade "01".
    valor(Value(m_secretaria.mid(0, 2)));
    *this << QStringLiteral(" and %1.orgao = ").arg(alias);
    valor(Value(m_secretaria.mid(2, 2)));
    *this << QStringLiteral(" and %1.unidade = ").arg(alias);
    valor(Value(m_secretaria.mid(4, 2)));
    return *this << QStringLiteral(") ");
}

TQuadro::TQuadro(Tdm& dm) : m_dm(dm) {}

TQuadro::~TQuadro() = default;

namespace {
bool soDigitos(const QString& t, int tamanho)
{
    if (t.size() != tamanho)
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

void TQuadro::validaCampos() const
{
    // The fixed lengths are what the pair cutting and the year arithmetic rely on.
    if (!soDigitos(Ano, 4))
        throw Erro(QStringLiteral("Exercício inválido para o quadro: \"%1\".").arg(Ano));
    if (!soDigitos(Entidade, 2))
        throw Erro(QStringLiteral("Entidade inválida para o quadro: \"%1\".").arg(Entidade));
    if (!soDigitos(Secretaria, 6))
        throw Erro(QStringLiteral("Secretaria inválida para o quadro: \"%1\".").arg(Secretaria));
}

QString TQuadro::bancoDoExercicio(int ano) const
{
    // With Ano "2016", 2015 is one year back and uses the codes "DA" and "BA"; 2014 uses "DA2" and
    // "BA2". The same or a later year gives an empty name.
    const int atras = Ano.toInt() - ano;
    if (atras <= 0)
        return {};
    const QString arquivo = QStringLiteral("KOVA%1.FDB").arg(ano);
    const QString codigo = atras == 1 ? QString() : QString::number(atras);
    try {
        if (!TestaConexaoBanco(arquivo, QStringLiteral("DA") + codigo, LoginBanco()))
            return {};
        return RetornaCaminho(QStringLiteral("BA") + codigo) + arquivo;
    } catch (...) {
        // An earlier exercise is optional: the caller goes on without it.
        return {};
    }
}

std::unique_ptr<db::Connection> TQuadro::conectaExercicio(int ano) const
{
    const QString banco = bancoDoExercicio(ano);
    if (banco.isEmpty())
        return nullptr;
    db::ConnectionParams p = LoginBanco();
    // The client library is taken from the main connection; the login parameters supply the rest,
    // except the database.
    p.clientLibrary = m_dm.Conexao.params().clientLibrary;
    p.database = banco;
    auto conexao = std::make_unique<db::Connection>(p);
    try {
        conexao->open();
    } catch (...) {
        return nullptr;
    }
    return conexao;
}

QString TQuadro::NomeEntidade() const
{
    if (!todasUnidades())
        return Secretaria + QStringLiteral(" - ") + m_dm.Retorna_Secretaria(Secretaria);
    return m_dm.Retorna_Entidade(QStringLiteral("NOME"), Entidade.toInt());
}

QString TQuadro::CnpjEntidade() const
{
    if (!todasUnidades())
        return {};
    return FormataCNPJ(m_dm.Retorna_Entidade(QStringLiteral("CNPJ"), Entidade.toInt()));
}

} // namespace velta
