#pragma once

#include "instalacao_gerador.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/lancamentos_contabeis.h"
#include "sagres/tela_sem_janela.h"

#include <memory>
#include <pugixml.hpp>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace velta::test {

// The texts of the elements an XPath expression selects, in document order.
QStringList textos(const pugi::xml_document& doc, const std::string& xpath);
// The same joined with '|': one value to compare.
QString texto(const pugi::xml_document& doc, const std::string& xpath);

// One row of the error log a run kept.
struct LinhaErro
{
    int seq;
    QString tipo;
    QString id;
    QString erro;
    QString solucao;
};

// The fixture installation of a year with the data of some scripts of
// tests/sagres/dados/ on top of the base, and a whole run of the year's
// profile on a headless screen, the entries read as `leitura` and `partes`
// say.
class GeracaoCompleta
{
public:
    explicit GeracaoCompleta(const QStringList& dados = {},
                             LeituraItens leitura = LeituraItens::Lote, int ano = 2023,
                             LeituraEmPartes partes = {});

    // A whole run of the month (1 to 14); the texts of its messages.
    QStringList gera(int mes);
    // A file of the month's run folder, and its bytes.
    QString arquivo(int mes, const QString& nome) const;
    QByteArray conteudo(int mes, const QString& nome) const;
    // The rows the last run logged, in the log's order (SEQ, then ID).
    std::vector<LinhaErro> erros() const;
    // The rows of one SEQ.
    std::vector<LinhaErro> erros(int seq) const;

    InstalacaoGerador instalacao;
    TelaSemJanela tela;
    std::unique_ptr<TdmGeraArquivoXML> dm;
    // The runs keep the developer's trace (set before the first).
    bool modoDesenvolvedor = false;

private:
    LeituraItens m_leitura;
    LeituraEmPartes m_partes;
};

} // namespace velta::test
