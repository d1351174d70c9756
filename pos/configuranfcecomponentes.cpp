/*
 * Gives the fiscal component, the two DANFCe printers and the receipt-printer driver their
 * starting values and makes them reachable through the main window. Registration hands over one
 * factory per component kind; the lookup later asks the window for each kind and returns raw
 * pointers to the objects inside the holders. The holders keep ownership, so those pointers must
 * not outlive them.
 */
#include "pos/configuranfcecomponentes.h"

#include "app/frmprincipal.h"

namespace zorv::pos {

ComponentePosPrinter::ComponentePosPrinter() {
    // The design values; the QR code (type 2, module 4, level 0) and bar codes (all 0) keep the driver's defaults.
    FPosPrinter.SetModelo(printing::TZorvPosPrinterModelo::ppEscBematech);
    FPosPrinter.SetPorta("COM3");
    FPosPrinter.PaginaDeCodigo = printing::TZorvPosPaginaCodigo::pcUTF8;
    FPosPrinter.LinhasEntreCupons = 0;
    FPosPrinter.CortaPapel = true;
    FPosPrinter.SetIgnorarTags(false);
}

ComponenteDANFeESCPOS::ComponenteDANFeESCPOS() {
    ZorvNFeDANFeESCPOS1.SetTipoDANFE(fiscal::tiNFCe);
    ZorvNFeDANFeESCPOS1.NumCopias = 1;
    ZorvNFeDANFeESCPOS1.MostrarPreview = true;
    ZorvNFeDANFeESCPOS1.MostrarStatus = true;
    // Quantities print with the three decimals the sale keeps.
    ZorvNFeDANFeESCPOS1.CasasDecimais().Set_qCom(3);
    ZorvNFeDANFeESCPOS1.CasasDecimais().Set_vUnCom(2);
}

ComponenteDANFCeFortes::ComponenteDANFCeFortes() {
    ZorvNFeDANFCeFortes1.SetTipoDANFE(fiscal::tiNFCe);
    // Quantities print with the three decimals the sale keeps.
    ZorvNFeDANFCeFortes1.CasasDecimais().Set_qCom(3);
    ZorvNFeDANFCeFortes1.CasasDecimais().Set_vUnCom(2);
}

void RegistraComponentesNFCe() {
    // The factories take no settings: a new holder starts with nothing but its constructor's
    // values.
    app::RegistraComponente(app::TipoComponente::NFCe, [] { return std::make_unique<ComponenteNFCe>(); });
    app::RegistraComponente(app::TipoComponente::DANFeESCPOS, [] { return std::make_unique<ComponenteDANFeESCPOS>(); });
    app::RegistraComponente(app::TipoComponente::DANFCeFortes,
                            [] { return std::make_unique<ComponenteDANFCeFortes>(); });
    app::RegistraComponente(app::TipoComponente::PosPrinter, [] { return std::make_unique<ComponentePosPrinter>(); });
}

DestinoNFCe DestinoPrincipal() {
    DestinoNFCe d;
    // Without a main window each member stays null, so a caller must test the pointer it needs
    // before using it.
    if (!app::frmPrincipal) return d;
    // dynamic_cast gives null both for an absent component and for a holder of another type, so
    // the member is set only when the expected holder is there.
    if (auto* c = dynamic_cast<ComponenteNFCe*>(app::frmPrincipal->ComponenteDe(app::TipoComponente::NFCe)))
        d.NFCe = &c->NFCe;
    if (auto* c =
            dynamic_cast<ComponenteDANFeESCPOS*>(app::frmPrincipal->ComponenteDe(app::TipoComponente::DANFeESCPOS)))
        d.DANFeESCPOS = &c->ZorvNFeDANFeESCPOS1;
    if (auto* c =
            dynamic_cast<ComponenteDANFCeFortes*>(app::frmPrincipal->ComponenteDe(app::TipoComponente::DANFCeFortes)))
        d.DANFCeFortes = &c->ZorvNFeDANFCeFortes1;
    if (auto* c = dynamic_cast<ComponentePosPrinter*>(app::frmPrincipal->ComponenteDe(app::TipoComponente::PosPrinter)))
        d.PosPrinter = &c->FPosPrinter;
    return d;
}

}  // namespace zorv::pos
