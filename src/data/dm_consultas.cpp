/*
 * Looks up parameters, entity names and entity lists in the accounting database and hands them
 * back as plain text or as pieces of SQL. A lookup runs its command on a dataset shared by the
 * whole data module, copies the answer out and then closes the scratch dataset. Several routines
 * share qrAux, so its rows do not survive a call to another of them. The client record is the
 * fallback wherever no entity of its own applies, and it is read again before it is used.
 */
#include "data/dm.h"
#include "shell/erros.h"
#include "shell/texto.h"

#include <QStringList>

namespace velta {

namespace {

// Opens a scratch dataset on a command whose values travel as parameters.
// Text compared with a column is cast wider than the column, so that a
// longer text finds nothing instead of failing.
void abre(ClientDataSet& cds, const QString& sql,
          std::initializer_list<std::pair<const char*, Value>> valores = {})
{
    // The order matters: the old command is closed, the new text set, and only then are the
    // parameters looked up by name, since they belong to the new text.
    cds.close();
    cds.setCommandText(sql);
    for (const auto& [nome, valor] : valores)
        cds.paramByName(QString::fromLatin1(nome)).value = valor;
    cds.open();
}

void reabre(ClientDataSet& cds)
{
    // Closing first makes the open read the rows again, so a change made since the last read is
    // seen.
    cds.close();
    cds.open();
}

QString campoDoCliente(ClientDataSet& cliente, const char* coluna)
{
    return cliente.isEmpty() ? QString()
                             : cliente.fieldByName(QString::fromLatin1(coluna)).asString();
}

} // namespace

QString Tdm::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO)
{
    abre(CdsConfig_KOVA,
         QStringLiteral(
             "SELECT * FROM CONFIG_KOVA WHERE MODULO = :MODULO AND PARAMETRO = :PARAMETRO"),
         {{"MODULO", MODULO}, {"PARAMETRO", PARAMETRO}});
    // A missing parameter gives an empty string, the same as a stored empty value. The text is
    // copied before the close, which takes the row away.
    const QString valor =
        CdsConfig_KOVA.isEmpty()
            ? QString()
            : Apara(CdsConfig_KOVA.fieldByName(QStringLiteral("VALOR")).asString());
    CdsConfig_KOVA.close();
    return valor;
}

QString Tdm::Retorna_Entidade(const QString& Campo, int Entidade)
{
    abre(qrAux, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
         {{"EMPRESA", Entidade}});
    reabre(qrCliente);
    // An entity answers for itself only when its MNOME is T. With another value, or with no such
    // entity, the client's own columns are used, for example CLNT1 in place of NOME.
    const bool daEntidade =
        !qrAux.isEmpty() && qrAux.fieldByName(QStringLiteral("MNOME")).asString() == u"T";
    QString resposta;
    if (Campo == u"NOME")
        resposta = daEntidade ? qrAux.fieldByName(QStringLiteral("NOME")).asString()
                              : campoDoCliente(qrCliente, "CLNT1");
    else if (Campo == u"ENDERECO")
        resposta = daEntidade ? qrAux.fieldByName(QStringLiteral("ENDERECO")).asString()
                              : campoDoCliente(qrCliente, "ENDERE");
    else if (Campo == u"CNPJ")
        resposta = daEntidade ? qrAux.fieldByName(QStringLiteral("CGC")).asString()
                              : campoDoCliente(qrCliente, "CGC");
    qrAux.close();
    return resposta;
}

QString Tdm::Retorna_EntidadeGrupo(const QString& Campo, int Codigo, int Tipo)
{
    reabre(qrCliente);
    if (Campo == u"NOME" || Campo == u"ENDERECO" || Campo == u"CNPJ") {
        // Retorna_Entidade still falls back to the client when the entity's MNOME is not T, so
        // Tipo 1 does not guarantee the entity's own data.
        if (Tipo == 1)
            return Retorna_Entidade(Campo, Codigo);
        const char* coluna = Campo == u"NOME" ? "CLNT1" : Campo == u"ENDERECO" ? "ENDERE" : "CGC";
        return campoDoCliente(qrCliente, coluna);
    }
    if (Campo != u"ENTI")
        return QString();
    QString cabecalho;
    // The ENTI heading depends on Tipo: 0 gives CONSOLIDADO, 1 names the entity only when its
    // MNOME is F, and 2 names the group. A group that is not found still gives the bare prefix,
    // while another Tipo gives an empty heading.
    if (Tipo == 0) {
        cabecalho = QStringLiteral("CONSOLIDADO");
    } else if (Tipo == 1) {
        abre(qrAux, QStringLiteral("SELECT NOME, MNOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
             {{"EMPRESA", Codigo}});
        if (!qrAux.isEmpty() && qrAux.fieldByName(QStringLiteral("MNOME")).asString() == u"F")
            cabecalho = QStringLiteral("ENTIDADE: ") +
                        qrAux.fieldByName(QStringLiteral("NOME")).asString().toUpper();
        qrAux.close();
    } else if (Tipo == 2) {
        abre(qrAux, QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = :GRUPO"),
             {{"GRUPO", Codigo}});
        cabecalho =
            QStringLiteral("GRUPO: ") +
            (qrAux.isEmpty() ? QString()
                             : qrAux.fieldByName(QStringLiteral("DESCRICAO")).asString().toUpper());
        qrAux.close();
    }
    return cabecalho;
}

QString Tdm::Retorna_Secretaria(const QString& Secretaria)
{
    // The key is the three codes joined without separators: 01, 02 and 003 are found as 0102003.
    abre(qrAux,
         QStringLiteral("SELECT NOME FROM TABUNIDADE WHERE PODER || ORGAO || UNIDADE = "
                        "CAST(:UNIDADE AS VARCHAR(250))"),
         {{"UNIDADE", Secretaria}});
    const QString nome =
        qrAux.isEmpty() ? QString() : qrAux.fieldByName(QStringLiteral("NOME")).asString();
    qrAux.close();
    return nome;
}

QString Tdm::UG_MESMO_COD_AUDESP()
{
    reabre(cdscliente);
    const Value empresa =
        cdscliente.isEmpty() ? Value() : cdscliente.fieldByName(QStringLiteral("EMPRESA")).value();
    reabre(CDSUG);
    QString alvo;
    // First pass: finds the client's own entity and takes its CODAUDESP. The second pass collects
    // the entities that share it, so entities 1 and 3 with one code give (1,3).
    if (!empresa.isNull() && CDSUG.locate(QStringLiteral("EMPRESA"), empresa))
        alvo = CDSUG.fieldByName(QStringLiteral("CODAUDESP")).asString();
    QStringList entidades;
    // Without this test an entity with no code would be grouped with the others that have none.
    if (!alvo.isEmpty()) {
        for (CDSUG.first(); !CDSUG.eof(); CDSUG.next()) {
            if (CDSUG.fieldByName(QStringLiteral("CODAUDESP")).asString() == alvo)
                entidades << CDSUG.fieldByName(QStringLiteral("EMPRESA")).asString();
        }
    }
    // The -1 keeps the list from being empty, because SQL rejects an IN with empty parentheses.
    return entidades.isEmpty()
               ? QStringLiteral("(-1)")
               : QLatin1Char('(') + entidades.join(QLatin1Char(',')) + QLatin1Char(')');
}

void Tdm::FiltroGrupoEmpresa(const QString& campo, const QString& grupo, QString& descricao,
                             QString& condicao)
{
    abre(
        qrAux,
        QStringLiteral("SELECT R.EMPRESA, G.DESCRICAO FROM TABEMPREL R INNER JOIN TABEMPGRUPO G ON "
                       "G.GRUPO = R.GRUPO WHERE R.GRUPO = :GRUPO"),
        {{"GRUPO", ConverteInteiro(grupo.trimmed())}});
    // For a group without rows the condition comes back empty and descricao keeps the caller's
    // text. With campo EMPRESA and members 2 and 5 the result is (EMPRESA=2 OR EMPRESA=5); the
    // parentheses keep the OR together when more conditions are joined with AND.
    condicao.clear();
    if (!qrAux.isEmpty()) {
        descricao = qrAux.fieldByName(QStringLiteral("DESCRICAO")).asString();
        QStringList partes;
        for (qrAux.first(); !qrAux.eof(); qrAux.next())
            partes << campo + QLatin1Char('=') +
                          qrAux.fieldByName(QStringLiteral("EMPRESA")).asString();
        condicao = QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    qrAux.close();
}

QString Tdm::CompletaConta(const QString& codigo) const
{
    QString completo = codigo;
    // Zeros go on the right: with vTamanhoConta at 6, 1112 becomes 111200. A code already that
    // long or longer comes back unchanged.
    while (completo.size() < vTamanhoConta)
        completo += QLatin1Char('0');
    return completo;
}

} // namespace velta
