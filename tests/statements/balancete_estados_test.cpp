#include "data/dm.h"
#include "platform/db/transaction.h"
#include "razao_fixture.h"
#include "statements/balancete_codigo_audesp.h"
#include "statements/calculo_balancete.h"
#include "statements/recalculo_balancete.h"
#include "statements/tela_balancete.h"
#include "statements/valida_balancete.h"
#include "statements_ui/frm_balancete_audesp_rr.h"
#include "support/pdf_tools.h"
#include "support/tela_balancete_muda.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QTemporaryDir>
#include <tuple>
#include <vector>

namespace velta {
namespace {

using test::ComRazao;

// The installation of the ledger's tests for a client of another state
// whose single-entity balance goes by court code (ADP_TIPOBALANC 'G'): the
// client's own entity (1) and the chamber (2) share the court code 100, a
// fund (3) of code 200 takes in 9,00 in March.
class Estados : public ComRazao
{
protected:
    explicit Estados(const char* uf) { estado = QString::fromLatin1(uf); }

    void SetUp() override
    {
        ComRazao::SetUp();
        executa(QStringLiteral("UPDATE CADCLI SET ADP_TIPOBALANC = 'G'"));
        executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"));
        executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = IIF(EMPRESA = 3, 200, 100)"));
        lanca(20, QStringLiteral("2023-03-15"), 4, 3, QStringLiteral("111110000"), 900, 0);
        lanca(21, QStringLiteral("2023-03-15"), 4, 3, QStringLiteral("211110000"), 0, 900);
        modulo = std::make_unique<TdmBalancete>(dm(), janela);
        mensagens();
    }

    void TearDown() override
    {
        modulo.reset();
        ComRazao::TearDown();
    }

    void executa(const QString& sql, std::initializer_list<Value> params = {})
    {
        instalacao().executa(sql, params);
    }

    // The final balance of an account in the stored rows of a month, by UG.
    std::map<int, Currency> saldo(int mes, const char* balco)
    {
        std::map<int, Currency> saldos;
        db::Connection c = instalacao().conecta();
        db::Transaction tr(c);
        db::ResultSet rs = tr.query(QStringLiteral("SELECT UG, SALDO_FINAL FROM CONPLA_TCE_MES "
                                                   "WHERE MES = ? AND BALCO = ?"),
                                    {mes, QString::fromLatin1(balco)});
        while (rs.next())
            saldos[rs.value(0).toInt()] += Currency::fromDouble(rs.value(1).toDouble());
        tr.commit();
        return saldos;
    }

    // Every stored row of a month, in key order, as "UG account indicator:
    // previous, debits, credits, final".
    std::vector<std::string> linhas(int mes)
    {
        std::vector<std::string> todas;
        db::Connection c = instalacao().conecta();
        db::Transaction tr(c);
        db::ResultSet rs =
            tr.query(QStringLiteral("SELECT UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                                    "SALDO_FINAL FROM CONPLA_TCE_MES WHERE MES = ? ORDER BY UG, "
                                    "BALCO, ISF"),
                     {mes});
        while (rs.next()) {
            QStringList valores;
            for (int i = 3; i <= 6; ++i)
                valores << Currency::fromDouble(rs.value(i).toDouble()).toString();
            todas.push_back(QStringLiteral("%1 %2 %3: %4")
                                .arg(rs.value(0).toInt())
                                .arg(rs.value(1).toString().trimmed(),
                                     rs.value(2).toString().trimmed(), valores.join(u", "))
                                .toStdString());
        }
        tr.commit();
        return todas;
    }

    // "Recalcular" of the screen's module for one entity in March.
    bool recalcula(const char* entidade)
    {
        modulo->mes = 3;
        modulo->tipo = 0;
        modulo->entidade = QString::fromLatin1(entidade);
        teste.mensagens.responde(Botao::Sim);
        return modulo->Recalcula({});
    }

    test::TelaBalanceteMuda janela;
    std::unique_ptr<TdmBalancete> modulo;
};

class SaoPaulo : public Estados
{
protected:
    SaoPaulo() : Estados("SP") {}
};

class Piaui : public Estados
{
protected:
    Piaui() : Estados("PI") {}
};

Currency reais(qint64 centavos)
{
    return Currency::fromScaled(centavos, -2);
}

// A client's state and ADP_TIPOBALANC, and the balance type and entity
// chosen on the screen.
struct Escolha
{
    const char* uf;
    const char* tipoBalanco;
    int tipo;
    const char* entidade;

    std::string texto() const
    {
        return std::string(uf) + ' ' + tipoBalanco + ' ' + std::to_string(tipo) + " '" + entidade +
               '\'';
    }
};

const QString kSomaDoCodigo =
    QStringLiteral("O Calculo do balancete sempre envolverá a soma das entidades (1,2) pois são "
                   "entidades com mesmo codigo do TCE!");

TEST_F(SaoPaulo, TheBalanceGoesByCourtCodeOnlyForAnEntitySharingTheClientsCode)
{
    struct Caso
    {
        Escolha e;
        std::optional<int> codigo;
    };
    const auto confere = [&](std::initializer_list<Caso> casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.e.texto());
            const ClienteAudesp cliente{QString::fromLatin1(c.e.uf),
                                        QString::fromLatin1(c.e.tipoBalanco), 1};
            EXPECT_EQ(MesmoCodigoAudesp(dm().Conexao, cliente, c.e.tipo,
                                        QString::fromLatin1(c.e.entidade)),
                      c.codigo);
        }
    };
    confere({
        {{"SP", "G", 0, "2"}, 100},               // another entity of the client's code
        {{"SP", "G", 0, " 1 "}, 100},             // the client's own, the chamber shares it
        {{"SP", "G", 0, "3"}, std::nullopt},      // a code of its own
        {{"SP", "", 0, "2"}, std::nullopt},       // the client does not balance by code
        {{"RR", "G", 0, "2"}, std::nullopt},      // outside São Paulo
        {{"SP", "G", 2, "2"}, std::nullopt},      // the consolidated balance
        {{"SP", "G", 0, "CAMARA"}, std::nullopt}, // not an entity number
        {{"SP", "G", 0, "9"}, std::nullopt},      // not in TABEMPRESA
    });
    // Alone with its code the client's own entity is itself; entities
    // without a court code (0 or NULL) share none.
    executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 300 WHERE EMPRESA = 2"));
    confere({{{"SP", "G", 0, "1"}, std::nullopt}});
    executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 0 WHERE EMPRESA IN (1, 2)"));
    confere({{{"SP", "G", 0, "2"}, std::nullopt}, {{"SP", "G", 0, "1"}, std::nullopt}});
    executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA IN (1, 2)"));
    confere({{{"SP", "G", 0, "2"}, std::nullopt}});
}

TEST_F(SaoPaulo, TheRecalculationSumsTheEntitiesOfTheCodeUnderTheClientsEntity)
{
    // The fund's own March, and a March the chamber once had of its own.
    ASSERT_TRUE(TCalculoBalancete(dm().Conexao, 2023).CALCULA_BALANCETE(3, 0, QStringLiteral("3")));
    executa(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, "
                           "DEBIT, CREDI, SALDO_FINAL) VALUES (3, 2, '311110000', '-', 0, 1, 0, "
                           "1)"));
    ASSERT_TRUE(recalcula("2"));
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Recalcular BALANCETE-ISOLADO Referente a Março?"),
                           kSomaDoCodigo, QStringLiteral("Calculo efetuado!")}));
    EXPECT_TRUE(modulo->CALCULA_MESMO_CODAUDESP);
    EXPECT_EQ(modulo->CODAUDESP, 100);
    // Both entities' salaries under the client's entity; the chamber's row
    // went with the month of the code, the fund's stays.
    using Saldos = std::map<int, Currency>;
    EXPECT_EQ(saldo(3, "311110000"), (Saldos{{1, reais(30700)}}));
    EXPECT_EQ(saldo(3, "111110000"), (Saldos{{1, reais(70000)}, {3, reais(900)}}));
    // The view after the recalculation reads the rows of the code.
    ASSERT_TRUE(modulo->aberto());
    const auto salarios = std::find_if(
        modulo->linhas().begin(), modulo->linhas().end(),
        [](const LinhaGradeBalancete& l) { return l.balco == QLatin1String("311110000"); });
    ASSERT_NE(salarios, modulo->linhas().end());
    EXPECT_EQ(salarios->saldoFinal, reais(30700));

    // Viewing the chamber again says again whose sum it is, and shows the
    // client's rows only.
    ASSERT_TRUE(modulo->Visualiza(true, false));
    EXPECT_EQ(mensagens(), QStringList{kSomaDoCodigo});
    ASSERT_FALSE(modulo->linhas().isEmpty());
    for (const LinhaGradeBalancete& l : modulo->linhas())
        EXPECT_EQ(l.ug, 1) << l.balco.toStdString();

    // The fund is computed alone, without the message, and leaves the
    // code's rows.
    ASSERT_TRUE(recalcula("3"));
    EXPECT_FALSE(mensagens().contains(kSomaDoCodigo));
    EXPECT_FALSE(modulo->CALCULA_MESMO_CODAUDESP);
    EXPECT_EQ(saldo(3, "311110000"), (Saldos{{1, reais(30700)}}));
    EXPECT_EQ(saldo(3, "111110000"), (Saldos{{1, reais(70000)}, {3, reais(900)}}));
}

// The exercise's run without a screen (balancete_run) decides the balance
// by court code as the screen does: its rows are the screen's, the
// entities of the client's code summed under the client's own.
TEST_F(SaoPaulo, TheExerciseRunSumsTheEntitiesOfTheCodeAsTheScreenDoes)
{
    RecalculaExercicio(dm().Conexao, {TipoBalancete::Isolado});
    using Saldos = std::map<int, Currency>;
    EXPECT_EQ(saldo(3, "311110000"), (Saldos{{1, reais(30700)}}));
    EXPECT_EQ(saldo(3, "111110000"), (Saldos{{1, reais(70000)}, {3, reais(900)}}));
    const std::vector<std::string> daFerramenta = linhas(3);

    executa(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
    for (const char* entidade : {"1", "2", "3"})
        ASSERT_TRUE(recalcula(entidade)) << entidade;
    EXPECT_EQ(daFerramenta, linhas(3));
}

TEST_F(SaoPaulo, TheCurrentAccountsOfTheCodeComeUnderTheClientsEntity)
{
    ASSERT_TRUE(recalcula("2"));
    executa(QStringLiteral("UPDATE CONPLA_TCE SET TAG = 3 WHERE BALCO = '311110000'"));
    executa(QStringLiteral("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('311110000')"));
    executa(QStringLiteral("UPDATE CONDIA_TCE SET FORN_TIPO = '1', FORN_IDENT = '77'"));
    modulo->DetalhaContaCorrente = true;
    const std::vector<LinhaContaCorrente> linhas = modulo->CarregaContaCorrente();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].ug, 1);
    EXPECT_EQ(linhas[0].debito, reais(30700));
}

TEST_F(SaoPaulo, AnUnregisteredAccountOfAnyEntityOfTheCodeStopsItsRecalculation)
{
    lanca(22, QStringLiteral("2023-03-05"), 4, 2, QStringLiteral("999990000"), 100, 0);
    TCalculoBalancete calculo(dm().Conexao, 2023);
    EXPECT_TRUE(calculo.ContasNaoCadastradas(0, QStringLiteral("1")).isEmpty());
    calculo.mesmoCodAudesp = MesmoCodAudesp{100, 1};
    EXPECT_EQ(calculo.ContasNaoCadastradas(0, QStringLiteral("1")).size(), 1);
    calculo.mesmoCodAudesp = MesmoCodAudesp{200, 1};
    EXPECT_TRUE(calculo.ContasNaoCadastradas(0, QStringLiteral("3")).isEmpty());

    EXPECT_FALSE(recalcula("1"));
    ASSERT_EQ(modulo->memo().size(), 1);
    EXPECT_TRUE(modulo->memo()[0].startsWith(QStringLiteral("CONTA N.º 999990000")));
    EXPECT_TRUE(saldo(3, "111110000").empty());
}

// The checks of a single entity read every entity of its court code: the
// stored balance, the journal and the journal's current-account lines,
// which come under the client's own entity.
TEST_F(SaoPaulo, TheChecksOfAnEntityReadEveryEntityOfItsCode)
{
    for (const auto& [ug, valor] : {std::pair{1, 500}, {2, 70}, {3, 9}})
        executa(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, "
                               "DEBIT, CREDI, SALDO_FINAL) VALUES (1, ?, '211110000', 'P', 0, ?, "
                               "0, ?)"),
                {ug, valor, valor});
    executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, TITCO, ESPECIFIC) VALUES "
                           "('631100000', 'A', 'C', 'RP NAO PROCESSADOS', '(14) VENCIMENTO')"));
    for (const auto& [seq, ug, ndoc] : {std::tuple{31, 1, "11"}, {32, 2, "22"}, {33, 3, "33"}}) {
        executa(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, "
                               "CREDI, NDOC, ANO_DOC) VALUES (?, '2023-01-10', 4, ?, '522920101', "
                               "1, 0, ?, '2022')"),
                {seq, ug, QString::fromLatin1(ndoc)});
        executa(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, "
                               "CREDI, UO, UE, NDOC, ANO_DOC) VALUES (?, '2023-01-10', 4, ?, "
                               "'631100000', 5, 0, '02', '01', ?, '2023')"),
                {seq + 10, ug, QString::fromLatin1(ndoc)});
    }
    struct Caso
    {
        const char* entidade;
        std::optional<int> codigo;
        const char* saldo;
        QStringList empenhos;
        QStringList detalhes; // the UG of each current-account line
    };
    const Caso casos[] = {
        {"2", 100, "570,00", {"11", "22"}, {"1", "1"}},
        {"2", std::nullopt, "70,00", {"22"}, {"2"}},
        {"3", 200, "9,00", {"33"}, {"1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entidade) + ' ' + c.saldo);
        EscopoValidacao e;
        e.mes = 1;
        e.tipo = 0;
        e.entidade = QString::fromLatin1(c.entidade);
        e.exercicio = 2023;
        e.uf = QStringLiteral("SP");
        e.codigoAudesp = c.codigo;
        e.empresaCliente = 1;
        TValidaBalancete v(dm().Conexao, e);
        v.VALIDA_BALANCETE();
        const QString memo = v.memo().join(u'\n');
        EXPECT_TRUE(memo.contains(
            QStringLiteral("->CONTA \"211110000-FORNECEDORES\" NATUREZA ->C SALDO FINAL:") +
            QLatin1String(c.saldo)))
            << memo.toStdString();
        QStringList empenhos, detalhes;
        for (const QString& l : v.memo()) {
            if (l.contains(QStringLiteral("522920101-EMISSÃO DE EMPENHO: EMP N.")))
                empenhos << l.section(u'.', 1).section(u' ', 0, 0);
            if (l.startsWith(QStringLiteral("->CONTA: 631100000; UG: ")))
                detalhes << l.section(QStringLiteral("UG: "), 1).section(u';', 0, 0);
        }
        EXPECT_EQ(empenhos, c.empenhos) << memo.toStdString();
        EXPECT_EQ(detalhes, c.detalhes) << memo.toStdString();
    }
}

TEST_F(SaoPaulo, TheEntityCheckLocksTheRecalculationOfAnImportedBalance)
{
    struct Caso
    {
        Escolha e;
        const char* geraAudesp; // the entity's GERA_AUDESP
        int mes;
        std::optional<bool> liberado;
    };
    const Caso casos[] = {
        {{"SP", "G", 0, "2"}, nullptr, 3, true},  // the client's code
        {{"SP", "G", 0, "3"}, nullptr, 3, false}, // a code of its own
        {{"SP", "G", 0, "3"}, "N", 1, false},
        {{"SP", "G", 0, "3"}, "S", 3, true},      // its balance is computed here
        {{"SP", "G", 0, "3"}, nullptr, 0, true},  // the opening
        {{"SP", "N", 0, "2"}, nullptr, 3, false}, // not by code: any other entity
        {{"SP", "N", 0, "1"}, nullptr, 3, true},  // the client's own
        {{"SP", "G", 2, ""}, nullptr, 3, std::nullopt},
        {{"RR", "N", 0, "3"}, nullptr, 3, std::nullopt},
    };
    const QString travado =
        QStringLiteral("O botão recalcular será desabilitado, pois, os valores serão calculados "
                       "sobre a importação do balancete individual de cada entidade!!!");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.e.texto() + ' ' + std::to_string(c.mes));
        executa(QStringLiteral("UPDATE CADCLI SET EST = ?, ADP_TIPOBALANC = ?"),
                {QString::fromLatin1(c.e.uf), QString::fromLatin1(c.e.tipoBalanco)});
        executa(QStringLiteral("UPDATE TABEMPRESA SET GERA_AUDESP = ?"),
                {c.geraAudesp ? Value(QString::fromLatin1(c.geraAudesp)) : Value()});
        modulo->mes = c.mes;
        modulo->tipo = c.e.tipo;
        modulo->entidade = QString::fromLatin1(c.e.entidade);
        EXPECT_EQ(modulo->RecalculoLiberado(), c.liberado);
        EXPECT_EQ(mensagens(), c.liberado == false ? QStringList{travado} : QStringList{});
    }
}

TEST_F(SaoPaulo, LeavingTheEntityEditLocksAndFreesRecalcular)
{
    TfrmBalanceteAUDESP_RR tela(dm());
    tela.show();
    tela.RzMes->setCurrentIndex(3);
    tela.RzMesChange();
    ASSERT_EQ(tela.COMBOTIPO->currentIndex(), 0);
    EXPECT_TRUE(tela.btnrecalcular->isEnabled());
    mensagens();
    tela.editempresa->setText(QStringLiteral("3"));
    tela.editempresaExit2();
    EXPECT_FALSE(tela.btnrecalcular->isEnabled());
    EXPECT_EQ(mensagens().size(), 1);
    tela.editempresa->setText(QStringLiteral("2"));
    tela.editempresaExit2();
    EXPECT_TRUE(tela.btnrecalcular->isEnabled());
    EXPECT_TRUE(mensagens().isEmpty());
}

// Piauí's print carries its court's resolution from 2013, the analytic
// statement's caption, the entity in a single entity's title and the
// client's two signatories.
TEST_F(Piaui, ThePrintCarriesTheResolutionAndTheSignatoriesFrom2013)
{
    executa(QStringLiteral("UPDATE CADCLI SET PREN = 'JOSE DA SILVA', PRE = 'PREFEITO MUNICIPAL', "
                           "CONN = 'MARIA SOUZA', CON = 'CONTADORA CRC 1234'"));
    ASSERT_TRUE(TCalculoBalancete(dm().Conexao, 2023).CALCULA_BALANCETE(3, 0, QStringLiteral("1")));
    QTemporaryDir pasta;
    struct Caso
    {
        const char* uf;
        const char* ano;
        int tipo;
        const char* resolucao; // nullptr: none of Piauí's labels
        const char* titulo;
    };
    const Caso casos[] = {
        {"PI", "2013", 0, "Anexos - Resolução nº 32/2012", "BALANCETE-ISOLADO - PREFEITURA"},
        {"PI", "2014", 0, "Anexos - Resolução nº 9/2014", "BALANCETE-ISOLADO - PREFEITURA"},
        {"PI", "2023", 2, "Anexos - Resolução nº 9/2014", "BALANCETE-CONSOLIDADO"},
        {"PI", "2012", 0, nullptr, "BALANCETE-ISOLADO"},
        {"RR", "2023", 0, nullptr, "BALANCETE-ISOLADO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + ' ' + c.ano + ' ' + std::to_string(c.tipo));
        executa(QStringLiteral("UPDATE CADCLI SET EST = ?, MEXER = ?"),
                {QString::fromLatin1(c.uf), QString::fromLatin1(c.ano)});
        modulo->mes = 3;
        modulo->tipo = c.tipo;
        modulo->entidade = c.tipo == 0 ? QStringLiteral("1") : QString();
        modulo->nomeEntidade = QStringLiteral("PREFEITURA");
        ASSERT_TRUE(modulo->Visualiza(false, false));
        const QString arquivo = pasta.filePath(QStringLiteral("%1_%2.pdf").arg(c.uf, c.ano));
        ASSERT_TRUE(modulo->Imprime(QString(), arquivo, false));
        const QString texto = pdf::text(arquivo);
        const QStringList linhas = texto.split(u'\n');
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
            return l.trimmed() == QLatin1String(c.titulo);
        })) << texto.toStdString();
        for (const char* rotulo : {"DEMONSTRATIVO ANALÍTICO", "Resolução nº", "JOSE DA SILVA",
                                   "PREFEITO MUNICIPAL", "MARIA SOUZA", "CONTADORA CRC 1234"})
            EXPECT_EQ(texto.contains(QString::fromUtf8(rotulo)), c.resolucao != nullptr)
                << rotulo << '\n'
                << texto.toStdString();
        if (c.resolucao) {
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.resolucao))) << texto.toStdString();
            if (!qEnvironmentVariableIsEmpty("VELTA_BALANCETE_PI_PNG"))
                pdf::pagePng(arquivo, 1, 80,
                             qEnvironmentVariable("VELTA_BALANCETE_PI_PNG") + u'_' +
                                 QLatin1String(c.ano));
        }
    }
}

} // namespace
} // namespace velta
