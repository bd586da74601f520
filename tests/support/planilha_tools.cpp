/*
 * Runs short Python scripts in a child interpreter and turns the JSON they print into Qt objects.
 * The two readers hand a script and the file's path to executa, and its standard output goes on to
 * json; valor then looks a cell up in what le returned. Calls share no state: a run starts its own
 * process and blocks until it ends.
 */
#include "support/planilha_tools.h"

#include <QJsonDocument>
#include <QProcess>

namespace planilha {

namespace {

// Debian's interpreter, where python3-openpyxl is installed, whatever
// python3 comes first on the PATH.
QString interpretador()
{
    const QString escolhido = qEnvironmentVariable("VELTA_PYTHON");
    return escolhido.isEmpty() ? QStringLiteral("/usr/bin/python3") : escolhido;
}

// Formulas come out as their text, not their result, since load_workbook is not given data_only. A
// cell with neither value nor style is left out, and a value JSON has no type for, such as a date,
// goes through str. The fill drops the alpha: FFD9E1F2 gives D9E1F2.
const char* const kLeitor = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"folhas": wb.sheetnames, "ativa": wb.active.title, "celulas": {}, "mescladas": {},
       "larguras": {}, "alturas": {}}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            v = c.value
            if v is not None and not isinstance(v, (str, int, float, bool)):
                v = str(v)
            fill = c.fill.fgColor.rgb if c.fill is not None and c.fill.fill_type == "solid" else ""
            cells[c.coordinate] = {"v": v, "tipo": c.data_type, "formato": c.number_format,
                                   "negrito": bool(c.font.b), "fonte": c.font.name or "",
                                   "tamanho": float(c.font.sz or 0),
                                   "fundo": (fill or "")[-6:] if isinstance(fill, str) else "",
                                   "h": c.alignment.horizontal or "",
                                   "v_al": c.alignment.vertical or ""}
    out["celulas"][ws.title] = cells
    out["mescladas"][ws.title] = [str(r) for r in ws.merged_cells.ranges]
    out["larguras"][ws.title] = {k: d.width for k, d in ws.column_dimensions.items()
                                 if d.width}
    out["alturas"][ws.title] = {str(k): d.height for k, d in ws.row_dimensions.items()
                                if d.height}
print(json.dumps(out))
)PY";

// The stored bytes follow the local header: 30 fixed bytes, then a name and an extra field whose
// lengths stand at bytes 26 to 29. With a name of 11 bytes and no extra field, the data starts 41
// bytes past header_offset.
const char* const kEntradas = R"PY(
import hashlib, json, struct, sys, zipfile
out = []
with open(sys.argv[1], "rb") as f, zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        f.seek(i.header_offset)
        local = f.read(30)
        nome, extra = struct.unpack("<HH", local[26:30])
        f.seek(i.header_offset + 30 + nome + extra)
        bruto = f.read(i.compress_size)
        out.append({"nome": i.filename, "crc": i.CRC, "metodo": i.compress_type,
                    "bruto": hashlib.sha1(bruto).hexdigest(),
                    "conteudo": hashlib.sha1(z.read(i)).hexdigest()})
print(json.dumps({"entradas": out}))
)PY";

QJsonObject json(const QByteArray& saida, QString* error)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(saida, &erro);
    // A failed run returns empty output, and a parse error here would overwrite the message
    // executa set.
    if (error && !saida.isEmpty() && erro.error != QJsonParseError::NoError)
        *error = erro.errorString();
    return doc.object();
}

} // namespace

QByteArray executa(const QString& script, const QStringList& args, QString* error)
{
    QProcess p;
    p.start(interpretador(), QStringList{QStringLiteral("-c"), script} + args);
    // This also fails when the interpreter cannot start; one still running after 120 seconds is
    // killed when p is destroyed.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = p.errorString() + QLatin1Char(' ') +
                     QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

QJsonObject le(const QString& path, QString* error)
{
    return json(executa(QString::fromUtf8(kLeitor), {path}, error), error);
}

QJsonObject entradas(const QString& path, QString* error)
{
    return json(executa(QString::fromUtf8(kEntradas), {path}, error), error);
}

QString valor(const QJsonObject& planilha, const QString& folha, const QString& celula)
{
    const QJsonValue v = planilha[QStringLiteral("celulas")][folha][celula][QStringLiteral("v")];
    // toString gives an empty string for a number, so numbers are formatted here; with 15 digits,
    // 0.1 + 0.2 reads 0.3.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace planilha
