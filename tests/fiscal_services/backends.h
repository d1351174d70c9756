#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fiscal/services/dfessl.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

// The DF NFC-e sample without its signature.
inline std::string NFCeSemAssinatura() {
    std::string xml = ReadFile(SharedDir() / "samples" / "nfce65_NFe_DF_hom_com_qrcode.xml");
    const auto a = xml.find("<Signature");
    const auto b = xml.find("</Signature>");
    xml.erase(a, b + 12 - a);
    return xml;
}

// One signing back-end and how it takes the test certificates: the OpenSSL back-end from the
// PKCS#12 file, the store-based ones from the test store by serial number.
struct BackEnd {
    zorv::fiscal::TSSLLib lib;
    const char* nome;
    bool doRepositorio;
    // What ValidarAssinatura says of a document altered after signing, and of one without signature.
    const char* assinaturaInvalida;
    const char* semAssinatura;
    // The signed text keeps the input's XML declaration (the store-based back-ends write none).
    bool mantemDeclaracao;
};

inline const BackEnd kBackEnds[] = {
    {zorv::fiscal::libOpenSSL, "OpenSSL", false, "Erro: Assinatura é inválida",
     "Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves", true},
    {zorv::fiscal::libCapicom, "Capicom", true, "Erro ao verificar assinatura do arquivo: Assinatura é inválida",
     "Não foi possível carregar ou ler a assinatura (.//ds:Signature)", false},
    {zorv::fiscal::libCapicomTalvicSoap, "CapicomTalvicSoap", true,
     "Erro ao verificar assinatura do arquivo: Assinatura é inválida",
     "Não foi possível carregar ou ler a assinatura (.//ds:Signature)", false},
};

inline void PrintTo(const BackEnd& b, std::ostream* os) { *os << b.nome; }

inline std::string NomeBackEnd(const ::testing::TestParamInfo<BackEnd>& info) { return info.param.nome; }

// The back-end with the test certificate of that file (and the test CA as trust store).
inline void ConfigurarBackEnd(zorv::fiscal::TDFeSSL& ssl, const BackEnd& b, const std::string& arquivo = "shop.pfx") {
    ssl.SetSSLLib(b.lib);
    if (b.doRepositorio) {
        ssl.SetNumeroSerie(Repositorio().serie(arquivo));
    } else {
        ssl.SetArquivoPFX(Certificados().arquivo(arquivo));
        ssl.SetSenha(Certificados().senha);
    }
    ssl.SetArquivoCAs(Certificados().arquivo("ca.pem"));
}

// The same for a component already set for the simulator.
inline void ConfigurarBackEnd(zorv::fiscal::TZorvNFe& nfe, const BackEnd& b, const std::string& arquivo = "shop.pfx") {
    auto& conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(b.lib);
    if (b.doRepositorio) {
        conf.Certificados().SetArquivoPFX("");
        conf.Certificados().SetNumeroSerie(Repositorio().serie(arquivo));
    } else {
        conf.Certificados().SetArquivoPFX(Certificados().arquivo(arquivo));
    }
}

}  // namespace zorv::test
