#pragma once

#include "platform/core/value.h"
#include "registers/tela_cadastro.h"

#include <QString>

namespace velta {

class ClientDataSet;
class ConjuntoDm;
class Tdm;

// The save of a relationship or correction screen: every cached change of
// its dataset in one transaction, committed only when the database took
// every row, rolled back otherwise; one message says which, naming the
// database's reason for a refused row. Cancelling drops the screen's own
// cached changes and leaves alone a transaction of another screen.
class GravacaoUnica
{
public:
    struct Textos
    {
        QString falha;   // before the database's reason
        QString excecao; // before the error's message
        QString sucesso = QStringLiteral("Registros gravados com sucesso!");
        QString tituloSucesso = QStringLiteral("Aviso");
    };

    GravacaoUnica(Tdm& dm, ConjuntoDm& cds, Textos textos);
    GravacaoUnica(const GravacaoUnica&) = delete;
    GravacaoUnica& operator=(const GravacaoUnica&) = delete;

    // True only once committed; with confirmacao the outcome is shown.
    bool grava(bool confirmacao);
    void cancela();

private:
    Tdm& m_dm;
    ConjuntoDm& m_cds;
    Textos m_textos;
    QString m_recusa;
};

// The value in the field of every listed row, each row posted; nothing is
// saved yet. An empty or closed list is left alone.
void AtribuiAosListados(ClientDataSet& cds, const QString& campo, const Value& valor);

} // namespace velta
