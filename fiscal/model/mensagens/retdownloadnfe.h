#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// One document of a download reply.
struct TRetNFeCollectionItem {
    std::string chNFe;
    int cStat = 0;
    std::string xMotivo;
    // The processed invoice (nfeProc) without its declaration.
    std::string procNFe;
    platform::TDateTime dhEmi = 0;
    // The decompressed parts, when the reply sent them zipped.
    std::string NFeZip;
    std::string ProtNFeZip;
    bool operator==(const TRetNFeCollectionItem&) const = default;
};
using TRetNFeCollection = TCollection<TRetNFeCollectionItem>;

// Reply of the invoice download (retDownloadNFe).
class TRetDownloadNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    platform::TDateTime dhResp = 0;
    TRetNFeCollection retNFe;
    // The whole text read.
    std::string XML;

    // Reads Leitor.Arquivo; false when retDownloadNFe is absent. Throws EZorvDFeException
    // naming the key for a zipped part that is not Base64 gzip or inflates beyond the reply
    // limit, zorv::EConvertError for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
