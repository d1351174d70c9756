#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// One access key to download.
struct TChavesCollectionItem {
    std::string chNFe;
    bool operator==(const TChavesCollectionItem&) const = default;
};
using TChavesCollection = TCollection<TChavesCollectionItem>;

// Download of invoices by key (downloadNFe); 1 to 10 keys.
class TDownloadNFe {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    TChavesCollection Chaves;
    std::string Versao;
    // Writes the request (every key, whatever their number) into Gerador.ArquivoFormatoXML;
    // true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
