#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/xml/gerador.h"
#include "fiscal/services/webservice.h"
#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

// The NF-e layer of the call template: the service layout, the component status shown while
// the call runs and the versaoDados header.
class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TZorvNFe& owner);

    // Also sets Status idle, empties the reply header copies and presents the client certificate again.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeWebService"; }

    TStatusNFe Status = stIdle;
    TLayoutServico Layout = lsNfeStatusServico;
    // Header copies of the last reply; tpAmb and cUF start from the settings.
    std::string versao;
    TnfTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;

protected:
    TZorvNFe& nfe_;
    TConfiguracoesNFe& conf_;

    void Inicializar() override;
    void DefinirURL() override;
    void Finalizar() override;
    std::string GerarVersaoDadosSoap() override;
    // Address and version of Layout in the section of the model prefix and place ("AN", a UF).
    void DefinirURLEm(const std::string& modelo, const std::string& local);
    // The writer options of the settings (alert format, accents, spaces) for a request's generator.
    void AjustarOpcoes(TGeradorOpcoes& opcoes) const;
    // Namespace + "/wsdl/" + the service name.
    std::string ServicoWsdl(const std::string& nome) { return GetUrlWsdl() + nome; }
    // Copies the reply status (versao, tpAmb, verAplic, cStat, xMotivo).
    template <class Retorno>
    void LerStatus(const Retorno& ret) {
        versao = ret.versao;
        tpAmb = ret.tpAmb;
        verAplic = ret.verAplic;
        cStat = ret.cStat;
        xMotivo = ret.xMotivo;
    }
    // Copies the reply header (the status and cUF).
    template <class Retorno>
    void LerCabecalho(const Retorno& ret) {
        LerStatus(ret);
        cUF = ret.cUF;
    }
};

}  // namespace zorv::fiscal
