/*
 * Lets the user give expense categories a court code and saves the codes in TABCATEC. _Show loads
 * the court's list first and then the categories, because each row's description is looked up in
 * that list. Edits stay in cdsCATEC, where beforePost keeps code and description together, until
 * _Ok writes every row in one transaction and reloads. The picker class reads the same list file
 * into its own dataset and narrows it with a filter that reads its private search fields.
 */
#include "registers/relacionar_catec.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "registers/lista_codigos.h"
#include "registers/tela_cadastro.h"
#include "shell/listas_tribunal.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

const QString kArquivo = ArquivoListaTribunal(QStringLiteral("SUBELEMDESP"), 2019);

// The first branch takes the categories of expenses whose ficha has EXTRA = 'N'; the second takes
// those named in CATEC_ANT, whatever the ficha. UNION drops the rows found by both. The empty
// NDESDO_TCE is cast to 256 characters to give the dataset a text column that _Show can fill.
const QString kCategorias = QStringLiteral(
    "SELECT T.CATEC, T.ELEMENTO, T.DESDOBRO, T.NOME, T.COD_TCE,\n"
    "  CAST('' AS VARCHAR(256)) AS NDESDO_TCE FROM TABCATEC T\n"
    "  WHERE EXISTS (SELECT 1 FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA\n"
    "                WHERE D.EXTRA = 'N' AND P.CATEC = T.CATEC)\n"
    "UNION\n"
    "SELECT T.CATEC, T.ELEMENTO, T.DESDOBRO, T.NOME, T.COD_TCE,\n"
    "  CAST('' AS VARCHAR(256)) FROM TABCATEC T\n"
    "  WHERE EXISTS (SELECT 1 FROM DESPES P WHERE P.CATEC_ANT = T.CATEC)\n"
    "ORDER BY 1, 2");

QString texto(const ClientDataSet& d, const char* campo)
{
    return d.fieldByName(QLatin1String(campo)).asString();
}

} // namespace

bool CodigoCategoriaVazio(const QString& codigo)
{
    // An untouched mask such as "_._.__.__.___" counts as empty, and so does a text of no
    // characters; one other character is enough to make it a code.
    for (const QChar c : codigo)
        if (c != QLatin1Char('.') && c != QLatin1Char(' ') && c != QLatin1Char('_'))
            return false;
    return true;
}

TDMRelacionarCATEC::TDMRelacionarCATEC(Tdm& dm, QString pastaTabelas)
    : cdsCATEC(
          QStringLiteral("cdsCATEC"), dm.Conexao, [&dm] { dm.AbreConexao(); }, kCategorias),
      cdsXML_TCE(QStringLiteral("cdsXML_TCE")), m_dm(dm), m_pastaTabelas(std::move(pastaTabelas))
{
    // Rows can be edited but not added: beforeInsert raises before a new row exists, since _Ok has
    // just an UPDATE and could not store one.
    LigaEventosCadastro(cdsCATEC, false);
    cdsCATEC.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir categorias nesta tela."));
    };
    cdsCATEC.afterOpen = [](ClientDataSet& d) {
        struct Coluna
        {
            const char* campo;
            const char* titulo;
        };
        static const Coluna colunas[] = {
            {"CATEC", "Categoria KOVA"},  {"ELEMENTO", "Elem."},
            {"DESDOBRO", "Desd."},        {"NOME", "Descrição da Categoria KOVA"},
            {"COD_TCE", "Categoria TCE"}, {"NDESDO_TCE", "Descrição da Categoria TCE"}};
        for (const Coluna& c : colunas) {
            Field& f = d.fieldByName(QLatin1String(c.campo));
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
            // NDESDO_TCE stays writable because _Show, Escolhido and beforePost set it through the
            // field, although it is not stored.
            f.setReadOnly(QLatin1String(c.campo) != QLatin1String("COD_TCE") &&
                          QLatin1String(c.campo) != QLatin1String("NDESDO_TCE"));
        }
    };
    // A typed code is looked up in the list: its description, or the
    // notice that the court's list lacks it.
    cdsCATEC.beforePost = [this](ClientDataSet& d) {
        // Without a list there is nothing to compare with, so the typed code is accepted as it
        // stands.
        if (!TemLista())
            return;
        const QString codigo = texto(d, "COD_TCE");
        Field& descricao = d.fieldByName(QStringLiteral("NDESDO_TCE"));
        if (CodigoCategoriaVazio(codigo)) {
            descricao.setValue(QString());
            return;
        }
        const QString achada = Descricao(texto(d, "ELEMENTO"), codigo);
        // The notice doesn't stop the post: a code the list lacks is kept, and CodigoAusente marks
        // it.
        if (achada.isEmpty())
            Mensagem(QStringLiteral("Categorias Econômicas não encontrada na tabela do TCE-PI!"),
                     TipoMensagem::Informacao);
        else
            descricao.setValue(achada);
    };
}

void TDMRelacionarCATEC::carregaLista()
{
    m_temArquivo = CarregaListaTribunal(cdsXML_TCE, m_pastaTabelas, kArquivo);
}

bool TDMRelacionarCATEC::TemLista() const
{
    return m_temArquivo && cdsXML_TCE.active() && !cdsXML_TCE.isEmpty();
}

QString TDMRelacionarCATEC::Descricao(const QString& elemento, const QString& codigo) const
{
    if (!TemLista() || CodigoCategoriaVazio(codigo))
        return {};
    // The sub-element is the three characters after the 10-character element path: "3.3.90.30.001"
    // is looked up as "001", together with the row's ELEMENTO, since the same sub-element may
    // occur under several elements. A listed entry with a blank description gives the same empty
    // answer as an absent one.
    const std::vector<Value> achado =
        cdsXML_TCE.lookup(QStringLiteral("ELEMENTO;SUB"),
                          {Value(elemento), Value(codigo.mid(10, 3))}, QStringLiteral("DESCRICAO"));
    return achado.empty() ? QString() : achado.at(0).toString().trimmed();
}

bool TDMRelacionarCATEC::CodigoAusente(const QString& elemento, const QString& codigo) const
{
    // Without the list only empty codes are marked, because a filled one can't be judged.
    return CodigoCategoriaVazio(codigo) || (TemLista() && Descricao(elemento, codigo).isEmpty());
}

void TDMRelacionarCATEC::_Show()
{
    carregaLista();
    cdsCATEC.close();
    cdsCATEC.open();
    // The court description of every row, outside the change log.
    cdsCATEC.setLogChanges(false);
    const auto antes = cdsCATEC.beforePost;
    // The handler is taken off during the fill, otherwise each code missing from the list would
    // show its notice while the screen opens. It must be put back afterwards, or typed codes would
    // no longer get a description.
    cdsCATEC.beforePost = {};
    for (cdsCATEC.first(); !cdsCATEC.eof(); cdsCATEC.next()) {
        cdsCATEC.edit();
        cdsCATEC.fieldByName(QStringLiteral("NDESDO_TCE"))
            .setValue(Descricao(texto(cdsCATEC, "ELEMENTO"), texto(cdsCATEC, "COD_TCE")));
        cdsCATEC.post();
    }
    cdsCATEC.beforePost = antes;
    cdsCATEC.setLogChanges(true);
    cdsCATEC.first();
}

void TDMRelacionarCATEC::Escolhido(const QString& sub, const QString& descricao)
{
    if (!cdsCATEC.active() || cdsCATEC.isEmpty())
        return;
    if (cdsCATEC.state() != DataSetState::Edit)
        cdsCATEC.edit();
    // The code is built from the row's own CATEC, not from the picker's element: "3.3.90.30." plus
    // "001" gives "3.3.90.30.001", which Descricao takes apart at the same position.
    cdsCATEC.fieldByName(QStringLiteral("COD_TCE"))
        .setValue(texto(cdsCATEC, "CATEC").left(10) + sub);
    cdsCATEC.fieldByName(QStringLiteral("NDESDO_TCE")).setValue(descricao);
    // Posting runs beforePost, which looks the new code up again under the row's ELEMENTO and may
    // show the notice if the choice came from another element.
    cdsCATEC.post();
}

void TDMRelacionarCATEC::_LimparCategoriaTCE()
{
    if (!cdsCATEC.active() || cdsCATEC.isEmpty())
        return;
    if (cdsCATEC.state() != DataSetState::Edit)
        cdsCATEC.edit();
    // The row is left in edit without a post; the clearing is settled when the row is left or when
    // _Ok calls checkBrowseMode.
    cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).setValue(QString());
    cdsCATEC.fieldByName(QStringLiteral("NDESDO_TCE")).setValue(QString());
}

bool TDMRelacionarCATEC::_Ok()
{
    if (!cdsCATEC.active() || cdsCATEC.isEmpty())
        return false;
    try {
        // A row still being edited is settled before the loop moves the cursor, so that its code
        // is among those written.
        cdsCATEC.checkBrowseMode();
        m_dm.AbreConexao();
        // Declared inside the try block, so an exception in any UPDATE leaves the scope before
        // commit and none of the rows is stored.
        db::Transaction transacao(m_dm.Conexao);
        for (cdsCATEC.first(); !cdsCATEC.eof(); cdsCATEC.next()) {
            const QString codigo = texto(cdsCATEC, "COD_TCE");
            // A code of mask characters alone is stored as NULL. The key is ELEMENTO and DESDOBRO,
            // so one row's statement can reach several categories.
            transacao.execute(
                QStringLiteral(
                    "UPDATE TABCATEC SET COD_TCE = ? WHERE ELEMENTO = ? AND DESDOBRO = ?"),
                {CodigoCategoriaVazio(codigo) ? Value() : Value(codigo),
                 cdsCATEC.fieldByName(QStringLiteral("ELEMENTO")).value(),
                 cdsCATEC.fieldByName(QStringLiteral("DESDOBRO")).value()});
        }
        transacao.commit();
    } catch (const std::exception& e) {
        // A database error has its own message text; any other exception is read from what() as
        // UTF-8.
        const auto* erro = dynamic_cast<const db::Error*>(&e);
        Mensagem(QStringLiteral("As categorias não foram salvas:\r") +
                     (erro ? erro->message() : QString::fromUtf8(e.what())),
                 TipoMensagem::Aviso);
        cdsCATEC.first();
        return false;
    }
    cdsCATEC.first();
    Mensagem(QStringLiteral("Arquivos alterados com sucesso!"), TipoMensagem::Informacao);
    _Show();
    return true;
}

TListaCATEC::TListaCATEC(QString pastaTabelas)
    : cdsDados(QStringLiteral("cdsDados")), m_pastaTabelas(std::move(pastaTabelas))
{
    cdsDados.beforeDelete = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("A lista do tribunal não pode ser alterada."));
    };
    // The element condition comes first and always holds when set. A code prefix then decides
    // alone, and the description is compared, without regard to case, only when there is no code.
    cdsDados.onFilterRecord = [this](ClientDataSet& d) {
        if (!m_elemento.isEmpty() && texto(d, "ELEMENTO").trimmed() != m_elemento)
            return false;
        if (!m_codigo.isEmpty())
            return texto(d, "SUB").trimmed().startsWith(m_codigo);
        return m_descricao.isEmpty() ||
               texto(d, "DESCRICAO").toUpper().contains(m_descricao.toUpper());
    };
}

void TListaCATEC::Carrega()
{
    m_codigo.clear();
    m_descricao.clear();
    m_elemento.clear();
    // The filter is off while the element is sought, so that the whole list is searched.
    // m_elemento is set only if the element is found, which leaves the list unfiltered for an
    // unknown one.
    cdsDados.setFiltered(false);
    if (!CarregaListaTribunal(cdsDados, m_pastaTabelas, kArquivo)) {
        MensagemComTitulo(QStringLiteral("ATENÇÃO"), MensagemListaAusente(),
                          TipoMensagem::Informacao);
        return;
    }
    if (cdsDados.locate(QStringLiteral("ELEMENTO"), Value(ELEMENTO)))
        m_elemento = ELEMENTO;
    cdsDados.setFiltered(!m_elemento.isEmpty());
    cdsDados.first();
    // SUB has a leading zero that DESDOBRO lacks: "30" is sought as "030".
    if (!DESDOBRO.isEmpty())
        cdsDados.locate(QStringLiteral("SUB"), Value(QStringLiteral("0") + DESDOBRO));
}

void TListaCATEC::Pesquisa(const QString& codigo, const QString& descricao)
{
    if (!cdsDados.active())
        return;
    m_codigo = codigo.trimmed();
    m_descricao = descricao.trimmed();
    // Switching the filter off and on makes the rows be judged again with the new texts.
    cdsDados.setFiltered(false);
    cdsDados.setFiltered(!m_elemento.isEmpty() || !m_codigo.isEmpty() || !m_descricao.isEmpty());
    cdsDados.first();
}

void TListaCATEC::Ajuda()
{
    MensagemComTitulo(QStringLiteral("ATENÇÃO"),
                      QStringLiteral("Atulize o Arquivo XML, faça o Download do Módulo:\r\r"
                                     "Arquivos Auxiliares (Grenda)\r\rInstale o Aplicativo "),
                      TipoMensagem::Informacao);
}

} // namespace velta
