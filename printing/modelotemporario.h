#pragma once
// Switches the receipt printer to another model for one job and restores the previous one afterwards.
#include "printing/posprintertipos.h"

namespace zorv::printing {

class TZorvPosPrinter;

// Sets the model on construction; the destructor restores the previous model, also when the job threw.
// Neither closes the port, so the restored model's commands (a cut) go out on the same opening.
class ModeloTemporario {
public:
    ModeloTemporario(TZorvPosPrinter& impressora, TZorvPosPrinterModelo modelo);
    ~ModeloTemporario();
    ModeloTemporario(const ModeloTemporario&) = delete;
    ModeloTemporario& operator=(const ModeloTemporario&) = delete;

private:
    TZorvPosPrinter& impressora_;
    TZorvPosPrinterModelo anterior_;
};

}  // namespace zorv::printing
