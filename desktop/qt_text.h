// Text between the program's single-byte encoding and Qt's strings.
#pragma once

#include <QString>

#include <string>

#include "platform/text_encoding.h"

inline QString ToQt(const std::string& text) {
    return QString::fromStdString(platform::Windows1252ToUtf8(text));
}
inline std::string FromQt(const QString& text) { return platform::Utf8ToWindows1252IfValid(text.toStdString()); }
