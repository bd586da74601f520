#pragma once

#include <QJsonObject>
#include <QString>

// Reads a workbook back with a real spreadsheet reader (openpyxl, from
// Debian's python3-openpyxl), for the tests that check what they wrote.
namespace planilha {

// The workbook as openpyxl sees it:
//   {"folhas": [names in order], "ativa": name,
//    "celulas": {sheet: {"A1": {"v": value, "tipo": "s"|"n"|..., "formato": number format,
//                               "negrito": bool, "fonte": name, "tamanho": size,
//                               "fundo": "RRGGBB" or "", "h": horizontal, "v_al": vertical}}},
//    "mescladas": {sheet: ["A1:J1", ...]}, "larguras": {sheet: {"A": width}},
//    "alturas": {sheet: {"3": height}}}
// An empty object with *error set when the reader fails.
QJsonObject le(const QString& path, QString* error = nullptr);

// The value of one cell as text ("" for an empty cell).
QString valor(const QJsonObject& planilha, const QString& folha, const QString& celula);

} // namespace planilha

namespace planilha {

// Every entry of a zip file, in order: {"nome", "crc", "metodo", "bruto"
// (a digest of the stored bytes), "conteudo" (a digest of the content)}.
QJsonObject entradas(const QString& path, QString* error = nullptr);

// Runs a Python script with openpyxl at hand (argv[1:] = args); its
// standard output, empty with *error set when it fails.
QByteArray executa(const QString& script, const QStringList& args, QString* error = nullptr);

} // namespace planilha
