/*
 * Decides whether the use, group, code and detailed-code fields of a funding source are valid for
 * a state and an exercise year. The rules are constant tables: number ranges are combined into
 * lists, lists are placed in rows with a span of years, and rows are gathered by state, one table
 * per field. The four public functions differ only in the table they hand to avalia, which finds
 * the state and the first row covering the year; avaliaLinha then applies that row. A state absent
 * from a table accepts every text for that field, and a failed conversion becomes an invalid
 * result with its message in motivo. Nothing is changed at run time, so the calls need no order
 * among themselves.
 */
#include "validation/regras_fonte.h"

#include "pcasp/regras_texto.h"
#include "shell/erros.h"
#include "validation/listas.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velta {

namespace {

using listas::Composta;
using listas::Faixa;
using listas::kG22;
using listas::kG23;
using listas::kS22;
using listas::kS23Mais;
using listas::Lista;
using listas::Valor;

using listas::kAntes;
using listas::kDepois;

// clang-format off
// Groups of RR by exercise year.
constexpr Faixa kG14[] = {{1, 11}, {901, 911}};
constexpr Faixa kG17[] = {{1, 17}, {901, 915}, {917, 917}};
constexpr Faixa kG18[] = {
    {1, 1}, {111, 121}, {130, 130}, {140, 140}, {190, 190}, {211, 221}, {230, 230}, {240, 240},
    {290, 290}, {311, 312}, {390, 390}, {410, 410}, {420, 420}, {450, 450}, {910, 910},
    {920, 920}, {930, 930}, {940, 940}, {950, 950}, {970, 970}, {980, 980}, {990, 990}};
constexpr Faixa kG19[] = {
    {1, 1}, {90, 90}, {111, 115}, {118, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530},
    {540, 540}, {550, 550}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920},
    {930, 930}, {940, 940}, {950, 950}, {971, 972}, {979, 980}, {990, 990}};
// Joined to kG19 for RR in 2021. There 116 and 117 close the gap between 111 to 115 and 118 to
// 125, so all of 111 to 125 is valid that year and not before.
constexpr Faixa kG21Mais[] = {{116, 117}, {129, 129}, {961, 962}};
constexpr Faixa kU19[] = {{1, 2}};
constexpr Faixa kU22[] = {{1, 2}, {9, 9}};

// Groups of the other states.
constexpr Faixa kGP18[] = {
    {1, 1}, {110, 110}, {112, 120}, {130, 130}, {140, 140}, {190, 190}, {210, 210}, {220, 221},
    {230, 230}, {240, 240}, {290, 290}, {311, 312}, {390, 390}, {410, 410}, {420, 420},
    {910, 910}, {920, 920}, {930, 930}, {940, 940}, {950, 950}, {960, 960}, {970, 970},
    {980, 980}, {990, 990}};
constexpr Faixa kGP19[] = {
    {1, 1}, {90, 90}, {110, 110}, {112, 114}, {120, 125}, {130, 130}, {140, 140}, {190, 190},
    {212, 215}, {220, 221}, {230, 230}, {240, 240}, {290, 290}, {311, 312}, {390, 390},
    {410, 410}, {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530}, {610, 610},
    {620, 620}, {630, 630}, {910, 910}, {920, 920}, {930, 930}, {940, 940}, {950, 950},
    {970, 970}, {980, 980}, {990, 990}};
constexpr Faixa kGP20[] = {
    {1, 1}, {90, 90}, {112, 117}, {120, 125}, {130, 130}, {140, 140}, {190, 190}, {212, 215},
    {220, 221}, {230, 230}, {240, 240}, {290, 290}, {311, 312}, {390, 390}, {410, 410},
    {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530}, {550, 550}, {610, 610},
    {620, 620}, {630, 630}, {910, 910}, {920, 920}, {930, 930}, {940, 940}, {950, 950},
    {961, 962}, {971, 972}, {979, 980}, {990, 990}};
// Joined to kGP20 for PI in 2021: 118 and 119 fill the hole between 112 to 117 and 120 to 125.
constexpr Faixa kGP21Mais[] = {{118, 119}, {129, 129}};
// Joined to kG19, a list of RR, for RN in 2021. A change to kG19 therefore reaches both states.
constexpr Faixa kGN21Mais[] = {{560, 560}, {961, 962}};
constexpr Faixa kGM[] = {{0, 0}, {10, 14}, {20, 25}, {30, 32}, {40, 40}};
constexpr Faixa kGS13[] = {
    {0, 5}, {10, 10}, {12, 31}, {50, 51}, {70, 71}, {80, 82}, {88, 94}};
constexpr Faixa kSE17[] = {
    {0, 0}, {1111, 1111}, {1121, 1122}, {1124, 1124}, {1131, 1131}, {1141, 1141},
    {1151, 1151}, {2111, 2111}, {2121, 2122}, {2124, 2124}, {2131, 2131}, {2141, 2141},
    {2151, 2151}, {3110, 3110}, {3120, 3120}};
constexpr Faixa kSM23[] = {
    {0, 0}, {1001, 1002}, {1070, 1070}, {1111, 1111}, {1121, 1121}, {2111, 2111},
    {2121, 2121}, {3110, 3110}, {3120, 3120}, {3210, 3210}, {3220, 3220}, {7336, 7336},
    {7339, 7339}, {7350, 7350}, {7400, 7400}, {7407, 7407}};

// Fragments the lists above add or take out.
constexpr Faixa k2[] = {{1, 2}};
constexpr Faixa k0a6[] = {{0, 6}};
constexpr Faixa k0a5[] = {{0, 5}};
constexpr Faixa k0a4[] = {{0, 4}};
constexpr Faixa k0[] = {{0, 0}};
// The digits in a fragment's name are either separate codes or one code: this one holds 1, 2 and
// 9, not 129, while k711 below holds the single code 711.
constexpr Faixa k129[] = {{1, 2}, {9, 9}};
constexpr Faixa k1a9[] = {{1, 9}};
constexpr Faixa k0a6e9[] = {{0, 6}, {9, 9}};
constexpr Faixa k12369[] = {{1, 3}, {6, 6}, {9, 9}};
constexpr Faixa k139[] = {{1, 1}, {3, 3}, {9, 9}};
constexpr Faixa k13[] = {{1, 1}, {3, 3}};
constexpr Faixa k711[] = {{711, 711}};
constexpr Faixa k719[] = {{719, 719}};
constexpr Faixa k704[] = {{704, 704}};
constexpr Faixa k720e721[] = {{720, 721}};
// PB and PI add this to kG22 in 2022. With 700 to 710 and 715 to 718 already there, every group
// from 700 to 719 becomes valid.
constexpr Faixa k711a714e719[] = {{711, 714}, {719, 719}};
constexpr Faixa k662e711a714e719[] = {{662, 662}, {711, 714}, {719, 719}};
constexpr Faixa k760e803[] = {{760, 760}, {803, 803}};
// Used as the part taken out: kG22 has 599 to 604 and 715 to 718, so 599 to 603 stay valid and the
// second range goes entirely.
constexpr Faixa k604e715a718[] = {{604, 604}, {715, 718}};
constexpr Faixa k604e715a718e760e803[] = {{604, 604}, {715, 718}, {760, 760}, {803, 803}};
constexpr Faixa k711e720e721e898[] = {{711, 711}, {720, 721}, {898, 898}};
constexpr Faixa k704e711e898[] = {{704, 704}, {711, 711}, {898, 898}};
constexpr Faixa k720e721e757[] = {{720, 721}, {757, 757}};
constexpr Faixa kMenosMG23[] = {
    {713, 713}, {720, 721}, {757, 757}, {760, 760}, {803, 803}, {860, 861}, {880, 880}};
// Differs from the 2023 list in two places: 704 is now taken out, and 720 and 721 are no longer,
// so MG accepts those two from 2024.
constexpr Faixa kMenosMG24[] = {
    {704, 704}, {713, 713}, {757, 757}, {760, 760}, {803, 803}, {860, 861}, {880, 880}};
// Taken out of kS22 for RN in 2022. From 1121 to 1125 only 1121, 1122 and 1124 are left, and the
// 2121 to 2125 range loses the same endings.
constexpr Faixa kMenosSR22[] = {
    {1123, 1123}, {1125, 1125}, {1132, 1132}, {2123, 2123}, {2125, 2125}, {2132, 2132}};
constexpr Faixa k2122[] = {{2122, 2122}};
constexpr Faixa k7350[] = {{7350, 7350}};
constexpr Faixa k9010a9020[] = {{9010, 9020}};
constexpr Faixa k7001a7006[] = {{7001, 7006}};
constexpr Faixa kSP17[] = {{1, 7}, {91, 97}};
constexpr Faixa kSP18[] = {{1, 8}, {91, 98}};
constexpr Faixa kSP21[] = {{1, 8}, {19, 19}, {91, 98}};

// Especificações of the other states, in the years before the national list.
constexpr Faixa kPB18[] = {
    {1, 1}, {90, 90}, {111, 115}, {120, 125}, {130, 130}, {140, 140}, {190, 190}, {211, 213},
    {220, 220}, {230, 230}, {240, 240}, {290, 290}, {311, 312}, {390, 390}, {410, 410},
    {420, 420}, {450, 450}, {910, 910}, {920, 920}, {930, 930}, {940, 940}, {950, 950},
    {970, 970}, {980, 980}, {990, 990}};
constexpr Faixa kPB20[] = {
    {1, 1}, {90, 90}, {111, 115}, {120, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {450, 450}, {510, 510}, {520, 520},
    {530, 530}, {540, 540}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920},
    {930, 930}, {940, 940}, {950, 950}, {961, 962}, {971, 972}, {979, 980}, {990, 993}};
// Joined to kPB20 for 2021. The groups 116 and 117 stay invalid, since kPB20 stops at 115 and goes
// on at 120.
constexpr Faixa kPB21Mais[] = {{118, 119}, {199, 199}};
constexpr Faixa kMA18[] = {
    {0, 3}, {5, 5}, {12, 19}, {22, 25}, {29, 31}, {40, 40}, {90, 93}};
constexpr Faixa kMA19[] = {
    {0, 5}, {12, 19}, {22, 25}, {29, 33}, {35, 35}, {40, 40}, {90, 93}};
constexpr Faixa kMA20[] = {
    {0, 5}, {12, 19}, {22, 25}, {29, 37}, {40, 40}, {90, 93}};
constexpr Faixa kPA[] = {
    {0, 2}, {4, 6}, {8, 9}, {11, 11}, {13, 13}, {15, 17}, {19, 19}, {21, 22}, {24, 24},
    {29, 33}, {36, 43}, {45, 48}, {50, 68}, {70, 81}};
constexpr Faixa kMS13[] = {
    {0, 0}, {2, 17}, {19, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 37}, {49, 53}, {56, 59},
    {61, 61}, {71, 74}, {501, 505}};
constexpr Faixa kMS14[] = {
    {0, 5}, {10, 10}, {12, 31}, {41, 44}, {47, 48}, {50, 51}, {70, 71}, {80, 82}, {86, 86},
    {88, 94}};
constexpr Faixa kMS19[] = {
    {0, 5}, {10, 10}, {12, 34}, {41, 44}, {47, 48}, {50, 51}, {54, 54}, {60, 61}, {70, 71},
    {80, 82}, {84, 86}, {88, 94}};
constexpr Faixa kMS20[] = {
    {0, 5}, {7, 7}, {10, 10}, {12, 34}, {41, 44}, {47, 48}, {50, 51}, {54, 55}, {60, 61},
    {65, 65}, {68, 68}, {70, 71}, {75, 76}, {80, 82}, {84, 86}, {88, 94}};
constexpr Faixa kMS21[] = {
    {0, 5}, {7, 7}, {10, 10}, {12, 34}, {41, 44}, {47, 48}, {50, 55}, {59, 66}, {68, 68},
    {70, 71}, {75, 76}, {80, 82}, {84, 86}, {88, 94}};
constexpr Faixa kGO19[] = {
    {0, 6}, {8, 8}, {10, 10}, {12, 32}, {50, 51}, {58, 58}, {70, 78}, {89, 94}};
// GO reaches its 2020 list by adding these to kGO19, where 70 to 78 is already valid. Code 79 is
// still refused in 2020 and enters with kGO21, whose range runs from 70 to 86.
constexpr Faixa kGO20Mais[] = {{80, 82}};
constexpr Faixa kGO21[] = {
    {0, 6}, {8, 8}, {10, 10}, {12, 32}, {50, 51}, {58, 58}, {70, 86}, {89, 94}};
constexpr Faixa kGO22[] = {
    {0, 33}, {35, 44}, {50, 51}, {58, 58}, {70, 86}, {90, 93}, {95, 95}, {869, 869}};
constexpr Faixa kGO23Mais[] = {{87, 87}, {98, 98}};
constexpr Faixa kMG23[] = {{0, 7}, {10, 10}, {12, 12}, {14, 51}};
constexpr Faixa kMT14[] = {
    {0, 2}, {12, 19}, {21, 27}, {29, 30}, {41, 43}, {50, 54}, {81, 81}, {90, 94}};
constexpr Faixa kMT15[] = {
    {0, 4}, {12, 19}, {21, 24}, {29, 30}, {41, 43}, {80, 81}, {90, 94}};
constexpr Faixa kMT16[] = {
    {0, 2}, {12, 12}, {14, 19}, {21, 27}, {29, 30}, {41, 43}, {50, 54}, {81, 81}, {90, 94}};
constexpr Faixa kMT17[] = {
    {0, 2}, {12, 19}, {21, 27}, {29, 32}, {41, 44}, {50, 54}, {81, 82}, {90, 93}};
constexpr Faixa kMT18[] = {
    {0, 2}, {12, 12}, {14, 19}, {21, 27}, {29, 32}, {41, 44}, {46, 47}, {50, 54}, {81, 82},
    {90, 93}};
constexpr Faixa kMT19[] = {
    {0, 2}, {12, 12}, {14, 19}, {21, 27}, {29, 32}, {37, 37}, {41, 47}, {50, 54}, {81, 84},
    {90, 94}};
constexpr Faixa kMT20[] = {
    {0, 2}, {12, 12}, {14, 19}, {21, 27}, {29, 37}, {41, 47}, {50, 54}, {70, 72}, {81, 84},
    {90, 94}};
constexpr Faixa kBA19[] = {
    {0, 4}, {10, 10}, {14, 16}, {18, 24}, {28, 30}, {42, 42}, {44, 44}, {50, 50}, {80, 86},
    {90, 96}};
constexpr Faixa kBA20[] = {
    {0, 4}, {9, 10}, {14, 16}, {18, 24}, {28, 30}, {42, 42}, {44, 44}, {50, 50}, {55, 55},
    {80, 86}, {90, 97}};
constexpr Faixa kRO16[] = {{0, 17}, {19, 22}, {90, 94}};
constexpr Faixa kRO17[] = {{0, 26}, {46, 46}, {81, 81}, {90, 94}};
constexpr Faixa kRO18[] = {{0, 26}, {90, 94}};
constexpr Faixa kRO19[] = {{0, 6}, {8, 17}, {19, 28}, {90, 94}};
constexpr Faixa kRO20[] = {{0, 6}, {8, 33}, {90, 94}};

// Detailed codes.
constexpr Faixa kPA18[] = {
    {1001, 1001}, {1021, 1021}, {1111, 1120}, {1130, 1130}, {1140, 1140}, {1190, 1190},
    {1211, 1221}, {1230, 1230}, {1240, 1240}, {1290, 1290}, {1311, 1312}, {1390, 1390},
    {1410, 1410}, {1420, 1420}, {1450, 1450}, {1910, 1910}, {1920, 1920}, {1930, 1930},
    {1940, 1940}, {1950, 1950}, {1970, 1970}, {1980, 1980}, {1990, 1990}, {2001, 2001},
    {2021, 2021}, {2111, 2120}, {2130, 2130}, {2140, 2140}, {2190, 2190}, {2211, 2221},
    {2230, 2230}, {2240, 2240}, {2290, 2290}, {2311, 2312}, {2390, 2390}, {2410, 2410},
    {2420, 2420}, {2450, 2450}, {2910, 2910}, {2920, 2920}, {2930, 2930}, {2940, 2940},
    {2950, 2950}};
constexpr Faixa kMAF18[] = {{0, 0}, {7, 16}, {21, 28}, {49, 57}};
constexpr Faixa kMAF19[] = {{0, 2}, {15, 16}, {21, 28}, {49, 57}, {99, 99}};
// The codes of MA change shape from year to year: two digits at most in 2019, nine digits here,
// four in 2021. The lists of neighbouring years therefore can't be built from one another by
// adding or taking out a few codes.
constexpr Faixa kMAF20[] = {
    {100000000, 100000000}, {101000000, 101000000}, {102000000, 102000000},
    {105000015, 105000016}, {114000001, 114000004}, {115000049, 115000059},
    {116000000, 116000000}, {117000000, 117000000}, {118000000, 118000000},
    {119000000, 119000000}, {122000054, 122000057}, {123000054, 123000057},
    {124000054, 124000057}, {125000054, 125000057}, {129000000, 129000001},
    {130000000, 130000000}, {131000000, 131000000}, {132000000, 132000001},
    {133000000, 133000000}, {134000000, 134000000}, {135000000, 135000001},
    {135000099, 135000099}, {136000001, 136000002}, {137000000, 137000000},
    {140000000, 140000000}, {190000021, 190000024}, {191000025, 191000028},
    {192000000, 192000000}, {193000000, 193000000}, {200000000, 200000000},
    {203000000, 203000000}, {204000000, 204000000}, {212000000, 212000000},
    {213000000, 213000000}, {224000054, 224000055}, {292000000, 292000000},
    {293000000, 293000000}};
constexpr Faixa kMAF21[] = {
    {1001, 1001}, {1090, 1090}, {1111, 1115}, {1118, 1125}, {1129, 1130}, {1140, 1140},
    {1150, 1152}, {1190, 1190}, {1199, 1199}, {1211, 1215}, {1220, 1220}, {1230, 1230},
    {1240, 1240}, {1250, 1250}, {1290, 1290}, {1311, 1312}, {1390, 1390}, {1410, 1410},
    {1420, 1420}, {1430, 1430}, {1450, 1450}, {1510, 1510}, {1520, 1520}, {1530, 1530},
    {1540, 1540}, {1610, 1610}, {1620, 1620}, {1630, 1630}, {1910, 1910}, {1920, 1920},
    {1930, 1930}, {1940, 1940}, {1950, 1950}, {1961, 1962}, {1971, 1972}, {1979, 1980},
    {1990, 1992}, {2001, 2001}, {2090, 2090}, {2111, 2115}, {2118, 2125}, {2129, 2130},
    {2140, 2140}, {2150, 2152}, {2190, 2190}, {2199, 2199}, {2211, 2215}, {2220, 2220},
    {2230, 2230}, {2240, 2240}, {2250, 2250}, {2290, 2290}, {2311, 2312}, {2390, 2390},
    {2410, 2410}, {2420, 2420}, {2430, 2430}, {2450, 2450}, {2510, 2510}, {2520, 2520},
    {2530, 2530}, {2540, 2540}, {2610, 2610}, {2620, 2620}, {2630, 2630}, {2910, 2910},
    {2920, 2920}, {2930, 2930}, {2940, 2940}, {2950, 2950}, {2961, 2962}, {2971, 2972},
    {2979, 2980}, {2990, 2990}};
constexpr Faixa kROF16[] = {{0, 85}, {99, 99}};
constexpr Faixa kROF17[] = {{0, 97}, {99, 99}};
constexpr Faixa kROF19[] = {{0, 98}, {9999, 9999}};
constexpr Faixa kROF20[] = {{0, 104}, {9999, 9999}};
// MT detailed codes up to 2021, as multipliers of 1000.
constexpr Faixa kMTF16[] = {
    {0, 0}, {2, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 37}, {49, 60}};
constexpr Faixa kMTF17[] = {
    {0, 0}, {2, 20}, {29, 29}, {31, 32}, {36, 38}, {49, 61}, {70, 70}};
constexpr Faixa kMTF19[] = {
    {0, 0}, {2, 23}, {29, 29}, {31, 32}, {36, 38}, {49, 61}, {70, 70}};
constexpr Faixa kMTF20[] = {
    {0, 0}, {2, 23}, {29, 29}, {31, 32}, {36, 38}, {49, 61}, {70, 78}, {80, 80}, {82, 82},
    {111, 112}};
constexpr Faixa kMTF21[] = {
    {0, 0}, {2, 25}, {27, 29}, {31, 32}, {36, 38}, {49, 61}, {70, 78}, {80, 82}, {111, 112}};
// Unlike the MT lists above, these are the codes themselves and not multipliers, so the rows that
// use them must leave escala at 1. With 1000 there, 600 would stand for 600000.
constexpr Faixa kMTF22[] = {
    {0, 0}, {600, 605}, {609, 609}, {700, 701}, {750, 750}, {800, 804}, {901, 901},
    {1001000, 1001000}, {1002000, 1002000}, {1070000, 1070000}, {1111000, 1111000},
    {1121000, 1121000}, {2111000, 2111000}, {2121000, 2121000}, {3110000, 3110000},
    {3110800, 3110800}, {3120000, 3120000}, {3120800, 3120800}, {3210000, 3210000},
    {3220000, 3220000}};
constexpr Faixa kMTF24Mais[] = {{699, 699}, {1001750, 1001750}, {1002750, 1002750}};
// Taken out of kMTF22 from 2024: of 600 to 605, the codes 600 to 603 and 605 remain.
constexpr Faixa k604[] = {{604, 604}};
constexpr Faixa kMGF23[] = {
    {0, 0}, {1001, 1002}, {1070, 1070}, {1111, 1111}, {1121, 1121}, {2111, 2111},
    {2121, 2121}, {3110, 3110}, {3120, 3120}, {3210, 3210}, {3220, 3220}, {7000, 7001}};
constexpr Faixa kPIF23[] = {
    {1111, 1111}, {1121, 1121}, {2111, 2111}, {2121, 2121}, {3120, 3120}, {3220, 3220},
    {7000, 7004}, {9120, 9120}, {9999, 9999}};

// The long detailed-code lists of PA, PE, SE and CE: only the codes the
// courts' tables are known by (their first and last codes) are held, each
// remainder with every use digit of the list. See the README.
constexpr Faixa kUso1[] = {{1, 1}};
constexpr Faixa kUso12[] = {{1, 2}};
// Every use digit is paired with every remainder, so adding a digit here widens all the lists of
// PE and SE that share it, in each of their years.
constexpr Faixa kUso129[] = {{1, 2}, {9, 9}};
constexpr Faixa kRestoPA19[] = {
    {10000, 10000}, {900000, 900000}, {1110000, 1110000}, {9790000, 9800000}, {9900000, 9900000}};
// Remainders are numbers, so their leading zeros are not written: 10000 stands for the seven
// digits 0010000, and with use 1 or 2 gives the codes 10010000 and 20010000.
constexpr Faixa kRestoPA20[] = {
    {10000, 10000}, {900000, 900000}, {1110000, 1110000}, {1111111, 1111111},
    {9800000, 9800000}, {9900000, 9900000}};
constexpr Faixa kRestoPA21[] = {
    {10000, 10000}, {11111, 11111}, {11121, 11121}, {9800000, 9800000}, {9900000, 9900000}};
constexpr Faixa kRestoPA22[] = {
    {5000000, 5000000}, {5001001, 5001002}, {5003110, 5003110}, {8980000, 8980000},
    {8990000, 8990000}};
constexpr Faixa kRestoPA23[] = {
    {5000000, 5000000}, {5001001, 5001002}, {5003210, 5003210}, {8980000, 8980000},
    {8990000, 8990000}};
constexpr Faixa kRestoPE21[] = {
    {10000, 10000}, {900000, 910000}, {9800000, 9800000}, {9900000, 9900000}};
constexpr Faixa kRestoPE22[] = {
    {5000000, 5000000}, {5001001, 5001002}, {5010000, 5010000}, {8980000, 8980000},
    {8990000, 8990000}};
constexpr Faixa kRestoSE20[] = {
    {10000, 10000}, {15173, 15173}, {19919, 19919}, {9903110, 9903110}, {9903120, 9903120}};
constexpr Faixa kRestoSE22[] = {
    {5000000, 5000000}, {5001001, 5001002}, {5010000, 5010000}, {8690000, 8690000},
    {8800000, 8800000}};
constexpr Faixa kRestoSE23[] = {
    {5000000, 5000000}, {5001001, 5001002}, {5010000, 5010000}, {8690000, 8690000},
    {8800000, 8800000}, {8981401, 8981401}};
constexpr Faixa kRestoCE19[] = {
    {1000000, 1000000}, {90000000, 90000000}, {111000000, 111000000},
    {990000001, 990000003}};
// Nine digits follow the use digit here, so 1000000 is 001000000 and the whole code is 1001000000.
// The last range starts at 990000000, which the list up to 2019 leaves out.
constexpr Faixa kRestoCE20[] = {
    {1000000, 1000000}, {90000000, 90000000}, {111000000, 111000000},
    {990000000, 990000003}};
constexpr Faixa kRestoCE22[] = {
    {500000000, 500000000}, {500100100, 500100100}, {500100200, 500100200},
    {899000000, 899000001}};
constexpr Faixa kRestoCE23[] = {
    {500000000, 500000000}, {500100100, 500100100}, {500100200, 500100200},
    {501000000, 501000000}, {899000000, 899000002}};
// clang-format on

constexpr Composta kPA19{8, kUso12, kRestoPA19};
constexpr Composta kPA20{8, kUso12, kRestoPA20};
constexpr Composta kPA21{8, kUso12, kRestoPA21};
constexpr Composta kPA22{8, kUso12, kRestoPA22};
constexpr Composta kPA23{8, kUso12, kRestoPA23};
// The width counts the use digit: 8 means one use digit and seven of remainder. PE takes only use
// 1 in 2021, so 20010000 is invalid although its remainder is listed.
constexpr Composta kPE21{8, kUso1, kRestoPE21};
constexpr Composta kPE22{8, kUso129, kRestoPE22};
constexpr Composta kSE20{8, kUso12, kRestoSE20};
constexpr Composta kSE22{8, kUso129, kRestoSE22};
constexpr Composta kSE23{8, kUso129, kRestoSE23};
// Ten digits, so the use digit is found by dividing by 1000000000. Codes with use 2, allowed from
// 2020, exceed the 32-bit limit of 2147483647 and depend on the 64-bit path in valor.
constexpr Composta kCE19{10, kUso1, kRestoCE19};
constexpr Composta kCE20{10, kUso12, kRestoCE20};
constexpr Composta kCE22{10, kUso12, kRestoCE22};
constexpr Composta kCE23{10, kUso12, kRestoCE23};

constexpr Lista kListaG22{kG22};
constexpr Lista kListaG23{kG23};
constexpr Lista kListaS22{kS22};
constexpr Lista kListaS23{kS22, kS23Mais};
// The 2023 list without 2122, shared by the detailed codes of BA and RS. The part taken out is
// tested first, so 2122 is refused although the range 2121 to 2125 of kS22 holds it.
constexpr Lista kListaSA{kS22, kS23Mais, k2122};

// What a row does with a blank (only control characters and blanks) or an
// empty text before anything else.
enum class Vazio {
    // The difference from BrancoFalso shows in motivo: a refused conversion leaves its message
    // there, while a blank refused by the row leaves motivo empty.
    Nenhum,          // nothing: the rule goes on (and a conversion refuses it)
    BrancoFalso,     // a blank text is invalid
    VazioFalso,      // the empty text is invalid; blanks go on
    BrancoVerdadeiro // a blank text is valid
};

// Reached only after the blank rule, the two exceptions and the length condition. Falso and
// Verdadeiro therefore speak of the texts those steps let through, and a Verdadeiro row can still
// refuse some.
enum class Modo {
    Lista,      // the text's value is in the list
    Falso,      // no code is valid
    Verdadeiro, // every code is valid
    Textos,     // the text is one of the given texts, without conversion
    Especial    // a rule of its own
};

// How the value of the text is read.
enum class Leitura { Crua, Aparada };

// A length condition on the text, before any conversion.
struct Tamanho
{
    // Nenhuma switches the condition off whatever the other two members hold. Cru counts the
    // characters as given, blanks included; Aparado counts those left after trimming.
    enum class Medida { Nenhuma, Cru, Aparado } medida = Medida::Nenhuma;
    enum class Teste { Igual, Maior, Menor } teste = Teste::Igual;
    int n = 0;

    bool aceita(const QString& x) const
    {
        if (medida == Medida::Nenhuma)
            return true;
        // Lengths are counted in characters, not in digits of the value, so padding zeros count:
        // 0500 has length 4 although its value is 500.
        const qsizetype t = medida == Medida::Cru ? x.size() : Aparado(x).size();
        switch (teste) {
        case Teste::Igual:
            return t == n;
        case Teste::Maior:
            return t > n;
        case Teste::Menor:
            return t < n;
        }
        // Only a value outside the enumeration gets here, as each of the three tests returns
        // above.
        return false;
    }
};

// Stops a padded group such as 0500 before its value, which is in the list, is looked at.
constexpr Tamanho kTres{Tamanho::Medida::Cru, Tamanho::Teste::Igual, 3};
constexpr Tamanho kMaisDeTres{Tamanho::Medida::Cru, Tamanho::Teste::Maior, 3};
// Applied to the code of MS from 2023. The list holds 0, so a single 0 would pass by value; with
// this condition it must be written with at least four characters, as in 0000.
constexpr Tamanho kMaisDeTresAparado{Tamanho::Medida::Aparado, Tamanho::Teste::Maior, 3};
constexpr Tamanho kQuatroAparado{Tamanho::Medida::Aparado, Tamanho::Teste::Igual, 4};
// The empty text has length 0 and meets this condition too, so a row that must refuse it has to
// say so through vazio.
constexpr Tamanho kMenosDeCinco{Tamanho::Medida::Cru, Tamanho::Teste::Menor, 5};

using Especial = bool (*)(const ContextoFonte&, const QString&, int ano);

// One row of a state's rules: the years it covers and what it asks.
struct Linha
{
    // Left alone, the two limits cover every year. The tables name members with designated
    // initializers, which must follow the order of declaration, so moving a member here breaks the
    // rows that use both it and its neighbours.
    int de = kAntes;
    int ate = kDepois;
    Modo modo = Modo::Lista;
    Vazio vazio = Vazio::Nenhum;
    // Read only in Modo::Lista. The default is an empty list, which contains no value, so a row
    // that forgets it refuses every code that gets this far.
    Lista lista{};
    Leitura leitura = Leitura::Crua;
    Tamanho tamanho{};
    std::span<const char* const> textos{};
    // When false the comparison is exact, and a blank before or after the text makes it invalid.
    bool textosAparados = false;
    // Lifts the length, mode and list conditions but not the blank rule, which has already been
    // applied by then.
    bool excecaoMG = false;   // valid for the MG exception entity
    bool planoPadrao = false; // valid when the standard chart applies
    // Must be set in every row with Modo::Especial, since it is called without a null test. It
    // receives the exercise year as its last argument.
    Especial especial = nullptr;
};

struct Estado
{
    // Compared with the uf of the context exactly, capitals included. A state written in another
    // way matches no entry, and its texts are then all accepted.
    const char* uf;
    // Only a view of a constant array, which has to outlive this entry; the tables below all point
    // to arrays of the same lifetime.
    std::span<const Linha> linhas;
};

bool branco(const QString& texto)
{
    return Aparado(texto).isEmpty();
}

// The value of a text as the suite converted it, in 64 bits so that the ten
// digits of the detailed codes of CE fit; anything else that is not a
// 32-bit number is refused as the suite's conversion refused it.
Valor valor(const QString& texto)
{
    // The strict 32-bit conversion has the first word. What follows sees only the texts it
    // refused, such as 2500100100, which is above 2147483647.
    if (const auto v = InteiroEstrito(texto))
        return *v;
    qsizetype i = 0;
    // Only spaces are skipped, and only in front. A tab, a sign or a blank after the digits makes
    // the all-digits test below fail.
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    const QString digitos = texto.mid(i);
    const bool soDigitos =
        !digitos.isEmpty() && std::all_of(digitos.begin(), digitos.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    bool ok = false;
    // A digit string too long even for 64 bits leaves ok false, so overflow is refused and not cut
    // to a wrong value. The flag also stays false when the text is not all digits, which lets one
    // test below cover every failure.
    const Valor v = soDigitos ? digitos.toLongLong(&ok) : 0;
    // The exception is meant to reach avalia, which turns it into an invalid result. It carries
    // the text as received, with its leading spaces.
    if (!ok)
        throw ErroConversao::inteiroInvalido(texto);
    return v;
}

// Applies one row, from the cheapest questions to the conversion: blank text, exceptions, length,
// then mode. The order matters, because an early answer avoids the conversion and its exception,
// and because each step may rely on the ones before it.
bool avaliaLinha(const Linha& l, const ContextoFonte& c, const QString& x, int ano)
{
    switch (l.vazio) {
    case Vazio::Nenhum:
        break;
    case Vazio::BrancoFalso:
        if (branco(x))
            return false;
        break;
    case Vazio::VazioFalso:
        if (x.isEmpty())
            return false;
        break;
    case Vazio::BrancoVerdadeiro:
        if (branco(x))
            return true;
        break;
    }
    // These two come after the blank rule and before the length, so an excepted entity still can't
    // send a blank where the row forbids it, but may send a code of any length or form.
    if (l.excecaoMG && c.excecaoMG)
        return true;
    if (l.planoPadrao && c.utilizaPlanoPadrao)
        return true;
    // A wrong length is invalid without a message, as no conversion has been tried yet.
    if (!l.tamanho.aceita(x))
        return false;
    switch (l.modo) {
    case Modo::Falso:
        return false;
    case Modo::Verdadeiro:
        return true;
    case Modo::Textos: {
        // Texts are compared as written, never as numbers: 01 does not match the text 1, and 40
        // does not match 0040.
        const QString t = l.textosAparados ? Aparado(x) : x;
        return std::any_of(l.textos.begin(), l.textos.end(),
                           [&t](const char* s) { return t == QLatin1String(s); });
    }
    case Modo::Especial:
        return l.especial(c, x, ano);
    case Modo::Lista:
        break;
    }
    // The one place where a row's list is consulted. Trimming here matters for texts with blanks
    // around the digits, and the conversion may throw, so a caller needs the handler that avalia
    // has.
    return l.lista.contem(valor(l.leitura == Leitura::Aparada ? Aparado(x) : x));
}

// The first state that matches selects its rows; the first row whose years
// hold the exercise year answers. A state without rows accepts every text
// without looking at the year, and so does a row for every year.
bool avalia(std::span<const Estado> estados, const ContextoFonte& c, const QString& x,
            QString* motivo)
{
    // Cleared at once so that a message from an earlier call can't survive into a result that has
    // none.
    if (motivo != nullptr)
        motivo->clear();
    try {
        for (const Estado& e : estados) {
            if (c.uf != QLatin1String(e.uf))
                continue;
            // Empty until a row with a year limit is tried. States with one row for all years,
            // such as ES for the group, are thus judged even when the exercise year is not a
            // number.
            std::optional<int> ano;
            for (const Linha& l : e.linhas) {
                const bool todos = l.de == kAntes && l.ate == kDepois;
                if (!todos && !ano)
                    ano = ConverteInteiroEstrito(c.mexer);
                if (todos || (*ano >= l.de && *ano <= l.ate))
                    return avaliaLinha(l, c, x, ano.value_or(0));
            }
            // No row covers the year. The text is accepted, which means that a state meant to
            // refuse other years needs an explicit row for them.
            return true;
        }
    } catch (const ErroConversao& erro) {
        // A register value that is not a number is an invalid code, not a
        // reason to stop a whole generation run.
        if (motivo != nullptr)
            *motivo = erro.mensagem();
        // A year in mexer that can't be converted also ends here: every code of a state with dated
        // rows is then invalid, with the conversion's message as the reason.
        return false;
    }
    // The state has no entry in this table.
    return true;
}

constexpr Linha falso(int de, int ate)
{
    return {.de = de, .ate = ate, .modo = Modo::Falso};
}

// Blank and empty texts are accepted as well. Rows that accept everything except those set modo
// and vazio by hand instead, like the ones of RS up to 2022.
constexpr Linha verdadeiro(int de, int ate)
{
    return {.de = de, .ate = ate, .modo = Modo::Verdadeiro};
}

constexpr Linha lista(int de, int ate, Vazio vazio, Lista l)
{
    return {.de = de, .ate = ate, .vazio = vazio, .lista = l};
}

constexpr auto BF = Vazio::BrancoFalso;
constexpr auto VF = Vazio::VazioFalso;
constexpr auto NV = Vazio::Nenhum;

constexpr const char* kUmOuDois[] = {"1", "2"};
constexpr const char* kUmDoisOuNove[] = {"1", "2", "9"};
// The zeros in front are part of the text. RN compares after trimming, so 0040 with blanks around
// it passes and 40 does not.
constexpr const char* kEspecificacoesRN21[] = {"0000", "0040", "0060", "2100"};

// PA 2018: the first four digits are a source of the list; a source of
// previous exercises (use 2) names its year in digits 5 to 8, which must be
// earlier than the exercise (the exercise itself when they are blank).
bool fonroPA18(const ContextoFonte&, const QString& x, int ano)
{
    // With less than four characters the value is simply smaller, and since the list holds
    // four-digit codes it is refused.
    if (!listas::pertence(kPA18, valor(x.left(4))))
        return false;
    // For use 1 whatever follows the fourth character is not looked at.
    if (!x.startsWith(QLatin1Char('2')))
        return true;
    const QString anoFonte = x.mid(4, 4);
    // For 2018, 20012017 is valid because 2017 is earlier, and 20012018 is not. With digits 5 to 8
    // blank the exercise is compared with itself, so a source of use 2 without a year is refused.
    return (branco(anoFonte) ? ano : valor(anoFonte)) < ano;
}

// AL from 2022: use digit, group and especificação of the national lists.
bool fonroAL22(const ContextoFonte&, const QString& x, int)
{
    // The code 15001001 splits into use 1, group 500 and specification 1001, and is valid. With
    // group 604 it would fail, since that group is taken out here.
    constexpr Lista grupos{kG22, {}, k604e715a718};
    if (!listas::pertence(k2, valor(x.left(1))))
        return false;
    if (!grupos.contem(valor(x.mid(1, 3))))
        return false;
    // Read through the optional form and not through valor, so a specification without a value is
    // refused quietly, with no message in motivo. Characters after the eighth are ignored.
    const auto especificacao = InteiroEstrito(x.mid(4, 4));
    return especificacao && kListaS22.contem(*especificacao);
}

// RS from 2023: a code of four or more characters, or the code 0.
bool fonroRS23(const ContextoFonte&, const QString& x, int)
{
    if (x.size() <= 3 && valor(x) != 0)
        return false;
    // The value 0 is in this list, so 0 written with one, two or three characters passes the test
    // above and is accepted here.
    return kListaSA.contem(valor(x));
}

// clang-format off
constexpr Linha kGrupoRR[] = {
    verdadeiro(kAntes, 2013),
    {.de = 2014, .ate = 2016, .vazio = BF, .lista = {kG14}, .planoPadrao = true},
    {.de = 2017, .ate = 2017, .vazio = BF, .lista = {kG17}, .planoPadrao = true},
    {.de = 2018, .ate = 2018, .vazio = BF, .lista = {kG18}, .planoPadrao = true},
    {.de = 2019, .ate = 2020, .vazio = BF, .lista = {kG19}, .planoPadrao = true},
    {.de = 2021, .ate = 2021, .vazio = BF, .lista = {kG19, kG21Mais}, .planoPadrao = true},
    {.de = 2022, .ate = 2022, .vazio = BF, .lista = kListaG22, .planoPadrao = true},
    {.de = 2023, .vazio = BF, .lista = kListaG23, .planoPadrao = true},
};
// The last row covers all years and must stay last: it refuses every group before 2022 and after
// 2024, and placed first it would answer for the three listed years too.
constexpr Linha kGrupoCE[] = {
    lista(2022, 2022, BF, {kG22, {}, k604e715a718e760e803}),
    lista(2023, 2023, BF, {kG23, {}, k711e720e721e898}),
    lista(2024, 2024, BF, {kG23, {}, k704e711e898}),
    falso(kAntes, kDepois),
};
constexpr Linha kGrupoES[] = {lista(kAntes, kDepois, BF, {k2})};
// From 2018 to 2021 the text must be exactly 1 or 2. From 2022 a blank is not caught by the row
// but by the conversion, so the refusal comes with a message.
constexpr Linha kGrupoPB[] = {
    falso(kAntes, 2017),
    {.de = 2018, .ate = 2021, .modo = Modo::Textos, .textos = kUmOuDois},
    lista(2022, 2022, NV, {kG22, k711a714e719}),
    lista(2023, 2023, NV, {kG23, {}, k720e721}),
    lista(2024, kDepois, NV, kListaG23),
};
constexpr Linha kGrupoPI[] = {
    verdadeiro(kAntes, 2013),
    lista(2014, 2017, BF, {kG14}),
    lista(2018, 2018, BF, {kGP18}),
    lista(2019, 2019, BF, {kGP19}),
    lista(2020, 2020, BF, {kGP20}),
    lista(2021, 2021, BF, {kGP20, kGP21Mais}),
    lista(2022, 2022, BF, {kG22, k711a714e719, k760e803}),
    lista(2023, 2023, BF, {kG23, {}, k720e721}),
    lista(2024, kDepois, BF, kListaG23),
};
constexpr Linha kGrupoBA[] = {
    falso(kAntes, 2022),
    lista(2023, 2023, BF, {kG23, {}, k720e721}),
    lista(2024, kDepois, BF, kListaG23),
};
constexpr Linha kGrupoTO[] = {
    verdadeiro(kAntes, 2021),
    lista(2022, 2022, BF, {kG22, {}, k604e715a718}),
    lista(2023, kDepois, BF, kListaG23),
};
constexpr Linha kGrupoRO[] = {
    falso(kAntes, 2015),
    lista(2016, 2021, BF, {k12369}),
    lista(2022, kDepois, BF, {k129}),
};
// The three-character condition is checked before the list, so from 2021 a group with a blank or a
// zero added is refused even if its number is listed.
constexpr Linha kGrupoRN[] = {
    falso(kAntes, 2020),
    {.de = 2021, .ate = 2021, .vazio = BF, .lista = {kG19, kGN21Mais}, .tamanho = kTres},
    {.de = 2022, .ate = 2022, .vazio = BF, .lista = {kG22, k711}, .tamanho = kTres},
    {.de = 2023, .ate = 2023, .vazio = BF, .lista = {kG23, {}, k720e721}, .tamanho = kTres},
    {.de = 2024, .vazio = BF, .lista = kListaG23, .tamanho = kTres},
};
constexpr Linha kGrupoMA[] = {
    lista(kAntes, 2019, BF, {k0a6}),
    lista(2020, 2021, BF, {k2}),
    lista(2022, 2022, BF, {kG22, k719}),
    lista(2023, 2023, BF, {kG23, {}, k720e721}),
    lista(2024, kDepois, BF, kListaG23),
};
constexpr Linha kGrupoPA[] = {lista(kAntes, kDepois, BF, {k12369})};
// The lists grow and never shrink: 8 and 98 enter in 2018, and 19 in 2021.
constexpr Linha kGrupoSP[] = {
    lista(kAntes, 2017, BF, {kSP17}),
    lista(2018, 2020, BF, {kSP18}),
    lista(2021, kDepois, BF, {kSP21}),
};
constexpr Linha kGrupoMS[] = {
    {.ate = 2013, .vazio = BF, .lista = {kGS13}, .leitura = Leitura::Aparada},
    {.de = 2014, .ate = 2022, .vazio = BF, .lista = {k2}, .leitura = Leitura::Aparada},
    {.de = 2023, .ate = 2023, .vazio = BF, .lista = {kG23, {}, k720e721e757}, .leitura = Leitura::Aparada},
    {.de = 2024, .vazio = BF, .lista = kListaG23, .leitura = Leitura::Aparada},
};
// The exception entity is exempt from the list only up to 2022. From 2023 it is judged like the
// others.
constexpr Linha kGrupoMG[] = {
    {.ate = 2022, .vazio = BF, .lista = {kGM}, .excecaoMG = true},
    lista(2023, 2023, BF, {kG23, {}, kMenosMG23}),
    lista(2024, kDepois, BF, {kG23, {}, kMenosMG24}),
};
constexpr Linha kGrupoGO[] = {lista(kAntes, kDepois, BF, {k2})};
// The set changes in both directions: 1, 3 and 9 up to 2017, then 1 and 3, and from 2022 the
// digits 1, 2 and 9, so 3 is no longer valid.
constexpr Linha kGrupoMT[] = {
    lista(kAntes, 2017, BF, {k139}),
    lista(2018, 2021, BF, {k13}),
    lista(2022, kDepois, BF, {k129}),
};
constexpr Linha kGrupoRS[] = {
    {.ate = 2022, .modo = Modo::Verdadeiro, .vazio = BF},
    {.de = 2023, .modo = Modo::Textos, .vazio = BF, .textos = kUmDoisOuNove},
};

constexpr Linha kIdUsoRR[] = {
    verdadeiro(kAntes, 2018),
    lista(2019, 2021, VF, {kU19}),
    lista(2022, kDepois, NV, {kU22}),
};
constexpr Linha kIdUsoPA[] = {lista(kAntes, kDepois, VF, {k0a5})};
constexpr Linha kIdUsoMG[] = {
    {.ate = 2022, .vazio = VF, .lista = {k0a4}, .excecaoMG = true},
    lista(2023, kDepois, VF, {k2}),
};
// A blank is valid up to 2021 and invalid from 2022, although 2022 keeps the same digits 0 to 5.
// Only the blank rule separates those two rows.
constexpr Linha kIdUsoMS[] = {
    {.ate = 2013, .vazio = Vazio::BrancoVerdadeiro, .lista = {k2}, .leitura = Leitura::Aparada},
    {.de = 2014, .ate = 2021, .vazio = Vazio::BrancoVerdadeiro, .lista = {k0a5}, .leitura = Leitura::Aparada},
    {.de = 2022, .ate = 2022, .vazio = BF, .lista = {k0a5}, .leitura = Leitura::Aparada},
    {.de = 2023, .vazio = BF, .lista = {k2}, .leitura = Leitura::Aparada},
};
constexpr Linha kIdUsoMA[] = {
    {.ate = 2019, .modo = Modo::Verdadeiro, .vazio = VF},
    lista(2020, 2021, VF, {k0}),
    lista(2022, kDepois, VF, {k129}),
};
// The 2015 row must stand before the one up to 2021, whose years include 2015. In the other order
// 2015 would also accept 6 and 9.
constexpr Linha kIdUsoMT[] = {
    lista(2015, 2015, VF, {k0a5}),
    lista(kAntes, 2021, VF, {k0a6e9}),
    lista(2022, kDepois, VF, {k1a9}),
};
constexpr Linha kIdUsoGO[] = {lista(kAntes, kDepois, VF, {k0a5})};
// The years before 2019 and the year 2021 have no row of their own and reach the last one, which
// accepts everything. The dated rows come first, so the exercise year must still be a number.
constexpr Linha kIdUsoRN[] = {
    lista(2019, 2020, NV, {k2}),
    lista(2022, kDepois, VF, {k129}),
    verdadeiro(kAntes, kDepois),
};
constexpr Linha kIdUsoCE[] = {verdadeiro(kAntes, 2018), lista(2019, kDepois, VF, {k2})};
constexpr Linha kIdUsoPI[] = {
    falso(kAntes, 2018),
    lista(2019, 2021, NV, {k2}),
    lista(2022, kDepois, VF, {k129}),
};
constexpr Linha kIdUsoBA[] = {verdadeiro(kAntes, 2022), lista(2023, kDepois, VF, {k129})};
constexpr Linha kIdUsoTO[] = {verdadeiro(kAntes, 2021), lista(2022, kDepois, NV, {k129})};
constexpr Linha kIdUsoPB[] = {verdadeiro(kAntes, 2021), lista(2022, kDepois, NV, {k129})};
// From 2024 the value no longer counts: letters pass, and so does the empty text, as long as there
// are fewer than five characters.
constexpr Linha kIdUsoRO[] = {
    verdadeiro(kAntes, 2021),
    lista(2022, 2023, VF, {k0a6}),
    {.de = 2024, .modo = Modo::Verdadeiro, .tamanho = kMenosDeCinco},
};

constexpr Linha kCodigoRR[] = {
    lista(2022, 2022, BF, kListaS22),
    verdadeiro(kAntes, 2021),
    {.de = 2023, .vazio = BF, .lista = kListaS23, .tamanho = kQuatroAparado},
};
constexpr Linha kCodigoPB[] = {
    falso(kAntes, 2017),
    lista(2018, 2019, BF, {kPB18}),
    lista(2020, 2020, BF, {kPB20}),
    lista(2021, 2021, BF, {kPB20, kPB21Mais}),
    lista(2022, 2022, BF, kListaS22),
    lista(2023, kDepois, BF, kListaS23),
};
// Each period has its own kind of rule: four fixed texts in 2021, the reduced national list in
// 2022, the full one from 2023. Earlier years go to the last row, where every text is valid.
constexpr Linha kCodigoRN[] = {
    {.de = 2021, .ate = 2021, .modo = Modo::Textos, .vazio = BF, .textos = kEspecificacoesRN21,
     .textosAparados = true},
    lista(2022, 2022, NV, {kS22, {}, kMenosSR22}),
    lista(2023, kDepois, NV, kListaS23),
    verdadeiro(kAntes, kDepois),
};
constexpr Linha kCodigoES[] = {
    {.vazio = BF, .lista = {kSE17}, .leitura = Leitura::Aparada},
};
// In 2022 only the value 0 is accepted, while before 2018 and from 2023 every text is, blanks
// included.
constexpr Linha kCodigoMA[] = {
    verdadeiro(kAntes, 2017),
    lista(2018, 2018, BF, {kMA18}),
    lista(2019, 2019, BF, {kMA19}),
    lista(2020, 2021, BF, {kMA20}),
    lista(2022, 2022, BF, {k0}),
    verdadeiro(2023, kDepois),
};
constexpr Linha kCodigoPA[] = {lista(kAntes, kDepois, VF, {kPA})};
constexpr Linha kCodigoMS[] = {
    lista(kAntes, 2013, VF, {kMS13}),
    lista(2014, 2018, VF, {kMS14}),
    lista(2019, 2019, VF, {kMS19}),
    lista(2020, 2020, VF, {kMS20}),
    lista(2021, 2022, VF, {kMS21}),
    {.de = 2023, .ate = 2023, .vazio = VF, .lista = {kSM23}, .tamanho = kMaisDeTresAparado},
    {.de = 2024, .vazio = VF, .lista = {kSM23, {}, k7350}, .tamanho = kMaisDeTresAparado},
};
constexpr Linha kCodigoGO[] = {
    lista(kAntes, 2019, VF, {kGO19}),
    lista(2020, 2020, VF, {kGO19, kGO20Mais}),
    lista(2021, 2021, VF, {kGO21}),
    lista(2022, 2022, VF, {kGO22}),
    lista(2023, kDepois, VF, {kGO22, kGO23Mais}),
};
// From 2023 the code must have three characters, though the list goes no higher than 51: 007 is
// valid and 7 is not.
constexpr Linha kCodigoMG[] = {
    {.ate = 2022, .vazio = VF, .lista = {k2}, .excecaoMG = true},
    {.de = 2023, .vazio = VF, .lista = {kMG23}, .tamanho = kTres},
};
// The last row, for every year, is in practice the one for years before 2015, because all later
// years are answered above it. It has to stay at the end.
constexpr Linha kCodigoMT[] = {
    lista(2015, 2015, VF, {kMT15}),
    lista(2016, 2016, VF, {kMT16}),
    lista(2017, 2017, VF, {kMT17}),
    lista(2018, 2018, VF, {kMT18}),
    lista(2019, 2019, VF, {kMT19}),
    lista(2020, 2021, VF, {kMT20}),
    lista(2022, 2022, VF, {kG22, k662e711a714e719}),
    lista(2023, 2023, VF, {kG23, {}, k720e721}),
    lista(2024, kDepois, VF, kListaG23),
    lista(kAntes, kDepois, VF, {kMT14}),
};
constexpr Linha kCodigoBA[] = {
    lista(kAntes, 2019, VF, {kBA19}),
    lista(2020, kDepois, VF, {kBA20}),
};
constexpr Linha kCodigoTO[] = {
    verdadeiro(kAntes, 2021),
    lista(2022, kDepois, VF, {kS22, k9010a9020}),
};
// From 2022 the accepted values come from the national group lists, so codes such as 15, valid in
// 2021, are refused.
constexpr Linha kCodigoRO[] = {
    falso(kAntes, 2015),
    lista(2016, 2016, VF, {kRO16}),
    lista(2017, 2017, VF, {kRO17}),
    lista(2018, 2018, VF, {kRO18}),
    lista(2019, 2019, VF, {kRO19}),
    lista(2020, 2021, VF, {kRO20}),
    lista(2022, 2022, VF, {kG22, k711}),
    lista(2023, 2023, VF, {kG23, {}, k720e721}),
    lista(2024, kDepois, VF, {kG23, {}, k704}),
};
constexpr Linha kCodigoRS[] = {
    {.ate = 2022, .modo = Modo::Verdadeiro, .vazio = BF},
    {.de = 2023, .ate = 2023, .vazio = BF, .lista = {kG23, {}, k720e721}, .tamanho = kMaisDeTres},
    {.de = 2024, .vazio = BF, .lista = kListaG23, .tamanho = kMaisDeTres},
};

constexpr Linha kFonroPA[] = {
    falso(kAntes, 2017),
    {.de = 2018, .ate = 2018, .modo = Modo::Especial, .vazio = BF, .especial = fonroPA18},
    lista(2019, 2019, BF, {.composta = &kPA19}),
    lista(2020, 2020, BF, {.composta = &kPA20}),
    lista(2021, 2021, BF, {.composta = &kPA21}),
    lista(2022, 2022, BF, {.composta = &kPA22}),
    lista(2023, kDepois, BF, {.composta = &kPA23}),
};
// Between the closed years up to 2017 and the open ones from 2023, each list replaces the previous
// one. In 2022 the detailed code can only be 0.
constexpr Linha kFonroMA[] = {
    falso(kAntes, 2017),
    lista(2018, 2018, BF, {kMAF18}),
    lista(2019, 2019, BF, {kMAF19}),
    lista(2020, 2020, BF, {kMAF20}),
    lista(2021, 2021, BF, {kMAF21}),
    lista(2022, 2022, BF, {k0}),
    verdadeiro(2023, kDepois),
};
constexpr Faixa kS23MaisRO24[] = {{3210, 3210}, {3220, 3220}, {7001, 7006}};
constexpr Linha kFonroRO[] = {
    falso(kAntes, 2015),
    lista(2016, 2016, BF, {kROF16}),
    lista(2017, 2018, BF, {kROF17}),
    lista(2019, 2019, BF, {kROF19}),
    lista(2020, 2021, BF, {kROF20}),
    lista(2022, 2022, BF, kListaS22),
    lista(2023, 2023, BF, kListaS23),
    lista(2024, kDepois, BF, {kS22, kS23MaisRO24}),
};
// There is no refusing row for early years: everything up to 2019 is judged by the 2019 list, and
// every year from 2023 by the 2023 one.
constexpr Linha kFonroCE[] = {
    lista(kAntes, 2019, BF, {.composta = &kCE19}),
    lista(2020, 2021, BF, {.composta = &kCE20}),
    lista(2022, 2022, BF, {.composta = &kCE22}),
    lista(2023, kDepois, BF, {.composta = &kCE23}),
};
// Up to 2021 the code must divide evenly by 1000 before the multiplier is looked up: 17000 gives
// 17 and is valid, while 17500 leaves a remainder and is refused. From 2022 the lists hold whole
// codes and use no scale.
constexpr Linha kFonroMT[] = {
    lista(kAntes, 2016, BF, {.base = kMTF16, .escala = 1000}),
    lista(2017, 2018, BF, {.base = kMTF17, .escala = 1000}),
    lista(2019, 2019, BF, {.base = kMTF19, .escala = 1000}),
    lista(2020, 2020, BF, {.base = kMTF20, .escala = 1000}),
    lista(2021, 2021, BF, {.base = kMTF21, .escala = 1000}),
    lista(2022, 2023, BF, {kMTF22}),
    lista(2024, kDepois, BF, {kMTF22, kMTF24Mais, k604}),
};
constexpr Linha kFonroPE[] = {
    falso(kAntes, 2020),
    lista(2021, 2021, BF, {.composta = &kPE21}),
    lista(2022, kDepois, BF, {.composta = &kPE22}),
};
// Use 9 is accepted from 2022. The 2023 list differs from the 2022 one only by the remainder
// 8981401, which gives 18981401, 28981401 and 98981401.
constexpr Linha kFonroSE[] = {
    falso(kAntes, 2019),
    lista(2020, 2021, BF, {.composta = &kSE20}),
    lista(2022, 2022, BF, {.composta = &kSE22}),
    lista(2023, kDepois, BF, {.composta = &kSE23}),
};
constexpr Linha kFonroAL[] = {
    verdadeiro(kAntes, 2021),
    {.de = 2022, .modo = Modo::Especial, .vazio = BF, .especial = fonroAL22},
};
constexpr Linha kFonroMG[] = {verdadeiro(kAntes, 2022), lista(2023, kDepois, BF, {kMGF23})};
constexpr Linha kFonroPI[] = {verdadeiro(kAntes, 2022), lista(2023, kDepois, BF, {kPIF23})};
constexpr Linha kFonroBA[] = {verdadeiro(kAntes, 2022), lista(2023, kDepois, BF, kListaSA)};
// Up to 2022 a text is valid unless it is blank. The later rule does its own length check, because
// the value 0 is exempt from it and a Tamanho can't express that.
constexpr Linha kFonroRS[] = {
    {.ate = 2022, .modo = Modo::Verdadeiro, .vazio = BF},
    {.de = 2023, .modo = Modo::Especial, .vazio = BF, .especial = fonroRS23},
};

constexpr Estado kGrupo[] = {
    {"RR", kGrupoRR}, {"CE", kGrupoCE}, {"ES", kGrupoES}, {"PB", kGrupoPB}, {"PI", kGrupoPI},
    {"BA", kGrupoBA}, {"TO", kGrupoTO}, {"RO", kGrupoRO}, {"RN", kGrupoRN}, {"MA", kGrupoMA},
    {"PA", kGrupoPA}, {"SP", kGrupoSP}, {"MS", kGrupoMS}, {"MG", kGrupoMG}, {"GO", kGrupoGO},
    {"MT", kGrupoMT}, {"RS", kGrupoRS}};
// ES, SP and RS have group rules but no entry here, so any text is a valid use for them. Adding an
// empty entry would change nothing, since a state whose rows cover no year also accepts all.
constexpr Estado kIdUso[] = {
    {"RR", kIdUsoRR}, {"PA", kIdUsoPA}, {"MG", kIdUsoMG}, {"MS", kIdUsoMS}, {"MA", kIdUsoMA},
    {"MT", kIdUsoMT}, {"GO", kIdUsoGO}, {"RN", kIdUsoRN}, {"CE", kIdUsoCE}, {"PI", kIdUsoPI},
    {"BA", kIdUsoBA}, {"TO", kIdUsoTO}, {"PB", kIdUsoPB}, {"RO", kIdUsoRO}};
// CE, PI and SP are absent, so their codes are accepted unseen even though their groups are
// checked.
constexpr Estado kCodigo[] = {
    {"RR", kCodigoRR}, {"PB", kCodigoPB}, {"RN", kCodigoRN}, {"ES", kCodigoES}, {"MA", kCodigoMA},
    {"PA", kCodigoPA}, {"MS", kCodigoMS}, {"GO", kCodigoGO}, {"MG", kCodigoMG}, {"MT", kCodigoMT},
    {"BA", kCodigoBA}, {"TO", kCodigoTO}, {"RO", kCodigoRO}, {"RS", kCodigoRS}};
// RR has no rules for the detailed code: every text is valid in every year.
constexpr Estado kFonro[] = {
    {"PA", kFonroPA}, {"MA", kFonroMA}, {"RO", kFonroRO}, {"CE", kFonroCE},
    {"MT", kFonroMT}, {"PE", kFonroPE}, {"SE", kFonroSE}, {"AL", kFonroAL}, {"MG", kFonroMG},
    {"PI", kFonroPI}, {"BA", kFonroBA}, {"RS", kFonroRS}};
// clang-format on

} // namespace

// A true result doesn't prove that the code was compared with a list: the state may have no rule
// for the use digit. A null motivo is allowed when the reason is not wanted.
bool ValidaIdUsoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kIdUso, contexto, x, motivo);
}

// Judges the group alone. What this field holds varies by state, from a single digit in ES to a
// three-digit group in PB from 2022, so a value valid in one state says nothing about another.
bool ValidaGrupoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kGrupo, contexto, x, motivo);
}

// The code is checked without regard to the group or the use sent with it, so a caller that needs
// the whole source valid has to call the other checks too.
bool ValidaCodigoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kCodigo, contexto, x, motivo);
}

// PE, SE and AL are judged only by this check, as they have entries in no other table. When false
// comes with an empty motivo, the text was refused by a rule and not by a conversion.
bool ValidaFonroFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kFonro, contexto, x, motivo);
}

} // namespace velta
