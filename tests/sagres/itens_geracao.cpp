#include "itens_geracao.h"

#include "platform/dataset/client_dataset.h"
#include "sagres/balancetes_contabeis.h"
#include "sagres/cadastros_auxiliares.h"
#include "sagres/empenhos_rp.h"
#include "sagres/perfil_gerador.h"
#include "support/test_database.h"

#include <QFile>

namespace velta::test {

QStringList textos(const pugi::xml_document& doc, const std::string& xpath)
{
    QStringList lista;
    for (const pugi::xpath_node& no : doc.select_nodes(xpath.c_str()))
        lista << QString::fromUtf8(no.node().child_value());
    return lista;
}

QString texto(const pugi::xml_document& doc, const std::string& xpath)
{
    return textos(doc, xpath).join(u'|');
}

namespace {

// The profile of 2023 with the entries read as the test asks.
class PerfilDoTeste : public Perfil2023
{
public:
    explicit PerfilDoTeste(LeituraItens leitura) : m_leitura(leitura) {}
    std::vector<std::unique_ptr<EscritorArquivo>> escritores() const override
    {
        std::vector<std::unique_ptr<EscritorArquivo>> lista;
        lista.push_back(std::make_unique<EscritorCadastrosAuxiliares>());
        lista.push_back(std::make_unique<EscritorLancamentosContabeis>(m_leitura));
        lista.push_back(std::make_unique<EscritorEmpenhoseRP>());
        lista.push_back(std::make_unique<EscritorBalancetesContabeis>());
        return lista;
    }

private:
    LeituraItens m_leitura;
};

QString script(const QString& nome)
{
    QFile f(sourcePath(QStringLiteral("tests/sagres/dados/") + nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta o script " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace

GeracaoCompleta::GeracaoCompleta(const QStringList& dados, LeituraItens leitura)
    : m_leitura(leitura)
{
    for (const QString& nome : dados)
        instalacao.conexao().executeScript(script(nome));
}

QStringList GeracaoCompleta::gera(int mes)
{
    if (!dm) {
        dm = std::make_unique<TdmGeraArquivoXML>(instalacao.contexto(),
                                                 std::make_unique<PerfilDoTeste>(m_leitura));
        dm->DefineTela(&tela);
        dm->DefineIntervaloTela(0);
        dm->_Show();
    }
    const int indice = mes >= 13 ? mes : mes - 1;
    tela.escolheMes(MesesSagres().at(indice), indice);
    dm->_ComboMesChange();
    dm->CaminhoTXT = instalacao.pastaSaida();
    dm->CODEMPRESA = QStringLiteral("1");
    dm->CODUNIDADE = QStringLiteral("12345");
    dm->LBLNOME = QStringLiteral("PREFEITURA MUNICIPAL DE VILA AZUL");
    dm->DOCCONTADOR = QString::fromLatin1(kCpfContador);
    dm->DOCGESTOR = QString::fromLatin1(kCpfGestor);
    const std::size_t antes = tela.mensagens().size();
    dm->_Gerar();
    QStringList textos;
    for (std::size_t i = antes; i < tela.mensagens().size(); ++i)
        textos << tela.mensagens()[i].texto;
    return textos;
}

QString GeracaoCompleta::arquivo(int mes, const QString& nome) const
{
    return instalacao.pastaDoMes(mes) + nome;
}

QByteArray GeracaoCompleta::conteudo(int mes, const QString& nome) const
{
    QFile f(arquivo(mes, nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<LinhaErro> GeracaoCompleta::erros() const
{
    std::vector<LinhaErro> linhas;
    ClientDataSet& log = dm->cdsXML_Erros;
    if (!log.active())
        return linhas;
    for (log.first(); !log.eof(); log.next())
        linhas.push_back({log.fieldByName(QStringLiteral("SEQ")).asInteger(),
                          log.fieldByName(QStringLiteral("TIPO")).asString().trimmed(),
                          log.fieldByName(QStringLiteral("ID")).asString().trimmed(),
                          log.fieldByName(QStringLiteral("ERRO")).asString().trimmed(),
                          log.fieldByName(QStringLiteral("SOLUCAO")).asString()});
    return linhas;
}

std::vector<LinhaErro> GeracaoCompleta::erros(int seq) const
{
    std::vector<LinhaErro> linhas;
    for (const LinhaErro& linha : erros())
        if (linha.seq == seq)
            linhas.push_back(linha);
    return linhas;
}

} // namespace velta::test
