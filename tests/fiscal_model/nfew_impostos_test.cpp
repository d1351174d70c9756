/*
 * Checks the tax groups that the invoice writer produces for a single item, by comparing their
 * exact text and, for layout 3.10, mostly by running the whole document through the schema as
 * well. A case fills the taxes of a ready-made invoice; escrever runs the writer on it and hands
 * back the document, its imposto group and the alerts. Tests that set writer options, or look at
 * the model after writing, build the invoice and the writer themselves. The writer works on the
 * caller's document, so changes between two runs are seen by the second, and some fields come back
 * adjusted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfew.h"
#include "nfew_apoio.h"

namespace zorv::fiscal {
namespace {

using nfeteste::AssinaturaFicticia;
using nfeteste::Elemento;
using nfeteste::ValidarXsd;

// Takes the amount as decimal text, so that a value such as 0.17 does not pass through a binary
// floating-point literal.
platform::Currency c(const char* valor) { return platform::Currency::parse(valor); }

// Matches a part of an alert, so a caller can give just the element's id and the start of the
// message.
bool temAlerta(const TNFeW& w, const std::string& trecho) {
    for (const auto& a : w.Gerador.ListaDeAlertas)
        if (a.find(trecho) != std::string::npos) return true;
    return false;
}

// An NF-e of one item (normal regime unless the case changes it), written with the item's taxes
// prepared by the case; returns the text of the item's imposto group.
struct Escrita {
    std::string xml;
    std::string imposto;
    // A copy of the writer's list, because the writer is local to escrever and gone when the
    // result is used.
    std::vector<std::string> alertas;
};
// Starts from a document with neutral taxes, lets the case change it, and writes it once. A modelo
// other than 55 gives an NFC-e. The lambda gets both the invoice and the item's taxes, since some
// cases also change the issuer's regime or the product.
Escrita escrever(const std::function<void(TNFe&, TImposto&)>& preparar, int modelo = 55, double versao = 3.10) {
    TNFe n = modelo == 55 ? nfeteste::NFe55(1) : nfeteste::NFCe(1);
    n.infNFe.Versao(versao);
    n.Emit.CRT = crtRegimeNormal;
    auto& imp = n.Det.Items(0).Imposto;
    // PIS and COFINS 07 are untaxed situations without amounts, so a case about another tax need
    // not fill them to get a valid document.
    imp.PIS.CST = pis07;
    imp.COFINS.CST = cof07;
    // Runs after the defaults, so a case can replace the regime, PIS or COFINS set above.
    preparar(n, imp);
    // The schema demands a Signature, so a placeholder is set before writing; otherwise a correct
    // tax group would still fail validation.
    AssinaturaFicticia(n);
    TNFeW w(n);
    // The result is not looked at, since some cases provoke alerts on purpose; they read the
    // returned list instead.
    w.GerarXML();
    return {w.Gerador.ArquivoFormatoXML, Elemento(w.Gerador.ArquivoFormatoXML, "imposto"), w.Gerador.ListaDeAlertas};
}

// One row of the ICMS table. The text in grupo is what must stand between the opening and closing
// ICMS tags, compared character by character; a false valida skips only the schema check, not this
// comparison.
struct CasoICMS {
    const char* nome;
    std::function<void(TICMS&)> preparar;
    std::string grupo;  // the ICMS group's content
    bool valida;        // the layout's schema has the group
};

// The issuer's own ICMS with figures that agree: a base of 100 at 18 % gives 18.
void proprio(TICMS& i) {
    i.modBC = dbiValorOperacao;
    i.vBC = c("100");
    i.pICMS = c("18");
    i.vICMS = c("18");
}
// ICMS by substitution on top of proprio: 100 plus a 40 % margin gives the base 140, 18 % of it is
// 25.20, and less the 18 of the own operation 7.20 remains.
void st(TICMS& i) {
    i.modBCST = dbisMargemValorAgregado;
    i.pMVAST = c("40");
    i.vBCST = c("140");
    i.pICMSST = c("18");
    i.vICMSST = c("7.2");
}
// The text of the values set by proprio, to be changed together with it. Layout 3.10 writes the
// rate with four decimals and the amounts with two.
const char* const txtProprio = "<modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>";
// The text of the values set by st. Groups that write pMVAST with two decimals, such as ICMS90,
// cannot use it and spell out their own.
const char* const txtST =
    "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>7.20</"
    "vICMSST>";

// The CST picks the group, but other filled fields can move an item to another one: the
// destination state leads to ICMSPart and retained amounts on CST 41 lead to ICMSST. The rows pair
// such variants with the plain form.
TEST(TNFeWImpostosTest, EveryTaxSituationOfTheNormalRegime) {
    using namespace std::string_literals;
    // The s suffix makes the first operand a std::string; two plain literals or const char
    // pointers could not be joined with a plus sign.
    const CasoICMS casos[] = {
        {"00",
         [](TICMS& i) {
             i.CST = cst00;
             proprio(i);
         },
         "<ICMS00><orig>0</orig><CST>00</CST>"s + txtProprio + "</ICMS00>", true},
        {"10",
         [](TICMS& i) {
             i.CST = cst10;
             proprio(i);
             st(i);
         },
         "<ICMS10><orig>0</orig><CST>10</CST>"s + txtProprio + txtST + "</ICMS10>", true},
        {"10 shared",
         [](TICMS& i) {
             i.CST = cst10;
             proprio(i);
             st(i);
             // UFST moves CST 10 from ICMS10 to ICMSPart, even without pBCOp, as
             // AdjustedSituationStaysInTheModel shows. The schema order puts pBCOp before UFST.
             i.UFST = "RJ";
             i.pBCOp = c("50");
         },
         "<ICMSPart><orig>0</orig><CST>10</CST>"s + txtProprio + txtST +
             "<pBCOp>50.0000</pBCOp><UFST>RJ</UFST></ICMSPart>",
         true},
        {"20",
         [](TICMS& i) {
             i.CST = cst20;
             proprio(i);
             // The reduction stands between modBC and vBC, inside the run of elements that
             // txtProprio holds, so the expected text is written out.
             i.pRedBC = c("10");
             i.vICMSDeson = c("2");
             i.motDesICMS = mdiOutros;
         },
         "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC>"
         "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS><vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS20>",
         true},
        {"30",
         [](TICMS& i) {
             i.CST = cst30;
             st(i);
         },
         "<ICMS30><orig>0</orig><CST>30</CST>"s + txtST + "</ICMS30>", true},
        {"40", [](TICMS& i) { i.CST = cst40; }, "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", true},
        {"40 relieved",
         [](TICMS& i) {
             i.CST = cst40;
             i.vICMSDeson = c("5");
             i.motDesICMS = mdiTaxi;
             // Filled to show that it is left out: a relieved item carries its amount in
             // vICMSDeson, and vICMS must not appear in ICMS40.
             i.vICMS = c("1");
         },
         "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS40>", true},
        {"41", [](TICMS& i) { i.CST = cst41; }, "<ICMS40><orig>0</orig><CST>41</CST></ICMS40>", true},
        {"41 retained",
         [](TICMS& i) {
             i.CST = cst41;
             // Retained amounts turn CST 41 from ICMS40 into ICMSST. The two destination amounts
             // stay at zero but are still written as 0.00.
             i.vBCSTRet = c("10");
             i.vICMSSTRet = c("1");
         },
         "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.00</vICMSSTRet>"
         "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST>",
         true},
        {"50", [](TICMS& i) { i.CST = cst50; }, "<ICMS40><orig>0</orig><CST>50</CST></ICMS40>", true},
        {"51 deferred",
         [](TICMS& i) {
             i.CST = cst51;
             // With the deferral rate alone, the empty base and rate are left out, while modBC and
             // vICMS are written as 0 and 0.00.
             i.pDif = c("100");
         },
         "<ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC><pDif>100.0000</pDif><vICMS>0.00</vICMS></ICMS51>", true},
        {"60",
         [](TICMS& i) {
             i.CST = cst60;
             // Both retained amounts appear here; in the next case they are zero and the elements
             // vanish instead of being written as 0.00.
             i.vBCSTRet = c("10");
             i.vICMSSTRet = c("1.8");
         },
         "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.80</vICMSSTRet></ICMS60>", true},
        {"60 without retention", [](TICMS& i) { i.CST = cst60; }, "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", true},
        {"70",
         [](TICMS& i) {
             i.CST = cst70;
             proprio(i);
             i.pRedBC = c("10");
             st(i);
         },
         "<ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC>"
         "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"s +
             txtST + "</ICMS70>",
         true},
        {"90 empty", [](TICMS& i) { i.CST = cst90; }, "<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", true},
        {"90",
         [](TICMS& i) {
             i.CST = cst90;
             // Filled values bring in both blocks, where the empty case before has just orig and
             // CST. ICMS90 writes pMVAST as 40.00, not 40.0000.
             proprio(i);
             st(i);
         },
         "<ICMS90><orig>0</orig><CST>90</CST>"s + txtProprio +
             "<modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST>"
             "<vICMSST>7.20</vICMSST></ICMS90>",
         true},
        {"90 shared",
         [](TICMS& i) {
             i.CST = cst90;
             proprio(i);
             // The state and percentage select ICMSPart as for CST 10, but st is not called, so no
             // substitution block is expected and the schema check is skipped.
             i.UFST = "RJ";
             i.pBCOp = c("50");
         },
         "<ICMSPart><orig>0</orig><CST>90</CST>"s + txtProprio + "<pBCOp>50.0000</pBCOp><UFST>RJ</UFST></ICMSPart>",
         false},
    };
    for (const auto& caso : casos) {
        // A fresh document for each case, so that fields filled by one row cannot choose the group
        // of the next.
        const auto e = escrever([&](TNFe&, TImposto& imp) { caso.preparar(imp.ICMS); });
        EXPECT_EQ(Elemento(e.imposto, "ICMS"), caso.grupo) << caso.nome;
        if (caso.valida) {
            EXPECT_EQ(ValidarXsd(e.xml), "") << caso.nome << "\n" << e.imposto;
        }
    }
}

// GerarXML changes the caller's model: the CST it settles on replaces the one that was set. Code
// that compares the CST after writing has to expect the Rep and Part values.
TEST(TNFeWImpostosTest, AdjustedSituationStaysInTheModel) {
    TNFe n = nfeteste::NFe55(1);
    n.Emit.CRT = crtRegimeNormal;
    auto& icms = n.Det.Items(0).Imposto.ICMS;
    icms.CST = cst41;
    // One destination amount is enough to choose the ICMSST form; the other three are zero.
    icms.vICMSSTDest = c("1");
    TNFeW w(n);
    w.GerarXML();
    EXPECT_EQ(icms.CST, cstRep41);
    // Set again because the first run replaced it. The amount from before is still there and does
    // not keep CST 10 from becoming the shared form.
    icms.CST = cst10;
    icms.UFST = "RJ";
    w.GerarXML();
    EXPECT_EQ(icms.CST, cstPart10);
}

// Every row fills the same own, substitution, credit and retained values, so the expected text
// shows which of them a CSOSN lets through: 102 drops them all, 500 keeps the retained amounts,
// and 900 writes everything but those.
TEST(TNFeWImpostosTest, EverySimplesNacionalSituation) {
    using namespace std::string_literals;
    // The credit agrees with the base of proprio: 2 % of 100 is 2.00.
    const std::string credito = "<pCredSN>2.0000</pCredSN><vCredICMSSN>2.00</vCredICMSSN>";
    const std::string casos[][2] = {
        {"101", "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN>" + credito + "</ICMSSN101>"},
        {"102", "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"},
        {"103", "<ICMSSN102><orig>0</orig><CSOSN>103</CSOSN></ICMSSN102>"},
        {"201", "<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN>"s + txtST + credito + "</ICMSSN201>"},
        {"202", "<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN>"s + txtST + "</ICMSSN202>"},
        {"203", "<ICMSSN202><orig>0</orig><CSOSN>203</CSOSN>"s + txtST + "</ICMSSN202>"},
        {"300", "<ICMSSN102><orig>0</orig><CSOSN>300</CSOSN></ICMSSN102>"},
        {"400", "<ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102>"},
        {"500",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.00</vICMSSTRet>"
         "</ICMSSN500>"},
        {"900", "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN>"s + txtProprio + txtST + credito + "</ICMSSN900>"},
    };
    for (const auto& caso : casos) {
        const auto e = escrever(
            [&](TNFe& n, TImposto& imp) {
                n.Emit.CRT = crtSimplesNacional;
                bool ok = false;
                imp.ICMS.CSOSN = StrToCSOSNIcms(ok, caso[0]);
                // A failed ASSERT returns from this lambda alone, so escrever would still write
                // the document and the comparisons below would report as well.
                ASSERT_TRUE(ok) << caso[0];
                proprio(imp.ICMS);
                st(imp.ICMS);
                imp.ICMS.pCredSN = c("2");
                imp.ICMS.vCredICMSSN = c("2");
                imp.ICMS.vBCSTRet = c("10");
                imp.ICMS.vICMSSTRet = c("1");
            },
            65);
        EXPECT_EQ(Elemento(e.imposto, "ICMS"), caso[1]) << caso[0];
        EXPECT_EQ(ValidarXsd(e.xml), "") << caso[0] << "\n" << e.imposto;
    }
}

// A Simples Nacional issuer's item without a CSOSN: the alert names the item and the cause, and the
// schema still refuses the document.
TEST(TNFeWImpostosTest, SimplesNacionalItemWithoutCsosnRaisesTheAlert) {
    // The CST left in the item decides the wording: none or 00 reports the missing CSOSN, while 20
    // and 90 report a normal-regime group under a Simples Nacional issuer.
    struct Caso {
        const char* nome;
        TnfCSTIcms cst;
        const char* alerta;
    } casos[] = {
        {"sem grupo", cstVazio, "CSOSN não informado para o item 1"},
        {"ICMS00", cst00, "CSOSN não informado para o item 1"},
        {"ICMS20", cst20, "Item 1: grupo de ICMS do regime normal em emitente do Simples Nacional"},
        {"ICMS90", cst90, "Item 1: grupo de ICMS do regime normal em emitente do Simples Nacional"},
    };
    for (const auto& caso : casos) {
        const auto e = escrever(
            [&](TNFe& n, TImposto& imp) {
                n.Emit.CRT = crtSimplesNacional;
                // Clears the CSOSN that the ready-made NFC-e brings along.
                imp.ICMS.CSOSN = csosnVazio;
                imp.ICMS.CST = caso.cst;
            },
            65);
        bool achou = false;
        for (const auto& a : e.alertas) achou = achou || a.find(caso.alerta) != std::string::npos;
        EXPECT_TRUE(achou) << caso.nome;
        EXPECT_NE(ValidarXsd(e.xml), "") << caso.nome;
    }
    // The counter-check: with a CSOSN present no alert may mention it, though alerts about other
    // things would pass.
    const auto certo = escrever(
        [](TNFe& n, TImposto& imp) {
            n.Emit.CRT = crtSimplesNacional;
            imp.ICMS.CSOSN = csosn102;
        },
        65);
    for (const auto& a : certo.alertas) EXPECT_EQ(a.find("CSOSN"), std::string::npos) << a;
}

// The number of decimals depends on the layout and, within 3.10, on the element: pICMSInter has
// two where pICMSInterPart has four.
TEST(TNFeWImpostosTest, RatesHaveTheLayoutsDecimals) {
    const auto prep = [](TNFe&, TImposto& imp) {
        imp.ICMS.CST = cst00;
        proprio(imp.ICMS);
        imp.ICMSUFDest.pICMSInter = c("12");
        imp.ICMSUFDest.pICMSInterPart = c("40");
        imp.ICMSUFDest.pICMSUFDest = c("18");
    };
    const auto e310 = escrever(prep);
    EXPECT_EQ(Elemento(e310.imposto, "pICMS"), "18.0000");
    EXPECT_EQ(Elemento(e310.imposto, "pICMSInter"), "12.00");
    EXPECT_EQ(Elemento(e310.imposto, "pICMSInterPart"), "40.0000");
    EXPECT_NE(e310.imposto.find("</COFINS><ICMSUFDest>"), std::string::npos) << e310.imposto;
    EXPECT_EQ(ValidarXsd(e310.xml), "") << e310.imposto;
    // Compared as text alone, because ValidarXsd checks against the 3.10 schema unless told
    // otherwise.
    const auto e200 = escrever(prep, 55, 2.00);
    EXPECT_EQ(Elemento(e200.imposto, "pICMS"), "18.00");
    EXPECT_EQ(Elemento(e200.imposto, "pICMSInterPart"), "40.00");
    // An amount and the interstate rate do not bring in the group while pICMSInterPart and
    // pICMSUFDest are zero.
    const auto semPartilha = escrever([](TNFe&, TImposto& imp) {
        imp.ICMSUFDest.vICMSUFDest = c("5");
        imp.ICMSUFDest.pICMSInter = c("12");
    });
    EXPECT_EQ(semPartilha.imposto.find("<ICMSUFDest>"), std::string::npos);
}

// Whether IPI is written depends on the model, the CST, the values and an option. An empty CST 99
// gives a group of zeros while an empty CST 00 gives none. The writer is built here because
// escrever offers no way to set the option.
TEST(TNFeWImpostosTest, IPI) {
    struct Caso {
        const char* nome;
        int modelo;
        std::function<void(TIPI&)> preparar;
        bool opcaoNaoTributado;
        const char* ipi;  // empty: no IPI group
    };
    const Caso casos[] = {
        {"NFC-e never", 65,
         [](TIPI& i) {
             // An NFC-e gets no IPI group even with an amount filled in.
             i.CST = ipi99;
             i.vIPI = c("1");
         },
         true, ""},
        {"99 without values", 55, [](TIPI& i) { i.CST = ipi99; }, true,
         "<cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI></IPITrib>"},
        {"00 without anything", 55, [](TIPI& i) { i.CST = ipi00; }, true, ""},
        {"00 by rate", 55,
         [](TIPI& i) {
             i.CST = ipi00;
             // A code that is set is kept; the cases without one expect the writer to fill in 999.
             i.cEnq = "101";
             i.vBC = c("100");
             i.pIPI = c("5");
             i.vIPI = c("5");
         },
         true, "<cEnq>101</cEnq><IPITrib><CST>00</CST><vBC>100.00</vBC><pIPI>5.0000</pIPI><vIPI>5.00</vIPI></IPITrib>"},
        {"50 by unit", 55,
         [](TIPI& i) {
             i.CST = ipi50;
             // A quantity replaces base and rate with qUnid and vUnid: 2 units at 1.50 make 3.00.
             i.qUnid = c("2");
             i.vUnid = c("1.5");
             i.vIPI = c("3");
         },
         true,
         "<cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>1.5000</vUnid><vIPI>3.00</vIPI></IPITrib>"},
        {"not taxed", 55, [](TIPI& i) { i.CST = ipi52; }, true, "<cEnq>999</cEnq><IPINT><CST>52</CST></IPINT>"},
        {"not taxed, option off", 55, [](TIPI& i) { i.CST = ipi52; }, false, ""},
    };
    for (const auto& caso : casos) {
        TNFe n = caso.modelo == 55 ? nfeteste::NFe55(1) : nfeteste::NFCe(1);
        caso.preparar(n.Det.Items(0).Imposto.IPI);
        AssinaturaFicticia(n);
        TNFeW w(n);
        w.Opcoes.GerarTagIPIparaNaoTributado = caso.opcaoNaoTributado;
        w.GerarXML();
        // Looking inside imposto first keeps the IPI of a returned-tax group, which stands outside
        // it, from being taken. A missing group gives the empty text that the cases use for no
        // IPI.
        EXPECT_EQ(Elemento(Elemento(w.Gerador.ArquivoFormatoXML, "imposto"), "IPI"), caso.ipi) << caso.nome;
        EXPECT_EQ(ValidarXsd(w.Gerador.ArquivoFormatoXML), "") << caso.nome;
        // The 999 is stored in the model too, not just written to the XML.
        if (std::string(caso.ipi).rfind("<cEnq>999", 0) == 0) {
            EXPECT_EQ(n.Det.Items(0).Imposto.IPI.cEnq, "999");
        }
    }
    // When both a base and a quantity are filled, the quantity form must appear.
    const auto ambas = escrever([](TNFe&, TImposto& imp) {
        imp.IPI.CST = ipi99;
        imp.IPI.vBC = c("1");
        imp.IPI.qUnid = c("1");
    });
    EXPECT_NE(ambas.imposto.find("<qUnid>1.0000</qUnid>"), std::string::npos);
}

// PIS and COFINS choose their groups separately, so a row may mix situations. With a rate
// situation and no values, an NF-e gets zeros and an NFC-e no group at all; situation 49 is
// written with zeros in the NFC-e too.
TEST(TNFeWImpostosTest, PISAndCOFINS) {
    struct Caso {
        const char* nome;
        int modelo;
        std::function<void(TImposto&)> preparar;
        const char* pis;
        const char* cofins;
    };
    const Caso casos[] = {
        {"NFC-e rate without values", 65,
         [](TImposto& i) {
             i.PIS.CST = pis01;
             i.COFINS.CST = cof01;
         },
         "", ""},
        {"NF-e rate without values", 55,
         [](TImposto& i) {
             i.PIS.CST = pis01;
             i.COFINS.CST = cof02;
         },
         "<PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq>",
         "<COFINSAliq><CST>02</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSAliq>"},
        {"NFC-e not taxed", 65,
         [](TImposto& i) {
             i.PIS.CST = pis07;
             i.COFINS.CST = cof04;
         },
         "<PISNT><CST>07</CST></PISNT>", "<COFINSNT><CST>04</CST></COFINSNT>"},
        {"NFC-e other at 49", 65,
         [](TImposto& i) {
             i.PIS.CST = pis49;
             i.COFINS.CST = cof49;
         },
         "<PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr>",
         "<COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr>"},
        {"NFC-e rate with values", 65,
         [](TImposto& i) {
             i.PIS.CST = pis01;
             // 1.65 % of 10 is 0.165, given here as the rounded 0.17. The row pairs this rate form
             // with a quantity form for COFINS: 2 times 0.50 is 1.00.
             i.PIS.vBC = c("10");
             i.PIS.pPIS = c("1.65");
             i.PIS.vPIS = c("0.17");
             i.COFINS.CST = cof03;
             i.COFINS.qBCProd = c("2");
             i.COFINS.vAliqProd = c("0.5");
             i.COFINS.vCOFINS = c("1");
         },
         "<PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS></PISAliq>",
         "<COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vCOFINS>1.00</vCOFINS>"
         "</COFINSQtde>"},
    };
    for (const auto& caso : casos) {
        const auto e = escrever([&](TNFe&, TImposto& imp) { caso.preparar(imp); }, caso.modelo);
        EXPECT_EQ(Elemento(e.imposto, "PIS"), caso.pis) << caso.nome;
        EXPECT_EQ(Elemento(e.imposto, "COFINS"), caso.cofins) << caso.nome;
        EXPECT_EQ(ValidarXsd(e.xml), "") << caso.nome << "\n" << e.imposto;
    }
}

// A base and a quantity together raise an alert, but the group is still written with one of them.
// PIS 99 keeps the quantity and PISST keeps the base, so the two choices must not be merged into
// one rule.
TEST(TNFeWImpostosTest, ConflictingBasesRaiseTheAlert) {
    const auto e = escrever([](TNFe&, TImposto& imp) {
        imp.PIS.CST = pis99;
        imp.PIS.vBC = c("10");
        imp.PIS.qBCProd = c("2");
        imp.PIS.vAliqProd = c("1");
        imp.PISST.vBc = c("10");
        imp.PISST.pPis = c("1");
        imp.PISST.qBCProd = c("1");
        imp.COFINSST.vBC = c("10");
        imp.COFINSST.qBCProd = c("1");
    });
    EXPECT_NE(e.imposto.find("<PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>1.0000</vAliqProd>"),
              std::string::npos)
        << e.imposto;
    EXPECT_NE(e.imposto.find("<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>0.00</vPIS></PISST>"), std::string::npos)
        << e.imposto;
    const std::string texto =
        "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>";
    int vezes = 0;
    for (const auto& a : e.alertas) vezes += a.find(texto) != std::string::npos;
    // One alert from PIS and one from PISST. The COFINSST alert names pCOFINS instead of pPIS, so
    // it is not counted and is looked for below.
    EXPECT_EQ(vezes, 2);
    bool cofinsST = false;
    for (const auto& a : e.alertas)
        cofinsST |= a.find("ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS>") !=
                    std::string::npos;
    EXPECT_TRUE(cofinsST);
}

// Either an import CFOP or a filled value is enough for the II group: CFOP 3102 alone writes four
// zeros, vIOF alone also writes it, and with neither it is absent.
TEST(TNFeWImpostosTest, ImportTax) {
    const auto cfop = escrever([](TNFe& n, TImposto&) { n.Det.Items(0).Prod.CFOP = "3102"; });
    EXPECT_EQ(Elemento(cfop.imposto, "II"), "<vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF>");
    EXPECT_EQ(ValidarXsd(cfop.xml), "");
    const auto iof = escrever([](TNFe&, TImposto& imp) { imp.II.vIOF = c("1"); });
    EXPECT_NE(iof.imposto.find("<vIOF>1.00</vIOF></II>"), std::string::npos);
    const auto nada = escrever([](TNFe&, TImposto&) {});
    EXPECT_EQ(nada.imposto.find("<II>"), std::string::npos);
}

TEST(TNFeWImpostosTest, ServiceItem) {
    // Shared by the three parts of the test. ICMS and IPI are filled as well, to show what a
    // service item leaves out: ICMS in both layouts, IPI in 2.00 alone.
    const auto servico = [](TNFe&, TImposto& imp) {
        imp.ISSQN.vBC = c("100");
        imp.ISSQN.vAliq = c("5");
        imp.ISSQN.vISSQN = c("5");
        imp.ISSQN.cMunFG = 3550308;
        imp.ISSQN.cListServ = "01.07";
        imp.ISSQN.indISS = iiExigivel;
        imp.ISSQN.indIncentivo = iiNao;
        imp.ICMS.CST = cst00;
        imp.IPI.CST = ipi99;
    };
    const auto e = escrever(servico);
    EXPECT_EQ(e.imposto.find("<ICMS>"), std::string::npos);
    EXPECT_NE(e.imposto.find("</IPI><ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN>"
                             "<cMunFG>3550308</cMunFG><cListServ>01.07</cListServ><indISS>1</indISS>"
                             "<indIncentivo>2</indIncentivo></ISSQN>"),
              std::string::npos)
        << e.imposto;
    EXPECT_EQ(ValidarXsd(e.xml), "") << e.imposto;

    // Built by hand because the service list is checked only on request through an option. No
    // signature is needed, as just the alerts are read.
    TNFe n = nfeteste::NFe55(1);
    servico(n, n.Det.Items(0).Imposto);
    n.Det.Items(0).Imposto.ISSQN.cListServ = "99.99";
    TNFeW w(n);
    w.Opcoes.ValidarListaServicos = true;
    w.GerarXML();
    EXPECT_TRUE(temAlerta(w, "ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido"));
    n.Det.Items(0).Imposto.ISSQN.cListServ = "01.07";
    // Alerts pile up over the runs; without clearing, the one for 99.99 would still be found.
    w.Gerador.ListaDeAlertas.clear();
    w.GerarXML();
    EXPECT_FALSE(temAlerta(w, "cListServ")) << "01.07 is item 107 of the list";

    // In layout 2.00 the five characters of 01.07 exceed the permitted length. The writer raises
    // the alert but writes the value uncut, and adds cSitTrib at the end.
    const auto antigo = escrever(
        [&](TNFe& m, TImposto& imp) {
            servico(m, imp);
            imp.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
        },
        55, 2.00);
    EXPECT_EQ(antigo.imposto.find("<ICMS>"), std::string::npos);
    EXPECT_EQ(antigo.imposto.find("<IPI>"), std::string::npos);
    EXPECT_NE(antigo.imposto.find("<cListServ>01.07</cListServ><cSitTrib>N</cSitTrib></ISSQN>"), std::string::npos);
    bool longo = false;
    for (const auto& a : antigo.alertas)
        longo |= a.find("ID:U06/cListServ") != std::string::npos &&
                 a.find("Tamanho maior que o máximo permitido") != std::string::npos;
    EXPECT_TRUE(longo);
}

TEST(TNFeWImpostosTest, ReturnedTax) {
    const auto sem = escrever([](TNFe&, TImposto&) {});
    EXPECT_EQ(sem.xml.find("<impostoDevol>"), std::string::npos);
    // The returned tax follows imposto instead of standing inside it, so the whole document is
    // searched. A zero vIPIDevol is still written.
    const auto com = escrever([](TNFe& n, TImposto&) {
        n.Det.Items(0).pDevol = c("100");
        n.Ide.finNFe = fnDevolucao;
    });
    EXPECT_NE(com.xml.find("</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>0.00</vIPIDevol></IPI>"
                           "</impostoDevol>"),
              std::string::npos);
    EXPECT_EQ(ValidarXsd(com.xml), "");
}

}  // namespace
}  // namespace zorv::fiscal
