#pragma once
// Epson ESC/POS command set.
#include "printing/zorvposprinterclass.h"

namespace zorv::printing {

// Epson ESC/POS; the base of the Bematech, Elgin and Diebold sets.
class TZorvEscPosEpson : public TZorvPosPrinterClass {
public:
    explicit TZorvEscPosEpson(TZorvPosPrinter& posPrinter);
    std::string ComandoCodBarras(const std::string& tag, const std::string& codigo) override;
    std::string ComandoQrCode(const std::string& codigo) override;
    std::string ComandoEspacoEntreLinhas(std::uint8_t espaco) override;
    std::string ComandoPaginaCodigo(TZorvPosPaginaCodigo pagina) override;
    std::string ComandoLogo() override;
    std::string ComandoGaveta(int gaveta = 1) override;
    // Serial and TCP ports only: the three real-time status queries, up to five attempts.
    void LerStatus(TZorvPosPrinterStatus& status) override;
    std::string LerInfo() override;

protected:
    // GS k with the width, height and text-position header; comPrefixo puts the Code 128 subset in the data.
    std::string codBarrasEpson(const std::string& tag, const std::string& codigo, bool comPrefixo);
    // Size, error level, store and print functions of GS ( k.
    std::string qrCodeCorpoEpson(const std::string& codigo);
};

}  // namespace zorv::printing
