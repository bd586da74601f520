/*
 * Builds on disk a complete installation for the benchmarks: the folder tree, an accounting
 * database, a chart database, the code lists and the INI file. The constructor does all the work,
 * so an object that exists has its files in place and its accessors only return paths. The
 * accounting rows are filled in order of dependence: registers, suppliers, commitments, accounts,
 * then the journal, whose block looks up suppliers and accounts written before it. Values are
 * computed from row counters and not drawn at random, so the same scale gives the same rows on
 * each build. SQL is written for 2023 and passes through doAno, which moves it to the exercise of
 * the scale.
 */
#include "base_sintetica.h"

#include "controls/cpf_cnpj.h"
#include "platform/dataset/client_dataset.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/perfil_gerador.h"

#include <array>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace velta::bench {

namespace {

// The databases are created under this user, and the benchmarks open them on the embedded engine
// with the same name.
constexpr const char* kDono = "DRVKOVA8";

// No password is set here: the build works on a local file path, not through the loopback server.
db::ConnectionParams parametros(const QString& arquivo)
{
    db::ConnectionParams p;
    p.database = arquivo;
    p.user = QString::fromLatin1(kDono);
    p.charset = db::Charset::Win1252;
    return p;
}

// Returns the connection still open, so the caller can go on filling the database it has just
// created from the script.
db::Connection cria(const QString& arquivo, const QString& script)
{
    // A database left at this path by an earlier build is deleted first, so that create() and the
    // script start from nothing. When there is no such file, remove() just returns false.
    QFile::remove(arquivo);
    db::Connection conexao(parametros(arquivo));
    conexao.create();
    conexao.executeScriptFile(script);
    return conexao;
}

// Each call is a transaction of its own, committed before it returns. Later calls depend on this:
// the rows of BENCH_CONTAS can be inserted only once its CREATE TABLE is committed. If the
// statement throws, the commit is not reached.
void executa(db::Connection& conexao, const QString& sql, std::initializer_list<Value> valores = {})
{
    db::Transaction t(conexao);
    t.execute(sql, valores);
    t.commit();
}

// The first digits of the accounts of each current-account type, four
// accounts a type; the digit after them tells the accounts apart. The
// classes decide what the items carry: the surplus indicator of class 1,
// the posting's own budget unit in classes 5 and 6, the kinds of restos by
// the account.
// clang-format off
constexpr std::array<const char*, 22> kRaizes = {
    "21891", "11111", "11112", "21311", "11211", "52110", "62110", "52211", "52212", "62213",
    "62214", "62215", "62216", "53210", "63190", "63220", "63130", "21881", "35120", "45120",
    "33110", "82111"};
// clang-format on

// The registers a March run reads besides the journal: a city hall and a
// health fund sharing the management unit 12345, ten budget units with their
// managers and authorisers, categories, revenue codes and bank accounts
// related to the court's codes, the funding groups.
const char* const kCadastros[] = {
    "INSERT INTO CADCLI (CLNT1, ENDERE, CID, EST, CGC, MEXER, FORMATO_EMP) VALUES "
    "('PREFEITURA MUNICIPAL DE PORTO GRANDE', 'AVENIDA CENTRAL, 1', 'PORTO GRANDE', 'RR', "
    "'11.222.333/0001-81', '2023', 'P')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CODLO_TCE, CGC) VALUES "
    "(1, 'PREFEITURA MUNICIPAL DE PORTO GRANDE', 1, 12345, '020101', '11.222.333/0001-81')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CODLO_TCE, CGC) VALUES "
    "(2, 'FUNDO MUNICIPAL DE SAUDE', 2, 12345, '020201', '33.555.444/0001-42')",
    // The plan, the guidelines and the budget laws that January sends.
    "INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, LEI, DTPUBL, ANOINI) VALUES "
    "('NV', 'PPA', '1234/2021', '2021-12-20', 2022)",
    "INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, LEI, DTPUBL) VALUES "
    "('NV', 'LDO', '1301/2022', '2022-07-15')",
    "INSERT INTO PARAMORC (LEI, DTPUBLICACAO, PERCE, TAMORGAO) VALUES "
    "('1320/2022', '2022-12-22', 20, 3)",
    "INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES "
    "(1, '529.982.247-25', 'PREFEITO', '1')",
    "INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (1, '110', 'GERAL')",
    "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES "
    "(1, '110', '000', 'GERAL')",
    "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) "
    "VALUES ('3.3.90.30.01', 'COMBUSTIVEIS', '3', '3', '90', '30', '01', '3.3.90.30.01')",
    "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) "
    "VALUES ('3.3.90.39.05', 'SERVICOS TECNICOS', '3', '3', '90', '39', '05', '3.3.90.39.05')",
    "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) "
    "VALUES ('3.1.90.11.01', 'VENCIMENTOS', '3', '1', '90', '11', '01', '3.1.90.11.01')",
    "INSERT INTO RECTAB (CODRE, NOMREC, CODRE_ORIGEM, IMPORTADO) VALUES "
    "('1113.05.0.1.00.00.00', 'IRRF', '1113.05.0.1', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA, COD_TCE) VALUES "
    "(9000, 1, '1113.05.0.1.00.00.00', 1000000, 'N', '11130501')",
    "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA, NOME, BANCO, AGENCIA, CONTAC, BALCO, CLASSPI) "
    "VALUES (1, 1, 1, 'BANCO DO BRASIL MOVIMENTO', '001', '1234-5', '56789-0', '111110100', '1')",
};

// Budget units, their registers and fichas; revenue codes.
const char* const kBlocoCadastros = R"(
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE U VARCHAR(10);
BEGIN
    WHILE (I < 10) DO BEGIN
        U = IIF(I < 8, '02010' || (I + 1), '02020' || (I - 7));
        INSERT INTO TABUNIDADE (CODLO, NOME, CODAUDESP, DT_INSERIR)
            VALUES (:U, 'UNIDADE ' || :U, '12345', DATE '2023-01-02');
        INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI)
            VALUES (:I + 1, 1, :U, DATE '2023-01-01');
        INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)
            VALUES (:I + 1, 1, :U, DATE '2023-01-01', DATE '2023-12-31');
        I = I + 1;
    END
    I = 0;
    WHILE (I < 200) DO BEGIN
        U = IIF(MOD(I, 5) = 4, '02020' || (MOD(I, 2) + 1), '02010' || (MOD(I, 8) + 1));
        INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA,
                            BALCO, DOTAC, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
            VALUES (:I + 1, IIF(MOD(:I, 5) = 4, 2, 1), :U, '04', '122', '0001', '2001', 'N',
                    '522110000', 1000000, '1', '500', '1001', '110', '000');
        I = I + 1;
    END
    I = 0;
    WHILE (I < 20) DO BEGIN
        INSERT INTO RECTAB (CODRE, NOMREC, CODRE_ORIGEM, IMPORTADO)
            VALUES ('1112.50.1.1.00.00.' || LPAD(:I, 2, '0'), 'RECEITA ' || :I, '1112.50.1.1', 'S');
        INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA, COD_TCE)
            VALUES (:I + 1, 1, '1112.50.1.1.00.00.' || LPAD(:I, 2, '0'), 100000, 'N', '11125011');
        I = I + 1;
    END
    INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (1, '500', 'LIVRES');
    INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (2, '501', 'LIVRES');
    INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (3, '540', 'FUNDEB');
    INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (4, '552', 'SAUDE');
    INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (5, '600', 'SAUDE');
END
)";

// N commitments for F suppliers, the first R of them also liquidated, paid and given a retention;
// an R above N gives only N. Keys start at 1, while days, fichas and suppliers go round: I = 200
// falls on 15 March (200 mod 31 = 14), on ficha 1 and, with 2000 suppliers, on supplier 201. F
// must be above zero because it is a divisor. The smallest commitment is 1000, so the 500
// liquidated and paid always fits in it.
const char* const kBlocoEmpenhos = R"(
EXECUTE BLOCK (N INTEGER = ?, F INTEGER = ?, R INTEGER = ?) AS
DECLARE I INTEGER = 0;
DECLARE CATEC VARCHAR(20);
DECLARE DIA DATE;
BEGIN
    WHILE (I < N) DO BEGIN
        CATEC = DECODE(MOD(I, 3), 0, '3.3.90.30.01', 1, '3.3.90.39.05', '3.1.90.11.01');
        DIA = DATEADD(MOD(I, 31) DAY TO DATE '2023-03-01');
        INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, CATEGORIA, GRUPO,
                            MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, PRODU, LICIT,
                            PROCLIC)
            VALUES (:I + 1, LPAD(:I + 1, 6, '0'), MOD(:I, 200) + 1, MOD(:I, :F) + 1, :DIA,
                    1000 + :I, 'OR', :CATEC, SUBSTRING(:CATEC FROM 1 FOR 1),
                    SUBSTRING(:CATEC FROM 3 FOR 1), SUBSTRING(:CATEC FROM 5 FOR 2),
                    SUBSTRING(:CATEC FROM 8 FOR 2), SUBSTRING(:CATEC FROM 11 FOR 2), '110', '000',
                    'AQUISICAO DE MATERIAIS E SERVICOS PARA A MANUTENCAO DAS ATIVIDADES, EMPENHO '
                    || :I, 'PREGAO ELETRONICO', LPAD(MOD(:I, 90) + 1, 4, '0') || '/2023');
        IF (I < R) THEN BEGIN
            INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, DTPAG, VAPAG)
                VALUES (:I + 1, 1, :DIA, 500, :DIA, 500);
            INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, COMP, CONTA, VALOR)
                VALUES (:I + 1, :I + 1, 1, :DIA, 'N', 1, 500);
            INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB, VALOR) VALUES (:I + 1, :I + 1, 1, 500);
            INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, PKEMP, NUMSUB)
                VALUES (:I + 1, 9000, :DIA, 25.50, :I + 1, 1);
        END
        I = I + 1;
    END
END
)";

// Four postings an entry: two debits on an account of one type, two
// credits on one of the next, with the detail columns every type reads.
const char* const kBlocoDiario = R"(
EXECUTE BLOCK (N INTEGER = ?, E INTEGER = ?, F INTEGER = ?) AS
DECLARE I INTEGER = 0;
DECLARE J INTEGER;
DECLARE K INTEGER;
DECLARE UG INTEGER;
DECLARE CONTA VARCHAR(21);
DECLARE VALOR NUMERIC(15,2);
DECLARE DIA DATE;
DECLARE U VARCHAR(10);
DECLARE FORN VARCHAR(20);
BEGIN
    WHILE (I < N) DO BEGIN
        DIA = DATEADD(MOD(I, 31) DAY TO DATE '2023-03-01');
        UG = IIF(MOD(I, 5) = 4, 2, 1);
        SELECT AUDESP_NUMERO FROM DESFOR WHERE CODIF = MOD(:I, :F) + 1 INTO :FORN;
        U = IIF(UG = 2, '02020' || (MOD(I, 2) + 1), '02010' || (MOD(I, 8) + 1));
        J = 0;
        WHILE (J < 4) DO BEGIN
            K = 2 * MOD(I, 11) + MOD(J, 2);
            SELECT BALCO FROM BENCH_CONTAS WHERE K = :K AND V = MOD(:I / 11 + :J / 2, 4)
                INTO :CONTA;
            VALOR = IIF(J < 2, 100 + MOD(I * 37, 1000) + 0.25, 50 + MOD(I * 13, 500));
            INSERT INTO CONDIA_TCE (SEQUENCIA, SEQ_SAGRES, DATAE, IE, UG, BALCO, DEBIT, CREDI,
                DISCRI, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC,
                FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, CODRE, BANCO, AGENCIA,
                DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NDOC, ANO_DOC,
                NDOC_TIPO, TPEM_NDOC, DATA_XML, DTREF, NUMLIQ, ORDPGSEQ, NUMEROATO,
                DECRETO_TIPOALT, ORGAORECEBEDOR, ORGAOCONCESSOR)
            VALUES (:I * 4 + :J + 1, 100000 + :I, :DIA, 4, :UG, :CONTA,
                IIF(MOD(:J, 2) = 0, :VALOR, 0), IIF(MOD(:J, 2) = 1, :VALOR, 0),
                'HISTORICO DO LANCAMENTO CONTABIL NUMERO ' || :I || ' DO MES DE MARCO', :U, :U,
                '04', '122', '0001', '2001',
                DECODE(MOD(:I, 3), 0, '3.3.90.30', 1, '3.3.90.39', '3.1.90.11'), '1',
                DECODE(MOD(:I, 5), 0, '500', 1, '501', 2, '540', 3, '552', '600'),
                IIF(MOD(:I, 2) = 0, '1001', '0000'), '110', '000',
                '111250110000' || LPAD(MOD(:I, 20), 2, '0'), '001', '1234', '5',
                LPAD(MOD(:I, 10) + 1, 5, '0'), '1', '1',
                :FORN,
                LPAD(MOD(:I, :E) + 1, 6, '0'), '2023', IIF(MOD(:I, 7) = 0, '1', NULL), '1', :DIA,
                DATE '2023-01-01', MOD(:I, 3) + 1, :I / 4 + 1, '15/2023', '1', '020201', '020101');
            J = J + 1;
        END
        I = I + 1;
    END
END
)";

// A taxpayer number with its two check digits: modulus 11 of the digits
// weighed 2, 3, ... from the right (back to 2 after pesoMaximo), no digit
// above 9.
QString comDigitos(QString base, int pesoMaximo)
{
    // The second pass runs over the number with the first check digit already appended, so the
    // order of the passes matters. For 200000003 the first sum is 3*2 + 2*10 = 26, remainder 4,
    // digit 7; the second is 7*2 + 3*3 + 2*11 = 45, remainder 1, digit 0, which gives 20000000370.
    for (int vez = 0; vez < 2; ++vez) {
        int soma = 0;
        int peso = 2;
        for (qsizetype i = base.size() - 1; i >= 0; --i) {
            // The subtraction takes each character for a decimal digit; the base must come without
            // punctuation.
            soma += (base[i].unicode() - u'0') * peso;
            // With a maximum of 9 the weights wrap, as a CNPJ needs: the twelfth digit from the
            // right weighs 5. With 100 they never wrap, since a CPF has at most ten digits to
            // weigh here and stops at weight 11.
            peso = peso == pesoMaximo ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become
        // 0.
        base += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return base;
}

// One supplier number in the two forms that DESFOR stores, with the kind that goes with it.
struct Documento
{
    // Stored in AUDESP_NUMERO, from which the journal block copies it into FORN_IDENT.
    QString digitos;
    // Stored in INSMF, and the form handed to the validators before the insert.
    QString formatado;
    QString tipo; // AUDESP_TIPO: 1 a person's CPF, 2 a company's CNPJ
};

// Supplier i's own number: every fourth one a person, the others companies,
// each number a different one.
Documento documentoDoFornecedor(int i)
{
    // Suppliers 3, 7, 11 and so on are persons. The base 200000000 + i keeps the nine digits a CPF
    // needs before its check digits, and a distinct i gives a distinct base.
    if (i % 4 == 3) {
        const QString d = comDigitos(QString::number(200000000 + i), 100);
        return {d, d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.right(2),
                QStringLiteral("1")};
    }
    // Eight digits of the company, then 0001 for the establishment, make the twelve that precede
    // the check digits. Supplier 0 becomes 10000000000145, formatted 10.000.000/0001-45.
    const QString d = comDigitos(QString::number(10000000 + i) + QStringLiteral("0001"), 9);
    return {d,
            d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
                d.right(2),
            QStringLiteral("2")};
}

} // namespace

// fontes is the root of the source tree, where db/accounting.sql and db/pcasp.sql are read. The
// path is made absolute because it is also written into the INI file, where it must not depend on
// the working directory of the reader. An exception from any step leaves no object, but the files
// already written stay in the folder.
BaseSintetica::BaseSintetica(const QString& pasta, const Escala& escala, const QString& fontes)
    : m_pasta(QDir(pasta).absolutePath()), m_escala(escala), m_fontes(fontes)
{
    QDir raiz(m_pasta);
    // The folders come before the steps below, which create files inside them; mkpath also makes
    // the missing parents.
    raiz.mkpath(QStringLiteral("KOVA_8/ARQ%1").arg(m_escala.ano));
    raiz.mkpath(QStringLiteral("KOVA_8/GRENDA"));
    raiz.mkpath(QStringLiteral("saida"));
    criaContabilidade();
    criaPcasp();
    criaListas();
    criaIni();
}

// Both %1 take the year, giving KOVA_8/ARQ2023/KOVA2023.FDB for 2023. The arg() applies to the
// literal alone, so a percent sign in the folder's name is left as it is.
QString BaseSintetica::banco() const
{
    return m_pasta + QStringLiteral("/KOVA_8/ARQ%1/KOVA%1.FDB").arg(m_escala.ano);
}

QString BaseSintetica::pcasp() const
{
    return m_pasta + QStringLiteral("/KOVA_8/GRENDA/TCE_PCASP.FDB");
}

// The final slash is part of the result: callers append a folder name to it directly.
QString BaseSintetica::saida() const
{
    return m_pasta + QStringLiteral("/saida/");
}

// The replacement is textual and touches each "2023" in the statement, whether in a date, a
// document number or a plain value. For 2022, DATE '2023-03-01' becomes DATE '2022-03-01', while
// other years such as '2021-12-20' stay. A new statement must therefore not contain 2023 with any
// other meaning.
QString BaseSintetica::doAno(const char* sql) const
{
    return QString::fromUtf8(sql).replace(QStringLiteral("2023"), QString::number(m_escala.ano));
}

// The order of the steps matters: commitments refer to the fichas and suppliers inserted before
// them, and the journal block reads DESFOR and BENCH_CONTAS row by row.
void BaseSintetica::criaContabilidade()
{
    db::Connection conexao = cria(banco(), m_fontes + QStringLiteral("/db/accounting.sql"));
    for (const char* sql : kCadastros)
        executa(conexao, doAno(sql));
    executa(conexao, doAno(kBlocoCadastros));
    criaFornecedores(conexao);
    // The values are positional and must follow the block's parameters N, F, R.
    executa(conexao, doAno(kBlocoEmpenhos),
            {m_escala.empenhos, m_escala.fornecedores, m_escala.retencoes});

    // The chart: four analytic accounts of every type, and the balances of
    // January (sent before the benchmark's month) and of March of each for
    // both entities.
    executa(conexao, QStringLiteral("CREATE TABLE BENCH_CONTAS (K INTEGER, V INTEGER, "
                                    "BALCO VARCHAR(21), PRIMARY KEY (K, V))"));
    // k is the number of the current-account type and v the account within it. The pair is also
    // the key of BENCH_CONTAS, so the order of kRaizes carries meaning: moving a root gives its
    // accounts another type.
    for (int k = 0; k < static_cast<int>(kRaizes.size()); ++k) {
        for (int v = 0; v < 4; ++v) {
            // Five digits of the root, one that tells the accounts apart and three zeros: k = 0
            // and v = 0 give 218911000.
            const QString conta = QString::fromLatin1(kRaizes[static_cast<std::size_t>(k)]) +
                                  QString::number(v + 1) + QStringLiteral("000");
            // The type number goes in parentheses at the start of ESPECIFIC, as in "(4) TIPO".
            // Type 4 is the one marked P instead of F.
            executa(conexao,
                    QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, "
                                   "IDENTIFICADOR_SUP_FINAN) VALUES (?, ?, 'A', 'D', ?, ?)"),
                    {conta, QStringLiteral("CONTA ") + conta, QStringLiteral("(%1) TIPO").arg(k),
                     k == 4 ? QStringLiteral("P") : QStringLiteral("F")});
            // This helper table lets the journal block find an account from two numbers computed
            // from its counters.
            executa(conexao, QStringLiteral("INSERT INTO BENCH_CONTAS VALUES (?, ?, ?)"),
                    {k, v, conta});
            // The balances are fixed figures that agree among themselves (1000 + 500 - 200 =
            // 1300); they are not summed from the postings.
            for (int mes : {1, 3})
                for (int ug = 1; ug <= 2; ++ug)
                    executa(conexao,
                            QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, "
                                           "SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
                                           "(?, ?, ?, 'F', 1000, 500, 200, 1300)"),
                            {mes, ug, conta});
        }
    }
    executa(conexao, doAno(kBlocoDiario),
            {m_escala.lancamentos, m_escala.empenhos, m_escala.fornecedores});
    // The statistics the optimizer reads are those of the filled tables.
    executa(conexao, QStringLiteral("SET STATISTICS INDEX IX_CONDIA_TCE_SEQ_SAGRES"));
    executa(conexao, QStringLiteral("SET STATISTICS INDEX IX_CONDIA_TCE_DATAE"));
    executa(conexao, QStringLiteral("SET STATISTICS INDEX IX_CONDIA_TCE_BALCO"));
}

// The suppliers, with valid numbers of their own, and the two entities
// themselves, which a run requires among them.
void BaseSintetica::criaFornecedores(db::Connection& conexao)
{
    // One transaction and one prepared statement serve all the rows, so the statement is not
    // prepared again for each supplier, and an exception on the way leaves the commit unreached.
    db::Transaction t(conexao);
    db::Statement insere = t.prepare(QStringLiteral(
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEP, TELEF, CEPCI, UF,"
        " CODTIP, AUDESP_NUMERO, AUDESP_TIPO) VALUES (?, ?, ?, ?, '10', 'CENTRO', '69300-000',"
        " '95 3224-0000', 'BOA VISTA', 'RR', '03', ?, ?)"));
    // CODIF runs from 1 to the number of suppliers, the same range that MOD(I, F) + 1 yields in
    // the commitment and journal blocks, so their lookups find a row.
    for (int i = 0; i < m_escala.fornecedores; ++i) {
        const Documento d = documentoDoFornecedor(i);
        // Checks the digits computed here against the application's own validators, so that a
        // mistake in the generator stops the build instead of reaching the measured run.
        if (!(d.tipo == u"1" ? CPFValido(d.formatado) : CNPJValido(d.formatado)))
            throw std::logic_error("número de fornecedor inválido: " + d.formatado.toStdString());
        insere.execute(t, {i + 1, QStringLiteral("FORNECEDOR NUMERO %1").arg(i), d.formatado,
                           QStringLiteral("RUA %1").arg(i), d.digitos, d.tipo});
    }
    // These are the numbers that TABEMPRESA holds for the two entities; a change must be made in
    // both places.
    const std::pair<const char*, const char*> entidades[] = {
        {"11.222.333/0001-81", "PREFEITURA MUNICIPAL DE PORTO GRANDE"},
        {"33.555.444/0001-42", "FUNDO MUNICIPAL DE SAUDE"}};
    // The entities take the codes after the last supplier, 2001 and 2002 when there are 2000. The
    // blocks never reach those codes, so no commitment or posting falls on them.
    int codif = m_escala.fornecedores;
    for (const auto& [cnpj, nome] : entidades) {
        const QString numero = QString::fromLatin1(cnpj);
        insere.execute(
            t, {++codif, QString::fromLatin1(nome), numero, QStringLiteral("AVENIDA CENTRAL"),
                QString(numero).remove(u'.').remove(u'/').remove(u'-'), QStringLiteral("2")});
    }
    t.commit();
}

// Only the script fills this database. The returned connection is a temporary and ends with the
// statement.
void BaseSintetica::criaPcasp()
{
    cria(pcasp(), m_fontes + QStringLiteral("/db/pcasp.sql"));
}

void BaseSintetica::criaListas()
{
    // The lists under the names the exercise's profile reads.
    const PerfilGerador* perfil = PerfilGerador::DoAno(m_escala.ano);
    // There is no profile for an exercise without a generator, and the file names below come from
    // it. This is found only after both databases are built, so a caller should check the year
    // beforehand.
    if (!perfil)
        throw std::runtime_error("sem gerador para o exercício " + std::to_string(m_escala.ano));
    // Writes one list file. The values of each row must be in the order of campos, and the fields
    // are declared before createDataSet() so that the rows have columns to go into.
    const auto lista = [&](const QString& arquivo, const QStringList& campos,
                           const std::vector<std::vector<Value>>& linhas) {
        ClientDataSet dados;
        // All the columns are text, codes included, which keeps leading zeros such as those of
        // "001".
        for (const QString& campo : campos)
            dados.declareField(campo, FieldType::String, campo == u"DESCRICAO" ? 256 : 25);
        dados.createDataSet();
        for (const auto& linha : linhas)
            dados.appendRecord(linha);
        dados.saveToFile(m_pasta + QStringLiteral("/KOVA_8/GRENDA/") + arquivo);
    };
    // The elements and subelements are those of the three categories in TABCATEC: 3.3.90.30.01
    // appears here as 30 and 001.
    lista(perfil->arquivoSubElemento,
          {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
          {{"30", "001", "COMBUSTIVEIS"}, {"39", "005", "SERVICOS"}, {"11", "001", "VENCIMENTOS"}});
    lista(perfil->arquivoFonteRecurso, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
          {{"500", "RECURSOS LIVRES"}, {"600", "SAUDE"}});
    // 110 is the VINGRUPO that the commitments and postings carry.
    lista(perfil->arquivoCodigoAplicacao, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
          {{"110", "GERAL"}});
    // The two codes are the COD_TCE values given to the revenue rows of RECDIS.
    lista(perfil->arquivoReceitaOrcamentaria,
          {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
          {{"11125011", "IPTU"}, {"11130501", "IRRF"}});
}

// The tool receives the folder of this file as its --ini argument. Opening for writing only
// truncates an earlier file.
void BaseSintetica::criaIni()
{
    QFile ini(m_pasta + QStringLiteral("/KOVA.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível escrever o KOVA.INI");
    // The folder is substituted last, so a percent sequence in its name is not taken for a
    // placeholder. The path written ends in a slash and points at KOVA_8, the parent of the year's
    // folder and of GRENDA.
    ini.write(QStringLiteral("[KOVA]\r\nAno=%1\r\nCaminho_Base_Dados=%2/KOVA_8/\r\n")
                  .arg(m_escala.ano)
                  .arg(m_pasta)
                  .toUtf8());
}

} // namespace velta::bench
