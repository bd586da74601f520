#include "sagres/empenhos_rp.h"

#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/regras_empenho.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("EmpenhoseRP");

// The application code of a commitment is looked for in the suite's
// register with a left join: a pair the register lacks is a commitment the
// court must still receive, with the error row of its application code.
const QString kConsultaEmpenhos = QStringLiteral(
    "SELECT DISTINCT B.EMPRESA, B.CODLO AS UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA,"
    " B.PROJATIV, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO,"
    " T.COD_TCE AS DESDOBRO_TCE, A.LICIT, A.PROCLIC AS NUMLIC,"
    " CASE WHEN A.REFORCO = 'S' THEN (SELECT FIRST 1 R.NEMPG FROM DESPES R"
    "   WHERE R.PKEMP = A.PKEMPA) ELSE A.NEMPG END AS NEMPG,"
    " A.TPEM, A.DATAE, A.VADEM, C.INSMF, C.AUDESP_NUMERO, C.AUDESP_TIPO, C.CODIF, A.PRODU,"
    " O.NUMERO, O.ANO, A.VINGRUPO, B.FONINDUSO, B.FONCODIGO, FG.FONGRUPO, B.FONRO,"
    " CL.ANO AS LICANO,"
    " (SELECT FIRST 1 X.CPF FROM MORPA_ORDENADOR Z"
    "   INNER JOIN MORPA_AGENTEPOLITICO X ON Z.CODIGO_AG = X.CODIGO"
    "   WHERE Z.DTINI <= A.DATAE AND (Z.DTFIM IS NULL OR Z.DTFIM >= A.DATAE)"
    "   AND Z.UNIDADE = B.CODLO"
    "   ORDER BY Z.DTINI, Z.CODIGO) AS AG_CPF"
    " FROM DESPES A"
    " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
    " INNER JOIN DESFOR C ON C.CODIF = A.CODIF"
    " LEFT JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO"
    " LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA"
    " LEFT JOIN TABCATEC T ON T.CATEC = A.CATEC"
    " LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = B.FONGRUPO"
    " LEFT JOIN CADLICITACAO LIC ON LIC.NLICITACAO = A.NUMLIC"
    " LEFT JOIN CADLIC CL ON CL.NUMLIC = LIC.NUMLIC"
    " WHERE A.VADEM <> 0 AND B.EXTRA = 'N' AND A.DATAE BETWEEN ? AND ?");

} // namespace

void EscritorEmpenhoseRP::Gera(ServicosEscritor& dm)
{
    dm.MostraStatus(QStringLiteral("CADASTROS DE EMPENHOS E RESTOS"));
    const std::unique_ptr<DocumentoSagres> documento = dm.AbreDocumento(kArquivo);
    DocumentoSagres& doc = *documento;
    if (!dm.Periodo.encerramento()) {
        GeraEmpenhos(dm, doc);
        GeraRetencaoEmpenhos(dm, doc);
        GeraRestosInscritos(dm, doc);
        GeraRetencaoRestos(dm, doc);
    }
    doc.salva();
}

void EscritorEmpenhoseRP::GeraEmpenhos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Empenho"), kArquivo, QStringLiteral("15. EMPENHOS "), 15,
                      QStringLiteral("EMPENHOS"));
    const ResultadoConsulta empenhos =
        dm.Consulta(kConsultaEmpenhos + dm.FiltroEmpresa(QStringLiteral("B.EMPRESA")) +
                        QStringLiteral(" ORDER BY 2, 15, 17, 18, 22"),
                    {dm.Periodo.DtIni(), dm.Periodo.DtFim()});
    if (!secao.inicia(empenhos))
        return;
    const ListasTribunal listas(dm);
    for (std::size_t i = 0; i < empenhos.linhas.size(); ++i) {
        const LinhaConsulta linha(empenhos, i);
        const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
        const QString nempg = texto(u"NEMPG");
        const QString elemento = texto(u"ELEMENTO");

        const ProcessoLicitatorio processo =
            ProcessoDoEmpenho(texto(u"NUMLIC"), texto(u"LICANO"), dm.MEXER);

        QString credor = QStringLiteral("00000000000000");
        if (!CredorDispensado(texto(u"CATEGORIA"), texto(u"GRUPO"), elemento)) {
            credor = DocumentoCredor(texto(u"AUDESP_NUMERO"), texto(u"AUDESP_TIPO"));
            if (linha.texto(u"INSMF").isEmpty())
                secao.erro(texto(u"CODIF"), QStringLiteral("CPF/CNPJ DO CREDOR VAZIO"),
                           QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, "
                                          "3-FORNECEDORES. \r\nCÓDIGO DO FORNECEDOR: ") +
                               texto(u"CODIF"));
        }

        const QString ordenador = LimpaTexto(texto(u"AG_CPF"));
        if (ordenador.trimmed().isEmpty())
            secao.erro(texto(u"UNIDADE"), QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                       QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> "
                                      "\"CADASTRO DE ORDENADORES DE DESPESA\""));

        const CodigosEmpenho codigos =
            ConfereCodigosEmpenho(secao, linha, processo, listas, dm, SecaoEmpenho::Empenho);

        const QDate data = linha[u"DATAE"].toDate();
        pugi::xml_node empenho = doc.novoElemento(QStringLiteral("Empenho"));
        const auto filho = [&](const char* nome, const QString& valor) {
            return doc.filho(empenho, QString::fromLatin1(nome), valor);
        };
        EscreveClassificacao(doc, empenho, linha);
        doc.filho(filho("fonteRecurso", QString()), QStringLiteral("gen:tipoFontRecurso"),
                  FonteEmpenho(texto(u"FONINDUSO"), codigos.grupo, texto(u"FONCODIGO")));
        filho("codigoSubeDespesa", codigos.sub.codigo);
        filho("anoEmisEmpenho", QString::number(data.year()));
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
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

void EscritorEmpenhoseRP::EscreveClassificacao(DocumentoSagres& doc, pugi::xml_node no,
                                               const LinhaConsulta& linha)
{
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
        filho("numeroDocuLiquidacao", CodigoSagres(texto(u"NEMPG") + texto(u"NUMSUB"), 6));
        filho("tipoOrigRetencao", QStringLiteral("1"));
        filho("tipoRetencao",
              texto(u"CODRE").left(7) == u"1113.05" ? QStringLiteral("1") : QStringLiteral("2"));
        filho("valorRetencao", ValorSagres(linha[u"VAREC"].toCurrency()));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

} // namespace velta
