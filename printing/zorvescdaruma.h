#pragma once
// Daruma command set.
#include "printing/zorvposprinterclass.h"

namespace zorv::printing {

// Daruma: its own fonts, alignment, barcodes, QR code, drawer and status.
class TZorvEscDaruma : public TZorvPosPrinterClass {
public:
    explicit TZorvEscDaruma(TZorvPosPrinter& posPrinter);
    std::string ComandoCodBarras(const std::string& tag, const std::string& codigo) override;
    std::string ComandoQrCode(const std::string& codigo) override;
    std::string ComandoEspacoEntreLinhas(std::uint8_t espaco) override;
    std::string ComandoLogo() override;
    std::string ComandoGaveta(int gaveta = 1) override;
    void LerStatus(TZorvPosPrinterStatus& status) override;
    std::string LerInfo() override;
};

}  // namespace zorv::printing
