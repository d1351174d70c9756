/*
 * Builds the invoice's Signature element through a fixed sequence of group and field calls on the
 * object's own writer. The order of the calls is the order of the elements, and each opened group
 * needs its closing call. Nothing is hashed or signed here, so the digest, signature and
 * certificate must be filled in beforehand.
 */
#include "fiscal/model/xml/assinatura.h"

namespace zorv::fiscal {

namespace {
const std::string kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";
}  // namespace

bool TSignature::GerarXML() {
    TGerador& g = Gerador;
    g.LimparArquivos();
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    // Empty elements raise the indentation as opened groups do; tags matched by this list lower it
    // again.
    g.TagsSemIdentacao = "|Reference URI|SignatureMethod|Transform Algorithm=\"" + kC14N + "\"|/Transforms|/Reference|";
    g.EscreverGrupo("Signature xmlns=\"" + kDSig + "\"", "XS01");
    g.EscreverGrupo("SignedInfo", "XS02");
    g.EscreverGrupo("CanonicalizationMethod Algorithm=\"" + kC14N + "\"/", "XS03");
    g.EscreverGrupo("SignatureMethod Algorithm=\"" + kDSig + "rsa-sha1\"/", "XS05");
    g.EscreverGrupo("Reference URI=\"#NFe" + URI + "\"", "XS07");
    g.EscreverGrupo("Transforms", "XS10");
    g.EscreverGrupo("Transform Algorithm=\"" + kDSig + "enveloped-signature\"/", "SX12");
    g.EscreverGrupo("Transform Algorithm=\"" + kC14N + "\"/", "SX12");
    g.EscreverGrupo("/Transforms");
    g.EscreverGrupo("DigestMethod Algorithm=\"" + kDSig + "sha1\"/", "XS15");
    // With a minimum of 0 an empty value raises no alert and gives an open and close pair;
    // TratarTexto false leaves the text as it is, apart from trimming.
    g.EscreverCampo(tcTexto, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
    g.EscreverGrupo("/Reference");
    g.EscreverGrupo("/SignedInfo");
    g.EscreverCampo(tcTexto, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
    g.EscreverGrupo("KeyInfo", "XS19");
    g.EscreverGrupo("X509Data", "XS20");
    g.EscreverCampo(tcTexto, "XS21", "X509Certificate", 0, 999, 1, X509Certificate, "X509 Certificate", false);
    g.EscreverGrupo("/X509Data");
    g.EscreverGrupo("/KeyInfo");
    g.EscreverGrupo("/Signature");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
