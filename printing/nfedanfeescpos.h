#pragma once
// The DANFCe and the event receipt on the receipt printer, as tag text for TZorvPosPrinter.
#include <string>
#include <vector>

#include "printing/nfedanfeclass.h"

namespace zorv::fiscal {
class TEventoNFe;
}

namespace zorv::printing {

class TZorvPosPrinter;

// An item on one line of `largura` columns: "num cod description qtd un X vun vtot", the
// description padded with blanks so the line fills the width (the receipt's and the order's layout).
std::string LinhaItemUmaLinha(const std::string& num, const std::string& cod, const std::string& desc,
                              const std::string& qtd, const std::string& un, const std::string& vun,
                              const std::string& vtot, int largura);

class TZorvNFeDANFeESCPOS : public TZorvNFeDANFEClass {
public:
    std::string NomeClasse() const override { return "TZorvNFeDANFeESCPOS"; }

    // The printer (not owned; its owner clears the link before destroying it).
    TZorvPosPrinter* PosPrinter() const { return posPrinter_; }
    void SetPosPrinter(TZorvPosPrinter* valor) { posPrinter_ = valor; }

    // Prints the given invoice, or the component's first one, NumCopias times. Raises
    // zorv::Exception without a printer, component or invoice, EZorvNFeException for a denied
    // invoice; the printer's errors pass through. The printer's buffer gets the receipt only
    // when it is complete.
    void ImprimirDANFE(const fiscal::TNFe* NFe = nullptr) override;
    // The same without the item lines and the subtotal lines.
    void ImprimirDANFEResumido(const fiscal::TNFe* NFe = nullptr) override;
    // The receipt of the component's first event about the invoice; one copy.
    void ImprimirEvento(const fiscal::TNFe* NFe = nullptr) override;

    // Raises "Componente PosPrinter não associado" without a printer, else activates it.
    void AtivarPosPrinter();

private:
    void MontarEnviarDANFE(const fiscal::TNFe* NFe, bool Resumido);
    void enviar(int copias);
    const fiscal::TNFe& escolherNFe(const fiscal::TNFe* NFe) const;
    TZorvPosPrinter& impressora() const;
    int largura() const;
    std::string justificar(const std::string& texto) const;
    std::string dataHora(double valor) const;

    void GerarCabecalho();
    void GerarTitulo();
    void GerarItens();
    void GerarTotais(bool Resumido);
    void GerarPagamentos();
    void GerarTotTrib();
    void GerarObsContribuinte();
    void GerarMensagemFiscal();
    void GerarConsumidor();
    void GerarRodape();
    void GerarDadosEvento();
    void GerarObservacoesEvento();

    TZorvPosPrinter* posPrinter_ = nullptr;
    const fiscal::TNFe* FpNFe = nullptr;
    const fiscal::TEventoNFe* FpEvento = nullptr;
    std::vector<std::string> linhas_;
};

}  // namespace zorv::printing
