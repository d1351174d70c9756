#pragma once
// The invoice model: one NF-e or NFC-e as a tree of owned groups.
#include "fiscal/model/documento/nfe_cobr.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/documento/nfe_det.h"
#include "fiscal/model/documento/nfe_ide.h"
#include "fiscal/model/documento/nfe_partes.h"
#include "fiscal/model/documento/nfe_totais.h"
#include "fiscal/model/documento/nfe_transp.h"
#include "fiscal/model/mensagens/procnfe.h"
#include "fiscal/model/xml/assinatura.h"

namespace zorv::fiscal {

// Brazil's country code and name, the defaults of both addresses of a new invoice.
inline constexpr int CodigoPaisBrasil = 1058;
inline constexpr const char* NomePaisBrasil = "BRASIL";

// The invoice; a copy (copy construction, assignment or Assign) is deep.
class TNFe : public TPersistentOf<TNFe> {
public:
    // An empty invoice: version 0, both addresses in Brazil (1058, "BRASIL"), CRT normal regime.
    TNFe();
    bool operator==(const TNFe&) const = default;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
};

}  // namespace zorv::fiscal
