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

QString TPCASP::FiltroRecursoLivre(const QString&)
{
    indisponivel("FiltroRecursoLivre");
}

bool TPCASP::ExisteNaturezaDespesa(const QString&, bool)
{
    indisponivel("ExisteNaturezaDespesa");
}

QString TPCASP::FiltroNaturezaDespesa(const QString&, const QString&)
{
    indisponivel("FiltroNaturezaDespesa");
}

QString TPCASP::FiltroCovidEmendas(const QString&, std::uint8_t, QStringList*)
{
    indisponivel("FiltroCovidEmendas");
}

QString TPCASP::FiltroCategoriaFonte(const QString&, std::uint8_t, QStringList*)
{
    indisponivel("FiltroCategoriaFonte");
}

QString TPCASP::FiltroEnsinoSaude(const QString&, const QString&, std::uint8_t, QStringList*)
{
    indisponivel("FiltroEnsinoSaude");
}

bool TPCASP::PossuiMovimentoMes(std::uint8_t, const QString&)
{
    indisponivel("PossuiMovimentoMes");
}

bool TPCASP::ComplementosFonte(QStringList&, const QString&, const QString&, const QString&,
                               const QString&, int)
{
    indisponivel("ComplementosFonte");
}

bool TPCASP::ComplementosFonte2023(QStringList&, const QString&, int)
{
    indisponivel("ComplementosFonte2023");
}

ResultadoConsulta TPCASP::RetornaNaturezasDespesa()
{
    indisponivel("RetornaNaturezasDespesa");
}

bool TPCASP::NaturezaElementoEspecial(const QString&)
{
    indisponivel("NaturezaElementoEspecial");
}

bool TPCASP::UtilizaNovaFonte()
{
    indisponivel("UtilizaNovaFonte");
}

} // namespace velta
