#include "razao_fixture.h"

#include "data/dm_relatorios.h"
#include "platform/core/currency.h"
#include "statements/plano_contas.h"

namespace velta::test {

namespace {

struct Conta
{
    const char* balco;
    const char* tipo;
    const char* d_c;
    const char* grupo;
    const char* isf;
    const char* titco;
};

const Conta kPlano[] = {
    {"100000000", "S", nullptr, nullptr, nullptr, "ATIVO"},
    {"110000000", "S", nullptr, nullptr, nullptr, "ATIVO CIRCULANTE"},
    {"111000000", "S", nullptr, nullptr, nullptr, "CAIXA E EQUIVALENTES"},
    {"111100000", "S", nullptr, nullptr, nullptr, "CAIXA"},
    {"111110000", "A", "D", "P", "F", "BANCOS CONTA MOVIMENTO"},
    {"111120000", "A", "D", "P", nullptr, "APLICACOES FINANCEIRAS"},
    {"200000000", "S", nullptr, nullptr, nullptr, "PASSIVO"},
    {"211110000", "A", "C", "P", "P", "FORNECEDORES"},
    {"311110000", "A", "D", "P", nullptr, "REMUNERACAO A PESSOAL"},
    {"411110000", "A", "C", "P", nullptr, "IMPOSTOS"},
};

} // namespace

void ComRazao::SetUp()
{
    Instalacao::Opcoes o;
    m_instalacao = std::make_unique<Instalacao>(o);
    Instalacao& i = *m_instalacao;
    i.cliente(estado);
    i.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, CGC, ENDERECO) VALUES "
                             "(1, 'PREFEITURA', 'F', '12345678000195', 'RUA A')"));
    i.executa(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (2, 'CAMARA', 'F')"));
    i.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (7, 'EXECUTIVO')"));
    i.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (8, 'VAZIO')"));
    i.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (7, 1)"));
    QStringList codigos;
    for (const Conta& c : kPlano)
        codigos << QString::fromLatin1(c.balco);
    for (const Conta& c : kPlano) {
        // every ancestor of an account is a title account of the chart
        for (const QString& nivel :
             TPlanoContas::Niveis(QString::fromLatin1(c.balco), QStringLiteral("RR"))) {
            if (codigos.contains(nivel))
                continue;
            codigos << nivel;
            i.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO) VALUES (?, 'S', "
                                     "'TITULO')"),
                      {nivel});
        }
        i.executa(
            QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, GRUPO, "
                           "IDENTIFICADOR_SUP_FINAN, TITCO, TAG) VALUES (?, ?, ?, ?, ?, ?, 2)"),
            {QString::fromLatin1(c.balco), QString::fromLatin1(c.tipo),
             c.d_c ? Value(QString::fromLatin1(c.d_c)) : Value(),
             c.grupo ? Value(QString::fromLatin1(c.grupo)) : Value(),
             c.isf ? Value(QString::fromLatin1(c.isf)) : Value(), QString::fromLatin1(c.titco)});
    }
    QStringList niveis;
    for (int n = 1; n <= 11; ++n)
        niveis << QStringLiteral("N%1 = ?").arg(n);
    for (const QString& codigo : codigos) {
        const QStringList n = TPlanoContas::Niveis(codigo, QStringLiteral("RR"));
        i.executa(QStringLiteral("UPDATE CONPLA_TCE SET ") + niveis.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE BALCO = ?"),
                  {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], codigo});
    }
    // Opening, January, March and December, two entities.
    lanca(1, "2023-01-01", 1, 1, "111110000", 100000, 0);
    lanca(2, "2023-01-01", 1, 1, "211110000", 0, 100000);
    lanca(3, "2023-01-01", 1, 2, "111120000", 5000, 0, "F");
    lanca(4, "2023-01-01", 1, 2, "211110000", 0, 5000);
    lanca(5, "2023-01-15", 4, 1, "111120000", 2550, 0, "F", "1%", "001", "100", "0001");
    lanca(6, "2023-01-15", 4, 1, "411110000", 0, 2550, {}, "1%", "001", "100", "0001");
    lanca(7, "2023-03-10", 4, 1, "311110000", 30000, 0, {}, "12", "0_1", "1'0", "0001", "5501");
    lanca(8, "2023-03-10", 4, 1, "111110000", 0, 30000, {}, "12", "0_1", "1'0", "0001", "5501");
    lanca(9, "2023-03-20", 4, 2, "311110000", 700, 0);
    lanca(10, "2023-03-20", 4, 2, "111120000", 0, 700, "F");
    lanca(11, "2023-03-25", 10, 1, "111110000", 1200, 0);
    lanca(12, "2023-03-25", 10, 1, "111110000", 0, 1200);
    lanca(13, "2023-03-31", 4, 1, "111120000", 400, 0, "P");
    lanca(14, "2023-03-31", 4, 1, "411110000", 0, 400);
    lanca(15, "2023-12-31", 34, 1, "211110000", 100000, 0);
    lanca(16, "2023-12-31", 34, 1, "111110000", 0, 100000);
    m_dm = std::make_unique<Tdm>(teste.opcoes());
    ASSERT_TRUE(m_dm->Conexao.isOpen());
    teste.mensagens.limpa();
}

void ComRazao::TearDown()
{
    // The program's report store keeps the data module it was made on.
    LiberaDmRelatorios();
    m_dm.reset();
    m_instalacao.reset();
}

void ComRazao::lanca(int seq, const QString& data, int ie, int ug, const QString& balco,
                     qint64 debito, qint64 credito, const QString& isf, const QString& vingrupo,
                     const QString& vincodigo, const QString& fongrupo, const QString& foncodigo,
                     const QString& conta)
{
    const auto texto = [](const QString& t) { return t.isEmpty() ? Value() : Value(t); };
    m_instalacao->executa(
        QStringLiteral(
            "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, BALCO, DEBIT, CREDI, "
            "DISCRI, ISF, VINGRUPO, VINCODIGO, FONGRUPO, FONCODIGO, CONTA) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {seq, QDate::fromString(data, Qt::ISODate), ie, ug, balco, Currency::fromScaled(debito, -2),
         Currency::fromScaled(credito, -2), QStringLiteral("HISTORICO %1").arg(seq), texto(isf),
         texto(vingrupo), texto(vincodigo), texto(fongrupo), texto(foncodigo),
         conta.isEmpty() ? Value() : Value(conta.toInt())});
}

QStringList ComRazao::mensagens()
{
    return teste.textos();
}

} // namespace velta::test
