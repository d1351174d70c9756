#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

class TConfiguracoes;

// Output and schema folders and the endpoint table file.
class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& owner) : owner_(owner) {}
    virtual ~TArquivosConf() = default;

    // Program folder + "Docs" when empty; trimmed, with a trailing separator.
    std::string PathSalvar();
    void SetPathSalvar(const std::string& v) { pathSalvar_ = v; }
    // Program folder + "Schemas" when empty; trimmed, with a trailing separator.
    std::string PathSchemas();
    void SetPathSchemas(const std::string& v) { pathSchemas_ = v; }
    // Program folder + ResourceName + ".ini" when empty.
    std::string IniServicos();
    void SetIniServicos(const std::string& v) { iniServicos_ = v; }
    bool Salvar() const { return salvar_; }
    void SetSalvar(bool v) { salvar_ = v; }
    bool AdicionarLiteral() const { return adicionarLiteral_; }
    void SetAdicionarLiteral(bool v) { adicionarLiteral_ = v; }
    bool SepararPorCNPJ() const { return separarPorCNPJ_; }
    void SetSepararPorCNPJ(bool v) { separarPorCNPJ_ = v; }
    bool SepararPorModelo() const { return separarPorModelo_; }
    void SetSepararPorModelo(bool v) { separarPorModelo_ = v; }
    bool SepararPorMes() const { return separarPorMes_; }
    void SetSepararPorMes(bool v) { separarPorMes_ = v; }

    virtual void Assign(const TArquivosConf& outra);
    // The output folder under APath (or PathSalvar) by CNPJ, model, month and literal; created when missing.
    virtual std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ = "",
                                platform::TDateTime Data = 0);

protected:
    TConfiguracoes& owner_;

private:
    std::string pathSalvar_, pathSchemas_, iniServicos_;
    bool salvar_ = true;
    bool adicionarLiteral_ = false;
    bool separarPorCNPJ_ = false;
    bool separarPorModelo_ = false;
    bool separarPorMes_ = false;
};

// Folder of downloaded documents.
struct TDownloadConfNFe {
    std::string PathDownload;
    bool SepararPorNome = false;
    void Assign(const TDownloadConfNFe& outra) { *this = outra; }
};

// NF-e folders: invoices, number disablements, events and downloads.
class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool EmissaoPathNFe() const { return emissaoPathNFe_; }
    void SetEmissaoPathNFe(bool v) { emissaoPathNFe_ = v; }
    bool SalvarEvento() const { return salvarEvento_; }
    void SetSalvarEvento(bool v) { salvarEvento_ = v; }
    bool SalvarApenasNFeProcessadas() const { return salvarApenasNFeProcessadas_; }
    void SetSalvarApenasNFeProcessadas(bool v) { salvarApenasNFeProcessadas_ = v; }
    // Empty means PathSalvar.
    const std::string& PathNFe() const { return pathNFe_; }
    void SetPathNFe(const std::string& v) { pathNFe_ = v; }
    const std::string& PathInu() const { return pathInu_; }
    void SetPathInu(const std::string& v) { pathInu_ = v; }
    const std::string& PathEvento() const { return pathEvento_; }
    void SetPathEvento(const std::string& v) { pathEvento_ = v; }
    TDownloadConfNFe& DownloadNFe() { return downloadNFe_; }

    // Invoice folder (literal "NFe" for model 55, "NFCe" for 65).
    std::string GetPathNFe(platform::TDateTime Data = 0, const std::string& CNPJ = "", int Modelo = 0);
    std::string GetPathInu(const std::string& CNPJ = "");
    // Event folder, with a folder of the event type when AdicionarLiteral.
    std::string GetPathEvento(TnfTpEvento tipoEvento, const std::string& CNPJ = "", platform::TDateTime Data = 0);
    std::string GetPathDownload(const std::string& xNome = "", const std::string& CNPJ = "",
                                platform::TDateTime Data = 0);

private:
    bool emissaoPathNFe_ = false;
    bool salvarEvento_ = false;
    bool salvarApenasNFeProcessadas_ = false;
    std::string pathNFe_, pathInu_, pathEvento_;
    TDownloadConfNFe downloadNFe_;
};

}  // namespace zorv::fiscal
