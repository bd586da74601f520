#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"
#include "platform/db/consulta.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/fonte_lancamentos.h"
#include "sagres/perfil_gerador.h"
#include "sagres/servicos_escritor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <QHash>
#include <QRegularExpression>
#include <set>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

namespace velta {

namespace {

// The columns every posting of the pass carries, in this order, before the
// rules service's columns. Every column costs the engine and the db layer
// more than a condition inside one: what the pass needs of the chart and of
// the posting's own flags comes as bits of MARCAS.
enum Lida {
    SEQ,
    DATAE,
    CREDI,
    DEBIT,
    DISCRI,
    MARCAS,
    UG,
    IE,
    BALCO,
    CODLO,
    CONTA_ESPECIFIC, // the account's ESPECIFIC, from the chart
    DB_LANCAMENTO,   // the posting's DB, for the pass's copy of the chart
    Lidas
};

// What is worked out here (the kind's code, the element's columns, the
// account of the zero test, the posting's entity): cheaper than having the
// engine evaluate it for every posting, and kept beside the row rather than
// sent by the engine as empty columns. Numbered after every column the pass
// can have.
enum Derivada {
    ESPECIFIC = 1 << 16,
    CONTA_AGRUPADA,
    TIPOLANC,
    UNIDADE,
    TIPO,
    UNIDADE_ENTIDADE,
    EMPRESA_CODAUDESP,
    FimDerivadas
};
constexpr std::size_t kDerivadas = FimDerivadas - ESPECIFIC;

// What is known of a posting, one bit a condition; the first ones come from
// the engine in MARCAS.
enum Marca {
    TEM_CONTA = 1,          // its account is in the chart
    MESMO_DB = 2,           // the account's entity number is the posting's
    ESTORNADA = 4,          // a reversal
    FILTRO_UG = 8,          // its entity number passes the entity filter
    TEM_EMPRESA = 16,       // its entity is registered
    NO_PERIODO = 32,        // dated within the period
    NO_TIPO_IE = 64,        // of the kinds of entry of the month
    ORCAMENTARIA = 128,     // on a budget account
    NAO_ORCAMENTARIA = 256, // on another account
    FILTRO_EMPRESA = 512,   // its registered entity passes the entity filter
};

// An entity of TABEMPRESA as the postings of the pass see it.
struct Entidade
{
    Value codloTce;
    Value codaudesp;
    bool noFiltro = false;
};

// An account of the chart as the pass's copy of it has it.
struct ContaDoPlano
{
    Value db;
    Value especific;
    std::vector<Value> colunas; // the chart's columns the rules service reads
};

// A rules column worked out from the pass's copy of the chart: the chart's
// column, or the posting's own column where that is not NULL (a COALESCE of
// the two).
struct ColunaDoPlano
{
    int lancamento = -1; // the posting's column, -1 for the chart's alone
    std::size_t doPlano = 0;
    std::size_t posicao = 0; // where the value goes in the posting's row
};

// Where the columns of one type's item rows are in the pass.
struct MapaDoTipo
{
    QStringList nomes;         // the rules service's columns, by their names
    std::vector<int> posicoes; // their positions in the pass
    std::vector<int> grupo;    // the positions of the grouping columns
};

// A posting of the pass: the row as read and what is derived from it.
struct Postagem
{
    std::vector<Value> lida;
    std::array<Value, kDerivadas> derivadas;
    std::int64_t marcas = 0;

    const Value& operator[](int coluna) const
    {
        return coluna >= ESPECIFIC ? derivadas[static_cast<std::size_t>(coluna - ESPECIFIC)]
                                   : lida[static_cast<std::size_t>(coluna)];
    }
    Value& operator[](Derivada coluna)
    {
        return derivadas[static_cast<std::size_t>(coluna - ESPECIFIC)];
    }
    bool marcado(int marca) const { return (marcas & marca) != 0; }
};

// One current-account group of an entry being summed.
struct Grupo
{
    std::size_t representante;
    Currency valor;
};

// Apart, so that the compiler does not follow a Currency into the text
// alternatives of the cell it fills.
[[gnu::noinline]] void acrescenta(std::vector<Value>& linha, Currency valor)
{
    linha.emplace_back(valor);
}

// The batched reading: the month's postings read once, in entry order,
// with everything the file needs of them; the datasets of the suite's
// reading (histories, movement, entry list, type codes, items) are worked
// out here, entry by entry, with the same conditions.
class FonteLoteImpl : public FonteLancamentos
{
public:
    // The pass read through `cadeia` on the context's connection, opened by
    // le() on a range of entry numbers.
    FonteLoteImpl(const ContextoLeitura& contexto, CadeiaLContabil& cadeia)
        : m_c(contexto), m_cadeia(cadeia)
    {
        leEntidades();
        m_sql = consulta();
    }

    // The entries numbered primeiro to ultimo, from the next proximo() on.
    void le(std::int64_t primeiro, std::int64_t ultimo)
    {
        m_estimativa = static_cast<int>(ultimo - primeiro + 1);
        const Value limites[] = {primeiro, ultimo};
        m_cursor = &m_cadeia.abre(m_c.conexao, m_c.transacao, m_sql, limites);
        avancaCursor();
    }

    bool proximo(LancamentoLido& lancamento) override
    {
        while (m_temLinha) {
            const std::int64_t seq = m_linha[SEQ].toInt64();
            m_usadas = 0;
            while (m_temLinha && m_linha[SEQ].toInt64() == seq) {
                // The rows of the entries before are reused, storage and all.
                if (m_usadas == m_postagens.size())
                    m_postagens.emplace_back();
                Postagem& p = m_postagens[m_usadas++];
                std::swap(p.lida, m_linha);
                doPlano(p.lida);
                leItens(p.lida);
                deriva(p);
                avancaCursor();
            }
            lancamento = {};
            lancamento.seq = static_cast<int>(seq);
            if (monta(lancamento)) {
                OrdenaLancamento(lancamento, m_c.listas, m_c.janeiro, m_ordens);
                return true;
            }
        }
        return false;
    }

    int estimativa() const override { return m_estimativa; }

private:
    // The next row of the pass, its own columns decoded into m_linha; its
    // item columns wait in the cursor for leItens.
    void avancaCursor()
    {
        m_temLinha = m_cursor->nextUndecoded();
        if (m_temLinha)
            m_cursor->decode(m_proprias, m_linha);
    }

    // The item columns of the row the cursor holds that its account's kind
    // reads, the others left NULL: a posting's item columns are read only
    // by the items of its own kind, and most kinds read a few.
    void leItens(std::vector<Value>& linha)
    {
        const ColunasDaConta& colunas = colunasDaConta(linha[CONTA_ESPECIFIC]);
        for (int coluna : colunas.vazias)
            linha[static_cast<std::size_t>(coluna)] = m_nulo;
        m_cursor->decode(colunas.lidas, linha);
    }

    struct ColunasDaConta
    {
        std::vector<int> lidas;
        std::vector<int> vazias;
    };
    const ColunasDaConta& colunasDaConta(const Value& especific)
    {
        const QString chave = especific.toString();
        auto achadas = m_colunasDaConta.constFind(chave);
        if (achadas != m_colunasDaConta.cend())
            return *achadas;
        std::vector<bool> lida(static_cast<std::size_t>(m_cursor->columnCount()), false);
        const QString codigo = codigoDoTipo(especific).toString().trimmed();
        if (const TipoContaCorrente* tipo = m_c.dm.Perfil().tipoDoCodigo(codigo)) {
            const auto mapa = m_mapas.find(tipo->tipoRegras);
            if (mapa != m_mapas.end())
                for (int posicao : mapa->second.posicoes)
                    // The columns from the chart come after the cursor's.
                    if (static_cast<std::size_t>(posicao) < lida.size())
                        lida[static_cast<std::size_t>(posicao)] = true;
        }
        ColunasDaConta colunas;
        for (std::size_t coluna = Lidas; coluna < lida.size(); ++coluna)
            (lida[coluna] ? colunas.lidas : colunas.vazias).push_back(static_cast<int>(coluna));
        return *m_colunasDaConta.insert(chave, std::move(colunas));
    }

    static QString chaveDe(const QString& expressao)
    {
        QString chave = expressao.toUpper();
        chave.removeIf([](QChar c) { return c.isSpace(); });
        return chave;
    }

    // What a rules column reads of the chart, when the pass's copy of the
    // chart can give it: the chart's column alone (the first of the pair
    // empty), or the posting's column where it is not NULL and the chart's
    // otherwise.
    static std::optional<std::pair<QString, QString>> formaDoPlano(const QString& chave)
    {
        static const QRegularExpression so(QStringLiteral("^CONPLA_TCE\\.([A-Z0-9_$]+)$"));
        static const QRegularExpression coalesce(QStringLiteral(
            "^COALESCE\\(CONDIA_TCE\\.([A-Z0-9_$]+),CONPLA_TCE\\.([A-Z0-9_$]+)\\)$"));
        if (const QRegularExpressionMatch m = so.match(chave); m.hasMatch())
            return std::pair{QString(), m.captured(1)};
        if (const QRegularExpressionMatch m = coalesce.match(chave); m.hasMatch())
            return std::pair{m.captured(1), m.captured(2)};
        return std::nullopt;
    }

    // The chart read once for the pass, with the columns the rules service
    // reads of it: the postings find their account in it instead of the
    // engine joining the chart to every one of them, which cost the pass
    // as much as reading the postings. The chart's columns in the order its
    // accounts keep them; none, and the chart joined as before, where the
    // copy could tell apart what the join would not: an account twice in
    // the chart, or a pair of columns compared or put in each other's place
    // that are not of one type.
    std::optional<QStringList> lePlano(const std::vector<std::pair<QString, QString>>& formas)
    {
        QStringList doPlano;
        QStringList doDiario{QStringLiteral("BALCO"), QStringLiteral("DB")};
        QStringList pares{QStringLiteral("BALCO"), QStringLiteral("DB")};
        for (const auto& [lancamento, plano] : formas) {
            if (!doPlano.contains(plano))
                doPlano << plano;
            if (!lancamento.isEmpty()) {
                doDiario << lancamento;
                pares << plano;
            }
        }
        db::ResultSet diario = m_c.transacao.query(QStringLiteral("SELECT CONDIA_TCE.") +
                                                   doDiario.join(QStringLiteral(", CONDIA_TCE.")) +
                                                   QStringLiteral(" FROM CONDIA_TCE WHERE 1 = 0"));
        const std::vector<db::Column> tiposDoDiario = diario.columns();
        diario.close();
        QString sql = QStringLiteral("SELECT BALCO, DB, ESPECIFIC");
        for (const QString& coluna : doPlano)
            sql += QStringLiteral(", ") + coluna;
        db::ResultSet plano = m_c.transacao.query(sql + QStringLiteral(" FROM CONPLA_TCE"));
        const std::vector<db::Column>& tiposDoPlano = plano.columns();
        const auto posicaoNoPlano = [&](const QString& coluna) {
            return coluna == u"BALCO" ? 0 : coluna == u"DB" ? 1 : 3 + doPlano.indexOf(coluna);
        };
        for (qsizetype i = 0; i < pares.size(); ++i) {
            const db::Column& a = tiposDoDiario[static_cast<std::size_t>(i)];
            const db::Column& b = tiposDoPlano[static_cast<std::size_t>(posicaoNoPlano(pares[i]))];
            if (a.type != b.type || a.length != b.length || a.scale != b.scale ||
                a.subType != b.subType || a.charSet != b.charSet)
                return std::nullopt;
        }
        while (plano.next()) {
            const Value& balco = plano.value(0);
            if (balco.isNull())
                continue;
            ContaDoPlano conta{plano.value(1), plano.value(2), {}};
            for (qsizetype i = 0; i < doPlano.size(); ++i)
                conta.colunas.push_back(plano.value(static_cast<int>(3 + i)));
            const QString chave = SemBrancosFinais(balco).toString();
            if (m_plano.contains(chave)) {
                plano.close();
                m_plano.clear();
                return std::nullopt;
            }
            m_plano.insert(chave, std::move(conta));
        }
        plano.close();
        return doPlano;
    }

    // The pass, and where each type's columns are in it.
    QString consulta()
    {
        m_mapas.clear();
        // The rules columns that read the chart; the pass's copy of it
        // serves where it can give every one of them.
        std::vector<std::pair<QString, QString>> formas;
        QStringList chavesDoPlano;
        bool planoNoCliente = true;
        for (const TipoContaCorrente& tipo : m_c.dm.Perfil().tiposContaCorrente) {
            const ListasDoTipo& listas = m_c.listas.listas(tipo.tipoRegras);
            for (const auto* lista : {&listas.colunas, &listas.extras})
                for (const ExpressaoLista& coluna : *lista) {
                    const QString chave = chaveDe(coluna.expressao);
                    if (!chave.contains(QStringLiteral("CONPLA_TCE")) ||
                        chavesDoPlano.contains(chave))
                        continue;
                    const auto forma = formaDoPlano(chave);
                    planoNoCliente = planoNoCliente && forma.has_value();
                    if (forma) {
                        chavesDoPlano << chave;
                        formas.push_back(*forma);
                    }
                }
        }
        const std::optional<QStringList> colunasDoPlano =
            planoNoCliente ? lePlano(formas) : std::nullopt;
        m_planoNoCliente = colunasDoPlano.has_value();

        const QString filtroUg = m_c.dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG"));
        // The entity filter is the run's SQL text: the engine applies it.
        const QString marcasDoPlano =
            m_planoNoCliente
                ? QString()
                : QStringLiteral("CASE WHEN CONPLA_TCE.BALCO IS NULL THEN 0 ELSE %1 END"
                                 " + CASE WHEN CONPLA_TCE.DB = CONDIA_TCE.DB THEN %2 ELSE 0 END + ")
                      .arg(static_cast<int>(TEM_CONTA))
                      .arg(static_cast<int>(MESMO_DB));
        const QString marcas =
            marcasDoPlano + QStringLiteral("CASE WHEN CONDIA_TCE.ESTORNO = 'S' THEN %1 ELSE 0 END"
                                           " + CASE WHEN 1 = 1%2 THEN %3 ELSE 0 END")
                                .arg(static_cast<int>(ESTORNADA))
                                .arg(filtroUg)
                                .arg(static_cast<int>(FILTRO_UG));
        QStringList colunas{QStringLiteral("CONDIA_TCE.SEQ_SAGRES"),
                            QStringLiteral("CONDIA_TCE.DATAE"),
                            QStringLiteral("CONDIA_TCE.CREDI"),
                            QStringLiteral("CONDIA_TCE.DEBIT"),
                            QStringLiteral("SUBSTRING(CONDIA_TCE.DISCRI FROM 1 FOR 180)"),
                            marcas,
                            QStringLiteral("CONDIA_TCE.UG"),
                            QStringLiteral("CONDIA_TCE.IE"),
                            QStringLiteral("CONDIA_TCE.BALCO"),
                            QStringLiteral("CONDIA_TCE.CODLO"),
                            m_planoNoCliente ? QStringLiteral("CAST(NULL AS VARCHAR(1))")
                                             : QStringLiteral("CONPLA_TCE.ESPECIFIC"),
                            QStringLiteral("CONDIA_TCE.DB")};
        m_proprias.clear();
        for (int coluna = 0; coluna < Lidas; ++coluna)
            m_proprias.push_back(coluna);
        // Every column of every type, once; a column the pass already has
        // for itself is not read twice.
        QHash<QString, int> posicoes;
        for (int i = 0; i < colunas.size(); ++i) {
            // The account's type code stands for the chart's column only
            // where the chart is joined.
            if (i != CONTA_ESPECIFIC || !m_planoNoCliente)
                posicoes.insert(chaveDe(colunas[i]), i);
            colunas[i] += QStringLiteral(" AS F%1").arg(i);
        }
        bool leEntidade = false;
        const auto posicao = [&](const QString& expressao) {
            const QString chave = chaveDe(expressao);
            auto achada = posicoes.constFind(chave);
            if (achada != posicoes.cend())
                return *achada;
            leEntidade = leEntidade || chave.contains(QStringLiteral("TABEMPRESA."));
            const int nova = static_cast<int>(colunas.size());
            colunas << expressao + QStringLiteral(" AS C%1").arg(nova);
            posicoes.insert(chave, nova);
            return nova;
        };
        // The columns from the chart go after the cursor's, in the order of
        // chavesDoPlano; their positions are known once every column of the
        // cursor is.
        std::vector<std::pair<int*, qsizetype>> doPlano;
        for (const TipoContaCorrente& tipo : m_c.dm.Perfil().tiposContaCorrente) {
            if (m_mapas.count(tipo.tipoRegras) > 0)
                continue;
            const ListasDoTipo& listas = m_c.listas.listas(tipo.tipoRegras);
            MapaDoTipo& mapa = m_mapas[tipo.tipoRegras];
            const auto acrescenta = [&](const ExpressaoLista& coluna) {
                mapa.nomes << coluna.nome;
                const qsizetype noPlano =
                    m_planoNoCliente ? chavesDoPlano.indexOf(chaveDe(coluna.expressao)) : -1;
                mapa.posicoes.push_back(noPlano < 0 ? posicao(coluna.expressao) : -1);
                if (noPlano >= 0)
                    doPlano.emplace_back(&mapa.posicoes.back(), noPlano);
            };
            mapa.posicoes.reserve(
                static_cast<std::size_t>(listas.colunas.size() + listas.extras.size()));
            for (const ExpressaoLista& coluna : listas.colunas)
                acrescenta(coluna);
            for (const ExpressaoLista& coluna : listas.extras)
                acrescenta(coluna);
        }
        m_doPlano.clear();
        if (m_planoNoCliente) {
            for (const auto& [lancamento, plano] : formas) {
                ColunaDoPlano coluna;
                coluna.doPlano = static_cast<std::size_t>(colunasDoPlano->indexOf(plano));
                if (!lancamento.isEmpty()) {
                    // Read with every posting: the value is worked out before
                    // the columns of its kind are.
                    coluna.lancamento = posicao(QStringLiteral("CONDIA_TCE.") + lancamento);
                    if (std::find(m_proprias.begin(), m_proprias.end(), coluna.lancamento) ==
                        m_proprias.end())
                        m_proprias.push_back(coluna.lancamento);
                }
                m_doPlano.push_back(coluna);
            }
            // The posting's own columns of the COALESCEs may have added to
            // the cursor: the chart's go after all of them.
            for (std::size_t i = 0; i < m_doPlano.size(); ++i)
                m_doPlano[i].posicao = static_cast<std::size_t>(colunas.size()) + i;
            for (auto& [posicao, noPlano] : doPlano)
                *posicao = static_cast<int>(m_doPlano[static_cast<std::size_t>(noPlano)].posicao);
        }
        m_tamanhoDaLinha = static_cast<std::size_t>(colunas.size()) + m_doPlano.size();
        for (auto& [tipoRegras, mapa] : m_mapas)
            for (const QString& nome : m_c.listas.listas(tipoRegras).colunasDoGrupo) {
                // A name given twice is the extras' column.
                const qsizetype i = mapa.nomes.lastIndexOf(nome);
                mapa.grupo.push_back(i < 0 ? 0 : mapa.posicoes[static_cast<std::size_t>(i)]);
            }
        // The entities are a few rows, looked up here; the engine joins them
        // only for a rules column that reads them.
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM CONDIA_TCE") +
               (m_planoNoCliente ? QString()
                                 : QStringLiteral(" LEFT JOIN CONPLA_TCE"
                                                  " ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO")) +
               (leEntidade ? QStringLiteral(" LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = "
                                            "CONDIA_TCE.UG")
                           : QString()) +
               QStringLiteral(" WHERE CONDIA_TCE.SEQ_SAGRES BETWEEN ? AND ?"
                              " ORDER BY CONDIA_TCE.SEQ_SAGRES");
    }

    // TABEMPRESA by number, each entity with the run's filter applied to
    // it.
    void leEntidades()
    {
        const QString filtro = m_c.dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"));
        db::ResultSet linhas = m_c.transacao.query(
            QStringLiteral("SELECT TABEMPRESA.EMPRESA, TABEMPRESA.CODLO_TCE, TABEMPRESA.CODAUDESP,"
                           " CASE WHEN 1 = 1%1 THEN 1 ELSE 0 END FROM TABEMPRESA")
                .arg(filtro));
        while (linhas.next())
            m_entidades.insert(linhas.value(0).toInt64(),
                               {linhas.value(1), linhas.value(2), linhas.value(3).toInt64() == 1});
        linhas.close();
    }

    // The posting's account in the pass's copy of the chart: the marks of
    // the chart's join, the account's type code and the rules columns that
    // read the chart.
    void doPlano(std::vector<Value>& linha)
    {
        if (!m_planoNoCliente)
            return;
        const Value& balco = linha[BALCO];
        const ContaDoPlano* conta = nullptr;
        if (!balco.isNull()) {
            const auto achada = m_plano.constFind(SemBrancosFinais(balco).toString());
            if (achada != m_plano.cend())
                conta = &*achada;
        }
        std::int64_t marcas = linha[MARCAS].toInt64();
        if (conta) {
            marcas |= TEM_CONTA;
            if (!conta->db.isNull() && !linha[DB_LANCAMENTO].isNull() &&
                MesmoValor(conta->db, linha[DB_LANCAMENTO]))
                marcas |= MESMO_DB;
        }
        linha[MARCAS] = Value(marcas);
        linha[CONTA_ESPECIFIC] = conta ? conta->especific : m_nulo;
        if (linha.size() < m_tamanhoDaLinha)
            linha.resize(m_tamanhoDaLinha);
        for (const ColunaDoPlano& coluna : m_doPlano) {
            const Value* proprio = coluna.lancamento < 0
                                       ? nullptr
                                       : &linha[static_cast<std::size_t>(coluna.lancamento)];
            linha[coluna.posicao] = proprio && !proprio->isNull() ? *proprio
                                    : conta                       ? conta->colunas[coluna.doPlano]
                                                                  : m_nulo;
        }
    }

    // What the expressions of the suite's reading give for the posting.
    void deriva(Postagem& p)
    {
        static const Value kNormal(QStringLiteral("1"));
        static const Value kEstorno(QStringLiteral("2"));
        std::int64_t marcas = p[MARCAS].toInt64();
        const bool temConta = !p[BALCO].isNull();
        const QString conta = temConta ? p[BALCO].toString() : QString();
        const auto entidade =
            p[UG].isNull() ? m_entidades.cend() : m_entidades.constFind(p[UG].toInt64());
        if (entidade != m_entidades.cend()) {
            marcas |= TEM_EMPRESA;
            if (entidade->noFiltro)
                marcas |= FILTRO_EMPRESA;
            p[UNIDADE_ENTIDADE] = entidade->codloTce;
            p[EMPRESA_CODAUDESP] = entidade->codaudesp;
        } else {
            // Without a registered entity the posting never reaches the
            // tests of the entity filter.
            p[UNIDADE_ENTIDADE] = m_nulo;
            p[EMPRESA_CODAUDESP] = m_nulo;
        }
        if (!p[DATAE].isNull() && p[DATAE].toDate() >= m_c.dm.Periodo.DtIni() &&
            p[DATAE].toDate() <= m_c.dm.Periodo.DtFim())
            marcas |= NO_PERIODO;
        if (!p[IE].isNull() && m_c.dm.Periodo.tipoDeLancamentoDoMes(p[IE].toInt64()))
            marcas |= NO_TIPO_IE;
        if (temConta) {
            const bool orcamentaria = conta.startsWith(u"521") || conta.startsWith(u"522") ||
                                      conta.startsWith(u"621") || conta.startsWith(u"622");
            marcas |= orcamentaria ? ORCAMENTARIA : NAO_ORCAMENTARIA;
        }
        p.marcas = marcas;
        p[ESPECIFIC] = codigoDoTipo(p[CONTA_ESPECIFIC]);
        p[CONTA_AGRUPADA] = temConta && conta.startsWith(u"111110100")
                                ? contaDoCaixa(p[EMPRESA_CODAUDESP])
                                : p[BALCO];
        p[TIPOLANC] = p.marcado(ESTORNADA) ? kEstorno : kNormal;
        p[UNIDADE] =
            temConta && (conta.startsWith(u'5') || conta.startsWith(u'6')) && !p[CODLO].isNull()
                ? p[CODLO]
                : p[UNIDADE_ENTIDADE];
        p[TIPO] = tipoDeMovimento(p[IE], conta, temConta);
    }

    // The few accounts of the chart give the same code a thousand times.
    const Value& codigoDoTipo(const Value& especific)
    {
        if (especific.isNull())
            return m_codigoVazio;
        const QString texto = especific.toString();
        auto achado = m_codigos.constFind(texto);
        if (achado == m_codigos.cend())
            achado = m_codigos.insert(texto, codigoDoTexto(texto));
        return *achado;
    }

    // "(0)" for an empty ESPECIFIC, else its text up to the first ")",
    // without blanks around; the engine's TRIM takes blanks only.
    static Value codigoDoTexto(const QString& texto)
    {
        const auto semBrancos = [](QStringView t) {
            while (!t.isEmpty() && t.front() == u' ')
                t = t.sliced(1);
            while (!t.isEmpty() && t.back() == u' ')
                t.chop(1);
            return t.toString();
        };
        if (semBrancos(texto).isEmpty())
            return QStringLiteral("(0)");
        const qsizetype fecha = texto.indexOf(u')');
        return semBrancos(fecha < 0 ? QStringView() : QStringView(texto).first(fecha + 1));
    }

    // One account per entity for its cash accounts: 11111, two digits from
    // its court code, thirteen zeros.
    const Value& contaDoCaixa(const Value& codaudesp)
    {
        if (codaudesp.isNull())
            return m_nulo;
        const std::int64_t unidade = codaudesp.toInt64();
        auto achada = m_caixas.constFind(unidade);
        if (achada == m_caixas.cend())
            achada = m_caixas.insert(unidade, contaDoCaixa(unidade));
        return *achada;
    }
    static Value contaDoCaixa(std::int64_t codaudesp)
    {
        QString codigo = QString::number(codaudesp);
        codigo = codigo.size() >= 6 ? codigo.left(6) : QString(6 - codigo.size(), u'0') + codigo;
        const int digitos = codigo.mid(4, 2).toInt();
        return QStringLiteral("11111") + QString::number(100 - digitos).left(2) +
               QStringLiteral("0000000000000");
    }

    Value tipoDeMovimento(const Value& ie, const QString& conta, bool temConta) const
    {
        if (ie.isNull())
            return QStringLiteral("0");
        const std::int64_t v = ie.toInt64();
        if (m_c.janeiro) {
            const bool fechamento =
                temConta && (conta.startsWith(u"53") || conta.startsWith(u"63"));
            if (v == 0 || (v == 1 && temConta && !fechamento))
                return QStringLiteral("1");
            if (v >= 1 && v <= 31)
                return QStringLiteral("2");
            if (v >= 32 && v != 34)
                return QStringLiteral("3");
            return v == 34 ? QStringLiteral("4") : QStringLiteral("0");
        }
        if (v < 4)
            return QStringLiteral("1");
        if (v < 32)
            return QStringLiteral("2");
        if (v == 32 || v == 33)
            return QStringLiteral("3");
        return v == 34 ? QStringLiteral("4") : QStringLiteral("0");
    }

    // The postings of the periodo taken by a selection split at the budget
    // accounts: those outside them within the entity filter, and those on
    // them.
    static bool dividida(const Postagem& p, Marca filtro)
    {
        return (p.marcado(NAO_ORCAMENTARIA) && p.marcado(filtro)) || p.marcado(ORCAMENTARIA);
    }

    std::span<const Postagem> postagens() const
    {
        return std::span<const Postagem>(m_postagens.data(), m_usadas);
    }

    // False when the entry is not one of the list.
    bool monta(LancamentoLido& lancamento)
    {
        std::vector<QString> historicos;
        std::vector<std::pair<std::array<Value, 2>, Currency>> movimento;
        std::set<QString, bool (*)(const QString&, const QString&)> codigos(
            [](const QString& a, const QString& b) { return ComparaValores(a, b) < 0; });
        for (const Postagem& p : postagens()) {
            if (!p.marcado(NO_PERIODO))
                continue;
            if (dividida(p, FILTRO_UG) && !p[DISCRI].isNull())
                historicos.push_back(p[DISCRI].toString());
            if (dividida(p, FILTRO_UG) && p.marcado(TEM_EMPRESA) && !p[CREDI].isNull() &&
                !p[DEBIT].isNull())
                soma(movimento, {p[DATAE], p[CONTA_AGRUPADA]},
                     p[CREDI].toCurrency() - p[DEBIT].toCurrency());
            if (!p.marcado(TEM_CONTA) || !p.marcado(TEM_EMPRESA) || !p.marcado(NO_TIPO_IE))
                continue;
            if (dividida(p, FILTRO_EMPRESA))
                codigos.insert(p[ESPECIFIC].toString().trimmed());
            if (m_c.janeiro ? dividida(p, FILTRO_EMPRESA) : p.marcado(FILTRO_EMPRESA))
                elemento(lancamento, p);
        }
        if (lancamento.elementos.empty())
            return false;
        lancamento.historico = EscolheHistorico(historicos);
        for (const auto& grupo : movimento)
            if (!grupo.second.isZero())
                lancamento.comMovimento = true;
        if (lancamento.comMovimento)
            for (const QString& codigo : codigos)
                if (const TipoContaCorrente* tipo = m_c.dm.Perfil().tipoDoCodigo(codigo))
                    lancamento.itens.push_back(itens(*tipo, codigo));
        return true;
    }

    static void soma(std::vector<std::pair<std::array<Value, 2>, Currency>>& grupos,
                     const std::array<Value, 2>& chave, Currency valor)
    {
        for (auto& grupo : grupos) {
            if (MesmoValor(grupo.first[0], chave[0]) && MesmoValor(grupo.first[1], chave[1])) {
                grupo.second += valor;
                return;
            }
        }
        grupos.push_back({chave, valor});
    }

    // A row of the entry list; in January one per date, kind of entry and
    // unit, of the highest kind of movement.
    void elemento(LancamentoLido& lancamento, const Postagem& p)
    {
        for (ElementoLancamento& e : lancamento.elementos) {
            if (MesmoValor(e.tipoLanc, p[TIPOLANC]) && MesmoValor(e.data, p[DATAE]) &&
                MesmoValor(e.unidade, p[UNIDADE])) {
                if (!m_c.janeiro && !MesmoValor(e.tipo, p[TIPO]))
                    continue;
                if (ComparaValores(p[TIPO], e.tipo) > 0)
                    e.tipo = p[TIPO];
                return;
            }
        }
        lancamento.elementos.push_back({p[TIPOLANC], p[DATAE], p[UNIDADE], p[TIPO]});
    }

    // The names of a kind's item columns and their positions by kind.
    struct ColunasDoTipo
    {
        QStringList nomes;
        ColunasItem colunas;
    };
    const ColunasDoTipo& colunasDoTipo(const TipoContaCorrente& tipo, const MapaDoTipo& mapa)
    {
        auto achadas = m_colunas.find(&tipo);
        if (achadas != m_colunas.end())
            return achadas->second;
        QStringList nomes;
        nomes << NomeColuna(ColunaItem::TIPONATULANCAMENTO) << NomeColuna(ColunaItem::ESPECIFIC);
        if (tipo.unidade != UnidadeItem::Nenhuma)
            nomes << NomeColuna(ColunaItem::CODLO_TCE);
        nomes << NomeColuna(ColunaItem::VALOR) << mapa.nomes
              << NomeColuna(ColunaItem::LANC_TIPOLANC) << NomeColuna(ColunaItem::LANC_DATAE)
              << NomeColuna(ColunaItem::LANC_CODLO_TCE);
        if (!m_c.janeiro)
            nomes << NomeColuna(ColunaItem::LANC_TIPO);
        ColunasItem posicoes(nomes);
        return m_colunas.emplace(&tipo, ColunasDoTipo{std::move(nomes), posicoes}).first->second;
    }

    ItensDoTipo itens(const TipoContaCorrente& tipo, const QString& codigo)
    {
        const MapaDoTipo& mapa = m_mapas.at(tipo.tipoRegras);
        // The grouping key beyond the rules service's columns.
        std::vector<int> chave;
        if (tipo.unidade == UnidadeItem::Entidade)
            chave.push_back(UNIDADE_ENTIDADE);
        else if (tipo.unidade == UnidadeItem::Expressao)
            chave.push_back(UNIDADE);
        chave.insert(chave.end(), mapa.grupo.begin(), mapa.grupo.end());
        chave.insert(chave.end(), {TIPOLANC, DATAE, UNIDADE});
        if (!m_c.janeiro)
            chave.push_back(TIPO);

        std::vector<Grupo> grupos;
        const std::span<const Postagem> lidas = postagens();
        for (std::size_t i = 0; i < lidas.size(); ++i) {
            const Postagem& p = lidas[i];
            if (!p.marcado(TEM_CONTA) || p[ESPECIFIC].toString().trimmed() != codigo ||
                (tipo.juncoesPorDB && !p.marcado(MESMO_DB)) ||
                (tipo.unidade != UnidadeItem::Nenhuma && !p.marcado(TEM_EMPRESA)))
                continue;
            const Currency valor = p[CREDI].toCurrency() - p[DEBIT].toCurrency();
            Grupo* grupo = nullptr;
            for (Grupo& g : grupos) {
                const Postagem& r = lidas[g.representante];
                if (std::all_of(chave.begin(), chave.end(),
                                [&](int c) { return MesmoValor(r[c], p[c]); })) {
                    grupo = &g;
                    break;
                }
            }
            if (grupo)
                grupo->valor += valor;
            else
                grupos.push_back({i, valor});
        }

        ItensDoTipo itens;
        itens.tipo = &tipo;
        itens.codigo = codigo;
        const ColunasDoTipo& colunas = colunasDoTipo(tipo, mapa);
        itens.nomes = colunas.nomes;
        itens.colunas = colunas.colunas;
        for (const Grupo& g : grupos) {
            const Postagem& r = lidas[g.representante];
            std::vector<Value> linha;
            linha.reserve(static_cast<std::size_t>(itens.nomes.size()));
            static const Value kDevedora(QStringLiteral("1"));
            static const Value kCredora(QStringLiteral("2"));
            linha.push_back(g.valor.isNegative() ? kDevedora : kCredora);
            linha.emplace_back(codigo);
            if (tipo.unidade != UnidadeItem::Nenhuma)
                linha.push_back(r[UNIDADE]);
            acrescenta(linha, g.valor);
            for (int posicao : mapa.posicoes)
                linha.push_back(r[posicao]);
            linha.push_back(r[TIPOLANC]);
            linha.push_back(r[DATAE]);
            linha.push_back(r[UNIDADE]);
            if (!m_c.janeiro)
                linha.push_back(r[TIPO]);
            itens.linhas.push_back(std::move(linha));
        }
        return itens;
    }

    ContextoLeitura m_c;
    CadeiaLContabil& m_cadeia;
    QString m_sql;
    OrdemDosItens m_ordens;
    std::map<int, MapaDoTipo> m_mapas;
    std::map<const TipoContaCorrente*, ColunasDoTipo> m_colunas;
    db::ResultSet* m_cursor = nullptr;
    bool m_temLinha = false;
    // The pass's own columns, and the next row with them decoded.
    std::vector<int> m_proprias;
    std::vector<Value> m_linha;
    QHash<QString, ColunasDaConta> m_colunasDaConta;
    int m_estimativa = 0;
    std::vector<Postagem> m_postagens;
    std::size_t m_usadas = 0;
    QHash<QString, Value> m_codigos;
    const Value m_codigoVazio{QStringLiteral("(0)")};
    QHash<std::int64_t, Value> m_caixas;
    QHash<std::int64_t, Entidade> m_entidades;
    // The pass's copy of the chart, by account without trailing blanks.
    bool m_planoNoCliente = false;
    QHash<QString, ContaDoPlano> m_plano;
    std::vector<ColunaDoPlano> m_doPlano;
    std::size_t m_tamanhoDaLinha = 0;
    const Value m_nulo;
};

// The month's range of entry numbers: the one the run's checks read with
// the journal, else read here.
FaixaSeqSagres FaixaDoMes(const ContextoLeitura& c)
{
    FaixaSeqSagres faixa = std::exchange(c.dm.FaixaDoMes, FaixaSeqSagres{});
    if (faixa.lida && faixa.inicio == c.dm.Periodo.DtIni() && faixa.fim == c.dm.Periodo.DtFim())
        return faixa;
    db::ResultSet linhas = c.transacao.query(
        QStringLiteral("SELECT MIN(SEQ_SAGRES), MAX(SEQ_SAGRES) FROM CONDIA_TCE WHERE "
                       "SEQ_SAGRES IS NOT NULL AND DATAE BETWEEN ? AND ?"),
        {Value(c.dm.Periodo.DtIni()), Value(c.dm.Periodo.DtFim())});
    faixa = {};
    if (linhas.next()) {
        faixa.primeiro = linhas.value(0);
        faixa.ultimo = linhas.value(1);
    }
    linhas.close();
    return faixa;
}

// The month read in parts by threads of their own, each part whole before
// the file takes it, the parts taken in order. Reader r reads the parts r,
// r + n, r + 2n...; it begins a part only once the file has taken its part
// before, so that no more than two parts a reader are held at once.
//
// While it waits for the file to take its part, a reader prepares the
// entries of that part (ContextoLeitura::preparo), one after the other;
// the file takes as they are the entries it finds prepared, waits for one
// being prepared, and leaves unprepared one nobody has begun.
class FonteEmPartes : public FonteLancamentos
{
public:
    FonteEmPartes(const ContextoLeitura& contexto, std::int64_t primeiro, std::int64_t ultimo,
                  int leitores)
        : m_dm(contexto.dm), m_aguardaPreparo(contexto.partes.aguardaPreparo), m_primeiro(primeiro),
          m_ultimo(ultimo),
          m_tamanho(tamanhoDaParte(ultimo - primeiro + 1, contexto.partes.entradas)),
          m_partes(static_cast<std::size_t>((ultimo - primeiro) / m_tamanho + 1))
    {
        // Every reader's snapshot begins here, one after the other, right
        // after the run's own: the run commits nothing while its files are
        // written. Each reader's pass is made on this thread, the rules
        // service's lists with it.
        const std::size_t n = std::min(static_cast<std::size_t>(leitores), m_partes.size());
        for (std::size_t r = 0; r < n; ++r) {
            auto leitor = std::make_unique<Leitor>(contexto.conexao.params());
            leitor->fonte = std::make_unique<FonteLoteImpl>(
                ContextoLeitura{contexto.dm, contexto.lc, leitor->conexao, leitor->transacao,
                                contexto.listas, contexto.janeiro, contexto.filtroTipo,
                                contexto.partes},
                leitor->cadeia);
            if (contexto.preparo)
                leitor->preparo = contexto.preparo();
            m_leitores.push_back(std::move(leitor));
        }
        try {
            for (std::size_t r = 0; r < n; ++r)
                m_leitores[r]->linha = std::thread([this, r] { le(r); });
        } catch (...) {
            para();
            throw;
        }
    }

    ~FonteEmPartes() override { para(); }

    FonteEmPartes(const FonteEmPartes&) = delete;
    FonteEmPartes& operator=(const FonteEmPartes&) = delete;

    bool proximo(LancamentoLido& lancamento) override
    {
        while (m_posicao == m_atual.size()) {
            if (m_proxima == m_partes.size())
                return false;
            std::unique_lock<std::mutex> trava(m_trava);
            m_mudou.wait(trava, [&] { return m_partes[m_proxima].pronta; });
            if (m_aguardaPreparo) {
                const Leitor& leitor = *m_leitores[m_proxima % m_leitores.size()];
                const Parte& parte = m_partes[m_proxima];
                while (leitor.preparo && !parte.erro &&
                       leitor.preparadas < parte.lancamentos.size())
                    m_mudou.wait_for(trava, std::chrono::milliseconds(1));
            }
            // The entries of the part read are handed back to the reader
            // that made them, to be freed on its own thread.
            if (m_proxima > 0)
                m_leitores[(m_proxima - 1) % m_leitores.size()]->lidos.push_back(
                    std::move(m_atual));
            Parte& parte = m_partes[m_proxima++];
            if (parte.erro)
                std::rethrow_exception(parte.erro);
            m_atual = std::move(parte.lancamentos);
            parte.lancamentos = {};
            m_donos = std::move(parte.donos);
            parte.tomada = true;
            m_posicao = 0;
            trava.unlock();
            m_mudou.notify_all();
        }
        // An entry being prepared is waited for; one nobody has begun stays
        // as read.
        std::atomic<std::uint8_t>& dono = m_donos[m_posicao];
        std::uint8_t livre = Livre;
        if (!dono.compare_exchange_strong(livre, DoArquivo, std::memory_order_acq_rel))
            while (dono.load(std::memory_order_acquire) == EmPreparo)
                std::this_thread::yield();
        std::swap(lancamento, m_atual[m_posicao++]);
        return true;
    }

    int estimativa() const override { return static_cast<int>(m_ultimo - m_primeiro + 1); }

private:
    struct Leitor
    {
        explicit Leitor(const db::ConnectionParams& parametros)
            : conexao(aberta(parametros)), transacao(conexao, {db::Isolation::Snapshot, true})
        {
        }
        static db::Connection aberta(const db::ConnectionParams& parametros)
        {
            db::Connection conexao(parametros);
            conexao.open();
            return conexao;
        }
        db::Connection conexao;
        db::Transaction transacao;
        CadeiaLContabil cadeia{QStringLiteral("cdsLANC_I")};
        std::unique_ptr<FonteLoteImpl> fonte;
        std::unique_ptr<PreparoLancamentos> preparo;
        // The entries of its last part it has begun to prepare.
        std::size_t preparadas = 0;
        // The parts the file is done with.
        std::vector<std::vector<LancamentoLido>> lidos;
        std::thread linha;
    };

    // Who an entry of a part is with: nobody yet, its reader while it
    // prepares it, its reader done, or the file.
    enum Dono : std::uint8_t { Livre, EmPreparo, Preparado, DoArquivo };

    struct Parte
    {
        std::vector<LancamentoLido> lancamentos;
        // One for each entry, from Livre.
        std::unique_ptr<std::atomic<std::uint8_t>[]> donos;
        std::exception_ptr erro;
        bool pronta = false;
        bool tomada = false;
    };

    // A month of sparse numbers is read in no more parts than this: each
    // part, even an empty one, is a cursor of its own.
    static constexpr std::int64_t kMaximoDePartes = 1 << 16;
    static std::int64_t tamanhoDaParte(std::int64_t numeros, int entradas)
    {
        const std::int64_t tamanho = std::max<std::int64_t>(1, entradas);
        return std::max(tamanho, (numeros + kMaximoDePartes - 1) / kMaximoDePartes);
    }

    // The readers stopped and gone, what they asked of their connections
    // counted for the run; called once, from the destructor or from a
    // constructor that failed.
    void para()
    {
        {
            const std::lock_guard<std::mutex> trava(m_trava);
            m_parar = true;
        }
        m_mudou.notify_all();
        for (auto& leitor : m_leitores) {
            if (leitor->linha.joinable())
                leitor->linha.join();
            m_dm.ContaLeitor(leitor->conexao.prepareCount(), leitor->conexao.executeCount());
        }
        m_dm.PartesLidas += m_lidas;
    }

    void le(std::size_t r)
    {
        TerminationSignals::blockOnThisThread();
        const std::size_t n = m_leitores.size();
        FonteLoteImpl& fonte = *m_leitores[r]->fonte;
        for (std::size_t p = r; p < m_partes.size(); p += n) {
            std::vector<std::vector<LancamentoLido>> feitos;
            {
                std::unique_lock<std::mutex> trava(m_trava);
                const auto podeLer = [&] { return m_parar || p < n || m_partes[p - n].tomada; };
                while (!podeLer())
                    if (!preparaUma(r, m_partes[p - n], trava))
                        m_mudou.wait(trava, podeLer);
                if (m_parar)
                    return;
                std::swap(feitos, m_leitores[r]->lidos);
            }
            feitos.clear();
            std::vector<LancamentoLido> lidos;
            std::exception_ptr erro;
            try {
                const std::int64_t inicio = m_primeiro + static_cast<std::int64_t>(p) * m_tamanho;
                fonte.le(inicio, std::min(m_ultimo, inicio + m_tamanho - 1));
                LancamentoLido lancamento;
                while (!m_parar.load(std::memory_order_relaxed) && fonte.proximo(lancamento))
                    lidos.push_back(std::move(lancamento));
            } catch (...) {
                erro = std::current_exception();
            }
            auto donos = std::make_unique<std::atomic<std::uint8_t>[]>(lidos.size());
            {
                const std::lock_guard<std::mutex> trava(m_trava);
                m_partes[p].lancamentos = std::move(lidos);
                m_partes[p].donos = std::move(donos);
                m_partes[p].erro = erro;
                m_partes[p].pronta = true;
                m_leitores[r]->preparadas = 0;
                ++m_lidas;
            }
            m_mudou.notify_all();
            if (erro)
                return;
        }
        // Its last part, until the file takes it.
        const std::size_t ultima = r + (m_partes.size() - 1 - r) / n * n;
        std::unique_lock<std::mutex> trava(m_trava);
        while (!m_parar && preparaUma(r, m_partes[ultima], trava)) {
        }
    }

    // The next entry of the reader's part that the file has not taken
    // prepared on the reader's thread, with `trava` let go meanwhile; false
    // when there is none to prepare.
    bool preparaUma(std::size_t r, Parte& parte, std::unique_lock<std::mutex>& trava)
    {
        Leitor& leitor = *m_leitores[r];
        if (!leitor.preparo || parte.tomada || parte.erro ||
            leitor.preparadas == parte.lancamentos.size())
            return false;
        const std::size_t i = leitor.preparadas++;
        std::uint8_t livre = Livre;
        if (!parte.donos[i].compare_exchange_strong(livre, EmPreparo, std::memory_order_acq_rel))
            return false;
        // The entries stay where they are when the file takes the part.
        LancamentoLido& lancamento = parte.lancamentos[i];
        std::atomic<std::uint8_t>& dono = parte.donos[i];
        trava.unlock();
        leitor.preparo->prepara(lancamento);
        dono.store(Preparado, std::memory_order_release);
        trava.lock();
        return true;
    }

    ServicosEscritor& m_dm;
    const bool m_aguardaPreparo;
    const std::int64_t m_primeiro;
    const std::int64_t m_ultimo;
    const std::int64_t m_tamanho;
    std::vector<std::unique_ptr<Leitor>> m_leitores;
    std::mutex m_trava;
    std::condition_variable m_mudou;
    std::atomic<bool> m_parar{false};
    std::vector<Parte> m_partes;
    std::size_t m_proxima = 0;
    int m_lidas = 0; // under m_trava
    std::vector<LancamentoLido> m_atual;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_donos;
    std::size_t m_posicao = 0;
};

// The month in one pass on the run's connection.
class FonteUnica : public FonteLancamentos
{
public:
    FonteUnica(const ContextoLeitura& contexto, std::int64_t primeiro, std::int64_t ultimo)
        : m_fonte(contexto, contexto.lc.cdsLANC_I)
    {
        // The month's pass is read through the accounting-entries module,
        // as the type codes of the entries are.
        m_fonte.le(primeiro, ultimo);
    }
    bool proximo(LancamentoLido& lancamento) override { return m_fonte.proximo(lancamento); }
    int estimativa() const override { return m_fonte.estimativa(); }

private:
    FonteLoteImpl m_fonte;
};

class FonteVazia : public FonteLancamentos
{
public:
    bool proximo(LancamentoLido&) override { return false; }
    int estimativa() const override { return 0; }
};

} // namespace

std::unique_ptr<FonteLancamentos> FonteLote(const ContextoLeitura& contexto)
{
    const FaixaSeqSagres faixa = FaixaDoMes(contexto);
    if (faixa.primeiro.isNull())
        return std::make_unique<FonteVazia>();
    const std::int64_t primeiro = faixa.primeiro.toInt64();
    const std::int64_t ultimo = faixa.ultimo.toInt64();
    // Without an index on the entry numbers a part would read the whole
    // journal.
    if (contexto.partes.leitores > 0 &&
        TemIndice(contexto.conexao, QStringLiteral("CONDIA_TCE"), QStringLiteral("SEQ_SAGRES"))) {
        try {
            return std::make_unique<FonteEmPartes>(contexto, primeiro, ultimo,
                                                   contexto.partes.leitores);
        } catch (const db::Error&) {
            // A connection the engine or the server refused (a limit on
            // attachments): the month is read on the run's connection.
        } catch (const std::system_error&) {
            // No thread to be had.
        }
    }
    return std::make_unique<FonteUnica>(contexto, primeiro, ultimo);
}

} // namespace velta
