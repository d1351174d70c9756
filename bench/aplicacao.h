#pragma once

namespace zorv::bench {

// Makes the offscreen GUI application that fonts, images and the PDF writer need (once).
void AplicacaoGrafica();

}  // namespace zorv::bench
