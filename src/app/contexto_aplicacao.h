#pragma once

#include "data/dm_relatorios.h"

#include <exception>
#include <functional>

namespace velta {

class IMensagens;

// The services of the whole process that the start-up gives the program:
// what the headless layers reach through their bridges. Programa installs
// them before it makes its objects and takes them away when it goes; a
// member left empty leaves what is installed (a test's recorders) as it is.
struct ContextoAplicacao
{
    // The message boxes.
    IMensagens* mensagens = nullptr;
    // Installs the application's handler of unhandled exceptions; the first
    // LocalizaIni runs it.
    std::function<void()> instaladorTratadorExcecao;
    // What an error raised while a backdrop shows its screen goes to.
    std::function<void(const std::exception&)> tratadorErroFundo;
    // The preview and printer, the layout chooser and the layout manager.
    TelasRelatorio telasRelatorio;
};

// Installs a context for the life of the object: the message sink and the
// report windows that were there come back afterwards, the handlers it
// installed are taken away.
class ContextoInstalado
{
public:
    explicit ContextoInstalado(ContextoAplicacao contexto);
    ~ContextoInstalado();
    ContextoInstalado(const ContextoInstalado&) = delete;
    ContextoInstalado& operator=(const ContextoInstalado&) = delete;

private:
    ContextoAplicacao m_instalado;
    IMensagens* m_mensagensAnteriores = nullptr;
    TelasRelatorio m_telasAnteriores;
};

} // namespace velta
