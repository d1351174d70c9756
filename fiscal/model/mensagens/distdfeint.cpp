/*
 * Builds a request for documents by sequence number. After the generator is reset, two nested
 * wrappers are opened and the environment, state and party are written. One of two query groups
 * then follows, chosen by whether NSU is empty.
 */
#include "fiscal/model/mensagens/distdfeint.h"

#include <charconv>
#include <cstdint>

#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {

// The NSU text as fifteen digits; 0 when it is not a number.
std::string nsu15(const std::string& texto) {
    const std::string t = Aparar(texto);
    std::int64_t v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Parsing stops at the first character that is not a digit, so the end pointer is checked too:
    // 12a becomes 0, not 12. Empty, negative and overflowing texts also become 0.
    if (erro != std::errc() || fim != t.data() + t.size() || v < 0) v = 0;
    return InteiroComZeros(v, 15);
}

}  // namespace

bool TDistDFeInt::GerarXML() {
    TGerador& g = Gerador;
    g.LimparArquivos();
    g.EscreverGrupo("nfeDadosMsg");
    g.EscreverGrupo(std::string("distDFeInt xmlns=\"") + detail::NamespaceNFe + "\" versao=\"" + Versao + "\"");
    g.EscreverCampo(tcTexto, "A03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    g.EscreverCampo(tcInteiro, "A04", "cUFAutor", 2, 2, 1, cUFAutor, "***");
    g.EscreverCampoCNPJCPF("A05", "A06", CNPJCPF);
    // The test is on the text, not on its number, so an NSU of "0" still selects consNSU.
    if (!NSU.empty()) {
        g.EscreverGrupo("consNSU");
        g.EscreverCampo(tcTexto, "A10", "NSU", 1, 15, 1, nsu15(NSU), "NSU específico");
        g.EscreverGrupo("/consNSU");
    } else {
        g.EscreverGrupo("distNSU");
        g.EscreverCampo(tcTexto, "A08", "ultNSU", 1, 15, 1, nsu15(ultNSU), "Último NSU recebido pela Empresa");
        g.EscreverGrupo("/distNSU");
    }
    g.EscreverGrupo("/distDFeInt");
    g.EscreverGrupo("/nfeDadosMsg");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
