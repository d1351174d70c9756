// The number-range voiding, registry, recipient list, download, CSC, distribution and free-form
// services end to end against the authority simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/datetime.h"
#include "tests/fiscal_services/testesimulador.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::MensagemDe;
using zorv::test::ReadFile;
using zorv::test::RunCommand;
using zorv::test::TempDir;
namespace fs = std::filesystem;

// Defined before kResNFe, which is built from it: constants of one source file are initialised in
// the order they are written.
const std::string kNS = "http://www.portalfiscal.inf.br/nfe";

// Every file under the folder, by path relative to it.
std::vector<std::string> arquivos(const fs::path& pasta) {
    std::vector<std::string> r;
    // Iterating over a missing folder would throw, so it counts as empty.
    if (!fs::exists(pasta)) return r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file()) r.push_back(fs::relative(e.path(), pasta).string());
    // Directory iteration has no defined order. Sorting makes comparisons with a fixed list
    // possible.
    std::sort(r.begin(), r.end());
    return r;
}

// The files whose name ends with the suffix.
std::vector<std::string> comSufixo(const fs::path& pasta, const std::string& sufixo) {
    std::vector<std::string> r;
    // The length is compared first, because the sizes are unsigned and a name shorter than the
    // suffix would wrap around in the subtraction.
    for (const auto& a : arquivos(pasta))
        if (a.size() >= sufixo.size() && a.compare(a.size() - sufixo.size(), sufixo.size(), sufixo) == 0)
            r.push_back(a);
    return r;
}

// A valid NFC-e key of SP for the shop's CNPJ.
std::string chave(int nNF, int modelo = 65) {
    std::string c;
    int cNF = 12345678;
    // The fixed date and code make the result repeatable, so chave(7) gives the same key when a
    // test calls it twice. Its digits are the state 35, 2612, the CNPJ, the model, series 001, the
    // nine-digit number, 1, the code 12345678 and a check digit.
    GerarChaveAcesso(c, 35, cNF, modelo, 1, nNF, 1, platform::EncodeDate(2026, 12, 21), "11222333000181");
    return c.substr(3);
}

std::string versaoDe(const std::string& dados) {
    // Takes the first versao attribute in the text; the 8 skips versao=" itself. From <inutNFe
    // versao="3.10"> it returns 3.10, and without the attribute an empty string. When an outer
    // element could come first, the caller cuts the text before calling.
    const auto p = dados.find("versao=\"");
    return p == std::string::npos ? std::string() : dados.substr(p + 8, dados.find('"', p + 8) - p - 8);
}

// Runs against the simulator prepared by the base fixture. The services keep their state between
// calls, so a second request in a test reuses the fields of the first unless they are changed.
class OutrosServicosTest : public zorv::test::TesteComSimulador {
protected:
    TWebServices& ws() { return nfe_.WebServices(); }
    // Fills a request that passes the schema and returns the service object itself, not a copy.
    // Two results of this helper in one test are therefore the same object, and the later call
    // overwrites the earlier data.
    TNFeInutilizacao& inutilizacao(int ini, int fin, int modelo = 65) {
        auto& i = ws().Inutilizacao;
        i.CNPJ = "11222333000181";
        i.Modelo = modelo;
        i.Serie = 1;
        i.Ano = 26;
        i.NumeroInicial = ini;
        i.NumeroFinal = fin;
        i.Justificativa = "Numeracao pulada por falha do sistema";
        return i;
    }
};

// ---- number-range voiding

TEST_F(OutrosServicosTest, InutilizacaoAssinadaHomologadaGuardaOProcInut) {
    std::vector<std::string> log;
    nfe_.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    // The log callback is set before this, so that it receives the line of this request.
    auto& inu = inutilizacao(10, 20);
    ASSERT_TRUE(inu.Executar()) << inu.Msg << sim_->log();
    ASSERT_EQ(log.size(), 1u);
    // Position 0 makes this a prefix check: the layout, environment, application and status have
    // to come first and in this order. The description is left open and the rest is searched for
    // separately.
    EXPECT_EQ(log[0].rfind("Versão Layout: 3.10 \r\nAmbiente: 2 \r\nVersão Aplicativo: SIM-ZORV-1.00 \r\n"
                           "Status Código: 102 \r\nStatus Descrição: ",
                           0),
              0u)
        << log[0];
    EXPECT_NE(log[0].find(" \r\nUF: SP \r\nRecebimento: "), std::string::npos) << log[0];
    EXPECT_EQ(inu.cStat, situacoes::InutilizacaoHomologada);
    EXPECT_EQ(nfe_.Status(), stIdle);
    // "ID" and 41 digits: state 35, year 26, the CNPJ, model 65, series 001, then the first and
    // last number in nine digits each, 000000010 and 000000020.
    EXPECT_EQ(inu.ID, "ID35261122233300018165001000000010000000020");
    EXPECT_EQ(versaoDe(inu.DadosEnvio), "3.10");
    EXPECT_FALSE(inu.nProt.empty());
    // The answer is also placed in the component's InutNFe, for callers that don't keep the
    // service.
    EXPECT_EQ(nfe_.InutNFe().RetInutNFe.nProt, inu.nProt);
    EXPECT_EQ(inu.Msg, inu.xMotivo);

    // The signature verifies with xmlsec1 against the test CA.
    TempDir dir;
    zorv::test::WriteFile(dir / "inu.xml", inu.DadosEnvio);
    std::string saida;
    // The element named here is infInut, since that is where the signed Id stands. An exit code of
    // 0 means that the signature and its certificate chain were accepted.
    EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem '" + zorv::test::Certificados().arquivo("ca.pem") +
                             "' --id-attr:Id http://www.portalfiscal.inf.br/nfe:infInut '" +
                             (dir / "inu.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;

    // File names use the Id without its two letters.
    const std::string digitos = "35261122233300018165001000000010000000020";
    const auto procs = comSufixo(docs_.path(), digitos + "-procInutNFe.xml");
    ASSERT_EQ(procs.size(), 1u) << ::testing::PrintToString(arquivos(docs_.path()));
    const std::string proc = ReadFile(docs_ / procs[0]);
    EXPECT_NE(proc.find("<ProcInutNFe versao=\"3.10\" xmlns=\"" + kNS + "\"><inutNFe"), std::string::npos) << proc;
    EXPECT_NE(proc.find("<retInutNFe"), std::string::npos);
    // The text kept in memory starts with the XML declaration.
    EXPECT_EQ(inu.XMLProcInut.rfind("<?xml", 0), 0u);
    EXPECT_FALSE(comSufixo(docs_.path(), digitos + "-ped-inu.xml").empty());
}

TEST_F(OutrosServicosTest, InutilizacaoRecusadaPelaAutoridade) {
    // Registers the range in the simulator, so that the next two requests collide with it.
    ASSERT_TRUE(inutilizacao(10, 20).Executar());
    // The same range again: 563 keeps the ProcInutNFe but is no success.
    auto& inu = inutilizacao(10, 20);
    EXPECT_FALSE(inu.Executar());
    EXPECT_EQ(inu.cStat, situacoes::InutilizacaoJaPedida);
    EXPECT_NE(inu.XMLProcInut.find("<cStat>563</cStat>"), std::string::npos);
    // Still one file after two requests: the name comes from the range, which is the same.
    EXPECT_EQ(comSufixo(docs_.path(), "-procInutNFe.xml").size(), 1u);
    // An overlapping range: refused, nothing joined.
    auto& sobre = inutilizacao(15, 30);
    EXPECT_FALSE(sobre.Executar());
    EXPECT_EQ(sobre.cStat, 256);
    // inu and sobre are the same object, so an empty text also shows that the joined document of
    // the previous call was cleared.
    EXPECT_EQ(sobre.XMLProcInut, "");
    EXPECT_EQ(sobre.Msg, sobre.xMotivo);
}

// A reply whose joined document the schema refuses: the raw reply is kept beside it, the failure told.
TEST_F(OutrosServicosTest, ProcInutForaDoSchemaGuardaARespostaBruta) {
    // The reason has 300 characters, while the schema allows 255. The reply can be read and says
    // success, but the ProcInutNFe made from it is not valid.
    sim_->enfileirar(R"({"service": "NfeInutilizacao2", "cStat": 102, "xMotivo": ")" + std::string(300, 'x') + "\"}");
    auto& inu = inutilizacao(50, 60);
    const std::string msg = MensagemDe([&] { inu.Executar(); });
    EXPECT_NE(msg.find("ProcInutNFe da inutilização ID3526"), std::string::npos) << msg;
    EXPECT_NE(msg.find("não confere com o schema"), std::string::npos) << msg;
    EXPECT_TRUE(comSufixo(docs_.path(), "-procInutNFe.xml").empty());
    const auto brutas = comSufixo(docs_.path(), "-inu-resposta.xml");
    ASSERT_EQ(brutas.size(), 1u) << ::testing::PrintToString(arquivos(docs_.path()));
    // The file holds the answer as the service wrapped it, with its result element, so the
    // authority's protocol can still be recovered by hand.
    EXPECT_NE(ReadFile(docs_ / brutas[0]).find("nfeInutilizacaoNF2Result"), std::string::npos);
    EXPECT_EQ(inu.XMLProcInut, "");
}

TEST_F(OutrosServicosTest, InutilizacaoQueFalhaNoSchemaNaoEnviaNada) {
    auto& inu = inutilizacao(10, 20);
    // Five characters, below the schema's minimum of 15. Validation runs before the send, so the
    // counter stays at zero.
    inu.Justificativa = "curta";
    const std::string msg = MensagemDe([&] { inu.Executar(); });
    EXPECT_EQ(msg.rfind("Falha na validação dos dados da inutilização ID3526", 0), 0u) << msg;
    EXPECT_EQ(sim_->pedidos("NfeInutilizacao2"), 0);
    // The status has to return to idle on the error path too.
    EXPECT_EQ(nfe_.Status(), stIdle);
}

TEST_F(OutrosServicosTest, InutilizacaoComModeloInvalido) {
    // 57 is neither of the two models handled, 55 and 65. The message names the value and nothing
    // is sent.
    auto& inu = inutilizacao(1, 2, 57);
    EXPECT_EQ(MensagemDe([&] { inu.Executar(); }), "Modelo Inválido: 57");
    EXPECT_EQ(sim_->pedidos("NfeInutilizacao2"), 0);
}

TEST_F(OutrosServicosTest, InutilizacaoSemCertificadoNaoAssina) {
    // With a wrong password the key can't be opened, so the request fails at signing, ahead of the
    // send.
    nfe_.Configuracoes().Certificados().SetSenha("errada");
    auto& inu = inutilizacao(1, 2);
    const std::string msg = MensagemDe([&] { inu.Executar(); });
    EXPECT_EQ(msg.rfind("Falha ao assinar Inutilização Nota Fiscal Eletrônica \r\n", 0), 0u) << msg;
    EXPECT_EQ(sim_->pedidos("NfeInutilizacao2"), 0);
}

// ---- registry

TEST_F(OutrosServicosTest, ConsultaCadastroDaUFConsultada) {
    auto& cad = ws().ConsultaCadastro;
    // Differs on purpose from the component's own state, SP, so that the test can tell which of
    // the two was used: AM is 13 and SP is 35.
    cad.UF = "AM";
    cad.CNPJ = "11222333000181";
    ASSERT_TRUE(cad.Executar()) << cad.Msg;
    EXPECT_TRUE(situacoes::CadastroEncontrado.contem(cad.cStat));
    // The registry service has its own layout version, separate from the 3.10 of the invoices.
    EXPECT_EQ(cad.versao, "2.00");
    EXPECT_EQ(versaoDe(cad.DadosEnvio), "2.00");
    EXPECT_EQ(cad.cUF, 13);
    EXPECT_EQ(cad.RetConsCad.InfCad[0].CNPJ, "11222333000181");
    // The header names the consulted state.
    EXPECT_NE(cad.Envelope.find("<cUF>13</cUF>"), std::string::npos) << cad.Envelope;

    sim_->enfileirar(R"({"service": "CadConsultaCadastro2", "cStat": 259})");
    // With no state given, the request falls back to the component's own, 35. The queued 259 makes
    // the call return false, yet the envelope can still be examined.
    cad.UF.clear();
    EXPECT_FALSE(cad.Executar());
    EXPECT_EQ(cad.cStat, 259);
    EXPECT_NE(cad.Envelope.find("<cUF>35</cUF>"), std::string::npos);
}

// ---- recipient list

TEST_F(OutrosServicosTest, ConsNFeDestNoAmbienteNacional) {
    auto& dest = ws().ConsNFeDest;
    dest.CNPJ = "11222333000181";
    // Without a queued reply the list would not hold this key; the two raw strings are split just
    // to insert it.
    sim_->enfileirar(R"({"service": "NfeConsultaDest", "cStat": 138, "ret": [{"chNFe": ")" + chave(7) + R"("}]})");
    ASSERT_TRUE(dest.Executar()) << dest.Msg;
    EXPECT_EQ(versaoDe(dest.DadosEnvio), "1.01");
    EXPECT_TRUE(situacoes::DocumentosConsultados.contem(dest.cStat));
    ASSERT_EQ(dest.RetConsNFeDest.ret.Count(), 1);
    EXPECT_EQ(dest.RetConsNFeDest.ret[0].resNFe.chNFe, chave(7));
    EXPECT_EQ(dest.URL, sim_->url("NfeConsultaDest"));

    // The queued reply serves one request, so the refusal is queued separately for the second
    // call.
    sim_->enfileirar(R"({"service": "NfeConsultaDest", "cStat": 589})");
    EXPECT_FALSE(dest.Executar());
    EXPECT_EQ(dest.cStat, 589);
}

// ---- download

TEST_F(OutrosServicosTest, DownloadGravaSoOsDocumentosDisponiveis) {
    const std::string conhecida = chave(501);
    // Makes the simulator know key 501 as authorised. Key 502 is left unknown, so one request
    // brings an available document and a missing one.
    sim_->controle(R"({"document": {"chNFe": ")" + conhecida + R"(", "status": "autorizada"}})");
    auto& modelo = nfe_.Download().Download;
    modelo.CNPJ = "11222333000181";
    modelo.Chaves.Add().chNFe = conhecida;
    modelo.Chaves.Add().chNFe = chave(502);
    auto& down = ws().DownloadNFe;
    // The call succeeds although one key has no document: the status of the request is separate
    // from that of each key, which is 217 for the second.
    ASSERT_TRUE(down.Executar()) << down.Msg;
    EXPECT_EQ(versaoDe(down.DadosEnvio), "1.00");
    EXPECT_EQ(down.cStat, situacoes::DownloadProcessado);
    ASSERT_EQ(nfe_.RetDownloadNFe().retNFe.Count(), 2);
    EXPECT_EQ(nfe_.RetDownloadNFe().retNFe[1].cStat, 217);
    const auto nfes = comSufixo(docs_.path(), conhecida + "-nfe.xml");
    ASSERT_EQ(nfes.size(), 1u) << ::testing::PrintToString(arquivos(docs_.path()));
    EXPECT_TRUE(comSufixo(docs_.path(), chave(502) + "-nfe.xml").empty());
    // What is stored is the invoice joined with its protocol, not the bare invoice.
    EXPECT_NE(ReadFile(docs_ / nfes[0]).find("<nfeProc"), std::string::npos);

    // The same request is sent again; the queued refusal alone makes it return false.
    sim_->enfileirar(R"({"service": "NfeDownloadNF", "cStat": 632})");
    EXPECT_FALSE(down.Executar());
    EXPECT_EQ(down.cStat, 632);
}

// ---- CSC

TEST_F(OutrosServicosTest, AdministrarCSCConsultaERevoga) {
    auto& csc = ws().AdministrarCSCNFCe;
    // The first 8 digits of the CNPJ, shared by the company's branches.
    csc.RaizCNPJ = "11222333";
    csc.indOP = ioConsultaCSC;
    ASSERT_TRUE(csc.Executar()) << csc.Msg;
    EXPECT_EQ(versaoDe(csc.DadosEnvio), "1.00");
    EXPECT_TRUE(situacoes::CSCProcessado.contem(csc.cStat));
    EXPECT_EQ(csc.RetAdmCSCNFCe.dadosCsc[0].idCsc, 1);
    EXPECT_EQ(csc.RetAdmCSCNFCe.dadosCsc[0].codigoCsc, "SIMULADO0000CSC1");
    // Reuses the service: the company root stays from the query, and the code to revoke is the one
    // the query returned.
    csc.indOP = ioRevogaCSC;
    csc.idCsc = 1;
    csc.codigoCsc = "SIMULADO0000CSC1";
    ASSERT_TRUE(csc.Executar()) << csc.Msg;
    // The number 1 is written with leading zeros up to six digits.
    EXPECT_NE(csc.DadosEnvio.find("<idCsc>000001</idCsc>"), std::string::npos);
    sim_->enfileirar(R"({"service": "CscNFCe", "cStat": 999})");
    EXPECT_FALSE(csc.Executar());
}

// ---- distribution

const std::string kResNFe = "<resNFe xmlns=\"" + kNS +
                            "\" versao=\"1.01\"><chNFe>CHAVE</chNFe><CNPJ>11222333000181</CNPJ><xNome>EMITENTE"
                            "</xNome><IE>111</IE><dhEmi>2026-12-21T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1.00"
                            "</vNF><dhRecbto>2026-12-21T10:00:01-03:00</dhRecbto><nProt>135260000000001</nProt>"
                            "<cSitNFe>1</cSitNFe></resNFe>";

// Escapes double quotes only. That is enough for the XML used here, but a text with a backslash or
// a line break would give invalid JSON.
std::string json(std::string texto) {
    std::string r;
    for (char c : texto) r += c == '"' ? std::string("\\\"") : std::string(1, c);
    return r;
}

std::string resNFe(const std::string& chaveTexto) {
    // Swaps the five-letter placeholder CHAVE for the key. The text isn't checked, which lets
    // ChaveDaRespostaNaoSaiDaPasta pass a path instead of a key.
    std::string r = kResNFe;
    r.replace(r.find("CHAVE"), 5, chaveTexto);
    return r;
}

// One reply carries four documents: a summary, a full invoice, an event and one of an unknown
// schema. Each of the first three is stored under its own kind of name; the last one is received
// but not written.
TEST_F(OutrosServicosTest, DistribuicaoGravaUmArquivoPorTipo) {
    const std::string k = chave(601);
    const std::string proc = "<nfeProc xmlns=\"" + kNS + "\" versao=\"3.10\"><NFe><infNFe Id=\"NFe" + k +
                             "\" versao=\"3.10\"><ide><dhEmi>2026-12-21T10:00:00-03:00</dhEmi></ide><emit><CNPJ>"
                             "11222333000181</CNPJ></emit></infNFe></NFe><protNFe versao=\"3.10\"><infProt><cStat>100"
                             "</cStat></infProt></protNFe></nfeProc>";
    const std::string evento = "<procEventoNFe xmlns=\"" + kNS +
                               "\" versao=\"1.00\"><evento versao=\"1.00\">"
                               "<infEvento Id=\"ID110111" +
                               k +
                               "01\"><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ>"
                               "<chNFe>" +
                               k +
                               "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                               "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
                               "</infEvento></retEvento></procEventoNFe>";
    // The schema name given with a document decides how it is handled. The outer text is JSON, so
    // the quotes inside the XML go through json().
    sim_->enfileirar(R"({"service": "NFeDistribuicaoDFe", "cStat": 138, "docs": [)"
                     R"({"schema": "resNFe_v1.01.xsd", "xml": ")" +
                     json(resNFe(k)) +
                     R"("},)"
                     R"({"schema": "procNFe_v3.10.xsd", "xml": ")" +
                     json(proc) +
                     R"("},)"
                     R"({"schema": "procEventoNFe_v1.00.xsd", "xml": ")" +
                     json(evento) +
                     R"("},)"
                     R"({"schema": "outro_v1.00.xsd", "xml": "<outro/>"}]})");
    auto& dist = ws().DistribuicaoDFe;
    dist.cUFAutor = 35;
    dist.CNPJCPF = "11222333000181";
    ASSERT_TRUE(dist.Executar()) << dist.Msg;
    // The request sits inside a wrapper, so the text is cut at distDFeInt before its version is
    // read.
    EXPECT_EQ(versaoDe(dist.DadosEnvio.substr(dist.DadosEnvio.find("<distDFeInt"))), "1.01");
    // No SOAP header, the request inside its operation element.
    EXPECT_EQ(dist.Envelope.find("Header"), std::string::npos) << dist.Envelope;
    EXPECT_NE(dist.Envelope.find("<soap12:Body><nfeDistDFeInteresse xmlns=\"" + kNS +
                                 "/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg><distDFeInt"),
              std::string::npos)
        << dist.Envelope;
    // The unknown document still counts here, although it leads to no file.
    EXPECT_EQ(nfe_.RetDistDFeInt().docZip.Count(), 4);
    std::vector<std::string> nomes;
    // Leaves out the request and the reply of the service itself, so that the list holds just the
    // distributed documents.
    for (const auto& a : arquivos(docs_.path()))
        if (a.find("-dist-dfe") == std::string::npos && a.find("-con-dist-dfe") == std::string::npos)
            nomes.push_back(fs::path(a).filename().string());
    // The event file joins type, key and sequence: 110111, the 44 digits and 01. The order follows
    // the sorted paths given by arquivos.
    EXPECT_EQ(nomes,
              (std::vector<std::string>{"110111" + k + "01-procEventoNFe.xml", k + "-nfe.xml", k + "-resNFe.xml"}));

    sim_->enfileirar(R"({"service": "NFeDistribuicaoDFe", "cStat": 593})");
    EXPECT_FALSE(dist.Executar());
    EXPECT_EQ(dist.cStat, 593);
}

// Keys in a reply become part of file names. Here the authority answers with "../../fora", which
// must not choose the folder, in the distribution service as well as in the download service.
TEST_F(OutrosServicosTest, ChaveDaRespostaNaoSaiDaPasta) {
    const std::string fora = "../../fora";
    sim_->enfileirar(R"({"service": "NFeDistribuicaoDFe", "cStat": 138, "docs": [)"
                     R"({"schema": "resNFe_v1.01.xsd", "xml": ")" +
                     json(resNFe(fora)) + R"("}]})");
    auto& dist = ws().DistribuicaoDFe;
    dist.cUFAutor = 35;
    dist.CNPJCPF = "11222333000181";
    // The document is accepted and stored, not refused; just its file name changes.
    ASSERT_TRUE(dist.Executar()) << dist.Msg;
    // The request below asks for a proper key, but the reply names another one, and the file is
    // named after the reply.
    sim_->enfileirar(R"({"service": "NfeDownloadNF", "cStat": 139, "retNFe": [)"
                     R"({"chNFe": "../../fora2", "cStat": 140, "xml": "<nfeProc/>"}]})");
    nfe_.Download().Download.CNPJ = "11222333000181";
    nfe_.Download().Download.Chaves.Add().chNFe = chave(1);
    ASSERT_TRUE(ws().DownloadNFe.Executar()) << ws().DownloadNFe.Msg;
    // Nothing outside the documents folder; the two files stay inside under safe names.
    EXPECT_FALSE(fs::exists(docs_.path().parent_path() / "fora-resNFe.xml"));
    EXPECT_FALSE(fs::exists(docs_.path().parent_path().parent_path() / "fora-resNFe.xml"));
    // The underscore before fora stands where the path had a slash, so the name no longer leads up
    // the tree.
    EXPECT_EQ(comSufixo(docs_.path(), "_fora-resNFe.xml").size(), 1u)
        << ::testing::PrintToString(arquivos(docs_.path()));
    EXPECT_EQ(comSufixo(docs_.path(), "_fora2-nfe.xml").size(), 1u) << ::testing::PrintToString(arquivos(docs_.path()));
}

// ---- free-form request

TEST_F(OutrosServicosTest, EnvioLivreMandaOXMLDadoEDevolveOCorpo) {
    // This service sends a text written by the caller to an address and SOAP action given by the
    // caller, with no request built by the component.
    auto& livre = ws().EnvioWebService;
    livre.XMLEnvio = "<consStatServ xmlns=\"" + kNS +
                     "\" versao=\"3.10\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
    livre.URLEnvio = sim_->url("NfeStatusServico2");
    livre.SoapActionEnvio = kNS + "/wsdl/NfeStatusServico2";
    ASSERT_TRUE(livre.Executar());
    EXPECT_EQ(livre.DadosEnvio, livre.XMLEnvio);
    // The header's version is taken from the versao attribute of the given XML, since the caller
    // supplies it nowhere else.
    EXPECT_NE(livre.Envelope.find("<versaoDados>3.10</versaoDados>"), std::string::npos);
    EXPECT_NE(livre.Envelope.find(livre.XMLEnvio), std::string::npos);
    // The result starts at the first element inside the SOAP body; the envelope around it has been
    // removed.
    EXPECT_EQ(livre.RespostaXML.rfind("<nfeStatusServicoNF2Result", 0), 0u) << livre.RespostaXML;
    EXPECT_NE(livre.RespostaXML.find("<cStat>107</cStat>"), std::string::npos);
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 1);
    // Unlike the other services, this one leaves no request or reply file.
    EXPECT_TRUE(arquivos(docs_.path()).empty());

    // The connection is dropped instead of answered. The error names the SOAP action, which is
    // what identifies a free-form request.
    sim_->enfileirar(R"({"service": "NfeStatusServico2", "fault": "reset"})");
    const std::string msg = MensagemDe([&] { livre.Executar(); });
    EXPECT_EQ(
        msg.rfind("WebService: " + kNS + "/wsdl/NfeStatusServico2\r\n- Inativo ou Inoperante tente novamente.", 0), 0u)
        << msg;
}

// ---- the national authority from an NF-e component, and bad replies

TEST_F(OutrosServicosTest, ComponenteNFeTambemChegaAoAmbienteNacional) {
    // The fixture works as NFC-e; switching the model changes the section of the address table
    // that is looked up, and the national service must be found from there too.
    nfe_.Configuracoes().Geral().SetModeloDF(moNFe);
    auto& dest = ws().ConsNFeDest;
    dest.CNPJ = "11222333000181";
    EXPECT_TRUE(dest.Executar()) << dest.Msg;
    EXPECT_TRUE(situacoes::DocumentosConsultados.contem(dest.cStat));
}

TEST_F(OutrosServicosTest, SemEnderecoNaTabela) {
    // The sections exist but hold no addresses, one for the state and one for the national
    // authority. The lookup fails before any request, and the message ends with the name of the
    // service's class.
    nfe_.Configuracoes().WebServices().SetParams("[NFCe_SP_H]\n[NFCe_AN_H]\n");
    EXPECT_EQ(MensagemDe([&] { ws().AdministrarCSCNFCe.Executar(); }), "URL não definida para: TAdministrarCSCNFCe");
    EXPECT_EQ(MensagemDe([&] { ws().DistribuicaoDFe.Executar(); }), "URL não definida para: TDistribuicaoDFe");
}

// A reply that defines entities of its own is refused, naming the service, and nothing of it is written.
TEST_F(OutrosServicosTest, RespostaComDoctypeRecusada) {
    const std::string k = chave(700);
    std::string gz;
    TempDir dir;
    // The document is compressed and encoded as in a real reply, so the content itself gives no
    // cause for refusal and the DOCTYPE is what is left to stop it.
    zorv::test::WriteFile(dir / "res.xml", resNFe(k));
    // -w0 keeps the base64 on one line, ready to be placed inside the docZip element.
    ASSERT_EQ(RunCommand("gzip -9 -c '" + (dir / "res.xml").string() + "' | base64 -w0", &gz), 0);
    const std::string resposta =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe \"injetado\">]>"
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<nfeDistDFeInteresseResult xmlns=\"" +
        kNS + "/wsdl/NFeDistribuicaoDFe\"><retDistDFeInt xmlns=\"" + kNS +
        "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>X</verAplic><cStat>138</cStat><xMotivo>&xxe;</xMotivo>"
        "<dhResp>2026-12-21T10:00:00-03:00</dhResp><ultNSU>000000000000001</ultNSU><maxNSU>000000000000001</maxNSU>"
        "<loteDistDFeInt><docZip NSU=\"000000000000001\" schema=\"resNFe_v1.01.xsd\">" +
        gz + "</docZip></loteDistDFeInt></retDistDFeInt></nfeDistDFeInteresseResult></soap:Body></soap:Envelope>";
    // The simulator builds its replies itself, so a separate TLS server returns this fixed text.
    zorv::test::ServidorTLS hostil(200, resposta);
    // Usar sends the NFC-e section on to the NF-e one, where the address of the test server
    // stands.
    nfe_.Configuracoes().WebServices().SetParams(
        "[NFCe_AN_H]\nUsar=NFe_AN_H\n[NFe_AN_H]\nNFeDistribuicaoDFe_1.01=" + hostil.url() + "\n");
    auto& dist = ws().DistribuicaoDFe;
    dist.cUFAutor = 35;
    dist.CNPJCPF = "11222333000181";
    const std::string msg = MensagemDe([&] { dist.Executar(); });
    EXPECT_EQ(msg.rfind("WebService Distribuição de DFe:", 0), 0u) << msg;
    EXPECT_NE(msg.find("NFeDistribuicaoDFe"), std::string::npos) << msg;
    EXPECT_NE(msg.find("DOCTYPE"), std::string::npos) << msg;
    // Still zero: the 138 in the reply was not taken over, because the text was refused before its
    // fields were read.
    EXPECT_EQ(dist.cStat, 0);
    EXPECT_EQ(nfe_.RetDistDFeInt().docZip.Count(), 0);
    // Only the request, saved before it went out.
    const auto escritos = arquivos(docs_.path());
    ASSERT_EQ(escritos.size(), 1u) << ::testing::PrintToString(escritos);
    EXPECT_NE(escritos[0].find("-con-dist-dfe.xml"), std::string::npos);
}

// One case: the service to call, the fault to provoke, how the message must begin and what it must
// contain, and the status shown during the call.
struct Ruim {
    const char* servico;
    const char* falha;
    // An empty prefix matches any message, which suits the services that put nothing in front of
    // theirs.
    const char* prefixo;
    const char* texto;
    TStatusNFe status;
};

TEST_F(OutrosServicosTest, RespostasRuinsDaoOPrefixoEUmaMensagemClara) {
    const Ruim casos[] = {
        {"NfeConsultaDest", "malformed", "WebService Consulta NF-e Destinadas:", "não é um XML válido", stConsNFeDest},
        {"NfeDownloadNF", "cut", "WebService Download de NF-e:", "não é um XML válido", stDownloadNFe},
        {"CscNFCe", "notxml", "WebService Administrar CSC da NFC-e:", "não é um XML válido", stAdmCSCNFCe},
        {"NFeDistribuicaoDFe", "wrongns", "WebService Distribuição de DFe:", "de outro namespace", stDistDFeInt},
        {"NfeInutilizacao2", "http500", "", "respondeu com o erro HTTP 500", stNfeInutilizacao},
        {"CadConsultaCadastro2", "notxml", "", "não é um XML válido", stNFeCadastro},
    };
    // Gives the services the least data they need to reach the send. The voiding request is
    // missing here because its helper fills it when the case is chosen.
    nfe_.Download().Download.CNPJ = "11222333000181";
    nfe_.Download().Download.Chaves.Add().chNFe = chave(1);
    ws().ConsNFeDest.CNPJ = "11222333000181";
    ws().AdministrarCSCNFCe.RaizCNPJ = "11222333";
    ws().DistribuicaoDFe.cUFAutor = 35;
    ws().DistribuicaoDFe.CNPJCPF = "11222333000181";
    ws().ConsultaCadastro.CNPJ = "11222333000181";
    for (const Ruim& c : casos) {
        SCOPED_TRACE(c.servico);
        sim_->enfileirar(std::string(R"({"service": ")") + c.servico + R"(", "fault": ")" + c.falha + "\"}");
        const std::string s = c.servico;
        // The branches have different types and a conditional expression needs a common one. The
        // cast in the last pair makes the base class the type of the whole chain. The call to
        // inutilizacao runs just for its own case.
        TNFeWebService& svc = s == "NfeConsultaDest"        ? static_cast<TNFeWebService&>(ws().ConsNFeDest)
                              : s == "NfeDownloadNF"        ? ws().DownloadNFe
                              : s == "CscNFCe"              ? ws().AdministrarCSCNFCe
                              : s == "NfeInutilizacao2"     ? inutilizacao(40, 41)
                              : s == "CadConsultaCadastro2" ? static_cast<TNFeWebService&>(ws().ConsultaCadastro)
                                                            : ws().DistribuicaoDFe;
        std::vector<int> estados;
        // Records the order of states during the call. The callback refers to estados, a local of
        // this iteration, so it is removed before the next one begins.
        nfe_.OnStatusChange = [&](TZorvDFe&) { estados.push_back(nfe_.Status()); };
        const std::string msg = MensagemDe([&] { svc.Executar(); });
        nfe_.OnStatusChange = nullptr;
        // Exactly two changes: into the service's own status and back to idle, even though the
        // call ended with an exception.
        EXPECT_EQ(estados, (std::vector<int>{c.status, stIdle}));
        EXPECT_EQ(msg.rfind(c.prefixo, 0), 0u) << msg;
        EXPECT_NE(msg.find(c.texto), std::string::npos) << msg;
        // The message must also name the service, since a prefix may be empty and the same fault
        // text can come from several of them.
        EXPECT_NE(msg.find(c.servico), std::string::npos) << msg;
        EXPECT_EQ(nfe_.Status(), stIdle);
    }
    // The HTTP 500 given to the voiding request must not leave a joined document behind.
    EXPECT_TRUE(comSufixo(docs_.path(), "-procInutNFe.xml").empty());
}

}  // namespace
}  // namespace zorv::fiscal
