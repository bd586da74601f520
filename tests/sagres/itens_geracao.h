#pragma once

#include "instalacao_gerador.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/lancamentos_contabeis.h"
#include "sagres/tela_sem_janela.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta::test {

// One row of the error log a run kept.
struct LinhaErro
{
    int seq;
    QString tipo;
    QString id;
    QString erro;
    QString solucao;
};

// The fixture installation with what the entries and commitments writers
// need besides it: the PCASP reference database for the rules service and
// a funding-source validator on the installation's files. The run goes
// through the whole profile of 2023 with the items read as `leitura` says.
class GeracaoCompleta
{
public:
    // `dados`: scripts of tests/sagres/dados/ run after the base fixture.
    explicit GeracaoCompleta(const QStringList& dados = {},
                             LeituraItens leitura = LeituraItens::Lote);
    ~GeracaoCompleta();

    // A whole run of the month (1 to 14); the texts of its messages.
    QStringList gera(int mes);
    // A file of the month's run folder.
    QString arquivo(int mes, const QString& nome) const;
    QByteArray conteudo(int mes, const QString& nome) const;
    // The rows the run logged, in the order they were logged.
    std::vector<LinhaErro> erros();
    // The path of the reference database, for the headless tool.
    QString arquivoPCASP() const { return m_pcasp.filePath(); }

    InstalacaoGerador instalacao;
    TelaSemJanela tela;
    std::unique_ptr<TdmGeraArquivoXML> dm;

private:
    TestDatabase m_pcasp;
    db::Connection m_conexaoPCASP;
    std::unique_ptr<TVerificacoesCadastro> m_verificacoes;
};

} // namespace velta::test
