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
    void Gera(ServicosEscritor& dm) override;

private:
    void GeraOrcamento(ServicosEscritor& dm, DocumentoSagres& doc);
    void GeraUnidadeOrcamentaria(ServicosEscritor& dm, DocumentoSagres& doc);
    void GeraProgramas(ServicosEscritor& dm, DocumentoSagres& doc);
    void GeraAcoes(ServicosEscritor& dm, DocumentoSagres& doc);
    void GeraDecretos(ServicosEscritor& dm, DocumentoSagres& doc);
    // conciliacao_fornecedores.cpp
    void GeraConciliacaoBancaria(ServicosEscritor& dm, DocumentoSagres& doc);
    void GeraFornecedores(ServicosEscritor& dm, DocumentoSagres& doc);
};

} // namespace velta
