#pragma once

#include <QString>
#include <string>

// Where Qt's text and the core's bytes meet. The core knows paths as the bytes the file system
// uses and the encoder's text in the local 8-bit encoding (both UTF-8 on Windows); the windows
// convert here and nowhere else.
namespace orvanta {

// The path made absolute (against the working folder), as the file system's bytes.
std::string ToPathBytes(const QString& path);
QString FromPathBytes(const std::string& bytes);

// The encoder's or the core's text (codes, status lines, messages that name paths, numbers).
QString FromEncoderText(const std::string& text);
// What the user typed, for the core's rules (delays, percents): the local 8-bit encoding, as the
// core reads it back with FromEncoderText.
std::string ToCoreText(const QString& text);

// The message pump every encoder run started from the windows is handed: it keeps them painted
// and answering while the encoder works.
void PumpEvents();

}  // namespace orvanta
