/*
 * Builds the consSitNFe request from cleared output; the access key is written as given, with an
 * alert if it holds anything but digits or is longer than 44.
 */
#include "fiscal/model/mensagens/conssitnfe.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TConsSitNFe::GerarXML() {
    detail::abrirRaiz(Gerador, "consSitNFe", Versao);
    Gerador.EscreverCampo(tcTexto, "EP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    Gerador.EscreverCampo(tcTexto, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Descrição do serviço");
    Gerador.EscreverCampo(tcNumerico, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
    Gerador.EscreverGrupo("/consSitNFe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
