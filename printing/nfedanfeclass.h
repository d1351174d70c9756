#pragma once
// The abstract DANFE printer: layout options, number formatters and the print operations
// that each back-end overrides.
#include <string>

#include "fiscal/services/danfeinterface.h"
#include "platform/currency.h"
#include "printing/danfecasasdecimais.h"

namespace zorv::printing {

class TZorvNFeDANFEClass : public fiscal::DANFEInterface {
public:
    TZorvNFeDANFEClass() = default;
    ~TZorvNFeDANFEClass() override = default;

    // Class name used in the "não implementado em: " messages.
    virtual std::string NomeClasse() const { return "TZorvNFeDANFEClass"; }

    fiscal::TnfTipoImpressao TipoDANFE() const override { return tipoDANFE_; }
    void SetTipoDANFE(fiscal::TnfTipoImpressao valor) { tipoDANFE_ = valor; }

    // Each raises EZorvNFeException "<operation> não implementado em: <class>" unless overridden.
    void ImprimirDANFE(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEResumido(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEPDF(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirEvento(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirEventoPDF(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirInutilizacao(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirInutilizacaoPDF(const fiscal::TNFe* NFe = nullptr) override;

    // The PDF folder with a trailing "/" (empty when none); a blank value is ignored.
    std::string PathPDF() const;
    void SetPathPDF(const std::string& valor);
    // Decimal places of quantity and unit price.
    TCasasDecimais& CasasDecimais() { return casasDecimais_; }
    const TCasasDecimais& CasasDecimais() const { return casasDecimais_; }

    // Quantity text: plain for a whole number unless ForcarDecimais, else by CasasDecimais.
    std::string FormatarQuantidade(double valor, bool ForcarDecimais = true) const;
    // Unit price text by CasasDecimais.
    std::string FormatarValorUnitario(double valor) const;
    // The trimmed EAN when UsaCodigoEanImpressao and it is filled, else the trimmed product code.
    std::string ManterCodigo(const std::string& cEAN, const std::string& cProd) const;

    std::string Logo;
    std::string Sistema;
    std::string Usuario;
    std::string Impressora;
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    int NumCopias = 1;
    std::string Fax;
    std::string Site;
    std::string Email;
    bool ImprimeNomeFantasia = false;
    bool ImprimirDescPorc = false;
    bool ImprimirTotalLiquido = true;
    std::string ProtocoloNFe;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    bool ExibirResumoCanhoto = false;
    std::string ExibirResumoCanhoto_Texto;
    bool FormularioContinuo = false;
    bool ExpandirLogoMarca = false;
    int TamanhoFonte_DemaisCampos = 10;
    int ProdutosPorPagina = 0;
    bool ImprimirDetalhamentoEspecifico = true;
    bool NFeCancelada = false;
    bool ImprimirItens = true;
    platform::Currency vTroco;
    bool ViaConsumidor = true;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    int RecuoLogo = 0;
    int TamanhoFonteEndereco = 0;
    bool LogoemCima = false;
    bool TributosSeparadamente = false;
    platform::Currency vTribFed;
    platform::Currency vTribEst;
    platform::Currency vTribMun;
    std::string FonteTributos;
    std::string ChaveTributos;
    fiscal::TPosRecibo PosCanhoto = fiscal::prCabecalho;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;

protected:
    // Raises the "não implementado em: " failure of an operation.
    [[noreturn]] void naoImplementado(const std::string& operacao) const;

private:
    fiscal::TnfTipoImpressao tipoDANFE_ = fiscal::tiSemGeracao;
    std::string pathPDF_;
    TCasasDecimais casasDecimais_;
};

}  // namespace zorv::printing
