#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/fusohorario.h"

namespace zorv::fiscal {

class TConfiguracoes;

// Web-service settings: state, environment, proxy, retries, time-out and the endpoint table text.
// The proxy values, the time-out and the trust store go straight into the signing facade.
class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& owner) : owner_(owner) {}
    virtual ~TWebServicesConf() = default;

    bool Visualizar() const { return visualizar_; }
    void SetVisualizar(bool v) { visualizar_ = v; }
    // One of the 27 abbreviations (exact case); anything else is ignored.
    const std::string& UF() const { return uf_; }
    void SetUF(const std::string& valor);
    int UFCodigo() const { return ufCodigo_; }
    TnfTipoAmbiente Ambiente() const { return ambiente_; }
    // Also sets AmbienteCodigo (1 production, 2 homologation).
    void SetAmbiente(TnfTipoAmbiente valor);
    int AmbienteCodigo() const { return ambienteCodigo_; }
    const std::string& ProxyHost() const { return proxyHost_; }
    void SetProxyHost(const std::string& v);
    const std::string& ProxyPort() const { return proxyPort_; }
    void SetProxyPort(const std::string& v);
    const std::string& ProxyUser() const { return proxyUser_; }
    void SetProxyUser(const std::string& v);
    const std::string& ProxyPass() const { return proxyPass_; }
    void SetProxyPass(const std::string& v);
    // Milliseconds before the first receipt query.
    unsigned AguardarConsultaRet() const { return aguardarConsultaRet_; }
    void SetAguardarConsultaRet(unsigned v) { aguardarConsultaRet_ = v; }
    // 0 or less is stored as 5.
    int Tentativas() const { return tentativas_; }
    void SetTentativas(int v) { tentativas_ = v <= 0 ? 5 : v; }
    // At least 1000 milliseconds.
    unsigned IntervaloTentativas() const { return intervaloTentativas_; }
    void SetIntervaloTentativas(unsigned v) { intervaloTentativas_ = v < 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet() const { return ajustaAguardaConsultaRet_; }
    void SetAjustaAguardaConsultaRet(bool v) { ajustaAguardaConsultaRet_ = v; }
    // Save the SOAP envelopes of every call.
    bool Salvar() const { return salvar_; }
    void SetSalvar(bool v) { salvar_ = v; }
    // The endpoint table text.
    const std::string& Params() const { return params_; }
    void SetParams(const std::string& v) { params_ = v; }
    // Milliseconds.
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int v);
    // Largest answer read from a service, in bytes (0: the default of 8 MiB).
    std::size_t TamanhoMaximoResposta() const { return tamanhoMaximoResposta_; }
    void SetTamanhoMaximoResposta(std::size_t v);
    const std::string& QuebradeLinha() const { return quebradeLinha_; }
    void SetQuebradeLinha(const std::string& v) { quebradeLinha_ = v; }
    TTimeZoneConf& TimeZoneConf() { return timeZoneConf_; }
    // PEM file of the roots that authenticate the authorities' servers (ICP-Brasil; the test CA in tests).
    const std::string& ArquivoCAs() const { return arquivoCAs_; }
    void SetArquivoCAs(const std::string& v);
    // Name of the carried endpoint table and stem of its default file name.
    const std::string& ResourceName() const { return resourceName_; }
    void SetResourceName(const std::string& v) { resourceName_ = v; }

    // Text of the file named by Arquivos.IniServicos when it exists, else "".
    virtual std::string TextoArquivoServicos();
    // Text of the carried table named ResourceName.
    virtual std::string TextoRecursoServicos();
    virtual void Assign(const TWebServicesConf& outra);
    // Params := the file's text, or the carried table's when the file gives none.
    virtual void CarregarParams();

private:
    TConfiguracoes& owner_;
    bool visualizar_ = false;
    std::string uf_ = "SP";
    int ufCodigo_ = 35;
    TnfTipoAmbiente ambiente_ = taHomologacao;
    int ambienteCodigo_ = 2;
    std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
    unsigned aguardarConsultaRet_ = 0;
    int tentativas_ = 5;
    unsigned intervaloTentativas_ = 1000;
    bool ajustaAguardaConsultaRet_ = false;
    bool salvar_ = false;
    std::string params_;
    int timeOut_ = 5000;
    std::size_t tamanhoMaximoResposta_ = 0;
    std::string quebradeLinha_ = "|";
    TTimeZoneConf timeZoneConf_;
    std::string arquivoCAs_;
    std::string resourceName_ = "ZorvServicos";
};

}  // namespace zorv::fiscal
