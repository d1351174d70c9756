#pragma once

namespace zorv::bench {

// Makes the offscreen application that fonts, images, the PDF writer and windows need (once).
void AplicacaoGrafica();
// Ends it, after the database connections are closed (main does it before returning, while Qt's
// own statics are alive).
void FechaAplicacao();

}  // namespace zorv::bench
