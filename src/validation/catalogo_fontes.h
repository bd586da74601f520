#pragma once

#include <functional>
#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace velta::catalogo {

// The catalogue tables a seed list writes, one upsert each. GrupoAplicacao
// writes a VINGRUPO row and its standard VINCODIGO row ("000" unless the row
// names another code).
enum class Tabela { FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINCODIGO, GrupoAplicacao, FONTE_STN };

// Which listed rows a block writes: every one (found rows are updated), or
// only the codes the table does not hold yet (found rows stay as they are).
enum class Modo { Todas, SoNovas };

// A test run before a block or a whole list: whether the query finds what it
// looks for. Existence: the query returns a row (with linhas, at least that
// many rows). Contagem: its first column of the first row is above zero.
struct Sonda
{
    QString sql;
    bool contagem = false;
    int linhas = 0;
};

// One row of a seed list: the code, its title (empty with tituloNacional
// when the list takes the title of the national table of its edition) and
// the other columns by name (TIPO, VINCULADO, FONTIPO, VINCODIGO,
// VINCODIGONOME, DETALHAMENTO, FUNCAO).
struct Linha
{
    int numero = 0; // line of the file, for messages
    QString codigo;
    QString titulo;
    bool tituloNacional = false;
    QHash<QString, QString> colunas;

    QString coluna(const QString& nome) const { return colunas.value(nome); }
};

// A statement a block runs before its rows: always, or only when a count
// query gives zero (semContagem) or above zero (not semContagem). An
// engine error of an ignoraErro statement leaves it undone and the block
// goes on.
struct Comando
{
    QString sql;
    std::optional<Sonda> condicao;
    bool semContagem = false;
    bool ignoraErro = false;
};

// A block: statements run first, then (zeros > 0) the table's codes are
// rewritten as integers of at least that many digits, then the rows. A
// block runs unless each probe of its chain finds its row; a block that
// follows the one before (segue) runs when that one ran, with no probe of
// its own.
struct Bloco
{
    Tabela tabela = Tabela::FONINDUSO;
    Modo modo = Modo::Todas;
    bool segue = false;
    QList<Sonda> sondas;
    QList<Comando> comandos;
    int zeros = 0;
    int linhaZeros = 0; // line of "zeros", for messages
    QList<Linha> linhas;
};

// A message shown once a list has run (its guards did not skip it), after
// the update is saved.
struct AvisoCatalogo
{
    bool aviso = false; // a warning; otherwise an information
    QString texto;
};

// The seed list of one state (or of the national table, "STN") for a range
// of exercise years.
struct Catalogo
{
    QString arquivo;
    QString uf;
    int de = 0;
    int ate = 0; // 0: every later year
    // Text that a failure outside the rows gets in front of the engine's
    // message ("%ANO%" stands for the exercise year); empty: the text of the
    // whole update.
    QString textoErro;
    // SELECTs of the list take the entity filter of the validator.
    bool filtroEntidade = false;
    // Rows that an earlier edition of the list wrote only to mark itself
    // applied (the code and the title it gave them): removed before the
    // guards are probed.
    QList<std::pair<Tabela, Linha>> marcadores;
    // The whole list runs unless each probe of this chain finds its row.
    QList<Sonda> guardas;
    QList<Bloco> blocos;
    QList<AvisoCatalogo> avisos;

    bool cobre(int ano) const { return ano >= de && (ate == 0 || ano <= ate); }
};

// A seed list that does not follow the format; the text names the file and
// the line.
struct ErroCatalogo
{
    QString texto;
};

// Reads a seed list from its text (the language is described in
// docs/catalogos.md). The format, one item per line, fields separated by
// tabs (text after the fields is kept as it stands, blanks included):
//   # comment
//   estado   <UF>                 anos <de> <ate|*>
//   erro     <text, \r a carriage return, %ANO% the year>
//   filtro                        (SELECTs take the entity filter)
//   titulos  <edition>            (rows without a title take it from there)
//   marcador <table> <code> <title>  (a row an earlier edition wrote to mark
//                                 itself applied: removed before the guards)
//   guarda   <SELECT>             contagem <SELECT> (whole list)
//   bloco    <table> [novas] [segue]  sonda <SELECT> / sondacontagem <SELECT>
//   sondalinhas <n> <SELECT>      (found when it returns at least n rows)
//   colunas  NAME=value...        (the block's later rows take these unless they name their own)
//   executa  <statement>
//   secontagem / semcontagem <SELECT>  (the statement before runs only when
//                                 the count is above zero / is zero)
//   ignoraerro                    (an engine error of the statement before is ignored)
//   zeros    <digits>             (codes rewritten before the rows)
//   mensagem <info|aviso> <text>  (shown once the list has run)
//   prefixo  <digit> <suffix>     (national table: rows are groups under each prefix)
//   uso      <digit>[<tab><words before>[<tab><words after>[<tab><code after>]]]
//                                 (rows are suffixes written once per use digit:
//                                 code digit+suffix[+code after], title words+title+words)
//   fim                           (the last line: the list is whole)
// and the rows: <code>[<tab><title>[<tab>NAME=value...]]; "a..b" stands for
// every code from a to b with the national titles; under "prefixo" or "uso" a
// code written "=code" is a row of its own, USOS=<digits> limits a row to
// those use digits and PROPRIO=S keeps its title without the words. A list
// without its "fim", or with a line after it, is refused: it was cut short.
std::optional<Catalogo>
LeCatalogo(const QString& arquivo, const QString& texto,
           const std::function<QString(const QString&, const QString&)>& tituloNacional,
           ErroCatalogo& erro);

// The national titles of an edition: code -> title, read from lines
// "<code><tab><title>" that end with a line "fim"; raises ErroCatalogo,
// naming the file, when that line is missing.
QHash<QString, QString> LeTitulos(const QString& arquivo, const QString& texto);

// Why a folder cannot serve as the seed lists' (it does not exist, or holds
// no list); empty when it can.
QString ProblemaDaPasta(const QString& pasta);

// The seed lists of a folder (the built-in ones: ":/catalogos"): the one of
// the state that covers the year, if any. Raises ErroCatalogo when the
// folder cannot serve (ProblemaDaPasta) or a list of the state is malformed.
std::optional<Catalogo> CatalogoDoAno(const QString& pasta, const QString& uf, int ano);

QString NomeTabela(Tabela t);

} // namespace velta::catalogo
