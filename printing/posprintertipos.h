#pragma once
// Models, code pages, font and status flags and the owned settings of the receipt-printer driver.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace zorv::printing {

enum class TZorvPosPrinterModelo { ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma, ppEscElgin, ppEscDiebold };
enum class TZorvPosPaginaCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };
enum class TZorvTipoFonte {
    ftNormal,
    ftCondensado,
    ftExpandido,
    ftNegrito,
    ftSublinhado,
    ftInvertido,
    ftItalico,
    ftFonteB
};
enum class TZorvTipoAlinhamento { alEsquerda, alCentro, alDireita };
// Status flags in their order; position 1 is set by no model.
enum class TZorvPosTipoStatus {
    stErro = 0,
    stNaoUsado = 1,
    stPoucoPapel,
    stSemPapel,
    stGavetaAberta,
    stAvancoPapel,
    stOffLine,
    stTampaAberta
};

// A small set over an enumeration of at most 32 values.
template <class E>
class Conjunto {
public:
    constexpr Conjunto() = default;
    constexpr Conjunto(std::initializer_list<E> itens) {
        for (E e : itens) incluir(e);
    }
    constexpr bool contem(E e) const { return (bits_ >> static_cast<int>(e)) & 1u; }
    constexpr void incluir(E e) { bits_ |= 1u << static_cast<int>(e); }
    constexpr void excluir(E e) { bits_ &= ~(1u << static_cast<int>(e)); }
    constexpr bool vazio() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const Conjunto&) const = default;

private:
    std::uint32_t bits_ = 0;
};

using TZorvFonteStatus = Conjunto<TZorvTipoFonte>;
using TZorvPosPrinterStatus = Conjunto<TZorvPosTipoStatus>;

// Barcode settings; 0 means the model's default.
struct TZorvECFConfigBarras {
    bool MostrarCodigo = false;
    int Altura = 0;
    int LarguraLinha = 0;
    int Margem = 0;
};

// QR-code settings; writes clamp to the ranges the printers take.
class TZorvConfigQRCode {
public:
    int Tipo() const { return tipo_; }
    void SetTipo(int v) { tipo_ = std::clamp(v, 1, 2); }
    int LarguraModulo() const { return largura_; }
    void SetLarguraModulo(int v) { largura_ = std::clamp(v, 1, 16); }
    int ErrorLevel() const { return nivel_; }
    void SetErrorLevel(int v) { nivel_ = std::clamp(v, 0, 3); }

private:
    int tipo_ = 2;
    int largura_ = 4;
    int nivel_ = 0;
};

// Stored-logo selection and scale (bytes).
struct TZorvConfigLogo {
    bool IgnorarLogo = false;
    std::uint8_t KeyCode1 = 32;
    std::uint8_t KeyCode2 = 32;
    std::uint8_t FatorX = 1;
    std::uint8_t FatorY = 1;
};

// Cash-drawer pulse times in the printer's units.
struct TZorvConfigGaveta {
    bool SinalInvertido = false;
    std::uint8_t TempoON = 50;
    std::uint8_t TempoOFF = 200;
};

}  // namespace zorv::printing
