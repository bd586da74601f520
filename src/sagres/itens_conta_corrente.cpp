/*
 * Builds the SQL that sums an accounting entry's postings into items, and turns each result row
 * into a LancamentoContabilItem element with its current-account children. ConsultaItens assembles
 * the query from the shared CASE expressions and the lists of the type; ColunasItem then maps the
 * result's column names to positions, and LinhaItem reads a row through that map.
 * EscritorItens::escreve takes such a row through the zero filter, the trace row, the checks and
 * the children, in that order. A writer made for the reading leaves by throwing ItemAdiado
 * wherever it would need to log an error or ask the run, while the file's writer does both and
 * stores the answers in the shared RespostasItens.
 */
#include "sagres/itens_conta_corrente.h"

#include "platform/db/statement.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"
#include "shell/listas_tribunal.h"
#include "validation/verificacoes_cadastro.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringList>

namespace velta {

namespace {

// The sign of credits minus debits over the group picks the code: credits 100 and debits 30 give
// 70 and '2', credits 30 and debits 100 give -70 and '1'. NULL amounts count as 0. The same sum
// and cast stand in kValor, so the two have to change together or the nature and the value of an
// item could disagree.
const QString kNatureza = QStringLiteral(
    "CASE WHEN CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0) - COALESCE(CONDIA_TCE.DEBIT, 0))"
    " AS NUMERIC(14,2)) >= 0 THEN '2' ELSE '1' END AS TIPONATULANCAMENTO");
const QString kValor =
    QStringLiteral("CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0) - COALESCE(CONDIA_TCE.DEBIT, 0))"
                   " AS NUMERIC(14,2)) AS VALOR");
const QString kSolucaoDiario = QStringLiteral(
    "ATUALIZE O DIÁRIO E OS EVENTOS CONTÁBEIS E TENTE NOVAMENTE. CASO ESSE ERRO PERSISTA, "
    "ENTRE EM CONTATO COM O SUPORTE");
const QString kSolucaoCategoria = QStringLiteral(
    "CONTATE O SUPORTE PARA CORRIGIR ESSE PROBLEMA, E GERE NOVAMENTE O DIÁRIO/RAZÃO");
const QString kCategoriaVazia = QStringLiteral(
    "CATEGORIA ECONOMICA INVÁLIDA, A CATEGORIA ECONOMICA NÃO PODE ESTAR SEM INFORMAÇÃO");
const QString kSolucaoBanco = QStringLiteral(
    "INFORME NO MÓDULO \"CONTAS\" EM \"MANUTENÇÃO DAS CONTAS CORRENTES\", ATENÇÃO SERÁ "
    "NECESSÁRIO RE-GERAR O DIÁRIO!");
const QString kSolucaoReceita =
    QStringLiteral("INFORME NO MENU LATERAL RELACIONAMENTO DAS TABELAS");
const QString kNumeroSagres = QStringLiteral(", Nº SAGRES = ");

// LinhaItem::operator[] returns a reference to this for an absent column, so it must live at
// namespace scope and not inside the operator.
const Value kNulo;

} // namespace

// An ESPECIFIC of "(12) ABC" gives "(12)". A filled text without any ")" gives an empty code and
// not "(0)", because POSITION is then 0 and the substring has no length.
QString ExpressaoTipoConta()
{
    return QStringLiteral("CASE WHEN TRIM(COALESCE(CONPLA_TCE.ESPECIFIC, '')) = '' THEN '(0)'"
                          " ELSE TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR POSITION(')', "
                          "CONPLA_TCE.ESPECIFIC))) END");
}

// An account of class 5 or 6 whose own CODLO is NULL falls back to the entity's code. The
// expression reads TABEMPRESA, so a query that uses it has to join that table.
QString ExpressaoUnidade()
{
    return QStringLiteral(
        "CASE WHEN CONDIA_TCE.BALCO STARTING WITH '5' OR CONDIA_TCE.BALCO STARTING WITH '6'"
        " THEN COALESCE(CONDIA_TCE.CODLO, TABEMPRESA.CODLO_TCE) ELSE TABEMPRESA.CODLO_TCE END");
}

QString ExpressaoTipoLancamento()
{
    return QStringLiteral("CASE WHEN CONDIA_TCE.ESTORNO = 'S' THEN '2' ELSE '1' END");
}

// The WHEN branches are tried in order. In January, IE 1 gives '1' except on accounts starting
// with 53 or 63, which fall through to '2'; IE 2 and 3 are already '2' there but '1' in the other
// months. IE 35 is '3' in January and '0' otherwise. A NULL IE matches no comparison and ends in
// '0'.
QString ExpressaoTipoMovimento(bool janeiro)
{
    if (janeiro)
        return QStringLiteral(
            "CASE WHEN CONDIA_TCE.IE = 0 OR (CONDIA_TCE.IE = 1 AND NOT"
            " (CONDIA_TCE.BALCO STARTING WITH '53' OR CONDIA_TCE.BALCO STARTING WITH '63'))"
            " THEN '1' WHEN CONDIA_TCE.IE BETWEEN 1 AND 31 THEN '2'"
            " WHEN CONDIA_TCE.IE >= 32 AND CONDIA_TCE.IE <> 34 THEN '3'"
            " WHEN CONDIA_TCE.IE = 34 THEN '4' ELSE '0' END");
    return QStringLiteral(
        "CASE WHEN CONDIA_TCE.IE < 4 THEN '1' WHEN CONDIA_TCE.IE < 32 THEN '2'"
        " WHEN CONDIA_TCE.IE IN (32, 33) THEN '3' WHEN CONDIA_TCE.IE = 34 THEN '4' ELSE '0' END");
}

// For a cash account the two digits after '11111' are 100 minus the last two digits of the
// entity's six-digit CODAUDESP: '1234' is padded to '001234', its last two digits are 34, and 100
// - 34 gives '1111166' followed by the zeros. Other accounts keep their own BALCO.
QString ExpressaoContaAgrupada()
{
    return QStringLiteral(
        "CASE WHEN CONDIA_TCE.BALCO STARTING WITH '111110100' THEN"
        " CAST('11111' || SUBSTRING(CAST(100 - CAST(SUBSTRING(LPAD(TABEMPRESA.CODAUDESP, 6, '0')"
        " FROM 5 FOR 2) AS INTEGER) AS VARCHAR(10)) FROM 1 FOR 2) || '0000000000000'"
        " AS VARCHAR(20)) ELSE CONDIA_TCE.BALCO END");
}

QString ContasOrcamentarias()
{
    return QStringLiteral(
        "(CONDIA_TCE.BALCO STARTING WITH '521' OR CONDIA_TCE.BALCO STARTING WITH '522' OR "
        "CONDIA_TCE.BALCO STARTING WITH '621' OR CONDIA_TCE.BALCO STARTING WITH '622')");
}

// The select list and the grouping list are built side by side: a plain column or expression added
// to one has to be added to the other, since the database refuses an ungrouped column beside the
// SUMs.
QString ConsultaItens(const TipoContaCorrente& tipo, const ListasDoTipo& listas, bool janeiro)
{
    const QString especific = ExpressaoTipoConta();
    QStringList colunas{kNatureza, especific + QStringLiteral(" AS ESPECIFIC")};
    if (tipo.unidade != UnidadeItem::Nenhuma)
        colunas << ExpressaoUnidade() + QStringLiteral(" AS CODLO_TCE");
    // The selection list comes from the rules as one ready piece of SQL, so it is joined as a
    // single entry. The names of the columns matter and not their positions, because ColunasItem
    // finds them by name.
    colunas << kValor << listas.selecao.trimmed();
    for (const ExpressaoLista& extra : listas.extras)
        colunas << extra.expressao + QStringLiteral(" AS ") + extra.nome;
    colunas << ExpressaoTipoLancamento() + QStringLiteral(" AS LANC_TIPOLANC")
            << QStringLiteral("CONDIA_TCE.DATAE AS LANC_DATAE")
            << ExpressaoUnidade() + QStringLiteral(" AS LANC_CODLO_TCE");

    QStringList grupo{especific};
    // Grouping by the entity's code comes on top of the unit expression that is added to the group
    // further down for every kind, so the selected unit is grouped in both cases.
    if (tipo.unidade == UnidadeItem::Entidade)
        grupo << QStringLiteral("TABEMPRESA.CODLO_TCE");
    else if (tipo.unidade == UnidadeItem::Expressao)
        grupo << ExpressaoUnidade();
    grupo << listas.agrupamento.trimmed() << ExpressaoTipoLancamento()
          << QStringLiteral("CONDIA_TCE.DATAE") << ExpressaoUnidade();
    // Outside January, postings of one entry with different kinds of movement go to separate rows.
    // In January the column is left out of both lists, so such postings are summed together.
    if (!janeiro) {
        colunas << ExpressaoTipoMovimento(false) + QStringLiteral(" AS LANC_TIPO");
        grupo << ExpressaoTipoMovimento(false);
    }

    // Restricts a joined table to the posting's own DB when the kind asks for it; without that, a
    // table holding the same key for several DB values would repeat postings and inflate the sums.
    // TABEMPRESA is joined without it.
    const auto porDB = [&](const char* tabela) {
        return tipo.juncoesPorDB
                   ? QStringLiteral(" AND %1.DB = CONDIA_TCE.DB").arg(QLatin1String(tabela))
                   : QString();
    };
    // With the inner join on TABEMPRESA, a posting whose UG has no entity row drops out of the
    // sum; with the left join it stays and its entity code is NULL.
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = "
                                 "CONDIA_TCE.BALCO") +
                  porDB("CONPLA_TCE");
    // The kinds without a budget unit of their own still need the entity's
    // for the element their postings belong to.
    sql += tipo.unidade != UnidadeItem::Nenhuma
               ? QStringLiteral(" INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG")
               : QStringLiteral(" LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG");
    // The lists of the exercises from 2019 on read no column of FONGRUPO;
    // joined all the same, a group registered for two entities would count
    // every posting twice.
    static const QRegularExpression colunaDeFonGrupo(QStringLiteral("\\bFONGRUPO\\."));
    // The pattern asks for a dot after the name, so CONDIA_TCE.FONGRUPO, a column of the postings,
    // does not bring in the join, while FONGRUPO.X does.
    if (tipo.juntaFonGrupo && (listas.selecao.contains(colunaDeFonGrupo) ||
                               listas.agrupamento.contains(colunaDeFonGrupo)))
        sql += QStringLiteral(" LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = CONDIA_TCE.FONGRUPO") +
               porDB("FONGRUPO");
    // The parameters are positional: the type code is bound first and SEQ_SAGRES second. The
    // filter uses the same expression as the select list, so accounts with a blank ESPECIFIC are
    // found by asking for "(0)".
    sql += QStringLiteral(" WHERE ") + especific +
           QStringLiteral(" = ? AND CONDIA_TCE.SEQ_SAGRES = ? GROUP BY ") +
           grupo.join(QStringLiteral(", "));
    return sql;
}

// Walks the enumerators from 0 up to Quantidade, which therefore has to stay last and the values
// before it without gaps. A name missing from the result keeps -1, and of two columns with the
// same name the first is taken.
ColunasItem::ColunasItem(const QStringList& nomes)
{
    m_indices.fill(-1);
    for (int i = 0; i < static_cast<int>(ColunaItem::Quantidade); ++i)
        m_indices[static_cast<std::size_t>(i)] =
            static_cast<int>(nomes.indexOf(NomeColuna(static_cast<ColunaItem>(i))));
}

// The reference points into the row's own vector, or to kNulo. The row only holds pointers, so the
// values and the column map must outlive it.
const Value& LinhaItem::operator[](ColunaItem coluna) const
{
    const int i = m_colunas->indice(coluna);
    return i < 0 ? kNulo : (*m_valores)[static_cast<std::size_t>(i)];
}

// Returns a copy, because the buffer that may hold a converted value ends with this call.
QString LinhaItem::texto(ColunaItem coluna) const
{
    QString guarda;
    return texto(coluna, guarda);
}

// The result refers either to the row or to `guarda`, so both must stay alive and unchanged while
// it is used.
const QString& LinhaItem::texto(ColunaItem coluna, QString& guarda) const
{
    const Value& valor = (*this)[coluna];
    // Nearly every column is a text.
    if (const auto* texto = std::get_if<QString>(&valor.storage()))
        return *texto;
    // For NULL the buffer is returned as it came, so the caller has to pass an empty one: a buffer
    // already filled from another column would hand back that column's text.
    if (!valor.isNull())
        guarda = valor.toString();
    return guarda;
}

bool LinhaItem::vazio(ColunaItem coluna) const
{
    QString guarda;
    return QStringView(texto(coluna, guarda)).trimmed().isEmpty();
}

// The writer's own lookup tables and element names have no lock, so one writer belongs to one
// thread; only `respostas` is meant to be shared between them.
EscritorItens::EscritorItens(ServicosEscritor& dm, MontagemSagres& doc, RespostasItens& respostas,
                             bool naLeitura)
    : m_dm(dm), m_doc(doc), m_respostas(respostas), m_naLeitura(naLeitura),
      // The court's source list was required by the run's checks; it is
      // looked for once per file rather than once per item.
      m_listaFontes(ExisteListaTribunal(dm.PastaTabelas(), dm.nomeXMLFonte))
{
}

void EscritorItens::mostraStatus(const TipoContaCorrente& tipo)
{
    if (m_naLeitura || tipo.status == m_statusMostrado)
        return;
    // Only the pointer is remembered, not a copy of the text, so the kind's status text has to
    // stay in place while the writer is in use.
    m_statusMostrado = tipo.status;
    m_dm.MostraStatus(QString::fromUtf8(tipo.status));
}

// Writes nothing when the first checks refuse the row. On the reading, ItemAdiado may also leave
// from a child, after the item node was added, so a partly built item can remain under
// `lancamento` and the caller must discard it before the entry is written again.
void EscritorItens::escreve(const TipoContaCorrente& tipo, const QString& codigo,
                            const QString& seq, const LinhaItem& linha, pugi::xml_node lancamento)
{
    const Currency valor = linha[ColunaItem::VALOR].toCurrency();
    if (!verificaAntesDoRastro(tipo, seq, linha, valor))
        return;
    QString guardaNatureza;
    QString guardaConta;
    const QString& natureza = linha.texto(ColunaItem::TIPONATULANCAMENTO, guardaNatureza);
    // The trace row is recorded before the remaining checks, so a row that fails one of those is
    // still traced, while a zero row or one refused for its category is not.
    if (!m_naLeitura)
        m_dm.RegistraTesteLancamento(
            seq, natureza, linha.texto(ColunaItem::BALCO, guardaConta), codigo,
            tipo.rastro == ObservacaoRastro::NumeroEmpenho ? numeroEmpenho(linha) : QString(),
            valor);
    // Errors found here are recorded but do not hold the item back: the element is built all the
    // same.
    verificaAntesDoItem(tipo, seq, linha);

    pugi::xml_node item = m_doc.filho(lancamento, "LancamentoContabilItem");
    m_doc.filho(item, "tipoNatuLancamento", natureza);
    m_doc.filho(item, "valorLancado", ValorSagres(valor));
    pugi::xml_node conta = m_doc.filho(item, "ContaCorrente");
    pugi::xml_node elemento = m_doc.filho(conta, nomeDoElemento(tipo));
    for (const FilhoContaCorrente& filho : tipo.filhos)
        escreveFilho(tipo, filho, seq, linha, elemento);
}

// The table is keyed by the address of the kind, so callers have to pass the same object each time
// to profit from it. The returned pointer stays valid as the table grows, since an unordered_map
// does not move its elements.
const char* EscritorItens::nomeDoElemento(const TipoContaCorrente& tipo)
{
    auto achado = m_elementos.find(&tipo);
    if (achado == m_elementos.end())
        achado = m_elementos.emplace(&tipo, std::string("cc:") + tipo.elemento).first;
    return achado->second.c_str();
}

// The order of the tests decides what gets logged: the category of a budget alteration is checked
// before the zero filter, so it is reported even for a row worth nothing, while the other two
// checks see only rows with a value.
bool EscritorItens::verificaAntesDoRastro(const TipoContaCorrente& tipo, const QString& seq,
                                          const LinhaItem& linha, Currency valor)
{
    QString guarda;
    const QString& categoria = linha.texto(ColunaItem::CDCATEC, guarda);
    const auto tem = [&](Verificacao v) {
        return std::find(tipo.verificacoes.begin(), tipo.verificacoes.end(), v) !=
               tipo.verificacoes.end();
    };
    if (tem(Verificacao::CategoriaAlteracaoVazia) && categoria.trimmed().isEmpty()) {
        erro(tipo.seqErro, QStringLiteral("ALTERAÇÃO DE DOTAÇÃO ORÇAMENTÁRIA"), categoria,
             kCategoriaVazia, kSolucaoCategoria, true);
        return false;
    }
    // A group with credits of 50 and debits of 50 nets to zero and ends here, with no item, no
    // trace row and no error.
    if (ArredondaValor(2, valor).isZero())
        return false;
    const QString titulo = QString::fromUtf8(tipo.tituloErro);
    // Looks at the eighth and ninth characters: in "1234567008" they are "00", which is an error.
    // The row goes on after it. An empty category yields an empty piece and so is reported only by
    // the check below.
    if (tem(Verificacao::ElementoZero) && categoria.mid(7, 2).trimmed() == u"00")
        erro(tipo.seqErro, titulo, seq,
             QStringLiteral("CATEGORIA ECONOMICA INVÁLIDA, O ELEMENTO NÃO PODE SER \"00\""),
             kSolucaoCategoria, true);
    if (tem(Verificacao::CategoriaVazia) && categoria.trimmed().isEmpty()) {
        erro(tipo.seqErro, titulo, seq, kCategoriaVazia, kSolucaoCategoria, true);
        return false;
    }
    return true;
}

// Runs the kind's checks in the order its table lists them, which is also the order of their rows
// in the log. More than one may fail for the same item.
void EscritorItens::verificaAntesDoItem(const TipoContaCorrente& tipo, const QString& seq,
                                        const LinhaItem& linha)
{
    const QString titulo = QString::fromUtf8(tipo.tituloErro);
    for (Verificacao verificacao : tipo.verificacoes) {
        switch (verificacao) {
        case Verificacao::DadosBancarios: {
            const QString conta = linha.texto(ColunaItem::CONTA_XML);
            const auto banco = [&](const char* mensagem) {
                erro(tipo.seqErro, titulo, conta, QString::fromUtf8(mensagem) + kNumeroSagres + seq,
                     kSolucaoBanco, true);
            };
            // The cash account itself has no bank behind it.
            if (linha.texto(ColunaItem::BALCO).trimmed() != u"111110100") {
                // Each missing piece gets its own error row, so one account can produce several.
                // On the reading the first one already throws.
                if (linha.vazio(ColunaItem::BANCO))
                    banco("BANCO DA CONTA INEXISTENTE");
                if (linha.vazio(ColunaItem::AGENCIA))
                    banco("AGENCIA DA CONTA INEXISTENTE");
                if (linha.vazio(ColunaItem::CONTA_XML))
                    banco("NÚMERO DA CONTA INEXISTENTE");
            }
            // Outside the exemption above: the cash account needs a classification too.
            if (linha.vazio(ColunaItem::CONTA_TIPO))
                banco("CLASSIFICAÇÃO DA CONTA VAV-OR INEXISTENTE");
            break;
        }
        case Verificacao::CredorVazio:
            if (linha.vazio(ColunaItem::FORN_IDENT))
                erro(tipo.seqErro, titulo, seq,
                     QStringLiteral("CNPJ/CPF DO CREDOR/FORNECEDOR INVÁLIDO"),
                     QStringLiteral("CORRIJA NO MODULO \"DIÁRIO RAZÃO\", Nº SAGRES = ") + seq +
                         QStringLiteral(" CONTA = ") + linha.texto(ColunaItem::BALCO) +
                         QStringLiteral(" TAG = (3)"),
                     true);
            break;
        case Verificacao::ReceitaVazia:
        case Verificacao::ReceitaVaziaOuZeros: {
            // The test is made on the translated code, but the error row names the account's own
            // CODRE, which is what the user has to relate. An answer of "00000000" passes
            // ReceitaVazia and fails only ReceitaVaziaOuZeros.
            const QString codigo = receita(linha).trimmed();
            if (codigo.isEmpty() ||
                (verificacao == Verificacao::ReceitaVaziaOuZeros && codigo == u"00000000"))
                erro(tipo.seqErro, titulo, linha.texto(ColunaItem::CODRE),
                     QStringLiteral("RELACIONAMENTO DA TABELA VÁZIO OU INCONSISTENTE") +
                         kNumeroSagres + seq,
                     kSolucaoReceita, true);
            break;
        }
        case Verificacao::DataEvento:
            verificaData(tipo, seq, linha);
            break;
        // This error is logged without marking the file, unlike the neighbouring checks for the
        // creditor and the units.
        case Verificacao::TipoAlteracao:
            if (linha.vazio(ColunaItem::DECRETO_TIPOALT))
                erro(tipo.seqErro, titulo, seq, QStringLiteral("CAMPO VAZIO NO DIÁRIO"),
                     kSolucaoDiario, false);
            break;
        case Verificacao::UnidadeRecebedora:
            if (linha.vazio(ColunaItem::ORGAORECEBEDOR))
                erro(tipo.seqErro, titulo, seq,
                     QStringLiteral("UNIDADE ORÇAMENTÁRIA DO RECEBEDOR INVÁLIDA"),
                     QStringLiteral("INFORME NO MENU LATERAL \"RELACIONAMENTO DAS ENTIDADES "
                                    "(UG./UO.)\", CAMPO \"CÓDIGO SAGRES\" E GERE NOVAMENTE O "
                                    "DIÁRIO."),
                     true);
            break;
        case Verificacao::UnidadeConcessora:
            if (linha.vazio(ColunaItem::ORGAOCONCESSOR))
                erro(tipo.seqErro, titulo, seq,
                     QStringLiteral("UNIDADE ORÇAMENTÁRIA DO CONCESSOR INVÁLIDA"),
                     QStringLiteral("INFORME NO MENU LATERAL \"RELACIONAMENTOS\" DAS TABELAS\" "
                                    "ITEM \"RELACIONAMENTO DAS ENTIDADES (UG./UO.)\""),
                     true);
            break;
        // Already handled by verificaAntesDoRastro, which must decide on them before the trace
        // row; they are named here so that the switch covers them.
        case Verificacao::CategoriaAlteracaoVazia:
        case Verificacao::ElementoZero:
        case Verificacao::CategoriaVazia:
            break;
        }
    }
}

void EscritorItens::verificaData(const TipoContaCorrente& tipo, const QString& seq,
                                 const LinhaItem& linha)
{
    if (SemData(linha[ColunaItem::DATA_XML]))
        erro(tipo.seqErro, QString::fromUtf8(tipo.tituloErro), seq,
             QString::fromUtf8(tipo.erroData), kSolucaoDiario, false);
}

// Appends under `pai` what the child's rule asks for, so the order of the kind's table is the
// order of the elements in the file.
void EscritorItens::escreveFilho(const TipoContaCorrente& tipo, const FilhoContaCorrente& filho,
                                 const QString& seq, const LinhaItem& linha, pugi::xml_node pai)
{
    const char* const nome = filho.nome;
    QString guarda;
    // The shared buffer is safe to reuse because this reads the same column every time; another
    // column needs its own.
    const auto texto = [&]() -> const QString& { return linha.texto(filho.coluna, guarda); };
    switch (filho.regra) {
    case RegraFilho::Coluna:
        m_doc.filho(pai, nome, texto());
        break;
    case RegraFilho::Codigo:
        m_doc.filho(pai, nome, CodigoSagres(texto(), filho.largura));
        break;
    case RegraFilho::Constante:
        m_doc.filho(pai, nome, QString::fromUtf8(filho.constante));
        break;
    // `inicio` counts from 1 and mid() from 0: with inicio 3 and largura 2, "123456" gives "34". A
    // text that is too short gives a shorter or empty piece.
    case RegraFilho::Trecho:
        m_doc.filho(pai, nome, texto().mid(filho.inicio - 1, filho.largura));
        break;
    case RegraFilho::NumeroEmpenho:
        m_doc.filho(pai, nome, numeroEmpenho(linha));
        break;
    case RegraFilho::DocLiquidacao:
        m_doc.filho(
            pai, nome,
            CodigoSagres(linha.texto(ColunaItem::NDOC) + linha.texto(ColunaItem::NUMLIQ), 6));
        break;
    // A missing date is logged first, and the element is then written by the next case all the
    // same; the plain Data rule writes without that check.
    case RegraFilho::DataD:
        verificaData(tipo, seq, linha);
        [[fallthrough]];
    case RegraFilho::Data:
        m_doc.filho(pai, nome, DataSagres(linha[filho.coluna].toDate()));
        break;
    case RegraFilho::CpfCnpj:
        m_doc.filho(pai, nome, ValidaCpfCnpj(texto()));
        break;
    case RegraFilho::DadosPagamento:
        m_doc.filho(m_doc.filho(pai, nome), "gen:cpfCnpjCredor", ValidaCpfCnpj(texto()));
        break;
    case RegraFilho::Fonte:
        m_doc.filho(m_doc.filho(pai, nome), "gen:tipoFontRecurso", fonte(linha));
        break;
    // Accounts outside class 1 are given "F" whatever their ISF. An account such as "111110100"
    // needs an ISF of F or P; with anything else the error is recorded and the child is left out
    // of the element.
    case RegraFilho::Superavit: {
        const QString conta = linha.texto(ColunaItem::BALCO);
        const QString isf = linha.texto(ColunaItem::ISF).trimmed();
        if (!conta.startsWith(u'1'))
            m_doc.filho(pai, nome, QStringLiteral("F"));
        else if (isf == u"F" || isf == u"P")
            m_doc.filho(pai, nome, isf);
        else
            erro(tipo.seqErro, QString::fromUtf8(tipo.tituloErro), conta,
                 m_dm.Perfil().textos.superavitInexistente + kNumeroSagres + seq,
                 QStringLiteral("CONTATE O SUPORTE!"), true);
        break;
    }
    case RegraFilho::Receita:
        m_doc.filho(pai, nome, receita(linha));
        break;
    case RegraFilho::TipoRestos: {
        const QString conta = linha.texto(ColunaItem::BALCO);
        QString restos = linha.texto(ColunaItem::NDOC_TIPO);
        // The type stored with the document wins. Only when it is blank does the account decide:
        // 532 or 632 gives "1", 6312 gives "3" and the rest, such as 6311, gives "2".
        if (restos.trimmed().isEmpty())
            restos = conta.startsWith(u"532") || conta.startsWith(u"632") ? QStringLiteral("1")
                     : conta.startsWith(u"6312")                          ? QStringLiteral("3")
                                                                          : QStringLiteral("2");
        m_doc.filho(pai, nome, restos);
        break;
    }
    case RegraFilho::ContaBancaria:
        m_doc.filho(
            pai, nome,
            CodigoSagres(linha.texto(ColunaItem::CONTA_XML) + linha.texto(ColunaItem::DVCONTA_XML),
                         12));
        break;
    // Bank "000" forces type "0" and ignores the stored CONTA_TIPO, the same rule blocoBancario
    // follows.
    case RegraFilho::TipoConta:
        m_doc.filho(pai, nome,
                    CodigoSagres(linha.texto(ColunaItem::BANCO), 3) == u"000"
                        ? QStringLiteral("0")
                        : linha.texto(ColunaItem::CONTA_TIPO));
        break;
    // Writes several siblings straight under `pai` with fixed names, so the child's own name is
    // not used.
    case RegraFilho::BlocoBancario:
        blocoBancario(tipo, seq, linha, pai);
        break;
    // A number without a slash is written as "000000". The year comes from the run's MEXER and not
    // from the text after the slash.
    case RegraFilho::Decreto: {
        const QString& numero = texto();
        const qsizetype barra = numero.indexOf(u'/');
        pugi::xml_node decreto = m_doc.filho(pai, nome);
        m_doc.filho(decreto, "gen:numero",
                    barra < 0 ? QStringLiteral("000000") : CodigoSagres(numero.left(barra + 1), 6));
        m_doc.filho(decreto, "gen:ano", m_dm.MEXER);
        break;
    }
    }
}

// The first three elements are written before any field is checked, so on the reading a blank
// field throws with them already in place.
void EscritorItens::blocoBancario(const TipoContaCorrente& tipo, const QString& seq,
                                  const LinhaItem& linha, pugi::xml_node pai)
{
    const QString banco = CodigoSagres(linha.texto(ColunaItem::BANCO), 3);
    m_doc.filho(pai, "codigoBanco", banco);
    m_doc.filho(pai, "codigoAgencia", CodigoSagres(linha.texto(ColunaItem::AGENCIA), 6));
    m_doc.filho(pai, "numeroContBancaria",
                CodigoSagres(
                    linha.texto(ColunaItem::CONTA_XML) + linha.texto(ColunaItem::DVCONTA_XML), 12));
    // Bank "000" ends the block with type "0" and skips the checks below, so its blank fields are
    // not logged.
    if (banco == u"000") {
        m_doc.filho(pai, "tipoContBancaria", QStringLiteral("0"));
        return;
    }
    struct Campo
    {
        ColunaItem coluna;
        const char* erro;
    };
    static constexpr Campo campos[] = {
        {ColunaItem::AGENCIA, "CAMPO \"AGÊNCIA\" VAZIO NO DIÁRIO"},
        {ColunaItem::DVAGENCIA, "CAMPO \"DÍG. AGÊNCIA\" VAZIO NO DIÁRIO"},
        {ColunaItem::CONTA_XML, "CAMPO \"CONTA COMPLETA\" VAZIO NO DIÁRIO"},
        {ColunaItem::DVCONTA_XML, "CAMPO \"DIG. CONTA\" VAZIO NO DIÁRIO"},
        {ColunaItem::CONTA_TIPO, "CAMPO \"TIPO\" DA CONTA CORRENTE VAZIO NO DIÁRIO"},
    };
    // Each blank field adds its own error row, in the order of the table, without marking the
    // file. The type element is still written afterwards, empty if CONTA_TIPO is.
    for (const Campo& campo : campos)
        if (linha.vazio(campo.coluna))
            erro(tipo.seqErro, QString::fromUtf8(tipo.tituloErro), seq,
                 QString::fromUtf8(campo.erro), kSolucaoDiario, false);
    m_doc.filho(pai, "tipoContBancaria", linha.texto(ColunaItem::CONTA_TIPO));
}

// The throw comes before anything is recorded, so a writer on the reading leaves no trace in the
// log and its own file mark stays empty.
void EscritorItens::erro(int seq, const QString& tipo, const QString& id, const QString& erro,
                         const QString& solucao, bool marcaArquivo)
{
    // The log keeps the order of the file: the entry goes to its writer.
    if (m_naLeitura)
        throw ItemAdiado();
    m_dm.RegistraErro(seq, tipo, id, erro, solucao);
    // Set once and not cleared by later good items, so the mark holds for the life of this writer.
    if (marcaArquivo)
        m_erroLancamento = QStringLiteral("0");
}

// Joins use, group and specification into one code: a blank use, a valid group "500" and a blank
// specification give "1" + "500" + "0000", that is "15000000". Without the court's source list the
// result is empty and no group is looked up.
QString EscritorItens::fonte(const LinhaItem& linha)
{
    if (!m_listaFontes)
        return QString();
    QString grupo = CodigoSagres(linha.texto(ColunaItem::FONGRUPO), 3);
    // The profile's default replaces a group the run does not accept; the default itself is not
    // looked up.
    if (!grupoValido(grupo))
        grupo = QString::fromLatin1(m_dm.Perfil().grupoFonte.padraoDosItens);
    const QString uso = linha.texto(ColunaItem::FONINDUSO).trimmed();
    const QString especificacao = linha.texto(ColunaItem::FONCODIGO);
    return (uso.isEmpty() ? QStringLiteral("1") : uso) + grupo +
           (especificacao.trimmed().isEmpty() ? QStringLiteral("0000")
                                              : CompletaZeros(especificacao, 4));
}

// Tries the writer's own table first, which needs no lock, then the file's shared one, and only
// then the question itself. Whatever is found is kept in the writer's table for the next item.
template <typename T, typename Pergunta>
T EscritorItens::resposta(QHash<QString, T>& daqui, RespostasDoArquivo<T>& doArquivo,
                          const QString& chave, Pergunta pergunta)
{
    auto achada = daqui.constFind(chave);
    if (achada == daqui.cend())
        achada = daqui.insert(chave, [&] {
            // The search and the throw run before the insert, so a postponed key leaves nothing
            // behind: a later item with the same key looks in the shared table again and may by
            // then find the answer.
            if (std::optional<T> sabida = doArquivo.acha(chave))
                return *sabida;
            // Asked of the run in the order of the file, by its writer.
            if (m_naLeitura)
                throw ItemAdiado();
            const T resposta = pergunta();
            // Stored for the writers on the reading, which from now on can build items with this
            // key themselves.
            doArquivo.guarda(chave, resposta);
            return resposta;
        }());
    return *achada;
}

// The code is the key exactly as read, blanks included. The result is not trimmed here; the check
// in verificaAntesDoItem trims its own copy.
QString EscritorItens::receita(const LinhaItem& linha)
{
    const QString codigo = linha.texto(ColunaItem::CODRE);
    return resposta(m_receitas, m_respostas.receitas, codigo,
                    [&] { return m_dm.CodigoReceitaTCE(codigo); });
}

// Used for both the trace row and the commitment child, so the two show the same number. It needs
// no lookup and raises no error, so it also works on the reading.
QString EscritorItens::numeroEmpenho(const LinhaItem& linha) const
{
    return CodigoSagres(
        ServicosEscritor::ReformataCodigo(linha.texto(ColunaItem::NDOC), m_dm.TipoNEMPG), 7);
}

// A negative answer is kept like a positive one, so an invalid group is asked about only once.
bool EscritorItens::grupoValido(const QString& grupo)
{
    return resposta(m_grupos, m_respostas.grupos, grupo,
                    [&] { return m_dm.GrupoFonteValido(grupo); });
}

} // namespace velta
