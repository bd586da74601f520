#include "platform/xlsx/workbook_writer.h"

#include "platform/xlsx/finished_workbook.h"
#include "platform/xlsx/xlsx_error.h"

#include <map>
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include <xlsxwriter.h>

namespace velta::xlsx {

struct WorkbookWriter::Impl
{
    QTemporaryDir pasta;
    QByteArray arquivo;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    // Longest text written per column of the current sheet, for autoFit.
    std::map<int, int> larguras;
    std::vector<std::pair<CellFormat, lxw_format*>> formatos;

    lxw_format* formato(const CellFormat& f);
    lxw_worksheet* folha();
    void mede(int column, const QString& text);
};

namespace {

lxw_row_t linha(int row)
{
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

} // namespace

lxw_format* WorkbookWriter::Impl::formato(const CellFormat& f)
{
    if (f == CellFormat{})
        return nullptr;
    for (const auto& [chave, existente] : formatos)
        if (chave == f)
            return existente;
    lxw_format* novo = workbook_add_format(workbook);
    if (!f.fontName.isEmpty())
        format_set_font_name(novo, f.fontName.toUtf8().constData());
    if (f.fontSize > 0)
        format_set_font_size(novo, f.fontSize);
    if (f.bold)
        format_set_bold(novo);
    if (f.horizontal != CellFormat::Horizontal::Default)
        format_set_align(novo, alinhamento(f.horizontal));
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
    if (!workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    if (!sheet)
        throw XlsxError(QStringLiteral("A planilha não tem folha para escrever."));
    return sheet;
}

void WorkbookWriter::Impl::mede(int column, const QString& text)
{
    int maior = 0;
    for (const QString& parte : text.split(QLatin1Char('\n')))
        maior = std::max(maior, static_cast<int>(parte.trimmed().size()));
    int& atual = larguras[column];
    atual = std::max(atual, maior);
}

WorkbookWriter::WorkbookWriter() : d(std::make_unique<Impl>())
{
    if (!d->pasta.isValid())
        throw XlsxError(QStringLiteral("Não foi possível criar a pasta temporária da planilha: ") +
                        d->pasta.errorString());
    d->arquivo = QFile::encodeName(d->pasta.filePath(QStringLiteral("planilha.xlsx")));
    const QByteArray temporaria = QFile::encodeName(d->pasta.path());
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = const_cast<char*>(temporaria.constData());
    d->workbook = workbook_new_opt(d->arquivo.constData(), &opcoes);
    if (!d->workbook)
        throw XlsxError(QStringLiteral("Não foi possível criar a planilha."));
}

WorkbookWriter::~WorkbookWriter()
{
    if (d->workbook)
        workbook_close(d->workbook);
}

void WorkbookWriter::addSheet(const QString& name)
{
    if (!d->workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    lxw_worksheet* nova = workbook_add_worksheet(d->workbook, name.toUtf8().constData());
    if (!nova)
        throw XlsxError(QStringLiteral("Nome de folha inválido na planilha: \"%1\".").arg(name));
    d->sheet = nova;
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
    d->mede(column, QString::number(value, 'f', 2));
}

void WorkbookWriter::formatCell(int row, int column, const CellFormat& format)
{
    lxw_worksheet* f = d->folha();
    confere(worksheet_write_blank(f, linha(row), coluna(column), d->formato(format)),
            "formatar uma célula");
}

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
    for (const auto& [column, caracteres] : d->larguras)
        if (caracteres > 0)
            confere(worksheet_set_column(f, coluna(column), coluna(column),
                                         std::min(255.0, caracteres * 1.1 + 2), nullptr),
                    "ajustar a largura das colunas");
}

void WorkbookWriter::save(const QString& path)
{
    if (!d->workbook)
        throw XlsxError(QStringLiteral("A planilha já foi gravada."));
    const lxw_error erro = workbook_close(d->workbook);
    d->workbook = nullptr;
    d->sheet = nullptr;
    confere(erro, "gravar o arquivo");
    installWorkbook(QFile::decodeName(d->arquivo), path);
}

} // namespace velta::xlsx
