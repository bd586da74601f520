/*
 * Drives the window's status row and progress bars for one section and turns a pending cancel into
 * an exception. The constructor posts the row with state "2" and count 0; inicia sizes the section
 * bar, avanca steps it once per row, and conclui reads the position back as the final count. The
 * public status field carries the outcome until then, so it must be set before conclui.
 */
#include "sagres/secao_sagres.h"

#include "sagres/servicos_escritor.h"

namespace velta {

SecaoSagres::SecaoSagres(ServicosEscritor& dm, const QString& legenda, const QString& arquivo,
                         const QString& titulo, int seq, const QString& tipo)
    : m_dm(dm), m_legenda(legenda), m_arquivo(arquivo), m_seq(seq), m_tipo(tipo)
{
    m_dm.StatusElemento(m_legenda, m_arquivo, 0, QStringLiteral("2"));
    m_dm.MostraStatus(titulo);
}

void SecaoSagres::inicia(qsizetype linhas)
{
    m_dm.ArquivoExportar = true;
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte,
                     static_cast<int>(linhas));
}

bool SecaoSagres::inicia(const ResultadoConsulta& linhas)
{
    // Returns before ArquivoExportar is set, so an empty section alone does not mark the run as
    // having something to send.
    if (linhas.vazio()) {
        nadaEncontrado();
        conclui();
        return false;
    }
    inicia(static_cast<qsizetype>(linhas.linhas.size()));
    return true;
}

void SecaoSagres::avanca()
{
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
    if (m_dm.Parar)
        throw AbortoSilencioso();
}

void SecaoSagres::erro(const QString& id, const QString& erro, const QString& solucao,
                       bool marcaStatus)
{
    m_dm.RegistraErro(m_seq, m_tipo, id, erro, solucao);
    if (marcaStatus)
        status = QStringLiteral("0");
}

void SecaoSagres::conclui()
{
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GTodos);
    const int posicao = m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("PEGA_POSICAO"),
                                         ControleTela::GParte)
                            .toInt();
    // Posted before the cancel test, so a cancelled section still shows its count and state.
    m_dm.StatusElemento(m_legenda, m_arquivo, posicao, status);
    m_dm.AtualizaTela(0);
    if (m_dm.Parar)
        throw AbortoSilencioso();
}

} // namespace velta
