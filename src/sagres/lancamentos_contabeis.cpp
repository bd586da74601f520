#include "sagres/lancamentos_contabeis.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/documento_sagres.h"
#include "sagres/fonte_lancamentos.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

#include <optional>

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("LancamentosContabeis");

QString filtroTipo(int mes)
{
    if (mes == 13)
        return QStringLiteral(" AND (CONDIA_TCE.IE IN(32,33))");
    if (mes == 14)
        return QStringLiteral(" AND (CONDIA_TCE.IE = 34)");
    return QStringLiteral(" AND (CONDIA_TCE.IE < 32)");
}

QString historico(const QString& discri)
{
    QString texto = discri.isEmpty() ? QStringLiteral("HISTÓRICO NÃO INFORMADO")
                                     : LimpaTexto(RemoveQuebraLinha(discri.left(150)));
    if (texto.size() < 40)
        texto += QStringLiteral(" COMPLEMENTO DE HISTORICO COMPLEMENTO DE HISTORICO");
    return texto;
}

// One element of an entry, with the entry's number and history as the file
// writes them.
pugi::xml_node escreveElemento(MontagemSagres& doc, const ElementoLancamento& e,
                               const QString& numero, const QString& textoHistorico)
{
    pugi::xml_node no = doc.novoElemento(QStringLiteral("LancamentoContabil"));
    doc.filho(no, "numeroRegiOuLancamento", numero);
    doc.filho(no, "dataRegiOuLancamento", DataSagres(e.data.toDate()));
    doc.filho(no, "tipoLancContabil", e.tipoLanc.toString());
    doc.filho(no, "tipoMoviContabil", e.tipo.toString());
    doc.filho(no, "historicoRegiContabil", textoHistorico);
    doc.filho(no, "codigoUnidOrcamentaria", CodigoSagres(e.unidade.toString(), 6));
    return no;
}

// Every element of the entry with the items whose postings it holds; each
// one complete is given to `feito`. The entry's number and history are the
// same in all its elements.
template <typename Feito>
void escreveLancamento(MontagemSagres& doc, EscritorItens& escritor,
                       const LancamentoLido& lancamento, bool janeiro, Feito feito)
{
    const QString seq = QString::number(lancamento.seq);
    const QString numero = CodigoSagres(seq, 8);
    const QString texto = historico(lancamento.historico);
    std::vector<std::vector<std::size_t>> destinos;
    for (const ItensDoTipo& itens : lancamento.itens)
        destinos.push_back(ElementosDosItens(lancamento, itens, janeiro));
    for (std::size_t elemento = 0; elemento < lancamento.elementos.size(); ++elemento) {
        const pugi::xml_node no =
            escreveElemento(doc, lancamento.elementos[elemento], numero, texto);
        for (std::size_t t = 0; t < lancamento.itens.size(); ++t) {
            const ItensDoTipo& itens = lancamento.itens[t];
            escritor.mostraStatus(*itens.tipo);
            for (std::size_t r = 0; r < itens.linhas.size(); ++r)
                if (destinos[t][r] == elemento)
                    escritor.escreve(*itens.tipo, itens.codigo, seq,
                                     LinhaItem(itens.linhas[r], itens.colunas), no);
        }
        doc.grava();
        feito();
    }
}

// Where the elements of the file stand: under the root, which the profile
// names.
struct LugarDosElementos
{
    bool herdaPrefixo;
    std::string container;
    unsigned nivel;
};

LugarDosElementos lugarDosElementos(const ServicosEscritor& dm)
{
    return {dm.Perfil().herdaPrefixo, dm.Perfil().abertura(kArquivo).raiz.toStdString(), 1};
}

// The elements of an entry with movement built and printed on the thread
// that read it, by the same code as the file's. An entry that needs the
// run (an error to log, a lookup the file has not made) is left as read.
class ImpressaoNaLeitura final : public PreparoLancamentos
{
public:
    ImpressaoNaLeitura(ServicosEscritor& dm, RespostasItens& respostas,
                       const LugarDosElementos& lugar, bool janeiro)
        : m_montagem(lugar.herdaPrefixo, lugar.container, lugar.nivel),
          m_itens(dm, m_montagem, respostas, true), m_janeiro(janeiro)
    {
    }

    void prepara(LancamentoLido& lancamento) override
    {
        if (!lancamento.comMovimento)
            return;
        std::size_t nos = 0;
        try {
            escreveLancamento(m_montagem, m_itens, lancamento, m_janeiro, [] {});
            lancamento.texto = m_montagem.tomaTexto(nos);
            lancamento.nos = nos;
        } catch (...) {
            // The file's writer builds it, and meets what went wrong here.
            m_montagem.tomaTexto(nos);
        }
    }

private:
    ElementosImpressos m_montagem;
    EscritorItens m_itens;
    const bool m_janeiro;
};

} // namespace

// The month's reading begins when the generation is made: the readers of
// the batched one start on their parts then.
class GeracaoLancamentos
{
public:
    GeracaoLancamentos(ServicosEscritor& dm, LeituraItens leitura, LeituraEmPartes partes)
        : m_dm(dm), m_conexao(dm.Conexao()), m_lc(TdmLContabil::Garante(m_conexao)),
          m_transacao(m_conexao, {db::Isolation::Snapshot, true}), m_listas(*dm.PCASP_OBJ()),
          m_lugar(lugarDosElementos(dm)),
          m_fonte(CriaFonteLancamentos(leitura, {dm, m_lc, m_conexao, m_transacao, m_listas,
                                                 dm.Periodo.janeiro(), filtroTipo(dm.Periodo.mes()),
                                                 partes, fabricaPreparo()}))
    {
    }
    ~GeracaoLancamentos()
    {
        m_fonte.reset();
        m_lc.FechaTodas();
    }
    GeracaoLancamentos(const GeracaoLancamentos&) = delete;
    GeracaoLancamentos& operator=(const GeracaoLancamentos&) = delete;

    void gera();

private:
    DocumentoSagres& documento();
    // The readers build the entries' elements unless the run keeps the
    // trace rows of the items, which it keeps in the file's order.
    FabricaPreparo fabricaPreparo();
    void escreve(const LancamentoLido& lancamento);
    void avanca();

    ServicosEscritor& m_dm;
    db::Connection& m_conexao;
    TdmLContabil& m_lc;
    db::Transaction m_transacao;
    ListasContaCorrente m_listas;
    const LugarDosElementos m_lugar;
    RespostasItens m_respostas;
    std::unique_ptr<FonteLancamentos> m_fonte;
    std::unique_ptr<DocumentoSagres> m_doc;
    std::optional<EscritorItens> m_itens;
    // The elements the readers printed stand where the document puts its
    // own.
    bool m_impressosValem = false;
    int m_linhas = 0;
    int m_escritos = 0;
};

// The document exists from the first row of the entry list on: a month
// without entries has no file, one whose entries all net to zero has the
// file with its header alone.
DocumentoSagres& GeracaoLancamentos::documento()
{
    if (!m_doc) {
        m_doc = m_dm.AbreDocumento(kArquivo);
        m_itens.emplace(m_dm, *m_doc, m_respostas);
        m_impressosValem =
            m_doc->container() == m_lugar.container && m_doc->nivel() == m_lugar.nivel;
    }
    return *m_doc;
}

FabricaPreparo GeracaoLancamentos::fabricaPreparo()
{
    if (m_dm.GuardaRastro())
        return {};
    return [this, janeiro = m_dm.Periodo.janeiro()] {
        return std::make_unique<ImpressaoNaLeitura>(m_dm, m_respostas, m_lugar, janeiro);
    };
}

// An entry its reader printed goes as it is, with the statuses and the
// progress of its elements as if they were built here.
void GeracaoLancamentos::escreve(const LancamentoLido& lancamento)
{
    DocumentoSagres& doc = documento();
    if (lancamento.texto.empty() || !m_impressosValem) {
        escreveLancamento(doc, *m_itens, lancamento, m_dm.Periodo.janeiro(), [&] {
            ++m_escritos;
            avanca();
        });
        return;
    }
    doc.gravaImpressos(lancamento.texto, lancamento.nos);
    ++m_dm.LancamentosPreparados;
    for (std::size_t elemento = 0; elemento < lancamento.elementos.size(); ++elemento) {
        for (const ItensDoTipo& itens : lancamento.itens)
            m_itens->mostraStatus(*itens.tipo);
        ++m_escritos;
        avanca();
    }
}

// One row of the entry list done; a cancel ends the run here, and the file
// being written is not saved.
void GeracaoLancamentos::avanca()
{
    ++m_linhas;
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
    if (m_dm.Parar)
        throw AbortoSilencioso();
}

// The element row is the one being filled while the entries are read; both
// rows are closed at the end, with the elements written and the rows of the
// entry list read.
void GeracaoLancamentos::gera()
{
    m_dm.StatusElemento(QStringLiteral("LancamentoContabil"), kArquivo, 0, QStringLiteral("2"));
    m_dm.MostraStatus(QStringLiteral("LANCAMENTO CONTABIL"));

    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte,
                     m_fonte->estimativa());
    LancamentoLido lancamento;
    while (m_fonte->proximo(lancamento)) {
        m_dm.ArquivoExportar = true;
        documento();
        if (lancamento.comMovimento) {
            escreve(lancamento);
        } else {
            for (std::size_t i = 0; i < lancamento.elementos.size(); ++i)
                avanca();
        }
    }
    if (m_doc)
        m_doc->salva();
    else
        m_dm.ArquivoNaoGerado(kArquivo + QStringLiteral(".xml"));
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("ATRIBUIR_T"), ControleTela::GParte,
                     m_linhas);

    m_dm.StatusElemento(QStringLiteral("LancamentoContabil"), kArquivo, m_escritos,
                        QStringLiteral("1"));
    m_dm.StatusElemento(QStringLiteral("LancamentoContabilItem"), kArquivo, 0, QStringLiteral("2"));
    m_dm.MostraStatus(QStringLiteral("LANCAMENTO CONTABIL ITEM"));
    QString status = QStringLiteral("1");
    if (m_linhas == 0)
        status = QStringLiteral("3");
    else if (m_itens && !m_itens->ERRO_LANCAMENTO_CONTABIL().trimmed().isEmpty())
        status = m_itens->ERRO_LANCAMENTO_CONTABIL();
    m_dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GTodos);
    m_dm.StatusElemento(QStringLiteral("LancamentoContabilItem"), kArquivo, m_linhas, status);
    m_dm.AtualizaTela(0);
    if (m_dm.Parar)
        throw AbortoSilencioso();
}

LeituraItens EscritorLancamentosContabeis::leitura(const ServicosEscritor& dm) const
{
    return dm.LeituraPorLancamento() ? LeituraItens::PorLancamento : m_leitura;
}

// The batched reading's parts are read while the files before are written.
// A reading that cannot begin now (a database error, rules of the PCASP
// that are missing, no thread) is begun again in its turn, where its error
// ends the run as it would have: the files before are written first.
void EscritorLancamentosContabeis::Antecipa(ServicosEscritor& dm)
{
    if (leitura(dm) != LeituraItens::Lote || m_partes.leitores <= 0)
        return;
    try {
        m_antecipada = std::make_unique<GeracaoLancamentos>(dm, LeituraItens::Lote, m_partes);
    } catch (...) {
        // Gera makes it again.
    }
}

void EscritorLancamentosContabeis::Gera(ServicosEscritor& dm)
{
    std::unique_ptr<GeracaoLancamentos> geracao = std::move(m_antecipada);
    if (!geracao)
        geracao = std::make_unique<GeracaoLancamentos>(dm, leitura(dm), m_partes);
    geracao->gera();
}

EscritorLancamentosContabeis::EscritorLancamentosContabeis(LeituraItens leitura,
                                                           LeituraEmPartes partes)
    : m_leitura(leitura), m_partes(partes)
{
}

EscritorLancamentosContabeis::~EscritorLancamentosContabeis() = default;

} // namespace velta
