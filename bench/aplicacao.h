#pragma once

namespace zorv::bench {

// Makes the offscreen application that fonts, images, the PDF writer and windows need (once).
void AplicacaoGrafica();

}  // namespace zorv::bench
