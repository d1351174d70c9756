#pragma once
// QR Code model 2 (ISO/IEC 18004) symbols at error-correction level L, for the page DANFCe.
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::printing {

namespace detail {

// What the encoder made of a text.
enum class TModo { Numerico, Alfanumerico, Byte };

struct TQRCode {
    TModo modo = TModo::Byte;
    int versao = 0;                   // 1..40; 0 when the text fits no version
    int mascara = -1;                 // 0..7
    int contagem = 0;                 // the character-count field's value
    std::vector<std::uint8_t> bytes;  // byte mode: the bytes encoded
    int tamanho = 0;                  // modules per side (17 + 4 x version)
    std::vector<bool> modulos;        // [column][row] flattened: column * tamanho + row; true = dark
    bool erro = false;                // an inconsistency met on the way (the symbol is still made)
};

// Encodes `texto` (UTF-8) with the encoding index 0..5 (0 automatic, 1 numeric, 2 alphanumeric,
// 3 ISO-8859-1 bytes, 4 UTF-8 with byte-order mark, 5 UTF-8 without it) at level L.
TQRCode Codificar(const std::string& texto, int encoding);
// The penalty of a square matrix (row-major, true = dark) by the four rules N1..N4.
int Penalidade(const std::vector<bool>& linhas, int tamanho);

}  // namespace detail

class TTalvicQRCode {
public:
    TTalvicQRCode() = default;

    const std::string& Data() const { return data_; }
    // The text to encode (UTF-8); re-encodes when it changes.
    void SetData(const std::string& valor);
    int Encoding() const { return encoding_; }
    // 0..5 (see detail::Codificar); re-encodes when it changes.
    void SetEncoding(int valor);
    int QuietZone() const { return quietZone_; }
    // Light modules around the symbol, 0..100; other values are ignored.
    void SetQuietZone(int valor);
    // Symbol size plus twice the quiet zone (0 plus the quiet zone when there is no symbol).
    int Rows() const { return rows_; }
    int Columns() const { return rows_; }
    // Whether the module at (row, column), counted with the quiet zone, is dark.
    bool IsBlack(int row, int column) const;
    // Encodes Data with Encoding again.
    void Update();

    // The last encoding's result, and how many encodings ran.
    const detail::TQRCode& Resultado() const { return qr_; }
    int Codificacoes() const { return codificacoes_; }

private:
    std::string data_;
    int encoding_ = 0;
    int quietZone_ = 4;
    int rows_ = 0;
    int codificacoes_ = 0;
    detail::TQRCode qr_;
};

}  // namespace zorv::printing
