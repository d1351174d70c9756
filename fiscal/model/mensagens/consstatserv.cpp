/*
 * Builds the status query: a shared helper opens the root, three required fields follow, and the
 * result is true only if the generator's alert list ends up empty.
 */
#include "fiscal/model/mensagens/consstatserv.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TConsStatServ::GerarXML() {
    detail::abrirRaiz(Gerador, "consStatServ", Versao);
    Gerador.EscreverCampo(tcTexto, "FP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    Gerador.EscreverCampo(tcInteiro, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    Gerador.EscreverCampo(tcTexto, "FP05", "xServ", 6, 6, 1, "STATUS", "Descrição do serviço");
    Gerador.EscreverGrupo("/consStatServ");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
