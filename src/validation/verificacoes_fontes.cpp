// The validator's rules beyond the four parts of a funding-source code:
// the extra-budget source of SP, the national treasury lists, functions,
// compositions, application codes, the SAGRES tables of PI, the links of
// revenue to source of MG and GO and the OCA areas.
#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/formatacao.h"
#include "validation/tabelas.h"
#include "validation/verificacoes_cadastro.h"

#include <algorithm>
#include <array>

namespace velta {

namespace {

// The extra source of SP by the name of its component.
QString valorFonteExtra(const QString& componente)
{
    // The joined name VINGRUPOVINCODIGO must stay equal to the two parts put together: 190 and 000
    // give 190000. Names are matched without regard to case, and an unknown one gives empty text.
    const QString nome = componente.toUpper();
    if (nome == QLatin1String("FONGRUPO"))
        return QStringLiteral("19");
    if (nome == QLatin1String("VINGRUPO"))
        return QStringLiteral("190");
    if (nome == QLatin1String("VINCODIGO"))
        return QStringLiteral("000");
    if (nome == QLatin1String("VINGRUPOVINCODIGO"))
        return QStringLiteral("190000");
    return {};
}

// The first three values are the indexes of a Mensagens array, so their order must follow that of
// the texts. Outro has no text and stays last.
enum class Tipo { Ficha, Receita, Pagamento, Outro };

// Case is ignored but surrounding spaces are not. An unknown kind becomes Outro, for which the
// validations still return their result, only without a message.
Tipo tipoValidacao(const QString& tipo)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("FICHA"))
        return Tipo::Ficha;
    if (t == QLatin1String("RECEITA"))
        return Tipo::Receita;
    if (t == QLatin1String("PAGAMENTO"))
        return Tipo::Pagamento;
    return Tipo::Outro;
}

// The message of each kind: FICHA, RECEITA, PAGAMENTO.
using Mensagens = std::array<const char*, 3>;

QString mensagem(const Mensagens& textos, Tipo tipo)
{
    // The test for Outro must come first: its value is 3, one past the end of the three texts.
    return tipo == Tipo::Outro ? QString() : QString::fromUtf8(textos[static_cast<int>(tipo)]);
}

// Used when the group of the source is not the extra one although the parameter demands it; the
// caller adds the expected group after the text.
constexpr Mensagens kExtraGrupo = {
    "Conforme parametrizado, nas fichas extras deve ser informado o Grupo da Fonte de Recurso "
    "Extra!",
    "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com "
    "o Grupo da Fonte de Recurso Extra!",
    "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com "
    "o Grupo da Fonte de Recurso Extra!"};
constexpr Mensagens kExtraAplicacao = {
    "Conforme parametrizado, nas fichas extras deve ser informado o Código de Aplicação Extra!",
    "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com "
    "o Código de Aplicação Extra!",
    "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com "
    "o Código de Aplicação Extra!"};
// The opposite rule of the two sets above: here the movement belongs to the budget and the extra
// group is what is refused.
constexpr Mensagens kOrcamGrupo = {
    "Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de Recurso Extra! ",
    "Não é permitido lançar receita orçamentária em conta bancária com Grupo da Fonte de Recurso "
    "Extra! ",
    "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com "
    "Grupo da Fonte de Recurso Extra! "};
constexpr Mensagens kOrcamAplicacao = {
    "Não é permitido cadastrar ficha orçamentária com Grupo do Código de Aplicação Extra! ",
    "Não é permitido lançar receita orçamentária em conta bancária com Grupo do Código de "
    "Aplicação Extra! ",
    "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com "
    "Grupo do Código de Aplicação Extra! "};

// The columns of TABRECEITA_FONTE a caller may name: the only names that
// go into the lookup's text.
constexpr const char* kColunasVinculo[] = {
    "CODRE",    "EXERCICIO", "UF",    "FONTE_ORIGEM", "FRG",      "FRC",      "FONINDUSO",
    "FONGRUPO", "FONCODIGO", "FONRO", "FONTE_STN",    "VINGRUPO", "VINCODIGO"};

// A column name cannot be bound as a parameter, so it is checked against the fixed list and
// returned in upper case: " vingrupo " becomes "VINGRUPO". An unlisted name throws, quoting the
// text as the caller gave it.
QString colunaVinculo(const QString& nome)
{
    const QString coluna = Aparado(nome).toUpper();
    for (const char* c : kColunasVinculo)
        if (coluna == QLatin1String(c))
            return coluna;
    throw ErroVerificacoes(QStringLiteral("A coluna \"%1\" não existe na tabela de vínculos de "
                                          "receita e fonte (TABRECEITA_FONTE).")
                               .arg(nome));
}

// The caller's column goes into the fragment it appends to its own query:
// only a plain (optionally qualified) column name is taken.
QString colunaDoChamador(const QString& nome)
{
    const QString coluna = Aparado(nome);
    // "A.VINGRUPO" passes, while a space, quote or bracket makes the name invalid. all_of is also
    // true for empty text; MontaFiltroVinculoReceitaFonte returns before this call when the column
    // is blank.
    const bool simples = std::all_of(coluna.begin(), coluna.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
    });
    if (!simples)
        throw ErroVerificacoes(
            QStringLiteral("\"%1\" não é um nome de coluna válido para o filtro de vínculos de "
                           "receita e fonte.")
                .arg(nome));
    return coluna;
}

} // namespace

// The gate for the extra source rules: when it is false, Retorna_Fonte_Extra gives empty text and
// Obriga_fonte_extra_tce does not touch the database.
bool TVerificacoesCadastro::Existe_Fonte_Extra() const
{
    return m_uf == QLatin1String("SP") && ConverteInteiroEstrito(m_mexer) >= 2021;
}

QString TVerificacoesCadastro::LeParametro(const QString& modulo, const QString& parametro)
{
    // The stored value carries no module or parameter name, so once filled it answers whatever
    // pair is asked for. It is meant for a single parameter; reading a second one through here
    // would need its own storage. An empty result does not count as stored and is read again at
    // the next call.
    if (!_PARAMETRO_CONTROLE_EXTRA.isEmpty())
        return _PARAMETRO_CONTROLE_EXTRA;
    // A short transaction of its own, so callers need not have one open.
    db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
    const QString valor = RetornaParametroConfig(leitura, modulo, parametro);
    leitura.commit();
    _PARAMETRO_CONTROLE_EXTRA = valor;
    return valor;
}

bool TVerificacoesCadastro::Obriga_fonte_extra_tce()
{
    // State and year are tested first, which spares the parameter query where the rule cannot
    // apply.
    if (!Existe_Fonte_Extra())
        return false;
    return LeParametro(QStringLiteral("CONTAS"), QStringLiteral("CONTROLE_EXTRA")) ==
           QLatin1String("S");
}

QString TVerificacoesCadastro::Retorna_Fonte_Extra(const QString& AtpFonte) const
{
    // Empty text means that no extra source exists for this state and year. Valida_Fonte_Orcam
    // relies on that to let everything pass.
    return Existe_Fonte_Extra() ? valorFonteExtra(AtpFonte).toUpper() : QString();
}

// True whenever the control is not in force. Otherwise the comparison is exact, without trimming,
// so "19 " is not accepted for "19".
bool TVerificacoesCadastro::Fonte_Extra_Valida(const QString& AtpFonte, const QString& AFonte)
{
    if (!Obriga_fonte_extra_tce())
        return true;
    return AFonte == Retorna_Fonte_Extra(AtpFonte);
}

// Tests the source group first and the application code second, and reports only the first
// failure. Group 19 with 190 and 000 passes; group 01 fails with the group message even if the
// application code is wrong too. With an unknown TipoValidacao the result is still false but
// MsgErro stays empty.
bool TVerificacoesCadastro::Valida_Fonte_Extra(const QString&, const QString& FONGRUPO,
                                               const QString&, const QString&,
                                               const QString& VINGRUPO, const QString& VINCODIGO,
                                               const QString& TipoValidacao, QString& MsgErro)
{
    // Cleared before the first return, so a message from an earlier call cannot survive a success.
    MsgErro.clear();
    if (!Obriga_fonte_extra_tce())
        return true;
    const Tipo tipo = tipoValidacao(TipoValidacao);
    if (!Fonte_Extra_Valida(QStringLiteral("FONGRUPO"), FONGRUPO)) {
        if (tipo != Tipo::Outro)
            MsgErro = mensagem(kExtraGrupo, tipo) + QStringLiteral("\rF.R.Grupo Extra: ") +
                      Retorna_Fonte_Extra(QStringLiteral("FONGRUPO"));
        return false;
    }
    // Group and code are compared as one joined text: "190" and "000" become "190000", the value
    // valorFonteExtra gives for this name.
    if (Fonte_Extra_Valida(QStringLiteral("VINGRUPOVINCODIGO"), VINGRUPO + VINCODIGO))
        return true;
    if (tipo != Tipo::Outro)
        MsgErro = mensagem(kExtraAplicacao, tipo) + QStringLiteral("\rC.A.Grupo Extra: ") +
                  Retorna_Fonte_Extra(QStringLiteral("VINGRUPO")) +
                  QStringLiteral(" e C.A.Código Extra: ") +
                  Retorna_Fonte_Extra(QStringLiteral("VINCODIGO"));
    return false;
}

// Refuses budget movements that carry an extra code. It depends only on state and year and does
// not consult the CONTROLE_EXTRA parameter, unlike Valida_Fonte_Extra. VINCODIGO is ignored, so
// group 190 is refused with any code.
bool TVerificacoesCadastro::Valida_Fonte_Orcam(const QString&, const QString& FONGRUPO,
                                               const QString&, const QString&,
                                               const QString& VINGRUPO, const QString&,
                                               const QString& TipoValidacao, QString& MsgErro) const
{
    MsgErro.clear();
    const QString grupoExtra = Aparado(Retorna_Fonte_Extra(QStringLiteral("FONGRUPO")));
    const QString aplicacaoExtra = Aparado(Retorna_Fonte_Extra(QStringLiteral("VINGRUPO")));
    const Tipo tipo = tipoValidacao(TipoValidacao);
    // The test for empty text matters outside SP or before 2021: without it, a blank FONGRUPO
    // would equal the empty expected value and be refused.
    if (!grupoExtra.isEmpty() && grupoExtra == FONGRUPO) {
        if (tipo != Tipo::Outro)
            MsgErro =
                mensagem(kOrcamGrupo, tipo) + QStringLiteral("\rF.R.Grupo Extra: ") + grupoExtra;
        return false;
    }
    if (!aplicacaoExtra.isEmpty() && aplicacaoExtra == VINGRUPO) {
        if (tipo != Tipo::Outro)
            MsgErro = mensagem(kOrcamAplicacao, tipo) + QStringLiteral("\rC.A.Grupo Extra: ") +
                      aplicacaoExtra;
        return false;
    }
    return true;
}

QString TVerificacoesCadastro::RETORNA_LISTA_FONTE_STN() const
{
    return tabelas::ListaFonteSTN(contexto());
}

bool TVerificacoesCadastro::VALIDA_FONTESTN(const QString& F) const
{
    return tabelas::ValidaFonteSTN(contexto(), F);
}

bool TVerificacoesCadastro::VALIDA_COMPL_FONTESTN(const QString& F) const
{
    return tabelas::ValidaComplFonteSTN(contexto(), F);
}

// Turns a treasury source into its 2019 form and confirms that it is registered. In 2019, "1001"
// returns "1001.0000" when the table has that value and empty text when it does not. In other
// years, or for blank input, the argument comes back unchanged.
QString TVerificacoesCadastro::RETORNA_FONTE_STN(const QString& FONTE_STN)
{
    // The list is loaded at the first call, before the year is considered, and then reused. Rows
    // added to the table are not noticed while it is set.
    if (!m_fontesSTN) {
        db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
        db::ResultSet linhas = leitura.query(QStringLiteral("SELECT FONTE_STN FROM FONTE_STN") +
                                             RetornaFiltroDB(QString(), QStringLiteral("where")) +
                                             QStringLiteral(" ORDER BY FONTE_STN"));
        QStringList fontes;
        while (linhas.next())
            fontes.append(linhas.value(0).toString());
        linhas.close();
        leitura.commit();
        // The binary search below needs the order of QString's own comparison. The database may
        // sort by another collation, so its ORDER BY is not enough.
        std::sort(fontes.begin(), fontes.end());
        m_fontesSTN = fontes;
    }
    if (Aparado(FONTE_STN).isEmpty() || ConverteInteiroEstrito(m_mexer) != 2019)
        return FONTE_STN;
    const QString chave = FONTE_STN + QStringLiteral(".0000");
    return std::binary_search(m_fontesSTN->begin(), m_fontesSTN->end(), chave) ? chave : QString();
}

bool TVerificacoesCadastro::VALIDA_FUNCAO(const QString& X) const
{
    return tabelas::ValidaFuncao(contexto(), X);
}

bool TVerificacoesCadastro::VALIDA_SUBFUNCAO(const QString& X, const QString& ANO) const
{
    return tabelas::ValidaSubfuncao(contexto(), X, ANO);
}

bool TVerificacoesCadastro::VALIDA_FUNCAOSUBFUNCAO(const QString&, const QString&) const
{
    // The court defines no relation between function and subfunction.
    return true;
}

QStringList TVerificacoesCadastro::Composicoes(const QString& UF) const
{
    return tabelas::Composicoes(contexto(), UF);
}

// The four parts are passed on as modifiable references, so the caller's own variables can come
// back changed; pass copies where the originals are still needed.
bool TVerificacoesCadastro::Composicao_valida(QString& Foniduso, QString& FONGRUPO,
                                              QString& Foncodigo, QString& FONRO) const
{
    return tabelas::ComposicaoValida(contexto(), Foniduso, FONGRUPO, Foncodigo, FONRO);
}

QString TVerificacoesCadastro::Composicao_valida_string(const QString& Desdobro) const
{
    return tabelas::ComposicaoValidaString(contexto(), Desdobro);
}

bool TVerificacoesCadastro::VERIFICA_GRUPO_VINCULO(const QString& X) const
{
    return tabelas::VerificaGrupoVinculo(contexto(), X);
}

bool TVerificacoesCadastro::VALIDA_VINGRUPO(const QString& VINGRUPO) const
{
    return tabelas::ValidaVinGrupo(contexto(), VINGRUPO);
}

bool TVerificacoesCadastro::VALIDA_APLICACAO(const QString& VINGRUPO,
                                             const QString& VINCODIGO) const
{
    return tabelas::ValidaAplicacao(contexto(), VINGRUPO, VINCODIGO);
}

// MSG is handed on without being cleared here, so its content after the call depends on the tables
// function alone.
bool TVerificacoesCadastro::VALIDA_COMPL_FONTE_SAGRES_PI(const QString& FONGRUPO,
                                                         const QString& FONRO, QString& MSG) const
{
    return tabelas::ValidaComplFonteSagresPI(contexto(), FONGRUPO, FONRO, MSG);
}

bool TVerificacoesCadastro::VALIDA_VINGRUPO_SAGRES_PI(const QString& FONGRUPO,
                                                      const QString& VINGRUPO, QString& MSG) const
{
    return tabelas::ValidaVinGrupoSagresPI(contexto(), FONGRUPO, VINGRUPO, MSG);
}

QString TVerificacoesCadastro::RetornaFoniduso_SICOMMG(const QString& VINGRUPO) const
{
    return tabelas::FonidusoSicomMG(contexto(), VINGRUPO);
}

QString TVerificacoesCadastro::RetornaFongrupo_SICOMMG(const QString& VINGRUPO) const
{
    return tabelas::FongrupoSicomMG(contexto(), VINGRUPO);
}

// Looks up which sources the PCASP database links to a revenue code, for the current year and
// state, and returns the distinct values separated by ", ". Empty text means that no usable link
// was found. The two public callers split this text at the commas again, so the separator is part
// of the contract.
QString TVerificacoesCadastro::RetornaFiltroVincReceita(const QString& Codre,
                                                        const QString& CampoSQL,
                                                        const QString& CampoFonteRetorno,
                                                        const QStringList* Filtros)
{
    const QString prefixo = tabelas::PrefixoReceita(contexto(), Codre);
    QString condicao;
    // The order must follow the question marks in the SQL: code prefix, year, state. The GO
    // conditions are inserted after these, and their values are appended in the same order.
    QList<Value> parametros{Value(prefixo + QLatin1Char('%')), Value(m_mexer), Value(m_uf)};
    // Each entry has the form NAME=value. "FRG=15" adds AND (FRG LIKE ?) with the value "15%".
    // Names other than FRG and FRC are skipped, as are entries without a value or without the
    // equals sign; the match on the name is exact, including case.
    if (m_uf == QLatin1String("GO") && Filtros != nullptr)
        for (const QString& entrada : *Filtros) {
            const qsizetype igual = entrada.indexOf(QLatin1Char('='));
            const QString nome = igual < 0 ? entrada : entrada.left(igual);
            const QString valor = igual < 0 ? QString() : entrada.mid(igual + 1);
            if (Aparado(valor).isEmpty() ||
                (nome != QLatin1String("FRG") && nome != QLatin1String("FRC")))
                continue;
            condicao += QStringLiteral(" AND (") + nome + QStringLiteral(" LIKE ?) ");
            parametros.append(Value(valor + QLatin1Char('%')));
        }
    // A blank prefix would make the pattern "%" and match every revenue code. Leaving here also
    // avoids opening the connection.
    if (Aparado(prefixo).isEmpty())
        return {};
    // Both names become part of the SQL text, so they pass the fixed list first; a wrong one
    // throws before the connection is opened.
    const QString campo = colunaVinculo(CampoSQL);
    const QString retorno = colunaVinculo(CampoFonteRetorno);
    // Firebird refuses a DISTINCT ordered by columns it does not select: the
    // ordering columns are selected too and the values taken once each, in
    // that order.
    const QString sql =
        QStringLiteral("SELECT DISTINCT %1, %2, EXERCICIO, UF, CODRE, FRG, FRC, VINGRUPO "
                       "FROM TABRECEITA_FONTE WHERE REPLACE(CODRE, '.', '') LIKE ? "
                       "AND EXERCICIO = ? AND UF = ? AND FONTE_ORIGEM IS DISTINCT FROM 'S' %3"
                       "ORDER BY EXERCICIO, UF, CODRE, FRG, FRC, VINGRUPO")
            .arg(campo, retorno, condicao);
    // Closes the PCASP connection on every way out, exceptions included. It is declared before the
    // transaction and the result set, and locals are destroyed in reverse order, so both are gone
    // before the connection closes.
    struct Desliga
    {
        db::Connection& c;
        ~Desliga() { c.close(); }
    } desliga{m_conexaoPCASP};
    // An already open connection is reused, but it is closed at the end all the same; callers must
    // not count on it staying open.
    if (!m_conexaoPCASP.isOpen())
        m_conexaoPCASP.open();
    db::Transaction leitura(m_conexaoPCASP, {db::Isolation::ReadCommitted, true});
    // Codes are compared without their dots. IS DISTINCT FROM keeps rows whose FONTE_ORIGEM is
    // NULL, which a plain <> 'S' would drop.
    db::ResultSet linhas = leitura.query(sql, std::span<const Value>(parametros));
    // Each value once, where it first comes.
    QStringList valores;
    while (linhas.next()) {
        // Column 1 is the requested return column. DISTINCT works on the whole row, so the same
        // source comes back for several revenue codes and has to be reduced here.
        const QString valor = linhas.value(1).toString();
        if (!valores.contains(valor))
            valores.append(valor);
    }
    // A blank value adds nothing, so a list whose last values are blank
    // ends with the separator.
    QString resultado;
    // The separator depends on the position, not on what follows: "500", "", "501" gives "500,
    // 501", while "500", "" gives "500, ".
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (Aparado(valores[i]).isEmpty())
            continue;
        resultado += valores[i];
        if (i + 1 < valores.size())
            resultado += QStringLiteral(", ");
    }
    linhas.close();
    leitura.commit();
    return resultado;
}

// Checks a source against the links of its revenue code. When there is nothing to check against,
// because an argument is blank or no link was found, the source is accepted. GO does not check
// VINGRUPO at all.
bool TVerificacoesCadastro::ValidaVinculoReceitaFonte(const QString& Codre, const QString& Fonte,
                                                      const QString& CampoFonteRetorno,
                                                      const QStringList* Filtros)
{
    if (m_uf == QLatin1String("GO") &&
        Aparado(CampoFonteRetorno).toUpper() == QLatin1String("VINGRUPO"))
        return true;
    if (Aparado(Codre).isEmpty() || Aparado(Fonte).isEmpty() ||
        Aparado(CampoFonteRetorno).isEmpty())
        return true;
    // The same column is passed twice because the lookup reads only the second; the first is
    // merely selected beside it.
    const QString lista =
        RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (Aparado(lista).isEmpty())
        return true;
    const QString fonte = Aparado(Fonte);
    // Linked values count as beginnings of codes: for a linked "1500", the source "15001" is
    // accepted.
    for (const QString& item : lista.split(QLatin1Char(',')))
        if (fonte.startsWith(SomenteNumeros(Aparado(item))))
            return true;
    return false;
}

QString TVerificacoesCadastro::MontaFiltroVinculoReceitaFonte(const QString& CampoSQL,
                                                              const QString& Codre,
                                                              const QString& CampoFonteRetorno,
                                                              const QStringList* Filtros)
{
    if (m_uf == QLatin1String("GO") &&
        Aparado(CampoFonteRetorno).toUpper() == QLatin1String("VINGRUPO"))
        return {};
    if (Aparado(CampoSQL).isEmpty() || Aparado(Codre).isEmpty() ||
        Aparado(CampoFonteRetorno).isEmpty())
        return {};
    const QString lista =
        RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (Aparado(lista).isEmpty())
        return {};
    // Checked only once there are links to filter by, so an invalid column name throws here and
    // not when the list is empty.
    const QString coluna = colunaDoChamador(CampoSQL);
    QString filtro;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        // Only digits reach the fragment, so it needs no quoting beyond the
        // literal's own.
        const QString digitos = Aparado(SomenteNumeros(item));
        // The list can end in a separator, which leaves a blank last item. Without this test it
        // would become LIKE '%' and let any non-NULL value through.
        if (digitos.isEmpty())
            continue;
        // The first item opens the outer bracket and later ones are joined with OR. That bracket
        // keeps the alternatives from mixing with the caller's other conditions.
        filtro += filtro.isEmpty() ? QStringLiteral(" AND (") : QStringLiteral(" OR ");
        filtro += QStringLiteral("(") + coluna + QStringLiteral(" LIKE '") + digitos +
                  QStringLiteral("%')");
    }
    // The outer bracket was opened only if some item had digits, so it is closed under the same
    // condition.
    if (!Aparado(filtro).isEmpty())
        filtro += QStringLiteral(") ");
    return filtro;
}

bool TVerificacoesCadastro::UtilizaVinculoReceitaFonte() const
{
    return tabelas::UtilizaVinculoReceitaFonte(contexto());
}

// Unlike most lookups above, this one does not pass contexto(), so the areas depend only on the
// arguments. The last parameter has no effect.
QStringList TVerificacoesCadastro::CarregaComboarea_OCA(const QString& Funcao,
                                                        const QString& SubFuncao, const QString& Tp,
                                                        bool) const
{
    return tabelas::AreasOCA(Funcao, SubFuncao, Tp);
}

QStringList TVerificacoesCadastro::CarregaComboSubArea_OCA(const QString& Area, const QString& Tp,
                                                           bool) const
{
    return tabelas::SubAreasOCA(Area, Tp);
}

} // namespace velta
