#include "cadastros_fixture.h"
#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
#include "registers/caminho_coletor.h"
#include "registers_ui/frm_ag_politico.h"
#include "registers_ui/frm_periodo_agente.h"
#include "registers_ui/frm_sagre_entidade.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTest>

namespace velta::test {

namespace {

// Types into an edit as the user does, then leaves it.
void digita(QLineEdit& edit, const QString& texto)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, texto);
    emit edit.editingFinished();
}

// With VELTA_CAPTURA naming a folder, the screen's picture is saved there.
void captura(QWidget& tela, const char* arquivo)
{
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA");
    if (!pasta.isEmpty())
        tela.grab().save(QDir(pasta).filePath(QLatin1String(arquivo)));
}

} // namespace

using Telas = Cadastros;

TEST_P(Telas, TheAgentScreenInsertsWhatTheUserTypes)
{
    auto* tela = new TFrmAgPolitico(dm());
    QPointer<TFrmAgPolitico> guarda(tela);
    tela->show();
    tela->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(tela->PagMan->currentIndex(), 1);
    EXPECT_EQ(s(tela->PnMsg->text()), ".: 2 Registros encontrados.");
    EXPECT_FALSE(tela->BtnOk->isEnabled());

    tela->BtnIncluir->click();
    EXPECT_EQ(tela->PagMan->currentIndex(), 0);
    EXPECT_TRUE(tela->BtnOk->isEnabled());
    // Enter goes on to the next entry control.
    tela->EdCodigo->setFocus();
    QTest::keyClick(tela->EdCodigo, Qt::Key_Return);
    EXPECT_EQ(tela->focusWidget(), tela->EdNome);
    QTest::keyClick(tela->EdNome, Qt::Key_Up);
    EXPECT_EQ(tela->focusWidget(), tela->EdCodigo);
    digita(*tela->EdNome, QStringLiteral("ANA PREFEITA"));
    tela->ComboTipo->setCurrentIndex(1);
    emit tela->ComboTipo->activated(1);
    digita(*tela->EdCpf, QStringLiteral("52998224725"));
    digita(*tela->EdDtCad, QStringLiteral("01012023"));
    tela->BtnOk->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT CPF || '|' || TIPO || '|' || DATA FROM "
                                          "MORPA_AGENTEPOLITICO WHERE NOME = 'ANA PREFEITA'"))
                    .toString()),
              "529.982.247-25|2|2023-01-01");
    EXPECT_EQ(tela->PagMan->currentIndex(), 1);
    EXPECT_EQ(s(tela->PnMsg->text()), ".: 3 Registros encontrados.");
    EXPECT_FALSE(tela->BtnOk->isEnabled());
    captura(*tela, "cadastro_agentes.png");
    tela->close();
    QApplication::processEvents();
    EXPECT_TRUE(guarda.isNull());
}

// The register's date and CPF controls write the dataset on leaving: a typed
// date reaches the field then (a blanked one clears it), and a CPF with wrong
// check digits is refused there, the field cleared and the focus kept.
TEST_P(Telas, TheAgentDateAndCpfEditsReachTheRecordOnLeaving)
{
    TFrmAgPolitico tela(dm());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    tela.activateWindow();
    QApplication::processEvents();
    tela.BtnIncluir->click();
    auto& ds = tela.DM->cdsAGENTE;
    const auto campo = [&](const char* nome) { return &ds.fieldByName(QLatin1String(nome)); };
    const auto sai = [&](QWidget& edit) {
        tela.EdNome->setFocus();
        QApplication::processEvents();
        return tela.focusWidget() != &edit;
    };

    struct Caso
    {
        const char* digitado;
        const char* esperado; // yyyy-MM-dd, empty for NULL
    };
    const auto dataDoCampo = [&] {
        const Field* data = campo("DATA");
        return data->isNull() ? QString() : data->asDate().toString(Qt::ISODate);
    };
    QString anterior;
    for (const Caso& caso :
         {Caso{"01012023", "2023-01-01"}, Caso{"15032024", "2024-03-15"}, Caso{"", ""}}) {
        SCOPED_TRACE(caso.digitado);
        tela.EdDtCad->setFocus();
        tela.EdDtCad->selectAll();
        QTest::keyClick(tela.EdDtCad, Qt::Key_Delete);
        QTest::keyClicks(tela.EdDtCad, QLatin1String(caso.digitado));
        // Still typing: the record keeps the date it had.
        EXPECT_EQ(dataDoCampo(), anterior);
        ASSERT_TRUE(sai(*tela.EdDtCad));
        EXPECT_EQ(s(dataDoCampo()), caso.esperado);
        anterior = dataDoCampo();
    }
    EXPECT_TRUE(mensagens().isEmpty());

    struct CasoCpf
    {
        const char* digitado;
        bool aceito;
    };
    for (const CasoCpf& caso : {CasoCpf{"11111111111", false}, CasoCpf{"52998224726", false},
                                CasoCpf{"52998224725", true}}) {
        SCOPED_TRACE(caso.digitado);
        tela.EdCpf->setFocus();
        tela.EdCpf->selectAll();
        QTest::keyClicks(tela.EdCpf, QLatin1String(caso.digitado));
        EXPECT_EQ(sai(*tela.EdCpf), caso.aceito);
        if (caso.aceito) {
            EXPECT_TRUE(mensagens().isEmpty());
            EXPECT_EQ(s(campo("CPF")->asString()), "529.982.247-25");
        } else {
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CPF Inválido! Verifique!")});
            EXPECT_TRUE(campo("CPF")->isNull());
            EXPECT_EQ(tela.focusWidget(), tela.EdCpf);
        }
    }
    captura(tela, "cadastro_agente_edicao.png");
    tela.DM->_Cancelar();
}

TEST_P(Telas, ATitleClickSortsOnlyAListWithRows)
{
    TFrmAgPolitico tela(dm());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    QApplication::processEvents();
    auto& lista = tela.DM->cdsLista;
    tela.edPesquisar->setText(QStringLiteral("NINGUEM"));
    tela.DM->_Pesquisar();
    ASSERT_TRUE(lista.isEmpty());
    emit tela.Grade->horizontalHeader()->sectionClicked(2);
    EXPECT_TRUE(lista.indexName().isEmpty());
    tela.edPesquisar->clear();
    tela.DM->_Pesquisar();
    emit tela.Grade->horizontalHeader()->sectionClicked(2);
    EXPECT_FALSE(lista.indexName().isEmpty());
    lista.first();
    EXPECT_EQ(s(lista.fieldByName(QStringLiteral("NOME")).asString()), "JOSE DA SILVA");
}

TEST_P(Telas, TheManagersScreenChecksTheTypedAgentAndUnit)
{
    auto* tela = new TFrmAgPoliticoGestorUnidade(dm());
    tela->show();
    QApplication::processEvents();
    tela->BtnIncluir->click();
    digita(*tela->EdAgente, QStringLiteral("1"));
    EXPECT_EQ(s(tela->DbLbNomeAg->text()), "JOSE DA SILVA");
    digita(*tela->EdUnidade, QStringLiteral("020100"));
    EXPECT_EQ(s(tela->DBLbNomeUnidade->text()), "SECRETARIA DE ADMINISTRACAO E FINANCAS PUBLICAS");
    digita(*tela->DtIni, QStringLiteral("01012023"));
    tela->BtnOk->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_EQ(instalacao()
                  .valor(QStringLiteral("SELECT COUNT(*) FROM MORPA_GESTOR WHERE CODIGO_AG = 1 AND "
                                        "UNIDADE = '020100' AND DTINI = '2023-01-01'"))
                  .toInt(),
              1);
    EXPECT_EQ(tela->DM.cdsLista.recordCount(), 1);
    tela->close();
    QApplication::processEvents();
}

TEST_P(Telas, TheEntityGridSavesATypedCourtCodeAtOnce)
{
    TFSagreEntidade tela(dm());
    tela.show();
    QApplication::processEvents();
    auto* modelo = qobject_cast<DataSetTableModel*>(tela.DbGrid1->model());
    ASSERT_TRUE(modelo);
    ASSERT_EQ(modelo->rowCount(), 1);
    int coluna = -1;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (modelo->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Código SAGRES"))
            coluna = c;
    }
    ASSERT_GE(coluna, 0);
    EXPECT_TRUE(modelo->setData(modelo->index(0, coluna), 201099));
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA")).toInt(),
              201099);
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(Telas, TheValidatorPathScreenShowsWhatWasSaved)
{
    {
        TfrmCaminhoNotas tela;
        tela.show();
        EXPECT_EQ(s(tela.EdCaminho->text()), "");
        tela.EdCaminho->setText(QStringLiteral("/opt/coletor/ValidadorSagres.bat"));
        tela.BtnSalvar->click();
        EXPECT_TRUE(tela.isVisible());
    }
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Parâmetro Salvo Com Sucesso!")});
    TfrmCaminhoNotas outra;
    outra.show();
    EXPECT_EQ(s(outra.EdCaminho->text()), "/opt/coletor/ValidadorSagres.bat");
}

INSTANTIATE_TEST_SUITE_P(Alvos, Telas, VELTA_DB_TARGETS);

} // namespace velta::test
