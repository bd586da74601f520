// The sample exercises as a newcomer meets them: the demos that ./dev check
// builds (db/sample) and names in VELTA_AMOSTRA (2023), VELTA_AMOSTRA_2022
// and VELTA_AMOSTRA_2021, each opened on a copy as the program opens it.
// The trial-balance checks of every month find nothing but what a test
// plants; every quadro, annex and spreadsheet of the annex menu has rows,
// read back from its PDF and its workbook; the screens around the trial
// balance and the court codes show what the sample holds.

#include "annexes/dm_anexo_va.h"
#include "annexes/planilhas_i11.h"
#include "annexes/preenche_balanco.h"
#include "annexes/quadro_acoes.h"
#include "annexes/quadro_despesas_grupo.h"
#include "annexes/quadro_detalhamento_despesa.h"
#include "annexes/quadro_diarias.h"
#include "annexes/quadro_leis_decretos.h"
#include "annexes/quadro_modalidade.h"
#include "annexes/quadro_objetivo_ppa.h"
#include "annexes/quadro_programa_tematico.h"
#include "annexes/quadro_programacao_despesas.h"
#include "annexes/quadro_restos_anteriores.h"
#include "annexes/quadro_restos_pagar.h"
#include "data/dm.h"
#include "data/dm_relatorios.h"
#include "platform/db/consulta.h"
#include "platform/db/transaction.h"
#include "registers/relacionar_catec.h"
#include "shell/caminhos.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "statements/balancete_detalha.h"
#include "statements/tela_balancete.h"
#include "support/amostra.h"
#include "support/pdf_tools.h"
#include "support/planilha_tools.h"
#include "support/tela_balancete_muda.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

namespace velta::test {
namespace {

struct Amostra
{
    int ano;
    const char* variavel;
};

const Amostra kAmostras[] = {
    {2023, "VELTA_AMOSTRA"}, {2022, "VELTA_AMOSTRA_2022"}, {2021, "VELTA_AMOSTRA_2021"}};

// The sample of a year on a copy of its own, with the program's shared data
// module on it.
class AmostraDoAno : public ::testing::TestWithParam<Amostra>
{
protected:
    void SetUp() override
    {
        const QString demo = qEnvironmentVariable(GetParam().variavel);
        if (demo.isEmpty())
            GTEST_SKIP() << GetParam().variavel << " não definida";
        ASSERT_TRUE(pasta.isValid());
        instalacao = pasta.filePath(QStringLiteral("demo"));
        ASSERT_TRUE(copiaAmostra(demo, instalacao));
        DefinePastaPrograma(instalacao);
        Tdm::Opcoes opcoes;
        opcoes.finaliza = [] {};
        dm = std::make_unique<Tdm>(opcoes);
        ASSERT_TRUE(dm->Conexao.isOpen());
        dm->AbreConexaoPCASP();
        vExercicio = ano();
    }
    void TearDown() override
    {
        // the layout store lives as long as the program, on its data module
        LiberaDmRelatorios();
        dm.reset();
        DefinePastaPrograma(QString());
        vExercicio.clear();
    }

    QString ano() const { return QString::number(GetParam().ano); }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }

    // The checks of the screen over a month of the entity (or, of type 2,
    // of the consolidated balance), as "Visualizar" runs them; with
    // `invertidas`, the accounts of the grid whose final balance contradicts
    // their nature (the rows it paints red).
    QStringList checagens(int mes, int tipo = 0, QStringList* invertidas = nullptr)
    {
        TelaBalanceteMuda tela;
        tela.resposta = 0; // the first button
        TdmBalancete balancete(*dm, tela);
        balancete.mes = mes;
        balancete.tipo = tipo;
        balancete.entidade = tipo == 0 ? QStringLiteral("1") : QString();
        EXPECT_TRUE(balancete.Visualiza(false, true)) << "mês " << mes;
        if (invertidas)
            for (const LinhaGradeBalancete& l : balancete.linhas())
                if (l.invertido())
                    *invertidas << l.balco + u' ' + l.natureza + u' ' + l.saldoFinal.toString();
        return balancete.memo();
    }

    QTemporaryDir pasta;
    QString instalacao;
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    std::unique_ptr<Tdm> dm;
};

INSTANTIATE_TEST_SUITE_P(Anos, AmostraDoAno, ::testing::ValuesIn(kAmostras),
                         [](const ::testing::TestParamInfo<Amostra>& info) {
                             return std::to_string(info.param.ano);
                         });

// The month codes of the screen: the opening, the twelve months, the two
// closings and the year, of the entity and of the consolidated balance,
// each computed by the sample's build. No check finds anything, and no row
// of the grid is red.
TEST_P(AmostraDoAno, TheTrialBalanceChecksOfEveryMonthFindNothing)
{
    for (int tipo : {0, 2})
        for (int mes = 0; mes <= 15; ++mes) {
            SCOPED_TRACE("tipo " + std::to_string(tipo) + ", mês " + std::to_string(mes));
            QStringList invertidas;
            EXPECT_EQ(checagens(mes, tipo, &invertidas).join(u'\n').toStdString(), "");
            EXPECT_EQ(invertidas.join(u'\n').toStdString(), "");
        }
}

// A bank movement the cash book holds and the journal does not is the cash
// alert of that month and of those after it, never of the months before.
TEST_P(AmostraDoAno, ACashBookEntryTheJournalLacksRaisesTheCashAlertFromItsMonth)
{
    {
        db::Transaction t(dm->Conexao);
        t.execute(QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI,"
                                 " HISTORICO) VALUES (999999, 1, 1, ?, 0, 1500, 'SEM LANÇAMENTO')"),
                  {Value(QDate(GetParam().ano, 6, 12))});
        t.commit();
    }
    for (int mes : {5, 6, 7, 12}) {
        SCOPED_TRACE("mês " + std::to_string(mes));
        const QString memo = checagens(mes).join(u'\n');
        EXPECT_EQ(memo.contains(QStringLiteral("ALERTA DO KOVA")), mes >= 6) << memo.toStdString();
        if (mes >= 6) {
            EXPECT_TRUE(memo.contains(QStringLiteral("DIFERENÇA = 1.500,00")))
                << memo.toStdString();
        }
    }
}

// The printed trial balance of March details the current accounts of the
// accounts chosen for it, and the detail-account screen offers the rest.
TEST_P(AmostraDoAno, ThePrintedTrialBalanceDetailsTheBankAndTheCreditors)
{
    TelaBalanceteMuda tela;
    tela.resposta = 0; // the first button
    TdmBalancete balancete(*dm, tela);
    balancete.mes = 3;
    balancete.tipo = 0;
    balancete.entidade = QStringLiteral("1");
    ASSERT_TRUE(balancete.Visualiza(false, false));
    const QString pdf = arquivo(QStringLiteral("balancete.pdf"));
    ASSERT_TRUE(balancete.Imprime(QString(), pdf, false));
    const QString texto = pdf::text(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTA:12345-6"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("INSTITUTO DE PREVIDÊNCIA"))) << texto.toStdString();

    TBalanceteDetalha detalha(*dm);
    detalha.Mostra();
    EXPECT_GT(detalha.CDSNAODETALHA.recordCount(), 0);
    EXPECT_GT(detalha.cdsdetalha.recordCount(), 0);
}

// Every expense category the sample uses has a court code of the court's
// sub-element list.
TEST_P(AmostraDoAno, EveryEconomicCategoryIsFoundInTheCourtsList)
{
    TDMRelacionarCATEC relaciona(*dm, RetornaCaminho(QStringLiteral("TD")));
    relaciona._Show();
    ASSERT_TRUE(relaciona.TemLista());
    ASSERT_GT(relaciona.cdsCATEC.recordCount(), 0);
    for (relaciona.cdsCATEC.first(); !relaciona.cdsCATEC.eof(); relaciona.cdsCATEC.next()) {
        const QString catec = relaciona.cdsCATEC.fieldByName(QStringLiteral("CATEC")).asString();
        EXPECT_FALSE(relaciona.CodigoAusente(
            relaciona.cdsCATEC.fieldByName(QStringLiteral("ELEMENTO")).asString(),
            relaciona.cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).asString()))
            << catec.toStdString();
    }
}

// Whether a row of a quadro has a figure other than zero.
bool temValor(const LinhaQuadro& linha)
{
    for (const Value& v : linha.campos)
        if ((v.holds<Currency>() && v.toCurrency() != Currency()) ||
            (v.holds<double>() && v.toDouble() != 0))
            return true;
    return false;
}

// A quadro of the annex menu, opened and printed: how many rows it read and
// how many of them carry a figure.
struct Lido
{
    std::size_t linhas = 0;
    std::size_t comValor = 0;
};

Lido conta(const TQuadroLinhas& q)
{
    Lido lido;
    for (const LinhaQuadro& l : q.Linhas()) {
        ++lido.linhas;
        lido.comValor += temValor(l) ? 1 : 0;
    }
    return lido;
}

Lido conta(const TdmProgTematico_2014& q)
{
    Lido lido;
    for (const LinhaProgramaTematico& p : q.Programas()) {
        ++lido.linhas;
        const auto& v = p.valores;
        lido.comValor +=
            std::any_of(v.begin(), v.end(), [](Currency c) { return c != Currency(); });
    }
    return lido;
}

// The detail rows; the summary's figures count as its rows with figures.
Lido conta(const TDMQuadroLD& q)
{
    Lido lido;
    lido.linhas = q.CDS().linhas.size();
    for (const LinhaResumoLD& r : q.CDSQuadro())
        lido.comValor += r.VALOR != Currency() ? 1 : 0;
    return lido;
}

template <class Q> Lido imprime(Tdm& dm, const QString& ano, const QString& pdf)
{
    Q q(dm);
    q.Ano = ano;
    q.Abre();
    const Lido lido = conta(q);
    q.ArquivoSaida = pdf;
    q.Imprime();
    return lido;
}

struct CasoQuadro
{
    const char* nome;
    Lido (*imprime)(Tdm&, const QString&, const QString&);
    // texts of its rows in the print
    std::vector<const char*> textos;
};

const CasoQuadro kQuadros[] = {
    {"1.2.1", &imprime<TdmProgTematico_2014>, {"EDUCAÇÃO BÁSICA DE QUALIDADE"}},
    {"1.2.2", &imprime<TdmObjetivoPPA>, {"ALUNOS MATRICULADOS NA REDE MUNICIPAL"}},
    {"1.3.1.1", &imprime<TdmAcoesOFSS>, {"ALIMENTAÇÃO ESCOLAR"}},
    {"1.3.1.2", &imprime<TdmAcoesOFSS_Sub>, {"MANUTENÇÃO DA ATENÇÃO BÁSICA EM SAÚDE"}},
    {"1.3.1.3", &imprime<TdmAcoesNPrevistas>, {"CONSTRUÇÃO DA PRAÇA DA NOVA ESPERANÇA"}},
    {"1.3.1.4", &imprime<TdmAcoesOI>, {"AMPLIAÇÃO DA REDE DE ABASTECIMENTO DE ÁGUA"}},
    {"2.1.1", &imprime<TdmProgramacaoDespesas>, {"SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL"}},
    // with the two exercises before, as the user typed them in
    {"2.1.2.1",
     &imprime<TdmModalidadeContratacao>,
     {"SECRETARIA MUNICIPAL DE EDUCAÇÃO", "1.020.000,00", "958.800,00"}},
    {"2.1.2.2", &imprime<TdmDespesasPorGrupo>, {"3.3.90.30"}},
    {"4.3", &imprime<TdmRestosExercAnterior>, {"Restos a Pagar Não Processados"}},
    {"4.5", &imprime<TdmDiarias>, {"CARLOS EDUARDO MONTEIRO"}},
    {"RP", &imprime<TdmAnexoRestos>, {"AUTO POSTO TAQUARÁ LTDA"}},
    {"3", &imprime<TDMQuadroDetDespFin>, {"MANUTENÇÃO DO GABINETE DO PREFEITO"}},
    {"LD", &imprime<TDMQuadroLD>, {"Especial"}},
};

TEST_P(AmostraDoAno, EveryQuadroHasRowsWithFigures)
{
    for (const CasoQuadro& caso : kQuadros) {
        SCOPED_TRACE(std::string("QUADRO ") + caso.nome);
        const QString pdf = arquivo(QStringLiteral("quadro %1.pdf").arg(QLatin1String(caso.nome)));
        Lido lido;
        try {
            lido = caso.imprime(*dm, ano(), pdf);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_GT(lido.linhas, 0u);
        EXPECT_GT(lido.comValor, 0u);
        const QString texto = pdf::text(pdf);
        for (const char* t : caso.textos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
}

// The four education annexes of March, computed from the month's receipts:
// the taxes the municipality collects and the transfers it receives; the
// print heads them with the FUNDEB account and signs them as stored.
TEST_P(AmostraDoAno, EveryEducationAnnexHasTheMonthsRevenue)
{
    TDMAnexoVA anexo(*dm);
    const struct
    {
        const char* chave;
        ConsultaQuadro (TDMAnexoVA::*consulta)(const QString&);
        std::vector<const char*> comValor; // descriptions of rows with an amount
    } anexos[] = {
        {"ANEXOVA",
         &TDMAnexoVA::AnexoVA,
         {"IPTU - Imposto sobre a Propriedade Predial e Territorial Urbana",
          "ISS - Imposto sobre Serviços de Qualquer Natureza",
          "IRRF - Imposto de Renda Retido na Fonte",
          "Cota - Parte do Fundo de Participação dos Municípios - FPM"}},
        {"ANEXOVIA",
         &TDMAnexoVA::AnexoVIA,
         {"ISS - Imposto sobre Serviços de Qualquer Natureza",
          "Cota - Parte do Fundo de Participação dos Municípios - FPM"}},
        {"ANEXOVIIA", &TDMAnexoVA::AnexoVIIA, {"Total da Receita Decorrente do ISS"}},
        {"ANEXOVIIIA", &TDMAnexoVA::AnexoVIIIA, {}},
    };
    for (const auto& a : anexos) {
        SCOPED_TRACE(a.chave);
        anexo.TrocaSQL = [&](const QString& mes) { return (anexo.*a.consulta)(mes); };
        anexo._CarregarValores(QStringLiteral("3"), QStringLiteral("RECALCULAR"),
                               QLatin1String(a.chave));
        ASSERT_FALSE(anexo.CDS.empty());
        for (const char* descricao : a.comValor) {
            bool achou = false;
            for (const LinhaValoresEdu& l : anexo.CDS)
                if (l.DESCRICAO == QString::fromUtf8(descricao)) {
                    achou = true;
                    EXPECT_GT(l.VALOR_ARRECADADO, Currency()) << descricao;
                }
            EXPECT_TRUE(achou) << descricao;
        }
        anexo.ArquivoSaida = arquivo(QLatin1String(a.chave) + QStringLiteral(".pdf"));
        anexo.Imprime();
        const QString texto = pdf::text(anexo.ArquivoSaida);
        for (const QString& t :
             {QStringLiteral("Março/") + ano(), QStringLiteral("CAIXA ECONÔMICA FEDERAL - FUNDEB"),
              QStringLiteral("SECRETÁRIA MUNICIPAL DE EDUCAÇÃO")})
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// The laws-and-decrees workbook lists the decrees of the alterations, one
// row each, and sums them up.
TEST_P(AmostraDoAno, TheLawsAndDecreesWorkbookListsTheDecrees)
{
    TDMQuadroLD q(*dm);
    q.Ano = ano();
    q._Local = pasta.path() + u'/';
    q._PDF = false;
    q._EXCEL = true;
    q._Imprimir();
    QString erro;
    const QJsonObject lido = planilha::le(q._Local + TDMQuadroLD::NomeArquivo(), &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    QStringList decretos;
    for (int linha = 4; linha <= 9; ++linha)
        decretos << planilha::valor(lido, QStringLiteral("Pagina1"),
                                    QStringLiteral("C%1").arg(linha));
    for (const char* decreto : {"12", "31", "45"})
        EXPECT_TRUE(decretos.contains(QLatin1String(decreto) + QStringLiteral(" - ") + ano()))
            << decreto << ": " << decretos.join(u'|').toStdString();
    EXPECT_FALSE(planilha::valor(lido, QStringLiteral("Pagina2"), QStringLiteral("B4")).isEmpty());
}

// The balance annex I-6 of a template lists the restos a pagar of the
// exercise before that were paid in the year, one row each from row 4.
TEST_P(AmostraDoAno, TheBalanceAnnexI6ListsTheRestosPaidInTheYear)
{
    const QString modelo = arquivo(QStringLiteral("I-6.xlsx"));
    QString erro;
    planilha::executa(QStringLiteral("import sys, openpyxl\n"
                                     "wb = openpyxl.Workbook()\n"
                                     "wb.active.title = 'ANEXO I-6'\n"
                                     "wb.active['A3'] = 'PROCESSO'\n"
                                     "wb.save(sys.argv[1])\n"),
                      {modelo}, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    TdmPreencherBalanco anexo(*dm);
    anexo.Arquivo = anexo.Caminho = modelo;
    anexo.Empresa = ConsultaCompleta(dm->Conexao,
                                     QStringLiteral("SELECT CAST(EMPRESA AS VARCHAR(12)) || ' - ' "
                                                    "|| NOME FROM TABEMPRESA WHERE EMPRESA = 1"),
                                     {})
                        .valor(0, 0)
                        .toString();
    anexo.Inicio = QDate(GetParam().ano, 1, 1);
    anexo.Fim = QDate(GetParam().ano, 12, 31);
    anexo.PastaSaida = arquivo(QStringLiteral("I-6"));
    const QJsonObject lido = planilha::le(anexo.PreencherBalanco(), &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QString anterior = QString::number(GetParam().ano - 1);
    EXPECT_TRUE(planilha::valor(lido, QStringLiteral("ANEXO I-6"), QStringLiteral("A4"))
                    .endsWith(u'/' + anterior));
    EXPECT_FALSE(
        planilha::valor(lido, QStringLiteral("ANEXO I-6"), QStringLiteral("G4")).isEmpty());
}

// The six spreadsheets of item I-11 (offered from 2022 on), each with rows
// under its headings, every row with its authoriser (the last column but
// in 11.5, where the name comes before the document and the history).
TEST_P(AmostraDoAno, EverySpreadsheetI11HasRows)
{
    if (GetParam().ano <= 2021)
        GTEST_SKIP() << "as planilhas do item I-11 são de 2022 em diante";
    const char* const ordenador[] = {"Z2", "K2", "R2", "K2", "P2", "K2"};
    for (int cod = 1; cod <= 6; ++cod) {
        SCOPED_TRACE("planilha " + std::to_string(cod));
        TDMGeraPlanilhas m(*dm);
        m.Caminho = pasta.path();
        m.GeraPlanilha(cod);
        QString erro;
        const QJsonObject lido =
            planilha::le(QDir(pasta.path()).filePath(TDMGeraPlanilhas::NomeArquivo(cod)), &erro);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        const QString folha = lido.value(QStringLiteral("ativa")).toString();
        EXPECT_FALSE(planilha::valor(lido, folha, QStringLiteral("A2")).isEmpty());
        EXPECT_FALSE(planilha::valor(lido, folha, QLatin1String(ordenador[cod - 1])).isEmpty());
    }
}

} // namespace
} // namespace velta::test
