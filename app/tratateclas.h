#pragma once
#include <QObject>

class QWidget;

namespace zorv::app {

// Whether the focused control keeps Enter and the arrows (memos, grids, buttons, radio groups, or
// inside one) or only the arrows (combo and list boxes, radio buttons, tree views).
bool ControleGuardaTeclas(const QWidget* w);
bool ControleGuardaSetas(const QWidget* w);
// Moves the focus to the next (or previous) control of the control's window that takes Tab focus.
void MoveFoco(QWidget* atual, bool proximo);

// The application-wide key handler: with EnterComoTab on, Enter moves to the next control (and
// is consumed), Down and Up to the next and previous control (and are still delivered).
class TrataTeclas : public QObject {
    Q_OBJECT
public:
    explicit TrataTeclas(QObject* parent = nullptr);
    bool eventFilter(QObject* obj, QEvent* e) override;
};

// The Enter-as-Tab switch (on from start-up).
inline bool EnterComoTab = true;
// Installs the handler on the application once.
void InstalaTrataTeclas();

}  // namespace zorv::app
