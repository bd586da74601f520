#pragma once

#include "registers/tela_cadastro.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velta {

class Tdm;

// The send reference of one register row: the generators send a program,
// an action, a budget unit or a budget ficha in the month of its
// DT_INSERIR, which this moves to the first day of another month "MM.YYYY"
// of the exercise. Each change is committed at once.
class TAcertoReferencia
{
public:
    enum Grupo { Programa, Acao, Unidade, Ficha };

    struct TTela
    {
        // Per group, in the order of Grupo: the code edit and the
        // reference combo.
        QObject* edCodigo[4] = {};
        QObject* cboReferencia[4] = {};
    };

    explicit TAcertoReferencia(Tdm& dm);

    TTela Tela;

    // Fills every reference combo with "01." to "12." and the exercise year.
    void _Show();
    // "Executar" of a group; true when a row was changed.
    bool Executar(Grupo grupo);

    // The query dialog's caption, base statement and search head of a
    // group's lookup, and the column whose value goes into the code edit.
    struct Pesquisa
    {
        QString titulo;
        QString filtro;
        QString campo;
        QString coluna;
    };
    static Pesquisa PesquisaDoGrupo(Grupo grupo);

    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

private:
    Tdm& m_dm;
};

} // namespace velta
