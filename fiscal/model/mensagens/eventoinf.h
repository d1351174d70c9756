#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Recipient of an EPEC event.
struct TDestinatario {
    std::string UF;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string IE;
    bool operator==(const TDestinatario&) const = default;
};

// Item and quantity of a deadline-extension request.
struct TitemPedidoCollectionItem {
    int numItem = 0;
    platform::Currency qtdeItem;
    bool operator==(const TitemPedidoCollectionItem&) const = default;
};
using TitemPedidoCollection = TCollection<TitemPedidoCollectionItem>;

// Conditions of use that a correction letter carries when none is given.
extern const char* const CondicoesDeUsoCCe;

// Detail of an event (the fields of every kind).
class TDetEvento {
public:
    std::string xCorrecao;
    std::string nProt;
    std::string xJust;
    int cOrgaoAutor = 0;
    TnfTipoAutor tpAutor{};
    std::string verAplic;
    platform::TDateTime dhEmi = 0;
    TnfTipoNFe tpNF = tnEntrada;
    std::string IE;
    TDestinatario dest;
    platform::Currency vNF;
    platform::Currency vICMS;
    platform::Currency vST;
    TitemPedidoCollection itemPedido;
    std::string idPedidoCancelado;

    const std::string& xCondUso() const { return xCondUso_; }
    // Stores the value; an empty value stores CondicoesDeUsoCCe.
    void SetxCondUso(const std::string& valor);

    bool operator==(const TDetEvento&) const = default;

private:
    std::string xCondUso_;
};

// One event about an invoice.
class TInfEvento {
public:
    std::string Id;
    TnfTipoAmbiente tpAmb = taProducao;
    // Author's CNPJ or CPF digits.
    std::string CNPJ;
    // Receiving authority as stored (0: taken from the key, see GetcOrgao).
    int cOrgao = 0;
    std::string chNFe;
    platform::TDateTime dhEvento = 0;
    TnfTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    // Stored cOrgao, else the key's first two digits; throws EventoException
    // "Campo cOrgao não informado" when both are 0.
    int GetcOrgao() const;
    // Description of tpEvento ("Cancelamento" ...); throws EventoException for an unknown type.
    std::string DescricaoEvento() const;
    // Six-digit code of tpEvento; throws EventoException for an unknown type.
    std::string CodigoEvento() const;
    // Always "1.00".
    std::string VersaoEvento() const { return "1.00"; }
    // "ID" + code + key digits + sequence with two digits (54 characters when well formed).
    std::string GerarId() const;

    bool operator==(const TInfEvento&) const = default;
};

}  // namespace zorv::fiscal
