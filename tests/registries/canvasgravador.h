/*
 * Stands in for a printer page: it keeps each drawn text with its page, position and font in a
 * list that tests read afterwards. Sizes are in pixels at the chosen resolution, and text is
 * measured with the font set last. Starting a document resets the page number but not the list, so
 * texts of several documents pile up.
 */
#pragma once
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <vector>

#include "registries/rprint.h"

namespace zorv::test {

// A page that records what is drawn on it, measured like a printer of the given resolution
// (A4 by default).
class CanvasGravador : public registries::CanvasImpressao {
public:
    struct Texto {
        int pagina, x, y, extra;
        QString texto;
        QFont fonte;
    };
    explicit CanvasGravador(int dpi = 600, double larguraMm = 210, double alturaMm = 297)
        : dpi_(dpi), medida_(1, 1, QImage::Format_RGB32) {
        const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
        medida_.setDotsPerMeterX(dpm);
        medida_.setDotsPerMeterY(dpm);
        // Rounds to the nearest pixel: 210 mm at 600 dpi is 4960.6, so 4961.
        largura_ = static_cast<int>(larguraMm / 25.4 * dpi + 0.5);
        altura_ = static_cast<int>(alturaMm / 25.4 * dpi + 0.5);
        fonte_ = QFont(QStringLiteral("Liberation Sans"), 8);
    }

    void Iniciar(const QString& titulo, bool paisagem) override {
        titulo_ = titulo;
        paisagem_ = paisagem;
        // Swaps only when the page does not yet have the wanted orientation, so starting a second
        // landscape document does not turn it back.
        if (paisagem != (largura_ > altura_)) std::swap(largura_, altura_);
        pagina_ = 1;
        ++documentos;
    }
    void NovaPagina() override { ++pagina_; }
    // A document with no text and no second page counts as 0 pages; a blank one that went on to
    // page 2 counts as 2.
    void Terminar() override { paginasEmitidas = textos.empty() && pagina_ == 1 ? 0 : pagina_; }
    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    int LarguraPagina() const override { return largura_; }
    int AlturaPagina() const override { return altura_; }
    void DefinirFonte(const QFont& fonte) override { fonte_ = fonte; }
    const QFont& Fonte() const override { return fonte_; }
    int LarguraTexto(const QString& texto) const override {
        return QFontMetrics(fonte_, &medida_).horizontalAdvance(texto);
    }
    int AlturaTexto() const override { return QFontMetrics(fonte_, &medida_).height(); }
    void Desenhar(int x, int y, const QString& texto, int extra) override {
        textos.push_back({pagina_, x, y, extra, texto, fonte_});
    }

    std::vector<Texto> textos;
    int documentos = 0;
    int paginasEmitidas = 0;
    bool paisagem() const { return paisagem_; }
    const QString& titulo() const { return titulo_; }

private:
    int dpi_;
    // A single pixel is enough, since only its resolution matters to the font metrics.
    QImage medida_;
    int largura_ = 0, altura_ = 0;
    int pagina_ = 1;
    bool paisagem_ = false;
    QString titulo_;
    QFont fonte_;
};

}  // namespace zorv::test
