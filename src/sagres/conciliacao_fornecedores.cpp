/*
 * Writes the bank reconciliation and supplier sections into the document that the caller has
 * opened and will save. Both work in two stages: working tables are first filled for the period,
 * then the rows are read back by reference and turned into elements. January of the exercise is
 * prepared as well when its rows are missing, so a run for a later month does not depend on an
 * earlier January run. The preparation must come before the query, which sees only what is stored
 * in those tables.
 */
#include "sagres/cadastros_auxiliares.h"
#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/preparacao_mensal.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

namespace velta {

namespace {

const QString kArquivo = QStringLiteral("CadastrosAuxiliares");

} // namespace

// Fills SAGRES_CONCILIA for the current entity and writes its rows in ID order. Rows are
// identified by reference and entity together, so both conditions are needed in each query on the
// table.
void EscritorCadastrosAuxiliares::GeraConciliacaoBancaria(ServicosEscritor& dm,
                                                          DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("ConciliacaoBancaria"), kArquivo,
                      QStringLiteral("7. CONCILIACAOBANCARIA"), 7,
                      QStringLiteral("CONCILIAÇÃO BANCARIA"));
    const int empresa = dm.CODEMPRESA.toInt();
    const PeriodoSagres janeiro = dm.Periodo.janeiroDoExercicio();
    // MAX gives one row even when nothing matches, so there is always a cell to read; the test
    // below counts on its null reading as 0. January is therefore prepared here only while it has
    // no rows for this entity.
    const ResultadoConsulta jaPreparado = dm.Consulta(
        QStringLiteral("SELECT MAX(ID) FROM SAGRES_CONCILIA WHERE REF = ? AND EMPRESA = ?"),
        {janeiro.referenciaEnvio(), empresa});
    if (jaPreparado.valor(0, 0).toDouble() == 0)
        GravaConciliacao(dm, janeiro, empresa);
    const PeriodoSagres mes = dm.Periodo.mesDeEnvio();
    const QString referencia = mes.referenciaEnvio();
    // Unlike January above, the month being sent is prepared on every run, without testing for
    // existing rows.
    GravaConciliacao(dm, mes, empresa);
    dm.MostraStatus(QStringLiteral("7. CONCILIACAOBANCARIA"));

    const ResultadoConsulta itens = dm.Consulta(
        QStringLiteral("SELECT * FROM SAGRES_CONCILIA WHERE REF = ? AND EMPRESA = ? ORDER BY ID"),
        {referencia, empresa});
    if (!secao.inicia(itens))
        return;
    for (std::size_t i = 0; i < itens.linhas.size(); ++i) {
        const LinhaConsulta linha(itens, i);
        const QString tipoConta = linha[u"TIPOCONTA"].toString();
        // An X stands for an account whose classification was not filled in. The user is told, and
        // the item still goes out with the X as its account type.
        if (tipoConta == u"X")
            secao.erro(linha[u"CONTA"].toString(), QStringLiteral("CLASSIF. RR NÃO INFORMADA"),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, "
                                      "MANUTENCAO"));
        pugi::xml_node item = doc.novoElemento(QStringLiteral("ConciliacaoBancaria"));
        doc.filho(item, QStringLiteral("codigoBanco"), linha[u"BANCO"].toString());
        doc.filho(item, QStringLiteral("codigoAgencia"), linha[u"AGENCIA"].toString());
        doc.filho(item, QStringLiteral("numeroContBancaria"), linha[u"CONTA"].toString());
        doc.filho(item, QStringLiteral("tipoContBancaria"), tipoConta);
        // The ID is read as a double, so it is rounded to a whole number before becoming text:
        // 12.0 gives "12", with no decimal part, for FormataCodigo to bring to 8 places.
        doc.filho(item, QStringLiteral("numeroSequencial"),
                  FormataCodigo(QString::number(qRound64(linha[u"ID"].toDouble())), 8));
        doc.filho(item, QStringLiteral("tipoConcBancaria"), linha[u"TIPOCONCILIA"].toString());
        doc.filho(item, QStringLiteral("descricaoSobrValoConciliado"),
                  linha[u"DESCRICAO"].toString());
        doc.filho(item, QStringLiteral("dataFatoConciliado"),
                  FormataDataXML(linha[u"DATAFATO"].toDate()));
        doc.filho(item, QStringLiteral("numeroChequeDocumento"), linha[u"CHEQUE"].toString());
        doc.filho(item, QStringLiteral("numeroDocDebiAutomatico"), linha[u"DOC"].toString());
        doc.filho(
            item, QStringLiteral("valorConciliado"),
            EspacosDireita(16, ValorSagres(Currency::fromDouble(linha[u"VALOR"].toDouble()))));
        doc.grava();
        secao.avanca();
    }
    secao.conclui();
}

// Fills SAGRES_FORNECEDOR and writes its rows in CPFCNPJ order. These are told apart by reference
// alone, with no entity in the condition. The outcome is kept in dm.STATUS_TXT_FORNECEDOR and
// passed to the section at the end.
void EscritorCadastrosAuxiliares::GeraFornecedores(ServicosEscritor& dm, DocumentoSagres& doc)
{
    SecaoSagres secao(dm, QStringLiteral("Fornecedor"), kArquivo,
                      QStringLiteral("10. FORNECEDORES"), 10, QStringLiteral("FORNECEDORES"));
    // Set before the preparation and the query; a month without rows changes it to 3 further down.
    dm.STATUS_TXT_FORNECEDOR = QStringLiteral("1");
    // A January run starts the year's suppliers afresh.
    const PeriodoSagres janeiro = dm.Periodo.janeiroDoExercicio();
    // Outside January, that month's suppliers are prepared only if its reference has no rows yet,
    // so existing ones are left as they are.
    if (dm.Periodo.janeiro())
        GravaFornecedores(dm, janeiro, true);
    else if (dm.Consulta(QStringLiteral("SELECT FIRST 1 1 FROM SAGRES_FORNECEDOR WHERE REF = ?"),
                         {janeiro.referenciaEnvio()})
                 .vazio())
        GravaFornecedores(dm, janeiro);
    const PeriodoSagres mes = dm.Periodo.mesDeEnvio();
    const QString referencia = mes.referenciaEnvio();
    GravaFornecedores(dm, mes);
    dm.MostraStatus(QStringLiteral("10. FORNECEDORES"));

    const ResultadoConsulta fornecedores = dm.Consulta(
        QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR WHERE REF = ? ORDER BY CPFCNPJ"),
        {referencia});
    // The empty case does not leave early: it only changes the status, and the closing lines below
    // serve both branches.
    if (fornecedores.vazio()) {
        dm.STATUS_TXT_FORNECEDOR = QStringLiteral("3");
    } else {
        secao.inicia(static_cast<qsizetype>(fornecedores.linhas.size()));
        for (std::size_t i = 0; i < fornecedores.linhas.size(); ++i) {
            const LinhaConsulta linha(fornecedores, i);
            pugi::xml_node fornecedor = doc.novoElemento(QStringLiteral("Fornecedor"));
            doc.filho(fornecedor, QStringLiteral("cpfCnpjCredor"),
                      ValidaCpfCnpj(linha[u"CPFCNPJ"].toString()));
            doc.filho(fornecedor, QStringLiteral("nomeDenoOuRazaJuridica"),
                      linha[u"NOME"].toString());
            pugi::xml_node endereco = doc.filho(fornecedor, QStringLiteral("endereco"));
            // Number and phone are read once because each fills two elements: the number also
            // serves as the complement, and the one phone as both landline and mobile.
            const QString numero = linha[u"NUMERO"].toString();
            const QString fone = linha[u"FONE"].toString();
            doc.filho(endereco, QStringLiteral("gen:logradouro"),
                      linha[u"ENDERECO"].toString().left(60));
            doc.filho(endereco, QStringLiteral("gen:numero"), numero);
            doc.filho(endereco, QStringLiteral("gen:complemento"), numero);
            doc.filho(endereco, QStringLiteral("gen:bairro"), linha[u"BAIRRO"].toString());
            doc.filho(endereco, QStringLiteral("gen:numeroCep"), linha[u"CEP"].toString());
            doc.filho(endereco, QStringLiteral("gen:municipio"), linha[u"CIDADE"].toString());
            doc.filho(endereco, QStringLiteral("gen:estado"), linha[u"UF"].toString());
            doc.filho(endereco, QStringLiteral("gen:telefoneFixo"), fone);
            doc.filho(endereco, QStringLiteral("gen:telefoneCelular"), fone);
            doc.filho(fornecedor, QStringLiteral("tipoCredor"), linha[u"TIPO"].toString());
            doc.grava();
            secao.avanca();
        }
    }
    // Has to be copied before conclui(), so that the section closes with the supplier status: 3
    // when no row was found.
    secao.status = dm.STATUS_TXT_FORNECEDOR;
    secao.conclui();
}

} // namespace velta
