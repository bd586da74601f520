#pragma once

#include "data/conjunto_dm.h"
#include "data/dm_relatorios.h"

#include <optional>
#include <QString>
#include <vector>

namespace velta {

class TRelatorio;

// What the layout manager needs of its window: questions the user answers,
// the layout editor, the file dialogs and the embedded viewer. The window
// implements it; a test scripts it.
class ITelaGerenciadorLayout
{
public:
    virtual ~ITelaGerenciadorLayout() = default;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> perguntaTexto(const QString& titulo, const QString& rotulo,
                                                 const QString& inicial) = 0;
    // The layout editor over the report, modal; returns when it closes.
    virtual void editaLayout(TRelatorio& relatorio) = 0;
    // The chosen file, empty when cancelled.
    virtual QString arquivoParaSalvar(const QString& filtro, const QString& proposto) = 0;
    virtual QString arquivoParaAbrir(const QString& filtro) = 0;
    // The report in the embedded viewer; nullptr empties it.
    virtual void visualiza(TRelatorio* relatorio) = 0;
    // The list or the browse and edit state changed.
    virtual void atualizaTela() = 0;
};

// The data side of the layout manager: the stored layouts of one report,
// listed by name, and the commands on them. Every write is applied at once
// in a transaction of the accounting connection; a protected layout
// (CHAVE_ZANDERIL set) cannot be changed, renamed or deleted.
class TGerenciadorLayout
{
public:
    TGerenciadorLayout(TdmRelatorios& dmRelatorios, ITelaGerenciadorLayout& tela,
                       const QString& Formulario, TRelatorio& Relatorio, TRelatorio& Rel_Original);

    ConjuntoDm cdsRelatorios;

    const QString& Formulario() const { return m_formulario; }
    TRelatorio& Relatorio() { return m_relatorio; }
    const std::vector<LinhaLayout>& linhas() const { return m_linhas; }
    // The selected line, -1 when none.
    int selecionada() const { return m_selecionada; }
    bool editando() const { return m_editando; }

    // Reads the report's layouts again, keeping the selected one.
    void Atualiza();
    // Selects a line and previews its layout.
    void Seleciona(int linha);

    void Incluir();
    void Alterar();
    void Excluir();
    void Padrao();
    void Original();
    void Ok();
    void Renomear();
    void Copiar();
    void SalvarEmArquivo();
    void CarregarDeArquivo();

    // The layout's name as a file name: without , . : / * - ´ " ( ) [ ] { } |
    // and with ".RTM".
    static QString NomeArquivoProposto(const QString& nome);

private:
    // Goes to the selected row, or says that none is selected.
    bool vaiParaSelecionada();
    // The selected row, when it is not protected; a protected one is
    // refused with the two lines.
    bool podeMudarSelecionada(const QString& primeira, const QString& segunda);
    void gravaNaSelecionada(const QString& campo, const Value& valor);
    std::optional<QString> perguntaNome();
    // Adds a row with that layout and name, flagged not default and not
    // protected, and selects it.
    void novaLinha(const QString& nome, const QByteArray& layout);
    bool aplica();
    void selecionaChave(const Value& chave);
    Value chaveAtual();
    bool carregaNoRelatorio(const QByteArray& layout);

    TdmRelatorios& m_dmRelatorios;
    ITelaGerenciadorLayout& m_tela;
    QString m_formulario;
    TRelatorio& m_relatorio;
    TRelatorio& m_original;
    std::vector<LinhaLayout> m_linhas;
    std::vector<Value> m_chaves;
    int m_selecionada = -1;
    bool m_editando = false;
};

} // namespace velta
