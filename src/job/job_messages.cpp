/*
 * Builds the shared messages by joining fixed wording to the name or probe code as given; only the
 * folder message puts the name first.
 */
#include "job/job_messages.h"

namespace orvanta {

std::string SourceNotFoundMessage(const std::string& sourceName) {
    return "Can not locate the source file: " + sourceName;
}

std::string FileLoadErrorMessage(const std::string& probeCode) {
    return "File load error! " + probeCode;
}

std::string CannotWriteMessage(const std::string& outputName) {
    return "Can not write into the folder of " + outputName;
}

std::string OutputIsAFolderMessage(const std::string& outputName) {
    return outputName + " is a folder; name the file to write";
}

std::string RecordingHasNoSoundMessage(const std::string& recordingName) {
    return "The recording has no sound: " + recordingName;
}

}  // namespace orvanta
