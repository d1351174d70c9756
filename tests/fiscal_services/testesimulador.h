#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "fiscal/services/zorvnfe.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

// Fixture of the service tests: one authority simulator per suite, restarted for each test, and
// a component pointed at it that saves its documents in a temporary folder.
class TesteComSimulador : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sim_ = std::make_unique<Simulador>(); }
    static void TearDownTestSuite() { sim_.reset(); }
    void SetUp() override {
        sim_->reiniciar();
        sim_->configurar(nfe_, docs_.str());
    }
    // The QR code put into the NFC-e, with the test taxpayer's CSC.
    void incluirQRCode() {
        auto& g = nfe_.Configuracoes().Geral();
        g.SetIncluirQRCodeXMLNFCe(true);
        g.SetIdCSC("1");
        g.SetCSC("0123456789ABCDEF0123456789ABCDEF");
    }
    inline static std::unique_ptr<Simulador> sim_;
    TempDir docs_;
    zorv::fiscal::TZorvNFe nfe_;
};

}  // namespace zorv::test
