/*
 * Writes the auxiliary registers as sections of one shared document. Gera opens the document,
 * passes it to each section method in turn and saves it once at the end, so a section adds
 * elements but never opens or saves the file. Each section makes its own SecaoSagres, queries its
 * rows, and for each element reports the problems found, builds it, stores it with grava() and
 * advances the progress. Problems in the data are reported through the section and do not stop the
 * element from being written. What a section sends depends on the period: January carries full
 * registers, other months mostly what is dated within them.
 */
#include "sagres/cadastros_auxiliares.h"

#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

namespace velta {

namespace {

// Names the document and is also handed to each section, so that all of them belong to the same
// file.
const QString kArquivo = QStringLiteral("CadastrosAuxiliares");

// The unit's name and its manager's CPF and start, as every candidate set
// of the budget-unit section gives them.
const QString kColunasUnidade =
    QStringLiteral("CAST(SUBSTRING(COALESCE(U.NOME, '') FROM 1 FOR 60) AS VARCHAR(60)) AS NOME,"
                   " CAST(SUBSTRING(COALESCE(A.CPF, '') FROM 1 FOR 15) AS VARCHAR(15)) AS CPF,"
                   " G.DTINI AS DATAGESTOR");

// Gives the joins that kColunasUnidade needs for its aliases G and A. The inner join drops a unit
// without a manager record, while the left join keeps a manager whose agent is missing, with an
// empty CPF. The argument is pasted into the SQL as it stands, so pass a column such as U.CODLO,
// never a value.
QString gestorDe(const QString& codigo)
{
    return QStringLiteral(" JOIN MORPA_GESTOR G ON G.UNIDADE = ") + codigo +
           QStringLiteral(" LEFT JOIN MORPA_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG");
}

// A register section of one element a row. Its rows, ordered by the first
// column: every row in January, in the other months those registered in
// the period (the register's date column `inclusao`); `escreve` builds each
// row's element, which then goes to the file.
template <class Escreve>
void GeraCadastro(ServicosEscritor& dm, SecaoSagres& secao, DocumentoSagres& doc, QString sql,
                  const QString& inclusao, Escreve escreve)
{
    // Stays empty in January, when the statement has no placeholders.
    std::vector<Value> parametros;
    // The filter is appended as text, so the caller's SQL must end after its FROM and joins, with
    // no WHERE or ORDER BY of its own. For the programs in March the statement ends in "WHERE
    // P.DT_INSERIR BETWEEN ? AND ? ORDER BY 1". A row with a null registration date matches only
    // in January, when there is no filter.
    if (!dm.Periodo.janeiro()) {
        sql += QStringLiteral(" WHERE ") + inclusao + QStringLiteral(" BETWEEN ? AND ?");
        parametros = {dm.Periodo.DtIni(), dm.Periodo.DtFim()};
    }
    sql += QStringLiteral(" ORDER BY 1");
    const ResultadoConsulta linhas = dm.Consulta(sql, parametros);
    if (!secao.inicia(linhas))
        return;
    // The callback has to create its element with novoElemento(), because grava() runs right after
    // it for every row.
    for (std::size_t i = 0; i < linhas.linhas.size(); ++i) {
        escreve(LinhaConsulta(linhas, i));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

} // namespace

void EscritorCadastrosAuxiliares::Gera(ServicosEscritor& dm)
{
    dm.MostraStatus(QStringLiteral("CADASTROS AUXILIARES"));
    const std::unique_ptr<DocumentoSagres> documento = dm.AbreDocumento(kArquivo);
    DocumentoSagres& doc = *documento;
    // The closing periods send the bank reconciliation alone. In the ordinary months the calls
    // follow the section numbers, and that is also the order in which the elements reach the
    // document.
    if (!dm.Periodo.encerramento()) {
        GeraOrcamento(dm, doc);
        GeraUnidadeOrcamentaria(dm, doc);
        GeraProgramas(dm, doc);
        GeraAcoes(dm, doc);
        GeraDecretos(dm, doc);
        GeraConciliacaoBancaria(dm, doc);
        GeraFornecedores(dm, doc);
    } else {
        GeraConciliacaoBancaria(dm, doc);
    }
    doc.salva();
}

// Sends at most one Orcamento element, and only in January. The laws and totals are fetched as one
// row, tested against a table of conditions, and then written whatever the tests said, so one run
// shows all the problems at once.
void EscritorCadastrosAuxiliares::GeraOrcamento(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Orcamento"), kArquivo, QStringLiteral("1. ORCAMENTO"), 1,
                      QStringLiteral("ORÇAMENTO"));
    // In the other months the section still has to be closed, so it is marked as having found
    // nothing and concluded before leaving.
    if (!dm.Periodo.janeiro()) {
        secao.nadaEncontrado();
        secao.conclui();
        return;
    }
    // The row itself comes from the PPA record of type NV; everything else hangs on it as
    // subselects. Without that record the result is empty even if the LOA and LDO data exist,
    // whereas a missing LOA or LDO only leaves nulls in its columns. The PARAMORC subselects have
    // no FIRST 1, so they count on that table holding no more than one row.
    const ResultadoConsulta leis = dm.Consulta(
        QStringLiteral("SELECT (SELECT FIRST 1 MEXER FROM CADCLI) AS ANO,"
                       " (SELECT DTPUBLICACAO FROM PARAMORC) AS DTPUBLICA_LOA,"
                       " (SELECT PERCE FROM PARAMORC) AS PERC_LOA,"
                       " (SELECT LEI FROM PARAMORC) AS NUMEO_LOA,"
                       " (SELECT FIRST 1 L.DTPUBL FROM PPA_CADASTRO L"
                       "   WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS DTPUBLICA_LDO,"
                       " (SELECT FIRST 1 L.LEI FROM PPA_CADASTRO L"
                       "   WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS LEI_LDO,"
                       " A.LEI AS LEI_PPA, A.DTPUBL AS DTPUBLICA_PPA,"
                       " (SELECT FIRST 1 X.LEI FROM PPA_CADASTRO X"
                       "   WHERE X.TIPO_LANC = 'AL' AND X.MODULO = 'ALT') AS ALT_LEI_PPA,"
                       " (SELECT FIRST 1 X.DTPUBL FROM PPA_CADASTRO X"
                       "   WHERE X.TIPO_LANC = 'AL' AND X.MODULO = 'ALT') AS ALT_DTPUBLICA_PPA,"
                       " (SELECT SUM(DOTAC) FROM DESDIS) AS DESPESA_FIXADA,"
                       " (SELECT SUM(TOTOR) FROM RECDIS) AS RECEITA_PREVISTA"
                       " FROM PPA_CADASTRO A WHERE A.TIPO_LANC = 'NV' AND A.MODULO = 'PPA'"));
    if (leis.vazio()) {
        secao.erro(QStringLiteral("0"), QStringLiteral("CADASTRO NÃO ENCONTRADO"),
                   QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"),
                   false);
        secao.nadaEncontrado();
        secao.conclui();
        return;
    }
    secao.inicia(static_cast<qsizetype>(leis.linhas.size()));
    // Only the first row is used, even if there are several PPA records of type NV.
    const LinhaConsulta lei(leis, 0);
    const auto data = [&](QStringView coluna) { return lei[coluna].toDate(); };
    // One check: whether it failed, the message and the place where the user can correct the data.
    // The texts are plain UTF-8 literals, which is why they go through fromUtf8 when reported.
    struct Teste
    {
        bool falhou;
        const char* erro;
        const char* solucao;
    };
    // All conditions are worked out while the table is built, before any message goes out. To add
    // a check, add a row; the loop below needs no change. Percentage and totals are tested for
    // null rather than zero, so a stored 0 passes.
    const Teste testes[] = {
        {!DataValida(data(u"DTPUBLICA_LOA")), "DATA DA PUBLICAÇÃO DA LOA",
         "INFORME NO MODULO PPA/LDO MENU LEI DO PPA, DATA DA LEI"},
        {lei[u"PERC_LOA"].isNull(), "PERCENTUAL AUTORIZADO PARA SUPLEMENTAÇÃO DA LOA INVALIDO",
         "INFORME NO MODULO ORÇAMENTO MENU PARAMETROS, Nº DA LEI"},
        {lei.texto(u"NUMEO_LOA").isEmpty(), "NUMERO DA LOA INVALIDO",
         "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"},
        {!DataValida(data(u"DTPUBLICA_LDO")), "DATA DE PUBLICAÇÃO DA LDO INVALIDA",
         "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"},
        {lei.texto(u"LEI_LDO").isEmpty(), "NUMERO DA LDO INVALIDO",
         "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"},
        {lei.texto(u"LEI_PPA").isEmpty(), "NUMERO DA LEI ORCAMENTARIA INVALIDO",
         "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"},
        {!DataValida(data(u"DTPUBLICA_PPA")), "DATA DE PUBLICAÇÃO DO PPA INVALIDA",
         "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"},
        // Without fichas there is no total to send: said here rather than
        // ending the run on a conversion error.
        {lei[u"RECEITA_PREVISTA"].isNull(), "RECEITA PREVISTA DA LOA NÃO ENCONTRADA",
         "INFORME NO MODULO ORÇAMENTO A PREVISÃO DA RECEITA"},
        {lei[u"DESPESA_FIXADA"].isNull(), "DESPESA FIXADA DA LOA NÃO ENCONTRADA",
         "INFORME NO MODULO ORÇAMENTO AS DOTAÇÕES DA DESPESA"},
    };
    for (const Teste& teste : testes)
        if (teste.falhou)
            secao.erro(QString(), QString::fromUtf8(teste.erro), QString::fromUtf8(teste.solucao));

    const QString exercicio = dm.MEXER;
    // Kept in a variable because it is used twice: whole as the publication date, and for the year
    // in the number of the PPA law.
    const QDate ppa = data(u"DTPUBLICA_PPA");
    const QString alteracao = TextoData(lei[u"ALT_DTPUBLICA_PPA"]);
    pugi::xml_node orcamento = doc.novoElemento(QStringLiteral("Orcamento"));
    doc.filho(orcamento, QStringLiteral("anoVigeLoa"), lei.texto(u"ANO"));
    doc.filho(orcamento, QStringLiteral("dataPublLoa"), FormataDataXML(data(u"DTPUBLICA_LOA")));
    doc.filho(orcamento, QStringLiteral("percentualAutoSuplLoa"),
              NumeroNeutro(lei[u"PERC_LOA"].toCurrency()));
    // Here number and year are joined in one text, unlike the LDO and PPA numbers below, which
    // have a child element for each.
    doc.filho(orcamento, QStringLiteral("numeroLoa"),
              FormataCodigo(lei[u"NUMEO_LOA"].toString(), 6) + exercicio);
    doc.filho(orcamento, QStringLiteral("dataPublLdo"), FormataDataXML(data(u"DTPUBLICA_LDO")));
    // Writes a law number as a parent with number and year children. The year is an argument
    // because the laws differ: the LDO and the PPA amendment take the current exercise, the PPA
    // the year it was published in.
    const auto numeroAno = [&](const QString& nome, const QString& numero, const QString& ano) {
        pugi::xml_node no = doc.filho(orcamento, nome);
        doc.filho(no, QStringLiteral("gen:numero"), FormataCodigo(numero, 6));
        doc.filho(no, QStringLiteral("gen:ano"), ano);
    };
    // The PPA year is cut from the formatted date, which relies on the year coming first:
    // 2017-12-20 gives 2017.
    numeroAno(QStringLiteral("numeroLdo"), lei[u"LEI_LDO"].toString(), exercicio);
    numeroAno(QStringLiteral("numeroLeiPpa"), lei[u"LEI_PPA"].toString(),
              FormataDataXML(ppa).left(4));
    doc.filho(orcamento, QStringLiteral("dataPublPpa"), FormataDataXML(ppa));
    numeroAno(QStringLiteral("numeroLeiAltePpa"), lei[u"ALT_LEI_PPA"].toString(), exercicio);
    // The element is written even when there is no amendment, in which case the fixed date
    // 2019-01-01 takes the place of the missing one.
    doc.filho(orcamento, QStringLiteral("dataPublAltePpa"),
              DataVazia(alteracao) ? QStringLiteral("2019-01-01")
                                   : FormataDataXML(data(u"ALT_DTPUBLICA_PPA")));
    doc.filho(orcamento, QStringLiteral("valorRecePrevista"),
              ValorSagres(lei[u"RECEITA_PREVISTA"].toCurrency()));
    doc.filho(orcamento, QStringLiteral("valorDespFixada"),
              ValorSagres(lei[u"DESPESA_FIXADA"].toCurrency()));
    doc.grava();
    secao.avanca();
    secao.conclui();
}

// Collects unit codes from several sources with one UNION, then checks and writes each of them.
// The statement and its parameter list grow side by side: placeholders are matched by position, so
// each piece of SQL must be followed at once by the values it needs, in the same order.
void EscritorCadastrosAuxiliares::GeraUnidadeOrcamentaria(ServicosEscritor& dm,
                                                          DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("UnidadeOrcamentaria"), kArquivo,
                      QStringLiteral("2. UNIDADE ORCAMENTARIA"), 2,
                      QStringLiteral("UNIDADE ORCAMENTARIA"));
    const bool janeiro = dm.Periodo.janeiro();
    // Outside January only what was registered during the period goes.
    const QString inserida =
        janeiro ? QString() : QStringLiteral(" AND U.DT_INSERIR BETWEEN ? AND ?");
    // Applied to every candidate set, in January too: a unit is listed only if one of its managers
    // started within the period.
    const QString gestorNoPeriodo = QStringLiteral(" AND G.DTINI BETWEEN ? AND ?");
    std::vector<Value> parametros;
    // Adds the values for one candidate set: two dates for the manager filter and, outside
    // January, two more for the registration filter. February ends with 4 + 4 + 5 = 13 values and
    // January with 2 + 2 + 3 + 2 = 9; the third set has one extra for its procedure, and the
    // fourth exists only in January.
    const auto periodo = [&](bool comInsercao) {
        parametros.emplace_back(dm.Periodo.DtIni());
        parametros.emplace_back(dm.Periodo.DtFim());
        if (comInsercao && !janeiro) {
            parametros.emplace_back(dm.Periodo.DtIni());
            parametros.emplace_back(dm.Periodo.DtFim());
        }
    };
    // First set: units with a budget line that is not marked EXTRA. Its column names and order
    // rule the whole UNION, so the sets added later must give the same four columns.
    QString sql = QStringLiteral("SELECT U.CODLO AS UNIDADE, ") + kColunasUnidade +
                  QStringLiteral(" FROM TABUNIDADE U JOIN DESDIS D ON D.CODLO = U.CODLO"
                                 " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA") +
                  gestorDe(QStringLiteral("U.CODLO")) +
                  QStringLiteral(" WHERE D.EXTRA = 'N' AND U.CODLO IS NOT NULL AND U.CODLO <> ''") +
                  gestorNoPeriodo + inserida;
    periodo(true);
    // Second set: the earlier unit code kept on the commitments in DESPES. The inner join to
    // TABUNIDADE leaves out codes that the table does not have.
    sql += QStringLiteral(" UNION SELECT P.CODLO_ANT, ") + kColunasUnidade +
           QStringLiteral(" FROM DESPES P JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"
                          " JOIN DESDIS D ON D.FICHA = P.FICHA"
                          " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA") +
           gestorDe(QStringLiteral("P.CODLO_ANT")) +
           QStringLiteral(" WHERE P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''") +
           gestorNoPeriodo + inserida;
    periodo(true);
    // Third set: earlier unit codes of commitments that CALCULA_APAGAR returns with a positive
    // VADEM. The left join lets through a code absent from TABUNIDADE, which the loop below then
    // reports. That can happen only in January, since in other months the filter on U.DT_INSERIR
    // rejects the null.
    sql += QStringLiteral(" UNION SELECT P.CODLO_ANT, ") + kColunasUnidade +
           QStringLiteral(" FROM CALCULA_APAGAR(?) R JOIN DESDIS D ON D.FICHA = R.FICHA"
                          " JOIN DESPES P ON P.PKEMP = R.PKEMP"
                          " LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT") +
           gestorDe(QStringLiteral("P.CODLO_ANT")) +
           QStringLiteral(" WHERE D.BALCO LIKE '3211%' AND R.VADEM > 0"
                          " AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''") +
           gestorNoPeriodo + inserida;
    // This value must come before the period dates, because the procedure's placeholder stands in
    // the FROM clause, ahead of those in the WHERE.
    parametros.emplace_back(dm.Periodo.DtIni());
    periodo(true);
    // Fourth set, January only: the code held by each entity in CODLO_TCE. It carries no
    // registration filter, hence the false passed to periodo().
    if (janeiro) {
        sql +=
            QStringLiteral(" UNION SELECT E.CODLO_TCE, ") + kColunasUnidade +
            QStringLiteral(" FROM TABEMPRESA E LEFT JOIN TABUNIDADE U ON U.CODLO = E.CODLO_TCE") +
            gestorDe(QStringLiteral("E.CODLO_TCE")) +
            QStringLiteral(" WHERE E.CODLO_TCE IS NOT NULL AND E.CODLO_TCE <> ''") +
            gestorNoPeriodo;
        periodo(false);
    }
    // Column 4 is the manager's start date, as a UNION can be ordered by position. The UNION
    // merges only rows equal in all four columns, so a unit with two managers who started in the
    // period keeps two rows, earlier start first.
    sql += QStringLiteral(" ORDER BY 1, 4");
    const ResultadoConsulta unidades = dm.Consulta(sql, parametros);

    if (!secao.inicia(unidades))
        return;
    for (std::size_t i = 0; i < unidades.linhas.size(); ++i) {
        const LinhaConsulta linha(unidades, i);
        const QString codigo = linha.texto(u"UNIDADE");
        // Name and manager are checked only when the code is filled in and exists in TABUNIDADE,
        // so a missing unit gives one message and not three. Whatever is reported, the element is
        // written afterwards.
        if (codigo.isEmpty()) {
            secao.erro(codigo, QStringLiteral("CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA "
                                      "DA DESPESA"));
        } else if (dm.Consulta(QStringLiteral("SELECT FIRST 1 1 FROM TABUNIDADE WHERE CODLO = ?"),
                               {codigo})
                       .vazio()) {
            secao.erro(codigo,
                       QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO "
                                      "ATUAL"),
                       QStringLiteral("ALTERE OS EMPENHOS DE RESTOS A PAGAR INFORMANDO UMA "
                                      "UNIDADE EXISTENTE"));
        } else {
            if (linha.texto(u"NOME").isEmpty())
                secao.erro(codigo, QStringLiteral("DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
                           QStringLiteral("INFORME OU CADASTRE-A NO MODULO CONTAS MENU CADASTRO "
                                          "AUXILIARES, TABELA DA DESPESA"));
            // Only the digits count: a CPF holding nothing but dots and a dash is treated as
            // missing, as is the empty text the query gives for a null.
            if (SomenteNumeros(linha.texto(u"CPF")).isEmpty())
                secao.erro(codigo, QStringLiteral("GESTOR NÃO ENCONTRADO"),
                           QStringLiteral("INFORME NO MENU \"CADASTROS AUXILIARES\" > \"CADASTRO "
                                          "DE GESTORES (VERIFIQUE SE AS DATAS ESTÃO NO "
                                          "EXERCICIO)\""));
        }
        pugi::xml_node unidade = doc.novoElemento(QStringLiteral("UnidadeOrcamentaria"));
        doc.filho(unidade, QStringLiteral("codigoUnidOrcamentaria"), FormataCodigo(codigo, 6));
        // Cleaned first and cut afterwards, so the limit of 50 applies to the text that is sent.
        doc.filho(unidade, QStringLiteral("nomeUnidOrcamentaria"),
                  LimpaTexto(linha[u"NOME"].toString()).left(50));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

// Supplies GeraCadastro with the query, the date column and the element. The left join keeps
// programs without an objective; DISTINCT merges equal rows, but a program with two different
// objectives yields two.
void EscritorCadastrosAuxiliares::GeraProgramas(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Programas"), kArquivo, QStringLiteral("3. PROGRAMAS"), 3,
                      QStringLiteral("PROGRAMAS"));
    GeraCadastro(dm, secao, doc,
                 QStringLiteral("SELECT DISTINCT P.PROGRAMA, P.NOME, O.OBJETIVOS FROM TABPROGRAMA P"
                                " LEFT JOIN PPATABPROGRAMAS O ON O.PROGRAMA = P.PROGRAMA"),
                 QStringLiteral("P.DT_INSERIR"), [&](const LinhaConsulta& linha) {
                     // The profile decides whether the message carries the program's code or no
                     // code at all.
                     if (linha.texto(u"NOME").isEmpty())
                         secao.erro(
                             dm.Perfil().programaSemNomePeloCodigo ? linha[u"PROGRAMA"].toString()
                                                                   : QString(),
                             QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
                             QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE "
                                            "PROGRAMAS"));
                     // An objective left blank is replaced by a fixed text, so the description is
                     // filled in without an error being raised.
                     const QString objetivos = linha.texto(u"OBJETIVOS").isEmpty()
                                                   ? QStringLiteral("NADA INFORMADO")
                                                   : linha[u"OBJETIVOS"].toString();
                     pugi::xml_node programa = doc.novoElemento(QStringLiteral("Programa"));
                     doc.filho(programa, QStringLiteral("codigoPrograma"),
                               FormataCodigo(linha[u"PROGRAMA"].toString(), 4));
                     doc.filho(programa, QStringLiteral("denominacaoPrograma"),
                               TextoSagres(linha[u"NOME"].toString(), 69));
                     doc.filho(programa, QStringLiteral("descricaoObjePrograma"),
                               TextoSagres(objetivos, 149));
                 });
}

// The query itself translates the type: 1 and 2 stay as they are, 3 and 4 both become 0, and any
// other value, null included, becomes empty text. DISTINCT folds the rows that the DESORC join
// repeats for one action.
void EscritorCadastrosAuxiliares::GeraAcoes(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Acao"), kArquivo, QStringLiteral("4. AÇÃO"), 4,
                      QStringLiteral("ACAO"));
    GeraCadastro(
        dm, secao, doc,
        QStringLiteral("SELECT DISTINCT A.PROJATIV, A.NOME,"
                       " CAST(CASE A.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' WHEN '3' THEN '0'"
                       " WHEN '4' THEN '0' ELSE '' END AS VARCHAR(1)) AS TIPOACAO"
                       " FROM TABPROJATIV A LEFT JOIN DESORC O ON O.PROJATIV = A.PROJATIV"),
        QStringLiteral("A.DT_INSERIR"), [&](const LinhaConsulta& linha) {
            const QString projativ = linha[u"PROJATIV"].toString();
            if (linha.texto(u"NOME").isEmpty())
                secao.erro(projativ, QStringLiteral("DENOMINACAO DA ACAO INVALIDA"),
                           QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, "
                                          "TABELA DA DESPESA"));
            pugi::xml_node acao = doc.novoElemento(QStringLiteral("Acao"));
            doc.filho(acao, QStringLiteral("codigoAcao"), FormataCodigo(projativ, 4));
            doc.filho(acao, QStringLiteral("denominacaoAcao"),
                      TextoSagres(linha[u"NOME"].toString(), 69));
            // An unknown type goes out as an empty element, with no message to the user.
            doc.filho(acao, QStringLiteral("tipoAcao"), linha.texto(u"TIPOACAO"));
        });
}

// Runs its own query instead of GeraCadastro because decrees are filtered by DTLAN in every month,
// January included, and ordered by date before number.
void EscritorCadastrosAuxiliares::GeraDecretos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Decreto"), kArquivo, QStringLiteral("6. DECRETOS "), 6,
                      QStringLiteral("DECRETOS"));
    // A decree with a null law takes the first one in PARAMORC. COALESCE replaces only nulls, so a
    // law stored as empty text stays empty and is reported in the loop.
    const ResultadoConsulta decretos = dm.Consulta(
        QStringLiteral("SELECT D.DECRETO, COALESCE(D.LEI, (SELECT FIRST 1 P.LEI FROM PARAMORC P))"
                       " AS LEI, D.DTLAN, D.DATAPUB FROM CADDECRETO D"
                       " WHERE D.DTLAN BETWEEN ? AND ? ORDER BY D.DTLAN, D.DECRETO"),
        {dm.Periodo.DtIni(), dm.Periodo.DtFim()});
    if (!secao.inicia(decretos))
        return;
    const QString solucao = QStringLiteral(
        "INFORME NO MODULO CONTAS MENU DESPESA, 5-MANUTENCAO DE DOTACAO, 1-SUPLEMENTACAO");
    for (std::size_t i = 0; i < decretos.linhas.size(); ++i) {
        const LinhaConsulta linha(decretos, i);
        const QString numero = linha[u"DECRETO"].toString();
        if (linha.texto(u"LEI").isEmpty())
            secao.erro(numero, QStringLiteral("NUMERO DA LEI INVALIDO"), solucao);
        pugi::xml_node decreto = doc.novoElemento(QStringLiteral("Decreto"));
        // Both numbers take the current exercise as their year, the authorising law as well as the
        // decree.
        const auto numeroAno = [&](const QString& nome, const QString& valor) {
            pugi::xml_node no = doc.filho(decreto, nome);
            doc.filho(no, QStringLiteral("gen:numero"), FormataCodigo(valor, 6));
            doc.filho(no, QStringLiteral("gen:ano"), dm.MEXER);
        };
        numeroAno(QStringLiteral("numeroDecreto"), numero);
        numeroAno(QStringLiteral("numeroLeiQueAutorizou"), linha[u"LEI"].toString());
        doc.filho(decreto, QStringLiteral("dataDecreto"), FormataDataXML(linha[u"DTLAN"].toDate()));
        // With no publication date the element is still written, empty and in its usual place, and
        // the message names the decree.
        if (DataVazia(TextoData(linha[u"DATAPUB"]))) {
            doc.filho(decreto, QStringLiteral("dataPublDecreto"), QString());
            secao.erro(numero,
                       QStringLiteral("DATA DE PUBLICAÇÃO DO DECRETO NRO: ") +
                           FormataCodigo(numero, 6) + QStringLiteral(" INVÁLIDO OU VAZIO"),
                       solucao, false);
        } else {
            doc.filho(decreto, QStringLiteral("dataPublDecreto"),
                      FormataDataXML(linha[u"DATAPUB"].toDate()));
        }
        doc.filho(decreto, QStringLiteral("tipoPublicacao"), QStringLiteral("1"));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

} // namespace velta
