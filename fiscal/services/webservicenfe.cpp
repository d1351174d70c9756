/*
 * Adds what the NF-e services share to the call template: the address and version looked up by
 * Layout, the component's status and the versaoDados header. The lookup fills URL and
 * VersaoServico together, and the header later uses that same version.
 */
#include "fiscal/services/webservicenfe.h"

#include "fiscal/model/util/zorvutil_numero.h"

namespace zorv::fiscal {

TNFeWebService::TNFeWebService(TZorvNFe& owner) : TDFeWebService(owner), nfe_(owner), conf_(owner.Configuracoes()) {
    TNFeWebService::Clear();
}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    Status = stIdle;
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    tpAmb = conf_.WebServices().Ambiente();
    cUF = conf_.WebServices().UFCodigo();
    nfe_.SSL().SetUseCertificateHTTP(true);
}

void TNFeWebService::Inicializar() {
    TDFeWebService::Inicializar();
    // Set after the base checks, so a call that throws there leaves the component's status
    // unchanged.
    nfe_.SetStatus(Status);
}

void TNFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    double versao = 0;
    nfe_.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FloatParaTexto(versao, '.', "0.00");
}

// versao goes in as the version wanted and comes back as the one found, or 0 without an address,
// so VersaoServico can differ from the configured version.
void TNFeWebService::DefinirURLEm(const std::string& modelo, const std::string& local) {
    VersaoServico.clear();
    URL.clear();
    double versao = VersaoDFToDbl(conf_.Geral().VersaoDF());
    nfe_.LerServicoDeParams(modelo, local, conf_.WebServices().Ambiente(), LayoutServicoToStr(Layout), versao, URL);
    VersaoServico = FloatParaTexto(versao, '.', "0.00");
}

void TNFeWebService::AjustarOpcoes(TGeradorOpcoes& opcoes) const {
    opcoes.FormatoAlerta = conf_.Geral().FormatoAlerta();
    opcoes.RetirarAcentos = conf_.Geral().RetirarAcentos();
    opcoes.RetirarEspacos = conf_.Geral().RetirarEspacos();
}

void TNFeWebService::Finalizar() { nfe_.SetStatus(stIdle); }

std::string TNFeWebService::GerarVersaoDadosSoap() {
    if (VersaoServico.empty()) VersaoServico = nfe_.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

}  // namespace zorv::fiscal
