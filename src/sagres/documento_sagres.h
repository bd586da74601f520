#pragma once

#include <memory>
#include <pugixml.hpp>
#include <QList>
#include <QPair>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velta {

// The nine values of the header PrestacaoContas, the same in the four files
// of a run.
struct CabecalhoSagres
{
    QString codigoUnidGestora;
    QString nomeUnidGestora;
    QString cpfContador;
    QString cpfGestor;
    QString anoReferencia;
    QString mesReferencia;
    QString versaoXml = QStringLiteral("2");
    QString diaInicPresContas = QStringLiteral("01");
    QString diaFinaPresContas;
};

using DeclaracoesXml = QList<QPair<QString, QString>>;

// The namespace the W3C XML Schema standard gives its own vocabulary.
inline constexpr const char* kNamespaceXs = "http://www.w3.org/2001/XMLSchema";

// How a file of a layout opens: its root element, the namespaces the root
// declares and the prefix of the header's children ("aux", or empty for the
// prefix rule).
struct AberturaDocumento
{
    QString raiz;
    DeclaracoesXml declaracoes;
    QString prefixoCabecalho;
};

// Elements built in memory with pugixml: the children added to them named
// by the prefix rule of the year and their texts as the file holds them. A
// document builds the elements it writes this way; so can a thread of its
// own for a document elsewhere (ElementosImpressos), and what writes a
// file's elements needs to know no more than this.
class MontagemSagres
{
public:
    virtual ~MontagemSagres();
    MontagemSagres(const MontagemSagres&) = delete;
    MontagemSagres& operator=(const MontagemSagres&) = delete;

    // A new element under the innermost open container; its children are
    // added with filho() and it is done with grava().
    virtual pugi::xml_node novoElemento(const QString& nome) = 0;
    // A child of an element built in memory, named by the prefix rule. The
    // value becomes its text; an empty value writes an empty element.
    pugi::xml_node filho(pugi::xml_node pai, const QString& nome, const QString& valor);
    pugi::xml_node filho(pugi::xml_node pai, const QString& nome);
    // The same with the name in UTF-8, as the writers' tables hold it.
    pugi::xml_node filho(pugi::xml_node pai, const char* nome, const QString& valor);
    pugi::xml_node filho(pugi::xml_node pai, const char* nome);
    // The element of the last novoElemento() is complete.
    virtual void grava() = 0;

    // The full name an element named `nome` gets under a parent named
    // `pai` (prefix rule of the year).
    QString nomeCompleto(const QString& pai, const QString& nome) const;

protected:
    explicit MontagemSagres(bool herdaPrefixo) : m_herdaPrefixo(herdaPrefixo) {}

    const char* nomeDoFilho(const char* pai, const QString& nome);
    // The elements begun since the count was last taken back to zero, with
    // all their children.
    std::size_t m_nos = 0;
    const bool m_herdaPrefixo;

private:
    // Looks a name up by its text without making a string of it.
    struct HashDoNome
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view nome) const
        {
            return std::hash<std::string_view>()(nome);
        }
    };
    // The names a parent of each prefix gives its children, in UTF-8; an
    // entries file asks for the same few dozen names a million times.
    using Nomes = std::unordered_map<std::string, std::string, HashDoNome, std::equal_to<>>;
    struct NomesDoPrefixo
    {
        std::string prefixo;
        Nomes nomes;
        // The names given in UTF-8 by where their text is: a table's name
        // comes from the same place every time.
        std::unordered_map<const char*, const Nomes::value_type*> porEndereco;
    };
    NomesDoPrefixo& nomesDoPai(const char* pai);
    const Nomes::value_type& nomeDoFilho(NomesDoPrefixo& grupo, const char* pai,
                                         std::string_view nome);
    const char* nomeDoFilho(const char* pai, const char* nome);
    // The value as the file holds it: without the control characters XML
    // has no place for, in UTF-8, in a buffer reused from one value to the
    // next.
    const std::string& textoXml(const QString& valor);
    // The value as the text of the new element; none for the empty value.
    pugi::xml_node comTexto(pugi::xml_node no, const QString& valor);

    std::vector<NomesDoPrefixo> m_nomes;
    std::string m_nome; // of the last name given as a QString, in UTF-8
    std::string m_texto;
};

// Elements of a document built and printed away from it, on a thread of
// their own, exactly as the document prints those it builds under the
// container named `container` at depth `nivel`. The document takes their
// text with gravaImpressos().
class ElementosImpressos final : public MontagemSagres
{
public:
    ElementosImpressos(bool herdaPrefixo, std::string container, unsigned nivel);
    ~ElementosImpressos() override;

    pugi::xml_node novoElemento(const QString& nome) override;
    // The element printed behind the ones before.
    void grava() override;

    const std::string& container() const { return m_container; }
    unsigned nivel() const { return m_nivel; }
    // The elements printed since the last call, with the count of their
    // nodes; what was begun and not finished is dropped.
    std::string tomaTexto(std::size_t& nos);

private:
    const std::string m_container;
    const unsigned m_nivel;
    pugi::xml_document m_elementos;
    pugi::xml_node m_elemento; // of the last novoElemento(), until grava()
    std::string m_impresso;
};

// One SAGRES file being written. The declaration, the root with its
// namespace declarations and the containers are streamed as they open;
// each element under them is built in memory with pugixml (or comes
// printed, from ElementosImpressos) and, once complete, goes with a few
// hundred others to a thread of the document that prints them and writes
// them out while the next ones are built, so a month
// of a hundred thousand entries never sits in memory at once. Every element
// is indented on a line of its own, two blanks per level, and the file holds
// the texts and elements in the order they were given.
//
// The file is written under a temporary name in its folder and takes its
// SAGRES name only in salva(); an object destroyed before that (a cancel,
// an error) leaves no file behind and the older file of that name, if any,
// as it was. A write that failed on the thread (a full disk) is raised at
// the next grava() or in salva().
class DocumentoSagres final : public MontagemSagres
{
public:
    // Throws Erro when the file cannot be created in the folder.
    DocumentoSagres(const QString& pasta, const QString& arquivo, const QString& raiz,
                    const DeclaracoesXml& declaracoes, bool herdaPrefixo);
    ~DocumentoSagres() override;

    // PrestacaoContas with its nine children, named with prefixoFilhos
    // ("aux") or, when that is empty, by the prefix rule.
    void escreveCabecalho(const CabecalhoSagres& cabecalho, const QString& prefixoFilhos);

    pugi::xml_node novoElemento(const QString& nome) override;
    // The element of the last novoElemento() goes to the file. Throws Erro
    // when an earlier write failed.
    void grava() override;
    // Elements printed by ElementosImpressos for the innermost open
    // container, which must be the one they were printed for, go to the
    // file as they are; `nos` counts their nodes. Throws Erro as grava().
    void gravaImpressos(const std::string& texto, std::size_t nos);
    // The innermost open container and how deep its elements stand.
    const std::string& container() const { return m_abertos.back(); }
    unsigned nivel() const { return static_cast<unsigned>(m_abertos.size()); }

    // A container under the innermost open one whose elements are written
    // one at a time (BalanceteContabil with its items).
    void abreElemento(const QString& nome);
    void fechaElemento();

    // Closes what is open and puts the file in place under its name,
    // replacing an older one. Throws Erro when the file cannot be written.
    void salva();

    QString caminho() const { return m_caminho; }

private:
    struct Lote;
    class Gravacao;
    void escreve(const QByteArray& texto);
    // The batch being filled goes to the thread when full or when forced.
    void entrega(bool sempre);
    [[noreturn]] void falhou(const QString& motivo) const;

    QString m_caminho;
    std::unique_ptr<Gravacao> m_gravacao;
    Lote* m_lote = nullptr;             // being filled, lent by m_gravacao
    pugi::xml_node m_elemento;          // of the last novoElemento(), until grava()
    std::vector<std::string> m_abertos; // full names in UTF-8, root first
};

} // namespace velta
