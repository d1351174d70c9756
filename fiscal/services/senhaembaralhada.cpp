/*
 * Holds a text scrambled under a clock-made key; EmbaralharComChave is used in both directions, so
 * texto needs the very key definir last stored.
 */
#include "fiscal/services/senhaembaralhada.h"

#include <cstdio>

#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

bool SenhaEmbaralhada::definir(const std::string& valor) {
    // Compares scrambled forms under the current key. An empty key means nothing was set yet, so
    // the first call stores even an empty value.
    if (!chave_.empty() && EmbaralharComChave(valor, chave_) == embaralhada_) return false;
    const platform::TimeParts t = platform::DecodeTime(platform::Now());
    char buf[16];
    // Fixed widths give nine digits: 14:05:09.037 becomes "140509037".
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d", t.hour, t.minute, t.second, t.msec);
    chave_ = buf;
    embaralhada_ = EmbaralharComChave(valor, chave_);
    return true;
}

std::string SenhaEmbaralhada::texto() const { return EmbaralharComChave(embaralhada_, chave_); }

}  // namespace zorv::fiscal
