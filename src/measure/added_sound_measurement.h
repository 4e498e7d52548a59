#pragma once

#include <functional>
#include <optional>
#include <string>

#include "job/added_sound.h"
#include "job/job_run.h"
#include "job/sound_replacement.h"
#include "measure/added_sound_alignment.h"
#include "media/media_info.h"

namespace orvanta {

struct AddedSoundMeasurement {
    JobVerdict verdict = JobVerdict::Failed;  // of the decoding run
    std::string failureText;                  // the encoder's words on why it failed
    AddedSoundAlignment alignment;            // when the run succeeded
    std::optional<PictureSpan> pictureSpan;   // when the run succeeded and found the other's sound
};

// Decodes the video's first sound and the other file's sound track `otherTrack` (OtherSoundStream)
// whole, mono at kAlignmentRate, and lists the packets of the video's picture to find its span, in
// one run of the encoder through temporary files that are removed again (as MeasureRecording does);
// then lines the other's sound up against the video's (AlignAddedSound). A video without sound is
// refused with kVideoWithoutSoundText before any run; a sound found where the video has no
// picture fails as MeasurePictureSpan does. `totalSeconds` is what the gauge's 100 stands for:
// the longer of the two files. Progress, cancel and pump as for a job.
AddedSoundMeasurement MeasureAddedSound(const MediaInfo& video, const std::string& otherPath,
                                        int otherTrack, double totalSeconds,
                                        const std::string& encoderPath,
                                        const std::function<void(const JobProgress&)>& onProgress,
                                        const CancelQuery& shouldCancel, const MessagePump& pump);

}  // namespace orvanta
