#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal::detail {

void abrirRaiz(TGerador& g, const std::string& raiz, const std::string& versao) {
    g.LimparArquivos();
    g.EscreverGrupo(raiz + " xmlns=\"" + NamespaceNFe + "\" versao=\"" + versao + "\"");
}

std::string lerTexto(TLeitor& l, const std::string& tag) { return l.LerCampo(tcTexto, tag).AsString(); }

int lerInteiro(TLeitor& l, const std::string& tag) { return static_cast<int>(l.LerCampo(tcInteiro, tag).AsInteger()); }

platform::TDateTime lerDataHora(TLeitor& l, const std::string& tag) { return l.LerCampo(tcDataHora, tag).AsDateTime(); }

platform::TDateTime lerData(TLeitor& l, const std::string& tag) { return l.LerCampo(tcData, tag).AsDateTime(); }

TnfTipoAmbiente lerAmbiente(TLeitor& l, const std::string& tag) {
    bool ok = false;
    return StrToTipoAmbiente(ok, lerTexto(l, tag));
}

}  // namespace zorv::fiscal::detail
