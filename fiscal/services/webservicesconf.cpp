/*
 * Keeps the web-service settings and passes those the transport needs on to the owner's signing
 * facade. It also finds the endpoint table text, in a file on disk or else in the carried
 * resource, and leaves it in params_, which TZorvDFe parses when it looks up an address.
 */
#include "fiscal/services/webservicesconf.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/recursos.h"
#include "fiscal/services/zorvdfe.h"

namespace zorv::fiscal {

// The code found is turned back into letters and must equal valor, so "sp" is refused however the
// lookup treats case. A refused value leaves uf_ and ufCodigo_ as they were, still a matching
// pair.
void TWebServicesConf::SetUF(const std::string& valor) {
    const int codigo = UFParaCodigoUF(valor);
    if (codigo <= 0 || CodigoUFParaUF(codigo) != valor) return;
    uf_ = valor;
    ufCodigo_ = codigo;
}

void TWebServicesConf::SetAmbiente(TnfTipoAmbiente valor) {
    ambiente_ = valor;
    ambienteCodigo_ = valor == taProducao ? 1 : 2;
}

void TWebServicesConf::SetProxyHost(const std::string& v) {
    // An equal value needs no forwarding: TZorvDFe's inicializar has already handed the starting
    // values to the facade.
    if (v == proxyHost_) return;
    proxyHost_ = v;
    owner_.Owner().SSL().SetProxyHost(v);
}

void TWebServicesConf::SetProxyPort(const std::string& v) {
    if (v == proxyPort_) return;
    proxyPort_ = v;
    owner_.Owner().SSL().SetProxyPort(v);
}

void TWebServicesConf::SetProxyUser(const std::string& v) {
    if (v == proxyUser_) return;
    proxyUser_ = v;
    owner_.Owner().SSL().SetProxyUser(v);
}

void TWebServicesConf::SetProxyPass(const std::string& v) {
    if (v == proxyPass_) return;
    proxyPass_ = v;
    owner_.Owner().SSL().SetProxyPass(v);
}

void TWebServicesConf::SetTimeOut(int v) {
    if (v == timeOut_) return;
    timeOut_ = v;
    owner_.Owner().SSL().SetTimeOut(v);
}

void TWebServicesConf::SetTamanhoMaximoResposta(std::size_t v) {
    tamanhoMaximoResposta_ = v;
    owner_.Owner().SSL().SetLimiteResposta(v);
}

void TWebServicesConf::SetArquivoCAs(const std::string& v) {
    arquivoCAs_ = v;
    owner_.Owner().SSL().SetArquivoCAs(v);
}

std::string TWebServicesConf::TextoArquivoServicos() {
    const std::string arquivo = owner_.Arquivos().IniServicos();
    std::error_code ec;
    // The error_code form answers false for a path that cannot be examined, where the other form
    // would throw.
    if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, ec)) return {};
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

std::string TWebServicesConf::TextoRecursoServicos() { return TextoRecurso(resourceName_); }

// Uses the setters so that proxy and size limit reach this object's own facade as well as its
// fields.
void TWebServicesConf::Assign(const TWebServicesConf& outra) {
    SetResourceName(outra.ResourceName());
    SetVisualizar(outra.Visualizar());
    SetUF(outra.UF());
    SetAmbiente(outra.Ambiente());
    SetProxyHost(outra.ProxyHost());
    SetProxyPort(outra.ProxyPort());
    SetProxyUser(outra.ProxyUser());
    SetProxyPass(outra.ProxyPass());
    SetAguardarConsultaRet(outra.AguardarConsultaRet());
    SetTentativas(outra.Tentativas());
    SetIntervaloTentativas(outra.IntervaloTentativas());
    SetAjustaAguardaConsultaRet(outra.AjustaAguardaConsultaRet());
    SetSalvar(outra.Salvar());
    SetParams(outra.Params());
    SetTamanhoMaximoResposta(outra.TamanhoMaximoResposta());
}

void TWebServicesConf::CarregarParams() {
    std::string texto = TextoArquivoServicos();
    // A file that exists but is empty also falls back to the carried table.
    if (texto.empty()) texto = TextoRecursoServicos();
    params_ = texto;
}

}  // namespace zorv::fiscal
