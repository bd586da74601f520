/*
 * Checks two pairings against year-dependent tables held as constants: a funding-source complement
 * with its source group, and a source group with its application group. Both public functions
 * convert the exercise year and a key to integers, let procura pick the first matching row, let
 * aceita test the other code against it, and build a Portuguese message on refusal. The source
 * group changes role between them: it is the tested code in the first and the lookup key in the
 * second. Of the context, just the year is read; the state is not tested here. The code keeps no
 * mutable state, so the two checks can run in either order.
 */
#include "pcasp/regras_texto.h"
#include "validation/listas.h"
#include "validation/tabelas.h"

#include <array>
#include <limits>
#include <span>

namespace velta::tabelas {

namespace {

using listas::Faixa;
using listas::Faixas;

using listas::kAntes;
using listas::kDepois;

// One row of the court's auxiliary tables: in the years de to ate, the codes
// of `chaves` accept those of `aceitos` (every code when `todos`); `texto`
// is how the court's message lists them, quotes included.
struct Linha
{
    // Both ends are inclusive, so a row for a single year repeats it, as in 2021, 2021.
    int de;
    int ate;
    // Keys are a set of ranges rather than one number, so that codes sharing an accepted list can
    // share a row.
    Faixas chaves;
    Faixas aceitos;
    // Display text only: it is never parsed or compared with aceitos, so a change to one has to be
    // carried to the other by hand. The bytes are read as UTF-8 in aceita.
    const char* texto;
    // Defaults to false, so a row that omits it is checked against aceitos. An empty aceitos alone
    // does not mean that every code is accepted; this flag has to be set.
    bool todos = false;
};

// Builds an array whose size comes from the number of arguments, so adding a code needs no count
// to be updated. Each argument must be a Faixa, which is why lone codes are wrapped in u() beside
// true ranges.
template <typename... F> constexpr auto faixas(F... f)
{
    return std::array<Faixa, sizeof...(F)>{f...};
}

// Turns one code into a range with equal ends: u(749) gives {749, 749}. Lone codes and real ranges
// can then sit in the same set and be tested the same way.
constexpr Faixa u(int v)
{
    return {v, v};
}

// clang-format off
// Complements (FONRO) and the source groups they accept.
constexpr auto c1111 = faixas(u(1111), u(1121));
// Codes are stored as integers, so leading zeros vanish: the group listed as 001 in a message is
// u(1) in the sets below, and 090 is u(90).
constexpr auto c2111 = faixas(u(2111), u(2121));
// Differs from the next set in one code: this one holds 410 where the other holds 420. The 1111
// and 1121 complements use this set, 2111 and 2121 the other.
constexpr auto g20_1111 = faixas(u(1), u(90), u(410), u(930), u(940), u(990));
constexpr auto g20_2111 = faixas(u(1), u(90), u(420), u(930), u(940), u(990));
constexpr auto g20_3112 = faixas(Faixa{124, 125}, u(190), Faixa{311, 312}, u(390), u(510), u(550), u(940), u(990));
constexpr auto g20_3120 = faixas(Faixa{124, 125}, u(190), Faixa{214, 215}, Faixa{220, 221}, u(290), Faixa{311, 312}, u(390), u(510), u(940), u(990));
// Here too a single code separates the two neighbouring sets, 800 against 801. Both serve the rows
// from 2022 to 2024.
constexpr auto g22_1111 = faixas(Faixa{500, 501}, u(749), Faixa{755, 756}, u(799), u(800), u(899));
constexpr auto g22_2111 = faixas(Faixa{500, 501}, u(749), Faixa{755, 756}, u(799), u(801), u(899));
// Shared across keys and years: the 2022 row for 3111 uses it, and so does the 2023 to 2024 row
// for 7000. Editing it changes both.
constexpr auto g22_3111 = faixas(Faixa{600, 604}, u(631), u(659));
// Also shared, by 3112 in 2022 and by 7001 in 2023 and 2024. A change meant for one year needs a
// separate set.
constexpr auto g22_3112 = faixas(Faixa{569, 570}, u(599), u(660), u(665), u(669), u(700), u(706), u(749), u(799), u(899));
constexpr auto g22_3120 = faixas(Faixa{569, 570}, Faixa{599, 604}, u(631), Faixa{659, 660}, u(665), u(669), u(700), u(749), u(799), u(899));
// The sets from here to g23_7003 are used by rows of 2023 and 2024 alone, so they can change
// without affecting 2022.
constexpr auto g23_3220 = faixas(u(571), u(576), u(599), u(621), u(632), u(659), u(661), u(665), u(669), u(701), u(749), u(799), u(899));
constexpr auto g23_7002 = faixas(u(571), u(576), u(599), u(621), u(632), u(659), u(701), u(710), u(749), u(799), u(899));
constexpr auto g23_7003 = faixas(u(661), u(665), u(669), u(701), u(710), u(749), u(799), u(899));
constexpr auto k2100 = faixas(u(2100));
constexpr auto k3111 = faixas(u(3111));
constexpr auto k3112 = faixas(u(3112));
constexpr auto k3120 = faixas(u(3120));
constexpr auto k3220 = faixas(u(3220));
constexpr auto k7000 = faixas(u(7000));
constexpr auto k7001 = faixas(u(7001));
constexpr auto k7002 = faixas(u(7002));
constexpr auto k7003 = faixas(u(7003));
constexpr auto k7004 = faixas(u(7004));
constexpr auto k9110 = faixas(u(9110));
constexpr auto k9120 = faixas(u(9120));
constexpr auto k9130 = faixas(u(9130));
constexpr auto k9999 = faixas(u(9999));
constexpr auto g214e215 = faixas(Faixa{214, 215});
constexpr auto g3111 = faixas(Faixa{214, 215}, Faixa{220, 221}, u(290));
constexpr auto g190 = faixas(u(190));
constexpr auto g990 = faixas(u(990));
constexpr auto g940 = faixas(u(940));
constexpr auto g410e420 = faixas(u(410), u(420));
constexpr auto g800e801 = faixas(Faixa{800, 801});
constexpr auto g704e899 = faixas(u(704), u(899));
// Complement 9120 has its own row for 2023 and another for 2024. Source group 705 is therefore
// refused with it in 2023, where this set applies, and accepted in 2024 through g704e705.
constexpr auto g704 = faixas(u(704));
constexpr auto g704e705 = faixas(Faixa{704, 705});
constexpr auto g753 = faixas(u(753));

// Each row reads as first year, last year, complements, accepted source groups and message text.
// For example, complement 7004 in 2023 finds the k7004 row, which accepts 753 and refuses 700 with
// "753" as the list. Complement 9999 changes kind over time: it is limited to 410 and 420 up to
// 2021, to 800 and 801 in 2022, and accepts every group from 2023.
constexpr Linha kComplementos[] = {
    {2020, 2021, c1111, g20_1111, "\"001, 090, 410, 930, 940, 990\""},
    {2021, 2021, k2100, g214e215, "\"214, 215\""},
    {2020, 2021, c2111, g20_2111, "\"001, 090, 420, 930, 940, 990\""},
    {2020, 2021, k3111, g3111, "\"214, 215, 220, 221, 290\""},
    {2020, 2021, k3112, g20_3112, "\"124, 125, 190, 311, 312, 390, 510, 550, 940, 990\""},
    {2020, 2021, k3120, g20_3120, "\"124, 125, 190, 214, 215, 220, 221, 290, 311, 312, 390, 510, 940, 990\""},
    {2020, 2021, k9110, g190, "\"190\""},
    {2020, 2021, k9120, g990, "\"990\""},
    {2020, 2021, k9130, g940, "\"940\""},
    {2020, 2021, k9999, g410e420, "\"410,420\""},
    {2022, 2024, c1111, g22_1111, "\"500, 501, 749, 755, 756, 799, 800, 899\""},
    {2022, 2024, c2111, g22_2111, "\"500, 501, 749, 755, 756, 799, 801, 899\""},
    {2022, 2022, k3111, g22_3111, "\"600, 601, 602, 603, 631 ou 659\""},
    {2022, 2022, k3112, g22_3112, "\"569, 570, 599, 660, 665, 669, 700, 706, 749, 799 ou 899\""},
    {2022, 2022, k3120, g22_3120, "\"569, 570, 599, 600, 601, 602, 603, 631, 659,660, 665, 669, 700, 749, 799, 899\""},
    {2022, 2022, k9120, g704e899, "\"704, 899\""},
    {2022, 2022, k9999, g800e801, "\"800 e 801\""},
    {2023, 2024, k3120, g22_3120, "\"569, 570, 599, 600, 601, 602, 603, 604, 631, 659,660, 665, 669, 700, 749, 799, 899\""},
    {2023, 2024, k3220, g23_3220, "\"571, 576, 599, 621, 632, 659, 661, 665, 669, 701, 749, 799, 899\""},
    {2023, 2024, k7000, g22_3111, "\"600, 601, 602, 603, 604, 631, 659\""},
    {2023, 2024, k7001, g22_3112, "\"569, 570, 599, 660, 665, 669, 700, 706, 749, 799, 899\""},
    {2023, 2024, k7002, g23_7002, "\"571, 576, 599, 621, 632, 659, 701, 710, 749, 799, 899\""},
    {2023, 2024, k7003, g23_7003, "\"661, 665, 669, 701, 710, 749, 799, 899\""},
    {2023, 2024, k7004, g753, "\"753\""},
    {2023, 2023, k9120, g704, "\"704\""},
    {2024, 2024, k9120, g704e705, "\"704, 705\""},
    {2023, 2024, k9999, {}, "", true},
};

// Source groups and the application groups they accept.
constexpr auto f001 = faixas(u(1));
// From here on, the sets starting with f are used as row keys and those starting with a as
// accepted codes. The same number can occur in both roles: 110 is an accepted code in a110 and a
// key in f110.
constexpr auto f002 = faixas(u(2), u(5));
constexpr auto f003 = faixas(u(3));
constexpr auto f004 = faixas(u(4), u(6));
constexpr auto f007 = faixas(u(7));
constexpr auto f008 = faixas(u(8));
constexpr auto f009 = faixas(u(9));
constexpr auto f010 = faixas(u(10));
constexpr auto f011 = faixas(u(11));
constexpr auto f901 = faixas(u(901));
constexpr auto f902 = faixas(u(902), u(905));
constexpr auto f903 = faixas(u(903));
constexpr auto f904 = faixas(u(904), u(906));
constexpr auto f907 = faixas(u(907));
constexpr auto f908 = faixas(u(908));
constexpr auto f909 = faixas(u(909));
constexpr auto f910 = faixas(u(910));
constexpr auto f911 = faixas(u(911));
// Serves two rows, the ones for sources 1 and 901, so both change together.
constexpr auto a17_001 = faixas(u(100), u(120), Faixa{130, 131}, u(200), u(300), u(340), u(400), u(500));
constexpr auto a110 = faixas(u(110));
constexpr auto a110_400_410 = faixas(u(110), u(400), u(410));
constexpr auto a100 = faixas(u(100));
constexpr auto a100_200_300 = faixas(u(100), u(200), u(300));
constexpr auto a200_240 = faixas(u(200), u(210), u(220), u(230), u(240));
constexpr auto a230_280 = faixas(u(230), u(240), u(250), u(260), u(270), u(280));
constexpr auto a300_340 = faixas(u(300), u(310), u(320), u(330), u(340));
constexpr auto a500_530 = faixas(u(500), u(510), u(520), u(530));
constexpr auto a200_220 = faixas(u(200), u(210), u(220));

// In 2018 sources 110 and 114 share one row. In 2019 they have separate keys, f110 and f114,
// though both rows point to the same accepted set.
constexpr auto f18_110 = faixas(u(110), u(114));
// Not tied to one year: the rows of 2018, 2019 and 2020 to 2021 all use this key. The same holds
// for f311_390, f410, f420, f910 and f930, while the sets they accept may differ by year.
constexpr auto f112 = faixas(u(112));
constexpr auto f113 = faixas(u(113));
constexpr auto f18_115 = faixas(Faixa{115, 119}, u(130), u(140));
constexpr auto f120 = faixas(u(120));
constexpr auto f190 = faixas(u(190));
constexpr auto f18_210 = faixas(u(210), u(221), u(230), u(240), u(290));
constexpr auto f220 = faixas(u(220));
constexpr auto f311_390 = faixas(u(311), u(390));
constexpr auto f312 = faixas(u(312));
constexpr auto f410 = faixas(u(410));
constexpr auto f420 = faixas(u(420));
constexpr auto f920 = faixas(u(920));
constexpr auto f930 = faixas(u(930));
constexpr auto f940 = faixas(u(940));
constexpr auto f950_960 = faixas(u(950), u(960));
constexpr auto f970_980 = faixas(u(970), u(980));
constexpr auto f990 = faixas(u(990));
constexpr auto a18_001 = faixas(u(100), u(120), u(135), u(140), u(150), u(160), u(170), u(200), u(215), u(220), u(300), u(315), u(340), u(345), u(400));
constexpr auto a230_240_270_280 = faixas(u(230), u(240), u(270), u(280));
constexpr auto a230_270 = faixas(u(230), u(270));
constexpr auto a240_280 = faixas(u(240), u(280));
constexpr auto a200 = faixas(u(200));
constexpr auto a210 = faixas(u(210));
constexpr auto a200_230_240 = faixas(u(200), u(230), u(240));
constexpr auto a300 = faixas(u(300));
constexpr auto a310 = faixas(u(310));
constexpr auto a400 = faixas(u(400));
constexpr auto a410 = faixas(u(410));
constexpr auto a135_150_540_550 = faixas(u(135), u(150), u(540), u(550));
constexpr auto a540_560 = faixas(u(540), u(560));
constexpr auto a18_910 = faixas(u(100), u(200), u(300), u(340), u(400));
constexpr auto a100_115_400 = faixas(u(100), u(115), u(400));
constexpr auto a18_930 = faixas(u(130), u(135), u(150), u(160), u(170), u(550), u(560));
constexpr auto a110_115 = faixas(u(110), u(115));
constexpr auto a115_120 = faixas(u(115), u(120));
// Holds the number zero, which the message shows as 000. It is a real code that has to be typed: a
// blank application group is refused before the table is searched.
constexpr auto a000 = faixas(u(0));

constexpr auto f090 = faixas(u(90));
constexpr auto f110 = faixas(u(110));
constexpr auto f114 = faixas(u(114));
// The first range stops at 124 because 125 belongs to f19_110, whose row accepts 110 instead of
// 115. Widening it would make 125 match two rows in 2019.
constexpr auto f19_115 = faixas(Faixa{120, 124}, u(130), u(140), Faixa{212, 213}, u(221), u(230), u(240), u(610), u(920));
constexpr auto f19_110 = faixas(u(125), u(220), u(312), u(510), u(520));
constexpr auto f19_116 = faixas(u(190), Faixa{214, 215}, u(290), u(940));
constexpr auto f430 = faixas(u(430));
constexpr auto f530 = faixas(u(530));
constexpr auto f19_620 = faixas(u(620), u(630), u(950));
// Used for source 1 in 2019 and again in 2020 to 2021, so an edit reaches all three years.
constexpr auto a19_001 = faixas(u(100), u(110), u(115), u(120), u(135), u(140), u(150), u(160), u(170), u(200), u(210), u(215), u(220), u(300), u(310), u(315), u(340), u(345), u(400));
constexpr auto a19_090 = faixas(u(100), u(110), u(115), u(120), u(135), u(140), u(150), u(160), u(170), u(210), u(310), u(400));
constexpr auto a19_110 = faixas(u(215), u(220), u(230), u(240), u(270), u(280));
constexpr auto a215_220_240_280 = faixas(u(215), u(220), u(240), u(280));
constexpr auto a115 = faixas(u(115));
constexpr auto a115_116 = faixas(Faixa{115, 116});
constexpr auto a116_400 = faixas(u(116), u(400));
constexpr auto a135_150_550 = faixas(u(135), u(150), u(550));
constexpr auto a560 = faixas(u(560));
constexpr auto a540 = faixas(u(540));
constexpr auto a100_115_120 = faixas(u(100), u(115), u(120));
constexpr auto a19_910 = faixas(u(100), u(200), u(215), u(220), u(300), u(315), u(340), u(345), u(400));
constexpr auto a19_930 = faixas(u(130), u(135), u(150), u(160), u(170), u(540), u(550), u(560));
constexpr auto a115_116_120 = faixas(Faixa{115, 116}, u(120));

constexpr auto f20_113 = faixas(u(113), u(115));
// Adds 119 to the 2020 set. The next two pairs work alike: 2021 adds 118 beside 114, and 129
// beside 116 and 117. In 2020 those three sources match no row and are refused.
constexpr auto f21_113 = faixas(u(113), u(115), u(119));
constexpr auto f21_114 = faixas(u(114), u(118));
constexpr auto f20_116 = faixas(Faixa{116, 117});
constexpr auto f21_116 = faixas(Faixa{116, 117}, u(129));
constexpr auto f20_115 = faixas(Faixa{120, 124}, u(130), u(140), u(190), Faixa{212, 215}, u(221), u(230), u(240), u(290), u(610), u(920), u(940), Faixa{961, 962});
constexpr auto f550 = faixas(u(550));
constexpr auto f20_620 = faixas(u(620), u(630), u(950), u(990));
constexpr auto f20_971 = faixas(Faixa{971, 972}, Faixa{979, 980});

constexpr auto f500 = faixas(u(500));
constexpr auto f501 = faixas(u(501));
// In 2022 this key and f542 have separate rows with the same accepted codes, because their message
// texts are punctuated differently. From 2023 f23_540 joins them in a single row.
constexpr auto f540_541 = faixas(Faixa{540, 541});
constexpr auto f542 = faixas(u(542));
constexpr auto f543 = faixas(u(543));
// Gathers the many 2022 sources whose one accepted application group is 999. Sources left out of
// every key of the year are refused, not let through: 712 falls between the ranges ending at 711
// and starting at 715.
constexpr auto f22_999 = faixas(u(544), Faixa{550, 553}, Faixa{569, 576}, u(599), Faixa{600, 604}, Faixa{621, 622}, Faixa{631, 636}, Faixa{659, 661}, u(665), u(669), Faixa{700, 711}, Faixa{715, 717}, u(749), u(754), Faixa{757, 758}, Faixa{801, 802});
constexpr auto f718 = faixas(u(718));
constexpr auto f750_753 = faixas(Faixa{750, 753});
constexpr auto f755_756 = faixas(Faixa{755, 756});
constexpr auto f22_759 = faixas(u(759), u(761), u(799));
constexpr auto f800 = faixas(u(800));
constexpr auto f22_todos = faixas(Faixa{860, 862}, u(869), u(898));
constexpr auto f880 = faixas(u(880));
constexpr auto f899 = faixas(u(899));
// Used in 2022 and again from 2023 on, like most of the accepted sets below it, so an edit here is
// not confined to one year.
constexpr auto a22_500 = faixas(u(120), u(150), u(200), Faixa{215, 215}, u(220), u(300), u(315), u(999));
constexpr auto a120_150_999 = faixas(u(120), u(150), u(999));
constexpr auto a215_220_230_999 = faixas(u(215), u(220), u(230), u(999));
constexpr auto a215_220_999 = faixas(u(215), u(220), u(999));
constexpr auto a999 = faixas(u(999));
constexpr auto a200_215_220_999 = faixas(u(200), u(215), u(220), u(999));
constexpr auto a120_999 = faixas(u(120), u(999));
constexpr auto a150_999 = faixas(u(150), u(999));
constexpr auto a880 = faixas(u(200), u(215), u(220), u(300), u(315), u(999));

constexpr auto f23_500 = faixas(u(500), u(502));
constexpr auto f23_540 = faixas(Faixa{540, 542});
// Compared with the 2022 set, this one gains 605, 662 and 712 to 714. It no longer holds 749, 801
// and 802, which move to f23_719 and f24_719 but still accept 999.
constexpr auto f23_999 = faixas(u(544), Faixa{550, 553}, Faixa{569, 576}, u(599), Faixa{600, 605}, Faixa{621, 622}, Faixa{631, 636}, Faixa{659, 662}, u(665), u(669), Faixa{700, 717}, u(754), Faixa{757, 758});
constexpr auto f23_719 = faixas(u(719), u(749), Faixa{801, 804});
// The 2024 counterpart of the set above. Source 720 shows the split: it has no row in 2023 and is
// refused, while from 2024 it accepts 999.
constexpr auto f24_719 = faixas(Faixa{719, 721}, u(749), Faixa{801, 803});
constexpr auto f23_759 = faixas(Faixa{759, 761}, u(799));
constexpr auto f23_todos = faixas(Faixa{860, 862}, u(869), u(898));

// Rows are grouped by period, and the first one matching year and source wins. A rule that changes
// in a later year needs the old row closed before the new one starts, as f23_719 ends in 2023 and
// f24_719 begins in 2024; otherwise the earlier row would keep answering. Unlike the complement
// table, this one has no year guard in front of it, so a year that no row covers leads to refusal.
constexpr Linha kGruposAplicacao[] = {
    {kAntes, 2017, f001, a17_001, "\"100,120,130,131,200,300,340,400,500\""},
    {kAntes, 2017, f002, a110, "\"110\""},
    {kAntes, 2017, f003, a110_400_410, "\"110,400,410\""},
    {kAntes, 2017, f004, a100, "\"100\""},
    {kAntes, 2017, f007, a100_200_300, "\"100,200,300\""},
    {kAntes, 2017, f008, a200_240, "\"200,210,220,230,240\""},
    {kAntes, 2017, f009, a230_280, "\"230,240,250,260,270,280\""},
    {kAntes, 2017, f010, a300_340, "\"300,310,320,330,340\""},
    {kAntes, 2017, f011, a500_530, "\"500,510,520,530\""},
    {kAntes, 2017, f901, a17_001, "\"100,120,130,131,200,300,340,400,500\""},
    {kAntes, 2017, f902, a110, "\"110\""},
    {kAntes, 2017, f903, a110_400_410, "\"110,400,410\""},
    {kAntes, 2017, f904, a100, "\"100\""},
    {kAntes, 2017, f907, a100_200_300, "\"100,200,300\""},
    {kAntes, 2017, f908, a200_220, "\"200,210,220\""},
    {kAntes, 2017, f909, a230_280, "\"230,240,250,260,270,280\""},
    {kAntes, 2017, f910, a300_340, "\"300,310,320,330,340\""},
    {kAntes, 2017, f911, a500_530, "\"500,510,520,530\""},

    {2018, 2018, f001, a18_001, "\"100, 120, 135, 140, 150, 160, 170, 200, 215, 220, 300, 315, 340, 345, 400\""},
    {2018, 2018, f18_110, a230_240_270_280, "\"230, 240, 270 , 280\""},
    {2018, 2018, f112, a230_270, "\"230, 270\""},
    {2018, 2018, f113, a240_280, "\"240,280\""},
    {2018, 2018, f18_115, a200, "\"200\""},
    {2018, 2018, f120, a210, "\"210\""},
    {2018, 2018, f190, a200_230_240, "\"200, 230, 240\""},
    {2018, 2018, f18_210, a300, "\"300\""},
    {2018, 2018, f220, a310, "\"310\""},
    {2018, 2018, f311_390, a400, "\"400\""},
    {2018, 2018, f312, a410, "\"410\""},
    {2018, 2018, f410, a135_150_540_550, "\"135,150,540,550\""},
    {2018, 2018, f420, a540_560, "\"540,560\""},
    {2018, 2018, f910, a18_910, "\"100, 200, 300, 340, 400\""},
    {2018, 2018, f920, a100_115_400, "\"100,115,400\""},
    {2018, 2018, f930, a18_930, "\"130, 135, 150, 160, 170, 550, 560\""},
    {2018, 2018, f940, a110_115, "\"110,115\""},
    {2018, 2018, f950_960, a115_120, "\"115,120\""},
    {2018, 2018, f970_980, a000, "\"000\""},
    {2018, 2018, f990, a115_120, "\"115,120\""},

    {2019, 2019, f001, a19_001, "\"100, 110, 115, 120, 135, 140, 150, 160, 170, 200, 210, 215, 220, 300, 310, 315, 340, 345, 400\""},
    {2019, 2019, f090, a19_090, "\"100, 110, 115, 120, 135, 140, 150, 160, 170, 210,  310, 400\""},
    {2019, 2019, f110, a19_110, "\"215, 220, 230, 240, 270, 280\""},
    {2019, 2019, f112, a230_270, "\"230, 270\""},
    {2019, 2019, f113, a215_220_240_280, "\"215,220,240,280\""},
    {2019, 2019, f114, a19_110, "\"215, 220, 230, 240, 270, 280\""},
    {2019, 2019, f19_115, a115, "\"115\""},
    {2019, 2019, f19_110, a110, "\"110\""},
    {2019, 2019, f19_116, a115_116, "\"115,116\""},
    {2019, 2019, f311_390, a116_400, "\"116,400\""},
    {2019, 2019, f410, a135_150_550, "\"135,150,550\""},
    {2019, 2019, f420, a560, "\"560\""},
    {2019, 2019, f430, a540, "\"540\""},
    {2019, 2019, f530, a100_115_120, "\"100,115,120\""},
    {2019, 2019, f19_620, a115_120, "\"115,120\""},
    {2019, 2019, f910, a19_910, "\"100, 200, 215, 220, 300, 315, 340, 345, 400\""},
    {2019, 2019, f930, a19_930, "\"130, 135, 150, 160, 170, 540, 550, 560\""},
    {2019, 2019, f970_980, a000, "\"000\""},
    {2019, 2019, f990, a115_116_120, "\"115,116,120\""},

    {2020, 2021, f001, a19_001, "\"100, 110, 115, 120, 135, 140, 150, 160, 170, 200, 210, 215, 220, 300, 310, 315, 340, 345, 400\""},
    {2020, 2021, f090, a19_090, "\"100, 110, 115, 120, 135, 140, 150, 160, 170, 210, 310, 400\""},
    {2020, 2021, f112, a230_270, "\"230, 270\""},
    {2020, 2020, f20_113, a215_220_240_280, "\"215,220,240,280\""},
    {2021, 2021, f21_113, a215_220_240_280, "\"215,220,240,280\""},
    {2020, 2020, f114, a230_270, "\"230, 270\""},
    {2021, 2021, f21_114, a230_270, "\"230, 270\""},
    {2020, 2020, f20_116, a19_110, "\"215, 220, 230, 240, 270, 280\""},
    {2021, 2021, f21_116, a19_110, "\"215, 220, 230, 240, 270, 280\""},
    {2020, 2021, f20_115, a115, "\"115\""},
    {2020, 2021, f19_110, a110, "\"110\""},
    {2020, 2021, f311_390, a400, "\"400\""},
    {2020, 2021, f410, a135_150_550, "\"135,150,550\""},
    {2020, 2021, f420, a560, "\"560\""},
    {2020, 2021, f430, a540, "\"540\""},
    {2020, 2021, f530, a100_115_120, "\"100,115,120\""},
    {2020, 2021, f550, a100, "\"100\""},
    {2020, 2021, f20_620, a115_120, "\"115,120\""},
    {2020, 2021, f910, a19_910, "\"100, 200, 215, 220, 300, 315, 340, 345, 400\""},
    {2020, 2021, f930, a19_930, "\"130, 135, 150, 160, 170, 540, 550, 560\""},
    {2020, 2021, f20_971, a000, "\"000\""},

    {2022, 2022, f500, a22_500, "\"120, 150, 200, 215, 220, 300, 315, 999\""},
    {2022, 2022, f501, a120_150_999, "\"120, 150, 999\""},
    {2022, 2022, f540_541, a215_220_230_999, "\"215, 220, 230, 999\""},
    {2022, 2022, f542, a215_220_230_999, "\"215, 220, 230 ou 999\""},
    {2022, 2022, f543, a215_220_999, "\"215, 220 ou 999\""},
    {2022, 2022, f22_999, a999, "\"999\""},
    {2022, 2022, f718, a200_215_220_999, "\"200, 215, 220, 999\""},
    {2022, 2022, f750_753, a120_999, "\"120,999\""},
    {2022, 2022, f755_756, a150_999, "\"150,999\""},
    {2022, 2022, f22_759, a120_999, "\"120,999\""},
    {2022, 2022, f800, a150_999, "\"150,999\""},
    {2022, 2022, f22_todos, {}, "", true},
    {2022, 2022, f880, a880, "\"200, 215, 220, 300, 315 ou 999\""},
    {2022, 2022, f899, a120_999, "\"120,999\""},

    {2023, kDepois, f23_500, a22_500, "\"120, 150, 200, 215, 220, 300, 315, 999\""},
    {2023, kDepois, f501, a120_150_999, "\"120, 150, 999\""},
    {2023, kDepois, f23_540, a215_220_230_999, "\"215, 220, 230, 999\""},
    {2023, kDepois, f543, a215_220_999, "\"215, 220, 999\""},
    {2023, kDepois, f23_999, a999, "\"999\""},
    {2023, kDepois, f718, a200_215_220_999, "\"200, 215, 220, 999\""},
    {2023, 2023, f23_719, a999, "\"999\""},
    {2024, kDepois, f24_719, a999, "\"999\""},
    {2023, kDepois, f750_753, a120_999, "\"120, 999\""},
    {2023, kDepois, f755_756, a150_999, "\"150, 999\""},
    {2023, kDepois, f23_759, a120_999, "\"120, 999\""},
    {2023, kDepois, f800, a150_999, "\"150, 999\""},
    {2023, kDepois, f23_todos, {}, "", true},
    {2023, kDepois, f880, a880, "\"200, 215, 220, 300, 315, 999\""},
    {2023, kDepois, f899, a120_999, "\"120, 999\""},
};
// clang-format on

const Linha* procura(std::span<const Linha> tabela, int ano, int chave)
{
    // Walks the rows in table order and stops at the first whose year span and key set both match.
    // The result points into the table passed in, which here is one of the two constant arrays, so
    // it stays valid and must not be freed.
    for (const Linha& l : tabela)
        if (ano >= l.de && ano <= l.ate && listas::pertence(l.chaves, chave))
            return &l;
    // Null means that no row covers this key in this year. aceita turns that into a refusal.
    return nullptr;
}

// Whether the row found for the key accepts the code; the list text of a
// refusal goes to lista.
bool aceita(const Linha* linha, const QString& codigo, QString& lista)
{
    // A key without a row is refused, and lista keeps what the caller put in it. Both callers pass
    // an empty string, so their message then ends without a list of codes.
    if (linha == nullptr)
        return false;
    // The flag is tested first, so a row accepting everything never converts the code to a number.
    // Otherwise the trimmed text is compared as an integer, which lets "001" match u(1).
    if (linha->todos || listas::pertence(linha->aceitos, ConverteInteiroEstrito(Aparado(codigo))))
        return true;
    // Filled in just when a row exists and rejects the code; on acceptance the caller has no use
    // for it.
    lista = QString::fromUtf8(linha->texto);
    return false;
}

} // namespace

// Returns true when the pair is allowed or there is nothing to check, and then leaves msg empty.
// The complement selects the row and the source group is the code tested against it. In 2024, for
// instance, complement 9120 with group 705 passes, while group 753 gives a message listing 704 and
// 705.
bool ValidaComplFonteSagresPI(const ContextoFonte& c, const QString& fonGrupo, const QString& fonro,
                              QString& msg)
{
    // Cleared first so that a text left from an earlier call cannot survive a successful check.
    msg.clear();
    // The year is converted before the other arguments are looked at. The limits tested next
    // repeat the span of kComplementos: rows for another year have no effect until the limits
    // include it, and wider limits without rows would refuse every nonzero complement of the added
    // years.
    const int ano = ConverteInteiroEstrito(c.mexer);
    // Years without the court's table have nothing to check.
    if (ano < 2020 || ano > 2024)
        return true;
    // A blank complement is treated as zero, so the conversion below gets digits instead of an
    // empty text. Any other text is kept untrimmed for the message.
    const QString complemento = Aparado(fonro).isEmpty() ? QStringLiteral("0000") : fonro;
    // Zero means that no complement was given, and the check ends there whatever the source group
    // is. Without that exit, zero would find no row and be refused.
    const int valor = ConverteInteiroEstrito(Aparado(complemento));
    if (valor == 0)
        return true;
    QString lista;
    if (aceita(procura(kComplementos, ano, valor), fonGrupo, lista))
        return true;
    // Shows the complement as it was received, spaces included, since trimming was applied just
    // for the comparison.
    msg = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas "
                         "para o complemento de fonte \"") +
          complemento + QStringLiteral("\" seriam apenas as Fontes ") + lista;
    return false;
}

// Here the source group selects the row and the application group is tested against it. In 2018,
// source 112 accepts 230 and 270; application group 240 is refused with those two in the message.
// As in the complement check, msg is empty on success.
bool ValidaVinGrupoSagresPI(const ContextoFonte& c, const QString& fonGrupo,
                            const QString& vinGrupo, QString& msg)
{
    msg.clear();
    // Tested before any conversion or lookup, so a blank application group is refused even for the
    // sources whose row accepts every code. The message names the source, as there is no
    // application code to show.
    if (Aparado(vinGrupo).isEmpty()) {
        msg = QStringLiteral("Fonte de recurso \"") + fonGrupo +
              QStringLiteral("\" inválido para o SAGRES!");
        return false;
    }
    const int ano = ConverteInteiroEstrito(c.mexer);
    // Trimmed for the lookup, while the message below uses fonGrupo as it came in.
    const int grupo = ConverteInteiroEstrito(Aparado(fonGrupo));
    QString lista;
    // A source unknown for the year and an application group missing from the row's set both end
    // in the same message. They differ in the list at its end, which is empty in the first case.
    if (aceita(procura(kGruposAplicacao, ano, grupo), vinGrupo, lista))
        return true;
    msg = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas "
                         "para a Fonte \"") +
          fonGrupo + QStringLiteral("\" seriam apenas os grupos de código de aplicação ") + lista;
    return false;
}

} // namespace velta::tabelas
