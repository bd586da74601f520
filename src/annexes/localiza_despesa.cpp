/*
 * Finds powers, organs and budget units for a lookup, by whole level, by typed code or by name.
 * PreparaCampo sets level, mask and restriction; the searches then build their conditions and hand
 * them to abre, which adds the restriction and opens cdsLocaliza. Tag and Mascara must be set
 * before a search, since they decide the table and how a typed code is split.
 */
#include "annexes/localiza_despesa.h"

#include "data/dm.h"
#include "platform/db/consulta.h"
#include "shell/erros.h"
#include "statements/condicoes_sql.h"

namespace velta {

namespace {

// A part of a typed code as a LIKE pattern: a blank (a position of the
// mask not typed) stands for any one character, anything else for itself;
// the rows whose code begins with it.
QString padraoDoCodigo(const QString& parte)
{
    // "0 1" becomes "0_1%", and an empty part becomes "%" alone, which leaves that column open to
    // any code. LiteralDePadrao goes with the LikeComEscape of the callers.
    QString padrao;
    for (const QChar c : parte)
        padrao += c == u' ' ? QStringLiteral("_") : LiteralDePadrao(QString(c));
    return padrao + u'%';
}

// The table of each level and its code order.
struct NivelLocaliza
{
    const char* tabela;
    const char* ordem;
};
// Indexed by Tag - 1, so the order here must follow the levels.
const NivelLocaliza kNiveis[] = {
    {"TABPODER", "poder"}, {"TABORGAO", "poder, orgao"}, {"TABUNIDADE", "poder, orgao, unidade"}};

} // namespace

TLocalizaDespesa::TLocalizaDespesa(Tdm& dm)
    : cdsLocaliza(QStringLiteral("cdsLocaliza"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm)
{
}

TLocalizaDespesa::~TLocalizaDespesa() = default;

void TLocalizaDespesa::Restringe(const QString& poder, const QString& orgao)
{
    m_poder = poder;
    m_orgao = orgao;
    m_restrito = true;
}

void TLocalizaDespesa::RetiraRestricao()
{
    m_poder.clear();
    m_orgao.clear();
    m_restrito = false;
}

void TLocalizaDespesa::PreparaCampo(const QString& campo, const QString& poder,
                                    const QString& orgao)
{
    const QString c = campo.trimmed().toUpper();
    if (c == QLatin1String("PODER")) {
        Tag = 1;
        Mascara = QStringLiteral("99;1;_");
        RetiraRestricao();
        return;
    }
    // Checked before Tag, Mascara or the restriction change, so an unknown field leaves the lookup
    // as it was.
    if (c != QLatin1String("ORGAO") && c != QLatin1String("UNIDADE"))
        throw Erro(
            QStringLiteral("Campo de unidade orçamentária desconhecido: \"%1\".").arg(campo));
    m_dm.AbreConexao();
    const ResultadoConsulta r =
        ConsultaCompleta(m_dm.Conexao, QStringLiteral("SELECT TAMORGAO FROM PARAMORC "), {});
    // Without a PARAMORC row, or with a null width, organs take two digits.
    const bool tres = !r.linhas.empty() && !r.valor(0, 0).isNull() && r.valor(0, 0).toInt() >= 3;
    if (c == QLatin1String("ORGAO")) {
        Tag = 2;
        Mascara = tres ? QStringLiteral("99999;1;_") : QStringLiteral("9999;1;_");
        Restringe(poder);
    } else {
        Tag = 3;
        Mascara = tres ? QStringLiteral("9999999;1;_") : QStringLiteral("999999;1;_");
        Restringe(poder, orgao);
    }
}

int TLocalizaDespesa::LarguraOrgao() const
{
    // The mask minus two digits of power, and two of unit at level 3: "9999999;1;_" has 7, and 7 -
    // 4 gives an organ of 3.
    const int digitos = static_cast<int>(Mascara.section(u';', 0, 0).count(u'9'));
    const int orgao = Tag == 2 ? digitos - 2 : digitos - 4;
    return orgao >= 3 ? 3 : 2;
}

void TLocalizaDespesa::abre(const QString& condicoes, std::vector<Value> valores)
{
    // Without a valid level the dataset keeps whatever it held.
    if (Tag < 1 || Tag > 3)
        return;
    CondicoesSql onde;
    if (!condicoes.isEmpty())
        onde.e(condicoes, std::move(valores));
    // TABPODER is never restricted; the lower levels are narrowed even when a search is given.
    if (m_restrito && Tag >= 2)
        onde.e(QStringLiteral("poder = ?"), {Value(m_poder)});
    if (m_restrito && Tag == 3)
        onde.e(QStringLiteral("orgao = ?"), {Value(m_orgao)});
    const NivelLocaliza& nivel = kNiveis[Tag - 1];
    AbreComValores(cdsLocaliza,
                   QStringLiteral("select * from ") + QLatin1String(nivel.tabela) +
                       onde.comWhere() + QStringLiteral(" order by ") + QLatin1String(nivel.ordem),
                   onde.valores());
}

void TLocalizaDespesa::Ativa()
{
    abre({}, {});
}

void TLocalizaDespesa::ProcuraCodigo(const QString& codigo)
{
    if (Tag == 1) {
        abre(QStringLiteral("poder") + LikeComEscape(), {Value(padraoDoCodigo(codigo.trimmed()))});
        return;
    }
    // With a width of 3, "0100203" splits into "01", "002" and "03". The code is not trimmed here,
    // as a leading blank holds a position.
    const int largura = LarguraOrgao();
    CondicoesSql partes;
    partes.e(QStringLiteral("poder") + LikeComEscape(), {Value(padraoDoCodigo(codigo.mid(0, 2)))});
    partes.e(QStringLiteral("orgao") + LikeComEscape(),
             {Value(padraoDoCodigo(codigo.mid(2, largura)))});
    if (Tag == 3)
        partes.e(QStringLiteral("unidade") + LikeComEscape(),
                 {Value(padraoDoCodigo(codigo.mid(2 + largura, 2)))});
    abre(partes.juntas(), partes.valores());
}

void TLocalizaDespesa::ProcuraNome(const QString& nome)
{
    CondicoesSql c;
    c.palavras(QStringLiteral("NOME"), nome.toUpper().trimmed());
    abre(c.juntas(), c.valores());
}

} // namespace velta
