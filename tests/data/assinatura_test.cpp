#include "data/assinatura.h"
#include "data/report_header.h"
#include "instalacao.h"
#include "platform/report/data_source.h"
#include "relatorio_exemplo.h"
#include "shell/imprime_qstring.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

const QString kDocumento = QStringLiteral("ASSINATURA_RELATORIO.XML");

class Assinaturas : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        entidade(1, QStringLiteral("PREFEITURA"));
        entidade(12, QStringLiteral("CAMARA"));
        entidade(123, QStringLiteral("FUNDO DE SAUDE"));
        instalacao.executa(QStringLiteral(
            "UPDATE TABEMPRESA SET NOME_CONT = 'ANA CONTADORA', CARGO_CONTADOR = 'CONTADORA "
            "CRC 99', CPF_CONT = '111.222.333-44', NOME_AUTORID = 'PREFEITO JOSE' WHERE "
            "EMPRESA = 1"));
        unidade(1, QStringLiteral("02"), QStringLiteral("SECRETARIA DE SAUDE"), 1,
                QStringLiteral("N"));
        unidade(2, QStringLiteral("01"), QStringLiteral("GABINETE"), 1, QStringLiteral("N"));
        unidade(3, QStringLiteral("09"), QStringLiteral("SO EXTRA"), 1, QStringLiteral("S"));
        unidade(4, QStringLiteral("05"), QStringLiteral("DA CAMARA"), 12, QStringLiteral("N"));
    }

    void entidade(int numero, const QString& nome)
    {
        instalacao.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)"),
                           {numero, nome});
    }
    void unidade(int chave, const QString& codlo, const QString& nome, int empresa,
                 const QString& extra)
    {
        instalacao.executa(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PK_TABUNIDADE) "
                                          "VALUES (?, ?, ?)"),
                           {codlo, nome, chave});
        instalacao.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, "
                                          "FK_TABUNIDADE) VALUES (?, ?, ?, ?, ?)"),
                           {chave, empresa, codlo, extra, chave});
    }

    // The stored document as a dataset.
    std::unique_ptr<ClientDataSet> guardado()
    {
        auto cds = std::make_unique<ClientDataSet>();
        dm->LOAD_XML_DB(*cds, ArquivoAssinaturas());
        return cds;
    }
    bool existe()
    {
        return instalacao
                   .valor(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES WHERE "
                                         "NOMEARQUIVO = ?"),
                          {kDocumento})
                   .toInt() == 1;
    }
    void guardaBruto(const QByteArray& bytes)
    {
        instalacao.executa(QStringLiteral("DELETE FROM XMLFORFILES"));
        instalacao.executa(
            QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"),
            {kDocumento, bytes});
    }

    void preenche(TDefineAssinaturas& editor, const QString& prefixo)
    {
        for (LadoAssinatura lado : kLadosAssinatura) {
            BlocoAssinatura& b = editor.bloco(lado);
            b.nome = prefixo + QStringLiteral(" ") + SufixoLado(lado);
            b.cargo = QStringLiteral("CARGO ") + SufixoLado(lado);
            b.cpf = QStringLiteral("CPF ") + SufixoLado(lado);
        }
        editor.bloco(LadoAssinatura::Centro).faz = false;
        editor.bloco(LadoAssinatura::Direita).tipo = 2;
    }
};

TEST_F(Assinaturas, PrimeiroUsoGuardaDocumentoVazioEBlocosMarcados)
{
    ASSERT_FALSE(existe());
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    EXPECT_TRUE(existe());
    EXPECT_EQ(editor.VarCodEMP, QStringLiteral("0"));
    EXPECT_EQ(editor.entidades,
              (QStringList{QStringLiteral("0 - CONSOLIDADO"), QStringLiteral("1 - PREFEITURA"),
                           QStringLiteral("12 - CAMARA"), QStringLiteral("123 - FUNDO DE SAUDE")}));
    EXPECT_FALSE(editor.ofereceUnidade);
    for (const BlocoAssinatura& b : editor.blocos) {
        EXPECT_TRUE(b.faz);
        EXPECT_TRUE(b.nome.isEmpty());
        EXPECT_EQ(b.tipo, 0);
    }
    const auto cds = guardado();
    EXPECT_TRUE(cds->isEmpty());
    EXPECT_EQ(cds->fieldCount(), 17);
    EXPECT_TRUE(cds->findField(QStringLiteral("CODLO")));
}

TEST_F(Assinaturas, DocumentoVaiEVoltaPorEntidade)
{
    {
        TDefineAssinaturas editor(*dm);
        ASSERT_TRUE(editor.FormShow());
        preenche(editor, QStringLiteral("CONSOLIDADO"));
        editor.BtnConfirmaClick();
        editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
        preenche(editor, QStringLiteral("PREFEITURA"));
        editor.BtnConfirmaClick();
        ASSERT_FALSE(teste.mensagens.registros().isEmpty());
        EXPECT_EQ(teste.mensagens.registros().back().texto, QStringLiteral("Salvo com Sucesso!"));
    }
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    EXPECT_EQ(editor.bloco(LadoAssinatura::Esquerda).nome, QStringLiteral("CONSOLIDADO ESQUERDA"));
    editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
    EXPECT_EQ(editor.bloco(LadoAssinatura::Esquerda).nome, QStringLiteral("PREFEITURA ESQUERDA"));
    EXPECT_EQ(editor.bloco(LadoAssinatura::Direita).cpf, QStringLiteral("CPF DIREITA"));
    EXPECT_FALSE(editor.bloco(LadoAssinatura::Centro).faz);
    EXPECT_TRUE(editor.bloco(LadoAssinatura::Esquerda).faz);
    EXPECT_EQ(editor.bloco(LadoAssinatura::Direita).tipo, 2);
    editor.cboEmpChange(QStringLiteral("12 - CAMARA"));
    EXPECT_TRUE(editor.bloco(LadoAssinatura::Esquerda).nome.isEmpty());

    const auto cds = guardado();
    EXPECT_EQ(cds->recordCount(), 2);
    EXPECT_TRUE(cds->locate(QStringLiteral("COD_EMPRESA"), QStringLiteral("0")));
}

// The entity number is read whole from its line.
TEST_F(Assinaturas, NumeroDaEntidadeLidoInteiro)
{
    const struct
    {
        const char* linha;
        const char* numero;
    } casos[] = {{"0 - CONSOLIDADO", "0"}, {"12 - CAMARA", "12"},  {"01 - X", "1"},
                 {"1 - PREFEITURA", "1"},  {"123 - FUNDO", "123"}, {"1000 - MIL", "1000"}};
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    for (const auto& caso : casos) {
        editor.cboEmpChange(QString::fromUtf8(caso.linha));
        EXPECT_EQ(editor.VarCodEMP, QString::fromLatin1(caso.numero)) << caso.linha;
    }
}

TEST_F(Assinaturas, Entidade123FicaComo123)
{
    {
        TDefineAssinaturas editor(*dm);
        ASSERT_TRUE(editor.FormShow());
        editor.cboEmpChange(QStringLiteral("123 - FUNDO DE SAUDE"));
        preenche(editor, QStringLiteral("FUNDO"));
        editor.BtnConfirmaClick();
    }
    const auto cds = guardado();
    ASSERT_EQ(cds->recordCount(), 1);
    EXPECT_EQ(cds->fieldByName(QStringLiteral("COD_EMPRESA")).asString(), QStringLiteral("123"));
    // Entity 12 does not take the signatures of 123.
    teste.mensagens.responde(Botao::Nao);
    EXPECT_TRUE(dm->VerificaAssinatura(QStringLiteral("12")));
    EXPECT_TRUE(dm->CdsAssinatura.isEmpty());
    EXPECT_TRUE(dm->VerificaAssinatura(QStringLiteral("123")));
    EXPECT_EQ(dm->CdsAssinatura.fieldByName(QStringLiteral("NOME_ESQUERDA")).asString(),
              QStringLiteral("FUNDO ESQUERDA"));
}

TEST_F(Assinaturas, DocumentoAnteriorSemCodloEhConvertidoUmaVez)
{
    ClientDataSet anterior;
    DeclaraCamposAssinatura(anterior, false);
    anterior.createDataSet();
    anterior.append();
    anterior.fieldByName(QStringLiteral("COD_EMPRESA")).setValue(QStringLiteral("0"));
    anterior.fieldByName(QStringLiteral("FAZ_ESQUERDA")).setValue(true);
    anterior.fieldByName(QStringLiteral("NOME_ESQUERDA")).setValue(QStringLiteral("ANTIGA"));
    anterior.fieldByName(QStringLiteral("FAZ_CENTRO")).setValue(false);
    anterior.fieldByName(QStringLiteral("FAZ_DIREITA")).setValue(true);
    anterior.fieldByName(QStringLiteral("TIPO_ESQUERDA")).setValue(3);
    anterior.post();
    dm->SAVE_XML_DB(anterior, ArquivoAssinaturas());
    ASSERT_FALSE(guardado()->findField(QStringLiteral("CODLO")));

    {
        TDefineAssinaturas editor(*dm);
        ASSERT_TRUE(editor.FormShow());
        EXPECT_TRUE(teste.mensagens.registros().isEmpty());
        // The stored blocks show at once, so that a confirmation cannot
        // blank them.
        EXPECT_EQ(editor.bloco(LadoAssinatura::Esquerda).nome, QStringLiteral("ANTIGA"));
        EXPECT_EQ(editor.bloco(LadoAssinatura::Esquerda).tipo, 3);
        EXPECT_FALSE(editor.bloco(LadoAssinatura::Centro).faz);
    }
    const auto cds = guardado();
    ASSERT_TRUE(cds->findField(QStringLiteral("CODLO")));
    ASSERT_EQ(cds->recordCount(), 1);
    EXPECT_EQ(cds->fieldByName(QStringLiteral("NOME_ESQUERDA")).asString(),
              QStringLiteral("ANTIGA"));
    EXPECT_TRUE(cds->fieldByName(QStringLiteral("CODLO")).asString().isEmpty());

    TDefineAssinaturas outra(*dm);
    ASSERT_TRUE(outra.FormShow());
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
    EXPECT_EQ(outra.bloco(LadoAssinatura::Esquerda).nome, QStringLiteral("ANTIGA"));
}

TEST_F(Assinaturas, DocumentoDanificadoApagadoComConsentimento)
{
    guardaBruto("isto não é um pacote de dados");
    teste.mensagens.responde(Botao::Sim);
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    const auto& registros = teste.mensagens.registros();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros[0].texto.startsWith(
        QStringLiteral("Ocorreu um problema ao tentar carregar as assinaturas!\rErro:")))
        << s(registros[0].texto);
    EXPECT_TRUE(registros[0].texto.endsWith(
        QStringLiteral("\rDeseja que o sistema apague as assinaturas atuais para corrigir o "
                       "problema?")));
    EXPECT_EQ(registros[0].tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(registros[0].padrao, Botao::Nao);
    EXPECT_EQ(registros[1].texto,
              QStringLiteral("As assinaturas foram apagadas para tentar corrigir o problema! "
                             "Informe novamente as assinaturas!"));
    EXPECT_EQ(registros[1].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(guardado()->isEmpty());
    EXPECT_TRUE(guardado()->findField(QStringLiteral("CODLO")));
}

TEST_F(Assinaturas, DocumentoDanificadoMantidoSemConsentimento)
{
    guardaBruto("isto não é um pacote de dados");
    teste.mensagens.responde(Botao::Nao);
    TDefineAssinaturas editor(*dm);
    EXPECT_FALSE(editor.FormShow());
    EXPECT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(instalacao.valor(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES")).toBytes(),
              QByteArray("isto não é um pacote de dados"));
}

TEST_F(Assinaturas, UnidadesSoParaClienteDeZodevorEForaDoConsolidado)
{
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    editor.cboEmpChange(QStringLiteral("0 - CONSOLIDADO"));
    EXPECT_FALSE(editor.ofereceUnidade);
    EXPECT_TRUE(editor.unidades.isEmpty());

    editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
    EXPECT_TRUE(editor.ofereceUnidade);
    EXPECT_EQ(editor.unidades, (QStringList{QStringLiteral("      ASSUME ASSINATURA DA ENTIDADE"),
                                            QStringLiteral("01 - GABINETE"),
                                            QStringLiteral("02 - SECRETARIA DE SAUDE")}));

    instalacao.executa(QStringLiteral("UPDATE CADCLI SET EST = 'SP'"));
    dm->qrCliente.close();
    editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
    EXPECT_FALSE(editor.ofereceUnidade);
    EXPECT_TRUE(editor.unidades.isEmpty());
    EXPECT_TRUE(editor.VarCodUNIDADE.isEmpty());
}

TEST_F(Assinaturas, BlocosDaUnidadeAParteDosDaEntidade)
{
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
    preenche(editor, QStringLiteral("ENTIDADE"));
    editor.BtnConfirmaClick();
    editor.cboUnidadeChange(QStringLiteral("02 - SECRETARIA DE SAUDE"));
    EXPECT_EQ(editor.VarCodUNIDADE, QStringLiteral("02"));
    EXPECT_TRUE(editor.bloco(LadoAssinatura::Esquerda).nome.isEmpty());
    preenche(editor, QStringLiteral("SAUDE"));
    editor.BtnConfirmaClick();

    editor.cboUnidadeChange(QStringLiteral("      ASSUME ASSINATURA DA ENTIDADE"));
    EXPECT_TRUE(editor.VarCodUNIDADE.isEmpty());
    EXPECT_EQ(editor.bloco(LadoAssinatura::Esquerda).nome, QStringLiteral("ENTIDADE ESQUERDA"));

    // Another entity starts on its own blocks, not on the unit chosen last.
    editor.cboUnidadeChange(QStringLiteral("02 - SECRETARIA DE SAUDE"));
    editor.cboEmpChange(QStringLiteral("0 - CONSOLIDADO"));
    EXPECT_TRUE(editor.VarCodUNIDADE.isEmpty());
    preenche(editor, QStringLiteral("CONS"));
    editor.BtnConfirmaClick();
    const auto cds = guardado();
    EXPECT_EQ(cds->recordCount(), 3);
    EXPECT_EQ(cds->lookup(QStringLiteral("COD_EMPRESA;CODLO"),
                          {QStringLiteral("1"), QStringLiteral("02")},
                          QStringLiteral("NOME_ESQUERDA"))[0]
                  .toString(),
              QStringLiteral("SAUDE ESQUERDA"));
    EXPECT_TRUE(cds->locate(QStringLiteral("COD_EMPRESA"), QStringLiteral("0")));
    EXPECT_TRUE(cds->fieldByName(QStringLiteral("CODLO")).asString().isEmpty());

    // A report of entity 1 takes the entity's own row, not the unit's.
    teste.mensagens.limpa();
    ASSERT_TRUE(dm->VerificaAssinatura(QStringLiteral("1")));
    auto fonte = FonteAssinatura(dm->CdsAssinatura);
    ASSERT_EQ(fonte->rowCount(), 1);
    fonte->first();
    EXPECT_EQ(fonte->value(QStringLiteral("NOME_ESQUERDA")).toString(),
              QStringLiteral("ENTIDADE ESQUERDA"));
    EXPECT_EQ(fonte->fieldNames().size(), 16);
    EXPECT_FALSE(fonte->fieldNames().contains(QStringLiteral("CODLO")));
}

TEST_F(Assinaturas, RedefinirParaCopiaDoCadastroDaEntidade)
{
    TDefineAssinaturas editor(*dm);
    ASSERT_TRUE(editor.FormShow());
    editor.cboEmpChange(QStringLiteral("1 - PREFEITURA"));
    preenche(editor, QStringLiteral("GUARDADO"));
    editor.BtnConfirmaClick();
    editor.bloco(LadoAssinatura::Esquerda).faz = false;

    editor.PreencheAssinaturaPorTipo(LadoAssinatura::Esquerda, 2);
    const BlocoAssinatura& esquerda = editor.bloco(LadoAssinatura::Esquerda);
    EXPECT_EQ(esquerda.nome, QStringLiteral("ANA CONTADORA"));
    EXPECT_EQ(esquerda.cargo, QStringLiteral("CONTADORA CRC 99"));
    EXPECT_EQ(esquerda.cpf, QStringLiteral("111.222.333-44"));
    EXPECT_FALSE(esquerda.faz) << "the check box stays as it was";
    EXPECT_EQ(esquerda.tipo, 2);
    EXPECT_EQ(editor.bloco(LadoAssinatura::Centro).nome, QStringLiteral("GUARDADO CENTRO"));

    editor.PreencheAssinaturaPorTipo(LadoAssinatura::Esquerda, 1);
    EXPECT_EQ(esquerda.nome, QStringLiteral("PREFEITO JOSE"));

    editor.PreencheAssinaturaPorTipo(LadoAssinatura::Esquerda, 0);
    EXPECT_EQ(esquerda.nome, QStringLiteral("GUARDADO ESQUERDA"));

    // The consolidated scope has no register row: the stored block stays.
    editor.cboEmpChange(QStringLiteral("0 - CONSOLIDADO"));
    preenche(editor, QStringLiteral("CONS"));
    editor.BtnConfirmaClick();
    editor.PreencheAssinaturaPorTipo(LadoAssinatura::Direita, 2);
    EXPECT_EQ(editor.bloco(LadoAssinatura::Direita).nome, QStringLiteral("CONS DIREITA"));
}

} // namespace
} // namespace velta::test
