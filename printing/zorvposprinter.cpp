/*
 * Takes a print job from tagged text to the bytes sent to the device. Imprimir joins the buffered
 * lines and its argument, converts the code page, has the tags translated and passes the result to
 * EnviarStringDevice. The translation calls back into TraduzirTag and TraduzirTagBloco, which ask
 * the current model object, classe_, for its commands and update the font, alignment and
 * configuration state, so the order of tags in a job matters. inicializada_ remembers whether the
 * printer has had its initialisation string, and EnviarStringDevice adds it when needed. TxRx
 * bypasses this path and speaks to the device directly.
 */
#include "printing/zorvposprinter.h"

#include <cctype>
#include <chrono>
#include <optional>
#include <thread>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_codificacao.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/datetime.h"
#include "platform/texto.h"
#include "printing/zorvescbematech.h"
#include "printing/zorvescdaruma.h"
#include "printing/zorvescdiebold.h"
#include "printing/zorvescelgin.h"
#include "printing/zorvescposepson.h"

namespace zorv::printing {

namespace {

using F = TZorvTipoFonte;

void esperar(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Accepts an optional sign and one to nine digits, with spaces around them. Nine digits fit in a
// 32-bit int, so std::stoi can't overflow: "+12" gives 12, while "-", "1a" and "1234567890" give
// no value.
std::optional<int> textoParaInteiro(const std::string& texto) {
    std::string t = platform::trimEspacos(texto);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i >= t.size() || t.size() - i > 9) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
    return std::stoi(t);
}

// A number is tried first, so "0" is false and "2" is true. Text that is neither a number nor true
// or false gives no value, which lets the caller keep its current setting.
std::optional<bool> textoParaBooleano(const std::string& texto) {
    if (auto n = textoParaInteiro(texto)) return *n != 0;
    const std::string t = platform::lower(platform::trimEspacos(texto));
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::string agora(const char* formato) { return platform::FormatDateTime(formato, platform::Now()); }

std::string filtrar(const std::string& s, const std::string& permitidos) {
    std::string r;
    for (char c : s)
        if (permitidos.find(c) != std::string::npos) r += c;
    return r;
}

// Returns exactly n digits: a short code gains zeros on the left, a long one loses digits on the
// right. With n = 12, "123" becomes "000000000123" and a 13-digit code loses its last digit.
std::string zerosEsquerdaCortado(std::string digitos, std::size_t n) {
    if (digitos.size() > n) return digitos.substr(0, n);
    return std::string(n - digitos.size(), '0') + digitos;
}

}  // namespace

void TZorvPosBuffer::Add(const std::string& linha) {
    linhas_.push_back(linha);
    // The handler runs inside this call, after the line is stored. With the printer's own handler,
    // the buffer may have been printed and emptied by the time Add returns.
    if (OnChange) OnChange();
}

void TZorvPosBuffer::AddStrings(const std::vector<std::string>& linhas) {
    linhas_.insert(linhas_.end(), linhas.begin(), linhas.end());
    // One notification for the whole batch, so the handler's limit check sees these lines together
    // and they go out in one job.
    if (OnChange) OnChange();
}

void TZorvPosBuffer::Clear() {
    linhas_.clear();
    if (OnChange) OnChange();
}

std::vector<std::string> TZorvPosBuffer::Retirar() {
    std::vector<std::string> r;
    // The lines leave the buffer before OnChange fires. The handler then finds it empty and can't
    // start a second print of the same lines.
    r.swap(linhas_);
    if (OnChange) OnChange();
    return r;
}

TZorvPosPrinter::TZorvPosPrinter() : classe_(std::make_unique<TZorvPosPrinterClass>(*this)) {
    registrarTags();
    // These callbacks hold this, so the object must stay at the same address for as long as they
    // are set.
    tags_.OnTraduzirTag = [this](const std::string& t) { return TraduzirTag(t); };
    tags_.OnTraduzirTagBloco = [this](const std::string& t, const std::string& c) { return TraduzirTagBloco(t, c); };
    Buffer.OnChange = [this] { esvaziarBuffer(); };
}

TZorvPosPrinter::~TZorvPosPrinter() = default;

// Groups registered with false are single tags, which TraduzirTag handles. Those with true enclose
// content and go to TraduzirTagBloco. A new tag needs an entry here as well as a branch in the
// matching method.
void TZorvPosPrinter::registrarTags() {
    tags_.AdicionarTags(
        {"<e>", "</e>", "<n>", "</n>", "<s>", "</s>", "<c>", "</c>", "<i>", "</i>"},
        {"Liga Expandido", "Desliga Expandido", "Liga Negrito", "Desliga Negrito", "Liga Sublinhado",
         "Desliga Sublinhado", "Liga Condensado", "Desliga Condensado", "Liga Italico", "Desliga Italico"},
        false);
    tags_.AdicionarTags({"</fn>", "</fa>", "</fb>", "<in>", "</in>", "</ae>", "</ce>", "</ad>"},
                        {"Fonte Normal", "Liga Fonte Tipo A (normal)", "Liga Fonte Tipo B (condensada)",
                         "Liga Fonte Invertida (Fundo Preto)", "Desliga Fonte Invertida", "Liga Alinhamento a Esquerda",
                         "Liga Alinhamento ao Centro", "Liga Alinhamento a Direita"},
                        false);
    tags_.AdicionarTags(
        {"</linha_simples>", "</linha_dupla>", "</pular_linhas>"},
        {"Imprime Linha Simples", "Imprime Linha Dupla", "Pula N Linhas de acordo com propriedade do componente"},
        false);
    tags_.AdicionarTags(
        {"</logo>", "</corte_parcial>", "</corte_total>", "</abre_gaveta>", "</beep>", "</zera>", "</lf>", "</cr>"},
        {"Imprime Logotipo já gravado na Impressora (use utilitário do fabricante)",
         "Efetua Corte Parcial no Papel (não disponivel em alguns modelos)", "Efetua Corte Total no papel",
         "Aciona a abertura da Gaveta de Dinheiro", "Emite um Beep na Impressora (não disponivel em alguns modelos)",
         "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e Espaço entre Linhas",
         "Pula para a própxima linha", "Retorna para o Inicio da Linha"},
        false);
    tags_.AdicionarTags({"<ad>", "<ae>", "<ce>"},
                        {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda", "Texto Centralizado"}, true);
    tags_.AdicionarTags(
        {"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>", "<upca>", "<upce>",
         "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>"},
        {"Cod.Barras EAN8 - 7 numeros e 1 dig.verificador", "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador",
         "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre",
         "Cod.Barras \"Interleaved 2 of 5\" - apenas números, tamanho PAR",
         "Cod.Barras Code11 - apenas números, tamanho livre",
         "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre",
         "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre",
         "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre",
         "Cod.Barras UPCA - 11 numeros e 1 dig.verificador",
         "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre",
         "Cod.Barra MSI - Apenas números, 1 dígito verificador", "Cod.Barras Code128 - Subtipo A",
         "Cod.Barras Code128 - Subtipo B (padrão) = <code128>",
         "Cod.Barras Code128 - Subtipo C (informar valores em BCD)"},
        true);
    struct Bloco {
        const char* tag;
        const char* ajuda;
    };
    static const Bloco kConfig[] = {
        {"<abre_gaveta>", "Abertura de Gaveta Específica (1 ou 2)"},
        {"<barra_mostrar>", "Configura se deve exibir conteudo abaixo do Cod.Barras: 0-NAO; 1-SIM"},
        {"<barra_largura>", "Configura a Largura das Barras do Cod.Barras: 0 a 5. (0=default)"},
        {"<barra_altura>", "Configura a Altura do Cod.Barras: 0 a 255. (0=default)"},
        {"<qrcode>", "Imprime QRCode de acordo com \"ConfigQRCode\""},
        {"<qrcode_tipo>", "Configura o Tipo de QRCode: 1,2"},
        {"<qrcode_largura>", "Configura a Largura do QRCode: 1 a 16"},
        {"<qrcode_error>", "Configura o Error Level do QRCode: 0 a 3"},
        {"<logo_imprimir>", "Configura a Impressão ou não do Logo Tipo: 0-NÃO, 1-SIM (default = 1)"},
        {"<logo_kc1>", "Configura a posição KC1 do Logo a ser impresso. Ex: 0=48"},
        {"<logo_kc2>", "Configura a posição KC2 do Logo a ser impresso. Ex: 1=49"},
        {"<logo_fatorx>", "Configura o aumento Horizonal do Logo, de 1 a 4"},
        {"<logo_fatory>", "Configura o aumento Vertical do Logo, de 1 a 4"},
        {"<ignorar_tags>", "Ignora todas as Tags contidas no Bloco"},
    };
    for (const Bloco& b : kConfig) tags_.AdicionarTags({b.tag}, {b.ajuda}, true);
}

std::string TZorvPosPrinter::NomeModelo(TZorvPosPrinterModelo m) {
    switch (m) {
        case TZorvPosPrinterModelo::ppEscPosEpson:
            return "ppEscPosEpson";
        case TZorvPosPrinterModelo::ppEscBematech:
            return "ppEscBematech";
        case TZorvPosPrinterModelo::ppEscDaruma:
            return "ppEscDaruma";
        case TZorvPosPrinterModelo::ppEscElgin:
            return "ppEscElgin";
        case TZorvPosPrinterModelo::ppEscDiebold:
            return "ppEscDiebold";
        default:
            return "ppTexto";
    }
}

// Closes an open port before the swap and doesn't open it again. TrocarModelo does the same change
// without touching the port.
void TZorvPosPrinter::SetModelo(TZorvPosPrinterModelo v) {
    if (v == modelo_) return;
    if (Ativo()) Desativar();
    TrocarModelo(v);
}

void TZorvPosPrinter::TrocarModelo(TZorvPosPrinterModelo v) {
    if (v == modelo_) return;
    GravarLog("SetModelo(" + NomeModelo(v) + ")");
    // Assigning classe_ destroys the old command object, so no reference into its Cmd may be kept
    // across this call.
    switch (v) {
        case TZorvPosPrinterModelo::ppEscPosEpson:
            classe_ = std::make_unique<TZorvEscPosEpson>(*this);
            break;
        case TZorvPosPrinterModelo::ppEscBematech:
            classe_ = std::make_unique<TZorvEscBematech>(*this);
            break;
        case TZorvPosPrinterModelo::ppEscDaruma:
            classe_ = std::make_unique<TZorvEscDaruma>(*this);
            break;
        case TZorvPosPrinterModelo::ppEscElgin:
            classe_ = std::make_unique<TZorvEscElgin>(*this);
            break;
        case TZorvPosPrinterModelo::ppEscDiebold:
            classe_ = std::make_unique<TZorvEscDiebold>(*this);
            break;
        default:
            classe_ = std::make_unique<TZorvPosPrinterClass>(*this);
            break;
    }
    modelo_ = v;
    // The new set may have another initialisation string, so the next send has to carry it.
    inicializada_ = false;
}

// Switches the device alone: unlike Ativar and Desativar, it writes no log entry and leaves
// inicializada_ as it was. LerStatus uses it before its queries.
void TZorvPosPrinter::SetAtivo(bool v) {
    if (v)
        Device.Ativar();
    else
        Device.Desativar();
}

// Fractions of a column are cut off. A ratio below one means more columns: 48 normal columns at
// 0.75 give 64. The ratio must not be zero.
int TZorvPosPrinter::ColunasFonteCondensada() const {
    return static_cast<int>(ColunasFonteNormal / classe_->RazaoColunaFonte.Condensada);
}

int TZorvPosPrinter::ColunasFonteExpandida() const {
    return static_cast<int>(ColunasFonteNormal / classe_->RazaoColunaFonte.Expandida);
}

// Condensed wins when both fonts are on. The line and alignment tags take their width from here.
int TZorvPosPrinter::ColunasFonteAtual() const {
    if (fonteStatus_.contem(F::ftCondensado)) return ColunasFonteCondensada();
    if (fonteStatus_.contem(F::ftExpandido)) return ColunasFonteExpandida();
    return ColunasFonteNormal;
}

void TZorvPosPrinter::Ativar() {
    if (Ativo()) return;
    std::string traco(80, '-');
    std::string linhaPorta;
    if (Device.IsTXTFilePort())
        linhaPorta = "  - Arquivo: " + Porta();
    else if (Device.IsDLLPort())
        linhaPorta = "  - DLL....: " + Porta();
    else if (Device.IsSerialPort())
        linhaPorta = "  - Serial.: " + Porta() + " - " + Device.DeviceToString(false);
    else
        linhaPorta = "  - Porta..: " + Porta();
    // Logged before the port is opened, so a failed opening still leaves the model, port and
    // timeout in the log.
    GravarLog("\r\n" + traco + "\r\nATIVAR - " + agora("dd/mm/yy hh:nn:ss:zzz") +
              "\r\n  - Modelo.: " + classe_->ModeloStr + "\r\n  - TimeOut: " + std::to_string(Device.TimeOut) + "\r\n" +
              linhaPorta + "\r\n" + traco + "\r\n");
    Device.Ativar();
    // Reached only if the port opened. The printer may have lost its settings in the meantime, so
    // the next send initialises it again.
    inicializada_ = false;
}

// Has no early return as Ativar has: the log entry and the close happen even if the port is
// already closed.
void TZorvPosPrinter::Desativar() {
    std::string traco(80, '-');
    GravarLog("\r\n" + traco + "\r\nDESATIVAR - " + agora("dd/mm/yy hh:nn:ss:zzz") + "\r\n" + traco + "\r\n");
    Device.Desativar();
    inicializada_ = false;
}

// Tags are translated once and the resulting bytes sent Copias times, so settings changed by tags
// change once. With Copias at zero or below nothing is sent, yet the buffer is emptied and the
// tags still take effect.
void TZorvPosPrinter::Imprimir(const std::string& AString, bool PulaLinha, bool DecodificarTags, bool CodificarPagina,
                               int Copias) {
    // The buffer is emptied first: a job that fails leaves nothing behind for the next one.
    std::string texto;
    for (const std::string& l : Buffer.Retirar()) texto.append(l).append("\r\n");
    texto += AString;
    // Under ControlePorta, EnviarStringDevice opens the port itself, so a closed port is an error
    // only without it.
    if (!ControlePorta && !Ativo()) throw EPosPrinterException("Não está Ativo");

    if (registraLog())
        GravarLog("Imprimir, Copias:" + std::to_string(Copias) + ", DecodificarTags:" +
                      (DecodificarTags ? "SIM" : "NAO") + ", TraduzirTags:" + (TraduzirTags() ? "SIM" : "NAO"),
                  false, true);
    GravarLog(texto, false, true);
    // Conversion has to come before the tags are translated: the commands they insert are binary,
    // and a later conversion could change their bytes.
    if (CodificarPagina) texto = CodificarPaginaDeCodigo(texto);
    // Tells preencherBloco how to measure the text: the other pages use one byte per character.
    textoUTF8_ = !CodificarPagina || PaginaDeCodigo == TZorvPosPaginaCodigo::pcUTF8 ||
                 PaginaDeCodigo == TZorvPosPaginaCodigo::pcNone;
    if (DecodificarTags) texto = tags_.Traduzir(texto);
    textoUTF8_ = true;
    if (PulaLinha) texto += "\r\n";
    // Only the last round may give the string away: with three copies, the first two rounds copy
    // it and the third moves it.
    for (int i = 0; i < Copias; ++i) EnviarStringDevice(i + 1 < Copias ? texto : std::move(texto));
}

// Prints the waiting lines first, so that a cut or a drawer pulse can't overtake text queued
// before it. An empty command still empties the buffer.
void TZorvPosPrinter::ImprimirCmd(const std::string& comando) {
    if (Buffer.Count() > 0) Imprimir("", false, true, true, 1);
    if (!comando.empty()) EnviarStringDevice(comando);
}

void TZorvPosPrinter::CortarPapel(bool Parcial) {
    GravarLog(std::string("CortarPapel(") + (Parcial ? "Parcial" : "Total") + ")");
    ImprimirCmd(Parcial ? classe_->Cmd.CorteParcial : classe_->Cmd.CorteTotal);
    // Blocks the calling thread for half a second once the command has been handed over, as
    // AbrirGaveta does too.
    esperar(500);
}

void TZorvPosPrinter::AbrirGaveta() {
    GravarLog("AbrirGaveta");
    ImprimirCmd(classe_->ComandoGaveta(1));
    esperar(500);
}

void TZorvPosPrinter::PularLinhas(int NumLinhas) {
    GravarLog("PularLinhas(" + std::to_string(NumLinhas) + ")");
    // Zero stands for the configured LinhasEntreCupons, so this method can't ask for a feed of no
    // lines.
    ImprimirCmd(classe_->ComandoPuloLinhas(NumLinhas == 0 ? LinhasEntreCupons : NumLinhas));
}

void TZorvPosPrinter::EnviarStringDevice(std::string bytes) {
    if (bytes.empty()) return;
    if (!Device.Ativo()) {
        GravarLog("Ativando a porta: " + Porta(), false, true);
        Device.Ativar();
    }
    // The initialisation counts as sent only once the bytes that carry it went out.
    bool inicializa = inicializada_;
    // The initialisation string goes in front unless the bytes already contain it. An empty one is
    // found at once, so nothing is added.
    if (!inicializa) {
        std::string ini = classe_->ComandoInicializa();
        inicializa = bytes.find(ini) != std::string::npos;
        // A bare Zera goes out alone and leaves inicializada_ false. The reset would undo earlier
        // settings, so the initialisation follows with the next send.
        if (!inicializa && bytes != classe_->Cmd.Zera) {
            if (registraLog()) GravarLog("EnviarStringDevice - Inicializando: " + ini, true, true);
            bytes.insert(0, ini);
            inicializa = true;
        }
    }
    bool tratado = false;
    // A handler that sets tratado takes over delivery and the device isn't written to. The port
    // has been opened by then, and the state below is updated in both cases.
    if (OnEnviarStringDevice) OnEnviarStringDevice(bytes, tratado);
    if (tratado) {
        if (registraLog()) GravarLog("OnEnviarStringDevice( " + bytes + ")", true, true);
    } else {
        if (registraLog()) GravarLog("EnviarStringDevice( " + bytes + ")", true, true);
        Device.EnviaString(bytes);
    }
    inicializada_ = inicializa;
    if (ControlePorta && Device.Ativo()) {
        GravarLog("Desativando a porta: " + Porta(), false, true);
        Device.Desativar();
        // With ControlePorta the port is closed after each send. A serial printer still counts as
        // initialised, while on other ports the next send carries the initialisation again.
        if (!Device.IsSerialPort()) inicializada_ = false;
    }
}

// BytesToRead is a byte count, or the code of the end character when WaitForTerminator is true.
// The port has to be open already: nothing here opens it or sends the initialisation.
std::string TZorvPosPrinter::TxRx(const std::string& ACmd, std::uint8_t BytesToRead, int ATimeOut,
                                  bool WaitForTerminator) {
    // Clearing must come before the send, or bytes left from an earlier exchange could be taken
    // for this reply.
    Device.Limpar();
    GravarLog("TX -> " + ACmd, true, true);
    Device.EnviaString(ACmd);
    esperar(10);
    // Built with an explicit length so that an end character of 0 stays a one-character string.
    std::string r = WaitForTerminator ? Device.LeString(ATimeOut, 0, std::string(1, static_cast<char>(BytesToRead)))
                                      : Device.LeString(ATimeOut, BytesToRead, "");
    GravarLog("RX <- " + r, true, true);
    return r;
}

// Also tested by callers before they build long log lines, to spare that work when nothing is
// logged.
bool TZorvPosPrinter::registraLog() const { return OnGravarLog || !ArqLOG.empty(); }

void TZorvPosPrinter::GravarLog(const std::string& ALogLine, bool Traduz, bool AdicionaTempo) {
    if (!registraLog()) return;
    std::string linha = Traduz ? fiscal::TraduzirNaoImprimiveis(ALogLine) : ALogLine;
    bool tratado = false;
    // The handler gets the line without the time prefix, and setting tratado keeps it out of the
    // log file.
    if (OnGravarLog) OnGravarLog(linha, tratado);
    if (tratado) return;
    if (AdicionaTempo) linha = "-- " + agora("dd/mm hh:nn:ss:zzz") + " - " + linha;
    fiscal::GravarLogArquivo(ArqLOG, linha, false);
}

std::string TZorvPosPrinter::CodificarPaginaDeCodigo(const std::string& texto) const {
    int pagina;
    switch (PaginaDeCodigo) {
        case TZorvPosPaginaCodigo::pcNone:
            // Without a code page the accents are removed, which leaves letters that print under
            // whatever table the printer has.
            return fiscal::RemoverAcentos(texto);
        case TZorvPosPaginaCodigo::pc437:
            pagina = 437;
            break;
        case TZorvPosPaginaCodigo::pc850:
            pagina = 850;
            break;
        case TZorvPosPaginaCodigo::pc852:
            pagina = 852;
            break;
        case TZorvPosPaginaCodigo::pc860:
            pagina = 860;
            break;
        case TZorvPosPaginaCodigo::pc1252:
            pagina = 1252;
            break;
        default:
            // 65001 is the code page number of UTF-8, used for pcUTF8 and for pages without a case
            // above.
            pagina = 65001;
            break;
    }
    return fiscal::ConverterPaginaCodigo(texto, pagina, 0);
}

void TZorvPosPrinter::esvaziarBuffer() {
    // Runs at each buffer change. The limit must be exceeded: with LinhasBuffer at 5, the sixth
    // line starts the print, and zero turns this off. Imprimir empties the buffer first, which
    // calls this method again, but the count is then 0 and the nesting ends.
    if (LinhasBuffer > 0 && Buffer.Count() > LinhasBuffer) {
        GravarLog("Esvaziando Buffer: " + std::to_string(Buffer.Count()) + " linhas");
        Imprimir("", false, true, true, 1);
    }
}

// Drops the styles such as bold, condensed and expanded but keeps ftNormal and ftFonteB if they
// were set. It changes the recorded state only, and the caller supplies the bytes.
void TZorvPosPrinter::fonteNormal() {
    TZorvFonteStatus f;
    if (fonteStatus_.contem(F::ftNormal)) f.incluir(F::ftNormal);
    if (fonteStatus_.contem(F::ftFonteB)) f.incluir(F::ftFonteB);
    fonteStatus_ = f;
}

// Keeps fonteStatus_ in step with the commands emitted. Sending a font command without going
// through here would give later lines and aligned blocks the wrong width.
std::string TZorvPosPrinter::fonte(TZorvTipoFonte tipo, bool ligar) {
    std::string r = classe_->ComandoFonte(tipo, ligar);
    if (ligar)
        fonteStatus_.incluir(tipo);
    else
        fonteStatus_.excluir(tipo);
    return r;
}

std::string TZorvPosPrinter::alinhar(TZorvTipoAlinhamento a) {
    // Recorded along with the command, so alinhamento_ follows the tags in the order they are
    // translated.
    alinhamento_ = a;
    switch (a) {
        case TZorvTipoAlinhamento::alCentro:
            return classe_->Cmd.AlinhadoCentro;
        case TZorvTipoAlinhamento::alDireita:
            return classe_->Cmd.AlinhadoDireita;
        default:
            return classe_->Cmd.AlinhadoEsquerda;
    }
}

// Returns the bytes that replace a single tag, updating the font and alignment state on the way. A
// tag that matches no branch gives an empty string and so vanishes from the output.
std::string TZorvPosPrinter::TraduzirTag(const std::string& tag) {
    struct Fonte {
        const char* tag;
        F tipo;
        bool ligar;
    };
    // </fa> and </fb> are the two positions of one switch: font A is recorded as font B turned
    // off.
    static const Fonte kFontes[] = {
        {"<e>", F::ftExpandido, true},  {"</e>", F::ftExpandido, false},  {"<n>", F::ftNegrito, true},
        {"</n>", F::ftNegrito, false},  {"<s>", F::ftSublinhado, true},   {"</s>", F::ftSublinhado, false},
        {"<c>", F::ftCondensado, true}, {"</c>", F::ftCondensado, false}, {"<i>", F::ftItalico, true},
        {"</i>", F::ftItalico, false},  {"</fa>", F::ftFonteB, false},    {"</fb>", F::ftFonteB, true},
        {"<in>", F::ftInvertido, true}, {"</in>", F::ftInvertido, false},
    };
    const TZorvPosComandos& cmd = classe_->Cmd;
    std::string r;
    bool achou = false;
    for (const Fonte& f : kFontes)
        if (tag == f.tag) {
            r = fonte(f.tipo, f.ligar);
            achou = true;
            break;
        }
    if (achou) {
    } else if (tag == "</fn>") {
        r = cmd.FonteNormal;
        fonteNormal();
    } else if (tag == "</ae>") {
        r = alinhar(TZorvTipoAlinhamento::alEsquerda);
    } else if (tag == "</ce>") {
        r = alinhar(TZorvTipoAlinhamento::alCentro);
    } else if (tag == "</ad>") {
        r = alinhar(TZorvTipoAlinhamento::alDireita);
    } else if (tag == "</linha_simples>") {
        // The width is that of the font active at this point of the text, so a preceding <c>
        // changes the line's length. The lower bound of 0 matters because a negative count would
        // become a huge size_t.
        r = std::string(static_cast<std::size_t>(std::max(0, ColunasFonteAtual())), '-');
    } else if (tag == "</linha_dupla>") {
        r = std::string(static_cast<std::size_t>(std::max(0, ColunasFonteAtual())), '=');
    } else if (tag == "</pular_linhas>") {
        r = classe_->ComandoPuloLinhas(LinhasEntreCupons);
    } else if (tag == "</logo>") {
        r = ConfigLogo.IgnorarLogo ? "" : classe_->ComandoLogo();
    } else if (tag == "</corte_parcial>") {
        // Feeds before cutting because the blade sits past the print head, and the last lines
        // would otherwise stay below the cut. CortarPapel sends the cut without this feed.
        r = classe_->ComandoPuloLinhas(LinhasEntreCupons) + cmd.CorteParcial;
    } else if (tag == "</corte_total>") {
        r = classe_->ComandoPuloLinhas(LinhasEntreCupons) + cmd.CorteTotal;
    } else if (tag == "</abre_gaveta>") {
        r = classe_->ComandoGaveta(1);
    } else if (tag == "</beep>") {
        r = cmd.Beep;
    } else if (tag == "</zera>") {
        // The reset wipes the printer's settings, so the initialisation follows it directly.
        // Setting inicializada_ stops EnviarStringDevice from adding another one, and the font and
        // alignment state is put back to match the printer.
        r = cmd.Zera + classe_->ComandoInicializa();
        inicializada_ = true;
        fonteNormal();
        alinhamento_ = TZorvTipoAlinhamento::alEsquerda;
    } else if (tag == "</lf>") {
        r = classe_->ComandoPuloLinhas(1);
    } else if (tag == "</cr>") {
        r = "\r";
    }
    if (registraLog()) GravarLog("TraduzirTag(" + tag + ") -> " + r, true, true);
    return r;
}

// Makes the content fill one line of the current font, cutting what doesn't fit.
std::string TZorvPosPrinter::preencherBloco(const std::string& tag, const std::string& conteudo) const {
    // UTF-8 text counts characters (a stray command byte is one); 8-bit code pages count bytes.
    std::size_t largura = static_cast<std::size_t>(std::max(0, ColunasFonteAtual()));
    // "ação" is 4 characters but 6 bytes in UTF-8, so counting bytes would leave its line two
    // columns short.
    std::size_t n = textoUTF8_ ? fiscal::detail::contarCaracteres(conteudo) : conteudo.size();
    if (n >= largura)
        return std::string(textoUTF8_ ? fiscal::detail::prefixoCaracteres(conteudo, largura)
                                      : std::string_view(conteudo).substr(0, largura));
    std::size_t folga = largura - n;
    if (tag == "<ad>") return std::string(folga, ' ') + conteudo;
    if (tag == "<ae>") return conteudo + std::string(folga, ' ');
    // An odd space goes to the right: "abc" in 10 columns leaves 7, split as 3 before and 4 after.
    return std::string(folga / 2, ' ') + conteudo + std::string(folga - folga / 2, ' ');
}

// Reduces the content to what the barcode type accepts, before the model builds its command.
// Characters outside the set are dropped without an error. EAN and UPC-A codes are cut to the
// length without their check digit.
std::string TZorvPosPrinter::prepararCodBarras(const std::string& tag, const std::string& conteudo) {
    static const std::string kDigitos = "0123456789";
    std::string r;
    if (tag == "<ean8>")
        r = zerosEsquerdaCortado(filtrar(conteudo, kDigitos), 7);
    else if (tag == "<ean13>")
        r = zerosEsquerdaCortado(filtrar(conteudo, kDigitos), 12);
    else if (tag == "<upca>")
        r = zerosEsquerdaCortado(filtrar(conteudo, kDigitos), 11);
    else if (tag == "<inter>") {
        r = filtrar(conteudo, kDigitos);
        // This type encodes digits in pairs, so "123" becomes "0123".
        if (r.size() % 2) r.insert(r.begin(), '0');
    } else if (tag == "<code39>")
        r = filtrar(conteudo, " $%*+-./" + kDigitos + "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    else if (tag == "<code93>") {
        for (char c : conteudo)
            if (static_cast<unsigned char>(c) < 128) r += c;
    } else if (tag == "<codabar>")
        r = filtrar(conteudo, "$+-./:" + kDigitos + "ABCDabcd");
    else if (tag == "<code128>" || tag == "<code128a>" || tag == "<code128b>")
        r = conteudo;
    else
        r = filtrar(conteudo, kDigitos);
    // The Code 128 prefix is added after this, so codBarrasEpson limits the length again.
    if (r.size() > 255) r.resize(255);
    return r;
}

std::string TZorvPosPrinter::TraduzirTagBloco(const std::string& tag, const std::string& conteudo) {
    static const std::vector<std::string> kBarras = {"<ean8>",    "<ean13>",  "<std>",      "<inter>",    "<code11>",
                                                     "<code39>",  "<code93>", "<code128>",  "<upca>",     "<upce>",
                                                     "<codabar>", "<msi>",    "<code128a>", "<code128b>", "<code128c>"};
    // The model sees the tag first. Getting the content back unchanged is taken to mean it didn't
    // handle the tag, and the common handling below applies.
    std::string r = classe_->TraduzirTagBloco(tag, conteudo);
    if (r == conteudo) {
        // Shared by the numeric settings: an unreadable number leaves the setting alone, and the
        // result is cleared either way so that the value isn't printed.
        auto numero = [&](auto aplicar) {
            if (auto n = textoParaInteiro(conteudo)) aplicar(*n);
            r.clear();
        };
        if (tag == "<ad>" || tag == "<ae>" || tag == "<ce>") {
            r = preencherBloco(tag, conteudo);
        } else if (tag == "<abre_gaveta>") {
            // Content that isn't a number opens drawer 1.
            r = classe_->ComandoGaveta(textoParaInteiro(conteudo).value_or(1));
        } else if (tag == "<barra_mostrar>") {
            if (auto b = textoParaBooleano(conteudo)) ConfigBarras.MostrarCodigo = *b;
            r.clear();
        } else if (tag == "<barra_largura>") {
            numero([&](int n) { ConfigBarras.LarguraLinha = n; });
        } else if (tag == "<barra_altura>") {
            numero([&](int n) { ConfigBarras.Altura = n; });
        } else if (tag == "<qrcode>") {
            r = classe_->ComandoQrCode(conteudo);
        } else if (tag == "<qrcode_tipo>") {
            numero([&](int n) { ConfigQRCode.SetTipo(n); });
        } else if (tag == "<qrcode_largura>") {
            numero([&](int n) { ConfigQRCode.SetLarguraModulo(n); });
        } else if (tag == "<qrcode_error>") {
            numero([&](int n) { ConfigQRCode.SetErrorLevel(n); });
        } else if (tag == "<logo_imprimir>") {
            // The setting is stored as "ignore", hence the outer negation: "1" sets it to false
            // and the logo prints. The fallback is negated twice, so unreadable content keeps the
            // current value.
            ConfigLogo.IgnorarLogo = !textoParaBooleano(conteudo).value_or(!ConfigLogo.IgnorarLogo);
            r.clear();
        } else if (tag == "<logo_kc1>") {
            // The cast keeps the low eight bits, here and in the next three logo settings: 48
            // stays 48, but 300 becomes 44.
            numero([&](int n) { ConfigLogo.KeyCode1 = static_cast<std::uint8_t>(n); });
        } else if (tag == "<logo_kc2>") {
            numero([&](int n) { ConfigLogo.KeyCode2 = static_cast<std::uint8_t>(n); });
        } else if (tag == "<logo_fatorx>") {
            numero([&](int n) { ConfigLogo.FatorX = static_cast<std::uint8_t>(n); });
        } else if (tag == "<logo_fatory>") {
            numero([&](int n) { ConfigLogo.FatorY = static_cast<std::uint8_t>(n); });
        } else if (std::find(kBarras.begin(), kBarras.end(), tag) != kBarras.end()) {
            // The content is filtered first, so the model's command and its length byte are built
            // from the cleaned code.
            r = classe_->ComandoCodBarras(tag, prepararCodBarras(tag, conteudo));
        }
    }
    // A block tag with no branch above, such as <ignorar_tags>, arrives here with its content as
    // it was, so the text is printed.
    if (registraLog()) GravarLog("TraduzirTagBloco(" + tag + ", " + conteudo + ") -> " + r, true, true);
    return r;
}

}  // namespace zorv::printing
