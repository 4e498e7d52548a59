/*
 * Joins the fixed sound patterns, the video extension list and an all-files entry into one
 * bar-separated dialog filter string.
 */
#include "ui/sound_file_filter.h"

#include <string>

#include "media/video_extensions.h"
#include "ui/core_crossing.h"

namespace orvanta {

QString SoundFileFilter() {
    return QStringLiteral(
               "Sound and Video Files|*.WAV;*.FLAC;*.MP3;*.M4A;*.AAC;*.OGG;*.OPUS;*.WMA;*.AIF;"
               "*.AIFF;*.MKA;") +
           FromEncoderText(std::string(VideoExtensionList)) + QStringLiteral("|All Files|*|");
}

}  // namespace orvanta
