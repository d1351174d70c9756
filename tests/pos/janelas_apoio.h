#pragma once
// Helpers of the window tests: children by object name and the message boxes shown.
#include <gtest/gtest.h>

#include <QLatin1String>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"

namespace zorv::test {

// The child of type T named `nome`; a failed expectation when there is none.
template <typename T>
T* Filho(QWidget& f, const char* nome) {
    T* r = f.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(r, nullptr) << nome;
    return r;
}

// Texts of the message boxes shown since the last call (the dialog record is cleared).
inline std::vector<std::string> MensagensMostradas() {
    std::vector<std::string> r;
    for (const auto& d : platform::ui::teste::Mostrados())
        if (d.tipo == QStringLiteral("message")) r.push_back(d.text.toStdString());
    platform::ui::teste::Limpar();
    return r;
}

}  // namespace zorv::test
