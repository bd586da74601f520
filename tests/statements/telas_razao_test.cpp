#include "controls_ui/date_edit.h"
#include "data/relatorio.h"
#include "platform/dataset/field.h"
#include "platform/report/document.h"
#include "platform/widgets/controles.h"
#include "razao_fixture.h"
#include "statements/plano_contas.h"
#include "statements/recalculo_balancete.h"
#include "statements/tela_balancete.h"
#include "statements_ui/frm_balancete_audesp_rr.h"
#include "statements_ui/frm_balancete_detalha.h"
#include "statements_ui/frm_balco.h"
#include "statements_ui/frm_imprime_plano.h"
#include "statements_ui/frm_localiza_balco.h"
#include "statements_ui/frm_pesquisa.h"
#include "statements_ui/frm_pesquisas_vinculo.h"
#include "statements_ui/frm_razao.h"
#include "statements_ui/telas_balancete.h"
#include "support/grade_visivel.h"
#include "support/janela_modal.h"
#include "support/pdf_tools.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace velta::test {

namespace {

QString campo(ClientDataSet& d, const char* nome)
{
    return d.fieldByName(QLatin1String(nome)).asString().trimmed();
}

// With VELTA_CAPTURA naming a folder, the screen's picture is saved there.
void captura(QWidget& tela, const char* arquivo)
{
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA");
    if (pasta.isEmpty())
        return;
    tela.show();
    QApplication::processEvents();
    tela.grab().save(pasta + u'/' + QLatin1String(arquivo));
}

QStringList coluna(ClientDataSet& d, const char* nome)
{
    QStringList lista;
    for (d.first(); !d.eof(); d.next())
        lista << campo(d, nome);
    return lista;
}

} // namespace

using Telas = ComRazao;

TEST_F(Telas, TheAccountLookupSearchesWithBalancesAndHandsTheAccountToTheLedger)
{
    TFrmRazao razao(dm());
    Tfrmlocalizabalco lookup(dm(), &razao);
    lookup.show();
    QApplication::processEvents();
    ClientDataSet& q = lookup.Query1;
    EXPECT_EQ(q.recordCount(),
              instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE")).toInt());
    struct Caso
    {
        const char* descricao;
        const char* codigo;
        QStringList contas;
    };
    const Caso casos[] = {
        {"BANCOS;MOVIMENTO", "", {"111110000"}},
        {";FINANC", "", {"111120000"}},
        {"", "1111", {"111100000", "111110000", "111120000"}},
        {"D'A%", "", {}},
        {"_", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        lookup.Editnome->setText(QString::fromUtf8(c.descricao));
        lookup.editcodigo->setText(QString::fromLatin1(c.codigo));
        lookup.btnProcurar->click();
        EXPECT_EQ(coluna(q, "BALCO"), c.contas);
    }
    // The code travels as a parameter: an apostrophe is just a character.
    lookup.dados().Procura({{}, {}, {}, QStringLiteral("1'1"), {}});
    EXPECT_TRUE(q.isEmpty());
    // The balance of each account: all entities, then entity 2 alone.
    lookup.Editnome->setText(QStringLiteral("APLICACOES"));
    lookup.btnProcurar->click();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SALDO")).value().toCurrency(),
              Currency::fromDouble(72.5));
    lookup.editempresa->setText(QStringLiteral("2"));
    lookup.SaiEntidade();
    EXPECT_EQ(q.fieldByName(QStringLiteral("SALDO")).value().toCurrency(), Currency::fromInt(43));
    lookup.close();

    // From the ledger screen: chosen in the lookup, read back by its opener.
    razao.show();
    QuandoAbrir<Tfrmlocalizabalco>(
        [](Tfrmlocalizabalco& d) {
            d.Editnome->setText(QStringLiteral("FORNECEDORES"));
            d.btnProcurar->click();
            d.BtnOk->click();
        },
        {.dono = &razao});
    razao.ConsultaConta();
    EXPECT_EQ(s(razao.dbbalco->text()), "211110000");
    EXPECT_EQ(s(razao.Titco->text()), "FORNECEDORES");
    // A title account's code typed in: the message and the lookup.
    QuandoAbrir<Tfrmlocalizabalco>([](Tfrmlocalizabalco& d) { d.BtnCancel->click(); },
                                   {.dono = &razao});
    razao.dbbalco->setText(QStringLiteral("111100000"));
    razao.SaiConta();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Selecione uma conta, esse código é de um titulo!")});
}

namespace {

// The window made active, as the user's click on it would.
void ativa(QWidget& janela)
{
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

// An account's balance as the lookup shows it ("" without postings).
std::string saldoDe(ClientDataSet& contas, const char* balco)
{
    if (!contas.locate(QStringLiteral("BALCO"), Value(QLatin1String(balco))))
        return "(sem conta)";
    const Value saldo = contas.fieldByName(QStringLiteral("SALDO")).value();
    return saldo.isNull() ? std::string() : s(saldo.toCurrency().toString());
}

} // namespace

TEST_F(Telas, TheAccountLookupReadsTheChartAtEveryActivationWithTheBalancesUpToItsDate)
{
    const int contas =
        instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE")).toInt();
    Tfrmlocalizabalco lookup(dm());
    ClientDataSet& q = lookup.Query1;
    ativa(lookup);
    lookup.Editnome->setText(QStringLiteral("FORNECEDORES"));
    lookup.btnProcurar->click();
    ASSERT_EQ(q.recordCount(), 1);
    // An account added meanwhile (by the chart editor, say) and a system
    // of its own: back on the lookup, both are there.
    instalacao().executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, GRUPO, TITCO) VALUES "
                                        "('111130000', 'A', 'X', 'CONTA NOVA')"));
    QWidget outra;
    ativa(outra);
    EXPECT_EQ(q.recordCount(), 1);
    ativa(lookup);
    EXPECT_EQ(q.recordCount(), contas + 1);
    EXPECT_GE(lookup.cbsistema->findText(QStringLiteral("X")), 0);

    // The balance date, for one entity and for all of them.
    EXPECT_FALSE(lookup.EVDATA->isVisible());
    struct Caso
    {
        const char* entidade;
        QDate data;
        const char* saldo;
    };
    const Caso casos[] = {
        {"", QDate(2023, 1, 10), "50.00"},  {"", QDate(), "72.50"},
        {"2", QDate(2023, 3, 31), "43.00"}, {"2", QDate(2023, 1, 10), "50.00"},
        {"1", QDate(2023, 1, 31), "25.50"}, {"1", QDate(2023, 1, 10), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entidade) + " " + s(c.data.toString(Qt::ISODate)));
        lookup.editempresa->setText(QLatin1String(c.entidade));
        lookup.EVDATA->setDateValue(c.data);
        lookup.RecalculaSaldos();
        EXPECT_EQ(saldoDe(q, "111120000"), c.saldo);
        // and so they stay when the window comes back
        ativa(outra);
        ativa(lookup);
        EXPECT_EQ(saldoDe(q, "111120000"), c.saldo);
    }

    // The keys move the row that Enter confirms, and the memo follows it.
    instalacao().executa(QStringLiteral(
        "UPDATE CONPLA_TCE SET FUNCAO = 'REGISTRA OS BANCOS' WHERE BALCO = '111110000'"));
    lookup.editempresa->clear();
    lookup.EVDATA->setDateValue(QDate());
    lookup.Editnome->clear();
    lookup.editcodigo->setText(QStringLiteral("1111"));
    lookup.btnProcurar->click();
    ASSERT_EQ(campo(q, "BALCO"), QStringLiteral("111100000"));
    lookup.Grade->setFocus();
    QTest::keyClick(lookup.Grade, Qt::Key_Down);
    EXPECT_EQ(campo(q, "BALCO"), QStringLiteral("111110000"));
    EXPECT_EQ(s(lookup.Funcao->toPlainText()), "REGISTRA OS BANCOS");
    captura(lookup, "localiza_balco.png");
    QTest::keyClick(lookup.Grade, Qt::Key_Return);
    EXPECT_EQ(lookup.result(), QDialog::Accepted);
    EXPECT_EQ(campo(q, "BALCO"), QStringLiteral("111110000"));

    // A date the opener sets before showing counts from the first list.
    Tfrmlocalizabalco segunda(dm());
    segunda.EVDATA->setDateValue(QDate(2023, 1, 10));
    ativa(segunda);
    EXPECT_EQ(saldoDe(segunda.Query1, "111120000"), "50.00");
}

TEST_F(Telas, TheLedgerScreenPrintsWhatItsControlsHold)
{
    TFrmRazao razao(dm());
    QStringList itens;
    for (int i = 0; i < razao.CheckListBox1->count(); ++i)
        itens << razao.CheckListBox1->item(i)->text();
    itens.sort();
    EXPECT_EQ(itens, QStringList({"1 - Saldos Iniciais", "10 - Independente/ate Dezembro",
                                  "34 - Encerramento Final(14)", "4 - Movimentação"}));
    EXPECT_FALSE(razao.PAINELEMPRESA->isVisibleTo(&razao));
    razao.DefineREntidade(1);
    EXPECT_TRUE(razao.PAINELEMPRESA->isVisibleTo(&razao));
    EXPECT_FALSE(razao.PAINELGRUPO->isVisibleTo(&razao));
    razao.editempresa->setText(QStringLiteral("2"));
    razao.dbbalco->setText(QStringLiteral("111120000"));
    razao.de->setDateText(QStringLiteral("01/01/2023"));
    razao.ate->setDateText(QStringLiteral("31/12/2023"));
    razao.MarcaTipos([](const QString& ie) { return ie != u"34"; });
    QTemporaryDir pasta;
    razao.ArquivoSaida = pasta.filePath(QStringLiteral("razao.pdf"));
    razao.btnok->click();
    captura(razao, "tela_razao.png");
    const QString texto = pdf::text(razao.ArquivoSaida);
    EXPECT_TRUE(texto.contains(QStringLiteral("HISTORICO 3"))) << s(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("HISTORICO 10")));
    EXPECT_FALSE(texto.contains(QStringLiteral("HISTORICO 5")));
    EXPECT_TRUE(texto.contains(QStringLiteral("43,00")));
}

TEST_F(Telas, TheGroupAndApplicationCodePickersFillTheLedgerScreen)
{
    Instalacao& i = instalacao();
    i.executa(QStringLiteral("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES "
                             "(1, '001', 'PROPRIOS')"));
    i.executa(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                             "VINCODIGONOME) VALUES (1, '001', '010', 'LIVRES')"));
    i.executa(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                             "VINCODIGONOME) VALUES (2, '001', '020', 'SEM USO')"));
    i.executa(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                             "VINCODIGONOME) VALUES (3, '009', '030', 'SEM GRUPO')"));
    i.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO) "
                             "VALUES (1, 1, 'N', '001', '010')"));
    TFrmRazao razao(dm());
    razao.show();

    // The tree: only used codes, then every code.
    TFrmPesquisaVinculo arvore(dm(), &razao);
    arvore.show();
    QApplication::processEvents();
    ASSERT_EQ(arvore.Arvore->topLevelItemCount(), 1);
    EXPECT_EQ(s(arvore.Arvore->topLevelItem(0)->text(0)), "001   PROPRIOS");
    EXPECT_EQ(s(arvore.Arvore->topLevelItem(0)->child(0)->text(0)), "001 010   LIVRES");
    arvore.chFicha->click();
    ASSERT_EQ(arvore.Arvore->topLevelItemCount(), 2);
    EXPECT_EQ(s(arvore.Arvore->topLevelItem(1)->text(0)), "009   ");
    EXPECT_EQ(arvore.Arvore->topLevelItem(0)->childCount(), 2);
    arvore.close();

    QuandoAbrir<TFrmPesquisaVinculo>(
        [](TFrmPesquisaVinculo& d) {
            QTreeWidgetItem* grupo = d.Arvore->topLevelItem(0);
            emit d.Arvore->itemClicked(grupo, 0);
            d.Arvore->setCurrentItem(grupo->child(0));
            d.BtnOk->click();
        },
        {.dono = &razao});
    razao.ConsultaVinculo();
    EXPECT_EQ(s(razao.edVingrupo->text()), "001");
    EXPECT_EQ(s(razao.edVinCodigo->text()), "010");
    EXPECT_EQ(s(razao.LGRUPO->text()), "PROPRIOS");
    EXPECT_EQ(s(razao.LCODIGO->text()), "LIVRES");

    // Leaving the group field with a group that does not exist.
    QuandoAbrir<TFrmPesquisaVinculo>([](TFrmPesquisaVinculo& d) { d.BtnVoltar->click(); },
                                     {.dono = &razao});
    razao.edVingrupo->setText(QStringLiteral("9'"));
    razao.SaiVingrupo();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não existem vinculos iniciando com 9'")});

    // The entity-group picker.
    QuandoAbrir<TFLocalizaEmpGrupo>(
        [](TFLocalizaEmpGrupo& d) {
            d.cdsLocGrupo.locate(QStringLiteral("GRUPO"), Value(7));
            d.BtnOk->click();
        },
        {.dono = &razao});
    razao.ConsultaGrupo();
    EXPECT_EQ(s(razao.edgrupo->text()), "7");
    EXPECT_EQ(s(razao.LBLGRUPO->text()), "EXECUTIVO");
}

TEST_F(Telas, TheBankAccountSearchFindsTheEntitysAccountsByTypedTextAsText)
{
    Instalacao& i = instalacao();
    const auto conta = [&i](int pk, int numero, int empresa, const char* recur, const char* tipo,
                            const char* grupo) {
        i.executa(QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, RECUR, TIPO, "
                                 "BANCO, VINGRUPO) VALUES (?, ?, ?, ?, ?, '001', ?)"),
                  {pk, numero, empresa, QString::fromLatin1(recur), QString::fromLatin1(tipo),
                   QString::fromLatin1(grupo)});
    };
    conta(1, 5501, 1, "MOVIMENTO", "FM", "101");
    conta(2, 5502, 1, "ARRECADACAO", "FO", "121");
    conta(3, 5503, 2, "CAMARA", "FM", "131");
    TFrmRazao razao(dm());
    razao.show();
    TFrmpesqconta pesquisa(dm(), QStringLiteral("01"), &razao);
    pesquisa.show();
    QApplication::processEvents();
    EXPECT_EQ(pesquisa.ckTipos->count(), 2);
    EXPECT_EQ(pesquisa.cdsLocDescon.recordCount(), 2);
    EXPECT_TRUE(pesquisa.windowTitle().endsWith(QStringLiteral("(Empresa: 01)")));
    struct Caso
    {
        const char* recurso;
        const char* grupo;
        QStringList contas;
    };
    const Caso casos[] = {
        {"", "", {"5502", "5501"}}, {"MOV", "", {"5501"}}, {"", "1 1", {"5502", "5501"}},
        {"", "12", {"5502"}},       {"M'%", "", {}},       {"", "1%", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recurso);
        pesquisa.edRecurso->setText(QString::fromUtf8(c.recurso));
        pesquisa.edGrupo->setText(QString::fromLatin1(c.grupo));
        pesquisa.Procurar();
        EXPECT_EQ(coluna(pesquisa.cdsLocDescon, "CONTA"), c.contas);
    }
    // A title click orders by its column, ascending however often it comes,
    // and stands on the first row.
    i.executa(QStringLiteral("UPDATE DESCON SET SALDO = -1234.5, DEBIT = 0 WHERE CONTA = 5501"));
    pesquisa.edRecurso->clear();
    pesquisa.edGrupo->clear();
    pesquisa.Procurar();
    const struct
    {
        const char* coluna;
        QStringList contas;
    } cliques[] = {{"CONTA", {"5501", "5502"}},
                   {"CONTA", {"5501", "5502"}},
                   {"RECUR", {"5502", "5501"}},
                   {"RECUR", {"5502", "5501"}}};
    for (const auto& c : cliques) {
        SCOPED_TRACE(c.coluna);
        pesquisa.cdsLocDescon.last();
        emit pesquisa.Grade->horizontalHeader()->sectionClicked(
            pesquisa.cdsLocDescon.fieldByName(QLatin1String(c.coluna)).index());
        EXPECT_EQ(pesquisa.cdsLocDescon.recNo(), 1);
        EXPECT_EQ(pesquisa.Grade->currentIndex().row(), 0);
        EXPECT_EQ(coluna(pesquisa.cdsLocDescon, "CONTA"), c.contas);
    }
    // The amounts in the currency format, "-" before a negative.
    const auto mostrado = [&pesquisa](int linha, const char* nome) {
        QAbstractItemModel* m = pesquisa.Grade->model();
        return m
            ->data(m->index(linha, pesquisa.cdsLocDescon.fieldByName(QLatin1String(nome)).index()))
            .toString();
    };
    EXPECT_EQ(s(mostrado(1, "SALDO")), "-1.234,50");
    EXPECT_EQ(s(mostrado(1, "DEBIT")), "0,00");
    EXPECT_EQ(s(mostrado(1, "CREDI")), "");
    pesquisa.close();

    QuandoAbrir<TFrmpesqconta>(
        [](TFrmpesqconta& d) {
            d.cdsLocDescon.locate(QStringLiteral("CONTA"), Value(5501));
            d.BtnOk->click();
        },
        {.dono = &razao});
    razao.ConsultaContaBancaria();
    EXPECT_EQ(s(razao.EDCONTA->text()), "5501");
    // The second time the search stands on the account chosen first.
    TFrmpesqconta outra(dm(), QStringLiteral("00"), &razao);
    outra.show();
    QApplication::processEvents();
    EXPECT_EQ(s(campo(outra.cdsLocDescon, "CONTA")), "5501");
}

// The ledger hands the search the entity it prints: one entity's accounts,
// or every entity's for the consolidated and the group ledgers.
TEST_F(Telas, TheBankAccountSearchListsTheAccountsOfTheLedgersEntity)
{
    Instalacao& i = instalacao();
    const auto conta = [&i](int pk, int numero, int empresa) {
        i.executa(QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, RECUR, TIPO) "
                                 "VALUES (?, ?, ?, 'CONTA', 'FM')"),
                  {pk, numero, empresa});
    };
    conta(1, 5501, 1);
    conta(2, 5502, 1);
    conta(3, 5503, 2);
    TFrmRazao razao(dm());
    razao.show();
    struct Caso
    {
        int escopo; // the ledger's "Consolidado", "Entidade", "Grupo"
        const char* entidade;
        const char* titulo;
        QStringList contas;
    };
    const Caso casos[] = {
        {1, "2", "(Empresa: 02)", {"5503"}},
        {1, " 1 ", "(Empresa: 01)", {"5501", "5502"}},
        {1, "", "(Consolidado)", {"5501", "5502", "5503"}},
        {0, "2", "(Consolidado)", {"5501", "5502", "5503"}},
        {2, "2", "(Consolidado)", {"5501", "5502", "5503"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        razao.DefineREntidade(c.escopo);
        razao.editempresa->setText(QString::fromLatin1(c.entidade));
        QString titulo;
        QStringList contas;
        QuandoAbrir<TFrmpesqconta>(
            [&](TFrmpesqconta& d) {
                titulo = d.windowTitle();
                contas = coluna(d.cdsLocDescon, "CONTA");
                d.BtnVoltar->click();
            },
            {.dono = &razao});
        razao.ConsultaContaBancaria();
        EXPECT_TRUE(titulo.endsWith(QLatin1String(c.titulo))) << s(titulo);
        contas.sort();
        EXPECT_EQ(contas, c.contas);
    }
    // A search the ledger already holds takes the entity of each opening.
    auto* guardada = new TFrmpesqconta(dm(), QStringLiteral("01"), &razao);
    razao.DefineREntidade(1);
    razao.editempresa->setText(QStringLiteral("2"));
    QStringList contas;
    QuandoAbrir<TFrmpesqconta>(
        [&](TFrmpesqconta& d) {
            EXPECT_EQ(&d, guardada);
            contas = coluna(d.cdsLocDescon, "CONTA");
            d.BtnVoltar->click();
        },
        {.dono = &razao});
    razao.ConsultaContaBancaria();
    EXPECT_EQ(contas, QStringList{"5503"});
}

TEST_F(Telas, TheCodeSearchValidatesFundingSourcesAndBuildsTheUnitsQueryWithOrWithoutEntity)
{
    Instalacao& i = instalacao();
    i.executa(
        QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (1, "
                       "'100', 'RECURSOS DA EDUCACAO')"));
    i.executa(
        QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (2, "
                       "'ZZ9', 'GRUPO INEXISTENTE')"));
    TFrmRazao razao(dm());
    razao.show();
    QString escolhido;
    QuandoAbrir<Tfrmpesquisa>(
        [&escolhido](Tfrmpesquisa& d) {
            EXPECT_TRUE(d.campoVirtualConfigurado());
            EXPECT_TRUE(d.CkValidos->isVisible());
            EXPECT_EQ(s(d.PnTitulo->text()), "  PESQUISA FONTE DE RECURSO: GRUPO");
            const Field* v = d.query1.findField(QStringLiteral("VALIDO"));
            EXPECT_TRUE(v);
            d.CkValidos->setChecked(false);
            QStringList validos;
            for (d.query1.first(); !d.query1.eof(); d.query1.next())
                validos << campo(d.query1, "FONGRUPO") + u'=' + campo(d.query1, "VALIDO");
            EXPECT_TRUE(validos.contains(QStringLiteral("ZZ9=0"))) << s(validos.join(u' '));
            d.query1.locate(QStringLiteral("FONGRUPO"), Value(QStringLiteral("ZZ9")));
            emit d.Grade->clicked(QModelIndex());
            EXPECT_FALSE(d.BtnOk->isEnabled());
            d.editNome->setText(QStringLiteral("educa"));
            d.Pesquisar();
            EXPECT_TRUE(d.CkValidos->isChecked());
            d.CkValidos->setChecked(false);
            EXPECT_EQ(coluna(d.query1, "FONGRUPO"), QStringList{QStringLiteral("100")});
            d.editNome->setText(QStringLiteral("x'%_"));
            d.Pesquisar();
            d.CkValidos->setChecked(false);
            EXPECT_TRUE(d.query1.isEmpty());
            d.editNome->setText(QStringLiteral("educa"));
            d.Pesquisar();
            d.CkValidos->setChecked(false);
            d.query1.first();
            escolhido = campo(d.query1, "VALIDO");
            d.BtnOk->setEnabled(true);
            d.BtnOk->click();
        },
        {.dono = &razao});
    razao.ConsultaFonte(false);
    if (escolhido == u"1") {
        EXPECT_EQ(s(razao.EDFONGRUPO->text()), "100");
    }

    // The units: code and name both, with and without the entity's condition.
    i.executa(
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DB) VALUES ('020100', 'SECRETARIA "
                       "DE SAUDE', 1)"));
    i.executa(
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DB) VALUES ('030100', 'GABINETE', "
                       "2)"));
    for (int entidade : {-1, 1}) {
        SCOPED_TRACE(entidade);
        dm().CadCli->refreshConnection(entidade);
        Tfrmpesquisa pesquisa(dm());
        pesquisa.TABELA = QStringLiteral("tabunidade");
        struct Caso
        {
            const char* codigo;
            const char* nome;
            QStringList semEntidade;
            QStringList comEntidade;
        };
        const Caso casos[] = {
            {"02", "GAB", {"020100", "030100"}, {"020100"}},
            {"03", "", {"030100"}, {}},
            {"", "SAUDE", {"020100"}, {"020100"}},
            {"0'", "%", {}, {}},
        };
        for (const Caso& c : casos) {
            pesquisa.editCodigo->setText(QString::fromLatin1(c.codigo));
            pesquisa.editNome->setText(QString::fromLatin1(c.nome));
            pesquisa.Pesquisar();
            EXPECT_EQ(coluna(pesquisa.query1, "CODLO"),
                      entidade < 0 ? c.semEntidade : c.comEntidade)
                << c.codigo << " " << c.nome;
        }
    }
    dm().CadCli->refreshConnection(-1);
}

// The instance made at start-up serves one opener after another: each
// opening of its query on another table, or without the validity column,
// sets the validity up again (or drops it outside the funding sources).
TEST_F(Telas, TheCodeSearchSetsTheValidityUpAgainWhenItsQueryReopensOnAnotherTable)
{
    Instalacao& i = instalacao();
    i.executa(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES "
                             "(1, '100', 'RECURSOS DA EDUCACAO')"));
    i.executa(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES "
                             "(2, 'ZZ9', 'GRUPO INEXISTENTE')"));
    i.executa(QStringLiteral("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, FONCODIGODESC) "
                             "VALUES (1, '0001', 'LIVRE')"));
    i.executa(QStringLiteral("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, FONCODIGODESC) "
                             "VALUES (2, 'ZZZZ', 'CODIGO INEXISTENTE')"));
    TFrmRazao razao(dm());
    razao.show();
    Tfrmpesquisa pesquisa(dm(), &razao);
    struct Uso
    {
        const char* comando;
        const char* tabela;
        const char* campo;
        bool tabelaAntes; // the opener names the table before opening
        const char* invalido;
    };
    const Uso usos[] = {
        {"select * from fongrupo", "FONGRUPO", "FONGRUPO,FONGRUPODESC", false, "ZZ9"},
        {"select * from foncodigo", "FONCODIGO", "FONCODIGO,FONCODIGODESC", false, "ZZZZ"},
        {"select * from foncodigo", "FONCODIGO", "FONCODIGO,FONCODIGODESC", true, "ZZZZ"},
        {"select EMPRESA, NOME from TABEMPRESA order by NOME", "", "", false, nullptr},
        {"select * from fongrupo", "FONGRUPO", "FONGRUPO,FONGRUPODESC", true, "ZZ9"},
    };
    for (const Uso& u : usos) {
        SCOPED_TRACE(std::string(u.comando) + (u.tabelaAntes ? " (tabela antes)" : ""));
        if (u.tabelaAntes)
            pesquisa.TABELA = QLatin1String(u.tabela);
        pesquisa.query1.close();
        pesquisa.query1.setCommandText(QLatin1String(u.comando));
        pesquisa.query1.open();
        pesquisa.TABELA = QLatin1String(u.tabela);
        pesquisa.CAMPO = QLatin1String(u.campo);
        const bool validade = u.invalido != nullptr;
        QStringList vistos;
        QuandoAbrir<Tfrmpesquisa>(
            [&](Tfrmpesquisa& d) {
                EXPECT_EQ(d.campoVirtualConfigurado(), validade);
                const Field* v = d.query1.findField(QStringLiteral("VALIDO"));
                EXPECT_EQ(v != nullptr, validade);
                if (v) {
                    EXPECT_TRUE(d.Grade->isColumnHidden(v->index()));
                }
                d.CkValidos->setChecked(false);
                // Moving through the rows (by keys, say) enables "&Confirmar"
                // on the valid ones only.
                for (int r = 1; r <= d.query1.recordCount(); ++r) {
                    d.query1.setRecNo(r);
                    const QString valido = v ? campo(d.query1, "VALIDO") : QString();
                    vistos << d.query1.field(v ? 1 : 0).asString().trimmed() + u'=' + valido;
                    EXPECT_EQ(d.BtnOk->isEnabled(), !validade || valido == u"1")
                        << s(vistos.last());
                }
                d.BtnCancel->click();
            },
            {.dono = &razao});
        pesquisa.exec();
        if (validade) {
            EXPECT_TRUE(vistos.contains(QLatin1String(u.invalido) + QStringLiteral("=0")))
                << s(vistos.join(u' '));
        }
        // Closing leaves the members for the next opener to set.
        EXPECT_TRUE(pesquisa.TABELA.isEmpty());
    }
}

TEST_F(Telas, TheChartEditorRefusesEveryChangeOnRRAndPrintsTheChart)
{
    const int antes = instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE")).toInt();
    TFrmBalco editor(dm());
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(dm().cdsConpla.recordCount(), antes);
    editor.BtnIncluir->click();
    editor.BtnAlterar->click();
    editor.BtnExcluir->click();
    EXPECT_EQ(
        mensagens(),
        QStringList({"Não é permitida a inclusão de novas contas! Plano de contas fechado para "
                     "inclusão!",
                     "Não é permitida a alteração de contas! Plano de contas fechado para "
                     "alteração!",
                     "Não é permitida a exclusão de contas! Plano de contas fechado para "
                     "exclusão!"}));
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE")).toInt(), antes);
    EXPECT_FALSE(editor.BtnOk->isEnabled());
    EXPECT_TRUE(editor.Grade->isEnabled());
    captura(editor, "tela_plano.png");

    QTemporaryDir pasta;
    struct Caso
    {
        int plano;
        const char* codigo;
        int paginas;
        const char* contem;
        const char* naoContem;
    };
    const Caso casos[] = {
        {8, "", 4, "VARIAÇÕES PATRIMONIAIS AUMENTATIVAS", nullptr},
        {2, "3111", 1, "REMUNERACAO A PESSOAL", "FORNECEDORES"},
        {0, "", 1, "BANCOS CONTA MOVIMENTO", "FORNECEDORES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contem);
        TFrmimprimeplano impressao(dm(), &editor);
        impressao.ComboPlano->setCurrentIndex(c.plano);
        impressao.editcodigo->setText(QString::fromLatin1(c.codigo));
        impressao.ArquivoSaida = pasta.filePath(QStringLiteral("plano%1.pdf").arg(c.plano));
        impressao.BtnImprimir->click();
        const QString texto = pdf::text(impressao.ArquivoSaida);
        EXPECT_TRUE(texto.contains(QStringLiteral("PLANO DE CONTAS"))) << s(texto);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.contem))) << s(texto);
        if (c.naoContem) {
            EXPECT_FALSE(texto.contains(QString::fromUtf8(c.naoContem)));
        }
        EXPECT_EQ(pdf::pageCount(impressao.ArquivoSaida), c.paginas);
        if (!qEnvironmentVariable("VELTA_CAPTURA").isEmpty())
            pdf::pagePng(impressao.ArquivoSaida, 1, 80,
                         qEnvironmentVariable("VELTA_CAPTURA") +
                             QStringLiteral("/plano%1").arg(c.plano));
    }
}

TEST_F(Telas, TheTrialBalancesDrillDownPrintsTheLedgerOfTheRowsScope)
{
    struct Caso
    {
        const char* nome;
        int tipoBalancete;
        const char* entidade;
        const char* conta;
        int mes;
        PedidoRazao::Tipos tipos;
        int tag;
        QStringList presentes;
        QStringList ausentes;
        QStringList linhaEscopo;
    };
    const Caso casos[] = {
        {"isolado",
         0,
         "2",
         "111120000",
         3,
         PedidoRazao::Tipos::Normais,
         0,
         {"HISTORICO 10", "ENTIDADE: CAMARA"},
         {"HISTORICO 13", "CONSOLIDADO"},
         {}},
        {"consolidado",
         2,
         "2",
         "111120000",
         3,
         PedidoRazao::Tipos::Normais,
         0,
         {"HISTORICO 10", "HISTORICO 13", "CONSOLIDADO"},
         {"ENTIDADE: CAMARA"},
         {}},
        {"encerramento final",
         0,
         "1",
         "111110000",
         14,
         PedidoRazao::Tipos::Finalizacao,
         14,
         {"HISTORICO 16", "700,00", "300,00"},
         {"HISTORICO 8"},
         {}},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PedidoRazao p;
        p.tipoBalancete = c.tipoBalancete;
        p.entidade = QString::fromLatin1(c.entidade);
        p.conta = QString::fromLatin1(c.conta);
        p.mes = c.mes;
        p.tipos = c.tipos;
        p.tag = c.tag;
        p.de = c.mes == 14 ? QDate(2023, 12, 31) : QDate(2023, 3, 1);
        p.ate = c.mes == 14 ? QDate(2023, 12, 31) : QDate(2023, 3, 31);
        const QString arquivo =
            pasta.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".pdf"));
        EXPECT_TRUE(AbreRazaoDoBalancete(dm(), nullptr, p, arquivo));
        const QString texto = pdf::text(arquivo);
        for (const QString& t : c.presentes)
            EXPECT_TRUE(texto.contains(t)) << s(t) << "\n" << s(texto);
        for (const QString& t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << s(t);
    }
}

namespace {

// The preview of the reports, recorded.
class PreviewGravado : public ISaidaRelatorio
{
public:
    PreviewGravado() { DefineSaidaRelatorio(this); }
    ~PreviewGravado() override { DefineSaidaRelatorio(nullptr); }
    void visualiza(const report::Document& documento, const ConfiguracaoVisualizacao&) override
    {
        paginas.push_back(documento.pageCount());
        ultimo = documento;
    }
    void imprime(const report::Document&, bool) override {}
    std::vector<int> paginas;
    report::Document ultimo;
};

} // namespace

// The trial balance as the annex menu opens it: a double click prints the
// ledger of the row's entity, and "&Configurar" of the print opens the
// detail-account screen.
TEST_F(Telas, TheTrialBalanceOpensTheLedgerAndTheDetailAccountScreen)
{
    QString erro;
    ASSERT_TRUE(CalculaExercicio(dm().Conexao, &erro)) << s(erro);
    instalacao().executa(
        QStringLiteral("UPDATE CONPLA_TCE SET ESPECIFIC = '(3) CREDOR' WHERE BALCO = '211110000'"));
    PreviewGravado preview;
    bool detalheAberto = false;
    QuandoAbrir<TfrmBalanceteAUDESP_RR>([&](TfrmBalanceteAUDESP_RR& tela) {
        tela.RzMes->setCurrentIndex(3);
        tela.RzMesChange();
        tela.COMBOTIPO->setCurrentIndex(0);
        tela.COMBOTIPOChange();
        tela.editempresa->setText(QStringLiteral("2"));
        tela.editempresaExit2();
        tela.btnvisualizarClick();
        mensagens();
        const QList<LinhaGradeBalancete>& linhas = tela.modulo().linhas();
        int linha = -1;
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].balco.trimmed() == u"111120000")
                linha = static_cast<int>(tela.mostradas().indexOf(i));
        if (linha >= 0) {
            tela.DBGrid1->setCurrentIndex(tela.DBGrid1->model()->index(linha, 0));
            tela.DBGrid1DblClick();
        }
        QuandoAbrir<QMessageBox>(
            [](QMessageBox& pergunta) {
                for (QAbstractButton* b : pergunta.buttons())
                    if (b->text() == u"&Configurar")
                        b->click();
            },
            {.dono = &tela});
        QuandoAbrir<TFrmBalanceteDetalha>(
            [&](TFrmBalanceteDetalha& d) {
                detalheAberto = true;
                d.btncancel->click();
            },
            {.dono = &tela});
        tela.BitBtn3Click();
        tela.btncancel->click();
    });
    MostraBalanceteAUDESP_RR(dm());
    EXPECT_TRUE(frmBalanceteAUDESP_RR.isNull());
    // Only the question of the entity's missing signatures, answered No.
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Relatório sem Assinatura definida para a "
                                                    "Entidade: \"2\"")))
        << s(textos[0]);
    // One page: the account of entity 2 only; "&Configurar" printed nothing.
    EXPECT_EQ(preview.paginas, std::vector<int>{1});
    EXPECT_TRUE(detalheAberto);
}

// A client of Rondônia, whose chart may take new accounts under some titles.
class TelasRO : public ComRazao
{
protected:
    TelasRO() { estado = QStringLiteral("RO"); }
};

TEST_F(TelasRO, TheChartEditorInsertsUnderACandidateTitleAndDeletesTheUsersAccount)
{
    TFrmBalco editor(dm());
    editor.show();
    QApplication::processEvents();
    QStringList listadas;
    QuandoAbrir<Tfrmlocalizabalco>(
        [&listadas](Tfrmlocalizabalco& d) {
            listadas = coluna(d.Query1, "BALCO");
            d.Query1.locate(QStringLiteral("BALCO"), Value(QStringLiteral("111100000")));
            d.BtnOk->click();
        },
        {.dono = &editor});
    editor.BtnIncluir->click();
    EXPECT_EQ(listadas, QStringList{QStringLiteral("111100000")});
    EXPECT_TRUE(editor.PNMASC->isVisible());
    QStringList segmentos;
    for (QLineEdit* e : editor.E)
        if (e->isVisibleTo(editor.PNMASC))
            segmentos << e->text();
    EXPECT_EQ(segmentos, QStringList({"1", "1", "1", "1", "3", "00", "00"}));
    EXPECT_FALSE(editor.E[0]->isEnabled());
    // The fourth and fifth digits go together: the parent fixes both.
    EXPECT_FALSE(editor.E[4]->isEnabled());
    EXPECT_TRUE(editor.E[5]->isEnabled());
    EXPECT_FALSE(editor.CBSISTEMA->isEnabled());
    editor.BtnOk->click();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Descrição devem ser preenchido! Verifique!")});
    editor.DBEdit2->setText(QStringLiteral("CONTA DO USUARIO"));
    editor.BtnOk->click();
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(
        s(instalacao()
              .valor(QStringLiteral("SELECT USUARIO || TIPO || D_C || GRUPO || "
                                    "IDENTIFICADOR_SUP_FINAN || N1 || N5 || N7 FROM CONPLA_TCE "
                                    "WHERE BALCO = '111130000'"))
              .toString()),
        "TADPF100000000111130000111130000");
    EXPECT_FALSE(editor.PNMASC->isVisible());

    // A standard account may not be deleted; the user's own may.
    dm().cdsConpla.locate(QStringLiteral("BALCO"), Value(QStringLiteral("111120000")));
    editor.BtnExcluir->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Não é permitida a exclusão de contas que não foram inseridas pelo "
                               "próprio usuário! Exclusão cancelada!")});
    dm().cdsConpla.locate(QStringLiteral("BALCO"), Value(QStringLiteral("111130000")));
    teste.mensagens.responde(Botao::OK);
    editor.BtnExcluir->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Excluir Codigo Patrimonial?")});
    EXPECT_EQ(instalacao()
                  .valor(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = "
                                        "'111130000'"))
                  .toInt(),
              0);
}

// A client of Paraná, whose chart keeps the economic categories.
class TelasPR : public ComRazao
{
protected:
    TelasPR() { estado = QStringLiteral("PR"); }
};

TEST_F(TelasPR, ASavedExpenseAccountUpdatesItsEconomicCategoryWhenAsked)
{
    const QStringList n = TPlanoContas::Niveis(QStringLiteral("321000000"), QStringLiteral("PR"));
    instalacao().executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, N1, N2, N3) "
                                        "VALUES ('321000000', 'S', 'PESSOAL', ?, ?, ?)"),
                         {n[0], n[1], n[2]});
    TFrmBalco editor(dm());
    editor.show();
    QApplication::processEvents();
    QStringList listadas;
    QuandoAbrir<Tfrmlocalizabalco>(
        [&listadas](Tfrmlocalizabalco& d) {
            listadas = coluna(d.Query1, "BALCO");
            d.BtnOk->click();
        },
        {.dono = &editor});
    editor.BtnIncluir->click();
    // Only the title without an analytic account of the standard chart.
    EXPECT_EQ(listadas, QStringList{QStringLiteral("321000000")});
    editor.DBEdit2->setText(QStringLiteral("PESSOAL CIVIL"));
    editor.BtnOk->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Sistema da conta deve ser informada!")});
    editor.CBSISTEMA->setCurrentIndex(editor.CBSISTEMA->findData(QStringLiteral("P")));
    teste.mensagens.responde(Botao::OK);
    editor.BtnOk->click();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Deseja atualiza a tabela de Categoria Econômica?")});
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT CATEC || '|' || NOME FROM TABCATEC WHERE "
                                          "CATEGORIA = '2' AND GRUPO = '1' AND MODALIDADE = '10'"))
                    .toString()),
              "2.1.10.00.00|PESSOAL CIVIL");
    EXPECT_EQ(s(instalacao()
                    .valor(QStringLiteral("SELECT USUARIO || D_C || GRUPO FROM CONPLA_TCE WHERE "
                                          "BALCO = '321100000'"))
                    .toString()),
              "TDP");
}

// A client of Bahia, whose chart print lists the detail rows of accounts.
class TelasBA : public ComRazao
{
protected:
    TelasBA() { estado = QStringLiteral("BA"); }
};

TEST_F(TelasBA, TheChartPrintListsBankAccountsExtraItemsAndCreditorsUnderTheirAccounts)
{
    Instalacao& i = instalacao();
    i.executa(QStringLiteral("UPDATE CONPLA_TCE SET ESPECIFIC = '(3) CREDOR' WHERE BALCO = "
                             "'211110000'"));
    i.executa(QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, NOME, BALCO_TCE) "
                             "VALUES (1, 55, 1, 'BANCO DO POVO', '111110000')"));
    i.executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO) VALUES (7, 1, "
                             "'CONSIGNACOES', '211110000')"));
    i.executa(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_TIPO, AUDESP_NUMERO) VALUES "
                             "(42, 'FORNECEDOR ALFA', '2', '123')"));
    i.executa(QStringLiteral("UPDATE CONDIA_TCE SET FORN_TIPO = '2', FORN_IDENT = '123' WHERE "
                             "SEQUENCIA IN (2, 4)"));
    TFrmimprimeplano impressao(dm());
    impressao.ComboPlano->setCurrentIndex(8);
    QTemporaryDir pasta;
    impressao.ArquivoSaida = pasta.filePath(QStringLiteral("plano.pdf"));
    impressao.BtnImprimir->click();
    const QString texto = pdf::text(impressao.ArquivoSaida);
    for (const char* t : {"BANCO DO POVO", "CONSIGNACOES", "FORNECEDOR ALFA", "00.0042"})
        EXPECT_TRUE(texto.contains(QLatin1String(t))) << t << "\n" << s(texto);
    // The creditor once, however many postings it has.
    EXPECT_EQ(texto.count(QStringLiteral("FORNECEDOR ALFA")), 1);
}

TEST(PlanoContas, AncestorCodesAndTheNextCodeUnderAParent)
{
    const QStringList n = TPlanoContas::Niveis(QStringLiteral("123045678"), QStringLiteral("PR"));
    EXPECT_EQ(n.mid(0, 7), QStringList({"100000000", "120000000", "123000000", "123000000",
                                        "123040000", "123045600", "123045678"}));
    EXPECT_EQ(n[7], QStringLiteral("123045678"));
    EXPECT_EQ(n[9], QStringLiteral("123045678"));
}

TEST_F(Telas, TheNextCodeTakesTheSegmentAfterTheParentsLast)
{
    Instalacao& i = instalacao();
    for (const char* c : {"1111201000000", "1111201010000", "1111201070000"})
        i.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES (?, 'A')"),
                  {QString::fromLatin1(c)});
    TPlanoContas plano(dm());
    EXPECT_EQ(s(plano.ProximoCodigo(QStringLiteral("1111201000000"))), "1111201080000");
    i.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('1111201990000', 'A')"));
    EXPECT_EQ(s(plano.ProximoCodigo(QStringLiteral("1111201000000"))), "");
    EXPECT_EQ(s(plano.ProximoCodigo(QStringLiteral("1234"))), "");
}

TEST_F(Telas, TheDetailAccountsMoveBetweenTheListsAndStayStored)
{
    TFrmBalanceteDetalha tela(dm());
    tela.show();
    QApplication::processEvents();
    ClientDataSet& disponiveis = tela.dados().CDSNAODETALHA;
    ClientDataSet& detalhadas = tela.dados().cdsdetalha;
    EXPECT_EQ(disponiveis.recordCount(), 10);
    EXPECT_EQ(detalhadas.recordCount(), 0);
    tela.EdNome1->setText(QStringLiteral("BANCO"));
    emit tela.EdNome1->textEdited(tela.EdNome1->text());
    EXPECT_EQ(coluna(disponiveis, "BALCO"), QStringList{QStringLiteral("111110000")});
    tela.EdNome1->setText(QStringLiteral("B'%"));
    emit tela.EdNome1->textEdited(tela.EdNome1->text());
    EXPECT_TRUE(disponiveis.isEmpty());
    tela.EdNome1->clear();
    tela.EdConta1->setText(QStringLiteral("11"));
    emit tela.EdConta1->textEdited(tela.EdConta1->text());
    EXPECT_EQ(disponiveis.recordCount(), 5);
    teste.mensagens.responde(Botao::Sim);
    tela.SpeedButton1->click();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Adicionar todas as contas para detalhamento?")});
    EXPECT_EQ(coluna(detalhadas, "BALCO"),
              QStringList({"110000000", "111000000", "111100000", "111110000", "111120000"}));
    EXPECT_TRUE(disponiveis.isEmpty());
    detalhadas.first();
    tela.SpeedButton3->click();
    EXPECT_EQ(detalhadas.recordCount(), 4);
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM BALANCETE_DETALHA")).toInt(),
              4);
    tela.EdConta1->clear();
    emit tela.EdConta1->textEdited(QString());
    EXPECT_EQ(disponiveis.recordCount(), 6);
    // both lists with their titles whole and every column in sight
    QApplication::processEvents();
    for (TDBGrid* grade : {tela.Grade1, tela.Grade2})
        EXPECT_EQ(ColunasForaDeVista(*grade), QStringList()) << grade->objectName().toStdString();
    if (const QString pasta = qEnvironmentVariable("VELTA_CAPTURA"); !pasta.isEmpty())
        tela.grab().save(pasta + QStringLiteral("/detalha.png"));
}

namespace {

// Where the chart print puts a title: left edge and width from the page's
// printable area, and its weight.
struct TituloImpresso
{
    double x = -1;
    double largura = -1;
    bool negrito = false;
};

TituloImpresso tituloImpresso(const report::Document& documento, const QString& titulo)
{
    for (const report::PageContent& pagina : documento.pages)
        for (const report::PageItem& item : pagina.items)
            if (const auto* texto = std::get_if<report::TextItem>(&item);
                texto && texto->text == titulo)
                return {texto->rect.x() - documento.page.leftMargin, texto->rect.width(),
                        texto->font.bold};
    return {};
}

// The chart printed to the preview and to a PDF: where each kind of row's
// title stands, and the PDF's text.
void confereColunaDoTitulo(Tdm& dm, const char* imagem,
                           const std::vector<std::pair<const char*, TituloImpresso>>& casos)
{
    PreviewGravado preview;
    TFrmimprimeplano impressao(dm);
    impressao.ComboPlano->setCurrentIndex(8);
    impressao.BtnImprimir->click();
    ASSERT_EQ(preview.paginas.size(), 1u);
    for (const auto& [titulo, esperado] : casos) {
        SCOPED_TRACE(titulo);
        const TituloImpresso t = tituloImpresso(preview.ultimo, QString::fromLatin1(titulo));
        EXPECT_DOUBLE_EQ(t.x, esperado.x);
        EXPECT_DOUBLE_EQ(t.largura, esperado.largura);
        EXPECT_EQ(t.negrito, esperado.negrito);
    }
    QTemporaryDir pasta;
    impressao.ArquivoSaida = pasta.filePath(QStringLiteral("plano.pdf"));
    impressao.BtnImprimir->click();
    const QString texto = pdf::text(impressao.ArquivoSaida);
    for (const auto& [titulo, esperado] : casos)
        EXPECT_TRUE(texto.contains(QLatin1String(titulo))) << titulo << "\n" << s(texto);
    if (!qEnvironmentVariable("VELTA_CAPTURA").isEmpty())
        pdf::pagePng(impressao.ArquivoSaida, 1, 80,
                     qEnvironmentVariable("VELTA_CAPTURA") + u'/' + QLatin1String(imagem));
}

} // namespace

// Elsewhere an analytic account's title stands 3 right of the column, a
// title account's at the column in bold.
TEST_F(Telas, TheChartPrintIndentsAnalyticTitlesUnderTheirTitleAccounts)
{
    confereColunaDoTitulo(dm(), "plano_titulos",
                          {{"CAIXA", {30, 66, true}}, {"FORNECEDORES", {33, 66, false}}});
}

// São Paulo and Rondônia print every title in a column of their own.
class TelasSP : public ComRazao
{
protected:
    TelasSP() { estado = QStringLiteral("SP"); }
};

TEST_F(TelasSP, TheChartPrintPutsTheTitleInSaoPaulosColumn)
{
    confereColunaDoTitulo(dm(), "plano_sp",
                          {{"CAIXA", {37, 79, true}}, {"FORNECEDORES", {37, 79, false}}});
}

TEST_F(TelasRO, TheChartPrintPutsTheTitleInRondoniasColumn)
{
    confereColunaDoTitulo(dm(), "plano_ro",
                          {{"CAIXA", {47, 69, true}}, {"FORNECEDORES", {47, 69, false}}});
}

// The chart print's heading carries the logo only when the client's logo
// is marked to be shown.
TEST_F(Telas, TheChartPrintShowsTheLogoOnlyWhenItIsMarkedToBeShown)
{
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    instalacao().executa(QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, NULL)"),
                         {Value(png)});
    const struct
    {
        const char* mostra;
        int imagens;
    } casos[] = {{nullptr, 0}, {"N", 0}, {"S", 1}};
    QTemporaryDir pasta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostra ? c.mostra : "(nulo)");
        instalacao().executa(QStringLiteral("UPDATE LOGO SET MOSTRA = ?"),
                             {c.mostra ? Value(QLatin1String(c.mostra)) : Value()});
        TFrmimprimeplano impressao(dm());
        impressao.ComboPlano->setCurrentIndex(1);
        impressao.ArquivoSaida = pasta.filePath(QStringLiteral("plano.pdf"));
        impressao.BtnImprimir->click();
        EXPECT_EQ(pdf::imageCount(impressao.ArquivoSaida), c.imagens);
        EXPECT_TRUE(pdf::text(impressao.ArquivoSaida).contains(QStringLiteral("FORNECEDORES")));
    }
}

// "Imprime com Valor" leaves out the accounts without credit or debit.
TEST_F(Telas, TheChartPrintWithValuesListsOnlyAccountsThatMoved)
{
    instalacao().executa(
        QStringLiteral("UPDATE CONPLA_TCE SET CREDIT = 10 WHERE BALCO = '211110000'"));
    instalacao().executa(
        QStringLiteral("UPDATE CONPLA_TCE SET DEBIT = 0, CREDIT = 0 WHERE BALCO <> '211110000'"));
    TFrmimprimeplano impressao(dm());
    impressao.ComboPlano->setCurrentIndex(8);
    impressao.chValor->setChecked(true);
    QTemporaryDir pasta;
    impressao.ArquivoSaida = pasta.filePath(QStringLiteral("plano.pdf"));
    impressao.BtnImprimir->click();
    const QString texto = pdf::text(impressao.ArquivoSaida);
    EXPECT_TRUE(texto.contains(QStringLiteral("FORNECEDORES"))) << s(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral("BANCOS CONTA MOVIMENTO"))) << s(texto);
    EXPECT_EQ(pdf::pageCount(impressao.ArquivoSaida), 1);
}

} // namespace velta::test
