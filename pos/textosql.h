#pragma once
// The text of a column read by the database driver.
#include <QString>
#include <QVariant>
#include <string>

namespace zorv::pos {

// The column's text in UTF-8; NULL gives the empty text.
inline std::string TextoDe(const QVariant& v) { return v.isNull() ? std::string() : v.toString().toStdString(); }

}  // namespace zorv::pos
