// Real documents of the shared samples, filled into the model by hand, written again and compared.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfew.h"
#include "nfew_apoio.h"
#include "tests/fiscal_model/esquema_testutil.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using nfeteste::CompararInfNFe;
using nfeteste::Elemento;
using nfeteste::ValidarXsd;

// Amounts are given as decimal text, so a figure such as 157.87 reaches Currency without passing
// through a double.
platform::Currency c(const char* v) { return platform::Currency::parse(v); }

using testutil::Amostra;

// The samples carry the issuer's UTC offset of their day; the machine's may differ.
class TNFeWAmostrasTest : public ::testing::Test {
protected:
    // Fixes the offset written after dates and times: with "-03:00", 13:25:46 comes out as
    // 13:25:46-03:00. Call it before GerarXML, because the comparison treats a date as text and
    // another offset counts as a difference. The setting is global and outlives the test body.
    void fuso(const char* offset) {
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(offset);
    }
    // gtest runs this after a failed assertion too, so a manual offset does not leak into the
    // tests that follow.
    void TearDown() override { TimeZoneConf().SetModoDeteccao(tzSistema); }
};

// Fills one item whose taxed unit, quantity and unit price equal the commercial ones. vProd comes
// from the caller and is not multiplied out here, so it must be the sample's own figure. Freight,
// discount, order number and taxes are left to the caller.
void produto(TDetCollectionItem& d, int nItem, const char* cProd, const char* xProd, const char* ncm, const char* cfop,
             const char* un, const char* q, double vUn, const char* vProd) {
    auto& p = d.Prod;
    p.nItem = nItem;
    p.cProd = cProd;
    p.xProd = xProd;
    p.NCM = ncm;
    p.CFOP = cfop;
    p.uCom = un;
    p.qCom = c(q);
    p.vUnCom = vUn;
    p.vProd = c(vProd);
    p.uTrib = un;
    p.qTrib = c(q);
    p.vUnTrib = vUn;
    p.IndTot = itSomaTotalNFe;
}

// Sets codes without bases, rates or amounts. It serves the two samples whose issuer is
// crtSimplesNacional; the crtRegimeNormal sample fills CST and its amounts itself.
void simplesNacional102(TImposto& i) {
    i.ICMS.CSOSN = csosn102;
    i.PIS.CST = pis07;
    i.COFINS.CST = cof07;
}

// Sets what the samples share. Callers change what differs afterwards, since a later call would
// put teNormal, doInterna and pcPresencial back. tpAmb and verProc are left to each test. cNF and
// nNF are both plain ints, so swapping them compiles and shows up only in the results, such as the
// access key.
void identificacao(TIde& ide, int cUF, int cNF, const char* natOp, int modelo, int nNF, platform::TDateTime dEmi,
                   int cMunFG) {
    ide.cUF = cUF;
    ide.cNF = cNF;
    ide.natOp = natOp;
    ide.indPag = ipVista;
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = nNF;
    ide.dEmi = dEmi;
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = cMunFG;
    ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
    ide.tpEmis = teNormal;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
}

// Fills an address (the issuer's or the recipient's) as a sample wrote it.
template <class Endereco>
void endereco(Endereco& e, const char* xLgr, const char* nro, const char* xCpl, const char* xBairro, int cMun,
              const char* xMun, const char* uf, int cep, const char* fone) {
    // The template accepts issuer and recipient alike as long as their address types share these
    // field names. The country is not touched, so a test that needs a certain name, or none, sets
    // xPais after this call.
    e.xLgr = xLgr;
    e.nro = nro;
    e.xCpl = xCpl;
    e.xBairro = xBairro;
    e.cMun = cMun;
    e.xMun = xMun;
    e.UF = uf;
    // A number cannot hold a leading zero: the 4207040 passed below is the postal code 04207040.
    e.CEP = cep;
    e.fone = fone;
}

// Written before 2016, the samples lack the FCP total that layout 3.10 now has.
const std::string semFCP = "infNFe/total/ICMSTot/vFCPUFDest";

// Takes a contingency NFC-e from the hand-filled model to XML, then alters one tax amount to prove
// that the comparison notices a difference.
TEST_F(TNFeWAmostrasTest, NFCeOfTheFederalDistrictInHomologation) {
    fuso("-02:00");
    const std::string original = Amostra("nfce65_NFe_DF_hom_com_qrcode.xml");
    TNFe n;
    n.infNFe.Versao(3.10);
    identificacao(n.Ide, 53, 175, "Venda ao consumidor", 65, 175,
                  platform::EncodeDate(2015, 11, 13) + platform::EncodeTime(11, 8, 2), 4314902);
    // Must follow identificacao, which sets teNormal. The value also reaches the access key, as
    // the digit 2 between the document number and cNF.
    n.Ide.tpEmis = teContingencia;
    n.Ide.tpAmb = taHomologacao;
    n.Ide.verProc = "1.0.0";
    auto& e = n.Emit;
    e.CNPJCPF = "58716523000119";
    e.xNome = "FIMATEC TEXTIL LTDA";
    e.xFant = "FIMATEC";
    endereco(e.EnderEmit, "RUA DOS PATRIOTAS", "897", "ARMAZEM 42", "IPIRANGA", 3550308, "Sao Paulo", "SP", 4207040,
             "1120677300");
    e.IE = "112006603110";
    e.IM = "95095870";
    e.CNAE = "0131380";
    e.CRT = crtRegimeNormal;
    auto& d = n.Dest;
    d.CNPJCPF = "60362219591";
    d.xNome = "SILVIO TEIXEIRA";
    endereco(d.EnderDest, "R. Tobias da Silva", "287", "", "CENTRO", 4314902, "Porto Alegre", "RS", 90570020,
             "4199007993");
    d.indIEDest = inNaoContribuinte;
    d.Email = "silvio@teixeira.com.br";
    auto& item = n.Det.Add();
    produto(item, 1, "YOMA7LIRIO", "LIRIO", "90328911", "5102", "Kg", "1", 10, "10");
    item.Prod.xPed = "506";
    item.Prod.nItemPed = "1";
    auto& imp = item.Imposto;
    imp.vTotTrib = c("3.29");
    imp.ICMS.orig = oeEstrangeiraImportacaoDireta;
    // A crtRegimeNormal issuer uses CST, not CSOSN, and this group needs its base, rate and
    // amount: 18% of 10 gives 1.8.
    imp.ICMS.CST = cst00;
    imp.ICMS.modBC = dbiValorOperacao;
    imp.ICMS.vBC = c("10");
    imp.ICMS.pICMS = c("18");
    imp.ICMS.vICMS = c("1.8");
    imp.PIS.CST = pis01;
    imp.PIS.vBC = c("10");
    imp.PIS.pPIS = c("1.65");
    // The amounts are copied from the sample rather than worked out from base and rate, because
    // the comparison needs the figure the sample carries.
    imp.PIS.vPIS = c("0.07");
    imp.COFINS.CST = cof01;
    imp.COFINS.vBC = c("10");
    imp.COFINS.pCOFINS = c("3");
    imp.COFINS.vCOFINS = c("0.3");
    // With a single item, the totals repeat that item's own amounts.
    auto& t = n.Total.ICMSTot;
    t.vBC = c("10");
    t.vICMS = c("1.8");
    t.vProd = c("10");
    t.vPIS = c("0.07");
    t.vCOFINS = c("0.3");
    t.vNF = c("10");
    t.vTotTrib = c("3.29");
    n.Transp.modFrete = mfSemFrete;
    auto& pag = n.pag.Add();
    pag.vPag = c("10");
    n.InfAdic.infCpl = "Trib aprox R$: 2,09 Federal e R$: 1,20 Estadual Fonte: IBPT 5oi7eW 15.2.A.";
    // Elemento returns the raw content, CDATA wrapper included. The nine characters of its opening
    // go here and the three of its closing on the next line, leaving the bare address. If the
    // sample had no qrCode element, substr(9) on the empty result would throw.
    n.infNFeSupl.qrCode = Elemento(original, "qrCode").substr(9);
    n.infNFeSupl.qrCode.resize(n.infNFeSupl.qrCode.size() - 3);
    // The signature is carried over from the sample, not calculated. The schema demands the block
    // but checks just its form, and CompararInfNFe looks at infNFe alone, so neither check
    // verifies it.
    n.signature.DigestValue = Elemento(original, "DigestValue");
    n.signature.SignatureValue = Elemento(original, "SignatureValue");
    n.signature.X509Certificate = Elemento(original, "X509Certificate");

    // The writer works on n itself, not on a copy: the ID it derives is read back from n below,
    // and a later change to n shows in the next GerarXML.
    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML());
    // This is a reference to the writer's buffer, so after another GerarXML it would name the new
    // text.
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    // The key reads 53 state, 1511 year and month, the CNPJ, 65 model, 001 series, 000000175
    // number, 2 emission type, 00000175 cNF and 4 check digit.
    EXPECT_EQ(n.infNFe.ID, "NFe53151158716523000119650010000001752000001754");
    EXPECT_EQ(CompararInfNFe(xml, original, semFCP), "");
    // This block lies outside infNFe, so it needs its own comparison, here character by character.
    EXPECT_EQ(Elemento(xml, "infNFeSupl"), Elemento(original, "infNFeSupl"));
    EXPECT_EQ(ValidarXsd(xml), "") << xml;
    EXPECT_EQ(ValidarXsd(original), "") << "the sample itself is valid";
    // The amount 1.8 matched the sample's 1.80 because numbers are compared by value; 1.81 must
    // not. The message gives the written value first and the sample's second, and ICMS00 in the
    // path follows from cst00.
    n.Det.Items(0).Imposto.ICMS.vICMS = c("1.81");
    w.GerarXML();
    EXPECT_EQ(CompararInfNFe(w.Gerador.ArquivoFormatoXML, original, semFCP),
              "infNFe/det/imposto/ICMS/ICMS00/vICMS: \"1.81\" != \"1.80\"");
}

// Adds an authorisation protocol to the model, so the result is the document together with its
// protocol and is checked against the procNFe schema.
TEST_F(TNFeWAmostrasTest, AuthorisedNFCeOfParana) {
    fuso("-03:00");
    const std::string original = Amostra("nfce65_nfeProc_PR_prod_NFCeProd1.xml");
    TNFe n;
    n.infNFe.Versao(3.10);
    // Here cNF is 1258 and nNF is 7, which appear in the key as 00001258 and 000000007.
    identificacao(n.Ide, 41, 1258, "VENDA CONSULMIDOR", 65, 7,
                  platform::EncodeDate(2017, 4, 27) + platform::EncodeTime(13, 25, 44), 4101903);
    n.Ide.tpAmb = taProducao;
    n.Ide.verProc = "SicOk ERP v1.0.0";
    auto& e = n.Emit;
    e.CNPJCPF = "10422724000187";
    e.xNome = "Lumer Informática LTDA";
    e.xFant = "Compusoft";
    endereco(e.EnderEmit, "Av. Rio de Janeiro", "1060", "Comercial", "Centro", 4101903, "Assaí", "PR", 86220000,
             "4332624001");
    // The comparison ignores accents but not case, so the country must be spelled as in the
    // sample.
    e.EnderEmit.xPais = "Brasil";
    e.IE = "9045932653";
    e.IM = "14058";
    e.CNAE = "4751201";
    e.CRT = crtSimplesNacional;
    auto& item = n.Det.Add();
    produto(item, 1, "00003", "Cabo USB 1.8M AB", "85444200", "5102", "Und", "1", 9.9, "9.9");
    simplesNacional102(item.Imposto);
    n.Total.ICMSTot.vProd = c("9.9");
    n.Total.ICMSTot.vNF = c("9.9");
    n.Transp.modFrete = mfSemFrete;
    n.pag.Add().vPag = c("9.9");
    n.InfAdic.infCpl = "Valor aproximado de tributos R$ 1,41 (14.24%) - Fonte IBPT";
    n.signature.DigestValue = Elemento(original, "DigestValue");
    n.signature.SignatureValue = Elemento(original, "SignatureValue");
    n.signature.X509Certificate = Elemento(original, "X509Certificate");
    n.infNFeSupl.qrCode = Elemento(original, "qrCode").substr(9);
    n.infNFeSupl.qrCode.resize(n.infNFeSupl.qrCode.size() - 3);
    auto& p = n.procNFe;
    p.tpAmb = taProducao;
    p.verAplic = "PR-v3_4_0";
    // Filled by hand with the key the writer is expected to derive, without the NFe prefix that
    // the ID carries.
    p.chNFe = "41170410422724000187650010000000071000012588";
    p.dhRecbto = platform::EncodeDate(2017, 4, 27) + platform::EncodeTime(13, 25, 46);
    p.nProt = "141170488039743";
    p.digVal = "d+G8eKmX3NIGzIhbdGS5CLMisG4=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";

    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(n.infNFe.ID, "NFe41170410422724000187650010000000071000012588");
    // A zero approximate tax is optional: the writer leaves it out, that sample wrote it.
    EXPECT_EQ(CompararInfNFe(xml, original, semFCP + ",infNFe/det/imposto/vTotTrib,infNFe/total/ICMSTot/vTotTrib"), "");
    EXPECT_EQ(ValidarXsd(xml, "procNFe_v3.10.xsd"), "") << xml;
    // The protocol is outside what CompararInfNFe reads, so a text search checks it: the offset
    // must be present and nProt must follow directly.
    EXPECT_NE(xml.find("<dhRecbto>2017-04-27T13:25:46-03:00</dhRecbto><nProt>141170488039743</nProt>"),
              std::string::npos);
}

// Covers the groups the NFC-e samples lack: several items, freight, discount, carrier, trailers,
// volumes, seals, invoice and instalments.
TEST_F(TNFeWAmostrasTest, AuthorisedNFeOfSantaCatarina) {
    fuso("-02:00");
    const std::string original = Amostra("nfe55_nfeProc_SC_hom_with_proc.xml");
    TNFe n;
    n.infNFe.Versao(3.10);
    const platform::TDateTime emissao = platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 22);
    identificacao(n.Ide, 42, 20160101, "Venda", 55, 4, emissao, 4204202);
    n.Ide.dSaiEnt = emissao;
    // The issuer is in SC and the recipient in RS, so doInterna from identificacao is replaced;
    // the items' CFOP 6101 is interstate as well.
    n.Ide.idDest = doInterestadual;
    n.Ide.tpAmb = taHomologacao;
    n.Ide.indPres = pcOutros;
    n.Ide.verProc = "0";
    auto& e = n.Emit;
    e.CNPJCPF = "08897094000155";
    e.xNome = "NEOHOME COMERCIO DE SISTEMAS PARA AUTOMACAO RESIDENCIAL LTDA";
    e.xFant = "NEOHOME";
    endereco(e.EnderEmit, "AV. GETULIO VARGAS - N", "3425", "D", "LIDER", 4204202, "CHAPECO", "SC", 89805184,
             "4933161107");
    // The comparison below excuses cPais but not xPais, so the country name must be empty here and
    // for the recipient.
    e.EnderEmit.xPais.clear();
    e.IE = "255422890";
    e.IM = "326070";
    e.CRT = crtSimplesNacional;
    auto& d = n.Dest;
    d.CNPJCPF = "90742403050";
    endereco(d.EnderDest, "RUA MARECHAL FLORIANO", "969", "LETRA E", "PIRATINI", 4300604, "ALVORADA", "RS", 94838420,
             "4920493900");
    d.EnderDest.xPais.clear();
    d.indIEDest = inNaoContribuinte;
    d.Email = "eduardo.lucas.mendes@greenbikeshop.com.br";
    n.autXML.Add().CNPJCPF = "07456193983";
    // The five arrays are parallel: index i picks name, code, price, total and tax of the same
    // item, so a new item needs an entry in each and a higher loop bound.
    const char* nomes[] = {"MICROCOMPUTADOR DELL ALL IN ONE INSPIRON 20 3059", "MEMÓRIA RAM 8 GB DELL 1333GHz"};
    const char* codigos[] = {"PD854KL", "PD854KM"};
    const double precos[] = {1400.5, 399.5};
    const char* totais[] = {"1400.5", "399.5"};
    const char* tributos[] = {"147.87", "10"};
    for (int i = 0; i < 2; ++i) {
        auto& item = n.Det.Add();
        produto(item, i + 1, codigos[i], nomes[i], "84715010", "6101", "UN", "1", precos[i], totais[i]);
        item.Prod.vFrete = c("50");
        item.Prod.xPed = "79813168";
        // Gives "000001" and "000002"; the fixed run of zeros keeps six digits for single-digit
        // numbers.
        item.Prod.nItemPed = "00000" + std::to_string(i + 1);
        item.Imposto.vTotTrib = c(tributos[i]);
        simplesNacional102(item.Imposto);
        item.infAdProd = "OBSERVAÇÕES DO PRODUTO " + std::to_string(i + 1);
    }
    // The discount belongs to the first item alone, so it is set outside the loop.
    n.Det.Items(0).Prod.vDesc = c("199.5");
    // The totals must agree with the items: 1400.5 + 399.5 = 1800 for goods, 2 x 50 = 100 for
    // freight, 147.87 + 10 = 157.87 for tax, and 1800 + 100 - 199.5 = 1700.5 for the document.
    auto& t = n.Total.ICMSTot;
    t.vProd = c("1800");
    t.vFrete = c("100");
    t.vDesc = c("199.5");
    t.vNF = c("1700.5");
    t.vTotTrib = c("157.87");
    auto& tr = n.Transp;
    tr.modFrete = mfContaDestinatario;
    tr.Transporta.CNPJCPF = "15114195000178";
    tr.Transporta.xNome = "SARAH E VALENTINA ALIMENTOS LTDA";
    tr.Transporta.xEnder = "CAPIBARIBE-RUA ITAJAI-453";
    tr.Transporta.xMun = "SAO LOURENCO DA MATA";
    tr.Transporta.UF = "PE";
    tr.veicTransp.placa = "UJC5786";
    tr.veicTransp.UF = "SC";
    tr.veicTransp.RNTC = "215423";
    const char* placas[][3] = {{"UJC5786", "SC", "215423"}, {"DUO1107", "RS", "654899"}};
    for (const auto& pl : placas) {
        auto& r = tr.Reboque.Add();
        r.placa = pl[0];
        r.UF = pl[1];
        r.RNTC = pl[2];
    }
    // Rows are initialised by position, so the field order matters: net weight stands before
    // gross, and two seals end each row.
    struct Vol {
        int q;
        const char *esp, *marca, *nVol, *pesoL, *pesoB, *lacre1, *lacre2;
    };
    const Vol vols[] = {{5, "CAIXA", "DUO", "1", "10", "11", "LAC001", "LAC002"},
                        {10, "SACOLA", "BR", "2", "2", "2.25", "LAC003", "LAC004"}};
    for (const auto& v : vols) {
        auto& vol = tr.Vol.Add();
        vol.qVol = v.q;
        vol.esp = v.esp;
        vol.marca = v.marca;
        vol.nVol = v.nVol;
        vol.pesoL = c(v.pesoL);
        vol.pesoB = c(v.pesoB);
        vol.Lacres.Add().nLacre = v.lacre1;
        vol.Lacres.Add().nLacre = v.lacre2;
    }
    // The invoice has its own sum, apart from vNF: 2000 - 199.5 = 1800.5, which the two
    // instalments of 900.25 add up to.
    n.Cobr.Fat.nFat = "FAT646498";
    n.Cobr.Fat.vOrig = c("2000");
    n.Cobr.Fat.vDesc = c("199.5");
    n.Cobr.Fat.vLiq = c("1800.5");
    const char* dups[][2] = {{"DUP646498", "2017-01-27"}, {"DUP646499", "2017-02-27"}};
    for (int i = 0; i < 2; ++i) {
        auto& dup = n.Cobr.Dup.Add();
        dup.nDup = dups[i][0];
        // The month is i + 1, giving 27 January and 27 February.
        dup.dVenc = platform::EncodeDate(2017, i + 1, 27);
        dup.vDup = c("900.25");
    }
    n.InfAdic.infAdFisco = "INFO ao Fisco";
    n.InfAdic.infCpl = "Info ao Contribuinte";
    n.signature.DigestValue = Elemento(original, "DigestValue");
    n.signature.SignatureValue = Elemento(original, "SignatureValue");
    n.signature.X509Certificate = Elemento(original, "X509Certificate");
    auto& p = n.procNFe;
    p.tpAmb = taHomologacao;
    p.verAplic = "SVRS201603081012";
    p.chNFe = "42161208897094000155550010000000041201601018";
    p.dhRecbto = platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 27);
    p.nProt = "342160000822005";
    p.digVal = "sUtU5xKUqAA4/Gsmk1dY9O+chgA=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";

    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(n.infNFe.ID, "NFe42161208897094000155550010000000041201601018");
    // The writer always gives the issuer's country, and the recipient's when it is known.
    EXPECT_EQ(CompararInfNFe(xml, original, semFCP + ",infNFe/emit/enderEmit/cPais,infNFe/dest/enderDest/cPais"), "");
    // Cuts from the protocol's opening to the end of the text, so whitespace and closing elements
    // count too. The search leaves out the closing bracket because attributes may follow the name.
    // Without a protocol, substr would throw.
    const auto protocolo = [](const std::string& s) { return s.substr(s.find("<protNFe")); };
    EXPECT_EQ(protocolo(xml), protocolo(original));
    EXPECT_EQ(ValidarXsd(xml, "procNFe_v3.10.xsd"), "") << xml;
}

}  // namespace
}  // namespace zorv::fiscal
