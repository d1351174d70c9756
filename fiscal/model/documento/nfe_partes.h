#pragma once
// Parties and places of the invoice model: issuer, tax office, recipient, pick-up,
// delivery and the parties allowed to download the XML.
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Fields of an address (issuer's and recipient's).
template <class Self>
struct TEnderecoNFe : TPersistentOf<Self> {
    bool operator==(const TEnderecoNFe&) const = default;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = 0;
    std::string xPais;
    std::string fone;
};
// The issuer's address.
struct TenderEmit : TEnderecoNFe<TenderEmit> {};
// The recipient's address.
struct TenderDest : TEnderecoNFe<TenderDest> {};

// The issuer.
struct TEmit : TPersistentOf<TEmit> {
    bool operator==(const TEmit&) const = default;
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TnfCRT CRT = crtRegimeNormal;
};

// Issue by the tax office.
struct TAvulsa : TPersistentOf<TAvulsa> {
    bool operator==(const TAvulsa&) const = default;
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    platform::TDateTime dEmi = 0;
    platform::Currency vDAR;
    std::string repEmi;
    platform::TDateTime dPag = 0;
};

// The recipient.
struct TDest : TPersistentOf<TDest> {
    bool operator==(const TDest&) const = default;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest EnderDest;
    TnfindIEDest indIEDest{};
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string Email;
};

// Fields of a pick-up or delivery place.
template <class Self>
struct TLocalNFe : TPersistentOf<Self> {
    bool operator==(const TLocalNFe&) const = default;
    std::string CNPJCPF;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
};
// The pick-up place.
struct TRetirada : TLocalNFe<TRetirada> {};
// The delivery place.
struct TEntrega : TLocalNFe<TEntrega> {};

// A party allowed to download the invoice's XML.
struct TautXMLCollectionItem : TPersistentOf<TautXMLCollectionItem> {
    bool operator==(const TautXMLCollectionItem&) const = default;
    std::string CNPJCPF;
};
using TautXMLCollection = TCollection<TautXMLCollectionItem>;

}  // namespace zorv::fiscal
