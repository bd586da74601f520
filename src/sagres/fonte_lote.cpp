#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/fonte_lancamentos.h"

#include <QHash>
#include <set>

namespace velta {

namespace {

// The columns every posting of the pass carries, in this order, before the
// rules service's columns. The engine gives the raw ones; the derived ones
// (the kind's code, the element's columns, the account of the zero test)
// are worked out here from them, in the empty places the pass keeps for
// them, which is cheaper than having the engine evaluate them for every
// posting.
enum Fixa {
    SEQ,
    DATAE,
    CREDI,
    DEBIT,
    DISCRI,
    MARCAS,
    ESPECIFIC,      // derived
    CONTA_AGRUPADA, // derived
    TIPOLANC,       // derived
    UNIDADE,        // derived
    TIPO,           // derived
    UNIDADE_ENTIDADE,
    IE,
    ESTORNO,
    BALCO,
    CODLO,
    DB,
    CONTA_BALCO,
    CONTA_ESPECIFIC,
    CONTA_DB,
    EMPRESA,
    EMPRESA_CODAUDESP,
    Fixas
};

// What the engine tells of a posting, one bit a condition, all in the
// column MARCAS.
enum Marca {
    TEM_CONTA = 1,         // its account is in the chart
    MESMO_DB = 2,          // the account's entity number is the posting's
    TEM_EMPRESA = 4,       // its entity is registered
    NO_PERIODO = 8,        // dated within the period
    NO_TIPO_IE = 16,       // of the kinds of entry of the month
    ORCAMENTARIA = 32,     // on a budget account
    NAO_ORCAMENTARIA = 64, // on another account
    FILTRO_UG = 128,       // its entity number passes the entity filter
    FILTRO_EMPRESA = 256,  // its registered entity passes the entity filter
};

// Where the columns of one type's item rows are in the pass.
struct MapaDoTipo
{
    QStringList nomes;         // the rules service's columns, by their names
    std::vector<int> posicoes; // their positions in the pass
    std::vector<int> grupo;    // the positions of the grouping columns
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

bool marcado(const std::vector<Value>& linha, Marca marca)
{
    return (linha[MARCAS].toInt64() & marca) != 0;
}

// The batched reading: the month's postings read once, in entry order,
// with everything the file needs of them; the datasets of the suite's
// reading (histories, movement, entry list, type codes, items) are worked
// out here, entry by entry, with the same conditions.
class FonteLoteImpl : public FonteLancamentos
{
public:
    explicit FonteLoteImpl(const ContextoLeitura& contexto) : m_c(contexto)
    {
        db::ResultSet faixa = m_c.transacao.query(
            QStringLiteral("SELECT MIN(SEQ_SAGRES), MAX(SEQ_SAGRES) FROM CONDIA_TCE WHERE "
                           "SEQ_SAGRES IS NOT NULL AND DATAE BETWEEN ? AND ?"),
            {Value(m_c.dm.DtIni), Value(m_c.dm.DtFim)});
        if (!faixa.next() || faixa.value(0).isNull())
            return;
        const std::int64_t primeiro = faixa.value(0).toInt64();
        const std::int64_t ultimo = faixa.value(1).toInt64();
        faixa.close();
        m_estimativa = static_cast<int>(ultimo - primeiro + 1);
        const QString sql = consulta();
        // The month's pass is read through the accounting-entries module, as
        // the type codes of the entries are.
        const Value limites[] = {primeiro, ultimo};
        m_cursor = &m_c.lc.cdsLANC_I.abre(m_c.conexao, m_c.transacao, sql, limites);
        m_temLinha = m_cursor->next();
    }

    bool proximo(LancamentoLido& lancamento) override
    {
        while (m_temLinha) {
            const std::int64_t seq = m_cursor->value(SEQ).toInt64();
            m_postagens.clear();
            while (m_temLinha && m_cursor->value(SEQ).toInt64() == seq) {
                m_postagens.push_back(m_cursor->row());
                deriva(m_postagens.back());
                m_temLinha = m_cursor->next();
            }
            lancamento = {};
            lancamento.seq = static_cast<int>(seq);
            if (monta(lancamento)) {
                OrdenaLancamento(lancamento, m_c.listas, m_c.janeiro);
                return true;
            }
        }
        return false;
    }

    int estimativa() const override { return m_estimativa; }

private:
    // The pass, and where each type's columns are in it.
    QString consulta()
    {
        m_mapas.clear();
        const QString filtroUg = m_c.dm.FiltroEmpresa(QStringLiteral("CONDIA_TCE.UG"));
        const QString filtroEmpresa = m_c.dm.FiltroEmpresa(QStringLiteral("TABEMPRESA.EMPRESA"));
        // The entity filter is the run's SQL text: the engine applies it.
        const QString marcas =
            QStringLiteral("CASE WHEN 1 = 1%1 THEN %2 ELSE 0 END + CASE WHEN 1 = 1%3 THEN %4 "
                           "ELSE 0 END")
                .arg(filtroUg)
                .arg(static_cast<int>(FILTRO_UG))
                .arg(filtroEmpresa)
                .arg(static_cast<int>(FILTRO_EMPRESA));
        const QString vazio = QStringLiteral("CAST(NULL AS VARCHAR(50))");
        QStringList colunas{QStringLiteral("CONDIA_TCE.SEQ_SAGRES"),
                            QStringLiteral("CONDIA_TCE.DATAE"),
                            QStringLiteral("CONDIA_TCE.CREDI"),
                            QStringLiteral("CONDIA_TCE.DEBIT"),
                            QStringLiteral("SUBSTRING(CONDIA_TCE.DISCRI FROM 1 FOR 180)"),
                            marcas,
                            vazio,
                            vazio,
                            vazio,
                            vazio,
                            vazio,
                            QStringLiteral("TABEMPRESA.CODLO_TCE"),
                            QStringLiteral("CONDIA_TCE.IE"),
                            QStringLiteral("CONDIA_TCE.ESTORNO"),
                            QStringLiteral("CONDIA_TCE.BALCO"),
                            QStringLiteral("CONDIA_TCE.CODLO"),
                            QStringLiteral("CONDIA_TCE.DB"),
                            QStringLiteral("CONPLA_TCE.BALCO"),
                            QStringLiteral("CONPLA_TCE.ESPECIFIC"),
                            QStringLiteral("CONPLA_TCE.DB"),
                            QStringLiteral("TABEMPRESA.EMPRESA"),
                            QStringLiteral("TABEMPRESA.CODAUDESP")};
        for (int i = 0; i < colunas.size(); ++i)
            colunas[i] += QStringLiteral(" AS F%1").arg(i);

        // Every column of every type, once.
        QHash<QString, int> posicoes;
        const auto posicao = [&](const QString& expressao) {
            QString chave = expressao.toUpper();
            chave.removeIf([](QChar c) { return c.isSpace(); });
            auto achada = posicoes.constFind(chave);
            if (achada != posicoes.cend())
                return *achada;
            const int nova = static_cast<int>(colunas.size());
            colunas << expressao + QStringLiteral(" AS C%1").arg(nova);
            posicoes.insert(chave, nova);
            return nova;
        };
        for (const TipoContaCorrente& tipo : TiposContaCorrente()) {
            if (m_mapas.count(tipo.tipoRegras) > 0)
                continue;
            const ListasDoTipo& listas = m_c.listas.listas(tipo.tipoRegras);
            MapaDoTipo mapa;
            QHash<QString, int> porNome;
            const auto acrescenta = [&](const ExpressaoLista& coluna) {
                mapa.nomes << coluna.nome;
                mapa.posicoes.push_back(posicao(coluna.expressao));
                porNome.insert(coluna.nome, mapa.posicoes.back());
            };
            for (const ExpressaoLista& coluna : listas.colunas)
                acrescenta(coluna);
            for (const ExpressaoLista& coluna : listas.extras)
                acrescenta(coluna);
            for (const QString& nome : listas.colunasDoGrupo)
                mapa.grupo.push_back(porNome.value(nome));
            m_mapas.emplace(tipo.tipoRegras, std::move(mapa));
        }
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM CONDIA_TCE"
                              " LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO"
                              " LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG"
                              " WHERE CONDIA_TCE.SEQ_SAGRES BETWEEN ? AND ?"
                              " ORDER BY CONDIA_TCE.SEQ_SAGRES");
    }

    // What the expressions of the suite's reading give for the posting.
    void deriva(std::vector<Value>& p) const
    {
        std::int64_t marcas = p[MARCAS].toInt64();
        const bool temConta = !p[BALCO].isNull();
        const QString conta = temConta ? p[BALCO].toString() : QString();
        if (!p[CONTA_BALCO].isNull())
            marcas |= TEM_CONTA;
        if (!p[CONTA_DB].isNull() && !p[DB].isNull() && p[CONTA_DB].toInt64() == p[DB].toInt64())
            marcas |= MESMO_DB;
        if (!p[EMPRESA].isNull())
            marcas |= TEM_EMPRESA;
        if (!p[DATAE].isNull() && p[DATAE].toDate() >= m_c.dm.DtIni &&
            p[DATAE].toDate() <= m_c.dm.DtFim)
            marcas |= NO_PERIODO;
        if (!p[IE].isNull() && doTipoDoMes(p[IE].toInt64()))
            marcas |= NO_TIPO_IE;
        if (temConta) {
            const bool orcamentaria = conta.startsWith(u"521") || conta.startsWith(u"522") ||
                                      conta.startsWith(u"621") || conta.startsWith(u"622");
            marcas |= orcamentaria ? ORCAMENTARIA : NAO_ORCAMENTARIA;
        }
        p[MARCAS] = marcas;
        p[ESPECIFIC] = codigoDoTipo(p[CONTA_ESPECIFIC]);
        p[CONTA_AGRUPADA] = temConta && conta.startsWith(u"111110100")
                                ? contaDoCaixa(p[EMPRESA_CODAUDESP])
                                : p[BALCO];
        p[TIPOLANC] = QString(
            !p[ESTORNO].isNull() && SemBrancosFinais(p[ESTORNO]).toString() == u"S" ? u'2' : u'1');
        p[UNIDADE] =
            temConta && (conta.startsWith(u'5') || conta.startsWith(u'6')) && !p[CODLO].isNull()
                ? p[CODLO]
                : p[UNIDADE_ENTIDADE];
        p[TIPO] = tipoDeMovimento(p[IE], conta, temConta);
    }

    bool doTipoDoMes(std::int64_t ie) const
    {
        const QString mes = m_c.dm.COMBOMESSAGRES.left(2);
        if (mes == u"13")
            return ie == 32 || ie == 33;
        if (mes == u"14")
            return ie == 34;
        return ie < 32;
    }

    // "(0)" for an empty ESPECIFIC, else its text up to the first ")",
    // without blanks around; the engine's TRIM takes blanks only.
    static Value codigoDoTipo(const Value& especific)
    {
        const QString texto = especific.isNull() ? QString() : especific.toString();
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
    static Value contaDoCaixa(const Value& codaudesp)
    {
        if (codaudesp.isNull())
            return {};
        QString codigo = QString::number(codaudesp.toInt64());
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
    static bool dividida(const std::vector<Value>& p, Marca filtro)
    {
        return (marcado(p, NAO_ORCAMENTARIA) && marcado(p, filtro)) || marcado(p, ORCAMENTARIA);
    }

    // False when the entry is not one of the list.
    bool monta(LancamentoLido& lancamento)
    {
        std::vector<QString> historicos;
        std::vector<std::pair<std::array<Value, 2>, Currency>> movimento;
        std::set<QString, bool (*)(const QString&, const QString&)> codigos(
            [](const QString& a, const QString& b) { return ComparaValores(a, b) < 0; });
        for (const auto& p : m_postagens) {
            if (!marcado(p, NO_PERIODO))
                continue;
            if (dividida(p, FILTRO_UG) && !p[DISCRI].isNull())
                historicos.push_back(p[DISCRI].toString());
            if (dividida(p, FILTRO_UG) && marcado(p, TEM_EMPRESA) && !p[CREDI].isNull() &&
                !p[DEBIT].isNull())
                soma(movimento, {p[DATAE], p[CONTA_AGRUPADA]},
                     p[CREDI].toCurrency() - p[DEBIT].toCurrency());
            if (!marcado(p, TEM_CONTA) || !marcado(p, TEM_EMPRESA) || !marcado(p, NO_TIPO_IE))
                continue;
            if (dividida(p, FILTRO_EMPRESA))
                codigos.insert(p[ESPECIFIC].toString().trimmed());
            if (m_c.janeiro ? dividida(p, FILTRO_EMPRESA) : marcado(p, FILTRO_EMPRESA))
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
                if (const TipoContaCorrente* tipo = TipoDoCodigo(codigo))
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
    void elemento(LancamentoLido& lancamento, const std::vector<Value>& p)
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
        for (std::size_t i = 0; i < m_postagens.size(); ++i) {
            const auto& p = m_postagens[i];
            if (!marcado(p, TEM_CONTA) || p[ESPECIFIC].toString().trimmed() != codigo ||
                (tipo.juncoesPorDB && !marcado(p, MESMO_DB)) ||
                (tipo.unidade != UnidadeItem::Nenhuma && !marcado(p, TEM_EMPRESA)))
                continue;
            const Currency valor = p[CREDI].toCurrency() - p[DEBIT].toCurrency();
            Grupo* grupo = nullptr;
            for (Grupo& g : grupos) {
                const auto& r = m_postagens[g.representante];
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
        itens.nomes << NomeColuna(ColunaItem::TIPONATULANCAMENTO)
                    << NomeColuna(ColunaItem::ESPECIFIC);
        if (tipo.unidade != UnidadeItem::Nenhuma)
            itens.nomes << NomeColuna(ColunaItem::CODLO_TCE);
        itens.nomes << NomeColuna(ColunaItem::VALOR) << mapa.nomes
                    << NomeColuna(ColunaItem::LANC_TIPOLANC) << NomeColuna(ColunaItem::LANC_DATAE)
                    << NomeColuna(ColunaItem::LANC_CODLO_TCE);
        if (!m_c.janeiro)
            itens.nomes << NomeColuna(ColunaItem::LANC_TIPO);
        auto colunas = m_colunas.find(&tipo);
        if (colunas == m_colunas.end())
            colunas = m_colunas.emplace(&tipo, ColunasItem(itens.nomes)).first;
        itens.colunas = colunas->second;
        for (const Grupo& g : grupos) {
            const auto& r = m_postagens[g.representante];
            std::vector<Value> linha;
            linha.reserve(static_cast<std::size_t>(itens.nomes.size()));
            const Value natureza(QString(g.valor.isNegative() ? u'1' : u'2'));
            const Value especific(codigo);
            linha.push_back(natureza);
            linha.push_back(especific);
            if (tipo.unidade != UnidadeItem::Nenhuma)
                linha.push_back(r[UNIDADE]);
            acrescenta(linha, g.valor);
            for (int posicao : mapa.posicoes)
                linha.push_back(r[static_cast<std::size_t>(posicao)]);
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
    std::map<int, MapaDoTipo> m_mapas;
    std::map<const TipoContaCorrente*, ColunasItem> m_colunas;
    db::ResultSet* m_cursor = nullptr;
    bool m_temLinha = false;
    int m_estimativa = 0;
    std::vector<std::vector<Value>> m_postagens;
};

} // namespace

std::unique_ptr<FonteLancamentos> FonteLote(const ContextoLeitura& contexto)
{
    return std::make_unique<FonteLoteImpl>(contexto);
}

} // namespace velta
