/*
 * Writes the month's expense commitments and the tax or other amounts withheld from them into one
 * XML document. Gera opens the document, runs the sections in a fixed order over the same object
 * and saves it last. The sections for commitments and their retentions work alike: one query gives
 * the rows, and each row becomes an element built in memory, handed over with grava() and counted
 * in the section. The commitments query and its parameters come from two helpers shared by
 * Antecipa, which asks for it ahead, and GeraEmpenhos, which reads it. Authorisers are loaded once
 * and then looked up by unit and day.
 */
#include "sagres/empenhos_rp.h"

#include "platform/db/consulta.h"
#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/fonte_lancamentos.h"
#include "sagres/formatos_sagres.h"
#include "sagres/regras_empenho.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("EmpenhoseRP");

// The month's commitments, each once. The authoriser of a commitment's unit
// on its day is not a subquery of each row: the authorisers are read once
// (OrdenadoresDoMes).
const QString kConsultaEmpenhos = QStringLiteral(
    "SELECT DISTINCT B.EMPRESA, B.CODLO AS UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA,"
    " B.PROJATIV, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO,"
    " T.COD_TCE AS DESDOBRO_TCE, A.LICIT, A.PROCLIC AS NUMLIC,"
    " CASE WHEN A.REFORCO = 'S' THEN (SELECT FIRST 1 R.NEMPG FROM DESPES R"
    "   WHERE R.PKEMP = A.PKEMPA) ELSE A.NEMPG END AS NEMPG,"
    " A.TPEM, A.DATAE, A.VADEM, C.INSMF, C.AUDESP_NUMERO, C.AUDESP_TIPO, C.CODIF, A.PRODU,"
    " O.NUMERO, O.ANO, A.VINGRUPO, B.FONINDUSO, B.FONCODIGO, FG.FONGRUPO, B.FONRO,"
    " CL.ANO AS LICANO"
    " FROM DESPES A"
    " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
    " INNER JOIN DESFOR C ON C.CODIF = A.CODIF"
    " LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA"
    " LEFT JOIN TABCATEC T ON T.CATEC = A.CATEC"
    " LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = B.FONGRUPO"
    " LEFT JOIN CADLICITACAO LIC ON LIC.NLICITACAO = A.NUMLIC"
    " LEFT JOIN CADLIC CL ON CL.NUMLIC = LIC.NUMLIC"
    " WHERE A.VADEM <> 0 AND B.EXTRA = 'N' AND A.DATAE BETWEEN ? AND ?");

// The expense authorisers in office on some day of the period, by budget
// unit (without trailing blanks, as the database compares them), each unit's
// in the order the first of a day is taken: the earliest start, then the
// register's code.
class OrdenadoresDoMes
{
public:
    explicit OrdenadoresDoMes(ServicosEscritor& dm)
    {
        // The parameters go in crosswise, the period's end first: a term overlaps the period when
        // it starts no later than the period's end and ends no earlier than its start. For March,
        // a term from 10 February to 5 March is read, one that ended on 28 February is not.
        const ResultadoConsulta lidos = dm.Consulta(
            QStringLiteral("SELECT Z.UNIDADE, Z.DTINI, Z.DTFIM, X.CPF FROM MORPA_ORDENADOR Z"
                           " INNER JOIN MORPA_AGENTEPOLITICO X ON Z.CODIGO_AG = X.CODIGO"
                           " WHERE Z.UNIDADE IS NOT NULL AND Z.DTINI <= ?"
                           " AND (Z.DTFIM IS NULL OR Z.DTFIM >= ?)"
                           " ORDER BY Z.DTINI, Z.CODIGO"),
            {dm.Periodo.DtFim(), dm.Periodo.DtIni()});
        // Rows are appended in the order of the query, so each unit's vector keeps the sort by
        // DTINI and CODIGO. cpf() takes the first match and depends on that order.
        for (const std::vector<Value>& linha : lidos.linhas)
            m_porUnidade[SemBrancosFinais(linha.at(0)).toString()].push_back(
                {linha.at(1).toDate(), linha.at(2).toDate(), linha.at(3).toString()});
    }

    // The CPF of the unit's first authoriser on the day; empty when it has
    // none (a unit that is null has none).
    QString cpf(const Value& unidade, QDate dia) const
    {
        if (unidade.isNull())
            return QString();
        // The key loses its trailing blanks exactly as it did when the map was filled; trimming on
        // one side only would make padded units miss.
        const auto achado = m_porUnidade.constFind(SemBrancosFinais(unidade).toString());
        if (achado == m_porUnidade.cend())
            return QString();
        // Both end days count as in office, and an end that is not a valid date means the term is
        // still open. With terms 1 January to 15 March and 10 March onwards, 12 March gives the
        // first CPF and 16 March the second.
        for (const Periodo& periodo : *achado)
            if (periodo.inicio <= dia && (!periodo.fim.isValid() || periodo.fim >= dia))
                return periodo.cpf;
        return QString();
    }

private:
    // One term of office, with both days included; fim is not valid while the term has no end.
    struct Periodo
    {
        QDate inicio;
        QDate fim;
        QString cpf;
    };

    QHash<QString, std::vector<Periodo>> m_porUnidade;
};

} // namespace

void EscritorEmpenhoseRP::Gera(ServicosEscritor& dm)
{
    dm.MostraStatus(QStringLiteral("CADASTROS DE EMPENHOS E RESTOS"));
    const std::unique_ptr<DocumentoSagres> documento = dm.AbreDocumento(kArquivo);
    DocumentoSagres& doc = *documento;
    // A closing period runs none of the sections, yet the document is still saved with what it
    // held on opening.
    if (!dm.Periodo.encerramento()) {
        GeraEmpenhos(dm, doc);
        GeraRetencaoEmpenhos(dm, doc);
        GeraRestosInscritos(dm, doc);
        GeraRetencaoRestos(dm, doc);
    }
    // Reached only when no section threw. An exception destroys the document before this call, so
    // the file of that name from an earlier run stays as it was.
    doc.salva();
}

namespace {

// The columns of kConsultaEmpenhos in its order.
constexpr const char* kColunasEmpenho[] = {
    "EMPRESA",   "UNIDADE",       "FUNCAO",      "SUBFUNCAO", "PROGRAMA", "PROJATIV",
    "CATEGORIA", "GRUPO",         "MODALIDADE",  "ELEMENTO",  "DESDOBRO", "DESDOBRO_TCE",
    "LICIT",     "NUMLIC",        "NEMPG",       "TPEM",      "DATAE",    "VADEM",
    "INSMF",     "AUDESP_NUMERO", "AUDESP_TIPO", "CODIF",     "PRODU",    "NUMERO",
    "ANO",       "VINGRUPO",      "FONINDUSO",   "FONCODIGO", "FONGRUPO", "FONRO",
    "LICANO"};

// The longest history read with the row; a longer one is read as the blob.
constexpr int kHistoricoNaLinha = 1000;

// The month's commitments as the file reads them. The history is a blob,
// each a round trip of its own through a server: it comes as text with the
// row. The commitments are told apart by the blob, as before (two with the
// same history are two), so the text is taken outside the DISTINCT.
QString consultaEmpenhos(const ServicosEscritor& dm)
{
    // Wraps kConsultaEmpenhos as X and selects its columns by name. The outer ORDER BY counts
    // positions in kColunasEmpenho: 2 is UNIDADE, 15 NEMPG, 17 DATAE, 18 VADEM and 22 CODIF, so a
    // column inserted before any of these changes the sort.
    QStringList colunas;
    for (const char* coluna : kColunasEmpenho) {
        const QString nome = QString::fromLatin1(coluna);
        // PRODU keeps its name as text, which is how the rows are read later. It is column 23,
        // behind the sort positions, so its expression cannot shift them.
        colunas << (nome == u"PRODU"
                        ? TextoDoBlob(QStringLiteral("X.PRODU"), nome, kHistoricoNaLinha)
                        : QStringLiteral("X.") + nome);
    }
    // The company filter is appended inside the parentheses because it continues the WHERE that
    // ends kConsultaEmpenhos and uses the alias B, unknown outside. Nothing may therefore follow
    // that WHERE in the constant.
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM (") + kConsultaEmpenhos +
           dm.FiltroEmpresa(QStringLiteral("B.EMPRESA")) +
           QStringLiteral(") X ORDER BY 2, 15, 17, 18, 22");
}

// The order matches the two placeholders of the BETWEEN: first day, then last.
std::vector<Value> periodo(const ServicosEscritor& dm)
{
    return {dm.Periodo.DtIni(), dm.Periodo.DtFim()};
}

} // namespace

// The commitments are the one query of the file worth reading ahead.
void EscritorEmpenhoseRP::Antecipa(ServicosEscritor& dm)
{
    // Text and parameters are built by the same calls as in GeraEmpenhos; a change made in only
    // one place would read ahead a different query from the one used.
    dm.AntecipaConsulta(consultaEmpenhos(dm), periodo(dm));
}

void EscritorEmpenhoseRP::GeraEmpenhos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Empenho"), kArquivo, QStringLiteral("15. EMPENHOS "), 15,
                      QStringLiteral("EMPENHOS"));
    ResultadoConsulta empenhos = dm.Consulta(consultaEmpenhos(dm), periodo(dm));
    // Histories over kHistoricoNaLinha are completed here, before any row is read, which is why
    // the result is not const.
    CompletaTextosLongos(empenhos, u"PRODU");
    if (!secao.inicia(empenhos))
        return;
    const ListasTribunal listas(dm);
    // Runs its query once for the whole section; the loop below only searches memory.
    const OrdenadoresDoMes ordenadores(dm);
    for (std::size_t i = 0; i < empenhos.linhas.size(); ++i) {
        const LinhaConsulta linha(empenhos, i);
        const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
        const QString nempg = texto(u"NEMPG");
        const QString elemento = texto(u"ELEMENTO");

        // NUMLIC is the alias of A.PROCLIC, not the column A.NUMLIC, which serves only the joins
        // that lead to LICANO.
        const ProcessoLicitatorio processo =
            ProcessoDoEmpenho(texto(u"NUMLIC"), texto(u"LICANO"), dm.MEXER);

        // The zeros stay for a commitment that needs no creditor. Otherwise the document comes
        // from AUDESP_NUMERO and AUDESP_TIPO, while the error depends on INSMF being empty; the
        // branch does not skip the row.
        QString credor = QStringLiteral("00000000000000");
        if (!CredorDispensado(texto(u"CATEGORIA"), texto(u"GRUPO"), elemento)) {
            credor = DocumentoCredor(texto(u"AUDESP_NUMERO"), texto(u"AUDESP_TIPO"));
            if (linha.texto(u"INSMF").isEmpty())
                secao.erro(texto(u"CODIF"), QStringLiteral("CPF/CNPJ DO CREDOR VAZIO"),
                           QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, "
                                          "3-FORNECEDORES. \r\nCÓDIGO DO FORNECEDOR: ") +
                               texto(u"CODIF"));
        }

        // The commitment's own date chooses the authoriser and also gives the year and date of
        // issue below.
        const QDate data = linha[u"DATAE"].toDate();
        const QString ordenador = LimpaTexto(ordenadores.cpf(linha[u"UNIDADE"], data));
        if (ordenador.trimmed().isEmpty())
            secao.erro(texto(u"UNIDADE"), QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                       QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> "
                                      "\"CADASTRO DE ORDENADORES DE DESPESA\""));

        // Done before the element is begun; the fields below take the subelement, modality,
        // process number, history, application and type from this result.
        const CodigosEmpenho codigos =
            ConfereCodigosEmpenho(secao, linha, processo, listas, dm, SecaoEmpenho::Empenho);

        pugi::xml_node empenho = doc.novoElemento(QStringLiteral("Empenho"));
        // Returns the new node so that gen: children can be hung under it; an empty value makes an
        // element that serves only as their parent.
        const auto filho = [&](const char* nome, const QString& valor) {
            return doc.filho(empenho, QString::fromLatin1(nome), valor);
        };
        // Children stand in the file in the order of these calls, the classification first.
        EscreveClassificacao(doc, empenho, linha);
        // A name that already has a prefix is kept as it stands, outside the rule that may pass on
        // the parent's prefix.
        doc.filho(filho("fonteRecurso", QString()), QStringLiteral("gen:tipoFontRecurso"),
                  FonteEmpenho(texto(u"FONINDUSO"), codigos.grupo, texto(u"FONCODIGO")));
        filho("codigoSubeDespesa", codigos.sub.codigo);
        filho("anoEmisEmpenho", QString::number(data.year()));
        // For a row with REFORCO equal to S the query gives the NEMPG of the row that PKEMPA
        // points to, so more than one element may carry the same number.
        filho("numeroEmpenho",
              CodigoSagres(ServicosEscritor::ReformataCodigo(nempg, dm.TipoNEMPG), 7));
        filho("dataEmisEmpenho", DataSagres(data));
        filho("tipoModaLicitacao", QString::number(codigos.modalidade));
        pugi::xml_node processoNo = filho("naProcLicitatorio", QString());
        doc.filho(processoNo, QStringLiteral("gen:numero"), codigos.numeroProcesso);
        doc.filho(processoNo, QStringLiteral("gen:ano"), processo.ano);
        filho("historicoEmpenho", codigos.historico);
        filho("cpfOrdeDespesa", ValidaCpfCnpj(CodigoSagres(ordenador, 11)));
        filho("cpfCnpjCredor", ValidaCpfCnpj(credor));
        filho("codigoAplicacao", codigos.aplicacao);
        filho("tipoEmpenho", codigos.tipoEmpenho);
        filho("valorEmpenho", ValorSagres(linha[u"VADEM"].toCurrency()));
        // Completes the element; without it the next novoElemento() would drop this one. A write
        // that failed earlier on the document's thread is thrown here.
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

void EscritorEmpenhoseRP::EscreveClassificacao(DocumentoSagres& doc, pugi::xml_node no,
                                               const LinhaConsulta& linha)
{
    // A width of 0 writes the column as it is; any other goes through CodigoSagres with that
    // width.
    const auto filho = [&](const char* nome, QStringView coluna, int largura) {
        const QString valor = linha[coluna].toString();
        doc.filho(no, QString::fromLatin1(nome), largura ? CodigoSagres(valor, largura) : valor);
    };
    filho("codigoUnidOrcamentaria", u"UNIDADE", 6);
    filho("codigoFuncao", u"FUNCAO", 0);
    filho("codigoSubFuncao", u"SUBFUNCAO", 0);
    filho("codigoPrograma", u"PROGRAMA", 4);
    filho("codigoAcao", u"PROJATIV", 4);
    filho("codigoCateEconomica", u"CATEGORIA", 1);
    filho("codigoNatuDespesa", u"GRUPO", 1);
    filho("codigoModaAplicacao", u"MODALIDADE", 2);
    filho("codigoElemDespesa", u"ELEMENTO", 2);
}

void EscritorEmpenhoseRP::GeraRetencaoEmpenhos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Retencao"), kArquivo,
                      QStringLiteral("16. RETENCAO DE EMPENHOS  "), 16, QString());
    // When checked, the query leaves out retentions whose creditor has a null or empty INSMF.
    const bool soValidos = dm.ComandoTela(QStringLiteral("CHECKBOX"),
                                          QStringLiteral("PEGA_CHECKED"), ControleTela::ChValidar)
                               .toBool();
    // A liquidation paid in several orders has its retentions once: each
    // goes with the order paid on its date (else the first), not with all.
    const ResultadoConsulta retencoes = dm.Consulta(
        QStringLiteral("SELECT C.CODLO AS UNIDADE, B.NEMPG, P.ORDPGSEQ, D.CODRE, A.NUMSUB,"
                       " SUM(A.VAREC) AS VAREC FROM RECEIT A"
                       " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                       " INNER JOIN DESFOR E ON E.CODIF = B.CODIF"
                       " INNER JOIN DESDIS C ON C.FICHA = B.FICHA"
                       " INNER JOIN RECDIS D ON D.FICHA = A.FICHA"
                       " INNER JOIN ORDPAG P ON P.ORDPG = (SELECT FIRST 1 O.ORDPG FROM SUBORD O"
                       "   INNER JOIN ORDPAG Q ON Q.ORDPG = O.ORDPG"
                       "   WHERE O.PKEMP = A.PKEMP AND O.NUMSUB = A.NUMSUB"
                       "   ORDER BY CASE WHEN Q.DTPAG = A.DTLAN THEN 0 ELSE 1 END, O.ORDPG)"
                       " WHERE A.DTLAN BETWEEN ? AND ?") +
            dm.FiltroEmpresa(QStringLiteral("C.EMPRESA")) + QStringLiteral(" AND C.EXTRA = 'N'") +
            (soValidos ? QStringLiteral(" AND ((NOT E.INSMF IS NULL) AND (E.INSMF <> ''))")
                       : QString()) +
            QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"),
        {dm.Periodo.DtIni(), dm.Periodo.DtFim()});
    if (!secao.inicia(retencoes))
        return;
    for (std::size_t i = 0; i < retencoes.linhas.size(); ++i) {
        const LinhaConsulta linha(retencoes, i);
        const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
        // An order without a sequence is written as number 1.
        const QString pagamento =
            linha.texto(u"ORDPGSEQ").isEmpty() ? QStringLiteral("1") : texto(u"ORDPGSEQ");
        pugi::xml_node retencao = doc.novoElemento(QStringLiteral("Retencao"));
        const auto filho = [&](const char* nome, const QString& valor) {
            doc.filho(retencao, QString::fromLatin1(nome), valor);
        };
        filho("codigoUnidOrcamentaria", CodigoSagres(texto(u"UNIDADE"), 6));
        filho("numeroEmpenho",
              CodigoSagres(ServicosEscritor::ReformataCodigo(texto(u"NEMPG"), dm.TipoNEMPG), 7));
        filho("numeroDocuPagamento", CodigoSagres(pagamento, 6));
        // The number is the two texts joined, not added: NEMPG 123 and NUMSUB 1 give 1231. NEMPG
        // enters here as read, without the ReformataCodigo used for numeroEmpenho.
        filho("numeroDocuLiquidacao", CodigoSagres(texto(u"NEMPG") + texto(u"NUMSUB"), 6));
        filho("tipoOrigRetencao", QStringLiteral("1"));
        // Only the first seven characters decide: 1113.05.01 gives type 1, 1113.06 gives type 2.
        filho("tipoRetencao",
              texto(u"CODRE").left(7) == u"1113.05" ? QStringLiteral("1") : QStringLiteral("2"));
        filho("valorRetencao", ValorSagres(linha[u"VAREC"].toCurrency()));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

} // namespace velta
