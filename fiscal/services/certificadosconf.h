#pragma once
#include <string>

#include "fiscal/services/senhaembaralhada.h"

namespace zorv::fiscal {

class TConfiguracoes;

// Certificate settings; each change goes straight into the signing facade.
class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& owner) : owner_(owner) {}
    virtual ~TCertificadosConf() = default;

    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const std::string& valor);
    // Raw PKCS#12 bytes.
    const std::string& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const std::string& valor);
    // Blanks removed, upper-cased, trimmed.
    const std::string& NumeroSerie() const { return numeroSerie_; }
    void SetNumeroSerie(const std::string& valor);
    // Kept scrambled; the getter gives the plain text.
    std::string Senha() const { return senha_.texto(); }
    void SetSenha(const std::string& valor);
    // Refuse to send with an expired certificate.
    bool VerificarValidade() const { return verificarValidade_; }
    void SetVerificarValidade(bool v) { verificarValidade_ = v; }

    virtual void Assign(const TCertificadosConf& outra);

private:
    TConfiguracoes& owner_;
    std::string arquivoPFX_, dadosPFX_, numeroSerie_;
    SenhaEmbaralhada senha_;
    bool verificarValidade_ = true;
};

}  // namespace zorv::fiscal
