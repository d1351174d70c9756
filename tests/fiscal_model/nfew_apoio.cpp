/*
 * Builds sample documents for the XML writer's tests and judges the XML that comes out. One
 * builder makes a complete NFC-e with a chosen number of items, and the model 55 document is
 * derived from it by changing what differs; signature and QR code are added separately by the test
 * that needs them. The two checks, against the schema and against a sample, return an empty string
 * on success and an explanation otherwise, so a test compares with "" and gtest prints the reason.
 */
#include "nfew_apoio.h"

#include "tests/fiscal_model/esquema_testutil.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal::nfeteste {

std::string ValidarXsd(const std::string& xml, const std::string& schema) {
    const auto r = testutil::ValidaNoEsquema(xml, schema);
    return r ? std::string() : std::string(r.message());
}

// Returns a document without signature, QR code or protocol. A count of zero or less skips the
// loop and leaves it without items.
TNFe NFCe(int itens) {
    TNFe n;
    n.infNFe.Versao(3.10);
    auto& ide = n.Ide;
    ide.cUF = 35;
    ide.natOp = "VENDA AO CONSUMIDOR";
    ide.indPag = ipVista;
    ide.modelo = 65;
    ide.serie = 1;
    ide.nNF = 123;
    // A fixed moment keeps the date in the output the same from run to run.
    ide.dEmi = platform::EncodeDate(2026, 12, 21) + platform::EncodeTime(10, 30, 15);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = tiNFCe;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Zorv 1.0";
    auto& e = n.Emit;
    e.CNPJCPF = "11222333000181";
    e.xNome = "LOJA EXEMPLO LTDA";
    e.xFant = "LOJA EXEMPLO";
    e.EnderEmit.xLgr = "RUA DAS FLORES";
    e.EnderEmit.nro = "100";
    e.EnderEmit.xBairro = "CENTRO";
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = "SAO PAULO";
    e.EnderEmit.UF = "SP";
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.fone = "(11) 3333-4444";
    e.IE = "110.042.490.114";
    e.CRT = crtSimplesNacional;
    platform::Currency total;
    for (int i = 1; i <= itens; ++i) {
        auto& d = n.Det.Add();
        auto& p = d.Prod;
        p.nItem = i;
        p.cProd = std::to_string(1000 + i);
        p.xProd = "PRODUTO DE TESTE " + std::to_string(i);
        p.NCM = "61091000";
        p.CFOP = "5102";
        p.uCom = "UN";
        // Quantities cycle through 2, 3, 1 while prices rise by 1. Item 1 is 2 x 3.5 = 7, item 2
        // is 3 x 4.5 = 13.5 and item 3 is 1 x 5.5 = 5.5, so three items total 26.
        p.qCom = platform::Currency(i % 3 + 1);
        p.vUnCom = 2.5 + i;
        // Rounded per item before it is added, so the total equals the sum of the item values as
        // stored.
        p.vProd = (p.qCom * p.vUnCom).rounded(2);
        p.uTrib = p.uCom;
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
    n.Total.ICMSTot.vNF = total;
    n.Transp.modFrete = mfSemFrete;
    auto& pag = n.pag.Add();
    pag.tPag = fpDinheiro;
    // Goods, document and payment share one total, as there is no freight, discount or change.
    pag.vPag = total;
    return n;
}

// Changes to NFCe reach this document too. Model and print layout must change together, and a
// recipient is added.
TNFe NFe55(int itens) {
    TNFe n = NFCe(itens);
    n.Ide.modelo = 55;
    n.Ide.tpImp = tiRetrato;
    n.Dest.CNPJCPF = "12345678909";
    n.Dest.xNome = "CONSUMIDOR DE TESTE";
    n.Dest.EnderDest.xLgr = "AVENIDA PAULISTA";
    n.Dest.EnderDest.nro = "1000";
    n.Dest.EnderDest.xBairro = "BELA VISTA";
    n.Dest.EnderDest.cMun = 3550308;
    n.Dest.EnderDest.xMun = "SAO PAULO";
    n.Dest.EnderDest.UF = "SP";
    n.Dest.EnderDest.CEP = 1310100;
    n.Dest.indIEDest = inNaoContribuinte;
    // Drops the payment inherited from NFCe.
    n.pag.Clear();
    return n;
}

// The values are constants that do not depend on the document, so they suit checks of form but
// cannot verify as a signature.
void AssinaturaFicticia(TNFe& nfe) {
    nfe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    nfe.signature.SignatureValue = "QUJDRA==";
    nfe.signature.X509Certificate = "QUJDRA==";
}

// Only the key varies; amounts and environment are fixed and do not follow the document. The
// ampersands are raw, so inside XML the text needs CDATA or escaping.
std::string QrCodeFicticio(const std::string& chave) {
    return "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
           "ConsultaQRCode.aspx?chNFe=" +
           chave + "&nVersao=100&tpAmb=2&dhEmi=" + std::string(50, 'a') +
           "&vNF=10.00&vICMS=0.00&digVal=" + std::string(56, 'b') +
           "&cIdToken=000001&cHashQRCode=" + std::string(40, 'c');
}

// Returns the first difference as path and values, ours before the sample's. Child elements must
// match in name, number and order. Paths in ignorar are dropped from both sides, at each
// repetition.
std::string CompararInfNFe(const std::string& nosso, const std::string& amostra, const std::string& ignorar) {
    // The script finds infNFe at any depth, so a bare document and one with protocol can be
    // compared. Leaf texts match after trimming and removing accents, or as decimals, so 1.8
    // equals 1.80; attributes must match as text.
    static const char* const script = R"(
import sys, unicodedata, xml.etree.ElementTree as ET
from decimal import Decimal, InvalidOperation
NS = '{http://www.portalfiscal.inf.br/nfe}'
def inf(path):
    for e in ET.parse(path).getroot().iter():
        if e.tag == NS + 'infNFe':
            return e
def norm(t):
    t = unicodedata.normalize('NFKD', (t or '').strip())
    return ''.join(c for c in t if not unicodedata.combining(c))
def same(a, b):
    a, b = norm(a), norm(b)
    if a == b:
        return True
    try:
        return Decimal(a) == Decimal(b)
    except InvalidOperation:
        return False
skip = set(x for x in sys.argv[3].split(',') if x)
name = lambda e: e.tag.replace(NS, '')
def cmp(x, y, path):
    if name(x) != name(y):
        return path + ': ' + name(x) + ' != ' + name(y)
    if {k: norm(v) for k, v in x.attrib.items()} != {k: norm(v) for k, v in y.attrib.items()}:
        return path + ': attributes ' + str(x.attrib) + ' != ' + str(y.attrib)
    xs = [c for c in x if path + '/' + name(c) not in skip]
    ys = [c for c in y if path + '/' + name(c) not in skip]
    if not xs and not ys:
        return None if same(x.text, y.text) else path + ': "' + str(x.text) + '" != "' + str(y.text) + '"'
    if [name(c) for c in xs] != [name(c) for c in ys]:
        return path + ': ' + str([name(c) for c in xs]) + ' != ' + str([name(c) for c in ys])
    for a, b in zip(xs, ys):
        r = cmp(a, b, path + '/' + name(a))
        if r:
            return r
    return None
print(cmp(inf(sys.argv[1]), inf(sys.argv[2]), 'infNFe') or '', end='')
)";
    zorv::test::TempDir dir;
    zorv::test::WriteFile(dir / "comparar.py", script);
    zorv::test::WriteFile(dir / "nosso.xml", nosso);
    zorv::test::WriteFile(dir / "amostra.xml", amostra);
    std::string saida;
    // The arguments stand in single quotes, so ignorar must not contain one. Error output is
    // merged in, so a Python traceback reaches saida.
    const int rc =
        zorv::test::RunCommand("python3 '" + (dir / "comparar.py").string() + "' '" + (dir / "nosso.xml").string() +
                                   "' '" + (dir / "amostra.xml").string() + "' '" + ignorar + "' 2>&1",
                               &saida);
    // A failed run, for instance when infNFe is missing, gets a prefix and so cannot pass for
    // equality.
    return rc == 0 ? saida : "python3 falhou: " + saida;
}

// Takes the first element with this name and no attributes, and returns its content raw, without
// unescaping. A missing element and an empty one both give an empty string.
std::string Elemento(const std::string& xml, const std::string& tag) {
    const auto ini = xml.find("<" + tag + ">");
    if (ini == std::string::npos) return {};
    // The 2 covers the angle brackets: for qrCode the content starts 8 characters after ini.
    const auto conteudo = ini + tag.size() + 2;
    const auto fim = xml.find("</" + tag + ">", conteudo);
    return fim == std::string::npos ? std::string() : xml.substr(conteudo, fim - conteudo);
}

}  // namespace zorv::fiscal::nfeteste
