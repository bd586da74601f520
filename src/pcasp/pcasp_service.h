#pragma once

#include "pcasp/pcasp_interface.h"

#include <memory>
#include <optional>

namespace velta {

// The rules service for one state, one exercise year and one entity number,
// reading both databases through its data-access object.
class TPCASP : public IPCASP
{
public:
    // Builds a ready instance; raises ErroPCASP when the entity number is
    // negative and the client table holds more than one client.
    // cnpjEspecialMG is the setting of the MG client whose old source codes
    // join group and code; empty never matches.
    TPCASP(const QString& Estado, const QString& Exercicio,
           std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
           const QString& cnpjEspecialMG = {});
    static std::shared_ptr<IPCASP> Create(const QString& Estado, const QString& Exercicio,
                                          std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
                                          const QString& cnpjEspecialMG = {});

    int RetornaVersaoEvento() override;
    bool VersaoEventoAtualizada(int versao) override;
    std::shared_ptr<IPCASPDespesaResult> RetornaDespesa(const QString& natureza) override;
    std::shared_ptr<IPCASPReceitaResult> RetornaReceita(const QString& codigo) override;
    bool UtilizaPcasp() override;
    bool UtilizaPcaspEstado() override;
    bool UtilizaPlanoPadrao() const override { return FUtilizaPlanoPadrao; }
    QString Retorna_UF_RECEITA() const override { return F_UF_RECEITA; }
    QString Retorna_UF_DESPESA() const override { return F_UF_DESPESA; }
    QString Retorna_UF_PLANO() const override { return F_UF_PLANO; }
    bool PCASP2018() const override;
    int NiveisCodigoReceita() const override;
    QString MascaraCodigoReceita() const override;
    QString MascaraFonte() const override;
    int DigitosUF(const QString& uf) const override;
    QString RetornaContaContrapartida(const QString& conta) override;
    QVariant RetornaCamposContaCorrente(int tipo, const QString& modo) const override;
    QVariant RetornaCamposMSC(int tipo, const QString& modo) override;
    QVariant RetornaCamposMSC2022(int tipo, const QString& modo) override;
    QVariant RetornaArquivoAuxiliar(const QString& nomeArquivo) override;
    QString FiltroRecursoLivre(const QString& alias) override;
    bool ExisteNaturezaDespesa(const QString& natureza, bool somenteAnalitica) override;
    QString FiltroNaturezaDespesa(const QString& natureza, const QString& subelemento) override;
    QString FiltroCovidEmendas(const QString& alias, std::uint8_t modo,
                               ListaMarcavel* lista) override;
    QString FiltroCategoriaFonte(const QString& alias, std::uint8_t modo,
                                 ListaMarcavel* lista) override;
    QString FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                              std::uint8_t modo, ListaMarcavel* lista) override;
    QString FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                              const QList<int>& categorias) override;
    bool PossuiMovimentoMes(std::uint8_t mes, const QString& entidade) override;
    bool ComplementosFonte(QList<ComplementoFonte>& destino, const QString& fonte,
                           const QString& tipo, const QString& funcional,
                           const QString& naturezaReceita, int seletor) override;
    bool ComplementosFonte2023(QList<ComplementoFonte>& destino, const QString& fonte,
                               int seletor) override;
    ResultadoConsulta RetornaNaturezasDespesa() override;
    bool NaturezaElementoEspecial(const QString& natureza) override;
    bool UtilizaNovaFonte() override;
    void Assign(std::shared_ptr<IPCASP>& pObj) const override;

private:
    TPCASP() = default;

    void CarregaEstadosPCASP();
    QString FiltroDB(const QString& alias, const QString& palavra) const;
    int Ano() const;
    // The national expense natures of the year, read once.
    const ResultadoConsulta& NaturezasNacionais();
    QString CondicaoCovid(const QString& alias) const;
    QString CondicaoCovidEnsinoSaude(const QString& primeiroAlias,
                                     const QString& segundoAlias) const;
    QString CondicaoEnsinoSaude(int categoria, const QString& primeiroAlias,
                                const QString& segundoAlias) const;

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int FDB = 0;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = false;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
    // Never copied by Assign: a copy reads its own.
    std::optional<ResultadoConsulta> _CdsNMSC;
};

// The caption of an education and health category (0 to 15), empty for
// any other value.
QString DescricaoCategoriaEnsinoSaude(int categoria);

} // namespace velta
