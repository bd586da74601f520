/*
 * Looks up the OCA areas open to a function and subfunction, and the sub-areas of an area, in two
 * constant tables. Both lookups scan their table in order, compare codes as exact text and hand
 * each matching entry to one helper, which adds the full text or the bare code. The sub-area table
 * is keyed by bare codes, the form the area lookup returns for type "V", so that result can feed
 * the second lookup.
 */
#include "pcasp/regras_texto.h"
#include "validation/tabelas.h"

#include <algorithm>

namespace velta::tabelas {

namespace {

// The OCA areas: a row applies to its function and, when it names them, to
// one of its subfunctions; each entry is "code - description".
struct Area
{
    const char* funcao;
    std::initializer_list<const char*> subfuncoes; // empty: any
    // An initializer_list does not own its elements. The rows are initialised in place in a static
    // array, so their lists last as long as the table; keep that when changing how rows are built.
    std::initializer_list<const char*> areas;
};

// clang-format off
const Area kAreas[] = {
    {"04", {}, {"1.10 - Atividades Administrativas"}},
    {"08", {"243"}, {"3.2 - Exploração Sexual", "3.3 - Trabalho Infantil"}},
    {"08", {"243", "244", "234"}, {"3.4 - Assistência Social"}},
    {"08", {"845"}, {"3.5 - Transferência de Renda às Famílias"}},
    {"08", {"571", "572", "573"}, {"3.6 - Pesquisas"}},
    {"10", {"301", "302", "306"}, {"1.1 - Combate à Mortalidade na Infância e Materna"}},
    {"10", {"301", "302", "306"}, {"1.2 - Promoção da Saúde"}},
    {"10", {"301", "302", "306"}, {"1.3 - Desnutrição"}},
    {"10", {"303"}, {"1.6 - Suporte Profilático/Terapêutico"}},
    {"10", {"302", "303"}, {"1.7 - Combate a Doenças e Agravos"}},
    {"10", {"304", "305"}, {"1.8 - Combate ao HIV/AIDS"}},
    {"10", {"304", "571", "572", "573"}, {"1.9 - Pesquisas"}},
    {"12", {"365", "243"}, {"2.1 - Educação Infantil"}},
    {"12", {"361"}, {"2.2 - Ensino Fundamental"}},
    {"12", {"362"}, {"2.3 - Ensino Médio"}},
    {"12", {"366"}, {"2.4 - Alfabetização de Jovens e Adultos"}},
    {"12", {"363", "367"}, {"2.6 - Ações de Impossível Desagregação"}},
    {"12", {"306", "845"}, {"2.7 - Alimentação Escolar"}},
    {"12", {"361", "362"}, {"2.8 - Combate a Evasão Escolar"}},
    {"12", {"361", "362", "785"}, {"2.9 - Material Didático e Transporte Escolar"}},
    {"12", {"128"}, {"2.10 - Capacitação e Qualificação de Professores"}},
    {"12", {"571", "572", "573"}, {"2.13 - Pesquisas"}},
    {"13", {"392"}, {"2.11 - Difusão Cultural"}},
    {"14", {"421", "422", "243", "846"}, {"3.1 - Sistema de Garantias de Direitos"}},
    {"14", {"571", "572", "573"}, {"3.6 - Pesquisas"}},
    {"16", {"481", "482"}, {"1.5 - Habitação"}},
    {"17", {"511", "512"}, {"1.4 - Saneamento"}},
    {"27", {}, {"2.12 - Desporto e Lazer"}},
};

struct SubAreas
{
    // The bare code, without description. An area with no row here, such as "1.1", gives an empty
    // list.
    const char* area;
    std::initializer_list<const char*> subAreas;
};

const SubAreas kSubAreas[] = {
    {"1.4", {"1.4.1 - Abastecimento de Água", "1.4.2 - Esgotamento Sanitário", "1.4.3 - Coleta de Lixo", "1.4.4 - Saneamento"}},
    {"2.1", {"2.1.1 - Creche", "2.1.2 - Educação Pré-Escolar"}},
    {"2.2", {"2.2.1 - Ensino Fundamental", "2.2.2 - FUNDEF"}},
    {"3.1", {"3.1.1 - Defesa dos Direitos das Crianças e Adolescentes", "3.1.2 - Criança/Adolescente em Conflito com a Lei", "3.1.3 - Conselhos Tutelares"}},
    {"3.3", {"3.3.1 - Erradicação do Trabalho Infantil", "3.3.2 - Qualificação e Capacitação Profissional", "3.3.3 - Educação Profissional"}},
    {"3.4", {"3.4.1 - Assistência à Criança e ao Adolescente", "3.4.2 - Assistência Comunitária", "3.4.3 - Geração de Renda"}},
};
// clang-format on

// The entry as the pick list shows it ("D") or its bare code ("V").
void acrescenta(QStringList& lista, const char* entrada, const QString& tipo)
{
    const QString texto = QString::fromUtf8(entrada);
    // Any other tipo adds nothing. For "V" the cut is at the first " - ": "2.10 - Capacitação..."
    // has it at index 4, which leaves "2.10".
    if (tipo == QLatin1String("D"))
        lista.append(texto);
    else if (tipo == QLatin1String("V"))
        lista.append(texto.left(texto.indexOf(QStringLiteral(" - "))));
}

} // namespace

QStringList AreasOCA(const QString& funcao, const QString& subFuncao, const QString& tipo)
{
    QStringList lista;
    // Without this test a blank subfunction would still match the rows that accept any, such as
    // function "04".
    if (Aparado(funcao).isEmpty() || Aparado(subFuncao).isEmpty())
        return lista;
    // The scan goes on after a match because several rows can apply: "10" with "302" collects 1.1,
    // 1.2, 1.3 and 1.7, in table order.
    for (const Area& a : kAreas) {
        if (funcao != QLatin1String(a.funcao))
            continue;
        const bool aplica =
            a.subfuncoes.size() == 0 ||
            std::any_of(a.subfuncoes.begin(), a.subfuncoes.end(),
                        [&](const char* s) { return subFuncao == QLatin1String(s); });
        if (aplica)
            for (const char* area : a.areas)
                acrescenta(lista, area, tipo);
    }
    return lista;
}

QStringList SubAreasOCA(const QString& area, const QString& tipo)
{
    QStringList lista;
    if (Aparado(area).isEmpty())
        return lista;
    // The whole "D" text of an area matches no row; "2.1" with "V" gives "2.1.1" and "2.1.2".
    for (const SubAreas& s : kSubAreas)
        if (area == QLatin1String(s.area))
            for (const char* sub : s.subAreas)
                acrescenta(lista, sub, tipo);
    return lista;
}

} // namespace velta::tabelas
