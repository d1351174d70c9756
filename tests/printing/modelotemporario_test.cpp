/*
 * Checks that a printer's model, switched for one job by a scoped object, comes back when the job
 * throws, so that a failed print cannot leave another command set in place.
 */
#include "printing/modelotemporario.h"

#include <gtest/gtest.h>

#include "printing/zorvposprinter.h"

namespace zorv::printing {
namespace {

using M = TZorvPosPrinterModelo;

TEST(ModeloTemporarioTest, RestoresModelAfterFailedJob) {
    TZorvPosPrinter p;
    p.SetModelo(M::ppEscBematech);
    try {
        ModeloTemporario pedido(p, M::ppTexto);
        EXPECT_EQ(p.Modelo(), M::ppTexto);
        p.Imprimir("pedido");  // port closed: "Não está Ativo"
        FAIL();
    } catch (const EPosPrinterException&) {
    }
    EXPECT_EQ(p.Modelo(), M::ppEscBematech);
    EXPECT_EQ(p.ClasseModelo().ModeloStr, "EscBematech");
}

}  // namespace
}  // namespace zorv::printing
