#pragma once

#include "instalacao_gerador.h"
#include "pcasp/qt_print.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/tela_sem_janela.h"

#include <memory>
#include <QString>

namespace velta::test {

// The month as the list gives it (1 to 14) on a headless screen, and the
// window's fields for entity 1 and the two CPFs of the installation.
void EscolheMes(TdmGeraArquivoXML& dm, TelaSemJanela& tela, const InstalacaoGerador& instalacao,
                int mes);
// Runs _Gerar; the texts of the messages it showed.
QStringList Gera(TdmGeraArquivoXML& dm, const TelaSemJanela& tela);

// A generator data module of the fixture installation of a year (its
// profile is the one of CADCLI.MEXER) on a headless screen, with the
// window's fields filled for entity 1 and the two CPFs.
class GeradorTeste
{
public:
    explicit GeradorTeste(int ano = 2023);

    // The month as the list gives it (1 to 14) and the window's fields.
    void escolheMes(int mes);
    // Runs _Gerar; the texts of the messages it showed.
    QStringList gera();
    // The last message of the run.
    QString ultimaMensagem() const;
    // The texts of the questions asked.
    QStringList perguntas() const;

    InstalacaoGerador instalacao;
    TelaSemJanela tela;
    std::unique_ptr<TdmGeraArquivoXML> dm;
};

} // namespace velta::test
