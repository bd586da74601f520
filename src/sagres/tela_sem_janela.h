#pragma once

#include "sagres/tela_gerador.h"

#include <functional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

// The generator's screen without a window: for the headless tool and the
// tests. It keeps what the window would show (control texts, bars, status
// list, messages, listings), answers the questions from a queue of replies
// and calls back where a caller wants to watch or to act (a cancel in the
// middle of a run).
class TelaSemJanela : public ITelaGerador
{
public:
    struct Mensagem
    {
        QString texto;
        TipoMensagem tipo;
        bool pergunta;
        Botao resposta;
    };
    struct Listagem
    {
        QString nome;
        QStringList texto; // every page's text, top to bottom
    };
    struct Barra
    {
        int total = 0;
        int posicao = 0;
    };

    // The answer to the next question; once the queue is empty every
    // question gets respostaPadrao.
    void responde(Botao resposta) { m_respostas.append(resposta); }
    Botao respostaPadrao = Botao::Sim;

    // The month list as the window has it: the text and the chosen index.
    void escolheMes(const QString& texto, int indice);

    std::function<void()> aoProcessarEventos;
    std::function<void(const Mensagem&)> aoMostrarMensagem;
    std::function<void(const Listagem&)> aoImprimir;

    const std::vector<Mensagem>& mensagens() const { return m_mensagens; }
    const std::vector<Listagem>& listagens() const { return m_listagens; }
    const std::vector<ItemStatus>& status() const { return m_status; }
    Barra barra(ControleTela controle) const { return m_barras.value(controle); }
    int divisor() const { return m_divisor; }
    bool habilitado(ControleTela controle) const { return m_habilitados.value(controle, true); }
    ControleTela focado() const { return m_focado; }
    QStringList textosAguarde() const { return m_aguarde; }

    QString texto(ControleTela controle) const override;
    void defineTexto(ControleTela controle, const QString& texto) override;
    void habilita(ControleTela controle, bool habilitado) override;
    void exibe(ControleTela, bool) override {}
    void foca(ControleTela controle) override { m_focado = controle; }
    void clica(ControleTela) override {}
    int indiceEscolhido(ControleTela controle) const override;
    bool marcado(ControleTela controle) const override;
    void defineMarcado(ControleTela controle, bool marcado) { m_marcados[controle] = marcado; }
    void adicionaLinha(ControleTela, const QString&) override {}
    void mostraBarra(ControleTela barra, int total, int posicao) override;
    void defineDivisor(int percentual) override { m_divisor = percentual; }
    void limpaStatus() override { m_status.clear(); }
    void statusAdicionado(const ItemStatus& item) override { m_status.push_back(item); }
    void statusAlterado(int indice, const ItemStatus& item) override;
    void mostraErros(ClientDataSet&) override {}
    void repinta() override {}
    void processaEventos() override;
    Botao mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override;
    void mostraAguarde(const QString& texto) override { m_aguarde << texto; }
    void fechaAguarde() override {}
    void imprime(const report::Report& relatorio) override;

private:
    QHash<ControleTela, QString> m_textos;
    QHash<ControleTela, bool> m_marcados;
    QHash<ControleTela, bool> m_habilitados;
    QHash<ControleTela, Barra> m_barras;
    int m_indiceMes = -1;
    int m_divisor = 100;
    ControleTela m_focado = ControleTela::StgAnx;
    QList<Botao> m_respostas;
    std::vector<Mensagem> m_mensagens;
    std::vector<Listagem> m_listagens;
    std::vector<ItemStatus> m_status;
    QStringList m_aguarde;
};

} // namespace velta
