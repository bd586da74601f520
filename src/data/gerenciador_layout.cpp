/*
 * Carries out the actions of the layout manager for one report: listing, creating, editing,
 * copying, renaming and deleting its stored layouts, choosing the default and exchanging them with
 * files. Atualiza reads the rows into two parallel lists, lines for the screen and keys for
 * finding the rows again, and m_selecionada indexes both. An action on the selected layout first
 * moves the dataset to that row by its key, and changes reach the database through aplica. The
 * layout being viewed or edited is loaded into m_relatorio itself, so these actions change the
 * caller's report.
 */
#include "data/gerenciador_layout.h"

#include "data/dm.h"
#include "data/relatorio.h"
#include "platform/core/save_file.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "shell/app_exception.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "shell/texto.h"

#include <QFile>

namespace velta {

namespace {

const QString kValidacao = QStringLiteral("Validação");
const QString kGerador = QStringLiteral("Gerador de Relatórios");
// Applied to the trimmed name, both for new layouts and for renaming.
constexpr int kTamanhoNome = 60;

void nomeInvalido()
{
    MensagemComTitulo(kValidacao, QStringLiteral("Nome de Relatório Inválido"),
                      TipoMensagem::Aviso);
}

} // namespace

// Runs no query: the list stays empty until Atualiza is called. The form name is put in upper case
// because the stored key is compared that way. The connection callback keeps a reference to the
// accounting module, which must outlive this object.
TGerenciadorLayout::TGerenciadorLayout(TdmRelatorios& dmRelatorios, ITelaGerenciadorLayout& tela,
                                       const QString& Formulario, TRelatorio& Relatorio,
                                       TRelatorio& Rel_Original)
    : cdsRelatorios(QStringLiteral("cdsRelatorios"), dmRelatorios.dm().Conexao,
                    [&dm = dmRelatorios.dm()] { dm.AbreConexao(); }),
      m_dmRelatorios(dmRelatorios), m_tela(tela), m_formulario(MaiusculasAZ(Formulario)),
      m_relatorio(Relatorio), m_original(Rel_Original)
{
    // A change the database refuses is reported here with its own message, apart from the true or
    // false that aplica returns.
    cdsRelatorios.provedor().onUpdateError = [](UpdateKind, const ChangeFailure& f) {
        TrataErroBanco(f.message);
    };
}

// Unwanted characters are dropped, not replaced: "Anexo 12/A (novo)" becomes "Anexo 12A novo.RTM".
QString TGerenciadorLayout::NomeArquivoProposto(const QString& nome)
{
    static const QString kRetirados = QStringLiteral(",.:/*-\u00B4\"()[]{}|");
    QString proposto;
    for (const QChar c : nome) {
        if (!kRetirados.contains(c))
            proposto += c;
    }
    return proposto + QStringLiteral(".RTM");
}

Value TGerenciadorLayout::chaveAtual()
{
    if (!cdsRelatorios.active() || cdsRelatorios.isEmpty())
        return {};
    return cdsRelatorios.fieldByName(QStringLiteral("PK_RB_RELATORIOS")).value();
}

void TGerenciadorLayout::Atualiza()
{
    // The selection is remembered by key because the lines are in name order: a rename or a new
    // row can move the same layout to another index.
    const Value chave = m_selecionada >= 0 ? m_chaves[std::size_t(m_selecionada)] : Value();
    cdsRelatorios.close();
    cdsRelatorios.setCommandText(
        QStringLiteral("SELECT * FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO = :FORM AND "
                       "COMPONENTE = :REPORT") +
        FiltroDBCliente(QString(), QStringLiteral("AND")));
    cdsRelatorios.paramByName(QStringLiteral("FORM")).value = m_formulario;
    cdsRelatorios.paramByName(QStringLiteral("REPORT")).value = MaiusculasAZ(m_relatorio.Name());
    cdsRelatorios.setIndexFieldNames(QStringLiteral("NOME"));
    cdsRelatorios.open();
    m_linhas.clear();
    m_chaves.clear();
    // Both lists grow together, so index i is the same layout in each. The loop leaves the dataset
    // past its last row, which is why actions must locate their row again.
    for (cdsRelatorios.first(); !cdsRelatorios.eof(); cdsRelatorios.next()) {
        m_linhas.push_back({cdsRelatorios.fieldByName(QStringLiteral("NOME")).asString(),
                            cdsRelatorios.fieldByName(QStringLiteral("MODIFICADO")).asDateTime(),
                            cdsRelatorios.fieldByName(QStringLiteral("PADRAO")).asString()});
        m_chaves.push_back(chaveAtual());
    }
    selecionaChave(chave);
    m_tela.atualizaTela();
}

// Ends with no selection when the key is null or its row is gone. It does not refresh the screen;
// the caller does.
void TGerenciadorLayout::selecionaChave(const Value& chave)
{
    m_selecionada = -1;
    for (std::size_t i = 0; i < m_chaves.size(); ++i) {
        if (!chave.isNull() && m_chaves[i] == chave)
            m_selecionada = static_cast<int>(i);
    }
}

// On true the dataset stands on the selected row, which the callers then read or change. The index
// is tested first because it is used to reach into m_chaves.
bool TGerenciadorLayout::vaiParaSelecionada()
{
    if (m_selecionada < 0 || !cdsRelatorios.active() ||
        !cdsRelatorios.locate(QStringLiteral("PK_RB_RELATORIOS"),
                              m_chaves[std::size_t(m_selecionada)])) {
        MensagemComTitulo(kValidacao, QStringLiteral("Selecione um Relatório"),
                          TipoMensagem::Aviso);
        return false;
    }
    return true;
}

// A row with CHAVE_ZANDERIL filled is locked against editing, renaming and deletion, and the two
// texts explain it to the user. Copiar and Padrao skip this test, so such a layout can still be
// copied or made the default.
bool TGerenciadorLayout::podeMudarSelecionada(const QString& primeira, const QString& segunda)
{
    if (!vaiParaSelecionada())
        return false;
    if (cdsRelatorios.fieldByName(QStringLiteral("CHAVE_ZANDERIL")).isNull())
        return true;
    Mensagem(primeira + QuebraLinha() + segunda, TipoMensagem::Informacao);
    return false;
}

// Writes to whichever row is current, so the caller must have located the selected one. The list
// is read again even when the write fails, so that it shows what is stored.
void TGerenciadorLayout::gravaNaSelecionada(const QString& campo, const Value& valor)
{
    cdsRelatorios.edit();
    cdsRelatorios.fieldByName(campo).setValue(valor);
    cdsRelatorios.post();
    aplica();
    Atualiza();
}

// Only report errors become a message and false; other exceptions pass to the caller. Since the
// message is shown here, callers just stop or clear the viewer.
bool TGerenciadorLayout::carregaNoRelatorio(const QByteArray& layout)
{
    try {
        m_relatorio.carregaTemplate(layout);
        return true;
    } catch (const report::ReportError& e) {
        Mensagem(e.message(), TipoMensagem::Aviso);
        return false;
    }
}

void TGerenciadorLayout::Seleciona(int linha)
{
    // An index outside the list, such as -1 for no line, clears both the selection and the viewer.
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size())) {
        m_selecionada = -1;
        m_tela.visualiza(nullptr);
        return;
    }
    m_selecionada = linha;
    if (!vaiParaSelecionada())
        return;
    if (carregaNoRelatorio(cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).asBytes()))
        m_tela.visualiza(&m_relatorio);
    else
        m_tela.visualiza(nullptr);
}

// Sends the pending changes as one batch. With nothing to send it returns true without touching
// the database.
bool TGerenciadorLayout::aplica()
{
    // Finishes an edit still in progress, so that changeCount includes it.
    cdsRelatorios.checkBrowseMode();
    if (cdsRelatorios.changeCount() == 0)
        return true;
    const bool ok = m_dmRelatorios.Aplica(cdsRelatorios);
    // The refused changes are dropped; kept, they would be sent again with the next action.
    if (!ok)
        cdsRelatorios.cancelUpdates();
    return ok;
}

// Asks until the name is acceptable or the user cancels, and tells the user that a cancel saved
// nothing. Blank names are asked again; 60 characters pass and 61 do not.
std::optional<QString> TGerenciadorLayout::perguntaNome()
{
    for (;;) {
        const std::optional<QString> resposta =
            m_tela.perguntaTexto(kGerador, QStringLiteral("Nome do Relatório"), QString());
        if (!resposta) {
            Mensagem(QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"),
                     TipoMensagem::Informacao);
            return std::nullopt;
        }
        const QString nome = resposta->trimmed();
        if (nome.isEmpty()) {
            nomeInvalido();
            continue;
        }
        if (nome.size() > kTamanhoNome) {
            MensagemComTitulo(
                kValidacao,
                QStringLiteral("O nome do relatório pode ter no máximo %1 caracteres.")
                    .arg(kTamanhoNome),
                TipoMensagem::Aviso);
            continue;
        }
        return nome;
    }
}

// Adds the row as a non-default layout, so what the report prints does not change until the user
// chooses it with Padrao. If saving fails, the list and the selection stay as they were.
void TGerenciadorLayout::novaLinha(const QString& nome, const QByteArray& layout)
{
    ConjuntoDm& scratch = m_dmRelatorios.dm().qrAux;
    scratch.close();
    // The next code counts the whole table, not just this report: a highest code of 41 gives 42,
    // and an empty table gives 1.
    scratch.setCommandText(
        QStringLiteral("SELECT COALESCE (MAX(CODIGO),0) + 1 CODIGO FROM RB_RELATORIOS"));
    scratch.open();
    const int codigo = scratch.fieldByName(QStringLiteral("CODIGO")).asInteger();
    scratch.close();

    cdsRelatorios.append();
    TdmRelatorios::PadroesNovaLinha(cdsRelatorios, codigo);
    cdsRelatorios.fieldByName(QStringLiteral("NOME")).setValue(nome);
    cdsRelatorios.fieldByName(QStringLiteral("FORMULARIO")).setValue(m_formulario);
    cdsRelatorios.fieldByName(QStringLiteral("COMPONENTE"))
        .setValue(MaiusculasAZ(m_relatorio.Name()));
    cdsRelatorios.fieldByName(QStringLiteral("PADRAO")).setValue(QStringLiteral("N"));
    cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).setValue(layout);
    cdsRelatorios.post();
    if (!aplica())
        return;
    // The key is read before Atualiza, which moves the dataset and restores the earlier selection.
    // The new row is then selected, and the screen needs a second refresh to show it.
    const Value chave = chaveAtual();
    Atualiza();
    selecionaChave(chave);
    m_tela.atualizaTela();
}

// A new layout starts from the built-in one, whatever line is selected. The editing flag remains
// set when this returns; Ok clears it.
void TGerenciadorLayout::Incluir()
{
    m_editando = true;
    m_tela.atualizaTela();
    try {
        // Saving and loading the template copies the layout into the working report and leaves
        // m_original as it is.
        m_relatorio.carregaTemplate(m_original.salvaTemplate());
    } catch (const std::exception&) {
        throw Erro(QStringLiteral("Falha ao Restaurar Layout Laser"));
    }
    const std::optional<QString> nome = perguntaNome();
    if (!nome)
        return;
    novaLinha(*nome, m_relatorio.salvaTemplate());
    if (m_selecionada >= 0)
        m_tela.visualiza(&m_relatorio);
}

void TGerenciadorLayout::Alterar()
{
    if (!podeMudarSelecionada(
            QStringLiteral("Esse Relatório não Pode Sofrer Alteração"),
            QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\" e Salve com "
                           "outro nome!")))
        return;
    // The editor starts from the stored layout, not from whatever the report held before.
    if (!carregaNoRelatorio(cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).asBytes()))
        return;
    m_tela.editaLayout(m_relatorio);
    const Botao resposta = MensagemComTitulo(
        QStringLiteral("Salvar alterações"),
        QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"),
        TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Sim);
    // The row is located again after the editor and the question, because the code below reads or
    // writes the current row.
    if (!vaiParaSelecionada())
        return;
    if (resposta == Botao::Sim) {
        gravaNaSelecionada(QStringLiteral("LAYOUT"), m_relatorio.salvaTemplate());
    } else {
        // The viewer shows what is stored, not the edit that was dropped.
        carregaNoRelatorio(cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).asBytes());
    }
    m_tela.visualiza(&m_relatorio);
}

void TGerenciadorLayout::Excluir()
{
    if (!podeMudarSelecionada(
            QStringLiteral("Esse Relatório não Pode ser Excluído"),
            QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"")))
        return;
    const Botao resposta =
        MensagemComTitulo(QStringLiteral("Excluir Relatório"),
                          QStringLiteral("Confirma Exclusão do Relatório Selecionado?"),
                          TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Sim);
    if (resposta != Botao::Sim)
        return;
    // This removes the row only from the local dataset; the database changes in aplica, which
    // brings the row back if the deletion is refused.
    cdsRelatorios.deleteRecord();
    if (!aplica()) {
        MensagemComTitulo(QStringLiteral("Falha Excluir"),
                          QStringLiteral("Falha ao Tentar Excluir Relatório"), TipoMensagem::Erro);
        return;
    }
    // With no selection Atualiza has no key to restore, so no neighbouring line is picked in its
    // place.
    m_selecionada = -1;
    Atualiza();
    m_tela.visualiza(nullptr);
}

// Flags the selected layout without clearing the flag of the others, so a report may have several
// defaults, among which the user picks when it prints.
void TGerenciadorLayout::Padrao()
{
    if (!vaiParaSelecionada())
        return;
    gravaNaSelecionada(QStringLiteral("PADRAO"), QStringLiteral("S"));
}

// Going back to the built-in layout deletes nothing: it takes the default flag off the report's
// rows, which stay available in the list.
void TGerenciadorLayout::Original()
{
    const Botao resposta =
        Mensagem(QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"),
                 TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Sim);
    if (resposta != Botao::Sim)
        return;
    for (cdsRelatorios.first(); !cdsRelatorios.eof(); cdsRelatorios.next()) {
        // Rows already "N" are skipped so that they do not count as changes. Editing PADRAO during
        // the loop does not reorder the rows, which are sorted by NOME.
        if (cdsRelatorios.fieldByName(QStringLiteral("PADRAO")).asString() == QLatin1String("N"))
            continue;
        cdsRelatorios.edit();
        cdsRelatorios.fieldByName(QStringLiteral("PADRAO")).setValue(QStringLiteral("N"));
        cdsRelatorios.post();
    }
    // All the flags go in one batch, so a failure on one row leaves every stored flag as it was.
    const bool ok = aplica();
    Atualiza();
    if (ok)
        Mensagem(QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a "
                                "Tela Anterior..."),
                 TipoMensagem::Informacao);
}

// The other actions save as they go, so there is often nothing pending here and the success
// message still appears. Editing mode ends even when saving fails.
void TGerenciadorLayout::Ok()
{
    const bool ok = aplica();
    m_editando = false;
    if (ok)
        Mensagem(QStringLiteral("Informações salvas com sucesso!"), TipoMensagem::Informacao);
    else
        Mensagem(QStringLiteral("Ocorreu algum erro! O layout não foi salvo!"), TipoMensagem::Erro);
    Atualiza();
}

// The question opens with the current name. Unlike perguntaNome it gives one try: a blank or too
// long name ends the action with a warning, and a cancel ends it silently.
void TGerenciadorLayout::Renomear()
{
    if (!podeMudarSelecionada(
            QStringLiteral("Esse Relatório não Pode Sofre Alteração"),
            QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"")))
        return;
    const QString antigo = cdsRelatorios.fieldByName(QStringLiteral("NOME")).asString();
    const std::optional<QString> resposta =
        m_tela.perguntaTexto(kGerador, QStringLiteral("Novo nome do Relatório"), antigo);
    if (!resposta)
        return;
    const QString nome = resposta->trimmed();
    if (nome.isEmpty() || nome.size() > kTamanhoNome) {
        nomeInvalido();
        return;
    }
    if (!vaiParaSelecionada())
        return;
    gravaNaSelecionada(QStringLiteral("NOME"), nome);
}

void TGerenciadorLayout::Copiar()
{
    if (!vaiParaSelecionada())
        return;
    // Read before the new row is appended, since that moves the dataset away from the source. The
    // bytes are copied without being loaded, so the report on view is left alone.
    const QByteArray layout = cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).asBytes();
    const std::optional<QString> nome = perguntaNome();
    if (!nome)
        return;
    novaLinha(*nome, layout);
}

void TGerenciadorLayout::SalvarEmArquivo()
{
    if (!vaiParaSelecionada())
        return;
    const QString nome = cdsRelatorios.fieldByName(QStringLiteral("NOME")).asString().trimmed();
    const QByteArray layout = cdsRelatorios.fieldByName(QStringLiteral("LAYOUT")).asBytes();
    const QString arquivo = m_tela.arquivoParaSalvar(QStringLiteral("Zanderil Relatorio (*.RTM)"),
                                                     NomeArquivoProposto(nome));
    // An empty path means that no file was chosen.
    if (arquivo.isEmpty())
        return;
    // saveFileBytes answers with the error text, empty when the file was written. The stored bytes
    // go out unchanged.
    if (const QString erro = saveFileBytes(arquivo, layout); !erro.isEmpty())
        Mensagem(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo +
                     QStringLiteral(": ") + erro,
                 TipoMensagem::Erro);
}

void TGerenciadorLayout::CarregarDeArquivo()
{
    const QString arquivo = m_tela.arquivoParaAbrir(
        QStringLiteral("Zanderil Relatórios (RTM,EMP) (*.RTM *.EMP *.rtm *.emp);;Todos (*.*) (*)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Mensagem(QStringLiteral("Não foi possível ler o arquivo ") + arquivo +
                     QStringLiteral(": ") + f.errorString(),
                 TipoMensagem::Erro);
        return;
    }
    const QByteArray layout = f.readAll();
    // Checked before the name is asked, so the user does not name a layout that cannot be used.
    const QString problema = ProblemaDoLayout(layout);
    if (!problema.isEmpty()) {
        Mensagem(problema, TipoMensagem::Aviso);
        return;
    }
    const std::optional<QString> nome = perguntaNome();
    if (!nome)
        return;
    // Loading is the second test: a layout that passed the check but fails to load is not stored.
    if (!carregaNoRelatorio(layout))
        return;
    // Stores the bytes of the file as read, not a template saved again from the report.
    novaLinha(*nome, layout);
    if (m_selecionada >= 0)
        m_tela.visualiza(&m_relatorio);
}

} // namespace velta
