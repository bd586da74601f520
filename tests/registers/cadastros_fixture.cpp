#include "cadastros_fixture.h"

namespace velta::test {

void Cadastros::SetUp()
{
    DbTargetTest::SetUp();
    if (IsSkipped())
        return;
    Instalacao::Opcoes o;
    o.alvo = GetParam();
    m_instalacao = std::make_unique<Instalacao>(o);
    Instalacao& i = *m_instalacao;
    i.cliente(QStringLiteral("PB"));
    i.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CODLO_TCE) "
                             "VALUES (1, 'PREFEITURA', 201001, '030100')"));
    i.executa(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PK_TABUNIDADE, NOME) VALUES "
                             "('020100', 1, 'SECRETARIA DE ADMINISTRACAO E FINANCAS PUBLICAS')"));
    i.executa(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PK_TABUNIDADE, NOME) VALUES "
                             "('030100', 2, 'GABINETE DO PREFEITO')"));
    i.executa(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PK_TABUNIDADE, NOME) VALUES "
                             "('040100', 3, 'SECRETARIA DE SAUDE')"));
    i.executa(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (1, 1, '020100', 'N')"));
    i.executa(QStringLiteral("INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES "
                             "(1, '529.982.247-25', 'JOSE DA SILVA', '1')"));
    i.executa(QStringLiteral("INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES "
                             "(2, '111.444.777-35', 'MARIA CONTADORA', '0')"));
    i.executa(QStringLiteral("ALTER SEQUENCE GEN_MORPA_AGENTEPOLITICO_ID RESTART WITH 10"));
    i.executa(QStringLiteral("ALTER SEQUENCE GEN_MORPA_GESTOR_ID RESTART WITH 10"));
    i.executa(QStringLiteral("ALTER SEQUENCE GEN_MORPA_ORDENADOR_ID RESTART WITH 10"));
    m_dm = std::make_unique<Tdm>(teste.opcoes());
    ASSERT_TRUE(m_dm->Conexao.isOpen());
    teste.mensagens.limpa();
}

void Cadastros::TearDown()
{
    m_dm.reset();
    m_instalacao.reset();
}

int Cadastros::conta(const QString& tabela)
{
    return instalacao().valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

QStringList Cadastros::mensagens()
{
    QStringList textos;
    for (const auto& r : teste.mensagens.registros())
        textos << r.texto;
    teste.mensagens.limpa();
    return textos;
}

} // namespace velta::test
