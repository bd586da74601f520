#include "statements/balancete_codigo_audesp.h"

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"

#include <QStringList>

namespace velta {

namespace {

bool saoPauloPorCodigo(const ClienteAudesp& cliente)
{
    return cliente.estado == u"SP" && cliente.tipoBalanco.trimmed() == u"G";
}

std::optional<int> numero(const QString& entidade)
{
    bool ok = false;
    const int n = entidade.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

ClienteAudesp LeClienteAudesp(db::Connection& conexao, const QString& filtro)
{
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(
        QStringLiteral("SELECT FIRST 1 C.EST, C.ADP_TIPOBALANC, C.EMPRESA FROM CADCLI C") + filtro);
    ClienteAudesp cliente;
    if (rs.next()) {
        cliente.estado = rs.value(0).toString().trimmed().toUpper();
        cliente.tipoBalanco = rs.value(1).toString().trimmed();
        cliente.empresa = numero(rs.value(2).toString());
    }
    tr.commit();
    return cliente;
}

QString UgDoCodigoAudesp(const QString& coluna)
{
    return QLatin1Char(' ') + coluna +
           QStringLiteral(" IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.CODAUDESP = ?)");
}

std::optional<int> CodigoAudesp(db::Connection& conexao, int empresa)
{
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    const Value codigo =
        tr.scalar(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa});
    tr.commit();
    if (codigo.isNull() || codigo.toInt() == 0)
        return std::nullopt;
    return codigo.toInt();
}

std::optional<int> MesmoCodigoAudesp(db::Connection& conexao, const ClienteAudesp& cliente,
                                     int tipo, const QString& entidade)
{
    const std::optional<int> ug = numero(entidade);
    if (!saoPauloPorCodigo(cliente) || tipo != 0 || !ug)
        return std::nullopt;
    // An entity without a court code shares it with nobody.
    const std::optional<int> codigo = CodigoAudesp(conexao, *ug);
    if (!codigo)
        return std::nullopt;
    if (*ug != cliente.empresa)
        return cliente.empresa && CodigoAudesp(conexao, *cliente.empresa) == codigo ? codigo
                                                                                    : std::nullopt;
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    const bool outra =
        !tr.scalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE CODAUDESP = ? AND "
                                  "EMPRESA <> ?"),
                   {*codigo, *ug})
             .isNull();
    tr.commit();
    return outra ? codigo : std::nullopt;
}

std::optional<MesmoCodAudesp> DecideMesmoCodAudesp(db::Connection& conexao,
                                                   const ClienteAudesp& cliente, int tipo,
                                                   const QString& entidade, bool mensagem)
{
    const std::optional<int> codigo = MesmoCodigoAudesp(conexao, cliente, tipo, entidade);
    if (!codigo)
        return std::nullopt;
    if (mensagem) {
        QStringList entidades;
        db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        db::ResultSet rs = tr.query(
            QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ? ORDER BY EMPRESA"),
            {*codigo});
        while (rs.next())
            entidades << rs.value(0).toString().trimmed();
        tr.commit();
        Mensagem(QStringLiteral("O Calculo do balancete sempre envolverá a soma das entidades (") +
                     entidades.join(u',') +
                     QStringLiteral(") pois são entidades com mesmo codigo do TCE!"),
                 TipoMensagem::Informacao);
    }
    return MesmoCodAudesp{*codigo, cliente.empresa.value_or(0)};
}

std::optional<int> CodigoAudespDasVerificacoes(db::Connection& conexao,
                                               const ClienteAudesp& cliente, int tipo,
                                               const QString& entidade)
{
    const std::optional<int> ug = numero(entidade);
    if (!saoPauloPorCodigo(cliente) || tipo != 0 || !ug)
        return std::nullopt;
    return CodigoAudesp(conexao, *ug);
}

bool RecalculoTravado(db::Connection& conexao, const ClienteAudesp& cliente,
                      const QString& entidade, int mes)
{
    const std::optional<int> ug = numero(entidade);
    if (cliente.estado != u"SP" || mes <= 0 || !ug || ug == cliente.empresa)
        return false;
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    const Value gera =
        tr.scalar(QStringLiteral("SELECT GERA_AUDESP FROM TABEMPRESA WHERE EMPRESA = ?"), {*ug});
    tr.commit();
    if (gera.toString().trimmed() == u"S")
        return false;
    if (!saoPauloPorCodigo(cliente))
        return true;
    const std::optional<int> doCliente =
        cliente.empresa ? CodigoAudesp(conexao, *cliente.empresa) : std::nullopt;
    return CodigoAudesp(conexao, *ug) != doCliente;
}

} // namespace velta
