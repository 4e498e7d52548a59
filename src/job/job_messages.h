#pragma once

#include <string>

// The messages the windows and orvanta-cli both give, word for word, so that a user meets the
// same sentence in either.
namespace orvanta {

inline constexpr char kNoSourceLoadedText[] = "Please load file at first!";
inline constexpr char kOutputIsSourceText[] = "The target file name is as same as source file";
inline constexpr char kJobSucceededText[] = "The process completed successfully!";

// "Can not locate the source file: clip.mp4"
std::string SourceNotFoundMessage(const std::string& sourceName);
// "File load error! No duration!": the probe's code after it.
std::string FileLoadErrorMessage(const std::string& probeCode);
// "Can not write into the folder of out.mp4": the output's temporary file could not be made.
std::string CannotWriteMessage(const std::string& outputName);
// "out.mp4 is a folder; name the file to write": refused before any work, which would end there.
std::string OutputIsAFolderMessage(const std::string& outputName);
// "The recording has no sound: take.wav"
std::string RecordingHasNoSoundMessage(const std::string& recordingName);

}  // namespace orvanta
