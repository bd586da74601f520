// bench_documento: what writing an entries file costs the thread that
// generates it. It writes N entries shaped like those of
// LancamentosContabeis.xml (six fields and four items with their current
// account each, some 2.7 kB printed) into a temporary folder with
// DocumentoSagres and reports, as medians of the runs, the caller's time
// from the first entry to salva() returning, its processor time, and the
// processor time of the document's own thread (printing and writing, done
// while the next entries are built).
//
//   bench_documento [--lancamentos N] [--vezes N]
//
// It asserts nothing.

#include "comum.h"
#include "sagres/documento_sagres.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

using namespace velta;

namespace {

double processadorDaThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double processadorDoProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void escreveLancamento(DocumentoSagres& doc, int i)
{
    pugi::xml_node no = doc.novoElemento(QStringLiteral("LancamentoContabil"));
    doc.filho(no, QStringLiteral("numeroRegiOuLancamento"), QString::number(10000000 + i));
    doc.filho(no, QStringLiteral("dataRegiOuLancamento"), QStringLiteral("2023-03-15"));
    doc.filho(no, QStringLiteral("tipoLancContabil"), QStringLiteral("1"));
    doc.filho(no, QStringLiteral("tipoMoviContabil"), QStringLiteral("2"));
    doc.filho(no, QStringLiteral("historicoRegiContabil"),
              QStringLiteral("PAGAMENTO DA NOTA FISCAL %1 REFERENTE A SERVIÇOS").arg(i));
    doc.filho(no, QStringLiteral("codigoUnidOrcamentaria"), QStringLiteral("020101"));
    for (int k = 0; k < 4; ++k) {
        pugi::xml_node item = doc.filho(no, QStringLiteral("LancamentoContabilItem"));
        doc.filho(item, QStringLiteral("tipoNatuLancamento"),
                  k % 2 ? QStringLiteral("C") : QStringLiteral("D"));
        doc.filho(item, QStringLiteral("valorLancado"),
                  QStringLiteral("0000000%1.%2")
                      .arg(100000 + i % 900000)
                      .arg(k * 11 % 100, 2, 10, QChar(u'0')));
        pugi::xml_node conta = doc.filho(doc.filho(item, QStringLiteral("ContaCorrente")),
                                         QStringLiteral("cc:Empenho"));
        doc.filho(conta, QStringLiteral("cc:codigoContaContabil"),
                  QStringLiteral("8211101%1").arg(k));
        doc.filho(conta, QStringLiteral("cc:codigoUnidOrcamentaria"), QStringLiteral("020101"));
        doc.filho(conta, QStringLiteral("cc:numeroEmpenho"), QString::number(2023000 + i));
        doc.filho(doc.filho(conta, QStringLiteral("cc:fonte")),
                  QStringLiteral("gen:tipoFontRecurso"), QStringLiteral("1500"));
        doc.filho(conta, QStringLiteral("cc:cpfCnpjCredor"), QStringLiteral("11444777000161"));
    }
    doc.grava();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto [lancamentos, vezes] = bench::leOpcoes(app, QStringLiteral("entries of the file"));

    std::vector<double> tempos, processador, gravacao;
    qint64 tamanho = 0;
    for (int v = 0; v < vezes; ++v) {
        QTemporaryDir pasta;
        QElapsedTimer t;
        t.start();
        const double inicio = processadorDaThread();
        const double inicioProcesso = processadorDoProcesso();
        {
            DocumentoSagres doc(
                pasta.path(), QStringLiteral("LancamentosContabeis.xml"),
                QStringLiteral("lcl:LancamentosContabeis"),
                {{QStringLiteral("xmlns:lcl"), QStringLiteral("lancamentosContabeis")}}, true);
            for (int i = 0; i < lancamentos; ++i)
                escreveLancamento(doc, i);
            doc.salva();
        }
        tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        const double proprio = processadorDaThread() - inicio;
        processador.push_back(proprio * 1e3);
        // The document's thread has ended: the process's time beyond the
        // caller's is its.
        gravacao.push_back((processadorDoProcesso() - inicioProcesso - proprio) * 1e3);
        tamanho = QFileInfo(pasta.filePath(QStringLiteral("LancamentosContabeis.xml"))).size();
    }
    const double tempo = bench::mediana(tempos);
    std::printf("entries file, %d entries, %.1f MB: caller %.1f ms (%.0f MB/s), caller's processor "
                "%.1f ms, writer thread's processor %.1f ms\n",
                lancamentos, static_cast<double>(tamanho) / 1e6, tempo,
                tempo > 0 ? static_cast<double>(tamanho) / 1e3 / tempo : 0.0,
                bench::mediana(processador), bench::mediana(gravacao));
    return 0;
}
