/*
 * Validates XML text against a schema file with libxml2. Both entry points parse the text, obtain
 * the compiled schema through compilar and run validarDoc; they differ in which error they report,
 * the last one or the first. Compiled schemas are kept in a cache shared by all threads under
 * mutexCache, and errors reach the caller through an UltimoErro filled by the libxml2 callbacks.
 */
#include "fiscal/services/validadorschema.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/donos.h"

namespace zorv::fiscal::detail {

namespace {

using SchemaPtr = std::shared_ptr<xmlSchema>;

// File time and size as they were at compilation; a difference in either makes the entry stale.
// The shared pointer lets a validation in progress keep its schema when the entry is replaced.
struct SchemaCompilado {
    std::filesystem::file_time_type alterado;
    std::uintmax_t tamanho = 0;
    SchemaPtr schema;
};

// Guards the map only. Compilation runs outside the lock, so two threads may compile the same file
// at once, and the later one's entry stays.
std::mutex mutexCache;
std::map<std::string, SchemaCompilado>& cache() {
    static std::map<std::string, SchemaCompilado> c;
    return c;
}

struct UltimoErro {
    bool houve = false;
    int codigo = 0, linha = 0, posicao = 0;
    std::string texto;
};

// Each call overwrites the previous error, so after a run the last one remains. The text is copied
// because libxml2 owns the message only for the duration of the callback; int2 carries the column.
void guardarErro(void* dados, const xmlError* erro) {
    if (!erro) return;
    auto* ultimo = static_cast<UltimoErro*>(dados);
    ultimo->houve = true;
    ultimo->codigo = erro->code;
    ultimo->linha = erro->line;
    ultimo->posicao = erro->int2;
    ultimo->texto = erro->message ? erro->message : "";
}
void guardarErroMutavel(void* dados, xmlError* erro) { guardarErro(dados, erro); }
// Once an error is recorded the following ones are dropped, since they are often mere consequences
// of the first.
void guardarPrimeiroErro(void* dados, xmlError* erro) {
    if (!static_cast<UltimoErro*>(dados)->houve) guardarErro(dados, erro);
}

// libxml2 ends its messages with a line break, which would show in the caller's text.
std::string semQuebraFinal(std::string texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' ')) texto.pop_back();
    return texto;
}
void ignorarErro(void*, xmlError*) {}

// The compiled schema of the file, from the cache when the file has not changed; null with the message.
SchemaPtr compilar(const std::string& arqSchema, std::string& msgErro) {
    // With an error code a missing file does not throw here; it fails in xmlReadFile below and
    // yields a message instead.
    std::error_code ec;
    const auto alterado = std::filesystem::last_write_time(arqSchema, ec);
    const auto tamanho = std::filesystem::file_size(arqSchema, ec);
    {
        std::lock_guard<std::mutex> trava(mutexCache);
        auto it = cache().find(arqSchema);
        if (it != cache().end() && !ec && it->second.alterado == alterado && it->second.tamanho == tamanho)
            return it->second.schema;
    }
    // NONET keeps the parser from fetching anything over the network. doc is declared before the
    // parser context, so it is destroyed after the context that reads from it.
    XmlDocPtr doc(xmlReadFile(arqSchema.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET));
    if (!doc) {
        msgErro = "Erro: Schema não pode ser carregado ou está corrompido";
        return nullptr;
    }
    XmlSchemaParserCtxtPtr parser(xmlSchemaNewDocParserCtxt(doc.get()));
    if (!parser) {
        msgErro = "Erro: unable to create a parser context for the schema";
        return nullptr;
    }
    // Details of a faulty schema are discarded; the caller gets just the fixed message below.
    xmlSchemaSetParserStructuredErrors(parser.get(), ignorarErro, nullptr);
    SchemaPtr schema(XmlSchemaPtr(xmlSchemaParse(parser.get())));
    if (!schema) {
        msgErro = "Error: the schema itself is not valid";
        return nullptr;
    }
    std::lock_guard<std::mutex> trava(mutexCache);
    // The time and size were read before parsing. If the file changes in between, the stored
    // values no longer match it and the next call compiles again.
    if (!ec) cache()[arqSchema] = SchemaCompilado{alterado, tamanho, schema};
    return schema;
}

// 0 when the document is valid, 1 when not (its errors handed to guardar), -1 when the schema
// cannot be used (msgErro says why).
int validarDoc(xmlDoc* doc, const std::string& arqSchema, xmlStructuredErrorFunc guardar, UltimoErro& erros,
               std::string& msgErro) {
    // This local copy keeps the schema alive for as long as the validation context, destroyed
    // first, refers to it.
    SchemaPtr schema = compilar(arqSchema, msgErro);
    if (!schema) return -1;
    XmlSchemaValidCtxtPtr valid(xmlSchemaNewValidCtxt(schema.get()));
    if (!valid) {
        msgErro = "Error: unable to create a validation context for the schema";
        return -1;
    }
    xmlSchemaSetValidStructuredErrors(valid.get(), guardar, &erros);
    // xmlSchemaValidateDoc gives 0 for valid, a positive code for an invalid document and -1 for
    // an internal failure; the last two both become 1.
    return xmlSchemaValidateDoc(valid.get(), doc) == 0 ? 0 : 1;
}

}  // namespace

bool ValidarComSchema(const std::string& xml, const std::string& arqSchema, std::string& msgErro) {
    msgErro.clear();
    IniciarBibliotecasXML();
    // The tree is only read: small texts are kept inside their nodes.
    XmlDocPtr doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_COMPACT));
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        msgErro = "Erro: unable to parse";
        return false;
    }
    UltimoErro ultimo;
    const int r = validarDoc(doc.get(), arqSchema, guardarErroMutavel, ultimo, msgErro);
    if (r == 0) return true;
    // When the schema was unusable (r is -1), msgErro already holds the reason and stays as it is.
    if (r > 0 && ultimo.houve) msgErro = std::to_string(ultimo.codigo) + " - " + ultimo.texto;
    return false;
}

bool ValidarComSchemaPorPosicao(const std::string& xml, const std::string& arqSchema, std::string& msgErro) {
    msgErro.clear();
    IniciarBibliotecasXML();
    // The first error of the parse is the one that tells where the text breaks.
    UltimoErro leitura;
    // The handler is libxml2 state that outlives this call, so it is removed right after the
    // parse; otherwise later errors would be written to a local variable that is gone.
    xmlSetStructuredErrorFunc(&leitura, guardarPrimeiroErro);
    XmlDocPtr doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        // With no recorded error the numbers are all 0 and the text is "documento vazio".
        msgErro = "Não foi possível carregar o arquivo.\r\nErr: " + std::to_string(leitura.codigo) +
                  ", Lin: " + std::to_string(leitura.linha) + ", Pos: " + std::to_string(leitura.posicao) + " - " +
                  semQuebraFinal(leitura.houve ? leitura.texto : "documento vazio");
        return false;
    }
    UltimoErro primeiro;
    const int r = validarDoc(doc.get(), arqSchema, guardarPrimeiroErro, primeiro, msgErro);
    if (r < 0) return false;
    // For a valid document no error was recorded, so this leaves msgErro empty; otherwise it is
    // the first error's text, without code or position.
    msgErro = semQuebraFinal(primeiro.texto);
    return r == 0;
}

}  // namespace zorv::fiscal::detail
