#include "sagres/documento_sagres.h"

#include "platform/core/save_file.h"
#include "platform/core/termination_signals.h"
#include "shell/erros.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <QDir>
#include <QSaveFile>
#include <string_view>
#include <thread>

namespace velta {

namespace {

constexpr const char* kRecuo = "  ";
// A batch goes to the thread once this many nodes were added to it: a few
// hundred entries, some hundred kilobytes printed.
constexpr std::size_t kNosPorLote = 16384;
// The batches of a document: one being filled, the others waiting or being
// written. A slow disk makes the generation wait for a free one.
constexpr std::size_t kLotes = 4;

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

class EscritorTexto : public pugi::xml_writer
{
public:
    explicit EscritorTexto(std::string& saida) : m_saida(saida) {}
    void write(const void* dados, size_t tamanho) override
    {
        m_saida.append(static_cast<const char*>(dados), tamanho);
    }

private:
    std::string& m_saida;
};

// An element as the file prints it, indented to its depth.
void imprimeElemento(pugi::xml_node no, unsigned nivel, std::string& saida)
{
    EscritorTexto escritor(saida);
    no.print(escritor, kRecuo, pugi::format_indent, pugi::encoding_utf8, nivel);
}

} // namespace

// Finished elements and the texts between them, in the order given.
struct DocumentoSagres::Lote
{
    // Where an element stands: after the text up to fimDoTexto, indented
    // to nivel.
    struct Posicao
    {
        std::size_t fimDoTexto;
        unsigned nivel;
    };

    // The elements, children of the document in order; a last one without
    // a position was never finished and is not written.
    pugi::xml_document elementos;
    std::string texto;
    std::vector<Posicao> posicoes;

    void imprime(std::string& saida) const
    {
        std::size_t inicio = 0;
        pugi::xml_node no = elementos.first_child();
        for (const Posicao& p : posicoes) {
            saida.append(texto, inicio, p.fimDoTexto - inicio);
            inicio = p.fimDoTexto;
            imprimeElemento(no, p.nivel, saida);
            no = no.next_sibling();
        }
        saida.append(texto, inicio);
    }

    void limpa()
    {
        elementos.reset();
        texto.clear();
        posicoes.clear();
    }
};

// The file and the thread that prints and writes the batches handed to it,
// one at a time, in order. The file is touched by the thread only between
// its start and its end (join), and by the document's thread before and
// after.
class DocumentoSagres::Gravacao
{
public:
    explicit Gravacao(const QString& caminho) : m_arquivo(caminho)
    {
        // Unbuffered: the thread writes whole batches, and commit() has no
        // buffered rest left to flush.
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), m_arquivo.errorString()));
        m_livres.reserve(kLotes); // giving a batch back never allocates
        m_thread = std::thread([this] {
            // TERM, INT and HUP stay with the program's handler.
            TerminationSignals::blockOnThisThread();
            executa();
        });
        pthread_setname_np(m_thread.native_handle(), "gravacao-xml");
    }

    // Given up: what waits is not written, the file is dropped.
    ~Gravacao()
    {
        termina(true);
        if (m_arquivo.isOpen())
            m_arquivo.cancelWriting();
    }

    Gravacao(const Gravacao&) = delete;
    Gravacao& operator=(const Gravacao&) = delete;

    // A batch to fill, waiting while the others are full.
    Lote* livre()
    {
        std::unique_lock trava(m_mutex);
        if (m_livres.empty() && m_lotes.size() < kLotes)
            return m_lotes.emplace_back(std::make_unique<Lote>()).get();
        m_haLivre.wait(trava, [&] { return !m_livres.empty(); });
        Lote* lote = m_livres.back();
        m_livres.pop_back();
        return lote;
    }

    void entrega(Lote* lote)
    {
        {
            const std::lock_guard trava(m_mutex);
            m_cheios.push_back(lote);
        }
        m_haCheio.notify_one();
    }

    bool falhou() const { return m_falhou.load(std::memory_order_acquire); }

    QString motivo()
    {
        const std::lock_guard trava(m_mutex);
        return m_motivo;
    }

    // Everything handed over written and the file in place: the empty text,
    // else the reason it is not.
    QString conclui()
    {
        termina(false);
        if (m_falhou.load(std::memory_order_relaxed)) {
            cancelSaveFile(m_arquivo);
            return m_motivo;
        }
        return commitSaveFile(m_arquivo);
    }

private:
    // Ends the thread, at once or after writing what is queued.
    void termina(bool jah)
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard trava(m_mutex);
            (jah ? m_parar : m_fim) = true;
        }
        m_haCheio.notify_one();
        m_thread.join();
    }

    void executa()
    {
        std::unique_lock trava(m_mutex);
        for (;;) {
            m_haCheio.wait(trava, [&] { return m_parar || m_fim || !m_cheios.empty(); });
            if (m_parar || m_cheios.empty())
                return;
            Lote* lote = m_cheios.front();
            m_cheios.pop_front();
            // After a failure the batches only come back: the document
            // raises it, nothing more is written.
            const bool escreve = !m_falhou.load(std::memory_order_relaxed);
            trava.unlock();
            QString motivo;
            if (escreve)
                motivo = grava(*lote);
            lote->limpa();
            trava.lock();
            if (!motivo.isEmpty()) {
                m_motivo = motivo;
                m_falhou.store(true, std::memory_order_release);
            }
            m_livres.push_back(lote);
            m_haLivre.notify_one();
        }
    }

    // The empty text when the whole batch was written.
    QString grava(const Lote& lote)
    {
        try {
            m_impressao.clear();
            lote.imprime(m_impressao);
        } catch (const std::exception& e) {
            return QString::fromLocal8Bit(e.what());
        }
        const char* dados = m_impressao.data();
        qint64 resta = static_cast<qint64>(m_impressao.size());
        // A short write is followed by one more, which tells why.
        while (resta > 0) {
            const qint64 escritos = m_arquivo.write(dados, resta);
            if (escritos <= 0 || m_arquivo.error() != QFileDevice::NoError) {
                const QString texto = m_arquivo.errorString();
                return m_arquivo.error() != QFileDevice::NoError && !texto.isEmpty()
                           ? texto
                           : QStringLiteral("erro de gravação");
            }
            dados += escritos;
            resta -= escritos;
        }
        // The disk takes the batch from now on, so that the flush to disk
        // when the file is put in place finds little left to write.
        const auto tamanho = static_cast<off_t>(m_impressao.size());
        ::sync_file_range(m_arquivo.handle(), m_gravados, tamanho, SYNC_FILE_RANGE_WRITE);
        m_gravados += tamanho;
        return QString();
    }

    QSaveFile m_arquivo;
    std::mutex m_mutex;
    std::condition_variable m_haCheio;
    std::condition_variable m_haLivre;
    std::vector<std::unique_ptr<Lote>> m_lotes;
    std::vector<Lote*> m_livres;
    std::deque<Lote*> m_cheios;
    bool m_fim = false;
    bool m_parar = false;
    std::atomic<bool> m_falhou{false};
    QString m_motivo;
    // The thread's.
    std::string m_impressao;
    off_t m_gravados = 0;
    std::thread m_thread;
};

DocumentoSagres::DocumentoSagres(const QString& pasta, const QString& arquivo, const QString& raiz,
                                 const DeclaracoesXml& declaracoes, bool herdaPrefixo)
    : MontagemSagres(herdaPrefixo), m_caminho(QDir(pasta).filePath(arquivo)),
      m_gravacao(std::make_unique<Gravacao>(m_caminho)), m_lote(m_gravacao->livre())
{
    QByteArray inicio = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    inicio += raiz.toUtf8();
    for (const auto& [nome, valor] : declaracoes)
        inicio += ' ' + nome.toUtf8() + "=\"" + atributo(valor) + '"';
    inicio += ">\n";
    escreve(inicio);
    m_abertos.push_back(raiz.toStdString());
}

// The thread stops before the file is dropped.
DocumentoSagres::~DocumentoSagres() = default;

MontagemSagres::~MontagemSagres() = default;

QString MontagemSagres::nomeCompleto(const QString& pai, const QString& nome) const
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
    // An element begun and never finished is dropped.
    if (m_elemento)
        m_lote->elementos.remove_child(m_elemento);
    m_elemento = m_lote->elementos.append_child(nomeDoFilho(m_abertos.back().c_str(), nome));
    ++m_nos;
    return m_elemento;
}

pugi::xml_node MontagemSagres::filho(pugi::xml_node pai, const QString& nome, const QString& valor)
{
    return comTexto(filho(pai, nome), valor);
}

pugi::xml_node MontagemSagres::filho(pugi::xml_node pai, const QString& nome)
{
    ++m_nos;
    return pai.append_child(nomeDoFilho(pai.name(), nome));
}

pugi::xml_node MontagemSagres::filho(pugi::xml_node pai, const char* nome, const QString& valor)
{
    return comTexto(filho(pai, nome), valor);
}

pugi::xml_node MontagemSagres::comTexto(pugi::xml_node no, const QString& valor)
{
    if (!valor.isEmpty()) {
        const std::string& texto = textoXml(valor);
        no.text().set(texto.data(), texto.size());
    }
    return no;
}

pugi::xml_node MontagemSagres::filho(pugi::xml_node pai, const char* nome)
{
    ++m_nos;
    return pai.append_child(nomeDoFilho(pai.name(), nome));
}

const char* MontagemSagres::nomeDoFilho(const char* pai, const QString& nome)
{
    // Names are ASCII: they reach UTF-8 without the codec.
    m_nome.clear();
    for (const QChar c : nome) {
        if (c.unicode() >= 0x80) {
            m_nome = nome.toStdString();
            break;
        }
        m_nome.push_back(static_cast<char>(c.unicode()));
    }
    return nomeDoFilho(nomesDoPai(pai), pai, m_nome).second.c_str();
}

const char* MontagemSagres::nomeDoFilho(const char* pai, const char* nome)
{
    NomesDoPrefixo& grupo = nomesDoPai(pai);
    // Found by where the text is, and checked: the text there may not be the
    // one seen before.
    const Nomes::value_type*& visto = grupo.porEndereco[nome];
    if (!visto || std::strcmp(visto->first.c_str(), nome) != 0)
        visto = &nomeDoFilho(grupo, pai, nome);
    return visto->second.c_str();
}

// The full name depends on the parent only through its prefix.
MontagemSagres::NomesDoPrefixo& MontagemSagres::nomesDoPai(const char* pai)
{
    const char* dois = std::strchr(pai, ':');
    const std::string_view prefixo(pai, dois ? static_cast<std::size_t>(dois - pai) : 0);
    auto grupo = std::find_if(m_nomes.begin(), m_nomes.end(),
                              [&](const NomesDoPrefixo& g) { return g.prefixo == prefixo; });
    if (grupo == m_nomes.end()) {
        m_nomes.push_back({std::string(prefixo), {}, {}});
        grupo = std::prev(m_nomes.end());
    }
    return *grupo;
}

// The local name with its full one; the pair stays where it is while the
// document lives.
const MontagemSagres::Nomes::value_type&
MontagemSagres::nomeDoFilho(NomesDoPrefixo& grupo, const char* pai, std::string_view nome)
{
    auto achado = grupo.nomes.find(nome);
    if (achado == grupo.nomes.end())
        achado = grupo.nomes
                     .emplace(std::string(nome),
                              nomeCompleto(QString::fromUtf8(pai),
                                           QString::fromUtf8(nome.data(),
                                                             static_cast<qsizetype>(nome.size())))
                                  .toStdString())
                     .first;
    return *achado;
}

const std::string& MontagemSagres::textoXml(const QString& valor)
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
    if (m_gravacao->falhou())
        falhou(m_gravacao->motivo());
    if (!m_elemento)
        return;
    m_lote->posicoes.push_back({m_lote->texto.size(), static_cast<unsigned>(m_abertos.size())});
    m_elemento = pugi::xml_node();
    entrega(false);
}

// Elements printed elsewhere stand in the batch as texts between the
// elements built here.
void DocumentoSagres::gravaImpressos(const std::string& texto, std::size_t nos)
{
    if (m_gravacao->falhou())
        falhou(m_gravacao->motivo());
    if (m_elemento) {
        m_lote->elementos.remove_child(m_elemento);
        m_elemento = pugi::xml_node();
    }
    m_lote->texto += texto;
    m_nos += nos;
    entrega(false);
}

void DocumentoSagres::entrega(bool sempre)
{
    if (!sempre && m_nos < kNosPorLote)
        return;
    m_nos = 0;
    m_gravacao->entrega(std::exchange(m_lote, nullptr));
    if (!sempre)
        m_lote = m_gravacao->livre();
}

ElementosImpressos::ElementosImpressos(bool herdaPrefixo, std::string container, unsigned nivel)
    : MontagemSagres(herdaPrefixo), m_container(std::move(container)), m_nivel(nivel)
{
}

ElementosImpressos::~ElementosImpressos() = default;

pugi::xml_node ElementosImpressos::novoElemento(const QString& nome)
{
    if (m_elemento)
        m_elementos.remove_child(m_elemento);
    m_elemento = m_elementos.append_child(nomeDoFilho(m_container.c_str(), nome));
    ++m_nos;
    return m_elemento;
}

void ElementosImpressos::grava()
{
    if (!m_elemento)
        return;
    imprimeElemento(m_elemento, m_nivel, m_impresso);
    m_elementos.remove_child(m_elemento);
    m_elemento = pugi::xml_node();
}

std::string ElementosImpressos::tomaTexto(std::size_t& nos)
{
    if (m_elemento) {
        m_elementos.remove_child(m_elemento);
        m_elemento = pugi::xml_node();
    }
    nos = std::exchange(m_nos, 0);
    return std::exchange(m_impresso, std::string());
}

namespace {

// The blanks of a line at that depth.
QByteArray recuo(std::size_t nivel)
{
    return QByteArray(static_cast<qsizetype>(nivel) * 2, ' ');
}

} // namespace

void DocumentoSagres::abreElemento(const QString& nome)
{
    std::string completo = nomeDoFilho(m_abertos.back().c_str(), nome);
    escreve(recuo(m_abertos.size()) + '<' + QByteArray::fromStdString(completo) + ">\n");
    m_abertos.push_back(std::move(completo));
}

void DocumentoSagres::fechaElemento()
{
    const std::string completo = std::move(m_abertos.back());
    m_abertos.pop_back();
    escreve(recuo(m_abertos.size()) + "</" + QByteArray::fromStdString(completo) + ">\n");
}

void DocumentoSagres::salva()
{
    while (!m_abertos.empty())
        fechaElemento();
    m_elemento = pugi::xml_node();
    if (m_lote)
        entrega(true);
    if (const QString erro = m_gravacao->conclui(); !erro.isEmpty())
        falhou(erro);
}

void DocumentoSagres::falhou(const QString& motivo) const
{
    throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                   .arg(QDir::toNativeSeparators(m_caminho), motivo));
}

void DocumentoSagres::escreve(const QByteArray& texto)
{
    m_lote->texto.append(texto.constData(), static_cast<std::size_t>(texto.size()));
}

} // namespace velta
