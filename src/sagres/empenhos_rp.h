#pragma once

#include "sagres/escritor_arquivo.h"

#include <pugixml.hpp>

namespace velta {

class DocumentoSagres;
class LinhaConsulta;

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

private:
    // The budget classification a commitment and a resto both open with,
    // from the unit to the expense element.
    static void EscreveClassificacao(DocumentoSagres& doc, pugi::xml_node no,
                                     const LinhaConsulta& linha);
};

} // namespace velta
