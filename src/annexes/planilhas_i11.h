#pragma once

#include <functional>
#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// The six spreadsheets of item I-11 of the annual accounts: the exercise's
// commitments, liquidations and payment orders and their reversals, each
// row with its budget unit and the expense authoriser responsible. One
// workbook per call of GeraPlanilha, into Caminho. Reads the database only.
class TDMGeraPlanilhas
{
public:
    explicit TDMGeraPlanilhas(Tdm& dm);

    // "00": every entity; "000000": every unit.
    QString _Entidade = QStringLiteral("00");
    QString _Secretaria = QStringLiteral("000000");
    // The chosen folder.
    QString Caminho;
    // Asks where the spreadsheet goes, proposing its file name; answers the
    // path chosen, empty when the user gives up. Asked only once the export
    // can go on; unset, the export writes into Caminho as set.
    std::function<QString(const QString& arquivo)> EscolheDestino;
    // Runs after each row written, so that a screen stays responsive.
    std::function<void()> ProcessMessage;

    // The file name of a spreadsheet, 1 to 6.
    static QString NomeArquivo(int cod);
    // "CAMINHO": Caminho followed by arquivo; anything else: empty.
    QString ManipularArquivo(const QString& op, const QString& arquivo) const;

    // The budget units without a manager, joined with ",".
    QString UnidadesSemGestor();
    // The rows of a spreadsheet: the headings and, per row, its texts.
    QStringList Cabecalhos(int cod) const;
    std::vector<QStringList> Linhas(int cod);

    // The whole export of one spreadsheet, telling the user how it went.
    // The workbook replaces an older file of the same name only when it is
    // whole; a failed query or write leaves the older file in place.
    void GeraPlanilha(int cod);

private:
    Tdm& m_dm;
};

} // namespace velta
