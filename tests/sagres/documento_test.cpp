/*
 * Runs the SAGRES XML writer against real files in temporary folders and checks what is left on
 * disk, byte for byte in most cases. A document goes through the same path in these tests: it is
 * built on a folder, file name and root, takes a header, containers and elements, hands over a
 * finished element with grava() and puts the file in place with salva(). The failure tests stop
 * that path by destruction, by a file size limit or by a missing folder, and look at the earlier
 * file and the folder afterwards. The rest checks the row reader and the value, date, code and
 * document number formats, partly against fixed texts and partly against the general routines.
 */
#include "platform/core/currency.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/itens_conta_corrente.h"
#include "shell/formatacao.h"
#include "support/file_size_limit.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pthread.h>
#include <pugixml.hpp>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velta {
namespace {

// A file that can't be opened and an empty one both come back as an empty array, so a missing
// output makes the comparison fail instead of stopping the test.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The unit name holds an ampersand and angle brackets so that the header has something to escape.
// Month and day are texts, which is why 03 keeps its zero.
CabecalhoSagres cabecalhoDeMarco()
{
    CabecalhoSagres c;
    c.codigoUnidGestora = QStringLiteral("12345");
    c.nomeUnidGestora = QStringLiteral("PREFEITURA & CIA <TESTE>");
    c.cpfContador = QStringLiteral("12345678909");
    c.cpfGestor = QStringLiteral("00000000000000");
    c.anoReferencia = QStringLiteral("2023");
    c.mesReferencia = QStringLiteral("03");
    c.diaFinaPresContas = QStringLiteral("31");
    return c;
}

// The order counts: the expected text of the first test has the xmlns attributes in just this
// sequence.
const DeclaracoesXml kDeclaracoesBlc{
    {QStringLiteral("xmlns:xs"), QString::fromLatin1(kNamespaceXs)},
    {QStringLiteral("xmlns:blc"), QStringLiteral("balancetesContabeis")},
    {QStringLiteral("xmlns:gen"), QStringLiteral("genericos")},
    {QStringLiteral("xmlns:aux"), QStringLiteral("cadastrosAuxiliares")},
    {QStringLiteral("xmlns:cc"), QStringLiteral("contasCorrentes")}};

// The whole text of a small file shows the frame: the declaration, the root
// with its declarations in order, the header with "aux:" children under the
// file's own prefix, a streamed container, the prefix a child takes from
// its parent, a child named with its own prefix (either given as a QString
// or in UTF-8, as the writers' tables hold it), an empty element and the
// two-blank indentation.
TEST(DocumentoSagres, EscreveOQuadroDoArquivo)
{
    QTemporaryDir pasta;
    {
        // The inner block destroys the document before the file is read, so the check covers what
        // is left after the destructor as well as after salva().
        DocumentoSagres doc(pasta.path(), QStringLiteral("BalancetesContabeis.xml"),
                            QStringLiteral("blc:BalancetesContabeis"), kDeclaracoesBlc, true);
        // The second argument is the prefix of the header's children only; PrestacaoContas itself
        // takes blc from the root. The expected text also has versaoXml 2 and diaInicPresContas
        // 01, which cabecalhoDeMarco() doesn't set.
        doc.escreveCabecalho(cabecalhoDeMarco(), QStringLiteral("aux"));
        doc.abreElemento(QStringLiteral("BalanceteContabil"));
        pugi::xml_node item = doc.novoElemento(QStringLiteral("BalanceteContabilItem"));
        pugi::xml_node saldo = doc.filho(item, QStringLiteral("saldoAnterior"));
        // The sign is dropped and the amount filled up with zeros to 16 characters: -1500 comes
        // out as 0000000001500.00.
        doc.filho(saldo, QStringLiteral("gen:valor"), ValorSagres(Currency::fromInt(-1500)));
        doc.filho(saldo, "tipo", QStringLiteral("2"));
        // The child ano, given without a prefix, becomes gen:ano: it follows its direct parent and
        // not the blc of the item or the root.
        pugi::xml_node generico = doc.filho(item, "gen:numero");
        doc.filho(generico, QStringLiteral("ano"), QStringLiteral("2023"));
        // A null text must still leave the element in the file, in the short form without a
        // closing tag.
        doc.filho(item, QStringLiteral("vazio"), QString());
        doc.grava();
        // BalanceteContabil is still open here, with no fechaElemento() call; salva() closes it
        // and the root.
        doc.salva();
    }
    EXPECT_EQ(
        conteudo(pasta.filePath(QStringLiteral("BalancetesContabeis.xml"))).toStdString(),
        std::string(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<blc:BalancetesContabeis xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:blc=\"balancetesContabeis\" xmlns:gen=\"genericos\" "
            "xmlns:aux=\"cadastrosAuxiliares\" xmlns:cc=\"contasCorrentes\">\n"
            "  <blc:PrestacaoContas>\n"
            "    <aux:codigoUnidGestora>12345</aux:codigoUnidGestora>\n"
            "    <aux:nomeUnidGestora>PREFEITURA &amp; CIA &lt;TESTE&gt;</aux:nomeUnidGestora>\n"
            "    <aux:cpfContador>12345678909</aux:cpfContador>\n"
            "    <aux:cpfGestor>00000000000000</aux:cpfGestor>\n"
            "    <aux:anoReferencia>2023</aux:anoReferencia>\n"
            "    <aux:mesReferencia>03</aux:mesReferencia>\n"
            "    <aux:versaoXml>2</aux:versaoXml>\n"
            "    <aux:diaInicPresContas>01</aux:diaInicPresContas>\n"
            "    <aux:diaFinaPresContas>31</aux:diaFinaPresContas>\n"
            "  </blc:PrestacaoContas>\n"
            "  <blc:BalanceteContabil>\n"
            "    <blc:BalanceteContabilItem>\n"
            "      <blc:saldoAnterior>\n"
            "        <gen:valor>0000000001500.00</gen:valor>\n"
            "        <blc:tipo>2</blc:tipo>\n"
            "      </blc:saldoAnterior>\n"
            "      <gen:numero>\n"
            "        <gen:ano>2023</gen:ano>\n"
            "      </gen:numero>\n"
            "      <blc:vazio />\n"
            "    </blc:BalanceteContabilItem>\n"
            "  </blc:BalanceteContabil>\n"
            "</blc:BalancetesContabeis>\n"));
}

// The earlier layouts write names as given: no inherited prefix.
TEST(DocumentoSagres, SemHerancaDePrefixoOsNomesFicamComoDados)
{
    QTemporaryDir pasta;
    // The last argument turns inheritance off. With true, a name without a prefix under an aux
    // parent would get aux in front, as B does under aux:A in the tests below.
    DocumentoSagres doc(pasta.path(), QStringLiteral("x.xml"), QStringLiteral("aux:Raiz"), {},
                        false);
    EXPECT_EQ(doc.nomeCompleto(QStringLiteral("aux:Raiz"), QStringLiteral("Orcamento")),
              QStringLiteral("Orcamento"));
    EXPECT_EQ(doc.nomeCompleto(QStringLiteral("aux:Raiz"), QStringLiteral("gen:numero")),
              QStringLiteral("gen:numero"));
}

// A document given up before salva() (a cancel, an error) leaves neither a
// half-written file nor a temporary one, and the older file stays whole.
TEST(DocumentoSagres, AbandonadoNaoDeixaArquivoPelaMetade)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("CadastrosAuxiliares.xml"));
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("<anterior/>");
    // Closing puts the buffered text on disk before the document is created; otherwise the older
    // file could still be empty when it is compared.
    antigo.close();
    {
        DocumentoSagres doc(pasta.path(), QStringLiteral("CadastrosAuxiliares.xml"),
                            QStringLiteral("aux:CadastrosAuxiliares"), {}, true);
        // The block ends without salva(), so the destructor alone has to give up what was written.
        doc.escreveCabecalho(cabecalhoDeMarco(), QString());
    }
    EXPECT_EQ(conteudo(caminho), QByteArray("<anterior/>"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("CadastrosAuxiliares.xml")});
}

// A full disk, be it in the middle of the file or in the last part that is
// still buffered when it is saved, fails the file and keeps the older one.
TEST(DocumentoSagres, SemEspacoFalhaEMantemOArquivoAnterior)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("LancamentosContabeis.xml"));
    test::expectFailedWriteKeepsEarlierFile(
        caminho,
        [&] {
            // The QFile is closed as the lambda ends, so the older text is on disk before the
            // second lambda starts writing.
            QFile antigo(caminho);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("<anterior/>");
        },
        [&] {
            DocumentoSagres doc(pasta.path(), QStringLiteral("LancamentosContabeis.xml"),
                                QStringLiteral("lcl:LancamentosContabeis"), {}, true);
            doc.escreveCabecalho(cabecalhoDeMarco(), QStringLiteral("aux"));
            // An entry takes some 73 bytes, so the whole document is about 145 KB, enough to have
            // parts written on the way as well as a last part at salva().
            for (int i = 0; i < 2000; ++i) {
                pugi::xml_node lancamento = doc.novoElemento(QStringLiteral("Lancamento"));
                doc.filho(lancamento, QStringLiteral("numero"), QString::number(i));
                doc.grava();
            }
            doc.salva();
        });
}

// A document of many elements of every size, at several depths, with
// containers opened and closed between them and elements begun and never
// finished, against the same tree built whole in one document and printed
// by pugixml at once: the file holds the same bytes, in the same order.
TEST(DocumentoSagres, MuitosElementosEntreContaineresSaemNaOrdemDada)
{
    QTemporaryDir pasta;
    pugi::xml_document inteiro;
    // The path of open containers in the reference tree, from the root to the innermost one. It
    // must change in step with abreElemento() and fechaElemento(), since back() is the parent of
    // the next reference item.
    std::vector<pugi::xml_node> abertos{inteiro.append_child("aux:Raiz")};
    abertos[0].append_attribute("xmlns:aux") = "cadastrosAuxiliares";
    // A fixed seed gives the same document in every run, so a difference reported at some byte can
    // be found again.
    std::uint32_t semente = 2023;
    // Gives a number from 0 to n - 1. The unsigned product wraps around by definition, and the
    // upper 16 bits are used because the low bits of such a generator repeat after very few steps.
    const auto sorteio = [&](std::uint32_t n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 16) % n;
    };
    {
        DocumentoSagres doc(pasta.path(), QStringLiteral("a.xml"), QStringLiteral("aux:Raiz"),
                            {{QStringLiteral("xmlns:aux"), QStringLiteral("cadastrosAuxiliares")}},
                            true);
        // Builds the same item twice, once through the document and once in the reference tree.
        // Names on the reference side are spelled with their prefix, since pugixml inherits none;
        // on the document side the prefix has to come from the parent.
        const auto elemento = [&](int i) {
            pugi::xml_node no = doc.novoElemento(QStringLiteral("Item"));
            pugi::xml_node ref = abertos.back().append_child("aux:Item");
            const std::uint32_t filhos = sorteio(12);
            for (std::uint32_t f = 0; f < filhos; ++f) {
                // With f from 0 to 10 at most, fields 4 and 9 are empty, 2, 5 and 8 hold accented
                // text with markup characters, and the others hold numbers: field 3 of item 10 is
                // 313.
                const QString valor = f % 5 == 4   ? QString()
                                      : f % 3 == 2 ? QStringLiteral("AÇÃO & <%1>").arg(i)
                                                   : QString::number(i * 31 + f);
                // Fields 3 and 7 go one level deeper, so items differ in depth as well as in size.
                if (f % 4 == 3) {
                    pugi::xml_node generico = doc.filho(no, QStringLiteral("gen:numero"));
                    doc.filho(generico, QStringLiteral("ano"), valor);
                    pugi::xml_node ano = ref.append_child("gen:numero").append_child("gen:ano");
                    // Setting even an empty text would add a text child in pugixml, and the
                    // element would no longer be printed in its short form.
                    if (!valor.isEmpty())
                        ano.text().set(valor.toUtf8().constData());
                } else {
                    doc.filho(no, QStringLiteral("campo%1").arg(f), valor);
                    pugi::xml_node campo =
                        ref.append_child(QStringLiteral("aux:campo%1").arg(f).toUtf8().constData());
                    if (!valor.isEmpty())
                        campo.text().set(valor.toUtf8().constData());
                }
            }
            // Hands over the item; without it the next novoElemento() would drop it, as happens to
            // Abandonado below.
            doc.grava();
        };
        for (int i = 0; i < 20000; ++i) {
            // One draw in 40 opens a container, one tries to close the innermost and one begins an
            // element that is given up. An item follows in each round, whatever was drawn.
            const std::uint32_t lance = sorteio(40);
            // The root counts as one, so at most three containers are nested. A draw of 0 at that
            // depth only adds the item.
            if (lance == 0 && abertos.size() < 4) {
                const QString nome = QStringLiteral("Grupo%1").arg(abertos.size());
                doc.abreElemento(nome);
                abertos.push_back(
                    abertos.back().append_child(("aux:" + nome).toUtf8().constData()));
            } else if (lance == 1 && abertos.size() > 1 && abertos.back().first_child()) {
                // The size check in the condition keeps the root open. It is closed by salva(),
                // along with containers still open after the last round.
                doc.fechaElemento();
                abertos.pop_back();
            } else if (lance == 2) {
                // No grava() follows, and the novoElemento() inside elemento(i) starts the next
                // one. The reference tree gets nothing here, so a trace of Abandonado in the file
                // would show as a difference.
                doc.filho(doc.novoElemento(QStringLiteral("Abandonado")), QStringLiteral("x"),
                          QStringLiteral("1"));
            }
            elemento(i);
        }
        doc.salva();
    }
    std::ostringstream esperado;
    // Printing the tree gives its elements only, so the declaration line is put in front by hand.
    esperado << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    pugi::xml_writer_stream saida(esperado);
    inteiro.print(saida, "  ", pugi::format_indent | pugi::format_no_declaration);
    const std::string lido = conteudo(pasta.filePath(QStringLiteral("a.xml"))).toStdString();
    // Guards the test itself: a short output would say little about a file written in many parts.
    ASSERT_GT(lido.size(), 2'000'000u);
    const auto diferenca =
        std::mismatch(lido.begin(), lido.end(), esperado.str().begin(), esperado.str().end());
    EXPECT_TRUE(lido == esperado.str())
        << "first difference at byte " << (diferenca.first - lido.begin()) << " of " << lido.size()
        << ": " << lido.substr(static_cast<std::size_t>(diferenca.first - lido.begin()), 80);
}

// Entries of a long document, a few hundred bytes each.
void escreveLancamentos(DocumentoSagres& doc, int de, int ate)
{
    // Takes the numbers from de up to, but not including, ate. Each entry is handed over on its
    // own, so a write error met on the way can come out of this loop.
    for (int i = de; i < ate; ++i) {
        pugi::xml_node lancamento = doc.novoElemento(QStringLiteral("Lancamento"));
        doc.filho(lancamento, QStringLiteral("numero"), QString::number(i));
        for (int item = 0; item < 3; ++item) {
            pugi::xml_node no = doc.filho(lancamento, QStringLiteral("Item"));
            doc.filho(no, QStringLiteral("valor"), ValorSagres(Currency::fromInt(i + item)));
            doc.filho(no, QStringLiteral("historico"), QStringLiteral("PAGAMENTO %1").arg(i));
        }
        doc.grava();
    }
}

// A folder with an earlier file of 12,000 bytes already in it, and the means to open a new
// document over the same name. The order of the members matters: caminho is made from pasta, and
// the constructor body writes bytes to caminho. A document from abre() has to be gone before this
// object, whose folder is removed with it.
struct ArquivoAnterior
{
    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("LancamentosContabeis.xml"));
    QByteArray bytes = QByteArray("<anterior/>\n").repeated(1000);

    ArquivoAnterior()
    {
        QFile f(caminho);
        // If the open fails nothing is reported here; the later comparison of the file with bytes
        // fails instead.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // Hidden files are listed too, so that a temporary file whose name begins with a dot would be
    // noticed.
    QStringList arquivos() const
    {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    }
    // The document comes back with its header written and unsaved. Letting the pointer go without
    // salva() gives it up and leaves the earlier file in place.
    std::unique_ptr<DocumentoSagres> abre() const
    {
        auto doc = std::make_unique<DocumentoSagres>(
            pasta.path(), QStringLiteral("LancamentosContabeis.xml"),
            QStringLiteral("lcl:LancamentosContabeis"), DeclaracoesXml{}, true);
        doc->escreveCabecalho(cabecalhoDeMarco(), QStringLiteral("aux"));
        return doc;
    }
};

// Room for half of a long document: the write that fails on the way is
// raised by one of the next grava() calls, long before the end, with the
// file's name; the older file stays byte for byte, no temporary file is
// left.
TEST(DocumentoSagres, SemEspacoNoMeioFalhaNoProximoGrava)
{
    ArquivoAnterior anterior;
    // An entry takes some 460 bytes, so the document comes to about 18 MB and the limit of
    // 2,000,000 bytes is met after roughly 4,300 entries.
    constexpr int kLancamentos = 40000;
    // The exit code tells the outcomes apart: 2 when no error came, 3 when an error came with
    // another message, and the expected 1 when the right error leaves the callback.
    const int codigo = test::runUnderFileSizeLimit(2'000'000, [&] {
        const auto doc = anterior.abre();
        try {
            // There is no salva() after this, so the error can only come from the calls made while
            // building.
            escreveLancamentos(*doc, 0, kLancamentos);
        } catch (const Erro& e) {
            // Only the start of the message is compared; what follows the path is left open.
            if (e.mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") +
                                        QDir::toNativeSeparators(anterior.caminho)))
                throw;
            ::_exit(3);
        }
        ::_exit(2); // every element taken after the failure
    });
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(conteudo(anterior.caminho), anterior.bytes);
    EXPECT_EQ(anterior.arquivos(), QStringList{QStringLiteral("LancamentosContabeis.xml")});
    // Without the limit the same document is well over twice that size.
    const auto doc = anterior.abre();
    // Written again outside the limited run, which also shows that the failed attempt doesn't
    // stand in the way of a new document on the same path.
    escreveLancamentos(*doc, 0, kLancamentos);
    doc->salva();
    EXPECT_GT(QFileInfo(anterior.caminho).size(), 4'000'000);
}

// A long document given up in the middle, while its thread is writing:
// part of it is already in the temporary file; after the destruction
// neither that nor a half-written file is left, and the older one is whole.
TEST(DocumentoSagres, DestruidoNoMeioDaGravacaoNaoDeixaNada)
{
    ArquivoAnterior anterior;
    {
        const auto doc = anterior.abre();
        escreveLancamentos(*doc, 0, 40000);
        // The temporary file, named in the folder or not, through the
        // process's open files.
        qint64 escritos = -1;
        // QDir::System is needed because Qt counts links with a missing target as system entries,
        // and the link of an open file without a name in the folder looks like one.
        for (const QFileInfo& aberto :
             QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
            struct stat estado = {};
            // The link's text still begins with the folder even when the file has no name there,
            // and stat() through the fd entry reaches the open file itself. With no match escritos
            // stays at -1 and the check below fails.
            if (aberto.symLinkTarget().startsWith(anterior.pasta.path()) &&
                ::stat(aberto.filePath().toUtf8().constData(), &estado) == 0)
                escritos = std::max<qint64>(escritos, estado.st_size);
        }
        // All 40,000 entries are handed over but salva() hasn't been called, so these bytes can't
        // come from the final save.
        EXPECT_GT(escritos, 1'000'000) << "the thread writes while the elements are built";
    }
    EXPECT_EQ(conteudo(anterior.caminho), anterior.bytes);
    EXPECT_EQ(anterior.arquivos(), QStringList{QStringLiteral("LancamentosContabeis.xml")});
}

// The signals blocked on each thread named nome.
std::vector<unsigned long long> sinaisBloqueados(const QByteArray& nome)
{
    // Goes through the threads of the process in /proc and reads the SigBlk line of those whose
    // name matches. A thread that ends meanwhile reads as an empty name and is skipped. Linux
    // keeps 15 characters of a thread name, so a longer nome would never match.
    std::vector<unsigned long long> mascaras;
    for (const QString& tarefa :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = QStringLiteral("/proc/self/task/") + tarefa;
        if (conteudo(base + QStringLiteral("/comm")).trimmed() != nome)
            continue;
        // The mask is a hexadecimal number in which bit n - 1 stands for signal n.
        for (const QByteArray& linha : conteudo(base + QStringLiteral("/status")).split('\n'))
            if (linha.startsWith("SigBlk:"))
                mascaras.push_back(linha.mid(7).trimmed().toULongLong(nullptr, 16));
    }
    return mascaras;
}

// The thread that writes a document leaves TERM, INT and HUP to the
// program's handler on the main thread.
TEST(DocumentoSagres, AGravacaoNaoRecebeSinaisDeTermino)
{
    QTemporaryDir pasta;
    DocumentoSagres doc(pasta.path(), QStringLiteral("a.xml"), QStringLiteral("aux:A"), {}, true);
    // With TERM 15, INT 2 and HUP 1, the bits 14, 1 and 0 are set, which makes 0x4003.
    unsigned long long esperados = 0;
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        esperados |= 1ull << (sinal - 1);
    // The thread blocks them as it starts.
    std::vector<unsigned long long> mascaras = sinaisBloqueados("gravacao-xml");
    // Reads again for up to five seconds while a single thread has the name and lacks some of the
    // bits. Any other count ends the loop at once and is caught by the assertion below.
    for (const QDeadlineTimer prazo(5000);
         mascaras.size() == 1 && (mascaras[0] & esperados) != esperados && !prazo.hasExpired();
         mascaras = sinaisBloqueados("gravacao-xml"))
        QThread::msleep(1);
    ASSERT_EQ(mascaras.size(), 1u);
    EXPECT_EQ(mascaras[0] & esperados, esperados);
    // The main thread's own mask is as it was.
    sigset_t mascara;
    // With a null set the call changes nothing and only returns the current mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &mascara);
    EXPECT_FALSE(sigismember(&mascara, SIGTERM));
}

TEST(DocumentoSagres, PastaInexistenteEhUmErroClaro)
{
    // Neither nao nor existe is there, and the error has to come from the constructor, before any
    // element is taken.
    QTemporaryDir pasta;
    EXPECT_THROW(DocumentoSagres(pasta.filePath(QStringLiteral("nao/existe")),
                                 QStringLiteral("a.xml"), QStringLiteral("aux:A"), {}, true),
                 Erro);
}

// A control character in a register would make the whole file unreadable.
TEST(DocumentoSagres, CaracteresDeControleNaoEntramNoArquivo)
{
    QTemporaryDir pasta;
    {
        DocumentoSagres doc(pasta.path(), QStringLiteral("a.xml"), QStringLiteral("aux:A"), {},
                            true);
        pugi::xml_node no = doc.novoElemento(QStringLiteral("B"));
        // The character is added as a QChar of its own because in a literal \x02C would take the C
        // as one more hexadecimal digit. It has to vanish without taking its neighbours: AB, the
        // control character and C give ABC.
        doc.filho(no, QStringLiteral("c"), QStringLiteral("AB") + QChar(2) + QStringLiteral("C"));
        doc.grava();
        doc.salva();
    }
    pugi::xml_document lido;
    ASSERT_TRUE(lido.load_file(pasta.filePath(QStringLiteral("a.xml")).toUtf8().constData()));
    EXPECT_STREQ(lido.child("aux:A").child("aux:B").child_value("aux:c"), "ABC");
}

// A name given in UTF-8 is known by where its text is: a text changed in
// the same place is another name, not the one seen there before.
TEST(DocumentoSagres, NomeMudadoNoMesmoLugarEhOutroNome)
{
    QTemporaryDir pasta;
    {
        DocumentoSagres doc(pasta.path(), QStringLiteral("a.xml"), QStringLiteral("aux:A"), {},
                            true);
        pugi::xml_node no = doc.novoElemento(QStringLiteral("B"));
        // The array has room for eight characters and the terminator; a longer name copied into it
        // below would run past its end.
        char nome[] = "primeiro";
        doc.filho(no, nome, QStringLiteral("1"));
        std::strcpy(nome, "segundo");
        doc.filho(no, nome, QStringLiteral("2"));
        // This name brings its own prefix, so the choice between inheriting and keeping a prefix
        // must be made anew as well, not just the text.
        std::strcpy(nome, "gen:ter");
        doc.filho(no, nome, QStringLiteral("3"));
        doc.grava();
        doc.salva();
    }
    EXPECT_EQ(conteudo(pasta.filePath(QStringLiteral("a.xml"))).toStdString(),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<aux:A>\n  <aux:B>\n"
                          "    <aux:primeiro>1</aux:primeiro>\n"
                          "    <aux:segundo>2</aux:segundo>\n"
                          "    <gen:ter>3</gen:ter>\n  </aux:B>\n</aux:A>\n"));
}

// The markup characters of a text are escaped, in ASCII texts and in the
// others, and the text reads back as it was given.
TEST(DocumentoSagres, TextoComCaracteresDaMarcacao)
{
    QTemporaryDir pasta;
    const QString ascii = QStringLiteral("A&B <C> \"D\" 'E'");
    // The control character at the end is dropped on writing, which is why the text read back is
    // compared with the last character chopped off.
    const QString acentuado = QStringLiteral("AÇÃO & <SAÚDE>") + QChar(7);
    {
        DocumentoSagres doc(pasta.path(), QStringLiteral("a.xml"), QStringLiteral("aux:A"), {},
                            true);
        pugi::xml_node no = doc.novoElemento(QStringLiteral("B"));
        doc.filho(no, QStringLiteral("c"), ascii);
        doc.filho(no, QStringLiteral("d"), acentuado);
        doc.grava();
        doc.salva();
    }
    QFile arquivo(pasta.filePath(QStringLiteral("a.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // In element text only the ampersand and the angle brackets are replaced; quotes and
    // apostrophes stay as they are.
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<aux:A>\n  <aux:B>\n"
                             "    <aux:c>A&amp;B &lt;C&gt; \"D\" 'E'</aux:c>\n"
                             "    <aux:d>AÇÃO &amp; &lt;SAÚDE&gt;</aux:d>\n  </aux:B>\n"
                             "</aux:A>\n"));
    pugi::xml_document lido;
    ASSERT_TRUE(lido.load_file(arquivo.fileName().toUtf8().constData()));
    EXPECT_EQ(QString::fromUtf8(lido.child("aux:A").child("aux:B").child_value("aux:c")), ascii);
    EXPECT_EQ(QString::fromUtf8(lido.child("aux:A").child("aux:B").child_value("aux:d")),
              acentuado.chopped(1));
}

// A text column is read where it is; the other values are converted, and
// NULL, a column the query does not have and a text of blanks are empty.
TEST(LinhaItem, TextoLidoSemCopiaEOsOutrosConvertidos)
{
    // The names stand in the order of the values, so position 0 is BALCO and position 3 AGENCIA.
    // CONTA_XML is left out on purpose of the last check: it has no position at all.
    const ColunasItem colunas({QStringLiteral("BALCO"), QStringLiteral("UG"),
                               QStringLiteral("BANCO"), QStringLiteral("AGENCIA")});
    const std::vector<Value> valores{Value(QStringLiteral(" 111")), Value(std::int64_t{7}),
                                     Value(QStringLiteral("  ")), Value()};
    const LinhaItem linha(valores, colunas);
    QString guarda;
    // Comparing addresses proves that the reference leads into valores itself, leading blank
    // included. The values must therefore outlive the row and the references taken from it.
    EXPECT_EQ(&linha.texto(ColunaItem::BALCO, guarda), &std::get<QString>(valores[0].storage()));
    EXPECT_EQ(linha.texto(ColunaItem::UG, guarda), QStringLiteral("7"));
    EXPECT_EQ(linha.texto(ColunaItem::UG), QStringLiteral("7"));
    EXPECT_TRUE(linha.texto(ColunaItem::AGENCIA).isNull());
    EXPECT_TRUE(linha.texto(ColunaItem::CONTA_XML).isNull());
    // BANCO counts as empty although it holds two blanks, while BALCO, with a blank before its
    // digits, and the integer 7 don't.
    const std::pair<ColunaItem, bool> vazios[] = {{ColunaItem::BALCO, false},
                                                  {ColunaItem::UG, false},
                                                  {ColunaItem::BANCO, true},
                                                  {ColunaItem::AGENCIA, true},
                                                  {ColunaItem::CONTA_XML, true}};
    for (const auto& [coluna, vazio] : vazios)
        EXPECT_EQ(linha.vazio(coluna), vazio) << NomeColuna(coluna).toStdString();
}

// A decimal text with a point, and the 16 characters it must become.
struct CasoValor
{
    const char* entrada;
    const char* esperado;
};

class ValorSagresTest : public ::testing::TestWithParam<CasoValor>
{
};

TEST_P(ValorSagresTest, DezesseisCaracteresSemSinal)
{
    // The result of parse() is dereferenced unchecked, so a new case must be a text it accepts.
    const Currency valor = *Currency::parse(QString::fromLatin1(GetParam().entrada));
    EXPECT_EQ(ValorSagres(valor), QString::fromLatin1(GetParam().esperado));
    // The amount format of every section, from the regional text.
    EXPECT_EQ(ValorSagres(valor), FormataCodigoDecimal(FormataValor(2, valor), 16));
}

// Halves are rounded away from zero, 0.005 giving 0.01, and the sign is lost. An amount too long
// is cut on the right: 99999999999999.99 has 17 characters and loses its last decimal, and
// 123456789012345.67 has 18 and ends in the point.
INSTANTIATE_TEST_SUITE_P(Casos, ValorSagresTest,
                         ::testing::Values(CasoValor{"1234.56", "0000000001234.56"},
                                           CasoValor{"-1234.5", "0000000001234.50"},
                                           CasoValor{"0", "0000000000000.00"},
                                           CasoValor{"0.005", "0000000000000.01"},
                                           CasoValor{"-0.004", "0000000000000.00"},
                                           CasoValor{"9999999999999.99", "9999999999999.99"},
                                           CasoValor{"-99999999999999.994", "99999999999999.9"},
                                           CasoValor{"123456789012345.67", "123456789012345."}));

// The quick forms of the writers give what the general routines give.
TEST(FormatosSagres, CodigoEDataComoAsRotinasGerais)
{
    // Each pair is a code and a width, with widths shorter than the text and zero among them. The
    // accented case is split into two literals because \x81B would be read as a single escape.
    const std::pair<const char*, int> codigos[] = {{"0123", 6},
                                                   {"12.345-6", 8},
                                                   {" 12 ", 4},
                                                   {"abc", 5},
                                                   {"\xc3\x81"
                                                    "B",
                                                    3},
                                                   {"", 3},
                                                   {"1234567", 3},
                                                   {"A B", 4},
                                                   {"3.3.90.30", 9},
                                                   {"X", 1},
                                                   {"020101", 6},
                                                   {"00012", 0}};
    // There are no fixed results here: the general routine is the reference, so a change to it has
    // to be followed by the quick form.
    for (const auto& [codigo, largura] : codigos) {
        const QString texto = QString::fromUtf8(codigo);
        EXPECT_EQ(CodigoSagres(texto, largura), FormataCodigo(texto, largura))
            << codigo << " " << largura;
    }
    // Besides common dates there are an invalid one and years below 1 and above 9999, which don't
    // fit four digits.
    for (const QDate& data : {QDate(2023, 3, 1), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(),
                              QDate(-5, 1, 1), QDate(12000, 1, 1), QDate(1899, 12, 30)})
        EXPECT_EQ(DataSagres(data), FormataDataXML(data)) << data.toString().toStdString();
    // The same agreement is asked for values that aren't dates, such as NULL, texts in two layouts
    // and an integer.
    for (const Value& data :
         {Value(), Value(QDate(2023, 3, 1)), Value(QDate(1899, 12, 30)), Value(QDate(1899, 12, 31)),
          Value(QDateTime(QDate(1899, 12, 30), QTime(10, 0))), Value(QDate()),
          Value(QStringLiteral("30/12/1899")), Value(QStringLiteral("2023-03-01")),
          Value(std::int64_t{0})})
        EXPECT_EQ(SemData(data), DataVazia(TextoData(data))) << data.toString().toStdString();
}

TEST(FormatosSagres, NumeroNeutroSemZerosAposAVirgula)
{
    // When no decimals remain the point goes too, giving 20, while 0.25 keeps its leading zero.
    // The separator is a point.
    EXPECT_EQ(NumeroNeutro(Currency::fromInt(20)), QStringLiteral("20"));
    EXPECT_EQ(NumeroNeutro(*Currency::parse(QStringLiteral("12.5"))), QStringLiteral("12.5"));
    EXPECT_EQ(NumeroNeutro(*Currency::parse(QStringLiteral("0.25"))), QStringLiteral("0.25"));
}

struct CasoDocumento
{
    const char* documento;
    const char* esperado;
};

class ValidaCpfCnpjTest : public ::testing::TestWithParam<CasoDocumento>
{
};

TEST_P(ValidaCpfCnpjTest, ValidoVoltaInvalidoViraZeros)
{
    EXPECT_EQ(TdmGeraArquivoXML::ValidaCpfCnpj(QString::fromLatin1(GetParam().documento)),
              QString::fromLatin1(GetParam().esperado));
}

// The check digits decide. For 529982247 the first weighted sum is 295, which leaves 9 by 11 and
// gives 11 - 9 = 2; the second is 347, which leaves 6 and gives 5. So 52998224725 comes back and
// the same number ending in 6 doesn't. The replacement has 14 zeros even for an 11-digit number.
INSTANTIATE_TEST_SUITE_P(Casos, ValidaCpfCnpjTest,
                         ::testing::Values(CasoDocumento{"52998224725", "52998224725"},
                                           CasoDocumento{"52998224726", "00000000000000"},
                                           CasoDocumento{"11444777000161", "11444777000161"},
                                           CasoDocumento{"11444777000162", "00000000000000"},
                                           CasoDocumento{"123", "00000000000000"},
                                           CasoDocumento{"", "00000000000000"},
                                           CasoDocumento{"00000000000000", "00000000000000"}));

// The code, the letter that chooses the format, and the text expected.
struct CasoNumero
{
    const char* numero;
    const char* formato;
    const char* esperado;
};

class ReformataCodigoTest : public ::testing::TestWithParam<CasoNumero>
{
};

TEST_P(ReformataCodigoTest, NoFormatoDoCliente)
{
    EXPECT_EQ(TdmGeraArquivoXML::ReformataCodigo(QString::fromLatin1(GetParam().numero),
                                                 QString::fromLatin1(GetParam().formato)),
              QString::fromLatin1(GetParam().esperado));
}

// In these cases D removes the point and gives seven digits, with a zero in front of 123.456 and
// the surplus of 1234.56789 cut off. M puts a zero before six digits but leaves five as they are,
// and P changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReformataCodigoTest,
    ::testing::Values(CasoNumero{"123.456", "D", "0123456"}, CasoNumero{"1234.567", "D", "1234567"},
                      CasoNumero{"1234.56789", "D", "1234567"}, CasoNumero{"12345", "M", "12345"},
                      CasoNumero{"123456", "M", "0123456"}, CasoNumero{"123456", "P", "123456"}));

} // namespace
} // namespace velta
