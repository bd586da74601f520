#pragma once

#include "pcasp/pcasp_interface.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <QString>
#include <QStringList>

namespace velta {

// Pieces of the SQL conditions the rules service hands out.

// The alias of a fragment is a table name chosen by the calling code; one
// that is not a plain SQL name is refused rather than spliced.
QString AliasDeTabela(const QString& alias);

// The source kinds and the events the suite flags as COVID-19 resources,
// written with @ for the alias.
extern const char* const kVinculoCovid;
extern const char* const kEventoCovid;

// The condition written with @ in place of the table alias.
QString ComAlias(const char* modelo, const QString& alias);

// The OR of the column LIKE each pattern.
QString Padroes(const QString& coluna, std::initializer_list<const char*> lista);

QString EntreParenteses(const QString& condicao);

// The FUNDEB sources of the years up to 2021 on the table's FONTE_STN: those
// of the teachers' share or of the other expenses.
QString FundebAte2021(int ano, const QString& alias, bool profissionais);

// Own health resources of the years up to 2021.
QString SaudePropriaAte2021(int ano, const QString& alias);

// The modes of the category filters: a category 0 to n-1 gives its
// condition, n the OR of the ticked categories of the list, n+1 fills the
// list with the captions; whatever is not empty comes in parentheses.
QString FiltroPorModo(int categorias, std::uint8_t modo, ListaMarcavel* lista,
                      const std::function<QStringList()>& legendas,
                      const std::function<QString(int)>& condicao);

// The OR of the conditions of the categories, in order; empty ones add
// nothing.
QString UneCondicoes(const QList<int>& categorias, int quantas,
                     const std::function<QString(int)>& condicao);

} // namespace velta
