#pragma once

#include <memory>
#include <QString>
#include <vector>

class QWidget;

namespace velta {

class Tdm;
class TfrmAguardeVista;

// One run of an entry of the annex menu: what the menu hands the entry's
// module or screen (the exercise year and the two filters) and the wait
// window of this click, freed when the run ends, also on an error.
class ExecucaoAnexo
{
public:
    ExecucaoAnexo(Tdm& dm, QWidget* janela);
    ~ExecucaoAnexo();
    ExecucaoAnexo(const ExecucaoAnexo&) = delete;
    ExecucaoAnexo& operator=(const ExecucaoAnexo&) = delete;

    Tdm& dm;
    // The menu: the parent of the screens an entry shows.
    QWidget* janela;
    // CADCLI.MEXER.
    QString Ano;
    // "00": every entity (consolidated).
    QString Entidade = QStringLiteral("00");
    // PODER + ORGAO + UNIDADE; "000000": every unit.
    QString Secretaria = QStringLiteral("000000");

    // The entry's position in the menu's list.
    int Indice = -1;

    // The options panel's choice (entries that ask for it).
    bool Pdf = true;
    bool Excel = false;
    QString Pasta;

    // Shows the wait window (with its caption, when one is given).
    void Aguarde(const QString& legenda = {});
    bool AguardeVisivel() const;

private:
    std::unique_ptr<TfrmAguardeVista> m_aguarde;
};

using AcaoAnexo = void (*)(ExecucaoAnexo&);

// An entry of the menu, in list order; the index in the list is the entry.
struct EntradaAnexo
{
    QString anexo;
    QString demonstrativo;
    // What the entry runs; every entry has one (the menu refuses a table
    // with an entry that has none).
    AcaoAnexo acao = nullptr;
    // The entry first shows the options panel (output kind and folder) and
    // runs on its "Confirmar".
    bool painelOpcoes = false;
    // The entry runs only from this exercise on (silently nothing before).
    int anoMinimo = 0;
};

const std::vector<EntradaAnexo>& EntradasAnexos();

// The run of a quadro: its year and filters, the wait window, Imprime.
template <class Quadro> void ImprimeQuadro(ExecucaoAnexo& e)
{
    e.Aguarde();
    Quadro q(e.dm);
    q.Ano = e.Ano;
    q.Entidade = e.Entidade;
    q.Secretaria = e.Secretaria;
    q.Imprime();
}

} // namespace velta
