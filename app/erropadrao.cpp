#include "app/erropadrao.h"

#include "platform/exception.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

void MostraErroPadrao(const std::exception& e) {
    if (dynamic_cast<const zorv::platform::EAbort*>(&e)) return;
    namespace ui = platform::ui;
    ui::MessageBox(QString::fromStdString(e.what()), QStringLiteral("Módulo de Vendas"), ui::Icone::Erro,
                   ui::Botoes::Ok);
}

bool ProtegeEvento(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        MostraErroPadrao(e);
        return false;
    }
}

}  // namespace zorv::app
