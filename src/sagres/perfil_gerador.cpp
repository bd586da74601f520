#include "sagres/perfil_gerador.h"

#include "sagres/balancetes_contabeis.h"
#include "sagres/cadastros_auxiliares.h"
#include "sagres/empenhos_rp.h"
#include "sagres/escritor_arquivo.h"
#include "sagres/lancamentos_contabeis.h"

#include <QStringList>

namespace velta {

QString PerfilGerador::filtroEmpresa(int tipoEntidade, bool consolidado, int empresa,
                                     const QList<int>& entidadesDaUnidade) const
{
    if (tipoEntidade != 1)
        return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (%1)) ").arg(empresa);
    if (consolidado)
        return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (0,%1)) ").arg(empresa);
    QStringList numeros;
    for (int numero : entidadesDaUnidade)
        numeros << QString::number(numero);
    return QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (%1) OR TABEMPRESA.EMPRESA IS NULL) ")
        .arg(numeros.join(u','));
}

QString Perfil2023::arquivoSubElemento() const
{
    return QStringLiteral("VELTA_SUBELEMDESP_2023.XML");
}

QString Perfil2023::arquivoFonteRecurso() const
{
    return QStringLiteral("VELTA_FONTE_RECURSO_2023.XML");
}

QString Perfil2023::arquivoCodigoAplicacao() const
{
    return QStringLiteral("VELTA_CODIGO_APLICACAO_2019.XML");
}

QString Perfil2023::arquivoReceitaOrcamentaria() const
{
    return QStringLiteral("VELTA_RECEITAORC_2023.XML");
}

std::vector<std::unique_ptr<EscritorArquivo>> Perfil2023::escritores() const
{
    std::vector<std::unique_ptr<EscritorArquivo>> lista;
    lista.push_back(std::make_unique<EscritorCadastrosAuxiliares>());
    lista.push_back(std::make_unique<EscritorLancamentosContabeis>());
    lista.push_back(std::make_unique<EscritorEmpenhoseRP>());
    lista.push_back(std::make_unique<EscritorBalancetesContabeis>());
    return lista;
}

} // namespace velta
