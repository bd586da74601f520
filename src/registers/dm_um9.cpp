/*
 * Relates the local revenues, deductions, expenses and funding sources to the court's codes, one
 * tab at a time. _Show fixes the visible tab in m_aba, loads the list of court codes, and opens
 * the tab's dataset through abre; _Filtrar reopens it for one entity. Nearly every other method
 * goes by m_aba, so _Show must run first. Edits are posted to the dataset and reach the database
 * when _Ok runs Transacao. Orcamentaria and ReceitaExtra share QRRECDIS with different SQL, and
 * the description label follows the current row through afterScroll.
 */
#include "registers/dm_um9.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "platform/ini/ini_file.h"
#include "registers/conexao_tela.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/listas_tribunal.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

namespace velta {

namespace {

const VocabularioTela& vocabulario()
{
    static const VocabularioTela v{"TAB/PEGA_VISIBLE", "COMBO/PEGA_TEXTO", "COMBO/LIMPAR",
                                   "COMBO/ADD",        "COMBO/ITEMINDEX",  "FORM/ATRIBUI",
                                   "BOTAO/CLICK",      "LABEL/ATRIBUI",    "LABEL/EXIBE"};
    return v;
}

// %1 is the expression for BALCO_TCE, %2 the row condition, %3 the optional entity filter and %4
// the position of the sort column: 3 is CODRE, 5 is BALCO_TCE. EMPRESA is a null constant here,
// not the stored value, which is why the update must leave it out.
const QString kReceita =
    QStringLiteral("SELECT R.COD_TCE, R.FICHA, R.CODRE, T.NOMRE, %1 AS BALCO_TCE,\n"
                   "  CAST(NULL AS INTEGER) AS EMPRESA, R.EXP_TCE\n"
                   "FROM RECDIS R INNER JOIN RECTAB T ON T.CODRE = R.CODRE\n"
                   "WHERE %2%3\n"
                   "ORDER BY %4");

// The first character of CODRE is replaced by 9 for display: 11120200 is shown as 91120200. RECDIS
// is joined for the EXTRA condition and also supplies the R alias that the entity filter in %1
// refers to. The percent sign in '95%' is followed by a quote, so arg() does not take it for a
// place marker.
const QString kDeducoes = QStringLiteral(
    "SELECT D.COD_TCE, CAST('9' || SUBSTRING(D.CODRE FROM 2 FOR 14) AS VARCHAR(15)) AS CODRE,\n"
    "  D.FICHA, D.CODRE_REF, T.CODRE_ORIGEM, T.NOMRE\n"
    "FROM RECORC_DEDUCOES D\n"
    "INNER JOIN RECDIS R ON R.FICHA = D.FICHA\n"
    "INNER JOIN RECTAB T ON T.CODRE = D.CODRE\n"
    "WHERE R.EXTRA = 'N' AND D.CODRE_REF LIKE '95%' AND T.VALIDO = 'S'%1");

// BALCO_TCE is worked out from BALCO, and the first matching case wins. A BALCO starting with 3211
// gives 532200000 when RPROC is S and 531200000 when it is N; with RPROC null neither case matches
// and the stored BALCO_TCE is shown. ORDER BY 5 sorts by this computed value.
const QString kDespesaExtra =
    QStringLiteral("SELECT D.COD_TCE, D.FICHA, D.CODLO, U.NOME,\n"
                   "  CAST(CASE WHEN D.BALCO LIKE '3237%' THEN '351120100'\n"
                   "            WHEN D.BALCO LIKE '3211%' AND D.RPROC = 'S' THEN '532200000'\n"
                   "            WHEN D.BALCO LIKE '3211%' AND D.RPROC = 'N' THEN '531200000'\n"
                   "            ELSE D.BALCO_TCE END AS VARCHAR(20)) AS BALCO_TCE,\n"
                   "  CAST(NULL AS INTEGER) AS EMPRESA, D.EXP_TCE\n"
                   "FROM DESDIS D INNER JOIN TABUNIDADE U ON U.CODLO = D.CODLO\n"
                   "WHERE D.EXTRA = 'S'%1\n"
                   "ORDER BY 5");

const QString kAtencao = QStringLiteral("Atenção");

QString texto(const ClientDataSet& d, const char* campo)
{
    return d.fieldByName(QLatin1String(campo)).asString();
}

// Rows come from other registers and are only given a code here. The exception carries no message,
// so an attempt to insert is dropped without telling the user.
void recusaInclusao(ConjuntoDm& cds)
{
    cds.beforeInsert = [](ClientDataSet&) { throw AbortoSemMensagem(); };
}

// Only the court code and the sending mark are written.
void somenteCodigo(ConjuntoDm& cds, const QString& tabela, const QString& chave,
                   const QString& naoGravados)
{
    ProvedorConectado& p = cds.provedor();
    p.setTableName(tabela);
    p.setKeyFields(chave);
    // Rows are matched by key alone, so an update does not depend on the old code still being in
    // the table. The columns in naoGravados come from joins or are computed, or are keys, and must
    // stay out of the update.
    p.setUpdateMode(UpdateMode::WhereKeyOnly);
    p.setFieldsNotInUpdate(naoGravados);
}

} // namespace

// Sets up the four editable datasets, their hooks and their savers, but opens none of them; that
// waits for _Show. The lambdas and m_dm refer to the caller's Tdm, which must outlive this object.
TDMUM9::TDMUM9(Tdm& dm, QString pastaTabelas)
    : QRRECDIS(QStringLiteral("QRRECDIS"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      QRDESDIS(QStringLiteral("QRDESDIS"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      QRDEDUS(QStringLiteral("QRDEDUS"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      cdsFonte(
          QStringLiteral("cdsFonte"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("SELECT PK_FONGRUPO, FONGRUPO, FONGRUPODESC, FONGRUPOTCE FROM "
                         "FONGRUPO ORDER BY FONGRUPO")),
      cdsXML_RECDIS(QStringLiteral("cdsXML_RECDIS")),
      cdsXML_RECDIS_EXT(QStringLiteral("cdsXML_RECDIS_EXT")),
      cdsXML_DESDIS(QStringLiteral("cdsXML_DESDIS")),
      Qr(QStringLiteral("Qr"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm),
      m_pastaTabelas(std::move(pastaTabelas))
{
    FechaConexaoParaTela(dm);
    somenteCodigo(QRRECDIS, QStringLiteral("RECDIS"), QStringLiteral("FICHA"),
                  QStringLiteral("FICHA;CODRE;NOMRE;BALCO_TCE;EMPRESA"));
    somenteCodigo(QRDESDIS, QStringLiteral("DESDIS"), QStringLiteral("FICHA"),
                  QStringLiteral("FICHA;CODLO;NOME;BALCO_TCE;EMPRESA"));
    somenteCodigo(QRDEDUS, QStringLiteral("RECORC_DEDUCOES"), QStringLiteral("FICHA;CODRE_REF"),
                  QStringLiteral("CODRE;FICHA;CODRE_REF;CODRE_ORIGEM;NOMRE"));
    ProvedorConectado& fonte = cdsFonte.provedor();
    fonte.setTableName(QStringLiteral("FONGRUPO"));
    fonte.setKeyFields(QStringLiteral("PK_FONGRUPO"));
    // Unlike the other three datasets, this one matches the row on its old values and not just on
    // its key. Only FONGRUPOTCE is left to be written.
    fonte.setUpdateMode(UpdateMode::WhereAll);
    fonte.setFieldsNotInUpdate(QStringLiteral("PK_FONGRUPO;FONGRUPO;FONGRUPODESC"));
    // The position in this array ties each dataset to its entry in m_gravacao. Transacao repeats
    // the same order, so a change here must be made there too, or a save would go to another
    // dataset's saver.
    ConjuntoDm* conjuntos[] = {&QRRECDIS, &QRDESDIS, &QRDEDUS, &cdsFonte};
    for (std::size_t i = 0; i < 4; ++i) {
        LigaEventosCadastro(*conjuntos[i], false);
        m_gravacao[i] = std::make_unique<GravacaoUnica>(
            dm, *conjuntos[i],
            GravacaoUnica::Textos{QStringLiteral("Os registros não foram ser salvos! Erro!"),
                                  QStringLiteral("Ocorreram Problemas: ")});
    }
    // Assigned after LigaEventosCadastro, so these are the hooks that remain in place.
    for (ConjuntoDm* cds : {&QRRECDIS, &QRDESDIS, &QRDEDUS})
        recusaInclusao(*cds);
    cdsFonte.beforeInsert = [](ClientDataSet&) { throw AbortoSemMensagem(); };
    // Court codes are kept as digits.
    for (ConjuntoDm* cds : {&QRRECDIS, &QRDESDIS, &QRDEDUS}) {
        cds->beforePost = [](ClientDataSet& d) {
            Field& codigo = d.fieldByName(QStringLiteral("COD_TCE"));
            // A null code stays null, since ausentes counts the rows where COD_TCE IS NULL. Other
            // values lose their separators: 1112.02.00 is stored as 11120200.
            if (!codigo.isNull())
                codigo.setValue(SomenteNumeros(codigo.asString()));
        };
    }
    // Labels and read-only marks are put on the fields at each opening, once the fields of the new
    // result exist. COD_TCE and EXP_TCE are left editable, as they are the columns this dataset
    // saves.
    QRRECDIS.afterOpen = [](ClientDataSet& d) {
        d.fieldByName(QStringLiteral("EXP_TCE")).setDisplayLabel(QStringLiteral("TCE"));
        d.fieldByName(QStringLiteral("COD_TCE")).setDisplayLabel(QStringLiteral("PLANO TCE [F2]"));
        d.fieldByName(QStringLiteral("CODRE")).setDisplayLabel(QStringLiteral("CÓD. RECEITA"));
        d.fieldByName(QStringLiteral("NOMRE")).setDisplayLabel(QStringLiteral("NOME RECEITA"));
        for (const char* c : {"FICHA", "CODRE", "NOMRE", "BALCO_TCE", "EMPRESA"})
            d.fieldByName(QLatin1String(c)).setReadOnly(true);
    };
    QRDEDUS.afterOpen = [](ClientDataSet& d) {
        d.fieldByName(QStringLiteral("COD_TCE")).setDisplayLabel(QStringLiteral("PLANO TCE [F2]"));
        d.fieldByName(QStringLiteral("CODRE")).setDisplayLabel(QStringLiteral("REFERÊNCIA"));
        d.fieldByName(QStringLiteral("NOMRE")).setDisplayLabel(QStringLiteral("NOME RECEITA"));
        for (const char* c : {"FICHA", "CODRE", "CODRE_REF", "CODRE_ORIGEM", "NOMRE"})
            d.fieldByName(QLatin1String(c)).setReadOnly(true);
        // These two are needed in the row though hidden: CODRE_REF is part of the update key and
        // is also used in the picker's caption.
        for (const char* c : {"CODRE_REF", "CODRE_ORIGEM"})
            d.fieldByName(QLatin1String(c)).setVisible(false);
    };
    QRDESDIS.afterOpen = [](ClientDataSet& d) {
        for (const char* c : {"FICHA", "CODLO", "NOME", "BALCO_TCE", "EMPRESA"})
            d.fieldByName(QLatin1String(c)).setReadOnly(true);
    };
    cdsFonte.afterOpen = [](ClientDataSet& d) {
        d.fieldByName(QStringLiteral("PK_FONGRUPO")).setVisible(false);
        d.fieldByName(QStringLiteral("FONGRUPOTCE")).setDisplayLabel(QStringLiteral("CÓDIGO TCE"));
        d.fieldByName(QStringLiteral("FONGRUPO")).setDisplayLabel(QStringLiteral("CÓDIGO"));
        d.fieldByName(QStringLiteral("FONGRUPODESC")).setDisplayLabel(QStringLiteral("DESCRIÇÃO"));
        d.fieldByName(QStringLiteral("FONGRUPO")).setReadOnly(true);
        d.fieldByName(QStringLiteral("FONGRUPODESC")).setReadOnly(true);
    };
    // Moving to another row refreshes the description under the grid. Loops that walk the whole
    // dataset take this hook off first.
    QRRECDIS.afterScroll = [this](ClientDataSet&) { MostraDescricao(); };
    QRDEDUS.afterScroll = [this](ClientDataSet&) { MostraDescricao(); };
}

TDMUM9::~TDMUM9() = default;

QVariant TDMUM9::ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                             QObject* controle)
{
    return velta::ComandoTela(vocabulario(), tipo, acao, valor, controle);
}

// Asks the screen about each tab in turn and stops at the first visible one, so the array's order
// decides if several answer true. Aba::Nenhuma means that none did.
TDMUM9::Aba TDMUM9::AbaVisivel()
{
    const std::pair<QObject*, Aba> abas[] = {{Tela.tReceita, Aba::ReceitaExtra},
                                             {Tela.tDespesa, Aba::DespesaExtra},
                                             {Tela.tabDeducao, Aba::Deducao},
                                             {Tela.TabOrcamentaria, Aba::Orcamentaria},
                                             {Tela.tabFonte, Aba::Fonte}};
    for (const auto& [controle, aba] : abas)
        if (ComandoTela(QStringLiteral("TAB"), QStringLiteral("PEGA_VISIBLE"), {}, controle)
                .toBool())
            return aba;
    return Aba::Nenhuma;
}

// The limit is strict: 2017 gives false and 2018 true. A text that is not a number converts to 0
// and so counts as an earlier year. The answer decides which code list is used and whether
// deduction codes carry a leading 9.
bool TDMUM9::aposDezessete() const
{
    return vExercicio.toInt() > 2017;
}

// Goes by m_aba as last set in _Show, without asking the screen again. The result is null only for
// Aba::Nenhuma, which callers must check unless they have already narrowed the tab.
ConjuntoDm* TDMUM9::DataSetVisivel()
{
    switch (m_aba) {
    case Aba::ReceitaExtra:
    case Aba::Orcamentaria:
        return &QRRECDIS;
    case Aba::DespesaExtra:
        return &QRDESDIS;
    case Aba::Deducao:
        return &QRDEDUS;
    case Aba::Fonte:
        return &cdsFonte;
    case Aba::Nenhuma:
        break;
    }
    return nullptr;
}

// Finds the saver by the dataset's address, not by its name. True comes only from a save that
// succeeded: a cancel, an unknown operation or a dataset outside the four gives false. Confirmar
// is passed on to the saver, and _Show holds it at false until the screen is ready.
bool TDMUM9::Transacao(const QString& op, ConjuntoDm& cds)
{
    ConjuntoDm* conjuntos[] = {&QRRECDIS, &QRDESDIS, &QRDEDUS, &cdsFonte};
    for (std::size_t i = 0; i < 4; ++i) {
        if (conjuntos[i] != &cds)
            continue;
        if (op == kCancelar) {
            m_gravacao[i]->cancela();
            return false;
        }
        return op == kGravar && m_gravacao[i]->grava(Confirmar);
    }
    return false;
}

// tem records whether the list was loaded; listaPresente reads it later to decide whether codes
// can be looked up at all.
void TDMUM9::carregaLista(ClientDataSet& lista, const QString& arquivo, bool& tem)
{
    tem = CarregaListaTribunal(lista, m_pastaTabelas, arquivo);
}

// Opens the tab's dataset with fresh SQL. A positive entidade filters by that entity; 0 and -1
// both bring every entity and differ only in the SQL order of the budget revenues, where -1 sorts
// by CODRE and 0 by BALCO_TCE. Each case closes the dataset before changing its command text,
// because the two revenue tabs reuse the same one.
void TDMUM9::abre(Aba aba, int entidade)
{
    const QString condicaoReceita =
        entidade > 0 ? QStringLiteral(" AND R.EMPRESA = :EMPRESA") : QString();
    ConjuntoDm* cds = nullptr;
    switch (aba) {
    case Aba::Orcamentaria:
        cds = &QRRECDIS;
        cds->close();
        // The four-argument arg() fills all markers in one pass, so the percent signs inside the
        // inserted conditions are not read as markers.
        cds->setCommandText(kReceita.arg(QStringLiteral("R.BALCO_TCE"),
                                         QStringLiteral("R.EXTRA = 'N' AND R.CODRE NOT LIKE '95%'"),
                                         condicaoReceita,
                                         entidade < 0 ? QStringLiteral("3") : QStringLiteral("5")));
        break;
    case Aba::ReceitaExtra:
        cds = &QRRECDIS;
        cds->close();
        cds->setCommandText(
            kReceita.arg(QStringLiteral("CAST(CASE WHEN R.BALCO LIKE '3237%' THEN '451120100' "
                                        "ELSE R.BALCO_TCE END AS VARCHAR(20))"),
                         QStringLiteral("R.EXTRA = 'S'"), condicaoReceita, QStringLiteral("5")));
        break;
    case Aba::Deducao:
        cds = &QRDEDUS;
        cds->close();
        cds->setCommandText(kDeducoes.arg(condicaoReceita));
        break;
    case Aba::DespesaExtra:
        cds = &QRDESDIS;
        cds->close();
        cds->setCommandText(kDespesaExtra.arg(
            entidade > 0 ? QStringLiteral(" AND D.EMPRESA = :EMPRESA") : QString()));
        break;
    case Aba::Fonte:
        cds = &cdsFonte;
        cds->close();
        break;
    case Aba::Nenhuma:
        return;
    }
    // The parameter exists only when the filter was put into the SQL, so this test must agree with
    // the conditions above. The funding sources have no entity filter.
    if (entidade > 0 && aba != Aba::Fonte)
        cds->paramByName(QStringLiteral("EMPRESA")).value = entidade;
    cds->open();
    // The index sets the final order of both revenue tabs, whatever the SQL sorted by. It also
    // keeps rows in place while COD_TCE is edited in a loop, since CODRE does not change.
    if (aba == Aba::Orcamentaria || aba == Aba::ReceitaExtra)
        QRRECDIS.setIndexFieldNames(QStringLiteral("CODRE"));
    // The budget-revenue grid shows the court code, the revenue and the
    // mark; the extra-budget grids every column.
    if (aba == Aba::Orcamentaria)
        for (const char* oculto : {"BALCO_TCE", "EMPRESA"})
            QRRECDIS.fieldByName(QLatin1String(oculto)).setVisible(false);
    cds->first();
}

// Counts the extra-budget rows without a court code, over all entities and not just the one being
// shown. COUNT returns a row even when nothing matches, so TOT can be read without testing for an
// empty result. Qr is shared, so it is closed before and after use.
int TDMUM9::ausentes(bool despesa)
{
    Qr.close();
    Qr.setCommandText(despesa ? QStringLiteral("SELECT COUNT(*) AS TOT FROM DESDIS D INNER JOIN "
                                               "TABUNIDADE U ON U.CODLO = D.CODLO WHERE "
                                               "D.EXTRA = 'S' AND D.COD_TCE IS NULL")
                              : QStringLiteral("SELECT COUNT(*) AS TOT FROM RECDIS R INNER JOIN "
                                               "RECTAB T ON T.CODRE = R.CODRE WHERE "
                                               "R.EXTRA = 'S' AND R.COD_TCE IS NULL"));
    Qr.open();
    const int total = Qr.fieldByName(QStringLiteral("TOT")).asInteger();
    Qr.close();
    return total;
}

// The codes the module proposes for the budget revenues: a revenue without
// one gets the first 8 digits of its own code, and with reduzPontuados a
// stored code with separators becomes its first 8 digits. They are posted
// to the grid, not saved; the notice asks for "Salvar".
void TDMUM9::propoeCodigos(bool reduzPontuados)
{
    bool corrigiu = false;
    // Taken off so that the description is not looked up and redrawn for each row of the walk.
    const auto antes = QRRECDIS.afterScroll;
    QRRECDIS.afterScroll = {};
    for (QRRECDIS.first(); !QRRECDIS.eof(); QRRECDIS.next()) {
        Field& codigo = QRRECDIS.fieldByName(QStringLiteral("COD_TCE"));
        QString novo;
        // Blank text counts as missing, like null. A revenue 1.1.1.2.02.00.00 has the digits
        // 1112020000 and is given 11120200.
        if (codigo.isNull() || codigo.asString().trimmed().isEmpty())
            novo = SomenteNumeros(texto(QRRECDIS, "CODRE")).left(8);
        else if (reduzPontuados && SomenteNumeros(codigo.asString()) != codigo.asString())
            novo = SomenteNumeros(codigo.asString()).left(8);
        // Empty means that the stored code stands or that no digits were found to build one;
        // either way the row is not edited.
        if (novo.isEmpty())
            continue;
        QRRECDIS.edit();
        QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).setValue(novo);
        QRRECDIS.post();
        corrigiu = true;
    }
    // Put back before first(), so that the move to the first row can show its description again.
    QRRECDIS.afterScroll = antes;
    QRRECDIS.first();
    if (corrigiu)
        ComandoTela(QStringLiteral("LABEL"), QStringLiteral("EXIBE"), true, Tela.LblCorrigido);
}

// Prepares the screen in an order that matters: the exercise year picks the code list, the list is
// loaded before the tab's dataset opens, and the description is shown last. Confirmar is false
// throughout and becomes true at the end.
void TDMUM9::_Show()
{
    Confirmar = false;
    if (!m_dm.qrCliente.active())
        m_dm.qrCliente.open();
    // A year already set in vExercicio is kept; the client record is read only when it is blank.
    if (vExercicio.trimmed().isEmpty())
        vExercicio = m_dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    if (aposDezessete()) {
        // After 2017 the codes for the budget and deduction tabs come from RECTAB, not from the
        // list file. Dots are removed and the first 8 characters kept, so 1.1.1.2.02.00.00 is
        // listed as 11120200, the same form that chaveDaLista builds. DISTINCT merges rows that
        // become equal after the cut.
        cdsRectab = std::make_unique<ConjuntoDm>(
            QStringLiteral("cdsRectab"), m_dm.Conexao, [this] { m_dm.AbreConexao(); },
            QStringLiteral("SELECT DISTINCT CAST(SUBSTRING(REPLACE(CODRE_ORIGEM, '.', '') FROM 1 "
                           "FOR 8) AS VARCHAR(8)) AS CODIGO, NOMREC AS DESCRICAO FROM RECTAB "
                           "WHERE IMPORTADO = 'S'"));
        cdsRectab->open();
        cdsRectab->setIndexFieldNames(QStringLiteral("CODIGO"));
    }
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("LIMPAR"), {}, Tela.CboEnt);
    // The leading number is what _Filtrar reads back; 00 gives entity 0, which means no filter.
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ADD"), QStringLiteral("00 - CONSOLIDADO"),
                Tela.CboEnt);
    Qr.close();
    Qr.setCommandText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    Qr.open();
    for (Qr.first(); !Qr.eof(); Qr.next())
        ComandoTela(
            QStringLiteral("COMBO"), QStringLiteral("ADD"),
            QStringLiteral("%1 - %2")
                .arg(Qr.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2, 10, QLatin1Char('0'))
                .arg(texto(Qr, "NOME")),
            Tela.CboEnt);
    // Released here because ausentes uses the same query further down.
    Qr.close();
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ITEMINDEX"), 0, Tela.CboEnt);

    m_aba = AbaVisivel();
    const auto titulo = [this](const char* t) {
        ComandoTela(QStringLiteral("FORM"), QStringLiteral("ATRIBUI"), QString::fromUtf8(t),
                    Tela.FM9);
    };
    const QString orcamentaria = ArquivoListaTribunal(QStringLiteral("RECEITAORC"), 2019);
    switch (m_aba) {
    case Aba::Deducao:
        titulo("Relacionamento das Receitas de Dedução");
        carregaLista(cdsXML_RECDIS, orcamentaria, m_temRecdis);
        abre(Aba::Deducao, -1);
        break;
    case Aba::Orcamentaria:
        titulo("Relacionamento da Receita Orçamentária");
        carregaLista(cdsXML_RECDIS, orcamentaria, m_temRecdis);
        abre(Aba::Orcamentaria, -1);
        // On the first opening, codes with separators are shortened as well; after a filter,
        // _Filtrar only fills in the missing ones.
        propoeCodigos(true);
        break;
    case Aba::ReceitaExtra:
        titulo("Relacionamento da Receita Extra Orçamentária");
        carregaLista(cdsXML_RECDIS_EXT, ArquivoListaTribunal(QStringLiteral("RECEITAEXT"), 2014),
                     m_temRecdisExt);
        abre(Aba::ReceitaExtra, -1);
        // Missing codes cause the list to be read again through _Importar, which uses the SQL that
        // abre has just set.
        if (ausentes(false) > 0)
            _Importar();
        break;
    case Aba::DespesaExtra:
        titulo("Relacionamento da Despesa Extra Orçamentária");
        carregaLista(cdsXML_DESDIS, ArquivoListaTribunal(QStringLiteral("DESPESAEXT"), 2014),
                     m_temDesdis);
        abre(Aba::DespesaExtra, -1);
        if (ausentes(true) > 0)
            _Importar();
        break;
    case Aba::Fonte:
        titulo("Relacionamento da Fonte de Recurso");
        abre(Aba::Fonte, -1);
        break;
    case Aba::Nenhuma:
        break;
    }
    ComandoTela(QStringLiteral("LABEL"), QStringLiteral("EXIBE"), m_aba != Aba::Fonte, Tela.Label1);
    MostraDescricao();
    Confirmar = true;
}

// Reopens the current tab for the entity picked in the combo. The tab and the exercise year are
// the ones settled in _Show. The funding sources ignore the filter and stay as they are.
void TDMUM9::_Filtrar()
{
    const QString item =
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), {}, Tela.CboEnt)
            .toString();
    if (item.left(2).trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Selecione uma Entidade ..."), TipoMensagem::Informacao);
        return;
    }
    const qsizetype traco = item.indexOf(QStringLiteral(" - "));
    // "05 - NAME" gives 5 and "00 - CONSOLIDADO" gives 0. Only the first separator counts, so a
    // name may contain another. Text that is not a number also gives 0, and qMax keeps out
    // negatives, which abre would take for the first opening.
    const int entidade = qMax(0, (traco < 0 ? item : item.left(traco)).trimmed().toInt());
    switch (m_aba) {
    case Aba::Deducao:
        ComandoTela(QStringLiteral("FORM"), QStringLiteral("ATRIBUI"),
                    QStringLiteral("Relacionamento das Receitas de Deduções"), Tela.FM9);
        carregaLista(cdsXML_RECDIS, ArquivoListaTribunal(QStringLiteral("RECEITAORC"), 2019),
                     m_temRecdis);
        abre(Aba::Deducao, entidade);
        break;
    case Aba::Orcamentaria:
        abre(Aba::Orcamentaria, entidade);
        propoeCodigos(false);
        break;
    case Aba::ReceitaExtra:
    case Aba::DespesaExtra:
        abre(m_aba, entidade);
        if (ausentes(m_aba == Aba::DespesaExtra) > 0)
            _Importar();
        break;
    case Aba::Fonte:
    case Aba::Nenhuma:
        break;
    }
    MostraDescricao();
}

// False also covers the case where no tab was visible, so there was nothing to save.
bool TDMUM9::_Ok()
{
    ConjuntoDm* cds = DataSetVisivel();
    return cds && Transacao(kGravar, *cds);
}

void TDMUM9::_Cancelar()
{
    if (ConjuntoDm* cds = DataSetVisivel())
        Transacao(kCancelar, *cds);
}

void TDMUM9::_MarcarTodos()
{
    // Only these three tabs have EXP_TCE in their queries. The test also guarantees that
    // DataSetVisivel is not null below.
    if (m_aba != Aba::Orcamentaria && m_aba != Aba::ReceitaExtra && m_aba != Aba::DespesaExtra)
        return;
    ConjuntoDm& cds = *DataSetVisivel();
    AtribuiAosListados(cds, QStringLiteral("EXP_TCE"), Value(QStringLiteral("S")));
    // Marking goes straight on to saving, through the button when the screen has one.
    // _DesmarcarTodos changes the rows but leaves the save to the user.
    if (Tela.btnOk)
        ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), {}, Tela.btnOk);
    else
        _Ok();
}

void TDMUM9::_DesmarcarTodos()
{
    if (m_aba != Aba::Orcamentaria && m_aba != Aba::ReceitaExtra && m_aba != Aba::DespesaExtra)
        return;
    AtribuiAosListados(*DataSetVisivel(), QStringLiteral("EXP_TCE"), Value(QStringLiteral("N")));
}

void TDMUM9::AlternaExportacao()
{
    if (m_aba != Aba::Orcamentaria || !QRRECDIS.active() || QRRECDIS.isEmpty())
        return;
    // Anything other than S, null included, counts as unmarked and becomes S. The change is only
    // posted, so it still waits for _Ok.
    const bool marcado = texto(QRRECDIS, "EXP_TCE") == QLatin1String("S");
    QRRECDIS.edit();
    QRRECDIS.fieldByName(QStringLiteral("EXP_TCE"))
        .setValue(marcado ? QStringLiteral("N") : QStringLiteral("S"));
    QRRECDIS.post();
}

// Gives each listed revenue the lowest list code that starts with its own leading digits. Codes
// already present are replaced too. The codes come from the loaded file list, even for years when
// the other methods use RECTAB, so m_temRecdis is required.
void TDMUM9::_ClassificacaoAutomatica()
{
    if (m_aba != Aba::Orcamentaria || !m_temRecdis || !QRRECDIS.active())
        return;
    // The list in code order, searched for the first code with the key.
    QStringList codigos;
    for (cdsXML_RECDIS.first(); !cdsXML_RECDIS.eof(); cdsXML_RECDIS.next())
        codigos << texto(cdsXML_RECDIS, "CODIGO").trimmed();
    // Sorting as text makes the first match the lowest code, whatever the order of the file.
    std::sort(codigos.begin(), codigos.end());
    const auto antes = QRRECDIS.afterScroll;
    QRRECDIS.afterScroll = {};
    for (QRRECDIS.first(); !QRRECDIS.eof(); QRRECDIS.next()) {
        // The cut comes before the dots are removed, so the key's length depends on them:
        // 1.1.1.2.02.00.00 is cut to 1.1.1.2.02 and gives 111202, which matches 11120200 before
        // 11120201.
        const QString chave = texto(QRRECDIS, "CODRE").left(10).remove(QLatin1Char('.'));
        QString achado;
        for (const QString& codigo : codigos) {
            if (codigo.startsWith(chave)) {
                achado = codigo;
                break;
            }
        }
        QRRECDIS.edit();
        // With no match achado is empty, and the row loses the code it had.
        QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).setValue(achado);
        QRRECDIS.post();
    }
    QRRECDIS.afterScroll = antes;
    QRRECDIS.first();
    MostraDescricao();
}

// Closes and opens the dataset again with its present SQL and parameters, so the entity filter is
// kept. It assigns no codes itself.
void TDMUM9::_Importar()
{
    if (m_aba != Aba::ReceitaExtra && m_aba != Aba::DespesaExtra)
        return;
    ConjuntoDm& cds = *DataSetVisivel();
    cds.close();
    cds.open();
    cds.first();
}

// Gathers what the code picker needs for the current row, including a caption made of the row's
// code and name. Nothing is returned when there is no row or the tab has no picker; the answer
// comes back through CodigoEscolhido.
std::optional<TDMUM9::Selecao> TDMUM9::SelecaoDoCodigo()
{
    ConjuntoDm* cds = DataSetVisivel();
    if (!cds || !cds->active() || cds->isEmpty())
        return std::nullopt;
    switch (m_aba) {
    case Aba::Orcamentaria:
        return Selecao{QStringLiteral("Código da Receita Orçamentária"), QStringLiteral("11"),
                       // The list's codes are digits: the revenue code's first four.
                       SomenteNumeros(texto(*cds, "CODRE")).left(4), true,
                       texto(*cds, "CODRE") + QStringLiteral(" - ") + texto(*cds, "NOMRE")};
    case Aba::Deducao:
        // Up to 2017 the deduction codes are listed with their leading 9. After that the list
        // comes from RECTAB without it, so no 9 is proposed and CodigoEscolhido adds it to the
        // choice.
        return Selecao{QStringLiteral("Códigos das Receitas de Dedução"), QStringLiteral("15"),
                       aposDezessete() ? QString() : QStringLiteral("9"), aposDezessete(),
                       texto(*cds, "CODRE_REF") + QStringLiteral(" - ") + texto(*cds, "NOMRE")};
    case Aba::ReceitaExtra:
        return Selecao{QStringLiteral("Código da Receita Extra"),
                       QStringLiteral("08"),
                       {},
                       true,
                       texto(*cds, "CODRE") + QStringLiteral(" - ") + texto(*cds, "NOMRE")};
    case Aba::DespesaExtra:
        return Selecao{QStringLiteral("Código da Despesa Extra"),
                       QStringLiteral("03"),
                       {},
                       true,
                       texto(*cds, "CODLO") + QStringLiteral(" - ") + texto(*cds, "NOME")};
    case Aba::Fonte:
    case Aba::Nenhuma:
        break;
    }
    return std::nullopt;
}

void TDMUM9::CodigoEscolhido(const QString& codigo)
{
    ConjuntoDm* cds = DataSetVisivel();
    if (!cds || m_aba == Aba::Fonte || !cds->active() || cds->isEmpty())
        return;
    // The row may already be in edit mode if the picker was opened while the user was typing in
    // it.
    if (cds->state() != DataSetState::Edit)
        cds->edit();
    // For deductions after 2017, a choice of 11120200 is stored as 911120200; chaveDaLista takes
    // the 9 off again before a lookup.
    const bool comNove = m_aba == Aba::Deducao && aposDezessete();
    cds->fieldByName(QStringLiteral("COD_TCE"))
        .setValue(comNove ? QStringLiteral("9") + codigo.trimmed() : codigo.trimmed());
    cds->post();
    MostraDescricao();
}

// Picks the code list that goes with the tab and the year. It can be null, on a tab without a list
// or before _Show has created cdsRectab, so callers check listaPresente first. The casts are there
// because lookup is called on a non-const dataset from const methods.
ClientDataSet* TDMUM9::listaDaAba() const
{
    switch (m_aba) {
    case Aba::Orcamentaria:
    case Aba::Deducao:
        return aposDezessete() ? static_cast<ClientDataSet*>(cdsRectab.get())
                               : const_cast<ClientDataSet*>(&cdsXML_RECDIS);
    case Aba::ReceitaExtra:
        return const_cast<ClientDataSet*>(&cdsXML_RECDIS_EXT);
    case Aba::DespesaExtra:
        return const_cast<ClientDataSet*>(&cdsXML_DESDIS);
    case Aba::Fonte:
    case Aba::Nenhuma:
        break;
    }
    return nullptr;
}

// Follows the same choices as listaDaAba and must be kept in step with it: true here is what
// allows the pointer from there to be used.
bool TDMUM9::listaPresente() const
{
    switch (m_aba) {
    case Aba::Orcamentaria:
    case Aba::Deducao:
        return aposDezessete() ? cdsRectab && cdsRectab->active() : m_temRecdis;
    case Aba::ReceitaExtra:
        return m_temRecdisExt;
    case Aba::DespesaExtra:
        return m_temDesdis;
    case Aba::Fonte:
    case Aba::Nenhuma:
        break;
    }
    return false;
}

QString TDMUM9::chaveDaLista(const Value& codigo) const
{
    const QString texto = codigo.toString();
    // Skips the leading 9 and takes the next 8 characters: 911120200 is looked up as 11120200. On
    // other tabs the whole code is used, reduced to its digits.
    if (m_aba == Aba::Deducao && aposDezessete())
        return SomenteNumeros(texto.mid(1, 8));
    return SomenteNumeros(texto);
}

void TDMUM9::MostraDescricao()
{
    QObject* rotulo = m_aba == Aba::Orcamentaria ? Tela.lblTitRecOrc
                      : m_aba == Aba::Deducao    ? Tela.lblTitRecDed
                                                 : nullptr;
    // Without a list the label keeps its present text. With one, an empty dataset or an unknown
    // code clears it.
    if (!rotulo || !listaPresente())
        return;
    ConjuntoDm& cds = *DataSetVisivel();
    QString legenda;
    if (cds.active() && !cds.isEmpty()) {
        const QString chave = chaveDaLista(cds.fieldByName(QStringLiteral("COD_TCE")).value());
        const std::vector<Value> achado = listaDaAba()->lookup(
            QStringLiteral("CODIGO"), {Value(chave)}, QStringLiteral("CODIGO;DESCRICAO"));
        // The values come back in the order asked for, code and then description. A blank key is
        // refused even if the lookup found something, so that a row without a code shows no
        // description.
        if (!chave.isEmpty() && !achado.empty())
            legenda = QString(17, QLatin1Char(' ')) + achado.at(0).toString().trimmed() +
                      QStringLiteral("  ") + achado.at(1).toString().trimmed();
    }
    ComandoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUI"), legenda, rotulo);
}

// Tells whether a row still needs a valid code. A blank code is missing on every tab but the
// funding sources, where the answer is false for any value. When the list could not be loaded a
// filled code is accepted, since there is nothing to compare it with; otherwise it must be found
// in the list.
bool TDMUM9::CodigoAusente(const Value& codigo) const
{
    if (m_aba == Aba::Fonte)
        return false;
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return true;
    if (!listaPresente())
        return false;
    return listaDaAba()
        ->lookup(QStringLiteral("CODIGO"), {Value(chaveDaLista(codigo))}, QStringLiteral("CODIGO"))
        .empty();
}

QString TDMUM9::EnderecoManualReceita()
{
    // The setting is read from the suite's ini file at each call, and nothing is kept in this
    // class.
    return ini::IniFile(ArquivoIniSuite())
        .readString(u"VELTA", u"Endereco_Manual_Receita")
        .trimmed();
}

} // namespace velta
