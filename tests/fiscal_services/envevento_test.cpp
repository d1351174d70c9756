/*
 * Checks how fiscal events are sent: cancellation, correction letter, recipient manifestation and
 * EPEC, run against a local simulator of the authority. A test first authorises invoices, which
 * stay loaded in the component, then either calls Cancelamento or adds events to EventoNFe and
 * calls EnviarEvento. The reply is read twice, from the service's EventoRetorno and from the
 * RetInfEvento copied back to the event that was sent. The simulator's request counters show
 * whether anything left the component, and the documents folder shows what was stored.
 */
#include "fiscal/services/envevento.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/fiscal_services/testesimulador.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

namespace fs = std::filesystem;
using zorv::test::MensagemDe;
using zorv::test::ReadFile;

// 26 characters, above the schema's minimum of 15 for xJust;
// ShortJustificationIsRefusedBeforeSending uses a text of 14 to fall just below it.
const char* const kJustificativa = "Cliente desistiu da compra";

// The component, simulator and documents folder come from the base fixture; this class adds
// shortcuts to the event service and the steps shared by the tests.
class TNFeEnvEventoTest : public zorv::test::TesteComSimulador {
protected:
    void SetUp() override {
        TesteComSimulador::SetUp();
        incluirQRCode();
    }
    TWebServices& ws() { return nfe_.WebServices(); }
    TNFeEnvEvento& env() { return nfe_.WebServices().EnvEvento; }
    // Refers to data inside the service, which the next send replaces. A test that needs the
    // values later takes a copy, as AlreadyCancelledKeySendsNoEventAndKeepsTheFirstCancellation
    // does.
    const TRetInfEvento& primeiroRetorno() { return env().EventoRetorno.retEvento.Items(0).RetInfEvento; }

    // Authorises NFC-e of the numbers (one asynchronous batch) and keeps them loaded.
    void autorizar(std::initializer_list<int> numeros) {
        // Invoices and events are both emptied, so a second call in the same test starts from
        // nothing: chave(0) is then the first number just passed and no earlier event joins the
        // next batch.
        nfe_.NotasFiscais().Clear();
        nfe_.EventoNFe().Evento.Clear();
        for (int n : numeros) zorv::test::PreencherNFCe(nfe_.NotasFiscais().Add(), n, 1);
        // The last argument depends on the count: {3301} passes true, {3331, 3332} passes false.
        // The ASSERT macros need a void function and leave only this helper when they fail, not
        // the calling test.
        ASSERT_TRUE(nfe_.Enviar("1", false, numeros.size() == 1)) << ws().Enviar.Msg;
        for (std::size_t i = 0; i < nfe_.NotasFiscais().Count(); ++i)
            ASSERT_EQ(nfe_.NotasFiscais().Items(i).NFe.procNFe.cStat, 100);
    }
    // The key and the protocol below are looked up by position in the loaded list, so they follow
    // the order of the numbers given to autorizar.
    std::string chave(std::size_t i = 0) { return nfe_.NotasFiscais().Items(i).NumID(); }
    std::string protocolo(std::size_t i = 0) { return nfe_.NotasFiscais().Items(i).NFe.procNFe.nProt; }
    // One event of the type for the key, signed with the shop's CNPJ.
    TInfEvento& novoEvento(TnfTpEvento tipo, const std::string& k) {
        // Returns the stored event itself, so callers finish it in place. nSeqEvento is left at
        // its default, which gives an Id ending in "01"; a second event of the same type and key
        // must set its own.
        TInfEvento& ev = nfe_.EventoNFe().Evento.Add().InfEvento;
        ev.tpEvento = tipo;
        ev.chNFe = k;
        ev.CNPJ = zorv::test::Certificados().cnpj;
        ev.dhEvento = platform::Now();
        return ev;
    }
    // The stored procEventoNFe must be schema-valid and carry a signature xmlsec1 accepts.
    void conferirProcEvento(const TRetInfEvento& r, const char* schema) {
        // The two ASSERTs come first because ReadFile needs an existing file. An empty string from
        // the xmllint and xmlsec1 helpers means success, and any other text is the tool's message,
        // shown by the failed comparison.
        ASSERT_FALSE(r.NomeArquivo.empty());
        ASSERT_TRUE(fs::exists(r.NomeArquivo)) << r.NomeArquivo;
        EXPECT_TRUE(r.NomeArquivo.ends_with("-procEventoNFe.xml")) << r.NomeArquivo;
        const std::string texto = ReadFile(r.NomeArquivo);
        EXPECT_EQ(zorv::test::XmllintSchema(texto, schema), "");
        EXPECT_EQ(zorv::test::Xmlsec1Verificar(texto, "infEvento"), "");
    }
    int procEventosGravados() {
        // The search goes down into subfolders, because events are stored in a folder that depends
        // on their type and CNPJ (see GetPathEvento below).
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(docs_.path()))
            if (e.path().string().ends_with("-procEventoNFe.xml")) ++n;
        return n;
    }
};

// A valid NFC-e key of SP for the shop's CNPJ that the simulator does not know.
std::string chaveDesconhecida(int nNF) {
    // GerarChaveAcesso returns the Id form with a three-letter prefix. Cutting it leaves the 44
    // digits, the form that chNFe and NumID() use.
    std::string c;
    int cNF = 87654321;
    GerarChaveAcesso(c, 35, cNF, 65, 1, nNF, 1, platform::Now(), zorv::test::Certificados().cnpj);
    return c.substr(3);
}

// Tells the batch status apart from the event status. EnviarEvento succeeds in all three cases
// because the batch was processed, while the single event inside ends in 135, 155 or 222.
TEST_F(TNFeEnvEventoTest, CancellationOutcomesOfAnAuthorisedNFCe) {
    const struct {
        const char* nome;
        const char* controle;
        int cStat;
        bool registrado;
    } casos[] = {{"no prazo", nullptr, 135, true},
                 {"fora do prazo", R"({"config": {"cancelMinutes": 0}})", 155, true},
                 {"outro protocolo", nullptr, 222, false}};
    // Serves as invoice number and batch number. The increment happens inside autorizar's
    // argument, so invoice 3301 is cancelled in batch 3302.
    int numero = 3301;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        autorizar({numero++});
        // Changed after the authorisation: with zero minutes allowed, a cancellation sent right
        // away is already late and is registered with 155 instead of 135.
        if (caso.controle) sim_->controle(caso.controle);
        // Cancelamento takes no protocol, so this case builds its event by hand. The wrong number
        // has to reach the authority as given; were it replaced by the invoice's own protocol, the
        // answer would be 135 and not 222.
        if (caso.cStat == 222) {
            auto& det = novoEvento(teCancelamento, chave()).detEvento;
            det.nProt = "135000000000001";
            det.xJust = kJustificativa;
            ASSERT_TRUE(nfe_.EnviarEvento(numero));
        } else {
            ASSERT_TRUE(nfe_.Cancelamento(kJustificativa, numero));
        }
        // The simulator keeps the setting between cases, so the 30 minutes are restored before the
        // next invoice is cancelled.
        sim_->controle(R"({"config": {"cancelMinutes": 30}})");
        EXPECT_TRUE(situacoes::EventoProcessado.contem(env().cStat)) << env().cStat;
        ASSERT_EQ(env().EventoRetorno.retEvento.Count(), 1);
        const TRetInfEvento& r = primeiroRetorno();
        EXPECT_EQ(r.cStat, caso.cStat) << r.xMotivo;
        EXPECT_EQ(situacoes::CancelamentoRegistrado.contem(r.cStat), caso.registrado);
        // The answer is also copied to the event that was sent, where a caller holding only
        // EventoNFe finds it.
        const TRetInfEvento& doEvento = nfe_.EventoNFe().Evento.Items(0).RetInfEvento;
        EXPECT_EQ(doEvento.cStat, caso.cStat);
        EXPECT_EQ(doEvento.xMotivo, r.xMotivo);
        const TInfEvento& enviado = nfe_.EventoNFe().Evento.Items(0).InfEvento;
        // "ID", the type 110111, the 44-digit key and a two-digit sequence: 2 + 6 + 44 + 2 = 54
        // characters.
        EXPECT_EQ(enviado.Id, "ID110111" + chave() + "01");
        if (caso.registrado) {
            EXPECT_EQ(r.nProt.size(), 15u);
            EXPECT_EQ(doEvento.nProt, r.nProt);
            EXPECT_NE(doEvento.dhRegEvento, 0);
            EXPECT_EQ(enviado.detEvento.nProt, protocolo());
            // In the key the CNPJ follows two digits of state and four of year and month, hence
            // position 6 and length 14.
            EXPECT_EQ(enviado.CNPJ, chave().substr(6, 14));
            EXPECT_EQ(enviado.cOrgao, 35);
            conferirProcEvento(r, "procEventoCancNFe_v1.00.xsd");
            EXPECT_EQ(doEvento.NomeArquivo, r.NomeArquivo);
            EXPECT_NE(doEvento.XML.find("<procEventoNFe versao=\"1.00\""), std::string::npos);
        }
    }
}

// Cancelamento consults the key first. When the authority already reports it as cancelled, the
// call succeeds without sending an event, so the first protocol stays the valid one.
TEST_F(TNFeEnvEventoTest, AlreadyCancelledKeySendsNoEventAndKeepsTheFirstCancellation) {
    autorizar({3311});
    ASSERT_TRUE(nfe_.Cancelamento(kJustificativa, 1));
    // A copy, not a reference, since later calls in this test overwrite the service's reply.
    const TRetInfEvento primeiro = primeiroRetorno();
    ASSERT_EQ(primeiro.cStat, 135);
    ASSERT_EQ(sim_->pedidos("RecepcaoEvento"), 1);

    ASSERT_TRUE(nfe_.Cancelamento(kJustificativa, 2));
    // The counter is still 1: the second call stopped at the consultation.
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 1);
    EXPECT_TRUE(situacoes::Cancelada.contem(ws().Consulta.cStat)) << ws().Consulta.cStat;
    EXPECT_EQ(ws().Consulta.NumeroProtocolo, primeiro.nProt);
    // Dates count in days, so 1.0 / 86400 allows a difference of one second.
    EXPECT_NEAR(ws().Consulta.DhRecbtoConsulta, primeiro.dhRegEvento, 1.0 / 86400);

    // Sent anyway, a second cancellation is a duplicate.
    nfe_.EventoNFe().Evento.Clear();
    // EnviarEvento skips the check made by Cancelamento, so this repeated event does reach the
    // authority.
    novoEvento(teCancelamento, chave()).detEvento.xJust = kJustificativa;
    ASSERT_TRUE(nfe_.EnviarEvento(3));
    EXPECT_EQ(primeiroRetorno().cStat, situacoes::EventoDuplicado);
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 2);
}

TEST_F(TNFeEnvEventoTest, ShortJustificationIsRefusedBeforeSending) {
    autorizar({3321});
    // "Quatorze letra" has 14 characters, one less than the schema accepts. The error comes from
    // local validation, which is why the counter below stays at zero.
    const std::string msg = MensagemDe([&] { nfe_.Cancelamento("Quatorze letra", 1); });
    EXPECT_NE(msg.find("Falha na validação dos dados do evento"), std::string::npos) << msg;
    EXPECT_NE(msg.find("xJust"), std::string::npos) << msg;
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 0);
}

// Cancelamento handles the loaded invoices one at a time: two consultations and two sends.
// EventoRetorno holds just the last answer, that of chave(1), so the two stored files are the
// proof that both were cancelled.
TEST_F(TNFeEnvEventoTest, TwoInvoicesAreCancelledEachInItsOwnBatch) {
    autorizar({3331, 3332});
    ASSERT_TRUE(nfe_.Cancelamento(kJustificativa, 5));
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 2);
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 2);
    EXPECT_EQ(env().EventoRetorno.retEvento.Count(), 1);
    EXPECT_EQ(primeiroRetorno().chNFe, chave(1));
    EXPECT_EQ(procEventosGravados(), 2);
}

TEST_F(TNFeEnvEventoTest, TwoKeysInOneBatchEachGetTheirOwnAnswer) {
    autorizar({3341, 3342});
    novoEvento(teCancelamento, chave(0)).detEvento.xJust = kJustificativa;
    novoEvento(teCancelamento, chave(1)).detEvento.xJust = kJustificativa;
    // A third event of the first key takes the first answer of that key.
    novoEvento(teCancelamento, chave(0)).detEvento.xJust = kJustificativa;
    // Sequence 2 gives this event an Id ending in "02", distinct from that of event 0, which has
    // the same type and key.
    nfe_.EventoNFe().Evento.Items(2).InfEvento.nSeqEvento = 2;
    ASSERT_TRUE(nfe_.EnviarEvento(6));
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 1);
    const auto& eventos = nfe_.EventoNFe().Evento;
    // The protocol came from each loaded invoice.
    EXPECT_EQ(eventos.Items(0).InfEvento.detEvento.nProt, protocolo(0));
    EXPECT_EQ(eventos.Items(1).InfEvento.detEvento.nProt, protocolo(1));
    ASSERT_EQ(env().EventoRetorno.retEvento.Count(), 3);
    EXPECT_EQ(eventos.Items(0).RetInfEvento.cStat, 135);
    EXPECT_EQ(eventos.Items(1).RetInfEvento.cStat, 135);
    EXPECT_NE(eventos.Items(0).RetInfEvento.nProt, eventos.Items(1).RetInfEvento.nProt);
    // Answers are matched to events by key, not by position, so event 2 shows the protocol of
    // event 0 even though the reply has three entries.
    EXPECT_EQ(eventos.Items(2).RetInfEvento.nProt, eventos.Items(0).RetInfEvento.nProt);
    conferirProcEvento(eventos.Items(0).RetInfEvento, "procEventoCancNFe_v1.00.xsd");
    conferirProcEvento(eventos.Items(1).RetInfEvento, "procEventoCancNFe_v1.00.xsd");
}

// The type of the event decides its destination: the correction letter goes to the state, the
// manifestation to the national authority and EPEC to its own service. A registered EPEC answers
// 136, the others 135.
TEST_F(TNFeEnvEventoTest, EventKindsReachTheirOwnAddresses) {
    autorizar({3351});
    const std::string sp = sim_->url("RecepcaoEvento");
    const std::string base = "https://127.0.0.1:" + std::to_string(sim_->porta());
    struct Caso {
        const char* nome;
        TnfTpEvento tipo;
        std::string endereco;
        int cStat;
    };
    const Caso casos[] = {{"carta de correção", teCCe, sp, 135},
                          {"manifestação", teManifDestCiencia, base + "/an/ws/RecepcaoEvento.asmx", 135},
                          {"EPEC", teEPECNFe, base + "/epec/ws/RecepcaoEvento.asmx", 136}};
    int lote = 10;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Without this the event of the previous case would travel again and the reply would hold
        // more than one entry.
        nfe_.EventoNFe().Evento.Clear();
        // While invoices are loaded, an event whose key is not among them is refused (see
        // BadInputGivesItsMessage). EPEC concerns an invoice not yet authorised, so the list must
        // be empty here.
        if (caso.tipo == teEPECNFe) nfe_.NotasFiscais().Clear();
        TInfEvento& ev = novoEvento(caso.tipo, caso.tipo == teEPECNFe ? chaveDesconhecida(3352) : chave());
        auto& det = ev.detEvento;
        // The details for the three kinds are filled together, whatever the type of the case.
        det.xCorrecao = "Endereço do destinatário corrigido";
        det.cOrgaoAutor = 35;
        det.verAplic = "Zorv 1.0";
        det.dhEmi = platform::Now();
        det.tpNF = tnSaida;
        det.IE = "110042490114";
        det.dest.UF = "SP";
        det.vNF = platform::Currency(10);
        ASSERT_TRUE(nfe_.EnviarEvento(lote++)) << env().Msg;
        EXPECT_EQ(env().URL, caso.endereco);
        EXPECT_EQ(env().VersaoServico, "1.00");
        EXPECT_NE(env().DadosEnvio.find("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"),
                  std::string::npos)
            << env().DadosEnvio;
        ASSERT_EQ(env().EventoRetorno.retEvento.Count(), 1);
        EXPECT_EQ(primeiroRetorno().cStat, caso.cStat) << primeiroRetorno().xMotivo;
        conferirProcEvento(primeiroRetorno(), "procEventoNFe_v1.00.xsd");
    }
    // The simulator counts the three addresses under one service name.
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 3);
}

TEST_F(TNFeEnvEventoTest, BatchFilesKeepEachBatchNumber) {
    autorizar({3361});
    // Turned off after the authorisation. It stops the procEventoNFe file but not the batch's
    // request and reply files, which are still expected at the end of this test.
    nfe_.Configuracoes().Arquivos().SetSalvar(false);
    ASSERT_TRUE(nfe_.Cancelamento(kJustificativa, 41));
    // Without Arquivos.Salvar no procEventoNFe is written, but its text is filled.
    EXPECT_EQ(procEventosGravados(), 0);
    EXPECT_NE(primeiroRetorno().XML.find("<procEventoNFe"), std::string::npos);
    EXPECT_EQ(primeiroRetorno().NomeArquivo, "");

    // A cancellation without protocol of an invoice without one takes the consulted protocol.
    autorizar({3362});
    // Kept before it is erased from the invoice, to compare with what the consultation brings
    // back.
    const std::string nProt = protocolo();
    nfe_.NotasFiscais().Items(0).NFe.procNFe.nProt.clear();
    // Key and CNPJ are left empty as well, so the key has to come from the loaded invoice.
    novoEvento(teCancelamento, "").detEvento.xJust = kJustificativa;
    nfe_.EventoNFe().Evento.Items(0).InfEvento.CNPJ.clear();
    // Taken after autorizar, so that just the consultation made by EnviarEvento is counted.
    const int consultas = sim_->pedidos("NfeConsulta2");
    ASSERT_TRUE(nfe_.EnviarEvento(42));
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), consultas + 1);
    EXPECT_EQ(nfe_.EventoNFe().Evento.Items(0).InfEvento.detEvento.nProt, nProt);
    EXPECT_EQ(nfe_.EventoNFe().Evento.Items(0).InfEvento.chNFe, chave());
    EXPECT_EQ(primeiroRetorno().cStat, 135);

    const std::string pasta = nfe_.Configuracoes().Arquivos().GetPathEvento(teCancelamento, chave().substr(6, 14));
    // The request is named after the batch being sent, not the previous one.
    EXPECT_FALSE(fs::exists(fs::path(pasta) / "0-ped-eve.xml"));
    for (const char* nome : {"41-ped-eve.xml", "41-eve.xml", "42-ped-eve.xml", "42-eve.xml"})
        EXPECT_TRUE(fs::exists(fs::path(pasta) / nome)) << pasta << nome;
    // chave() is now the key of 3362, so this also shows that file 42 holds the second invoice's
    // event and not the first's.
    EXPECT_NE(ReadFile(fs::path(pasta) / "42-ped-eve.xml").find(chave()), std::string::npos);
}

TEST_F(TNFeEnvEventoTest, BadInputGivesItsMessage) {
    autorizar({3371});
    // autorizar has emptied the event list, so the batch has nothing in it.
    EXPECT_EQ(MensagemDe([&] { nfe_.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
    // One more than the limit of 20. The sequence numbers 1 to 21 keep the events distinct.
    for (int i = 0; i < 21; ++i) novoEvento(teCCe, chave()).nSeqEvento = i + 1;
    EXPECT_EQ(MensagemDe([&] { nfe_.EnviarEvento(1); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
    nfe_.EventoNFe().Evento.Clear();
    const std::string outra = chaveDesconhecida(3372);
    novoEvento(teCCe, outra);
    EXPECT_EQ(MensagemDe([&] { nfe_.EnviarEvento(1); }), "Não existe NFe com a chave [" + outra + "] carregada");
    nfe_.NotasFiscais().Clear();
    EXPECT_EQ(MensagemDe([&] { nfe_.Cancelamento(kJustificativa, 1); }),
              "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 0);
}

TEST_F(TNFeEnvEventoTest, RefusedBatchRaisesItsReason) {
    autorizar({3381});
    // level "lote" refuses the batch as a whole. Unlike the refused single event (222) above, this
    // raises an exception with the authority's reason.
    sim_->enfileirar(R"({"service": "RecepcaoEvento", "cStat": 491, "level": "lote", "xMotivo": "Rejeição: lote"})");
    std::string log;
    nfe_.OnGerarLog = [&](const std::string& linha, bool&) { log += linha + "\n"; };
    EXPECT_EQ(MensagemDe([&] { nfe_.Cancelamento(kJustificativa, 1); }), "Rejeição: lote");
    EXPECT_NE(log.find("ERRO: Rejeição: lote"), std::string::npos) << log;
    // The status stays readable after the exception.
    EXPECT_EQ(env().cStat, 491);
    EXPECT_EQ(procEventosGravados(), 0);
}

TEST_F(TNFeEnvEventoTest, BadRepliesGiveAClearErrorAndStoreNothing) {
    autorizar({3391});
    for (const char* falha : {"malformed", "cut", "wrongns", "doctype"}) {
        SCOPED_TRACE(falha);
        // A queued fault serves one request, so it is queued again for each case.
        sim_->enfileirar(std::string(R"({"service": "RecepcaoEvento", "fault": ")") + falha + "\"}");
        nfe_.EventoNFe().Evento.Clear();
        novoEvento(teCCe, chave()).detEvento.xCorrecao = "Endereço do destinatário corrigido";
        const std::string msg = MensagemDe([&] { nfe_.EnviarEvento(1); });
        EXPECT_NE(msg.find("Resposta do serviço RecepcaoEvento"), std::string::npos) << msg;
        EXPECT_EQ(procEventosGravados(), 0);
    }
}

}  // namespace
}  // namespace zorv::fiscal
