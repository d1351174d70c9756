#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/leitor.h"

namespace zorv::fiscal {

// One security code returned by the CSC administration.
struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    std::string codigoCsc;
    bool operator==(const TRetdadosCscCollectionItem&) const = default;
};
using TRetdadosCscCollection = TCollection<TRetdadosCscCollectionItem>;

// Reply of the CSC administration (retAdmCscNFCe).
class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    TnfIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    std::string xMotivo;
    // At least one item after a successful read (idCsc 0 when the reply has none).
    TRetdadosCscCollection dadosCsc;

    // Reads Leitor.Arquivo; false when retAdmCscNFCe is absent.
    bool LerXML();
};

}  // namespace zorv::fiscal
