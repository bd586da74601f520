#pragma once

#include "pcasp/pcasp_data_access.h"
#include "pcasp/pcasp_resultados.h"
#include "shell/erros.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velta {

// A rule of the service that cannot answer: its text is for the user.
class ErroPCASP : public Erro
{
public:
    using Erro::Erro;
};

// One complement of a funding source that a screen offers: the code it
// stores and the text it shows. A combo box shows the descriptions and
// stores the codes, a grid's pick list takes the descriptions, a string
// list the codes.
struct ComplementoFonte
{
    QString codigo;
    QString descricao;
};

// A check list of a screen as plain data: the captions in category order
// and which of them the user ticked.
struct ListaMarcavel
{
    QStringList itens;
    QList<bool> marcados;
};

// The PCASP rules service: every answer that depends on the client's state
// and exercise year under the national public-sector chart of accounts.
// Holders keep it in a std::shared_ptr; the last holder releases it. Lists
// of options come as plain data that the caller shows in its own control.
class IPCASP
{
public:
    virtual ~IPCASP() = default;

    virtual int RetornaVersaoEvento() = 0;
    virtual bool VersaoEventoAtualizada(int versao) = 0;
    virtual std::shared_ptr<IPCASPDespesaResult> RetornaDespesa(const QString& natureza) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> RetornaReceita(const QString& codigo) = 0;
    virtual bool UtilizaPcasp() = 0;
    virtual bool UtilizaPcaspEstado() = 0;
    virtual bool UtilizaPlanoPadrao() const = 0;
    virtual QString Retorna_UF_RECEITA() const = 0;
    virtual QString Retorna_UF_DESPESA() const = 0;
    virtual QString Retorna_UF_PLANO() const = 0;
    virtual bool PCASP2018() const = 0;
    virtual int NiveisCodigoReceita() const = 0;
    virtual QString MascaraCodigoReceita() const = 0;
    virtual QString MascaraFonte() const = 0;
    virtual int DigitosUF(const QString& uf) const = 0;
    virtual QString RetornaContaContrapartida(const QString& conta) = 0;
    // Mode "A" names (QStringList), "S" select list, "G" group-by list
    // (QString); an invalid QVariant where the catalogue defines nothing.
    virtual QVariant RetornaCamposContaCorrente(int tipo, const QString& modo) const = 0;
    virtual QVariant RetornaCamposMSC(int tipo, const QString& modo) = 0;
    virtual QVariant RetornaCamposMSC2022(int tipo, const QString& modo) = 0;
    virtual QVariant RetornaArquivoAuxiliar(const QString& nomeArquivo) = 0;
    virtual QString FiltroRecursoLivre(const QString& alias) = 0;
    virtual bool ExisteNaturezaDespesa(const QString& natureza, bool somenteAnalitica) = 0;
    virtual QString FiltroNaturezaDespesa(const QString& natureza, const QString& subelemento) = 0;
    // The category filters: a mode below the number of categories gives
    // that category's condition, the next one the OR of the categories
    // ticked in the list, the one after fills the list with the captions.
    virtual QString FiltroCovidEmendas(const QString& alias, std::uint8_t modo,
                                       ListaMarcavel* lista) = 0;
    virtual QString FiltroCategoriaFonte(const QString& alias, std::uint8_t modo,
                                         ListaMarcavel* lista) = 0;
    virtual QString FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                                      std::uint8_t modo, ListaMarcavel* lista) = 0;
    // The combine mode over a list of categories.
    virtual QString FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                                      const QList<int>& categorias) = 0;
    virtual bool PossuiMovimentoMes(std::uint8_t mes, const QString& entidade) = 0;
    virtual bool ComplementosFonte(QList<ComplementoFonte>& destino, const QString& fonte,
                                   const QString& tipo, const QString& funcional,
                                   const QString& naturezaReceita, int seletor) = 0;
    virtual bool ComplementosFonte2023(QList<ComplementoFonte>& destino, const QString& fonte,
                                       int seletor) = 0;
    virtual ResultadoConsulta RetornaNaturezasDespesa() = 0;
    virtual bool NaturezaElementoEspecial(const QString& natureza) = 0;
    virtual bool UtilizaNovaFonte() = 0;
    // Copies this instance's configuration into pObj, creating it when empty.
    virtual void Assign(std::shared_ptr<IPCASP>& pObj) const = 0;
};

} // namespace velta
