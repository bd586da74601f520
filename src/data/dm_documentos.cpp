/*
 * Keeps XML documents in the database under their upper-case file names and takes in local files
 * of the same name. Loading a document or asking whether it exists first imports a file found at
 * the given path, then reads the stored row through cdsXML_DB. Writes go through gravaDocumento,
 * which commits in the shared transaction, and a local file is renamed only after that succeeded.
 * The signature check is built on these routines, while the list of recent files stays in a local
 * file.
 */
#include "data/dm.h"
#include "platform/dataset/dataset_error.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/texto.h"
#include "shell/utilitarios.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velta {

namespace {

// The name a document is stored under: the file name without its folder,
// in upper case.
QString nomeDocumento(const QString& arquivo)
{
    return MaiusculasAZ(QFileInfo(arquivo).fileName());
}

// The copy stays in the same folder: X.XML becomes _IMPORTADO_X.XML there.
QString copiaImportada(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    return info.dir().filePath(QStringLiteral("_IMPORTADO_") + info.fileName());
}

const char* const kLados[] = {"ESQUERDA", "CENTRO", "DIREITA"};

// The seventeen fields of the stored report signatures.
void declaraAssinaturas(ClientDataSet& cds)
{
    cds.clearDeclaredFields();
    cds.declareField(QStringLiteral("COD_EMPRESA"), FieldType::String, 6);
    // Declares one field per side, so NOME_ becomes NOME_ESQUERDA, NOME_CENTRO and NOME_DIREITA.
    // Five prefixes times three sides, plus COD_EMPRESA and CODLO, make the seventeen.
    const auto porLado = [&cds](const char* prefixo, FieldType tipo, int tamanho) {
        for (const char* lado : kLados)
            cds.declareField(QString::fromLatin1(prefixo) + QString::fromLatin1(lado), tipo,
                             tamanho);
    };
    porLado("FAZ_", FieldType::Boolean, 0);
    porLado("NOME_", FieldType::String, 200);
    porLado("CARGO_", FieldType::String, 200);
    porLado("CPF_", FieldType::String, 20);
    porLado("TIPO_", FieldType::Integer, 0);
    cds.declareField(QStringLiteral("CODLO"), FieldType::String, 6);
}

} // namespace

void Tdm::abreDocumento(const QString& nome)
{
    cdsXML_DB.close();
    cdsXML_DB.paramByName(QStringLiteral("NOME")).value = nome;
    cdsXML_DB.open();
}

bool Tdm::gravaDocumento(const QString& nome, const QByteArray& conteudo)
{
    abreDocumento(nome);
    // One row per name: a missing document is appended, an existing one is overwritten in place.
    if (cdsXML_DB.isEmpty()) {
        cdsXML_DB.append();
        cdsXML_DB.fieldByName(QStringLiteral("NOMEARQUIVO")).setValue(nome);
    } else {
        cdsXML_DB.edit();
    }
    cdsXML_DB.fieldByName(QStringLiteral("ARQUIVO")).setValue(conteudo);
    cdsXML_DB.post();
    // This concludes the shared transaction, so work already pending in it is committed or rolled
    // back together with the document.
    const bool gravou = AplicaNaTransacao(cdsXML_DB, 0) == 0;
    // The refused row is dropped from the pending changes before the dataset is closed and used
    // for another document.
    if (!gravou)
        cdsXML_DB.cancelUpdates();
    cdsXML_DB.close();
    return gravou;
}

bool Tdm::importaArquivo(const QString& ARQUIVO, bool substituiCopia)
{
    // When the store fails the file keeps its name, so the next call tries the import again.
    if (!gravaDocumento(nomeDocumento(ARQUIVO), LeArquivo(ARQUIVO)))
        return false;
    // Only now that the database holds it may the file stop being imported.
    const QString copia = copiaImportada(ARQUIVO);
    if (QFileInfo::exists(copia)) {
        if (!substituiCopia)
            return true;
        // QFile::rename does not overwrite, so an older copy has to go first.
        QFile::remove(copia);
    }
    QFile::rename(ARQUIVO, copia);
    return true;
}

void Tdm::LOAD_XML_DB(ClientDataSet& CDS, const QString& ARQUIVO)
{
    // The result is ignored on purpose of the flow below: if the import fails, the document
    // already in the database is loaded instead.
    if (QFileInfo::exists(ARQUIVO))
        importaArquivo(ARQUIVO, false);
    abreDocumento(nomeDocumento(ARQUIVO));
    if (!cdsXML_DB.isEmpty()) {
        const QByteArray pacote = cdsXML_DB.fieldByName(QStringLiteral("ARQUIVO")).asBytes();
        // Reached only when a document was found; otherwise CDS keeps its rows and state. The
        // declared fields are cleared so that the structure comes from the loaded bytes.
        CDS.close();
        CDS.clearDeclaredFields();
        CDS.loadFromBytes(pacote, nomeDocumento(ARQUIVO));
    }
    cdsXML_DB.close();
}

void Tdm::SAVE_XML_DB(ClientDataSet& CDS, const QString& ARQUIVO)
{
    // A pending edit and the change log are settled before the bytes are taken, so the document
    // holds the rows as they now stand.
    CDS.checkBrowseMode();
    CDS.mergeChangeLog();
    const QString nome = nomeDocumento(ARQUIVO);
    // Raising here, before the rename below, leaves a local file where it was when the database
    // refused the document.
    if (!gravaDocumento(nome, CDS.saveToBytes()))
        throw Erro(QStringLiteral("Não foi possível gravar o documento ") + nome +
                   QStringLiteral(" no banco de dados."));
    if (QFileInfo::exists(ARQUIVO) && !QFileInfo::exists(copiaImportada(ARQUIVO)))
        QFile::rename(ARQUIVO, copiaImportada(ARQUIVO));
}

bool Tdm::XML_DB_EXISTE(const QString& ARQUIVO)
{
    // Asking is not free of effects: a local file is imported first and replaces an older
    // set-aside copy.
    if (QFileInfo::exists(ARQUIVO))
        importaArquivo(ARQUIVO, true);
    abreDocumento(nomeDocumento(ARQUIVO));
    const bool existe = !cdsXML_DB.isEmpty() &&
                        !cdsXML_DB.fieldByName(QStringLiteral("NOMEARQUIVO")).asString().isEmpty();
    cdsXML_DB.close();
    return existe;
}

bool Tdm::XML_DB_DELETE(const QString& ARQUIVO)
{
    try {
        qrXML.close();
        qrXML.setCommandText(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"));
        qrXML.paramByName(QStringLiteral("NOME")).value = nomeDocumento(ARQUIVO);
        // Inside an active shared transaction the deletion is committed or rolled back with it.
        // True means that the command ran, even if no row had that name.
        qrXML.ExecSQL(EmTransacao() ? vTransacao.get() : nullptr);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Tdm::XML_RECENTES(const QString& ARQUIVO)
{
    const QString lista =
        RetornaCaminho(QStringLiteral("D")) + QStringLiteral("ARQAUDESPRECENTE.XML");
    cdsRecente.close();
    // The first use writes an empty list, so that the code below can load the file in either case.
    if (!QFileInfo::exists(lista)) {
        cdsRecente.clearDeclaredFields();
        cdsRecente.declareField(QStringLiteral("ARQUIVO"), FieldType::String, 255);
        cdsRecente.declareField(QStringLiteral("DATAHORA"), FieldType::DateTime);
        cdsRecente.createDataSet();
        cdsRecente.saveToFile(lista);
        cdsRecente.close();
    }
    cdsRecente.clearDeclaredFields();
    cdsRecente.loadFromFile(lista);
    cdsRecente.first();
    while (!cdsRecente.eof()) {
        // After a deletion the cursor already stands on the following row, so next() is called
        // only for a row that stays; calling it in both cases would skip one. Removing the old
        // entry keeps a file from being listed twice.
        if (cdsRecente.fieldByName(QStringLiteral("ARQUIVO")).asString() == ARQUIVO)
            cdsRecente.deleteRecord();
        else
            cdsRecente.next();
    }
    cdsRecente.saveToFile(lista);
    QDateTime agora = QDateTime::currentDateTime();
    // Drops the milliseconds: 10:15:30.482 is stored as 10:15:30.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    cdsRecente.append();
    cdsRecente.fieldByName(QStringLiteral("ARQUIVO")).setValue(ARQUIVO);
    cdsRecente.fieldByName(QStringLiteral("DATAHORA")).setValue(agora);
    cdsRecente.post();
    cdsRecente.saveToFile(lista);
    cdsRecente.close();
}

bool Tdm::VerificaAssinatura(const QString& CodEMP)
{
    const QString documento =
        RetornaCaminho(QStringLiteral("D")) + QStringLiteral("ASSINATURA_RELATORIO.XML");
    // A true result tells the caller to go on with the report; false means that the user chose to
    // define the signatures now. If the document does not exist yet, an empty one is created and
    // stored, which can raise Erro.
    if (XML_DB_EXISTE(documento)) {
        LOAD_XML_DB(CdsAssinatura, documento);
        if (!CdsAssinatura.active())
            CdsAssinatura.open();
    } else {
        CdsAssinatura.close();
        declaraAssinaturas(CdsAssinatura);
        CdsAssinatura.createDataSet();
        SAVE_XML_DB(CdsAssinatura, documento);
    }
    // Padded to four digits, never cut: a longer number cut to four would
    // select another entity's signatures.
    const QString codigo = QString::number(
        ConverteInteiro(ZerosEsquerda(CodEMP, std::max<int>(4, static_cast<int>(CodEMP.size())))));
    // The dataset stays open and filtered after the return, so the caller sees only this entity's
    // signatures.
    CdsAssinatura.setFilter(QStringLiteral("COD_EMPRESA = '") + codigo + QLatin1Char('\''));
    CdsAssinatura.setFiltered(true);
    if (!CdsAssinatura.isEmpty())
        return true;
    const QString pergunta =
        QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
        QStringLiteral("\" ") + QuebraLinha() +
        QStringLiteral("Deseja definir as assinaturas agora?") + QuebraLinha() + QuebraLinha() +
        QStringLiteral(
            "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.");
    const Botao resposta =
        MensagemComTitulo(QStringLiteral("Definir Assinaturas?"), pergunta,
                          TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao, Botao::Nao);
    return resposta != Botao::Sim;
}

} // namespace velta
