#pragma once
#include "platform/ui/dialogs.h"

namespace zorv::test {

// Turns the dialog test hook on for the object's life, starting with nothing shown or queued;
// turns it off and forgets everything afterwards.
class DialogosDeTeste {
public:
    DialogosDeTeste() {
        platform::ui::teste::Limpar();
        platform::ui::teste::Ativar(true);
    }
    ~DialogosDeTeste() {
        platform::ui::teste::Ativar(false);
        platform::ui::teste::Limpar();
    }
    DialogosDeTeste(const DialogosDeTeste&) = delete;
    DialogosDeTeste& operator=(const DialogosDeTeste&) = delete;
};

}  // namespace zorv::test
