/*
 * Builds the ConsCad request from cleared output and reports success when the field checks
 * recorded no alert.
 */
#include "fiscal/model/mensagens/conscad.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TConsCad::GerarXML() {
    detail::abrirRaiz(Gerador, "ConsCad", Versao);
    Gerador.EscreverGrupo("infCons");
    Gerador.EscreverCampo(tcTexto, "GP04", "xServ", 8, 8, 1, "CONS-CAD", "Descrição do serviço");
    Gerador.EscreverCampo(tcTexto, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF");
    // The first filled identification wins. Digit count, not the field used, picks the CNPJ or CPF
    // element. With all three empty, none is written and no alert is raised.
    if (!IE.empty())
        Gerador.EscreverCampo(tcTexto, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
    else if (!CNPJ.empty())
        Gerador.EscreverCampoCNPJCPF("GP07", "GP08", CNPJ);
    else if (!CPF.empty())
        Gerador.EscreverCampoCNPJCPF("GP07", "GP08", CPF);
    Gerador.EscreverGrupo("/infCons");
    Gerador.EscreverGrupo("/ConsCad");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
