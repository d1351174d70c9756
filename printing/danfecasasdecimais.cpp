/*
 * Bounds both decimal counts, which the DANFE class turns into lengths of zero strings.
 */
#include "printing/danfecasasdecimais.h"

namespace zorv::printing {

void TCasasDecimais::Set_qCom(int valor) { qCom_ = valor >= 0 && valor <= 4 ? valor : 2; }

void TCasasDecimais::Set_vUnCom(int valor) { vUnCom_ = valor >= 0 && valor <= 10 ? valor : 2; }

}  // namespace zorv::printing
