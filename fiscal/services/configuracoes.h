#pragma once
#include <memory>

#include "fiscal/services/arquivosconf.h"
#include "fiscal/services/certificadosconf.h"
#include "fiscal/services/geralconf.h"
#include "fiscal/services/webservicesconf.h"

namespace zorv::fiscal {

class TZorvDFe;

// Root of the component's settings: the groups Geral, WebServices, Certificados and Arquivos,
// made by the virtual factories. The owner must be a component; raises EZorvDFeException otherwise.
class TConfiguracoes {
public:
    explicit TConfiguracoes(TZorvDFe* owner);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    TZorvDFe& Owner() const { return *owner_; }
    TGeralConf& Geral() const { return *geral_; }
    TWebServicesConf& WebServices() const { return *webServices_; }
    TCertificadosConf& Certificados() const { return *certificados_; }
    TArquivosConf& Arquivos() const { return *arquivos_; }

    // Copies the four groups through their own copy operations.
    virtual void Assign(const TConfiguracoes& outra);

protected:
    struct SemGrupos {};
    // For derived trees: their constructor calls criarGrupos() once the derived factories exist.
    TConfiguracoes(TZorvDFe* owner, SemGrupos);
    void criarGrupos();
    virtual std::unique_ptr<TGeralConf> CriarGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();

private:
    TZorvDFe* owner_;
    std::unique_ptr<TGeralConf> geral_;
    std::unique_ptr<TWebServicesConf> webServices_;
    std::unique_ptr<TCertificadosConf> certificados_;
    std::unique_ptr<TArquivosConf> arquivos_;
};

// The NF-e tree: TGeralConfNFe and TArquivosConfNFe; WebServices.ResourceName "ZorvNFeServicos".
class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TZorvDFe* owner);
    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CriarGeralConf() override;
    std::unique_ptr<TArquivosConf> CriarArquivosConf() override;
};

}  // namespace zorv::fiscal
