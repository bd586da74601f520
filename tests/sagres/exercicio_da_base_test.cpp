// The exercise year of the database (CADCLI.MEXER) decides the layout: a
// suite ini of another year, or a generator of another layout, stops the
// run with a message naming both years before anything is written.

#include "gerador_teste.h"
#include "janela_teste.h"
#include "platform/ini/ini_file.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"
#include "sagres_ui/geracao_factory.h"
#include "shell/mensagens.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace velta::test {
namespace {

const QString kIniDe2023ComBaseDe2022 = QStringLiteral(
    "O Exercício do KOVA.INI (2023) é Diferente do Exercício da Base de Dados (2022)!\rNenhum "
    "Arquivo foi Gerado: Corrija o Ano do KOVA.INI ou Use a Base de Dados do Exercício 2023!");

void defineAnoDoIni(const InstalacaoGerador& instalacao, int ano)
{
    ini::IniFile(instalacao.pastaPrograma() + QStringLiteral("KOVA.INI"))
        .writeString(u"KOVA", u"Ano", QString::number(ano));
}

// What a run that wrote nothing leaves: the chosen folder empty, the
// settings and the error log as they were.
void confereNadaEscrito(const InstalacaoGerador& instalacao)
{
    EXPECT_EQ(QDir(instalacao.pastaSaida())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_FALSE(QFile::exists(instalacao.pastaDados() + QStringLiteral("VELTAPARAM.ini")));
    EXPECT_FALSE(QFile::exists(instalacao.pastaDados() + QStringLiteral("LOG_ERROS.XML")));
}

// The headless tool takes the layout from the database and stops when the
// suite ini names another year, either way round.
TEST(ExercicioDaBase, FerramentaParaQuandoOIniEABaseDivergem)
{
    struct Caso
    {
        int anoDoIni;
        int anoDaBase;
        QString mensagem;
    };
    const Caso casos[] = {
        {2023, 2022, kIniDe2023ComBaseDe2022},
        {2022, 2023,
         QStringLiteral("O Exercício do KOVA.INI (2022) é Diferente do Exercício da Base de Dados "
                        "(2023)!\rNenhum Arquivo foi Gerado: Corrija o Ano do KOVA.INI ou Use a "
                        "Base de Dados do Exercício 2022!")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.anoDoIni);
        InstalacaoGerador instalacao;
        instalacao.executa(QStringLiteral("UPDATE CADCLI SET MEXER = ?"), {caso.anoDaBase});
        defineAnoDoIni(instalacao, caso.anoDoIni);
        const auto execucao =
            instalacao.rodaFerramenta(3, {QStringLiteral("--banco"), instalacao.arquivoBanco()});
        EXPECT_EQ(execucao.codigo, 1) << execucao.erros.toStdString();
        EXPECT_EQ(execucao.saida, QStringLiteral("[mensagem] ") +
                                      QString(caso.mensagem).replace(u'\r', u'\n') + u'\n');
        confereNadaEscrito(instalacao);
    }
}

// The generator window as the main window opens it after a reconnection,
// for the ini's year, over a database of another exercise: the run says
// so and writes nothing. A module of another layout than its database's
// (a window made for another year) stops the same way.
TEST(ExercicioDaBase, JanelaEModuloParamSemEscreverNada)
{
    InstalacaoGerador instalacao;
    instalacao.executa(QStringLiteral("UPDATE CADCLI SET MEXER = 2022"));
    {
        MensagensGravadas mensagens;
        MensagensNoEscopo escopo(mensagens);
        std::unique_ptr<QWidget> janela(
            TDmGeracaoFactory::GetInstanciaFrmGeracao(2023, nullptr, instalacao.contexto()));
        ASSERT_NE(janela, nullptr);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        QApplication::processEvents();
        controle<QLineEdit>(*janela, "edCaminho")->setText(instalacao.pastaSaida());
        controle<QLineEdit>(*janela, "edEmpresa")->setText(QStringLiteral("1"));
        emit controle<QLineEdit>(*janela, "edEmpresa")->editingFinished();
        controle<QLineEdit>(*janela, "edContador")->setText(QString::fromLatin1(kCpfContador));
        controle<QLineEdit>(*janela, "edGestor")->setText(QString::fromLatin1(kCpfGestor));
        controle<QPushButton>(*janela, "btnGeraArq")->click();
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros().back().texto, kIniDe2023ComBaseDe2022);
        EXPECT_TRUE(controle<QPushButton>(*janela, "btnGeraArq")->isEnabled());
    }
    confereNadaEscrito(instalacao);

    defineAnoDoIni(instalacao, 2022);
    TdmGeraArquivoXML dm(instalacao.contexto(), *PerfilGerador::DoAno(2023));
    TelaSemJanela tela;
    dm.DefineTela(&tela);
    dm._Show();
    EscolheMes(dm, tela, instalacao, 3);
    EXPECT_EQ(Gera(dm, tela),
              QStringList{QStringLiteral("Este Gerador é do Layout de 2023 e a Base de Dados é do "
                                         "Exercício 2022!\rNenhum Arquivo foi Gerado: Feche o "
                                         "Gerador e Abra-o Novamente.")});
    confereNadaEscrito(instalacao);
}

} // namespace
} // namespace velta::test
