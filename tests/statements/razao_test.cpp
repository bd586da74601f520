#include "platform/db/transaction.h"
#include "razao_fixture.h"
#include "statements/razao.h"
#include "statements/recalculo_balancete.h"
#include "support/pdf_tools.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

namespace velta::test {

namespace {

using Razao = ComRazao;

const QStringList kTiposDoMes{QStringLiteral("1 - Saldos Iniciais"),
                              QStringLiteral("4 - Movimentação"),
                              QStringLiteral("10 - Independente/ate Dezembro")};

struct Bloco
{
    Currency anterior, debito, credito, final;
};

// The ledger's blocks by account and indicator.
std::map<QString, Bloco> blocos(const std::vector<LinhaRazao>& linhas)
{
    std::map<QString, Bloco> b;
    for (const LinhaRazao& l : linhas) {
        const QString chave = l.balco + u'|' + l.isf;
        if (!b.count(chave))
            b[chave].anterior = l.saldoAnterior;
        b[chave].debito += l.debit;
        b[chave].credito += l.credi;
        b[chave].final = l.saldo;
    }
    return b;
}

std::set<int> sequencias(Tdm& dm, const std::vector<LinhaRazao>& linhas)
{
    (void)dm;
    std::set<int> s;
    for (const LinhaRazao& l : linhas)
        s.insert(l.discri.section(u' ', 1).toInt());
    return s;
}

} // namespace

TEST_F(Razao, TheLedgerOfAMonthEqualsTheTrialBalanceOfTheMonthAndEntity)
{
    QString erro;
    ASSERT_TRUE(CalculaExercicio(dm().Conexao, &erro)) << s(erro);
    QTemporaryDir pasta;
    struct Caso
    {
        int escopo;
        const char* entidade;
        int ug;
    };
    for (const Caso& caso : {Caso{1, "1", 1}, Caso{0, "", 0}}) {
        SCOPED_TRACE(caso.ug);
        TdmImprimeRazao razao(dm());
        razao.Param.REntidade = caso.escopo;
        razao.Param.editempresa = QString::fromLatin1(caso.entidade);
        razao.Param.de = QStringLiteral("01/03/2023");
        razao.Param.ate = QStringLiteral("31/03/2023");
        razao.Param.TiposMarcados = kTiposDoMes;
        razao.ArquivoSaida = pasta.filePath(QStringLiteral("razao%1.pdf").arg(caso.ug));
        razao.Imprimir();
        const std::map<QString, Bloco> ledger = blocos(razao.Linhas());
        ASSERT_FALSE(ledger.empty());

        std::map<QString, Bloco> balancete;
        db::Transaction tr(dm().Conexao);
        // The entities' rows; the consolidated ledger sums them.
        db::ResultSet rs =
            tr.query(QStringLiteral(
                         "SELECT M.BALCO, M.ISF, M.SALDO_INICIAL, M.DEBIT, M.CREDI, M.SALDO_FINAL "
                         "FROM CONPLA_TCE_MES M JOIN CONPLA_TCE C ON C.BALCO = M.BALCO WHERE "
                         "M.MES = 3 AND C.TIPO = 'A' AND ") +
                     (caso.ug == 0 ? QStringLiteral("M.UG <> 0") : QStringLiteral("M.UG = 1")));
        while (rs.next()) {
            Bloco& b = balancete[rs.value(0).toString().trimmed() + u'|' +
                                 rs.value(1).toString().trimmed()];
            b.anterior += Currency::fromDouble(rs.value(2).toDouble());
            b.debito += Currency::fromDouble(rs.value(3).toDouble());
            b.credito += Currency::fromDouble(rs.value(4).toDouble());
            b.final += Currency::fromDouble(rs.value(5).toDouble());
        }
        // Only the accounts with movement in the period have a block.
        std::erase_if(balancete, [](const auto& par) {
            return par.second.debito.isZero() && par.second.credito.isZero();
        });
        tr.commit();
        ASSERT_EQ(ledger.size(), balancete.size());
        for (const auto& [chave, b] : balancete) {
            SCOPED_TRACE(s(chave));
            ASSERT_TRUE(ledger.count(chave));
            const Bloco& l = ledger.at(chave);
            EXPECT_EQ(l.anterior, b.anterior);
            EXPECT_EQ(l.debito, b.debito);
            EXPECT_EQ(l.credito, b.credito);
            EXPECT_EQ(l.final, b.final);
        }

        const QString texto = pdf::text(razao.ArquivoSaida);
        const QString juntas = QString(texto).remove(u' ');
        EXPECT_TRUE(juntas.contains(QStringLiteral("RAZÃO"))) << s(texto);
        EXPECT_TRUE(juntas.contains(QStringLiteral("SALDOANTERIOR....")));
        EXPECT_TRUE(juntas.contains(QStringLiteral("MOVIMENTOPERIODO...")));
        EXPECT_TRUE(juntas.contains(QStringLiteral("SALDOATUAL.........")));
        EXPECT_TRUE(texto.contains(QStringLiteral("HISTORICO 7")));
        EXPECT_TRUE(texto.contains(QStringLiteral("311110000 - - (D)")));
        EXPECT_TRUE(texto.contains(caso.ug == 1 ? QStringLiteral("ENTIDADE: PREFEITURA")
                                                : QStringLiteral("CONSOLIDADO")));
        EXPECT_EQ(texto.contains(QStringLiteral("HISTORICO 9")), caso.ug == 0);
        // one page per account
        EXPECT_EQ(pdf::pageCount(razao.ArquivoSaida),
                  static_cast<int>(std::set<QString>([&] {
                                       std::set<QString> contas;
                                       for (const auto& [chave, b] : ledger)
                                           contas.insert(chave.section(u'|', 0, 0));
                                       return contas;
                                   }())
                                       .size()));
        if (!qEnvironmentVariable("VELTA_CAPTURA").isEmpty())
            pdf::pagePng(razao.ArquivoSaida, 1, 80,
                         qEnvironmentVariable("VELTA_CAPTURA") +
                             QStringLiteral("/razao%1").arg(caso.ug));
    }
}

TEST_F(Razao, TheRunningBalanceStartsFromTheBalanceBeforeThePeriod)
{
    TdmImprimeRazao razao(dm());
    razao.Param.dbbalco = QStringLiteral("111110000");
    razao.Param.de = QStringLiteral("01/03/2023");
    razao.Param.ate = QStringLiteral("31/03/2023");
    razao.Param.TiposMarcados = kTiposDoMes;
    QTemporaryDir pasta;
    razao.ArquivoSaida = pasta.filePath(QStringLiteral("r.pdf"));
    razao.Imprimir();
    const std::vector<LinhaRazao>& l = razao.Linhas();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].saldoAnterior, Currency::fromInt(1000));
    EXPECT_EQ(l[0].saldo, Currency::fromInt(700));
    EXPECT_EQ(l[1].saldoAnterior, Currency::fromInt(700));
    EXPECT_EQ(l[1].saldo, Currency::fromInt(712));
    EXPECT_EQ(l[2].saldo, Currency::fromInt(700));
    EXPECT_EQ(s(l[2].d_c), "D");
    // The block's movement: debits 12,00 against credits 312,00.
    const QString texto = pdf::text(razao.ArquivoSaida);
    EXPECT_TRUE(texto.contains(QStringLiteral("300,00"))) << s(texto);
    // The page prints the letter-spaced title; the file, its preview and
    // the name a save proposes call the ledger by its plain name.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {razao.ArquivoSaida});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Razão\\n"))));
    // An account with a credit balance shows it without sign and "C".
    razao.Param.dbbalco = QStringLiteral("211110000");
    razao.Param.de = QStringLiteral("01/01/2023");
    razao.Param.TiposMarcados = {QStringLiteral("1 - Saldos Iniciais")};
    razao.Imprimir();
    ASSERT_EQ(razao.Linhas().size(), 2u);
    EXPECT_EQ(s(razao.Linhas().back().d_c), "C");
}

TEST_F(Razao, TypedFiltersAreTextThatMatchesOnlyItself)
{
    struct Caso
    {
        const char* nome;
        std::function<void(TFiltros&, const QString&)> define;
        const char* valor;
        std::set<int> esperadas;
    };
    const Caso casos[] = {
        {"grupo de aplicação",
         [](TFiltros& p, const QString& v) { p.edVingrupo = v; },
         "1%",
         {5, 6}},
        {"código de aplicação",
         [](TFiltros& p, const QString& v) { p.edVinCodigo = v; },
         "0_1",
         {7, 8}},
        {"grupo de fonte", [](TFiltros& p, const QString& v) { p.EDFONGRUPO = v; }, "1'0", {7, 8}},
        {"código de fonte", [](TFiltros& p, const QString& v) { p.EDFONCODIGO = v; }, "%", {}},
        {"conta contábil",
         [](TFiltros& p, const QString& v) { p.dbbalco = v; },
         "1' OR '1'='1",
         {}},
        {"conta contábil com curinga",
         [](TFiltros& p, const QString& v) { p.dbbalco = v; },
         "_1",
         {}},
        {"isf", [](TFiltros& p, const QString& v) { p.COMBOISF = v; }, "F' OR 'x'='x", {}},
        {"conta bancária", [](TFiltros& p, const QString& v) { p.EDCONTA = v; }, "5501' --", {}},
        {"conta bancária exata",
         [](TFiltros& p, const QString& v) { p.EDCONTA = v; },
         "5501",
         {7, 8}},
        {"entidade",
         [](TFiltros& p, const QString& v) {
             p.REntidade = 1;
             p.editempresa = v;
         },
         "2",
         {3, 4, 9, 10}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TdmImprimeRazao razao(dm());
        razao.Param.de = QStringLiteral("01/01/2023");
        razao.Param.ate = QStringLiteral("31/12/2023");
        caso.define(razao.Param, QString::fromUtf8(caso.valor));
        QTemporaryDir pasta;
        razao.ArquivoSaida = pasta.filePath(QStringLiteral("r.pdf"));
        EXPECT_NO_THROW(razao.Imprimir());
        EXPECT_EQ(sequencias(dm(), razao.Linhas()), caso.esperadas);
    }
    EXPECT_EQ(instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE")).toInt(), 16);
}

TEST_F(Razao, ScopesThatCannotBePrintedAreRefusedWithAMessage)
{
    struct Caso
    {
        int escopo;
        const char* entidade;
        const char* grupo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {1, "", "", "Informe o código da entidade (somente números)."},
        {1, "1 OR 1=1", "", "Informe o código da entidade (somente números)."},
        {2, "", "x", "Informe o código do grupo de entidades (somente números)."},
        {2, "", "8", "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        TdmImprimeRazao razao(dm());
        razao.Param.REntidade = caso.escopo;
        razao.Param.editempresa = QString::fromLatin1(caso.entidade);
        razao.Param.edgrupo = QString::fromLatin1(caso.grupo);
        QTemporaryDir pasta;
        razao.ArquivoSaida = pasta.filePath(QStringLiteral("r.pdf"));
        razao.Imprimir();
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_FALSE(QFile::exists(razao.ArquivoSaida));
    }
    // The group of entity 1 prints that entity's postings only.
    TdmImprimeRazao razao(dm());
    razao.Param.REntidade = 2;
    razao.Param.edgrupo = QStringLiteral("7");
    QTemporaryDir pasta;
    razao.ArquivoSaida = pasta.filePath(QStringLiteral("g.pdf"));
    razao.Imprimir();
    for (const LinhaRazao& l : razao.Linhas())
        EXPECT_EQ(l.ug, 1);
    EXPECT_TRUE(pdf::text(razao.ArquivoSaida).contains(QStringLiteral("GRUPO: EXECUTIVO")));
}

TEST_F(Razao, TheGroupedLayoutBreaksOnTheChosenColumns)
{
    QStringList lista;
    TdmImprimeRazao razao(dm());
    EXPECT_EQ(razao.getList(lista),
              QStringList({"Fonte STN", "Fonte Iduso", "Fonte Grupo", "Fonte Codigo", "Fonro",
                           "CA Grupo", "CA Codigo"}));
    EXPECT_EQ(s(TdmImprimeRazao::RetornaNomeLogicoCampo(QStringLiteral("CA Grupo"))), "VINGRUPO");
    EXPECT_THROW(TdmImprimeRazao::RetornaNomeLogicoCampo(QStringLiteral("X")), std::exception);
    razao.Param.de = QStringLiteral("01/01/2023");
    razao.Param.ate = QStringLiteral("31/12/2023");
    razao.Param.CboAgrupa[0] = QStringLiteral("CA Grupo");
    razao.Param.ImprimeAgrupado = true;
    instalacao().executa(QStringLiteral(
        "INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (1, '12', 'RECURSOS "
        "PROPRIOS')"));
    QTemporaryDir pasta;
    razao.ArquivoSaida = pasta.filePath(QStringLiteral("g.pdf"));
    razao.Imprimir();
    EXPECT_EQ(razao.Linhas().size(), 16u);
    EXPECT_TRUE(pdf::text(razao.ArquivoSaida).contains(QStringLiteral("RECURSOS PROPRIOS")));
}

} // namespace velta::test
