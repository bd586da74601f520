/*
 * Rebuilds two staging tables for one month: the bank reconciliation and the suppliers. Each of
 * the two routines works in one transaction that deletes the old rows, reads the source tables and
 * inserts again, so a rerun replaces rows and a database error brings the old ones back. Suppliers
 * come from the commitments and from the month's journal. The journal's part arrives either as a
 * set gathered beforehand, through the SQL fragment and the list reader defined here, or through a
 * further branch of the supplier query. Problems in the data are recorded and do not stop the run.
 */
#include "sagres/preparacao_mensal.h"

#include "controls/cpf_cnpj.h"
#include "platform/db/insercao_em_lote.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/consulta_dataset.h"
#include "sagres/fonte_lancamentos.h"
#include "sagres/formatos_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

#include <algorithm>
#include <optional>
#include <QSet>
#include <span>
#include <utility>

namespace velta {

namespace {

// Reads all rows into memory, so that the callers can count them for the progress bar, sort them
// and run other statements while they walk through them.
ResultadoConsulta leTudo(db::Transaction& transacao, const QString& sql,
                         const std::vector<Value>& parametros)
{
    db::ResultSet linhas = transacao.query(sql, std::span<const Value>(parametros));
    ResultadoConsulta resultado;
    resultado.colunas = linhas.columns();
    while (linhas.next())
        resultado.linhas.push_back(linhas.row());
    return resultado;
}

// Runs one staging in its own transaction; a refusal of the database
// says which staging it was and leaves the reference as it was.
template <class Passos> void emTransacao(ServicosEscritor& dm, const QString& qual, Passos passos)
{
    db::Transaction transacao(dm.Conexao());
    try {
        // A plain return inside passos still leads to the commit: a month with nothing to stage
        // ends with its old rows deleted.
        passos(transacao);
        transacao.commit();
    } catch (db::Error& erro) {
        transacao.rollback();
        // The error is caught by reference, so the rethrown one carries this context to the
        // caller.
        erro.setContext(qual);
        throw;
    }
}

// Commitments on the court's personnel and benefit elements, anywhere in
// the database: when there is one, only suppliers of the types 01 and 02
// are staged from the commitments.
const QString kExisteEmpenhoListado = QStringLiteral(
    "SELECT FIRST 1 1 FROM DESPES X JOIN DESDIS Y ON Y.FICHA = X.FICHA"
    " WHERE X.VADEM <> 0 AND (Y.EXTRA = 'N' OR Y.BALCO LIKE '3211%') AND ("
    " (X.CATEGORIA = '3' AND X.GRUPO = '1'"
    "  AND X.ELEMENTO IN ('01','03','04','05','10','11','16','92'))"
    " OR (X.CATEGORIA = '3' AND X.GRUPO = '3' AND X.ELEMENTO IN ('18','46','48'))"
    " OR (SUBSTRING(X.CATEC_ANT FROM 1 FOR 1) = '3' AND SUBSTRING(X.CATEC_ANT FROM 3 FOR 1) = '1'"
    "  AND SUBSTRING(X.CATEC_ANT FROM 8 FOR 2) IN ('01','03','04','05','10','11','16','92'))"
    " OR (SUBSTRING(X.CATEC_ANT FROM 1 FOR 1) = '3' AND SUBSTRING(X.CATEC_ANT FROM 3 FOR 1) = '3'"
    "  AND SUBSTRING(X.CATEC_ANT FROM 8 FOR 2) IN ('18','46','48')))");

// The order of these columns is shared by the branches of the supplier UNION, by kColunaCodif and
// by ORDER BY 3, so a change here must be made in all of them. City and state fall back to those
// of CADCLI when the supplier's are null.
const QString kColunasFornecedor =
    QStringLiteral("F.INSMF, F.NOME, F.CODIF, F.ENDER, F.NUMERO, F.BAIRRO, F.CEP, F.TELEF,"
                   " COALESCE(F.CEPCI, C.CID) AS CEPCI, COALESCE(F.UF, C.EST) AS UF");
// Supplies the alias C that kColunasFornecedor refers to, so a query with those columns must
// append it too. As a cross join with a single row it does not multiply the suppliers, but with
// CADCLI empty the query returns none.
const QString kCliente = QStringLiteral(" CROSS JOIN (SELECT FIRST 1 CID, EST FROM CADCLI) C");
// CODIF's place in kColunasFornecedor, the order of the suppliers.
constexpr std::size_t kColunaCodif = 2;

// The identifications the journal check gathered for this period and
// entity filter, taken once; none when it read them for another period
// (the staging of January's reference in a later month) or not at all.
std::optional<QSet<QString>> fornecedoresDoDiario(ServicosEscritor& dm, const PeriodoSagres& mes,
                                                  const QString& filtroUg)
{
    const FornecedoresDoDiario& lidos = dm.FornecedoresDoMes;
    // No value and an empty set mean different things: no value makes the caller read the journal
    // itself, while an empty set says the journal was read and names no supplier.
    if (!lidos.lidos || lidos.inicio != mes.DtIni() || lidos.fim != mes.DtFim() ||
        lidos.filtro != filtroUg)
        return std::nullopt;
    // Leaves the default value behind, so the set serves one staging; a later call for the same
    // month finds none and goes through the query.
    return std::exchange(dm.FornecedoresDoMes, FornecedoresDoDiario{}).identificacoes;
}

// The suppliers whose court number is on the month's postings join those
// of the commitments: every supplier with a document is read once and
// kept when the journal names it, with the union's rules (a row once,
// ordered by CODIF).
void acrescentaFornecedoresDoDiario(db::Transaction& t, const QSet<QString>& identificacoes,
                                    ResultadoConsulta& fornecedores)
{
    // With no identifications the supplier register is not read, but the sorting and removal of
    // duplicates below must still run on the rows of the commitments.
    if (!identificacoes.isEmpty()) {
        const ResultadoConsulta cadastro =
            leTudo(t,
                   QStringLiteral("SELECT ") + kColunasFornecedor +
                       QStringLiteral(", F.AUDESP_NUMERO FROM DESFOR F") + kCliente +
                       QStringLiteral(" WHERE F.INSMF <> '' AND F.AUDESP_NUMERO IS NOT NULL"),
                   {});
        for (const std::vector<Value>& linha : cadastro.linhas) {
            // The last column is the supplier's AUDESP_NUMERO. Its trailing blanks are cut because
            // FornecedoresDaLista cuts them from the set's texts as well; otherwise equal numbers
            // could fail to match.
            if (!identificacoes.contains(SemBrancosFinais(linha.back()).toString()))
                continue;
            // Drops that extra column again, so that the row has the same columns as those of the
            // commitments; compara walks both rows by the length of the first.
            fornecedores.linhas.emplace_back(linha.begin(), linha.end() - 1);
        }
    }
    auto& linhas = fornecedores.linhas;
    // Orders by CODIF and then by every column from the left, giving 0 only for rows equal
    // throughout. Two rows with one CODIF but different names therefore both stay.
    const auto compara = [](const std::vector<Value>& a, const std::vector<Value>& b) {
        if (const int c = ComparaValores(a[kColunaCodif], b[kColunaCodif]); c != 0)
            return c;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (const int c = ComparaValores(a[i], b[i]); c != 0)
                return c;
        return 0;
    };
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const auto& a, const auto& b) { return compara(a, b) < 0; });
    // std::unique removes only neighbours, so it depends on the sort above using the same
    // comparison. It is needed even when the journal adds nothing: outside January the query on
    // this path has no UNION, and a supplier comes back once for each matching commitment.
    linhas.erase(std::unique(linhas.begin(), linhas.end(),
                             [&](const auto& a, const auto& b) { return compara(a, b) == 0; }),
                 linhas.end());
}

QString ouPadrao(const QString& texto, const QString& padrao)
{
    return texto.isEmpty() ? padrao : texto;
}

} // namespace

// Gives two columns for the select list of a query that reads the journal under the alias A; their
// values go to FornecedoresDaLista. The filter begins with AND, hence the 1 = 1 before it. It
// stands inside the CASE so that the query's other columns still see every posting: those outside
// the filter become null, which LIST leaves out. The comma test is not filtered, so a comma in a
// posting of another entity also makes the list count as unreadable.
QString ListaFornecedoresDoDiario(const QString& filtroUg)
{
    // The texts as they are, separated by commas, and whether a text has a
    // comma of its own: then the list cannot be read back. Marking each
    // text with its length instead made the engine build and sort a longer
    // text for every posting.
    return QStringLiteral("LIST(DISTINCT CASE WHEN 1 = 1") + filtroUg +
           QStringLiteral(" THEN A.FORN_IDENT END), MAX(POSITION(',' IN A.FORN_IDENT))");
}

// A comma position above 0 gives no value, because splitting would cut one identification into
// two. A null list gives an empty set, meaning that no posting named a supplier. Otherwise
// "123,456 " gives the two entries "123" and "456".
std::optional<QSet<QString>> FornecedoresDaLista(const Value& lista, const Value& virgulas)
{
    QSet<QString> identificacoes;
    if (!virgulas.isNull() && virgulas.toInt64() > 0)
        return std::nullopt;
    if (lista.isNull())
        return identificacoes;
    for (const QString& texto : lista.toString().split(u','))
        identificacoes.insert(SemBrancosFinais(texto).toString());
    return identificacoes;
}

void GravaConciliacao(ServicosEscritor& dm, const PeriodoSagres& mes, int empresa)
{
    const QString ref = mes.referenciaEnvio();
    emTransacao(dm, QStringLiteral("Conciliação bancária de ") + ref, [&](db::Transaction& t) {
        // A sequence left behind the stored numbers (a restored database)
        // would hand out numbers already in use.
        const std::int64_t sequencia =
            t.scalar(QStringLiteral("SELECT GEN_ID(GEN_SAGRES_CONCILIA_ID, 0) FROM RDB$DATABASE"))
                .toInt64();
        const auto maior = static_cast<std::int64_t>(
            t.scalar(QStringLiteral("SELECT MAX(ID) FROM SAGRES_CONCILIA")).toDouble());
        // With the sequence at 120 and the highest ID at 150 it is advanced by 30, so the next
        // insert gets 151. Firebird does not undo generator changes on a rollback, so after a
        // failure the sequence simply stays at the higher number.
        if (sequencia < maior)
            t.scalar(
                QStringLiteral(
                    "SELECT GEN_ID(GEN_SAGRES_CONCILIA_ID, CAST(? AS BIGINT)) FROM RDB$DATABASE"),
                {maior - sequencia});

        dm.MostraStatus(QStringLiteral("7. GRAVANDO ... CONCILIACAOBANCARIA"));
        t.execute(QStringLiteral("DELETE FROM SAGRES_CONCILIA WHERE REF = ?"), {ref});
        // One row for each bank, branch, account, class and name, with credits and debits added
        // together. The first date goes to the procedure; the second leaves out accounts entered
        // after the end of the period. Both markers take the period's last day, in that order.
        const ResultadoConsulta itens = leTudo(
            t,
            QStringLiteral(
                "SELECT COALESCE(D.BANCO, '000') AS BANCO,"
                " COALESCE(D.AGENCIA_XML, '000000') || D.DVAGENCIA_XML AS AGENCIA,"
                " D.CONTA_XML || D.DV_CONTA_XML AS CONTA, D.CLASSPI, C.NOME,"
                " CAST(SUM(COALESCE(C.CREDI, 0) + COALESCE(C.DEBIT, 0)) AS NUMERIC(15,2)) AS VALOR"
                " FROM CONCILIA_SAGRES(?) C"
                " JOIN DESCON D ON D.CONTA_XML = C.CONTA_XML AND D.CLASSPI = C.CLASSPI"
                " WHERE C.GRUPO = 0 AND D.DT_INSERIR <= ? AND D.BALCO NOT LIKE '3111%'") +
                dm.FiltroEmpresa(QStringLiteral("D.EMPRESA")) +
                QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 3, 5"),
            {mes.DtFim(), mes.DtFim()});
        // The month's rows are already deleted here, and ArquivoExportar is left as it was.
        if (itens.vazio())
            return;
        dm.ArquivoExportar = true;
        dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte,
                       static_cast<int>(itens.linhas.size()));
        // Prepared once and executed for each row. The ID comes from the sequence brought up to
        // date above, and the columns without a marker get the same fixed value in every row.
        db::Statement insere = t.prepare(QStringLiteral(
            "INSERT INTO SAGRES_CONCILIA (EMPRESA, REF, BANCO, AGENCIA, CONTA, TIPOCONTA, ID,"
            " TIPOCONCILIA, DESCRICAO, DATAFATO, CHEQUE, DOC, VALOR, SALDO)"
            " VALUES (?, ?, ?, ?, ?, ?, NEXT VALUE FOR GEN_SAGRES_CONCILIA_ID, '1', ?, ?,"
            " '000000', '00000000000', ?, 0)"));
        for (std::size_t i = 0; i < itens.linhas.size(); ++i) {
            const LinhaConsulta linha(itens, i);
            const Currency valor = ArredondaValor(2, linha[u"VALOR"].toCurrency());
            // The values follow the order of the markers. DATAFATO is the last day of the period
            // for every item, since the grouped rows carry no date of their own.
            insere.execute(
                t, {empresa, ref, FormataCodigo(linha[u"BANCO"].toString(), 3),
                    FormataCodigo(linha[u"AGENCIA"].toString(), 6),
                    FormataCodigo(linha[u"CONTA"].toString(), 12), linha[u"CLASSPI"].toString(),
                    LimpaTexto(linha[u"NOME"].toString()).left(80), mes.DtFim(), valor.toDouble()});
            dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
        }
    });
    dm.AtualizaTela(0);
}

// Replaces the month's suppliers. It first reports problems of the registers, then gathers
// suppliers from the commitments, the journal and, in January, a payroll row, and at last checks
// each one and stages it once by its document. The order matters: the documents already staged are
// read after the delete, so the month's own old rows do not block their replacement.
void GravaFornecedores(ServicosEscritor& dm, const PeriodoSagres& mes, bool esvaziaTabela)
{
    const QString ref = mes.referenciaEnvio();
    const bool janeiro = mes.janeiro();
    const QString solucao =
        QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");
    // Records the problem and marks the suppliers' status as "0", then lets the run go on; a row
    // with an error may still be staged.
    const auto erro = [&](const QString& id, const QString& texto, const QString& comoResolver) {
        dm.RegistraErro(10, QStringLiteral("FORNECEDORES"), id, texto, comoResolver);
        dm.STATUS_TXT_FORNECEDOR = QStringLiteral("0");
    };

    emTransacao(dm, QStringLiteral("Fornecedores de ") + ref, [&](db::Transaction& t) {
        dm.MostraStatus(QStringLiteral("10. GRAVANDO ... FORNECEDORES"));
        // Emptying the table drops the other months as well, so every supplier found is staged
        // anew under this reference. Otherwise the rows of other months stay, and their documents
        // are skipped further down.
        if (esvaziaTabela)
            t.execute(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR"));
        else
            t.execute(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE REF = ?"), {ref});

        // Covers every entity of TABEMPRESA, whatever the run's entity filter, and looks for a
        // supplier with exactly the same CGC text.
        const ResultadoConsulta entidades =
            leTudo(t,
                   QStringLiteral("SELECT DISTINCT E.CGC, E.NOME FROM TABEMPRESA E WHERE NOT EXISTS"
                                  " (SELECT 1 FROM DESFOR F WHERE F.INSMF = E.CGC) ORDER BY 1, 2"),
                   {});
        for (std::size_t i = 0; i < entidades.linhas.size(); ++i)
            erro(entidades.valor(i, u"CGC").toString(),
                 QStringLiteral("FORNECEDOR NÃO CADASTRADO [") +
                     entidades.valor(i, u"NOME").toString().trimmed() + u']',
                 QStringLiteral("FAÇA O CADASTRO NO MODULO CONTAS MENU CADASTROS AUXILIARES, "
                                "3-FORNECEDORES"));
        const ResultadoConsulta duplicados = leTudo(
            t,
            QStringLiteral("SELECT INSMF, COUNT(*) FROM DESFOR WHERE INSMF IS NOT NULL"
                           " AND INSMF <> '' GROUP BY INSMF HAVING COUNT(*) > 1 ORDER BY 2, 1"),
            {});
        for (const auto& linha : duplicados.linhas)
            erro(linha.at(0).toString(), QStringLiteral("FORNECEDOR EM DUPLICIDADE"),
                 QStringLiteral("INFORME NESSE MESMO MÓDULO EM UTILITÁRIOS > ACERTA CADASTRO "
                                "DUPLICADOS"));

        // The answer narrows only the commitments' part of the query; suppliers found through the
        // journal are taken whatever their CODTIP.
        const bool listados = !leTudo(t, kExisteEmpenhoListado, {}).vazio();
        // There is an end date but no start date, so commitments of earlier months count too; what
        // was staged for them before is filtered out by document later. Each part added to this
        // text must add its parameters in the same order: the end date, the journal's two dates,
        // then the entity.
        QString sql = QStringLiteral("SELECT ") + kColunasFornecedor +
                      QStringLiteral(" FROM DESFOR F JOIN DESPES P ON P.CODIF = F.CODIF"
                                     " JOIN DESDIS D ON D.FICHA = P.FICHA") +
                      kCliente +
                      QStringLiteral(" WHERE P.DATAE <= ? AND D.EXTRA = 'N' AND P.VADEM <> 0") +
                      dm.FiltroEmpresa(QStringLiteral("D.EMPRESA")) +
                      (listados ? QStringLiteral(" AND F.CODTIP IN ('01','02')") : QString());
        std::vector<Value> parametros{mes.DtFim()};
        const QString filtroUg = dm.FiltroEmpresa(QStringLiteral("A.UG"));
        // Taking the set here also clears it in dm, so the choice between the two paths is made
        // once and doDiario is tested again after the query.
        const std::optional<QSet<QString>> doDiario = fornecedoresDoDiario(dm, mes, filtroUg);
        if (!doDiario) {
            // The month's journal is read once: as an IN subquery the
            // engine would scan it again for every supplier.
            sql += QStringLiteral(" UNION SELECT ") + kColunasFornecedor +
                   QStringLiteral(" FROM DESFOR F JOIN (SELECT DISTINCT A.FORN_IDENT"
                                  " FROM CONDIA_TCE A WHERE A.DATAE BETWEEN ? AND ?") +
                   filtroUg + QStringLiteral(") J ON J.FORN_IDENT = F.AUDESP_NUMERO") + kCliente +
                   QStringLiteral(" WHERE F.INSMF <> ''");
            parametros.insert(parametros.end(), {mes.DtIni(), mes.DtFim()});
        }
        // Adds a payroll row with CODIF 0, whose address comes from the entity and whose city and
        // state come from CADCLI. The code 0 is what the loop below recognises it by.
        if (janeiro) {
            sql +=
                QStringLiteral(" UNION SELECT CAST('00.000.000/0000-00' AS VARCHAR(18)),"
                               " CAST('FOLHA DE PAGAMENTO' AS VARCHAR(80)), 0,"
                               " COALESCE(E.ENDERECO, 'SEM ENDERECO'), CAST('000' AS VARCHAR(10)),"
                               " COALESCE(E.BAIRRO, 'SEM BAIRRO'), COALESCE(E.CEP, '00000000'),"
                               " COALESCE(E.FONE, '0000-0000'), C.CID, C.EST"
                               " FROM TABEMPRESA E") +
                kCliente + QStringLiteral(" WHERE E.EMPRESA = ?");
            parametros.emplace_back(dm.CODEMPRESA.toInt());
        }
        // The third column is CODIF, the same one as kColunaCodif, since SQL counts from 1 and the
        // vector from 0.
        sql += QStringLiteral(" ORDER BY 3");
        ResultadoConsulta fornecedores = leTudo(t, sql, parametros);
        if (doDiario)
            acrescentaFornecedoresDoDiario(t, *doDiario, fornecedores);
        if (fornecedores.vazio())
            return;

        dm.ArquivoExportar = true;
        dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INICIAL"), ControleTela::GParte,
                       static_cast<int>(fornecedores.linhas.size()));
        QSet<QString> preparados;
        // Holds the documents left after the delete, those of other references included. With the
        // table not emptied, a supplier staged under one month is therefore not repeated under
        // another.
        for (const auto& linha :
             leTudo(t, QStringLiteral("SELECT CPFCNPJ FROM SAGRES_FORNECEDOR"), {}).linhas)
            preparados.insert(linha.at(0).toString());
        InsercaoEmLote insere(
            t, QStringLiteral("SAGRES_FORNECEDOR"),
            {QStringLiteral("REF"), QStringLiteral("CPFCNPJ"), QStringLiteral("NOME"),
             QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"),
             QStringLiteral("CEP"), QStringLiteral("FONE"), QStringLiteral("TIPO"),
             QStringLiteral("UF"), QStringLiteral("CIDADE")});
        const QString zeros(14, u'0');
        for (std::size_t i = 0; i < fornecedores.linhas.size(); ++i) {
            const LinhaConsulta linha(fornecedores, i);
            const QString insmf = linha[u"INSMF"].toString();
            const QString nome = linha[u"NOME"].toString();
            const QString codif = linha[u"CODIF"].toString();
            // The payroll row has no supplier record to correct, so its address errors carry a
            // label in place of the code and point to the entity's own data.
            const bool folha = codif == u"0";
            const QString idEndereco = folha ? QStringLiteral("FOLHA (INTERNO)") : codif;
            const QString solucaoEndereco =
                folha ? QStringLiteral("*INFORME NO MODULO CONTAS MENU PARAMETROS 5-SISTEMA >> "
                                       "2-INFORMAÇÕES DA ENTIDADE")
                      : solucao;

            // Reports at most one of the three, the first that applies: a supplier with neither
            // document nor name gets only the document error. The address checks after it are
            // independent and can add errors of their own.
            if (insmf.isEmpty())
                erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), solucao);
            else if (nome.isEmpty())
                erro(codif, QStringLiteral("NOME DO FORNECEDOR INVALIDO"), solucao);
            else if (insmf.size() < 14)
                erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), solucao);
            if (linha[u"CEP"].toString().isEmpty())
                erro(idEndereco, QStringLiteral("CIDADE DO FORNECEDOR INVALIDO"), solucaoEndereco);
            if (linha[u"UF"].toString().isEmpty())
                erro(idEndereco, QStringLiteral("UF DO FORNECEDOR INVALIDO"), solucaoEndereco);

            // The length decides the kind: a punctuated CPF such as 000.000.000-00 has 14
            // characters and gives "1", any other length gives "2"; a punctuated CNPJ has 18.
            QString tipo = insmf.size() == 14 ? QStringLiteral("1") : QStringLiteral("2");
            // The payroll row is left out because its document is a fixed text of zeros and not a
            // real registration.
            if (!folha) {
                const bool recusado = tipo == u"1" ? !CPFValido(insmf.trimmed())
                                                   : insmf.size() == 18 && !CNPJValido(insmf);
                if (recusado)
                    erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), solucao);
            }
            const bool temDocumento = !LimpaTexto(insmf).isEmpty();
            QString documento;
            if (temDocumento) {
                documento = FormataCodigo(insmf, tipo == u"1" ? 11 : 14);
            } else {
                documento = FormataCodigo(LimpaTexto(codif), 14);
                tipo = QStringLiteral("3");
            }
            // An empty name is left to the chain above. The length is that of the name as
            // registered, before LimpaTexto, and a short name does not keep the supplier out.
            if (!nome.isEmpty() && nome.size() < 10)
                erro(codif,
                     QStringLiteral("NOME DO FORNECEDOR INVALIDO, DEVE TER NO MINIMO 10 "
                                    "CARACTERES"),
                     solucao);

            // Skips, without an error, a supplier without a document and one whose number is
            // already in the set, from another month or from an earlier row of this loop. As the
            // rows are ordered by CODIF, the first code of those sharing a document is the one
            // staged.
            if (temDocumento && !preparados.contains(documento)) {
                // A result of fourteen zeros sends the supplier to the error branch, unless the
                // document itself is all zeros; that second test is there to let such a number,
                // like the payroll row's, be staged.
                if (ValidaCpfCnpj(documento) != zeros || documento == zeros) {
                    // Cut to the staging columns: a long name or street is
                    // no reason to lose the supplier.
                    insere.adiciona(
                        {ref, ValidaCpfCnpj(documento), LimpaTexto(nome).left(80),
                         ouPadrao(LimpaTexto(linha[u"ENDER"].toString()),
                                  QStringLiteral("NAO INFORMADO"))
                             .left(120),
                         ouPadrao(SomenteNumeros(linha[u"NUMERO"].toString()), QStringLiteral("0"))
                             .left(10),
                         ouPadrao(LimpaTexto(linha[u"BAIRRO"].toString()),
                                  QStringLiteral("NAO INFORMADO"))
                             .left(80),
                         ouPadrao(SomenteNumeros(linha[u"CEP"].toString()),
                                  QStringLiteral("00000000"))
                             .left(20),
                         ouPadrao(LimpaTexto(linha[u"TELEF"].toString()),
                                  QStringLiteral("NAO INFORMADO"))
                             .left(20),
                         tipo, LimpaTexto(linha[u"UF"].toString()).left(2),
                         LimpaTexto(linha[u"CEPCI"].toString()).left(80)});
                    // Marked only once the row is accepted, so a refused document is reported
                    // again for each supplier that holds it.
                    preparados.insert(documento);
                } else {
                    erro(codif, QStringLiteral("NÚMERO DO DOCUMENTO NÃO ACEITO PARA O TRIBUNAL"),
                         solucao);
                }
            }
            dm.ComandoTela(QStringLiteral("BARRA"), QStringLiteral("INC"), ControleTela::GParte);
        }
        // Finishes the batch while the transaction is still open; the commit comes after this
        // lambda returns.
        insere.conclui();
    });
    dm.AtualizaTela(0);
}

} // namespace velta
