#include "sagres/documento_sagres.h"

#include "platform/core/save_file.h"
#include "shell/erros.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <QDir>
#include <string_view>

namespace velta {

namespace {

constexpr const char* kRecuo = "  ";

// XML 1.0 has no place for the other control characters: a stray one in a
// register would make the whole file unreadable for the court.
QString semControles(const QString& texto)
{
    QString limpo = texto;
    limpo.removeIf(
        [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return limpo;
}

QByteArray atributo(const QString& texto)
{
    QByteArray saida;
    for (char c : texto.toUtf8()) {
        switch (c) {
        case '&':
            saida += "&amp;";
            break;
        case '<':
            saida += "&lt;";
            break;
        case '>':
            saida += "&gt;";
            break;
        case '"':
            saida += "&quot;";
            break;
        default:
            saida += c;
        }
    }
    return saida;
}

QString prefixoDe(const QString& nome)
{
    const qsizetype dois = nome.indexOf(u':');
    return dois < 0 ? QString() : nome.left(dois);
}

class EscritorQt : public pugi::xml_writer
{
public:
    explicit EscritorQt(QSaveFile& arquivo) : m_arquivo(arquivo) {}
    void write(const void* dados, size_t tamanho) override
    {
        m_arquivo.write(static_cast<const char*>(dados), static_cast<qint64>(tamanho));
    }

private:
    QSaveFile& m_arquivo;
};

} // namespace

DocumentoSagres::DocumentoSagres(const QString& pasta, const QString& arquivo, const QString& raiz,
                                 const DeclaracoesXml& declaracoes, bool herdaPrefixo)
    : m_caminho(QDir(pasta).filePath(arquivo)), m_herdaPrefixo(herdaPrefixo)
{
    m_arquivo.setFileName(m_caminho);
    if (!m_arquivo.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString()));
    QByteArray inicio = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    inicio += raiz.toUtf8();
    for (const auto& [nome, valor] : declaracoes)
        inicio += ' ' + nome.toUtf8() + "=\"" + atributo(valor) + '"';
    inicio += ">\n";
    escreve(inicio);
    m_abertos.push_back(raiz);
}

DocumentoSagres::~DocumentoSagres()
{
    if (!m_salvo)
        m_arquivo.cancelWriting();
}

QString DocumentoSagres::nomeCompleto(const QString& pai, const QString& nome) const
{
    if (nome.contains(u':') || !m_herdaPrefixo)
        return nome;
    const QString prefixo = prefixoDe(pai);
    return prefixo.isEmpty() ? nome : prefixo + u':' + nome;
}

void DocumentoSagres::escreveCabecalho(const CabecalhoSagres& c, const QString& prefixoFilhos)
{
    pugi::xml_node cabecalho = novoElemento(QStringLiteral("PrestacaoContas"));
    const auto nome = [&](const char* local) {
        const QString n = QString::fromLatin1(local);
        return prefixoFilhos.isEmpty() ? n : prefixoFilhos + u':' + n;
    };
    filho(cabecalho, nome("codigoUnidGestora"), c.codigoUnidGestora);
    filho(cabecalho, nome("nomeUnidGestora"), c.nomeUnidGestora);
    filho(cabecalho, nome("cpfContador"), c.cpfContador);
    filho(cabecalho, nome("cpfGestor"), c.cpfGestor);
    filho(cabecalho, nome("anoReferencia"), c.anoReferencia);
    filho(cabecalho, nome("mesReferencia"), c.mesReferencia);
    filho(cabecalho, nome("versaoXml"), c.versaoXml);
    filho(cabecalho, nome("diaInicPresContas"), c.diaInicPresContas);
    filho(cabecalho, nome("diaFinaPresContas"), c.diaFinaPresContas);
    grava();
}

pugi::xml_node DocumentoSagres::novoElemento(const QString& nome)
{
    m_rascunho.reset();
    const QString completo = nomeCompleto(m_abertos.back(), nome);
    return m_rascunho.append_child(completo.toUtf8().constData());
}

pugi::xml_node DocumentoSagres::filho(pugi::xml_node pai, const QString& nome, const QString& valor)
{
    pugi::xml_node novo = filho(pai, nome);
    if (!valor.isEmpty()) {
        const std::string& texto = textoXml(valor);
        novo.text().set(texto.data(), texto.size());
    }
    return novo;
}

pugi::xml_node DocumentoSagres::filho(pugi::xml_node pai, const QString& nome)
{
    return pai.append_child(nomeDoFilho(pai.name(), nome));
}

const char* DocumentoSagres::nomeDoFilho(const char* pai, const QString& nome)
{
    // The full name depends on the parent only through its prefix.
    const char* dois = std::strchr(pai, ':');
    const std::string_view prefixo(pai, dois ? static_cast<std::size_t>(dois - pai) : 0);
    auto grupo = std::find_if(m_nomes.begin(), m_nomes.end(),
                              [&](const NomesDoPrefixo& g) { return g.prefixo == prefixo; });
    if (grupo == m_nomes.end()) {
        m_nomes.push_back({std::string(prefixo), {}});
        grupo = std::prev(m_nomes.end());
    }
    auto achado = grupo->nomes.constFind(nome);
    if (achado == grupo->nomes.cend())
        achado = grupo->nomes.insert(nome, nomeCompleto(QString::fromUtf8(pai), nome).toUtf8());
    return achado->constData();
}

const std::string& DocumentoSagres::textoXml(const QString& valor)
{
    m_texto.clear();
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            // Beyond ASCII the codec does the work.
            const QByteArray utf8 = semControles(valor).toUtf8();
            m_texto.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return m_texto;
        }
        if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
            m_texto.push_back(static_cast<char>(u));
    }
    return m_texto;
}

void DocumentoSagres::grava()
{
    EscritorQt escritor(m_arquivo);
    for (pugi::xml_node no = m_rascunho.first_child(); no; no = no.next_sibling())
        no.print(escritor, kRecuo, pugi::format_indent, pugi::encoding_utf8,
                 static_cast<unsigned>(m_abertos.size()));
    m_rascunho.reset();
}

void DocumentoSagres::abreElemento(const QString& nome)
{
    const QString completo = nomeCompleto(m_abertos.back(), nome);
    escreve(recuo(static_cast<int>(m_abertos.size())) + '<' + completo.toUtf8() + ">\n");
    m_abertos.push_back(completo);
}

void DocumentoSagres::fechaElemento()
{
    const QString completo = m_abertos.back();
    m_abertos.pop_back();
    escreve(recuo(static_cast<int>(m_abertos.size())) + "</" + completo.toUtf8() + ">\n");
}

void DocumentoSagres::salva()
{
    while (!m_abertos.empty())
        fechaElemento();
    // The flag first: commitSaveFile drops the temporary file itself on a
    // failure, there is nothing left for the destructor to cancel.
    m_salvo = true;
    if (const QString erro = commitSaveFile(m_arquivo); !erro.isEmpty())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(m_caminho), erro));
}

void DocumentoSagres::escreve(const QByteArray& texto)
{
    m_arquivo.write(texto);
}

QByteArray DocumentoSagres::recuo(int nivel) const
{
    return QByteArray(nivel * 2, ' ');
}

} // namespace velta
