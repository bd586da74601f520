/*
 * Builds the profile of each exercise year once and answers lookups on it by year, document name
 * and account-kind code. DoLayout fills in what the 2022 and 2023 layouts share, and each year's
 * function then overrides its own fields. The finished profiles sit in one list that is not
 * changed after it is built, and DoAno hands out pointers into it. A run takes its profile from
 * there and creates its writers through the profile's factory.
 */
#include "sagres/perfil_gerador.h"

#include "sagres/balancetes_contabeis.h"
#include "sagres/cadastros_auxiliares.h"
#include "sagres/conta_corrente_tipos.h"
#include "sagres/empenhos_rp.h"
#include "sagres/lancamentos_contabeis.h"
#include "shell/listas_tribunal.h"

#include <algorithm>
#include <iterator>
#include <QHash>
#include <QStringList>

namespace velta {

// The years with a generator, each in its perfil_<ano>.cpp.
PerfilGerador Perfil2021();
PerfilGerador Perfil2022();
PerfilGerador Perfil2023();

namespace {

// The list is filled on the first call and kept until the program ends, which keeps the pointers
// from DoAno valid. A new year needs its function declared above and its place here, in ascending
// order, because Anos returns the years in the order of this list.
const std::vector<PerfilGerador>& perfis()
{
    static const std::vector<PerfilGerador> lista{Perfil2021(), Perfil2022(), Perfil2023()};
    return lista;
}

// The namespace declarations of the layout's documents, in the order each
// root declares them.
QPair<QString, QString> declara(const char* prefixo, const char* uri)
{
    return {QStringLiteral("xmlns:") + QString::fromLatin1(prefixo), QString::fromLatin1(uri)};
}

// From "aux" and "CadastrosAuxiliares" comes the root "aux:CadastrosAuxiliares", with the
// namespaces declared in the order given. A prefix missing from the table below gets an empty URI
// without any error, so a new prefix must be added there first.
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

PerfilGerador PerfilGerador::DoLayout(int ano, int anoDasListas)
{
    const auto lista = [anoDasListas](const char* nome) {
        return ArquivoListaTribunal(QLatin1String(nome), anoDasListas);
    };
    PerfilGerador perfil;
    perfil.ano = ano;
    perfil.arquivoSubElemento = lista("SUBELEMDESP");
    perfil.arquivoFonteRecurso = lista("FONTE_RECURSO");
    perfil.arquivoCodigoAplicacao = ArquivoListaTribunal(QStringLiteral("CODIGO_APLICACAO"), 2019);
    perfil.arquivoReceitaOrcamentaria = lista("RECEITAORC");
    perfil.versaoMinimaScripts = 7211;
    perfil.documentos = {
        documento("CadastrosAuxiliares", "aux", {"xs", "aux", "gen"}, ""),
        documento("LancamentosContabeis", "lan", {"xs", "lan", "gen", "aux", "cc"}, "aux"),
        documento("EmpenhoseRP", "emp", {"xs", "emp", "gen", "aux"}, "aux"),
        documento("BalancetesContabeis", "blc", {"xs", "blc", "gen", "aux", "cc"}, "aux"),
    };
    // The profile holds a factory and not the writers: a vector of unique_ptr would make it
    // impossible to copy, and the braces in perfis() copy each profile into the list. Each call
    // gives the caller a fresh set of writers.
    perfil.escritores = &PerfilGerador::EscritoresDoLayout;
    return perfil;
}

PerfilGerador::Escritores PerfilGerador::EscritoresDoLayout()
{
    // Filled by push_back because a braced list would have to copy the unique_ptrs.
    Escritores lista;
    lista.push_back(std::make_unique<EscritorCadastrosAuxiliares>());
    lista.push_back(std::make_unique<EscritorLancamentosContabeis>());
    lista.push_back(std::make_unique<EscritorEmpenhoseRP>());
    lista.push_back(std::make_unique<EscritorBalancetesContabeis>());
    return lista;
}

const PerfilGerador* PerfilGerador::DoAno(int ano)
{
    for (const PerfilGerador& perfil : perfis())
        if (perfil.ano == ano)
            return &perfil;
    return nullptr;
}

std::vector<int> PerfilGerador::Anos()
{
    std::vector<int> anos;
    for (const PerfilGerador& perfil : perfis())
        anos.push_back(perfil.ano);
    return anos;
}

// The name must match exactly, case included. The reference points into this profile and ends with
// it. A name outside the layout is a programming error, hence the exception.
const AberturaDocumento& PerfilGerador::abertura(const QString& arquivo) const
{
    for (const Documento& documento : documentos)
        if (documento.arquivo == arquivo)
            return documento.abertura;
    throw std::logic_error("arquivo fora do perfil: " + arquivo.toStdString());
}

const TipoContaCorrente* PerfilGerador::tipoDoCodigo(const QString& codigo) const
{
    if (codigo.size() < 3 || !codigo.startsWith(u'(') || !codigo.endsWith(u')'))
        return nullptr;
    bool numero = false;
    // "(12)" gives 12 and so entry 12 of the table, if it has one. The test for negatives is
    // needed because "(-1)" would pass the comparison of the texts.
    const int n = codigo.mid(1, codigo.size() - 2).toInt(&numero);
    // "(07)" or "(+7)" are not codes of the chart.
    if (!numero || n < 0 || n >= static_cast<int>(tiposContaCorrente.size()) ||
        QString::number(n) != codigo.mid(1, codigo.size() - 2))
        return nullptr;
    return &tiposContaCorrente[static_cast<std::size_t>(n)];
}

// For entity 5: a type other than 1 gives IN (5); type 1 with the consolidated entity gives IN
// (0,5); type 1 over a unit of 3 and 5 gives IN (3,5) or a null entity. That last case needs at
// least one entity in the list, since IN () is no valid SQL.
QString PerfilGerador::FiltroEmpresaDaUnidade(int tipoEntidade, bool comConsolidada, int empresa,
                                              const QList<int>& entidadesDaUnidade)
{
    if (tipoEntidade != 1)
        return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (%1)) ").arg(empresa);
    if (comConsolidada)
        return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (0,%1)) ").arg(empresa);
    QStringList numeros;
    for (int numero : entidadesDaUnidade)
        numeros << QString::number(numero);
    // The outer parentheses keep the OR inside this condition; without them it would loosen the
    // rest of the query it is appended to.
    return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (%1) OR TABEMPRESA.EMPRESA IS NULL) ")
        .arg(numeros.join(u','));
}

} // namespace velta
