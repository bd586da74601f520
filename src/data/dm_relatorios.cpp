/*
 * Chooses, loads, imports and stamps report layouts kept in RB_RELATORIOS. Loading a report's
 * default layout opens the matching rows, lets an installed chooser pick among several, falls back
 * to the original layout on failure and then stamps the page footers if the client record asks for
 * it. Importing a layout file checks it first and then makes it the default in one transaction of
 * the data module. The chooser, the manager's window and the single TdmRelatorios are held in
 * globals, so the first two must be installed before they are needed.
 */
#include "data/dm_relatorios.h"

#include "data/dm.h"
#include "data/relatorio.h"
#include "platform/report/report_error.h"
#include "shell/app_exception.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "shell/texto.h"
#include "shell/utilitarios.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace velta {

QString vUsuario;

namespace {

// Not owned: whoever installs it must keep it alive until another, or null, is installed. While it
// is null the first layout in name order is taken.
IEscolhaLayout* g_escolha = nullptr;
AberturaGerenciador g_abertura;
// Created by the first ObtemDmRelatorios and tied to the Tdm given then, so it must be released
// before that Tdm is destroyed.
std::unique_ptr<TdmRelatorios> g_dmRelatorios;

const QString kFonteCarimbo = QStringLiteral("Roman 20cpi");
// The three names identify earlier stamps for removal. After a change of name, a footer stamped
// under the old one would keep that stamp beside the new.
const QString kCarimboPrograma = QStringLiteral("ZanderilCarimboPrograma");
const QString kCarimboDataHora = QStringLiteral("ZanderilCarimboDataHora");
const QString kCarimboUsuario = QStringLiteral("ZanderilCarimboUsuario");
constexpr double kAlturaMinimaRodape = 10;

QString filtroEntidade()
{
    // The result is appended to a WHERE that already has conditions, hence the AND.
    return FiltroDBCliente(QString(), QStringLiteral("AND"));
}

void removeElementos(report::Band& banda, const QStringList& nomes)
{
    for (auto it = banda.elements.begin(); it != banda.elements.end();) {
        // erase returns the element after the removed one, so the iterator advances by itself only
        // when an element is kept.
        if (nomes.contains(it->name))
            it = banda.elements.erase(it);
        else
            ++it;
    }
}

void rotulo(report::Band& banda, const QString& nome, const QString& texto, double tamanho,
            double topo, double esquerda, double largura)
{
    // The rectangle is left, top, width, height, while the parameters bring the top before the
    // left. The height follows the font size: size 8 gives 3.6.
    banda.label(texto, {esquerda, topo, largura, tamanho * 0.45})
        .named(nome)
        .fontFamily(kFonteCarimbo)
        .fontSize(tamanho)
        .alignTop();
}

} // namespace

QString ProblemaDoLayout(const QByteArray& layout)
{
    // Asked before the parse, so that a layout of a foreign format gets its own message instead of
    // a parse error.
    if (report::Report::isForeignLayout(layout))
        return report::Report::foreignLayoutMessage();
    try {
        // A trial parse whose result is thrown away. An empty answer from this function means that
        // the layout can be read.
        report::Report::fromXml(layout);
    } catch (const report::ReportError& e) {
        return e.message();
    }
    return {};
}

void DefineEscolhaLayout(IEscolhaLayout* escolha)
{
    g_escolha = escolha;
}

IEscolhaLayout* EscolhaLayoutAtual()
{
    return g_escolha;
}

void DefineAberturaGerenciador(AberturaGerenciador abertura)
{
    g_abertura = std::move(abertura);
}

// The datasets open the connection through dm when they need it. They and their lambdas hold
// references to dm, which must therefore outlive this object.
TdmRelatorios::TdmRelatorios(Tdm& dm)
    : cdsFR_RELATORIO(QStringLiteral("cdsFR_RELATORIO"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      qrPadrao(QStringLiteral("qrPadrao"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      qrVersao(
          QStringLiteral("qrVersao"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("SELECT NROSCRIPT FROM VERSAO")),
      m_dm(dm)
{
    // A refused row is reported through the error routine for database messages; the callers of
    // applyUpdates learn of it only as a count.
    cdsFR_RELATORIO.provedor().onUpdateError = [](UpdateKind, const ChangeFailure& f) {
        TrataErroBanco(f.message);
    };
}

void TdmRelatorios::PadroesNovaLinha(ClientDataSet& cds, int codigo)
{
    cds.fieldByName(QStringLiteral("CODIGO")).setValue(codigo);
    // PASTA 0 is what abreLayouts searches for; a row in another folder would not be found as a
    // default. PADRAO is left to the caller.
    cds.fieldByName(QStringLiteral("PASTA")).setValue(0);
    cds.fieldByName(QStringLiteral("TIPO")).setValue(1);
    cds.fieldByName(QStringLiteral("MODIFICADO")).setValue(QDateTime::currentDateTime());
}

QString TdmRelatorios::NroScript()
{
    // Read once and kept. The flag is set only after the read, so an open that raises is tried
    // again at the next call, and an empty VERSAO table is remembered as an empty text.
    if (!m_versaoLida) {
        if (!qrVersao.active())
            qrVersao.open();
        m_nroScript = qrVersao.isEmpty()
                          ? QString()
                          : qrVersao.fieldByName(QStringLiteral("NROSCRIPT")).asString();
        qrVersao.close();
        m_versaoLida = true;
    }
    return m_nroScript;
}

bool TdmRelatorios::Aplica(ConjuntoDm& cds)
{
    // With no errors tolerated, one refused row rolls back the whole set.
    return m_dm.AplicaNaTransacao(cds, 0) == 0;
}

void TdmRelatorios::abreLayouts(const QString& formulario, const QString& componente)
{
    cdsFR_RELATORIO.close();
    cdsFR_RELATORIO.setCommandText(
        QStringLiteral("SELECT * FROM RB_RELATORIOS WHERE PASTA = 0 AND PADRAO = 'S' AND "
                       "FORMULARIO = :FORM AND COMPONENTE = :REPORT") +
        filtroEntidade());
    // Both names are compared in upper case, the form in which ImportarArquivoLayout stores them.
    cdsFR_RELATORIO.paramByName(QStringLiteral("FORM")).value = MaiusculasAZ(formulario);
    cdsFR_RELATORIO.paramByName(QStringLiteral("REPORT")).value = MaiusculasAZ(componente);
    // The order by name decides which row counts as the first, and so which layout is used when
    // nothing is chosen.
    cdsFR_RELATORIO.setIndexFieldNames(QStringLiteral("NOME"));
    cdsFR_RELATORIO.open();
}

bool TdmRelatorios::carregaLinhaAtual(TRelatorio& relatorio)
{
    const QByteArray layout = cdsFR_RELATORIO.fieldByName(QStringLiteral("LAYOUT")).asBytes();
    // Only a layout error is handled here, with a warning; the caller must restore the original
    // layout on false. Other exceptions pass through.
    try {
        relatorio.carregaTemplate(layout);
        return true;
    } catch (const report::ReportError& e) {
        Mensagem(QStringLiteral("O layout \"") +
                     cdsFR_RELATORIO.fieldByName(QStringLiteral("NOME")).asString().trimmed() +
                     QStringLiteral("\" não pôde ser carregado; o relatório será impresso com o "
                                    "layout original.") +
                     QuebraLinha() + e.message(),
                 TipoMensagem::Aviso);
        return false;
    }
}

void TdmRelatorios::CarregarLayoutPadrao(DonoRelatorios& FORM, const QString& NOMELAYOUT,
                                         TRelatorio& RELATORIO)
{
    const QString nroScript = NroScript();
    abreLayouts(NOMELAYOUT, RELATORIO.Name());
    if (cdsFR_RELATORIO.isEmpty()) {
        RELATORIO.restauraLayoutOriginal();
    } else {
        if (cdsFR_RELATORIO.recordCount() > 1) {
            // The list is built in the dataset's order, so an index into it is also a distance
            // from the first row.
            std::vector<LinhaLayout> linhas;
            for (cdsFR_RELATORIO.first(); !cdsFR_RELATORIO.eof(); cdsFR_RELATORIO.next())
                linhas.push_back(
                    {cdsFR_RELATORIO.fieldByName(QStringLiteral("NOME")).asString(),
                     cdsFR_RELATORIO.fieldByName(QStringLiteral("MODIFICADO")).asDateTime(),
                     cdsFR_RELATORIO.fieldByName(QStringLiteral("PADRAO")).asString()});
            const int escolhida = g_escolha ? g_escolha->escolhe(linhas) : 0;
            // No chooser, a negative answer or one past the end all lead to the first row: with
            // three layouts 0 to 2 are accepted, while -1 and 3 become 0.
            const int linha =
                escolhida >= 0 && escolhida < static_cast<int>(linhas.size()) ? escolhida : 0;
            // By place, not by name: two layouts may share a name, and the
            // user chose one line of the list.
            cdsFR_RELATORIO.first();
            cdsFR_RELATORIO.moveBy(linha);
        } else {
            cdsFR_RELATORIO.first();
        }
        // A layout that fails to load must not leave the report half changed, so the original is
        // put back.
        if (!carregaLinhaAtual(RELATORIO))
            RELATORIO.restauraLayoutOriginal();
    }

    if (!m_dm.qrCliente.active())
        m_dm.qrCliente.open();
    // findField gives null for a missing column, so a client table without DATAHORAREL prints no
    // stamps instead of failing.
    const Field* dataHora = m_dm.qrCliente.findField(QStringLiteral("DATAHORAREL"));
    if (!m_dm.qrCliente.isEmpty() && dataHora && dataHora->asString() == QLatin1String("S")) {
        // Taken once, so that the reports of one owner carry the same moment.
        const QDateTime agora = QDateTime::currentDateTime();
        const std::vector<TRelatorio*>& doDono = FORM.relatorios();
        for (TRelatorio* r : doDono)
            CarimbaRodape(*r, nroScript, agora);
        // A report of no owner, or of another, is stamped as well, but not
        // listed: the owner would keep it after it is gone.
        if (std::find(doDono.begin(), doDono.end(), &RELATORIO) == doDono.end())
            CarimbaRodape(RELATORIO, nroScript, agora);
    }
}

void CarimbaRodape(TRelatorio& relatorio, const QString& nroScript, const QDateTime& agora)
{
    report::Report& r = relatorio.relatorio();
    // A report without a page footer is left alone; no band is created for the stamps.
    if (!r.pageFooter().isDefined())
        return;
    report::Band& rodape = r.pageFooter();
    // Stamps of an earlier call go first. Otherwise a report loaded twice would print the old and
    // new times over each other.
    removeElementos(rodape, {kCarimboPrograma, kCarimboDataHora, kCarimboUsuario});
    // The height is settled before the tops are worked out from it. A footer of 6 grows to 10,
    // which puts the program line at 7, while a footer of 25 keeps its height and has that line at
    // 22.
    if (rodape.height < kAlturaMinimaRodape)
        rodape.height = kAlturaMinimaRodape;
    const double h = rodape.height;
    rotulo(rodape, kCarimboPrograma,
           QStringLiteral("Zanderil S/C Rivu. Software - (") + NomeModulo() +
               QStringLiteral(" - ") + VersaoExe() + QStringLiteral(" - ") + nroScript +
               QStringLiteral(")"),
           8, h - 3, 20, 150);
    rotulo(rodape, kCarimboDataHora,
           agora.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
               agora.toString(QStringLiteral("hh:mm")),
           7, h, 20, 40);
    rotulo(rodape, kCarimboUsuario, QStringLiteral("Usuário: ") + vUsuario, 6, h, 140, 50);
}

void TdmRelatorios::importaDe(const QString& arquivo, const QString& formulario,
                              const QString& componente)
{
    const QByteArray layout = LeArquivo(arquivo);
    // Checked before the transaction begins, so an unreadable file changes nothing in the database
    // and keeps its name.
    const QString problema = ProblemaDoLayout(layout);
    if (!problema.isEmpty()) {
        Mensagem(QStringLiteral("O arquivo de layout \"") + arquivo +
                     QStringLiteral("\" não foi importado.") + QuebraLinha() + problema,
                 TipoMensagem::Aviso);
        return;
    }
    // Clearing the old defaults and adding the new one are one change: a
    // refused row leaves the report's defaults as they were.
    db::Transaction& transacao = m_dm.IniciaTransacao();
    bool ok = false;
    try {
        qrPadrao.close();
        qrPadrao.setCommandText(
            QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' WHERE PASTA = 0 AND "
                           "FORMULARIO = :FORM AND COMPONENTE = :REPORT") +
            filtroEntidade());
        qrPadrao.paramByName(QStringLiteral("FORM")).value = formulario;
        qrPadrao.paramByName(QStringLiteral("REPORT")).value = componente;
        // Runs in the same transaction as the new row below, so a rollback brings the old defaults
        // back.
        qrPadrao.ExecSQL(&transacao);

        abreLayouts(formulario, componente);
        cdsFR_RELATORIO.append();
        PadroesNovaLinha(cdsFR_RELATORIO, 0);
        cdsFR_RELATORIO.fieldByName(QStringLiteral("NOME")).setValue(QFileInfo(arquivo).fileName());
        cdsFR_RELATORIO.fieldByName(QStringLiteral("FORMULARIO")).setValue(formulario);
        cdsFR_RELATORIO.fieldByName(QStringLiteral("COMPONENTE")).setValue(componente);
        cdsFR_RELATORIO.fieldByName(QStringLiteral("PADRAO")).setValue(QStringLiteral("S"));
        cdsFR_RELATORIO.fieldByName(QStringLiteral("LAYOUT")).setValue(layout);
        cdsFR_RELATORIO.post();
        // The provider is lent the transaction only for this apply. It has to be taken back on
        // both paths before ConcluiTransacao, which frees the object the provider points to.
        cdsFR_RELATORIO.provedor().setTransaction(&transacao);
        ok = cdsFR_RELATORIO.applyUpdates(0) == 0;
    } catch (...) {
        cdsFR_RELATORIO.provedor().setTransaction(nullptr);
        // The appended row is dropped from the pending changes, and the error goes on to the
        // caller after the rollback.
        cdsFR_RELATORIO.cancelUpdates();
        m_dm.ConcluiTransacao(false);
        throw;
    }
    cdsFR_RELATORIO.provedor().setTransaction(nullptr);
    m_dm.ConcluiTransacao(ok);
    // Once committed, the rows are read again to show what the database holds; a refused row is
    // discarded so that it is not sent with a later apply.
    if (ok)
        cdsFR_RELATORIO.refresh();
    else
        cdsFR_RELATORIO.cancelUpdates();

    const QFileInfo info(arquivo);
    QFile::rename(arquivo, info.dir().filePath(QStringLiteral("_IMPORTADO_") + info.fileName()));
}

void TdmRelatorios::ImportarArquivoLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                                          TRelatorio& RELATORIO)
{
    const QString formulario = MaiusculasAZ(FORMULARIO);
    const QString componente = MaiusculasAZ(RELATORIO.Name());
    // Both folders are tried, in this order. If each has the file, the one from D is imported last
    // and ends up as the default, because its import clears the flag just set by the one from RTM.
    for (const QString& pasta : {QStringLiteral("RTM"), QStringLiteral("D")}) {
        const QString arquivo = RetornaCaminho(pasta) + ARQUIVO;
        // With an empty ARQUIVO the path would be the folder itself; isFile also turns down a
        // folder that bears the file's name.
        if (!ARQUIVO.isEmpty() && QFileInfo(arquivo).isFile())
            importaDe(arquivo, formulario, componente);
    }
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                                           TRelatorio& RELATORIO, TRelatorio* REL_ORIGINAL)
{
    // The program installs the manager's window at start-up: only a tool or
    // a test that forgot to can get here.
    if (!g_abertura)
        throw std::logic_error(
            "gerenciador de layouts sem janela instalada (DefineAberturaGerenciador)");
    // Lives only until this routine returns, so the window function must not keep a reference to
    // the original it receives.
    TRelatorio proprio(RELATORIO.Name());
    TRelatorio* original = REL_ORIGINAL;
    // Without REL_ORIGINAL the comparison report is built from RELATORIO's original layout. A
    // given one is overwritten with RELATORIO's current template when ARQUIVO is named, and is
    // passed as it is when ARQUIVO is empty.
    if (!original) {
        proprio.carregaTemplate(RELATORIO.layoutOriginal());
        original = &proprio;
    } else if (!ARQUIVO.isEmpty()) {
        original->carregaTemplate(RELATORIO.salvaTemplate());
    }
    g_abertura(*this, MaiusculasAZ(FORMULARIO), ARQUIVO, RELATORIO, *original);
    RELATORIO.TemplateFileName.clear();
}

TdmRelatorios& ObtemDmRelatorios(Tdm& dm)
{
    // dm counts only for the call that creates the instance; later calls get the existing one,
    // whatever Tdm they pass.
    if (!g_dmRelatorios)
        g_dmRelatorios = std::make_unique<TdmRelatorios>(dm);
    return *g_dmRelatorios;
}

void LiberaDmRelatorios()
{
    // References handed out earlier are invalid from here on. The next ObtemDmRelatorios builds a
    // new instance, which reads the script number again.
    g_dmRelatorios.reset();
}

} // namespace velta
