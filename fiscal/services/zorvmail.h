#pragma once
// E-mail sender: composes a MIME message and sends it by SMTP, at once or on a worker thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "fiscal/services/clientesmtp.h"
#include "fiscal/services/mensagemmime.h"

namespace zorv::fiscal {

class TZorvDFe;
class TZorvMail;

// Progress of a send, in the order the steps run.
enum TMailStatus {
    pmsStartProcess,
    pmsConfigHeaders,
    pmsAddingMimeParts,
    pmsLoginSMTP,
    pmsStartSends,
    pmsSendTo,
    pmsSendCC,
    pmsSendBCC,
    pmsSendReplyTo,
    pmsSendData,
    pmsLogoutSMTP,
    pmsDone,
    pmsError
};

using TZorvMailNotify = std::function<void(TZorvMail&)>;
using TZorvOnMailProcess = std::function<void(TZorvMail&, TMailStatus)>;
// (mail, exception, re-raise flag): clearing the flag drops the exception (silent abort).
using TZorvOnMailException = std::function<void(TZorvMail&, const std::exception&, bool&)>;

// One attachment: a file (FileName) or an owned copy of a stream's bytes (Stream).
struct TMailAttachment {
    std::string FileName;
    std::optional<std::string> Stream;
    std::string Description;
};

class TZorvMail {
public:
    TZorvMail();
    // Clears the link of every fiscal component that points here.
    ~TZorvMail();
    TZorvMail(const TZorvMail&) = delete;
    TZorvMail& operator=(const TZorvMail&) = delete;

    // Server and login, held by the SMTP client. The password is never logged.
    const std::string& Host() const { return smtp_.Host; }
    void SetHost(const std::string& v) { smtp_.Host = v; }
    const std::string& Port() const { return smtp_.Port; }
    void SetPort(const std::string& v) { smtp_.Port = v; }
    const std::string& Username() const { return smtp_.Username; }
    void SetUsername(const std::string& v) { smtp_.Username = v; }
    const std::string& Password() const { return smtp_.Password; }
    void SetPassword(const std::string& v) { smtp_.Password = v; }

    bool SetSSL = false;
    bool SetTLS = false;
    TMessPriority Priority = MP_normal;
    bool ReadingConfirmation = false;
    bool IsHTML = false;
    bool UseThread = false;
    // Tries of each SMTP step; below 1 counts as 1.
    std::uint8_t Attempts = 3;
    std::string From;
    std::string FromName;
    std::string Subject;
    TMimeChar DefaultCharset = UTF_8;
    // Kept for the settings; the program's texts are UTF-8 whatever it says.
    TMimeChar IDECharset = CP1252;
    // The password may go over a connection without TLS (off: the login step fails instead).
    bool PermiteSenhaSemTLS = false;
    // Trust store the server's certificate is verified against.
    std::string ArquivoCA = "/etc/ssl/certs/ca-certificates.crt";
    // Time-out of the connection and of each server reply, in seconds.
    int TimeOut = 60;

    TZorvMailNotify OnBeforeMailProcess;
    TZorvOnMailProcess OnMailProcess;
    TZorvMailNotify OnAfterMailProcess;
    TZorvOnMailException OnMailException;

    // Main (HTML when IsHTML) body and plain-text alternative, one entry per line.
    std::vector<std::string> Body;
    std::vector<std::string> AltBody;
    // Reply-To addresses (a header only) and BCC addresses (envelope only).
    std::vector<std::string> ReplyTo;
    std::vector<std::string> BCC;
    const std::vector<std::string>& To() const { return to_; }
    const std::vector<std::string>& CC() const { return cc_; }
    const std::vector<TMailAttachment>& Attachments() const { return anexos_; }
    // The text of the last composed message.
    const std::string& MailStream() const { return mensagem_; }
    // Text of the last step failure.
    const std::string& LastError() const { return lastError_; }
    // The SMTP client, for its last reply.
    const ClienteSmtp& SMTP() const { return smtp_; }

    // "\"name\" <address>" when the name is not blank, else the address.
    void AddAddress(const std::string& endereco, const std::string& nome = "");
    void AddCC(const std::string& endereco, const std::string& nome = "");
    // A file attachment; a missing file fails with "Add Attachment: File not Exists.".
    void AddAttachment(const std::string& arquivo, const std::string& descricao = "");
    // A copy of the whole stream; no stream fails with "Add Attachment: Access Violation.".
    void AddAttachment(std::istream* stream, const std::string& descricao);
    void ClearAttachments();
    // Empties attachments, recipients, message, Reply-To, BCC, subject and bodies (RSET when
    // connected); settings and events stay.
    void Clear();
    // Sends now, or on a worker thread with UseThread (returning at once).
    void Send();
    // Composes and sends on this thread; each failed step raises its "SMTP Error: ..." text
    // unless OnMailException clears the re-raise flag (then platform::EAbort).
    void MailProcess();
    // Copies settings, events, bodies, lists and attachments; no source raises
    // "Source must be TZorvMail".
    void Assign(const TZorvMail* origem);

private:
    friend class TZorvDFe;
    ClienteSmtp smtp_;
    std::vector<std::string> to_;
    std::vector<std::string> cc_;
    std::vector<TMailAttachment> anexos_;
    std::string mensagem_;
    std::string lastError_;
    std::vector<TZorvDFe*> ligados_;

    void relatar(TMailStatus s);
    [[noreturn]] void falhar(const std::string& texto);
    // Runs the step up to Attempts times; fails with texto after the last try.
    template <class Passo>
    void tentar(const std::string& texto, Passo passo);
    void compor();
};

}  // namespace zorv::fiscal
