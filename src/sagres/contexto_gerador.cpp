/*
 * Builds the generator's context in two layers: daSuite fills in connections and folders, and
 * doModuloCompartilhado adds the callbacks and developer mode taken from the shared data module.
 */
#include "sagres/contexto_gerador.h"

#include "data/dm.h"
#include "shell/caminhos.h"
#include "shell/suite.h"

namespace velta {

ContextoGerador ContextoGerador::daSuite(db::Connection& conexao, db::Connection* conexaoPCASP)
{
    ContextoGerador contexto;
    contexto.conexao = &conexao;
    contexto.conexaoPCASP = conexaoPCASP;
    contexto.pastaDados = RetornaCaminho(QStringLiteral("D"));
    contexto.pastaTabelas = RetornaCaminho(QStringLiteral("TD"));
    contexto.iniSuite = ArquivoIniSuite();
    return contexto;
}

} // namespace velta

namespace velta {

ContextoGerador ContextoGerador::doModuloCompartilhado(Tdm& dm, bool modoDesenvolvedor)
{
    ContextoGerador contexto = daSuite(dm.Conexao, &dm.ConexaoPCASP);
    // Both callbacks hold dm by reference, so dm must outlive this context and every copy made of
    // it.
    contexto.abreConexao = [&dm] { dm.AbreConexao(); };
    contexto.verificacoes = [&dm]() -> TVerificacoesCadastro& {
        return dm.clVerificacoesCadastro();
    };
    contexto.modoDesenvolvedor = modoDesenvolvedor;
    return contexto;
}

} // namespace velta
