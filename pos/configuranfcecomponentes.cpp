#include "pos/configuranfcecomponentes.h"

#include "app/frmprincipal.h"

namespace zorv::pos {

ComponentePosPrinter::ComponentePosPrinter() {
    FPosPrinter.SetModelo(printing::TZorvPosPrinterModelo::ppEscBematech);
    FPosPrinter.SetIgnorarTags(false);
}

ComponenteDANFCeFortes::ComponenteDANFCeFortes() {
    ZorvNFeDANFCeFortes1.SetTipoDANFE(fiscal::tiNFCe);
    // Quantities print with the three decimals the sale keeps.
    ZorvNFeDANFCeFortes1.CasasDecimais().Set_qCom(3);
    ZorvNFeDANFCeFortes1.CasasDecimais().Set_vUnCom(2);
}

void RegistraComponentesNFCe() {
    app::RegistraComponente(app::TipoComponente::NFCe, [] { return std::make_unique<ComponenteNFCe>(); });
    app::RegistraComponente(app::TipoComponente::DANFeESCPOS, [] { return std::make_unique<ComponenteDANFeESCPOS>(); });
    app::RegistraComponente(app::TipoComponente::DANFCeFortes,
                            [] { return std::make_unique<ComponenteDANFCeFortes>(); });
    app::RegistraComponente(app::TipoComponente::PosPrinter, [] { return std::make_unique<ComponentePosPrinter>(); });
}

DestinoNFCe DestinoPrincipal() {
    DestinoNFCe d;
    if (!app::frmPrincipal) return d;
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
