/*
 * Fills an invoice model from the XML text held by the reader. LerXML checks the Id and the layout
 * version first, then calls one method per section; each makes its group current and copies the
 * fields over through short typed helpers. Reading inside a section relies on the reader's current
 * group, so nested groups are extracted after the plain fields of their parent. The version flag
 * chooses between the element names of the newer and older layouts and must be set before the
 * sections are read.
 */
#include "fiscal/model/xml/nfer.h"

#include <charconv>
#include <cmath>

#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/exception.h"

namespace zorv::fiscal {

TNFeR::TNFeR(TNFe& AOwner) : NFe(AOwner) {}

std::string TNFeR::texto(const std::string& tag) { return Leitor.LerCampo(tcTexto, tag).AsString(); }

std::string TNFeR::numerico(const std::string& tag) { return Leitor.LerCampo(tcNumerico, tag).AsString(); }

// Lenient, in contrast to textoParaInteiro: other characters are dropped and a missing element
// gives 0.
int TNFeR::inteiro(const std::string& tag) { return static_cast<int>(Leitor.LerCampo(tcInteiro, tag).AsInteger()); }

platform::TDateTime TNFeR::data(TTipoCampo tipo, const std::string& tag) {
    // The reader returns dates as floating-point values, and 0 when the element is absent.
    return Leitor.LerCampo(tipo, tag).AsFloat();
}

platform::Currency TNFeR::valor(TTipoCampo tipo, const std::string& tag) {
    return Leitor.LerCampo(tipo, tag).AsCurrency();
}

double TNFeR::real(TTipoCampo tipo, const std::string& tag) { return Leitor.LerCampo(tipo, tag).AsFloat(); }

// After a miss the current group is empty, so reads that follow without a check yield blanks and
// zeros.
bool TNFeR::grupo(int nivel, const std::string& tag, int item) {
    return !Leitor.ExtrairGrupo(nivel, tag, "", item).empty();
}

int TNFeR::textoParaInteiro(const std::string& texto) {
    const std::string s = Aparar(texto);
    const char* ini = s.data();
    const char* fim = s.data() + s.size();
    // std::from_chars takes no plus sign. Skipping it makes "+" alone an empty range, which the
    // ini == fim test below refuses just like blank text.
    if (ini != fim && *ini == '+') ++ini;
    int v = 0;
    auto r = std::from_chars(ini, fim, v);
    if (ini == fim || r.ec != std::errc() || r.ptr != fim)
        throw platform::EConvertError("'" + texto + "' não é um número inteiro válido");
    return v;
}

bool TNFeR::LerXML() {
    const std::string arquivo = Leitor.Arquivo;
    // No group has been extracted yet, and the attribute reads below search Grupo, so it starts as
    // the whole text.
    Leitor.Grupo = arquivo;
    aspas_ = arquivo.find("versao=\"") != std::string::npos ? '"' : '\'';

    NFe.infNFe.ID = Leitor.LerAtributo("Id=", "infNFe");
    // The Id must contain at least one digit; a bare prefix is refused like a missing attribute.
    if (SomenteNumeros(NFe.infNFe.ID).empty()) throw platform::Exception("Não encontrei o atributo: Id");
    // An enclosing nfeProc can carry a versao of its own; naming infNFe makes the search skip to
    // the one that follows it.
    const std::string versao = Leitor.LerAtributo("versao=", "infNFe");
    // -1 is the fallback for text that is not a number, so it marks a missing or unreadable
    // version.
    if (TextoParaFloatPadrao(versao, -1) == -1) throw platform::Exception("Não encontrei o atributo: versao");
    NFe.infNFe.Versao(TextoParaFloat(versao));
    // Comparing rounded hundredths avoids floating-point noise: 3.10 gives 310 and 3.00 gives 300,
    // both true, while 2.00 gives 200.
    v300_ = std::lround(NFe.infNFe.Versao() * 100) >= 300;

    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal("retirada", NFe.Retirada);
    LerLocal("entrega", NFe.Entrega);
    LerautXML();
    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    if (v300_) LerPag();
    LerInfAdic();
    LerExportaCompra();
    LerCana();
    LerSignature();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

void TNFeR::LerIde() {
    if (!grupo(1, "ide")) return;
    auto& ide = NFe.Ide;
    ide.cUF = inteiro("cUF");
    ide.cNF = inteiro("cNF");
    // -2 keeps the code 0 when the key is built again.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = texto("natOp");
    ide.indPag = codigo(StrToIndicadorPagamento, "indPag");
    ide.modelo = inteiro("mod");
    ide.serie = inteiro("serie");
    ide.nNF = inteiro("nNF");
    // The newer layouts hold date and time in one element; the older ones have plain dates and a
    // separate exit time.
    if (v300_) {
        ide.dEmi = data(tcDataHora, "dhEmi");
        ide.dSaiEnt = data(tcDataHora, "dhSaiEnt");
    } else {
        ide.dEmi = data(tcData, "dEmi");
        ide.dSaiEnt = data(tcData, "dSaiEnt");
        ide.hSaiEnt = data(tcHora, "hSaiEnt");
    }
    ide.tpNF = codigo(StrToTipoNFe, "tpNF");
    if (v300_) ide.idDest = codigo(StrToDestinoOperacao, "idDest");
    ide.cMunFG = inteiro("cMunFG");
    ide.tpImp = codigo(StrToTipoImpressao, "tpImp");
    ide.tpEmis = codigo(StrToTipoEmissao, "tpEmis");
    ide.cDV = inteiro("cDV");
    ide.tpAmb = codigo(StrToTipoAmbiente, "tpAmb");
    ide.finNFe = codigo(StrToFinalidadeNFe, "finNFe");
    if (v300_) {
        ide.indFinal = codigo(StrToConsumidorFinal, "indFinal");
        ide.indPres = codigo(StrToPresencaComprador, "indPres");
    }
    ide.procEmi = codigo(StrToProcessoEmissao, "procEmi");
    ide.verProc = texto("verProc");
    ide.dhCont = data(tcDataHora, "dhCont");
    ide.xJust = texto("xJust");
    // Comes last because it replaces the current group, after which the fields of ide could no
    // longer be read.
    LerIdeNFref();
}

void TNFeR::LerIdeNFref() {
    auto& lista = NFe.Ide.NFref;
    // Emptied first, so that reading again into the same invoice does not double the references.
    lista.Clear();
    for (int i = 1; grupo(2, "NFref", i); ++i) {
        auto& r = lista.Add();
        r.refNFe = numerico("refNFe");
        // The raw content of the element, child tags included, serves as a presence test. The
        // search is for the exact "<refNF>", so refNFe and refNFP do not match.
        if (!Aparar(numerico("refNF")).empty()) {
            r.RefNF.cUF = inteiro("cUF");
            r.RefNF.AAMM = numerico("AAMM");
            r.RefNF.CNPJ = numerico("CNPJ");
            r.RefNF.modelo = inteiro("mod");
            r.RefNF.serie = inteiro("serie");
            r.RefNF.nNF = inteiro("nNF");
        }
        if (!Aparar(numerico("refNFP")).empty()) {
            r.RefNFP.cUF = inteiro("cUF");
            r.RefNFP.AAMM = numerico("AAMM");
            r.RefNFP.CNPJCPF = Leitor.LerCampoCNPJCPF();
            r.RefNFP.IE = numerico("IE");
            // Passing through an integer drops leading zeros: "04" is stored as "4".
            r.RefNFP.modelo = std::to_string(inteiro("mod"));
            r.RefNFP.serie = inteiro("serie");
            r.RefNFP.nNF = inteiro("nNF");
        }
        r.refCTe = numerico("refCTe");
        r.RefECF.modelo = codigo(StrToECFModRef, "mod");
        r.RefECF.nECF = texto("nECF");
        r.RefECF.nCOO = texto("nCOO");
    }
}

// Address fields common to the parties and to the pickup and delivery places, read from whichever
// group is current.
template <class Local>
void TNFeR::LerLogradouro(Local& l) {
    l.xLgr = texto("xLgr");
    l.nro = texto("nro");
    l.xCpl = texto("xCpl");
    l.xBairro = texto("xBairro");
    l.cMun = inteiro("cMun");
    l.xMun = texto("xMun");
    l.UF = texto("UF");
}

// Brazil when the address names no country.
template <class Endereco>
void TNFeR::LerEndereco(Endereco& e) {
    LerLogradouro(e);
    // Stored as a number, so "01310100" becomes 1310100 and the leading zero must be restored on
    // output.
    e.CEP = inteiro("CEP");
    e.cPais = inteiro("cPais");
    e.xPais = texto("xPais");
    e.fone = texto("fone");
    // inteiro gives 0 for a missing code. Code and name are completed separately, so a text with
    // only one of them keeps that one.
    if (e.cPais == 0) e.cPais = CodigoPaisBrasil;
    if (e.xPais.empty()) e.xPais = NomePaisBrasil;
}

void TNFeR::LerEmit() {
    if (!grupo(1, "emit")) return;
    auto& e = NFe.Emit;
    e.CNPJCPF = Leitor.LerCampoCNPJCPF();
    e.xNome = texto("xNome");
    e.xFant = texto("xFant");
    e.IE = texto("IE");
    e.IEST = texto("IEST");
    e.IM = texto("IM");
    e.CNAE = texto("CNAE");
    e.CRT = codigo(StrToCRT, "CRT");
    // Extracted after the emitter's own fields, since from here on the address is the current
    // group.
    if (grupo(2, "enderEmit")) LerEndereco(e.EnderEmit);
}

void TNFeR::LerAvulsa() {
    if (!grupo(1, "avulsa")) return;
    auto& a = NFe.Avulsa;
    a.CNPJ = texto("CNPJ");
    a.xOrgao = texto("xOrgao");
    a.matr = texto("matr");
    a.xAgente = texto("xAgente");
    a.fone = texto("fone");
    a.UF = texto("UF");
    a.nDAR = texto("nDAR");
    a.dEmi = data(tcData, "dEmi");
    a.vDAR = valor(tcDecimal2, "vDAR");
    a.repEmi = texto("repEmi");
    a.dPag = data(tcData, "dPag");
}

void TNFeR::LerDest() {
    auto& d = NFe.Dest;
    // Without a recipient only the taxpayer indicator is set; the other fields keep their values.
    if (!grupo(1, "dest")) {
        d.indIEDest = inNaoContribuinte;
        return;
    }
    d.CNPJCPF = Leitor.LerCampoCNPJCPF();
    if (v300_) d.idEstrangeiro = texto("idEstrangeiro");
    d.xNome = texto("xNome");
    if (v300_) d.indIEDest = codigo(StrToindIEDest, "indIEDest");
    d.IE = texto("IE");
    d.ISUF = texto("ISUF");
    if (v300_) d.IM = texto("IM");
    d.Email = texto("email");
    if (grupo(2, "enderDest")) LerEndereco(d.EnderDest);
}

// Serves both the pickup and the delivery place, which have no country or postal code read here.
template <class Local>
void TNFeR::LerLocal(const std::string& tag, Local& l) {
    if (!grupo(1, tag)) return;
    l.CNPJCPF = Leitor.LerCampoCNPJCPF();
    LerLogradouro(l);
}

void TNFeR::LerautXML() {
    NFe.autXML.Clear();
    // Each test makes the next autXML the current group, so the document number comes from that
    // occurrence; the first miss ends the loop.
    for (int i = 1; grupo(1, "autXML", i); ++i) NFe.autXML.Add().CNPJCPF = Leitor.LerCampoCNPJCPF();
}

void TNFeR::LerSignature() {
    // The fields are sought in the whole text, with no test for a signature group, so an unsigned
    // invoice gets empty values here.
    Leitor.Grupo = Leitor.Arquivo;
    auto& s = NFe.signature;
    // Element and attribute name form one search string, which picks the URI of the first
    // Reference.
    s.URI = Leitor.LerAtributo("Reference URI=");
    s.DigestValue = texto("DigestValue");
    s.SignatureValue = texto("SignatureValue");
    s.X509Certificate = texto("X509Certificate");
}

void TNFeR::LerInfNFeSupl() {
    if (!grupo(1, "infNFeSupl")) return;
    std::string qr = texto("qrCode");
    // LerCampo does not treat CDATA specially, so its markers would otherwise stay in the QR code
    // text.
    qr = RemoverTexto("<![CDATA[", qr);
    NFe.infNFeSupl.qrCode = RemoverTexto("]]>", qr);
}

void TNFeR::LerProtNFe() {
    // Level 1 is searched in the whole text, so the protocol is found although it stands outside
    // the invoice element. An invoice without one keeps its procNFe as it was.
    if (!grupo(1, "protNFe")) return;
    auto& p = NFe.procNFe;
    p.tpAmb = codigo(StrToTipoAmbiente, "tpAmb");
    p.verAplic = texto("verAplic");
    p.chNFe = texto("chNFe");
    p.dhRecbto = data(tcDataHora, "dhRecbto");
    p.nProt = texto("nProt");
    p.digVal = texto("digVal");
    p.cStat = inteiro("cStat");
    p.xMotivo = texto("xMotivo");
}

}  // namespace zorv::fiscal
