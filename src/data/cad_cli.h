#pragma once

#include <map>
#include <QString>
#include <utility>

namespace velta {

namespace db {
class Connection;
}

// The client record of the suite: the CADCLI row of the current entity,
// its main columns cached, the suite parameters of CONFIG_KOVA, the
// entity-number condition of multi-entity databases, the period locks and
// the columns older databases lack. A multi-entity database holds one
// CADCLI row per entity, each with its number in column DB.
//
// Made on a closed connection the object never loads: its cached values
// stay empty and its entity-number condition is empty. Everything else
// answers the empty text, 0 or false while the connection is closed.
class TCadCli
{
public:
    // The connection is not owned and must outlive the object.
    TCadCli(db::Connection& _Conexao, int _db);
    TCadCli(const TCadCli&) = delete;
    TCadCli& operator=(const TCadCli&) = delete;

    // Makes _db the entity number and loads the record again when the
    // number changed (opening the connection for a number of 0 or more).
    void refreshConnection(int _db);

    // The condition callers append to their SELECT: for alias A, filter word
    // WHERE and number 3 it is "  WHERE A.DB = 3 "; empty while DB is below 0.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO);

    // VALOR of the CONFIG_KOVA row of the pair, trimmed; empty when absent.
    // The table is read once and kept until FECHA_CDS_PARAMETRO.
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    void FECHA_CDS_PARAMETRO();

    // Any CADCLI column of the client row, as text. Throws Erro naming the
    // column when CADCLI has no such column.
    QString GetCampo(const QString& campo);
    // Writes one CADCLI column of the client row (an empty valor writes
    // NULL). The name must be a real column of CADCLI, checked before it
    // reaches the statement; the value travels as a parameter. The cached
    // values are read again afterwards.
    void SetCampo(const QString& campo, const QString& valor);

    // Sets the database context variable _DB of the connection to the
    // entity number; errors are swallowed (older databases lack the
    // procedure).
    void setContextoDB(db::Connection& conexao);

    const QString& Exercicio() const { return m_exercicio; }
    const QString& Estado() const { return m_estado; }
    const QString& CNPJ() const { return m_cnpj; }
    bool SEMXML() const { return m_semXml; }
    bool CARREGAXML() const { return m_carregaXml; }
    const QString& CLNT1() const { return m_clnt1; }
    int CICLO_PPA() const { return m_cicloPpa; }
    bool CONTROLE_RESERVA() const { return m_controleReserva; }
    const QString& CIDADE() const { return m_cidade; }
    const QString& ENDERECO() const { return m_endereco; }
    bool PCASP() const { return m_pcasp; }
    const QString& Cidade_IBGE() const { return m_cidadeIbge; }
    bool GeraOrdemCreditoAutomatico() const { return m_ordemCredito; }
    int NROSCRIPT() const { return vNROSCRIPT; }
    bool Atualizado() const { return FAtualizado; }

    QString Empresa();
    QString EmpresaTipo();
    bool Implantado();
    // The structure supports entity numbers (VERSAO.NROSCRIPT above 15343).
    bool EstruturaDB();
    // The entity number when the structure supports it, else -1.
    int DB();

    // The period locks, read once and kept; writing one writes CADCLI and
    // keeps the new value.
    QString TRAVA();
    QString TRAVADIARIO();
    void setTRAVA(const QString& valor);
    void setTRAVADIARIO(const QString& valor);

private:
    bool conectado() const;
    void carrega();
    void atualizaColunas();
    void leRegistro();
    QString trava(const char* coluna, QString& cache);
    struct Coluna
    {
        QString nome; // as the catalogue spells it; empty when there is none
        bool data = false;
    };
    // The column of CADCLI whose name is campo, in any letter case.
    Coluna colunaReal(const QString& campo);
    QString primeiroValor(const QString& sql);

    db::Connection* FConexao;
    int FDB;
    int vNROSCRIPT = -1;
    bool FAtualizado = false;
    bool FEstruturaDB = false;
    bool m_parametrosLidos = false;
    std::map<std::pair<QString, QString>, QString> m_parametros;
    QString FTRAVA;
    QString FTRAVADIARIO;

    QString m_exercicio;
    QString m_estado;
    QString m_cnpj;
    bool m_semXml = false;
    bool m_carregaXml = false;
    QString m_clnt1;
    int m_cicloPpa = 0;
    bool m_controleReserva = false;
    QString m_cidade;
    QString m_endereco;
    bool m_pcasp = false;
    QString m_cidadeIbge;
    bool m_ordemCredito = false;
};

} // namespace velta
