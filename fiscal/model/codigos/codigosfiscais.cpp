/*
 * Answers whether state, country, municipality, service item and registration codes are
 * acceptable. State questions go to the table behind UFParaCodigoIBGE and CodigoIBGEParaUF, with
 * 90, 91 and "EX" added here because that table has no rows for them. Country and municipality
 * codes combine a fixed list with a check digit, and the list is consulted first. Taxpayer numbers
 * are passed on to the validators. The functions keep no state, so they can be called in any
 * order.
 */
#include "fiscal/model/codigos/codigosfiscais.h"

#include <algorithm>
#include <array>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {
// Codes accepted whatever their check digit. 1504 needs this: 1*4 + 5*3 + 0*2 = 19 leaves 8 modulo
// 11, which asks for a final 3, not 4. The order does not matter, as contem scans from the start.
constexpr std::array<int, 240> kPaisesAceitos{
    132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,  809,
    817,  833,  850,  876,  884,  2291, 906,  973,  981,  1015, 1058, 1082, 1112, 310,  1155, 1198, 1279, 1457, 1414,
    1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902,
    1937, 1961, 1988, 1953, 1996, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 2534,
    2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504,
    3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832, 3867, 3913,
    3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525,
    4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4936, 930,  4995, 4901, 5053, 4944, 4952,
    4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 5665, 5738, 5754, 5800,
    5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858,
    6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 7005, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7544, 7595,
    7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311,
    8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653};

constexpr std::array<int, 9> kMunicipiosAceitos{2201919, 2202251, 2201988, 2611533, 3117836,
                                                3152131, 4305871, 5203939, 5203962};

// Gaps are meaningful: 1707 is not listed, so ItemListaServicoValido refuses it.
constexpr std::array<int, 193> kItensServico{
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,  405,
    406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,  422,  423,
    501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,  702,  703,  704,
    705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,
    901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201,
    1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303,
    1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502, 1503,
    1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702,
    1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721,
    1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701,
    2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001};

template <class A>
bool contem(const A& lista, int v) {
    return std::find(lista.begin(), lista.end(), v) != lista.end();
}
}  // namespace

std::string CodigoUFParaUF(int codigo) {
    if (!ValidarCodigoUF(codigo)) return {};
    if (codigo == 90 || codigo == 91) return "DF";
    return CodigoIBGEParaUF(codigo);
}

int UFParaCodigoUF(std::string_view uf) {
    // "EX" passes ValidarUF but has no numeric code, so it is turned away before the lookup.
    if (uf == "EX" || !ValidarUF(uf)) return 0;
    const int c = UFParaCodigoIBGE(uf);
    return c < 0 ? 0 : c;
}

bool ValidarCodigoUF(int codigo) { return codigo == 90 || codigo == 91 || !CodigoIBGEParaUF(codigo).empty(); }

bool ValidarUF(std::string_view uf) { return uf == "EX" || UFParaCodigoIBGE(uf) >= 0; }

int ValidarCodigoPais(int codigo) {
    const std::string s = InteiroComZeros(codigo, 4);
    if (!TextoSoDigitos(s)) return -1;
    // The list comes before the arithmetic so that a listed code gives 1 even when its digit also
    // agrees; 1503 is not listed and gives 0 by its digit.
    if (contem(kPaisesAceitos, std::stoi(s))) return 1;
    const int soma = (s[0] - '0') * 4 + (s[1] - '0') * 3 + (s[2] - '0') * 2;
    const int r = soma % 11;
    if ((r == 0 || r == 1) && s[3] == '0') return 0;
    // For remainders 0 and 1 the left side is "11" or "10", which cannot equal one character, so
    // those remainders pass only through the test for '0' above.
    if (std::to_string(11 - r) == std::string(1, s[3])) return 0;
    return -1;
}

bool ValidarMunicipio(int codigo) {
    // Must come before the state check, since 99 is not a state code.
    if (codigo == 9999999) return true;
    const std::string s = std::to_string(codigo);
    // A code that shares its first six digits with a listed one is valid only if it is the listed
    // one. 2201919 passes although the formula asks for a final 1, and 2201911 is refused although
    // its digit agrees.
    for (int m : kMunicipiosAceitos)
        if (s.size() >= 6 && s.compare(0, 6, std::to_string(m), 0, 6) == 0) return contem(kMunicipiosAceitos, codigo);
    if (s.size() != 7 || !TextoSoDigitos(s)) return false;
    if (!ValidarCodigoUF(std::stoi(s.substr(0, 2))) || s.substr(2, 4) == "0000") return false;
    static constexpr std::string_view kPesos = "1212120";
    int soma = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        // Products above 9 count as the sum of their digits, and the last weight is 0 so that the
        // check digit stays out of the sum. 3550308 gives 3+1+5+0+3+0 = 12, remainder 2, and 10 -
        // 2 matches the final 8.
        const int p = (s[i] - '0') * (kPesos[i] - '0');
        soma += p > 9 ? p / 10 + p % 10 : p;
    }
    const int r = soma % 10;
    return (r == 0 ? 0 : 10 - r) == s[6] - '0';
}

bool ValidarISUF(std::string_view isuf) {
    const std::string d = SomenteNumeros(isuf);
    if (d.size() < 9) return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) soma += (d[static_cast<std::size_t>(i)] - '0') * (9 - i);
    int dv = 11 - soma % 11;
    if (dv > 9) dv = 0;
    return dv == d[8] - '0';
}

bool ItemListaServicoValido(int item) { return contem(kItensServico, item); }

bool ValidarModeloNF(int modelo) { return modelo == 1; }

bool ValidarAAMM(std::string_view aamm) {
    // The length test also protects the indexes 2 and 3 below. The year is not restricted.
    if (aamm.size() != 4 || !TextoSoDigitos(aamm)) return false;
    const int mes = (aamm[2] - '0') * 10 + (aamm[3] - '0');
    return mes >= 1 && mes <= 12;
}

// The validators answer with a text describing the problem, so an empty answer means valid; the
// next two work the same way.
bool CNPJValido(std::string_view cnpj) { return ValidarCNPJ(cnpj).empty(); }
bool CPFValido(std::string_view cpf) { return ValidarCPF(cpf).empty(); }
bool IEValida(std::string_view ie, std::string_view uf) { return ValidarIE(ie, uf).empty(); }

}  // namespace zorv::fiscal
