#pragma once
// MIME message text (RFC 5322 header, RFC 2045..2047 parts and encodings) for the e-mail sender.
#include <string>
#include <string_view>
#include <vector>

namespace zorv::fiscal {

// Character sets a message can be written in.
enum TMimeChar { UTF_8, CP1252, ISO_8859_1, CP437, CP850, CP852, CP860 };
// Priority header of a message.
enum TMessPriority { MP_unknown, MP_low, MP_normal, MP_high };

// The MIME name of a character set ("utf-8", "windows-1252", ...).
std::string NomeCharsetMime(TMimeChar c);
// The program's UTF-8 text written in the character set; a character it lacks falls back to its
// plain letter, else '?'. UTF_8 returns the text unchanged.
std::string ConverterParaCharset(std::string_view utf8, TMimeChar c);

// One attachment part: its bytes, the name it goes by and whether it is an inline related part.
struct ParteAnexo {
    std::string descricao;
    std::string conteudo;
    bool emLinha = false;
};

// Everything the composed message holds; texts are already in the message's character set.
struct MensagemMime {
    TMimeChar charset = UTF_8;
    std::string de;
    std::vector<std::string> para;
    std::vector<std::string> cc;
    std::vector<std::string> responderPara;
    std::string assunto;
    TMessPriority prioridade = MP_normal;
    // Address for "Disposition-Notification-To", put first; empty for none.
    std::string confirmacaoLeitura;
    std::string mailer;
    // Root "multipart/alternative" (text, then a related part holding the rest) or "multipart/mixed".
    bool alternativa = false;
    bool temTexto = false;
    std::string texto;
    bool temHtml = false;
    std::string html;
    std::vector<ParteAnexo> anexos;
};

// The message as CRLF text ready for the DATA step (no dot-stuffing).
std::string ComporMensagemMime(const MensagemMime& m);

// The address part of "\"Name\" <addr>" or "addr".
std::string EnderecoDe(std::string_view entrada);
// A MIME type for the file name by its extension; "application/octet-stream" when unknown.
std::string TipoMimeDe(std::string_view nome);

}  // namespace zorv::fiscal
