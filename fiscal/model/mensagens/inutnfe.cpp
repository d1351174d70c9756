/*
 * Builds the request that voids a range of invoice numbers. The identifier is composed first,
 * because it becomes the Id attribute of the group that is signed later. Each check adds its alert
 * and writing continues, so the text is complete even when the result is false.
 */
#include "fiscal/model/mensagens/inutnfe.h"

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal {

bool TinutNFe::GerarXML() {
    using detail::comZeros;
    // Four digits guarantee that the last two can be cut out: 15 becomes 0015 and 2015 stays, and
    // both end in 15.
    const std::string anoTexto = comZeros(ano, 4);
    const std::string cnpj = SomenteNumeros(CNPJ);
    // The lengths are 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43. Model 55, series 1 and numbers 1 to 10
    // end it with 55001000000001000000010.
    ID = "ID" + comZeros(cUF, 2) + anoTexto.substr(anoTexto.size() - 2) + cnpj + comZeros(modelo, 2) +
         comZeros(serie, 3) + comZeros(nNFIni, 9) + comZeros(nNFFin, 9);

    TGerador& g = Gerador;
    detail::abrirRaiz(g, "inutNFe", Versao);
    g.EscreverGrupo("infInut Id=\"" + ID + "\"");
    if (ID.size() < 43) g.AdicionarAlerta("DP04", "ID", "", "ID de inutilização inválido");
    g.EscreverCampo(tcTexto, "DP05", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    g.EscreverCampo(tcTexto, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Descrição do serviço");
    g.EscreverCampo(tcInteiro, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    if (!ValidarCodigoUF(cUF))
        g.AdicionarAlerta("DP07", "cUF", "Código do UF (Unidade da Federação)", "Conteúdo inválido");
    g.EscreverCampo(tcInteiro, "DP08", "ano", 2, 2, 1, ano, "Ano");
    g.EscreverCampo(tcTexto, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!CNPJValido(cnpj)) g.AdicionarAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    g.EscreverCampo(tcInteiro, "DP10", "mod", 2, 2, 1, modelo, "Modelo");
    g.EscreverCampo(tcInteiro, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
    g.EscreverCampo(tcInteiro, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
    g.EscreverCampo(tcInteiro, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
    // Equal ends add no alert, so a single number can be voided.
    if (nNFIni > nNFFin)
        g.AdicionarAlerta("DP13", "nNFFin", "Numero final", "O numero final não pode ser menor que o inicial");
    g.EscreverCampo(tcTexto, "CP14", "xJust", 15, 255, 1, xJust, "Justificativa");
    g.EscreverGrupo("/infInut");
    g.EscreverGrupo("/inutNFe");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
