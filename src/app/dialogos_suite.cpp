#include "app/dialogos_suite.h"

#include "platform/widgets/fundo.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "shell_ui/frm_open_diretorio.h"
#include "shell_ui/frm_pesquisa_empresa.h"

namespace velta {

DialogosDaSuite::DialogosDaSuite(db::Connection* conexaoCompartilhada,
                                 std::function<void()> conecta)
    : m_conexaoCompartilhada(conexaoCompartilhada), m_conecta(std::move(conecta))
{
}

QString DialogosDaSuite::escolhePasta(QWidget* pai, const QString& atual)
{
    return EscolhePasta(pai, atual);
}

std::optional<EmpresaEncontrada> DialogosDaSuite::escolheEmpresa(QWidget* pai,
                                                                 db::Connection& conexao)
{
    TFrmPesquisaEmpresa pesquisa(
        conexao, pai, &conexao == m_conexaoCompartilhada ? m_conecta : std::function<void()>());
    if (MostraModalComFundo(pesquisa) != mrOk || pesquisa.cdsLocEmpresa.isEmpty())
        return std::nullopt;
    ClientDataSet& linha = pesquisa.cdsLocEmpresa;
    return EmpresaEncontrada{linha.fieldByName(QStringLiteral("EMPRESA")).asString().trimmed(),
                             linha.fieldByName(QStringLiteral("NOME")).asString(),
                             linha.fieldByName(QStringLiteral("CODAUDESP")).asString().trimmed()};
}

} // namespace velta
