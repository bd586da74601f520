/*
 * Checks part of a generated XML file against a stored reference. The reference's own xpath
 * attribute picks the elements to compare, and both sides go through the same printer, so
 * indentation in either file does not matter. With the update variable set to 1, the selected
 * elements replace those of the reference and nothing is compared.
 */
#include "golden.h"

#include "support/test_database.h"

#include <pugixml.hpp>
#include <QFile>
#include <sstream>

namespace velta::test {

namespace {

QString caminhoGolden(const QString& nome)
{
    return sourcePath(QStringLiteral("tests/sagres/golden/") + nome);
}

std::string canonico(pugi::xml_node no)
{
    std::ostringstream saida;
    no.print(saida, "  ", pugi::format_indent, pugi::encoding_utf8);
    return saida.str();
}

std::string selecionados(const pugi::xml_document& doc, const char* xpath)
{
    std::string texto;
    // An XPath that selects attributes adds no text, because node() is null for them.
    for (const pugi::xpath_node& achado : doc.select_nodes(xpath))
        texto += canonico(achado.node());
    return texto;
}

} // namespace

QString TrechoCanonico(const QString& arquivo, const QString& xpath)
{
    pugi::xml_document doc;
    // The failure comes back as text, not as an empty string, so a test expecting no elements
    // cannot pass on an unreadable file.
    if (!doc.load_file(arquivo.toUtf8().constData()))
        return QStringLiteral("<arquivo ilegível: %1>").arg(arquivo);
    return QString::fromStdString(selecionados(doc, xpath.toUtf8().constData()));
}

::testing::AssertionResult ConfereGolden(const QString& arquivoGerado, const QString& nome)
{
    const QString referencia = caminhoGolden(nome);
    pugi::xml_document golden;
    // This counts as success; only the exact message "skip" lets EXPECT_GOLDEN turn it into a
    // skipped test.
    if (!QFile::exists(referencia))
        return ::testing::AssertionSuccess() << "skip";
    // The default parse drops comments, and saving in update mode would then lose them.
    if (!golden.load_file(referencia.toUtf8().constData(),
                          pugi::parse_default | pugi::parse_comments))
        return ::testing::AssertionFailure() << "referência ilegível: " << nome.toStdString();
    pugi::xml_node raiz = golden.child("golden");
    const char* xpath = raiz.attribute("xpath").value();

    pugi::xml_document gerado;
    const pugi::xml_parse_result lido = gerado.load_file(arquivoGerado.toUtf8().constData());
    if (!lido)
        return ::testing::AssertionFailure()
               << arquivoGerado.toStdString() << " não é XML bem formado: " << lido.description();
    const std::string obtido = selecionados(gerado, xpath);

    if (qEnvironmentVariableIntValue("VELTA_ATUALIZA_GOLDEN") == 1) {
        // The next sibling is taken before the removal, since a removed node no longer leads to
        // it.
        for (pugi::xml_node filho = raiz.first_child(); filho;) {
            pugi::xml_node proximo = filho.next_sibling();
            if (filho.type() == pugi::node_element)
                raiz.remove_child(filho);
            filho = proximo;
        }
        for (const pugi::xpath_node& achado : gerado.select_nodes(xpath))
            raiz.append_copy(achado.node());
        golden.save_file(referencia.toUtf8().constData(), "  ");
        return ::testing::AssertionSuccess();
    }

    // A reference without elements gives an empty string, which matches when the XPath selects
    // nothing.
    std::string esperado;
    for (pugi::xml_node filho : raiz.children())
        if (filho.type() == pugi::node_element)
            esperado += canonico(filho);
    if (esperado == obtido)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << nome.toStdString() << " (" << xpath << ")\nesperado:\n"
                                         << esperado << "obtido:\n"
                                         << obtido;
}

} // namespace velta::test
