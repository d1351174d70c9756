// Groups after the items: totals, transport, billing, payments, additional, export, purchase, cane.
// The writer computes no total: every value is the model's as its filler set it.
#include "fiscal/model/codigos/auxiliar.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/nfew.h"

namespace zorv::fiscal {

namespace {
// Tells whether at least one amount is above zero, which is how the optional groups below decide
// to open. The test is strict, so zero and negative amounts count as absent: {0, 0, 0.01} gives
// true, while {0, -5} and an empty list give false.
bool algum(std::initializer_list<platform::Currency> valores) {
    for (platform::Currency v : valores)
        if (v > platform::Currency()) return true;
    return false;
}
// The text counterpart of algum: a text of spaces alone counts as absent because each one is
// trimmed first. The list holds pointers so that the model's strings are not copied into it; they
// are dereferenced unchecked, so pass addresses of existing strings, as the callers do with model
// fields.
bool algumTexto(std::initializer_list<const std::string*> textos) {
    for (const std::string* t : textos)
        if (!Aparar(*t).empty()) return true;
    return false;
}
const char* const dUF = "Sigla da UF";
}  // namespace

// ICMSTot is written for every invoice, while the other two groups test their own amounts and may
// write nothing. The calls follow the order of the group IDs (W02, W17, W23); the NF-e schema is a
// sequence, so swapping them would make the XML invalid.
void TNFeW::GerarTotal() {
    grupo("total", "W01");
    GerarTotalICMSTotal();
    GerarTotalISSQNtot();
    GerarTotalretTrib();
    fecha("total");
}

// Has no early return, unlike the two total groups after it, so an invoice with all totals at zero
// still gets ICMSTot. The local lambda fixes the type and the 1 to 15 size, leaving each line to
// state its ID, tag, occurrence, value and description.
void TNFeW::GerarTotalICMSTotal() {
    const auto& t = NFe.Total.ICMSTot;
    const auto valor = [&](const char* id, const char* tag, int ocorrencia, platform::Currency v, const char* d) {
        campo(tcDecimal2, id, tag, 1, 15, ocorrencia, v, d);
    };
    grupo("ICMSTot", "W02");
    valor("W03", "vBC", 1, t.vBC, "Valor da BC do ICMS");
    valor("W04", "vICMS", 1, t.vICMS, "Valor do ICMS");
    // These tags are written only when v310_ is set. They have to stay between vICMS and vBCST,
    // because element order is part of the layout.
    if (v310_) {
        valor("W04a", "vICMSDeson", 1, t.vICMSDeson, "Valor do ICMS Desoneração");
        valor("W04c", "vFCPUFDest", 1, t.vFCPUFDest, "Valor do ICMS");
        valor("W04e", "vICMSUFDest", 0, t.vICMSUFDest, "Valor do ICMS");
        valor("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, "Valor do ICMS");
    }
    valor("W05", "vBCST", 1, t.vBCST, "Valor da BC do ICMS ST");
    valor("W06", "vST", 1, t.vST, "Valor TOTAL Icms substituição Tributária");
    valor("W07", "vProd", 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    valor("W08", "vFrete", 1, t.vFrete, "Valor Total do Frete");
    valor("W09", "vSeg", 1, t.vSeg, "Valor Total do Seguro");
    valor("W10", "vDesc", 1, t.vDesc, "Valor do desconto");
    valor("W11", "vII", 1, t.vII, "Valor do Imposto de Importação");
    valor("W12", "vIPI", 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    valor("W13", "vPIS", 1, t.vPIS, "Valor do PIS");
    valor("W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS");
    valor("W15", "vOutro", 1, t.vOutro, "Outras Despesas Acessórias");
    valor("W16", "vNF", 1, t.vNF, "Valor Total da NF-e");
    valor("W16a", "vTotTrib", 0, t.vTotTrib, "Valor Aproximado Total de Tributos");
    fecha("ICMSTot");
}

// Five amounts decide whether the group exists. The deductions, discounts and retention written
// further down do not open it: with vISSRet at 10 and those five at zero, nothing is written.
void TNFeW::GerarTotalISSQNtot() {
    const auto& t = NFe.Total.ISSQNtot;
    if (!algum({t.vServ, t.vBC, t.vISS, t.vPIS, t.vCOFINS})) return;
    const auto valor = [&](const char* id, const char* tag, platform::Currency v, const char* d) {
        campo(tcDecimal2, id, tag, 1, 15, 0, v, d);
    };
    grupo("ISSQNtot", "W17");
    valor("W18", "vServ", t.vServ,
          "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    valor("W19", "vBC", t.vBC, "Valor da BC do ICMS");
    valor("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
    valor("W21", "vPIS", t.vPIS, "Valor do PIS");
    valor("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
    // The fields added under v310_. dCompet is passed with occurrence 1, whereas the amounts
    // around it go through the lambda with 0, so a filler that sets one of the five deciding
    // amounts should also set the date.
    if (v310_) {
        campo(tcData, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
        valor("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
        valor("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
        valor("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
        valor("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
        valor("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
        // RTISSNenhum stands for no special regime, so the tag is left out instead of being
        // written with a code for it.
        if (t.cRegTrib != RTISSNenhum)
            campo(tcTexto, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(t.cRegTrib),
                  "Código do Regime Especial de Tributação");
    }
    fecha("ISSQNtot");
}

// The seven amounts tested are the same seven written below, so the group opens only if at least
// one of its own fields is above zero. When adding a field here, add it to the test too, or an
// invoice that has just that amount would lose it.
void TNFeW::GerarTotalretTrib() {
    const auto& t = NFe.Total.retTrib;
    if (!algum({t.vRetPIS, t.vRetCOFINS, t.vRetCSLL, t.vBCIRRF, t.vIRRF, t.vBCRetPrev, t.vRetPrev})) return;
    const auto valor = [&](const char* id, const char* tag, platform::Currency v, const char* d) {
        campo(tcDecimal2, id, tag, 1, 15, 0, v, d);
    };
    grupo("retTrib", "W23");
    valor("W24", "vRetPIS", t.vRetPIS, "Valor Retido do PIS");
    valor("W25", "vRetCOFINS", t.vRetCOFINS, "Valor Retido do COFINS");
    valor("W26", "vRetCSLL", t.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
    valor("W27", "vBCIRRF", t.vBCIRRF, "Base de Cálculo do IRRF");
    valor("W28", "vIRRF", t.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
    valor("W29", "vBCRetPrev", t.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
    valor("W30", "vRetPrev", t.vRetPrev, "Valor da Retenção da Previdência Social");
    fecha("retTrib");
}

// The group and modFrete are written for every invoice, even one without a carrier. Each called
// method then decides by itself whether it has anything to write. The calls and the two fields
// between them follow the ID order X03 to X26, so vagao and balsa must stay after the trailers and
// before the volumes.
void TNFeW::GerarTransp() {
    const auto& t = NFe.Transp;
    grupo("transp", "X01");
    campo(tcTexto, "X02", "modFrete", 1, 1, 1, ModalidadeFreteToStr(t.modFrete), "Modalidade do Frete");
    GerarTranspTransporta();
    GerarTranspRetTransp();
    GerarTranspVeicTransp();
    GerarTranspReboque();
    campo(tcTexto, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
    campo(tcTexto, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
    GerarTranspVol();
    fecha("transp");
}

// One filled text is enough to open the group, since a carrier may be known by name alone.
void TNFeW::GerarTranspTransporta() {
    const auto& t = NFe.Transp.Transporta;
    if (!algumTexto({&t.CNPJCPF, &t.xNome, &t.IE, &t.xEnder, &t.xMun, &t.UF})) return;
    grupo("transporta", "X03");
    // Takes two IDs because the document is written under one of two tags, CNPJ or CPF. The guard
    // keeps a carrier without a document from reaching this call.
    if (!Aparar(t.CNPJCPF).empty()) Gerador.EscreverCampoCNPJCPF("X04", "X05", t.CNPJCPF, true, true);
    campo(tcTexto, "X06", "xNome", 1, 60, 0, t.xNome, "Razão Social ou Nome");
    // "ISENTO" is the one non-numeric registration kept as text; reducing it to digits would leave
    // an empty string. Other values lose their punctuation, so "123.456-7" becomes "1234567". The
    // comparison ignores surrounding spaces but not letter case.
    const bool isento = Aparar(t.IE) == "ISENTO";
    campo(tcTexto, "X07", "IE", 2, 14, 0, isento ? Aparar(t.IE) : SomenteNumeros(t.IE), "Inscrição Estadual");
    // Runs only when the option asks for it, and skips an exempt carrier, which has no number to
    // check. The state goes along because each state has its own check-digit rule. The field is
    // already written at this point, so a bad number leads to an alert and not to a missing tag.
    if (Opcoes.ValidarInscricoes && !t.IE.empty() && !isento && !IEValida(t.IE, t.UF))
        alerta("X07", "IE", "Inscrição Estadual", "Conteúdo inválido");
    campo(tcTexto, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
    campo(tcTexto, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do Município");
    // The state is optional for a carrier, so it is validated only when given. In the vehicle and
    // trailer groups it is mandatory and is validated even when blank.
    if (!Aparar(t.UF).empty()) {
        campo(tcTexto, "X10", "UF", 1, 2, 0, t.UF, dUF);
        if (!ValidarUF(t.UF)) alerta("X10", "UF", dUF, "Conteúdo inválido");
    }
    fecha("transporta");
}

// Any positive amount, a CFOP or a municipality code opens the group; a cMunFG below 1 means not
// given. Once open, all six fields are passed with occurrence 1, so a filler that sets one of them
// should set them all.
void TNFeW::GerarTranspRetTransp() {
    const auto& r = NFe.Transp.retTransp;
    if (!algum({r.vServ, r.vBCRet, r.pICMSRet, r.vICMSRet}) && Aparar(r.CFOP).empty() && r.cMunFG < 1) return;
    grupo("retTransp", "X11");
    campo(tcDecimal2, "X12", "vServ", 1, 15, 1, r.vServ,
          "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    campo(tcDecimal2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
    campo(tcDecimal2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
    campo(tcDecimal2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
    // Reduced to digits so that a code typed with its dot fits the fixed size of four: "5.353"
    // becomes "5353".
    campo(tcNumerico, "X16", "CFOP", 4, 4, 1, SomenteNumeros(r.CFOP), "CFOP");
    campo(tcTexto, "X17", "cMunFG", 7, 7, 1, std::to_string(r.cMunFG), "Código do Município FG");
    if (!ValidarMunicipio(r.cMunFG)) alerta("X17", "cMunFG", "Código do Município FG", "Conteúdo inválido");
    fecha("retTransp");
}

// Any of the three texts opens the group, but plate and state are then both mandatory. A vehicle
// with only RNTC filled therefore still has its blank state validated.
void TNFeW::GerarTranspVeicTransp() {
    const auto& v = NFe.Transp.veicTransp;
    if (!algumTexto({&v.placa, &v.UF, &v.RNTC})) return;
    grupo("veicTransp", "X18");
    campo(tcTexto, "X19", "placa", 6, 7, 1, v.placa, "Placa do Veículo");
    campo(tcTexto, "X20", "UF", 2, 2, 1, v.UF, dUF);
    if (!ValidarUF(v.UF)) alerta("X20", "UF", dUF, "Conteúdo inválido");
    campo(tcTexto, "X21", "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
    fecha("veicTransp");
}

void TNFeW::GerarTranspReboque() {
    const auto& lista = NFe.Transp.Reboque;
    // The alert does not shorten the list: with six trailers, one alert is raised and all six are
    // written by the loop.
    if (lista.Count() > 5) alertaLimite("X22", "reboque", "Reboque", 5);
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& r = lista.Items(i);
        grupo("reboque", "X22");
        campo(tcTexto, "X23", "placa", 6, 7, 1, r.placa, "Placa do Veículo");
        campo(tcTexto, "X24", "UF", 2, 2, 1, r.UF, dUF);
        if (!ValidarUF(r.UF)) alerta("X24", "UF", dUF, "Conteúdo inválido");
        campo(tcTexto, "X25", "RNTC", 1, 20, 0, r.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
        fecha("reboque");
    }
}

// Writes one vol group per volume, and nothing for an empty list. No limit is checked here.
void TNFeW::GerarTranspVol() {
    const auto& lista = NFe.Transp.Vol;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& v = lista.Items(i);
        grupo("vol", "X26");
        campo(tcInteiro, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
        campo(tcTexto, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
        campo(tcTexto, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
        campo(tcTexto, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
        // Weights are in kilograms with three decimals, that is, down to the gram; the money
        // fields of this unit use two.
        campo(tcDecimal3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso Líquido (em kg)");
        campo(tcDecimal3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso Bruto (em kg)");
        // Passes the index so that the seals are read from this same volume. The call has to come
        // before the group is closed, because lacres is nested inside vol.
        GerarTranspVolLacres(i);
        fecha("vol");
    }
}

// The index must be that of an existing volume, since it goes straight to Items, and the vol group
// must be open, as it is when GerarTranspVol calls this. A volume without seals adds nothing.
void TNFeW::GerarTranspVolLacres(int i) {
    const auto& lista = NFe.Transp.Vol.Items(i).Lacres;
    for (int j = 0; j < lista.Count(); ++j) {
        grupo("lacres", "X33");
        campo(tcTexto, "X34", "nLacre", 1, 60, 1, lista.Items(j).nLacre, "Número dos Lacres");
        fecha("lacres");
    }
}

void TNFeW::GerarCobr() {
    const auto& c = NFe.Cobr;
    // Kept in a variable because it is used twice: to decide whether cobr exists, and whether it
    // holds a fat group. Installments without invoice data thus give a cobr with dup groups alone,
    // not an empty fat.
    const bool fatura = !Aparar(c.Fat.nFat).empty() || algum({c.Fat.vOrig, c.Fat.vDesc, c.Fat.vLiq});
    if (!fatura && c.Dup.Count() == 0) return;
    grupo("cobr", "Y01");
    if (fatura) GerarCobrFat();
    GerarCobrDup();
    fecha("cobr");
}

// Relies on GerarCobr having found a number or a positive amount; called on its own it would write
// a fat group even with nothing in it.
void TNFeW::GerarCobrFat() {
    const auto& f = NFe.Cobr.Fat;
    grupo("fat", "Y02");
    campo(tcTexto, "Y03", "nFat", 1, 60, 0, f.nFat, "Número da fatura");
    campo(tcDecimal2, "Y04", "vOrig", 1, 15, 0, f.vOrig, "Valor Original da Fatura");
    campo(tcDecimal2, "Y05", "vDesc", 1, 15, 0, f.vDesc, "Valor do desconto");
    campo(tcDecimal2, "Y06", "vLiq", 1, 15, 0, f.vLiq, "Valor Líquido da Fatura");
    fecha("fat");
}

void TNFeW::GerarCobrDup() {
    const auto& lista = NFe.Cobr.Dup;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& d = lista.Items(i);
        grupo("dup", "Y07");
        campo(tcTexto, "Y08", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
        campo(tcData, "Y09", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
        campo(tcDecimal2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
        fecha("dup");
    }
    // Checked after the loop, so the alert follows those of the individual installments. With 121
    // of them, all are written and one alert is raised.
    if (lista.Count() > 120) alertaLimite("Y07", "dup", "Numero do item", 120);
}

// Each payment becomes its own pag group, with no group around them all, so an empty list writes
// nothing. Every entry gets its form and amount; card data is added only for credit and debit
// cards.
void TNFeW::GerarPag() {
    const auto& lista = NFe.pag;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& p = lista.Items(i);
        grupo("pag", "YA01");
        campo(tcTexto, "YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
        campo(tcDecimal2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
        const bool cartao = p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito;
        // A card payment gets its card group only if there is something to put in it: the CNPJ or
        // an informed type of integration. For other forms of payment, card data in the model is
        // ignored.
        if (cartao && (!p.CNPJ.empty() || p.tpIntegra != tiNaoInformado)) {
            grupo("card", "YA04");
            campo(tcTexto, "YA04a", "tpIntegra", 1, 1, 0, tpIntegraToStr(p.tpIntegra),
                  "Tipo de Integração para pagamento");
            // The brand and the authorization number depend on the CNPJ. When only tpIntegra is
            // informed, the card group holds that field alone, even if tBand or cAut is set.
            if (!p.CNPJ.empty()) {
                campo(tcTexto, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
                campo(tcTexto, "YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand),
                      "Bandeira da Operadora de Cartão");
                campo(tcTexto, "YA07", "cAut", 1, 20, 0, p.cAut, "Número da Autorização");
            }
            fecha("card");
        }
        fecha("pag");
    }
    if (lista.Count() > 100) alertaLimite("YA01", "pag", "", 100);
}

// The lists count as well as the texts: a single process reference is enough to open the group
// while both texts are blank. The order of the calls below follows the IDs Z04, Z07 and Z10.
void TNFeW::GerarInfAdic() {
    const auto& a = NFe.InfAdic;
    if (!algumTexto({&a.infAdFisco, &a.infCpl}) && a.obsCont.Count() == 0 && a.obsFisco.Count() == 0 &&
        a.procRef.Count() == 0)
        return;
    grupo("infAdic", "Z01");
    campo(tcTexto, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    campo(tcTexto, "Z03", "infCpl", 1, 5000, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    GerarInfAdicObsCont();
    GerarInfAdicObsFisco();
    GerarInfAdicProcRef();
    fecha("infAdic");
}

namespace {
// Writes one observation list (obsCont or obsFisco); they differ only in their tags and IDs.
template <class Lista>
void gerarObservacoes(TGerador& g, const Lista& lista, const std::string& tag, const std::string& id,
                      const std::string& idCampo, const std::string& idTexto, const std::string& descricao) {
    // Raised once for the whole list, before any entry is written; entries beyond the tenth are
    // still written.
    if (lista.Count() > 10)
        g.AdicionarAlerta(id, tag, descricao, "Número de ocorrências maior que o máximo permitido - Máximo 10");
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& item = lista.Items(i);
        g.EscreverGrupo(tag + " xCampo=\"" + item.xCampo + "\"", id);
        const std::string aparado = Aparar(item.xCampo);
        std::size_t caracteres = 0;
        // Counts characters, not bytes. In UTF-8 each continuation byte has the form 10xxxxxx, so
        // skipping those leaves one count per character: "Código" has 7 bytes but counts as 6.
        // Comparing the byte size with 20 would raise alerts for accented names that fit.
        for (unsigned char ch : aparado) caracteres += (ch & 0xC0) != 0x80;
        if (caracteres > 20)
            g.AdicionarAlerta(idCampo, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
        if (aparado.empty()) g.AdicionarAlerta(idCampo, "xCampo", "Identificação do Campo", "Nenhum valor informado");
        g.EscreverCampo(tcTexto, idTexto, "xTexto", 1, 60, 1, item.xTexto, "Conteúdo do Campo");
        // Closes with the bare tag, since the attribute is part of the opening name only.
        g.EscreverGrupo("/" + tag);
    }
}
}  // namespace

void TNFeW::GerarInfAdicObsCont() {
    gerarObservacoes(Gerador, NFe.InfAdic.obsCont, "obsCont", "Z04", "ZO5", "Z06",
                     "Observações de interesse do contribuite");
}

void TNFeW::GerarInfAdicObsFisco() {
    gerarObservacoes(Gerador, NFe.InfAdic.obsFisco, "obsFisco", "Z07", "ZO8", "Z09",
                     "Observações de interesse do fisco");
}

// Both fields are mandatory in each entry, and no limit is checked on their number.
void TNFeW::GerarInfAdicProcRef() {
    const auto& lista = NFe.InfAdic.procRef;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& p = lista.Items(i);
        grupo("procRef", "Z10");
        campo(tcTexto, "Z11", "nProc", 1, 60, 1, p.nProc, "Identificador do processo ou ato concessório");
        campo(tcTexto, "Z12", "indProc", 1, 1, 1, IndicadorProcessoToStr(p.indProc), "Indicador da origem do processo");
        fecha("procRef");
    }
}

// The two layouts use different tags and different model fields under the same IDs ZA02 and ZA03,
// so each branch tests and opens the group for itself while the close is shared. An early return
// happens before the group is opened, so open and close stay paired.
void TNFeW::GerarExporta() {
    const auto& e = NFe.exporta;
    const std::string dUFEmb = "Sigla da UF onde ocorrerá o embarque dos produtos";
    const std::string dLocal = "Local onde ocorrerá o embarque dos produtos";
    if (v310_) {
        // The place of dispatch is not part of this test: xLocDespacho alone does not open the
        // group, and it is written only along with the state or place of exit.
        if (!algumTexto({&e.UFSaidaPais, &e.xLocExporta})) return;
        grupo("exporta", "ZA01");
        campo(tcTexto, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, dUFEmb);
        if (!ValidarUF(e.UFSaidaPais)) alerta("ZA02", "UFSaidaPais", dUFEmb, "Conteúdo inválido");
        campo(tcTexto, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, dLocal);
        campo(tcTexto, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
    } else {
        if (!algumTexto({&e.UFembarq, &e.xLocEmbarq})) return;
        grupo("exporta", "ZA01");
        campo(tcTexto, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, dUFEmb);
        if (!ValidarUF(e.UFembarq)) alerta("ZA02", "UFEmbarq", dUFEmb, "Conteúdo inválido");
        campo(tcTexto, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, dLocal);
    }
    fecha("exporta");
}

// A single filled reference opens the group; the three fields are independent, so each has
// occurrence 0.
void TNFeW::GerarCompra() {
    const auto& c = NFe.compra;
    if (!algumTexto({&c.xNEmp, &c.xPed, &c.xCont})) return;
    grupo("compra", "ZB01");
    campo(tcTexto, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
    campo(tcTexto, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
    campo(tcTexto, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
    fecha("compra");
}

// Season, reference month, daily supplies or deductions open the group. The totals do not: with
// only qTotMes or vFor filled, nothing is written. Once open, the totals are mandatory, and they
// sit between and after the two lists because the layout is a sequence: days, quantities,
// deductions, values.
void TNFeW::GerarCana() {
    const auto& c = NFe.cana;
    if (!algumTexto({&c.safra, &c.ref}) && c.fordia.Count() == 0 && c.deduc.Count() == 0) return;
    grupo("cana", "ZC01");
    campo(tcTexto, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
    campo(tcTexto, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
    GerarCanaForDia();
    campo(tcDecimal10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
    campo(tcDecimal10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
    campo(tcDecimal10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
    GerarCanaDeduc();
    campo(tcDecimal2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
    campo(tcDecimal2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
    campo(tcDecimal2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor Líquido dos Fornecimentos");
    fecha("cana");
}

void TNFeW::GerarCanaForDia() {
    const auto& lista = NFe.cana.fordia;
    // A month has at most 31 days, hence the limit. The alert comes first and all entries are
    // still written.
    if (lista.Count() > 31) alertaLimite("ZC04", "forDia", "Grupo de Fornecimento diário de cana", 31);
    for (int i = 0; i < lista.Count(); ++i) {
        // The day is an attribute and not a child field, so it is built into the opening name: day
        // 5 gives forDia dia="5". The close uses forDia alone.
        grupo("forDia dia=\"" + std::to_string(lista.Items(i).dia) + "\"", "ZC04");
        campo(tcDecimal10, "ZC06", "qtde", 11, 21, 1, lista.Items(i).qtde, "Quantidade");
        fecha("forDia");
    }
}

// Runs between the quantities and the final values of GerarCana. Above ten deductions an alert is
// raised, yet each one is written, so the list still matches the model's vTotDed.
void TNFeW::GerarCanaDeduc() {
    const auto& lista = NFe.cana.deduc;
    if (lista.Count() > 10) alertaLimite("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", 10);
    for (int i = 0; i < lista.Count(); ++i) {
        grupo("deduc", "ZC10");
        campo(tcTexto, "ZC11", "xDed", 1, 60, 1, lista.Items(i).xDed, "Descrição da Dedução");
        campo(tcDecimal2, "ZC12", "vDed", 1, 15, 1, lista.Items(i).vDed, "Valor da Dedução");
        fecha("deduc");
    }
}

}  // namespace zorv::fiscal
