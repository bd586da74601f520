/*
 * Holds the rules for maintaining the accounts of CONPLA_TCE, most of which depend on the state of
 * the client, read through Estado. It tells whether an operation is open, proposes the next code
 * below a parent, splits codes into segments, gives the defaults of a new account and checks it
 * before it is saved or deleted. The checks return the message to show, and an empty text means
 * there is no objection. Queries go through the shared qrAtualiza and close it when done; the one
 * method that writes is AtualizaCategoria, in a transaction of its own.
 */
#include "statements/plano_contas.h"

#include "data/dm.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "statements/condicoes_sql.h"

namespace velta {

namespace {

// How many leading digits each of the first ten levels keeps; Niveis puts the whole code after
// them as the eleventh.
const int kLarguras[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};

// The states whose chart is open to changes; in the others Recusa turns down every operation.
bool edita(const QString& uf)
{
    static const QStringList estados{QStringLiteral("RO"), QStringLiteral("AL"),
                                     QStringLiteral("PR"), QStringLiteral("TO"),
                                     QStringLiteral("PE"), QStringLiteral("RS")};
    return estados.contains(uf);
}

// The SQL must have exactly one placeholder, filled with valor. The query is closed before
// returning, so it can be called in a loop.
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
    // Trimmed and in upper case, because the comparisons in this class are exact, against two
    // capital letters.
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
        // AL passes the test above, since it may change and delete accounts, but inclusion is
        // still turned down.
        if (uf == u"AL")
            return QStringLiteral("Em desenvolvimento!");
        return QString();
    case Operacao::Alteracao:
        if (!edita(uf))
            return QStringLiteral("Não é permitida a alteração de contas! Plano de contas fechado "
                                  "para alteração!");
        return QString();
    case Operacao::Exclusao:
        // AL may delete only accounts beginning with "111"; the other open states have no such
        // limit.
        if (!edita(uf) || (uf == u"AL" && !balco.startsWith(QLatin1String("111"))))
            return QStringLiteral(
                "Não é permitida a exclusão de contas! Plano de contas fechado para exclusão!");
        // Only rows marked "T" or "A" in usuario count as entered by the user. semFilhos skips
        // children with the same two marks.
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
    // Each level keeps the leading digits and fills the rest with zeros, so all levels are as long
    // as the code. For "111110100" the width 3 gives "111000000" and the width 7 gives
    // "111110100"; widths from 9 up give the code itself.
    for (int largura : kLarguras)
        niveis << (largura >= balco.size() ? balco
                                           : balco.left(largura).leftJustified(balco.size(), u'0'));
    niveis << balco;
    // Index 9 is the level of width 15. For AL it takes the whole code, which makes a difference
    // only for codes longer than 15 digits.
    if (estado == u"AL")
        niveis[9] = balco;
    if (estado == u"TO")
        niveis[10] = balco;
    return niveis;
}

// Finds the last segment of the parent that isn't zero, takes the one after it as the child level,
// and adds one to the highest value in use there. For "111110000" the prefix is "11111"; if the
// highest code is "111110300", the result is "111110400". An empty text means no code can be
// proposed.
QString TPlanoContas::ProximoCodigo(const QString& pai)
{
    // The segments' ends: five one-digit segments, then pairs.
    const int fins[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 17, 19};
    // These lengths end exactly on a segment boundary; a parent of another length gets no
    // proposal.
    const int comprimentos[] = {9, 11, 13, 15, 17, 19};
    bool valido = false;
    for (int c : comprimentos)
        valido = valido || pai.size() == c;
    if (!valido)
        return QString();
    // Stays -1 for a code of zeros, which makes the first segment the child level and leaves the
    // prefix empty.
    int ultimo = -1;
    int inicio = 0;
    for (int s = 0; s < 12 && fins[s] <= pai.size(); ++s) {
        const QString segmento = pai.mid(inicio, fins[s] - inicio);
        // The loop goes on past a zero segment, so zeros in the middle of a code don't end it:
        // "101000000" has its last filled segment at index 2.
        if (segmento.toInt() != 0)
            ultimo = s;
        inicio = fins[s];
    }
    const int proximo = ultimo + 1;
    // The parent is already filled down to its last segment, so there is no level below it.
    if (proximo >= 12 || fins[proximo] > pai.size())
        return QString();
    const QString prefixo = ultimo < 0 ? QString() : pai.left(fins[ultimo]);
    CondicoesSql c;
    c.comecaCom(QStringLiteral("balco"), prefixo);
    // Without this, an existing 2189299 code would be the maximum below 21892, the segment would
    // read 99 and no further code could be proposed. FiltroCandidatos leaves out the same codes.
    if (Estado() == u"PE" && prefixo.startsWith(QLatin1String("21892")))
        c.e(QStringLiteral("BALCO NOT LIKE '2189299%'"));
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q, QStringLiteral("select max(balco) as balco from conpla_tce") + c.comWhere(),
                   c.valores());
    const QString maior = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    const int de = proximo == 0 ? 0 : fins[proximo - 1];
    const int largura = fins[proximo] - de;
    // A maximum too short to hold the segment, as when no code was found, counts as 0, so the
    // first child gets 1 or 01. When the parent itself is the maximum its segment is zero, with
    // the same result.
    const int atual = maior.size() >= fins[proximo] ? maior.mid(de, largura).toInt() : 0;
    const int limite = largura == 1 ? 9 : 99;
    // A one-digit segment ends at 9 and a two-digit one at 99. Since only the maximum is looked
    // at, gaps below it are not reused, and a full segment gives an empty text.
    if (atual >= limite)
        return QString();
    return pai.left(de) + QString::number(atual + 1).rightJustified(largura, u'0') +
           pai.mid(fins[proximo]);
}

namespace {

// The position after each of the twelve segments; the loop in SegmentosDe reads all twelve
// entries.
const int kFins[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 17, 19};

// How many segments a code of this length has: 11 digits end at the eighth entry of kFins, 19 at
// the twelfth. Any other length, 9 included, counts as seven.
int contagemDe(int comprimento)
{
    switch (comprimento) {
    case 11:
        return 8;
    case 13:
        return 9;
    case 15:
        return 10;
    case 17:
        return 11;
    case 19:
        return 12;
    default:
        return 7;
    }
}

// Title accounts with no child of the standard chart at the levels 1 to
// n (only analytic children when `analiticos`).
QString semFilhos(int niveis, bool analiticos)
{
    QStringList termos;
    // With two levels the terms are "Z.N1 = A.BALCO OR Z.N2 = A.BALCO". At least one level is
    // needed, or the parentheses around them would be empty.
    for (int n = 1; n <= niveis; ++n)
        termos << QStringLiteral("Z.N%1 = A.BALCO").arg(n);
    // The account itself is excluded because its own level columns can hold its code, and it would
    // then count as its own child. COALESCE matters because NULL NOT IN (...) is not true in SQL:
    // a child without USUARIO would be overlooked and its parent taken as childless.
    return QStringLiteral("SELECT A.BALCO FROM CONPLA_TCE A WHERE A.TIPO = 'S' AND NOT EXISTS "
                          "(SELECT 1 FROM CONPLA_TCE Z WHERE Z.BALCO <> A.BALCO AND (") +
           termos.join(QStringLiteral(" OR ")) +
           QStringLiteral(") AND COALESCE(Z.USUARIO, '') NOT IN ('T', 'A')") +
           (analiticos ? QStringLiteral(" AND Z.TIPO = 'A'") : QString()) + u')';
}

} // namespace

TPlanoContas::Segmentos TPlanoContas::SegmentosDe(const QString& pai, const QString& codigo)
{
    // The values come from codigo, while the parent decides which segments are fixed: those not
    // zero in it. Parent "111110000" with code "111110400" gives 1, 1, 1, 1, 1, 04, 00, the first
    // five fixed. Both lists always have twelve entries, those past contagem empty and not fixed.
    Segmentos s;
    s.contagem = contagemDe(static_cast<int>(pai.size()));
    int inicio = 0;
    for (int i = 0; i < 12; ++i) {
        const bool mostrado = i < s.contagem;
        s.valores << (mostrado ? codigo.mid(inicio, kFins[i] - inicio) : QString());
        s.fixos << (mostrado && pai.mid(inicio, kFins[i] - inicio).toInt() != 0);
        inicio = kFins[i];
    }
    // The fourth and fifth digits go together.
    if (s.fixos[3] || s.fixos[4])
        s.fixos[3] = s.fixos[4] = true;
    return s;
}

QString TPlanoContas::Junta(const QStringList& segmentos)
{
    // Undoes SegmentosDe, as the segments not shown are empty and add nothing. Nothing is padded
    // here: "4" in place of "04" would shorten the code and shift the digits after it.
    return segmentos.join(QString());
}

QString TPlanoContas::SegmentoFaltando(const QStringList& segmentos, int contagem) const
{
    const QString uf = Estado();
    for (int i = 0; i < contagem && i < segmentos.size(); ++i) {
        const int n = i + 1;
        // PE needs segments 1 to 7, RO and RS 1 to 10, PR all twelve and the other states 1 to 11,
        // in each case no further than contagem. The first empty one is reported.
        const bool exigido = n <= 7 || (n <= 10 && uf != u"PE") ||
                             (n == 11 && uf != u"RO" && uf != u"PE" && uf != u"RS") ||
                             (n == 12 && uf == u"PR");
        if (exigido && segmentos[i].trimmed().isEmpty())
            return QStringLiteral("Grupo %1 devem ser preenchido! Verifique!").arg(n);
    }
    return QString();
}

QString TPlanoContas::FiltroCandidatos()
{
    // RO gets a condition made of fixed patterns. PE, RS, PR and TO have their codes queried and
    // listed, and any other state gets an empty text, meaning no condition.
    const QString uf = Estado();
    if (uf == u"RO") {
        // 2018 adds the 3617105 accounts and 2017 leaves them out. A MEXER that is not a number
        // reads as 0 and so counts as an earlier year.
        const bool ate2017 =
            m_dm.CadCli->GetCampo(QStringLiteral("MEXER")).trimmed().toInt() <= 2017;
        return QStringLiteral(
                   "(BALCO LIKE '1111%' OR BALCO LIKE '2188%' OR BALCO LIKE '1138%' OR ") +
               (ate2017 ? QString() : QStringLiteral("BALCO LIKE '3617105%' OR ")) +
               QStringLiteral("(BALCO LIKE '23%' AND NOT BALCO LIKE '237%' AND NOT BALCO LIKE "
                              "'23391%' AND NOT BALCO LIKE '23392%')) AND TIPO='S'");
    }
    QString sql;
    if (uf == u"PE")
        sql =
            semFilhos(7, false) + QStringLiteral(" UNION SELECT BALCO FROM CONPLA_TCE WHERE BALCO "
                                                 "LIKE '21892%' AND BALCO NOT LIKE '2189299%'");
    else if (uf == u"RS")
        sql = semFilhos(10, false) +
              QStringLiteral(" UNION SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'S' AND BALCO IN "
                             "('832310100000000', '832310200000000', '499910000000000')");
    else if (uf == u"PR")
        sql = semFilhos(12, true);
    else if (uf == u"TO")
        sql = semFilhos(11, true);
    else
        return QString();
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q, sql, {});
    QStringList codigos;
    for (q.first(); !q.eof(); q.next())
        codigos << u'\'' + q.field(0).asString().trimmed() + u'\'';
    q.close();
    // The result reads like "balco in ('111110000','111120000')". With no codes a quoted empty
    // text stands in, because "in ()" is not valid SQL.
    return QStringLiteral("balco in (") +
           (codigos.isEmpty() ? QStringLiteral("''") : codigos.join(u',')) + u')';
}

TPlanoContas::Padroes TPlanoContas::PadroesDaClasse(const QString& codigo)
{
    // class, nature, system
    static const char* const kClasses[][3] = {{"1", "D", "P"}, {"2", "C", "P"}, {"3", "D", "P"},
                                              {"4", "C", "P"}, {"7", "D", "C"}, {"8", "C", "C"}};
    Padroes p;
    // The first digits in the table are all different, so at most one row applies. Codes of other
    // classes, such as 5 and 6, keep the initial values of Padroes.
    for (const auto& c : kClasses) {
        if (codigo.startsWith(QLatin1String(c[0]))) {
            p.d_c = QLatin1String(c[1]);
            p.grupo = QLatin1String(c[2]);
        }
    }
    return p;
}

TPlanoContas::Padroes TPlanoContas::PadroesDaConta(const QString& pai)
{
    const QString uf = Estado();
    // An empty parent is treated as class 0, which no test below matches, so at(0) is not called
    // on an empty text.
    const QChar classe = pai.isEmpty() ? u'0' : pai.at(0);
    Padroes p;
    // Copies only d_c and grupo, leaving the other fields of p as they are.
    const auto porClasse = [&p, &pai] {
        const Padroes c = PadroesDaClasse(pai);
        p.d_c = c.d_c;
        p.grupo = c.grupo;
    };
    if (uf == u"PE") {
        porClasse();
        // Tested before the class, because a 1111 account is also of class 1 and would otherwise
        // get "X".
        if (pai.startsWith(QLatin1String("1111"))) {
            p.isf = QStringLiteral("F");
            p.especific = QStringLiteral("(6) Domicílio Bancário");
        } else if (classe == u'1' || classe == u'2') {
            p.isf = QStringLiteral("X");
            p.especific = QStringLiteral("(1) Atributo Financeiro");
        }
        p.fechaIsf = p.fechaTipo = p.fechaSistema = p.fechaOrigem = true;
    } else if (uf == u"RO") {
        p.d_c = QStringLiteral("D");
        p.grupo = QStringLiteral("P");
        // In RO the origin and system are the same for every parent; only isf depends on the code,
        // "P" below 23 and "F" elsewhere.
        p.isf = pai.startsWith(QLatin1String("23")) ? QStringLiteral("P") : QStringLiteral("F");
        p.fechaSistema = p.fechaTipo = p.fechaIsf = true;
    } else if (uf == u"RS") {
        p.d_c = QStringLiteral("D");
        p.grupo = classe >= u'1' && classe <= u'4'   ? QStringLiteral("P")
                  : classe == u'5' || classe == u'6' ? QStringLiteral("O")
                  : classe == u'7' || classe == u'8' ? QStringLiteral("C")
                                                     : QString();
        if (pai.startsWith(QLatin1String("1111")))
            p.isf = QStringLiteral("F");
        else if (classe == u'1' || classe == u'2')
            p.isf = QStringLiteral("P");
        // False only for classes 1 and 2 outside 1111. Parent "2188" gets isf "P" with fechaIsf
        // false, while "1111" gets "F" with fechaIsf true.
        p.fechaIsf =
            !((classe == u'1' || classe == u'2') && !pai.startsWith(QLatin1String("1111")));
        p.fechaSistema = true;
    } else if (uf == u"PR") {
        p.d_c = QStringLiteral("D");
    } else if (uf == u"TO") {
        porClasse();
        p.fechaIsf = !(classe == u'1' || classe == u'2');
        p.fechaSistema = p.fechaOrigem = true;
        p.escondeE12 = true;
    }
    return p;
}

QString TPlanoContas::VerificaGravacao(bool inclusao, const QString& balco, const QString& titco,
                                       const QString& tipo, const QString& d_c,
                                       const QString& grupo)
{
    if (balco.trimmed().isEmpty())
        return QStringLiteral("Codigo devem ser preenchido! Verifique!");
    if (titco.trimmed().isEmpty())
        return QStringLiteral("Descrição devem ser preenchido! Verifique!");
    // Origin and system are required only when tipo is "A"; other types may leave both blank.
    if (tipo == u"A" && d_c.trimmed().isEmpty())
        return QStringLiteral("Origem da conta deve ser informada!");
    if (tipo.trimmed().isEmpty())
        return QStringLiteral("Tipo da conta deve ser informado!");
    if (tipo == u"A" && grupo.trimmed().isEmpty())
        return QStringLiteral("Sistema da conta deve ser informada!");
    // Only an inclusion looks for the code, since an account being changed is already in the
    // table. Coming last, the query runs only when the fields have passed.
    if (inclusao &&
        existe(m_dm.qrAtualiza,
               QStringLiteral("select BALCO from CONPLA_TCE where BALCO = CAST(? AS VARCHAR(100))"),
               balco.trimmed()))
        return QStringLiteral("Codigo já existe! Verifique!");
    return QString();
}

bool TPlanoContas::AtualizaCategoria(const QString& balco, const QString& titco)
{
    // The first digit is skipped and the next eight are split 1, 1, 2, 2, 2: "331901100" gives
    // "3.1.90.11.00" in catec.
    const QString categoria = balco.mid(1, 1);
    const QString grupo = balco.mid(2, 1);
    const QString modalidade = balco.mid(3, 2);
    const QString elemento = balco.mid(5, 2);
    const QString desdobro = balco.mid(7, 2);
    const QString catec = QStringList{categoria, grupo, modalidade, elemento, desdobro}.join(u'.');
    try {
        m_dm.AbreConexao();
        db::Transaction tr(m_dm.Conexao);
        // The update is tried first, and a count of zero rows means the category doesn't exist yet
        // and is inserted. Both statements share one transaction, and the commit is reached only
        // if neither throws.
        const std::int64_t alteradas = tr.execute(
            QStringLiteral(
                "UPDATE TABCATEC SET NOME = ?, CATEC = ? WHERE CATEGORIA = ? AND GRUPO = "
                "? AND MODALIDADE = ? AND ELEMENTO = ? AND DESDOBRO = ?"),
            {titco, catec, categoria, grupo, modalidade, elemento, desdobro});
        if (alteradas == 0)
            tr.execute(
                QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, "
                               "MODALIDADE, ELEMENTO, DESDOBRO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {catec, titco, categoria, grupo, modalidade, elemento, desdobro});
        tr.commit();
        return true;
    } catch (const std::exception&) {
        // The exception ends here: the user sees the message and the caller learns of the failure
        // only from the false returned.
        Mensagem(QStringLiteral("Erro ao Gravar a Categoria Econômica!!!"), TipoMensagem::Erro);
        return false;
    }
}

QString TPlanoContas::VerificaCodigoAL(const QString& balco) const
{
    // A blank code gets no objection here; VerificaGravacao is the one that refuses it.
    if (Estado() != u"AL" || balco.trimmed().isEmpty() || balco.startsWith(QLatin1String("111")))
        return QString();
    return QStringLiteral("Permitido inclusão apenas de contas  do disponivel (111xxx)!");
}

QString TPlanoContas::VerificaExclusao(const QString& balco)
{
    if (balco.trimmed().isEmpty())
        return QString();
    // The tables are tried in this order and the first one using the code decides the message, so
    // an account with both revenues and expenses is reported for its revenues.
    const std::pair<const char*, const char*> tabelas[] = {
        {"recdis", "Não pode ser eliminada! Esse Codigo Patrimonial possui receitas"},
        {"desdis", "Não pode ser eliminada! Esse Codigo Patrimonial possui despesas"},
        {"descon", "Não pode ser eliminada! Esse Codigo Patrimonial possui contas"}};
    for (const auto& [tabela, mensagem] : tabelas) {
        // A table name can't be a parameter, so it is put into the text from the fixed list above,
        // while the code goes in as a value.
        if (existe(m_dm.qrAtualiza,
                   QStringLiteral("select * from %1 where balco_TCE = CAST(? AS VARCHAR(100))")
                       .arg(QLatin1String(tabela)),
                   balco.trimmed()))
            return QString::fromUtf8(mensagem);
    }
    return QString();
}

} // namespace velta
