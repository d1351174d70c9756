#include "printing/modelotemporario.h"

#include "printing/zorvposprinter.h"

namespace zorv::printing {

ModeloTemporario::ModeloTemporario(TZorvPosPrinter& impressora, TZorvPosPrinterModelo modelo)
    : impressora_(impressora), anterior_(impressora.Modelo()) {
    impressora_.SetModelo(modelo);
}

ModeloTemporario::~ModeloTemporario() {
    try {
        impressora_.SetModelo(anterior_);
    } catch (...) {
        // A destructor never throws; the model change itself only logs and closes the port.
    }
}

}  // namespace zorv::printing
