#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/mensagens/downloadnfe.h"
#include "fiscal/model/mensagens/retconsnfedest.h"
#include "fiscal/model/mensagens/retdistdfeint.h"
#include "fiscal/model/mensagens/retdownloadnfe.h"
#include "fiscal/services/webservicenfe.h"

namespace zorv::fiscal {

// The national authority's services for the recipient side: the list of invoices issued to a
// CNPJ (consNFeDest), the download of invoices by key (downloadNFe) and the distribution of the
// documents of interest (distDFeInt). Their documents are written into the download folder under
// names made safe as one path component.

class TNFeConsNFeDest : public TNFeWebService {
public:
    explicit TNFeConsNFeDest(TZorvNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeConsNFeDest"; }

    std::string CNPJ;
    TnfIndicadorNFe indNFe = inTodas;
    TnfIndicadorEmissor indEmi = ieTodos;
    std::string ultNSU;

    // The last reply as read (kept).
    TRetConsNFeDest RetConsNFeDest;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

class TNFeDownloadNFe : public TNFeWebService {
public:
    TNFeDownloadNFe(TZorvNFe& owner, TDownloadNFe& modelo);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeDownloadNFe"; }

protected:
    TDownloadNFe& modelo_;

    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TZorvNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }

    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

// File name of a distributed document by its kind ("" when it has none of the four kinds).
std::string NomeArquivoDocumentoDistribuido(const TdocZipCollectionItem& doc);

}  // namespace zorv::fiscal
