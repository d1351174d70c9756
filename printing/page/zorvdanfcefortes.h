#pragma once
// The DANFCe as a page report on 74 mm paper: preview, print to a chosen printer, PDF.
#include <string>

#include "platform/exception.h"
#include "printing/nfedanfeclass.h"

namespace zorv::fiscal {
struct TNFe;
}

namespace zorv::printing {

// A logo that is neither a file nor image data.
class EImagemInvalida : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class TZorvNFeDANFCeFortes : public TZorvNFeDANFEClass {
public:
    std::string NomeClasse() const override { return "TZorvNFeDANFCeFortes"; }

    // Each prints the given invoice, or the component's first one ("Componente ZorvNFe não
    // atribuído" with neither; the collection's index error when it is empty). Preview or print
    // by MostrarPreview; the PDF ones write PathPDF + the key's digits + "-nfe.pdf" without preview.
    // A denied invoice raises EZorvNFeException; the engine's errors (printer, file) pass through.
    void ImprimirDANFE(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEResumido(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEPDF(const fiscal::TNFe* NFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const fiscal::TNFe* NFe = nullptr) override;

    // Filtro: 0 preview or print, 1 PDF, 2 HTML; other values do nothing.
    void ImprimirRelatorio(bool Resumido, int Filtro);

    // When set, a print (Filtro 0) writes this PDF file, without preview, in place of the printer.
    std::string ArquivoImpressao;
    // The invoice being printed.
    const fiscal::TNFe* FpNFe = nullptr;
    // The file the last PDF (or HTML) print wrote.
    const std::string& UltimoArquivo() const { return ultimoArquivo_; }

private:
    void escolher(const fiscal::TNFe* NFe);
    std::string ultimoArquivo_;
};

}  // namespace zorv::printing
