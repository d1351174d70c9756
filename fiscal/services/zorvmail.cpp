/*
 * Composes a MIME message from the fields, recipients and attachments of the object and delivers
 * it over SMTP. Send either runs MailProcess at once or hands a full copy to a thread. MailProcess
 * composes first, then walks the SMTP dialogue from login to logout, reporting each stage through
 * OnMailProcess and repeating a refused step through tentar. Failures found here end in falhar,
 * which closes the connection and always throws. The message data is cleared only after a complete
 * send.
 */
#include "fiscal/services/zorvmail.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fiscal/services/zorvdfe.h"
#include "fiscal/services/zorvmailthread.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// Puts CR LF between lines and none after the last: "a" and "b" give "a\r\nb", and an empty list
// gives "".
std::string juntarLinhas(const std::vector<std::string>& linhas) {
    std::string r;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (i) r += "\r\n";
        r += linhas[i];
    }
    return r;
}

std::string minusculas(std::string s) {
    // tolower is undefined for negative values, which bytes of UTF-8 letters can be where char is
    // signed, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A blank name gives the bare address; the name "Suporte" gives "Suporte" in quotes followed by
// the address in angle brackets.
std::string comNome(const std::string& endereco, const std::string& nome) {
    return platform::trim(nome).empty() ? endereco : "\"" + nome + "\" <" + endereco + ">";
}

}  // namespace

TZorvMail::TZorvMail() = default;

TZorvMail::~TZorvMail() {
    // A component may have been linked to another sender since, so the link is cleared only where
    // it still points here.
    for (TZorvDFe* d : ligados_)
        if (d->mail_ == this) d->mail_ = nullptr;
}

void TZorvMail::AddAddress(const std::string& endereco, const std::string& nome) {
    to_.push_back(comNome(endereco, nome));
}

void TZorvMail::AddCC(const std::string& endereco, const std::string& nome) { cc_.push_back(comNome(endereco, nome)); }

// Only the path is kept; compor reads the contents, so the file must still exist when the message
// is sent.
void TZorvMail::AddAttachment(const std::string& arquivo, const std::string& descricao) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) falhar("Add Attachment: File not Exists.");
    anexos_.push_back({arquivo, std::nullopt, descricao});
}

void TZorvMail::AddAttachment(std::istream* stream, const std::string& descricao) {
    if (!stream) falhar("Add Attachment: Access Violation.");
    // seekg fails on a stream whose failbit is set, so the state is cleared first. The bytes are
    // then copied from the start, whatever the position was, and the stream is not needed
    // afterwards.
    stream->clear();
    stream->seekg(0);
    std::string dados((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
    anexos_.push_back({"", std::move(dados), descricao});
}

void TZorvMail::ClearAttachments() { anexos_.clear(); }

// Drops what belongs to one message; sender, server settings, options and handlers stay for the
// next.
void TZorvMail::Clear() {
    ClearAttachments();
    smtp_.Reset();
    to_.clear();
    cc_.clear();
    mensagem_.clear();
    ReplyTo.clear();
    BCC.clear();
    Subject.clear();
    Body.clear();
    AltBody.clear();
}

void TZorvMail::Send() {
    if (!UseThread) {
        MailProcess();
        return;
    }
    // The thread gets its own copy, so this object can be changed meanwhile. It is not cleared on
    // this route and keeps its recipients and attachments.
    auto copia = std::make_unique<TZorvMail>();
    copia->Assign(this);
    TZorvMailThread::Iniciar(std::move(copia));
}

void TZorvMail::Assign(const TZorvMail* origem) {
    if (!origem) throw platform::Exception("Source must be TZorvMail");
    // Without this, ClearAttachments below would empty the very list that is then copied.
    if (origem == this) return;
    smtp_.Host = origem->smtp_.Host;
    smtp_.Port = origem->smtp_.Port;
    smtp_.Username = origem->smtp_.Username;
    smtp_.Password = origem->smtp_.Password;
    SetSSL = origem->SetSSL;
    SetTLS = origem->SetTLS;
    Priority = origem->Priority;
    ReadingConfirmation = origem->ReadingConfirmation;
    IsHTML = origem->IsHTML;
    UseThread = origem->UseThread;
    Attempts = origem->Attempts;
    From = origem->From;
    FromName = origem->FromName;
    Subject = origem->Subject;
    DefaultCharset = origem->DefaultCharset;
    IDECharset = origem->IDECharset;
    PermiteSenhaSemTLS = origem->PermiteSenhaSemTLS;
    ArquivoCA = origem->ArquivoCA;
    TimeOut = origem->TimeOut;
    OnBeforeMailProcess = origem->OnBeforeMailProcess;
    OnMailProcess = origem->OnMailProcess;
    OnAfterMailProcess = origem->OnAfterMailProcess;
    OnMailException = origem->OnMailException;
    // Handlers are copied before the attachments because AddAttachment fails when a file is gone,
    // and falhar then reports through them.
    ClearAttachments();
    for (const auto& a : origem->anexos_) {
        if (a.Stream) {
            std::istringstream s(*a.Stream);
            AddAttachment(&s, a.Description);
        } else {
            AddAttachment(a.FileName, a.Description);
        }
    }
    Body = origem->Body;
    AltBody = origem->AltBody;
    ReplyTo = origem->ReplyTo;
    BCC = origem->BCC;
    to_ = origem->to_;
    cc_ = origem->cc_;
}

void TZorvMail::relatar(TMailStatus s) {
    if (OnMailProcess) OnMailProcess(*this, s);
}

// Never returns, and callers rely on that. The connection is closed before any handler runs; if
// OnMailException turns relancar off, EAbort is thrown instead, so the send still stops.
void TZorvMail::falhar(const std::string& texto) {
    lastError_ = texto;
    smtp_.Fechar();
    relatar(pmsError);
    platform::Exception e(texto);
    if (!OnMailException) throw e;
    bool relancar = true;
    OnMailException(*this, e, relancar);
    if (relancar) throw e;
    throw platform::EAbort();
}

// Runs the step until it answers true, at most Attempts times and at least once: Attempts 0 gives
// one try, 3 up to three. An exception from the step is not caught and ends the tries.
template <class Passo>
void TZorvMail::tentar(const std::string& texto, Passo passo) {
    const int vezes = std::max<int>(1, Attempts);
    for (int i = 0; i < vezes; ++i)
        if (passo()) return;
    falhar(texto);
}

void TZorvMail::compor() {
    // Bodies and subject are UTF-8; another message charset gets one conversion here, on copies,
    // so that a failed send can be retried with the texts unchanged.
    const TMimeChar cs = DefaultCharset;
    auto conv = [cs](const std::string& s) { return ConverterParaCharset(s, cs); };

    relatar(pmsConfigHeaders);
    MensagemMime m;
    m.charset = cs;
    m.assunto = conv(Subject);
    m.de = conv(comNome(From, FromName));
    m.para = to_;
    m.cc = cc_;
    m.responderPara = ReplyTo;
    // These are the message's own copies, so to_, cc_ and ReplyTo keep their UTF-8 text.
    for (auto* l : {&m.para, &m.cc, &m.responderPara})
        for (auto& e : *l) e = conv(e);
    if (ReadingConfirmation) m.confirmacaoLeitura = From;
    m.prioridade = Priority;
    m.mailer = "Synapse - ZorvMail";

    relatar(pmsAddingMimeParts);
    // Alternative parts need two versions of the text, so both an HTML body and AltBody must be
    // present.
    m.alternativa = IsHTML && !Body.empty() && !AltBody.empty();
    if (!AltBody.empty()) {
        m.temTexto = true;
        m.texto = conv(juntarLinhas(AltBody));
    }
    const std::string corpo = juntarLinhas(Body);
    if (IsHTML && !Body.empty()) {
        m.temHtml = true;
        m.html = conv(corpo);
    }
    const std::string corpoMinusculo = minusculas(corpo);
    for (const auto& a : anexos_) {
        ParteAnexo p;
        p.descricao = a.Description;
        // An attachment without a description is named after its file, "/tmp/nota.xml" becoming
        // "nota.xml", or after the current time if it came from a stream.
        if (platform::trim(p.descricao).empty())
            p.descricao = a.Stream ? "file_" + platform::FormatDateTime("hhnnsszzz", platform::Now())
                                   : std::filesystem::path(a.FileName).filename().string();
        if (a.Stream) {
            p.conteudo = *a.Stream;
        } else {
            std::ifstream f(a.FileName, std::ios::binary);
            // The file was there when attached but may have gone or become unreadable since.
            if (!f) falhar("Add Attachment: File not Exists.");
            p.conteudo.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        // An attachment is inline when the HTML body holds a colon followed by its name:
        // "cid:logo.png" matches the description "Logo.PNG", as both sides are lowercased.
        p.emLinha = IsHTML && corpoMinusculo.find(":" + minusculas(p.descricao)) != std::string::npos;
        m.anexos.push_back(std::move(p));
    }
    mensagem_ = ComporMensagemMime(m);
}

void TZorvMail::MailProcess() {
    // Comes before compor, so changes the handler makes to the fields still reach the message.
    if (OnBeforeMailProcess) OnBeforeMailProcess(*this);
    relatar(pmsStartProcess);
    compor();

    smtp_.FullSSL = SetSSL;
    smtp_.AutoTLS = SetTLS;
    smtp_.PermiteSenhaSemTLS = PermiteSenhaSemTLS;
    smtp_.ArquivoCA = ArquivoCA;
    // Values below 1 count as 1: TimeOut 30 gives 30000, and 0 gives 1000.
    smtp_.TimeOut = std::max(1, TimeOut) * 1000;

    relatar(pmsLoginSMTP);
    tentar("SMTP Error: Unable to Login.", [&] { return smtp_.Login(); });
    relatar(pmsStartSends);
    // Announces the size of mensagem_, so the message must already be composed.
    tentar("SMTP Error: Unable to send MailFrom.", [&] { return smtp_.MailFrom(From, mensagem_.size()); });
    relatar(pmsSendTo);
    // A single recipient still refused after all tries stops the whole send before any data goes
    // out.
    for (const auto& e : to_) tentar("SMTP Error: Unable to send MailTo.", [&] { return smtp_.MailTo(EnderecoDe(e)); });
    if (!cc_.empty()) {
        relatar(pmsSendCC);
        for (const auto& e : cc_)
            tentar("SMTP Error: Unable to send CC list.", [&] { return smtp_.MailTo(EnderecoDe(e)); });
    }
    if (!BCC.empty()) {
        relatar(pmsSendBCC);
        // These addresses go to the server only; compor puts them in no header, so the other
        // recipients do not see them.
        for (const auto& e : BCC)
            tentar("SMTP Error: Unable to send BCC list.", [&] { return smtp_.MailTo(EnderecoDe(e)); });
    }
    // Reply-To addresses are a header only: they are not recipients.
    relatar(pmsSendData);
    tentar("SMTP Error: Unable to send Mail data.", [&] { return smtp_.MailData(mensagem_); });
    relatar(pmsLogoutSMTP);
    tentar("SMTP Error: Unable to Logout.", [&] { return smtp_.Logout(); });
    relatar(pmsDone);
    // The handler runs before Clear and can still read the fields of the message just sent.
    if (OnAfterMailProcess) OnAfterMailProcess(*this);
    Clear();
}

}  // namespace zorv::fiscal
