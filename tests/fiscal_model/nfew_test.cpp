/*
 * Runs the invoice writer over whole documents and checks what surrounds the taxes: the access
 * key, identification, parties, items, payments, signature, protocol and the TXT form. A test
 * takes a ready-made invoice, changes a few fields, calls GerarXML and then looks at the XML text,
 * the alerts and the fields written back to the model. Alerts outlive a run and make GerarXML
 * return false, so tests that write twice either clear them or count on them. Where a text depends
 * on the key, as the QR code does, a first run must compute the key before the final one.
 */
#include "fiscal/model/xml/nfew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/documento/nfe.h"
#include "nfew_apoio.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using nfeteste::AssinaturaFicticia;
using nfeteste::Elemento;
using nfeteste::ValidarXsd;

// Joins the alerts for failure messages; an empty result means there were none, which some tests
// compare directly.
std::string alertas(const TNFeW& w) {
    std::string r;
    for (const auto& a : w.Gerador.ListaDeAlertas) r += a + "\n";
    return r;
}

// Looks for a part of an alert, so other alerts in the list do not disturb a case.
bool temAlerta(const TNFeW& w, const std::string& trecho) {
    for (const auto& a : w.Gerador.ListaDeAlertas)
        if (a.find(trecho) != std::string::npos) return true;
    return false;
}

// Counts the places where the text starts, resuming one character after each hit. A tag given with
// its closing bracket matches only when it has no attributes, so det is searched with the start of
// its nItem.
int ocorrencias(const std::string& xml, const std::string& trecho) {
    int n = 0;
    for (auto p = xml.find(trecho); p != std::string::npos; p = xml.find(trecho, p + 1)) ++n;
    return n;
}

// Writes the document once for its key, sets a QR code of that key and a placeholder signature,
// and writes it again.
std::string escreverCompleta(TNFe& n, TNFeW& w) {
    w.GerarXML();
    // The Id is NFe followed by the 44 digits of the key; the QR code takes the digits alone.
    n.infNFeSupl.qrCode = nfeteste::QrCodeFicticio(n.infNFe.ID.substr(3));
    AssinaturaFicticia(n);
    // Drops what the incomplete first pass reported, so that the list describes the finished
    // document alone.
    w.Gerador.ListaDeAlertas.clear();
    w.GerarXML();
    return w.Gerador.ArquivoFormatoXML;
}

// Repeats the same invoice at three sizes with two payments, so that the repeated det and pag
// groups are checked together with their counts.
TEST(TNFeWTest, CompleteNFCeValidatesWithOneTenAndHundredItems) {
    for (int itens : {1, 10, 100}) {
        TNFe n = nfeteste::NFCe(itens);
        // The cash payment is cut to 1 and the card below takes the rest, so both together still
        // equal vNF.
        n.pag.Items(0).vPag = platform::Currency(1);
        auto& cartao = n.pag.Add();
        cartao.tPag = fpCartaoCredito;
        cartao.vPag = n.Total.ICMSTot.vNF - platform::Currency(1);
        cartao.CNPJ = "11222333000181";
        cartao.tBand = bcMasterCard;
        cartao.cAut = "123456";
        TNFeW w(n);
        const std::string xml = escreverCompleta(n, w);
        // Comparing with the empty text puts unexpected alerts into the failure message.
        EXPECT_EQ(alertas(w), "") << itens;
        EXPECT_EQ(ValidarXsd(xml), "") << itens << "\n" << xml;
        EXPECT_EQ(ocorrencias(xml, "<det nItem="), itens);
        EXPECT_EQ(ocorrencias(xml, "<pag>"), 2);
        EXPECT_EQ(ocorrencias(xml, "<card>"), 1);
        // The QR code is an address with parameters; CDATA lets its ampersands stand unescaped in
        // valid XML.
        EXPECT_NE(xml.find("</infNFe><infNFeSupl><qrCode><![CDATA[https://"), std::string::npos);
        EXPECT_NE(xml.find("&nVersao=100&tpAmb=2"), std::string::npos) << "the QR code's & must stay raw";
        EXPECT_NE(xml.find("</qrCode></infNFeSupl><Signature"), std::string::npos);
    }
}

// Guards the other tests: if ValidarXsd returned empty for whatever it got, their schema checks
// would prove nothing.
TEST(TNFeWTest, SchemaCheckRejectsAnIncompleteInvoice) {
    EXPECT_NE(ValidarXsd("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"), "");
    TNFe n = nfeteste::NFCe(1);
    TNFeW w(n);
    w.GerarXML();
    EXPECT_NE(ValidarXsd(w.Gerador.ArquivoFormatoXML), "") << "an unsigned invoice lacks its Signature";
}

// The Id has 47 characters: NFe, then the state (2), year and month (4), CNPJ (14), model (2),
// series (3), number (9), emission type (1), numeric code (8) and check digit. The substr
// positions below follow from this, with 3 added for the prefix.
TEST(TNFeWTest, AccessKeyIsWrittenBackAndKeptOnTheNextRun) {
    TNFe n = nfeteste::NFCe(1);
    // Zero leaves the numeric code to the writer, which stores the one it chose in the model.
    ASSERT_EQ(n.Ide.cNF, 0);
    TNFeW w(n);
    w.GerarXML();
    const std::string id = n.infNFe.ID;
    ASSERT_EQ(id.size(), 47u);
    EXPECT_EQ(id.substr(0, 3), "NFe");
    EXPECT_TRUE(ValidarChave(id.substr(3)));
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<infNFe versao=\"3.10\" Id=\"" + id + "\">"), std::string::npos);
    EXPECT_EQ(n.Ide.cDV, id.back() - '0');
    EXPECT_GT(n.Ide.cNF, 0);
    EXPECT_NE(n.Ide.cNF, n.Ide.nNF);
    // The key pads the code to eight digits and the model holds a number, so stoi removes leading
    // zeros before comparing. The cNF element keeps the padding.
    EXPECT_EQ(std::to_string(n.Ide.cNF), std::to_string(std::stoi(id.substr(38, 8))));
    EXPECT_EQ(Elemento(w.Gerador.ArquivoFormatoXML, "cNF"), id.substr(38, 8));
    EXPECT_EQ(id.substr(5, 4), "2612");
    EXPECT_EQ(id.substr(23, 2), "65");
    // The code is now in the model, so the second run computes the same key instead of drawing a
    // new one.
    w.GerarXML();
    EXPECT_EQ(n.infNFe.ID, id);
    // A stale Id does not count as a key: it is overwritten with one computed from the fields.
    n.infNFe.ID = "NFe123";
    w.GerarXML();
    EXPECT_EQ(n.infNFe.ID, id) << "an Id already present is replaced by the computed one";
}

// The document number decides whether an NFC-e names its consumer: a name alone writes no dest. In
// homologation the name gives way to the fixed text, in production an empty name is left out.
TEST(TNFeWTest, ConsumerOfAnNFCe) {
    struct Caso {
        const char* nome;
        const char* cpf;
        const char* xNome;
        const char* xLgr;
        TnfTipoAmbiente ambiente;
        bool dest;
        const char* nomeEscrito;
        bool endereco;
    };
    const std::string homologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    const Caso casos[] = {
        {"identified in homologation", "123.456.789-09", "JOSE", "", taHomologacao, true, homologacao.c_str(), false},
        {"not identified", "", "JOSE", "", taHomologacao, false, "", false},
        {"identified without name in production", "12345678909", "", "", taProducao, true, "", false},
        {"identified with address", "12345678909", "JOSE", "RUA A", taProducao, true, "JOSE", true},
    };
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFCe(1);
        n.Ide.tpAmb = c.ambiente;
        // The first case has a formatted CPF and the others plain digits; the same eleven digits
        // are expected from each.
        n.Dest.CNPJCPF = c.cpf;
        n.Dest.xNome = c.xNome;
        n.Dest.indIEDest = inNaoContribuinte;
        // The street is what brings in enderDest. The other address fields are filled in every
        // case, and without a street they are ignored.
        n.Dest.EnderDest.xLgr = c.xLgr;
        n.Dest.EnderDest.nro = "1";
        n.Dest.EnderDest.xBairro = "CENTRO";
        n.Dest.EnderDest.cMun = 3550308;
        n.Dest.EnderDest.xMun = "SAO PAULO";
        n.Dest.EnderDest.UF = "SP";
        TNFeW w(n);
        const std::string xml = escreverCompleta(n, w);
        EXPECT_EQ(ValidarXsd(xml), "") << c.nome << "\n" << xml;
        const std::string dest = Elemento(xml, "dest");
        EXPECT_EQ(!dest.empty(), c.dest) << c.nome;
        // Without a dest there is nothing further to compare in this case.
        if (!c.dest) continue;
        EXPECT_EQ(Elemento(dest, "CPF"), "12345678909") << c.nome;
        EXPECT_EQ(Elemento(dest, "xNome"), c.nomeEscrito) << c.nome;
        EXPECT_EQ(dest.find("<enderDest>") != std::string::npos, c.endereco) << c.nome;
        EXPECT_EQ(Elemento(dest, "indIEDest"), "9") << c.nome;
    }
}

TEST(TNFeWTest, NFeModel55HasRecipientAndNoPayments) {
    TNFe n = nfeteste::NFe55(2);
    // A payment is put into the model to show that it is not written for model 55.
    n.pag.Add().vPag = platform::Currency(1);
    AssinaturaFicticia(n);
    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML()) << alertas(w);
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(ValidarXsd(xml), "") << xml;
    EXPECT_EQ(xml.find("<pag>"), std::string::npos);
    EXPECT_NE(xml.find("<enderDest>"), std::string::npos);
    EXPECT_EQ(Elemento(xml, "xProd"), "PRODUTO DE TESTE 1") << "only an NFC-e has the fixed item text";

    // A model 55 invoice needs an identified recipient: without a document number the dest element
    // is still written, and an alert makes GerarXML return false.
    TNFe semDocumento = nfeteste::NFe55(1);
    semDocumento.Dest.CNPJCPF.clear();
    TNFeW w2(semDocumento);
    EXPECT_FALSE(w2.GerarXML());
    // The generator zero-fills an empty mandatory CNPJ, which then fails its check digits.
    EXPECT_NE(w2.Gerador.ArquivoFormatoXML.find("<dest><CNPJ>"), std::string::npos);
    EXPECT_TRUE(temAlerta(w2, "ID:E02/CNPJ(CNPJ) - Conteúdo inválido")) << alertas(w2);
}

// With the protocol data filled, GerarXML changes the root element to nfeProc, places the invoice
// inside and adds protNFe after it. The protocol needs the key, so the invoice is completed first.
TEST(TNFeWTest, ProtocolWrapsTheInvoiceInNfeProc) {
    TNFe n = nfeteste::NFCe(1);
    TNFeW w(n);
    escreverCompleta(n, w);
    n.procNFe.tpAmb = taHomologacao;
    n.procNFe.verAplic = "SP_NFCE_PL_008i2";
    // Available because escreverCompleta has already computed the Id.
    n.procNFe.chNFe = n.infNFe.ID.substr(3);
    n.procNFe.dhRecbto = platform::EncodeDate(2026, 12, 21) + platform::EncodeTime(10, 31, 0);
    n.procNFe.nProt = "135260000000001";
    n.procNFe.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = "Autorizado o uso da NF-e";
    EXPECT_TRUE(w.GerarXML()) << alertas(w);
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    // An rfind from position 0 that returns 0 means the text starts with this, so nothing may come
    // before nfeProc.
    EXPECT_EQ(xml.rfind("<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe ", 0), 0u);
    EXPECT_NE(xml.find("</NFe><protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb>"), std::string::npos);
    // The offset is asked of FusoHorarioUF instead of being spelled out, since the time zone
    // settings can change it.
    EXPECT_NE(xml.find("<dhRecbto>2026-12-21T10:31:00" + FusoHorarioUF("SP", n.procNFe.dhRecbto) + "</dhRecbto>"),
              std::string::npos);
    // The wrapped document has another root, so it is checked against the schema of the processed
    // invoice.
    EXPECT_EQ(ValidarXsd(xml, "procNFe_v3.10.xsd"), "") << xml;

    // A reason read back from a reply holds its characters decoded.
    n.procNFe.xMotivo = "Autorizado o uso da NF-e & <teste>";
    w.GerarXML();
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<xMotivo>Autorizado o uso da NF-e &amp; &lt;teste&gt;</xMotivo>"),
              std::string::npos);
    EXPECT_EQ(ValidarXsd(w.Gerador.ArquivoFormatoXML, "procNFe_v3.10.xsd"), "") << w.Gerador.ArquivoFormatoXML;
}

// Layout 2.00 keeps dates and the exit time in separate elements without an offset, and puts the
// references right after cMunFG. Layout 3.10 joins date and time and moves the references behind
// the contingency data.
TEST(TNFeWTest, Layout200WritesTheOldIdentification) {
    TNFe n = nfeteste::NFe55(1);
    n.infNFe.Versao(2.00);
    n.Ide.dSaiEnt = platform::EncodeDate(2026, 12, 22);
    n.Ide.hSaiEnt = platform::EncodeTime(8, 0, 0);
    n.Ide.NFref.Add().refNFe = "35261211222333000181550010000000011000000015";
    // A payment and model 65 together would bring in pag in a later layout, so its absence here
    // comes from the layout version.
    n.pag.Add().vPag = platform::Currency(1);
    n.Ide.modelo = 65;
    TNFeW w(n);
    w.GerarXML();
    const std::string ide = Elemento(w.Gerador.ArquivoFormatoXML, "ide");
    EXPECT_NE(ide.find("<dEmi>2026-12-21</dEmi><dSaiEnt>2026-12-22</dSaiEnt><hSaiEnt>08:00:00</hSaiEnt><tpNF>1</tpNF>"
                       "<cMunFG>3550308</cMunFG><NFref><refNFe>"),
              std::string::npos)
        << ide;
    // Each of these belongs to the 3.10 identification and must not slip into the older one.
    for (const char* ausente : {"<dhEmi>", "<idDest>", "<indFinal>", "<indPres>"})
        EXPECT_EQ(ide.find(ausente), std::string::npos) << ausente;
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.find("<pag>"), std::string::npos) << "no pag before layout 3.00";
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<infNFe versao=\"2.00\""), std::string::npos);
}

TEST(TNFeWTest, Layout310PutsReferencesAfterContingency) {
    TNFe n = nfeteste::NFe55(1);
    // Date and time are added into one value, which 3.10 writes as dhSaiEnt; hSaiEnt is left out.
    n.Ide.dSaiEnt = platform::EncodeDate(2026, 12, 22) + platform::EncodeTime(8, 0, 0);
    n.Ide.dhCont = platform::EncodeDate(2026, 12, 21) + platform::EncodeTime(9, 0, 0);
    n.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
    n.Ide.tpEmis = teOffLine;
    n.Ide.NFref.Add().refNFe = "35261211222333000181550010000000011000000015";
    AssinaturaFicticia(n);
    TNFeW w(n);
    w.GerarXML();
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    const std::string ide = Elemento(xml, "ide");
    // Ten characters for the date, the T, eight for the time and six for the offset make 25.
    EXPECT_EQ(Elemento(ide, "dhEmi").size(), 25u);
    EXPECT_EQ(Elemento(ide, "dhSaiEnt").size(), 25u);
    EXPECT_NE(ide.find("</xJust><NFref>"), std::string::npos) << ide;
    EXPECT_EQ(ide.find("<hSaiEnt>"), std::string::npos);
    EXPECT_EQ(ValidarXsd(xml), "") << xml;
}

// Each case spoils one thing in an otherwise good NFC-e and expects GerarXML to return false with
// the alert that names the element's id, tag and description. The full text is compared, so
// rewording an alert breaks the case.
TEST(TNFeWTest, AlertsOfTheFrame) {
    struct Caso {
        const char* nome;
        // A plain function pointer is enough, because the lambdas capture nothing.
        void (*preparar)(TNFe&);
        const char* alerta;
    };
    const Caso casos[] = {
        {"short QR code", [](TNFe& n) { n.infNFeSupl.qrCode = std::string(87, 'a'); },
         "ID:ZX02/qrCode(Texto com o QR-Code impresso no DANFE NFC-e.) - Tamanho menor que o mínimo permitido"},
        {"long QR code", [](TNFe& n) { n.infNFeSupl.qrCode = std::string(589, 'a'); },
         "ID:ZX02/qrCode(Texto com o QR-Code impresso no DANFE NFC-e.) - Tamanho maior que o máximo permitido"},
        {"501 references",
         [](TNFe& n) {
             // One more than the 500 references allowed.
             for (int i = 0; i < 501; ++i) n.Ide.NFref.Add().refNFe = "35261211222333000181550010000000011000000015";
         },
         "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo permitido - Máximo "
         "500"},
        {"11 readers",
         [](TNFe& n) {
             for (int i = 0; i < 11; ++i) n.autXML.Add().CNPJCPF = "12345678909";
         },
         "ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10"},
        {"no key", [](TNFe& n) { n.Ide.cUF = -1; }, "ID:A01/infNFe(Chave da NFe) - Erro ao gerar a chave da NFe!"},
        {"bad state code", [](TNFe& n) { n.Ide.cUF = 99; },
         "ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido"},
        {"bad municipality", [](TNFe& n) { n.Ide.cMunFG = 3550309; },
         "ID:B12/cMunFG(Código do Município FG) - Conteúdo inválido"},
        {"991 items",
         [](TNFe& n) {
             // With the item already there, 990 copies make 991, one over the limit.
             for (int i = 0; i < 990; ++i) n.Det.Add() = n.Det.Items(0);
         },
         "ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 990"},
    };
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFCe(1);
        c.preparar(n);
        TNFeW w(n);
        EXPECT_FALSE(w.GerarXML()) << c.nome;
        EXPECT_TRUE(temAlerta(w, c.alerta)) << c.nome << "\n" << alertas(w);
    }
}

// Works like AlertsOfTheFrame on a model 55 invoice, because several cases need the identified
// recipient. It adds the switch for the registration checks.
TEST(TNFeWTest, AlertsOfPartiesAndItems) {
    struct Caso {
        const char* nome;
        void (*preparar)(TNFe&);
        // The checks of IE and SUFRAMA run with this option on. The other rows keep it off, which
        // shows that municipalities, states, keys and periods are checked regardless.
        bool validarInscricoes;
        const char* alerta;
    };
    const Caso casos[] = {
        {"issuer without IE", [](TNFe& n) { n.Emit.IE.clear(); }, true,
         "ID:C17/IE(Inscrição Estadual) - Nenhum valor informado"},
        {"issuer with a bad IE", [](TNFe& n) { n.Emit.IE = "123"; }, true,
         "ID:C17/IE(Inscrição Estadual) - Conteúdo inválido"},
        {"recipient with a bad IE",
         [](TNFe& n) {
             n.Dest.IE = "123";
             // Makes the recipient a taxpayer, so the IE is part of dest and gets checked.
             n.Dest.indIEDest = inContribuinte;
         },
         true, "ID:E17/IE(Inscrição Estadual) - Conteúdo inválido"},
        {"recipient with a bad SUFRAMA", [](TNFe& n) { n.Dest.ISUF = "123456789"; }, true,
         "ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido"},
        {"issuer's bad municipality", [](TNFe& n) { n.Emit.EnderEmit.cMun = 3550309; }, false,
         "ID:C10/cMun(Código do Município) - Conteúdo inválido"},
        {"recipient's bad state", [](TNFe& n) { n.Dest.EnderDest.UF = "XX"; }, false,
         "ID:E12/UF(Sigla da UF) - Conteúdo inválido"},
        {"nine NVE codes",
         [](TNFe& n) {
             for (int i = 0; i < 9; ++i) n.Det.Items(0).Prod.NVE.Add().NVE = "AA0001";
         },
         false, "ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 8"},
        {"bad RECOPI", [](TNFe& n) { n.Det.Items(0).Prod.nRECOPI = "12345678901234567890"; }, false,
         "ID:L109/nRECOPI(Número do RECOPI) - Conteúdo inválido"},
        {"bad import declaration", [](TNFe& n) { n.Det.Items(0).Prod.DI.Add().nDi = "123"; }, false,
         "ID:I19/nDI(Numero do Documento de Importação DI/DSI/DA) - Conteúdo inválido"},
        {"bad export key", [](TNFe& n) { n.Det.Items(0).Prod.detExport.Add().chNFe = "123"; }, false,
         "ID:I54/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"},
        {"bad referenced key",
         [](TNFe& n) { n.Ide.NFref.Add().refNFe = "35261211222333000181550010000000011000000010"; }, false,
         "ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"},
        {"referenced paper invoice of model 2",
         [](TNFe& n) {
             auto& r = n.Ide.NFref.Add().RefNF;
             r.cUF = 35;
             // The month 13 plays no part in the alert this case looks for, which is about the
             // model.
             r.AAMM = "2613";
             r.CNPJ = "11222333000181";
             r.modelo = 2;
             r.nNF = 1;
         },
         false, "ID:B18/mod(Modelo) - Modelo de documento inválido"},
        {"bad year and month",
         [](TNFe& n) {
             auto& r = n.Ide.NFref.Add().RefNF;
             r.cUF = 35;
             // Year 26, month 13: the month is out of range. The model is a permitted one here, so
             // the period is what the case tests.
             r.AAMM = "2613";
             r.modelo = 1;
             r.nNF = 1;
         },
         false, "ID:B16/AAMM(Ano e Mês) - Periodo inválido"},
    };
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFe55(1);
        c.preparar(n);
        TNFeW w(n);
        w.Opcoes.ValidarInscricoes = c.validarInscricoes;
        EXPECT_FALSE(w.GerarXML()) << c.nome;
        EXPECT_TRUE(temAlerta(w, c.alerta)) << c.nome << "\n" << alertas(w);
    }
    // The unchanged invoice with the registration checks on must raise nothing, which ties the
    // alerts above to the changes made by the cases.
    TNFe valida = nfeteste::NFe55(1);
    TNFeW w(valida);
    w.Opcoes.ValidarInscricoes = true;
    EXPECT_TRUE(w.GerarXML()) << alertas(w);
}

// A limit only raises an alert; the writer does not cut the list, so the output holds all 501
// references and 11 readers.
TEST(TNFeWTest, ListsOverTheirLimitAreWrittenWhole) {
    TNFe n = nfeteste::NFCe(1);
    for (int i = 0; i < 501; ++i) n.Ide.NFref.Add().refNFe = "35261211222333000181550010000000011000000015";
    for (int i = 0; i < 11; ++i) n.autXML.Add().CNPJCPF = "12345678909";
    TNFeW w(n);
    w.GerarXML();
    EXPECT_EQ(ocorrencias(w.Gerador.ArquivoFormatoXML, "<NFref>"), 501);
    EXPECT_EQ(ocorrencias(w.Gerador.ArquivoFormatoXML, "<autXML>"), 11);
}

// A consumer without CPF or CNPJ is still written when there is a foreign id, which then comes
// first in dest.
TEST(TNFeWTest, ForeignRecipientOfAnNFCe) {
    TNFe n = nfeteste::NFCe(1);
    n.Dest.EnderDest.UF = "EX";
    n.Dest.EnderDest.cPais = 1600;
    n.Dest.idEstrangeiro = "AB123456";
    n.Dest.indIEDest = inNaoContribuinte;
    TNFeW w(n);
    w.GerarXML();
    EXPECT_EQ(Elemento(w.Gerador.ArquivoFormatoXML, "dest").rfind("<idEstrangeiro>AB123456</idEstrangeiro>", 0), 0u);
}

TEST(TNFeWTest, AlertsStayAcrossRuns) {
    TNFe n = nfeteste::NFCe(1);
    // Not a municipality code, so the first run raises an alert.
    n.Ide.cMunFG = 1;
    TNFeW w(n);
    EXPECT_FALSE(w.GerarXML());
    const auto tamanho = w.Gerador.ArquivoFormatoXML.size();
    n.Ide.cMunFG = 3550308;
    // The field is correct by now, so false can come only from the alert of the first run. Callers
    // that reuse a writer must clear ListaDeAlertas themselves.
    EXPECT_FALSE(w.GerarXML()) << "the first run's alerts are kept";
    // Had the second run been appended to the first, the text would be about twice as long.
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.size(), tamanho) << "the output is emptied before each run";
}

// Pairs each option with signed and unsigned invoices where the state matters. Both taSempre and
// taSomenteParaNaoAssinada write an element for an unsigned one; in the second case an existing
// signature suppresses it.
TEST(TNFeWTest, SignatureIsWrittenAsTheOptionSays) {
    struct Caso {
        TnfTagAssinatura opcao;
        bool assinada;
        bool escrita;
    };
    const Caso casos[] = {
        {taSomenteSeAssinada, false, false},
        {taSomenteSeAssinada, true, true},
        {taNunca, true, false},
        {taSempre, false, true},
        {taSomenteParaNaoAssinada, false, true},
        {taSomenteParaNaoAssinada, true, false},
    };
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFCe(1);
        if (c.assinada) AssinaturaFicticia(n);
        TNFeW w(n);
        w.Opcoes.GerarTagAssinatura = c.opcao;
        w.GerarXML();
        const std::string& xml = w.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(xml.find("<Signature") != std::string::npos, c.escrita) << c.opcao << " " << c.assinada;
        if (c.escrita) {
            // The model stores the bare key, while the XML reference carries the number sign and
            // the full Id with its NFe prefix.
            EXPECT_EQ(n.signature.URI, n.infNFe.ID.substr(3));
            // No QR code is set, so no infNFeSupl stands between the invoice and its signature.
            EXPECT_NE(xml.find("</infNFe><Signature"), std::string::npos);
            EXPECT_NE(xml.find("<Reference URI=\"#" + n.infNFe.ID + "\">"), std::string::npos);
        }
    }
}

// The recipient's country decides the identification and the address, and the IE indicator decides
// the IE element. The invoices stay unsigned because only the text of dest is compared.
TEST(TNFeWTest, RecipientRules) {
    {  // country 0: a CPF, no cPais, the address as foreign
        TNFe n = nfeteste::NFe55(1);
        n.Dest.EnderDest.cPais = 0;
        TNFeW w(n);
        w.GerarXML();
        const std::string end = Elemento(w.Gerador.ArquivoFormatoXML, "enderDest");
        EXPECT_NE(Elemento(w.Gerador.ArquivoFormatoXML, "dest").find("<CPF>12345678909</CPF>"), std::string::npos);
        EXPECT_EQ(end.find("<cPais>"), std::string::npos) << end;
        EXPECT_NE(end.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"), std::string::npos) << end;
    }
    {  // foreign country without a foreign id: an empty mandatory idEstrangeiro
        TNFe n = nfeteste::NFe55(1);
        // A country other than Brazil asks for idEstrangeiro in place of the CPF, even when the
        // model has none.
        n.Dest.EnderDest.cPais = 1600;
        n.Dest.EnderDest.xPais = "CHINA";
        TNFeW w(n);
        w.GerarXML();
        const std::string dest = Elemento(w.Gerador.ArquivoFormatoXML, "dest");
        EXPECT_EQ(dest.rfind("<idEstrangeiro/><xNome>", 0), 0u) << dest;
        EXPECT_NE(dest.find("<cPais>1600</cPais>"), std::string::npos) << dest;
    }
    struct CasoIE {
        double versao;
        TnfindIEDest indicador;
        const char* ie;
        const char* esperado;  // nullptr: no IE element
    };
    // An exempt recipient loses even a filled IE. An empty IE of a non-taxpayer is left out in
    // 3.10 but written as an empty element in 2.00. A taxpayer's number loses its punctuation and
    // the word ISENTO passes through.
    const CasoIE casos[] = {
        {3.10, inIsento, "123456", nullptr},
        {3.10, inNaoContribuinte, "", nullptr},
        {2.00, inNaoContribuinte, "", "<IE/>"},
        {3.10, inContribuinte, "ISENTO", "<IE>ISENTO</IE>"},
        {3.10, inContribuinte, "123.456.789", "<IE>123456789</IE>"},
    };
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFe55(1);
        n.infNFe.Versao(c.versao);
        n.Dest.indIEDest = c.indicador;
        n.Dest.IE = c.ie;
        TNFeW w(n);
        w.GerarXML();
        const std::string dest = Elemento(w.Gerador.ArquivoFormatoXML, "dest");
        // Searched without the closing bracket, so that both the filled and the empty form count.
        const bool temIE = dest.find("<IE") != std::string::npos;
        EXPECT_EQ(temIE, c.esperado != nullptr) << c.versao << " " << c.ie;
        if (c.esperado) {
            EXPECT_NE(dest.find(c.esperado), std::string::npos) << dest;
        }
        // Before 3.10 the writer sets the indicator in the model to taxpayer, whatever the case
        // had put there.
        if (c.versao < 3.10) {
            EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
        }
    }
}

TEST(TNFeWTest, IssuerRules) {
    TNFe n = nfeteste::NFCe(1);
    // A foreign country in the issuer's data turns the municipality and state into the fixed
    // foreign values, yet cPais is still written as 1058, the code of Brazil.
    n.Emit.EnderEmit.cPais = 1600;
    n.Emit.IE = "isento";
    // CNAE depends on the municipal registration: without IM it is left out although filled, and
    // once IM is set below it follows it.
    n.Emit.IM.clear();
    n.Emit.CNAE = "4751201";
    TNFeW w(n);
    w.GerarXML();
    const std::string emit = Elemento(w.Gerador.ArquivoFormatoXML, "emit");
    EXPECT_NE(emit.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"), std::string::npos) << emit;
    EXPECT_NE(emit.find("<cPais>1058</cPais>"), std::string::npos);
    EXPECT_NE(emit.find("<IE/>"), std::string::npos) << "only ISENTO in capitals is the exemption word";
    EXPECT_EQ(emit.find("<CNAE>"), std::string::npos);
    n.Emit.IM = "14058";
    w.GerarXML();
    EXPECT_NE(Elemento(w.Gerador.ArquivoFormatoXML, "emit").find("<IM>14058</IM><CNAE>4751201</CNAE>"),
              std::string::npos);
}

TEST(TNFeWTest, MunicipalityNamesFromTheFile) {
    zorv::test::TempDir dir;
    // The name carries the state code 35 and each line a municipality code, blanks and a name. The
    // extra blanks and the CRLF show that the name is trimmed before use.
    zorv::test::WriteFile(dir / "MunIBGE-UF35.txt", "3550100 OUTRA\r\n3550308   Sao Paulo Capital  \r\n");
    struct Caso {
        bool opcao;
        int cPais;
        const char* xMun;
    };
    // With the option on, the name comes from the list, with it off from the model. A foreign
    // recipient gets EXTERIOR even with the option on.
    const Caso casos[] = {{true, 1058, "Sao Paulo Capital"}, {false, 1058, "SAO PAULO"}, {true, 1600, "EXTERIOR"}};
    for (const auto& c : casos) {
        TNFe n = nfeteste::NFe55(1);
        n.Dest.EnderDest.cPais = c.cPais;
        TNFeW w(n);
        w.Opcoes.NormatizarMunicipios = c.opcao;
        // Passed with its trailing separator.
        w.Opcoes.PathArquivoMunicipios = dir.str() + "/";
        w.GerarXML();
        // Both addresses have an xMun, so each is looked up inside its own element.
        EXPECT_EQ(Elemento(Elemento(w.Gerador.ArquivoFormatoXML, "enderDest"), "xMun"), c.xMun) << c.opcao;
        EXPECT_EQ(Elemento(Elemento(w.Gerador.ArquivoFormatoXML, "enderEmit"), "xMun"),
                  c.opcao ? "Sao Paulo Capital" : "SAO PAULO");
    }
}

// Pickup and delivery places come before the authorized readers, and those before the items. One
// place has a CNPJ and the other a CPF, so both forms go through the schema.
TEST(TNFeWTest, PlacesAndReaders) {
    TNFe n = nfeteste::NFe55(1);
    n.Retirada.CNPJCPF = "11222333000181";
    n.Retirada.xLgr = "RUA B";
    // A single digit, which the writer pads to 007.
    n.Retirada.nro = "7";
    n.Retirada.xBairro = "CENTRO";
    n.Retirada.cMun = 3550308;
    n.Retirada.xMun = "SAO PAULO";
    n.Retirada.UF = "SP";
    n.Entrega.CNPJCPF = "12345678909";
    n.Entrega.xLgr = "RUA C";
    n.Entrega.nro = "8";
    n.Entrega.xBairro = "CENTRO";
    n.Entrega.cMun = 3550308;
    n.Entrega.xMun = "SAO PAULO";
    n.Entrega.UF = "SP";
    n.autXML.Add().CNPJCPF = "12345678909";
    AssinaturaFicticia(n);
    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML()) << alertas(w);
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<nro>007</nro>"), std::string::npos) << "street numbers are adjusted";
    EXPECT_NE(xml.find("</entrega><autXML><CPF>12345678909</CPF></autXML><det "), std::string::npos);
    EXPECT_EQ(ValidarXsd(xml), "") << xml;
}

TEST(TNFeWTest, ItemDetails) {
    TNFe n = nfeteste::NFCe(2);
    // The homologation text goes to the item numbered 1, not to the first of the list.
    n.Det.Items(0).Prod.nItem = 2;
    // The numbers now run against the list order. The det elements follow the list and carry their
    // own numbers, so the fixed text lands on the second one written.
    n.Det.Items(1).Prod.nItem = 1;
    // A unit price with ten decimals must come out without being rounded to fewer.
    n.Det.Items(0).Prod.vUnCom = 1.2345678912;
    TNFeW w(n);
    w.GerarXML();
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<det nItem=\"2\"><prod><cProd>1001</cProd><cEAN/><xProd>PRODUTO DE TESTE 1</xProd>"),
              std::string::npos);
    EXPECT_NE(xml.find("<det nItem=\"1\"><prod><cProd>1002</cProd><cEAN/><xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE "
                       "HOMOLOGACAO - SEM VALOR FISCAL</xProd>"),
              std::string::npos);
    EXPECT_NE(xml.find("<vUnCom>1.2345678912</vUnCom>"), std::string::npos);

    // In production the item numbered 1 keeps its own description too.
    n.Ide.tpAmb = taProducao;
    n.Det.Items(0).Prod.nItem = 0;
    w.GerarXML();
    // A zero number is written as it stands; the writer does not replace it with the item's
    // position.
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<det nItem=\"0\">"), std::string::npos);
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.find("HOMOLOGACAO"), std::string::npos);
}

TEST(TNFeWTest, ProductDetailGroups) {
    TNFe n = nfeteste::NFe55(1);
    // This and di below refer into the invoice, so the changes made after the first run reach the
    // writer on the second.
    auto& p = n.Det.Items(0).Prod;
    p.NVE.Add().NVE = "AA0001";
    // Written as 0100100, without the dots.
    p.CEST = "01.001.00";
    auto& di = p.DI.Add();
    di.nDi = "1234567890";
    di.dDi = platform::EncodeDate(2026, 12, 1);
    di.xLocDesemb = "SANTOS";
    di.UFDesemb = "SP";
    di.dDesemb = platform::EncodeDate(2026, 12, 2);
    // Maritime transport forces vAFRMM to be written even at zero; the second run switches to road
    // transport and the element is gone.
    di.tpViaTransp = tvMaritima;
    di.tpIntermedio = tiContaPropria;
    di.cExportador = "EXP1";
    auto& adi = di.adi.Add();
    adi.nAdicao = 1;
    adi.nSeqAdi = 1;
    adi.cFabricante = "FAB";
    // Left empty on purpose: the element is still written, and the schema accepts it without
    // content.
    p.detExport.Add();
    p.comb.cProdANP = 210203001;
    p.comb.UFcons = "SP";
    p.comb.encerrante.nBico = 1;
    p.comb.encerrante.nTanque = 2;
    p.comb.encerrante.vEncIni = platform::Currency(100);
    p.comb.encerrante.vEncFin = platform::Currency(110);
    AssinaturaFicticia(n);
    TNFeW w(n);
    w.GerarXML();
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<NCM>61091000</NCM><NVE>AA0001</NVE><CEST>0100100</CEST><CFOP>"), std::string::npos);
    EXPECT_NE(xml.find("<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>"), std::string::npos)
        << "maritime transport makes AFRMM mandatory";
    EXPECT_NE(xml.find("<detExport></detExport>"), std::string::npos) << "an export detail without indirect export";
    EXPECT_NE(xml.find("<comb><cProdANP>210203001</cProdANP><UFCons>SP</UFCons><encerrante><nBico>1</nBico>"),
              std::string::npos)
        << "no qTemp when it is zero";
    EXPECT_EQ(ValidarXsd(xml), "") << xml;

    // A zero product code removes the whole fuel group, although the state and the pump readings
    // are still filled.
    p.comb.cProdANP = 0;
    di.tpViaTransp = tvRodoviaria;
    w.GerarXML();
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.find("<comb>"), std::string::npos);
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.find("<vAFRMM>"), std::string::npos);
}

// Fills each group with plausible values and relies mostly on the schema to judge element order,
// lengths and formats; the text checks cover just the opening elements.
TEST(TNFeWTest, VehicleAndMedicineValidate) {
    TNFe n = nfeteste::NFe55(1);
    auto& v = n.Det.Items(0).Prod.veicProd;
    v.tpOP = toVendaConcessionaria;
    v.chassi = "9BWZZZ377VT004251";
    v.cCor = "0001";
    v.xCor = "BRANCO";
    v.pot = "0100";
    // The technical data are texts because their digits are copied as given: the leading zeros
    // here and in CMT belong to the value.
    v.Cilin = "1000";
    v.pesoL = "1000";
    v.pesoB = "1200";
    v.nSerie = "123";
    v.tpComb = "02";
    v.nMotor = "MOTOR1";
    v.CMT = "000001500";
    v.dist = "2500";
    v.anoMod = 2026;
    v.anoFab = 2026;
    v.tpPint = "S";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "N";
    v.condVeic = cvAcabado;
    v.cMod = "123456";
    v.cCorDENATRAN = "01";
    v.lota = 5;
    v.tpRest = 0;
    AssinaturaFicticia(n);
    TNFeW w(n);
    w.GerarXML();
    EXPECT_EQ(ValidarXsd(w.Gerador.ArquivoFormatoXML), "") << w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<veicProd><tpOp>1</tpOp><chassi>"), std::string::npos);

    // Vehicle and medicine are alternatives within an item in the schema, so the medicine gets an
    // invoice of its own.
    TNFe m = nfeteste::NFe55(1);
    auto& med = m.Det.Items(0).Prod.med.Add();
    med.nLote = "L1";
    med.qLote = platform::Currency(10);
    med.dFab = platform::EncodeDate(2026, 1, 1);
    med.dVal = platform::EncodeDate(2027, 1, 1);
    med.vPMC = platform::Currency(20);
    AssinaturaFicticia(m);
    TNFeW wm(m);
    wm.GerarXML();
    EXPECT_EQ(ValidarXsd(wm.Gerador.ArquivoFormatoXML), "") << wm.Gerador.ArquivoFormatoXML;
    // A lot quantity of 10 is written with three decimals.
    EXPECT_NE(wm.Gerador.ArquivoFormatoXML.find("<med><nLote>L1</nLote><qLote>10.000</qLote>"), std::string::npos);
}

// The TXT of a complete NF-e in a layout; the record lines joined with CR, as the generator keeps them.
// Offset and numeric code are fixed so that the text does not depend on the machine or the run.
std::string txtDaNFe55(double versao) {
    TTimeZoneConf anterior;
    // The time zone settings are shared, so they are copied here and put back after writing;
    // otherwise later tests would run with the fixed offset.
    anterior.Assign(TimeZoneConf());
    TimeZoneConf().SetModoDeteccao(tzManual);
    TimeZoneConf().SetTimeZoneStr("-03:00");
    TNFe n = nfeteste::NFe55(2);
    n.infNFe.Versao(versao);
    // A zero code would let the writer choose one, and the key and the text would not be
    // repeatable.
    n.Ide.cNF = 17141089;
    TNFeW w(n);
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXML();
    TimeZoneConf().Assign(anterior);
    return w.Gerador.ArquivoFormatoTXT;
}

TEST(TNFeWTest, TxtOfACompleteNFeMatchesItsGoldenFile) {
    for (const auto& [versao, arquivo] :
         {std::pair{3.10, "nfe55_layout310.txt"}, std::pair{2.00, "nfe55_layout200.txt"}}) {
        SCOPED_TRACE(arquivo);
        const std::string txt = txtDaNFe55(versao);
        const auto golden = test::SourceDir() / "tests/fiscal_model/dados" / arquivo;
        // With the variable set, to whatever value, the golden text is replaced first and the
        // comparison below is then made against the text just written.
        if (std::getenv("ZORV_GRAVAR_GOLDEN")) test::WriteFile(golden, txt);
        EXPECT_EQ(txt, test::ReadFile(golden));
    }
}

// Checks the form of the TXT templates: the number of lines, the two opening records and the
// marking of placeholders, then two records of 3.10 in particular. The version is a text here, not
// a number.
TEST(TNFeWTest, TxtLayoutsAsText) {
    struct Caso {
        const char* versao;
        std::size_t linhas;
        const char* primeira;
    };
    const Caso casos[] = {
        {"3.10", 118, "<B>NOTA FISCAL|1"},
        {"2.00", 105, "<B01>NOTA FISCAL|1"},
        {"1.10", 87, "<B01>NOTA FISCAL|1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        const std::vector<std::string> layout = LayoutTXTNFe(c.versao);
        ASSERT_EQ(layout.size(), c.linhas);
        EXPECT_EQ(layout[0], c.primeira);
        EXPECT_EQ(layout[1], std::string("<B01>A|") + c.versao + "|^ID^");
        for (const std::string& linha : layout) {
            // Looks for unaccented lower-case letters only, as names of tags and fields are held
            // in capitals.
            EXPECT_EQ(linha.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << linha;
            // Every placeholder closes with the two bytes of U+00A8.
            for (std::size_t p = linha.find('|', 1); p != std::string::npos; p = linha.find('|', p + 1)) {
                // Splits the line at its bars: in a line such as LA|CPRODANP¨|PMIXGN¨ the first
                // pass takes CPRODANP¨ and the second, with no bar left, runs to the end.
                const std::size_t fim = linha.find('|', p + 1);
                const std::string campo =
                    linha.substr(p + 1, fim == std::string::npos ? std::string::npos : fim - p - 1);
                // The fixed parts of the opening records are literal values, not placeholders, so
                // they carry no closing mark.
                if (campo == "1" || campo == c.versao || campo == "^ID^") continue;
                EXPECT_EQ(campo.substr(campo.size() - 2), "\xC2\xA8") << linha;
            }
        }
    }
    // These look for one exact record, the fuel line, and for the presence of a ZC record by its
    // prefix.
    const std::vector<std::string> v310 = LayoutTXTNFe("3.10");
    EXPECT_NE(std::find(v310.begin(), v310.end(),
                        "<LA>LA|CPRODANP\xC2\xA8|PMIXGN\xC2\xA8|CODIF\xC2\xA8|QTEMP\xC2\xA8|UFCONS\xC2\xA8"),
              v310.end());
    EXPECT_TRUE(std::any_of(v310.begin(), v310.end(), [](const std::string& l) { return l.rfind("<ZC>ZC|", 0) == 0; }));
}

TEST(TNFeWTest, NoTxtForOtherVersions) {
    // The version has to match exactly: a shorter form or a trailing blank finds no layout, and an
    // unknown one gives an empty list.
    for (const char* versao : {"3.00", "3.1", "", "3.10 ", "2.0"}) EXPECT_TRUE(LayoutTXTNFe(versao).empty()) << versao;
    // The TXT option is on in txtDaNFe55, so the empty text comes from the version, for which
    // there is no layout.
    EXPECT_EQ(txtDaNFe55(3.00), "");
    TNFe n = nfeteste::NFe55(1);
    TNFeW w(n);
    w.GerarXML();
    EXPECT_EQ(w.Gerador.ArquivoFormatoTXT, "") << "option off";
}

}  // namespace
}  // namespace zorv::fiscal
