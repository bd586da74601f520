/*
 * Runs the year's generator over a fixture installation and reads back its XML texts, files and
 * error rows. The data scripts go in when the object is built; the first gera() then creates the
 * data module and joins it to the headless screen, and later runs reuse both. The error rows come
 * from that module's log, so erros() needs a gera() before it.
 */
#include "itens_geracao.h"

#include "gerador_teste.h"
#include "platform/dataset/client_dataset.h"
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
    // Nothing selected and a single empty element both give an empty string; textos() tells them
    // apart by its count.
    return textos(doc, xpath).join(u'|');
}

namespace {

// The profile of the year with the entries read as the test asks.
PerfilGerador perfilDoTeste(int ano, LeituraItens leitura, LeituraEmPartes partes)
{
    // A copy, so the shared profile keeps its own writers. Only the accounting-entries writer is
    // exchanged, at its place in the list, so the order of the writers stays.
    PerfilGerador perfil = *PerfilGerador::DoAno(ano);
    perfil.escritores = [leitura, partes] {
        PerfilGerador::Escritores lista = PerfilGerador::EscritoresDoLayout();
        for (auto& escritor : lista)
            if (dynamic_cast<EscritorLancamentosContabeis*>(escritor.get()))
                escritor = std::make_unique<EscritorLancamentosContabeis>(leitura, partes);
        return lista;
    };
    return perfil;
}

} // namespace

GeracaoCompleta::GeracaoCompleta(const QStringList& dados, LeituraItens leitura, int ano,
                                 LeituraEmPartes partes)
    : instalacao(ano), m_leitura(leitura), m_partes(partes)
{
    for (const QString& nome : dados)
        instalacao.executaDados(nome);
}

QStringList GeracaoCompleta::gera(int mes)
{
    if (!dm) {
        ContextoGerador contexto = instalacao.contexto();
        // Read only here, so changing modoDesenvolvedor after the first run has no effect on the
        // module.
        contexto.modoDesenvolvedor = modoDesenvolvedor;
        dm = std::make_unique<TdmGeraArquivoXML>(
            contexto, perfilDoTeste(instalacao.ano(), m_leitura, m_partes));
        dm->DefineTela(&tela);
        dm->DefineIntervaloTela(0);
        dm->_Show();
    }
    EscolheMes(*dm, tela, instalacao, mes);
    return Gera(*dm, tela);
}

QString GeracaoCompleta::arquivo(int mes, const QString& nome) const
{
    return instalacao.pastaDoMes(mes) + nome;
}

QByteArray GeracaoCompleta::conteudo(int mes, const QString& nome) const
{
    QFile f(arquivo(mes, nome));
    // A missing file and an empty one both come back as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<LinhaErro> GeracaoCompleta::erros() const
{
    std::vector<LinhaErro> linhas;
    // Reading moves the log's own cursor and leaves it at the end, though the method is const.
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
