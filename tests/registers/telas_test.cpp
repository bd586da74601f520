#include "cadastros_fixture.h"
#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/fundo.h"
#include "registers/caminho_coletor.h"
#include "registers_ui/frm_ag_politico.h"
#include "registers_ui/frm_periodo_agente.h"
#include "registers_ui/frm_pesquisas.h"
#include "registers_ui/frm_sagre_entidade.h"
#include "support/registro_qt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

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

// While a modal call runs: waits for the picker to show (polling, as a
// backdrop shows its screen a moment after itself), tells whether a backdrop
// is up, then lets responde answer it. Returns whether a picker showed.
struct RespostaPicker
{
    bool mostrou = false;
    bool comFundo = false;
    QString nome;
};

std::shared_ptr<RespostaPicker> respondePicker(std::function<void(TelaPesquisa&)> responde,
                                               int tentativasMaximas = 250)
{
    auto resposta = std::make_shared<RespostaPicker>();
    QuandoAbrir<TelaPesquisa>(
        [=](TelaPesquisa& picker) {
            resposta->mostrou = true;
            resposta->nome = picker.objectName();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TFrmFundoBase*>(w) && w->isVisible())
                    resposta->comFundo = true;
            responde(picker);
        },
        {.limite = std::chrono::milliseconds(20 * tentativasMaximas)});
    return resposta;
}

// Enter in the picker's grid, on its first row.
void enterNaGrade(TelaPesquisa& picker)
{
    picker.Grade->setFocus();
    QTest::keyClick(picker.Grade, Qt::Key_Return);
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
            // The box shows the record: the refused number is gone from it.
            EXPECT_EQ(s(tela.DM
                            ->ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                          QString(), tela.EdCpf)
                            .toString()),
                      "");
        }
    }
    captura(tela, "cadastro_agente_edicao.png");
    // A refused CPF is not saved behind the user's back: Ok asks for one.
    digita(*tela.EdNome, QStringLiteral("ANA"));
    tela.EdCpf->setFocus();
    tela.EdCpf->selectAll();
    QTest::keyClicks(tela.EdCpf, QStringLiteral("11111111111"));
    ASSERT_FALSE(sai(*tela.EdCpf));
    mensagens();
    tela.BtnOk->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("É Obrigatorio Preencher o Campo CPF!")});
    EXPECT_TRUE(tela.EdCpf->displayText()
                    .remove(QRegularExpression(QStringLiteral("[._-]")))
                    .trimmed()
                    .isEmpty())
        << s(tela.EdCpf->displayText());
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
    // The date edit takes its mask with the focus, which an inactive
    // window (under a real X server) never hands out.
    tela->activateWindow();
    (void)QTest::qWaitForWindowActive(tela);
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

// The managers' and the authorisers' forms differ only where their
// registers do: where a save and a cancel leave the page, whether showing
// the register page loads the list's row, how the agent picker opens and
// where the focus goes after the unit picker. In both, Enter in a picker's
// grid answers OK, and an insert in progress survives a look at the list.
TEST_P(Telas, ThePeriodFormsDifferWhereTheirRegistersDo)
{
    struct Caso
    {
        const char* nome;
        std::function<TelaPeriodoAgente*(Tdm&)> cria;
        int paginaAposOk;
        int paginaAposCancelar;
        bool agenteComFundo;
        bool focoNoAgente;
        bool recarrega;
    };
    const Caso casos[] = {
        {"gestores", [](Tdm& d) { return new TFrmAgPoliticoGestorUnidade(d); }, 0, 1, true, true,
         true},
        {"ordenadores", [](Tdm& d) { return new TFrmAgPoliticoOrdenador(d); }, 1, 0, false, false,
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TelaPeriodoAgente* tela = caso.cria(dm());
        tela->show();
        QApplication::processEvents();
        EXPECT_TRUE(tela->BtnImprimir->isVisibleTo(tela));
        tela->BtnIncluir->click();
        ASSERT_EQ(tela->Pg->currentIndex(), 0);

        auto agente = respondePicker(enterNaGrade);
        tela->BtnLocAg->click();
        ASSERT_TRUE(agente->mostrou);
        EXPECT_EQ(s(agente->nome), "FrmPesqAgentePublico");
        EXPECT_EQ(agente->comFundo, caso.agenteComFundo);
        EXPECT_EQ(s(tela->DbLbNomeAg->text()), "JOSE DA SILVA");
        // The picked agent's code shows in its box at once, not after the save.
        EXPECT_EQ(s(tela->EdAgente->text()), "1");
        EXPECT_EQ(tela->focusWidget(), tela->EdAgente);

        auto unidade = respondePicker(enterNaGrade);
        tela->BtnLocUni->click();
        ASSERT_TRUE(unidade->mostrou);
        EXPECT_TRUE(unidade->comFundo);
        EXPECT_EQ(s(tela->DBLbNomeUnidade->text()),
                  "SECRETARIA DE ADMINISTRACAO E FINANCAS PUBLICAS");
        EXPECT_EQ(s(tela->EdUnidade->text()), "020100");
        EXPECT_EQ(tela->focusWidget(), caso.focoNoAgente ? static_cast<QWidget*>(tela->EdAgente)
                                                         : static_cast<QWidget*>(tela->DtIni));
        digita(*tela->DtIni, QStringLiteral("01012023"));

        // A look at the list keeps the row being entered.
        tela->Pg->setCurrentIndex(1);
        tela->Pg->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_EQ(s(tela->DbLbNomeAg->text()), "JOSE DA SILVA");

        tela->BtnOk->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
        EXPECT_EQ(tela->Pg->currentIndex(), caso.paginaAposOk);

        tela->Pg->setCurrentIndex(0);
        tela->BtnAlterar->click();
        tela->BtnCancel->click();
        EXPECT_EQ(tela->Pg->currentIndex(), caso.paginaAposCancelar);

        // Showing the register page loads the list's current row (managers).
        tela->Pg->setCurrentIndex(1);
        tela->DbLbNomeAg->clear();
        tela->Pg->setCurrentIndex(0);
        EXPECT_EQ(s(tela->DbLbNomeAg->text()), caso.recarrega ? "JOSE DA SILVA" : "");
        tela->close();
        QApplication::processEvents();
        mensagens();
    }
}

// The entity's unit is chosen with the ellipsis at the right end of its
// "Cod. Unidade" cell: the picker (plain modal, empty until a search) sets
// the unit, and Voltar clears it; a click elsewhere in the cell opens
// nothing.
TEST_P(Telas, TheEntityUnitIsChosenWithTheEllipsisInsideItsCell)
{
    TFSagreEntidade tela(dm());
    tela.show();
    QApplication::processEvents();
    auto* modelo = tela.DbGrid1->model();
    int coluna = -1;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Cod. Unidade"))
            coluna = c;
    ASSERT_GE(coluna, 0);
    tela.DbGrid1->scrollTo(modelo->index(0, coluna));
    const QRect celula = tela.DbGrid1->visualRect(modelo->index(0, coluna));
    QWidget* area = tela.DbGrid1->viewport();

    auto nada = respondePicker([](TelaPesquisa& p) { p.reject(); }, 5);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(celula.left() + 3, celula.center().y()));
    QTest::qWait(200);
    EXPECT_FALSE(nada->mostrou);

    int linhasAntesDaBusca = -1;
    auto escolhe = respondePicker([&](TelaPesquisa& p) {
        linhasAntesDaBusca = p.Grade->model()->rowCount();
        p.btnPesquisar->click();
        enterNaGrade(p);
    });
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(celula.right() - 4, celula.center().y()));
    ASSERT_TRUE(escolhe->mostrou);
    EXPECT_EQ(s(escolhe->nome), "FrmPesqUnidadeOrc");
    EXPECT_FALSE(escolhe->comFundo);
    EXPECT_EQ(linhasAntesDaBusca, 0);
    EXPECT_EQ(s(instalacao().valor(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA")).toString()),
              "020100");

    auto volta = respondePicker([](TelaPesquisa& p) { p.reject(); });
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(celula.right() - 4, celula.center().y()));
    ASSERT_TRUE(volta->mostrou);
    EXPECT_TRUE(instalacao().valor(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA")).isNull());
    captura(tela, "entidades_sagres.png");
}

// A court code typed in its cell is saved at once, and the grid keeps track
// of the cell's editor through the save ("closeEditor called with an
// editor that does not belong to this view" was logged on every edit).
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
    RegistroQt registro;
    DigitaNaCelula(*tela.DbGrid1, modelo->index(0, coluna), QStringLiteral("201099"));
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA")).toInt(),
              201099);
    DigitaNaCelula(*tela.DbGrid1, modelo->index(0, coluna), QStringLiteral("201098"));
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA")).toInt(),
              201098);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(registro.linhas.filter(QStringLiteral("QAbstractItemView")).isEmpty())
        << s(registro.linhas.join(u'\n'));
}

// The list of the managers' register: the columns and titles of the
// register's grid, each as wide as what it shows (a CPF, a name, a unit's
// name whole), the last one inside the window.
TEST_P(Telas, TheManagersListShowsItsColumnsWhole)
{
    instalacao().executa(
        QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES "
                       "(1, 1, '020100', '2023-01-01', '2023-12-31')"));
    TFrmAgPoliticoGestorUnidade tela(dm());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    QApplication::processEvents();
    TDBGrid& grade = *tela.Grade;
    QStringList titulos;
    for (int c = 0; c < grade.model()->columnCount(); ++c)
        titulos << grade.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"COD", "CPF", "NOME", "COD", "UNIDADE", "DTINI", "DTFIM"}));
    const QFontMetrics medida(grade.font());
    for (int c = 0; c < grade.model()->columnCount(); ++c) {
        const QString texto = grade.model()->index(0, c).data().toString();
        SCOPED_TRACE(s(titulos.at(c) + QStringLiteral(": ") + texto));
        EXPECT_GT(grade.columnWidth(c), medida.horizontalAdvance(texto));
        EXPECT_GT(grade.columnWidth(c), medida.horizontalAdvance(titulos.at(c)));
    }
    const int ultima = grade.model()->columnCount() - 1;
    EXPECT_LE(grade.columnViewportPosition(ultima) + grade.columnWidth(ultima),
              grade.viewport()->width());
    captura(tela, "cadastro_gestores.png");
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
