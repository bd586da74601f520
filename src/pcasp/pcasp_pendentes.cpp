#include "pcasp/pcasp_service.h"

// Operations of the service's contract with the suite's other modules whose
// rules this module does not carry yet. None of them is called here; a
// caller gets a clear refusal instead of an answer that looks right.

namespace velta {

namespace {

[[noreturn]] void indisponivel(const char* operacao)
{
    throw ErroPCASP(QStringLiteral("A operação %1 do serviço PCASP não está disponível nesta "
                                   "versão do módulo.")
                        .arg(QLatin1String(operacao)));
}

} // namespace

QVariant TPCASP::RetornaCamposMSC(int, const QString&)
{
    indisponivel("RetornaCamposMSC");
}

QVariant TPCASP::RetornaCamposMSC2022(int, const QString&)
{
    indisponivel("RetornaCamposMSC2022");
}

QVariant TPCASP::RetornaArquivoAuxiliar(const QString&)
{
    indisponivel("RetornaArquivoAuxiliar");
}

} // namespace velta
