/*
 * Keeps printer and component paired: a component's pointer is cleared only if it still names this
 * printer, and SetDANFE makes the new link.
 */
#include "fiscal/services/danfeinterface.h"

#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

DANFEInterface::~DANFEInterface() {
    if (zorvNFe_ && zorvNFe_->danfe_ == this) zorvNFe_->danfe_ = nullptr;
}

void DANFEInterface::SetZorvNFe(TZorvNFe* componente) {
    if (componente == zorvNFe_) return;
    if (zorvNFe_ && zorvNFe_->danfe_ == this) zorvNFe_->danfe_ = nullptr;
    zorvNFe_ = nullptr;
    if (componente) componente->SetDANFE(this);
}

}  // namespace zorv::fiscal
