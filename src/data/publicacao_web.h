#pragma once

#include <QString>

namespace velta {

class ClientDataSet;
class TRelatorio;
class Tdm;

namespace db {
class Connection;
class Transaction;
} // namespace db

// Who runs the program, as the suite's main module started it: the user's
// code (the second launch argument) and whether that argument was the
// developer-mode access code. The start-up sets it; until then there is no
// user, and nobody may publish.
struct UsuarioLogado
{
    QString codigo;
    bool desenvolvedor = false;
};
void DefineUsuarioLogado(const UsuarioLogado& usuario);
const UsuarioLogado& UsuarioLogadoAtual();

// Whether this user may publish reports of this client to the transparency
// portal: the client publishes (CADCLI.TRANSP_WEB "S") and the user's
// permission string, deciphered, has "S" in its 20th place. Always true in
// developer mode. Any failure to read answers false without a word.
bool PodePublicarWeb(db::Connection& conexao);
// The user's side of it, read in the caller's transaction.
bool PermissaoUsuarioWeb(db::Transaction& consulta);

// Stores the report as a PDF document of the portal (table TAB_TRANSP_WEB):
// the row of the same year, entity, group, subgroup, code and period (or of
// no period) is replaced, otherwise one is added. An empty arquivoPdf
// exports the report to a temporary file of the platform's temporary folder
// first, removed afterwards. True once the row is in the database; a
// failure (no PDF, an error of the export or of the database) is shown as
// "O seguinte erro ocorreu:" with its reason and answers false, leaving the
// table as it was. The dataset is the shared data module's DSTABWEB (any
// dataset with a provider on the accounting database).
bool GravaRelatorioWeb(const QString& exercicio, const QString& entidade, const QString& grupo,
                       const QString& subgrupo, const QString& codigoRelatorio,
                       const QString& tituloRelatorio, const QString& periodo,
                       const QString& arquivoPdf, TRelatorio& relatorio, ClientDataSet& dataset,
                       const QString& item, int numeroEntidade = -1);

// Publishes a printed report under the group "PRESTACAO" when the user may
// and confirms; ENTIDADE empty: the client's own entity.
void SALVA_WEB(Tdm& dm, const QString& ENTIDADE, const QString& SIGLA, const QString& SUBGRUPO,
               const QString& TITULO, const QString& PERIODO, TRelatorio& PpReport);

} // namespace velta
