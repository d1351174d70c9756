#pragma once
// Bematech ESC/Bema command set.
#include "printing/zorvescposepson.h"

namespace zorv::printing {

// Bematech: Epson's barcodes without the Code 128 subset, its own QR, logo, drawer and status.
class TZorvEscBematech : public TZorvEscPosEpson {
public:
    explicit TZorvEscBematech(TZorvPosPrinter& posPrinter);
    std::string ComandoCodBarras(const std::string& tag, const std::string& codigo) override;
    std::string ComandoQrCode(const std::string& codigo) override;
    std::string ComandoPaginaCodigo(TZorvPosPaginaCodigo pagina) override;
    std::string ComandoLogo() override;
    std::string ComandoGaveta(int gaveta = 1) override;
    std::string ComandoInicializa() override;
    void LerStatus(TZorvPosPrinterStatus& status) override;
    std::string LerInfo() override;
};

}  // namespace zorv::printing
