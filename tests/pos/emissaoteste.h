#pragma once
// Fixture of the NFC-e tests of the point of sale: the demo database, one authority simulator per
// suite (restarted for each test), the fiscal component and the DANFCe printer on a ".TXT" file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fiscal/services/zorvnfe.h"
#include "pos/emitenfce.h"
#include "printing/nfedanfeescpos.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/bancovenda.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

class EmissaoNFCeTeste : public BancoVenda {
protected:
    static void SetUpTestSuite() {
        if (TestDatabase::Disponivel()) sim_ = std::make_unique<Simulador>();
    }
    static void TearDownTestSuite() { sim_.reset(); }

    void SetUp() override {
        BancoVenda::SetUp();
        if (IsSkipped()) return;
        sim_->reiniciar();
        PreparaEmitente(c(), Certificados().cnpj);
        porta_ = (docs_ / "DANFCE.TXT").string();
        danfe_.SetPosPrinter(&impressora_);
        ctx_ = std::make_unique<pos::ContextoNFCe>(pos::ContextoNFCe{c(), nfce_, {"1", "1"}, {}, {}});
        ctx_->configura = [this] {
            aoConfigurar();
            sim_->configurar(nfce_, docs_.str());
            auto& g = nfce_.Configuracoes().Geral();
            g.SetIdCSC("1");
            g.SetCSC("0123456789ABCDEF0123456789ABCDEF");
            nfce_.Configuracoes().WebServices().SetTimeOut(timeOut_);
            nfce_.SetDANFE(&danfe_);
            if (!impressora_.Ativo()) impressora_.SetPorta(porta_);
        };
    }
    void TearDown() override {
        if (impressora_.Ativo()) impressora_.Desativar();
        BancoVenda::TearDown();
    }
    // Called each time the settings are (re)loaded into the component, before they are applied.
    virtual void aoConfigurar() {}
    // A cash sale of 15,00 paid with 20,00.
    std::string venda() { return InsereVendaTeste(c(), {{"1", "1", "15.00"}}, {{1, "20.00"}}, "5.00"); }

    inline static std::unique_ptr<Simulador> sim_;
    TempDir docs_;
    std::string porta_;
    int timeOut_ = 10000;
    fiscal::TZorvNFe nfce_;
    printing::TZorvPosPrinter impressora_;
    printing::TZorvNFeDANFeESCPOS danfe_;
    std::unique_ptr<pos::ContextoNFCe> ctx_;
};

}  // namespace zorv::test
