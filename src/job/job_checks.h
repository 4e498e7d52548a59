#pragma once

#include <optional>
#include <string>

// The checks a job passes before it is composed, for the windows and orvanta-cli alike. They
// look only at what the front end found out: the file system is asked there, so the rule stays a
// plain function of its facts.
namespace orvanta {

// What a front end knows about a job so far. A fact not known yet (an output not chosen yet, a
// question a front end never asks) is not checked.
struct JobFacts {
    std::optional<bool> sourceLoaded;  // the windows: whether a source has been loaded
    std::optional<bool> sourceFound;   // whether the source's file is still there
    std::string sourceName;            // as the user gave it, for the message
    // With a test run: where it starts and how long the source is, both time codes.
    std::optional<std::string> testStart;
    std::string sourceDuration;
    std::optional<std::string> outputName;  // as the user gave it
    bool outputIsSource = false;            // by any spelling (IsSameFile); with outputName
};

enum class JobRefusalReason {
    NoSourceLoaded,      // "Please load file at first!"
    SourceNotFound,      // "Can not locate the source file: <source>"
    TestStartPastEnd,    // the test would start at or after the source's end
    OutputNameUnusable,  // no extension to tell the encoder what to write
    OutputIsSource,      // "The target file name is as same as source file"
};

// Why a job cannot start, and the message that says so.
struct JobRefusal {
    JobRefusalReason reason;
    std::string message;
};

// The first check the facts fail, in the order above; none when the job may start.
std::optional<JobRefusal> CheckBeforeJob(const JobFacts& facts);

}  // namespace orvanta
