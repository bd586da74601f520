#pragma once

#include "sagres/escritor_arquivo.h"

namespace velta {

class DocumentoSagres;

// CadastrosAuxiliares.xml: the registers the other files refer to. For the
// months 1 to 12 the budget law (January), budget units, programs, actions,
// decrees, bank reconciliation and suppliers; for 13 and 14 the bank
// reconciliation alone.
class EscritorCadastrosAuxiliares : public EscritorArquivo
{
public:
    QString nome() const override { return QStringLiteral("CadastrosAuxiliares"); }
    void Gera(TdmGeraArquivoXML& dm) override;

private:
    void GeraOrcamento(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    void GeraUnidadeOrcamentaria(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    void GeraProgramas(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    void GeraAcoes(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    void GeraDecretos(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    // conciliacao_fornecedores.cpp
    void GeraConciliacaoBancaria(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    void GeraFornecedores(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
};

} // namespace velta
