#pragma once
#include "app/registro_janelas.h"
#include "fiscal/services/zorvnfe.h"
#include "pos/configuranfce.h"
#include "printing/nfedanfeescpos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvposprinter.h"

namespace zorv::pos {

// The main window's fiscal component `NFCe`.
class ComponenteNFCe : public app::Componente {
public:
    fiscal::TZorvNFe NFCe;
};
// The DANFCe printer on the receipt printer, `ZorvNFeDANFeESCPOS1`.
// Its design values: type tiNFCe, one copy, quantities with three decimals.
class ComponenteDANFeESCPOS : public app::Componente {
public:
    ComponenteDANFeESCPOS();
    printing::TZorvNFeDANFeESCPOS ZorvNFeDANFeESCPOS1;
};
// The DANFCe as a page report, `ZorvNFeDANFCeFortes1`.
class ComponenteDANFCeFortes : public app::Componente {
public:
    ComponenteDANFCeFortes();
    printing::TZorvNFeDANFCeFortes ZorvNFeDANFCeFortes1;
};
// The receipt-printer driver `FPosPrinter` with its design values (Bematech on "COM3", UTF-8, full cut).
class ComponentePosPrinter : public app::Componente {
public:
    ComponentePosPrinter();
    printing::TZorvPosPrinter FPosPrinter;
};

// Registers the four holders above as the main window's components (program entry).
void RegistraComponentesNFCe();
// The components of the main window `frmPrincipal`; a member is null when the window or the
// component is absent.
DestinoNFCe DestinoPrincipal();

}  // namespace zorv::pos
