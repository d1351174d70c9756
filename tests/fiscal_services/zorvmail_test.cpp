/*
 * Sends mails to local SMTP servers and compares what the server logged and received with what the
 * mail component was given. A typical test configures the component, fills in addresses, texts and
 * attachments, calls Send, then reads the server's command log and has the message split into
 * parts in a temporary folder. Failure tests rely on the component keeping its message after a
 * failed send, whereas success empties it. For threaded sends, a small task queue plays the main
 * thread: workers block in it until the test drains it. The last tests reach the mailer through
 * the invoice component and through another charset.
 */
#include "fiscal/services/zorvmail.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "fiscal/services/zorvmailthread.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/exception.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/servidorsmtp.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

using namespace zorv::fiscal;
using Modo = ServidorSmtp::Modo;

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A mail pointed at the server, with the test CA as trust store and the shop's login.
void configurar(TZorvMail& m, const ServidorSmtp& s, bool login = true) {
    m.SetHost("127.0.0.1");
    m.SetPort(s.porta());
    m.ArquivoCA = Certificados().arquivo("ca.pem");
    m.TimeOut = 5;
    m.From = "loja@example.com";
    m.FromName = "Loja Exemplo";
    if (login) {
        m.SetUsername("loja");
        m.SetPassword("segredo");
    }
}

class ZorvMailTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files written here are not shared between
    // tests.
    TempDir pasta_;
};

TEST_F(ZorvMailTest, StartTlsSendDeliversMessageWithAttachmentsByteIdentical) {
    ServidorSmtp s(Modo::StartTls);
    TZorvMail m;
    configurar(m, s);
    m.AddAddress("cliente@example.com", "Cliente Ágil");
    m.AddAddress("outro@example.com");
    m.AddCC("copia@example.com");
    m.BCC = {"oculto@example.com"};
    m.ReplyTo = {"resposta@example.com"};
    m.Subject = "NFC-e emitida: ação";
    m.AltBody = {"Olá,", "segue a nota."};
    std::string binario;
    // 7 and 256 have no common factor, so the sequence passes through all 256 byte values before
    // repeating. 3000 bytes give 11 full rounds and 184 bytes more, with NUL, CR, LF and high
    // bytes among them.
    for (int i = 0; i < 3000; ++i) binario += static_cast<char>((i * 7) % 256);
    // A line holding a single dot ends the DATA phase in SMTP, and a leading dot has to be escaped
    // there. Either would cut or change the attachment if it travelled unencoded.
    binario += "\r\n.\r\n.linha\n";
    std::istringstream fluxo(binario);
    m.AddAttachment(&fluxo, "nota.xml");
    WriteFile(pasta_ / "extra.pdf", "%PDF-1.4\n.\r\n" + binario);
    m.AddAttachment((pasta_ / "extra.pdf").string());
    std::size_t tamanho = 0;
    // The size has to be taken during the send, since MailStream() is empty again once Send
    // succeeds. It is later compared with the SIZE announced in MAIL and with the length of the
    // message received.
    m.OnMailProcess = [&](TZorvMail& mm, TMailStatus st) {
        if (st == pmsStartSends) tamanho = mm.MailStream().size();
    };
    m.Send();

    ASSERT_EQ(s.mensagens(), 1) << s.log();
    // tls=1 shows that the login came after the switch to TLS, although this server starts out in
    // plain text.
    EXPECT_EQ(s.linhasLog("AUTH "), std::vector<std::string>{"AUTH PLAIN loja tls=1"});
    EXPECT_EQ(s.linhasLog("DATA "), std::vector<std::string>{"DATA 1 tls=1"});
    EXPECT_EQ(s.linhasLog("MAIL "), std::vector<std::string>{"MAIL loja@example.com SIZE=" + std::to_string(tamanho)});
    // Reply-To gets no RCPT; BCC gets one but no header.
    EXPECT_EQ(s.linhasLog("RCPT "), (std::vector<std::string>{"RCPT cliente@example.com", "RCPT outro@example.com",
                                                              "RCPT copia@example.com", "RCPT oculto@example.com"}));
    const std::string recebida = s.mensagem(1);
    EXPECT_FALSE(contem(recebida, "oculto@example.com"));
    EXPECT_EQ(recebida.size(), tamanho);

    TempDir leitura;
    const auto partes = s.partes(1, leitura);
    // Each entry reads type|disposition|file name|content id. Entry 0 is the multipart container,
    // so the three leaves are 1 to 3, and the same index names the decoded file: "parte-2" holds
    // nota.xml.
    ASSERT_EQ(partes.size(), 4u) << ::testing::PrintToString(partes);
    EXPECT_EQ(partes[0], "multipart/mixed|||");
    EXPECT_EQ(partes[1], "text/plain|inline||");
    EXPECT_EQ(partes[2], "text/xml|attachment|nota.xml|");
    EXPECT_EQ(partes[3], "application/pdf|attachment|extra.pdf|");
    // Each AltBody entry becomes one line, the last included, and the lines are joined with LF
    // once decoded.
    EXPECT_EQ(ReadFile(leitura / "parte-1"), "Olá,\nsegue a nota.\n");
    EXPECT_EQ(ReadFile(leitura / "parte-2"), binario);
    EXPECT_EQ(ReadFile(leitura / "parte-3"), "%PDF-1.4\n.\r\n" + binario);
    // The header file holds decoded text, so accented subjects and names can be compared directly
    // rather than in their encoded form.
    const std::string cab = ReadFile(leitura / "cabecalhos.txt");
    EXPECT_TRUE(contem(cab, "X-Mailer: Synapse - ZorvMail\n")) << cab;
    EXPECT_TRUE(contem(cab, "Subject: NFC-e emitida: ação\n")) << cab;
    EXPECT_TRUE(contem(cab, "From: Loja Exemplo <loja@example.com>\n")) << cab;
    EXPECT_TRUE(contem(cab, "To: Cliente Ágil <cliente@example.com>, outro@example.com\n")) << cab;
    EXPECT_TRUE(contem(cab, "CC: copia@example.com\n")) << cab;
    EXPECT_TRUE(contem(cab, "Reply-To: resposta@example.com\n")) << cab;
    EXPECT_FALSE(contem(cab, "oculto")) << cab;

    // A successful send leaves the component empty, settings and events kept.
    EXPECT_TRUE(m.To().empty());
    EXPECT_TRUE(m.CC().empty());
    EXPECT_TRUE(m.BCC.empty());
    EXPECT_TRUE(m.ReplyTo.empty());
    EXPECT_TRUE(m.AltBody.empty());
    EXPECT_TRUE(m.Attachments().empty());
    EXPECT_TRUE(m.Subject.empty());
    EXPECT_TRUE(m.MailStream().empty());
    EXPECT_EQ(m.Host(), "127.0.0.1");
    EXPECT_EQ(m.From, "loja@example.com");
    EXPECT_TRUE(static_cast<bool>(m.OnMailProcess));
}

TEST_F(ZorvMailTest, ImplicitTlsSendReportsEveryStepInOrder) {
    ServidorSmtp s(Modo::TlsImplicito);
    TZorvMail m;
    configurar(m, s);
    // With this flag TLS starts on connecting, which is what a TlsImplicito server expects; the
    // StartTls tests leave it alone.
    m.SetSSL = true;
    m.AddAddress("cliente@example.com");
    m.AddCC("copia@example.com");
    m.BCC = {"oculto@example.com"};
    // Reply-To is filled in to show that it adds no step of its own: the list below has entries
    // for To, CC and BCC only.
    m.ReplyTo = {"resposta@example.com"};
    m.AltBody = {"texto"};
    std::vector<TMailStatus> passos;
    int antes = 0, depois = 0;
    m.OnBeforeMailProcess = [&](TZorvMail&) { ++antes; };
    m.OnAfterMailProcess = [&](TZorvMail&) { ++depois; };
    m.OnMailProcess = [&](TZorvMail&, TMailStatus st) { passos.push_back(st); };
    m.Send();
    ASSERT_EQ(s.linhasLog("DATA "), std::vector<std::string>{"DATA 1 tls=1"}) << s.log();
    EXPECT_EQ(s.linhasLog("AUTH "), std::vector<std::string>{"AUTH PLAIN loja tls=1"});
    // The whole message is composed before the login, so a composing error would show up before
    // the server is asked for anything. Recipients follow in the order To, CC, BCC, ahead of the
    // data.
    EXPECT_EQ(passos, (std::vector<TMailStatus>{pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts, pmsLoginSMTP,
                                                pmsStartSends, pmsSendTo, pmsSendCC, pmsSendBCC, pmsSendData,
                                                pmsLogoutSMTP, pmsDone}));
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 1);
}

TEST_F(ZorvMailTest, HtmlBodiesAndInlineAttachmentsMakeTheirParts) {
    ServidorSmtp s(Modo::StartTls);
    // The explicit length 8 takes exactly the signature bytes, and 500 zero bytes follow, 508 in
    // all. The zeros would expose any handling that stops at the first NUL.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(500, '\0');
    // The cases differ in what decides the structure. In the first, the HTML refers to
    // "CID:Logo.png" and matches the attachment "logo.png" regardless of case, so the image goes
    // inline beside the HTML, inside an alternative with the plain text. In the second nothing
    // refers to it, so it is an ordinary attachment under multipart/mixed. In the third IsHTML is
    // false: Body yields no part at all, and the cid text in it has no effect.
    struct Caso {
        const char* nome;
        bool html;
        std::vector<std::string> body, alt;
        const char* descricao;
        std::vector<std::string> esperado;
    } casos[] = {
        {"html com texto e cid",
         true,
         {"<p>Nota</p>", "<img src=\"CID:Logo.png\">"},
         {"Nota"},
         "logo.png",
         {"multipart/alternative|||", "text/plain|inline||", "multipart/related|||", "text/html|inline||",
          "image/png|inline|logo.png|<logo.png>"}},
        {"html sem texto",
         true,
         {"<p>Nota</p>"},
         {},
         "logo.png",
         {"multipart/mixed|||", "text/html|inline||", "image/png|attachment|logo.png|"}},
        {"sem html só com Body",
         false,
         {"<p>Nota</p> cid:logo.png"},
         {},
         "logo.png",
         {"multipart/mixed|||", "image/png|attachment|logo.png|"}},
    };
    // All cases share one server, whose messages are numbered from 1; n follows that count so each
    // round reads its own message.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZorvMail m;
        configurar(m, s);
        m.IsHTML = c.html;
        m.Body = c.body;
        m.AltBody = c.alt;
        m.AddAddress("cliente@example.com");
        std::istringstream fluxo(png);
        m.AddAttachment(&fluxo, c.descricao);
        m.Send();
        ASSERT_EQ(s.mensagens(), ++n) << s.log();
        TempDir leitura;
        EXPECT_EQ(s.partes(n, leitura), c.esperado);
        // The image is the last entry in each expected list, so its file number is the list size
        // minus one: five entries make it "parte-4".
        EXPECT_EQ(ReadFile(leitura / ("parte-" + std::to_string(c.esperado.size() - 1))), png);
    }
}

TEST_F(ZorvMailTest, StreamWithoutDescriptionIsNamedByTheTime) {
    ServidorSmtp s(Modo::StartTls);
    TZorvMail m;
    configurar(m, s);
    m.AddAddress("cliente@example.com");
    std::istringstream fluxo("dados");
    m.AddAttachment(&fluxo, "");
    m.Send();
    TempDir leitura;
    const auto partes = s.partes(1, leitura);
    ASSERT_EQ(partes.size(), 2u);
    const std::string prefixo = "application/octet-stream|attachment|file_";
    ASSERT_EQ(partes[1].rfind(prefixo, 0), 0u) << partes[1];
    // Keeps only what follows "file_". The final character dropped is the separator before the
    // empty content id, so "file_123456789|" would leave "123456789".
    const std::string digitos = partes[1].substr(prefixo.size(), partes[1].size() - prefixo.size() - 1);
    EXPECT_EQ(digitos.size(), 9u) << digitos;
    EXPECT_EQ(digitos.find_first_not_of("0123456789"), std::string::npos) << digitos;
}

// Each case makes a different step fail and checks that the exception, LastError() and the last
// status event agree. A refused password, a dead port and an untrusted certificate share one text,
// because all three count as a failed login.
TEST_F(ZorvMailTest, FailuresGiveTheFailingStepsText) {
    ServidorSmtp tls(Modo::StartTls);
    ServidorSmtp::Opcoes oFecha;
    oFecha.fecharNoRcpt = true;
    ServidorSmtp fecha(oFecha);
    TempDir outro;
    // This certificate is signed by itself, not by the test CA that configurar() sets as trust
    // store, so the client has to refuse it.
    CertificadoAutoAssinado(outro);
    ServidorSmtp::Opcoes oEstranho;
    oEstranho.modo = Modo::TlsImplicito;
    oEstranho.certificado = (outro / "cert.pem").string();
    oEstranho.chave = (outro / "key.pem").string();
    ServidorSmtp estranho(oEstranho);
    const std::string portaMorta = std::to_string(PortaLivre());
    struct Caso {
        const char* nome;
        // Runs before the common settings below and captures the servers by reference, so it can
        // point the mail at whichever one the case needs.
        std::function<void(TZorvMail&)> prepara;
        const char* erro;
    } casos[] = {
        {"senha recusada", [&](TZorvMail& m) { configurar(m, tls), m.SetPassword("errada"); },
         "SMTP Error: Unable to Login."},
        {"servidor inalcançável", [&](TZorvMail& m) { configurar(m, tls), m.SetPort(portaMorta); },
         "SMTP Error: Unable to Login."},
        {"servidor fecha no meio", [&](TZorvMail& m) { configurar(m, fecha); }, "SMTP Error: Unable to send MailTo."},
        {"certificado de outra autoridade", [&](TZorvMail& m) { configurar(m, estranho), m.SetSSL = true; },
         "SMTP Error: Unable to Login."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZorvMail m;
        c.prepara(m);
        m.Attempts = 1;
        m.AddAddress("cliente@example.com");
        std::vector<TMailStatus> passos;
        m.OnMailProcess = [&](TZorvMail&, TMailStatus st) { passos.push_back(st); };
        EXPECT_EQ(MensagemDaExcecao([&] { m.Send(); }), c.erro);
        EXPECT_EQ(m.LastError(), c.erro);
        ASSERT_FALSE(passos.empty());
        EXPECT_EQ(passos.back(), pmsError);
    }
    EXPECT_EQ(tls.mensagens() + fecha.mensagens() + estranho.mensagens(), 0);
    // No AUTH line means the client gave up on the certificate before sending any login.
    EXPECT_TRUE(estranho.linhasLog("AUTH ").empty());

    // These calls are rejected for their arguments alone, so this mail needs no server.
    TZorvMail m;
    EXPECT_EQ(MensagemDaExcecao([&] { m.AddAttachment((pasta_ / "nao-existe.xml").string()); }),
              "Add Attachment: File not Exists.");
    EXPECT_EQ(MensagemDaExcecao([&] { m.AddAttachment(static_cast<std::istream*>(nullptr), "x"); }),
              "Add Attachment: Access Violation.");
    EXPECT_EQ(MensagemDaExcecao([&] { m.Assign(nullptr); }), "Source must be TZorvMail");
    EXPECT_EQ(MensagemDaExcecao([&] { TZorvMailThread::Iniciar(nullptr); }), "MailToClone not specified");
}

TEST_F(ZorvMailTest, PasswordGoesOverPlainConnectionOnlyWhenAllowed) {
    ServidorSmtp::Opcoes o;
    o.modo = Modo::Simples;
    // The server offers a login without TLS, so the refusal that follows has to come from the
    // client.
    o.authSemTls = true;
    ServidorSmtp s(o);
    TZorvMail m;
    configurar(m, s);
    m.AddAddress("cliente@example.com");
    EXPECT_EQ(MensagemDaExcecao([&] { m.Send(); }), "SMTP Error: Unable to Login.");
    // The attempt ends before AUTH, so the password has not crossed the plain connection.
    EXPECT_TRUE(s.linhasLog("AUTH ").empty()) << s.log();
    EXPECT_EQ(s.mensagens(), 0);

    m.PermiteSenhaSemTLS = true;
    // The failed send kept the recipient, so the same object can be sent again once the setting
    // allows it.
    m.Send();
    EXPECT_EQ(s.linhasLog("AUTH "), std::vector<std::string>{"AUTH PLAIN loja tls=0"});
    EXPECT_EQ(s.mensagens(), 1);
}

TEST_F(ZorvMailTest, EachStepIsTriedAttemptsTimesAndAtLeastOnce) {
    ServidorSmtp s(Modo::StartTls);
    struct Caso {
        int attempts;
        std::size_t tentativas;
    } casos[] = {{0, 1}, {1, 1}, {3, 3}};
    // The server's log grows over all the cases, so each one counts only the new lines. The
    // running totals are 1, 2 and 5, which give 1, 1 and 3 attempts.
    std::size_t antes = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.attempts);
        TZorvMail m;
        configurar(m, s);
        m.SetPassword("errada");
        m.Attempts = static_cast<std::uint8_t>(c.attempts);
        m.AddAddress("cliente@example.com");
        EXPECT_EQ(MensagemDaExcecao([&] { m.Send(); }), "SMTP Error: Unable to Login.");
        const auto auths = s.linhasLog("AUTH ").size();
        EXPECT_EQ(auths - antes, c.tentativas);
        antes = auths;
    }
    // Attempts 0 still sends.
    TZorvMail m;
    configurar(m, s);
    m.Attempts = 0;
    m.AddAddress("cliente@example.com");
    m.Send();
    EXPECT_EQ(s.mensagens(), 1);
}

TEST_F(ZorvMailTest, ClearedReRaiseFlagEndsInSilentAbortKeepingTheMessage) {
    ServidorSmtp s(Modo::StartTls);
    TZorvMail m;
    configurar(m, s);
    m.SetPassword("errada");
    m.Attempts = 1;
    m.AddAddress("cliente@example.com");
    m.AltBody = {"texto"};
    m.Subject = "Assunto";
    std::istringstream fluxo("xml");
    m.AddAttachment(&fluxo, "nota.xml");
    std::string visto;
    // The flag arrives as true, meaning the original error will be raised. Clearing it doesn't
    // turn the failure into success: Send still throws, but with EAbort in place of the error
    // text.
    m.OnMailException = [&](TZorvMail&, const std::exception& e, bool& relancar) {
        EXPECT_TRUE(relancar);
        visto = e.what();
        relancar = false;
    };
    EXPECT_THROW(m.Send(), platform::EAbort);
    EXPECT_EQ(visto, "SMTP Error: Unable to Login.");
    EXPECT_EQ(m.To(), std::vector<std::string>{"cliente@example.com"});
    EXPECT_EQ(m.AltBody, std::vector<std::string>{"texto"});
    EXPECT_EQ(m.Subject, "Assunto");
    EXPECT_EQ(m.Attachments().size(), 1u);
    // The composed stream exists already because composing comes before the login that failed.
    EXPECT_FALSE(m.MailStream().empty());

    // Left in place, the same message goes once the login is right.
    m.SetPassword("segredo");
    // The stream behind the attachment is still in scope here, so the second send can include it
    // again.
    m.Send();
    EXPECT_EQ(s.mensagens(), 1);
}

// Tasks handed to the "main thread" by the worker, run when the test drains them.
class FilaPrincipal {
public:
    // Blocks the calling worker until its task has run on the draining thread. Never call it from
    // that thread: it would wait for a task that only it can run.
    void despachar(const std::function<void()>& tarefa) {
        std::promise<void> feito;
        auto f = feito.get_future();
        {
            std::lock_guard<std::mutex> l(m_);
            // Capturing by reference is valid only because this call waits below: tarefa and feito
            // stay alive until set_value() has released the wait.
            fila_.push_back([&] {
                tarefa();
                feito.set_value();
            });
        }
        cv_.notify_all();
        f.wait();
    }
    // Runs tasks on this thread until pronto() holds (bounded by 20 s).
    void drenar(const std::function<bool()>& pronto) {
        auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pronto() && std::chrono::steady_clock::now() < prazo) {
            std::function<void()> t;
            {
                std::unique_lock<std::mutex> l(m_);
                // Waiting in slices of at most 50 ms lets pronto() and the deadline be checked
                // again even when no task arrives; an empty queue after the wait just starts
                // another round.
                cv_.wait_until(l, std::min(prazo, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)),
                               [&] { return !fila_.empty(); });
                if (fila_.empty()) continue;
                t = std::move(fila_.front());
                fila_.pop_front();
            }
            // Runs after the lock is released, so other workers can queue tasks meanwhile. The
            // worker that queued this one resumes when it ends.
            t();
        }
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    // First in, first out, and touched only while m_ is held.
    std::deque<std::function<void()>> fila_;
};

TEST_F(ZorvMailTest, ThreadedSendsReportOnTheMainThreadOneAfterTheOther) {
    ServidorSmtp s(Modo::StartTls);
    FilaPrincipal fila;
    // Installed before the first Send, since the workers deliver their events through it. It
    // refers to the local queue and therefore has to be removed before the test returns.
    SetDespachanteMail([&](const std::function<void()>& t) { fila.despachar(t); });
    const auto principal = std::this_thread::get_id();
    std::vector<std::string> eventos;
    bool foraDoPrincipal = false;
    int terminados = 0;
    TZorvMail m;
    configurar(m, s);
    m.UseThread = true;
    m.OnBeforeMailProcess = [&](TZorvMail& mm) {
        foraDoPrincipal |= std::this_thread::get_id() != principal;
        eventos.push_back("antes " + mm.Subject);
    };
    m.OnAfterMailProcess = [&](TZorvMail& mm) {
        foraDoPrincipal |= std::this_thread::get_id() != principal;
        eventos.push_back("depois");
        ++terminados;
    };
    // A failed send also counts as finished; otherwise an unexpected error would keep the drain
    // waiting for its full 20 s.
    m.OnMailException = [&](TZorvMail&, const std::exception& e, bool& relancar) {
        eventos.push_back(std::string("erro ") + e.what());
        ++terminados;
    };
    for (const char* assunto : {"primeiro", "segundo"}) {
        m.Subject = assunto;
        m.AddAddress("cliente@example.com");
        m.AltBody = {assunto};
        // Returns before delivery. Both sends are started without draining in between, so their
        // events have to wait in the queue until drenar() runs.
        m.Send();
        // The caller's component is free again at once.
        m.Clear();
    }
    fila.drenar([&] { return terminados == 2; });
    // The order matters. Workers can be blocked on queued events, so waiting for them before
    // draining would hang. The last event only shows that its handler ran, so the workers are
    // still awaited before the dispatcher is removed.
    TZorvMailThread::AguardarEnvios();
    SetDespachanteMail(nullptr);
    EXPECT_FALSE(foraDoPrincipal);
    // Two events per send, "antes" with its subject and then "depois". Which of the two sends goes
    // first is not checked.
    ASSERT_EQ(eventos.size(), 4u) << ::testing::PrintToString(eventos);
    // One send's events never interleave with the other's.
    EXPECT_EQ(eventos[1], "depois");
    EXPECT_EQ(eventos[3], "depois");
    EXPECT_EQ(s.mensagens(), 2);

    // A failed threaded send ends quietly after its exception event.
    m.SetPassword("errada");
    m.Attempts = 1;
    m.AddAddress("cliente@example.com");
    // The counter stands at 2 from the first half; without the reset the drain below would wait
    // for a value it has passed.
    terminados = 0;
    SetDespachanteMail([&](const std::function<void()>& t) { fila.despachar(t); });
    m.Send();
    fila.drenar([&] { return terminados == 1; });
    TZorvMailThread::AguardarEnvios();
    SetDespachanteMail(nullptr);
    EXPECT_EQ(eventos.back(), "erro SMTP Error: Unable to Login.");
}

TEST_F(ZorvMailTest, FiscalComponentMailsThroughItsLink) {
    TZorvNFe nfe;
    EXPECT_EQ(MensagemDaExcecao([&] { nfe.EnviarEmail("a@example.com", "x"); }), "Componente ZorvMail não associado");
    ServidorSmtp s(Modo::StartTls);
    std::vector<int> estados;
    nfe.OnStatusChange = [&](TZorvDFe&) { estados.push_back(nfe.Status()); };
    {
        // The inner scope destroys the mailer while the invoice component lives on, which the
        // final check depends on.
        TZorvMail m;
        configurar(m, s);
        nfe.SetMAIL(&m);
        const std::vector<std::string> linhas{"<b>Nota</b> emitida", "obrigado"};
        const std::vector<std::string> copias{"copia@example.com"};
        std::istringstream xml("<nfeProc/>");
        // The semicolon inside the quoted name must not split the list, so "Silva; Filhos" stays
        // one recipient and the text yields two addresses.
        nfe.EnviarEmail("\"Silva; Filhos\" <a@example.com>;b@example.com", "Sua NFC-e", &linhas, &copias, nullptr, &xml,
                        "nota.xml");
        EXPECT_EQ(s.linhasLog("RCPT "),
                  (std::vector<std::string>{"RCPT a@example.com", "RCPT b@example.com", "RCPT copia@example.com"}));
        TempDir leitura;
        EXPECT_EQ(s.partes(1, leitura), (std::vector<std::string>{"multipart/mixed|||", "text/plain|inline||",
                                                                  "text/xml|attachment|nota.xml|"}));
        // The lines contain markup but go out as plain text, with the tags stripped and one line
        // per entry.
        EXPECT_EQ(ReadFile(leitura / "parte-1"), "Nota emitida\nobrigado\n");
        EXPECT_EQ(ReadFile(leitura / "parte-2"), "<nfeProc/>");
        // The status changes to stNFeEmail for the send and returns to stIdle afterwards, giving
        // two events.
        EXPECT_EQ(estados, (std::vector<int>{stNFeEmail, stIdle}));
        nfe.EnviarEmail("c@example.com, d@example.com", "Outra");
        // A comma separates addresses too: two more recipients on top of the three logged before
        // make 5.
        EXPECT_EQ(s.linhasLog("RCPT ").size(), 5u);
    }
    // The destroyed sender leaves no dangling link.
    EXPECT_EQ(nfe.MAIL(), nullptr);
}

TEST_F(ZorvMailTest, OtherCharsetConvertsTheUtf8TextsOnce) {
    ServidorSmtp s(Modo::StartTls);
    TZorvMail m;
    configurar(m, s);
    m.DefaultCharset = CP1252;
    m.AddAddress("cliente@example.com");
    m.Subject = "Ação";
    m.AltBody = {"Olá ✓"};
    m.Send();
    const std::string recebida = s.mensagem(1);
    EXPECT_TRUE(contem(recebida, "charset=windows-1252")) << recebida;
    // In windows-1252 "á" is the single byte E1, written =E1 in quoted-printable. The check mark
    // has no place in that charset and turns into "?". Converting twice would garble the accented
    // letter.
    EXPECT_TRUE(contem(recebida, "Ol=E1 ?")) << recebida;
    TempDir leitura;
    // Called for the files it writes; the headers are read from there, decoded back to UTF-8.
    s.partes(1, leitura);
    EXPECT_TRUE(contem(ReadFile(leitura / "cabecalhos.txt"), "Subject: Ação\n"));
}

}  // namespace
}  // namespace zorv::test
