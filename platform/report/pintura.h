#pragma once
#include <QFont>
#include <QImage>

#include "platform/report/relatorio.h"

class QPainter;

namespace zorv::platform::report {

// The Qt font of a report font (pixel size, no hinting, so layouts measure alike on every device).
QFont FonteQt(const Fonte& f);
// A 96-dpi device on which texts are measured.
QImage& DispositivoMedida();
// Draws page `indice` with the painter's origin at the paper's top-left corner, `escala` device
// pixels per design pixel.
void DesenhaPagina(QPainter& p, const Documento& doc, std::size_t indice, double escala);
// The page's size in design pixels.
QSizeF TamanhoPagina(const Documento& doc);

}  // namespace zorv::platform::report
