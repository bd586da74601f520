#include "sagres/perfil_gerador.h"

#include "sagres/conta_corrente_tipos.h"

#include <algorithm>
#include <iterator>
#include <QStringList>

namespace velta {

// The years with a generator, each in its perfil_<ano>.cpp.
PerfilGerador Perfil2023();

namespace {

const std::vector<PerfilGerador>& perfis()
{
    static const std::vector<PerfilGerador> lista{Perfil2023()};
    return lista;
}

} // namespace

const PerfilGerador* PerfilGerador::DoAno(int ano)
{
    for (const PerfilGerador& perfil : perfis())
        if (perfil.ano == ano)
            return &perfil;
    return nullptr;
}

bool PerfilGerador::LayoutSemGerador(int ano)
{
    // The 2021 and 2022 layouts, until their profiles join the list above.
    static constexpr int anos[] = {2021, 2022};
    return !DoAno(ano) && std::ranges::find(anos, ano) != std::end(anos);
}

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
    const int n = codigo.mid(1, codigo.size() - 2).toInt(&numero);
    // "(07)" or "(+7)" are not codes of the chart.
    if (!numero || n < 0 || n >= static_cast<int>(tiposContaCorrente.size()) ||
        QString::number(n) != codigo.mid(1, codigo.size() - 2))
        return nullptr;
    return &tiposContaCorrente[static_cast<std::size_t>(n)];
}

QString PerfilGerador::FiltroEmpresaDaUnidade(int tipoEntidade, bool consolidado, int empresa,
                                              const QList<int>& entidadesDaUnidade)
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

} // namespace velta
