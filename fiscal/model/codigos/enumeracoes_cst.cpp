/*
 * Converts the tax situation codes of IPI, PIS, COFINS and ICMS, including the CSOSN codes, to and
 * from their enumerations. IPI, PIS and COFINS use one table for both directions. ICMS and CSOSN
 * keep separate tables for writing and reading, and their writing rows also supply the layout-ID
 * suffix and, for CSOSN, the group. A new ICMS or CSOSN value therefore needs a row in both tables
 * to be written and read.
 */
#include "fiscal/model/codigos/enumeracoes_cst.h"

#include <array>

#include "fiscal/model/codigos/enumeracoes_tabela.h"

namespace zorv::fiscal {

namespace {
using detail::Tabela;

// Code and value are matched by position, not by number: "01" is fifth and pairs with ipi01, also
// fifth. Inserting in one list alone shifts the pairs after it.
constexpr Tabela<TnfCstIpi, 14> kCstIpi{
    {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"},
    {ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55}};
// Shared by the PIS and COFINS tables, so a change of order or length here must be repeated in
// both value lists.
constexpr std::array<std::string_view, 33> kCodigosPisCofins{
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
constexpr Tabela<TnfCstPis, 33> kCstPis{kCodigosPisCofins,
                                        {pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50,
                                         pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64,
                                         pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99}};
constexpr Tabela<TnfCstCofins, 33> kCstCofins{
    kCodigosPisCofins, {cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50,
                        cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64,
                        cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99}};
// Writing rows of ICMS: code and layout-ID suffix by value.
struct LinhaCST {
    TnfCSTIcms valor;
    std::string_view codigo;
    std::string_view idLayout;
};
// Several values share a code: cst10 and cstPart10 write "10", cst41 and cstRep41 write "41", and
// cst90, cstPart90 and cstICMSOutraUF write "90". The code alone does not identify the value,
// while the suffix still separates cst10 ("03") from cstPart10 ("10a").
constexpr std::array<LinhaCST, 20> kCSTIcms{{
    {cst00, "00", "02"},
    {cst10, "10", "03"},
    {cst20, "20", "04"},
    {cst30, "30", "05"},
    {cst40, "40", "06"},
    {cst41, "41", "06"},
    {cst45, "", ""},
    {cst50, "50", "06"},
    {cst51, "51", "07"},
    {cst60, "60", "08"},
    {cst70, "70", "09"},
    {cst80, "80", "10"},
    {cst81, "81", "11"},
    {cst90, "90", "12"},
    {cstPart10, "10", "10a"},
    {cstPart90, "90", "10a"},
    {cstRep41, "41", "10b"},
    {cstVazio, "", ""},
    {cstICMSOutraUF, "90", ""},
    {cstICMSSN, "SN", ""},
}};
// Reading cannot mirror the table above because of its shared codes. "90" gives cst90, while
// cstICMSOutraUF and cstICMSSN are read from "91" and "92", although they are written "90" and
// "SN". The partition and cstRep41 values are never the result of reading.
constexpr Tabela<TnfCSTIcms, 15> kCSTIcmsLeitura{
    {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "80", "81", "90", "91", "92"},
    {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst80, cst81, cst90, cstICMSOutraUF,
     cstICMSSN}};

struct LinhaCSOSN {
    TnfCSOSNIcms valor;
    std::string_view codigo;
    std::string_view grupo;
    std::string_view idLayout;
};
// Codes with a common group also share the suffix: 102, 103, 300 and 400 go to group 102 with
// "10d", and 202 and 203 to group 202 with "10f".
constexpr std::array<LinhaCSOSN, 11> kCSOSN{{
    {csosnVazio, "0", "", ""},
    {csosn101, "101", "101", "10c"},
    {csosn102, "102", "102", "10d"},
    {csosn103, "103", "102", "10d"},
    {csosn201, "201", "201", "10e"},
    {csosn202, "202", "202", "10f"},
    {csosn203, "203", "202", "10f"},
    {csosn300, "300", "102", "10d"},
    {csosn400, "400", "102", "10d"},
    {csosn500, "500", "500", "10g"},
    {csosn900, "900", "900", "10h"},
}};
constexpr Tabela<TnfCSOSNIcms, 11> kCSOSNLeitura{
    {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
    {csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900}};
}  // namespace

std::string CstIpiToStr(TnfCstIpi v) { return kCstIpi.paraTexto(v); }
TnfCstIpi StrToCstIpi(bool& ok, std::string_view s) { return kCstIpi.deTexto(ok, s); }
std::string CstPisToStr(TnfCstPis v) { return kCstPis.paraTexto(v); }
TnfCstPis StrToCstPis(bool& ok, std::string_view s) { return kCstPis.deTexto(ok, s); }
std::string CstCofinsToStr(TnfCstCofins v) { return kCstCofins.paraTexto(v); }
TnfCstCofins StrToCstCofins(bool& ok, std::string_view s) { return kCstCofins.deTexto(ok, s); }

// Searches by value, which is unique in the table even though codes repeat, so the first hit is
// the only one.
std::string CSTIcmsToStr(TnfCSTIcms v) {
    for (const auto& l : kCSTIcms)
        if (l.valor == v) return std::string(l.codigo);
    return {};
}
TnfCSTIcms StrToCSTIcms(bool& ok, std::string_view s) { return kCSTIcmsLeitura.deTexto(ok, s); }
std::string CSTIcmsToIDLayout(TnfCSTIcms v) {
    for (const auto& l : kCSTIcms)
        if (l.valor == v) return std::string(l.idLayout);
    return {};
}

std::string CSOSNIcmsToStr(TnfCSOSNIcms v) {
    for (const auto& l : kCSOSN)
        if (l.valor == v) return std::string(l.codigo);
    return {};
}
TnfCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s) { return kCSOSNLeitura.deTexto(ok, s); }
// The group can differ from the code, so it cannot stand in for CSOSNIcmsToStr: csosn300 gives
// "102" here and "300" there.
std::string CSOSNIcmsToGrupo(TnfCSOSNIcms v) {
    for (const auto& l : kCSOSN)
        if (l.valor == v) return std::string(l.grupo);
    return {};
}
std::string CSOSNIcmsToIDLayout(TnfCSOSNIcms v) {
    for (const auto& l : kCSOSN)
        if (l.valor == v) return std::string(l.idLayout);
    return {};
}

}  // namespace zorv::fiscal
