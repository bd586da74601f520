#pragma once

#include "data/conjunto_dm.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace velta {

class DonoRelatorios;
class TRelatorio;
class Tdm;

// The user text of the footer stamp; nothing in this module fills it.
extern QString vUsuario;

// One stored layout as the chooser and the manager list it.
struct LinhaLayout
{
    QString nome;
    QDateTime modificado;
    QString padrao;
};

// Picks one of several default layouts of a report: the chooser window in
// the program, a scripted answer in a test. The answer is an index into
// the lines, which come in name order.
class IEscolhaLayout
{
public:
    virtual ~IEscolhaLayout() = default;
    virtual int escolhe(const std::vector<LinhaLayout>& linhas) = 0;
};

// Not owned; nullptr: none, and the first line is taken.
void DefineEscolhaLayout(IEscolhaLayout* escolha);
IEscolhaLayout* EscolhaLayoutAtual();

class TdmRelatorios;

// Opens the layout manager modally and returns when it closes: the
// screens' library registers its window; opening it with none registered
// is a fault of the program (std::logic_error).
using AberturaGerenciador =
    std::function<void(TdmRelatorios& dmRelatorios, const QString& Formulario,
                       const QString& Arquivo, TRelatorio& Relatorio, TRelatorio& Rel_Original)>;
void DefineAberturaGerenciador(AberturaGerenciador abertura);

class ISaidaRelatorio;

// The windows of the report services, as the screens' library makes them
// (TelasRelatoriosQt) or a test's recorders: the preview and the printer
// (DefineSaidaRelatorio), the chooser of a report's several default layouts
// (DefineEscolhaLayout) and the layout manager (DefineAberturaGerenciador).
struct TelasRelatorio
{
    ISaidaRelatorio* saida = nullptr;
    IEscolhaLayout* escolha = nullptr;
    AberturaGerenciador abertura;
};

// The store of the users' own report layouts (table RB_RELATORIOS), on the
// shared accounting connection. A report's layouts are the rows of folder
// 0 with its layout key (the owner's name) and its component's name, both
// in upper case; rows flagged default replace the built-in layout when the
// report prints.
class TdmRelatorios
{
public:
    explicit TdmRelatorios(Tdm& dm);
    TdmRelatorios(const TdmRelatorios&) = delete;
    TdmRelatorios& operator=(const TdmRelatorios&) = delete;

    Tdm& dm() { return m_dm; }

    ConjuntoDm cdsFR_RELATORIO;
    ConjuntoDm qrPadrao;
    ConjuntoDm qrVersao;

    // Just before a report prints: the default stored layout (the user
    // picks one when there are several), the built-in layout when there is
    // none or the stored one cannot be read (with a message saying why),
    // and, when the client asks for it (CADCLI.DATAHORAREL "S"), the footer
    // stamp on the page footer of every report of the owner, once however
    // often this runs.
    void CarregarLayoutPadrao(DonoRelatorios& FORM, const QString& NOMELAYOUT,
                              TRelatorio& RELATORIO);
    // A layout file dropped into the report-layouts folder or the data
    // folder becomes the report's only default layout and is renamed
    // "_IMPORTADO_" + its name. A file that is not a layout of this program
    // is refused with a message and left as it is.
    void ImportarArquivoLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                               TRelatorio& RELATORIO);
    // The manager of the report's layouts; REL_ORIGINAL, when given, takes
    // the layout the report has now and serves as the built-in one.
    void AbrirGerenciadorLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                                TRelatorio& RELATORIO, TRelatorio* REL_ORIGINAL = nullptr);

    // The database script number (VERSAO.NROSCRIPT), read once.
    QString NroScript();
    // Applies the dataset's changes in the shared transaction: committed
    // and read again when nothing failed, rolled back otherwise.
    bool Aplica(ConjuntoDm& cds);
    // The defaults of a new layout row.
    static void PadroesNovaLinha(ClientDataSet& cds, int codigo);

private:
    void abreLayouts(const QString& formulario, const QString& componente);
    bool carregaLinhaAtual(TRelatorio& relatorio);
    void carimbaRodapes(DonoRelatorios& dono);
    void importaDe(const QString& arquivo, const QString& formulario, const QString& componente);

    Tdm& m_dm;
    QString m_nroScript;
    bool m_versaoLida = false;
};

// The stamp of the footer bands: maker, program, version, script, date,
// time and user, in three labels named so that a second stamp replaces the
// first.
void CarimbaRodape(TRelatorio& relatorio, const QString& nroScript, const QDateTime& agora);

// Why a layout cannot be read here (the old designer's binary format, a
// damaged description), or the empty text when it can.
QString ProblemaDoLayout(const QByteArray& layout);

// The program's store, made on first use and kept until freed.
TdmRelatorios& ObtemDmRelatorios(Tdm& dm);
void LiberaDmRelatorios();

} // namespace velta
