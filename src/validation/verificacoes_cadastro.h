#pragma once

#include "platform/db/connection.h"
#include "shell/erros.h"
#include "validation/regras_fonte.h"

#include <QString>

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
};

} // namespace velta
