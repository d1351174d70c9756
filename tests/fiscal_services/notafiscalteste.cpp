/*
 * Shared helpers for the fiscal service tests: one configures the component without a network, one
 * fills an NFC-e whose totals agree, and two hand a finished XML text to external tools. The tools
 * judge the output independently of the component's own validation and signing code.
 */
#include "tests/fiscal_services/notafiscalteste.h"

#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

using namespace zorv::fiscal;

void ConfigurarNFCeOffline(TZorvNFe& nfe, const std::string& pastaDocumentos) {
    auto& conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Geral().SetModeloDF(moNFCe);
    conf.Certificados().SetArquivoPFX(Certificados().arquivo("shop.pfx"));
    conf.Certificados().SetSenha(Certificados().senha);
    conf.Arquivos().SetPathSalvar(pastaDocumentos);
    conf.Arquivos().SetPathSchemas(SchemaDir().string());
}

// Expects a freshly added invoice: the model, environment and layout version are not set here and
// stay as the collection's Add left them.
void PreencherNFCe(NotaFiscal& nota, int nNF, int itens) {
    TNFe& n = nota.NFe;
    n.Ide.cUF = 35;
    n.Ide.natOp = "VENDA";
    n.Ide.serie = 1;
    n.Ide.nNF = nNF;
    n.Ide.dEmi = platform::Now();
    n.Ide.idDest = doInterna;
    n.Ide.cMunFG = 3550308;
    n.Ide.tpImp = tiNFCe;
    n.Ide.finNFe = fnNormal;
    n.Ide.indFinal = cfConsumidorFinal;
    n.Ide.indPres = pcPresencial;
    n.Ide.procEmi = peAplicativoContribuinte;
    n.Emit.CNPJCPF = Certificados().cnpj;
    n.Emit.xNome = "ZORV COMERCIO DE TESTE LTDA";
    n.Emit.EnderEmit.xLgr = "RUA DO TESTE";
    n.Emit.EnderEmit.nro = "10";
    n.Emit.EnderEmit.xBairro = "CENTRO";
    n.Emit.EnderEmit.cMun = 3550308;
    n.Emit.EnderEmit.xMun = "SAO PAULO";
    n.Emit.EnderEmit.UF = "SP";
    n.Emit.EnderEmit.CEP = 1001000;
    n.Emit.IE = "110.042.490.114";
    n.Emit.CRT = crtSimplesNacional;
    platform::Currency total;
    for (int i = 1; i <= itens; ++i) {
        auto& d = n.Det.Add();
        auto& p = d.Prod;
        p.nItem = i;
        p.cProd = "P" + std::to_string(i);
        p.xProd = "ITEM " + std::to_string(i);
        p.NCM = "61091000";
        p.CFOP = "5102";
        p.uCom = "UN";
        p.qCom = platform::Currency(2);
        // The price grows with the item: item 1 is 2 x 1.25 = 2.50 and item 2 is 2 x 2.50 = 5.00,
        // so two items total 7.50.
        p.vUnCom = 1.25 * i;
        p.vProd = (p.qCom * p.vUnCom).rounded(2);
        p.uTrib = "UN";
        p.qTrib = p.qCom;
        p.vUnTrib = p.vUnCom;
        p.IndTot = itSomaTotalNFe;
        d.Imposto.ICMS.orig = oeNacional;
        d.Imposto.ICMS.CSOSN = csosn102;
        d.Imposto.PIS.CST = pis07;
        d.Imposto.COFINS.CST = cof07;
        total += p.vProd;
    }
    n.Total.ICMSTot.vProd = total;
    // No freight, discount or added tax is filled in, so the invoice total and the payment both
    // equal the sum of the products.
    n.Total.ICMSTot.vNF = total;
    n.Transp.modFrete = mfSemFrete;
    auto& pag = n.pag.Add();
    pag.tPag = fpDinheiro;
    pag.vPag = total;
}

std::string XmllintSchema(const std::string& xml, const std::string& schema) {
    // The folder must live until the command has run, because xmllint reads the file from it.
    TempDir d;
    WriteFile(d / "doc.xml", xml);
    std::string saida;
    const int rc = RunCommand(
        "xmllint --noout --schema '" + (SchemaDir() / schema).string() + "' '" + (d / "doc.xml").string() + "' 2>&1",
        &saida);
    return rc == 0 ? std::string() : "xmllint: " + saida;
}

std::string Xmlsec1Verificar(const std::string& xml, const std::string& elemento) {
    TempDir d;
    WriteFile(d / "doc.xml", xml);
    std::string saida;
    // Without a DTD, xmlsec1 does not know that Id is an identifier. --id-attr names the attribute
    // and its element, so that the signature's reference can be resolved; a wrong elemento makes
    // the check fail.
    const int rc = RunCommand("xmlsec1 --verify --trusted-pem '" + Certificados().arquivo("ca.pem") +
                                  "' --id-attr:Id http://www.portalfiscal.inf.br/nfe:" + elemento + " '" +
                                  (d / "doc.xml").string() + "' 2>&1",
                              &saida);
    return rc == 0 ? std::string() : "xmlsec1: " + saida;
}

}  // namespace zorv::test
