#pragma once

#include <QString>
#include <vector>

namespace velta {

class ClientDataSet;
class Tdm;

// A column of a register's list report: its caption, the list's field and
// its width in millimetres.
struct ColunaLista
{
    QString titulo;
    QString campo;
    double largura;
};

// What tells one register's list report from another's.
struct PerfilListaCadastro
{
    QString nome; // the report component's name, which keys stored layouts
    QString titulo;
    std::vector<ColunaLista> colunas;
    // The value of the module's alternation that shades a row: every row
    // flips the alternation before it prints, so with 1 the first row of
    // the first print is shaded and with 0 it is not.
    int sombreiaCom;
};

// Prints the rows of a register's list as they stand (its order, its
// search) under the client's heading (name, address and CNPJ, exercise,
// logo), with "pag 00" and the client's footer text (CADCLI.RODAPE, when
// the table has it) at the foot: the preview, or the PDF file arquivo when
// it is not blank. alternacao is the module's own: it is not reset, so a
// second print goes on with the shading where the first one stopped.
void ImprimeListaCadastro(Tdm& dm, ClientDataSet& lista, const PerfilListaCadastro& perfil,
                          int& alternacao, const QString& arquivo = {});

} // namespace velta
