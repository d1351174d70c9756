/*
 * Turns exceptions from event handlers into message boxes: ProtegeEvento catches what its function
 * throws and passes it to MostraErroPadrao, which shares its caption with the plain information
 * box.
 */
#include "app/erropadrao.h"

#include "platform/exception.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace {

const QString& tituloAplicacao() {
    static const QString titulo = QStringLiteral("Módulo de Vendas");
    return titulo;
}

}  // namespace

void MostraErroPadrao(const std::exception& e) {
    if (dynamic_cast<const zorv::platform::EAbort*>(&e)) return;
    namespace ui = platform::ui;
    ui::MessageBox(QString::fromStdString(e.what()), tituloAplicacao(), ui::Icone::Erro, ui::Botoes::Ok);
}

void MostraMensagemPadrao(const QString& texto) {
    namespace ui = platform::ui;
    ui::MessageBox(texto, tituloAplicacao(), ui::Icone::Informacao, ui::Botoes::Ok);
}

bool ProtegeEvento(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        // An EAbort displays nothing here but still yields false, so false does not prove that the
        // user saw a message.
        MostraErroPadrao(e);
        return false;
    }
}

}  // namespace zorv::app
