/*
 * Holds the fixed tables behind the four education annexes: the printed texts of each line and the
 * revenue-code prefixes of the receipts it adds up. The tables carry no amounts; TDMAnexoVA turns
 * a line's prefixes into one sum of its query and pairs results with lines by position, so the
 * order of the lines matters as much as their content. Annex V-A is the base list, from which VI-A
 * picks rows and VII-A adjusts a copy, while VIII-A is written out on its own. The set is built on
 * first use, and callers get references into it.
 */
#include "annexes/definicoes_anexos_edu.h"

#include "shell/erros.h"

namespace velta {

namespace {

// The literals are read as UTF-8 because the texts carry accents. An empty list gives an empty
// QStringList, which soma later writes as a constant zero.
QStringList lista(std::initializer_list<const char*> itens)
{
    QStringList l;
    for (const char* i : itens)
        l << QString::fromUtf8(i);
    return l;
}

// A line that sums receipts directly. Its deducoes stay empty, and that is what makes escolhe read
// prefixos. A prefix is the start of a code: soma appends "%", so "1118.01.1.1" also takes in
// longer codes that begin with it.
LinhaAnexoEdu linha(int id, const char* d, const char* f, const char* p,
                    std::initializer_list<const char*> prefixos)
{
    return {id, QString::fromUtf8(d), QString::fromUtf8(f), QString::fromUtf8(p), lista(prefixos),
            {}};
}

// A line that sums deductions. The taxes go into deducoes without the leading "9", which soma puts
// in front: "1118.01.1." is searched as "91118.01.1.%". The prefixes stay empty, since escolhe
// takes deducoes whenever it holds something.
LinhaAnexoEdu deducao(int id, const char* d, std::initializer_list<const char*> impostos)
{
    return {id, QString::fromUtf8(d), {}, {}, {}, lista(impostos)};
}

// Legal basis shared by the charges and active-debt rows of IPTU, ITBI and ISS; the matching IRRF
// rows cite item II instead.
const char* const kLei = "Art. 1°, I, Lei 11.494/2007";
const char* const kLeiIrrf = "Art. 1°, II, Lei 11.494/2007";

// Rows 1 to 29 of annex V-A; VII-A takes them with its own changes.
std::vector<LinhaAnexoEdu> linhasVA()
{
    // Row n has to stay at index n - 1: anexoVIA and anexoVIIA reach rows by id minus one, so a
    // row inserted or moved here would shift what they pick and change. Rows 1 to 24 are four
    // blocks of six, one per tax: the tax, its charges, its active debt, the charges on that debt,
    // the deductions and the total. Rows 25 to 29 are the transfers. In the IRRF codes "_" leaves
    // one position open, so "1113.03._.1" takes in both 1113.03.1.1 and 1113.03.2.1.
    return {
        linha(1, "IPTU - Imposto sobre a Propriedade Predial e Territorial Urbana",
              "Art. 156, caput, I, CF 88", "25", {"1118.01.1.1"}),
        linha(2, "Multas, Juros de Mora, Atualização Monetária e Outros Encargos do IPTU", kLei,
              "25", {"1118.01.1.2", "1118.01.1.5", "1118.01.1.6"}),
        linha(3, "Dívida Ativa do IPTU", kLei, "25", {"1118.01.1.3"}),
        linha(4,
              "Multas, Juros de Mora, Atualização Monetária e Outros Encargos da Dívida Ativa do "
              "IPTU",
              kLei, "25", {"1118.01.1.4", "1118.01.1.7", "1118.01.1.8"}),
        deducao(5, "(-) Deduções da Receita do IPTU", {"1118.01.1."}),
        linha(6, "Total da Receita Decorrente do IPTU", "", "", {"1118.01.1"}),
        linha(7, "ITBI - Imposto sobre Transmissão Inter Vivos", "Art. 156, caput, II, CF 88", "25",
              {"1118.01.4.1."}),
        linha(8, "Multas, Juros de Mora, Atualização Monetária e Outros Encargos do ITBI", kLei,
              "25", {"1118.01.4.2", "1118.01.4.5", "1118.01.4.6"}),
        linha(9, "Dívida Ativa do ITBI", kLei, "25", {"1118.01.4.3."}),
        linha(10,
              "Multas, Juros de Mora, Atualização Monetária e Outros Encargos da Dívida Ativa do "
              "ITBI",
              kLei, "25", {"1118.01.4.4", "1118.01.4.7", "1118.01.4.8"}),
        deducao(11, "(-) Deduções da Receita do ITBI", {"1118.01.4."}),
        linha(12, "Total da Receita Decorrente do ITBI", "", "",
              {"1118.01.4.1", "1118.01.4.2", "1118.01.4.3", "1118.01.4.4", "1118.01.4.5",
               "1118.01.4.6", "1118.01.4.7", "1118.01.4.8"}),
        linha(13, "ISS - Imposto sobre Serviços de Qualquer Natureza",
              "Art. 156, caput, III, CF 88", "25", {"1118.02.3.1", "1118.02.4.1"}),
        linha(14, "Multas, Juros de Mora, Atualização Monetária e Outros Encargos do ISS", kLei,
              "25",
              {"1118.02.3.2", "1118.02.4.2", "1118.02.3.5", "1118.02.4.5", "1118.02.3.6",
               "1118.02.4.6"}),
        linha(15, "Dívida Ativa do ISS", kLei, "25", {"1118.02.3.3", "1118.02.4.3"}),
        linha(16,
              "Multas, Juros de Mora, Atualização Monetária e Outros Encargos da Dívida Ativa do "
              "ISS",
              kLei, "25",
              {"1118.02.3.4", "1118.02.4.4", "1118.02.3.7", "1118.02.4.7", "1118.02.3.8",
               "1118.02.4.8"}),
        deducao(17, "(-) Deduções da Receita do ISS", {"1118.02.3.", "1118.02.4."}),
        linha(18, "Total da Receita Decorrente do ISS", kLei, "25",
              {"1118.02.3.1", "1118.02.4.1", "1118.02.3.2", "1118.02.4.2", "1118.02.3.5",
               "1118.02.4.5", "1118.02.3.6", "1118.02.4.6", "1118.02.3.3", "1118.02.4.3",
               "1118.02.3.4", "1118.02.4.4", "1118.02.3.7", "1118.02.4.7", "1118.02.3.8",
               "1118.02.4.8"}),
        linha(19, "IRRF - Imposto de Renda Retido na Fonte", "Art. 158, caput, I, CF 88", "25",
              {"1113.03._.1"}),
        linha(20, "Multas, Juros de Mora, Atualização Monetária e Outros Encargos do IRRF",
              kLeiIrrf, "25", {"1113.03._.2", "1113.03._.5", "1113.03._.6"}),
        linha(21, "Dívida Ativa do IRRF", kLeiIrrf, "25", {"1113.03._.3"}),
        linha(22,
              "Multas, Juros de Mora, Atualização Monetária e Outros Encargos da Dívida Ativa do "
              "IRRF",
              kLeiIrrf, "25", {"1113.03._.4", "1113.03._.7", "1113.03._.8"}),
        deducao(23, "(-) Deduções da Receita do IRRF", {"1113.03."}),
        linha(24, "Total da Receita Decorrente do IRRF", "", "",
              {"1113.03._.1", "1113.03._.2", "1113.03._.3", "1113.03._.4", "1113.03._.5",
               "1113.03._.6", "1113.03._.7", "1113.03._.8"}),
        linha(25, "Cota - Parte do Fundo de Participação dos Municípios - FPM",
              "Art. 159, caput, I, \"b\", CF 88", "5",
              {"1718.01.2.1", "1718.01.3.1", "1718.01.4.1"}),
        linha(26, "Cota - Parte do Imposto Territorial Rural - ITR", "Art. 158, caput, II, CF 88",
              "5", {"1718.01.5.1"}),
        linha(27,
              "Cota - Parte IOF Ouro - Imposto sobre Operações relativas ao Metal Ouro como Ativo "
              "Financeiro",
              "Art. 153, caput, V e § 5°, CF 88", "25", {"1718.01.8.1"}),
        linha(28,
              "Cota - Parte do ICMS - Imposto sobre a Circulação de Mercadorias e   Serviços de "
              "Transporte Interestadual e Intermunicipal e de Comunicação",
              "Art. 158, caput, IV, CF 88", "5", {"1728.01.1.1"}),
        linha(29, "Cota - Parte do IPVA - Imposto sobre a Propriedade de Veículos Automotores",
              "Art. 158, caput, III, CF 88", "5", {"1728.01.2.1"}),
    };
}

// The base rows unchanged. The key is what AnexoEducacao looks up and also what callers pass as
// the relatorio value of saved rows, so renaming it would cut off months already stored under it.
AnexoEdu anexoVA()
{
    return {QStringLiteral("ANEXOVA"),
            QStringLiteral("ANEXO V-A – COMPOSIÇÃO DA RECEITA MUNICIPAL MDE (MENOS O FUNDEB)"),
            QStringLiteral("Valor Arrecadado R$"),
            QStringLiteral("Valor destinado à MDE R$"),
            true,
            linhasVA()};
}

// Sixteen rows taken from V-A with new ids, their subtotal, five transfers and the subtotal of
// those: 23 rows. Each id equals the row's position, and the fixed ids 17 to 23 rely on exactly
// sixteen rows being copied before them.
AnexoEdu anexoVIA()
{
    const std::vector<LinhaAnexoEdu> va = linhasVA();
    std::vector<LinhaAnexoEdu> l;
    QStringList proprios;
    // Ids in V-A of the rows to carry over. Left out are the deductions (5, 11, 17, 23), the
    // totals (6, 12, 18, 24) and the transfers from 25 on, which follow below with their own
    // percentages.
    for (int origem : {1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 19, 20, 21, 22}) {
        LinhaAnexoEdu x = va[static_cast<std::size_t>(origem - 1)];
        // Numbered by place in the new list, before the row is added: V-A row 7 arrives when four
        // rows are in and becomes 5, and row 22 becomes 16.
        x.id = static_cast<int>(l.size()) + 1;
        x.porcentagem = QStringLiteral("20%");
        // Gathered for row 17. soma joins the prefixes with "or" inside one case, so a receipt
        // matching two of them would still count once.
        proprios += x.prefixos;
        l.push_back(x);
    }
    // The subtotal of rows 1 to 16 comes from the receipts, through the joined prefixes, and not
    // from adding up the rows' figures.
    l.push_back({17,
                 QStringLiteral("Receitas de Impostos diretamente arrecadados pelo Município"),
                 {},
                 {},
                 proprios,
                 {}});
    // These differ from the V-A transfers: FPM takes just 1718.01.2.1, without 1718.01.3.1 and
    // 1718.01.4.1, there is a row for IPI, and ITR has none.
    const std::vector<LinhaAnexoEdu> transferencias{
        linha(18, "Cota - Parte do Fundo de Participação dos Municípios - FPM",
              "Art. 159, caput, I, \"b\", CF 88", "20%", {"1718.01.2.1"}),
        linha(19, "Cota - Parte do IPI exp - Imposto sobre Produtos Industrializados",
              "Art. 158, caput, II, CF 88", "20%", {"1728.01.3.1"}),
        linha(20,
              "Cota - Parte IOF Ouro - Imposto sobre Operações relativas ao Metal Ouro como Ativo "
              "Financeiro",
              "Art. 153, caput, V e § 5°, CF 88", "20%", {"1718.01.8.1"}),
        linha(21,
              "Cota - Parte do ICMS - Imposto sobre a Circulação de Mercadorias e  Serviços de "
              "Transporte Interestadual e Intermunicipal e de Comunicação",
              "Art. 158, caput, IV, CF 88", "20%", {"1728.01.1.1"}),
        linha(22, "Cota - Parte do IPVA - Imposto sobre a Propriedade de Veículos Automotores",
              "Art. 158, caput, III, CF 88", "20%", {"1728.01.2.1"}),
    };
    QStringList recebidos;
    for (const LinhaAnexoEdu& t : transferencias) {
        recebidos += t.prefixos;
        l.push_back(t);
    }
    // Built like row 17, for rows 18 to 22. The prefixes follow a transfer added to the list
    // above, but the id 23 is fixed and would have to be moved by hand.
    l.push_back(
        {23,
         QStringLiteral("Receitas de Impostos Provenientes das Transferências Constitucionais"),
         {},
         {},
         recebidos,
         {}});
    return {QStringLiteral("ANEXOVIA"),
            QStringLiteral("ANEXO VI-A – CONTRIBUIÇÃO AO FUNDEB MUNICIPAL"),
            QStringLiteral("Valor Arrecadado R$"),
            QStringLiteral("Valor destinado ao FUNDEB R$"),
            true,
            l};
}

// The V-A rows with some texts and prefixes replaced, plus row 30. linhasVA returns a fresh
// vector, so the edits here do not reach V-A or VI-A.
AnexoEdu anexoVIIA()
{
    std::vector<LinhaAnexoEdu> l = linhasVA();
    // V-A shows 5 for these four transfers; row 27 already has 25. The percentage is text to store
    // and print, and soma does not read it.
    for (int id : {25, 26, 28, 29})
        l[static_cast<std::size_t>(id - 1)].porcentagem = QStringLiteral("25");
    // Index 5 is row 6, the IPTU total. V-A uses the single prefix 1118.01.1 there, while this
    // list names the endings .1 to .8, so a code 1118.01.1.9 would count in V-A and not here.
    l[5].prefixos = lista({"1118.01.1.1", "1118.01.1.2", "1118.01.1.3", "1118.01.1.4",
                           "1118.01.1.5", "1118.01.1.6", "1118.01.1.7", "1118.01.1.8"});
    // Index 11 is row 12, the ITBI total. The final point on the first and third prefixes, as in
    // rows 7 and 9, asks for a further level after the digit, which the V-A total does not.
    l[11].prefixos = lista({"1118.01.4.1.", "1118.01.4.2", "1118.01.4.3.", "1118.01.4.4",
                            "1118.01.4.5", "1118.01.4.6", "1118.01.4.7", "1118.01.4.8"});
    // Index 17 is row 18, the ISS total; once cleared, it prints without legal basis and
    // percentage, like the totals in rows 6, 12 and 24.
    l[17].fundamento.clear();
    l[17].porcentagem.clear();
    // Repeats the seven prefixes of rows 25 to 29. A prefix changed in one of those rows has to
    // change here too, or this subtotal stops matching them.
    l.push_back(linha(30, "Receitas de Impostos Provenientes das Transferências Constitucionais",
                      "", "",
                      {"1718.01.2.1", "1718.01.3.1", "1718.01.4.1", "1718.01.5.1", "1718.01.8.1",
                       "1728.01.1.1", "1728.01.2.1"}));
    return {QStringLiteral("ANEXOVIIA"),
            QStringLiteral(
                "ANEXO VII-A – COMPOSIÇÃO (CONSOLIDADA) DA RECEITA MUNICIPAL PARA FINS DE MDE"),
            QStringLiteral("Valor Arrecadado R$"),
            QStringLiteral("Valor destinado à MDE R$"),
            true,
            l};
}

// What FUNDEB retains of each transfer is booked as that transfer's
// deduction ("9" and the transfer's code); the state's own taxes ITCD and
// FPE pass through no municipal receipt, so their rows sum nothing.
AnexoEdu anexoVIIIA()
{
    // The "0%" is stored with the row but not printed, because this annex has mostraPorcentagem
    // false. An empty transfer list leaves both of the row's lists empty, and its sum becomes the
    // constant zero.
    const auto retido = [](int id, const char* d, const char* f,
                           std::initializer_list<const char*> transferencias) {
        return LinhaAnexoEdu{id, QString::fromUtf8(d), QString::fromUtf8(f), QStringLiteral("0%"),
                             {}, lista(transferencias)};
    };
    return {QStringLiteral("ANEXOVIIIA"),
            QStringLiteral("ANEXO VIII-A – RECEITA RECEBIDA PELO FUNDEB MUNICIPAL"),
            QStringLiteral("Valor Recebido do FUNDEB R$"),
            QStringLiteral("Valor retido (deduzido) do FUNDEB R$"),
            false,
            {retido(1,
                    "ICMS - Imposto sobre a Circulação de Mercadorias e Serviços de Transporte "
                    "Interestadual e Intermunicipal e de Comunicação",
                    "Art. 155, caput, II, CF/88 c/c art. 158, caput, IV, CF 88", {"1728.01.1.1"}),
             retido(2, "IPVA - Imposto sobre a Propriedade de Veículos Automotores",
                    "Art. 155, caput, III, CF/88 c/c art. 158, caput, III, CF 88", {"1728.01.2.1"}),
             retido(3, "ITCD - Imposto de Transmissão Causa Mortis e Doação de Bens e Direitos",
                    "Art. 155, caput, I, CF/88", {}),
             retido(4,
                    "Cota - Parte do FPE - Fundo de Participação dos Estados e do Distrito "
                    "Federal",
                    "Art. 159, caput, I, \"a\", CF/88", {}),
             retido(5, "Cota - Parte do Fundo de Participação dos Municípios - FPM",
                    "Art. 159, caput, I, \"b\", CF/88", {"1718.01.2.1"}),
             retido(6, "Cota - Parte IPI exp - Imposto sobre Produtos Industrializados",
                    "Art. 159, caput, I, \"a\", CF/88", {"1728.01.3.1"}),
             retido(7, "Imposto Territorial Rural - ITR", "Art. 158, caput, II, CF/88",
                    {"1718.01.5.1"}),
             retido(8, "ICMS - Desoneração", "Lei Complementar 87/96", {"1718.06.1.1"})}};
}

} // namespace

const std::vector<AnexoEdu>& AnexosEducacao()
{
    // A local static is initialised once, even when several threads call at the same time.
    // TDMAnexoVA keeps a pointer to an element, which stays valid because the vector is const and
    // does not grow.
    static const std::vector<AnexoEdu> anexos{anexoVA(), anexoVIA(), anexoVIIA(), anexoVIIIA()};
    return anexos;
}

// The match is exact and case-sensitive: "ANEXOVA" is found, "anexova" throws. The result points
// into the static list, so a caller may keep the reference.
const AnexoEdu& AnexoEducacao(const QString& chave)
{
    for (const AnexoEdu& a : AnexosEducacao())
        if (a.chave == chave)
            return a;
    throw Erro(QStringLiteral("Anexo desconhecido: \"%1\".").arg(chave));
}

} // namespace velta
