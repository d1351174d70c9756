/*
 * Joins a signed invoice and its protocol into one nfeProc text. When both XML members are empty,
 * the invoice is read from its file and the protocol comes from the first source that is set: the
 * receipt reply file, the status reply file, or the object's own fields. Both texts are then
 * stored in the members, and the joining step works from those alone. It runs only if no alert is
 * on the list and both texts are present. Along the way chNFe, and with a receipt reply also
 * nProt, can be overwritten.
 */
#include "fiscal/model/mensagens/procnfe.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/leitor.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {

constexpr auto npos = std::string::npos;
const char* const kNaoEncontrado = "Arquivo não encontrado";

// No value means the path is empty, is not a regular file or cannot be opened; an empty file gives
// an empty text instead. Binary mode keeps line ends as they are, so the signed text is not
// altered by reading.
std::optional<std::string> readFile(const std::string& path) {
    std::error_code ec;
    // Passing the error code makes a failed check count as false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string between(const std::string& text, const std::string& start, const std::string& end) {
    return ExtrairTextoEntre(text, start, end);
}

std::string codificarEntidades(const std::string& s) { return TratarEntidadesXML(s, false, false); }

// Inner text of the first element named tag (attributes allowed).
std::string innerText(const std::string& text, const std::string& tag) {
    std::size_t p = 0;
    // A plain search would also hit longer names, so the character after the name must be a
    // closing bracket or a space. For infProt, a tag named infProtocolo is passed over, while
    // infProt followed by an Id attribute is accepted.
    while ((p = text.find("<" + tag, p)) != npos) {
        const char c = p + tag.size() + 1 < text.size() ? text[p + tag.size() + 1] : '\0';
        if (c == '>' || c == ' ') break;
        ++p;
    }
    if (p == npos) return {};
    auto gt = text.find('>', p);
    if (gt == npos) return {};
    // The content ends at the first closing tag after the opening one; if that tag is missing the
    // result is empty.
    auto e = text.find("</" + tag + ">", gt);
    if (e == npos) return {};
    return text.substr(gt + 1, e - gt - 1);
}

std::string element(const std::string& tag, const std::string& content) {
    return "<" + tag + ">" + content + "</" + tag + ">";
}

}  // namespace

// Compares the same fourteen members that copyValues copies, so a new value member has to be added
// to both.
bool TProcNFe::operator==(const TProcNFe& o) const {
    return PathNFe == o.PathNFe && PathRetConsReciNFe == o.PathRetConsReciNFe &&
           PathRetConsSitNFe == o.PathRetConsSitNFe && tpAmb == o.tpAmb && verAplic == o.verAplic && chNFe == o.chNFe &&
           dhRecbto == o.dhRecbto && nProt == o.nProt && digVal == o.digVal && cStat == o.cStat &&
           xMotivo == o.xMotivo && Versao == o.Versao && XML_NFe == o.XML_NFe && XML_prot == o.XML_prot;
}

void TProcNFe::copyValues(const TProcNFe& o) {
    if (this == &o) return;
    PathNFe = o.PathNFe;
    PathRetConsReciNFe = o.PathRetConsReciNFe;
    PathRetConsSitNFe = o.PathRetConsSitNFe;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    chNFe = o.chNFe;
    dhRecbto = o.dhRecbto;
    nProt = o.nProt;
    digVal = o.digVal;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    Versao = o.Versao;
    XML_NFe = o.XML_NFe;
    XML_prot = o.XML_prot;
}

bool TProcNFe::GerarXML() {
    TGerador& g = Gerador;
    g.LimparArquivos();

    // One text that is not empty is enough to skip this block. As both are stored at its end, a
    // later call reuses them and ignores changed paths or fields; empty both members to have them
    // built again.
    if (XML_NFe.empty() && XML_prot.empty()) {
        std::string nfe;
        if (auto t = readFile(PathNFe))
            nfe = *t;
        else
            g.AdicionarAlerta("XR04", "NFE", "NFE", kNaoEncontrado);
        // The key is the invoice's Id without its NFe prefix. It replaces whatever chNFe held, and
        // the receipt search below compares against this value.
        chNFe = between(nfe, "Id=\"NFe", "\"");
        if (Aparar(chNFe).empty())
            g.AdicionarAlerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");

        std::string prot;
        if (!PathRetConsReciNFe.empty()) {
            if (auto t = readFile(PathRetConsReciNFe)) {
                TLeitor leitor;
                leitor.Arquivo = *t;
                // Groups are requested by position starting at 1, and an empty result means there
                // are no more. A receipt can answer for several invoices, so the protocol is
                // looked up by key.
                for (int n = 1;; ++n) {
                    const std::string grupo = leitor.ExtrairGrupo(1, "protNFe", "", n);
                    if (grupo.empty()) break;
                    if (leitor.LerCampo(tcTexto, "chNFe").AsString() == chNFe)
                        nProt = leitor.LerCampo(tcTexto, "nProt").AsString();
                    if (!Aparar(nProt).empty()) {
                        prot = grupo;
                        // Groups passed over before this one have each added an alert, and a
                        // single alert would block the joining step below, so the list is emptied
                        // once a protocol is found.
                        g.ListaDeAlertas.clear();
                        break;
                    }
                    g.AdicionarAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
                }
            } else {
                g.AdicionarAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kNaoEncontrado);
            }
        } else if (!PathRetConsSitNFe.empty()) {
            if (auto t = readFile(PathRetConsSitNFe)) {
                const std::string& s = *t;
                const std::string stat = Aparar(between(s, "<cStat>", "</cStat>"));
                // The status decides where the protocol number and the receipt time are read:
                // infCanc for a cancelled invoice, infProt otherwise. The digit test comes before
                // atoi, which would turn other text into 0.
                const bool cancelada = TextoSoDigitos(stat) && situacoes::Cancelada.contem(std::atoi(stat.c_str()));
                const std::string inner = innerText(s, cancelada ? "infCanc" : "infProt");
                const std::string innerProt = between(inner, "<nProt>", "</nProt>");
                // These values are copied from one XML text into another, so they are not passed
                // through codificarEntidades as the plain fields in the last branch are. Only
                // dhRecbto and nProt come from the inner group; the others are looked up in the
                // whole reply.
                prot = "<protNFe versao=\"" + Versao + "\"><infProt Id=\"ID" + innerProt + "\">" +
                       element("tpAmb", between(s, "<tpAmb>", "</tpAmb>")) +
                       element("verAplic", between(s, "<verAplic>", "</verAplic>")) +
                       element("chNFe", between(s, "<chNFe>", "</chNFe>")) +
                       element("dhRecbto", between(inner, "<dhRecbto>", "</dhRecbto>")) + element("nProt", innerProt) +
                       element("digVal", between(s, "<digVal>", "</digVal>")) +
                       element("cStat", between(s, "<cStat>", "</cStat>")) +
                       element("xMotivo", between(s, "<xMotivo>", "</xMotivo>")) + "</infProt></protNFe>";
            } else {
                g.AdicionarAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", kNaoEncontrado);
            }
        } else if (chNFe.empty() && nProt.empty()) {
            // With no reply file named and neither key nor protocol number known, there is nothing
            // to build a protocol from.
            g.AdicionarAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kNaoEncontrado);
        } else {
            // A number that already contains ID is used unchanged, so the prefix is not doubled.
            const std::string id = nProt.find("ID") != npos ? nProt : "ID" + nProt;
            // A virtual authoriser ("SV...") answers in the time of the invoice's state.
            std::string uf = verAplic.substr(0, 2);
            if (uf == "SV") uf = CodigoUFParaUF(CodigoUFDaChave(chNFe));
            std::string dh = DataHoraParaTextoXML(dhRecbto);
            // This compares texts, not numbers: 2.00 sorts below 3.10 and gets no offset, while
            // 4.00 sorts above it and does. That works as long as the part before the point is a
            // single digit.
            if (Versao >= "3.10") dh += FusoHorarioUF(uf, dhRecbto);
            prot = "<protNFe versao=\"" + codificarEntidades(Versao) + "\"><infProt Id=\"" + codificarEntidades(id) +
                   "\">" + element("tpAmb", TipoAmbienteToStr(tpAmb)) +
                   element("verAplic", codificarEntidades(verAplic)) + element("chNFe", codificarEntidades(chNFe)) +
                   element("dhRecbto", dh) + element("nProt", codificarEntidades(nProt)) +
                   element("digVal", codificarEntidades(digVal)) + element("cStat", std::to_string(cStat)) +
                   element("xMotivo", codificarEntidades(xMotivo)) + "</infProt></protNFe>";
        }
        XML_NFe = nfe;
        XML_prot = prot;
    }

    if (g.ListaDeAlertas.empty() && !XML_NFe.empty() && !XML_prot.empty()) {
        // Only the NFe element is taken, so an XML declaration or wrapper around it does not end
        // up inside nfeProc, which writes its own. If the start is missing, e is also npos, and
        // the one test below covers both cases.
        const auto b = XML_NFe.find("<NFe xmlns");
        const auto e = b == npos ? npos : XML_NFe.find("</NFe>", b);
        if (e == npos) {
            g.AdicionarAlerta("XR04", "NFE", "NFE", "Conteúdo inválido");
        } else {
            g.ArquivoFormatoXML.clear();
            g.EscreverGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
            g.EscreverGrupo("nfeProc versao=\"" + Versao + "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
            // The cut stops just before the closing tag, which is therefore added back. The
            // invoice goes in as text, not rebuilt from fields, because its signature depends on
            // the exact content.
            g.EscreverTexto(XML_NFe.substr(b, e - b) + "</NFe>");
            g.EscreverTexto(XML_prot);
            g.EscreverGrupo("/nfeProc");
        }
    }
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
