#pragma once

#include "data/conjunto_dm.h"

#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// A side's filters: the code's beginning, a part of the title, the
// current-account detail (empty: any).
struct FiltroDetalha
{
    QString conta;
    QString nome;
    QString especific;
};

// The accounts whose current-account detail the trial balance prints
// (table BALANCETE_DETALHA): the data side of the detail-account screen.
// The accounts available are those of the court system's account tags
// without a row; every move is stored at once.
class TBalanceteDetalha
{
public:
    explicit TBalanceteDetalha(Tdm& dm);
    ~TBalanceteDetalha();

    ConjuntoDm CDSNAODETALHA;
    ConjuntoDm cdsdetalha;

    // The tag list of the client's court system, "(2,3,...)".
    QString ListaTags();
    // Opens both lists; the distinct details of the tagged accounts, for
    // the two combo boxes.
    QStringList Mostra();
    void FiltraDisponiveis(const FiltroDetalha& filtro);
    void FiltraDetalhadas(const FiltroDetalha& filtro);

    // ">" and "<": the current account of a side; ">>" and "<<": every
    // account of the side as filtered. Both lists are read again.
    void Adiciona();
    void Retira();
    void AdicionaTodas();
    void RetiraTodas();

private:
    void filtra(ClientDataSet& lado, const FiltroDetalha& filtro);
    void move(ClientDataSet& lado, bool inclui, bool todas);
    void reabre();
    Tdm& m_dm;
};

} // namespace velta
