#include "../data/instalacao.h"
#include "annexes_ui/entradas_anexos.h"
#include "controls_ui/xp_style.h"
#include "data/dm.h"
#include "data/publicacao_web.h"
#include "platform/widgets/aguarde_vista.h"
#include "statements_ui/frm_balancete_audesp_rr.h"
#include "support/grade_visivel.h"
#include "support/janela_modal.h"
#include "support/pdf_tools.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

namespace velta {
namespace {

using test::DbTargetTest;
using test::DmDeTeste;
using test::Instalacao;
using test::QuandoAbrir;

struct Conta
{
    const char* balco;
    const char* tipo;
    const char* natureza; // nullptr: none (a title account)
    const char* titulo;
};

const Conta kPlano[] = {
    {"100000000", "S", "D", "ATIVO"},
    {"110000000", "S", "D", "ATIVO CIRCULANTE"},
    {"111000000", "S", nullptr, "CAIXA E EQUIVALENTES DE CAIXA"},
    {"111100000", "S", "D", "CAIXA E EQUIVALENTES EM MOEDA NACIONAL"},
    {"111110000", "A", "D", "CAIXA"},
    {"200000000", "S", "C", "PASSIVO"},
    {"210000000", "S", "C", "PASSIVO CIRCULANTE"},
    {"211000000", "S", "C", "OBRIGACOES TRABALHISTAS"},
    {"211100000", "S", "C", "PESSOAL A PAGAR"},
    {"211110000", "A", "C", "SALARIOS A PAGAR"},
};

// The screen with its bridge recorded: the answers its own question boxes
// get and the questions, the ledgers and the detail-account screen it asks
// for, and the wait window and the grid's state, in order ("aguarde
// <texto>" with whether the window shows, "fecha", "grade 0/1").
class TelaDeTeste : public TfrmBalanceteAUDESP_RR
{
public:
    using TfrmBalanceteAUDESP_RR::TfrmBalanceteAUDESP_RR;
    int escolhe(const QString& titulo, const QString& texto, const QStringList& botoes) override
    {
        perguntas << titulo + u'|' + texto + u'|' + botoes.join(u',');
        if (respostas.empty())
            return -1;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void abreRazao(const PedidoRazao& pedido) override { pedidos.push_back(pedido); }
    void configuraDetalhe() override { ++configuracoes; }
    void mostraAguarde(const QString& texto) override
    {
        TfrmBalanceteAUDESP_RR::mostraAguarde(texto);
        const auto* janela = findChild<TfrmAguardeVista*>();
        eventos << QStringLiteral("aguarde ") + texto +
                       (janela && janela->isVisible() ? QStringLiteral(" (visível)") : QString());
    }
    void fechaAguarde() override
    {
        TfrmBalanceteAUDESP_RR::fechaAguarde();
        eventos << (findChild<TfrmAguardeVista*>() ? QStringLiteral("fecha (ficou)")
                                                   : QStringLiteral("fecha"));
    }
    void habilitaGrade(bool habilitada) override
    {
        TfrmBalanceteAUDESP_RR::habilitaGrade(habilitada);
        eventos << QStringLiteral("grade %1").arg(DBGrid1->isEnabled() ? 1 : 0);
    }
    std::deque<int> respostas;
    QStringList perguntas;
    std::vector<PedidoRazao> pedidos;
    int configuracoes = 0;
    QStringList eventos;
};

// Two entities, a small chart of levels 1, 2, 3, 4, 5, 7 and 9, and a
// March journal: the first entity pays more salaries than it owes (both of
// its accounts end inverted), the second is clean.
class TelaBalancete : public DbTargetTest
{
protected:
    void SetUp() override
    {
        DbTargetTest::SetUp();
        if (IsSkipped())
            return;
        Instalacao::Opcoes o;
        o.alvo = GetParam();
        m_instalacao = std::make_unique<Instalacao>(o);
        Instalacao& i = *m_instalacao;
        i.cliente(QStringLiteral("RR"));
        i.executa(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        i.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
        for (const Conta& c : kPlano)
            i.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, TITCO, GRUPO) "
                                     "VALUES (?, ?, ?, ?, 'P')"),
                      {QString::fromLatin1(c.balco), QString::fromLatin1(c.tipo),
                       c.natureza ? Value(QString::fromLatin1(c.natureza)) : Value(),
                       QString::fromLatin1(c.titulo)});
        const int prefixos[] = {1, 2, 3, 4, 5, 7, 9, 9, 9, 9};
        QStringList niveis;
        for (int n = 0; n < 10; ++n)
            niveis << QStringLiteral("N%1 = IIF(CHAR_LENGTH(BALCO) > %2, RPAD(LEFT(BALCO, %2), "
                                     "CHAR_LENGTH(BALCO), '0'), BALCO)")
                          .arg(n + 1)
                          .arg(prefixos[n]);
        i.executa(QStringLiteral("UPDATE CONPLA_TCE SET ") + niveis.join(QStringLiteral(", ")));
        lanca(1, 1, "111110000", 500, 0);
        lanca(2, 1, "211110000", 0, 500);
        lanca(3, 1, "211110000", 800, 0);
        lanca(4, 1, "111110000", 0, 800);
        lanca(5, 2, "111110000", 100, 0);
        lanca(6, 2, "211110000", 0, 100);
        m_dm = std::make_unique<Tdm>(teste.opcoes());
        ASSERT_TRUE(m_dm->Conexao.isOpen());
        tela = std::make_unique<TelaDeTeste>(*m_dm);
        tela->publicaImpressao = false;
        tela->show();
        teste.mensagens.limpa();
    }

    void TearDown() override
    {
        tela.reset();
        m_dm.reset();
        m_instalacao.reset();
    }

    void lanca(int seq, int ug, const char* balco, int debito, int credito)
    {
        m_instalacao->executa(
            QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, "
                           "DISCRI) VALUES (?, ?, 10, ?, ?, ?, ?, 'HISTORICO')"),
            {seq, QDate(2023, 3, 10), ug, QString::fromLatin1(balco), Currency::fromInt(debito),
             Currency::fromInt(credito)});
    }

    void executa(const char* sql) { m_instalacao->executa(QString::fromUtf8(sql)); }

    QStringList mensagens()
    {
        QStringList textos;
        for (const auto& r : teste.mensagens.registros())
            textos << r.texto;
        teste.mensagens.limpa();
        return textos;
    }

    // Chooses the month (the screen puts the client's entity in) and the
    // type, as the user does.
    void escolhe(int mes, int tipo)
    {
        tela->RzMes->setCurrentIndex(mes);
        tela->RzMesChange();
        tela->COMBOTIPO->setCurrentIndex(tipo);
        tela->COMBOTIPOChange();
        if (tipo == 0) {
            tela->editempresa->setText(QStringLiteral("1"));
            tela->editempresaExit2();
        }
    }

    // Computes the month through the screen's "Recalcular".
    void recalcula(int mes, int tipo)
    {
        escolhe(mes, tipo);
        teste.mensagens.responde(Botao::Sim);
        tela->btnrecalcularClick();
    }

    // The grid's rows as "account UG final-balance".
    QStringList grade()
    {
        QStringList linhas;
        for (int r = 0; r < tela->DBGrid1->model()->rowCount(); ++r) {
            const auto texto = [&](int c) {
                return tela->DBGrid1->model()->index(r, c).data().toString();
            };
            linhas << texto(0) + u' ' + texto(1) + u' ' + texto(9);
        }
        return linhas;
    }

    const LinhaGradeBalancete& linha(const char* balco, int ug = 1)
    {
        for (const LinhaGradeBalancete& l : tela->modulo().linhas())
            if (l.balco == QLatin1String(balco) && l.ug == ug)
                return l;
        throw std::runtime_error("linha ausente");
    }

    Tdm& dm() { return *m_dm; }
    Instalacao& instalacao() { return *m_instalacao; }

    DmDeTeste teste;
    std::unique_ptr<TelaDeTeste> tela;
    QTemporaryDir pasta;

private:
    std::unique_ptr<Instalacao> m_instalacao;
    std::unique_ptr<Tdm> m_dm;
};

TEST_P(TelaBalancete, MonthChoicePutsTheClientEntityAndRecalculationShowsTheMonth)
{
    tela->RzMes->setCurrentIndex(3);
    tela->RzMesChange();
    EXPECT_EQ(tela->COMBOTIPO->currentIndex(), 0);
    EXPECT_TRUE(tela->Painelempresa->isVisible());
    EXPECT_EQ(tela->editempresa->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->LABELEMPRESA->text(), QStringLiteral("PREFEITURA"));

    teste.mensagens.responde(Botao::Sim);
    tela->btnrecalcularClick();
    const QStringList textos = mensagens();
    EXPECT_TRUE(textos.contains(QStringLiteral("Recalcular BALANCETE-ISOLADO Referente a Março?")))
        << textos.join(u'\n').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Calculo efetuado!")));
    EXPECT_EQ(grade(), (QStringList{
                           "1.0.0.00.00.00 1 -300,00",
                           "1.1.0.00.00.00 1 -300,00",
                           "1.1.1.00.00.00 1 -300,00",
                           "1.1.1.10.00.00 1 -300,00",
                           "1.1.1.11.00.00 1 -300,00",
                           "2.0.0.00.00.00 1 300,00",
                           "2.1.0.00.00.00 1 300,00",
                           "2.1.1.00.00.00 1 300,00",
                           "2.1.1.10.00.00 1 300,00",
                           "2.1.1.11.00.00 1 300,00",
                       }));
    // The totals over the analytic accounts.
    EXPECT_EQ(tela->lblTotalDebito->text(), QStringLiteral("1.300,00"));
    EXPECT_EQ(tela->lblTotalCredito->text(), QStringLiteral("1.300,00"));
    EXPECT_EQ(tela->lblTotalSaldoFinal->text(), QStringLiteral("0,00"));
    // Both analytic accounts end inverted: the checks list them.
    EXPECT_TRUE(tela->Memo1->toPlainText().contains(
        QStringLiteral("->CONTA \"211110000-SALARIOS A PAGAR\" NATUREZA ->C SALDO FINAL:300,00")))
        << tela->Memo1->toPlainText().toStdString();
}

TEST_P(TelaBalancete, ColouringFollowsNatureAndKind)
{
    recalcula(3, 0);
    struct Caso
    {
        const char* balco;
        const char* coluna;
        int registro;
        bool selecionada;
        QColor fundo;
        QColor texto;
        bool negrito;
    };
    const Caso casos[] = {
        // analytic of nature C above zero and D below zero: red
        {"211110000", "TITCO", 1, false, Qt::red, Qt::white, false},
        {"111110000", "DEBIT", 2, true, Qt::red, Qt::white, false},
        // synthetic of nature C above zero is not; D below zero is
        {"211100000", "TITCO", 1, false, QColor(239, 239, 230), Qt::black, true},
        {"211100000", "TITCO", 2, false, QColor(247, 247, 239), Qt::black, true},
        {"211100000", "DEBIT", 1, false, QColor(0xA6, 0xCA, 0xF0), Qt::black, true},
        {"211100000", "CREDI", 1, false, QColor(0xC0, 0xDC, 0xC0), Qt::black, true},
        {"211100000", "CREDI", 1, true, QColor(247, 222, 156), Qt::black, true},
        {"111100000", "TITCO", 1, false, Qt::red, Qt::white, true},
    };
    for (const Caso& c : casos) {
        const CorCelula cor =
            CorDaCelula(linha(c.balco), QString::fromLatin1(c.coluna), c.registro, c.selecionada);
        EXPECT_EQ(cor.fundo, c.fundo) << c.balco << ' ' << c.coluna;
        EXPECT_EQ(cor.texto, c.texto) << c.balco << ' ' << c.coluna;
        EXPECT_EQ(cor.negrito, c.negrito) << c.balco << ' ' << c.coluna;
    }
    // An analytic row with neither inversion is painted blue on the row's colour.
    LinhaGradeBalancete limpa = linha("211110000");
    limpa.saldoFinal = Currency::fromInt(-5);
    EXPECT_EQ(CorDaCelula(limpa, QStringLiteral("TITCO"), 1, false).texto, QColor(Qt::blue));
}

TEST_P(TelaBalancete, FiltersSearchAndTheAccountEdits)
{
    recalcula(3, 0);
    mensagens();
    QTest::keyClicks(tela->edfiltraconta, QStringLiteral("2a.1"));
    EXPECT_EQ(tela->edfiltraconta->text(), QStringLiteral("21"));
    EXPECT_FALSE(tela->panelTotal->isVisible());
    ASSERT_EQ(grade().size(), 4);
    EXPECT_TRUE(grade().first().startsWith(QStringLiteral("2.1.0.00.00.00")));

    tela->combogrupo->setCurrentIndex(3); // P - Patrimonial
    tela->combogrupoChange();
    EXPECT_TRUE(tela->edfiltraconta->text().isEmpty());
    EXPECT_TRUE(tela->panelTotal->isVisible());
    EXPECT_EQ(grade().size(), 10);
    tela->combogrupo->setCurrentIndex(1); // O - Orçamentário: none
    tela->combogrupoChange();
    EXPECT_EQ(grade().size(), 0);
    tela->combogrupo->setCurrentIndex(0); // the blank item: an empty group
    tela->combogrupoChange();
    EXPECT_EQ(grade().size(), 0);

    tela->combogrupo->setCurrentIndex(-1); // no item: no filter
    tela->combogrupoChange();
    EXPECT_EQ(grade().size(), 10);
    tela->Edit1->setFocus();
    QTest::keyClicks(tela->Edit1, QStringLiteral("x2,11"));
    EXPECT_EQ(tela->Edit1->text(), QStringLiteral("2,11"));
    tela->Edit1->setText(QStringLiteral("2111"));
    QTest::keyClick(tela->Edit1, Qt::Key_Return);
    ASSERT_TRUE(tela->DBGrid1->currentIndex().isValid());
    EXPECT_TRUE(grade()
                    .at(tela->DBGrid1->currentIndex().row())
                    .startsWith(QStringLiteral("2.1.1.10.00.00")));
    tela->Edit1->setText(QStringLiteral("9"));
    tela->btnloccontaClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Conta não localizada!")});
}

TEST_P(TelaBalancete, ConsolidatedViewSumsTheEntitiesUnderUgZero)
{
    recalcula(3, 0);
    tela->editempresa->setText(QStringLiteral("2"));
    tela->editempresaExit2();
    teste.mensagens.responde(Botao::Sim);
    tela->btnrecalcularClick();
    mensagens();

    // RR has no combined balance: the list moves to the consolidated one.
    tela->COMBOTIPO->setCurrentIndex(1);
    tela->COMBOTIPOChange();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Esse tipo de Balancete não é utilizado para seu estado (RR) "
                               "calcule o balancete isolado ou consolidado!!!")});
    EXPECT_EQ(tela->COMBOTIPO->currentIndex(), 2);
    EXPECT_FALSE(tela->Painelempresa->isVisible());
    EXPECT_TRUE(tela->editempresa->text().isEmpty());

    tela->btnvisualizarClick();
    const QStringList g = grade();
    ASSERT_EQ(g.size(), 30);
    EXPECT_EQ(g.mid(12, 3), (QStringList{"1.1.1.11.00.00 0 -200,00", "1.1.1.11.00.00 1 -300,00",
                                         "1.1.1.11.00.00 2 100,00"}));
    EXPECT_EQ(linha("211110000", 0).isf, QStringLiteral("-"));
    ASSERT_EQ(tela->modulo().legenda().size(), 2);
    EXPECT_EQ(tela->modulo().legenda()[1].empresa, QStringLiteral("02"));
    EXPECT_EQ(tela->modulo().legenda()[1].nome, QStringLiteral("CAMARA"));
    // The totals come from the entities' rows, not from their sums.
    EXPECT_EQ(tela->lblTotalDebito->text(), QStringLiteral("1.400,00"));
}

TEST_P(TelaBalancete, ViewMessagesAndTheOpeningChoice)
{
    // Missing choices.
    tela->btnvisualizarClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Especifique o Mês de Referência!")});
    tela->RzMes->setCurrentIndex(4);
    tela->COMBOTIPO->setCurrentIndex(0);
    tela->COMBOTIPOChange();
    tela->btnvisualizarClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Especifique a Entidade Contabil!")});
    // Nothing stored for April.
    tela->editempresa->setText(QStringLiteral("1"));
    tela->btnvisualizarClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Clique em recalcular! Pois nada foi encontrado para o mês "
                               "escolhido!")});
    // A consolidated month whose only rows are under UG 0.
    recalcula(3, 2);
    mensagens();
    tela->btnvisualizarClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Clique em recalcular! Pois nada foi encontrado para o mês "
                               "escolhido!")});
    // "Saldo Abertura" with only the loaded closing (-1) shows it without asking.
    executa("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, "
            "CREDI, SALDO_FINAL) VALUES (-1, 1, '111110000', '-', 0, 10, 0, 10)");
    escolhe(0, 0);
    tela->btnvisualizarClick();
    EXPECT_TRUE(tela->perguntas.isEmpty());
    EXPECT_EQ(tela->modulo().codigoVisto(), -1);
    EXPECT_EQ(grade(), QStringList{"1.1.1.11.00.00 1 10,00"});
}

TEST_P(TelaBalancete, DoubleClickAsksTheLedgerForTheRowsPeriod)
{
    recalcula(3, 0);
    mensagens();
    const auto clica = [&](const char* balco) {
        const int r = static_cast<int>(tela->mostradas().indexOf(
            static_cast<int>(&linha(balco) - tela->modulo().linhas().data())));
        tela->DBGrid1->setCurrentIndex(tela->DBGrid1->model()->index(r, 0));
        tela->DBGrid1DblClick();
    };
    // A title account without nature.
    clica("111000000");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                               "ANALITICA! ESSA CONTA É SINTÉTICA!")});
    EXPECT_TRUE(tela->pedidos.empty());
    clica("211110000");
    EXPECT_TRUE(mensagens().isEmpty());
    const std::vector<PedidoRazao>& pedidos = tela->pedidos;
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].conta, QStringLiteral("211110000"));
    EXPECT_EQ(pedidos[0].entidade, QStringLiteral("1"));
    EXPECT_EQ(pedidos[0].tipoBalancete, 0);
    EXPECT_EQ(pedidos[0].de, QDate(2023, 3, 1));
    EXPECT_EQ(pedidos[0].ate, QDate(2023, 3, 31));
    EXPECT_TRUE(pedidos[0].marca(QStringLiteral("10 - LANÇAMENTO")));
    EXPECT_FALSE(pedidos[0].marca(QStringLiteral("33 - ENCERRAMENTO")));

    // The periods of the other month codes.
    struct Caso
    {
        int mes;
        QDate de, ate;
    };
    for (const Caso& c :
         {Caso{0, {2023, 1, 1}, {2023, 1, 1}}, Caso{1, {2023, 1, 2}, {2023, 1, 31}},
          Caso{2, {2023, 2, 1}, {2023, 2, 28}}, Caso{15, {2023, 1, 2}, {2023, 12, 31}}}) {
        tela->modulo().mes = c.mes;
        const std::optional<PedidoRazao> p = tela->modulo().PedidoDaLinha(0);
        ASSERT_TRUE(p) << c.mes;
        EXPECT_EQ(p->de, c.de) << c.mes;
        EXPECT_EQ(p->ate, c.ate) << c.mes;
    }
    // Month 13 without a closing entry stops with its message; with one
    // it runs from the first of the closing's month to its date.
    tela->modulo().mes = 13;
    EXPECT_FALSE(tela->modulo().PedidoDaLinha(0));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Não foi encontrado nenhum lançamento de encerramento! Portanto "
                               "não será possível calcular o balancete!")});
    executa("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI) "
            "VALUES (90, '2023-12-31', 32, 1, '211110000', 0, 0)");
    const std::optional<PedidoRazao> p13 = tela->modulo().PedidoDaLinha(0);
    ASSERT_TRUE(p13);
    EXPECT_EQ(p13->de, QDate(2023, 12, 1));
    EXPECT_EQ(p13->ate, QDate(2023, 12, 31));
    EXPECT_EQ(p13->tag, 13);
    EXPECT_TRUE(p13->marca(QStringLiteral("32 - ENCERRAMENTO")));
    EXPECT_FALSE(p13->marca(QStringLiteral("10 - LANÇAMENTO")));
}

TEST_P(TelaBalancete, PrintsTheBalanceAndTheChecksToPdf)
{
    tela->BitBtn3Click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Antes de imprimir clique primeiramente no botão visualizar|!")});
    recalcula(3, 0);
    mensagens();
    tela->arquivoImpressao = pasta.filePath(QStringLiteral("balancete.pdf"));
    tela->BitBtn3Click();
    QString texto = pdf::text(tela->arquivoImpressao);
    for (const char* esperado :
         {"PREFEITURA MUNICIPAL DE TESTE", "BALANCETE-ISOLADO", "Março", "PREFEITURA (UG:1)",
          "CONTA", "TITULOS", "SALDO ANTERIOR", "SALDO ATUAL", "2.1.1.11.00.00", "SALARIOS A PAGAR",
          "(300,00)", "TOTAIS", "1.300,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << '\n'
                                                                 << texto.toStdString();
    if (!qEnvironmentVariableIsEmpty("VELTA_BALANCETE_PNG"))
        pdf::pagePng(tela->arquivoImpressao, 1, 80, qEnvironmentVariable("VELTA_BALANCETE_PNG"));

    // A prefix filter leaves the totals out.
    tela->edfiltraconta->setText(QStringLiteral("2"));
    tela->BitBtn3Click();
    texto = pdf::text(tela->arquivoImpressao);
    EXPECT_FALSE(texto.contains(QStringLiteral("TOTAIS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("1.1.1.11.00.00")));

    // Codes longer than 12 characters: the compact detail, the entity beside the account and
    // no CC column.
    tela->edfiltraconta->clear();
    vTamanhoConta = 13;
    tela->BitBtn3Click();
    vTamanhoConta = 0;
    texto = pdf::text(tela->arquivoImpressao);
    EXPECT_TRUE(
        texto.contains(QRegularExpression(QStringLiteral("211110000\\s+01\\s+SALARIOS A PAGAR"))))
        << texto.toStdString();

    tela->arquivoInconsistencias = pasta.filePath(QStringLiteral("erros.pdf"));
    tela->BitBtn1Click();
    texto = pdf::text(tela->arquivoInconsistencias);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação de inconsistências")));
    EXPECT_TRUE(texto.contains(QStringLiteral("47.4.1 (INDICATIVO)"))) << texto.toStdString();
}

// The lists changed after a view and a print made before the next
// Visualizar: the print, its publication and the report of the checks
// describe the rows on view, with the type, month and entity they were read
// with, and the lists keep what the user chose for the next view.
TEST_P(TelaBalancete, APrintDescribesTheRowsOnViewWhateverTheListsSaySince)
{
    recalcula(3, 0);
    mensagens();
    tela->COMBOTIPO->setCurrentIndex(2);
    tela->COMBOTIPOChange();
    tela->RzMes->setCurrentIndex(4);
    tela->RzMesChange();
    ASSERT_TRUE(tela->editempresa->text().isEmpty());

    DefineUsuarioLogado({QStringLiteral("1"), true});
    teste.mensagens.responde(Botao::Sim); // publish it
    tela->publicaImpressao = true;
    tela->arquivoImpressao = pasta.filePath(QStringLiteral("vista.pdf"));
    tela->BitBtn3Click();
    DefineUsuarioLogado({});
    tela->arquivoInconsistencias = pasta.filePath(QStringLiteral("vista_erros.pdf"));
    tela->BitBtn1Click();
    for (const QString& arquivo : {tela->arquivoImpressao, tela->arquivoInconsistencias}) {
        const QString texto = pdf::text(arquivo);
        for (const char* esperado : {"BALANCETE-ISOLADO", "Março", "PREFEITURA (UG:1)"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << '\n'
                                                                     << texto.toStdString();
        for (const char* outro : {"CONSOLIDADO", "Abril"})
            EXPECT_FALSE(texto.contains(QString::fromUtf8(outro))) << outro << '\n'
                                                                   << texto.toStdString();
    }
    const auto publicado = [&](const char* coluna) {
        return instalacao()
            .valor(QStringLiteral("SELECT %1 FROM TAB_TRANSP_WEB").arg(QLatin1String(coluna)))
            .toString()
            .trimmed()
            .toStdString();
    };
    EXPECT_EQ(publicado("ENTIDADE"), "1");
    EXPECT_EQ(publicado("CODIGOREL"), "BAL_VERIFIC");
    EXPECT_EQ(publicado("RELATORIO"), "SAGRES-BALANCETE CONTA CONTABIL ISOLADO");
    EXPECT_EQ(publicado("PERIODO"), "03-Março");

    EXPECT_EQ(tela->COMBOTIPO->currentIndex(), 2);
    EXPECT_EQ(tela->RzMes->currentIndex(), 4);
    EXPECT_EQ(tela->modulo().tipo, 2);
    EXPECT_TRUE(tela->modulo().entidade.isEmpty());
}

TEST_P(TelaBalancete, CurrentAccountQuestionAndConfigure)
{
    executa("UPDATE CONPLA_TCE SET ESPECIFIC = '(3) CREDOR' WHERE BALCO = '211110000'");
    recalcula(3, 0);
    mensagens();
    tela->arquivoImpressao = pasta.filePath(QStringLiteral("cc.pdf"));
    // "&Configurar": the detail screen, nothing printed.
    tela->respostas = {2};
    tela->BitBtn3Click();
    EXPECT_EQ(tela->configuracoes, 1);
    EXPECT_FALSE(QFile::exists(tela->arquivoImpressao));
    ASSERT_EQ(tela->perguntas.size(), 1);
    EXPECT_EQ(tela->perguntas[0],
              QStringLiteral("Imprimir?|Deseja detalhar \"Conta corrente\" no balancete?|&Sim,&Não,"
                             "&Configurar"));
    EXPECT_TRUE(tela->modulo().DetalhaContaCorrente);
    // "&Não": printed without the detail.
    tela->respostas = {1};
    tela->BitBtn3Click();
    EXPECT_TRUE(QFile::exists(tela->arquivoImpressao));
    EXPECT_FALSE(tela->modulo().DetalhaContaCorrente);
    EXPECT_TRUE(tela->modulo().CarregaContaCorrente().empty());
    // The CC column.
    EXPECT_EQ(linha("211110000").cc(), QStringLiteral("(3)"));

    // "&Sim": the lines of the chosen accounts under each of them, by creditor.
    executa("UPDATE CONPLA_TCE SET TAG = 3 WHERE BALCO = '211110000'");
    executa("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('211110000')");
    executa("INSERT INTO DESFOR (CODIF, NOME, AUDESP_TIPO, AUDESP_NUMERO) VALUES (7, "
            "'JOAO DA SILVA', '1', '12345')");
    executa("UPDATE CONDIA_TCE SET FORN_TIPO = '1', FORN_IDENT = '12345' WHERE SEQUENCIA = 2");
    executa("UPDATE CONDIA_TCE SET FORN_TIPO = '2', FORN_IDENT = '999' WHERE SEQUENCIA IN (3, 6)");
    tela->respostas = {0};
    tela->BitBtn3Click();
    EXPECT_TRUE(tela->modulo().DetalhaContaCorrente);
    const std::vector<LinhaContaCorrente> detalhe = tela->modulo().CarregaContaCorrente();
    ASSERT_EQ(detalhe.size(), 2u);
    EXPECT_EQ(detalhe[0].corrente, QStringLiteral("COD: TP:2 999")); // no such supplier
    EXPECT_EQ(detalhe[0].debito, Currency::fromInt(800));
    EXPECT_EQ(detalhe[1].corrente, QStringLiteral("JOAO DA SILVA COD:7 TP:1 12345"));
    EXPECT_EQ(detalhe[1].credito, Currency::fromInt(500));
    // Entity 2's line is not the first entity's, and the lines add up to the account.
    EXPECT_EQ(detalhe[0].saldoFinal + detalhe[1].saldoFinal, linha("211110000").saldoFinal);
    const QString texto = pdf::text(tela->arquivoImpressao);
    EXPECT_TRUE(texto.contains(QStringLiteral("JOAO DA SILVA COD:7 TP:1 12345")))
        << texto.toStdString();
    if (!qEnvironmentVariableIsEmpty("VELTA_BALANCETE_PNG"))
        pdf::pagePng(tela->arquivoImpressao, 1, 80,
                     qEnvironmentVariable("VELTA_BALANCETE_PNG") + QStringLiteral("_cc"));
    EXPECT_EQ(tela->modulo().CarregaContaCorrente(QStringLiteral("1")).size(), 0u);
}

TEST_P(TelaBalancete, TheEntityMustBeANumberOfTheRegisterBeforeAnythingIsShown)
{
    // The consolidated month has its rows under UG 0, which a non-numeric
    // entity read as a number would show as its own.
    recalcula(3, 2);
    recalcula(3, 0);
    mensagens();
    tela->arquivoImpressao = pasta.filePath(QStringLiteral("balancete.pdf"));
    tela->arquivoInconsistencias = pasta.filePath(QStringLiteral("erros.pdf"));
    struct Caso
    {
        const char* entidade;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"abc", "A entidade contábil \"abc\" não é um número: informe o número da entidade."},
        {"99", "A entidade contábil \"99\" não está cadastrada: informe o número de uma "
               "entidade cadastrada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        const QStringList recusa{QString::fromUtf8(c.mensagem)};
        tela->editempresa->setText(QString::fromLatin1(c.entidade));
        // Refused before the question of the recalculation.
        tela->btnrecalcularClick();
        EXPECT_EQ(mensagens(), recusa);
        // Entity 1's rows are still on view: none prints, checks or opens
        // a ledger under the refused entity.
        ASSERT_TRUE(tela->modulo().aberto());
        tela->BitBtn3Click();
        EXPECT_EQ(mensagens(), recusa);
        tela->BitBtn1Click();
        EXPECT_EQ(mensagens(), recusa);
        tela->btnerrosClick();
        EXPECT_EQ(mensagens(), recusa);
        tela->DBGrid1->setCurrentIndex(tela->DBGrid1->model()->index(0, 0));
        tela->DBGrid1DblClick();
        EXPECT_EQ(mensagens(), recusa);
        EXPECT_TRUE(tela->pedidos.empty());
        EXPECT_FALSE(QFile::exists(tela->arquivoImpressao));
        EXPECT_FALSE(QFile::exists(tela->arquivoInconsistencias));
        // The view is refused and takes the rows off the grid.
        tela->btnvisualizarClick();
        EXPECT_EQ(mensagens(), recusa);
        EXPECT_FALSE(tela->modulo().aberto());
        EXPECT_TRUE(grade().isEmpty()) << grade().join(u'\n').toStdString();
        tela->BitBtn3Click();
        EXPECT_EQ(mensagens(),
                  QStringList{QStringLiteral(
                      "Antes de imprimir clique primeiramente no botão visualizar|!")});
        EXPECT_FALSE(QFile::exists(tela->arquivoImpressao));
        tela->editempresa->setText(QStringLiteral("1"));
        tela->btnvisualizarClick();
        mensagens();
        EXPECT_EQ(grade().size(), 10);
    }
}

TEST_P(TelaBalancete, TheCalculationTheChecksAndTheDetailShowTheWaitWindow)
{
    const QStringList umaEspera{QStringLiteral("aguarde Aguarde... (visível)"),
                                QStringLiteral("fecha")};
    // The calculation, then the checks of the view that follows it.
    recalcula(3, 0);
    EXPECT_EQ(tela->eventos, umaEspera + umaEspera);
    tela->eventos.clear();
    tela->btnerrosClick();
    EXPECT_EQ(tela->eventos, umaEspera);
    // A month that cannot be computed says why with no wait window under
    // the message.
    tela->eventos.clear();
    recalcula(13, 0);
    EXPECT_TRUE(tela->eventos.isEmpty()) << tela->eventos.join(u'\n').toStdString();
    // The current-account detail of the print.
    executa("UPDATE CONPLA_TCE SET ESPECIFIC = '(3) CREDOR', TAG = 3 WHERE BALCO = '211110000'");
    executa("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('211110000')");
    escolhe(3, 0);
    tela->btnvisualizarClick();
    mensagens();
    tela->eventos.clear();
    tela->respostas = {0};
    tela->arquivoImpressao = pasta.filePath(QStringLiteral("detalhe.pdf"));
    tela->BitBtn3Click();
    EXPECT_EQ(tela->eventos, umaEspera);
    EXPECT_TRUE(QFile::exists(tela->arquivoImpressao));
    EXPECT_EQ(tela->findChild<TfrmAguardeVista*>(), nullptr);
}

// Answers No to the publication and notes whether the grid took input when
// it was asked.
class PublicacaoRecusada : public IMensagens
{
public:
    explicit PublicacaoRecusada(QWidget& grade) : m_grade(grade) {}
    Botao mostra(const QString& texto, TipoMensagem, Botoes, Botao padrao) override
    {
        if (texto.contains(QStringLiteral("Portal da Transparência"))) {
            gradeNaPergunta = m_grade.isEnabled();
            return Botao::Nao;
        }
        return padrao == Botao::Nenhum ? Botao::OK : padrao;
    }
    std::optional<bool> gradeNaPergunta;

private:
    QWidget& m_grade;
};

TEST_P(TelaBalancete, TheGridTakesNoInputWhileTheBalanceIsPublished)
{
    recalcula(3, 0);
    mensagens();
    DefineUsuarioLogado({QStringLiteral("1"), true});
    PublicacaoRecusada publicacao(*tela->DBGrid1);
    {
        const MensagensNoEscopo escopo(publicacao);
        tela->publicaImpressao = true;
        tela->arquivoImpressao = pasta.filePath(QStringLiteral("publicado.pdf"));
        tela->eventos.clear();
        tela->BitBtn3Click();
    }
    DefineUsuarioLogado({});
    ASSERT_TRUE(publicacao.gradeNaPergunta);
    EXPECT_FALSE(*publicacao.gradeNaPergunta);
    EXPECT_TRUE(tela->DBGrid1->isEnabled());
    EXPECT_EQ(tela->eventos, (QStringList{QStringLiteral("grade 0"), QStringLiteral("grade 1")}));
}

TEST_P(TelaBalancete, TheEntitysNameFitsBesideTheButtons)
{
    executa("UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL DE SANTA LUZIA DO TAQUARI DO "
            "NORTE' WHERE EMPRESA = 1");
    recalcula(3, 0);
    mensagens();
    const auto confere = [&](const char* tamanho) {
        SCOPED_TRACE(tamanho);
        QApplication::processEvents();
        const auto area = [&](QWidget* w) {
            return QRect(w->mapTo(tela.get(), QPoint()), w->size());
        };
        QLabel* nome = tela->LABELEMPRESA;
        EXPECT_GE(nome->contentsRect().width(),
                  nome->fontMetrics().horizontalAdvance(nome->text()));
        for (QWidget* botao :
             {static_cast<QWidget*>(tela->btnvisualizar),
              static_cast<QWidget*>(tela->btnrecalcular), static_cast<QWidget*>(tela->btnerros)})
            EXPECT_FALSE(area(nome).intersects(area(botao))) << botao->objectName().toStdString();
    };
    confere("inicial");
    if (!qEnvironmentVariableIsEmpty("VELTA_BALANCETE_TELA")) {
        tela->DBGrid1->setCurrentIndex(tela->DBGrid1->model()->index(7, 3));
        QApplication::processEvents();
        tela->grab().save(qEnvironmentVariable("VELTA_BALANCETE_TELA"));
    }
    tela->resize(tela->minimumSize().expandedTo(tela->minimumSizeHint()));
    confere("mínimo");
}

// The months in their list as tall as their font asks; every column of the
// grid in sight, each figure whole in bold as a title account draws it;
// each sum of the totals under the column it adds up.
TEST_P(TelaBalancete, TheMonthsTheColumnsAndTheTotalsFit)
{
    executa("UPDATE CONPLA_TCE SET TITCO = 'OBRIGAÇÕES TRABALHISTAS, PREVIDENCIÁRIAS E "
            "ASSISTENCIAIS A PAGAR A CURTO PRAZO' WHERE BALCO = '211000000'");
    recalcula(3, 0);
    mensagens();
    tela->btnvisualizarClick();
    mensagens();
    QApplication::processEvents();
    QApplication::processEvents();

    QComboBox* meses = tela->RzMes;
    QFont dez = meses->font();
    dez.setPointSize(10);
    for (int m = 0; m < meses->count(); ++m)
        EXPECT_GE(meses->view()->sizeHintForRow(m), QFontMetrics(dez).height()) << m;

    TDBGrid* grade = tela->DBGrid1;
    QHeaderView* titulos = grade->horizontalHeader();
    ASSERT_GT(grade->model()->rowCount(), 0);
    int soma = 0;
    for (int c = 0; c < titulos->count(); ++c)
        soma += titulos->sectionSize(c);
    EXPECT_LE(soma, grade->viewport()->width());
    EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
    QFont negrito = grade->font();
    negrito.setBold(true);
    for (int c = 6; c <= 9; ++c)
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            EXPECT_GE(titulos->sectionSize(c), QFontMetrics(negrito).horizontalAdvance(
                                                   grade->model()->index(r, c).data().toString()) +
                                                   6)
                << r << " " << c;

    const std::pair<QLabel*, int> totais[] = {{tela->lblTotalSaldoInicial, 6},
                                              {tela->lblTotalDebito, 7},
                                              {tela->lblTotalCredito, 8},
                                              {tela->lblTotalSaldoFinal, 9}};
    for (const auto& [total, c] : totais) {
        SCOPED_TRACE(c);
        const int esquerda = grade->viewport()
                                 ->mapTo(tela.get(), QPoint(titulos->sectionViewportPosition(c), 0))
                                 .x();
        const QRect area(total->mapTo(tela.get(), QPoint()), total->size());
        EXPECT_GE(area.left(), esquerda);
        EXPECT_LE(area.right(), esquerda + titulos->sectionSize(c));
        EXPECT_GE(area.width(), total->fontMetrics().horizontalAdvance(total->text()));
    }
}

// In the flat look of the program each balance type reads whole in the
// closed list, the longest too, and in the list dropped down.
TEST_P(TelaBalancete, EveryBalanceTypeReadsWholeInItsList)
{
    QApplication::setStyle(new TEvXPStyle);
    {
        TelaDeTeste nova(dm());
        nova.show();
        QApplication::processEvents();
        QComboBox* tipos = nova.COMBOTIPO;
        // at the screen's size and at the least the window lets it take
        for (const bool minimo : {false, true}) {
            if (minimo)
                nova.resize(nova.minimumSize().expandedTo(nova.minimumSizeHint()));
            QApplication::processEvents();
            for (int t = 0; t < tipos->count(); ++t)
                EXPECT_LE(tipos->fontMetrics().horizontalAdvance(tipos->itemText(t)),
                          test::LarguraDoTextoDaLista(*tipos))
                    << tipos->itemText(t).toStdString() << (minimo ? " (mínimo)" : "");
        }
        tipos->showPopup();
        QApplication::processEvents();
        // the look draws the items as menu items: the text 30 pixels from
        // the left, past the image gutter, and 6 short of the right
        for (int t = 0; t < tipos->count(); ++t)
            EXPECT_LE(30 + tipos->view()->fontMetrics().horizontalAdvance(tipos->itemText(t)) + 6,
                      tipos->view()->viewport()->width())
                << tipos->itemText(t).toStdString();
        tipos->hidePopup();
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The messages of a view with the grid's rows at the moment each shows.
class MensagensComGrade : public MensagensGravadas
{
public:
    explicit MensagensComGrade(const QTableView& grade) : m_grade(grade) {}
    Botao mostraComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                          Botoes botoes, Botao padrao) override
    {
        linhas << QStringLiteral("%1 (%2)").arg(texto).arg(m_grade.model()->rowCount());
        return MensagensGravadas::mostraComTitulo(titulo, texto, tipo, botoes, padrao);
    }
    QStringList linhas;

private:
    const QTableView& m_grade;
};

// The view fills the grid and its totals, then runs the checks: their
// message shows over the month's rows, which stay when the checks' tab
// opens and when the user comes back to the balance.
TEST_P(TelaBalancete, TheChecksOfAViewFindFaultsOverTheMonthsRows)
{
    recalcula(3, 0);
    mensagens();
    tela->RzMes->setCurrentIndex(2);
    tela->RzMesChange();
    tela->PageControl1->setCurrentIndex(0);
    MensagensComGrade vistas(*tela->DBGrid1);
    {
        const MensagensNoEscopo escopo(vistas);
        tela->btnvisualizarClick(); // February: nothing computed
        tela->RzMes->setCurrentIndex(3);
        tela->RzMesChange();
        tela->btnvisualizarClick();
    }
    EXPECT_EQ(vistas.linhas.join(u'\n').toStdString(),
              "Clique em recalcular! Pois nada foi encontrado para o mês escolhido! (0)\n"
              "Algumas inconsistências precisam ser corrigidas! (10)");
    EXPECT_EQ(tela->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(tela->Memo1->toPlainText().contains(QStringLiteral("47.4.1")));
    EXPECT_EQ(tela->lblTotalDebito->text(), QStringLiteral("1.300,00"));
    tela->BitBtn2->click();
    EXPECT_EQ(tela->PageControl1->currentIndex(), 0);
    EXPECT_EQ(grade().size(), 10);
}

TEST_P(TelaBalancete, TheAnnexMenuEntryShowsTheScreenModallyAndFreesIt)
{
    const EntradaAnexo& bal = EntradasAnexos().at(12);
    ASSERT_EQ(bal.anexo, QStringLiteral("BAL"));
    ASSERT_NE(bal.acao, nullptr);
    QWidget menu;
    ExecucaoAnexo e(dm(), &menu);
    bool vista = false;
    QuandoAbrir<TfrmBalanceteAUDESP_RR>([&](TfrmBalanceteAUDESP_RR& tela) {
        vista = &tela == frmBalanceteAUDESP_RR && tela.isVisible() && tela.isModal();
        tela.btncancel->click();
    });
    bal.acao(e);
    EXPECT_TRUE(vista);
    EXPECT_TRUE(frmBalanceteAUDESP_RR.isNull());
}

INSTANTIATE_TEST_SUITE_P(Alvos, TelaBalancete, VELTA_DB_TARGETS);

} // namespace
} // namespace velta
