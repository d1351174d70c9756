/*
 * Paints one prepared page on whatever QPainter it is given, so PDF export and printing share the
 * same drawing. Items are placed in design pixels of 1/96 inch, and the caller passes `escala`,
 * the device units in one of them.
 */
#include "platform/report/pintura.h"

#include <QPainter>
#include <cmath>

namespace zorv::platform::report {

QFont FonteQt(const Fonte& f) {
    QFont q(f.familia);
    // Pixels rather than points: a point size would already follow the device's resolution and
    // then be scaled again. Qt rejects sizes below 1.
    q.setPixelSize(std::max(1, f.pixels));
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    // Hinting would shift glyph widths with the scale, and text could then wrap differently from
    // one device to another.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::ForceOutline);
    return q;
}

QImage& DispositivoMedida() {
    // Made on the first call and then shared by all callers.
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre x 0.0254 = 96.01 dots per inch, matching the design pixel.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
}

QSizeF TamanhoPagina(const Documento& doc) {
    return {MmParaPixels(doc.pagina.larguraMm), MmParaPixels(doc.pagina.alturaMm)};
}

namespace {

int Alinhar(Alinhamento a) {
    switch (a) {
        case Alinhamento::Centro:
            return Qt::AlignHCenter;
        case Alinhamento::Direita:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

void DesenhaImagem(QPainter& p, const ItemPagina& it, double escala) {
    if (it.imagem.isNull()) return;
    QRectF alvo = it.retangulo;
    if (it.ajustar) {
        // A 200x100 image in a 100x100 box becomes 100x50, centred with 25 free above and below.
        QSizeF s = QSizeF(it.imagem.size()).scaled(alvo.size(), Qt::KeepAspectRatio);
        alvo = QRectF(alvo.center().x() - s.width() / 2, alvo.center().y() - s.height() / 2, s.width(), s.height());
    }
    if (it.suave) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(alvo, it.imagem);
        return;
    }
    // Without smoothing: scaled here to the device's pixels, module by module, so no viewer blurs it.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int lw = std::max(1, static_cast<int>(std::lround(alvo.width() * escala)));
    int lh = std::max(1, static_cast<int>(std::lround(alvo.height() * escala)));
    // A whole factor turns each image pixel into an equal block: 625 device pixels for 29 image
    // pixels give 21. drawImage stretches the small remainder.
    int fator = std::max(1, std::min(lw / std::max(1, it.imagem.width()), lh / std::max(1, it.imagem.height())));
    QImage grande = it.imagem.scaled(it.imagem.width() * fator, it.imagem.height() * fator, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    // Grey images become pure black and white by threshold, without dither dots.
    if (grande.allGray()) grande = grande.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    p.drawImage(alvo, grande);
}

}  // namespace

void DesenhaPagina(QPainter& p, const Documento& doc, std::size_t indice, double escala) {
    if (indice >= doc.paginas.size()) return;
    // Without save and restore the scale would multiply from page to page.
    p.save();
    p.scale(escala, escala);
    for (const auto& it : doc.paginas[indice].itens) {
        switch (it.tipo) {
            case ItemPagina::Tipo::Linha: {
                QPen pen(it.fonte.cor);
                pen.setWidthF(it.caneta);
                // The default cap would extend the line past both ends by half its width.
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                // The pen is centred on its path: with top 10 and width 2, drawing at 11 covers 10
                // to 12.
                double yy = it.retangulo.top() + it.caneta / 2;
                p.drawLine(QPointF(it.retangulo.left(), yy), QPointF(it.retangulo.right(), yy));
                break;
            }
            case ItemPagina::Tipo::Imagem:
                DesenhaImagem(p, it, escala);
                break;
            case ItemPagina::Tipo::Texto:
                if (it.texto.isEmpty()) break;
                p.setFont(FonteQt(it.fonte));
                p.setPen(it.fonte.cor);
                // TextDontClip lets text larger than its rectangle print in full.
                p.drawText(
                    it.retangulo,
                    Alinhar(it.alinhamento) | Qt::AlignTop | Qt::TextDontClip | (it.quebra ? Qt::TextWordWrap : 0),
                    it.texto);
                break;
        }
    }
    p.restore();
}

}  // namespace zorv::platform::report
