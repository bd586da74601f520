#pragma once

#include "shell/formatacao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velta {

QString TrocaEspacoPorSublinhado(const QString& texto);
// The fill text appended (largura - length) times when the text is shorter;
// a longer text is never cut.
QString CompletaDireita(const QString& texto, const QString& preenchimento, int largura);
// The digits of the text, "0" in front up to the width, then the rightmost
// `largura` characters (ZerosEsquerda keeps the left end instead).
QString ZerosEsquerdaDigitos(const QString& texto, int largura);
// Whether the text occurs in "0123456789": for one character, whether it is
// a digit.
bool EhDigito(const QString& texto);
QString Direita(const QString& texto, int quantidade);
QString RepeteCaractere(int quantidade, QChar caractere);
// Empty or blanks (code 32) only; a tab is not blank here.
bool TextoEmBranco(const QString& texto);
// Punctuation to blanks and accents away, for comparing titles: a
// character that WIN1252 cannot hold becomes a blank as well. Unlike
// RemoveAcentos it leaves ñ, Ñ, ý, ÿ and Ý as they are.
QString RetiraCaracteresEspeciais(const QString& texto);
// DataVazia, and also "00/00/0000", "00.00.0000" and "00000000".
bool DataVaziaOuZerada(const QString& texto);

// The word search of the search dialogs: the ";"-separated words of the
// text, trimmed and upper-cased; the field upper-cased must begin with the
// first and contain the others. The words travel as SQL literals with their
// apostrophes doubled, so what the user types cannot change the statement.
// The field name is the caller's, never user input.
QString FiltroPorPalavras(const QString& campo, const QString& texto);
// The field equal to one of the checked items (an empty item standing for
// NULL), joined by OR in parentheses; the empty text when none is checked.
// Items travel as quoted literals like the words above.
QString FiltroItensMarcados(const QStringList& itensMarcados, const QString& campo);
// An SQL string literal: the text between apostrophes, its own apostrophes
// doubled.
QString LiteralSQL(const QString& texto);

// a when the condition holds, otherwise b; both are evaluated by the caller.
template <class T> T IIF(bool condicao, const T& a, const T& b)
{
    return condicao ? a : b;
}

// The program's version as four numbers joined by "." ("1.0.0.0"), from the
// application version; the empty text when the application has none.
QString VersaoExe();

// The whole file; an Erro naming it when it cannot be read.
QByteArray LeArquivo(const QString& arquivo);

// Whether the revenue-code layout of 2018 on applies: the answer of the
// PCASP rules service that the caller holds.
template <class ServicoPCASP> bool UsaPCASP2018(const ServicoPCASP& servico)
{
    return servico.PCASP2018();
}

} // namespace velta
