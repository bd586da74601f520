#pragma once

#include "sagres/escritor_arquivo.h"

namespace velta {

class DocumentoSagres;

// EmpenhoseRP.xml: the month's commitments, the retentions on their
// payments, the restos a pagar of earlier exercises (January) and the
// retentions on their payments. Months 13 and 14 write the header only.
class EscritorEmpenhoseRP : public EscritorArquivo
{
public:
    QString nome() const override { return QStringLiteral("EmpenhoseRP"); }
    void Gera(TdmGeraArquivoXML& dm) override;

    static void GeraEmpenhos(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    static void GeraRetencaoEmpenhos(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    static void GeraRestosInscritos(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
    static void GeraRetencaoRestos(TdmGeraArquivoXML& dm, DocumentoSagres& doc);
};

} // namespace velta
