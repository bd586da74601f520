#pragma once

#include "platform/core/value.h"

#include <memory>
#include <QString>
#include <vector>

namespace velta {

class Tdm;
namespace db {
class Connection;
}

// A query of a quadro being written: its text and, in the same order, the
// values of its placeholders. The entity and unit filters enter as
// parameters; "00" and "000000" add nothing.
class ConsultaQuadro
{
public:
    ConsultaQuadro(const QString& entidade, const QString& secretaria);

    ConsultaQuadro& operator<<(const QString& texto);
    // A placeholder and its value.
    ConsultaQuadro& valor(const Value& v);
    // " and <alias>.empresa = ? " unless every entity is asked for.
    ConsultaQuadro& entidade(const QString& alias);
    // " and <alias>.codlo = ? " unless every unit is asked for.
    ConsultaQuadro& codlo(const QString& alias);
    // " and (<alias>.poder = ? and <alias>.orgao = ? and <alias>.unidade = ?) ".
    ConsultaQuadro& poderOrgaoUnidade(const QString& alias);

    const QString& sql() const { return m_sql; }
    const std::vector<Value>& parametros() const { return m_parametros; }

private:
    QString m_entidade;
    QString m_secretaria;
    QString m_sql;
    std::vector<Value> m_parametros;
};

// What every quadro of the annual accounts shares: the exercise year, the
// entity ("00": all, consolidated) and the budget unit ("000000": all) the
// annex menu hands it, and the one operation that builds its figures and
// prints it.
class TQuadro
{
public:
    explicit TQuadro(Tdm& dm);
    virtual ~TQuadro();
    TQuadro(const TQuadro&) = delete;
    TQuadro& operator=(const TQuadro&) = delete;

    QString Ano;
    QString Entidade = QStringLiteral("00");
    QString Secretaria = QStringLiteral("000000");

    // Reads the figures and prints the quadro (the preview, unless a file
    // is given: then straight to that PDF file).
    virtual void Imprime() = 0;
    QString ArquivoSaida;

    // The two lines of the heading: the unit's code and name (no CNPJ) when
    // one unit is chosen, the entity's name and CNPJ otherwise.
    QString NomeEntidade() const;
    QString CnpjEntidade() const;

protected:
    // Checks the three fields; a bad one is a clear error.
    void validaCampos() const;
    ConsultaQuadro consulta() const { return ConsultaQuadro(Entidade, Secretaria); }
    // The database file of an earlier exercise (KOVA<ano>.FDB in that
    // exercise's folder) when it answers; empty otherwise.
    QString bancoDoExercicio(int ano) const;
    // A connection of its own to that database, open; nullptr when it
    // cannot be reached.
    std::unique_ptr<db::Connection> conectaExercicio(int ano) const;
    bool todasEntidades() const { return Entidade == QLatin1String("00"); }
    bool todasUnidades() const { return Secretaria == QLatin1String("000000"); }

    Tdm& m_dm;
};

} // namespace velta
