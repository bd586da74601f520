/*
 * Keeps the report signatures in one stored XML document, with a row for each pair of entity and
 * unit and three blocks of fields in that row. A selection change sets VarCodEMP or VarCodUNIDADE,
 * reloads the document into CdsAssinatura and copies the matching row into the blocks; confirming
 * writes the blocks back to that row and saves the document whole. The register queries share
 * cdsAUX and close it when they finish, so it carries nothing from one call to the next. FormShow
 * goes first, since it is where a damaged document is repaired; later calls let a load error
 * through.
 */
#include "data/assinatura.h"

#include "data/dm.h"
#include "shell/caminhos.h"
#include "shell/copia_registros.h"
#include "shell/erros.h"
#include "shell/mensagens.h"

#include <QRegularExpression>

namespace velta {

namespace {

const QString kDocumento = QStringLiteral("ASSINATURA_RELATORIO.XML");

// The TABEMPRESA columns a type copies: name and CPF stem, position stem.
struct ColunasTipo
{
    // Completes NOME_ and CPF_; the position has a stem of its own because the two can differ, as
    // in NOME_CONT beside CARGO_CONTADOR.
    const char* raiz;
    const char* raizCargo;
};
constexpr ColunasTipo kColunasTipo[] = {
    {"AUTORID", "AUTORID"}, {"CONT", "CONTADOR"}, {"TESOU", "TESOU"},
    {"ORDENA", "ORDENA"},   {"FINAN", "FINAN"},
};

QString campo(const char* prefixo, LadoAssinatura lado)
{
    return QString::fromLatin1(prefixo) + SufixoLado(lado);
}

// Erro carries its text as a QString, taken as it is; for other exceptions what() is read as
// UTF-8.
QString mensagemErro(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

} // namespace

QString SufixoLado(LadoAssinatura lado)
{
    // Direita leaves the switch for the last return, which also answers a value outside the enum.
    switch (lado) {
    case LadoAssinatura::Esquerda:
        return QStringLiteral("ESQUERDA");
    case LadoAssinatura::Centro:
        return QStringLiteral("CENTRO");
    case LadoAssinatura::Direita:
        break;
    }
    return QStringLiteral("DIREITA");
}

const QStringList& TiposAssinatura()
{
    // The position in this list is what the TIPO_ fields store, so a new kind goes at the end;
    // moving a line would change the kind of signer in documents already saved.
    static const QStringList tipos{QString(),
                                   QStringLiteral("AUTORIDADE"),
                                   QStringLiteral("CONTADOR"),
                                   QStringLiteral("TESOUREIRO"),
                                   QStringLiteral("AUTORIZADOR DE DESPESA"),
                                   QStringLiteral("SECRETÁRIO DE FINANÇAS")};
    return tipos;
}

QString ArquivoAssinaturas()
{
    return RetornaCaminho(QStringLiteral("D")) + kDocumento;
}

void DeclaraCamposAssinatura(ClientDataSet& cds, bool comCodlo)
{
    // The same datasets are declared again on later calls, so the previous layout is dropped
    // before the fields are added.
    cds.close();
    cds.clearDeclaredFields();
    cds.declareField(QStringLiteral("COD_EMPRESA"), FieldType::String, 6);
    for (LadoAssinatura lado : kLadosAssinatura) {
        cds.declareField(campo("FAZ_", lado), FieldType::Boolean);
        cds.declareField(campo("NOME_", lado), FieldType::String, 200);
        cds.declareField(campo("CARGO_", lado), FieldType::String, 200);
        cds.declareField(campo("CPF_", lado), FieldType::String, 20);
    }
    // The types follow all the block fields: 1 + 3 * 4 + 3 + 1 makes the seventeen.
    for (LadoAssinatura lado : kLadosAssinatura)
        cds.declareField(campo("TIPO_", lado), FieldType::Integer);
    if (comCodlo)
        cds.declareField(QStringLiteral("CODLO"), FieldType::String, 6);
}

int NumeroDaLinha(const QString& linha)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = numero.match(linha);
    if (!m.hasMatch())
        return -1;
    // Digits too large for an int match the pattern but fail here, and count as no number.
    bool ok = false;
    const int valor = m.captured(1).toInt(&ok);
    return ok ? valor : -1;
}

QString CodigoDaLinha(const QString& linha)
{
    // The first separator counts, so "01 - OBRAS - SUL" gives "01" although the name has a dash
    // too.
    const qsizetype separador = linha.indexOf(QStringLiteral(" - "));
    return separador < 0 ? QString() : linha.left(separador).trimmed();
}

TDefineAssinaturas::TDefineAssinaturas(Tdm& dm) : m_dm(dm) {}

TDefineAssinaturas::~TDefineAssinaturas()
{
    m_dm.cdsAUX.close();
    m_dm.CdsAssinatura.close();
}

// Leaves CdsAssinatura open with no rows, so callers go on without loading what was just stored.
void TDefineAssinaturas::criaDocumentoVazio()
{
    DeclaraCamposAssinatura(m_dm.CdsAssinatura);
    m_dm.CdsAssinatura.createDataSet();
    m_dm.SAVE_XML_DB(m_dm.CdsAssinatura, ArquivoAssinaturas());
}

// Both forms share one document name, so the old rows are read into CDSASSINATURAold before the
// save replaces them. CdsAssinatura is not touched here: the caller loads it again.
void TDefineAssinaturas::converteDocumentoAnterior()
{
    const QString documento = ArquivoAssinaturas();
    m_dm.LOAD_XML_DB(m_dm.CDSASSINATURAold, documento);
    DeclaraCamposAssinatura(m_dm.cdsassinaturaNova);
    m_dm.cdsassinaturaNova.createDataSet();
    m_dm.CDSASSINATURAold.first();
    CopiaRegistros(m_dm.CDSASSINATURAold, m_dm.cdsassinaturaNova);
    m_dm.SAVE_XML_DB(m_dm.cdsassinaturaNova, documento);
    m_dm.CDSASSINATURAold.close();
    m_dm.cdsassinaturaNova.close();
}

void TDefineAssinaturas::CarregaDocumento()
{
    ClientDataSet& cds = m_dm.CdsAssinatura;
    // A filter left on could hide rows from localizaLinha, and confirming would then append a
    // second row for the same entity and unit.
    cds.setFiltered(false);
    cds.close();
    const QString documento = ArquivoAssinaturas();
    if (!m_dm.XML_DB_EXISTE(documento)) {
        criaDocumentoVazio();
        return;
    }
    m_dm.LOAD_XML_DB(cds, documento);
    if (!cds.active())
        throw Erro(QStringLiteral("O documento ") + kDocumento +
                   QStringLiteral(" está vazio no banco de dados."));
    // The lack of CODLO marks the earlier form. The dataset is loaded a second time after the
    // conversion, so callers see one layout only.
    if (!cds.findField(QStringLiteral("CODLO"))) {
        cds.close();
        converteDocumentoAnterior();
        m_dm.LOAD_XML_DB(cds, documento);
    }
}

void TDefineAssinaturas::CarregaEntidades()
{
    entidades.clear();
    ClientDataSet& aux = m_dm.cdsAUX;
    aux.close();
    aux.setCommandText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    aux.open();
    // The consolidated line is offered just where there are entities; its leading 0 is read by
    // NumeroDaLinha like the other codes.
    if (!aux.isEmpty())
        entidades << QStringLiteral("0 - CONSOLIDADO");
    for (aux.first(); !aux.eof(); aux.next())
        entidades << aux.fieldByName(QStringLiteral("EMPRESA")).asString() + QStringLiteral(" - ") +
                         aux.fieldByName(QStringLiteral("NOME")).asString();
    aux.close();
}

bool TDefineAssinaturas::FormShow()
{
    ofereceUnidade = false;
    CarregaEntidades();
    VarCodEMP = QStringLiteral("0");
    // The try covers the document alone: a failure of the entity query above goes to the caller.
    try {
        CarregaDocumento();
    } catch (const std::exception& e) {
        const Botao resposta = Mensagem(
            QStringLiteral("Ocorreu um problema ao tentar carregar as assinaturas!") +
                QuebraLinha() + QStringLiteral("Erro:") + mensagemErro(e) + QuebraLinha() +
                QStringLiteral("Deseja que o sistema apague as assinaturas atuais para corrigir o "
                               "problema?"),
            TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Nao);
        // No is the default button, and an answer other than Sim ends here, before anything is
        // deleted.
        if (resposta != Botao::Sim)
            return false;
        m_dm.qrAux.close();
        m_dm.qrAux.setCommandText(
            QStringLiteral("delete from XMLFORFILES where nomearquivo='ASSINATURA_RELATORIO.XML'"));
        m_dm.qrAux.ExecSQL();
        criaDocumentoVazio();
        Mensagem(QStringLiteral("As assinaturas foram apagadas para tentar corrigir o problema! "
                                "Informe novamente as assinaturas!"),
                 TipoMensagem::Aviso);
    }
    MostraAssinaturas();
    return true;
}

void TDefineAssinaturas::cboEmpChange(const QString& linha)
{
    // A line without a number gives -1, raised to 0, the consolidated scope; "12 - SAUDE" gives
    // "12".
    VarCodEMP = QString::number(std::max(NumeroDaLinha(linha), 0));
    // A unit belongs to its entity: another entity starts on its own blocks.
    VarCodUNIDADE.clear();
    CarregaDocumento();
    MostraAssinaturas();
    ofereceUnidade = false;
    unidades.clear();
    // Units are listed for one entity, so the consolidated scope has none and ofereceUnidade stays
    // false.
    if (VarCodEMP != QLatin1String("0"))
        CarregaUnidades();
}

void TDefineAssinaturas::CarregaUnidades()
{
    unidades.clear();
    ofereceUnidade = m_dm.SistemaTCE_RR();
    if (!ofereceUnidade)
        return;
    // With no " - " in it, this line gives the empty code in CodigoDaLinha, which selects the
    // entity's own row.
    unidades << QStringLiteral("      ASSUME ASSINATURA DA ENTIDADE");
    ClientDataSet& aux = m_dm.cdsAUX;
    aux.close();
    // DISTINCT is needed because the join yields a unit once for each of its DESDIS rows; ORDER BY
    // 1 sorts by CODLO.
    aux.setCommandText(QStringLiteral(
        "SELECT DISTINCT TABUNIDADE.CODLO , TABUNIDADE.NOME FROM TABUNIDADE INNER JOIN DESDIS ON "
        "DESDIS.FK_TABUNIDADE=TABUNIDADE.PK_TABUNIDADE WHERE DESDIS.EXTRA='N' AND "
        "DESDIS.EMPRESA = :EMPRESA ORDER BY 1"));
    aux.paramByName(QStringLiteral("EMPRESA")).value = VarCodEMP.toInt();
    aux.open();
    for (aux.first(); !aux.eof(); aux.next())
        unidades << aux.fieldByName(QStringLiteral("CODLO")).asString().trimmed() +
                        QStringLiteral(" - ") + aux.fieldByName(QStringLiteral("NOME")).asString();
    aux.close();
}

void TDefineAssinaturas::cboUnidadeChange(const QString& linha)
{
    VarCodUNIDADE = CodigoDaLinha(linha);
    CarregaDocumento();
    MostraAssinaturas();
}

// On success the cursor stays on the matching row, where the callers read or edit it, so they must
// not move it in between.
bool TDefineAssinaturas::localizaLinha()
{
    ClientDataSet& cds = m_dm.CdsAssinatura;
    // CODLO may be missing or empty text in the packet; both mean the
    // entity's own blocks.
    for (cds.first(); !cds.eof(); cds.next()) {
        if (cds.fieldByName(QStringLiteral("COD_EMPRESA")).asString().trimmed() == VarCodEMP &&
            cds.fieldByName(QStringLiteral("CODLO")).asString().trimmed() == VarCodUNIDADE)
            return true;
    }
    return false;
}

void TDefineAssinaturas::MostraAssinaturas(std::optional<LadoAssinatura> lado)
{
    ClientDataSet& cds = m_dm.CdsAssinatura;
    if (!cds.active())
        CarregaDocumento();
    const bool achou = localizaLinha();
    for (LadoAssinatura l : kLadosAssinatura) {
        if (lado && *lado != l)
            continue;
        BlocoAssinatura& b = bloco(l);
        if (achou) {
            b.faz = cds.fieldByName(campo("FAZ_", l)).asBoolean();
            b.nome = cds.fieldByName(campo("NOME_", l)).asString();
            b.cargo = cds.fieldByName(campo("CARGO_", l)).asString();
            b.cpf = cds.fieldByName(campo("CPF_", l)).asString();
        } else {
            b.faz = true;
            b.nome.clear();
            b.cargo.clear();
            b.cpf.clear();
        }
        // With a single side the type is kept: PreencheAssinaturaPorTipo has just set it from the
        // combo, and the stored one would undo the choice.
        if (!lado) {
            const int tipo = achou ? cds.fieldByName(campo("TIPO_", l)).asInteger() : 0;
            // The list has six lines, so a stored type outside 0 to 5 is shown as the blank one.
            b.tipo = tipo >= 0 && tipo < TiposAssinatura().size() ? tipo : 0;
        }
    }
}

void TDefineAssinaturas::PreencheAssinaturaPorTipo(LadoAssinatura lado, int tipo)
{
    bloco(lado).tipo = tipo;
    if (tipo <= 0 || tipo >= TiposAssinatura().size()) {
        MostraAssinaturas(lado);
        return;
    }
    ClientDataSet& aux = m_dm.cdsAUX;
    aux.close();
    // The columns needed depend on the type and are named further down, so the whole row is
    // fetched.
    aux.setCommandText(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    aux.paramByName(QStringLiteral("EMPRESA")).value = VarCodEMP.toInt();
    aux.open();
    if (aux.isEmpty()) {
        aux.close();
        MostraAssinaturas(lado);
        return;
    }
    // tipo is 1 to 5 here. For 2 the entry is kColunasTipo[1], which reads NOME_CONT,
    // CARGO_CONTADOR and CPF_CONT; faz keeps its value.
    const ColunasTipo& colunas = kColunasTipo[tipo - 1];
    BlocoAssinatura& b = bloco(lado);
    b.nome =
        aux.fieldByName(QStringLiteral("NOME_") + QString::fromLatin1(colunas.raiz)).asString();
    b.cargo = aux.fieldByName(QStringLiteral("CARGO_") + QString::fromLatin1(colunas.raizCargo))
                  .asString();
    b.cpf = aux.fieldByName(QStringLiteral("CPF_") + QString::fromLatin1(colunas.raiz)).asString();
    aux.close();
}

void TDefineAssinaturas::BtnConfirmaClick()
{
    ClientDataSet& cds = m_dm.CdsAssinatura;
    if (!cds.active())
        CarregaDocumento();
    // Editing the row found keeps one row for each entity and unit; append serves the first save
    // of a pair.
    if (localizaLinha())
        cds.edit();
    else
        cds.append();
    cds.fieldByName(QStringLiteral("COD_EMPRESA")).setValue(VarCodEMP);
    cds.fieldByName(QStringLiteral("CODLO")).setValue(VarCodUNIDADE);
    for (LadoAssinatura l : kLadosAssinatura) {
        // A block with faz off is stored with its texts too, so they are still there when it is
        // switched on again.
        const BlocoAssinatura& b = bloco(l);
        cds.fieldByName(campo("FAZ_", l)).setValue(b.faz);
        cds.fieldByName(campo("NOME_", l)).setValue(b.nome);
        cds.fieldByName(campo("CARGO_", l)).setValue(b.cargo);
        cds.fieldByName(campo("CPF_", l)).setValue(b.cpf);
        cds.fieldByName(campo("TIPO_", l)).setValue(b.tipo);
    }
    cds.post();
    // The change log is folded into the data before the save, so the stored packet holds the final
    // rows and no pending edits.
    cds.mergeChangeLog();
    m_dm.SAVE_XML_DB(cds, ArquivoAssinaturas());
    Mensagem(QStringLiteral("Salvo com Sucesso!"), TipoMensagem::Informacao);
}

} // namespace velta
