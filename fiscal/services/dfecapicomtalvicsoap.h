#pragma once
#include <string>

#include "fiscal/services/dfecapicom.h"
#include "fiscal/services/zorvhttpreqresp.h"

namespace zorv::fiscal {

// The store-based back-end posting through the SOAP transport, which sets the client certificate,
// the proxy credentials and the content type on each request before it goes. Its HTTPResultCode and
// InternalErrorCode stay 0 (TZorvHTTPReqResp never posts here).
class TDFeCapicomTalvicSoap : public TDFeCapicom {
public:
    explicit TDFeCapicomTalvicSoap(TDFeSSL& owner) : TDFeCapicom(owner) {}

    std::string ClassName() const override { return "TDFeCapicomTalvicSoap"; }
    std::string InternalErrorText() override { return transporte_.TextoInterno(); }
    void ConfigurarReqResp(const std::string& url, const std::string& soapAction) override;
    void ExecutarReqResp(const std::string& dados, std::string& resposta) override;

    THTTPReqResp& Transporte() { return transporte_; }

private:
    THTTPReqResp transporte_;
    std::string url_;

    void antesDoPost(THTTPReqResp& transporte, THTTPReqResp::Requisicao& requisicao);
};

}  // namespace zorv::fiscal
