#pragma once
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace zorv::fiscal::detail {

// Signs the invoice text of our own writer (an NFe root whose first child is infNFe, no Signature
// yet) without parsing it into a tree: the reference digest over the canonical form (C14N 1.0) of
// infNFe derived from the text, SignedInfo signed with the RSA key (SHA-1) and the Signature put
// before "</NFe>". The result is byte for byte what signing through xmlsec gives (AssinarDocumento
// with the default template, then AjustarXMLAssinado); nullopt when the text is outside the
// writer's form (declaration other than UTF-8, comments, line breaks, prefixes, a Signature...).
std::optional<std::string> AssinarTextoGerado(const std::string& xml, evp_pkey_st* chave,
                                              const std::string& certificadoBase64);

// The canonical form of the writer's infNFe and the text as libxml2 writes it back, both from one
// pass; nullopt outside the writer's form.
struct TextoCanonico {
    std::string canonico;
    std::string serializado;
    std::string id;
};
std::optional<TextoCanonico> CanonizarTextoGerado(std::string_view xml);

}  // namespace zorv::fiscal::detail
