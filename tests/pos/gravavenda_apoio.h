#pragma once
#include "app/globais.h"
#include "platform/currency.h"
#include "pos/vendapagamento.h"
#include "tests/pos/bancovenda.h"

namespace zorv::test {

inline platform::Currency Valor(const char* t) { return platform::Currency::parse(t); }

// A PagamentoTMP row of the process with that amount and emission form.
inline pos::LinhaPagamento Pagamento(int processo, const char* valor, const char* forma) {
    pos::LinhaPagamento l;
    l.id = processo;
    l.idProcesso = processo;
    l.vlrPago = Valor(valor);
    l.dsFormaEmissao = forma;
    return l;
}

// The demo database with company 1, store 1 and user 1 running.
class BancoGravacao : public BancoVenda {
protected:
    void SetUp() override {
        BancoVenda::SetUp();
        if (IsSkipped()) return;
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
    }
    void TearDown() override {
        app::IdUsuario.clear();
        BancoVenda::TearDown();
    }
};

}  // namespace zorv::test
