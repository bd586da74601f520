/*
 * Turns the data module's screen requests into calls on the ITelaGerador given by tela():
 * ComandoTela matches a control type and an action by name, while bar counts and status rows are
 * kept here and only shown there. AtualizaTela limits how often painting and event processing run.
 * StatusElemento needs a row opened with status "2" before it can close one, because ilst points
 * at the latest row. The other methods translate revenue codes, asking the database first and then
 * a court list loaded once per object, and write trace rows in developer mode.
 */
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/formatos_sagres.h"
#include "shell/listas_tribunal.h"

#include <QFile>

namespace velta {

namespace {

// Its 14 characters match the length of a filled mask such as 111.222.333-44, so ComandoTela can
// tell a complete text by its size.
const QString kMascaraVazia = QStringLiteral("___.___.___-__");

} // namespace

// Only the PEGA_ actions give a value back. A pair of type and action that no branch knows ends in
// an empty QVariant without any error, so a misspelt command silently does nothing.
QVariant TdmGeraArquivoXML::ComandoTela(const QString& Tipo, const QString& Acao,
                                        ControleTela Controle, const QVariant& Valor)
{
    if (Controle == ControleTela::StgAnx)
        return {};
    ITelaGerador& t = tela();
    const bool edicao = Tipo == u"EDIT" || Tipo == u"MASKEDIT";
    if (edicao || Tipo == u"COMBO") {
        if (Acao == u"PEGA_TEXTO")
            return t.texto(Controle).trimmed();
        if (Acao == u"HABILITA")
            t.habilita(Controle, Valor.toBool());
        else if (Acao == u"FOCO")
            t.foca(Controle);
        else if (Acao == u"PEGA_INDEX" && Tipo == u"COMBO")
            return t.indiceEscolhido(Controle);
        else if (Acao == u"ATRIBUI" && edicao) {
            QString texto = Valor.toString();
            // A masked edit takes only a text that already has its punctuation: "123.456.789-01"
            // has 14 characters and is kept, while "12345678901" has 11 and is replaced by the
            // blank mask.
            if (Tipo == u"MASKEDIT" && texto.size() != 14)
                texto = kMascaraVazia;
            t.defineTexto(Controle, texto);
        }
    } else if (Tipo == u"LABEL") {
        if (Acao == u"ATRIBUI")
            t.defineTexto(Controle, Valor.toString());
        else if (Acao == u"PEGA_TEXTO")
            return t.texto(Controle).trimmed();
    } else if (Tipo == u"BOTAO") {
        if (Acao == u"CLICK")
            t.clica(Controle);
        else if (Acao == u"HABILITA")
            t.habilita(Controle, Valor.toBool());
        else if (Acao == u"ATRIBUI")
            t.defineTexto(Controle, Valor.toString());
        else if (Acao == u"EXIBE")
            t.exibe(Controle, Valor.toBool());
    } else if (Tipo == u"BARRA") {
        Barra* barra = Controle == ControleTela::GParte   ? &m_parte
                       : Controle == ControleTela::GTodos ? &m_todos
                                                          : nullptr;
        // Only the two bars have counts, so another control leaves here before the pointer is
        // used.
        if (!barra)
            return {};
        if (Acao == u"PEGA_POSICAO")
            return barra->posicao;
        if (Acao == u"INICIAL") {
            barra->total = Valor.toInt();
            barra->posicao = 0;
        } else if (Acao == u"INC") {
            ++barra->posicao;
        } else if (Acao == u"ZERAR_P") {
            barra->posicao = 0;
        } else if (Acao == u"ATRIBUIR_T") {
            barra->total = Valor.toInt();
        } else {
            return {};
        }
        const bool passo = Acao == u"INC";
        // A step of GParte is counted every time but drawn only when the bar is full or the
        // interval since the last drawing of either bar is over. With a total of 1000, steps 1 to
        // 999 may go undrawn, and step 1000 is drawn at once.
        if (!passo || Controle == ControleTela::GTodos || barra->posicao >= barra->total ||
            m_ultimaBarra.elapsed() >= m_intervaloTela) {
            t.mostraBarra(Controle, barra->total, barra->posicao);
            m_ultimaBarra.restart();
        }
        // A new total and a step of GTodos ask for a repaint, a step of GParte lets pending events
        // run, and the other two actions ask for neither.
        if (Acao == u"INICIAL")
            AtualizaTela(1);
        else if (passo)
            AtualizaTela(Controle == ControleTela::GParte ? 0 : 1);
    } else if (Tipo == u"SPLITTER" && Acao == u"EXIBE") {
        t.defineDivisor(Valor.toInt());
    } else if (Tipo == u"CHECKBOX" && Acao == u"PEGA_CHECKED") {
        return t.marcado(Controle);
    } else if (Tipo == u"LIST" && Acao == u"LIMPAR") {
        m_status.clear();
        // With no current row, closing calls to StatusElemento are ignored until a new row is
        // opened; a stale index would point into the emptied list.
        ilst = -1;
        t.limpaStatus();
    } else if (Tipo == u"MEMO" && Acao == u"ADD") {
        t.adicionaLinha(Controle, Valor.toString());
    } else if (Tipo == u"PANEL" && Acao == u"ATRIBUI") {
        t.defineTexto(Controle, Valor.toString());
    }
    return {};
}

void TdmGeraArquivoXML::MostraStatus(const QString& Texto)
{
    ComandoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUI"), ControleTela::lblStatus, Texto);
    AtualizaTela(1);
}

// Modo 1 repaints and any other value processes events. A call that comes within the interval is
// dropped, not queued, so its change shows at a later update.
void TdmGeraArquivoXML::AtualizaTela(int Modo)
{
    // Each kind of update has its own timer, so frequent repaints do not keep user actions from
    // being handled.
    QElapsedTimer& ultimo = Modo == 1 ? m_ultimaPintura : m_ultimosEventos;
    if (ultimo.elapsed() < m_intervaloTela)
        return;
    if (Modo == 1)
        tela().repinta();
    else
        tela().processaEventos();
    ultimo.restart();
}

void TdmGeraArquivoXML::StatusElemento(const QString& Elemento, const QString& Arquivo,
                                       int Quantidade, const QString& Status)
{
    // Status "2" opens a row and makes it current; any other status closes the current row.
    if (Status == u"2") {
        m_status.push_back({Elemento, {}, {}, ItemStatus::SendoPreenchido});
        ilst = static_cast<int>(m_status.size()) - 1;
        tela().statusAdicionado(m_status.back());
        AtualizaTela(0);
        tela().foca(ControleTela::LstStatus);
        return;
    }
    if (ilst < 0)
        return;
    ItemStatus& item = m_status[static_cast<std::size_t>(ilst)];
    // Status "1" with 5 records fills in "5", the file name with ".xml" and image 1. Status "3",
    // or a count of zero or less, leaves both texts empty and shows that nothing was found.
    if (Status == u"3" || Quantidade <= 0) {
        item.imagem = ItemStatus::NadaEncontrado;
    } else {
        item.registros = QString::number(Quantidade);
        item.arquivo = Arquivo + QStringLiteral(".xml");
        item.imagem = Status.toInt();
    }
    tela().statusAlterado(ilst, item);
}

void TdmGeraArquivoXML::Informa(const QString& texto, TipoMensagem tipo)
{
    tela().mensagem(texto, tipo, Botao::OK, Botao::OK);
}

bool TdmGeraArquivoXML::Pergunta(const QString& texto, TipoMensagem tipo)
{
    return tela().mensagem(texto, tipo, Botao::Sim | Botao::Nao, Botao::Sim) == Botao::Sim;
}

void TdmGeraArquivoXML::ImprimeRelatorio(const report::Report& Relatorio)
{
    tela().imprime(Relatorio);
}

QString TdmGeraArquivoXML::CodigoReceitaTCE(const QString& Codigo)
{
    // The dots are removed from CODRE but not from Codigo, so the caller has to pass the code
    // without dots to find its relation.
    const ResultadoConsulta relacao = Consulta(
        QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE REPLACE(CODRE, '.', '') = ?"), {Codigo});
    if (!relacao.vazio())
        return relacao.valor(0, 0).toString();

    // The court's list does not change during a run: read once, searched
    // for every code that the suite has not related.
    if (!m_receitasTribunal) {
        auto lista = std::make_unique<ClientDataSet>(QStringLiteral("cdsXML_RECDIS"));
        if (!CarregaListaTribunal(*lista, m_contexto.pastaTabelas,
                                  m_perfil.arquivoReceitaOrcamentaria))
            throw DataSetError(
                QStringLiteral("O arquivo \"%1\" não foi encontrado.")
                    .arg(m_contexto.pastaTabelas + m_perfil.arquivoReceitaOrcamentaria),
                DataSetError::Kind::Packet);
        // The member is set only after a successful load, so a missing file leaves it empty and
        // the next call tries again.
        m_receitasTribunal = std::move(lista);
    }
    ClientDataSet& lista = *m_receitasTribunal;
    // The longest prefix wins: 17215001 is tried whole, then as 1721500, and so on down to 17.
    // Within one length the last match in list order is taken, because each hit overwrites the one
    // before.
    for (qsizetype tamanho = qMin<qsizetype>(8, Codigo.size()); tamanho >= 2; --tamanho) {
        const QString prefixo = Codigo.left(tamanho);
        QString achado;
        for (lista.first(); !lista.eof(); lista.next()) {
            const QString codigo = lista.fieldByName(QStringLiteral("CODIGO")).asString();
            if (codigo.startsWith(prefixo))
                achado = codigo;
        }
        if (!achado.isEmpty())
            return achado;
    }
    // When not even two digits match, the code itself goes back, cut to eight characters.
    return Codigo.left(8);
}

// Both conditions count: developer mode alone does not open cdsTEMP, and appending needs an open
// dataset.
bool TdmGeraArquivoXML::GuardaRastro() const
{
    return m_contexto.modoDesenvolvedor && cdsTEMP.active();
}

void TdmGeraArquivoXML::RegistraTesteLancamento(const QString& Sequencia, const QString& Natureza,
                                                const QString& Conta, const QString& Tipo,
                                                const QString& Observacao, Currency Valor)
{
    if (!GuardaRastro())
        return;
    cdsTEMP.append();
    cdsTEMP.fieldByName(QStringLiteral("sequencia")).setValue(Sequencia);
    cdsTEMP.fieldByName(QStringLiteral("balco")).setValue(Conta);
    cdsTEMP.fieldByName(QStringLiteral("tiponaturezalancamento")).setValue(Natureza);
    cdsTEMP.fieldByName(QStringLiteral("tipo")).setValue(Tipo);
    cdsTEMP.fieldByName(QStringLiteral("obs")).setValue(Observacao);
    cdsTEMP.fieldByName(QStringLiteral("valor")).setValue(Valor);
    cdsTEMP.post();
}

} // namespace velta
