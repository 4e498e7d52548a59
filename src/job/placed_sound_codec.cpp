#include "job/placed_sound_codec.h"

#include "text/file_extension.h"
#include "text/letter_case.h"

namespace orvanta {

PlacedSoundCodec PlacedSoundCodecFor(const std::string& outputPath) {
    const std::string extension = UpperCased(FileExtension(outputPath));
    if (extension == ".MKV" || extension == ".MKA") {
        return {"flac", "", "mono|stereo|3.0|quad|5.0|5.0(side)|5.1|5.1(side)|6.1|7.1"};
    }
    if (extension == ".WEBM") {
        return {"libopus", "256k", "mono|stereo|3.0|quad|5.0|5.1|6.1|7.1"};
    }
    if (extension == ".AVI") {
        return {"pcm_s16le", "", ""};
    }
    if (extension == ".MPG" || extension == ".MPEG" || extension == ".VOB") {
        return {"ac3", "448k", ""};
    }
    if (extension == ".WMV" || extension == ".ASF") {
        return {"wmav2", "256k", "mono|stereo"};
    }
    return {"aac", "256k", ""};
}

void AddPlacedSoundCodec(CommandLine& line, const std::string& stream,
                         const PlacedSoundCodec& codec) {
    line.bare("-c:" + stream).bare(codec.encoder);
    if (!codec.bitrate.empty()) {
        line.bare("-b:" + stream).bare(codec.bitrate);
    }
    if (codec.encoder == "aac") {
        // At high rates the AAC encoder's maintainers find its "fast" coder sounds better than
        // the default one, which takes nearly twice as long.
        line.bare("-aac_coder:" + stream).bare("fast");
    }
}

}  // namespace orvanta
