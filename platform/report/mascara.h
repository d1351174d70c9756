#pragma once
#include <QString>
#include <QStringList>

namespace zorv::platform::report {

// A number through a FormatFloat mask ("###,###,##0.00", "-#,###,##0.00") with the program's
// formats, rounded by the program's decimal rounding.
QString FormatarMascara(const QString& mascara, double valor);

}  // namespace zorv::platform::report
