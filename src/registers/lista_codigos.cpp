/*
 * Loads the code list that a mode string selects and lets the user search it and read the current
 * row. Loading tries the tables folder first, and two modes can fall back to a built-in list. A
 * search stores its terms in members that the dataset's filter handler reads for each row, so
 * loading clears them.
 */
#include "registers/lista_codigos.h"

#include "platform/dataset/field.h"
#include "shell/listas_tribunal.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

struct Modo
{
    const char* modo;
    const char* lista;
    int ano;
};

// Modes "11" and "15" share one list; "03", for instance, asks for the file of DESPESAEXT with
// 2013.
const Modo kModos[] = {{"11", "RECEITAORC", 2019},
                       {"15", "RECEITAORC", 2019},
                       {"08", "RECEITAEXT", 2014},
                       {"03", "DESPESAEXT", 2013},
                       {"01", "FONTE_RECURSO", 2019}};

// A closed or empty dataset gives an empty string, the same result as a blank field.
QString campo(const ClientDataSet& cds, const char* nome)
{
    if (!cds.active() || cds.isEmpty())
        return {};
    return cds.fieldByName(QLatin1String(nome)).asString().trimmed();
}

} // namespace

QString MensagemListaAusente()
{
    return QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos "
                          "Auxiliares (Grenda)\r\rInstale a Atualização ");
}

TListaCodigos::TListaCodigos(QString pastaTabelas, QString pastaDados)
    : cdsDados(QStringLiteral("cdsDados")), m_pastaTabelas(std::move(pastaTabelas)),
      m_pastaDados(std::move(pastaDados))
{
    // Throwing before the delete keeps the row in the list.
    cdsDados.beforeDelete = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("A lista do tribunal não pode ser alterada."));
    };
    cdsDados.onFilterRecord = [this](ClientDataSet& d) {
        const QString codigo = d.fieldByName(QStringLiteral("CODIGO")).asString().trimmed();
        const QString descricao =
            d.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().toUpper();
        const bool porCodigo = !m_codigo.trimmed().isEmpty();
        // Spaces alone count as a description only when no code is given. Code "11" with
        // description "abc" keeps a row 1125 "Xabc", since the code must match from the start and
        // the description anywhere, in either case.
        const bool porDescricao =
            porCodigo ? !m_descricao.trimmed().isEmpty() : !m_descricao.isEmpty();
        if (porCodigo && !codigo.startsWith(m_codigo))
            return false;
        return !porDescricao || descricao.contains(m_descricao.toUpper());
    };
}

QString TListaCodigos::ArquivoDoModo(const QString& modo)
{
    for (const Modo& m : kModos)
        if (modo == QLatin1String(m.modo))
            return ArquivoListaTribunal(QLatin1String(m.lista), m.ano);
    return {};
}

void TListaCodigos::Carrega()
{
    m_codigo.clear();
    m_descricao.clear();
    // The old search is dropped before loading, or it would go on hiding rows of the new list.
    cdsDados.setFiltered(false);
    const QString arquivo = ArquivoDoModo(LISTA);
    if (CarregaListaTribunal(cdsDados, m_pastaTabelas, arquivo))
        return;
    if (LISTA == QLatin1String("08") || LISTA == QLatin1String("03")) {
        const ListaEmbutida lista = LISTA == QLatin1String("08") ? ListaEmbutida::ReceitaExtra
                                                                 : ListaEmbutida::DespesaExtra;
        CriaListaEmbutida(cdsDados, lista);
        cdsDados.saveToFile(m_pastaDados + ArquivoListaEmbutida(lista));
        cdsDados.first();
        return;
    }
    // Other modes without a file, including an unknown one, end here with no message.
    if (LISTA == QLatin1String("11") || LISTA == QLatin1String("15"))
        MensagemComTitulo(QStringLiteral("ATENÇÃO"), MensagemListaAusente(),
                          TipoMensagem::Informacao);
}

void TListaCodigos::Pesquisa(const QString& codigo, const QString& descricao)
{
    if (!cdsDados.active())
        return;
    m_codigo = codigo;
    m_descricao = descricao;
    // The terms are stored before the filter goes on, because the handler reads them; with both
    // empty it stays off and every row shows.
    cdsDados.setFiltered(false);
    if (!m_codigo.trimmed().isEmpty() || !m_descricao.isEmpty())
        cdsDados.setFiltered(true);
    cdsDados.first();
}

QString TListaCodigos::CodigoEscolhido() const
{
    return campo(cdsDados, "CODIGO");
}

QString TListaCodigos::DescricaoEscolhida() const
{
    return campo(cdsDados, "DESCRICAO");
}

} // namespace velta
