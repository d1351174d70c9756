#pragma once
// Helpers shared by the service request and reply classes (internal).
#include <cstddef>
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/mensagens/retinfevento.h"
#include "fiscal/model/xml/gerador.h"
#include "fiscal/model/xml/leitor.h"

namespace zorv::fiscal::detail {

// The NF-e namespace of the published schemas.
inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// Empties the generator's output and alerts and opens the root with namespace and versao.
void abrirRaiz(TGerador& g, const std::string& raiz, const std::string& versao);

// At least largura digits: zero-filled on the left, a longer number kept whole.
std::string comZeros(long long valor, std::size_t largura);

// The bytes of a Base64 text holding a gzip body; throws EZorvDFeException naming the
// document (rotulo, e.g. "NSU 000000000000123") when it is not Base64, not gzip or inflates
// beyond the reply limit.
std::string descompactarCorpo(const std::string& base64, const std::string& rotulo);

// The text with the UTF-8 declaration in front unless it starts with a declaration.
std::string comDeclaracao(const std::string& xml);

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

// Reads the answer of one event from the current infEvento group (at level 2; its pending keys
// at level 3). Leaves XML and NomeArquivo alone.
void lerRetInfEvento(TLeitor& l, TRetInfEvento& r);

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
