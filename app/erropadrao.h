#pragma once
#include <exception>
#include <functional>
#include <string>

class QString;

namespace zorv::app {

// The application's default error display: the message in an error box captioned with the
// application title ("Módulo de Vendas"). An EAbort shows nothing.
void MostraErroPadrao(const std::exception& e);
// The plain message box: the text with an information icon and one OK button, captioned with
// the application title.
void MostraMensagemPadrao(const QString& texto);
// Runs fn, showing any exception it throws through MostraErroPadrao; false when one was thrown.
bool ProtegeEvento(const std::function<void()>& fn);

}  // namespace zorv::app
