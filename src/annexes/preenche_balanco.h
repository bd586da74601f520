#pragma once

#include <QDate>
#include <QString>

namespace velta {

class Tdm;

// Fills the user's copy of the court's workbook of the balance annex I-6
// (restos a pagar of earlier exercises paid in a period) from the
// accounting database: one row per commitment group from row 4 of the
// sheet the workbook opens on, the template's formats and every other part
// of it kept. Reads the database only.
class TdmPreencherBalanco
{
public:
    explicit TdmPreencherBalanco(Tdm& dm);

    // The template workbook; Caminho is the same path.
    QString Arquivo;
    QString Caminho;
    // The chosen entity as the list shows it: EMPRESA + " - " + NOME.
    QString Empresa;
    // The payment period, both days included.
    QDate Inicio;
    QDate Fim;
    // Where the filled copy goes: the folder "Planilha-VAV-OR" under the
    // user's documents unless set.
    QString PastaSaida;

    static QString PastaSaidaPadrao();
    // "Planilha-Item-I-6" and the template's extension, in PastaSaida.
    QString ArquivoSaida() const;

    // Fills and saves the copy, replacing an earlier one only once the new
    // one is whole; answers its path, empty when Arquivo names no file.
    // Throws Erro (unknown entity, bad period), xlsx::XlsxError (a template
    // that cannot be read or filled, a failed save) and database errors.
    QString PreencherBalanco();

private:
    int codigoEmpresa() const;

    Tdm& m_dm;
};

} // namespace velta
