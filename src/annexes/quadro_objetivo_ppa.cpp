#include "annexes/quadro_objetivo_ppa.h"

#include "data/dm.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "shell/formatacao.h"

#include <algorithm>
#include <QDate>

namespace velta {

namespace {

// The goals of the plan as they stand on a day, with their realisation.
ConsultaQuadro metas(const QDate& posicao)
{
    ConsultaQuadro c(QStringLiteral("00"), QStringLiteral("000000"));
    c << QStringLiteral(
        "select l.codprog, m.codmeta as sequencial, m.descricao as metadescricao, "
        "u.unidade as unidademedida, coalesce(m.indicef, 0) as metaprevistappa, "
        "coalesce((select sum(coalesce(x.indicejan, 0) + coalesce(x.indicefev, 0) + "
        "coalesce(x.indicemar, 0) + coalesce(x.indiceabr, 0) + coalesce(x.indicemai, 0) + "
        "coalesce(x.indicejun, 0) + coalesce(x.indicejul, 0) + coalesce(x.indiceago, 0) + "
        "coalesce(x.indiceset, 0) + coalesce(x.indiceout, 0) + coalesce(x.indicenov, 0) + "
        "coalesce(x.indicedez, 0)) from ppa_metas_exec x where x.codmeta = m.codmeta), 0) as "
        "metarealizada from ppa_lista_metas('A', ");
    c.valor(Value(posicao));
    c << QStringLiteral(") l join ppa_metas m on m.codmeta = l.codmeta left join "
                        "ppa_cadunimedida u on u.codunimedida = m.codunimedida order by "
                        "m.codmeta");
    return c;
}

QString zeros4(const QString& t)
{
    return t.trimmed().rightJustified(4, QLatin1Char('0'));
}

} // namespace

TdmObjetivoPPA::TdmObjetivoPPA(Tdm& dm) : TQuadroLinhas(dm) {}

void TdmObjetivoPPA::Abre()
{
    validaCampos();
    m_dm.AbreConexao();
    const int exercicio = Ano.toInt();
    const std::vector<LinhaQuadro> plano =
        le(ConsultaQuadro(Entidade, Secretaria)
           << QStringLiteral("select first 1 anoini from ppa_cadastro "
                             "where tipo_lanc = 'NV' and modulo = 'PPA'"));
    m_primeiro = plano.empty() ? 0 : plano.front().campos.value(QStringLiteral("ANOINI")).toInt();

    QHash<QString, LinhaQuadro> programas;
    for (LinhaQuadro& p : le(ConsultaQuadro(Entidade, Secretaria) << QStringLiteral(
                                 "select pp.codprog, pp.programa, t.nome, t.objetivo, (select "
                                 "first 1 a.poder || a.orgao || a.unidade || ' - ' || u.nome "
                                 "from ppa_acoes a join tabunidade u on u.poder = a.poder and "
                                 "u.orgao = a.orgao and u.unidade = a.unidade where a.codprog = "
                                 "pp.codprog order by a.codacao) as orgao from ppa_programa pp "
                                 "join tabprograma t on t.programa = pp.programa order by "
                                 "pp.programa")))
        programas.insert(p.texto(QStringLiteral("CODPROG")).trimmed(), std::move(p));

    std::vector<LinhaQuadro> linhas;
    QHash<QString, std::size_t> porChave;
    m_anosLidos.clear();
    for (int ano = m_primeiro; m_primeiro && ano <= m_primeiro + 3 && ano <= exercicio; ++ano) {
        std::unique_ptr<db::Connection> anterior;
        if (ano < exercicio) {
            anterior = conectaExercicio(ano);
            if (!anterior)
                continue;
        }
        db::Connection& conexao = anterior ? *anterior : m_dm.Conexao;
        m_anosLidos << ano;
        for (const LinhaQuadro& meta : le(conexao, metas(QDate(ano, 12, 31)))) {
            const QString codprog = meta.texto(QStringLiteral("CODPROG")).trimmed();
            const QString sequencial = zeros4(meta.texto(QStringLiteral("SEQUENCIAL")));
            const QString k = codprog + QLatin1Char('|') + sequencial;
            auto it = porChave.find(k);
            if (it == porChave.end()) {
                LinhaQuadro l;
                const LinhaQuadro p = programas.value(codprog);
                l.campos[QStringLiteral("TMPCODPROG")] = Value(codprog);
                l.campos[QStringLiteral("TMPPROGRAMA")] =
                    p.campos.value(QStringLiteral("PROGRAMA"));
                l.campos[QStringLiteral("TMPNOME")] = p.campos.value(QStringLiteral("NOME"));
                l.campos[QStringLiteral("TMPORGAO")] = p.campos.value(QStringLiteral("ORGAO"));
                l.campos[QStringLiteral("TMPOBJETIVO")] =
                    p.campos.value(QStringLiteral("OBJETIVO"));
                l.campos[QStringLiteral("TMPSEQUENCIAL")] = Value(sequencial);
                for (const char* c :
                     {"TMPPREVISAOPPA", "TMPREALIZADOATUAL", "TMPREALIZADOATE", "TMPPERCREALIZADO"})
                    l.campos[QLatin1String(c)] = Value(Currency());
                it = porChave.insert(k, linhas.size());
                linhas.push_back(std::move(l));
            }
            LinhaQuadro& l = linhas[*it];
            l.campos[QStringLiteral("TMPDESCRICAO")] =
                meta.campos.value(QStringLiteral("METADESCRICAO"));
            l.campos[QStringLiteral("TMPUNIDADE")] =
                meta.campos.value(QStringLiteral("UNIDADEMEDIDA"));
            const Currency prevista = meta.valor(QStringLiteral("METAPREVISTAPPA"));
            const Currency realizada = meta.valor(QStringLiteral("METAREALIZADA"));
            l.campos[QStringLiteral("TMPPREVISAOPPA")] = Value(prevista);
            if (ano == exercicio)
                l.campos[QStringLiteral("TMPREALIZADOATUAL")] =
                    Value(l.valor(QStringLiteral("TMPREALIZADOATUAL")) + realizada);
            const Currency ate = l.valor(QStringLiteral("TMPREALIZADOATE")) + realizada;
            l.campos[QStringLiteral("TMPREALIZADOATE")] = Value(ate);
            l.campos[QStringLiteral("TMPPERCREALIZADO")] =
                Value(prevista.isZero()
                          ? Currency()
                          : Currency::fromDouble(ate.toDouble() / prevista.toDouble() * 100));
        }
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaQuadro& a, const LinhaQuadro& b) {
        return std::make_pair(a.texto(QStringLiteral("TMPPROGRAMA")),
                              a.texto(QStringLiteral("TMPSEQUENCIAL"))) <
               std::make_pair(b.texto(QStringLiteral("TMPPROGRAMA")),
                              b.texto(QStringLiteral("TMPSEQUENCIAL")));
    });
    m_linhas.clear();
    for (LinhaQuadro& l : linhas)
        if (todasUnidades() || l.texto(QStringLiteral("TMPORGAO")).left(6) == Secretaria)
            m_linhas.push_back(std::move(l));
}

QStringList TdmObjetivoPPA::campos() const
{
    return {QStringLiteral("TMPCODPROG"),        QStringLiteral("TMPPROGRAMA"),
            QStringLiteral("TMPNOME"),           QStringLiteral("TMPORGAO"),
            QStringLiteral("TMPSEQUENCIAL"),     QStringLiteral("TMPDESCRICAO"),
            QStringLiteral("TMPUNIDADE"),        QStringLiteral("TMPPREVISAOPPA"),
            QStringLiteral("TMPREALIZADOATUAL"), QStringLiteral("TMPREALIZADOATE"),
            QStringLiteral("TMPPERCREALIZADO"),  QStringLiteral("TMPOBJETIVO")};
}

void TdmObjetivoPPA::montaLayout(report::Report& r)
{
    const QString titulo = QStringLiteral("QUADRO 1.2.2 - OBJETIVO");
    r.name = titulo;
    r.page = report::PageSetup::a4().landscape().margins(10);
    const double largura = 277;
    cabecalho(r, titulo, largura);

    report::Group& programa = r.group(QStringLiteral("TMPCODPROG"));
    programa.startsNewPage();
    report::Band& cp = programa.headerBand(38);
    FaixaQuadro(cp, 0, QStringLiteral("IDENTIFICAÇÃO DO OBJETIVO"), largura);
    cp.label(QStringLiteral("Descrição"), {1, 6, 25, 4}).bold().fontSize(8);
    cp.memoField(QStringLiteral("TMPOBJETIVO"), {26, 6, largura - 27, 8}).fontSize(8);
    cp.label(QStringLiteral("Órgão:"), {1, 15, 25, 4}).bold().fontSize(8);
    cp.memoField(QStringLiteral("TMPORGAO"), {26, 15, largura - 27, 4}).fontSize(8);
    cp.label(QStringLiteral("Programa"), {1, 20, 25, 4}).bold().fontSize(8).alignTop();
    cp.field(QStringLiteral("TMPPROGRAMA"), {26, 20, 15, 4}).fontSize(8).alignTop();
    cp.memoField(QStringLiteral("TMPNOME"), {42, 20, largura - 43, 4}).fontSize(8);
    FaixaQuadro(cp, 26, QStringLiteral("METAS QUANTITATIVAS NÃO REGIONALIZADAS"), largura);
    const QString ano = Ano;
    const QString ultimo = QString::number(UltimoAnoPPA());
    const std::vector<double> larguras{22, 95, 40, 30, 30, 30, 30};
    cp.height = GradeQuadro(
        cp, 32, larguras,
        {{QStringLiteral("Sequencial"), QStringLiteral("Descrição da Meta"),
          QStringLiteral("Unidade Medida"), QStringLiteral("a) Prevista ") + ultimo,
          QStringLiteral("b) Realizada em ") + ano, QStringLiteral("c) Realizada até ") + ano,
          QStringLiteral("d) Realização (c/a)")}});
    report::Band& d = r.detail(5);
    d.height =
        GradeQuadro(d, 0, larguras,
                    {{QStringLiteral("@TMPSEQUENCIAL"), QStringLiteral("@TMPDESCRICAO"),
                      QStringLiteral("@TMPUNIDADE"), QStringLiteral("@TMPPREVISAOPPA"),
                      QStringLiteral("@TMPREALIZADOATUAL"), QStringLiteral("@TMPREALIZADOATE"),
                      QStringLiteral("@TMPPERCREALIZADO")}},
                    m_linhas);
    r.pageFooter(8).pageNofM({largura - 60, 2, 60, 5}).alignRight();
}

} // namespace velta
