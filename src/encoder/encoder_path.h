#pragma once

#include <string>

namespace orvanta {

// Full path of the encoder executable: "<system folder>/serviceqmpx493/client.exe".
// On Windows the system folder is the Windows directory; elsewhere it is $ORVANTA_WINDIR when set
// and not empty, else the install prefix's libexec/orvanta (/usr/local/libexec/orvanta by
// default). Read afresh on every call: nothing is cached.
std::string EncoderPath();

// The folder EncoderPath() starts from.
std::string EncoderSystemFolder();

}  // namespace orvanta
