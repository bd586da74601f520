#pragma once

#include <functional>
#include <QString>

namespace velta {

class Tdm;
class TVerificacoesCadastro;

namespace db {
class Connection;
}

// What a generator data module takes from the program around it: the shared
// accounting connection, the reference connection its PCASP rules service
// reads, the shared funding-source validator, the suite's folders and the
// developer mode. The application builds it from the shared data module;
// tests and the headless tool build it from their own connections.
struct ContextoGerador
{
    // The shared accounting connection of the exercise year; every query,
    // staging and write-back of the generator runs on it.
    db::Connection* conexao = nullptr;
    // Opens `conexao` the way its owner does (the shared data module reads
    // the suite ini first); a plain open() when empty.
    std::function<void()> abreConexao;
    // The PCASP reference database, read by the module's rules service.
    db::Connection* conexaoPCASP = nullptr;
    // The shared funding-source validator, created on first use.
    std::function<TVerificacoesCadastro&()> verificacoes;

    // The suite's data folder: VELTAPARAM.ini, the error log LOG_ERROS.XML
    // and the developer trace live here. Ends with a separator.
    QString pastaDados;
    // The table-definitions folder with the court's code lists.
    QString pastaTabelas;
    // The suite ini KOVA.INI (its [VELTA] BLOCO_NOTAS names the editor).
    QString iniSuite;
    bool modoDesenvolvedor = false;
    // The entries file read entry by entry, as the suite does, instead of
    // in one batch (the headless tool's choice, for the benchmark to set
    // the two readings side by side).
    bool leituraPorLancamento = false;

    // The folders as the suite ini of this installation gives them
    // (RetornaCaminho "D" and "TD", LocalizaIni for KOVA.INI).
    static ContextoGerador daSuite(db::Connection& conexao, db::Connection* conexaoPCASP);
    // The program's: the shared data module's connections and validator.
    static ContextoGerador doModuloCompartilhado(Tdm& dm, bool modoDesenvolvedor);
};

} // namespace velta
