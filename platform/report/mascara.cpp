/*
 * Formats a number by passing the mask to the platform's FormatFloat with the default Formatos.
 */
#include "platform/report/mascara.h"

#include "platform/formatos.h"

namespace zorv::platform::report {

QString FormatarMascara(const QString& mascara, double valor) {
    return QString::fromStdString(platform::FormatFloat(mascara.toStdString(), valor, Formatos::Padrao()));
}

}  // namespace zorv::platform::report
