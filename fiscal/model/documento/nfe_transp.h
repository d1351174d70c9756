/*
 * Groups the shipping data of an invoice under TTransp. The carrier, the withheld tax and the
 * towing vehicle are single members that exist even when unused, while trailers and volumes are
 * collections. Seals hang from their volume, giving the path TTransp, Vol, Lacres. Nothing here
 * checks the groups against the freight mode.
 */
#pragma once
// Transport of the invoice model: carrier, withheld ICMS, vehicle, trailers and volumes.
#include <string>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// The carrier.
struct TTransporta : TPersistentOf<TTransporta> {
    bool operator==(const TTransporta&) const = default;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    std::string xEnder;
    std::string xMun;
    std::string UF;
};

// ICMS withheld on transport.
struct TretTransp : TPersistentOf<TretTransp> {
    bool operator==(const TretTransp&) const = default;
    platform::Currency vServ;
    platform::Currency vBCRet;
    platform::Currency pICMSRet;
    platform::Currency vICMSRet;
    std::string CFOP;
    int cMunFG = 0;
};

// Fields of a vehicle: plate, state and RNTC.
template <class Self>
struct TVeiculoNFe : TPersistentOf<Self> {
    // The towing vehicle and the trailer inherit this comparison and declare none of their own. A
    // field added directly to either of them would be ignored by equality unless that type gets
    // its own operator.
    bool operator==(const TVeiculoNFe&) const = default;
    std::string placa;
    std::string UF;
    std::string RNTC;
};
// The towing vehicle.
struct TveicTransp : TVeiculoNFe<TveicTransp> {};
// A trailer.
struct TreboqueCollectionItem : TVeiculoNFe<TreboqueCollectionItem> {};
using TreboqueCollection = TCollection<TreboqueCollectionItem>;

// A seal.
struct TLacresCollectionItem : TPersistentOf<TLacresCollectionItem> {
    bool operator==(const TLacresCollectionItem&) const = default;
    std::string nLacre;
};
using TLacresCollection = TCollection<TLacresCollectionItem>;

// A volume.
struct TVolCollectionItem : TPersistentOf<TVolCollectionItem> {
    bool operator==(const TVolCollectionItem&) const = default;
    // A plain count, not linked to the number of entries in Vol: one entry may stand for 10
    // packages.
    int qVol = 0;
    std::string esp;
    std::string marca;
    std::string nVol;
    platform::Currency pesoL;
    platform::Currency pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = TCollection<TVolCollectionItem>;

// The transport group.
struct TTransp : TPersistentOf<TTransp> {
    bool operator==(const TTransp&) const = default;
    // The starting value is also ordinal 0, so an unfilled group reads as freight charged to the
    // issuer. An invoice without freight needs mfSemFrete set explicitly.
    TnfModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    std::string vagao;
    std::string balsa;
};

}  // namespace zorv::fiscal
