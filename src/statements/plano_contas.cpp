#include "statements/plano_contas.h"

#include "data/dm.h"
#include "statements/condicoes_sql.h"

namespace velta {

namespace {

const int kLarguras[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};

bool edita(const QString& uf)
{
    static const QStringList estados{QStringLiteral("RO"), QStringLiteral("AL"),
                                     QStringLiteral("PR"), QStringLiteral("TO"),
                                     QStringLiteral("PE"), QStringLiteral("RS")};
    return estados.contains(uf);
}

bool existe(ClientDataSet& q, const QString& sql, const QString& valor)
{
    AbreComValores(q, sql, {Value(valor)});
    const bool achou = !q.isEmpty();
    q.close();
    return achou;
}

} // namespace

TPlanoContas::TPlanoContas(Tdm& dm) : m_dm(dm) {}

QString TPlanoContas::Estado() const
{
    return m_dm.CadCli->GetCampo(QStringLiteral("EST")).trimmed().toUpper();
}

QString TPlanoContas::Recusa(Operacao operacao, const QString& balco, const QString& usuario) const
{
    const QString uf = Estado();
    switch (operacao) {
    case Operacao::Inclusao:
        if (!edita(uf))
            return QStringLiteral("Não é permitida a inclusão de novas contas! Plano de contas "
                                  "fechado para inclusão!");
        if (uf == u"AL")
            return QStringLiteral("Em desenvolvimento!");
        return QString();
    case Operacao::Alteracao:
        if (!edita(uf))
            return QStringLiteral("Não é permitida a alteração de contas! Plano de contas fechado "
                                  "para alteração!");
        return QString();
    case Operacao::Exclusao:
        if (!edita(uf) || (uf == u"AL" && !balco.startsWith(QLatin1String("111"))))
            return QStringLiteral(
                "Não é permitida a exclusão de contas! Plano de contas fechado para exclusão!");
        if (usuario != u"T" && usuario != u"A")
            return QStringLiteral("Não é permitida a exclusão de contas que não foram inseridas "
                                  "pelo próprio usuário! Exclusão cancelada!");
        return QString();
    }
    return QString();
}

QStringList TPlanoContas::Niveis(const QString& balco, const QString& estado)
{
    QStringList niveis;
    for (int largura : kLarguras)
        niveis << (largura >= balco.size() ? balco
                                           : balco.left(largura).leftJustified(balco.size(), u'0'));
    niveis << balco;
    if (estado == u"AL")
        niveis[9] = balco;
    if (estado == u"TO")
        niveis[10] = balco;
    return niveis;
}

QString TPlanoContas::ProximoCodigo(const QString& pai)
{
    // The segments' ends: five one-digit segments, then pairs.
    const int fins[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 17, 19};
    const int comprimentos[] = {9, 11, 13, 15, 17, 19};
    bool valido = false;
    for (int c : comprimentos)
        valido = valido || pai.size() == c;
    if (!valido)
        return QString();
    int ultimo = -1;
    int inicio = 0;
    for (int s = 0; s < 12 && fins[s] <= pai.size(); ++s) {
        const QString segmento = pai.mid(inicio, fins[s] - inicio);
        if (segmento.toInt() != 0)
            ultimo = s;
        inicio = fins[s];
    }
    const int proximo = ultimo + 1;
    if (proximo >= 12 || fins[proximo] > pai.size())
        return QString();
    const QString prefixo = ultimo < 0 ? QString() : pai.left(fins[ultimo]);
    CondicoesSql c;
    c.comecaCom(QStringLiteral("balco"), prefixo);
    if (Estado() == u"PE" && prefixo.startsWith(QLatin1String("21892")))
        c.e(QStringLiteral("BALCO NOT LIKE '2189299%'"));
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q, QStringLiteral("select max(balco) as balco from conpla_tce") + c.comWhere(),
                   c.valores());
    const QString maior = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    const int de = proximo == 0 ? 0 : fins[proximo - 1];
    const int largura = fins[proximo] - de;
    const int atual = maior.size() >= fins[proximo] ? maior.mid(de, largura).toInt() : 0;
    const int limite = largura == 1 ? 9 : 99;
    if (atual >= limite)
        return QString();
    return pai.left(de) + QString::number(atual + 1).rightJustified(largura, u'0') +
           pai.mid(fins[proximo]);
}

QString TPlanoContas::VerificaGravacao(bool inclusao, const QString& balco, const QString& titco,
                                       const QString& tipo, const QString& d_c,
                                       const QString& grupo)
{
    if (balco.trimmed().isEmpty())
        return QStringLiteral("Codigo devem ser preenchido! Verifique!");
    if (titco.trimmed().isEmpty())
        return QStringLiteral("Descrição devem ser preenchido! Verifique!");
    if (tipo == u"A" && d_c.trimmed().isEmpty())
        return QStringLiteral("Origem da conta deve ser informada!");
    if (tipo.trimmed().isEmpty())
        return QStringLiteral("Tipo da conta deve ser informado!");
    if (tipo == u"A" && grupo.trimmed().isEmpty())
        return QStringLiteral("Sistema da conta deve ser informada!");
    if (inclusao &&
        existe(m_dm.qrAtualiza,
               QStringLiteral("select BALCO from CONPLA_TCE where BALCO = CAST(? AS VARCHAR(100))"),
               balco.trimmed()))
        return QStringLiteral("Codigo já existe! Verifique!");
    return QString();
}

QString TPlanoContas::VerificaExclusao(const QString& balco)
{
    if (balco.trimmed().isEmpty())
        return QString();
    const std::pair<const char*, const char*> tabelas[] = {
        {"recdis", "Não pode ser eliminada! Esse Codigo Patrimonial possui receitas"},
        {"desdis", "Não pode ser eliminada! Esse Codigo Patrimonial possui despesas"},
        {"descon", "Não pode ser eliminada! Esse Codigo Patrimonial possui contas"}};
    for (const auto& [tabela, mensagem] : tabelas) {
        if (existe(m_dm.qrAtualiza,
                   QStringLiteral("select * from %1 where balco_TCE = CAST(? AS VARCHAR(100))")
                       .arg(QLatin1String(tabela)),
                   balco.trimmed()))
            return QString::fromUtf8(mensagem);
    }
    return QString();
}

} // namespace velta
