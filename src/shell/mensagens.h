#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace velta {

// The kind of a message box: its icon.
enum class TipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizada };

// Buttons of a message box; the answer is the button pressed (Nenhum when
// the box was closed without one).
enum class Botao {
    Nenhum = 0,
    Sim = 0x1,
    Nao = 0x2,
    OK = 0x4,
    Cancelar = 0x8,
    Abortar = 0x10,
    Repetir = 0x20,
    Ignorar = 0x40,
    Todos = 0x80,
    NaoParaTodos = 0x100,
    SimParaTodos = 0x200,
    Ajuda = 0x400,
    Fechar = 0x800,
};
Q_DECLARE_FLAGS(Botoes, Botao)
Q_DECLARE_OPERATORS_FOR_FLAGS(Botoes)

// Where the message boxes of the program go. The application installs the
// Qt implementation (shell_ui/mensagens_qt.h) at start-up; tests and headless
// tools install a recording one, so that code which asks the user runs
// without a screen.
class IMensagens
{
public:
    virtual ~IMensagens() = default;
    virtual Botao mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) = 0;
    // A box with a caption of its own ("ERRO DE ESTRUTURA", "Erro"...); a
    // sink that shows no caption answers as mostra.
    virtual Botao mostraComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                                  Botoes botoes, Botao padrao)
    {
        (void)titulo;
        return mostra(texto, tipo, botoes, padrao);
    }
};

// Installs the sink (not owned; nullptr goes back to the fallback, which
// writes the text to the log and answers with the default button, or OK).
void DefineMensagens(IMensagens* mensagens);
IMensagens* MensagensAtuais();

// Keeps every message and answers from a queue of replies (the default
// button, or OK, once the queue is empty).
class MensagensGravadas : public IMensagens
{
public:
    struct Registro
    {
        QString texto;
        TipoMensagem tipo;
        Botoes botoes;
        Botao padrao;
        QString titulo = QStringLiteral("Atenção");
    };

    Botao mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override;
    Botao mostraComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                          Botoes botoes, Botao padrao) override;

    void responde(Botao resposta) { m_respostas.append(resposta); }
    const QList<Registro>& registros() const { return m_registros; }
    void limpa() { m_registros.clear(); }

private:
    QList<Registro> m_registros;
    QList<Botao> m_respostas;
};

// Installs a sink for the life of the object and restores the previous one.
class MensagensNoEscopo
{
public:
    explicit MensagensNoEscopo(IMensagens& mensagens);
    ~MensagensNoEscopo();
    MensagensNoEscopo(const MensagensNoEscopo&) = delete;
    MensagensNoEscopo& operator=(const MensagensNoEscopo&) = delete;

private:
    IMensagens* m_anterior;
};

// A box with the single button OK.
void Mensagem(const QString& texto, TipoMensagem tipo);
// A box with the given buttons; the answer is not needed.
void Mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes);
// The confirmation: callers pass Sim | Nao with Sim as the default and
// compare the answer.
Botao Mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao);
// A box with its own caption in place of "Atenção".
Botao MensagemComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                        Botoes botoes = Botao::OK, Botao padrao = Botao::Nenhum);

// One carriage return, for messages of several lines.
QString QuebraLinha();

} // namespace velta
