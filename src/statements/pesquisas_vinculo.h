#pragma once

#include "data/conjunto_dm.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class Tdm;

// The entity groups of the client (TABEMPGRUPO): the data side of the
// entity-group picker. The opener reads GRUPO and DESCRICAO of cdsLocGrupo.
class TLocalizaEmpGrupo
{
public:
    explicit TLocalizaEmpGrupo(Tdm& dm);
    ~TLocalizaEmpGrupo();
    ConjuntoDm cdsLocGrupo;
    void Abre();

private:
    Tdm& m_dm;
};

// A node of the application-code tree: a group, with its codes below.
struct NoVinculo
{
    QString texto;
    std::vector<NoVinculo> filhos;
};

// The application codes (VINCODIGO under VINGRUPO) as a two-level tree:
// the data side of the tree picker. The opener reads VINGRUPO, VINCODIGO,
// VINGRUPONOME and VINCODIGONOME of the current row of cdsLocVinculo.
class TPesquisaVinculo
{
public:
    explicit TPesquisaVinculo(Tdm& dm);
    ~TPesquisaVinculo();
    ConjuntoDm cdsLocVinculo;

    // Loads the codes (only those some revenue, expense or bank account
    // uses, when asked) and builds the tree.
    void CARREGA(bool soComFichaOuConta);
    const std::vector<NoVinculo>& Arvore() const { return m_arvore; }
    // Makes the row of the group and code current; false when none.
    bool Localiza(const QString& grupo, const QString& codigo);
    // Whether a group or a group and code beginning with the texts exist.
    bool ExisteGrupo(const QString& grupo);
    bool ExisteCodigo(const QString& grupo, const QString& codigo);
    // The name of the first group beginning with the text (empty: none).
    QString NomeDoGrupo(const QString& grupo);
    QString NomeDoCodigo(const QString& grupo, const QString& codigo);

private:
    Tdm& m_dm;
    std::vector<NoVinculo> m_arvore;
};

// What the bank-account search fields hold.
struct BuscaContaBancaria
{
    QString conta;
    QString recurso;
    QString banco;
    QString codPatrimonial;
    QStringList tiposMarcados;
    QString grupo;
    QString codigo;
};

// The bank accounts (DESCON) of one entity: the data side of the
// bank-account search. Its opener hands it the entity it works on and
// reads CONTA of cdsLocDescon.
class TPesquisaConta
{
public:
    TPesquisaConta(Tdm& dm, const QString& codEmp);
    ~TPesquisaConta();
    ConjuntoDm cdsLocDescon;
    // "00": every entity; otherwise the entity's number with two digits.
    QString CodEmp;
    // The code of an entity as typed: its number with two digits, "00"
    // (every entity) when the text is not a number.
    static QString CodigoDaEntidade(const QString& entidade);

    // The dialog is shown: the types of the entity's accounts (for the
    // list), its accounts, positioned on the one chosen last.
    QStringList Mostra();
    QString Legenda() const;
    void Procura(const BuscaContaBancaria& busca);
    // A title click: the accounts by that column, always ascending, from
    // the first.
    void Ordena(const QString& campo);
    // "&Ok": the current account is remembered for the next time.
    void Confirma();
    static QString& ContaLembrada();

private:
    void condicaoEntidade(class CondicoesSql& c) const;
    Tdm& m_dm;
};

} // namespace velta
