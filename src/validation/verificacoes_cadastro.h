#pragma once

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"
#include "validation/catalogo_fontes.h"
#include "validation/regras_fonte.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace velta {

// A refusal of the validator: its text is for the user.
class ErroVerificacoes : public Erro
{
public:
    using Erro::Erro;
};

// Settings of the validator that belong to the installation.
struct ConfiguracaoVerificacoes
{
    // Login of the connections (the database text of each one is given to
    // the constructor): the schema owner, with the password of the
    // installation and, when set, the client library of the suite ini.
    db::ConnectionParams acesso = padraoAcesso();
    // CNPJ of the MG entity whose old source rules still apply, as CADCLI.CGC
    // stores it (00000000/0000-00); empty never matches.
    QString cnpjExcecaoMG;

    static db::ConnectionParams padraoAcesso();
};

// The funding-source validator: knows the entity's state and exercise year
// and answers whether the parts of a funding-source code are valid for
// them. It runs its queries on connections of its own, never inside the
// transaction of the shared data module.
class TVerificacoesCadastro
{
public:
    // Opens the accounting database StrConn and sets the entity number as
    // its context variable _DB; prepares, without opening, the connections
    // to the reference database StrConnPCASP and to a previous year's
    // database. Raises db::Error when the database cannot be opened and
    // ErroVerificacoes when _DB is negative and the client table holds more
    // than one client.
    TVerificacoesCadastro(const QString& CodEmpresa, const QString& StrConn,
                          const QString& StrConnPCASP, bool UtilizaPlanoPadrao, int _DB,
                          const ConfiguracaoVerificacoes& configuracao = {});

    TVerificacoesCadastro(const TVerificacoesCadastro&) = delete;
    TVerificacoesCadastro& operator=(const TVerificacoesCadastro&) = delete;

    QString Erros() const { return VErros; }

    // The entity-number condition the validator's queries append.
    QString RetornaFiltroDB(const QString& alias, const QString& palavra) const;

    // The entity is the MG exception and the year is 2017 or earlier; raises
    // ErroConversao when the client's year is not a number.
    bool Verifica_EntidadeExcecaoMG() const;

    // The four parts of a funding-source code. A part (or a client year)
    // that the rule must read as a number and that is not one makes the
    // answer false; motivo, when given, receives why.
    bool VALIDA_FONRO_FR(const QString& X, QString* motivo = nullptr) const;
    bool VALIDA_IDUSO_FR(const QString& X, QString* motivo = nullptr) const;
    bool VALIDA_GRUPO_FR(const QString& X, QString* motivo = nullptr) const;
    bool VALIDA_CODIGO_FR(const QString& X, QString* motivo = nullptr) const;

    // Extra-budget source of SP from 2021: source group 19 with application
    // group 190 and code 000. TipoValidacao is "FICHA", "RECEITA" or
    // "PAGAMENTO"; MsgErro receives why a record is refused (lines separated
    // by a carriage return). The parameter CONTROLE_EXTRA of module CONTAS
    // is read once it holds a value.
    bool Existe_Fonte_Extra() const;
    bool Obriga_fonte_extra_tce();
    bool Fonte_Extra_Valida(const QString& AtpFonte, const QString& AFonte);
    QString Retorna_Fonte_Extra(const QString& AtpFonte) const;
    bool Valida_Fonte_Extra(const QString& Foninduso, const QString& FONGRUPO,
                            const QString& Foncodigo, const QString& FONRO, const QString& VINGRUPO,
                            const QString& VINCODIGO, const QString& TipoValidacao,
                            QString& MsgErro);
    bool Valida_Fonte_Orcam(const QString& Foninduso, const QString& FONGRUPO,
                            const QString& Foncodigo, const QString& FONRO, const QString& VINGRUPO,
                            const QString& VINCODIGO, const QString& TipoValidacao,
                            QString& MsgErro) const;

    // National treasury sources of the year, as an SQL list and one by one.
    QString RETORNA_LISTA_FONTE_STN() const;
    bool VALIDA_FONTESTN(const QString& F) const;
    bool VALIDA_COMPL_FONTESTN(const QString& F) const;
    // The detailed form FONTE_STN holds for a 2019 source ("" when absent).
    QString RETORNA_FONTE_STN(const QString& FONTE_STN);

    bool VALIDA_FUNCAO(const QString& X) const;
    bool VALIDA_SUBFUNCAO(const QString& X, const QString& ANO) const;
    bool VALIDA_FUNCAOSUBFUNCAO(const QString& F, const QString& S) const;

    QStringList Composicoes(const QString& UF) const;
    bool Composicao_valida(QString& Foniduso, QString& FONGRUPO, QString& Foncodigo,
                           QString& FONRO) const;
    QString Composicao_valida_string(const QString& Desdobro) const;

    bool VERIFICA_GRUPO_VINCULO(const QString& X) const;
    bool VALIDA_VINGRUPO(const QString& VINGRUPO) const;
    bool VALIDA_APLICACAO(const QString& VINGRUPO, const QString& VINCODIGO) const;

    bool VALIDA_COMPL_FONTE_SAGRES_PI(const QString& FONGRUPO, const QString& FONRO,
                                      QString& MSG) const;
    bool VALIDA_VINGRUPO_SAGRES_PI(const QString& FONGRUPO, const QString& VINGRUPO,
                                   QString& MSG) const;

    QString RetornaFoniduso_SICOMMG(const QString& VINGRUPO) const;
    QString RetornaFongrupo_SICOMMG(const QString& VINGRUPO) const;
    // Revenue-to-source links of MG and GO, read from TABRECEITA_FONTE of
    // the reference database. The columns named must be columns of that
    // table; Filtros holds name=value entries (FRG and FRC narrow GO).
    QString RetornaFiltroVincReceita(const QString& Codre, const QString& CampoSQL,
                                     const QString& CampoFonteRetorno,
                                     const QStringList* Filtros = nullptr);
    bool ValidaVinculoReceitaFonte(const QString& Codre, const QString& Fonte,
                                   const QString& CampoFonteRetorno,
                                   const QStringList* Filtros = nullptr);
    QString MontaFiltroVinculoReceitaFonte(const QString& CampoSQL, const QString& Codre,
                                           const QString& CampoFonteRetorno,
                                           const QStringList* Filtros = nullptr);
    bool UtilizaVinculoReceitaFonte() const;

    // OCA areas and sub-areas; Tp "D" for "code - description", "V" for
    // codes. LimpaCampos has no effect.
    QStringList CarregaComboarea_OCA(const QString& Funcao, const QString& SubFuncao,
                                     const QString& Tp, bool LimpaCampos) const;
    QStringList CarregaComboSubArea_OCA(const QString& Area, const QString& Tp,
                                        bool LimpaCampos) const;

    // Consistency report of the funding sources of the fichas and extra-budget
    // entries and of the national source of the bank-account details: the
    // lines that name each problem. Missing source codes are first copied
    // from the fichas to their extra-budget entries (and, where the detailed
    // source is in use, between entries and fichas), all in one
    // transaction: a failure leaves the database as it was and reaches the
    // caller.
    QStringList VERIFICACOES_DESCON_DETALHE();

    // Consistency report of the exercise's database: the lines that name
    // each problem and what to do. It also moves commitments that continue
    // extra-budget commitments of the previous exercise (read from the
    // previous year's database beside this one) to the expense ficha that
    // now holds their extra-budget entry, in one transaction with the
    // client's correction state CORR_EXTRA.
    QStringList VERIFICACOES_COM_ERRO();
    // The previous exercise's database: the year in the file name, and in the
    // suite's year folder (ARQ<year>) the file sits in, replaced by the year
    // before.
    static QString CaminhoBaseAnterior(const QString& banco, int ano);

    // Coordinate ranges of a municipality (IBGE code) from TABMUNICIPIO; MG
    // keeps them without their sign. The range texts are empty for an
    // unknown municipality; the checks accept a blank code or coordinate.
    // A failure is shown to the user and never counts as a pass.
    QString GetIntervaloLatitude(const QString& CodCidade_IBGE);
    QString GetIntervaloLongitude(const QString& CodCidade_IBGE);
    bool LatitudePermitida(const QString& CodCidade_IBGE, const QString& Latitude);
    bool LongitudePermitida(const QString& CodCidade_IBGE, const QString& Longitude);

    // Brings the funding-source catalogue (FONINDUSO, FONGRUPO, FONCODIGO,
    // FONRO, VINGRUPO, VINCODIGO) in line with the seed list of the entity's
    // state and year, after the national table (ATUALIZA_FONTE_STN), all in
    // one transaction, both lists read whole before it begins. A row that
    // cannot be written is left out and named in Erros(), one line each; any
    // other failure leaves every table as it was, is shown and left in
    // Erros(). Erros() starts empty at each call. Both updates make the next
    // RETORNA_FONTE_STN read FONTE_STN again.
    void ATUALIZA_FONTES();
    // The national table FONTE_STN of the exercise year, in one transaction
    // of its own; refused rows as above; other failures roll back and raise.
    void ATUALIZA_FONTE_STN();
    // Whether the court chart CONPLA_TCE must be loaded again: empty, or
    // showing a trait of an earlier edition for the state and year. Only
    // reads; errors raise.
    bool VERIFICA_SE_ATUALIZA_PLANO();
    // The folder of seed lists in place of the built-in ones (":/catalogos").
    void DefinePastaCatalogos(const QString& pasta);
    // The file of the seed list the updates apply for the state ("STN": the
    // national table) in the client's year, empty when there is none.
    // Raises Erro when the year is not a number or the lists cannot be read.
    QString ListaDoAno(const QString& uf) const;

    const QString& Empresa() const { return m_empresa; }
    const QString& Mexer() const { return m_mexer; }
    const QString& UF() const { return m_uf; }
    const QString& CGC() const { return m_cgc; }
    const QString& CORR_EXTRA() const { return m_corrExtra; }
    const QString& PCASP() const { return m_pcasp; }
    bool VUtilizaPlanoPadrao() const { return m_utilizaPlanoPadrao; }
    int FDB() const { return m_db; }

    db::Connection& Conexao() { return m_conexao; }
    db::Connection& ConexaoPCASP() { return m_conexaoPCASP; }
    db::Connection& ConexaoAnt() { return m_conexaoAnt; }

private:
    ContextoFonte contexto() const;
    void recusaVariosClientes();
    void leCliente();
    QString LeParametro(const QString& modulo, const QString& parametro);
    QString intervalo(const QString& codigo, bool latitude);
    bool ConectaBaseAnterior(const QString& caminho);
    void corrigeEmpenhosExtras(QStringList& linhas);
    QString RetornaParametroConfig(db::Transaction& t, const QString& modulo,
                                   const QString& parametro);
    QString DetalhaDivergenciaFicha(db::Transaction& t, const QString& tabela, const QString& ficha,
                                    const QString& extra);
    QList<catalogo::AvisoCatalogo> executaCatalogo(db::Transaction& t,
                                                   const std::optional<catalogo::Catalogo>& c,
                                                   QStringList& recusas);
    std::optional<catalogo::Catalogo> catalogoDoAno(const QString& uf, int ano) const;
    bool coordenadaPermitida(const QString& codigo, const QString& coordenada, bool latitude);

    QString m_empresa;
    int m_db;
    bool m_utilizaPlanoPadrao;
    QString m_cnpjExcecaoMG;
    db::Connection m_conexao;
    db::Connection m_conexaoPCASP;
    db::Connection m_conexaoAnt;
    QString m_mexer;
    QString m_uf;
    QString m_cgc;
    QString m_corrExtra;
    QString m_pcasp;
    QString VErros;
    QString _PARAMETRO_CONTROLE_EXTRA;
    QString m_pastaCatalogos = QStringLiteral(":/catalogos");
    std::optional<QStringList> m_fontesSTN; // FONTE_STN, sorted, once read
};

} // namespace velta
