#include "fiscal/model/nfew.h"

#include <gtest/gtest.h>

#include "fiscal/model/chaveacesso.h"
#include "fiscal/model/nfe.h"
#include "nfew_apoio.h"

namespace zorv::fiscal {
namespace {

using test::AssinaturaFicticia;
using test::Elemento;
using test::ValidarXsd;

std::string alertas(const TNFeW& w) {
    std::string r;
    for (const auto& a : w.Gerador.ListaDeAlertas) r += a + "\n";
    return r;
}

TEST(TNFeWTest, NFCeOfAFewItemsValidates) {
    TNFe n = test::NFCe(3);
    AssinaturaFicticia(n);
    TNFeW w(n);
    EXPECT_TRUE(w.GerarXML()) << alertas(w);
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(ValidarXsd(xml), "") << xml;
    EXPECT_EQ(xml.rfind("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe", 0), 0u);
}

}  // namespace
}  // namespace zorv::fiscal
