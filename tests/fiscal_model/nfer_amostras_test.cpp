/*
 * Compares what the invoice reader puts into the model with what xmllint finds in the same
 * document. Each row of a table names a sample, an element path and a function that takes the
 * matching value from the model; the path is turned into an XPath query, so the expected values
 * are not typed in by hand. Parsed samples are cached and shared between the tests. The last test
 * sends each one through the writer and checks the result against the schema, which closes the
 * circle from XML to model and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "esquema_testutil.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/nfer.h"
#include "fiscal/model/xml/nfew.h"
#include "fiscal/model/xml/textoxml.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

// In kDF and kQR the infNFe element sits directly below the root. The other three wrap an NFe
// together with a protNFe, which is why their paths in the table start with one of these names.
const char* const kDF = "nfce65_NFe_DF_hom_com_qrcode.xml";
const char* const kPR = "nfce65_nfeProc_PR_prod_NFCeProd1.xml";
const char* const kQR = "nfce65_NFe_PR_prod_problema_qrcode.xml";
const char* const kSC = "nfe55_nfeProc_SC_hom_with_proc.xml";
const char* const kSP = "nfe55_nfeProc_SP_hom_5items.xml";

// Gives the location of the file, for the xmllint command line; testutil::Amostra gives its
// content.
std::filesystem::path amostra(const std::string& nome) { return test::SharedDir() / "samples" / nome; }

// The sample as the services hand it to the reader: declared UTF-8, entities decoded.
TNFe lerAmostra(const std::string& nome) {
    TNFe n;
    // The reader is bound to n and fills it in place, so n is the result once LerXML has run.
    TNFeR r(n);
    r.Leitor.Arquivo = TratarEntidadesXML(testutil::Amostra(nome), true, XMLDeclaraUTF8(testutil::Amostra(nome)));
    // A fatal assertion cannot be used in a function that returns a value, so a failed read is
    // recorded and n is returned as far as it was filled.
    EXPECT_TRUE(r.LerXML());
    return n;
}

// Parses each sample on first use and keeps it for the rest of the run. References into a std::map
// stay valid when more entries are added, so a caller may hold one while loading another sample.
// The result is const because all tests share it; a test that needs to change a document has to
// copy it.
const TNFe& lida(const std::string& nome) {
    static std::map<std::string, TNFe> cache;
    auto it = cache.find(nome);
    if (it == cache.end()) it = cache.emplace(nome, lerAmostra(nome)).first;
    return it->second;
}

// How the model's value compares with the document's text.
enum class Tipo { Texto, Numero, DataHora, Data };

// One comparison between model and document: caminho locates the value for xmllint, valor fetches
// its counterpart as text, and tipo decides how the two texts are compared.
struct Caso {
    const char* arquivo;
    // Element path below the document element ("det[2]/prod/cProd", "infNFe/@Id"), or "#det" to count.
    const char* caminho;
    Tipo tipo;
    std::function<std::string(const TNFe&)> valor;
};

// The overloads let the table rows treat amounts, doubles and integers alike. std::to_string
// writes six decimals for a double, so a numeric row only works for values with no more than six;
// further digits would be rounded away before the comparison.
std::string num(platform::Currency c) { return std::to_string(c.toDouble()); }
std::string num(double d) { return std::to_string(d); }
std::string num(int i) { return std::to_string(i); }
// Always includes the time of day, even for fields that are only a date; the comparison makes up
// for that.
std::string dh(platform::TDateTime d) { return DataHoraParaTextoXML(d); }

// The value libxml2 gives for the path, through xmllint.
std::string valorNoDocumento(const std::string& arquivo, const std::string& caminho) {
    std::string xpath;
    if (caminho[0] == '#') {
        xpath = "count(//*[local-name()='" + caminho.substr(1) + "'])";
    } else {
        std::string resto = caminho;
        xpath = "string(/";
        while (!resto.empty()) {
            const auto barra = resto.find('/');
            std::string passo = resto.substr(0, barra);
            resto = barra == std::string::npos ? "" : resto.substr(barra + 1);
            // Attributes without a prefix belong to no namespace, so their plain name works.
            // Elements are in the default namespace and need the local-name() test below.
            if (passo[0] == '@') {
                xpath += "/" + passo;
                continue;
            }
            std::string indice;
            // The index has to come off before the name is put in quotes, or it would be compared
            // as part of the name. Added back after the name test, it counts only siblings with
            // that name, starting at 1.
            if (const auto c = passo.find('['); c != std::string::npos) {
                indice = passo.substr(c);
                passo.resize(c);
            }
            xpath += "/*[local-name()='" + passo + "']" + indice;
        }
        xpath += ")";
    }
    std::string saida;
    // The query contains single quotes and therefore stands in double ones, while the file path is
    // in single quotes. Error output is discarded, so a query that fails shows up as an empty
    // result, which the test reports. The trailing newline is removed below because texts are
    // compared exactly.
    test::RunCommand("xmllint --xpath \"" + xpath + "\" '" + amostra(arquivo).string() + "' 2>/dev/null", &saida);
    while (!saida.empty() && saida.back() == '\n') saida.pop_back();
    return saida;
}

// XPath indexes start at 1 and the model's at 0, so det[2] is paired with Det[1]. The paths spell
// out wrappers such as ICMS00 or ICMSSN102, which the model folds into one ICMS object, and both
// CPF and CNPJ elements lead to the single CNPJCPF field. Since #lacres counts through the whole
// document, its function adds up the seals of both volumes. When adding a row, choose an element
// that has a value in the sample, because an empty one is reported as an error.
const Caso kCasos[] = {
    {kDF, "infNFe/@Id", Tipo::Texto, [](const TNFe& n) { return n.infNFe.ID; }},
    {kDF, "infNFe/@versao", Tipo::Numero, [](const TNFe& n) { return num(n.infNFe.Versao()); }},
    {kDF, "infNFe/ide/cNF", Tipo::Numero, [](const TNFe& n) { return num(n.Ide.cNF); }},
    {kDF, "infNFe/ide/natOp", Tipo::Texto, [](const TNFe& n) { return n.Ide.natOp; }},
    {kDF, "infNFe/ide/dhEmi", Tipo::DataHora, [](const TNFe& n) { return dh(n.Ide.dEmi); }},
    {kDF, "infNFe/ide/tpImp", Tipo::Texto, [](const TNFe& n) { return TipoImpressaoToStr(n.Ide.tpImp); }},
    {kDF, "infNFe/ide/tpEmis", Tipo::Texto, [](const TNFe& n) { return TipoEmissaoToStr(n.Ide.tpEmis); }},
    {kDF, "infNFe/ide/tpAmb", Tipo::Texto, [](const TNFe& n) { return TipoAmbienteToStr(n.Ide.tpAmb); }},
    {kDF, "infNFe/ide/indPres", Tipo::Texto, [](const TNFe& n) { return PresencaCompradorToStr(n.Ide.indPres); }},
    {kDF, "infNFe/emit/CNPJ", Tipo::Texto, [](const TNFe& n) { return n.Emit.CNPJCPF; }},
    {kDF, "infNFe/emit/CRT", Tipo::Texto, [](const TNFe& n) { return CRTToStr(n.Emit.CRT); }},
    {kDF, "infNFe/emit/enderEmit/xCpl", Tipo::Texto, [](const TNFe& n) { return n.Emit.EnderEmit.xCpl; }},
    {kDF, "infNFe/emit/enderEmit/CEP", Tipo::Numero, [](const TNFe& n) { return num(n.Emit.EnderEmit.CEP); }},
    {kDF, "infNFe/dest/CPF", Tipo::Texto, [](const TNFe& n) { return n.Dest.CNPJCPF; }},
    {kDF, "infNFe/dest/indIEDest", Tipo::Texto, [](const TNFe& n) { return indIEDestToStr(n.Dest.indIEDest); }},
    {kDF, "infNFe/dest/email", Tipo::Texto, [](const TNFe& n) { return n.Dest.Email; }},
    {kDF, "infNFe/dest/enderDest/xMun", Tipo::Texto, [](const TNFe& n) { return n.Dest.EnderDest.xMun; }},
    {kDF, "#det", Tipo::Numero, [](const TNFe& n) { return num(n.Det.Count()); }},
    {kDF, "infNFe/det/prod/cProd", Tipo::Texto, [](const TNFe& n) { return n.Det[0].Prod.cProd; }},
    {kDF, "infNFe/det/prod/vUnCom", Tipo::Numero, [](const TNFe& n) { return num(n.Det[0].Prod.vUnCom); }},
    {kDF, "infNFe/det/prod/xPed", Tipo::Texto, [](const TNFe& n) { return n.Det[0].Prod.xPed; }},
    {kDF, "infNFe/det/imposto/ICMS/ICMS00/CST", Tipo::Texto,
     [](const TNFe& n) { return CSTIcmsToStr(n.Det[0].Imposto.ICMS.CST); }},
    {kDF, "infNFe/det/imposto/ICMS/ICMS00/pICMS", Tipo::Numero,
     [](const TNFe& n) { return num(n.Det[0].Imposto.ICMS.pICMS); }},
    {kDF, "infNFe/det/imposto/PIS/PISAliq/pPIS", Tipo::Numero,
     [](const TNFe& n) { return num(n.Det[0].Imposto.PIS.pPIS); }},
    {kDF, "infNFe/det/imposto/COFINS/COFINSAliq/CST", Tipo::Texto,
     [](const TNFe& n) { return CstCofinsToStr(n.Det[0].Imposto.COFINS.CST); }},
    {kDF, "infNFe/total/ICMSTot/vICMS", Tipo::Numero, [](const TNFe& n) { return num(n.Total.ICMSTot.vICMS); }},
    {kDF, "infNFe/total/ICMSTot/vTotTrib", Tipo::Numero, [](const TNFe& n) { return num(n.Total.ICMSTot.vTotTrib); }},
    {kDF, "infNFe/transp/modFrete", Tipo::Texto, [](const TNFe& n) { return ModalidadeFreteToStr(n.Transp.modFrete); }},
    {kDF, "infNFe/pag/tPag", Tipo::Texto, [](const TNFe& n) { return FormaPagamentoToStr(n.pag[0].tPag); }},
    {kDF, "infNFe/infAdic/infCpl", Tipo::Texto, [](const TNFe& n) { return n.InfAdic.infCpl; }},
    {kDF, "infNFeSupl/qrCode", Tipo::Texto, [](const TNFe& n) { return n.infNFeSupl.qrCode; }},
    {kDF, "Signature/SignedInfo/Reference/@URI", Tipo::Texto, [](const TNFe& n) { return n.signature.URI; }},
    {kDF, "Signature/SignedInfo/Reference/DigestValue", Tipo::Texto,
     [](const TNFe& n) { return n.signature.DigestValue; }},
    {kDF, "Signature/SignatureValue", Tipo::Texto, [](const TNFe& n) { return n.signature.SignatureValue; }},
    {kDF, "Signature/KeyInfo/X509Data/X509Certificate", Tipo::Texto,
     [](const TNFe& n) { return n.signature.X509Certificate; }},

    {kPR, "NFe/infNFe/@Id", Tipo::Texto, [](const TNFe& n) { return n.infNFe.ID; }},
    {kPR, "NFe/infNFe/ide/verProc", Tipo::Texto, [](const TNFe& n) { return n.Ide.verProc; }},
    {kPR, "NFe/infNFe/emit/xNome", Tipo::Texto, [](const TNFe& n) { return n.Emit.xNome; }},
    {kPR, "NFe/infNFe/emit/enderEmit/xMun", Tipo::Texto, [](const TNFe& n) { return n.Emit.EnderEmit.xMun; }},
    {kPR, "NFe/infNFe/emit/enderEmit/xPais", Tipo::Texto, [](const TNFe& n) { return n.Emit.EnderEmit.xPais; }},
    {kPR, "NFe/infNFe/det/prod/qCom", Tipo::Numero, [](const TNFe& n) { return num(n.Det[0].Prod.qCom); }},
    {kPR, "NFe/infNFe/det/prod/CFOP", Tipo::Texto, [](const TNFe& n) { return n.Det[0].Prod.CFOP; }},
    {kPR, "NFe/infNFe/det/imposto/ICMS/ICMSSN102/CSOSN", Tipo::Texto,
     [](const TNFe& n) { return CSOSNIcmsToStr(n.Det[0].Imposto.ICMS.CSOSN); }},
    {kPR, "NFe/infNFe/det/imposto/PIS/PISNT/CST", Tipo::Texto,
     [](const TNFe& n) { return CstPisToStr(n.Det[0].Imposto.PIS.CST); }},
    {kPR, "NFe/infNFe/pag/vPag", Tipo::Numero, [](const TNFe& n) { return num(n.pag[0].vPag); }},
    {kPR, "protNFe/infProt/tpAmb", Tipo::Texto, [](const TNFe& n) { return TipoAmbienteToStr(n.procNFe.tpAmb); }},
    {kPR, "protNFe/infProt/verAplic", Tipo::Texto, [](const TNFe& n) { return n.procNFe.verAplic; }},
    {kPR, "protNFe/infProt/chNFe", Tipo::Texto, [](const TNFe& n) { return n.procNFe.chNFe; }},
    {kPR, "protNFe/infProt/dhRecbto", Tipo::DataHora, [](const TNFe& n) { return dh(n.procNFe.dhRecbto); }},
    {kPR, "protNFe/infProt/nProt", Tipo::Texto, [](const TNFe& n) { return n.procNFe.nProt; }},
    {kPR, "protNFe/infProt/digVal", Tipo::Texto, [](const TNFe& n) { return n.procNFe.digVal; }},
    {kPR, "protNFe/infProt/cStat", Tipo::Numero, [](const TNFe& n) { return num(n.procNFe.cStat); }},
    {kPR, "protNFe/infProt/xMotivo", Tipo::Texto, [](const TNFe& n) { return n.procNFe.xMotivo; }},

    {kQR, "infNFe/ide/serie", Tipo::Numero, [](const TNFe& n) { return num(n.Ide.serie); }},
    {kQR, "infNFe/emit/enderEmit/xBairro", Tipo::Texto, [](const TNFe& n) { return n.Emit.EnderEmit.xBairro; }},
    {kQR, "infNFe/det/prod/xProd", Tipo::Texto, [](const TNFe& n) { return n.Det[0].Prod.xProd; }},
    {kQR, "infNFe/det/imposto/ICMS/ICMSSN500/CSOSN", Tipo::Texto,
     [](const TNFe& n) { return CSOSNIcmsToStr(n.Det[0].Imposto.ICMS.CSOSN); }},
    {kQR, "infNFe/pag/tPag", Tipo::Texto, [](const TNFe& n) { return FormaPagamentoToStr(n.pag[0].tPag); }},
    {kQR, "infNFeSupl/qrCode", Tipo::Texto, [](const TNFe& n) { return n.infNFeSupl.qrCode; }},

    {kSC, "NFe/infNFe/ide/dhSaiEnt", Tipo::DataHora, [](const TNFe& n) { return dh(n.Ide.dSaiEnt); }},
    {kSC, "NFe/infNFe/ide/idDest", Tipo::Texto, [](const TNFe& n) { return DestinoOperacaoToStr(n.Ide.idDest); }},
    {kSC, "NFe/infNFe/emit/IM", Tipo::Texto, [](const TNFe& n) { return n.Emit.IM; }},
    {kSC, "NFe/infNFe/autXML/CPF", Tipo::Texto, [](const TNFe& n) { return n.autXML[0].CNPJCPF; }},
    {kSC, "#det", Tipo::Numero, [](const TNFe& n) { return num(n.Det.Count()); }},
    {kSC, "NFe/infNFe/det[2]/prod/xProd", Tipo::Texto, [](const TNFe& n) { return n.Det[1].Prod.xProd; }},
    {kSC, "NFe/infNFe/det[1]/prod/vDesc", Tipo::Numero, [](const TNFe& n) { return num(n.Det[0].Prod.vDesc); }},
    {kSC, "NFe/infNFe/det[2]/prod/nItemPed", Tipo::Texto, [](const TNFe& n) { return n.Det[1].Prod.nItemPed; }},
    {kSC, "NFe/infNFe/det[2]/infAdProd", Tipo::Texto, [](const TNFe& n) { return n.Det[1].infAdProd; }},
    {kSC, "NFe/infNFe/total/ICMSTot/vFrete", Tipo::Numero, [](const TNFe& n) { return num(n.Total.ICMSTot.vFrete); }},
    {kSC, "NFe/infNFe/transp/transporta/CNPJ", Tipo::Texto, [](const TNFe& n) { return n.Transp.Transporta.CNPJCPF; }},
    {kSC, "NFe/infNFe/transp/transporta/xEnder", Tipo::Texto, [](const TNFe& n) { return n.Transp.Transporta.xEnder; }},
    {kSC, "NFe/infNFe/transp/veicTransp/RNTC", Tipo::Texto, [](const TNFe& n) { return n.Transp.veicTransp.RNTC; }},
    {kSC, "#reboque", Tipo::Numero, [](const TNFe& n) { return num(n.Transp.Reboque.Count()); }},
    {kSC, "NFe/infNFe/transp/reboque[2]/placa", Tipo::Texto, [](const TNFe& n) { return n.Transp.Reboque[1].placa; }},
    {kSC, "NFe/infNFe/transp/vol[2]/esp", Tipo::Texto, [](const TNFe& n) { return n.Transp.Vol[1].esp; }},
    {kSC, "NFe/infNFe/transp/vol[2]/pesoB", Tipo::Numero, [](const TNFe& n) { return num(n.Transp.Vol[1].pesoB); }},
    {kSC, "NFe/infNFe/transp/vol[2]/lacres[2]/nLacre", Tipo::Texto,
     [](const TNFe& n) { return n.Transp.Vol[1].Lacres[1].nLacre; }},
    {kSC, "#lacres", Tipo::Numero,
     [](const TNFe& n) { return num(n.Transp.Vol[0].Lacres.Count() + n.Transp.Vol[1].Lacres.Count()); }},
    {kSC, "NFe/infNFe/cobr/fat/vLiq", Tipo::Numero, [](const TNFe& n) { return num(n.Cobr.Fat.vLiq); }},
    {kSC, "NFe/infNFe/cobr/dup[2]/nDup", Tipo::Texto, [](const TNFe& n) { return n.Cobr.Dup[1].nDup; }},
    {kSC, "NFe/infNFe/cobr/dup[2]/dVenc", Tipo::Data, [](const TNFe& n) { return dh(n.Cobr.Dup[1].dVenc); }},
    {kSC, "NFe/infNFe/infAdic/infAdFisco", Tipo::Texto, [](const TNFe& n) { return n.InfAdic.infAdFisco; }},
    {kSC, "protNFe/infProt/verAplic", Tipo::Texto, [](const TNFe& n) { return n.procNFe.verAplic; }},
    {kSC, "protNFe/infProt/nProt", Tipo::Texto, [](const TNFe& n) { return n.procNFe.nProt; }},

    {kSP, "NFe/infNFe/ide/indPag", Tipo::Texto, [](const TNFe& n) { return IndicadorPagamentoToStr(n.Ide.indPag); }},
    {kSP, "NFe/infNFe/ide/procEmi", Tipo::Texto, [](const TNFe& n) { return ProcessoEmissaoToStr(n.Ide.procEmi); }},
    {kSP, "NFe/infNFe/dest/CNPJ", Tipo::Texto, [](const TNFe& n) { return n.Dest.CNPJCPF; }},
    {kSP, "#det", Tipo::Numero, [](const TNFe& n) { return num(n.Det.Count()); }},
    {kSP, "NFe/infNFe/det[5]/prod/cProd", Tipo::Texto, [](const TNFe& n) { return n.Det[4].Prod.cProd; }},
    {kSP, "NFe/infNFe/det[4]/prod/vUnCom", Tipo::Numero, [](const TNFe& n) { return num(n.Det[3].Prod.vUnCom); }},
    {kSP, "NFe/infNFe/det[1]/prod/xProd", Tipo::Texto, [](const TNFe& n) { return n.Det[0].Prod.xProd; }},
    {kSP, "NFe/infNFe/det[2]/imposto/ICMS/ICMSSN101/vCredICMSSN", Tipo::Numero,
     [](const TNFe& n) { return num(n.Det[1].Imposto.ICMS.vCredICMSSN); }},
    {kSP, "NFe/infNFe/det[2]/imposto/ICMS/ICMSSN101/pCredSN", Tipo::Numero,
     [](const TNFe& n) { return num(n.Det[1].Imposto.ICMS.pCredSN); }},
    {kSP, "NFe/infNFe/det[3]/imposto/IPI/cEnq", Tipo::Texto, [](const TNFe& n) { return n.Det[2].Imposto.IPI.cEnq; }},
    {kSP, "NFe/infNFe/det[3]/imposto/IPI/IPINT/CST", Tipo::Texto,
     [](const TNFe& n) { return CstIpiToStr(n.Det[2].Imposto.IPI.CST); }},
    {kSP, "protNFe/infProt/dhRecbto", Tipo::DataHora, [](const TNFe& n) { return dh(n.procNFe.dhRecbto); }},
};

TEST(TNFeRTest, SamplesReadAsLibxml2SeesThem) {
    for (const auto& c : kCasos) {
        // Adds sample and path to every failure in this round; without it a mismatch could not be
        // traced to its row.
        SCOPED_TRACE(std::string(c.arquivo) + " " + c.caminho);
        const std::string documento = valorNoDocumento(c.arquivo, c.caminho);
        // Without this check a mistyped path would give an empty text, and an empty model field
        // would then seem to match it.
        EXPECT_FALSE(documento.empty()) << "caminho sem valor no documento";
        const std::string lido = c.valor(lida(c.arquivo));
        switch (c.tipo) {
            case Tipo::Texto:
                EXPECT_EQ(lido, documento);
                break;
            // Compared as numbers because the notation differs: the version is 3.10 in the
            // document and 3.100000 from num.
            case Tipo::Numero:
                EXPECT_NEAR(std::stod(lido), std::stod(documento), 1e-9);
                break;
            // The model's text has no UTC offset, so only the first 19 characters of the document
            // count: 2016-12-27T16:39:27-02:00 is cut to 2016-12-27T16:39:27.
            case Tipo::DataHora:
                EXPECT_EQ(lido, documento.substr(0, 19));
                break;
            // The document has only the date, while the model's value is written with a time, so
            // midnight is added to the expected text.
            case Tipo::Data:
                EXPECT_EQ(lido, documento + "T00:00:00");
                break;
        }
    }
}

TEST(TNFeRTest, SamplesKeepLayoutDefaultsWhereTheyAreSilent) {
    // SC's issuer address has no country: Brazil; the DF document has no protocol.
    EXPECT_EQ(lida(kSC).Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(lida(kSC).Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(lida(kDF).procNFe.nProt, "");
    EXPECT_EQ(lida(kPR).Dest.indIEDest, inNaoContribuinte);
    // nItem is the number of the item in the document and starts at 1, one more than its index in
    // Det.
    EXPECT_EQ(lida(kSP).Det[0].Prod.nItem, 1);
    EXPECT_EQ(lida(kSP).Det[4].Prod.nItem, 5);
    EXPECT_EQ(lida(kPR).Det[0].Imposto.ICMS.CSOSN, csosn102);
}

// Each sample written again by TNFeW: the valid ones pass the schema; the defective QR code stays defective.
TEST(TNFeRTest, SamplesWrittenBackMatchTheSchema) {
    // One sample, the schema its rewritten form is checked against, and whether it should pass.
    // Samples with a protocol use the procNFe schema, the bare invoices the nfe one.
    struct Esperado {
        const char* arquivo;
        const char* esquema;
        bool valido;
    };
    const Esperado casos[] = {
        {kDF, "nfe_v3.10.xsd", true},     {kPR, "procNFe_v3.10.xsd", true}, {kSC, "procNFe_v3.10.xsd", true},
        {kSP, "procNFe_v3.10.xsd", true}, {kQR, "nfe_v3.10.xsd", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // A copy, because the cached document is const and shared, while the writer is given an
        // object that it could change.
        TNFe n = lida(c.arquivo);
        // Remembered before writing, since GerarXML must leave the key of a document that already
        // has one as it was.
        const std::string chave = n.infNFe.ID;
        TNFeW w(n);
        w.GerarXML();
        EXPECT_EQ(n.infNFe.ID, chave);
        const std::string xml = w.Gerador.ArquivoFormatoXML;
        if (c.valido) {
            EXPECT_TRUE(testutil::ValidaNoEsquema(xml, c.esquema));
        } else {
            // Kept in a variable because the reason matters as well as the failure: the message
            // has to mention qrCode, otherwise some unrelated schema error would pass for the
            // expected one.
            const auto r = testutil::ValidaNoEsquema(xml, c.esquema);
            EXPECT_FALSE(r);
            EXPECT_NE(std::string(r.message()).find("qrCode"), std::string::npos) << r.message();
        }
    }
}

}  // namespace
}  // namespace zorv::fiscal
