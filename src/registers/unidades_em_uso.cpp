#include "registers/unidades_em_uso.h"

namespace velta {

namespace {

QString nome60(const QString& nome)
{
    return QStringLiteral("CAST(SUBSTRING(COALESCE(%1, '') FROM 1 FOR 60) AS VARCHAR(60))")
        .arg(nome);
}

QString e(const RestricaoUnidade& restricao, const QString& codigo, const QString& nome)
{
    if (!restricao)
        return {};
    const QString condicao = restricao(codigo, nome);
    return condicao.isEmpty() ? QString() : QStringLiteral("\n      AND (%1)").arg(condicao);
}

} // namespace

QString SqlUnidadesEmUso(const RestricaoUnidade& restricao, bool restringeEntidades)
{
    const QString u = QStringLiteral("U.CODLO");
    const QString n = QStringLiteral("U.NOME");
    const QString p = QStringLiteral("P.CODLO_ANT");
    return QStringLiteral(
               "SELECT X.UNIDADE, X.NOME FROM (\n"
               "  SELECT U.CODLO AS UNIDADE, %1 AS NOME FROM TABUNIDADE U\n"
               "    WHERE EXISTS (SELECT 1 FROM DESDIS D INNER JOIN TABEMPRESA E ON E.EMPRESA = "
               "D.EMPRESA\n"
               "                  WHERE D.EXTRA = 'N' AND D.CODLO = U.CODLO)%2\n"
               "  UNION\n"
               "  SELECT U.CODLO, %1 FROM DESPES P INNER JOIN TABUNIDADE U ON U.CODLO = "
               "P.CODLO_ANT\n"
               "    WHERE 1 = 1%3\n"
               "  UNION\n"
               "  SELECT P.CODLO_ANT, %1 FROM CALCULA_APAGAR(:DATA) A\n"
               "    INNER JOIN DESDIS D ON D.FICHA = A.FICHA\n"
               "    INNER JOIN DESPES P ON P.PKEMP = A.PKEMP\n"
               "    LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT\n"
               "    WHERE A.VADEM > 0 AND D.BALCO STARTING WITH '3211'%4\n"
               "  UNION\n"
               "  SELECT U.CODLO, %1 FROM TABEMPRESA E INNER JOIN TABUNIDADE U ON U.CODLO = "
               "E.CODLO_TCE\n"
               "    WHERE 1 = 1%5\n"
               ") X\n"
               "WHERE X.UNIDADE IS NOT NULL AND X.UNIDADE <> ''\n"
               "ORDER BY X.UNIDADE")
        .arg(nome60(n), e(restricao, u, n), e(restricao, u, n), e(restricao, p, n),
             restringeEntidades ? e(restricao, u, n) : QString());
}

} // namespace velta
