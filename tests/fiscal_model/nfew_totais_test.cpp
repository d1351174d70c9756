/*
 * Checks how the invoice writer turns the totals, payment, transport, billing, additional
 * information, export, purchase and sugar cane parts of a document into XML. A test hands a small
 * lambda to a helper, which applies it to a fresh sample document, signs it, runs the writer and
 * returns the XML, the alerts and the success flag. Expectations then compare an element's
 * content, tag order included, with literal text, or look for an alert. Several cases also pass
 * the XML through schema validation, where an empty string means no error. Cases share no
 * document, so a change in one cannot leak into the next.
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

// Holds copies of what the writer produced, so a test can still read them after the writer is
// gone.
struct Escrita {
    std::string xml;
    std::vector<std::string> alertas;
    bool ok = false;
    // Matches a fragment anywhere within an alert, so callers can leave out whatever surrounds it.
    // With no alerts the loop does not run and the answer is false.
    bool temAlerta(const std::string& trecho) const {
        for (const auto& a : alertas)
            if (a.find(trecho) != std::string::npos) return true;
        return false;
    }
};

// Takes the document by value because signing alters it. The signature goes in before the writer
// is built, and the XML and alerts are read only after GerarXML has run, since that call fills
// them.
Escrita escrever(TNFe n) {
    AssinaturaFicticia(n);
    TNFeW w(n);
    Escrita e;
    e.ok = w.GerarXML();
    e.xml = w.Gerador.ArquivoFormatoXML;
    e.alertas = w.Gerador.ListaDeAlertas;
    return e;
}

// The change is applied before signing and writing, so whatever the lambda sets is already in
// place when the XML is generated. An empty lambda writes the sample as it is.
Escrita nfce(const std::function<void(TNFe&)>& preparar) {
    TNFe n = nfeteste::NFCe(1);
    preparar(n);
    return escrever(std::move(n));
}

Escrita nfe(const std::function<void(TNFe&)>& preparar) {
    TNFe n = nfeteste::NFe55(1);
    preparar(n);
    return escrever(std::move(n));
}

TEST(TNFeWTotaisTest, CardGroupOfAPayment) {
    struct Caso {
        const char* nome;
        TnfFormaPagamento forma;
        const char* cnpj;
        TtpIntegra integracao;
        const char* pag;
    };
    // The rows separate the two conditions for the card group: the payment form must be a card and
    // the CNPJ must be filled. Cash has a CNPJ but gets no group, and credit with an empty CNPJ
    // gets none either. tpIntegra is written only when informed, so the second row has a card
    // group without it.
    const Caso casos[] = {
        {"cash", fpDinheiro, "11222333000181", tiPagIntegrado, "<tPag>01</tPag><vPag>7.00</vPag>"},
        {"credit with processor", fpCartaoCredito, "11222333000181", tiNaoInformado,
         "<tPag>03</tPag><vPag>7.00</vPag><card><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>A1</cAut></card>"},
        {"debit integrated", fpCartaoDebito, "11222333000181", tiPagIntegrado,
         "<tPag>04</tPag><vPag>7.00</vPag><card><tpIntegra>1</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>02</tBand>"
         "<cAut>A1</cAut></card>"},
        {"credit without card data", fpCartaoCredito, "", tiNaoInformado, "<tPag>03</tPag><vPag>7.00</vPag>"},
    };
    for (const auto& c : casos) {
        const auto e = nfce([&](TNFe& n) {
            auto& p = n.pag.Items(0);
            p.tPag = c.forma;
            p.CNPJ = c.cnpj;
            p.tpIntegra = c.integracao;
            // Brand and authorization code are set for every row, even those expecting no card
            // group. This proves that these two fields alone do not bring the group into the XML.
            p.tBand = bcMasterCard;
            p.cAut = "A1";
        });
        EXPECT_EQ(Elemento(e.xml, "pag"), c.pag) << c.nome;
        EXPECT_EQ(ValidarXsd(e.xml), "") << c.nome;
    }
}

TEST(TNFeWTotaisTest, IcmsTotalsOfEachLayout) {
    const auto e310 = nfce([](TNFe&) {});
    const std::string t310 = Elemento(e310.xml, "ICMSTot");
    // Adjacent tags in the search text also prove that nothing sits between them. Here vFCPUFDest
    // appears even at zero, while vICMSUFDest, vICMSUFRemet and vTotTrib are left out at zero.
    EXPECT_NE(t310.find("<vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCPUFDest>0.00</vFCPUFDest><vBCST>"),
              std::string::npos)
        << t310;
    EXPECT_EQ(t310.find("<vICMSUFDest>"), std::string::npos);
    EXPECT_EQ(t310.find("<vICMSUFRemet>"), std::string::npos);
    EXPECT_EQ(t310.find("<vTotTrib>"), std::string::npos);
    const auto e200 = nfce([](TNFe& n) { n.infNFe.Versao(2.00); });
    const std::string t200 = Elemento(e200.xml, "ICMSTot");
    // In layout 2.00 vBCST follows vICMS directly, so neither vICMSDeson nor vFCPUFDest may
    // appear.
    EXPECT_NE(t200.find("<vICMS>0.00</vICMS><vBCST>"), std::string::npos) << t200;
    const auto partilha = nfce([](TNFe& n) {
        n.Total.ICMSTot.vICMSUFDest = platform::Currency(2);
        n.Total.ICMSTot.vTotTrib = platform::Currency(1);
    });
    // Only the destination share is set to 2, and vBCST follows it at once, so the zero
    // vICMSUFRemet stays out even when its sibling is written.
    EXPECT_NE(Elemento(partilha.xml, "ICMSTot").find("<vICMSUFDest>2.00</vICMSUFDest><vBCST>"), std::string::npos);
    EXPECT_NE(Elemento(partilha.xml, "ICMSTot").find("<vTotTrib>1.00</vTotTrib>"), std::string::npos);
}

TEST(TNFeWTotaisTest, TheWriterComputesNoTotal) {
    const auto e = nfce([](TNFe& n) {
        // The two amounts deliberately disagree. If the writer derived totals from the items or
        // from each other, 999.99 and 123.45 could not both come out unchanged.
        n.Total.ICMSTot.vProd = platform::Currency::parse("999.99");
        n.Total.ICMSTot.vNF = platform::Currency::parse("123.45");
    });
    EXPECT_EQ(Elemento(e.xml, "vNF"), "123.45");
    EXPECT_NE(Elemento(e.xml, "ICMSTot").find("<vProd>999.99</vProd>"), std::string::npos);
}

TEST(TNFeWTotaisTest, ServiceAndWithheldTotals) {
    const auto e = nfe([](TNFe& n) {
        auto& s = n.Total.ISSQNtot;
        s.vServ = platform::Currency(100);
        s.vISS = platform::Currency(5);
        s.dCompet = platform::EncodeDate(2026, 12, 21);
        s.cRegTrib = RTISSMEI;
        n.Total.retTrib.vIRRF = platform::Currency(3);
    });
    // Fields left unset are missing from the group instead of appearing as zero. The date is
    // written as year-month-day and RTISSMEI becomes code 5.
    EXPECT_EQ(Elemento(e.xml, "ISSQNtot"),
              "<vServ>100.00</vServ><vISS>5.00</vISS><dCompet>2026-12-21</dCompet><cRegTrib>5</cRegTrib>");
    EXPECT_EQ(Elemento(e.xml, "retTrib"), "<vIRRF>3.00</vIRRF>");
    EXPECT_EQ(ValidarXsd(e.xml), "");
    const auto nada = nfe([](TNFe&) {});
    EXPECT_EQ(nada.xml.find("<ISSQNtot>"), std::string::npos);
    EXPECT_EQ(nada.xml.find("<retTrib>"), std::string::npos);
}

TEST(TNFeWTotaisTest, Transport) {
    // The transport group is kept even when the freight mode is its only content.
    const auto vazio = nfce([](TNFe& n) { n.Transp.modFrete = mfContaEmitente; });
    EXPECT_EQ(Elemento(vazio.xml, "transp"), "<modFrete>0</modFrete>");
    const auto e = nfe([](TNFe& n) {
        auto& t = n.Transp;
        t.modFrete = mfContaDestinatario;
        // Punctuation and outer spaces are put in on purpose: the XML must carry the 14 bare
        // digits, ISENTO without spaces and, for the CFOP below, 5353 instead of 5.353.
        t.Transporta.CNPJCPF = "11.222.333/0001-81";
        t.Transporta.xNome = "TRANSPORTES LTDA";
        t.Transporta.IE = " ISENTO ";
        t.Transporta.UF = "SP";
        t.retTransp.vServ = platform::Currency(50);
        t.retTransp.vBCRet = platform::Currency(50);
        // The withheld figures agree with each other: 12 percent of the base of 50 is 6.
        t.retTransp.pICMSRet = platform::Currency(12);
        t.retTransp.vICMSRet = platform::Currency(6);
        t.retTransp.CFOP = "5.353";
        t.retTransp.cMunFG = 3550308;
        t.veicTransp.placa = "ABC1234";
        t.veicTransp.UF = "SP";
        t.Reboque.Add().placa = "XYZ9876";
        t.Reboque.Items(0).UF = "SP";
        auto& v = t.Vol.Add();
        v.qVol = 2;
        v.esp = "CAIXA";
        v.pesoL = platform::Currency::parse("10.5");
        v.Lacres.Add().nLacre = "L1";
        v.Lacres.Add().nLacre = "L2";
    });
    const std::string t = Elemento(e.xml, "transp");
    EXPECT_NE(t.find("<transporta><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTES LTDA</xNome><IE>ISENTO</IE><UF>SP</UF>"
                     "</transporta>"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("<CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp>"), std::string::npos) << t;
    // The weight 10.5 is padded to three decimals, and each seal gets a lacres element of its own
    // rather than sharing one.
    EXPECT_NE(t.find("<vol><qVol>2</qVol><esp>CAIXA</esp><pesoL>10.500</pesoL><lacres><nLacre>L1</nLacre></lacres>"
                     "<lacres><nLacre>L2</nLacre></lacres></vol>"),
              std::string::npos)
        << t;
    EXPECT_EQ(ValidarXsd(e.xml), "") << t;
    EXPECT_TRUE(e.ok);

    const auto reboques = nfe([](TNFe& n) {
        // Six trailers is the smallest count that exceeds the maximum of five named in the alert.
        for (int i = 0; i < 6; ++i) {
            auto& r = n.Transp.Reboque.Add();
            r.placa = "XYZ9876";
            r.UF = "SP";
        }
    });
    EXPECT_TRUE(
        reboques.temAlerta("ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5"));
}

TEST(TNFeWTotaisTest, Billing) {
    const auto nada = nfe([](TNFe&) {});
    EXPECT_EQ(nada.xml.find("<cobr>"), std::string::npos);
    const auto parcelas = nfe([](TNFe& n) {
        auto& d = n.Cobr.Dup.Add();
        d.nDup = "001";
        d.dVenc = platform::EncodeDate(2027, 1, 21);
        d.vDup = platform::Currency(10);
    });
    // An instalment alone is enough to open the billing group, and no empty fat element comes
    // before it. The invoice case below shows the reverse, fat without dup.
    EXPECT_EQ(Elemento(parcelas.xml, "cobr"), "<dup><nDup>001</nDup><dVenc>2027-01-21</dVenc><vDup>10.00</vDup></dup>");
    EXPECT_EQ(ValidarXsd(parcelas.xml), "");
    const auto fatura = nfe([](TNFe& n) {
        n.Cobr.Fat.nFat = "F1";
        n.Cobr.Fat.vOrig = platform::Currency(10);
        n.Cobr.Fat.vLiq = platform::Currency(10);
    });
    EXPECT_EQ(Elemento(fatura.xml, "cobr"), "<fat><nFat>F1</nFat><vOrig>10.00</vOrig><vLiq>10.00</vLiq></fat>");
}

TEST(TNFeWTotaisTest, AdditionalInformation) {
    // Text made only of spaces counts as blank, so the whole group is dropped.
    const auto nada = nfce([](TNFe& n) { n.InfAdic.infCpl = "   "; });
    EXPECT_EQ(nada.xml.find("<infAdic>"), std::string::npos);
    const auto longo = nfce([](TNFe& n) { n.InfAdic.infCpl = std::string(5000, 'x'); });
    // Only the success flag is checked for the 5000 characters, not the alerts or the written
    // length.
    EXPECT_TRUE(longo.ok);
    const auto obs = nfce([](TNFe& n) {
        n.InfAdic.infCpl = "Tributos aproximados";
        // xCampo is left blank here: the attribute is still written, as an empty string, and the
        // gap is reported through an alert.
        auto& o = n.InfAdic.obsCont.Add();
        o.xTexto = "TEXTO";
        auto& f = n.InfAdic.obsFisco.Add();
        f.xCampo = "CAMPO";
        f.xTexto = "FISCO";
        auto& p = n.InfAdic.procRef.Add();
        p.nProc = "123";
        p.indProc = ipJusticaFederal;
    });
    EXPECT_EQ(Elemento(obs.xml, "infAdic"),
              "<infCpl>Tributos aproximados</infCpl><obsCont xCampo=\"\"><xTexto>TEXTO</xTexto></obsCont>"
              "<obsFisco xCampo=\"CAMPO\"><xTexto>FISCO</xTexto></obsFisco><procRef><nProc>123</nProc>"
              "<indProc>1</indProc></procRef>");
    // Alert text is compared literally, so its spelling, including the letter O in ZO5, has to
    // match the writer's.
    EXPECT_TRUE(obs.temAlerta("ID:ZO5/xCampo(Identificação do Campo) - Nenhum valor informado"));
    const auto muitas = nfce([](TNFe& n) {
        for (int i = 0; i < 11; ++i) {
            auto& o = n.InfAdic.obsCont.Add();
            o.xCampo = "C";
            o.xTexto = "T";
        }
        // The first entry also gets a name of 21 characters, so its length alert should come right
        // after the one for eleven entries against a limit of ten.
        n.InfAdic.obsCont.Items(0).xCampo = std::string(21, 'c');
    });
    // Stops the test here if there are fewer than two alerts, because the checks below index the
    // first two.
    ASSERT_GE(muitas.alertas.size(), 2u);
    EXPECT_NE(muitas.alertas[0].find("ID:Z04/obsCont(Observações de interesse do contribuite) - Número de ocorrências "
                                     "maior que o máximo permitido - Máximo 10"),
              std::string::npos)
        << "the limit alert comes before the list";
    EXPECT_NE(muitas.alertas[1].find("ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido"),
              std::string::npos);
    const auto pagamentos = nfce([](TNFe& n) {
        // The sample already holds a payment, so adding 100 passes the limit of 100. This limit
        // alert is expected last, unlike the one for obsCont, which comes first.
        for (int i = 0; i < 100; ++i) n.pag.Add();
    });
    EXPECT_NE(pagamentos.alertas.back().find("ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - "
                                             "Máximo 100"),
              std::string::npos);
}

TEST(TNFeWTotaisTest, ExportPurchaseAndSugarCane) {
    const auto e310 = nfe([](TNFe& n) {
        n.exporta.UFSaidaPais = "SP";
        n.exporta.xLocExporta = "SANTOS";
        // Filled although this layout does not write it: the expected exporta content has only the
        // exit state and place. The 2.00 case below writes the embarkation fields instead.
        n.exporta.UFembarq = "RJ";
        n.compra.xPed = "P1";
        n.cana.safra = "2026";
        n.cana.ref = "12/2026";
        auto& dia = n.cana.fordia.Add();
        dia.dia = 1;
        dia.qtde = platform::Currency(10);
        n.cana.qTotMes = 10;
        n.cana.qTotAnt = 0;
        n.cana.qTotGer = 10;
        n.cana.vFor = platform::Currency(100);
        n.cana.vLiqFor = platform::Currency(100);
    });
    EXPECT_EQ(Elemento(e310.xml, "exporta"), "<UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta>");
    EXPECT_EQ(Elemento(e310.xml, "compra"), "<xPed>P1</xPed>");
    // The day becomes an attribute and quantities carry ten decimals. The match ends at qTotMes,
    // so the remaining sugar cane totals are covered only by the schema validation.
    EXPECT_NE(e310.xml.find("<forDia dia=\"1\"><qtde>10.0000000000</qtde></forDia><qTotMes>10.0000000000</qTotMes>"),
              std::string::npos);
    EXPECT_EQ(ValidarXsd(e310.xml), "") << e310.xml;
    const auto e200 = nfe([](TNFe& n) {
        n.infNFe.Versao(2.00);
        n.exporta.UFembarq = "RJ";
        n.exporta.xLocEmbarq = "RIO";
    });
    EXPECT_EQ(Elemento(e200.xml, "exporta"), "<UFEmbarq>RJ</UFEmbarq><xLocEmbarq>RIO</xLocEmbarq>");
}

}  // namespace
}  // namespace zorv::fiscal
