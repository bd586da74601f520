// The sample exercises of the demo (db/sample), which ./dev test builds
// afresh and names in VELTA_AMOSTRA (2023), VELTA_AMOSTRA_2022 and
// VELTA_AMOSTRA_2021: every month of each year, 01 to 14, is generated from the year's window and from
// the headless runner, and the files of each month are read back and their
// totals checked against each other. The checks read the elements by their
// local names, which the layouts of the years prefix differently.

#include "data/dm.h"
#include "instalacao_gerador.h"
#include "itens_geracao.h"
#include "platform/ini/ini_file.h"
#include "sagres/perfil_gerador.h"
#include "sagres_ui/geracao_factory.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"
#include "shell/formatacao.h"
#include "shell/suite.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <utility>

namespace velta::test {
namespace {

constexpr const char* kSucesso = "Arquivos Gerados Com Sucesso!";
const char* const kArquivos[] = {"CadastrosAuxiliares.xml", "LancamentosContabeis.xml",
                                 "EmpenhoseRP.xml", "BalancetesContabeis.xml"};

// An amount of the files ("0000000001500.00") in cents.
qint64 centavos(const char* texto)
{
    const QString t = QString::fromUtf8(texto).trimmed();
    bool ok = false;
    const qint64 valor = QString(t).remove(u'.').toLongLong(&ok);
    EXPECT_TRUE(ok && t.indexOf(u'.') == t.size() - 3) << t.toStdString();
    return valor;
}

// The local part of an element's name ("lan:valorLancado" gives
// "valorLancado").
std::string local(const pugi::xml_node& no)
{
    const std::string nome = no.name();
    const std::size_t dois = nome.find(':');
    return dois == std::string::npos ? nome : nome.substr(dois + 1);
}

// The first child of that local name, and its text.
pugi::xml_node filho(const pugi::xml_node& no, const char* nome)
{
    return no.find_child([nome](const pugi::xml_node& f) { return local(f) == nome; });
}

const char* valor(const pugi::xml_node& no, const char* nome)
{
    return filho(no, nome).child_value();
}

// The children of that local name.
std::vector<pugi::xml_node> filhos(const pugi::xml_node& no, const char* nome)
{
    std::vector<pugi::xml_node> lista;
    for (const pugi::xml_node& f : no.children())
        if (local(f) == nome)
            lista.push_back(f);
    return lista;
}

// A balance element (valor, tipo) with its sign: debit positive.
qint64 saldo(const pugi::xml_node& no)
{
    const qint64 quantia = centavos(valor(no, "valor"));
    const std::string tipo = valor(no, "tipo");
    EXPECT_TRUE(tipo == "1" || tipo == "2" || (tipo == "0" && quantia == 0)) << tipo;
    return tipo == "2" ? -quantia : quantia;
}

// The trial balance of a month file: per budget unit and account, the
// balance before and after the month.
using Balancete = std::map<std::pair<std::string, std::string>, std::pair<qint64, qint64>>;

struct Mes
{
    int mes = 0;
    Balancete balancete;
};

// Reads the four files of a month's folder and checks what each must hold:
// well formed, the year and month in the header, every entry of the journal
// with as much debited as credited, every balance line continued by its
// movement and the balance as a whole balancing.
Mes confereMes(const QDir& pasta, int ano, int mes)
{
    SCOPED_TRACE("mês " + std::to_string(mes));
    Mes lido{mes, {}};
    const std::string codigo = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')).toStdString();
    pugi::xml_document docs[4];
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_parse_result r = docs[i].load_file(
            pasta.filePath(QString::fromLatin1(kArquivos[i])).toUtf8().constData());
        EXPECT_TRUE(r) << kArquivos[i] << ": " << r.description();
        const pugi::xml_node cabecalho = filho(docs[i].document_element(), "PrestacaoContas");
        EXPECT_EQ(valor(cabecalho, "mesReferencia"), codigo) << kArquivos[i];
        EXPECT_EQ(valor(cabecalho, "anoReferencia"), std::to_string(ano)) << kArquivos[i];
    }

    const std::vector<pugi::xml_node> lancamentos =
        filhos(docs[1].document_element(), "LancamentoContabil");
    EXPECT_GT(lancamentos.size(), 0u);
    for (const pugi::xml_node& l : lancamentos) {
        qint64 debitos = 0;
        qint64 creditos = 0;
        for (const pugi::xml_node& item : filhos(l, "LancamentoContabilItem")) {
            const qint64 quantia = centavos(valor(item, "valorLancado"));
            const std::string natureza = valor(item, "tipoNatuLancamento");
            EXPECT_TRUE(natureza == "1" || natureza == "2") << natureza;
            (natureza == "1" ? debitos : creditos) += quantia;
        }
        EXPECT_EQ(debitos, creditos) << "lançamento " << valor(l, "numeroRegiOuLancamento");
        EXPECT_GT(debitos, 0) << valor(l, "numeroRegiOuLancamento");
    }

    qint64 anteriores = 0;
    qint64 atuais = 0;
    qint64 debitos = 0;
    qint64 creditos = 0;
    for (const pugi::xml_node& balancete :
         filhos(docs[3].document_element(), "BalanceteContabil")) {
        for (const pugi::xml_node& item : filhos(balancete, "BalanceteContabilItem")) {
            const qint64 anterior = saldo(filho(item, "saldoAnterior"));
            const qint64 atual = saldo(filho(item, "saldoAtual"));
            const qint64 debito = centavos(valor(item, "totalDebitos"));
            const qint64 credito = centavos(valor(item, "totalCreditos"));
            const std::pair<std::string, std::string> chave{
                valor(item, "codigoUnidOrcamentaria"), valor(item, "codigoContContabil")};
            EXPECT_EQ(anterior + debito - credito, atual) << chave.second;
            EXPECT_TRUE(lido.balancete.emplace(chave, std::make_pair(anterior, atual)).second)
                << "conta repetida " << chave.second;
            anteriores += anterior;
            atuais += atual;
            debitos += debito;
            creditos += credito;
        }
    }
    EXPECT_FALSE(lido.balancete.empty());
    EXPECT_EQ(anteriores, 0);
    EXPECT_EQ(atuais, 0);
    EXPECT_EQ(debitos, creditos);
    return lido;
}

// A month's balance starts where the month before ended; the closing
// months send December's balance.
void confereSequencia(const std::vector<Mes>& meses)
{
    const Mes* anterior = nullptr;
    const Mes* dezembro = nullptr;
    for (const Mes& m : meses) {
        SCOPED_TRACE("mês " + std::to_string(m.mes));
        if (m.mes >= 13) {
            ASSERT_NE(dezembro, nullptr);
            EXPECT_EQ(m.balancete, dezembro->balancete);
            continue;
        }
        if (anterior && anterior->mes == m.mes - 1) {
            for (const auto& [chave, valores] : m.balancete) {
                const auto antes = anterior->balancete.find(chave);
                EXPECT_EQ(valores.first,
                          antes == anterior->balancete.end() ? 0 : antes->second.second)
                    << chave.second;
            }
            for (const auto& [chave, valores] : anterior->balancete) {
                if (valores.second != 0) {
                    EXPECT_TRUE(m.balancete.count(chave)) << "conta sem saldo " << chave.second;
                }
            }
        }
        anterior = &m;
        if (m.mes == 12)
            dezembro = &m;
    }
}

// The sample installation of each year that ./dev test builds, named by
// its variable.
struct Amostra
{
    int ano;
    const char* variavel;
};

const Amostra kAmostras[] = {
    {2023, "VELTA_AMOSTRA"}, {2022, "VELTA_AMOSTRA_2022"}, {2021, "VELTA_AMOSTRA_2021"}};

class AnoDoExemplo : public ::testing::TestWithParam<Amostra>
{
protected:
    void SetUp() override
    {
        demo = qEnvironmentVariable(GetParam().variavel);
        if (demo.isEmpty())
            GTEST_SKIP() << GetParam().variavel << " não definida";
        // Every year with a sample has its generator.
        ASSERT_NE(PerfilGerador::DoAno(GetParam().ano), nullptr) << GetParam().ano;
    }
    // The folder of a month under the one the files go to.
    QString pastaDoMes(const QString& saida, int mes) const
    {
        return QDir(saida).filePath(QStringLiteral("10001%1%2")
                                        .arg(mes, 2, 10, QLatin1Char('0'))
                                        .arg(GetParam().ano));
    }

    QString demo;
};

INSTANTIATE_TEST_SUITE_P(Anos, AnoDoExemplo, ::testing::ValuesIn(kAmostras),
                         [](const ::testing::TestParamInfo<Amostra>& info) {
                             return std::to_string(info.param.ano);
                         });

// The window the factory gives for the year, as the program opens it on the
// sample installation, runs every month; with VELTA_CAPTURA set, its picture
// after March is saved (the year before the extension when not 2023).
TEST_P(AnoDoExemplo, JanelaGeraCadaMes)
{
    const int ano = GetParam().ano;
    DefinePastaPrograma(demo);
    // The shared data module of the program, on the suite ini of the
    // sample installation.
    Tdm::Opcoes opcoes;
    opcoes.finaliza = [] {};
    Tdm dm(opcoes);
    ASSERT_TRUE(dm.Conexao.isOpen());
    dm.AbreConexaoPCASP();
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo(mensagens);
    // What the program sets at start-up.
    vExercicio = QString::number(ano);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    {
        std::unique_ptr<QWidget> janela(TDmGeracaoFactory::GetInstanciaFrmGeracao(
            ano, nullptr, ContextoGerador::doModuloCompartilhado(dm, false)));
        ASSERT_NE(janela, nullptr);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        QApplication::processEvents();
        QComboBox* meses = janela->findChild<QComboBox*>(QStringLiteral("cboMesSAGRES"));
        QLineEdit* entidade = janela->findChild<QLineEdit*>(QStringLiteral("edEmpresa"));
        QLineEdit* caminho = janela->findChild<QLineEdit*>(QStringLiteral("edCaminho"));
        QPushButton* gerar = janela->findChild<QPushButton*>(QStringLiteral("btnGeraArq"));
        ASSERT_TRUE(meses && entidade && caminho && gerar);
        entidade->setText(QStringLiteral("1"));
        emit entidade->editingFinished();
        std::vector<Mes> lidos;
        for (int mes = 1; mes <= 14; ++mes) {
            SCOPED_TRACE("mês " + std::to_string(mes));
            // The list has a separator between December and the closings.
            meses->setCurrentIndex(mes >= 13 ? mes : mes - 1);
            mensagens.limpa();
            gerar->click();
            ASSERT_FALSE(mensagens.registros().isEmpty());
            EXPECT_EQ(mensagens.registros().back().texto, QString::fromLatin1(kSucesso));
            lidos.push_back(confereMes(QDir(pastaDoMes(caminho->text(), mes)), ano, mes));
            QString captura = qEnvironmentVariable("VELTA_CAPTURA");
            if (mes == 3 && !captura.isEmpty()) {
                if (ano != 2023)
                    captura.insert(captura.lastIndexOf(u'.'), QString::number(ano));
                QApplication::processEvents();
                EXPECT_TRUE(janela->grab().save(captura));
            }
        }
        confereSequencia(lidos);
    }
    DefinePastaPrograma(QString());
    vExercicio.clear();
    QCoreApplication::setApplicationVersion(QString());
}

// The headless runner generates the fourteen months in one process.
TEST_P(AnoDoExemplo, FerramentaGeraCadaMes)
{
    const int ano = GetParam().ano;
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());
    // The CPFs the window would show, from the sample's settings.
    const ini::IniFile parametros(
        QDir(demo).filePath(QStringLiteral("KOVA_8/ARQ%1/VELTAPARAM.ini").arg(ano)));
    const QString contador = parametros.readString(u"LUMOX", u"XML_CONTADOR");
    const QString gestor = parametros.readString(u"LUMOX", u"XML_GESTOR");
    ASSERT_FALSE(contador.isEmpty() || gestor.isEmpty());
    QProcess processo;
    processo.start(QStringLiteral(SAGRES_RUN),
                   {QStringLiteral("--ini"), demo, QStringLiteral("--mes"), QStringLiteral("1-14"),
                    QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--pasta"),
                    saida.path() + u'/', QStringLiteral("--contador"), contador,
                    QStringLiteral("--gestor"), gestor});
    ASSERT_TRUE(processo.waitForFinished(600000));
    const QString texto = QString::fromUtf8(processo.readAllStandardOutput());
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().constData();
    // Each month announced, then its end message.
    const QStringList linhas = texto.split(u'\n');
    QStringList finais;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].startsWith(QStringLiteral("[mes] ")))
            finais << linhas[i];
        else if (linhas[i].startsWith(QStringLiteral("[mensagem] ")) && !finais.isEmpty())
            finais.last() += QStringLiteral(": ") + linhas[i].mid(11);
    }
    QStringList esperados;
    for (int mes = 1; mes <= 14; ++mes)
        esperados << QStringLiteral("[mes] %1: %2").arg(mes).arg(QString::fromLatin1(kSucesso));
    EXPECT_EQ(finais.join(u'\n').toStdString(), esperados.join(u'\n').toStdString());
    std::vector<Mes> lidos;
    for (int mes = 1; mes <= 14; ++mes)
        lidos.push_back(confereMes(QDir(pastaDoMes(saida.path(), mes)), ano, mes));
    confereSequencia(lidos);
}

} // namespace
} // namespace velta::test
