#pragma once

#include "pcasp/pcasp_interface.h"

#include <memory>
#include <optional>
#include <QString>

namespace velta {

namespace db {
class Connection;
}

// The data module of the PCASP rules: the service the shared data module
// builds for it, the readiness check of the databases, the account filter of
// a revenue or expense code, two state switches and the predicates that tell
// which court system the client's state uses. It reads the client row of the
// accounting database itself and keeps it for its life, as the client query
// it stands for was opened once.
class TdmPCASP
{
public:
    // conexao: the accounting database; conexaoPCASP: the reference
    // database; entidade: the entity number of the client record (-1 in a
    // single-entity database). The connections must outlive the module.
    TdmPCASP(db::Connection& conexao, db::Connection& conexaoPCASP, int entidade = -1);

    // Set by the shared data module with the service it builds for this
    // module.
    std::shared_ptr<IPCASP> PCASP_OBJ;

    // The court system of the last predicate that matched.
    const QString& vSistemaPCASP() const { return m_sistemaPCASP; }

    bool PCASPAtivo();
    bool UsaECONTAS();
    bool UsaSIMAM();
    bool UsaSICAP();
    bool UsaSIAP();
    bool UsaSAGRES_PE();
    bool UsaSAGRES_PI();
    bool UsaSAGRES_RR();
    bool UsaSAGRES_PB();
    bool UsaSAGRES_SE();
    bool UsaSAEMA();
    bool UsaSICOM();
    bool UsaAPLIC();
    bool UsaSIAPC();
    bool UsaSIGAP();
    bool UsaSIM();

    // The funding sources of the budget module (FONRO) are in use.
    bool Usa_Fonro();
    // MT only: the budget line is detailed by month.
    bool AtivaNivelDetalha(const QString& varFicha);
    // The databases are recent enough for this module; with MSG the reason
    // of a refusal is shown.
    bool GRENDA_OK_PCASP(bool MSG);
    // Account filter ("V", "C") of a revenue code (Tipo "R"), or filter or
    // account ("ED", "EC", "DD", "CD") of an expense nature (Tipo "D"), with
    // the placeholder /*CONTA*/ for the caller to replace; empty when there
    // is none or the reference database cannot answer.
    QString RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro,
                                 const QString& Codigo, const QString& _FichaReceitaDedutora);

    // Command texts of the module's two dataset chains.
    QString QrValidaCatecBeforeOpen() const;
    QString SQLCDSCONPLA_TCEBeforeOpen() const;

private:
    struct Cliente
    {
        QString est;
        QString mexer;
        QString pcasp;
    };

    const Cliente& cliente();
    bool estado(const char* uf, const char* sistema, bool exato = false);
    int anoCliente();
    std::shared_ptr<IPCASP> servicoDoCliente();
    QString filtroReceita(const QString& tpfiltro, const QString& Codigo,
                          const QString& _FichaReceitaDedutora);
    QString filtroDespesa(const QString& tpfiltro, const QString& Codigo);
    QString filtroEntidade(const QString& palavra) const;

    db::Connection* m_conexao;
    db::Connection* m_conexaoPCASP;
    int m_entidade;
    std::optional<Cliente> m_cliente;
    std::shared_ptr<IPCASP> m_servicoDoCliente;
    QString m_sistemaPCASP;
};

} // namespace velta
