// The generator window as a user drives it: keys typed into its boxes,
// buttons pressed, and what the window shows afterwards.

#include "controls_ui/xp_style.h"
#include "itens_geracao.h"
#include "janela_teste.h"
#include "platform/ini/ini_file.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/perfil_gerador.h"
#include "sagres_ui/dialogos_gerador.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"
#include "shell/imprime_qstring.h"
#include "shell/mensagens.h"
#include "support/janela_modal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace velta::test {
namespace {

// The entity lookup and the folder picker, left by the user every time.
class DialogosDeixados : public IDialogosGerador
{
public:
    QString escolhePasta(QWidget*, const QString& atual) override
    {
        pastasPedidas << atual;
        return {};
    }
    QStringList pastasPedidas;
    std::optional<EmpresaEncontrada> escolheEmpresa(QWidget*, db::Connection&) override
    {
        ++consultas;
        return std::nullopt;
    }
    int consultas = 0;
};

// The messages of the window, with a look at the window as each appears.
class MensagensObservadas : public MensagensGravadas
{
public:
    Botao mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao) override
    {
        if (aoMostrar)
            aoMostrar(texto);
        return MensagensGravadas::mostra(texto, tipo, botoes, padrao);
    }
    std::function<void(const QString&)> aoMostrar;
};

// A column of the error grid as the user sees it.
struct ColunaVista
{
    QString titulo;
    int largura;
    bool operator==(const ColunaVista&) const = default;
};

void PrintTo(const ColunaVista& coluna, std::ostream* saida)
{
    *saida << coluna.titulo.toStdString() << ' ' << coluna.largura;
}

std::vector<ColunaVista> colunasVistas(QTableView& grade)
{
    std::vector<ColunaVista> colunas;
    const QHeaderView* cabecalho = grade.horizontalHeader();
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int logica = cabecalho->logicalIndex(visual);
        if (!cabecalho->isSectionHidden(logica))
            colunas.push_back({grade.model()->headerData(logica, Qt::Horizontal).toString(),
                               cabecalho->sectionSize(logica)});
    }
    return colunas;
}

QStringList titulos(const std::vector<ColunaVista>& colunas)
{
    QStringList lista;
    for (const ColunaVista& coluna : colunas)
        lista << coluna.titulo;
    return lista;
}

// With VELTA_CAPTURA_JANELA set to a folder, the window's picture is
// saved there under that name (under Xvfb, for the docs).
void capturaJanela(QWidget& janela, const char* nome)
{
    const QString pasta = qEnvironmentVariable("VELTA_CAPTURA_JANELA");
    if (pasta.isEmpty())
        return;
    QApplication::processEvents();
    EXPECT_TRUE(janela.grab().save(pasta + u'/' + QString::fromLatin1(nome)));
}

void apagaETecla(QWidget* caixa, const QString& texto)
{
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    QTest::keyClicks(caixa, texto);
}

const QString kFimComErros =
    QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");

class JanelaDoUsuario : public ::testing::Test
{
protected:
    explicit JanelaDoUsuario(const QStringList& dados = {}) : geracao(dados) {}

    void SetUp() override
    {
        ini::IniFile(instalacao().pastaDados() + QStringLiteral("VELTAPARAM.ini"))
            .writeString(u"LUMOX", u"XML_CAMINHO", instalacao().pastaSaida());
        abreJanela();
    }
    void TearDown() override { delete janela.data(); }

    void abreJanela()
    {
        delete janela.data();
        janela = new TfrmGeraArquivoXML2023(instalacao().contexto(), nullptr, &dialogos);
        janela->_DMGeraArquivoXML().DefineIntervaloTela(0);
        janela->show();
        QApplication::processEvents();
    }

    InstalacaoGerador& instalacao() { return geracao.instalacao; }
    TdmGeraArquivoXML& dm() { return janela->_DMGeraArquivoXML(); }
    QComboBox* meses() { return controle<QComboBox>(*janela, "cboMesSAGRES"); }
    QLineEdit* campo(const char* nome) { return controle<QLineEdit>(*janela, nome); }
    QPushButton* botao(const char* nome) { return controle<QPushButton>(*janela, nome); }

    // The entity typed and confirmed with Enter.
    void digitaEntidade(const QString& codigo)
    {
        QLineEdit* empresa = campo("edEmpresa");
        empresa->setFocus();
        apagaETecla(empresa, codigo);
        QTest::keyClick(empresa, Qt::Key_Return);
    }

    // A month chosen in the list, entity 1 and the two CPFs typed.
    void preenche(int indiceMes)
    {
        meses()->setFocus();
        while (meses()->currentIndex() < indiceMes)
            QTest::keyClick(meses(), Qt::Key_Down);
        digitaEntidade(QStringLiteral("1"));
        for (const auto& [nome, cpf] :
             {std::pair{"edContador", kCpfContador}, std::pair{"edGestor", kCpfGestor}}) {
            QLineEdit* edicao = campo(nome);
            edicao->setFocus();
            QTest::keyClick(edicao, Qt::Key_Home);
            QTest::keyClicks(edicao, QString::fromLatin1(cpf).remove(u'.').remove(u'-'));
            EXPECT_EQ(edicao->text(), QString::fromLatin1(cpf));
        }
    }

    // A month chosen, entity 1, the CPFs, and "Gerar Arquivos": the run's
    // last message.
    QString gera(int indiceMes)
    {
        preenche(indiceMes);
        QTest::mouseClick(botao("btnGeraArq"), Qt::LeftButton);
        return mensagens.registros().isEmpty() ? QString() : mensagens.registros().back().texto;
    }

    GeracaoCompleta geracao;
    DialogosDeixados dialogos;
    MensagensObservadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    QPointer<TfrmGeraArquivoXML2023> janela;
};

// Data that the run of June logs several errors for, and that July writes
// without any.
const QStringList kDadosDaRevisao = {QStringLiteral("lancamentos_tipos.sql"),
                                     QStringLiteral("lancamentos_revisao.sql")};

class JanelaComErros : public JanelaDoUsuario
{
protected:
    JanelaComErros() : JanelaDoUsuario(kDadosDaRevisao) {}
};

// After a run with errors the grid shows the window's columns; printing the
// log reloads it from its file, and the grid keeps them, with the widths the
// user gave them.
TEST_F(JanelaComErros, ImprimirErrosMantemAsColunasDaGrade)
{
    ASSERT_EQ(gera(5), kFimComErros);
    QTableView* grade = controle<QTableView>(*janela, "DBGridErro");
    ASSERT_NE(grade->model(), nullptr);
    const int linhas = grade->model()->rowCount();
    ASSERT_GE(linhas, 5);
    EXPECT_EQ(titulos(colunasVistas(*grade)),
              (QStringList{"...", "SEQ", "TIPO", "CHAVE", "ERRO", "SOLUÇÃO"}));

    const auto imprime = [&] {
        mensagens.limpa();
        // the report preview, closed once it is up
        QuandoAbrir<QDialog>([](QDialog& previa) { previa.reject(); }, {.dono = janela});
        QTest::mouseClick(botao("btnVisualizar"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(mensagens.registros().isEmpty());
        EXPECT_EQ(grade->model()->rowCount(), linhas);
    };
    const std::vector<ColunaVista> daJanela = colunasVistas(*grade);
    imprime();
    EXPECT_EQ(colunasVistas(*grade), daJanela);
    capturaJanela(*janela, "gerador_erros_impressos.png");

    QHeaderView* cabecalho = grade->horizontalHeader();
    cabecalho->resizeSection(cabecalho->logicalIndex(4), 333);
    const std::vector<ColunaVista> doUsuario = colunasVistas(*grade);
    imprime();
    EXPECT_EQ(colunasVistas(*grade), doUsuario);
}

// The relative luminance of a colour and the contrast ratio of two.
double luminancia(QColor cor)
{
    const auto canal = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(cor.redF()) + 0.7152 * canal(cor.greenF()) + 0.0722 * canal(cor.blueF());
}

double contraste(QColor a, QColor b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Under the flat look the error grid's titles stand out from the title
// face as the captions of any other grid do: in every title the strongest
// contrast between a pixel of its caption area and the face around it is
// that of text a user reads.
TEST_F(JanelaComErros, TitulosDaGradeDeErrosSaoLegiveisNoVisualPlano)
{
    QApplication::setStyle(new TEvXPStyle);
    abreJanela();
    ASSERT_EQ(gera(5), kFimComErros);
    QTableView* grade = controle<QTableView>(*janela, "DBGridErro");
    QHeaderView* cabecalho = grade->horizontalHeader();
    QApplication::processEvents();
    const QImage imagem = cabecalho->grab().toImage();
    capturaJanela(*janela, "gerador_erros.png");
    for (const QString& titulo : {QStringLiteral("TIPO"), QStringLiteral("CHAVE"),
                                  QStringLiteral("ERRO"), QStringLiteral("SOLUÇÃO")}) {
        SCOPED_TRACE(titulo.toStdString());
        int secao = -1;
        for (int i = 0; i < cabecalho->count(); ++i)
            if (grade->model()->headerData(i, Qt::Horizontal).toString() == titulo)
                secao = i;
        ASSERT_GE(secao, 0);
        const int x = cabecalho->sectionViewportPosition(secao);
        // the caption's area: the cell less its separators and bottom
        // shading; the face, the commonest colour across its middle
        const QRect area(x + 3, 2, cabecalho->sectionSize(secao) - 8, cabecalho->height() - 6);
        std::map<QRgb, int> cores;
        for (int px = area.left(); px <= area.right(); ++px)
            ++cores[imagem.pixel(px, area.center().y())];
        const QColor face =
            std::max_element(cores.begin(), cores.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        double maior = 1;
        for (int py = area.top(); py <= area.bottom(); ++py)
            for (int px = area.left(); px <= area.right(); ++px)
                maior = std::max(maior, contraste(imagem.pixelColor(px, py), face));
        EXPECT_GE(maior, 4.5);
    }
    delete janela.data();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The error pane opens high enough to read several rows, whatever height
// was stored when the window was last closed.
TEST_F(JanelaDoUsuario, PainelDeErrosMostraVariasLinhas)
{
    for (const char* guardado : {"", "70", "95", "99", "40"}) {
        SCOPED_TRACE(guardado);
        ini::IniFile(instalacao().pastaDados() + QStringLiteral("VELTAPARAM.ini"))
            .writeString(u"LUMOX", u"PNLERRO", QString::fromLatin1(guardado));
        abreJanela();
        ASSERT_EQ(gera(2), kFimComErros);
        QTableView* grade = controle<QTableView>(*janela, "DBGridErro");
        EXPECT_GE(grade->viewport()->height(), 5 * grade->verticalHeader()->defaultSectionSize());
        EXPECT_TRUE(grade->isVisible());
    }
}

// Typing into the month list raises nothing, key by key; the run started
// with a typed month stops at the month check, and the period is the last
// month chosen until another one is chosen.
TEST_F(JanelaDoUsuario, MesDigitadoSoEhLidoAoEscolherOuAoGerar)
{
    QLineEdit* texto = meses()->lineEdit();
    texto->setFocus();
    for (const QString& digitado :
         {QStringLiteral("Janeiro"), QString(), QStringLiteral("99"), QStringLiteral("13 - Mov")}) {
        SCOPED_TRACE(digitado.toStdString());
        mensagens.limpa();
        apagaETecla(texto, digitado);
        EXPECT_TRUE(mensagens.registros().isEmpty())
            << mensagens.registros().value(0).texto.toStdString();
        EXPECT_EQ(dm().Periodo.sDtIni(), QStringLiteral("'01.01.2023'"));
        EXPECT_EQ(dm().Periodo.sDtFim(), QStringLiteral("'31.01.2023'"));
    }
    preenche(0);
    apagaETecla(texto, QStringLiteral("Janeiro"));
    mensagens.limpa();
    QTest::mouseClick(botao("btnGeraArq"), Qt::LeftButton);
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros().front().texto, QStringLiteral("Escolha o Mês de Referência !"));

    // A month typed whole and confirmed, or chosen from the keyboard, is
    // the period at once.
    apagaETecla(texto, QStringLiteral("05 - Maio"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(meses()->currentIndex(), 4);
    EXPECT_EQ(dm().Periodo.sDtIni(), QStringLiteral("'01.05.2023'"));
    EXPECT_EQ(dm().Periodo.sDtFim(), QStringLiteral("'31.05.2023'"));
    EXPECT_EQ(dm().Periodo.Mes(), QStringLiteral("05"));
    meses()->setFocus();
    QTest::keyClick(meses(), Qt::Key_Down);
    EXPECT_EQ(meses()->currentText(), QStringLiteral("06 - Junho"));
    EXPECT_EQ(dm().Periodo.sDtFim(), QStringLiteral("'30.06.2023'"));
    EXPECT_EQ(mensagens.registros().size(), 1);

    // A month typed that the list completes is taken when the box is left:
    // the run's period is the month its folder is named after.
    apagaETecla(texto, QStringLiteral("02 - Fev"));
    ASSERT_EQ(meses()->currentText(), QStringLiteral("02 - Fevereiro"));
    EXPECT_EQ(dm().Periodo.sDtFim(), QStringLiteral("'30.06.2023'"));
    mensagens.limpa();
    QTest::mouseClick(botao("btnGeraArq"), Qt::LeftButton);
    ASSERT_FALSE(mensagens.registros().isEmpty());
    EXPECT_NE(mensagens.registros().front().texto, QStringLiteral("Escolha o Mês de Referência !"));
    EXPECT_EQ(dm().Periodo.sDtIni(), QStringLiteral("'01.02.2023'"));
    EXPECT_EQ(dm().Periodo.sDtFim(), QStringLiteral("'28.02.2023'"));
}

// An entity code that is not in the register leaves no other entity's name
// and unit beside it; a known code typed afterwards brings its own back.
TEST_F(JanelaDoUsuario, EntidadeDesconhecidaLimpaNomeEUnidade)
{
    QLabel* nome = controle<QLabel>(*janela, "lblNome");
    QLineEdit* unidade = campo("edUnidade");
    digitaEntidade(QStringLiteral("1"));
    EXPECT_EQ(nome->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VILA AZUL"));
    EXPECT_EQ(unidade->text(), QStringLiteral("12345"));

    mensagens.limpa();
    digitaEntidade(QStringLiteral("999"));
    ASSERT_FALSE(mensagens.registros().isEmpty());
    EXPECT_EQ(mensagens.registros().front().texto, QStringLiteral("Empresa não encontrada!"));
    EXPECT_EQ(dialogos.consultas, 1);
    EXPECT_EQ(campo("edEmpresa")->text(), QStringLiteral("999"));
    EXPECT_EQ(nome->text(), QString());
    EXPECT_EQ(unidade->text(), QString());

    digitaEntidade(QStringLiteral("1"));
    EXPECT_EQ(nome->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VILA AZUL"));
    EXPECT_EQ(unidade->text(), QStringLiteral("12345"));
    EXPECT_EQ(dm().CODEMPRESA, QStringLiteral("1"));
}

// An entity code that is not a number: the layouts of 2022 and 2021 find
// no such entity and open the lookup; that of 2023 says the code must be a
// number.
TEST(EntidadeQueNaoEhNumero, CadaLayoutComSuaResposta)
{
    struct Caso
    {
        int ano;
        QString mensagem;
        int consultas;
    };
    const Caso casos[] = {
        {2021, QStringLiteral("Empresa não encontrada!"), 1},
        {2022, QStringLiteral("Empresa não encontrada!"), 1},
        {2023, QStringLiteral("O Código da Entidade Contábil deve ser um Número!"), 0},
    };
    InstalacaoGerador instalacao;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ano);
        DialogosDeixados dialogos;
        MensagensGravadas mensagens;
        MensagensNoEscopo escopo(mensagens);
        TfrmGeraArquivoXML janela(*PerfilGerador::DoAno(caso.ano), instalacao.contexto(), nullptr,
                                  &dialogos);
        janela.setAttribute(Qt::WA_DeleteOnClose, false);
        janela.show();
        QApplication::processEvents();
        QLineEdit* empresa = controle<QLineEdit>(janela, "edEmpresa");
        empresa->setFocus();
        QTest::keyClicks(empresa, QStringLiteral("abc"));
        QTest::keyClick(empresa, Qt::Key_Return);
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros().front().texto, caso.mensagem);
        EXPECT_EQ(dialogos.consultas, caso.consultas);
        EXPECT_EQ(controle<QLabel>(janela, "lblNome")->text(), QString());
    }
}

// The folder button opens the picker at the folder the window holds.
TEST_F(JanelaDoUsuario, SeletorDePastaAbreNaPastaEscolhida)
{
    QTest::mouseClick(controle<QToolButton>(*janela, "btnAbrir"), Qt::LeftButton);
    EXPECT_EQ(dialogos.pastasPedidas, QStringList{instalacao().pastaSaida()});
}

// "Imprimir Erros": the wait window is gone when the report shows.
TEST_F(JanelaComErros, AguardeFechaAntesDoRelatorio)
{
    ASSERT_EQ(gera(5), kFimComErros);
    bool aguardeVisivel = true;
    bool relatorioAberto = false;
    QuandoAbrir<QDialog>(
        [&](QDialog& dialogo) {
            relatorioAberto = true;
            aguardeVisivel = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                aguardeVisivel =
                    aguardeVisivel || (w->objectName() == u"frmaguarde" && w->isVisible());
            dialogo.reject();
        },
        {.dono = janela});
    QTest::mouseClick(botao("btnVisualizar"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(relatorioAberto);
    EXPECT_FALSE(aguardeVisivel);
}

// When the run has gone through, the overall bar stands full under its end
// message, with errors or without.
class BarraGeral : public JanelaDoUsuario, public ::testing::WithParamInterface<int>
{
protected:
    BarraGeral() : JanelaDoUsuario(GetParam() == 7 ? kDadosDaRevisao : QStringList{}) {}
};

TEST_P(BarraGeral, CompletaAoFimDaGeracao)
{
    QProgressBar* barra = controle<QProgressBar>(*janela, "GTodos");
    QString vista;
    mensagens.aoMostrar = [&](const QString& texto) {
        vista = texto + QStringLiteral(" %1/%2").arg(barra->value()).arg(barra->maximum());
    };
    gera(GetParam() - 1);
    const QString esperada =
        GetParam() == 7 ? QStringLiteral("Arquivos Gerados Com Sucesso!") : kFimComErros;
    EXPECT_EQ(vista, esperada + QStringLiteral(" 16/16"));
    EXPECT_EQ(barra->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Meses, BarraGeral, ::testing::Values(3, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 7 ? "JulhoSemErros" : "MarcoComErros";
                         });

} // namespace
} // namespace velta::test
