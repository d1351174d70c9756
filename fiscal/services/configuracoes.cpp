/*
 * Builds the settings tree in two steps, because a virtual call made in a constructor reaches only
 * the class being constructed. The SemGrupos constructor checks and stores the owner, then each
 * public constructor runs criarGrupos, whose factories fill the four groups. TConfiguracoesNFe
 * replaces the Geral and Arquivos factories that way.
 */
#include "fiscal/services/configuracoes.h"

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/zorvdfe.h"

namespace zorv::fiscal {

TConfiguracoes::TConfiguracoes(TZorvDFe* owner) : TConfiguracoes(owner, SemGrupos{}) { criarGrupos(); }

TConfiguracoes::TConfiguracoes(TZorvDFe* owner, SemGrupos) : owner_(owner) {
    if (!owner_) throw EZorvDFeException("Owner de TConfiguracoes deve ser do tipo TZorvDFe");
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::criarGrupos() {
    // Each group receives *this while the later ones are still null, so its constructor must not
    // reach for them.
    geral_ = CriarGeralConf();
    webServices_ = CriarWebServicesConf();
    certificados_ = CriarCertificadosConf();
    arquivos_ = CriarArquivosConf();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf() {
    return std::make_unique<TWebServicesConf>(*this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf() {
    return std::make_unique<TCertificadosConf>(*this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf() { return std::make_unique<TArquivosConf>(*this); }

void TConfiguracoes::Assign(const TConfiguracoes& outra) {
    geral_->Assign(outra.Geral());
    webServices_->Assign(outra.WebServices());
    certificados_->Assign(outra.Certificados());
    arquivos_->Assign(outra.Arquivos());
}

TConfiguracoesNFe::TConfiguracoesNFe(TZorvDFe* owner) : TConfiguracoes(owner, SemGrupos{}) {
    criarGrupos();
    // Possible only after criarGrupos, since webServices_ is null until then.
    WebServices().SetResourceName("ZorvNFeServicos");
}

// TConfiguracoesNFe::Geral and Arquivos downcast without a check, so these two factories must
// return the NFe types.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriarGeralConf() { return std::make_unique<TGeralConfNFe>(*this); }
std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriarArquivosConf() {
    return std::make_unique<TArquivosConfNFe>(*this);
}

}  // namespace zorv::fiscal
