#include "sagres/balancetes_contabeis.h"
#include "sagres/cadastros_auxiliares.h"
#include "sagres/conta_corrente_tipos.h"
#include "sagres/empenhos_rp.h"
#include "sagres/escritor_arquivo.h"
#include "sagres/lancamentos_contabeis.h"
#include "sagres/perfil_gerador.h"

namespace velta {

namespace {

// The namespace declarations of the layout's documents, in the order each
// root declares them.
QPair<QString, QString> declara(const char* prefixo, const char* uri)
{
    return {QStringLiteral("xmlns:") + QString::fromLatin1(prefixo), QString::fromLatin1(uri)};
}

PerfilGerador::Documento documento(const char* arquivo, const char* prefixo,
                                   std::initializer_list<const char*> declarados,
                                   const char* prefixoCabecalho)
{
    static const QHash<QString, const char*> uris{
        {QStringLiteral("xs"), kNamespaceXs},     {QStringLiteral("aux"), "cadastrosAuxiliares"},
        {QStringLiteral("gen"), "genericos"},     {QStringLiteral("lan"), "lancamentosContabeis"},
        {QStringLiteral("emp"), "empenhoseRP"},   {QStringLiteral("blc"), "balancetesContabeis"},
        {QStringLiteral("cc"), "contasCorrentes"}};
    PerfilGerador::Documento d;
    d.arquivo = QString::fromLatin1(arquivo);
    d.abertura.raiz = QString::fromLatin1(prefixo) + u':' + d.arquivo;
    for (const char* declarado : declarados)
        d.abertura.declaracoes << declara(declarado, uris.value(QString::fromLatin1(declarado)));
    d.abertura.prefixoCabecalho = QString::fromLatin1(prefixoCabecalho);
    return d;
}

} // namespace

PerfilGerador Perfil2023()
{
    PerfilGerador perfil;
    perfil.ano = 2023;
    perfil.arquivoSubElemento = QStringLiteral("VELTA_SUBELEMDESP_2023.XML");
    perfil.arquivoFonteRecurso = QStringLiteral("VELTA_FONTE_RECURSO_2023.XML");
    perfil.arquivoCodigoAplicacao = QStringLiteral("VELTA_CODIGO_APLICACAO_2019.XML");
    perfil.arquivoReceitaOrcamentaria = QStringLiteral("VELTA_RECEITAORC_2023.XML");
    perfil.versaoMinimaScripts = 7211;
    perfil.herdaPrefixo = true;
    perfil.documentos = {
        documento("CadastrosAuxiliares", "aux", {"xs", "aux", "gen"}, ""),
        documento("LancamentosContabeis", "lan", {"xs", "lan", "gen", "aux", "cc"}, "aux"),
        documento("EmpenhoseRP", "emp", {"xs", "emp", "gen", "aux"}, "aux"),
        documento("BalancetesContabeis", "blc", {"xs", "blc", "gen", "aux", "cc"}, "aux"),
    };
    perfil.tiposContaCorrente = TiposContaCorrente2023();
    perfil.escritores = [] {
        PerfilGerador::Escritores lista;
        lista.push_back(std::make_unique<EscritorCadastrosAuxiliares>());
        lista.push_back(std::make_unique<EscritorLancamentosContabeis>());
        lista.push_back(std::make_unique<EscritorEmpenhoseRP>());
        lista.push_back(std::make_unique<EscritorBalancetesContabeis>());
        return lista;
    };
    return perfil;
}

} // namespace velta
