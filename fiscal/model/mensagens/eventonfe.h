#pragma once
#include <cstdint>
#include <string>

#include "fiscal/model/mensagens/eventoinf.h"
#include "fiscal/model/mensagens/retinfevento.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// One event of a batch with the place for its answer.
struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TRetInfEvento RetInfEvento;
    bool operator==(const TInfEventoCollectionItem&) const = default;
};
using TInfEventoCollection = TCollection<TInfEventoCollectionItem>;

// The event batch request envEvento.
class TEventoNFe {
public:
    TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    // Version of the envEvento, evento and detEvento elements ("1.00").
    std::string Versao;

    // Writes envEvento into Gerador.ArquivoFormatoXML, setting every event's Id; true when
    // no alert was recorded. Throws EventoException as TInfEvento does.
    bool GerarXML();
};

// Correction letters kept by the fiscal component (writes nothing itself).
struct TCCeNFe {
    TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;
};

}  // namespace zorv::fiscal
