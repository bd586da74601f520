/*
 * Keeps the error log and the trace rows in two client datasets, each with its XML file under the
 * folder CaminhoLogErros gives. preparaLog has to declare the log's fields before reiniciaLog or
 * RegistraErro creates the dataset. RegistraErro adds rows in memory alone; salvaLog puts them on
 * disk, and _Imprimir reads them back from there through recarregaLog. The trace is opened empty
 * by preparaRastro and written by salvaRastro.
 */
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/relatorios_gerador.h"

#include <QDir>
#include <QFile>

namespace velta {

namespace {

const QString kArquivoLog = QStringLiteral("LOG_ERROS.XML");
const QString kIndiceLog = QStringLiteral("SEQ;ID");

void defineCamposLog(ClientDataSet& log)
{
    // Clearing first lets the fields be declared again without doubling them.
    log.clearDeclaredFields();
    log.declareField(QStringLiteral("SEQ"), FieldType::Integer);
    log.declareField(QStringLiteral("STATUS"), FieldType::FixedChar, 1);
    log.declareField(QStringLiteral("TIPO"), FieldType::FixedChar, 60);
    log.declareField(QStringLiteral("ID"), FieldType::FixedChar, 60);
    log.declareField(QStringLiteral("ERRO"), FieldType::FixedChar, 256);
    log.declareField(QStringLiteral("SOLUCAO"), FieldType::Memo);
    FieldDef resumo(QStringLiteral("RESUMO_SOULUCAO"), FieldType::String, 250);
    resumo.kind = FieldKind::InternalCalc;
    log.declareField(resumo);
}

QString caminhoRastro(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("TmpRR/LancamentoContabil.xml"));
}

} // namespace

void TdmGeraArquivoXML::preparaLog()
{
    defineCamposLog(cdsXML_Erros);
    // The summary is worked out from SOLUCAO, cut to the 250 characters its field is declared
    // with.
    cdsXML_Erros.onCalcFields = [](ClientDataSet& log) {
        log.fieldByName(QStringLiteral("RESUMO_SOULUCAO"))
            .setValue(log.fieldByName(QStringLiteral("SOLUCAO")).asString().left(250));
    };
}

QString TdmGeraArquivoXML::arquivoLog() const
{
    // Joined with no separator between, so the folder has to end in one; caminhoRastro leaves that
    // to QDir.
    return CaminhoLogErros() + kArquivoLog;
}

void TdmGeraArquivoXML::reiniciaLog()
{
    cdsXML_Erros.close();
    // The old file goes and an empty log is saved in its place, so a later reload cannot bring
    // back the rows of an earlier run.
    QFile::remove(arquivoLog());
    cdsXML_Erros.createDataSet();
    cdsXML_Erros.setIndexFieldNames(kIndiceLog);
    cdsXML_Erros.saveToFile(arquivoLog());
}

void TdmGeraArquivoXML::RegistraErro(int Seq, const QString& Tipo, const QString& Id,
                                     const QString& Erro, const QString& Solucao)
{
    // An error registered with the log closed starts a new dataset, and the file on disk stays as
    // it was until salvaLog.
    if (!cdsXML_Erros.active()) {
        cdsXML_Erros.createDataSet();
        cdsXML_Erros.setIndexFieldNames(kIndiceLog);
    }
    cdsXML_Erros.first();
    cdsXML_Erros.append();
    cdsXML_Erros.fieldByName(QStringLiteral("SEQ")).setValue(Seq);
    cdsXML_Erros.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("E"));
    cdsXML_Erros.fieldByName(QStringLiteral("TIPO")).setValue(Tipo);
    cdsXML_Erros.fieldByName(QStringLiteral("ID")).setValue(Id);
    cdsXML_Erros.fieldByName(QStringLiteral("ERRO")).setValue(Erro);
    cdsXML_Erros.fieldByName(QStringLiteral("SOLUCAO")).setValue(Solucao);
    cdsXML_Erros.post();
    // Only raised here: reiniciaLog empties the log but leaves this flag alone.
    ComErro = true;
}

void TdmGeraArquivoXML::salvaLog()
{
    cdsXML_Erros.saveToFile(arquivoLog());
}

void TdmGeraArquivoXML::recarregaLog()
{
    // Closing drops the rows in memory, so those registered since the last salvaLog are lost.
    cdsXML_Erros.close();
    cdsXML_Erros.loadFromFile(arquivoLog());
    cdsXML_Erros.setIndexFieldNames(kIndiceLog);
}

void TdmGeraArquivoXML::_Imprimir()
{
    recarregaLog();
    ImprimeRelatorio(*RelErro(cdsXML_Erros, Cliente(), MEXER));
}

void TdmGeraArquivoXML::preparaRastro()
{
    const QString arquivo = caminhoRastro(CaminhoLogErros());
    // The folder has to exist before the save below, which creates the file but is not relied on
    // to make TmpRR.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile::remove(arquivo);
    cdsTEMP.close();
    cdsTEMP.clearDeclaredFields();
    cdsTEMP.declareField(QStringLiteral("sequencia"), FieldType::String, 10);
    cdsTEMP.declareField(QStringLiteral("balco"), FieldType::String, 17);
    cdsTEMP.declareField(QStringLiteral("tiponaturezalancamento"), FieldType::String, 1);
    cdsTEMP.declareField(QStringLiteral("valor"), FieldType::Currency);
    cdsTEMP.declareField(QStringLiteral("tipo"), FieldType::String, 6);
    cdsTEMP.declareField(QStringLiteral("obs"), FieldType::String, 80);
    cdsTEMP.createDataSet();
    cdsTEMP.saveToFile(arquivo);
    cdsTEMP.close();
    cdsTEMP.loadFromFile(arquivo);
}

void TdmGeraArquivoXML::salvaRastro()
{
    cdsTEMP.saveToFile(caminhoRastro(CaminhoLogErros()));
}

} // namespace velta
