/*
 * Failure details from OpenSSL, libxml2 and xmlsec are collected into one text, with entries
 * separated by CR LF. Reading a source also empties it, so a report must be taken once, on the
 * thread where the failure happened, before other work adds errors.
 */
#include "fiscal/services/donos.h"

#include <libxml/xmlerror.h>
#include <openssl/err.h>

#include <algorithm>

namespace zorv::fiscal::detail {

namespace {

// Filled by GuardarErroXmlsec and emptied only by UltimoErroXml; each thread has its own copy.
thread_local std::string errosXmlsec;

std::string semFimDeLinha(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

void juntar(std::string& r, const std::string& parte) {
    if (parte.empty()) return;
    if (!r.empty()) r += "\r\n";
    r += parte;
}

}  // namespace

// Five single-line entries contain four line breaks, so a sixth is dropped until the buffer is
// emptied.
void GuardarErroXmlsec(const char* funcao, const char* objeto, const char* sujeito, int motivo, const char* msg) {
    // One failure reports up its call chain; the first lines say what failed.
    if (std::count(errosXmlsec.begin(), errosXmlsec.end(), '\n') >= 4) return;
    std::string linha = "xmlsec " + std::to_string(motivo);
    if (funcao) linha += std::string(" em ") + funcao;
    if (objeto && *objeto) linha += std::string(" (") + objeto + ")";
    if (sujeito && *sujeito) linha += std::string(" ") + sujeito;
    if (msg && *msg) linha += std::string(": ") + msg;
    juntar(errosXmlsec, linha);
}

std::string ErrosOpenSSL() {
    std::string r;
    const char* dados = nullptr;
    int flags = 0;
    // Each call removes the oldest entry from the thread's queue, and zero means it is empty.
    for (unsigned long e = ERR_get_error_all(nullptr, nullptr, nullptr, &dados, &flags); e != 0;
         e = ERR_get_error_all(nullptr, nullptr, nullptr, &dados, &flags)) {
        char texto[256];
        ERR_error_string_n(e, texto, sizeof texto);
        std::string linha = texto;
        // The extra data is readable text only when ERR_TXT_STRING is set.
        if (dados && *dados && (flags & ERR_TXT_STRING)) linha += std::string(" (") + dados + ")";
        juntar(r, "OpenSSL " + linha);
    }
    return r;
}

std::string UltimoErroXml() {
    std::string r;
    if (const xmlError* e = xmlGetLastError(); e && e->code != 0) {
        std::string linha = "libxml2 " + std::to_string(e->code);
        if (e->line > 0) linha += " linha " + std::to_string(e->line);
        if (e->message) linha += ": " + semFimDeLinha(e->message);
        r = linha;
    }
    // Must follow the copying above, because e points into the record being reset.
    xmlResetLastError();
    juntar(r, errosXmlsec);
    errosXmlsec.clear();
    return r;
}

std::string RelatorioBiblioteca() {
    std::string r = ErrosOpenSSL();
    juntar(r, UltimoErroXml());
    return r;
}

}  // namespace zorv::fiscal::detail
