#pragma once

#include <cstdint>
#include <deque>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <QString>
#include <string>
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

// An element of the one being built in a DocumentoSagres; valid until that
// element is written.
class NoSagres
{
public:
    NoSagres() = default;
    explicit operator bool() const { return m_indice >= 0; }

private:
    friend class DocumentoSagres;
    explicit NoSagres(std::int32_t indice) : m_indice(indice) {}
    std::int32_t m_indice = -1;
};

// One SAGRES file being written. The declaration, the root with its
// namespace declarations and the containers are streamed as they open;
// each element under them is built in memory, written out whole when
// complete and dropped, so a month of a hundred thousand entries never sits
// in memory at once. Every element is indented on a line of its own, two
// blanks per level, as the XML document component the court's files were
// first written with does it: an element without content closes itself
// ("<a />"), a text stays on the element's line.
//
// The file is written under a temporary name in its folder and takes its
// SAGRES name only in salva(); an object destroyed before that (a cancel,
// an error) leaves no file behind and the older file of that name, if any,
// as it was.
class DocumentoSagres
{
public:
    // Throws Erro when the file cannot be created in the folder.
    DocumentoSagres(const QString& pasta, const QString& arquivo, const QString& raiz,
                    const DeclaracoesXml& declaracoes, bool herdaPrefixo);
    ~DocumentoSagres();
    DocumentoSagres(const DocumentoSagres&) = delete;
    DocumentoSagres& operator=(const DocumentoSagres&) = delete;

    // PrestacaoContas with its nine children, named with prefixoFilhos
    // ("aux") or, when that is empty, by the prefix rule.
    void escreveCabecalho(const CabecalhoSagres& cabecalho, const QString& prefixoFilhos);

    // A new element under the innermost open container; its children are
    // added with filho() and it goes to the file with grava(). An element
    // not yet written is dropped.
    NoSagres novoElemento(const QString& nome);
    // A child of an element built in memory, named by the prefix rule. The
    // value becomes its text; an empty value writes an empty element.
    NoSagres filho(NoSagres pai, const QString& nome, const QString& valor);
    NoSagres filho(NoSagres pai, const QString& nome);
    void grava();

    // A container under the innermost open one whose elements are written
    // one at a time (BalanceteContabil with its items).
    void abreElemento(const QString& nome);
    void fechaElemento();

    // Closes what is open and puts the file in place under its name,
    // replacing an older one. Throws Erro when the file cannot be written.
    void salva();

    QString caminho() const { return m_caminho; }
    // The full name an element named `nome` gets under a parent named
    // `pai` (prefix rule of the year).
    QString nomeCompleto(const QString& pai, const QString& nome) const;

private:
    // A full name in UTF-8, and the prefix its own children inherit.
    struct Nome
    {
        QByteArray completo;
        int prefixo;
    };
    struct No
    {
        const Nome* nome;
        std::int32_t primeiro = -1;
        std::int32_t ultimo = -1;
        std::int32_t proximo = -1;
        std::uint32_t texto = 0; // escaped, in m_textos
        std::uint32_t tamanho = 0;
        bool temTexto = false;
    };

    // The names a parent of each prefix gives its children; an entries file
    // asks for the same few dozen names a million times.
    const Nome& nomeDoFilho(int prefixoDoPai, const QString& nome);
    int prefixoDe(const QByteArray& completo);
    NoSagres acrescenta(std::int32_t pai, const Nome& nome);
    // The value as the file holds it: without the control characters XML
    // has no place for, in UTF-8, with the markup characters escaped.
    void acrescentaTexto(const QString& valor);
    void imprime(std::int32_t indice, int nivel, int& marcas);
    void abreLinha(int nivel, int marcas);
    void escreve(const char* texto, std::size_t tamanho);
    void escreve(const QByteArray& texto) { escreve(texto.constData(), texto.size()); }
    void recua(int nivel);
    void despeja();

    QString m_caminho;
    bool m_herdaPrefixo;
    QSaveFile m_arquivo;
    std::vector<QString> m_abertos; // full names, root first
    std::vector<int> m_prefixosAbertos;
    std::vector<No> m_nos; // the element being built, its root first
    std::string m_textos;
    std::vector<QByteArray> m_prefixos;
    // By the parent's prefix; the maps' nodes, which the elements point at,
    // stay where they are as the maps and the list grow.
    std::deque<std::unordered_map<QString, Nome>> m_nomes;
    std::string m_saida; // what goes to the file next
    bool m_salvo = false;
};

} // namespace velta
