#pragma once
// Where Qt draws a widget's text, measured independently of the program's own sizing.
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace zorv::test {

// The width a label or line edit has for its text.
inline int LarguraDoConteudo(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
        const QMargins m = e->textMargins();
        return r.width() - m.left() - m.right() - 4;  // QLineEdit's own 2-pixel margins
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect().width() - 2 * l->margin();
    return w->contentsRect().width();
}

// How much of the text's width is missing in the widget (0 when it fits).
inline int FaltaParaTexto(const QWidget* w, const QString& texto) {
    return std::max(0, QFontMetrics(w->font()).horizontalAdvance(texto) - LarguraDoConteudo(w));
}

// How much of the text's width is missing in a grid column (the cell keeps the focus margins).
inline int FaltaNaColuna(const QTableView* g, int coluna, const QString& texto) {
    const int margem = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    return std::max(0, QFontMetrics(g->font()).horizontalAdvance(texto) + 2 * margem - g->columnWidth(coluna));
}

}  // namespace zorv::test
