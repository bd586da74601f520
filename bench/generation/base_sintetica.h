#pragma once

#include <QString>

namespace velta::db {
class Connection;
}

namespace velta::bench {

// How large the synthetic municipality is.
struct Escala
{
    int ano = 2023;          // the exercise: its profile's code lists and dates
    int lancamentos = 20000; // journal entries of March, four postings each
    int empenhos = 3000;     // commitments of March
    int fornecedores = 2000; // suppliers
    int retencoes = 500;     // retentions on the commitments' payments
};

// A suite installation of a large municipality for one month's generation:
//   <pasta>/KOVA.INI, <pasta>/KOVA_8/ARQ<ano>/KOVA<ano>.FDB (accounting),
//   <pasta>/KOVA_8/GRENDA/TCE_PCASP.FDB and the court's code lists,
//   <pasta>/saida/ for the files.
// Every current-account type "(0)" to "(21)" has accounts with postings.
// The rows are made by the engine itself (EXECUTE BLOCK loops), so that a
// hundred thousand postings take seconds.
class BaseSintetica
{
public:
    BaseSintetica(const QString& pasta, const Escala& escala, const QString& fontes);

    QString pasta() const { return m_pasta; }
    QString banco() const;
    QString pcasp() const;
    QString saida() const;

private:
    // A statement written for 2023, in the exercise of the scale.
    QString doAno(const char* sql) const;
    void criaContabilidade();
    void criaFornecedores(db::Connection& conexao);
    void criaPcasp();
    void criaListas();
    void criaIni();

    QString m_pasta;
    Escala m_escala;
    QString m_fontes;
};

} // namespace velta::bench
