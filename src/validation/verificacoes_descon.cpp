// Consistency of the funding sources of fichas, extra-budget entries and
// bank-account details.
#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "validation/linhas_consulta.h"
#include "validation/verificacoes_cadastro.h"

namespace velta {

namespace {

using consulta::texto;
using consulta::todas;

// Also breaks lines inside a single list entry: a divergence entry holds its heading, kCrLf and
// then the text built by DetalhaDivergenciaFicha.
const QString kCrLf = QStringLiteral("\r\n");

// A source column is empty when NULL, and the text ones also when blank.
QString vazio(const QString& coluna, bool texto = true)
{
    // The outer brackets are part of the contract, since callers put NOT in front of the result or
    // join it with AND and OR. For A.FONGRUPO the text is (A.FONGRUPO IS NULL OR TRIM(A.FONGRUPO)
    // = ''). The column name goes into the SQL as it stands, so it must be a name written in the
    // code and not input.
    return texto ? QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(coluna)
                 : QStringLiteral("(%1 IS NULL)").arg(coluna);
}

// The fichas that take part in the checks: budget ones and those numbered
// from 9000 on.
const QString kParticipa = QStringLiteral(" AND (A.EXTRA = 'N' OR A.FICHA >= 9000) ");

struct Campo
{
    // Name of the column as it is written into the UPDATE of EXTRA, so it has to match the table
    // exactly.
    const char* nome;
    bool texto;
};

// The order is tied to the select list of the completion query: entry i sits at index 2 + i for
// the extra-budget entry and 6 + i for the ficha. Reordering one without the other would write a
// value into the wrong column.
constexpr Campo kFontesIncompletas[] = {
    {"FONINDUSO", false}, {"FONGRUPO", true}, {"FONCODIGO", true}, {"FONRO", false}};

} // namespace

// Reads through the caller's transaction, so it sees that transaction's own changes. A missing row
// and a blank value both come back as empty text, and callers cannot tell them apart.
QString TVerificacoesCadastro::RetornaParametroConfig(db::Transaction& t, const QString& modulo,
                                                      const QString& parametro)
{
    db::ResultSet linha =
        t.query(QStringLiteral("SELECT VALOR FROM CONFIG_KOVA WHERE MODULO = ? AND PARAMETRO = ?") +
                    RetornaFiltroDB(QString(), QStringLiteral("AND")),
                {Value(modulo), Value(parametro)});
    // Only the first row counts; the query has no ORDER BY, so the result is well defined when
    // module and parameter identify one row.
    return linha.next() ? Aparado(texto(linha.value(0))) : QString();
}

// Explains one ficha that the divergence query has found. It runs one query for each field in
// kCampos and adds at most one message per field, taken from the first test that applies. The
// result is a block of lines ending in kCrLf, or empty text when none of the queries returns a
// row.
QString TVerificacoesCadastro::DetalhaDivergenciaFicha(db::Transaction& t, const QString& tabela,
                                                       const QString& ficha, const QString& extra)
{
    // The catalogue of each field, joined on the ficha's value.
    static const struct
    {
        // Used both as the column read from the ficha, the entry and the catalogue and as the name
        // of the catalogue table itself, so a new field needs a table of the same name.
        const char* campo;
        // Condition between catalogue C and ficha A. VINCODIGO is joined together with VINGRUPO
        // because the same code may exist under more than one group.
        const char* juncao;
    } kCampos[] = {
        {"VINGRUPO", "C.VINGRUPO = A.VINGRUPO"},
        {"VINCODIGO", "C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO"},
        {"FONINDUSO", "C.FONINDUSO = A.FONINDUSO"},
        {"FONGRUPO", "C.FONGRUPO = A.FONGRUPO"},
        {"FONCODIGO", "C.FONCODIGO = A.FONCODIGO"},
        {"FONTE_STN", "C.FONTE_STN = A.FONTE_STN"},
        {"FONRO", "C.FONRO = A.FONRO"},
    };
    const QString prefixo =
        tabela == QLatin1String("DESDIS") ? QStringLiteral("Desp.") : QStringLiteral("Rec.");
    QString explicacao;
    for (const auto& c : kCampos) {
        const QString campo = QString::fromLatin1(c.campo);
        // VINGRUPO uses inner joins, so a ficha without a matching entry or catalogue row gives no
        // row and the field is passed over. The other fields use LEFT JOIN, which keeps the row
        // with NULLs and lets the tests below report what is missing.
        const bool interna = campo == QLatin1String("VINGRUPO");
        const QString juncao = interna ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
        const QString sql =
            QStringLiteral("SELECT %1 A.%2, E.%2, C.%2 FROM %3 A %4 EXTRA E ON E.EMPRESA = "
                           "A.EMPRESA AND E.EXTRA = A.FICHA_EXTRA AND E.DB = A.DB %4 %2 C ON %5 "
                           "AND C.DB = A.DB WHERE (A.FICHA = ? OR E.EXTRA = ?)")
                .arg(interna ? QString() : QStringLiteral("DISTINCT"), campo, tabela, juncao,
                     QLatin1String(c.juncao)) +
            RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND"));
        // The two values are bound in the order of the question marks: the ficha first, then the
        // entry.
        db::ResultSet linha = t.query(sql, {Value(ficha), Value(extra)});
        // No row means nothing to say on this field; the heading is not added for it either.
        if (!linha.next())
            continue;
        // Added once, before the first field whose query returns a row. For DESDIS and ficha 9001
        // it reads "Solução Ficha Desp. n° 9001 - ".
        if (explicacao.isEmpty())
            explicacao =
                QStringLiteral("Solução Ficha %1 n° ").arg(prefixo) + ficha + QStringLiteral(" - ");
        const QString a = texto(linha.value(0));
        const QString b = texto(linha.value(1));
        const QString catalogo = texto(linha.value(2));
        // The order of the tests decides the message: a blank ficha value hides a blank entry
        // value, and both hide a missing catalogue row. Values are compared only when all three
        // are present; with "01" and "02" the last branch prints both, and with equal values
        // nothing is added.
        if (Aparado(a).isEmpty())
            explicacao += QStringLiteral("Informe o ") + campo +
                          QStringLiteral(" nos dados da Ficha, em: menu Despesa -> 5 - Fichas de "
                                         "Despesa -> 1 - Manutenção de Ficha ") +
                          kCrLf;
        else if (Aparado(b).isEmpty())
            explicacao += QStringLiteral("Informe o ") + campo +
                          QStringLiteral(" nos dados da Ficha Extra, em: menu Despesa -> 5 - "
                                         "Fichas de Despesa -> 3 - Ficha Extra - Manutenção") +
                          kCrLf;
        else if (Aparado(catalogo).isEmpty())
            explicacao += QStringLiteral("O ") + campo +
                          QStringLiteral(" informado nas Ficha não existe em: menu Cadastros "
                                         "Auxiliares -> 6 - Vínculos (Código de Aplicação)") +
                          kCrLf;
        else if (a != b)
            explicacao += QStringLiteral("Verrifique, os dados do ") + campo +
                          QStringLiteral(" da Ficha e da Ficha Extra, os mesmo estão em "
                                         "desacordo. ") +
                          campo + QStringLiteral(" Ficha: ") + a +
                          QStringLiteral(", Ficha Extra: ") + b + kCrLf;
    }
    return explicacao;
}

// Completes and aligns sources in the database first and lists what is still wrong afterwards, so
// calling it changes data as well as reporting. Reads and updates share one transaction, which
// lets the later queries see the values filled in earlier. An empty list means that none of the
// checks found anything.
QStringList TVerificacoesCadastro::VERIFICACOES_DESCON_DETALHE()
{
    QStringList linhas;
    db::Transaction t(m_conexao);
    // Written for alias A: a query that appends it must give its main table that alias. The two
    // bank-account queries use other aliases and do not append it.
    const QString filtro = RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND"));
    const QString uf = m_uf;
    // Year that switches on the treasury source checks from 2019 and the financial surplus check
    // from 2023.
    const int ano = ConverteInteiroEstrito(m_mexer);

    // A heading and one line per ficha, when the query finds any.
    auto lista = [&](const QString& sql, const QString& titulo) {
        // The ordering is appended here, so the SQL passed in must end inside its WHERE clause,
        // use alias A and select FICHA and EMPRESA in that order.
        db::ResultSet r = t.query(sql + QStringLiteral(" ORDER BY A.EMPRESA, A.FICHA"));
        bool primeira = true;
        while (r.next()) {
            // The title waits for the first row, so a query without rows leaves no orphan heading
            // in the list.
            if (primeira)
                linhas << titulo;
            primeira = false;
            linhas << QStringLiteral("Ficha n.º ") + texto(r.value(0)) +
                          QStringLiteral(" --- Entidade: ") + texto(r.value(1));
        }
    };
    // The condition is followed directly by further AND terms; an OR inside it has to come in its
    // own brackets, as vazio supplies.
    auto fichasVazias = [&](const QString& tabela, const QString& condicao, const QString& titulo) {
        lista(QStringLiteral("SELECT A.FICHA, A.EMPRESA FROM %1 A WHERE %2").arg(tabela, condicao) +
                  kParticipa + filtro,
              titulo);
    };

    const QString habilFonro =
        RetornaParametroConfig(t, QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO"));
    // RO uses the detailed source whatever the parameter says; other states need HABIL_FONRO equal
    // to 'S'. This governs the alignment only, as the list of empty values is made for RO alone.
    const bool usaFonro = uf == QLatin1String("RO") || habilFonro == QLatin1String("S");

    // Sources missing on an extra-budget entry come from its fichas: the
    // revenue ones, then the expense ones (each pass on its own, so that an
    // entry only expense fichas can complete is completed too).
    for (const QString& tabela : {QStringLiteral("RECDIS"), QStringLiteral("DESDIS")}) {
        // An entry is taken when one of its first three sources is empty and the ficha has at
        // least one of the three. The LEFT JOIN brings no entries without fichas: their F columns
        // are NULL, so the three NOT tests are false. FONRO does not select a pair, but it is
        // copied along when the pair was selected for another source.
        const auto linhasPares = todas(
            t,
            QStringLiteral(
                "SELECT A.EMPRESA, A.EXTRA, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, "
                "F.FONINDUSO, F.FONGRUPO, F.FONCODIGO, F.FONRO FROM EXTRA A LEFT JOIN %1 F ON "
                "F.EMPRESA = A.EMPRESA AND F.FICHA_EXTRA = A.EXTRA AND F.DB = A.DB WHERE (%2 OR "
                "%3 OR %4) AND (NOT %5 OR NOT %6 OR NOT %7)")
                    .arg(tabela, vazio(QStringLiteral("A.FONINDUSO"), false),
                         vazio(QStringLiteral("A.FONGRUPO")), vazio(QStringLiteral("A.FONCODIGO")),
                         vazio(QStringLiteral("F.FONINDUSO"), false),
                         vazio(QStringLiteral("F.FONGRUPO")),
                         vazio(QStringLiteral("F.FONCODIGO"))) +
                filtro + QStringLiteral(" ORDER BY A.EMPRESA, A.EXTRA, F.FICHA"));
        // Each pair carries the entry's values as the query read them. If fichas 100 and 101 offer
        // '01' and '02' for the same empty FONGRUPO, both updates run and '02' remains, because
        // the rows are ordered by ficha.
        for (const auto& par : linhasPares)
            for (int i = 0; i < 4; ++i)
                if (texto(par[2 + i]).isEmpty() && !texto(par[6 + i]).isEmpty())
                    t.execute(
                        QStringLiteral("UPDATE EXTRA SET %1 = ? WHERE EMPRESA = ? AND EXTRA = ?")
                            .arg(QLatin1String(kFontesIncompletas[i].nome)),
                        {par[6 + i], par[0], par[1]});
    }

    // The detailed source, between entries and fichas, where it is in use.
    auto alinhaFonro = [&](const QString& tabela) {
        // Takes only pairs in which exactly one side is NULL. Two different values are left alone
        // and show up in the divergence list. The ficha has alias F here, so the participation
        // condition is spelled out instead of using kParticipa.
        const auto linhasPares =
            todas(t, QStringLiteral(
                         "SELECT A.EMPRESA, A.EXTRA, A.FONRO, F.FONRO FROM EXTRA A JOIN %1 F ON "
                         "F.EMPRESA = A.EMPRESA AND F.FICHA_EXTRA = A.EXTRA AND F.DB = A.DB "
                         "WHERE ((A.FONRO IS NULL AND F.FONRO IS NOT NULL) OR (A.FONRO IS NOT "
                         "NULL AND F.FONRO IS NULL)) AND (F.EXTRA = 'N' OR F.FICHA >= 9000)")
                             .arg(tabela) +
                         filtro + QStringLiteral(" ORDER BY A.EMPRESA, A.EXTRA, F.FICHA"));
        for (const auto& par : linhasPares) {
            // The side with the value gives it to the other. With an entry NULL and a ficha at 5,
            // the entry becomes 5; in the opposite case the update goes by FICHA_EXTRA and so
            // reaches the rows of this table linked to the entry, not a single ficha.
            if (par[2].isNull())
                t.execute(
                    QStringLiteral("UPDATE EXTRA SET FONRO = ? WHERE EMPRESA = ? AND EXTRA = ?"),
                    {par[3], par[0], par[1]});
            else
                t.execute(QStringLiteral("UPDATE %1 SET FONRO = ? WHERE EMPRESA = ? AND "
                                         "FICHA_EXTRA = ?")
                              .arg(tabela),
                          {par[2], par[0], par[1]});
        }
    };

    // Fichas whose source differs from their extra-budget entry's.
    auto divergencias = [&](const QString& tabela, const QString& titulo, const QString& rotulo) {
        // A plain <> with a NULL on either side is not true, so a missing VINGRUPO or FONGRUPO is
        // no divergence here. FONINDUSO and FONRO go through COALESCE: NULL against 5 compares -1
        // with 5 and is reported, while NULL on both sides is equal.
        const auto achadas = todas(
            t, QStringLiteral("SELECT A.FICHA, A.FICHA_EXTRA, A.EMPRESA FROM %1 A JOIN EXTRA E ON "
                              "E.EMPRESA = A.EMPRESA AND E.EXTRA = A.FICHA_EXTRA AND E.DB = A.DB "
                              "WHERE A.FICHA >= 9000 AND (A.VINGRUPO <> E.VINGRUPO OR A.VINCODIGO "
                              "<> E.VINCODIGO OR A.FONGRUPO <> E.FONGRUPO OR A.FONCODIGO <> "
                              "E.FONCODIGO OR A.FONTE_STN <> E.FONTE_STN OR COALESCE(A.FONINDUSO, "
                              "'-1') <> COALESCE(E.FONINDUSO, '-1') OR COALESCE(A.FONRO, -1) <> "
                              "COALESCE(E.FONRO, -1))")
                       .arg(tabela) +
                   filtro + QStringLiteral(" ORDER BY A.EMPRESA, A.FICHA"));
        if (!achadas.empty())
            linhas << titulo;
        // Heading and explanation form one list entry. Each ficha found costs up to seven more
        // queries, one per field of kCampos.
        for (const auto& a : achadas)
            linhas << rotulo + texto(a[0]) + QStringLiteral(" --- Ficha Extra: ") + texto(a[1]) +
                          QStringLiteral(" --- Entidade: ") + texto(a[2]) + QStringLiteral("  ") +
                          kCrLf + DetalhaDivergenciaFicha(t, tabela, texto(a[0]), texto(a[1]));
    };

    // The texts and the table that differ between revenue and expense, so that one loop can run
    // the same checks on both.
    struct Lado
    {
        QString tabela;
        // Completes the sentence "As seguintes fichas de", so it must read well in Portuguese
        // after those words.
        QString nome;
        QString divergencia;
        QString rotulo;
    };
    const Lado lados[] = {
        {QStringLiteral("RECDIS"), QStringLiteral("receita"),
         QStringLiteral("Existe(m) divergência(s) entre vínculo ou fonte de recurso para as "
                        "seguintes fichas de receita !!!"),
         QStringLiteral("Ficha Rec. n.º ")},
        {QStringLiteral("DESDIS"), QStringLiteral("despesa"),
         QStringLiteral("Existe(m) divergência(s) entre vínculo ou fonte de recurso para as "
                        "seguintes fichas de despesa !!!"),
         QStringLiteral("Ficha Desp. n.º ")},
    };
    for (const Lado& l : lados) {
        const QString fichas = QStringLiteral("As seguintes fichas de ") + l.nome;
        fichasVazias(l.tabela, vazio(QStringLiteral("A.FONINDUSO"), false),
                     fichas + QStringLiteral(" estão com a fonte iduso vazio !!!"));
        fichasVazias(l.tabela, vazio(QStringLiteral("A.FONGRUPO")),
                     fichas + QStringLiteral(" estão com a fonte grupo vazio !!!"));
        fichasVazias(l.tabela, vazio(QStringLiteral("A.FONCODIGO")),
                     fichas + QStringLiteral(" estão com a fonte código vazio !!!"));
        // Has to come before the FONRO list and the divergence check, so that both judge the
        // values after the copy.
        if (usaFonro)
            alinhaFonro(l.tabela);
        if (uf == QLatin1String("RO"))
            fichasVazias(l.tabela, vazio(QStringLiteral("A.FONRO"), false),
                         fichas + QStringLiteral(" estão com a fonte detalhada vazia !!!"));
        fichasVazias(l.tabela, vazio(QStringLiteral("A.VINGRUPO")),
                     fichas + QStringLiteral(" estão com a vínculo grupo vazio !!!"));
        fichasVazias(l.tabela, vazio(QStringLiteral("A.VINCODIGO")),
                     fichas + QStringLiteral(" estão com a vínculo código vazio !!!"));
        if (uf == QLatin1String("SP")) {
            // The revenue query leaves the budget condition out.
            const QString participa = l.tabela == QLatin1String("DESDIS") ? kParticipa : QString();
            // TRIM makes padded codes count as well. Group and code must both be '001'; 001 with
            // 002 is not listed.
            lista(QStringLiteral("SELECT A.FICHA, A.EMPRESA FROM %1 A WHERE TRIM(A.VINGRUPO) = "
                                 "'001' AND TRIM(A.VINCODIGO) = '001'")
                          .arg(l.tabela) +
                      participa + filtro,
                  fichas + QStringLiteral(" estão com a vínculo 001 001. Este vínculo é inválido "
                                          "para o AUDESP !!!"));
        }
        divergencias(l.tabela, l.divergencia, l.rotulo);
    }

    if (ano >= 2019) {
        // COALESCE keeps entries without a BALCO in the check: NULL NOT LIKE '3211%' would be
        // neither true nor false and would drop them. Accounts beginning with 3211 are left out.
        db::ResultSet extras =
            t.query(QStringLiteral("SELECT A.EXTRA, A.EMPRESA FROM EXTRA A WHERE %1 AND "
                                   "COALESCE(A.BALCO, '') NOT LIKE '3211%'")
                        .arg(vazio(QStringLiteral("A.FONTE_STN"))) +
                    filtro + QStringLiteral(" ORDER BY A.EMPRESA, A.EXTRA"));
        bool primeira = true;
        while (extras.next()) {
            if (primeira)
                linhas << QStringLiteral(
                    "As seguintes Fichas Extras estão com a Fonte STN vazia!!! ");
            primeira = false;
            linhas << QStringLiteral("Extra n.º ") + texto(extras.value(0)) +
                          QStringLiteral(" --- Entidade: ") + texto(extras.value(1));
        }
        extras.close();
        lista(QStringLiteral("SELECT A.FICHA, A.EMPRESA FROM RECDIS A WHERE %1")
                      .arg(vazio(QStringLiteral("A.FONTE_STN"))) +
                  filtro,
              QStringLiteral("As seguintes Fichas Extras de Receitas estão com a Fonte STN "
                             "vazia!!! "));
        lista(QStringLiteral("SELECT A.FICHA, A.EMPRESA FROM DESDIS A WHERE A.EXTRA = 'S' AND %1 "
                             "AND COALESCE(A.BALCO, '') NOT LIKE '3211%'")
                      .arg(vazio(QStringLiteral("A.FONTE_STN"))) +
                  filtro,
              QStringLiteral("As seguintes Fichas Extras de Despesas estão com a Fonte STN "
                             "vazia!!! "));
        // DISTINCT names an account once, however many of its details lack the source. The entity
        // comes from DESCON, since the detail is tied to it through FK_DESCON.
        db::ResultSet contas = t.query(
            QStringLiteral("SELECT DISTINCT C.EMPRESA, D.CONTA FROM DESCON_DETALHE D JOIN DESCON C "
                           "ON C.PK_DESCON = D.FK_DESCON WHERE %1 ORDER BY C.EMPRESA, D.CONTA")
                .arg(vazio(QStringLiteral("D.FONTE_STN"))));
        // The flag may be false after the entries above, so it is set again for this heading to
        // appear.
        primeira = true;
        while (contas.next()) {
            if (primeira)
                linhas << QStringLiteral("Detalhamentos de Contas Bancárias estão com a Fonte STN "
                                         "vazia!!! ")
                       << QStringLiteral("Solução: Informe a Fonte STN para o Detalhamento da "
                                         "Conta através do cadastro de Conta Bancária.");
            primeira = false;
            linhas << QStringLiteral("Conta n.º ") + texto(contas.value(1)) +
                          QStringLiteral(" --- Entidade: ") + texto(contas.value(0));
        }
    }

    if (uf != QLatin1String("MT") && uf != QLatin1String("MG") && ano >= 2023) {
        // Either mark is enough: 'P' on the detail itself or on the TCE account it is joined to.
        // The check covers only details whose BALCO_KOVA begins with 3114.
        db::ResultSet contas = t.query(QStringLiteral(
            "SELECT D.CONTA, D.CONTADNUM FROM DESCON_DETALHE D JOIN DESCON C ON C.PK_DESCON = "
            "D.FK_DESCON JOIN CONPLA_TCE P ON P.BALCO = D.BALCO_TCE AND P.DB = D.DB WHERE (D.ISF "
            "= 'P' OR P.IDENTIFICADOR_SUP_FINAN = 'P') AND D.BALCO_KOVA LIKE '3114%' ORDER BY "
            "D.CONTA, D.CONTADNUM"));
        bool primeira = true;
        while (contas.next()) {
            if (primeira)
                linhas << QStringLiteral("ERRO: Existe Detalhamento de Aplicação Financeira (Conta "
                                         "Bancária) ou sua Conta Contábil com \"Identificador "
                                         "Superávit Financeiro\" igual a \"P\" ")
                       << QStringLiteral("A partir de 2023 não é mais permitido!");
            primeira = false;
            linhas << QStringLiteral("Conta Bancária n.º ") + texto(contas.value(0)) +
                          QStringLiteral(" --- Detalhamento Número: ") + texto(contas.value(1));
        }
    }
    // Makes the copied sources permanent. An exception in one of the steps above leaves the
    // function before this point.
    t.commit();
    return linhas;
}

} // namespace velta
