/*
 * Builds a workbook through libxlsxwriter inside a temporary folder and moves the result to its
 * destination only in save(). Cell calls get their target from folha(), so addSheet() must come
 * first and nothing can be written after save(). Positions counted from 1 become the library's
 * zero-based ones in linha() and coluna(), and its error codes become XlsxError in confere().
 * Texts, numbers and dates also leave their length in larguras, which autoFitColumns() turns into
 * widths for the current sheet.
 */
#include "platform/xlsx/workbook_writer.h"

#include "platform/xlsx/finished_workbook.h"
#include "platform/xlsx/template_workbook.h"
#include "platform/xlsx/xlsx_error.h"

#include <deque>
#include <map>
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include <xlsxwriter.h>

namespace velta::xlsx {

struct WorkbookWriter::Impl
{
    // Removes itself with its contents when Impl is destroyed, which happens after the
    // destructor's body has closed the workbook.
    QTemporaryDir pasta;
    QByteArray arquivo;
    lxw_workbook* workbook = nullptr;
    // Null until the first addSheet() and again after save(); folha() turns both cases into an
    // error.
    lxw_worksheet* sheet = nullptr;
    // Longest text written per column of the current sheet, for autoFit.
    std::map<int, int> larguras;
    // The workbook owns the formats, so these pointers are good only until it is closed.
    std::vector<std::pair<CellFormat, lxw_format*>> formatos;
    // The library reads pictures and properties when the workbook closes.
    std::deque<QByteArray> imagens;
    QByteArray titulo, autor;
    QString programa;

    lxw_format* formato(const CellFormat& f);
    lxw_worksheet* folha();
    void mede(int column, const QString& text);
    void escreveData(int row, int column, const lxw_datetime& valor, CellFormat format,
                     const char* formatoPadrao, int largura);
};

namespace {

lxw_row_t linha(int row)
{
    // The check comes before the cast because lxw_row_t is unsigned: row 0 would turn into
    // 4294967295 instead of a negative number. Row 1 becomes 0.
    if (row < 1)
        throw XlsxError(QStringLiteral("Linha inválida na planilha: %1.").arg(row));
    return static_cast<lxw_row_t>(row - 1);
}

lxw_col_t coluna(int column)
{
    if (column < 1)
        throw XlsxError(QStringLiteral("Coluna inválida na planilha: %1.").arg(column));
    return static_cast<lxw_col_t>(column - 1);
}

// Throws when a library call failed. The operation is a verb phrase that completes the sentence:
// "gravar o arquivo" gives "Não foi possível gravar o arquivo na planilha: ...".
void confere(lxw_error erro, const char* operacao)
{
    if (erro != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("Não foi possível %1 na planilha: %2.")
                            .arg(QLatin1String(operacao), QString::fromUtf8(lxw_strerror(erro))));
}

uint8_t alinhamento(CellFormat::Horizontal h)
{
    switch (h) {
    case CellFormat::Horizontal::Left:
        return LXW_ALIGN_LEFT;
    case CellFormat::Horizontal::Center:
        return LXW_ALIGN_CENTER;
    case CellFormat::Horizontal::Right:
        return LXW_ALIGN_RIGHT;
    case CellFormat::Horizontal::Default:
        break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t alinhamento(CellFormat::Vertical v)
{
    switch (v) {
    case CellFormat::Vertical::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case CellFormat::Vertical::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case CellFormat::Vertical::Bottom:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    case CellFormat::Vertical::Default:
        break;
    }
    return LXW_ALIGN_NONE;
}

lxw_datetime dataHora(const QDate& data, const QTime& hora)
{
    // Excel's date serials start in 1900 and end with 9999. An invalid date is refused here too,
    // and shows as an empty text in the message.
    if (!data.isValid() || data.year() < 1900 || data.year() > 9999)
        throw XlsxError(QStringLiteral("Data inválida na planilha: %1.")
                            .arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
    // The library takes seconds as a fraction, so 12 s and 500 ms become 12.5.
    return {data.year(), data.month(),  data.day(),
            hora.hour(), hora.minute(), hora.second() + hora.msec() / 1000.0};
}

} // namespace

// Gives equal cell formats one shared library format, so that a sheet of a thousand bold cells
// adds one format to the workbook and not a thousand. The default CellFormat gives null, which the
// library takes as no format of its own.
lxw_format* WorkbookWriter::Impl::formato(const CellFormat& f)
{
    if (f == CellFormat{})
        return nullptr;
    for (const auto& [chave, existente] : formatos)
        if (chave == f)
            return existente;
    lxw_format* novo = workbook_add_format(workbook);
    // The library copies the name into the format, so the temporary bytes may go at the end of the
    // statement.
    if (!f.fontName.isEmpty())
        format_set_font_name(novo, f.fontName.toUtf8().constData());
    if (f.fontSize > 0)
        format_set_font_size(novo, f.fontSize);
    if (f.bold)
        format_set_bold(novo);
    if (f.horizontal != CellFormat::Horizontal::Default)
        format_set_align(novo, alinhamento(f.horizontal));
    // Horizontal and vertical alignment go through the same setter but are kept apart by it, so
    // this call does not undo the one before.
    if (f.vertical != CellFormat::Vertical::Default)
        format_set_align(novo, alinhamento(f.vertical));
    if (f.wrap)
        format_set_text_wrap(novo);
    if (!f.numberFormat.isEmpty())
        format_set_num_format(novo, f.numberFormat.toUtf8().constData());
    if (f.fill) {
        format_set_pattern(novo, LXW_PATTERN_SOLID);
        format_set_bg_color(novo, *f.fill);
    }
    formatos.emplace_back(f, novo);
    return novo;
}

lxw_worksheet* WorkbookWriter::Impl::folha()
{
    // Tested before the sheet because save() clears both pointers: a late call must hear that the
    // workbook was saved, not that it lacks a sheet.
    if (!workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    if (!sheet)
        throw XlsxError(QStringLiteral("A planilha não tem folha para escrever."));
    return sheet;
}

// Keeps the longest line, not the whole text, since a line break starts a new line in the cell:
// "ab\n total " counts as 5. A column's entry starts at 0 and only grows until addSheet() clears
// the map.
void WorkbookWriter::Impl::mede(int column, const QString& text)
{
    int maior = 0;
    for (const QString& parte : text.split(QLatin1Char('\n')))
        maior = std::max(maior, static_cast<int>(parte.trimmed().size()));
    int& atual = larguras[column];
    atual = std::max(atual, maior);
}

void WorkbookWriter::Impl::escreveData(int row, int column, const lxw_datetime& valor,
                                       CellFormat format, const char* formatoPadrao, int largura)
{
    lxw_worksheet* f = folha();
    // The format is taken by value so that the date pattern can be filled in here. Without one the
    // cell would show the bare serial number.
    if (format.numberFormat.isEmpty())
        format.numberFormat = QLatin1String(formatoPadrao);
    // The library asks for a pointer to non-const, hence the copy.
    lxw_datetime copia = valor;
    confere(worksheet_write_datetime(f, linha(row), coluna(column), &copia, formato(format)),
            "escrever uma data");
    // A run of zeros stands in for the shown date: 10 for "dd/mm/yyyy", 19 with the time. A
    // caller's own number format does not change this length.
    mede(column, QString(largura, QLatin1Char('0')));
}

WorkbookWriter::WorkbookWriter() : d(std::make_unique<Impl>())
{
    if (!d->pasta.isValid())
        throw XlsxError(QStringLiteral("Não foi possível criar a pasta temporária da planilha: ") +
                        d->pasta.errorString());
    d->arquivo = QFile::encodeName(d->pasta.filePath(QStringLiteral("planilha.xlsx")));
    const QByteArray temporaria = QFile::encodeName(d->pasta.path());
    lxw_workbook_options opcoes{};
    // The library's scratch files go to the same folder and so disappear with it. The cast is
    // there because the option is a plain char pointer.
    opcoes.tmpdir = const_cast<char*>(temporaria.constData());
    d->workbook = workbook_new_opt(d->arquivo.constData(), &opcoes);
    if (!d->workbook)
        throw XlsxError(QStringLiteral("Não foi possível criar a planilha."));
}

WorkbookWriter::~WorkbookWriter()
{
    // A workbook that was not saved still has to be closed to free the library's memory. The file
    // this writes stays in the temporary folder and is removed with it; the result is ignored
    // because a destructor must not throw.
    if (d->workbook)
        workbook_close(d->workbook);
}

void WorkbookWriter::addSheet(const QString& name)
{
    if (!d->workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    lxw_worksheet* nova = workbook_add_worksheet(d->workbook, name.toUtf8().constData());
    // The library refuses names that Excel would, such as one over 31 characters or one already
    // used. The earlier sheet then stays the current one.
    if (!nova)
        throw XlsxError(QStringLiteral("Nome de folha inválido na planilha: \"%1\".").arg(name));
    d->sheet = nova;
    // Lengths belong to one sheet, so autoFitColumns() has to be called before the next sheet is
    // added.
    d->larguras.clear();
}

void WorkbookWriter::writeText(int row, int column, const QString& text, const CellFormat& format)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_write_string(f, linha(row), coluna(column), text.toUtf8().constData(),
                                   d->formato(format)),
            "escrever um texto");
    d->mede(column, text);
}

void WorkbookWriter::writeNumber(int row, int column, double value, const CellFormat& format)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_write_number(f, linha(row), coluna(column), value, d->formato(format)),
            "escrever um número");
    // Measured with two decimals whatever the number format: 1234.5 counts as "1234.50", 7
    // characters.
    d->mede(column, QString::number(value, 'f', 2));
}

void WorkbookWriter::writeDate(int row, int column, const QDate& value, const CellFormat& format)
{
    d->escreveData(row, column, dataHora(value, QTime(0, 0)), format, "dd/mm/yyyy", 10);
}

void WorkbookWriter::writeDateTime(int row, int column, const QDateTime& value,
                                   const CellFormat& format)
{
    d->escreveData(row, column, dataHora(value.date(), value.time()), format, "dd/mm/yyyy hh:mm:ss",
                   19);
}

void WorkbookWriter::insertImage(int row, int column, const QByteArray& image, int xOffset,
                                 int yOffset, double xScale, double yScale)
{
    lxw_worksheet* f = d->folha();
    // The copy lives as long as the writer, so the caller may drop its own. A deque leaves earlier
    // elements in place as it grows.
    d->imagens.push_back(image);
    const QByteArray& bytes = d->imagens.back();
    lxw_image_options opcoes{};
    opcoes.x_offset = xOffset;
    opcoes.y_offset = yOffset;
    opcoes.x_scale = xScale;
    opcoes.y_scale = yScale;
    confere(worksheet_insert_image_buffer_opt(f, linha(row), coluna(column),
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<size_t>(bytes.size()), &opcoes),
            "inserir uma imagem");
}

void WorkbookWriter::formatCell(int row, int column, const CellFormat& format)
{
    lxw_worksheet* f = d->folha();
    // The library ignores a blank cell without a format, so a default CellFormat writes nothing.
    confere(worksheet_write_blank(f, linha(row), coluna(column), d->formato(format)),
            "formatar uma célula");
}

// The text is not measured, so a title across several columns does not widen the first one. The
// library refuses a range of a single cell, which ends in an XlsxError.
void WorkbookWriter::merge(int firstRow, int firstColumn, int lastRow, int lastColumn,
                           const QString& text, const CellFormat& format)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_merge_range(f, linha(firstRow), coluna(firstColumn), linha(lastRow),
                                  coluna(lastColumn), text.toUtf8().constData(),
                                  d->formato(format)),
            "mesclar células");
}

void WorkbookWriter::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_set_column(f, coluna(firstColumn), coluna(lastColumn), width, nullptr),
            "ajustar a largura das colunas");
}

void WorkbookWriter::setRowHeight(int row, double points)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_set_row(f, linha(row), points, nullptr), "ajustar a altura da linha");
}

void WorkbookWriter::autoFitColumns()
{
    lxw_worksheet* f = d->folha();
    // Ten characters give 10 * 1.1 + 2 = 13. From 231 characters on the width is held at 255, the
    // widest column Excel allows. Columns with only empty texts keep their width.
    for (const auto& [column, caracteres] : d->larguras)
        if (caracteres > 0)
            confere(worksheet_set_column(f, coluna(column), coluna(column),
                                         std::min(255.0, caracteres * 1.1 + 2), nullptr),
                    "ajustar a largura das colunas");
}

void WorkbookWriter::setProperties(const DocumentProperties& properties)
{
    if (!d->workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    d->titulo = properties.title.toUtf8();
    d->autor = properties.author.toUtf8();
    // Held back until save(), because the library's properties have no field for the program.
    d->programa = properties.application;
    lxw_doc_properties p{};
    p.title = d->titulo.isEmpty() ? nullptr : d->titulo.data();
    p.author = d->autor.isEmpty() ? nullptr : d->autor.data();
    confere(workbook_set_properties(d->workbook, &p), "gravar as propriedades");
}

void WorkbookWriter::save(const QString& path)
{
    if (!d->workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    const lxw_error erro = workbook_close(d->workbook);
    // Closing frees the workbook even when it fails, so the pointer is cleared before the error is
    // checked; otherwise the destructor would close it a second time. A failed save therefore
    // cannot be repeated on the same writer.
    d->workbook = nullptr;
    d->sheet = nullptr;
    confere(erro, "gravar o arquivo");
    const QString escrita = QFile::decodeName(d->arquivo);
    if (d->programa.isEmpty()) {
        installWorkbook(escrita, path);
        return;
    }
    // The writing library always names Excel as the program that wrote the
    // workbook: the extended properties are rewritten with the one given.
    TemplateWorkbook comPrograma(escrita);
    comPrograma.setApplication(d->programa);
    comPrograma.save(path);
}

} // namespace velta::xlsx
