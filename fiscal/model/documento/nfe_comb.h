#pragma once
// Fuel detail of an invoice item: CIDE, pump meter and the old-layout ICMS groups.
#include <string>

#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// CIDE on fuel.
struct TCIDE : TPersistentOf<TCIDE> {
    bool operator==(const TCIDE&) const = default;
    platform::Currency qBCProd;
    platform::Currency vAliqProd;
    platform::Currency vCIDE;
};

// ICMS on fuel.
struct TICMSComb : TPersistentOf<TICMSComb> {
    bool operator==(const TICMSComb&) const = default;
    platform::Currency vBCICMS;
    platform::Currency vICMS;
    platform::Currency vBCICMSST;
    platform::Currency vICMSST;
};

// ICMS-ST to the destination state.
struct TICMSInter : TPersistentOf<TICMSInter> {
    bool operator==(const TICMSInter&) const = default;
    platform::Currency vBCICMSSTDest;
    platform::Currency vICMSSTDest;
};

// ICMS-ST of the consuming state.
struct TICMSCons : TPersistentOf<TICMSCons> {
    bool operator==(const TICMSCons&) const = default;
    platform::Currency vBCICMSSTCons;
    platform::Currency vICMSSTCons;
    std::string UFcons;
};

// The pump meter reading.
struct Tencerrante : TPersistentOf<Tencerrante> {
    bool operator==(const Tencerrante&) const = default;
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    platform::Currency vEncIni;
    platform::Currency vEncFin;
};

// Fuel.
struct TComb : TPersistentOf<TComb> {
    bool operator==(const TComb&) const = default;
    int cProdANP = 0;
    platform::Currency pMixGN;
    std::string CODIF;
    platform::Currency qTemp;
    std::string UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

}  // namespace zorv::fiscal
