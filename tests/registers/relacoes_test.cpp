// The court-code relationships (revenue, deductions, funding sources, units,
// application codes, expense categories) and the code-list picker, against
// a real database built from the schema scripts and lists written to a
// folder of the test's own.

#include "cadastros_fixture.h"
#include "platform/dataset/field.h"
#include "platform/db/transaction.h"
#include "registers/dm_um9.h"
#include "registers/lista_codigos.h"
#include "registers/relacionar_catec.h"
#include "registers/relacionar_fonte.h"
#include "registers/sagres_unidade.h"
#include "registers_ui/apoio_relacoes.h"
#include "registers_ui/frm_lista.h"
#include "registers_ui/frm_m9.h"
#include "registers_ui/frm_relacoes.h"
#include "shell/caminhos.h"
#include "shell/formatacao.h"
#include "support/registro_qt.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace velta::test {

namespace {

// A list file of CODIGO and DESCRICAO rows (or ELEMENTO, SUB, DESCRICAO).
void escreveLista(const QString& caminho, const QStringList& campos,
                  const std::vector<std::vector<const char*>>& linhas)
{
    ClientDataSet lista;
    for (const QString& campo : campos)
        lista.declareField(campo, FieldType::String, 256);
    lista.createDataSet();
    for (const auto& linha : linhas) {
        std::vector<Value> valores;
        for (const char* v : linha)
            valores.emplace_back(QString::fromUtf8(v));
        lista.appendRecord(valores);
    }
    lista.saveToFile(caminho);
}

QObject* aba(QObject& pai, bool visivel)
{
    auto* pagina = new QObject(&pai);
    pagina->setProperty("abaVisivel", visivel);
    return pagina;
}

// Answers the first visible dialog of type D once it is up, while the
// caller's modal call runs; the number of dialogs answered.
template <class D> class Resposta
{
public:
    explicit Resposta(std::function<void(D&)> resposta)
    {
        QuandoAbrir<D>(
            [this, resposta = std::move(resposta)](D& d) {
                ++vistas;
                resposta(d);
            },
            {.dono = &m_vigia});
    }
    int vistas = 0;

private:
    QObject m_vigia;
};

QStringList titulos(const QAbstractItemView& grade)
{
    QStringList t;
    for (int c = 0; c < grade.model()->columnCount(); ++c)
        t << grade.model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// Every column of the grid stands inside its window.
bool cabe(const QTableView& grade)
{
    const int c = grade.model()->columnCount() - 1;
    return c >= 0 &&
           grade.columnViewportPosition(c) + grade.columnWidth(c) <= grade.viewport()->width();
}

// The screen shown on one tab, as a command opens it.
void mostraNaAba(TFM9& tela, const QString& aba)
{
    tela.MostraSomenteAba(aba);
    tela.show();
    QApplication::processEvents();
}

// The picture of a cell.
QImage celula(QTableView& grade, int linha, int coluna)
{
    return grade.viewport()->grab(grade.visualRect(grade.model()->index(linha, coluna))).toImage();
}

} // namespace

// Revenues, a deduction, funding-source groups, application codes and
// expense categories used by commitments; the court's lists in a folder.
class Relacoes : public Cadastros
{
protected:
    void SetUp() override
    {
        Cadastros::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_listas.isValid());
        Instalacao& i = instalacao();
        i.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
        const char* receitas[] = {
            "('1.1.1.2.50.0.1', 'IPTU', 'IPTU', '1.1.1.2.50.0.1', 'S', 'S')",
            "('1.7.2.1.01.0.2', 'FPM', 'FPM', '1.7.2.1.01.0.2', 'S', 'S')",
            "('9.1.7.2.1.01.0.2', 'DEDUCAO FPM', 'DEDUCAO FPM', '9.1.7.2.1.01.0.2', 'N', 'S')",
            "('4.5.1.1', 'CONSIGNACOES', 'CONSIGNACOES', '4.5.1.1', 'N', 'S')"};
        for (const char* r : receitas)
            i.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMREC, NOMRE, CODRE_ORIGEM, "
                                     "IMPORTADO, VALIDO) VALUES ") +
                      QLatin1String(r));
        i.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) "
                                 "VALUES (101, 1, '1.1.1.2.50.0.1', 'N', NULL)"));
        i.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) "
                                 "VALUES (102, 2, '1.7.2.1.01.0.2', 'N', '1.7.2.1.01.0')"));
        i.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO) "
                                 "VALUES (103, 1, '4.5.1.1', 'S', '323710000')"));
        i.executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (CODRE, NOME, FICHA, CODRE_REF) "
                                 "VALUES ('9.1.7.2.1.01.0.2', 'DEDUCAO FPM', 102, "
                                 "'95.1.7.2.1.01.0.2')"));
        i.executa(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                 "VALUES (1, '001', 'RECURSOS ORDINARIOS')"));
        i.executa(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                                 "VINCODIGONOME, VINCODIGO_TCE) VALUES (1, '001', '000', "
                                 "'ORDINARIOS', '15.00')"));
        i.executa(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                                 "VINCODIGONOME) VALUES (2, '001', '070', 'FUNDEB')"));
        const char* categorias[] = {"('3.3.90.30.07', 'GENEROS', '30', '07')",
                                    "('3.1.90.30.07', 'GENEROS PESSOAL', '30', '07')",
                                    "('3.3.90.39.05', 'SERVICOS TECNICOS', '39', '05')",
                                    "('3.3.90.36.00', 'PESSOA FISICA', '36', '00')"};
        for (const char* c : categorias)
            i.executa(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME, ELEMENTO, DESDOBRO) "
                                     "VALUES ") +
                      QLatin1String(c));
        i.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC) VALUES "
                                 "(1, 1, '3.3.90.30.07')"));
        i.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC) VALUES "
                                 "(2, 1, '3.1.90.30.07')"));
        i.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, CATEC_ANT) VALUES "
                                 "(3, 1, '3.3.90.30.07', '3.3.90.39.05')"));

        escreveLista(pasta() + QStringLiteral("VELTA_RECEITAORC_2019.XML"),
                     {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                     {{"11125001", "IPTU"}, {"17210102", "FPM"}, {"17210199", "FPM OUTRAS"}});
        escreveLista(pasta() + QStringLiteral("VELTA_FONTE_RECURSO_2019.XML"),
                     {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                     {{"1500", "RECURSOS NAO VINCULADOS"}, {"1540", "FUNDEB"}});
        escreveLista(
            pasta() + QStringLiteral("VELTA_SUBELEMDESP_2019.XML"),
            {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
            {{"30", "001", "COMBUSTIVEIS"},
             {"30", "007", "GENEROS DE ALIMENTACAO"},
             {"39", "005", "SERVICOS TECNICOS"}});
        vExercicio = QStringLiteral("2023");
    }

    QString pasta() const { return m_listas.path() + u'/'; }
    Value valor(const QString& sql) { return instalacao().valor(sql); }

private:
    QTemporaryDir m_listas;
};

// The picker's lists: the installed ones, the built-in extra-budget lists
// left in the data folder when missing, and the budget-revenue list's
// message; the search by code prefix and description.
TEST_P(Relacoes, TheCodePickerLists)
{
    QTemporaryDir dados;
    const QString pastaDados = dados.path() + u'/';
    struct Caso
    {
        const char* modo;
        int linhas;
        const char* mensagem;
        const char* deixado;
    };
    const Caso casos[] = {{"11", 3, nullptr, nullptr},
                          {"15", 3, nullptr, nullptr},
                          {"01", 2, nullptr, nullptr},
                          {"08", 26, nullptr, "VELTA_RECEITAEXT_2014.XML"},
                          {"03", 27, nullptr, "VELTA_DESPESAEXT_2013.XML"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        TListaCodigos lista(pasta(), pastaDados);
        lista.LISTA = QString::fromLatin1(c.modo);
        lista.Carrega();
        EXPECT_EQ(lista.cdsDados.recordCount(), c.linhas);
        EXPECT_TRUE(mensagens().isEmpty());
        if (c.deixado) {
            EXPECT_TRUE(QFile::exists(pastaDados + QLatin1String(c.deixado)));
        }
    }
    // Without the revenue list: the message, and nothing to choose.
    ASSERT_TRUE(QFile::remove(pasta() + QStringLiteral("VELTA_RECEITAORC_2019.XML")));
    ASSERT_TRUE(QFile::remove(pasta() + QStringLiteral("VELTA_FONTE_RECURSO_2019.XML")));
    for (const char* modo : {"11", "01"}) {
        TListaCodigos lista(pasta(), pastaDados);
        lista.LISTA = QString::fromLatin1(modo);
        lista.Carrega();
        EXPECT_FALSE(lista.TemEscolha());
        const QStringList textos = mensagens();
        EXPECT_EQ(textos.size(), modo == std::string("11") ? 1 : 0) << modo;
        if (!textos.isEmpty()) {
            EXPECT_EQ(textos.at(0), MensagemListaAusente());
        }
    }

    TListaCodigos lista(pasta(), pastaDados);
    lista.LISTA = QStringLiteral("03");
    lista.Carrega();
    struct Busca
    {
        const char* codigo;
        const char* descricao;
        int linhas;
    };
    const Busca buscas[] = {{"", "", 27},           {"   ", "", 27},          {"2000006", "", 10},
                            {"", "previdência", 5}, {"2000007", "câmara", 2}, {"9", "", 0}};
    for (const Busca& b : buscas) {
        SCOPED_TRACE(std::string(b.codigo) + "/" + b.descricao);
        lista.Pesquisa(QString::fromUtf8(b.codigo), QString::fromUtf8(b.descricao));
        EXPECT_EQ(lista.cdsDados.recordCount(), b.linhas);
    }
}

// Budget-unit court codes: saved with the client's posting locks lifted
// only inside the save's transaction; a failed save leaves codes and locks.
TEST_P(Relacoes, UnitCourtCodesKeepThePostingLocks)
{
    struct Caso
    {
        const char* trava;
        const char* travaDiario;
    };
    const Caso casos[] = {
        {"2023-03-31", "2023-02-28"}, {"2023-03-31", nullptr}, {nullptr, nullptr}};
    int codigo = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.trava ? c.trava : "-") + (c.travaDiario ? c.travaDiario : "-"));
        const auto data = [](const char* iso) {
            return iso ? Value(QDate::fromString(QLatin1String(iso), Qt::ISODate)) : Value();
        };
        instalacao().executa(QStringLiteral("UPDATE CADCLI SET TRAVA = ?, TRAVADIARIO = ?"),
                             {data(c.trava), data(c.travaDiario)});
        TSagresUnidade m(dm());
        ASSERT_TRUE(m._Show());
        // The unit with a ficha only (the entity's CODLO_TCE is no use).
        EXPECT_EQ(m.cdsUnidade.recordCount(), 1);
        int vistas = 0;
        m.durante = [&] {
            ++vistas;
            EXPECT_EQ(valor(QStringLiteral("SELECT TRAVA FROM CADCLI")).toDate(),
                      data(c.trava).toDate());
        };
        m.cdsUnidade.edit();
        m.cdsUnidade.fieldByName(QStringLiteral("CODAUDESP")).setValue(QString::number(++codigo));
        m.cdsUnidade.post();
        EXPECT_TRUE(m._Ok());
        EXPECT_EQ(vistas, 1);
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
        EXPECT_EQ(valor(QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020100'"))
                      .toInt(),
                  codigo);
        EXPECT_EQ(valor(QStringLiteral("SELECT TRAVA FROM CADCLI")).toDate(),
                  data(c.trava).toDate());
        EXPECT_EQ(valor(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI")).toDate(),
                  data(c.travaDiario).toDate());
    }

    instalacao().executa(QStringLiteral(
        "ALTER TABLE TABUNIDADE ADD CONSTRAINT CHK_CODAUDESP CHECK (CODAUDESP <> '999')"));
    instalacao().executa(QStringLiteral("UPDATE CADCLI SET TRAVA = '2023-03-31'"));
    TSagresUnidade m(dm());
    ASSERT_TRUE(m._Show());
    m.cdsUnidade.edit();
    m.cdsUnidade.fieldByName(QStringLiteral("CODAUDESP")).setValue(QStringLiteral("999"));
    m.cdsUnidade.post();
    EXPECT_FALSE(m._Ok());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("Não Foi Possivel Salvar o "
                                                       "Relacionamento:\r")));
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("CHK_CODAUDESP"))) << s(textos.at(0));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020100'")).toInt(),
        codigo);
    EXPECT_EQ(valor(QStringLiteral("SELECT TRAVA FROM CADCLI")).toDate(), QDate(2023, 3, 31));
    EXPECT_FALSE(dm().EmTransacao());

    // No unit in use: the message and an empty grid.
    instalacao().executa(QStringLiteral("DELETE FROM DESPES"));
    instalacao().executa(QStringLiteral("UPDATE DESDIS SET EXTRA = 'S'"));
    TSagresUnidade vazio(dm());
    EXPECT_FALSE(vazio._Show());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhuma Unidade Orçamentária foi "
                                                      "Encontrada Nessa Base de Dados!")});
    EXPECT_FALSE(vazio.cdsUnidade.active());
}

// Application codes: the court code's description by its digits, the
// missing mark with and without the list, a save, a failed save and
// "&Voltar".
TEST_P(Relacoes, FundingSourceCodesOfTheApplicationCodes)
{
    {
        TRelacionarFonte m(dm(), pasta());
        m._Show();
        ASSERT_EQ(m.cdsFonte.recordCount(), 2);
        EXPECT_EQ(s(m.cdsFonte.fieldByName(QStringLiteral("CODIGO")).asString()), "001 000");
        // "15.00" is looked up as 1500.
        EXPECT_EQ(s(m.DescricaoDoCodigo().value_or(QStringLiteral("?"))),
                  "                 RECURSOS NAO VINCULADOS");
        EXPECT_FALSE(m.CodigoAusente(Value(QStringLiteral("15.00"))));
        EXPECT_TRUE(m.CodigoAusente(Value(QStringLiteral("1599"))));
        EXPECT_TRUE(m.CodigoAusente(Value()));
        m.cdsFonte.next();
        EXPECT_EQ(s(m.DescricaoDoCodigo().value_or(QStringLiteral("?"))), "");
        m.CodigoEscolhido(QStringLiteral("1540"));
        EXPECT_TRUE(m._Salvar());
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
        EXPECT_EQ(s(valor(QStringLiteral("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE "
                                         "PK_VINCODIGO = 2"))
                        .toString()),
                  "1540");
        m.CodigoEscolhido(QStringLiteral("9999"));
        m._Voltar();
        EXPECT_EQ(s(valor(QStringLiteral("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE "
                                         "PK_VINCODIGO = 2"))
                        .toString()),
                  "1540");
    }
    instalacao().executa(QStringLiteral("ALTER TABLE VINCODIGO ADD CONSTRAINT CHK_TCE CHECK "
                                        "(VINCODIGO_TCE <> '0000')"));
    QFile::remove(pasta() + QStringLiteral("VELTA_FONTE_RECURSO_2019.XML"));
    TRelacionarFonte m(dm(), pasta());
    m._Show();
    // Without the list only an empty code is marked, and the panel keeps
    // its text.
    EXPECT_FALSE(m.CodigoAusente(Value(QStringLiteral("1599"))));
    EXPECT_TRUE(m.CodigoAusente(Value(QStringLiteral(" "))));
    EXPECT_FALSE(m.DescricaoDoCodigo().has_value());
    m.CodigoEscolhido(QStringLiteral("1501"));
    m.cdsFonte.next();
    m.CodigoEscolhido(QStringLiteral("0000"));
    EXPECT_FALSE(m._Salvar());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("CHK_TCE"))) << s(textos.at(0));
    EXPECT_EQ(s(valor(QStringLiteral("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE PK_VINCODIGO = 1"))
                    .toString()),
              "15.00");
}

// Expense categories: one code for every category of an element and
// unfolding (the later one in category order decides), a cleared code
// writes null, a failed statement rolls every row back; the picker.
TEST_P(Relacoes, EconomicCategoryCodes)
{
    TDMRelacionarCATEC m(dm(), pasta());
    m._Show();
    ASSERT_EQ(m.cdsCATEC.recordCount(), 3);
    EXPECT_EQ(s(m.cdsCATEC.fieldByName(QStringLiteral("CATEC")).asString()), "3.1.90.30.07");
    m.Escolhido(QStringLiteral("001"), QStringLiteral("COMBUSTIVEIS"));
    EXPECT_EQ(s(m.cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).asString()), "3.1.90.30.001");
    m.cdsCATEC.next();
    m.Escolhido(QStringLiteral("007"), QStringLiteral("GENEROS DE ALIMENTACAO"));
    m.cdsCATEC.next();
    // A typed code the list lacks: the notice, the description kept.
    m.cdsCATEC.edit();
    m.cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).setValue(QStringLiteral("3.3.90.39.777"));
    m.cdsCATEC.post();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Categorias Econômicas não encontrada na tabela do TCE-PI!")});
    EXPECT_TRUE(m.CodigoAusente(QStringLiteral("39"), QStringLiteral("3.3.90.39.777")));
    EXPECT_FALSE(m.CodigoAusente(QStringLiteral("39"), QStringLiteral("3.3.90.39.005")));
    EXPECT_TRUE(m.CodigoAusente(QStringLiteral("39"), QStringLiteral(" . .  .  .")));
    m._LimparCategoriaTCE();
    EXPECT_TRUE(m._Ok());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivos alterados com sucesso!")});
    EXPECT_EQ(s(valor(QStringLiteral("SELECT LIST(COD_TCE, '|') FROM TABCATEC WHERE ELEMENTO = "
                                     "'30' AND DESDOBRO = '07'"))
                    .toString()),
              "3.3.90.30.007|3.3.90.30.007");
    EXPECT_TRUE(valor(QStringLiteral("SELECT COD_TCE FROM TABCATEC WHERE CATEC = '3.3.90.39.05'"))
                    .isNull());
    // The description of a stored code comes back with the rows.
    ASSERT_TRUE(m.cdsCATEC.locate(QStringLiteral("CATEC"), Value(QStringLiteral("3.3.90.30.07"))));
    EXPECT_EQ(s(m.cdsCATEC.fieldByName(QStringLiteral("NDESDO_TCE")).asString()),
              "GENEROS DE ALIMENTACAO");

    instalacao().executa(QStringLiteral("ALTER TABLE TABCATEC ADD CONSTRAINT CHK_SUB CHECK "
                                        "(COD_TCE IS NULL OR COD_TCE NOT LIKE '%.999')"));
    m.cdsCATEC.first();
    m.Escolhido(QStringLiteral("001"), QStringLiteral("COMBUSTIVEIS"));
    m.cdsCATEC.last();
    m.Escolhido(QStringLiteral("999"), QStringLiteral("NENHUM"));
    // The notice that 999 is not in the list, then the refused save.
    EXPECT_FALSE(m._Ok());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos.at(1).contains(QStringLiteral("CHK_SUB"))) << s(textos.at(1));
    EXPECT_EQ(s(valor(QStringLiteral("SELECT LIST(COD_TCE, '|') FROM TABCATEC WHERE ELEMENTO = "
                                     "'30' AND DESDOBRO = '07'"))
                    .toString()),
              "3.3.90.30.007|3.3.90.30.007");

    struct Caso
    {
        const char* elemento;
        const char* desdobro;
        int linhas;
        const char* atual;
    };
    for (const Caso& c :
         {Caso{"30", "07", 2, "007"}, Caso{"30", "", 2, "001"}, Caso{"44", "", 3, "001"}}) {
        SCOPED_TRACE(std::string(c.elemento) + "." + c.desdobro);
        TListaCATEC lista(pasta());
        lista.ELEMENTO = QString::fromLatin1(c.elemento);
        lista.DESDOBRO = QString::fromLatin1(c.desdobro);
        lista.Carrega();
        EXPECT_EQ(lista.cdsDados.recordCount(), c.linhas);
        EXPECT_EQ(s(lista.cdsDados.fieldByName(QStringLiteral("SUB")).asString()), c.atual);
    }
    TListaCATEC lista(pasta());
    lista.ELEMENTO = QStringLiteral("30");
    lista.Carrega();
    lista.Pesquisa(QStringLiteral("00"), {});
    EXPECT_EQ(lista.cdsDados.recordCount(), 2);
    lista.Pesquisa({}, QStringLiteral("generos"));
    EXPECT_EQ(lista.cdsDados.recordCount(), 1);
    QFile::remove(pasta() + QStringLiteral("VELTA_SUBELEMDESP_2019.XML"));
    TListaCATEC semLista(pasta());
    semLista.Carrega();
    EXPECT_EQ(mensagens(), QStringList{MensagemListaAusente()});
}

// The budget-revenue tab: codes proposed from the revenue codes are shown,
// never saved before "&Salvar"; codes are kept as digits; the entity
// filter; the description panel; marking all saves, clearing all does not;
// a failed save writes nothing.
TEST_P(Relacoes, BudgetRevenueCodesAreProposedNotSaved)
{
    // A connection sees a new constraint on its next use of the table.
    instalacao().executa(QStringLiteral("ALTER TABLE RECDIS ADD CONSTRAINT CHK_RECDIS_TCE CHECK "
                                        "(COD_TCE <> '99999999')"));
    QObject tela;
    TDMUM9 m(dm(), pasta());
    ComboItens entidades;
    QLabel corrigido;
    QLabel descricao;
    QObject* orcamentaria = aba(tela, true);
    m.Tela.TabOrcamentaria = orcamentaria;
    m.Tela.tabDeducao = aba(tela, false);
    m.Tela.CboEnt = &entidades;
    m.Tela.LblCorrigido = &corrigido;
    m.Tela.lblTitRecOrc = &descricao;
    corrigido.hide();
    m._Show();
    EXPECT_EQ(m.AbaVisivel(), TDMUM9::Aba::Orcamentaria);
    EXPECT_EQ(entidades.count(), 3);
    ASSERT_EQ(m.QRRECDIS.recordCount(), 2);
    EXPECT_FALSE(corrigido.isHidden());
    EXPECT_EQ(m.QRRECDIS.changeCount(), 2);
    // Nothing written yet.
    EXPECT_TRUE(valor(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 101")).isNull());
    EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).asString()), "11125001");
    EXPECT_EQ(s(descricao.text()), "                 11125001  IPTU");
    m.QRRECDIS.next();
    // "1.7.2.1.01.0" has seven digits.
    EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).asString()), "1721010");
    EXPECT_TRUE(m.CodigoAusente(Value(QStringLiteral("1721010"))));
    EXPECT_FALSE(m.CodigoAusente(Value(QStringLiteral("1.7.2.1.01.02"))));
    // A typed code keeps only its digits.
    m.QRRECDIS.edit();
    m.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).setValue(QStringLiteral("1.721.0102"));
    m.QRRECDIS.post();
    EXPECT_TRUE(m._Ok());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_EQ(s(valor(QStringLiteral("SELECT LIST(COD_TCE, '|') FROM (SELECT COD_TCE FROM RECDIS "
                                     "WHERE EXTRA = 'N' ORDER BY FICHA)"))
                    .toString()),
              "11125001|17210102");

    // The filter by entity 02.
    entidades.setCurrentIndex(2);
    m._Filtrar();
    EXPECT_EQ(m.QRRECDIS.recordCount(), 1);
    entidades.setCurrentIndex(0);
    m._Filtrar();
    EXPECT_EQ(m.QRRECDIS.recordCount(), 2);

    m._DesmarcarTodos();
    EXPECT_TRUE(valor(QStringLiteral("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 101")).isNull());
    m._MarcarTodos();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S'")).toInt(), 2);
    m.AlternaExportacao();
    EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("EXP_TCE")).asString()), "N");

    // Automatic classification from the list, not saved.
    m._ClassificacaoAutomatica();
    m.QRRECDIS.first();
    EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).asString()), "11125001");
    m.QRRECDIS.next();
    EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).asString()), "17210102");
    m._Cancelar();
    EXPECT_EQ(m.QRRECDIS.changeCount(), 0);

    m.QRRECDIS.first();
    m.CodigoEscolhido(QStringLiteral("11125001"));
    m.QRRECDIS.next();
    m.CodigoEscolhido(QStringLiteral("99999999"));
    EXPECT_FALSE(m._Ok());
    const QStringList textos = mensagens();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(
        textos.at(0).startsWith(QStringLiteral("Os registros não foram ser salvos! Erro!")));
    EXPECT_EQ(s(valor(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 102")).toString()),
              "17210102");
    EXPECT_FALSE(dm().EmTransacao());
}

// Deductions (from 2018 the chosen code takes a leading 9 and is looked up
// without it), funding-source groups and the extra-budget tabs.
TEST_P(Relacoes, DeductionFundingSourceAndExtraBudgetTabs)
{
    QObject tela;
    {
        TDMUM9 m(dm(), pasta());
        QLabel descricao;
        m.Tela.tabDeducao = aba(tela, true);
        m.Tela.lblTitRecDed = &descricao;
        m._Show();
        ASSERT_EQ(m.QRDEDUS.recordCount(), 1);
        EXPECT_EQ(s(m.QRDEDUS.fieldByName(QStringLiteral("CODRE")).asString()), "9.1.7.2.1.01.0.");
        const std::optional<TDMUM9::Selecao> selecao = m.SelecaoDoCodigo();
        ASSERT_TRUE(selecao.has_value());
        EXPECT_EQ(s(selecao->modo), "15");
        EXPECT_TRUE(selecao->filtro.isEmpty());
        m.CodigoEscolhido(QStringLiteral("17210102"));
        EXPECT_EQ(s(m.QRDEDUS.fieldByName(QStringLiteral("COD_TCE")).asString()), "917210102");
        EXPECT_EQ(s(descricao.text()), "                 17210102  FPM");
        EXPECT_TRUE(m._Ok());
        EXPECT_EQ(s(valor(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES")).toString()),
                  "917210102");
        mensagens();
    }
    {
        TDMUM9 m(dm(), pasta());
        QLabel f2;
        m.Tela.tabFonte = aba(tela, true);
        m.Tela.Label1 = &f2;
        f2.show();
        m._Show();
        EXPECT_TRUE(f2.isHidden());
        ASSERT_EQ(m.cdsFonte.recordCount(), 1);
        m.cdsFonte.edit();
        m.cdsFonte.fieldByName(QStringLiteral("FONGRUPOTCE")).setValue(QStringLiteral("100"));
        m.cdsFonte.post();
        EXPECT_TRUE(m._Ok());
        EXPECT_EQ(s(valor(QStringLiteral("SELECT FONGRUPOTCE FROM FONGRUPO")).toString()), "100");
        mensagens();
    }
    {
        TDMUM9 m(dm(), pasta());
        m.Tela.tReceita = aba(tela, true);
        m._Show();
        ASSERT_EQ(m.QRRECDIS.recordCount(), 1);
        EXPECT_EQ(s(m.QRRECDIS.fieldByName(QStringLiteral("BALCO_TCE")).asString()), "451120100");
        m.CodigoEscolhido(QStringLiteral("10000010"));
        EXPECT_TRUE(m._Ok());
        EXPECT_EQ(
            s(valor(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 103")).toString()),
            "10000010");
    }
}

// The screen as the main window opens it: the budget-revenue tab only, its
// proposals marked, a code picked from the list with F2.
TEST_P(Relacoes, TheRelationshipScreen)
{
    const QString grenda = RetornaCaminho(QStringLiteral("TD"));
    for (const QString& arquivo : QDir(pasta()).entryList(QDir::Files))
        QFile::copy(pasta() + arquivo, grenda + arquivo);
    TFM9 tela(dm());
    tela.pNome->setText(QStringLiteral("   Relacionamento da Receita Orçamentária"));
    tela.MostraSomenteAba(QStringLiteral("tabOrcamentaria"));
    tela.show();
    QApplication::processEvents();
    EXPECT_EQ(tela.abasVisiveis(), QStringList{QStringLiteral("tabOrcamentaria")});
    EXPECT_EQ(s(tela.windowTitle()), "Relacionamento da Receita Orçamentária");
    EXPECT_TRUE(tela.LblCorrigido->isVisible());
    EXPECT_EQ(tela.gridOrcamentaria->model()->rowCount(), 2);
    // F2 on the second revenue: the picker offers the list's codes that
    // begin with its first digits; the one chosen goes into the grid.
    tela.gridOrcamentaria->setFocus();
    tela.gridOrcamentaria->setCurrentIndex(tela.gridOrcamentaria->model()->index(1, 1));
    Resposta<TFLista> resposta([](TFLista& lista) {
        EXPECT_EQ(s(lista.edCodigo->text()), "1721");
        EXPECT_EQ(s(lista.lblStatus->text()), "1.7.2.1.01.0.2 - FPM");
        EXPECT_EQ(lista.DM.cdsDados.recordCount(), 2);
        lista.DM.cdsDados.first();
        lista.btnOk->click();
    });
    QTest::keyClick(tela.gridOrcamentaria, Qt::Key_F2);
    EXPECT_EQ(resposta.vistas, 1);
    EXPECT_EQ(s(tela.DM.QRRECDIS.fieldByName(QStringLiteral("COD_TCE")).asString()), "17210102");
    // From 2018 the description is the suite's imported revenue's.
    EXPECT_EQ(s(tela.lblTitRecOrc->text()), "                 17210102  FPM");
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA");
    if (!pasta.isEmpty())
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("relacionamento_receita.png")));
    for (const QString& arquivo : QDir(this->pasta()).entryList(QDir::Files))
        QFile::remove(grenda + arquivo);
}

// The category screen: the court code typed through its mask, the missing
// mark, and F2 opening the sub-element picker on the row's unfolding.
TEST_P(Relacoes, TheCategoryScreen)
{
    const QString grenda = RetornaCaminho(QStringLiteral("TD"));
    for (const QString& arquivo : QDir(pasta()).entryList(QDir::Files))
        QFile::copy(pasta() + arquivo, grenda + arquivo);
    {
        TFrmRelacionarCATEC tela(dm());
        tela.show();
        QApplication::processEvents();
        ASSERT_EQ(tela.DBGrid1->model()->rowCount(), 3);
        int codigo = -1;
        for (int c = 0; c < tela.DBGrid1->model()->columnCount(); ++c)
            if (tela.DBGrid1->model()->headerData(c, Qt::Horizontal).toString() ==
                QLatin1String("Categoria TCE"))
                codigo = c;
        ASSERT_GE(codigo, 0);
        const QModelIndex celula = tela.DBGrid1->model()->index(1, codigo);
        QAbstractItemDelegate* editor = tela.DBGrid1->itemDelegateForColumn(codigo);
        ASSERT_NE(editor, nullptr);
        QWidget* campo = editor->createEditor(tela.DBGrid1, QStyleOptionViewItem(), celula);
        auto* mascarado = qobject_cast<QLineEdit*>(campo);
        ASSERT_NE(mascarado, nullptr);
        EXPECT_EQ(s(mascarado->inputMask()), "9.9.99.99.999;_");
        mascarado->setText(QStringLiteral("339030007"));
        editor->setModelData(mascarado, tela.DBGrid1->model(), celula);
        delete campo;
        tela.DM.cdsCATEC.checkBrowseMode();
        ASSERT_TRUE(tela.DM.cdsCATEC.locate(QStringLiteral("CATEC"),
                                            Value(QStringLiteral("3.3.90.30.07"))));
        EXPECT_EQ(s(tela.DM.cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).asString()),
                  "3.3.90.30.007");
        EXPECT_EQ(s(tela.DM.cdsCATEC.fieldByName(QStringLiteral("NDESDO_TCE")).asString()),
                  "GENEROS DE ALIMENTACAO");
        EXPECT_TRUE(mensagens().isEmpty());

        tela.DBGrid1->setFocus();
        tela.DBGrid1->setCurrentIndex(tela.DBGrid1->model()->index(2, 0));
        Resposta<TFListaCATEC> resposta([](TFListaCATEC& lista) {
            EXPECT_EQ(lista.DM.cdsDados.recordCount(), 1);
            EXPECT_EQ(s(lista.DM.cdsDados.fieldByName(QStringLiteral("SUB")).asString()), "005");
            lista.btnOk->click();
        });
        QTest::keyClick(tela.DBGrid1, Qt::Key_F2);
        EXPECT_EQ(resposta.vistas, 1);
        EXPECT_EQ(s(tela.DM.cdsCATEC.fieldByName(QStringLiteral("COD_TCE")).asString()),
                  "3.3.90.39.005");
        const QString captura = qEnvironmentVariable("VELTA_CAPTURA");
        if (!captura.isEmpty())
            tela.grab().save(QDir(captura).filePath(QStringLiteral("relacionamento_catec.png")));
        tela.btnSalvar->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivos alterados com sucesso!")});
    }
    for (const QString& arquivo : QDir(pasta()).entryList(QDir::Files))
        QFile::remove(grenda + arquivo);
    EXPECT_EQ(s(valor(QStringLiteral("SELECT COD_TCE FROM TABCATEC WHERE CATEC = '3.3.90.39.05'"))
                    .toString()),
              "3.3.90.39.005");
}

// The budget-revenue grid keeps its columns through a filter, the mark
// first, drawn as a check box (checked where the revenue is sent), the
// names on one line; every column in sight.
TEST_P(Relacoes, TheRevenueGridKeepsItsColumnsAcrossAFilter)
{
    TFM9 tela(dm());
    mostraNaAba(tela, QStringLiteral("tabOrcamentaria"));
    mensagens();
    const QStringList esperados = {QStringLiteral("TCE"), QStringLiteral("PLANO TCE [F2]"),
                                   QStringLiteral("CÓD. RECEITA"), QStringLiteral("FICHA"),
                                   QStringLiteral("NOME RECEITA")};
    EXPECT_EQ(titulos(*tela.gridOrcamentaria), esperados);
    for (int item : {1, 0}) {
        SCOPED_TRACE(item);
        tela.CboEnt->setCurrentIndex(item);
        tela.btnFiltrar->click();
        QApplication::processEvents();
        mensagens();
        EXPECT_EQ(titulos(*tela.gridOrcamentaria), esperados);
        EXPECT_FALSE(tela.gridOrcamentaria->wordWrap());
        EXPECT_TRUE(cabe(*tela.gridOrcamentaria));
    }
    ASSERT_EQ(tela.gridOrcamentaria->model()->rowCount(), 2);

    // The mark: one revenue sent, one not.
    ConjuntoDm& receitas = tela.DM.QRRECDIS;
    for (int linha : {1, 2}) {
        receitas.setRecNo(linha);
        receitas.edit();
        receitas.fieldByName(QStringLiteral("EXP_TCE"))
            .setValue(linha == 1 ? QStringLiteral("S") : QStringLiteral("N"));
        receitas.post();
    }
    QAbstractItemDelegate* marca = tela.gridOrcamentaria->itemDelegateForColumn(0);
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->createEditor(tela.gridOrcamentaria, QStyleOptionViewItem(),
                                  tela.gridOrcamentaria->model()->index(0, 0)),
              nullptr)
        << "the mark takes no typing";
    tela.gridOrcamentaria->clearSelection();
    tela.gridOrcamentaria->setCurrentIndex({});
    QApplication::processEvents();
    const QImage enviada = celula(*tela.gridOrcamentaria, 0, 0);
    const QImage naoEnviada = celula(*tela.gridOrcamentaria, 1, 0);
    EXPECT_NE(enviada, naoEnviada);
    // Both are check boxes over the row's colour: where the box is, the
    // pictures differ only inside it, and the cell's edges keep the colour.
    EXPECT_EQ(enviada.pixelColor(1, 1), QColor(0xDA, 0xDA, 0xC5));
    EXPECT_EQ(naoEnviada.pixelColor(1, 1), QColor(0xF9, 0xF9, 0xF7));
    mensagens();
}

// Each tab shows the buttons that work on it: the automatic classification
// on the budget revenue alone, marking all on the budget revenue and the
// two extra-budget tabs; the deductions' and the funding sources' none.
TEST_P(Relacoes, EachTabShowsTheButtonsThatWorkOnIt)
{
    const struct
    {
        const char* aba;
        bool classifica, marca;
    } casos[] = {{"tabOrcamentaria", true, true},
                 {"tabDeducao", false, false},
                 {"tabFonte", false, false},
                 {"tReceita", false, true},
                 {"tDespesa", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aba);
        TFM9 tela(dm());
        mostraNaAba(tela, QLatin1String(c.aba));
        mensagens();
        EXPECT_EQ(tela.btnClassificacao->isVisible(), c.classifica);
        EXPECT_EQ(tela.btnMarcar->isVisible(), c.marca);
        EXPECT_EQ(tela.btnDesmarcar->isVisible(), c.marca);
        EXPECT_TRUE(tela.btnFiltrar->isVisible());
    }
}

// The funding-source tab: the court code first, as the tab lists them, and
// typed into its cell without the grid losing track of the editor.
TEST_P(Relacoes, TheFundingSourceCodeIsTypedInItsCell)
{
    TFM9 tela(dm());
    tela.pNome->setText(QStringLiteral("   Relacionamento das Fontes de Recurso"));
    mostraNaAba(tela, QStringLiteral("tabFonte"));
    EXPECT_EQ(titulos(*tela.gridFonte),
              (QStringList{QStringLiteral("CÓDIGO TCE"), QStringLiteral("CÓDIGO"),
                           QStringLiteral("DESCRIÇÃO")}));
    EXPECT_TRUE(cabe(*tela.gridFonte));
    RegistroQt registro;
    DigitaNaCelula(*tela.gridFonte, tela.gridFonte->model()->index(0, 0), QStringLiteral("123"));
    const QString captura = qEnvironmentVariable("VELTA_CAPTURA");
    if (!captura.isEmpty())
        tela.grab().save(QDir(captura).filePath(QStringLiteral("relacionamento_fontes.png")));
    tela.btnOk->click();
    EXPECT_EQ(s(valor(QStringLiteral("SELECT FONGRUPOTCE FROM FONGRUPO")).toString()), "123");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Registros gravados com sucesso!")});
    EXPECT_TRUE(registro.linhas.filter(QStringLiteral("QAbstractItemView")).isEmpty())
        << s(registro.linhas.join(u'\n'));
}

// The application codes: the court code first, then the suite's code and
// name, as the screen lists them.
TEST_P(Relacoes, TheApplicationCodeScreenShowsTheCourtCodeFirst)
{
    TFrmRelacionarFonte tela(dm());
    tela.show();
    QApplication::processEvents();
    EXPECT_EQ(titulos(*tela.DBGrid1),
              (QStringList{QStringLiteral(" SAGRES "), QStringLiteral(" Código"),
                           QStringLiteral(" Descrição")}));
    EXPECT_EQ(s(tela.DBGrid1->model()->index(0, 0).data().toString()), "15.00");
    EXPECT_TRUE(cabe(*tela.DBGrid1));
    mensagens();
}

// The revenue manual's label stays hidden, as in the suite; a click on it
// opens the address the setting gives.
TEST_P(Relacoes, TheRevenueManualIsBehindAHiddenLabel)
{
    TFM9 tela(dm());
    mostraNaAba(tela, QStringLiteral("tabOrcamentaria"));
    mensagens();
    EXPECT_TRUE(tela.lblPortaria->isHidden());
    EXPECT_EQ(s(tela.lblPortaria->text()), "PORTARIA Nº 303, DE 28 DE ABRIL DE 2005");
    tela.lblPortaria->show();
    QTest::mouseClick(tela.lblPortaria, Qt::LeftButton);
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("O endereço do manual de receitas não está configurado "
                                         "(KOVA.INI, seção [VELTA], chave "
                                         "Endereco_Manual_Receita).")});
    EnderecosAbertos abertos(QStringLiteral("velta-teste"));
    instalacao().escreveIni("[VELTA]\r\nEndereco_Manual_Receita=velta-teste://manual/receitas\r\n");
    QTest::mouseClick(tela.lblPortaria, Qt::LeftButton);
    EXPECT_EQ(abertos.urls, QList<QUrl>{QUrl(QStringLiteral("velta-teste://manual/receitas"))});
    EXPECT_TRUE(mensagens().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Alvos, Relacoes, VELTA_DB_TARGETS);

} // namespace velta::test
