#include "annexes/quadro_modalidade.h"

#include "data/dm.h"
#include "data/report_header.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "shell/erros.h"

#include <algorithm>
#include <functional>

namespace velta {

namespace {

// A modality: its letter, its code in VELTA_DESP_MOD and its condition on
// the ficha's classification (d.catec) and the commitment's bidding text.
struct Modalidade
{
    const char* letra;
    const char* codigo;
    const char* condicao;
};

#define VELTA_FORA_PESSOAL "d.catec not like '3.3.90.14%' and d.catec not like '3.1%' and "
// A commitment without a bidding text is one of the others.
#define VELTA_LICIT "upper(coalesce(e.licit, ''))"
const Modalidade kModalidades[] = {
    {"A", "01A", VELTA_FORA_PESSOAL VELTA_LICIT " like '%CONVITE%'"},
    {"B", "01B", VELTA_FORA_PESSOAL VELTA_LICIT " like '%TOMADA%'"},
    {"D", "01D", VELTA_FORA_PESSOAL VELTA_LICIT " like '%PREGÃO%'"},
    {"H", "02H", VELTA_FORA_PESSOAL VELTA_LICIT " like '%DISPENSA%'"},
    {"I", "02I", VELTA_FORA_PESSOAL VELTA_LICIT " like '%INEXIGIBILIDADE%'"},
    {"K", "04K", "d.catec like '3.1%'"},
    {"L", "04L", "d.catec like '3.3.90.14%'"},
    {"OUT", "05-",
     VELTA_FORA_PESSOAL VELTA_LICIT
     " not like '%CONVITE%' and " VELTA_LICIT " not like '%TOMADA%' and " VELTA_LICIT
     " not like '%PREGÃO%' and " VELTA_LICIT " not like '%DISPENSA%' and " VELTA_LICIT
     " not like '%INEXIGIBILIDADE%'"},
};
#undef VELTA_FORA_PESSOAL
#undef VELTA_LICIT

// The names of a modality's six figures: liquidated and paid of the
// exercise, of the previous one and of the one before.
QString nome(const QString& letra, const char* medida, const char* exercicio)
{
    if (letra == QLatin1String("OUT"))
        return QStringLiteral("Out") + QLatin1String(exercicio) + QLatin1String(medida).left(1);
    return QLatin1String(medida) + QLatin1String(exercicio) + letra;
}
const char* const kExercicios[] = {"", "Ant", "Out"};

// The subtotals: name stem and the letters they add.
const std::vector<std::pair<const char*, QStringList>> kSubtotais{
    {"Mod", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}},
    {"Con", {QStringLiteral("H"), QStringLiteral("I")}},
    {"Pag", {QStringLiteral("K"), QStringLiteral("L")}},
};

} // namespace

const QStringList& TdmModalidadeContratacao::Modalidades()
{
    static const QStringList m = [] {
        QStringList l;
        for (const Modalidade& x : kModalidades)
            l << QLatin1String(x.letra);
        return l;
    }();
    return m;
}

TdmModalidadeContratacao::TdmModalidadeContratacao(Tdm& dm) : TQuadroLinhas(dm) {}

const QStringList& TdmModalidadeContratacao::ListaModalidades()
{
    static const QStringList l{QStringLiteral("01A) CONVITE"),
                               QStringLiteral("01B) TOMADA DE PREÇOS"),
                               QStringLiteral("01C) CONCORRÊNCIA"),
                               QStringLiteral("01D) PREGÃO"),
                               QStringLiteral("01E) CONCURSO"),
                               QStringLiteral("01F) CONSULTA"),
                               QStringLiteral("02H) DISPENSA"),
                               QStringLiteral("02I) INEXIGIBILIDADE"),
                               QStringLiteral("03J) SUPRIMENTO DE FUNDOS"),
                               QStringLiteral("04K) PAGAMENTO EM FOLHA"),
                               QStringLiteral("04L) DIÁRIAS"),
                               QStringLiteral("05-) OUTROS ")};
    return l;
}

std::vector<RegistroModalidade> TdmModalidadeContratacao::Registros()
{
    std::vector<RegistroModalidade> r;
    for (const LinhaQuadro& l :
         le(ConsultaQuadro(QStringLiteral("00"), QStringLiteral("000000"))
            << QStringLiteral("select empresa, exercicio, poder, orgao, unidade, sequencia, "
                              "valorliq, valorpag from velta_desp_mod order by empresa, poder, "
                              "orgao, unidade, sequencia, exercicio")))
        r.push_back({l.campos.value(QStringLiteral("EMPRESA")).toInt(),
                     l.texto(QStringLiteral("EXERCICIO")).trimmed(),
                     l.texto(QStringLiteral("PODER")).trimmed(),
                     l.texto(QStringLiteral("ORGAO")).trimmed(),
                     l.texto(QStringLiteral("UNIDADE")).trimmed(),
                     l.texto(QStringLiteral("SEQUENCIA")).trimmed(),
                     l.valor(QStringLiteral("VALORLIQ")), l.valor(QStringLiteral("VALORPAG"))});
    return r;
}

QString TdmModalidadeContratacao::CampoFaltando(const RegistroModalidade& r)
{
    if (r.empresa <= 0)
        return QStringLiteral("Campo Tipo de Entidade Obrigatório!");
    const std::pair<const QString*, const char*> campos[] = {
        {&r.exercicio, "Campo Exercício Obrigatório!"},
        {&r.poder, "Campo Poder Obrigatório!"},
        {&r.orgao, "Campo Órgão Obrigatório!"},
        {&r.unidade, "Campo Unidade Obrigatório!"},
        {&r.sequencia, "Campo Modalidade Obrigatório!"}};
    for (const auto& [valor, mensagem] : campos)
        if (valor->trimmed().isEmpty())
            return QString::fromUtf8(mensagem);
    return {};
}

namespace {

std::vector<Value> valores(const RegistroModalidade& r)
{
    return {Value(static_cast<std::int64_t>(r.empresa)),
            Value(r.exercicio),
            Value(r.poder),
            Value(r.orgao),
            Value(r.unidade),
            Value(r.sequencia),
            Value(r.valorLiq),
            Value(r.valorPag)};
}

// The one row equal to every value read (no key is declared).
const QString kMesmaLinha = QStringLiteral(
    " where empresa = ? and exercicio = ? and poder = ? and orgao = ? and unidade = ? and "
    "sequencia = ? and valorliq = ? and valorpag = ? rows 1");

} // namespace

void TdmModalidadeContratacao::Grava(const RegistroModalidade& r,
                                     const RegistroModalidade* original)
{
    const QString faltando = CampoFaltando(r);
    if (!faltando.isEmpty())
        throw Erro(faltando);
    m_dm.AbreConexao();
    db::Transaction t(m_dm.Conexao);
    std::vector<Value> p = valores(r);
    if (original) {
        const std::vector<Value> o = valores(*original);
        p.insert(p.end(), o.begin(), o.end());
        t.execute(
            QStringLiteral("update velta_desp_mod set empresa = ?, exercicio = ?, poder = ?, "
                           "orgao = ?, unidade = ?, sequencia = ?, valorliq = ?, valorpag = ?") +
                kMesmaLinha,
            p);
    } else {
        t.execute(QStringLiteral("insert into velta_desp_mod (empresa, exercicio, poder, orgao, "
                                 "unidade, sequencia, valorliq, valorpag) values (?, ?, ?, ?, ?, "
                                 "?, ?, ?)"),
                  p);
    }
    t.commit();
}

void TdmModalidadeContratacao::Exclui(const RegistroModalidade& r)
{
    m_dm.AbreConexao();
    db::Transaction t(m_dm.Conexao);
    t.execute(QStringLiteral("delete from velta_desp_mod") + kMesmaLinha, valores(r));
    t.commit();
}

void TdmModalidadeContratacao::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    const int ano = Ano.toInt();
    const ConsultaQuadro porEntidade(Entidade, QStringLiteral("000000"));
    std::vector<FiguraQuadro> figuras;
    for (const Modalidade& m : kModalidades) {
        const QString letra = QLatin1String(m.letra);
        figuras.push_back(
            {{nome(letra, "Liq", ""), nome(letra, "Pag", "")}, [m](ConsultaQuadro& c) {
                 c << QStringLiteral(
                          "select u.poder, u.orgao, u.unidade, cast(sum(coalesce((select "
                          "sum(l.vadem) from viewliq l where l.pkemp = e.pkemp), 0) + "
                          "coalesce((select sum(l.vadem) from viewliq l join despes r on "
                          "r.pkemp = l.pkemp where r.pkempa = e.pkemp), 0)) as numeric(18,2)), "
                          "cast(sum(coalesce((select sum(p.valor) from rateio_pagamento p where "
                          "p.pkemp = e.pkemp), 0) + coalesce((select sum(p.valor) from "
                          "rateio_pagamento p join despes r on r.pkemp = p.pkemp where r.pkempa "
                          "= e.pkemp), 0)) as numeric(18,2)) from despes e join desdis d on "
                          "d.ficha = e.ficha join tabunidade u on u.codlo = d.codlo where "
                          "e.reforco is null and d.extra = 'N' and e.vadem > 0 and ")
                   << QString::fromUtf8(m.condicao);
                 c.entidade(QStringLiteral("d"));
                 c << QStringLiteral(" group by 1, 2, 3");
             }});
    }
    const FigurasPorChave porUnidade = leFiguras(m_dm.Conexao, figuras, 3, porEntidade);

    ConsultaQuadro unidades = porEntidade;
    unidades << QStringLiteral("select distinct u.poder, u.orgao, u.unidade, u.nome from desdis d "
                               "join tabunidade u on u.codlo = d.codlo where d.extra = 'N'");
    unidades.entidade(QStringLiteral("d"));
    unidades << QStringLiteral(" order by 1, 2, 3, 4");

    m_linhas.clear();
    for (LinhaQuadro& l : le(unidades)) {
        const QString codigo = l.texto(QStringLiteral("PODER")).trimmed() +
                               l.texto(QStringLiteral("ORGAO")).trimmed() +
                               l.texto(QStringLiteral("UNIDADE")).trimmed();
        if (!todasUnidades() && codigo != Secretaria)
            continue;
        const auto f = porUnidade.value(chave(
            l, {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE")}));
        for (auto it = f.begin(); it != f.end(); ++it)
            l.campos[it.key()] = it.value();

        // the two previous exercises as typed in; a later row replaces an earlier one
        ConsultaQuadro anteriores = consulta();
        anteriores << QStringLiteral("select exercicio, sequencia, valorliq, valorpag from "
                                     "velta_desp_mod where poder = ");
        anteriores.valor(l.campos.value(QStringLiteral("PODER")));
        anteriores << QStringLiteral(" and orgao = ");
        anteriores.valor(l.campos.value(QStringLiteral("ORGAO")));
        anteriores << QStringLiteral(" and unidade = ");
        anteriores.valor(l.campos.value(QStringLiteral("UNIDADE")));
        anteriores << QStringLiteral(" order by empresa");
        for (const LinhaQuadro& a : le(anteriores)) {
            const QString exercicio = a.texto(QStringLiteral("EXERCICIO")).trimmed();
            const char* qual = exercicio == QString::number(ano - 1)   ? "Ant"
                               : exercicio == QString::number(ano - 2) ? "Out"
                                                                       : nullptr;
            if (!qual)
                continue;
            const QString seq = a.texto(QStringLiteral("SEQUENCIA")).trimmed();
            for (const Modalidade& m : kModalidades)
                if (seq == QLatin1String(m.codigo)) {
                    const QString letra = QLatin1String(m.letra);
                    l.campos[nome(letra, "Liq", qual)] = a.campos.value(QStringLiteral("VALORLIQ"));
                    l.campos[nome(letra, "Pag", qual)] = a.campos.value(QStringLiteral("VALORPAG"));
                }
        }
        // subtotals and totals of each exercise and measure
        for (const char* exercicio : kExercicios)
            for (const char* medida : {"Liq", "Pag"}) {
                Currency total;
                for (const auto& [stem, letras] : kSubtotais) {
                    Currency s;
                    for (const QString& letra : letras)
                        s = s + l.valor(nome(letra, medida, exercicio));
                    l.campos[QLatin1String(stem) + QLatin1String(medida) +
                             QLatin1String(exercicio) + QLatin1Char('T')] = Value(s);
                    total = total + s;
                }
                total = total + l.valor(nome(QStringLiteral("OUT"), medida, exercicio));
                l.campos[QStringLiteral("Total") + QLatin1String(exercicio) +
                         QLatin1String(medida).left(1)] = Value(total);
            }
        m_linhas.push_back(std::move(l));
    }
}

QStringList TdmModalidadeContratacao::campos() const
{
    QStringList c{QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"),
                  QStringLiteral("NOME")};
    for (const char* exercicio : kExercicios)
        for (const char* medida : {"Liq", "Pag"}) {
            for (const QString& letra : Modalidades())
                c << nome(letra, medida, exercicio);
            for (const auto& [stem, letras] : kSubtotais)
                c << QLatin1String(stem) + QLatin1String(medida) + QLatin1String(exercicio) +
                         QLatin1Char('T');
            c << QStringLiteral("Total") + QLatin1String(exercicio) + QLatin1String(medida).left(1);
        }
    return c;
}

void TdmModalidadeContratacao::montaLayout(report::Report& r)
{
    const QString titulo =
        QStringLiteral("QUADRO 2.1.2.1 - DESPESAS POR MODALIDADE DE CONTRATAÇÃO");
    r.name = titulo;
    r.page = report::PageSetup::a4().margins(10);
    RegistraCabecalho(r, LeCabecalhoCliente(m_dm));
    AdicionaCabecalhoPadrao(r, titulo);

    report::Band& d = r.detail(112);
    d.label(QStringLiteral("Unidade Orçamentária:"), {0, 1, 34, 5}).bold().fontSize(8);
    d.memoField(QStringLiteral("NOME"), {34, 1.5, 156, 4}).fontSize(8);
    d.label(QStringLiteral("Código UO:"), {0, 6, 18, 5}).bold().fontSize(8);
    d.field(QStringLiteral("PODER"), {18, 6, 8, 5}).fontSize(8);
    d.field(QStringLiteral("ORGAO"), {26, 6, 8, 5}).fontSize(8);
    d.field(QStringLiteral("UNIDADE"), {34, 6, 8, 5}).fontSize(8);
    const std::vector<double> larguras{70, 20, 20, 20, 20, 20, 20};
    std::vector<QStringList> grade{
        {QString(), QStringLiteral("Despesa Liquidada"), kCobre, kCobre,
         QStringLiteral("Despesa Paga"), kCobre, kCobre},
        {kAcima, QStringLiteral("Exerc.Atual"), QStringLiteral("Exerc.Anterior"),
         QStringLiteral("Outros Exerc"), QStringLiteral("Exerc.Atual"),
         QStringLiteral("Exerc.Anterior"), QStringLiteral("Outros Exerc")}};
    // a line of the quadro: its text and the stem of its six figures
    const auto linha = [&](const QString& texto,
                           const std::function<QString(const char*, const char*)>& campo) {
        QStringList l{texto};
        for (const char* medida : {"Liq", "Pag"})
            for (const char* exercicio : kExercicios)
                l << (campo ? QStringLiteral("=") + campo(medida, exercicio) : QString());
        grade.push_back(l);
    };
    const auto letra = [](const char* x) {
        return [x](const char* medida, const char* exercicio) {
            return nome(QLatin1String(x), medida, exercicio);
        };
    };
    const auto subtotal = [](const char* stem) {
        return [stem](const char* medida, const char* exercicio) {
            return QLatin1String(stem) + QLatin1String(medida) + QLatin1String(exercicio) +
                   QLatin1Char('T');
        };
    };
    linha(QStringLiteral("1. Mod.de Licitação (a+b+c+d+e+f)"), subtotal("Mod"));
    linha(QStringLiteral("a) Convite"), letra("A"));
    linha(QStringLiteral("b) Tomada de Preços"), letra("B"));
    linha(QStringLiteral("c) Concorrência"), nullptr);
    linha(QStringLiteral("d) Pregão"), letra("D"));
    linha(QStringLiteral("e) Concurso"), nullptr);
    linha(QStringLiteral("f) Consulta"), nullptr);
    linha(QStringLiteral("2. Contratações Diretas (h+i)"), subtotal("Con"));
    linha(QStringLiteral("h) Dispensa"), letra("H"));
    linha(QStringLiteral("i) Inexigibilidade"), letra("I"));
    linha(QStringLiteral("3. Regime de Execução Especial"), nullptr);
    linha(QStringLiteral("j) Suprimento de Fundos"), nullptr);
    linha(QStringLiteral("4. Pagamento de Pessoal (k+l)"), subtotal("Pag"));
    linha(QStringLiteral("k) Pagamento em Folha"), letra("K"));
    linha(QStringLiteral("l) Diárias"), letra("L"));
    linha(QStringLiteral("5. Outros"), letra("OUT"));
    linha(QStringLiteral("6. Total ( 1+2+3+4+5)"), [](const char* medida, const char* exercicio) {
        return QStringLiteral("Total") + QLatin1String(exercicio) + QLatin1String(medida).left(1);
    });
    d.height = std::max(d.height, GradeQuadro(d, 12, larguras, grade) + 4);
    r.pageFooter(8).pageNofM({130, 2, 60, 5}).alignRight();
}

} // namespace velta
