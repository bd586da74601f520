/*
 * Fills a client dataset with a list of court codes, either from an XML file in a given folder or
 * from the rows built in below, and leaves it on its first record. Loading closes the dataset
 * first, then returns false for an absent file and throws for a damaged one, so a caller can tell
 * the two apart. File names and index keys come from the two small functions that the rest shares.
 */
#include "shell/listas_tribunal.h"

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/dataset_error.h"

#include <QFileInfo>

namespace velta {

namespace {

// The suffixes of the built-in extra-budget lists with their descriptions;
// the first row belongs to the revenue list only, the second and the last
// to the expense list only.
struct LinhaEmbutida
{
    int sufixo;
    bool receita;
    bool despesa;
    const char* descricao;
};

// Suffix 10 appears twice with different meanings; the flags keep the rows apart, so each list
// receives it once. A new row must not repeat a suffix within the same list.
const LinhaEmbutida kLinhasEmbutidas[] = {
    {10, true, false, "CONSIGNAÇÕES - INSS"},
    {10, false, true, "RESTOS A PAGAR"},
    {51, true, true, "Serviços da Dívida"},
    {52, true, true, "Débitos de Tesouraria"},
    {53, true, true, "Consignações - ISS"},
    {54, true, true, "Consignações - IR"},
    {55, true, true, "Consignações - Outras"},
    {56, true, true, "Depósitos"},
    {57, true, true, "Outras Operações"},
    {58, true, true, "Transferência para o FMS"},
    {59, true, true, "Transferência para o FMAS"},
    {60, true, true, "Restos a Pagar - Saúde"},
    {61, true, true, "Restos a Pagar - Educação (FUNDEB)"},
    {62, true, true, "Restos a Pagar - Educação (Demais)"},
    {63, true, true, "Restos a Pagar - Câmara Municipal"},
    {64, true, true, "Restos a Pagar - Demais"},
    {65, true, true, "Consignações - INSS (Saúde)"},
    {66, true, true, "Consignações - INSS (FUNDEB 60%)"},
    {67, true, true, "Consignações - INSS (Educação - demais)"},
    {68, true, true, "Consignações - INSS (Câmara)"},
    {69, true, true, "Consignações - INSS (Demais)"},
    {70, true, true, "Consignações - Previdência Própria (Saúde)"},
    {71, true, true, "Consignações - Previdência Própria (FUNDEB 60%)"},
    {72, true, true, "Consignações - Previdência Própria (Educação - demais)"},
    {73, true, true, "Consignações - Previdência Própria (Câmara)"},
    {74, true, true, "Consignações - Previdência Própria (Demais)"},
    {75, true, true, "Transferência para a Câmara"},
    {76, false, true, "Outras transferências"},
};

} // namespace

QString ArquivoListaTribunal(const QString& lista, int ano)
{
    // "RECEITAEXT" and 2014 give "VELTA_RECEITAEXT_2014.XML".
    return QStringLiteral("VELTA_") + lista + QLatin1Char('_') + QString::number(ano) +
           QStringLiteral(".XML");
}

QString ChaveListaTribunal(const QString& listaOuArquivo)
{
    // Searching inside the text lets a bare list name and a full file name give the same key.
    return listaOuArquivo.contains(QLatin1String("SUBELEMDESP"), Qt::CaseInsensitive)
               ? QStringLiteral("ELEMENTO;SUB")
               : QStringLiteral("CODIGO");
}

bool ExisteListaTribunal(const QString& pasta, const QString& arquivo)
{
    // The two parts are joined with nothing between them, so pasta must end with a separator. A
    // folder bearing the file's name does not count.
    return !arquivo.isEmpty() && QFileInfo(pasta + arquivo).isFile();
}

bool CarregaListaTribunal(ClientDataSet& destino, const QString& pasta, const QString& arquivo)
{
    // Closed before the test, so a false result never leaves an earlier list open.
    destino.close();
    if (!ExisteListaTribunal(pasta, arquivo))
        return false;
    const QString caminho = pasta + arquivo;
    try {
        destino.loadFromFile(caminho);
        destino.setIndexFieldNames(ChaveListaTribunal(arquivo));
    } catch (const DataSetError& e) {
        // A failure in loading or in indexing ends here: the dataset is closed rather than left
        // half prepared, and the error is raised again with the file's path and the Packet kind,
        // whatever its first kind was.
        destino.close();
        throw DataSetError(QStringLiteral("A lista de códigos do tribunal \"%1\" está "
                                          "danificada: %2")
                               .arg(caminho, QString::fromUtf8(e.what())),
                           DataSetError::Kind::Packet);
    }
    destino.first();
    return true;
}

QString ArquivoListaEmbutida(ListaEmbutida lista)
{
    return lista == ListaEmbutida::ReceitaExtra
               ? ArquivoListaTribunal(QStringLiteral("RECEITAEXT"), 2014)
               : ArquivoListaTribunal(QStringLiteral("DESPESAEXT"), 2013);
}

void CriaListaEmbutida(ClientDataSet& destino, ListaEmbutida lista)
{
    destino.close();
    // Drops the fields declared for an earlier use, so the new structure holds just the two
    // columns; this has to happen before createDataSet builds it.
    destino.clearDeclaredFields();
    destino.declareField(QStringLiteral("CODIGO"), FieldType::FixedChar, 256);
    destino.declareField(QStringLiteral("DESCRICAO"), FieldType::FixedChar, 256);
    destino.createDataSet();
    const bool receita = lista == ListaEmbutida::ReceitaExtra;
    // The code is the prefix followed by the suffix: 51 becomes "10000051" for revenue and
    // "20000051" for expense.
    const QString prefixo = receita ? QStringLiteral("100000") : QStringLiteral("200000");
    for (const LinhaEmbutida& linha : kLinhasEmbutidas) {
        if (receita ? !linha.receita : !linha.despesa)
            continue;
        destino.appendRecord({Value(prefixo + QString::number(linha.sufixo)),
                              Value(QString::fromUtf8(linha.descricao))});
    }
    destino.first();
}

} // namespace velta
