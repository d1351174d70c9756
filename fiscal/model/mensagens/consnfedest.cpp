/*
 * Builds the consNFeDest request from cleared output. The CNPJ is reduced to its digits once, and
 * that form is both written and validated.
 */
#include "fiscal/model/mensagens/consnfedest.h"

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal {

bool TConsNFeDest::GerarXML() {
    TGerador& g = Gerador;
    const std::string cnpj = SomenteNumeros(CNPJ);
    detail::abrirRaiz(g, "consNFeDest", Versao);
    g.EscreverCampo(tcTexto, "IP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    g.EscreverCampo(tcTexto, "IP04", "xServ", 18, 18, 1, "CONSULTAR NFE DEST", "Descrição do serviço");
    g.EscreverCampo(tcTexto, "IP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    // EscreverCampo checks only the length of a text field, so 14 digits that fail CNPJValido need
    // this alert of their own.
    if (!CNPJValido(cnpj)) g.AdicionarAlerta("IP05", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    g.EscreverCampo(tcTexto, "IP06", "indNFe", 1, 1, 1, IndicadorNFeToStr(indNFe), "Indicador de NF-e consultada");
    g.EscreverCampo(tcTexto, "IP07", "indEmi", 1, 1, 1, IndicadorEmissorToStr(indEmi), "Indicador do Emissor da NF-e");
    // The field is mandatory with Min 1, so an empty value would raise the missing-value alert;
    // the 0 prevents that.
    g.EscreverCampo(tcTexto, "IP08", "ultNSU", 1, 15, 1, ultNSU.empty() ? std::string("0") : ultNSU,
                    "Último NSU recebido pela Empresa");
    g.EscreverGrupo("/consNFeDest");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
