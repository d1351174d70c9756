/*
 * Builds the consReciNFe request from cleared output; the receipt number raises an alert if it
 * holds anything but digits or is longer than 15.
 */
#include "fiscal/model/mensagens/consrecinfe.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TConsReciNFe::GerarXML() {
    detail::abrirRaiz(Gerador, "consReciNFe", Versao);
    Gerador.EscreverCampo(tcTexto, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    Gerador.EscreverCampo(tcNumerico, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
    Gerador.EscreverGrupo("/consReciNFe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
