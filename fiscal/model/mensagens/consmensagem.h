#pragma once
// Helpers shared by the service request and reply classes (internal).
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/gerador.h"
#include "fiscal/model/xml/leitor.h"

namespace zorv::fiscal::detail {

// The NF-e namespace of the published schemas.
inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// Empties the generator's output and alerts and opens the root with namespace and versao.
void abrirRaiz(TGerador& g, const std::string& raiz, const std::string& versao);

// Typed reads of the reader's current group.
std::string lerTexto(TLeitor& l, const std::string& tag);
int lerInteiro(TLeitor& l, const std::string& tag);
platform::TDateTime lerDataHora(TLeitor& l, const std::string& tag);
platform::TDateTime lerData(TLeitor& l, const std::string& tag);
TnfTipoAmbiente lerAmbiente(TLeitor& l, const std::string& tag = "tpAmb");

// Reads the status fields every authority reply carries (tpAmb, verAplic, cStat, xMotivo, cUF).
template <class Retorno>
void lerCabecalho(TLeitor& l, Retorno& r) {
    r.tpAmb = lerAmbiente(l);
    r.verAplic = lerTexto(l, "verAplic");
    r.cStat = lerInteiro(l, "cStat");
    r.xMotivo = lerTexto(l, "xMotivo");
    r.cUF = lerInteiro(l, "cUF");
}

// Reads the fields of the current infProt group into a protocol.
template <class Protocolo>
void lerProtocolo(TLeitor& l, Protocolo& p) {
    p.tpAmb = lerAmbiente(l);
    p.verAplic = lerTexto(l, "verAplic");
    p.chNFe = lerTexto(l, "chNFe");
    p.dhRecbto = lerDataHora(l, "dhRecbto");
    p.nProt = lerTexto(l, "nProt");
    p.digVal = lerTexto(l, "digVal");
    p.cStat = lerInteiro(l, "cStat");
    p.xMotivo = lerTexto(l, "xMotivo");
}

}  // namespace zorv::fiscal::detail
