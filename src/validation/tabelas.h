#pragma once

#include "validation/regras_fonte.h"

#include <QString>
#include <QStringList>

// The courts' fixed tables that the validator answers from: national
// treasury sources, functions and subfunctions, the compositions of MA,
// application codes, the SAGRES tables of PI, the SICOM mappings of MG and
// the OCA areas. None reads the database. Where a rule must read the year
// or a code as a number and it is not one, ErroConversao is raised.
namespace velta::tabelas {

// National treasury (STN) sources of the exercise year.
QString ListaFonteSTN(const ContextoFonte& c);
bool ValidaFonteSTN(const ContextoFonte& c, const QString& f);
bool ValidaComplFonteSTN(const ContextoFonte& c, const QString& f);

// Function and subfunction codes; ano, when not empty, is the year of the
// subfunction instead of the exercise.
bool ValidaFuncao(const ContextoFonte& c, const QString& x);
bool ValidaSubfuncao(const ContextoFonte& c, const QString& x, const QString& ano);

// Source compositions of MA.
QStringList Composicoes(const ContextoFonte& c, const QString& uf);
// Pads the parts in place (to 1, 1, 2 and 6 digits, 9 for the detail from
// 2020) where the state has compositions, then looks the key up.
bool ComposicaoValida(const ContextoFonte& c, QString& idUso, QString& grupo, QString& codigo,
                      QString& fonro);
QString ComposicaoValidaString(const ContextoFonte& c, const QString& desdobro);

// Application codes.
bool VerificaGrupoVinculo(const ContextoFonte& c, const QString& x);
bool ValidaVinGrupo(const ContextoFonte& c, const QString& vinGrupo);
bool ValidaAplicacao(const ContextoFonte& c, const QString& vinGrupo, const QString& vinCodigo);

// SAGRES tables of PI: the answer, and in msg why not.
bool ValidaComplFonteSagresPI(const ContextoFonte& c, const QString& fonGrupo, const QString& fonro,
                              QString& msg);
bool ValidaVinGrupoSagresPI(const ContextoFonte& c, const QString& fonGrupo,
                            const QString& vinGrupo, QString& msg);

// SICOM (MG) use identifier and source group of an application group.
QString FonidusoSicomMG(const ContextoFonte& c, const QString& vinGrupo);
QString FongrupoSicomMG(const ContextoFonte& c, const QString& vinGrupo);
// The revenue-code prefix the revenue-to-source links of MG and GO are kept
// by; empty where the state has none.
QString PrefixoReceita(const ContextoFonte& c, const QString& codre);
bool UtilizaVinculoReceitaFonte(const ContextoFonte& c);

// OCA areas of a function and subfunction, and sub-areas of an area; tipo
// "D" gives "code - description", "V" the bare codes.
QStringList AreasOCA(const QString& funcao, const QString& subFuncao, const QString& tipo);
QStringList SubAreasOCA(const QString& area, const QString& tipo);

} // namespace velta::tabelas
