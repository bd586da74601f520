#pragma once

#include "data/assinatura.h"

#include <memory>
#include <QByteArray>
#include <QString>

namespace velta {

class ClientDataSet;
class Tdm;

namespace report {
class Band;
class Report;
class TableSource;
} // namespace report

// What the heading of every report shows: the entity's name, address and
// CNPJ, the exercise year and the client's logo (table LOGO).
struct CabecalhoRelatorio
{
    QString nome;
    QString endereco;
    QString cnpj; // in its printed form
    QString exercicio;
    QByteArray logo;

    // "<address>  -  CNPJ: <cnpj>", as the suite's headings print it.
    QString enderecoCnpj() const;
};

// 14 digits as 12.345.678/0001-95; any other text as its digits.
QString FormataCNPJ(const QString& cnpj);

// The client's heading (the shared datasets cdsCabRel and cdsLogo).
CabecalhoRelatorio LeCabecalhoCliente(Tdm& dm);
// The heading of one entity of the client (its register when it prints
// under its own name, the client's otherwise), with the client's logo.
CabecalhoRelatorio LeCabecalhoEntidade(Tdm& dm, int entidade);

// The code a heading layout names, registered on the report: the
// expressions "cabNome", "cabEndereco", "cabCnpj", "cabEnderecoCnpj" and
// "cabExercicio" and the adjuster "cabLogo", which puts the logo in an
// image element. A stored layout keeps the names, never the values, so it
// serves every entity.
void RegistraCabecalho(report::Report& relatorio, const CabecalhoRelatorio& cabecalho);
// The usual heading as a page header band: logo, name, address with CNPJ,
// the exercise year and the title, over a rule. The title is also the
// report's caption unless it has one.
report::Band& AdicionaCabecalhoPadrao(report::Report& relatorio, const QString& titulo);

// The signatures of a report: the current row of CdsAssinatura (as the
// signature check left it filtered on the entity), its first sixteen
// fields, the report's "ASSINATURA" source with the conditions
// "assinaEsquerda", "assinaCentro" and "assinaDireita". Without a row the
// source is empty and no block prints.
std::shared_ptr<report::TableSource> FonteAssinatura(ClientDataSet& CdsAssinatura);
void RegistraAssinaturas(report::Report& relatorio, std::shared_ptr<report::TableSource> fonte);
// The three blocks (a rule, the name, the position and the CPF) side by
// side, as a sub-report at the given height of a band.
void AdicionaAssinaturas(report::Band& banda, double topo, double largura);

} // namespace velta
