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
    void Gera(ServicosEscritor& dm) override;
    void Antecipa(ServicosEscritor& dm) override;

    static void GeraEmpenhos(ServicosEscritor& dm, DocumentoSagres& doc);
    static void GeraRetencaoEmpenhos(ServicosEscritor& dm, DocumentoSagres& doc);
    static void GeraRestosInscritos(ServicosEscritor& dm, DocumentoSagres& doc);
    static void GeraRetencaoRestos(ServicosEscritor& dm, DocumentoSagres& doc);

private:
    // The budget classification a commitment and a resto both open with,
    // from the unit to the expense element.
    static void EscreveClassificacao(DocumentoSagres& doc, pugi::xml_node no,
                                     const LinhaConsulta& linha);
};

} // namespace velta
