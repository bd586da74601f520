/*
 * Fills cells of an existing workbook and writes it back with the untouched parts copied in their
 * compressed form. Opening reads the whole zip into memory, then follows the package's
 * relationships to the active sheet and the shared strings. The setters edit parsed XML documents
 * held in Impl and mark what changed; save serializes the marked parts alone. The template file is
 * not needed after construction. The finished zip goes through installWorkbook and, for an .xls
 * name, through convertWorkbook too.
 */
#include "platform/xlsx/template_workbook.h"

#include "platform/xlsx/finished_workbook.h"
#include "platform/xlsx/legacy_workbook.h"
#include "platform/xlsx/xlsx_error.h"

#include <map>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <pugixml.hpp>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <vector>

namespace velta::xlsx {

namespace {

// One entry of the zip file as it was stored, and its content.
struct Entrada
{
    QByteArray nome;
    // Its size and CRC are needed again in save, where a raw copy has to state both.
    unz_file_info info{};
    int metodo = 0;
    int nivel = 0;
    QByteArray extraLocal;
    QByteArray extraCentral;
    QByteArray bruto; // the stored (compressed) bytes, copied unchanged
    QByteArray conteudo;
};

// Drops the namespace prefix, so "x:row" and "row" compare equal whichever way the workbook was
// written.
QString nomeLocal(const pugi::xml_node& n)
{
    const QString nome = QString::fromUtf8(n.name());
    const qsizetype p = nome.indexOf(QLatin1Char(':'));
    return p < 0 ? nome : nome.mid(p + 1);
}

// The first direct child element of that local name. The empty node returned when there is none
// can be searched again without a check, so calls may be nested.
pugi::xml_node filho(const pugi::xml_node& pai, const char* nome)
{
    for (pugi::xml_node n = pai.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && nomeLocal(n) == QLatin1String(nome))
            return n;
    return {};
}

// The attribute of that local name whatever its prefix (r:id).
pugi::xml_attribute atributo(const pugi::xml_node& n, const char* nome)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const QString q = QString::fromUtf8(a.name());
        const qsizetype p = q.indexOf(QLatin1Char(':'));
        if ((p < 0 ? q : q.mid(p + 1)) == QLatin1String(nome))
            return a;
    }
    return {};
}

// The element name with the prefix its parent uses, so a prefixed sheet
// stays consistently prefixed.
QByteArray nomeComo(const pugi::xml_node& irmao, const char* local)
{
    // With a parent "x:sheetData", "row" becomes "x:row"; without the prefix the new element would
    // fall outside the sheet's namespace.
    const QByteArray nome(irmao.name());
    const qsizetype p = nome.indexOf(':');
    return p < 0 ? QByteArray(local) : nome.left(p + 1) + local;
}

// Keeps the final slash: "xl/workbook.xml" gives "xl/", and a part at the root gives an empty
// string.
QString pastaDe(const QString& parte)
{
    const qsizetype p = parte.lastIndexOf(QLatin1Char('/'));
    return p < 0 ? QString() : parte.left(p + 1);
}

// A relationship's target as a part name of the zip.
QString resolve(const QString& origem, const QString& alvo)
{
    // A leading slash counts from the package root; other targets count from the folder of origem.
    // From "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
    // "../docProps/app.xml" gives "docProps/app.xml".
    if (alvo.startsWith(QLatin1Char('/')))
        return alvo.mid(1);
    QStringList partes = pastaDe(origem).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : alvo.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
    }
    return partes.join(QLatin1Char('/'));
}

// The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
QString relsDe(const QString& parte)
{
    const qsizetype p = parte.lastIndexOf(QLatin1Char('/'));
    return pastaDe(parte) + QStringLiteral("_rels/") + parte.mid(p + 1) + QStringLiteral(".rels");
}

void decompoe(const QString& ref, int& linha, int& coluna)
{
    // Column letters are base 26 with digits 1 to 26 and no zero. For "AB12", A gives 1, then B
    // gives 1 * 26 + 2 = 28, and the rest is row 12.
    coluna = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        coluna = coluna * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    linha = ref.mid(i).toInt();
}

// XML 1.0 cannot hold the other control characters, not even as references, so they are dropped
// and the part stays well-formed.
QByteArray textoXml(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            limpo += c;
    return limpo.toUtf8();
}

void poeTexto(pugi::xml_node t, const QString& texto)
{
    const QByteArray bytes = textoXml(texto);
    // Without this attribute a reader may drop the spaces at either end of the text.
    if (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()))
        t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(bytes.constData());
}

QByteArray serializa(const pugi::xml_document& doc)
{
    std::ostringstream saida;
    // Raw format adds no indentation. A declaration the part came with is a node of the document
    // and is written from there; the flag only holds back the default one.
    doc.save(saida, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = saida.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString cellName(int row, int column)
{
    QString letras;
    // The inverse of decompoe. Taking 1 off first makes up for the missing zero digit: 28 gives B
    // (27 % 26 = 1), then 27 / 26 = 1 gives A, so "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(row);
}

// The entries stay as they were read; edits go to the parsed documents, and save chooses between
// the two for each part.
struct TemplateWorkbook::Impl
{
    QString caminho;
    std::vector<Entrada> entradas;
    QString folha;          // part name of the filled sheet
    QString nomeFolha;      // its name in the workbook
    QString compartilhadas; // part name of the shared strings; empty without them
    pugi::xml_document docFolha;
    pugi::xml_document docTextos;
    QString propriedades; // part name of the extended properties, once they change
    pugi::xml_document docPropriedades;
    // Text of a plain shared string to its position in the table, which is what a cell stores.
    std::map<QString, int> indiceTextos;
    // Counts rich strings as well, since they take up positions; it is also the index the next new
    // string gets.
    int totalTextos = 0;
    // While a flag is down, save copies the stored bytes of that part, so an edit that does not
    // raise it is lost.
    bool folhaAlterada = false;
    bool textosAlterados = false;

    // The constructor runs le, localizaFolha and indexaTextos in this order, as each needs what
    // the one before filled in.
    void le();
    const Entrada* entrada(const QString& nome) const;
    QString parteDoPacote(const char* tipo) const;
    void carrega(pugi::xml_document& doc, const QString& parte) const;
    void localizaFolha();
    void indexaTextos();
    pugi::xml_node celula(int linha, int coluna);
    int indiceDe(const QString& texto);
    void estende(int linha, int coluna);
    QString estiloPadrao(const pugi::xml_node& row, int coluna) const;
};

// The pointer leads into entradas, which does not change once le has ended.
const Entrada* TemplateWorkbook::Impl::entrada(const QString& nome) const
{
    for (const Entrada& e : entradas)
        if (QString::fromUtf8(e.nome) == nome)
            return &e;
    return nullptr;
}

// Reads each entry twice: raw, to be copied unchanged later, and decompressed, to be parsed and
// checked against its CRC.
void TemplateWorkbook::Impl::le()
{
    if (!QFile::exists(caminho))
        throw XlsxError(QStringLiteral("A planilha modelo \"%1\" não existe.").arg(caminho));
    // A form of the older format is read from its conversion.
    QTemporaryDir conversao;
    // Messages keep naming caminho, the user's file, even when the bytes come from the conversion.
    // That folder goes away when le returns, by which time everything is in memory.
    QString origem = caminho;
    if (isLegacyWorkbook(caminho)) {
        const QString antigo = QStringLiteral("A planilha modelo \"%1\" está no formato antigo do "
                                              "Excel (.xls)")
                                   .arg(caminho);
        if (workbookConverter().isEmpty())
            throw XlsxError(antigo +
                            QStringLiteral(", que não pode ser preenchido: salve-a como .xlsx."));
        origem = conversao.filePath(QStringLiteral("modelo.xlsx"));
        try {
            convertWorkbook(caminho, origem);
        } catch (const XlsxError& e) {
            throw XlsxError(antigo + QStringLiteral(" e não pôde ser convertida. ") + e.message());
        }
    }
    const QByteArray nomeArquivo = QFile::encodeName(origem);
    unzFile uf = unzOpen(nomeArquivo.constData());
    if (!uf)
        throw XlsxError(
            QStringLiteral("O arquivo \"%1\" não é uma planilha do Excel (.xlsx).").arg(caminho));
    // The zip handle does not close itself, so each error exit inside the loop passes through here
    // first.
    auto danificada = [&] {
        unzClose(uf);
        return XlsxError(QStringLiteral("A planilha modelo \"%1\" está danificada.").arg(caminho));
    };
    for (int r = unzGoToFirstFile(uf); r != UNZ_END_OF_LIST_OF_FILE; r = unzGoToNextFile(uf)) {
        if (r != UNZ_OK)
            throw danificada();
        Entrada e;
        char nome[4096];
        if (unzGetCurrentFileInfo(uf, &e.info, nome, sizeof nome, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw danificada();
        e.nome = QByteArray(nome);
        // The size of the extra field is known only after the first call, so a second one fetches
        // its bytes.
        e.extraCentral.resize(static_cast<qsizetype>(e.info.size_file_extra));
        unz_file_info mesma{};
        unzGetCurrentFileInfo(uf, &mesma, nullptr, 0, e.extraCentral.data(),
                              static_cast<uLong>(e.extraCentral.size()), nullptr, 0);
        // The last argument asks for the stored bytes without decompression; the call also fills
        // in the method and level that save hands on.
        if (unzOpenCurrentFile2(uf, &e.metodo, &e.nivel, 1) != UNZ_OK)
            throw danificada();
        // With a null buffer the call returns the size of the local extra field, which is separate
        // from the central one.
        const int local = unzGetLocalExtrafield(uf, nullptr, 0);
        if (local > 0) {
            e.extraLocal.resize(local);
            unzGetLocalExtrafield(uf, e.extraLocal.data(), static_cast<unsigned>(local));
        }
        e.bruto.resize(static_cast<qsizetype>(e.info.compressed_size));
        if (unzReadCurrentFile(uf, e.bruto.data(), static_cast<unsigned>(e.bruto.size())) !=
            e.bruto.size())
            throw danificada();
        unzCloseCurrentFile(uf);
        // Opened again, this time decompressing.
        if (unzOpenCurrentFile(uf) != UNZ_OK)
            throw danificada();
        e.conteudo.resize(static_cast<qsizetype>(e.info.uncompressed_size));
        const int lidos =
            unzReadCurrentFile(uf, e.conteudo.data(), static_cast<unsigned>(e.conteudo.size()));
        // closing checks the CRC of what was read
        if (unzCloseCurrentFile(uf) != UNZ_OK || lidos != e.conteudo.size())
            throw danificada();
        entradas.push_back(std::move(e));
    }
    unzClose(uf);
}

void TemplateWorkbook::Impl::carrega(pugi::xml_document& doc, const QString& parte) const
{
    const Entrada* e = entrada(parte);
    if (!e)
        throw XlsxError(
            QStringLiteral("A planilha modelo \"%1\" não tem a parte %2.").arg(caminho, parte));
    // parse_full keeps comments, processing instructions and the declaration, which would
    // otherwise vanish when the part is saved. That is why loops over children here test for
    // elements.
    const pugi::xml_parse_result r =
        doc.load_buffer(e->conteudo.constData(), static_cast<std::size_t>(e->conteudo.size()),
                        pugi::parse_full, pugi::encoding_auto);
    if (!r)
        throw XlsxError(QStringLiteral("A planilha modelo \"%1\" está danificada (%2: %3).")
                            .arg(caminho, parte, QString::fromUtf8(r.description())));
}

// The part the package's relationships give that type (its last segment,
// "/officeDocument"); empty when none.
QString TemplateWorkbook::Impl::parteDoPacote(const char* tipo) const
{
    pugi::xml_document raiz;
    carrega(raiz, QStringLiteral("_rels/.rels"));
    // Targets in this file count from the package root, hence the empty origin. The first
    // relationship that matches wins.
    for (pugi::xml_node rel : raiz.document_element().children())
        if (QString::fromUtf8(rel.attribute("Type").value()).endsWith(QLatin1String(tipo)))
            return resolve(QString(), QString::fromUtf8(rel.attribute("Target").value()));
    return {};
}

// The workbook names its sheets by relationship id, so the active one is picked there first and
// its id is then looked up among the workbook's relationships to get the part.
void TemplateWorkbook::Impl::localizaFolha()
{
    const QString livro = parteDoPacote("/officeDocument");
    pugi::xml_document workbook;
    carrega(workbook, livro);
    pugi::xml_document relacoes;
    carrega(relacoes, relsDe(livro));

    const pugi::xml_node wb = workbook.document_element();
    // A workbook without views reads as 0, the first sheet.
    const int ativa = filho(filho(wb, "bookViews"), "workbookView").attribute("activeTab").as_int();
    int i = 0;
    QString id;
    for (pugi::xml_node s = filho(wb, "sheets").first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element)
            continue;
        // The first sheet is taken as a fallback and the active one replaces it. With three
        // sheets, activeTab 2 ends on the third, while activeTab 9 stays on the first.
        if (i++ == ativa || id.isEmpty()) {
            id = QString::fromUtf8(atributo(s, "id").value());
            nomeFolha = QString::fromUtf8(s.attribute("name").value());
        }
    }
    for (pugi::xml_node rel : relacoes.document_element().children()) {
        const QString alvo = resolve(livro, QString::fromUtf8(rel.attribute("Target").value()));
        const QString tipo = QString::fromUtf8(rel.attribute("Type").value());
        if (QString::fromUtf8(rel.attribute("Id").value()) == id)
            folha = alvo;
        if (tipo.endsWith(u"/sharedStrings"))
            compartilhadas = alvo;
    }
    if (folha.isEmpty())
        throw XlsxError(QStringLiteral("A planilha modelo \"%1\" não tem folhas.").arg(caminho));
    carrega(docFolha, folha);
    // celula adds rows under sheetData, so its presence is settled here.
    if (!filho(docFolha.document_element(), "sheetData"))
        throw XlsxError(QStringLiteral("A planilha modelo \"%1\" está danificada (%2 sem dados).")
                            .arg(caminho, folha));
}

void TemplateWorkbook::Impl::indexaTextos()
{
    if (compartilhadas.isEmpty() || !entrada(compartilhadas)) {
        // An empty name makes setText write inline strings; a relationship to a part the zip lacks
        // is treated the same way.
        compartilhadas.clear();
        return;
    }
    carrega(docTextos, compartilhadas);
    int i = 0;
    for (pugi::xml_node si = docTextos.document_element().first_child(); si;
         si = si.next_sibling()) {
        if (si.type() != pugi::node_element)
            continue;
        const pugi::xml_node t = filho(si, "t");
        // only plain strings are reused; rich runs stay as they are
        if (t && !t.next_sibling())
            indiceTextos.emplace(QString::fromUtf8(t.text().get()), i);
        ++i;
    }
    totalTextos = i;
}

int TemplateWorkbook::Impl::indiceDe(const QString& texto)
{
    // Filtered before the lookup, so that the key equals the text the table really stores.
    const QString limpo = QString::fromUtf8(textoXml(texto));
    if (auto it = indiceTextos.find(limpo); it != indiceTextos.end())
        return it->second;
    pugi::xml_node sst = docTextos.document_element();
    pugi::xml_node si = sst.append_child(nomeComo(sst, "si").constData());
    poeTexto(si.append_child(nomeComo(sst, "t").constData()), limpo);
    // New strings go at the end, leaving the indexes in existing cells valid: with 3 entries the
    // new one gets 3 and uniqueCount becomes 4.
    const int indice = totalTextos++;
    indiceTextos.emplace(limpo, indice);
    (sst.attribute("uniqueCount") ? sst.attribute("uniqueCount")
                                  : sst.append_attribute("uniqueCount")) = totalTextos;
    textosAlterados = true;
    return indice;
}

// The format a new cell takes: the row's, when the row is marked as having its own, otherwise that
// of the column range containing it, both ends included. Empty means the cell gets no style
// attribute.
QString TemplateWorkbook::Impl::estiloPadrao(const pugi::xml_node& row, int coluna) const
{
    if (row.attribute("customFormat").as_bool() && row.attribute("s"))
        return QString::fromUtf8(row.attribute("s").value());
    for (pugi::xml_node col : filho(docFolha.document_element(), "cols").children())
        if (col.attribute("min").as_int() <= coluna && coluna <= col.attribute("max").as_int() &&
            col.attribute("style"))
            return QString::fromUtf8(col.attribute("style").value());
    return {};
}

// Widens the sheet's stated range to take in the cell and never narrows it: "B2:D5" with row 7,
// column 1 becomes "A2:D7". A sheet that states no range is left so.
void TemplateWorkbook::Impl::estende(int linha, int coluna)
{
    pugi::xml_node dim = filho(docFolha.document_element(), "dimension");
    if (!dim)
        return;
    const QStringList partes = QString::fromUtf8(dim.attribute("ref").value()).split(u':');
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    // A range of one cell, such as "A1", has a single piece, which serves as both corners.
    decompoe(partes.value(0), l1, c1);
    decompoe(partes.value(partes.size() - 1), l2, c2);
    // A range that cannot be read is replaced by the cell alone.
    if (l1 < 1 || c1 < 1)
        l1 = c1 = l2 = c2 = 0;
    const int nl1 = l1 ? std::min(l1, linha) : linha, nc1 = c1 ? std::min(c1, coluna) : coluna;
    const QString ref =
        cellName(nl1, nc1) + QLatin1Char(':') + cellName(std::max(l2, linha), std::max(c2, coluna));
    dim.attribute("ref").set_value(ref.toUtf8().constData());
}

// Finds the cell or creates it in its place, because rows and cells must stand in ascending order.
// An existing cell comes back untouched, with its format; a new one takes the row's or column's
// format and extends the range.
pugi::xml_node TemplateWorkbook::Impl::celula(int linha, int coluna)
{
    if (linha < 1 || coluna < 1)
        throw XlsxError(QStringLiteral("Célula inválida na planilha: linha %1, coluna %2.")
                            .arg(linha)
                            .arg(coluna));
    pugi::xml_node dados = filho(docFolha.document_element(), "sheetData");
    pugi::xml_node row;
    int anterior = 0;
    for (pugi::xml_node r = dados.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element)
            continue;
        // The row number is optional in the file; a row without one follows the row before it, so
        // after row 4 it is row 5.
        const int n = r.attribute("r") ? r.attribute("r").as_int() : anterior + 1;
        anterior = n;
        if (n == linha) {
            row = r;
            break;
        }
        // The first row past the wanted one marks where the new row goes.
        if (n > linha) {
            row = dados.insert_child_before(nomeComo(r, "row").constData(), r);
            break;
        }
    }
    // Every existing row comes before this one, or there are none.
    if (!row)
        row = dados.append_child(nomeComo(dados, "row").constData());
    // Covers a row just created and one that was found by position alone.
    if (!row.attribute("r"))
        row.append_attribute("r") = linha;

    const QByteArray ref = cellName(linha, coluna).toUtf8();
    pugi::xml_node c;
    int coluna_anterior = 0;
    for (pugi::xml_node x = row.first_child(); x; x = x.next_sibling()) {
        if (x.type() != pugi::node_element)
            continue;
        // Cells follow the same rule as rows: one without a reference stands right after the
        // previous cell.
        int l = 0, n = coluna_anterior + 1;
        if (x.attribute("r"))
            decompoe(QString::fromUtf8(x.attribute("r").value()), l, n);
        coluna_anterior = n;
        if (n == coluna)
            return x;
        if (n > coluna) {
            c = row.insert_child_before(nomeComo(row, "c").constData(), x);
            break;
        }
    }
    if (!c)
        c = row.append_child(nomeComo(row, "c").constData());
    c.append_attribute("r") = ref.constData();
    const QString estilo = estiloPadrao(row, coluna);
    if (!estilo.isEmpty())
        c.append_attribute("s") = estilo.toUtf8().constData();
    estende(linha, coluna);
    return c;
}

namespace {

// Empties a cell of its value and formula, keeping its format.
void limpa(pugi::xml_node c)
{
    // This attribute says how the value is read. Left from a former text, it would make a number
    // be taken as a string index.
    c.remove_attribute("t");
    for (pugi::xml_node x = c.first_child(); x;) {
        // Fetched before the removal, which destroys x.
        pugi::xml_node proximo = x.next_sibling();
        c.remove_child(x);
        x = proximo;
    }
}

} // namespace

TemplateWorkbook::TemplateWorkbook(const QString& path) : d(std::make_unique<Impl>())
{
    d->caminho = path;
    d->le();
    d->localizaFolha();
    d->indexaTextos();
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
TemplateWorkbook::~TemplateWorkbook() = default;

QString TemplateWorkbook::activeSheetName() const
{
    return d->nomeFolha;
}

QStringList TemplateWorkbook::editedParts() const
{
    QStringList partes;
    if (d->folhaAlterada)
        partes << d->folha;
    if (d->textosAlterados)
        partes << d->compartilhadas;
    // The name is set only by setApplication, so it doubles as the mark of change.
    if (!d->propriedades.isEmpty())
        partes << d->propriedades;
    return partes;
}

// Replaces the cell's content and keeps its format. The text goes to the shared table when the
// workbook has one, otherwise into the cell itself.
void TemplateWorkbook::setText(int row, int column, const QString& text)
{
    pugi::xml_node c = d->celula(row, column);
    limpa(c);
    if (!d->compartilhadas.isEmpty()) {
        c.append_attribute("t") = "s";
        const QByteArray indice = QByteArray::number(d->indiceDe(text));
        // The count of references is optional and is kept up only where the table states it; even
        // a reused string then changes the table's part.
        if (pugi::xml_attribute referencias = d->docTextos.document_element().attribute("count")) {
            referencias = referencias.as_int() + 1;
            d->textosAlterados = true;
        }
        c.append_child(nomeComo(c, "v").constData())
            .append_child(pugi::node_pcdata)
            .set_value(indice.constData());
    } else {
        c.append_attribute("t") = "inlineStr";
        poeTexto(c.append_child(nomeComo(c, "is").constData())
                     .append_child(nomeComo(c, "t").constData()),
                 text);
    }
    d->folhaAlterada = true;
}

void TemplateWorkbook::setNumber(int row, int column, double value)
{
    pugi::xml_node c = d->celula(row, column);
    limpa(c);
    // Seventeen significant digits bring any finite double back exactly, so 0.1 is written as
    // 0.10000000000000001. The decimal point does not depend on the locale.
    const QByteArray numero = QByteArray::number(value, 'g', 17);
    c.append_child(nomeComo(c, "v").constData())
        .append_child(pugi::node_pcdata)
        .set_value(numero.constData());
    d->folhaAlterada = true;
}

// Names the program in the extended properties; a workbook without that part stays as it is.
void TemplateWorkbook::setApplication(const QString& name)
{
    const QString parte = d->parteDoPacote("/extended-properties");
    if (parte.isEmpty() || !d->entrada(parte))
        return;
    // Loaded on the first call only; later calls edit the same document. The name is set after
    // loading, so a failed load leaves the part unmarked.
    if (d->propriedades.isEmpty())
        d->carrega(d->docPropriedades, parte);
    d->propriedades = parte;
    pugi::xml_node raiz = d->docPropriedades.document_element();
    pugi::xml_node programa = filho(raiz, "Application");
    if (programa)
        limpa(programa);
    else
        programa = raiz.prepend_child(nomeComo(raiz, "Application").constData());
    programa.append_child(pugi::node_pcdata).set_value(textoXml(name).constData());
}

// Leaves the entries and documents as they are, so it can be called again, also after further
// edits.
void TemplateWorkbook::save(const QString& path) const
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw XlsxError(QStringLiteral("Não foi possível criar a pasta temporária da planilha: ") +
                        pasta.errorString());
    const QString temporario = pasta.filePath(QStringLiteral("planilha.zip"));
    zipFile zf = zipOpen(QFile::encodeName(temporario).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        throw XlsxError(QStringLiteral("Não foi possível gravar a planilha \"%1\".").arg(path));
    // New content by part name; entries not found here are copied as stored.
    std::map<QString, QByteArray> novas;
    if (d->folhaAlterada)
        novas.emplace(d->folha, serializa(d->docFolha));
    if (d->textosAlterados)
        novas.emplace(d->compartilhadas, serializa(d->docTextos));
    if (!d->propriedades.isEmpty())
        novas.emplace(d->propriedades, serializa(d->docPropriedades));
    bool ok = true;
    for (const Entrada& e : d->entradas) {
        const auto nova = novas.find(QString::fromUtf8(e.nome));
        const bool reescrita = nova != novas.end() && !nova->second.isEmpty();
        // The date and file attributes carry over to rewritten parts too.
        zip_fileinfo zi{};
        zi.dosDate = e.info.dosDate;
        zi.internal_fa = e.info.internal_fa;
        zi.external_fa = e.info.external_fa;
        const QByteArray& dados = reescrita ? nova->second : e.bruto;
        // In raw mode minizip writes the bytes as they come and cannot work out the original size
        // and CRC, so the closing call supplies them. A rewritten part is compressed here and gets
        // its own, without the old extra fields.
        ok = zipOpenNewFileInZip2(
                 zf, e.nome.constData(), &zi, reescrita ? nullptr : e.extraLocal.constData(),
                 reescrita ? 0 : static_cast<uInt>(e.extraLocal.size()),
                 reescrita ? nullptr : e.extraCentral.constData(),
                 reescrita ? 0 : static_cast<uInt>(e.extraCentral.size()), nullptr,
                 reescrita ? Z_DEFLATED : e.metodo, reescrita ? Z_DEFAULT_COMPRESSION : e.nivel,
                 reescrita ? 0 : 1) == ZIP_OK &&
             zipWriteInFileInZip(zf, dados.constData(), static_cast<unsigned>(dados.size())) ==
                 ZIP_OK &&
             (reescrita ? zipCloseFileInZip(zf)
                        : zipCloseFileInZipRaw(zf, e.info.uncompressed_size, e.info.crc)) == ZIP_OK;
        if (!ok)
            break;
    }
    // zipClose stands first so that the handle is closed even after a failed write.
    if (zipClose(zf, nullptr) != ZIP_OK || !ok)
        throw XlsxError(QStringLiteral("Não foi possível gravar a planilha \"%1\".").arg(path));
    if (!namesLegacyWorkbook(path)) {
        installWorkbook(temporario, path);
        return;
    }
    // For an .xls name the checked .xlsx stays in the temporary folder as the source of the
    // conversion. The path is passed twice so that errors name the user's file and not the
    // temporary one.
    const QString completa = pasta.filePath(QStringLiteral("planilha.xlsx"));
    installWorkbook(temporario, completa);
    convertWorkbook(completa, path, path);
}

} // namespace velta::xlsx
