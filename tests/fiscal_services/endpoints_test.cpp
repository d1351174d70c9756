/*
 * Checks how TZorvNFe turns a model, state, environment, service and version into an address, and
 * how it picks a schema file. Addresses come from the table carried in the program, from text
 * given to SetParams or from an ini file, and the tests cover each source. The version is passed
 * by reference: it enters as the one wanted and leaves as the one found, or 0 when the match has
 * no version or there is no match. Several tests read published lists from CSV files and count the
 * comparisons made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::MensagemDe;
using zorv::test::SchemaDir;
using zorv::test::SharedDir;
using zorv::test::TempDir;
using zorv::test::WriteFile;

// Rows of a CSV file of the endpoint data, by column name (quoted fields may hold commas).
std::vector<std::map<std::string, std::string>> lerCSV(const std::string& arquivo) {
    std::ifstream in(SharedDir() / "endpoints" / arquivo);
    std::vector<std::map<std::string, std::string>> linhas;
    std::vector<std::string> cabecalho;
    std::string linha;
    while (std::getline(in, linha)) {
        // Starting with one empty field keeps back() valid for the first character of the line.
        std::vector<std::string> campos(1);
        bool aspas = false;
        for (char c : linha) {
            if (c == '"')
                aspas = !aspas;
            else if (c == ',' && !aspas)
                campos.emplace_back();
            else if (c != '\r')
                campos.back() += c;
        }
        if (cabecalho.empty()) {
            cabecalho = campos;
            continue;
        }
        std::map<std::string, std::string> m;
        // A short row leaves its last columns out of the map, so r.at() on one of them throws
        // instead of giving an empty text.
        for (std::size_t i = 0; i < cabecalho.size() && i < campos.size(); ++i) m[cabecalho[i]] = campos[i];
        linhas.push_back(m);
    }
    return linhas;
}

class EndpointsTest : public ::testing::Test {
protected:
    TZorvNFe nfe;
    void SetUp() override {
        nfe.Configuracoes().Arquivos().SetPathSchemas(SchemaDir().string());
        // A path that doesn't exist makes the lookup use the carried table. GoogleTest creates the
        // fixture anew for each test, so settings changed in one don't reach another.
        nfe.Configuracoes().Arquivos().SetIniServicos("/nao/existe/ZorvNFeServicos.ini");
    }
    // versao is a local copy that the lookup overwrites. versaoAchada only carries the result out,
    // so the value a caller gives it beforehand has no effect.
    std::string url(const std::string& modelo, const std::string& uf, TnfTipoAmbiente amb, const std::string& servico,
                    double versao, double* versaoAchada = nullptr) {
        std::string u;
        nfe.LerServicoDeParams(modelo, uf, amb, servico, versao, u);
        if (versaoAchada) *versaoAchada = versao;
        return u;
    }
};

// Every NFC-e service, QR-code and consultation address of the carried table against the published data.
TEST_F(EndpointsTest, CarriedTableMatchesThePublishedData) {
    int conferidos = 0;
    // A first pass collects the AC addresses, keyed by environment and service, because they are
    // the shared SVRS ones. The second pass needs them ready for the SC rows.
    std::map<std::string, std::string> svrs;
    for (const auto& r : lerCSV("nfce_3.10_webservices_by_uf.csv"))
        if (r.at("uf") == "AC") svrs[r.at("ambiente") + r.at("service")] = r.at("url");
    for (const auto& r : lerCSV("nfce_3.10_webservices_by_uf.csv")) {
        const auto amb = r.at("tpAmb") == "1" ? taProducao : taHomologacao;
        std::string esperado = r.at("url");
        // For SC the table is expected to hold the SVRS address instead of the one in its own row.
        if (r.at("uf") == "SC") esperado = svrs[r.at("ambiente") + r.at("service")];
        // This one GO production service takes its address from the column of differing values.
        if (r.at("uf") == "GO" && amb == taProducao && r.at("service") == "NfeAutorizacao")
            esperado = r.at("nfephp_url_when_different");
        double versao = 0;
        EXPECT_EQ(url("NFCe", r.at("uf"), amb, r.at("service"), 3.10, &versao), esperado)
            << r.at("uf") << " " << r.at("ambiente") << " " << r.at("service");
        // Without an address the version found is 0; events are found under 1.00 even though 3.10
        // was asked for; everything else is found under 3.10.
        EXPECT_EQ(versao, esperado.empty() ? 0 : r.at("service") == "RecepcaoEvento" ? 1.00 : 3.10);
        ++conferidos;
    }
    for (const auto& r : lerCSV("nfce_qrcode_and_consulta_urls_by_uf.csv")) {
        const auto amb = r.at("tpAmb") == "1" ? taProducao : taHomologacao;
        // GetURLConsultaNFCe takes the numeric state code, while the other lookups take the two
        // letters.
        const int cuf = UFParaCodigoUF(r.at("uf"));
        EXPECT_EQ(url("NFCe", r.at("uf"), amb, "URL-QRCode", 0), r.at("qrcode_base_url_v100_layout3.10")) << r.at("uf");
        EXPECT_EQ(nfe.GetURLConsultaNFCe(cuf, amb),
                  r.at("consulta_chave_url_2017-12 (sped-nfe uri_consulta_nfce.json @7fa9d3e, no env split)"))
            << r.at("uf");
        conferidos += 2;
    }
    // 27 states, 2 environments and 6 services make 324 checks, and the QR-code and consultation
    // addresses add 108, for 432. Without this total, an empty or shortened CSV file would let the
    // loops pass having checked little or nothing.
    EXPECT_EQ(conferidos, 27 * 2 * 6 + 27 * 2 * 2);
}

// The national authority's recipient services, reached from both models. The distribution is keyed
// 1.01 (its only schema) though the published list gives 1.00.
TEST_F(EndpointsTest, NationalAuthorityServicesMatchThePublishedData) {
    // Also acts as the filter: rows whose service isn't a key here are skipped.
    const std::map<std::string, double> versoes{
        {"NfeConsultaDest", 1.01}, {"NfeDownloadNF", 1.00}, {"NFeDistribuicaoDFe", 1.01}};
    int conferidos = 0;
    for (const auto& r : lerCSV("an_3.10_webservices.csv")) {
        const auto v = versoes.find(r.at("service"));
        if (v == versoes.end()) continue;
        const auto amb = r.at("tpAmb") == "1" ? taProducao : taHomologacao;
        for (const char* modelo : {"NFe", "NFCe"}) {
            double versao = 0;
            EXPECT_EQ(url(modelo, "AN", amb, r.at("service"), 3.10, &versao), r.at("url")) << modelo << r.at("service");
            EXPECT_EQ(versao, v->second) << modelo << " " << r.at("service");
            ++conferidos;
        }
    }
    // Three services, two environments and two models give 12 checks.
    EXPECT_EQ(conferidos, 3 * 2 * 2);
}

TEST_F(EndpointsTest, RedirectsAndAbsentKeys) {
    // A section that exists but lacks the key answers with an empty address and version 0. A
    // section that doesn't exist raises, as checked after the loop.
    struct Caso {
        const char* modelo;
        const char* uf;
        TnfTipoAmbiente amb;
        const char* servico;
        double versao;
        const char* url;
        double versaoAchada;
    } casos[] = {
        // AC redirects to SVRS but keeps its own QR-code address.
        {"NFCe", "AC", taProducao, "NfeAutorizacao", 3.10,
         "https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx", 3.10},
        {"NFCe", "AC", taProducao, "URL-QRCode", 0, "http://www.sefaznet.ac.gov.br/nfce/qrcode", 0},
        // Events keep their own layout version (the schema folder has envEvento 1.00).
        {"NFCe", "SP", taHomologacao, "RecepcaoEvento", 3.10,
         "https://homologacao.nfce.fazenda.sp.gov.br/ws/recepcaoevento.asmx", 1.00},
        {"NFCe", "MG", taHomologacao, "NfeAutorizacao", 3.10, "", 0},
        {"NFCe", "PI", taProducao, "URL-QRCode", 0, "", 0},
        {"NFCe", "RR", taHomologacao, "URL-QRCode", 0, "", 0},
        {"NFCe", "AM", taProducao, "NfeRecepcao", 3.10, "", 0},
        {"NFe", "SP", taProducao, "NfeAutorizacao", 3.10, "", 0},
        {"NFe", "AC", taHomologacao, "NfeAutorizacao", 3.10, "", 0},
        // Section and key names ignore case.
        {"nfce", "sp", taHomologacao, "nfeautorizacao", 3.10,
         "https://homologacao.nfce.fazenda.sp.gov.br/ws/nfeautorizacao.asmx", 3.10},
    };
    for (const auto& c : casos) {
        double versao = 0;
        EXPECT_EQ(url(c.modelo, c.uf, c.amb, c.servico, c.versao, &versao), c.url) << c.uf << " " << c.servico;
        EXPECT_EQ(versao, c.versaoAchada) << c.uf << " " << c.servico;
    }
    // The section name joins model, state and a letter for the environment, P for production or H
    // for homologation: here NFCe_XX_H.
    EXPECT_EQ(MensagemDe([&] { url("NFCe", "XX", taHomologacao, "NfeAutorizacao", 3.10); }),
              "Sessão \"NFCe_XX_H\", não encontrada no arquivo \"ZorvNFeServicos\"");
    EXPECT_EQ(MensagemDe([&] { url("", "SP", taHomologacao, "NfeAutorizacao", 3.10); }),
              "ModeloDFe não pode ser vazio");
    EXPECT_EQ(MensagemDe([&] { url("NFCe", "", taHomologacao, "NfeAutorizacao", 3.10); }), "UF não pode ser vazia");
}

TEST_F(EndpointsTest, VersionFallbackPicksTheHighestNotAbove) {
    // The values are short labels instead of addresses, so each result tells which key was chosen.
    // NFe_SP_P has a key without version and NFe_RJ_P has none, which separates the two outcomes
    // when every version is too high.
    nfe.Configuracoes().WebServices().SetParams(
        "[NFe_SP_P]\nNfeConsultaNF_2.00=u200\nNfeConsultaNF_3.10=u310\nNfeConsultaNF=nua\n"
        "[NFe_RJ_P]\nNfeConsultaNF_1.00=u100\nNfeConsultaNF_2.00=u200\nNfeConsultaNF_3.00=u300\n"
        "[NFe_SVC-AN_H]\nNfeStatusServico_3.10=svcan\n[NFe_SP_H]\nNfeStatusServico_3.10=sp\n"
        "[NFe_MG_P]\nNfeConsultaNF_2,00=u200c\nNfeConsultaNF_3.1=u31\n");
    // Asking SP for 3.00 passes over 3.10 and takes 2.00. Asking for 1.00 finds nothing low enough
    // and uses the bare key, with version 0. RJ at 0.50 has no bare key either, so the address is
    // empty.
    struct Caso {
        const char* uf;
        double pedida;
        const char* url;
        double achada;
    } casos[] = {{"SP", 3.10, "u310", 3.10},
                 {"SP", 3.00, "u200", 2.00},
                 {"SP", 1.00, "nua", 0},
                 {"RJ", 3.10, "u300", 3.00},
                 {"RJ", 0.50, "", 0},
                 // Versions written with a comma or one decimal still give their key's address.
                 {"MG", 3.10, "u31", 3.10},
                 {"MG", 3.00, "u200c", 2.00}};
    for (const auto& c : casos) {
        double v = 0;
        EXPECT_EQ(url("NFe", c.uf, taProducao, "NfeConsultaNF", c.pedida, &v), c.url) << c.uf << " " << c.pedida;
        EXPECT_EQ(v, c.achada);
    }
    // The SP and SVC-AN sections both hold this service, so getting "svcan" shows that the
    // emission form overrides the state.
    nfe.Configuracoes().Geral().SetFormaEmissao(teSVCAN);
    double v = 0;
    std::string u;
    // v enters as 0, yet the key for 3.10 is found: this overload works out the version itself
    // instead of taking it from the caller.
    nfe.LerServicoDeParams(lsNfeStatusServico, v, u);
    EXPECT_EQ(u, "svcan");
    EXPECT_EQ(nfe.LerVersaoDeParams(lsNfeStatusServico), "3.10");
}

TEST(EndpointsOverrideTest, FileBesideTheProgramReplacesTheTable) {
    TempDir tmp;
    WriteFile(tmp / "ZorvNFeServicos.ini", "[NFCe_SP_H]\nNfeStatusServico_3.10=https://127.0.0.1:8443/status\n");
    TZorvNFe nfe;
    nfe.Configuracoes().Arquivos().SetPathSchemas(SchemaDir().string());
    nfe.Configuracoes().Arquivos().SetIniServicos((tmp / "ZorvNFeServicos.ini").string());
    double v = 3.10;
    std::string u;
    nfe.LerServicoDeParams("NFCe", "SP", taHomologacao, "NfeStatusServico", v, u);
    EXPECT_EQ(u, "https://127.0.0.1:8443/status");
    // The file replaces the table as a whole and isn't merged with it. The carried table has a
    // production section for SP, state code 35, but the file has only the homologation one, so the
    // lookup raises.
    EXPECT_EQ(MensagemDe([&] { nfe.GetURLConsultaNFCe(35, taProducao); }),
              "Sessão \"NFCe_SP_P\", não encontrada no arquivo \"ZorvNFeServicos\"");
}

TEST(SchemaLookupTest, NewestVersionNotAboveTheLayout) {
    TempDir tmp;
    // The files can be empty because the lookup goes by their names and doesn't need their
    // content.
    WriteFile(tmp / "enviNFe_v3.10.xsd", "");
    WriteFile(tmp / "enviNFe_v2.00.xsd", "");
    WriteFile(tmp / "nfe.xsd", "");
    WriteFile(tmp / "nfe_v3.10.xsd", "");
    TZorvNFe nfe;
    nfe.Configuracoes().Arquivos().SetPathSchemas(tmp.str());
    // At 3.00 the 3.10 file is too new, so 2.00 is chosen; at 4.00 the newest, 3.10, serves. The
    // stem ignores case but the result keeps the spelling on disk, and version 0 selects the file
    // without a version.
    struct Caso {
        const char* stem;
        double pedida;
        const char* arquivo;
        double achada;
    } casos[] = {{"enviNFe", 3.00, "enviNFe_v2.00.xsd", 2.00},
                 {"enviNFe", 3.10, "enviNFe_v3.10.xsd", 3.10},
                 {"ENVINFE", 4.00, "enviNFe_v3.10.xsd", 3.10},
                 {"enviNFe", 1.00, "", 0},
                 {"nfe", 0, "nfe.xsd", 0}};
    for (const auto& c : casos) {
        double v = c.pedida;
        std::string arquivo;
        nfe.LocalizarSchema(c.stem, v, arquivo);
        // When nothing matches, the whole path must be empty, not the folder alone, hence the
        // separate case.
        EXPECT_EQ(arquivo, *c.arquivo ? (tmp / c.arquivo).string() : std::string()) << c.stem << " " << c.pedida;
        EXPECT_EQ(v, c.achada);
    }
    // The authorisation service resolves to the stem "nfe", although an enviNFe file of the same
    // version is in the folder.
    EXPECT_EQ(nfe.NomeArquivoSchema(lsNfeAutorizacao, 3.10), (tmp / "nfe_v3.10.xsd").string());

    TempDir vazia;
    TZorvNFe outra;
    outra.Configuracoes().Arquivos().SetPathSchemas(vazia.str());
    double v = 3.10;
    std::string arquivo;
    // A folder without schemas raises, whereas a folder that has some but none low enough gives an
    // empty name. The message ends the folder with a slash, even though the configured path had
    // none.
    EXPECT_EQ(MensagemDe([&] { outra.LocalizarSchema("enviNFe", v, arquivo); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + vazia.str() + "/");
}

}  // namespace
}  // namespace zorv::fiscal
