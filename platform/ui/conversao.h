#pragma once
// The one pair of conversions between Qt's and the standard library's text (UTF-8 both ways).
#include <QLineEdit>
#include <QString>
#include <string>

namespace zorv::platform::ui {

inline QString q(const std::string& texto) { return QString::fromStdString(texto); }
inline std::string s(const QString& texto) { return texto.toStdString(); }
// The text of an edit.
inline std::string s(const QLineEdit* campo) { return campo->text().toStdString(); }

}  // namespace zorv::platform::ui
