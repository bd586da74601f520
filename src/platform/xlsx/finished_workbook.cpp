#include "platform/xlsx/finished_workbook.h"

#include "platform/core/save_file.h"
#include "platform/xlsx/xlsx_error.h"

#include <minizip/unzip.h>
#include <pugixml.hpp>
#include <QFile>

namespace velta::xlsx {

namespace {

// The writing library does not report a write that failed (a full disk):
// its parts, staged in temporary files, come out cut short inside a sound
// zip. A workbook is only taken when every entry reads back whole and every
// part is well-formed XML.
bool completo(const QString& arquivo)
{
    unzFile uf = unzOpen(QFile::encodeName(arquivo).constData());
    if (!uf)
        return false;
    bool ok = true;
    for (int r = unzGoToFirstFile(uf); ok && r != UNZ_END_OF_LIST_OF_FILE;
         r = unzGoToNextFile(uf)) {
        unz_file_info info{};
        char nome[1024];
        ok =
            r == UNZ_OK &&
            unzGetCurrentFileInfo(uf, &info, nome, sizeof nome, nullptr, 0, nullptr, 0) == UNZ_OK &&
            unzOpenCurrentFile(uf) == UNZ_OK;
        if (!ok)
            break;
        QByteArray conteudo(static_cast<qsizetype>(info.uncompressed_size), '\0');
        const int lidos =
            unzReadCurrentFile(uf, conteudo.data(), static_cast<unsigned>(conteudo.size()));
        // closing checks the CRC of what was read
        ok = unzCloseCurrentFile(uf) == UNZ_OK && lidos == conteudo.size();
        const QByteArray n(nome);
        if (ok && (n.endsWith(".xml") || n.endsWith(".rels"))) {
            pugi::xml_document doc;
            ok = doc.load_buffer(conteudo.constData(), static_cast<std::size_t>(conteudo.size()));
        }
    }
    unzClose(uf);
    return ok;
}

} // namespace

void installWorkbook(const QString& temporary, const QString& path)
{
    if (!completo(temporary))
        throw XlsxError(
            QStringLiteral("Não foi possível gravar a planilha \"%1\": erro de gravação.")
                .arg(path));
    QFile pronta(temporary);
    if (!pronta.open(QIODevice::ReadOnly))
        throw XlsxError(QStringLiteral("Não foi possível ler a planilha gravada: ") +
                        pronta.errorString());
    const QString motivo = saveFileBytes(path, pronta.readAll());
    if (!motivo.isEmpty())
        throw XlsxError(
            QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(path, motivo));
}

} // namespace velta::xlsx
