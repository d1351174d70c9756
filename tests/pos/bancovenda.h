#pragma once
#include "tests/registries/bancoregistros.h"

namespace zorv::test {

// The demo database of the registry tests, for a cashier (category "C").
class BancoVenda : public BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        app::CategoriaUsuario = std::string(1, 'C');
    }
};

}  // namespace zorv::test
