#pragma once

#include "shell/mensagens.h"

namespace velta {

// A modal QMessageBox with the caption "Atenção".
class MensagensQt : public IMensagens
{
public:
    Botao mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override;
    Botao mostraComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                          Botoes botoes, Botao padrao) override;
};

} // namespace velta
