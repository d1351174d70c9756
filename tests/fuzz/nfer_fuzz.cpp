// libFuzzer target of the invoice reader and the service reply readers: any text must either read or fail with one of
// the program's own exceptions, and the reader must leave its source text as it found it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/mensagens/retadmcscnfce.h"
#include "fiscal/model/mensagens/retconsnfedest.h"
#include "fiscal/model/mensagens/retdistdfeint.h"
#include "fiscal/model/mensagens/retdownloadnfe.h"
#include "fiscal/model/mensagens/retinutnfe.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/nfer.h"
#include "platform/exception.h"

namespace {

// Reads one text into a fresh invoice; a zorv::Exception is the reader's way of refusing it.
void ler(const std::string& texto) {
    zorv::fiscal::TNFe nfe;
    zorv::fiscal::TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = texto;
    try {
        leitor.LerXML();
    } catch (const zorv::platform::Exception&) {
    }
    if (leitor.Leitor.Arquivo != texto) __builtin_trap();
}

// The service replies read the same text; they too may only refuse with the program's exception.
template <class Resposta>
void lerResposta(const std::string& texto) {
    Resposta r;
    r.Leitor.Arquivo = texto;
    try {
        r.LerXML();
    } catch (const zorv::platform::Exception&) {
    }
}

void lerRespostas(const std::string& texto) {
    lerResposta<zorv::fiscal::TRetInutNFe>(texto);
    lerResposta<zorv::fiscal::TRetConsNFeDest>(texto);
    lerResposta<zorv::fiscal::TRetDownloadNFe>(texto);
    lerResposta<zorv::fiscal::TRetAdmCSCNFCe>(texto);
    lerResposta<zorv::fiscal::TRetDistDFeInt>(texto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    // The text as it is, and as the invoice collection hands it over (UTF-8 declared, entities decoded).
    ler(texto);
    lerRespostas(texto);
    ler(zorv::fiscal::TratarEntidadesXML(texto, true, zorv::fiscal::XMLDeclaraUTF8(texto)));
    return 0;
}
