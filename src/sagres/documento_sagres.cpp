#include "sagres/documento_sagres.h"

#include "shell/erros.h"

#include <algorithm>
#include <QDir>

namespace velta {

namespace {

constexpr const char* kRecuo = "  ";
// The file is written in pieces of about this size.
constexpr std::size_t kLote = 1 << 20;

// Before the next tag of the indented form.
constexpr int kQuebra = 1; // a line break
constexpr int kRecua = 2;  // the indentation of its level

// XML 1.0 has no place for the other control characters: a stray one in a
// register would make the whole file unreadable for the court.
bool controle(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

void escapa(std::string& saida, char c)
{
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
    default:
        saida += c;
    }
}

QByteArray atributo(const QString& texto)
{
    std::string saida;
    for (char c : texto.toUtf8()) {
        if (c == '"')
            saida += "&quot;";
        else
            escapa(saida, c);
    }
    return QByteArray::fromStdString(saida);
}

QString prefixoDoNome(const QString& nome)
{
    const qsizetype dois = nome.indexOf(u':');
    return dois < 0 ? QString() : nome.left(dois);
}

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
    m_prefixosAbertos.push_back(prefixoDe(raiz.toUtf8()));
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
    const QString prefixo = prefixoDoNome(pai);
    return prefixo.isEmpty() ? nome : prefixo + u':' + nome;
}

void DocumentoSagres::escreveCabecalho(const CabecalhoSagres& c, const QString& prefixoFilhos)
{
    const NoSagres cabecalho = novoElemento(QStringLiteral("PrestacaoContas"));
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

NoSagres DocumentoSagres::novoElemento(const QString& nome)
{
    m_nos.clear();
    m_textos.clear();
    return acrescenta(-1, nomeDoFilho(m_prefixosAbertos.back(), nome));
}

NoSagres DocumentoSagres::filho(NoSagres pai, const QString& nome, const QString& valor)
{
    const NoSagres novo = filho(pai, nome);
    if (!valor.isEmpty()) {
        No& no = m_nos[static_cast<std::size_t>(novo.m_indice)];
        no.texto = static_cast<std::uint32_t>(m_textos.size());
        acrescentaTexto(valor);
        no.tamanho = static_cast<std::uint32_t>(m_textos.size() - no.texto);
        no.temTexto = true;
    }
    return novo;
}

NoSagres DocumentoSagres::filho(NoSagres pai, const QString& nome)
{
    const int prefixo = m_nos[static_cast<std::size_t>(pai.m_indice)].nome->prefixo;
    return acrescenta(pai.m_indice, nomeDoFilho(prefixo, nome));
}

NoSagres DocumentoSagres::acrescenta(std::int32_t pai, const Nome& nome)
{
    const auto indice = static_cast<std::int32_t>(m_nos.size());
    m_nos.push_back({&nome});
    if (pai >= 0) {
        No& p = m_nos[static_cast<std::size_t>(pai)];
        if (p.ultimo < 0)
            p.primeiro = indice;
        else
            m_nos[static_cast<std::size_t>(p.ultimo)].proximo = indice;
        p.ultimo = indice;
    }
    return NoSagres(indice);
}

int DocumentoSagres::prefixoDe(const QByteArray& completo)
{
    const qsizetype dois = completo.indexOf(':');
    const QByteArray prefixo = dois < 0 ? QByteArray() : completo.left(dois);
    const auto achado = std::find(m_prefixos.begin(), m_prefixos.end(), prefixo);
    if (achado != m_prefixos.end())
        return static_cast<int>(achado - m_prefixos.begin());
    m_prefixos.push_back(prefixo);
    m_nomes.emplace_back();
    return static_cast<int>(m_prefixos.size() - 1);
}

const DocumentoSagres::Nome& DocumentoSagres::nomeDoFilho(int prefixoDoPai, const QString& nome)
{
    // The full name depends on the parent only through its prefix.
    auto& nomes = m_nomes[static_cast<std::size_t>(prefixoDoPai)];
    auto achado = nomes.find(nome);
    if (achado == nomes.end()) {
        const QString prefixo =
            QString::fromUtf8(m_prefixos[static_cast<std::size_t>(prefixoDoPai)]);
        const QString pai = prefixo.isEmpty() ? QString() : prefixo + QStringLiteral(":x");
        const QByteArray completo = nomeCompleto(pai, nome).toUtf8();
        const int seu = prefixoDe(completo);
        achado = nomes.emplace(nome, Nome{completo, seu}).first;
    }
    return achado->second;
}

void DocumentoSagres::acrescentaTexto(const QString& valor)
{
    const std::size_t inicio = m_textos.size();
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            // Beyond ASCII the codec does the work.
            m_textos.resize(inicio);
            QString limpo = valor;
            limpo.removeIf([](QChar c) { return controle(c.unicode()); });
            for (const char b : limpo.toUtf8())
                escapa(m_textos, b);
            return;
        }
        if (!controle(u))
            escapa(m_textos, static_cast<char>(u));
    }
}

void DocumentoSagres::grava()
{
    if (!m_nos.empty()) {
        int marcas = kRecua;
        imprime(0, static_cast<int>(m_abertos.size()), marcas);
        if (marcas & kQuebra)
            m_saida += '\n';
    }
    m_nos.clear();
    m_textos.clear();
    if (m_saida.size() >= kLote)
        despeja();
}

// The indented form: every element on a line of its own, except that what
// follows a text (a child, the closing tag) stays on the text's line; an
// element with neither text nor children closes itself. `marcas` says
// whether the next tag starts a line and is indented.
void DocumentoSagres::imprime(std::int32_t indice, int nivel, int& marcas)
{
    const No& no = m_nos[static_cast<std::size_t>(indice)];
    const QByteArray& nome = no.nome->completo;
    abreLinha(nivel, marcas);
    m_saida += '<';
    m_saida.append(nome.constData(), static_cast<std::size_t>(nome.size()));
    marcas = kQuebra | kRecua;
    if (!no.temTexto && no.primeiro < 0) {
        m_saida += " />";
        return;
    }
    m_saida += '>';
    if (no.temTexto) {
        m_saida.append(m_textos, no.texto, no.tamanho);
        marcas = 0;
    }
    for (std::int32_t f = no.primeiro; f >= 0; f = m_nos[static_cast<std::size_t>(f)].proximo)
        imprime(f, nivel + 1, marcas);
    abreLinha(nivel, marcas);
    m_saida += "</";
    m_saida.append(nome.constData(), static_cast<std::size_t>(nome.size()));
    m_saida += '>';
    marcas = kQuebra | kRecua;
}

void DocumentoSagres::abreLinha(int nivel, int marcas)
{
    if (marcas & kQuebra)
        m_saida += '\n';
    if (marcas & kRecua)
        recua(nivel);
}

void DocumentoSagres::recua(int nivel)
{
    for (int i = 0; i < nivel; ++i)
        m_saida += kRecuo;
}

void DocumentoSagres::abreElemento(const QString& nome)
{
    const QString completo = nomeCompleto(m_abertos.back(), nome);
    recua(static_cast<int>(m_abertos.size()));
    const QByteArray utf8 = completo.toUtf8();
    escreve('<' + utf8 + ">\n");
    m_abertos.push_back(completo);
    m_prefixosAbertos.push_back(prefixoDe(utf8));
}

void DocumentoSagres::fechaElemento()
{
    const QString completo = m_abertos.back();
    m_abertos.pop_back();
    m_prefixosAbertos.pop_back();
    recua(static_cast<int>(m_abertos.size()));
    escreve("</" + completo.toUtf8() + ">\n");
}

void DocumentoSagres::salva()
{
    while (!m_abertos.empty())
        fechaElemento();
    despeja();
    if (!m_arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString()));
    m_salvo = true;
}

void DocumentoSagres::escreve(const char* texto, std::size_t tamanho)
{
    m_saida.append(texto, tamanho);
}

void DocumentoSagres::despeja()
{
    m_arquivo.write(m_saida.data(), static_cast<qint64>(m_saida.size()));
    m_saida.clear();
}

} // namespace velta
