/*
 * Gives the request classes a common way to open their root element, and the reply classes typed
 * field reads, unpacking of compressed documents and an XML declaration where one is needed.
 */
#include "fiscal/model/mensagens/consmensagem.h"

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_codificacao.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "platform/protecao.h"

namespace zorv::fiscal::detail {

void abrirRaiz(TGerador& g, const std::string& raiz, const std::string& versao) {
    // Clearing first lets the same request object be generated again without appending to its
    // earlier output or keeping old alerts.
    g.LimparArquivos();
    g.EscreverGrupo(raiz + " xmlns=\"" + NamespaceNFe + "\" versao=\"" + versao + "\"");
}

std::string comZeros(long long valor, std::size_t largura) {
    std::string s = std::to_string(valor);
    if (s.size() < largura) s.insert(0, largura - s.size(), '0');
    return s;
}

std::string descompactarCorpo(const std::string& base64, const std::string& rotulo) {
    std::string limpo;
    limpo.reserve(base64.size());
    // Line breaks and blanks inside the Base64 text are dropped before decoding; a text with
    // nothing else counts as not Base64.
    for (char c : base64)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') limpo += c;
    const std::optional<std::string> bytes = platform::Base64Decode(limpo);
    if (!bytes || limpo.empty()) throw EZorvDFeException("Documento compactado do " + rotulo + " não está em Base64");
    try {
        return DescompactarGZip(*bytes);
    } catch (const platform::Exception& e) {
        throw EZorvDFeException("Documento compactado do " + rotulo + " inválido: " + e.what());
    }
}

std::string comDeclaracao(const std::string& xml) {
    // Trimming serves only the test; a text that has a declaration is returned unchanged, leading
    // blanks included.
    if (Aparar(xml).rfind("<?xml", 0) == 0) return xml;
    return std::string(CDeclaracaoXMLUTF8) + xml;
}

std::string lerTexto(TLeitor& l, const std::string& tag) { return l.LerCampo(tcTexto, tag).AsString(); }

int lerInteiro(TLeitor& l, const std::string& tag) { return static_cast<int>(l.LerCampo(tcInteiro, tag).AsInteger()); }

platform::TDateTime lerDataHora(TLeitor& l, const std::string& tag) { return l.LerCampo(tcDataHora, tag).AsDateTime(); }

platform::TDateTime lerData(TLeitor& l, const std::string& tag) { return l.LerCampo(tcData, tag).AsDateTime(); }

TnfTipoAmbiente lerAmbiente(TLeitor& l, const std::string& tag) {
    bool ok = false;
    // The ok flag is not passed on, so callers cannot tell an unknown code from a known one.
    return StrToTipoAmbiente(ok, lerTexto(l, tag));
}

}  // namespace zorv::fiscal::detail
