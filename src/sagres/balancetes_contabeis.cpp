/*
 * Turns the period's account balances into one XML document. A single grouped query gives the
 * rows, each row becomes one item, and the section object follows the run up to conclui(), with or
 * without rows. The document is opened only when there are rows, so an empty month reports the
 * file as not generated and has nothing to save.
 */
#include "sagres/balancetes_contabeis.h"

#include "sagres/consulta_dataset.h"
#include "sagres/documento_sagres.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"

#include <memory>

namespace velta {

void EscritorBalancetesContabeis::Gera(ServicosEscritor& dm)
{
    const QString arquivo = nome();
    dm.MostraStatus(QStringLiteral("BALANCETES CONTABEIS"));
    SecaoSagres secao(dm, arquivo, arquivo, QStringLiteral("1. BALANCETES CONTÁBEIS"), 0,
                      QString());
    // Months 13 and 14 send the December balance.
    const ResultadoConsulta saldos = dm.Consulta(
        QStringLiteral("SELECT E.CODAUDESP, E.CODLO_TCE, M.BALCO, P.D_C, P.TITCO,"
                       " SUM(M.SALDO_INICIAL) AS SALDO_INICIAL, SUM(M.CREDI) AS CREDI,"
                       " SUM(M.DEBIT) AS DEBIT, SUM(M.SALDO_FINAL) AS SALDO_FINAL"
                       " FROM CONPLA_TCE_MES M JOIN CONPLA_TCE P ON P.BALCO = M.BALCO"
                       " JOIN TABEMPRESA E ON E.EMPRESA = M.UG"
                       " WHERE M.MES = ? AND ") +
            dm.Perfil().contasDoBalancete + dm.FiltroEmpresa(QStringLiteral("M.UG")) +
            QStringLiteral(" GROUP BY M.MES, E.CODAUDESP, E.CODLO_TCE, M.BALCO, P.D_C, P.TITCO"
                           " ORDER BY E.CODAUDESP, E.CODLO_TCE, M.BALCO"),
        {dm.Periodo.mesCalendario()});

    // Stays null when the query has no rows. The test before salva() depends on that, because both
    // branches meet again at conclui().
    std::unique_ptr<DocumentoSagres> doc;
    if (saldos.vazio()) {
        secao.nadaEncontrado();
        dm.ArquivoNaoGerado(arquivo + QStringLiteral(".xml"));
    } else {
        secao.inicia(static_cast<qsizetype>(saldos.linhas.size()));
        doc = dm.AbreDocumento(arquivo);
        doc->abreElemento(QStringLiteral("BalanceteContabil"));
        for (std::size_t i = 0; i < saldos.linhas.size(); ++i) {
            const LinhaConsulta linha(saldos, i);
            const auto valor = [&](QStringView coluna) {
                return Currency::fromDouble(linha[coluna].toDouble());
            };
            // A balance is a nested pair of amount and nature. The nature is worked out from D_C,
            // the account code and the amount rounded to 4 places, so the opening and closing
            // balances of one account are each judged on their own amount.
            const auto saldo = [&](pugi::xml_node pai, const QString& nome, Currency quanto) {
                pugi::xml_node no = doc->filho(pai, nome);
                doc->filho(no, QStringLiteral("gen:valor"), ValorSagres(quanto));
                doc->filho(no, QStringLiteral("gen:tipo"),
                           NaturezaSaldo(linha[u"D_C"].toString(), linha[u"BALCO"].toString(),
                                         quanto.rounded(4)));
            };
            pugi::xml_node item = doc->novoElemento(QStringLiteral("BalanceteContabilItem"));
            doc->filho(item, QStringLiteral("codigoUnidOrcamentaria"),
                       FormataCodigo(linha[u"CODLO_TCE"].toString(), 6));
            doc->filho(item, QStringLiteral("codigoContContabil"), linha[u"BALCO"].toString());
            saldo(item, QStringLiteral("saldoAnterior"), valor(u"SALDO_INICIAL"));
            doc->filho(item, QStringLiteral("totalDebitos"), ValorSagres(valor(u"DEBIT")));
            doc->filho(item, QStringLiteral("totalCreditos"), ValorSagres(valor(u"CREDI")));
            saldo(item, QStringLiteral("saldoAtual"), valor(u"SALDO_FINAL"));
            // The item must have all its children by now, since this call sends it to the file
            // before the next row starts another.
            doc->grava();
            secao.avanca();
        }
    }
    secao.conclui();
    if (doc)
        doc->salva();
}

} // namespace velta
