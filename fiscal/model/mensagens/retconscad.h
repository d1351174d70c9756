#pragma once
#include <string>

#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// One entry of the taxpayer registry.
struct TInfCadCollectionItem {
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    std::string xNome;
    std::string xFant;
    std::string xRegApur;
    int CNAE = 0;
    platform::TDateTime dIniAtiv = 0;
    platform::TDateTime dUltSit = 0;
    platform::TDateTime dBaixa = 0;
    std::string IEUnica;
    std::string IEAtual;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    bool operator==(const TInfCadCollectionItem&) const = default;
};
using TInfCadCollection = TCollection<TInfCadCollectionItem>;

// Taxpayer registry reply retConsCad.
class TRetConsCad {
public:
    TLeitor Leitor;
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    platform::TDateTime dhCons = 0;
    int cUF = 0;
    // At least one entry after a successful read.
    TInfCadCollection InfCad;
    // Reads Leitor.Arquivo; false when infCons is absent. Throws zorv::EConvertError
    // for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
