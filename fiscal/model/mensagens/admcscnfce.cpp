/*
 * Builds the admCscNFCe request in the generator; each run starts from cleared output, and the
 * result depends on whether the field checks recorded an alert.
 */
#include "fiscal/model/mensagens/admcscnfce.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TAdmCSCNFCe::GerarXML() {
    TGerador& g = Gerador;
    detail::abrirRaiz(g, "admCscNFCe", Versao);
    g.EscreverCampo(tcTexto, "AP03", "tpAmb", 1, 1, 1, TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
    g.EscreverCampo(tcTexto, "AP04", "indOp", 1, 1, 1, IndOperacaoToStr(indOP), "Indicador de Operação");
    g.EscreverCampo(tcTexto, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
    // Only a revocation names a code. An idCsc of 7 goes out as 000007, while a seven-digit one
    // stays whole and raises the too-long alert.
    if (indOP == ioRevogaCSC) {
        g.EscreverGrupo("dadosCsc");
        g.EscreverCampo(tcTexto, "AP07", "idCsc", 6, 6, 1, detail::comZeros(idCsc, 6), "Identificador do CSC");
        g.EscreverCampo(tcTexto, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
        g.EscreverGrupo("/dadosCsc");
    }
    g.EscreverGrupo("/admCscNFCe");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
