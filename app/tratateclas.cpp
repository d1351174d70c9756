/*
 * Turns Enter and the vertical arrows into focus moves for the whole application. The event filter
 * takes key presses of the focused control, asks the two ControleGuarda functions whether that
 * control needs the key itself, and lets MoveFoco walk the window's focus chain.
 */
#include "app/tratateclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace zorv::app {

namespace {
// A group box whose controls are radio buttons only.
bool grupoDeRadios(const QWidget* w) {
    // One direct child of another kind, such as a label, disqualifies the box, and so does having
    // no children at all.
    auto* g = qobject_cast<const QGroupBox*>(w);
    if (!g) return false;
    auto filhos = g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    bool algum = false;
    for (auto* f : filhos) {
        if (!qobject_cast<QRadioButton*>(f)) return false;
        algum = true;
    }
    return algum;
}

// Tests the control and then its ancestors, so a cell editor inside a grid counts as the grid. The
// window itself is still tested before the climb stops.
template <typename Pred>
bool emAlgum(const QWidget* w, Pred pred) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (pred(p)) return true;
        if (p->isWindow()) break;  // a popup menu is a window of its own
    }
    return false;
}
}  // namespace

bool ControleGuardaTeclas(const QWidget* w) {
    return emAlgum(w, [](const QWidget* p) {
        return qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
               qobject_cast<const QTableView*>(p) || qobject_cast<const QPushButton*>(p) ||
               qobject_cast<const QToolButton*>(p) || qobject_cast<const QMenuBar*>(p) ||
               qobject_cast<const QMenu*>(p) || grupoDeRadios(p);
    });
}

bool ControleGuardaSetas(const QWidget* w) {
    return emAlgum(w, [](const QWidget* p) {
        return qobject_cast<const QComboBox*>(p) || qobject_cast<const QListView*>(p) ||
               qobject_cast<const QRadioButton*>(p) || qobject_cast<const QTreeView*>(p);
    });
}

// The focus chain is a ring: coming back to the starting control means no other one qualifies, and
// the focus stays where it is.
void MoveFoco(QWidget* atual, bool proximo) {
    if (!atual) return;
    QWidget* janela = atual->window();
    QWidget* w = atual;
    for (;;) {
        w = proximo ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == atual) return;
        // Controls with a focus proxy are passed over, because setFocus on them would land on
        // another widget.
        if (w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy()) {
            w->setFocus(proximo ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

TrataTeclas::TrataTeclas(QObject* parent) : QObject(parent) {}

bool TrataTeclas::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !EnterComoTab) return false;
    QWidget* foco = QApplication::focusWidget();
    // An application filter also sees a key again when an ignored event climbs to the parent
    // widgets; without this test one press could move the focus several times.
    if (!foco || obj != foco) return false;
    // Only the active control of the active window: menus and other popups keep their keys.
    if (QApplication::activePopupWidget() || foco->window() != QApplication::activeWindow()) return false;
    if (ControleGuardaTeclas(foco)) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Consuming Enter also keeps it from reaching a dialog's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MoveFoco(foco, true);
        return true;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !ControleGuardaSetas(foco)) MoveFoco(foco, key == Qt::Key_Down);
    return false;
}

void InstalaTrataTeclas() {
    static TrataTeclas* instalado = nullptr;
    // A call made before the QApplication exists does nothing and leaves a later call free to
    // install. The application owns the handler as its parent.
    if (instalado || !qApp) return;
    instalado = new TrataTeclas(qApp);
    qApp->installEventFilter(instalado);
}

}  // namespace zorv::app
