#pragma once

#include <QString>

namespace velta {

class ClientDataSet;

// The court's code lists, as the suite's table-definitions module installs
// them: one client-dataset XML data packet per list and edition, named
// "VELTA_" + list + "_" + year + ".XML" and kept in the table-definitions
// folder (RetornaCaminho("TD")). The generators, the relationship screens
// and the list picker all read them here.

// The file name of a list's edition: ArquivoListaTribunal("RECEITAORC",
// 2019) is "VELTA_RECEITAORC_2019.XML". The year is the list's edition, not
// the exercise.
QString ArquivoListaTribunal(const QString& lista, int ano);

// The list's lookup key: "ELEMENTO;SUB" for the expense sub-elements
// (SUBELEMDESP), "CODIGO" for every other list. Takes the list's name or a
// file name.
QString ChaveListaTribunal(const QString& listaOuArquivo);

// Whether the file is in the folder (a folder path ends with its
// separator, as RetornaCaminho gives it).
bool ExisteListaTribunal(const QString& pasta, const QString& arquivo);

// Reads a list whole into the dataset and orders it on the list's key.
// False when the file is not in the folder: the dataset is then closed.
// A damaged file throws DataSetError "A lista de códigos do tribunal
// \"<path>\" está danificada: ..." and leaves the dataset closed.
bool CarregaListaTribunal(ClientDataSet& destino, const QString& pasta, const QString& arquivo);

// The two lists the picker builds when the suite has not installed them.
enum class ListaEmbutida {
    ReceitaExtra, // saved as VELTA_RECEITAEXT_2014.XML, codes 100000nn
    DespesaExtra, // saved as VELTA_DESPESAEXT_2013.XML, codes 200000nn
};
// The file name the built-in list is saved under.
QString ArquivoListaEmbutida(ListaEmbutida lista);
// Creates the list in the dataset (CODIGO and DESCRICAO, fixed-width text
// of 256) with its rows in the court's order, on its first row.
void CriaListaEmbutida(ClientDataSet& destino, ListaEmbutida lista);

} // namespace velta
