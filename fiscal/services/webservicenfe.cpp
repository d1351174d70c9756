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
    nfe_.SetStatus(Status);
}

void TNFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    double versao = 0;
    nfe_.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FloatParaTexto(versao, '.', "0.00");
}

void TNFeWebService::Finalizar() { nfe_.SetStatus(stIdle); }

std::string TNFeWebService::GerarVersaoDadosSoap() {
    if (VersaoServico.empty()) VersaoServico = nfe_.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

}  // namespace zorv::fiscal
