/*
 * Replaces the QR code and the status query of the Bematech set and inherits the rest.
 */
#include "printing/zorvescelgin.h"

#include "printing/zorvposprinter.h"

namespace zorv::printing {

using detail::bytes;

TZorvEscElgin::TZorvEscElgin(TZorvPosPrinter& posPrinter) : TZorvEscBematech(posPrinter) { ModeloStr = "EscElgin"; }

std::string TZorvEscElgin::ComandoQrCode(const std::string& codigo) {
    const TZorvConfigQRCode& q = PosPrinter.ConfigQRCode;
    // ErrorLevel() indexes these letters directly, so it has to stay within 0 to 3.
    static const char kNivel[] = {'L', 'M', 'Q', 'H'};
    return bytes({0x1D, 0x6F, 0x00, q.LarguraModulo(), 0x00, q.Tipo()}) +
           bytes({0x1D, 0x6B, 0x0B, kNivel[q.ErrorLevel()]}) + "A," + codigo + bytes({0x00});
}

void TZorvEscElgin::LerStatus(TZorvPosPrinterStatus& status) {
    using S = TZorvPosTipoStatus;
    try {
        // at(0) turns an empty reply into an exception, so silence is reported as stErro.
        unsigned char b = static_cast<unsigned char>(PosPrinter.TxRx(bytes({0x05}), 1, 500, false).at(0));
        // Bits 0 and 3 count when clear: 0x09 adds no flag, 0x00 adds stOffLine and stTampaAberta.
        if (!(b & 0x01)) status.incluir(S::stOffLine);
        if (b & 0x02) status.incluir(S::stSemPapel);
        if (b & 0x04) status.incluir(S::stGavetaAberta);
        if (!(b & 0x08)) status.incluir(S::stTampaAberta);
        if (b & 0x10) status.incluir(S::stPoucoPapel);
    } catch (const std::exception&) {
        status.incluir(S::stErro);
    }
}

}  // namespace zorv::printing
