#pragma once
// Tax-situation codes: CST of ICMS, IPI, PIS and COFINS, and the Simples Nacional CSOSN.
#include <string>
#include <string_view>

#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::fiscal {

// CST of IPI.
enum TnfCstIpi : int {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
// CST of PIS.
enum TnfCstPis : int {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
// CST of COFINS.
enum TnfCstCofins : int {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
// CST of ICMS (some values only select a group).
enum TnfCSTIcms : int {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN
};
// Simples Nacional operation code (CSOSN).
enum TnfCSOSNIcms : int {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};

// CST of IPI.
std::string CstIpiToStr(TnfCstIpi v);
TnfCstIpi StrToCstIpi(bool& ok, std::string_view s);
// CST of PIS.
std::string CstPisToStr(TnfCstPis v);
TnfCstPis StrToCstPis(bool& ok, std::string_view s);
// CST of COFINS.
std::string CstCofinsToStr(TnfCstCofins v);
TnfCstCofins StrToCstCofins(bool& ok, std::string_view s);

// CST of ICMS as written; empty for cst45 and cstVazio.
std::string CSTIcmsToStr(TnfCSTIcms v);
// CST of ICMS as read ("91" cstICMSOutraUF, "92" cstICMSSN); others give cst00 with ok false.
TnfCSTIcms StrToCSTIcms(bool& ok, std::string_view s);
// Layout-ID suffix of the item's ICMS group ("02", "10a" ...); empty when none.
std::string CSTIcmsToIDLayout(TnfCSTIcms v);
// CSOSN as written ("0" for csosnVazio).
std::string CSOSNIcmsToStr(TnfCSOSNIcms v);
// CSOSN as read: the empty code is csosnVazio; "0" and other unknown codes give csosnVazio with ok false.
TnfCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
// Suffix of the writer's "ICMSSN" group name; empty for csosnVazio.
std::string CSOSNIcmsToGrupo(TnfCSOSNIcms v);
// Layout-ID suffix of the CSOSN group; empty for csosnVazio.
std::string CSOSNIcmsToIDLayout(TnfCSOSNIcms v);

}  // namespace zorv::fiscal
