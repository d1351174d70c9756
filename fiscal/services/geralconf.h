#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/services/dfessl.h"

namespace zorv::fiscal {

class TConfiguracoes;

// General settings; SSLLib goes straight into the component's signing facade.
class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& owner) : owner_(owner) {}
    virtual ~TGeralConf() = default;

    TSSLLib SSLLib() const { return sslLib_; }
    void SetSSLLib(TSSLLib valor);
    TnfTipoEmissao FormaEmissao() const { return formaEmissao_; }
    // Also sets FormaEmissaoCodigo (1 to 9).
    void SetFormaEmissao(TnfTipoEmissao valor);
    int FormaEmissaoCodigo() const { return formaEmissaoCodigo_; }
    bool Salvar() const { return salvar_; }
    void SetSalvar(bool v) { salvar_ = v; }
    bool ExibirErroSchema() const { return exibirErroSchema_; }
    void SetExibirErroSchema(bool v) { exibirErroSchema_ = v; }
    // The default template when the stored text holds none of the place-holders.
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(const std::string& v) { formatoAlerta_ = v; }
    bool RetirarAcentos() const { return retirarAcentos_; }
    void SetRetirarAcentos(bool v) { retirarAcentos_ = v; }
    bool RetirarEspacos() const { return retirarEspacos_; }
    void SetRetirarEspacos(bool v) { retirarEspacos_ = v; }
    bool ValidarDigest() const { return validarDigest_; }
    void SetValidarDigest(bool v) { validarDigest_ = v; }

    // Copies the general settings (not the NF-e additions) through the setters.
    virtual void Assign(const TGeralConf& outra);

protected:
    TConfiguracoes& owner_;

private:
    TSSLLib sslLib_ = libCapicomTalvicSoap;
    TnfTipoEmissao formaEmissao_ = teNormal;
    int formaEmissaoCodigo_ = 1;
    bool salvar_ = true;
    bool exibirErroSchema_ = true;
    std::string formatoAlerta_ = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    bool retirarAcentos_ = true;
    bool retirarEspacos_ = true;
    bool validarDigest_ = true;
};

// General settings of the NF-e component: model, layout version and the NFC-e CSC.
class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;

    TnfModeloDF ModeloDF() const { return modeloDF_; }
    // Also sets ModeloDFCodigo (55 or 65).
    void SetModeloDF(TnfModeloDF valor);
    int ModeloDFCodigo() const { return modeloDFCodigo_; }
    TnfVersaoDF VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(TnfVersaoDF v) { versaoDF_ = v; }
    bool AtualizarXMLCancelado() const { return atualizarXMLCancelado_; }
    void SetAtualizarXMLCancelado(bool v) { atualizarXMLCancelado_ = v; }
    // Stored as its number with at least six digits ("1" reads "000001", text "000000").
    const std::string& IdCSC() const { return idCSC_; }
    void SetIdCSC(const std::string& valor);
    // Stored trimmed.
    const std::string& CSC() const { return csc_; }
    void SetCSC(const std::string& valor);
    // Fixed text of the substitute token used in the QR-code hash when no CSC is set.
    const std::string& TextoCSCSubstituto() const { return textoCSCSubstituto_; }
    void SetTextoCSCSubstituto(const std::string& v) { textoCSCSubstituto_ = v; }
    bool IncluirQRCodeXMLNFCe() const { return incluirQRCodeXMLNFCe_; }
    void SetIncluirQRCodeXMLNFCe(bool v) { incluirQRCodeXMLNFCe_ = v; }

private:
    TnfModeloDF modeloDF_ = moNFe;
    int modeloDFCodigo_ = 55;
    TnfVersaoDF versaoDF_ = ve310;
    bool atualizarXMLCancelado_ = false;
    std::string idCSC_;
    std::string csc_;
    std::string textoCSCSubstituto_ = "ZorvNFCe";
    bool incluirQRCodeXMLNFCe_ = false;
};

}  // namespace zorv::fiscal
