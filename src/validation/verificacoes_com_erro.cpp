// Consistency report of the exercise's database and the correction of the
// commitments that continue extra-budget ones of the previous exercise.
#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "validation/linhas_consulta.h"
#include "validation/verificacoes_cadastro.h"

#include <cmath>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <tuple>

namespace velta {

namespace {

using consulta::texto;
using consulta::todas;

// An amount with the given decimals, Brazilian separators, thousands
// grouped or not.
QString valor(double v, int casas, bool milhares = true)
{
    // Builds the locale on each call and formats in fixed notation, so 1234.5 with two decimals
    // gives "1.234,50", or "1234,50" when milhares is false.
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!milhares)
        brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(v, 'f', casas);
}

// The fields of a ficha compared between the accounts and the budget
// modules, with the phrase each difference adds.
struct Divergencia
{
    // Must name a column present in both tables of each compared pair, because it is inserted into
    // the SQL once for alias A and once for alias O.
    const char* coluna;
    // Printed between double quotes in the report line; two entries may share a label, as "Código"
    // and "Grupo" do, and only cauda tells them apart.
    const char* rotulo;
    // Starts with a space and carries its own punctuation, since the line is built by plain
    // concatenation.
    const char* cauda;
};

// The order is significant: entry i becomes result column i + 1 of the comparison query, after
// FICHA, and is read back by that same index. The phrases appear in this order too, which is why
// only the last tail ends with a full stop.
constexpr Divergencia kDivergencias[] = {
    {"FONINDUSO", "Identificador de Uso", " da Fonte de Recurso (IDUSO),"},
    {"FONCODIGO", "Código", " da Fonte de Recurso,"},
    {"FONGRUPO", "Grupo", " da Fonte de Recurso,"},
    {"FONRO", "Detalhamento", " da Fonte de Recurso (FONRO),"},
    {"VINGRUPO", "Grupo", " do Código de Aplicação,"},
    {"VINCODIGO", "Código", " do Código de Aplicação."},
};

} // namespace

// Derives the path by text alone, without touching the disk. With ano 2023,
// "D:/ARQ2023/DADOS2023.FDB" becomes "D:/ARQ2022/DADOS2022.FDB", while
// "D:/Obras2023/DADOS2023.FDB" becomes "D:/Obras2023/DADOS2022.FDB". The result uses forward
// slashes, so callers convert it before showing it.
QString TVerificacoesCadastro::CaminhoBaseAnterior(const QString& banco, int ano)
{
    const QString atual = QString::number(ano);
    const QString anterior = QString::number(ano - 1);
    QString caminho = QDir::fromNativeSeparators(banco);
    // Without a slash this is -1, which makes pasta empty and leaves the whole text in arquivo.
    const qsizetype barra = caminho.lastIndexOf(QLatin1Char('/'));
    QString pasta = caminho.left(barra + 1);
    QString arquivo = caminho.mid(barra + 1);
    // Replaces each occurrence of the year in the file name, whereas the folders go through the
    // stricter test below.
    arquivo.replace(atual, anterior);
    // The suite's year folder the file sits in (ARQ2023); any other folder,
    // the user's own among them, keeps its name.
    QStringList partes = pasta.split(QLatin1Char('/'));
    // pasta ends in a slash, so splitting it leaves an empty last element and the file's own
    // folder is the one before it. The size test covers a bare file name, where the split gives a
    // single empty element. The comparison is with the whole folder name, ignoring case, so
    // "arq2023" matches and "ARQ2023_old" does not.
    if (partes.size() >= 2 &&
        partes[partes.size() - 2].compare(QStringLiteral("ARQ") + atual, Qt::CaseInsensitive) == 0)
        partes[partes.size() - 2].replace(atual, anterior);
    // The empty last element puts the trailing slash back, so the file name can be appended
    // directly.
    pasta = partes.join(QLatin1Char('/'));
    return pasta + arquivo;
}

// Points m_conexaoAnt at another file, keeping its other parameters as they were. Any standard
// exception, from opening or from setting the context, becomes false, so the caller learns that it
// failed but not why.
bool TVerificacoesCadastro::ConectaBaseAnterior(const QString& caminho)
{
    try {
        // The connection may still be open on another base, so it is closed before its parameters
        // are replaced.
        m_conexaoAnt.close();
        db::ConnectionParams p = m_conexaoAnt.params();
        p.database = caminho;
        m_conexaoAnt.setParams(p);
        m_conexaoAnt.open();
        // The context is set in a short transaction of its own, committed before the caller starts
        // reading from this connection. The _DB value travels as text even though m_db is
        // converted from a number.
        db::Transaction contexto(m_conexaoAnt);
        contexto.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)"),
                         {Value(QString::number(m_db))});
        contexto.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Follows a chain of keys across two databases. Suppose commitment 500 has PKEMPE 120, commitment
// 120 of the previous base belongs to EXTRA 7, and the current EXTRA row whose EXTRA_ANT is 7 is
// tied to ficha 31: commitment 500 is then moved to ficha 31. Commitments for which a link is
// absent keep their ficha. Problems worth reporting are appended to linhas.
void TVerificacoesCadastro::corrigeEmpenhosExtras(QStringList& linhas)
{
    // The filter opens with WHERE here because the UPDATE has no other condition; the queries that
    // already have one ask for AND instead.
    const QString filtroCliente = RetornaFiltroDB(QString(), QStringLiteral("WHERE"));
    // Takes the transaction as an argument so that the state can be written inside the correction
    // or, after a failure, in a separate transaction.
    auto defineEstado = [&](db::Transaction& t, const Value& estado) {
        t.execute(QStringLiteral("UPDATE CADCLI SET CORR_EXTRA = ?") + filtroCliente, {estado});
    };
    const QString caminho =
        CaminhoBaseAnterior(m_conexao.params().database, ConverteInteiroEstrito(m_mexer));
    // Only a path on this machine can be checked on disk. A path such as "servidor:/dados/x.fdb"
    // contains a colon and is not absolute, so it skips the test and goes straight to the
    // connection; a Windows drive path has a colon too but counts as absolute.
    const bool local = !caminho.contains(QLatin1Char(':')) || QFileInfo(caminho).isAbsolute();
    // A missing file adds a line to the report, while a failed connection below returns without
    // one. In both cases CORR_EXTRA has not been touched yet.
    if (local && !QFileInfo::exists(caminho)) {
        linhas << QStringLiteral("Banco de dados do exercício anterior não encontrado: ") +
                      QDir::toNativeSeparators(caminho);
        return;
    }
    if (!ConectaBaseAnterior(caminho))
        return;
    // Closes the previous year's connection on every way out, exceptions included. It is declared
    // before the transaction on the current base, and the transaction on the previous base lives
    // in an inner block, so that one has ended by the time the connection closes.
    struct Desliga
    {
        db::Connection& c;
        ~Desliga() { c.close(); }
    } desliga{m_conexaoAnt};
    // The whole correction, with its state, is one transaction: committed
    // whole or not at all, so that a failed run is tried again.
    db::Transaction t(m_conexao);
    try {
        // This value is replaced before the commit within the same transaction, so a completed run
        // leaves either "C" or null in the column.
        defineEstado(t, Value(QStringLiteral("V")));
        const auto empenhos =
            todas(t, QStringLiteral("SELECT PKEMP, PKEMPE, FICHA FROM DESPES WHERE PKEMPE IS NOT "
                                    "NULL") +
                         RetornaFiltroDB(QString(), QStringLiteral("AND")) +
                         QStringLiteral(" ORDER BY PKEMP"));
        // Maps PKEMP of the previous base to its EXTRA code. The query keeps commitments with a
        // balance other than zero: 100 committed, 60 paid and 0 cancelled leaves 40 and is kept,
        // while 60 paid and 40 cancelled leaves 0 and is dropped. The casts to two decimals stop
        // binary residue from passing as a balance, and COALESCE on BALCO keeps rows where it is
        // null, which NOT LIKE alone would discard.
        QHash<qint64, QString> extraAnterior;
        {
            db::Transaction ant(m_conexaoAnt, {db::Isolation::ReadCommitted, true});
            for (const auto& r :
                 todas(ant,
                       QStringLiteral(
                           "SELECT b.PKEMP, b.NEMPG, b.TPEM, e.EXTRA AS FICHA FROM DESPES b JOIN "
                           "DESDIS d ON d.FICHA = b.FICHA AND d.DB = b.DB JOIN EXTRA e ON e.EXTRA "
                           "= d.FICHA_EXTRA AND e.EMPRESA = d.EMPRESA AND e.DB = d.DB WHERE "
                           "d.EXTRA = 'S' AND COALESCE(d.BALCO, '') NOT LIKE '3237%' AND "
                           "COALESCE(d.BALCO, '') NOT LIKE '3211%' AND b.VADEM > 0 AND "
                           "CAST(b.VADEM AS NUMERIC(15,2)) - (CAST(COALESCE(b.VAPAG, 0) AS "
                           "NUMERIC(15,2)) + CAST(COALESCE(b.ANULA, 0) AS NUMERIC(15,2))) <> 0") +
                           RetornaFiltroDB(QStringLiteral("b"), QStringLiteral("AND")) +
                           QStringLiteral(" ORDER BY b.PKEMP")))
                extraAnterior.insert(r[0].toInt64(), texto(r[3]));
            ant.commit();
        }
        // Maps the previous year's EXTRA code to the current ficha. Rows come ordered by FICHA and
        // only the first for each code is stored, so if fichas 31 and 45 both lead to EXTRA_ANT 7,
        // ficha 31 is chosen. Dropping the order would make that choice arbitrary.
        QHash<QString, qint64> fichaDoExtra;
        for (const auto& r :
             todas(t, QStringLiteral("SELECT a.FICHA, e.EXTRA_ANT FROM DESDIS a JOIN EXTRA e ON "
                                     "e.EXTRA = a.FICHA_EXTRA AND e.EMPRESA = a.EMPRESA AND e.DB "
                                     "= a.DB") +
                          RetornaFiltroDB(QStringLiteral("a"), QStringLiteral("where")) +
                          QStringLiteral(" ORDER BY a.FICHA")))
            if (!r[1].isNull() && !fichaDoExtra.contains(texto(r[1])))
                fichaDoExtra.insert(texto(r[1]), r[0].toInt64());
        bool alterou = false;
        for (const auto& e : empenhos) {
            // No entry means that the continued commitment was filtered out by the query on the
            // previous base or does not exist there, so its ficha is left alone.
            const auto anterior = extraAnterior.constFind(e[1].toInt64());
            if (anterior == extraAnterior.constEnd())
                continue;
            const auto ficha = fichaDoExtra.constFind(*anterior);
            // A commitment already on the right ficha is not written again, so alterou becomes
            // true only when a row really needed to move.
            if (ficha == fichaDoExtra.constEnd() || *ficha == e[2].toInt64())
                continue;
            t.execute(QStringLiteral("UPDATE DESPES SET FICHA = ? WHERE PKEMP = ?"),
                      {Value(*ficha), e[0]});
            alterou = true;
        }
        // "C" is recorded only when at least one commitment moved; otherwise the state goes back
        // to null. The report skips this step for "C" and "V" but not for null.
        defineEstado(t, alterou ? Value(QStringLiteral("C")) : Value());
        t.commit();
    } catch (const std::exception&) {
        // The exception may come after the transaction has already ended, and then there is
        // nothing to roll back.
        if (t.isActive())
            t.rollback();
        // The rollback also undid the state written above, so clearing it needs a transaction of
        // its own.
        db::Transaction limpa(m_conexao);
        defineEstado(limpa, Value());
        limpa.commit();
        linhas << QStringLiteral("*** ERRO ao efetuar a conferência dos empenhos extras ***");
    }
}

// Returns the report as lines in the fixed order of the numbered checks; an empty list means that
// nothing was found. The checks only read, except the tenth, which may change commitments and
// therefore runs after the first reading transaction has ended.
QStringList TVerificacoesCadastro::VERIFICACOES_COM_ERRO()
{
    QStringList linhas;
    const int ano = ConverteInteiroEstrito(m_mexer);
    const QDate inicio(ano, 1, 1);
    const QDate fim(ano, 12, 31);
    // Only the commitment situation and the excluded categories are narrowed to this entity; the
    // other checks cover all entities admitted by the database filter. Where it is used, the
    // entity goes through toInt, so the SQL receives a number, and text that is not numeric
    // becomes 0.
    const bool comEmpresa = !m_empresa.isEmpty();
    {
        db::Transaction t(m_conexao, {db::Isolation::ReadCommitted, true});

        // 1. Negative appropriation balances.
        const auto saldos = todas(
            t, QStringLiteral("SELECT FICHA, EMPRESA, CAST(SATUA AS NUMERIC(15,2)) FROM "
                              "DESDIS WHERE EXTRA = 'N' AND CAST(SATUA AS NUMERIC(15,2)) < 0") +
                   RetornaFiltroDB(QString(), QStringLiteral("AND")) +
                   QStringLiteral(" ORDER BY FICHA"));
        // Headings are added only when there are rows, here and in the later checks, because any
        // line at all makes the report non-empty.
        if (!saldos.empty()) {
            const QString urgente =
                QStringLiteral("  ********************    URGENTE ***************************");
            linhas << urgente
                   << QStringLiteral("  As seguintes fichas de despesa estão com SALDOS DE "
                                     "DOTAÇÃO NEGATIVOS!!!")
                   << QStringLiteral("  Providencie a correção da dotação através de decretos de "
                                     "suplementação ou com anulação de empenhos!!!")
                   << QStringLiteral("  Esse erro só ocorre em casos que o banco de dados esta "
                                     "com problemas estruturais e com triggers de verificação de "
                                     "saldos desligadas ou com mal funcionamento!!!")
                   << QStringLiteral("  O banco deve ser enviado ao suporte técnico ou "
                                     "Representação para correção e inspeção para verificar "
                                     "possível correção do problema!!!")
                   << QStringLiteral("  Após corrigir os saldos o script 8943 deve ser executado "
                                     "novamente até que o banco possa ser enviado para correção "
                                     "!!!")
                   << urgente;
        }
        // Three decimals are printed although the query rounds to two, so -1234.5 appears as
        // "-1.234,500".
        for (const auto& s : saldos)
            linhas << QStringLiteral("Ficha n.º ") + texto(s[0]) +
                          QStringLiteral(" --- Entidade: ") + texto(s[1]) +
                          QStringLiteral(" --SALDO DE DOTAÇÃO ") + valor(s[2].toDouble(), 3);

        // 2. Commitment situation at 31 December.
        struct Situacao
        {
            // One row per commitment and entity, kept in memory so that three different tests can
            // run over a single execution of the procedure.
            QString nempg, tpem, empresa;
            double vadem, valiq, vapag;
        };
        QList<Situacao> situacoes;
        // The procedure receives 31 December of the exercise. Budget fichas are taken whole,
        // extra-budget ones only when BALCO starts with 3211.
        for (const auto& r :
             todas(t,
                   QStringLiteral("SELECT C.PKEMP, C.NEMPG, C.TPEM, DD.EMPRESA, "
                                  "CAST(SUM(COALESCE(C.VADEM, 0)) AS NUMERIC(15,2)), "
                                  "CAST(SUM(COALESCE(C.VALIQ, 0)) AS NUMERIC(15,2)), "
                                  "CAST(SUM(COALESCE(C.VAPAG, 0)) AS NUMERIC(15,2)) FROM "
                                  "CALCULA_SITUACAO(?) C JOIN DESDIS DD ON DD.FICHA = C.FICHA AND "
                                  "DD.DB = C.DB WHERE (DD.EXTRA = 'N' OR (DD.EXTRA = 'S' AND "
                                  "DD.BALCO LIKE '3211%'))") +
                       (comEmpresa ? QStringLiteral(" AND DD.EMPRESA = ") +
                                         QString::number(m_empresa.toInt())
                                   : QString()) +
                       RetornaFiltroDB(QStringLiteral("DD"), QStringLiteral("AND")) +
                       QStringLiteral(" GROUP BY C.PKEMP, C.NEMPG, C.TPEM, DD.EMPRESA ORDER BY "
                                      "C.PKEMP"),
                   {Value(fim)}))
            situacoes.append({texto(r[1]), texto(r[2]), texto(r[3]), r[4].toDouble(),
                              r[5].toDouble(), r[6].toDouble()});
        // Subtracting doubles can leave a remnant such as -0.00000001, which would count as
        // negative in the tests below; rounding to cents turns it into zero.
        auto arredonda = [](double v) { return std::round(v * 100) / 100; };
        // Runs one test over all the situations. indicador receives the five derived amounts and
        // decides whether the commitment is listed; linha builds its text. The calls share the
        // arithmetic, and a commitment can appear under more than one heading.
        auto grupo = [&](auto indicador, const QString& titulo, auto linha) {
            bool primeira = true;
            for (const Situacao& s : situacoes) {
                const double apagar = arredonda(s.vadem - s.vapag);
                const double aprocessar = arredonda(s.valiq - s.vapag);
                const double aliquidar = arredonda(s.vadem - s.valiq);
                // With 100 committed, 120 liquidated and 50 paid, apagar is 50, aprocessar 70 and
                // aliquidar -20, so processado is 50 + 20 = 70 and nprocessado is 50 - 70 = -20.
                // Apart from rounding, processado always equals aprocessar and nprocessado equals
                // aliquidar.
                const double processado = arredonda(apagar - aliquidar);
                const double nprocessado = arredonda(apagar - aprocessar);
                if (!indicador(apagar, aprocessar, aliquidar, processado, nprocessado))
                    continue;
                // The heading waits for the first match, so a test that finds nothing adds no
                // text.
                if (primeira)
                    linhas << titulo;
                primeira = false;
                linhas << linha(s, apagar, processado, nprocessado);
            }
        };
        // The widest of the three tests: a negative processed or unprocessed part is enough, even
        // when the total to pay is positive, as in the example above with 50 and -20.
        grupo([](double ap, double, double, double p,
                 double np) { return ap < 0 || p < 0 || np < 0; },
              QStringLiteral("Inconsistência encontrada com o valor a pagar dos seguintes "
                             "empenhos! Tire a situação do empenho e verifique a possível "
                             "solução!"),
              [&](const Situacao& s, double ap, double p, double np) {
                  return QStringLiteral("EMPENHO:") + s.nempg + QStringLiteral(" A PAGAR:") +
                         valor(ap, 2) + QStringLiteral(" A PAGAR PROCESSADO:") + valor(p, 2) +
                         QStringLiteral(" A PAGAR NÃO PROCESSADO: ") + valor(np, 2);
              });
        // The test looks at aprocessar while the line prints processado; both come down to
        // liquidated minus paid, so the amount shown is the one tested.
        grupo([](double, double apr, double, double, double) { return apr < 0; },
              QStringLiteral("Inconsistência encontrada com o valor a pagar processado dos "
                             "seguintes empenhos! Tire a situação do empenho e verifique a "
                             "possível solução!"),
              [&](const Situacao& s, double, double p, double) {
                  return QStringLiteral("ENTIDADE:") + s.empresa + QStringLiteral("->   EMPENHO:") +
                         s.nempg + QStringLiteral("     VALOR A PAGAR PROCESSADO ESTÁ NEGATIVO:") +
                         valor(p, 2);
              });
        // Committed minus liquidated below zero means that more was liquidated than committed.
        grupo([](double, double, double al, double, double) { return al < 0; },
              QStringLiteral("Inconsistência encontrada com o valor Liquidado maior que o "
                             "empenhado dos seguintes empenhos! Tire a situação do empenho e "
                             "verifique a possível solução!"),
              [&](const Situacao& s, double, double, double) {
                  bool numero = false;
                  // A numeric commitment is padded to six digits, so "123" prints as "000123"; a
                  // number that does not parse is printed as it came.
                  const qint64 n = s.nempg.trimmed().toLongLong(&numero);
                  const QString empenho =
                      numero ? QString::number(n).rightJustified(6, QLatin1Char('0')) : s.nempg;
                  // The carriage returns are inside the text, so this stays a single entry of the
                  // list although it displays as several lines.
                  return QStringLiteral("ENTIDADE:") + s.empresa + QStringLiteral("->   EMPENHO:") +
                         empenho + QLatin1Char('/') + s.tpem + QStringLiteral("\r     EMPENHADO:") +
                         valor(s.vadem, 2) + QStringLiteral("\r     LIQUIDADO:") +
                         valor(s.valiq, 2) + QStringLiteral("\r\r");
              });

        // 3. Revenue entries outside the exercise.
        const QString filtro = RetornaFiltroDB(QString(), QStringLiteral("AND"));
        // The filter is repeated in both branches and the pair is enclosed in parentheses, so each
        // date condition carries its own restriction. The comparisons are strict: entries dated 1
        // January or 31 December are accepted.
        for (const auto& r :
             todas(t,
                   QStringLiteral("SELECT NLANC, DTLAN FROM RECEIT WHERE ((DTLAN < ?") + filtro +
                       QStringLiteral(") OR (DTLAN > ?") + filtro +
                       QStringLiteral(")) ORDER BY NLANC"),
                   {Value(inicio), Value(fim)}))
            linhas << QStringLiteral("Receita Numero ") + texto(r[0]) + QStringLiteral(" no dia ") +
                          r[1].toDate().toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral("! Não podem haver receitas efetuadas fora do exercício! "
                                         "Altere a data ou zere a receita!");

        // 4. Commitments outside the exercise.
        const auto foraDoAno = todas(
            t,
            QStringLiteral("SELECT DESPES.NEMPG, DESPES.TPEM, DESPES.VADEM FROM DESPES JOIN DESDIS "
                           "ON DESDIS.FICHA = DESPES.FICHA AND DESDIS.DB = DESPES.DB WHERE "
                           "DESDIS.EXTRA = 'N' AND (DESPES.DATAE < ? OR DESPES.DATAE > ?)") +
                RetornaFiltroDB(QStringLiteral("DESDIS"), QStringLiteral("AND")) +
                QStringLiteral(" ORDER BY DESPES.PKEMP"),
            {Value(inicio), Value(fim)});
        // This block brings its own blank line before and after, which sets it apart from the
        // revenue lines above.
        if (!foraDoAno.empty()) {
            linhas << QString()
                   << QStringLiteral("ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!")
                   << QStringLiteral("SOLUÇÃO: Altere a data dos empenhos abaixo para o data "
                                     "correta ou zere o valor do empenho!");
            for (const auto& r : foraDoAno)
                linhas << QStringLiteral("Empenho Numero ") + texto(r[0]) + QLatin1Char('-') +
                              texto(r[1]) + QStringLiteral(" no valor de ") +
                              valor(r[2].toDouble(), 2) + QStringLiteral(" !");
            linhas << QString();
        }

        // 5.
        if (!linhas.isEmpty())
            linhas << QString() << QString() << QString();

        // 6. Extra-budget commitment type on budget fichas.
        const auto tipoExtra = todas(
            t, QStringLiteral("SELECT a.NEMPG, b.EMPRESA FROM DESPES a JOIN DESDIS b ON b.FICHA = "
                              "a.FICHA AND b.DB = a.DB WHERE a.TPEM = 'EX' AND b.EXTRA = 'N'") +
                   RetornaFiltroDB(QStringLiteral("b"), QStringLiteral("AND")) +
                   QStringLiteral(" ORDER BY b.FICHA, a.NEMPG"));
        // The contradiction sought is between the commitment's type, TPEM 'EX', and its ficha,
        // marked EXTRA 'N'; the message offers correcting the type or reincorporating the
        // commitment.
        if (!tipoExtra.empty())
            linhas << QStringLiteral("Os seguintes empenhos estão classificadas com fichas "
                                     "Orçamentárias e com o Tipo do Empenho "
                                     "Extra-Orçamentário!!! ")
                   << QStringLiteral("Entre na tela de empenho e efetue a alteração ou "
                                     "reincorpore!!! ");
        for (const auto& r : tipoExtra)
            linhas << QStringLiteral("Empenho n.º ") + texto(r[0]) +
                          QStringLiteral(" - Entidade: ") + texto(r[1]);

        // 7. Paid payment orders without commitments.
        const auto ordens = todas(
            t, QStringLiteral("SELECT a.ORDPGSEQ, a.EMPRESA FROM ORDPAG a WHERE a.COMP = 'S' AND "
                              "NOT EXISTS (SELECT 1 FROM SUBORD s WHERE s.ORDPG = a.ORDPG AND "
                              "s.DB = a.DB)") +
                   RetornaFiltroDB(QStringLiteral("a"), QStringLiteral("AND")) +
                   QStringLiteral(" ORDER BY a.ORDPG"));
        // An order is listed when COMP is 'S' and no SUBORD row with the same DB refers to it; one
        // such row is enough to keep it out.
        if (!ordens.empty())
            linhas << QStringLiteral("As seguintes Ordens de Pagamento estão pagas e não constam "
                                     "os empenhos!!! ")
                   << QStringLiteral("Entre na Ordem de Pagamento (tecla F10) e efetue a "
                                     "correção!!! ");
        for (const auto& r : ordens)
            linhas << QStringLiteral("Ordem de Pagamento n.º ") + texto(r[0]) +
                          QStringLiteral(" - Entidade: ") + texto(r[1]);

        // 8. Variation control.
        if (m_pcasp == QLatin1String("S")) {
            // A null control counts as '0' on both sides, so null against '0' is no difference,
            // while null against '1' is. The inner joins leave out revenue fichas with no
            // counterpart in RECORC or RECTAB.
            const auto variacoes = todas(
                t, QStringLiteral("SELECT A.FICHA, O.CODRE, A.EMPRESA FROM RECDIS A JOIN RECORC O "
                                  "ON O.FICHA = A.FICHA AND O.DB = A.DB JOIN RECTAB T ON T.CODRE = "
                                  "A.CODRE AND T.DB = A.DB WHERE COALESCE(A.CONTR_VARIACAO, '0') "
                                  "<> COALESCE(O.CONTR_VARIACAO, '0')") +
                       RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND")) +
                       QStringLiteral(" ORDER BY A.FICHA"));
            if (!variacoes.empty())
                linhas << QStringLiteral("As seguintes Fichas de Receita estão com o Controle de "
                                         "Variação divergente do Orçamento com o Contas!!! ");
            for (const auto& r : variacoes)
                linhas << QStringLiteral("Ficha n.º ") + texto(r[0]) + QLatin1Char('-') +
                              texto(r[1]) + QStringLiteral(" --- Entidade: ") + texto(r[2]);
        }

        // 9. Excluded categories.
        if (m_uf == QLatin1String("SP") && m_mexer == QLatin1String("2020")) {
            // The category is matched on all five of its parts plus DB; joining on fewer would let
            // a category marked as excluded catch commitments of a neighbouring one.
            const auto categorias = todas(
                t, QStringLiteral("SELECT A.NEMPG, A.FICHA, A.CATEC FROM DESPES A JOIN TABCATEC T "
                                  "ON T.CATEGORIA = A.CATEGORIA AND T.GRUPO = A.GRUPO AND "
                                  "T.MODALIDADE = A.MODALIDADE AND T.ELEMENTO = A.ELEMENTO AND "
                                  "T.DESDOBRO = A.DESDOBRO AND T.DB = A.DB JOIN DESDIS C ON "
                                  "C.FICHA = A.FICHA AND C.DB = A.DB WHERE T.EXCLUIDO = 'S'") +
                       (comEmpresa ? QStringLiteral(" AND C.EMPRESA = ") +
                                         QString::number(m_empresa.toInt())
                                   : QString()) +
                       RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND")) +
                       QStringLiteral(" ORDER BY A.NEMPG"));
            if (!categorias.empty())
                linhas << QStringLiteral("Os Empenhos abaixo estão com Categoria Econômica "
                                         "inválida para o AUDESP!!! ");
            for (const auto& r : categorias)
                linhas << QStringLiteral("Empenho n.º ") + texto(r[0]) +
                              QStringLiteral("- Ficha: ") + texto(r[1]) +
                              QStringLiteral(" --- Categoria: ") + texto(r[2]);
        }
        // Ends the reading before the correction opens its own transaction on the same connection.
        t.commit();
    }

    // 10. Commitments continued from extra-budget ones of the previous year.
    if (ano >= 2012 && m_corrExtra != QLatin1String("C") && m_corrExtra != QLatin1String("V"))
        corrigeEmpenhosExtras(linhas);

    // 11. Sources that differ between the accounts and the budget modules.
    if (m_uf == QLatin1String("RR") && ano >= 2018) {
        db::Transaction t(m_conexao, {db::Isolation::ReadCommitted, true});
        // The same comparison runs for expenditure and then for revenue; only the table pair and
        // the heading change. The headings are converted with fromUtf8 because they contain
        // accents, while the table names are plain ASCII.
        for (const auto& [contas, orcamento, titulo] :
             {std::tuple{"DESDIS", "DESORC",
                         "As seguintes Fichas da Despesa estão com "
                         "informações divergentes no módulo contas e no "
                         "módulo orçamento:"},
              std::tuple{"RECDIS", "RECORC",
                         "As seguintes Fichas da Receita estão com "
                         "informações divergentes no módulo contas e no "
                         "módulo orçamento:"}}) {
            QStringList colunas;
            QStringList diferencas;
            for (const Divergencia& d : kDivergencias) {
                // Each column yields an 'S' or 'N' flag, and the same condition goes into the
                // WHERE clause. IS DISTINCT FROM treats two nulls as equal and null against a
                // value as different, where <> would yield unknown and hide the second case.
                colunas << QStringLiteral("CASE WHEN A.%1 IS DISTINCT FROM O.%1 THEN 'S' ELSE 'N' "
                                          "END")
                               .arg(QLatin1String(d.coluna));
                diferencas
                    << QStringLiteral("A.%1 IS DISTINCT FROM O.%1").arg(QLatin1String(d.coluna));
            }
            // Joining the conditions with OR guarantees that each returned ficha has at least one
            // 'S' flag, so no line is left with only its number.
            const auto fichas = todas(
                t, QStringLiteral("SELECT A.FICHA, %1 FROM %2 A JOIN %3 O ON O.FICHA = A.FICHA "
                                  "WHERE %4 ORDER BY A.FICHA")
                       .arg(colunas.join(QStringLiteral(", ")), QLatin1String(contas),
                            QLatin1String(orcamento), diferencas.join(QStringLiteral(" OR "))));
            if (fichas.empty())
                continue;
            // Separates this heading from whatever came before, including the expenditure block,
            // without starting an otherwise empty report with a blank line.
            if (!linhas.isEmpty())
                linhas << QString();
            linhas << QString::fromUtf8(titulo);
            for (const auto& f : fichas) {
                QString linha = QStringLiteral("Ficha ") + texto(f[0]) + QLatin1Char(':');
                // Column 0 is the ficha, hence i + 1. If only FONCODIGO and FONGRUPO differ on
                // ficha 12, the line reads: Ficha 12: "Código" da Fonte de Recurso, "Grupo" da
                // Fonte de Recurso.
                for (std::size_t i = 0; i < std::size(kDivergencias); ++i)
                    if (Aparado(texto(f[i + 1])) == QLatin1String("S"))
                        linha += QStringLiteral(" \"") +
                                 QString::fromUtf8(kDivergencias[i].rotulo) + QLatin1Char('"') +
                                 QString::fromUtf8(kDivergencias[i].cauda);
                // Every tail but the last ends in a comma, so the line needs a closing full stop
                // unless VINCODIGO, whose tail already has one, was the last difference.
                if (linha.endsWith(QLatin1Char(',')))
                    linha[linha.size() - 1] = QLatin1Char('.');
                linhas << linha;
            }
        }
        t.commit();
    }
    return linhas;
}

} // namespace velta
