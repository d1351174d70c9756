#include "printing/modelotemporario.h"

#include "printing/zorvposprinter.h"

namespace zorv::printing {

ModeloTemporario::ModeloTemporario(TZorvPosPrinter& impressora, TZorvPosPrinterModelo modelo)
    : impressora_(impressora), anterior_(impressora.Modelo()) {
    impressora_.TrocarModelo(modelo);
}

ModeloTemporario::~ModeloTemporario() {
    try {
        impressora_.TrocarModelo(anterior_);
    } catch (...) {
        // A destructor never throws; the model change itself only logs.
    }
}

}  // namespace zorv::printing
