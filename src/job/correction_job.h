#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "job/correction_settings.h"
#include "job/job_run.h"
#include "job/progress_reader.h"
#include "job/safe_output.h"
#include "media/media_info.h"

namespace orvanta {

// The length of a one-minute test, and so its total.
inline constexpr double kTestFixSeconds = 60.0;

// Everything one correction job needs, handed over whole by a front end.
struct JobRequest {
    CommandLine commandLine;  // writes into output.pendingPath()
    double totalSeconds = 0;  // what the gauge's 100 stands for
    std::string sourcePath;   // named in the failure message
    SafeOutput output;        // the temporary output and the target it is to replace
    // Said instead of the encoder's words when the job fails: what the source lacks, from
    // MissingTrackText; empty when it lacks nothing.
    std::string missingTrack = {};
    // The output's length when all goes well, and whether that is the source's length; an
    // output clearly shorter fails the job. 0 when unknown.
    double expectedSeconds = {};
    bool expectedIsSourceLength = {};
    // Said with the success: the source's tracks the job leaves out (LeftOutTracksText), or
    // where a new sound leaves the picture silent (CoverageText).
    std::string successNote = {};
    // For a job started before its source was probed: reads the encoder's description of its
    // input and fills in the fields above from it, or says no to end the job there.
    std::function<bool(const std::string& description, JobRequest& request)> readSource = {};
};

struct JobResult {
    JobVerdict verdict = JobVerdict::Failed;
    // For a failure: the message's second line (the marker, the runner's code, the encoder's last
    // line, or why the finished output could not take the target's place).
    std::string failureText;
    // For a success: more lines for the message when the output may be damaged (the encoder
    // reported errors decoding the source) or leaves tracks out; empty
    // when all is well.
    std::string notice = {};
    // For a failure of a job started before its source was probed: the source was not described,
    // or not as the job needs it. Nothing is written; the job is for the caller to probe and
    // start again.
    bool sourceDeclined = false;
};

// The request for a correction of `info`'s file with these settings into `output`, a one-minute
// test from `testFixStart` when given. Raises ConversionError for an unreadable duration.
JobRequest PrepareJob(const CorrectionSettings& settings, const MediaInfo& info,
                      const std::optional<std::string>& testFixStart, SafeOutput output,
                      const std::string& encoderPath);

// The copying job over the whole source (CopyJobCanStartBeforeProbe) started before its source is
// probed. It goes on only when the encoder's description of its input shows a source as the probe
// passes it (a duration, a picture and sound, no list), for which the probe's facts would have
// given the same command line; else it ends at once as declined.
JobRequest PrepareCopyJobBeforeProbe(const CorrectionSettings& settings,
                                     const std::string& sourcePath, SafeOutput output,
                                     const std::string& encoderPath);

// The output's expected length: the source's span (from the test's start when given) at the
// slower of the two speeds, at most a minute for a test.
double ExpectedOutputSeconds(const CorrectionSettings& settings, double durationSeconds,
                             std::optional<double> testStartSeconds);

// Why an output is too short to stand for what it was made from: "The output is 3.8 s long, the
// source 10.0 s: the source may be damaged, or it changed while it was read." for an output under
// 95 % of its expected length, else empty (as it is when nothing is expected).
std::string ShortOutputText(double outputSeconds, double expectedSeconds,
                            bool expectedIsSourceLength);

// The success's second line: the encoder's reported error on decoding the source, or empty.
std::string SuccessNotice(const std::string& reportedError);

using ProgressHook = std::function<void(const JobProgress&)>;

// Runs the job to its verdict. Only a successful job's output replaces the target, and only when
// it was written whole (the encoder reported no failure to write or close it, and its container's
// layout, where it shows one, is finished), holds a video with sound (as the encoder described
// what it wrote, else as the output reads back) and is not clearly shorter than expected; when
// the move fails the job fails and the output is kept, under a name
// the failure text gives. A failed or cancelled job leaves nothing behind and an existing target
// untouched.
JobResult RunCorrectionJob(JobRequest request, const ProgressHook& onProgress,
                           const CancelQuery& shouldCancel, const MessagePump& pump = {});

// What a job that encodes the picture leaves out of the source, said with its success:
// "The source's other sound track and 2 subtitle tracks are left out: the output keeps the first
// sound track only. Copying the picture (...) keeps every track."; empty when it keeps everything
// or copies the picture.
std::string LeftOutTracksText(const CorrectionSettings& settings, const MediaInfo& info);

// Whether a job whose output cannot be read back ran out of disk: next to no room left where it
// wrote, or the encoder said so.
bool LooksLikeAFullDisk(std::uintmax_t availableBytes, const std::string& reportedError);

// What is known of a finished output.
struct WrittenOutput {
    bool wroteSomething = false;  // the file is not empty
    bool cut = false;             // its container's layout shows it unfinished
    bool readsBack = false;       // a probe reads a picture and a sound in it
    bool diskFull = false;   // next to no room left where it was written, or the encoder said so
    std::string writeError;  // the encoder's words on failing to write or close it
};

// Why a finished output cannot take the target's place, or empty when it can: "The disk is full:
// the corrected video could not be written whole." first of all.
std::string ReadBackProblemText(const WrittenOutput& output);

// "This video has no sound track to shift." when the probe saw no sound, "This video has no
// picture to shift." when it saw no picture, else empty: a job on such a source cannot succeed,
// and the encoder's own words would not say why.
std::string MissingTrackText(const MediaInfo& info);

// The job's total: a minute for a test, the source's duration (a time code) otherwise. Raises
// ConversionError for a duration that is no time code.
double JobTotalSeconds(bool testFix, const std::string& duration);

// What the user is told of a failed job: "### " source " ### ", a line break, the failure text.
std::string JobFailureMessage(const std::string& sourcePath, const std::string& failureText);

}  // namespace orvanta
