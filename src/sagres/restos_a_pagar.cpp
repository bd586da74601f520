/*
 * Writes two sections of the EmpenhoseRP file: commitments carried over from earlier exercises,
 * and the amounts withheld against commitments in the period. Each section runs one main query
 * through the run's services, opens a SecaoSagres frame over the rows, then builds, writes and
 * counts one XML element per row. A data problem goes to the error log and the row is written all
 * the same. Lookups that repeat across rows are kept in hashes that live as long as the section. A
 * cancel leaves either method as an exception thrown by the frame, after a row or at the section's
 * end.
 */
#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/empenhos_rp.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/regras_empenho.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

#include <QHash>
#include <QStringList>

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("EmpenhoseRP");
// The kind put on the error rows of the first section; the retention section passes an empty kind
// and logs no errors itself.
const QString kTipo = QStringLiteral("RESTOS INSCRITOS");

// Spliced as text into both the nested liquidation sum and the main date filter, so neither needs
// a bound parameter. FIRST 1 keeps the subquery to the single value the cast requires, even if
// CADCLI holds several rows.
const QString kExercicio = QStringLiteral("CAST((SELECT FIRST 1 MEXER FROM CADCLI) AS INTEGER)");

// The part of a commitment not liquidated before the exercise.
const QString kEmAberto =
    QStringLiteral(
        "(CAST(A.VADEM AS NUMERIC(14,2)) - COALESCE((SELECT CAST(SUM(Z.VADEM) AS NUMERIC(14,2))"
        " FROM VIEWLIQ Z WHERE Z.PKEMP = A.PKEMP AND EXTRACT(YEAR FROM Z.DATAE) < ") +
    kExercicio + QStringLiteral("), 0))");

// The first 30 columns, the grouping of every part.
const QString kColunas = QStringLiteral(
    "A.CODLO_ANT, B.EMPRESA, A.CODLO_ANT AS UNIDADE, SUBSTRING(A.CODLO_ANT FROM 2 FOR 5) AS CODLO,"
    " SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) AS FUNCAO, SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3) AS "
    "SUBFUNCAO,"
    " SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4) AS PROGRAMA, SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4) AS "
    "PROJATIV,"
    " SUBSTRING(A.CATEC_ANT FROM 1 FOR 1) AS CATEGORIA, SUBSTRING(A.CATEC_ANT FROM 3 FOR 1) AS "
    "GRUPO,"
    " SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) AS MODALIDADE, SUBSTRING(A.CATEC_ANT FROM 8 FOR 2) AS "
    "ELEMENTO,"
    " SUBSTRING(A.CATEC_ANT FROM 11 FOR 2) AS DESDOBRO, T.COD_TCE AS DESDOBRO_TCE, A.LICIT,"
    " A.PROCLIC AS NUMLIC, CL.ANO AS LICANO, A.NEMPG, A.TPEM, A.DATAE, C.INSMF, C.AUDESP_NUMERO,"
    " C.AUDESP_TIPO, C.CODIF, A.VINGRUPO, B.FONINDUSO, B.FONCODIGO, FG.FONGRUPO, A.FONRO, A.PRODU");
// The group register may hold a code once for each database of the suite:
// the join only tells whether the rest's group is known, and must not sum
// the rest's value once per copy.
const QString kDe =
    QStringLiteral(" FROM DESPES A"
                   " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
                   " INNER JOIN DESFOR C ON C.CODIF = A.CODIF"
                   " INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA"
                   " LEFT JOIN TABCATEC T ON T.CATEC = A.CATEC_ANT"
                   " LEFT JOIN (SELECT DISTINCT G.FONGRUPO FROM FONGRUPO G) FG"
                   " ON FG.FONGRUPO = A.FRG"
                   " LEFT JOIN CADLICITACAO LIC ON LIC.NLICITACAO = A.NUMLIC"
                   " LEFT JOIN CADLIC CL ON CL.NUMLIC = LIC.NUMLIC"
                   " WHERE B.BALCO LIKE '3211%' AND COALESCE(D.INCORPORADO, 'N') <> 'S'"
                   " AND EXTRACT(YEAR FROM A.DATAE) < ");

// The personnel pattern of a category of the previous exercise, with the
// further elements of the part. A rest whose category was lost is not of
// the pattern: it goes as not processed, with the error rows of its
// classification, instead of falling out of both parts.
QString pessoal(const PerfilGerador::PadraoPessoal& padrao,
                const std::vector<const char*>& outrosElementos)
{
    // Without COALESCE a null CATEC_ANT would leave both this test and its NOT unknown, and the
    // rest would match neither the personnel part nor its complement.
    const QString categoria = QStringLiteral("COALESCE(A.CATEC_ANT, '')");
    // Turns codes into the inside of an SQL IN list: 11 and 13 become '11', '13'. The codes are
    // quoted but not escaped, so they must be plain codes from the profile.
    const auto lista = [](const std::vector<const char*>& codigos) {
        QStringList textos;
        for (const char* codigo : codigos)
            textos << u'\'' + QString::fromLatin1(codigo) + u'\'';
        return textos.join(QStringLiteral(", "));
    };
    QStringList casos;
    // Starts from the part's further elements and also collects the pattern's elements that have
    // no sub-elements. Both kinds match on the element alone, so one IN list serves them.
    std::vector<const char*> soElementos = outrosElementos;
    for (const PerfilGerador::PadraoPessoal::Elemento& e : padrao.elementos) {
        if (e.subElementos.empty()) {
            soElementos.push_back(e.elemento);
            continue;
        }
        // An element with sub-elements matches only together with one of them. For element 11 with
        // sub-elements 01 and 02, the category 3.1.90.11.01 matches (11 at position 8, 01 at
        // position 11), while 3.1.90.11.05 does not.
        casos << QStringLiteral("(SUBSTRING(%1 FROM 8 FOR 2) = '%2' AND SUBSTRING(%1 FROM 11 FOR 2)"
                                " IN (%3))")
                     .arg(categoria, QLatin1String(e.elemento), lista(e.subElementos));
    }
    if (!soElementos.empty())
        casos << QStringLiteral("SUBSTRING(%1 FROM 8 FOR 2) IN (%2)")
                     .arg(categoria, lista(soElementos));
    // The cases are alternatives, so their OR needs the inner parentheses to stay under the
    // modality and group tests. The outer pair lets the caller put NOT in front of the whole. At
    // least one element must come from the pattern or the further list, since the inner
    // parentheses cannot be empty.
    return QStringLiteral("(SUBSTRING(%1 FROM 5 FOR 2) <> '71' AND SUBSTRING(%1 FROM 3 FOR 1) = '1'"
                          " AND (%2))")
        .arg(categoria, casos.join(QStringLiteral(" OR ")));
}

// Builds one SELECT of the union. The shared FROM text ends in an open "<" that kExercicio
// completes, so the condition and the filter must each begin with AND or be empty. GROUP BY counts
// positions: 1 to 30 are kColunas, 31 is the constant type and 32 the sum. A column added to
// kColunas means extending that list and checking the positions in the final ORDER BY.
QString parte(const QString& tipo, const QString& valor, const QString& condicao,
              const QString& filtro)
{
    return QStringLiteral("SELECT ") + kColunas + QStringLiteral(", '") + tipo +
           QStringLiteral("' AS TIPORP, ") + valor + QStringLiteral(" AS VADEM") + kDe +
           kExercicio + condicao + filtro + QStringLiteral(" GROUP BY ") +
           QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,"
                          " 21, 22, 23, 24, 25, 26, 27, 28, 29, 30");
}

// RPROC 'S' gives type 1; RPROC 'N' gives type 3 for personnel from 2013 on and type 2 for the
// rest, so a personnel commitment of 2012 is type 2 and one of 2013 is type 3. Type 2 excludes a
// wider pattern: from 2013 on, a rest that matches only through elementosForaDoTipo2 enters
// neither. The type constant differs by part, so UNION cannot merge rows across parts. The order
// is unit, commitment number, type.
QString consultaRestos(const PerfilGerador::PadraoPessoal& padrao, const QString& filtro)
{
    // Tested on each commitment before grouping, so one fully liquidated in earlier years drops
    // out. With a VADEM of 1000.00 and 400.00 liquidated before the exercise, 600.00 stays open; a
    // liquidation within the exercise takes nothing off. Type 1 uses neither this test nor the
    // balance, but the full VADEM.
    const QString aberto = QStringLiteral(" AND ") + kEmAberto + QStringLiteral(" <> 0");
    const QString soma = QStringLiteral("SUM(") + kEmAberto + QStringLiteral(")");
    return parte(QStringLiteral("3"), soma,
                 QStringLiteral(" AND B.RPROC = 'N' AND EXTRACT(YEAR FROM A.DATAE) >= 2013 AND ") +
                     pessoal(padrao, {}) + aberto,
                 filtro) +
           QStringLiteral(" UNION ") +
           parte(QStringLiteral("1"), QStringLiteral("SUM(A.VADEM)"),
                 QStringLiteral(" AND B.RPROC = 'S'"), filtro) +
           QStringLiteral(" UNION ") +
           parte(QStringLiteral("2"), soma,
                 QStringLiteral(" AND B.RPROC = 'N' AND (NOT ") +
                     pessoal(padrao, padrao.elementosForaDoTipo2) +
                     QStringLiteral(" OR EXTRACT(YEAR FROM A.DATAE) < 2013)") + aberto,
                 filtro) +
           QStringLiteral(" ORDER BY 3, 18, 31");
}

// A value looked up once per key within one section.
template <class F> QString memoriza(QHash<QString, QString>& cache, const QString& chave, F busca)
{
    // An empty answer is stored like any other, so a key for which nothing was found is not
    // queried again on later rows.
    auto achado = cache.constFind(chave);
    if (achado == cache.cend())
        achado = cache.insert(chave, busca());
    return *achado;
}

} // namespace

// Writes one RestosApagar element per grouped row of consultaRestos. The checks come first and
// only log errors or fill in codes; the element is built from their results afterwards, so a
// faulty row still reaches the file.
void EscritorEmpenhoseRP::GeraRestosInscritos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("RestosApagar"), kArquivo,
                      QStringLiteral("17. RESTOS INSCRITOS "), 17, kTipo);
    if (dm.Perfil().restosSoEmJaneiro && !dm.Periodo.janeiro()) {
        // Restos sent once a year: the row says nothing was found rather
        // than repeating the count of the section before.
        secao.nadaEncontrado();
        // Must follow nadaEncontrado, because conclui reports whatever status the section holds at
        // that moment.
        secao.conclui();
        return;
    }
    const ResultadoConsulta restos = dm.Consulta(
        consultaRestos(dm.Perfil().pessoalRestos, dm.FiltroEmpresa(QStringLiteral("B.EMPRESA"))));
    // On an empty result inicia has already concluded the section; a second conclui here would
    // advance the overall bar twice.
    if (!secao.inicia(restos))
        return;
    const ListasTribunal listas(dm);
    QHash<QString, QString> ordenadores;
    for (std::size_t i = 0; i < restos.linhas.size(); ++i) {
        const LinhaConsulta linha(restos, i);
        const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
        const QString unidade = texto(u"UNIDADE");
        const QString nempg = texto(u"NEMPG");
        const QString elemento = texto(u"ELEMENTO");

        // Tested before it is padded with zeros: an authoriser registered
        // without a CPF is reported as no authoriser.
        const QString ordenador = memoriza(ordenadores, unidade, [&] {
            // Finds who was in office on the first day of the period, which is why DtIni is bound
            // to both ends of the test. When several qualify, row 0 is the lowest CPF in the
            // query's order, so the choice is stable between runs. The answer depends only on the
            // unit within a run, which makes the unit enough as cache key.
            const ResultadoConsulta agente = dm.Consulta(
                QStringLiteral("SELECT DISTINCT A.CPF AS AG_CPF FROM MORPA_ORDENADOR O"
                               " INNER JOIN MORPA_AGENTEPOLITICO A ON O.CODIGO_AG = A.CODIGO"
                               " WHERE O.DTINI <= ? AND (O.DTFIM IS NULL OR O.DTFIM >= ?)"
                               " AND O.UNIDADE = ?"
                               " ORDER BY 1"),
                {dm.Periodo.DtIni(), dm.Periodo.DtIni(), unidade});
            return agente.vazio() ? QString() : LimpaTexto(agente.valor(0, 0).toString());
        });
        const ProcessoLicitatorio processo =
            ProcessoDoEmpenho(texto(u"NUMLIC"), texto(u"LICANO"), dm.MEXER);

        // Stays empty for a unit starting with 99. That branch logs the invalid unit and skips the
        // creditor, authoriser and function checks, yet the element is still written.
        QString credor;
        if (unidade.left(2) == u"99") {
            secao.erro(nempg + u'/' + texto(u"EMPRESA"),
                       QStringLiteral("EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA"),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", "
                                      "ALTERE E CORRIJA A UNIDADE ORÇAMENTÁRIA"));
        } else {
            // The value that remains when CredorDispensado exempts the classification; otherwise
            // the supplier's document replaces it.
            credor = QStringLiteral("00000000000000");
            if (!CredorDispensado(texto(u"CATEGORIA"), texto(u"GRUPO"), elemento)) {
                credor = DocumentoCredor(texto(u"AUDESP_NUMERO"), texto(u"AUDESP_TIPO"));
                if (linha.texto(u"INSMF").isEmpty())
                    secao.erro(texto(u"CODIF"), QStringLiteral("CPF/CNPJ CREDOR INVALIDO"),
                               QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS "
                                              "AUXILIARES, 3-FORNECEDORES"));
            }
            if (ordenador.trimmed().isEmpty()) {
                dm.RegistraErro(18, kTipo, texto(u"CODLO"),
                                QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                                QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS "
                                               "AUXILIARES\"> \"CADASTRO DE ORDENADORES DE "
                                               "DESPESA"));
                // RegistraErro is called on the services directly and knows nothing of the
                // section, so the status that secao.erro would have set is set here.
                secao.status = QStringLiteral("0");
            }
            if (linha.texto(u"FUNCAO").isEmpty() || linha.texto(u"SUBFUNCAO").isEmpty() ||
                linha.texto(u"PROGRAMA").isEmpty() || linha.texto(u"PROJATIV").isEmpty())
                secao.erro(nempg, QStringLiteral("EMPENHO - FUNCAO, SUB, PROG,PROJATIV IVALIDO"),
                           QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 7 > 9 "
                                          "(CLIQUE EM MANUTENCAO TIPO)"));
        }

        const CodigosEmpenho codigos =
            ConfereCodigosEmpenho(secao, linha, processo, listas, dm, SecaoEmpenho::Restos);

        // Commitments of 2013 and before go as of the first day of 2014.
        const QDate data = linha[u"DATAE"].toDate();
        // A commitment of 2013-05-10 goes out with year 2014 and date 2014-01-01, one of
        // 2015-03-02 keeps its own. This limit includes 2013, unlike the query's type limit, so a
        // 2013 personnel rest can be type 3 and still carry the 2014 date.
        const bool antigo = data.year() <= 2013;
        const QString ano = antigo ? QStringLiteral("2014") : QString::number(data.year());
        const QString emissao = antigo ? QStringLiteral("2014-01-01") : DataSagres(data);
        const QString numero =
            CodigoSagres(ServicosEscritor::ReformataCodigo(nempg, dm.TipoNEMPG), 7);

        pugi::xml_node resto = doc.novoElemento(QStringLiteral("RestosApagar"));
        // Returns the new node so that nested values, such as the funding source and the bidding
        // process, can be hung under it.
        const auto filho = [&](const char* nome, const QString& valor) {
            return doc.filho(resto, QString::fromLatin1(nome), valor);
        };
        EscreveClassificacao(doc, resto, linha);
        filho("codigoSubeDespesa", codigos.sub.codigo);
        doc.filho(filho("fonteRecurso", QString()), QStringLiteral("gen:tipoFontRecurso"),
                  FonteEmpenho(texto(u"FONINDUSO"), codigos.grupo, texto(u"FONCODIGO")));
        filho("anoEmisEmpenho", ano);
        filho("numeroEmpenho", numero);
        filho("dataEmisEmpenho", emissao);
        // The rest repeats the year, number and date of its commitment, so both groups must come
        // from the same three variables.
        filho("anoEmisRp", ano);
        filho("numeroRp", numero);
        filho("dataEmisRp", emissao);
        filho("tipoModaLicitacao", QString::number(codigos.modalidade));
        pugi::xml_node processoNo = filho("naProcLicitatorio", QString());
        doc.filho(processoNo, QStringLiteral("gen:numero"), codigos.numeroProcesso);
        doc.filho(processoNo, QStringLiteral("gen:ano"), processo.ano);
        filho("historicoRp", codigos.historico);
        filho("cpfOrdeDespesa", ValidaCpfCnpj(CodigoSagres(ordenador, 11)));
        filho("cpfCnpjCredor", ValidaCpfCnpj(credor));
        filho("codigoAplicacao", codigos.aplicacao);
        filho("tipoEmpenho", codigos.tipoEmpenho);
        // VADEM here is the query's alias: the open balance for types 2 and 3, the full value for
        // type 1.
        filho("valorEmpenho", ValorSagres(linha[u"VADEM"].toCurrency()));
        filho("tipoRestPagar", texto(u"TIPORP"));
        doc.grava();
        // Called once per written element, since the bar position it advances is read back in
        // conclui as the section's row count. It throws if a cancel is pending.
        secao.avanca();
    }
    secao.conclui();
}

// Writes one RetencaoRP element per commitment and NUMSUB with receipts dated in the period.
// Receipts of the same group are added up: 30.00 and 12.50 give one element of 42.50.
void EscritorEmpenhoseRP::GeraRetencaoRestos(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("RetencaoRP"), kArquivo,
                      QStringLiteral("18. RETENÇÃO RESTOS"), 18, QString());
    const ResultadoConsulta retencoes = dm.Consulta(
        QStringLiteral("SELECT B.CODLO_ANT AS UNIDADE, B.NEMPG, A.PKEMP, A.NUMSUB, B.DATAE,"
                       " C.RPROC, SUM(A.VAREC) AS VAREC FROM RECEIT A"
                       " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                       " LEFT JOIN DESDIS C ON C.FICHA = B.FICHA"
                       " WHERE A.DTLAN BETWEEN ? AND ?") +
            dm.FiltroEmpresa(QStringLiteral("C.EMPRESA")) +
            QStringLiteral(" AND C.BALCO LIKE '3211%'"
                           " GROUP BY B.CODLO_ANT, B.NEMPG, A.NUMSUB, A.PKEMP, B.DATAE, C.RPROC"
                           " ORDER BY 1, 2, 4, 3, 5, 6"),
        {dm.Periodo.DtIni(), dm.Periodo.DtFim()});
    if (!secao.inicia(retencoes))
        return;
    // Both caches are keyed by PKEMP alone, so rows of one commitment that differ in NUMSUB share
    // the same payment and retention type.
    QHash<QString, QString> pagamentos;
    QHash<QString, QString> tiposRetencao;
    for (std::size_t i = 0; i < retencoes.linhas.size(); ++i) {
        const LinhaConsulta linha(retencoes, i);
        const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
        // Kept as a Value for binding to the queries; its text form serves only as the hash key.
        const Value pkemp = linha[u"PKEMP"];
        const QString chave = pkemp.toString();
        // Takes the lowest ID among the commitment's 'DESCONTO' apportionments in the period. With
        // none, an empty number goes on to the element and no error is logged.
        const QString pagamento = memoriza(pagamentos, chave, [&] {
            const ResultadoConsulta rateio =
                dm.Consulta(QStringLiteral("SELECT R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = ?"
                                           " AND R.DTLAN BETWEEN ? AND ? AND R.CHEQN = 'DESCONTO'"
                                           " ORDER BY R.ID"),
                            {pkemp, dm.Periodo.DtIni(), dm.Periodo.DtFim()});
            return rateio.vazio() ? QString() : rateio.valor(0, 0).toString();
        });
        // Looks at the commitment's first receipt by NLANC, of whatever date, and not at the
        // receipts summed in the row. A CODRE of 1113.05.01 gives "1"; another prefix, a missing
        // code or no receipt gives "2".
        const QString tipoRetencao = memoriza(tiposRetencao, chave, [&] {
            const ResultadoConsulta receita = dm.Consulta(
                QStringLiteral("SELECT D.CODRE FROM RECEIT A LEFT JOIN RECDIS D"
                               " ON D.FICHA = A.FICHA WHERE A.PKEMP = ? ORDER BY A.NLANC"),
                {pkemp});
            return !receita.vazio() && receita.valor(0, 0).toString().left(7) == u"1113.05"
                       ? QStringLiteral("1")
                       : QStringLiteral("2");
        });
        pugi::xml_node retencao = doc.novoElemento(QStringLiteral("RetencaoRP"));
        const auto filho = [&](const char* nome, const QString& valor) {
            doc.filho(retencao, QString::fromLatin1(nome), valor);
        };
        filho("codigoUnidOrcamentaria", CodigoSagres(texto(u"UNIDADE"), 6));
        filho("anoEmisRp", QString::number(linha[u"DATAE"].toDate().year()));
        filho("numeroRp",
              CodigoSagres(ServicosEscritor::ReformataCodigo(texto(u"NEMPG"), dm.TipoNEMPG), 7));
        filho("tipoRestPagar", texto(u"RPROC") == u"S" ? QStringLiteral("3") : QStringLiteral("1"));
        filho("numeroDocuLiquidacao", CodigoSagres(texto(u"NEMPG") + texto(u"NUMSUB"), 6));
        filho("numeroDocuPagamento", CodigoSagres(pagamento, 6));
        filho("tipoRetencao", tipoRetencao);
        filho("tipoOrigRetencao", QStringLiteral("1"));
        filho("valorRetencao", ValorSagres(linha[u"VAREC"].toCurrency()));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

} // namespace velta
