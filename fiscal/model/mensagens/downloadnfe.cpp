/*
 * Builds a download request for invoices by access key. The tax number is reduced to digits once,
 * and that same text is both written and validated. A failed check adds an alert and writing goes
 * on, so the text is complete even when the result is false.
 */
#include "fiscal/model/mensagens/downloadnfe.h"

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal {

bool TDownloadNFe::GerarXML() {
    TGerador& g = Gerador;
    const std::string cnpj = SomenteNumeros(CNPJ);
    detail::abrirRaiz(g, "downloadNFe", Versao);
    g.EscreverCampo(tcTexto, "JP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    g.EscreverCampo(tcTexto, "JP04", "xServ", 12, 12, 1, "DOWNLOAD NFE", "Descrição do serviço");
    g.EscreverCampo(tcTexto, "JP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!CNPJValido(cnpj)) g.AdicionarAlerta("JP05", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    for (int i = 0; i < Chaves.Count(); ++i)
        g.EscreverCampo(tcTexto, "JP06", "chNFe", 44, 44, 1, Chaves[i].chNFe, "Chave de acesso da NF-e");
    // Counted after the loop: with 11 keys all 11 are written, and this alert makes the result
    // false.
    if (Chaves.Count() > 10)
        g.AdicionarAlerta("JP06", "chNFe", "Numero do item",
                          "Número de ocorrências maior que o máximo permitido - Máximo 10");
    if (Chaves.Count() < 1)
        g.AdicionarAlerta("JP06", "chNFe", "Numero do item",
                          "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
    g.EscreverGrupo("/downloadNFe");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
