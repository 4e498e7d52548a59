// orvanta-cli: the fixes of Orvanta's windows from a terminal, for scripts and batches.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "cli/add_sound_command.h"
#include "cli/exit_status.h"
#include "cli/fix_command.h"
#include "cli/probe_command.h"
#include "cli/replace_sound_command.h"
#include "cli/suggest_command.h"
#include "cli/unknown_arguments.h"
#include "platform/child_signals.h"
#include "platform/command_arguments.h"

namespace {

// Footer of the top-level help, printed after the option list. The codes match ExitStatus, except
// 1, which no enum member names and which main returns when a command throws. Code 6 is shared by
// suggest, replace-sound and add-sound, as the text says.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0    success\n"
    "  1    an unexpected error\n"
    "  2    usage: bad arguments, or an output that may not be replaced\n"
    "  3    a source could not be loaded (missing, or the probe failed)\n"
    "  4    the encoder check failed\n"
    "  5    the job failed (or the measuring run of suggest)\n"
    "  6    suggest found no correction it can stand by; replace-sound or add-sound found that\n"
    "       the recording or the other file does not contain the video's sound (nothing is\n"
    "       written)\n"
    "  130  cancelled by Ctrl+C, SIGTERM, SIGHUP or SIGQUIT\n";

// Footer of replace-sound's help: what the command does with the recording, when it exits with 6
// and writes nothing, and two sample runs, one of them printing JSON instead of words.
constexpr const char* kReplaceSoundExample =
    "The recording is searched for the video's sound over its whole length; the windows along\n"
    "the video that agree give where the recording starts and how fast its clock runs. The\n"
    "picture is copied untouched; the recording's sound is moved, resampled to take out the\n"
    "drift, and cut to the picture. Exit status 6, with nothing written: the recording does not\n"
    "contain the video's sound.\n"
    "\n"
    "Example:\n"
    "  $ orvanta-cli replace-sound concert.mp4 desk.wav concert-desk.mp4\n"
    "  The recording starts 12.345 s before the video and runs 0.0145 % fast; confidence high,\n"
    "  17 of 18 windows agree.\n"
    "  The process completed successfully!\n"
    "  $ orvanta-cli replace-sound concert.mp4 desk.wav out.mp4 --json --dry-run\n"
    "  {\"found\":true,\"recordingOffset\":12.345,\"driftPercent\":0.0145,\"confidence\":0.97,"
    "\"windows\":17}\n";

// Another release's sound added as a new track.
constexpr const char* kAddSoundExample =
    "OTHER's sound (a dub, a DVD's track, a PAL transfer) is found in VIDEO's first sound by\n"
    "what both share: the music and the effects under the speech. It may play faster or slower\n"
    "(a PAL transfer: 25 frames a second for 24 or 23.976, or back), start elsewhere, and lack\n"
    "or hold stretches the video has not (pieces). VIDEO is written with every track copied and\n"
    "OTHER's sound lined up as a new last sound track, piece by piece: silent where OTHER lacks\n"
    "a stretch, cut where it holds more. Exit status 6, with nothing written: OTHER does not\n"
    "contain the video's sound.\n"
    "\n"
    "Example:\n"
    "  $ orvanta-cli add-sound film.mkv pal-dvd.mkv film-fr.mkv --track 2 --language fre \\\n"
    "      --title \"Français\"\n"
    "  The other sound plays 4.271 % faster than the video's (25 frames a second for 23.976).\n"
    "  Video 0.000 s to 5400.000 s: the other's 1.200 s to 5179.301 s; 1108 windows agree.\n"
    "  1108 of 1111 windows agree.\n"
    "  The process completed successfully!\n"
    "  $ orvanta-cli add-sound film.mkv pal-dvd.mkv out.mkv --json --dry-run\n"
    "  {\"found\":true,\"speed\":1.042708,\"windows\":1108,\"windowsMeasured\":1111,\"pieces\":\n"
    "  [{\"from\":0.0,\"to\":5400.0,\"offset\":1.2,\"windows\":1108}]}\n";

// Where the offset changes inside the file: the map measured against a copy, then written.
constexpr const char* kMapExample =
    "A sync map is the offset piece by piece, for a file whose sound jumps (stretches lost at\n"
    "dropouts, adverts cut out badly) or drifts at one rate, then another. Each piece starts at\n"
    "\"from\" (seconds of the picture) and runs to the next; the sound comes \"soundLate\" "
    "seconds\n"
    "late at its start and falls \"driftPercent\" further behind within it (0 when absent):\n"
    "\n"
    "  {\"pieces\": [{\"from\": 0, \"soundLate\": 0.301},\n"
    "              {\"from\": 40.449, \"soundLate\": -0.199},\n"
    "              {\"from\": 80.299, \"soundLate\": 0.601, \"driftPercent\": 0.01}]}\n"
    "\n"
    "Example:\n"
    "  $ orvanta-cli suggest recording.mkv --reference broadcast.mp4 --map map.json\n"
    "  $ orvanta-cli fix recording.mkv fixed.mkv --map map.json --copy-video\n"
    "\n"
    "fix cuts the sound at a jump forward and waits in silence at a jump back, at the quietest\n"
    "moment within 0.4 s of the jump, with a short fade; the output is as long as the picture.\n";

// One sound track of several moved, the others and the picture copied as they are.
constexpr const char* kTrackExample =
    "\n"
    "Tracks are numbered by the file's stream index, as probe --tracks lists them. --track moves\n"
    "only the sound tracks named; the picture and the other tracks keep their times exactly, and\n"
    "the subtitles move with the first track named unless --subtitles-with-picture is given:\n"
    "\n"
    "  $ orvanta-cli probe --tracks interview.mkv\n"
    "  $ orvanta-cli fix interview.mkv fixed.mkv --track 2 --delay-video 0.2 --copy-video\n";

}  // namespace

// Builds the whole command tree with CLI11, binding each option to a local variable. It then
// parses the arguments and hands the parsed subcommand's values to its Run function, whose return
// is the exit status. Parse failures end with 0 or 2 before any command runs, and exceptions
// thrown by a command end with 1.
int main(int argc, char** argv) {
    using namespace orvanta::cli;
    orvanta::RestoreChildSignalDefault();
    CLI::App app("Puts the sound and the picture of a video back in step, with ffmpeg.",
                 "orvanta-cli");
    // ORVANTA_VERSION must expand to a string literal, since it is joined to the prefix by literal
    // concatenation; --version prints the combined text.
    app.set_version_flag("--version", "orvanta-cli " ORVANTA_VERSION);
    app.footer(kExitStatuses);
    // A run with no subcommand is a parse error and ends with exit status 2 below; at most one
    // subcommand is parsed, and the dispatch after parsing relies on that.
    app.require_subcommand(1);

    std::vector<std::string> probeFiles;
    bool probeJson = false;
    CLI::App* probe = app.add_subcommand("probe", "Show what the probe finds in each file");
    // At least one FILE is needed; each further positional word is one more file, and all of them
    // are passed to RunProbe.
    probe->add_option("FILE", probeFiles, "A video file")->required();
    probe->footer(kTrackExample);
    probe->add_flag("--json", probeJson,
                    "One JSON object a line instead of Name: value lines (\"file\" names the file; "
                    "numbers as numbers, what was not found as null)");
    bool probeTracks = false;
    probe->add_flag("--tracks", probeTracks,
                    "List every picture, sound and subtitle track instead: its number (the "
                    "file's stream index, as --track takes it), kind, codec, language, channels "
                    "or size, start against the picture and title; with --json, one array a file");

    // These hold the values the fix options bind to. The delays, stretches, test start, map and
    // tracks are read into plain strings here, and they become FixOptions fields only after
    // parsing, once each option's count tells whether it was given at all.
    FixOptions fix;
    std::string delayAudio;
    std::string delayVideo;
    std::string tempo;
    std::string speed;
    std::string testFrom;
    CLI::App* fixCommand = app.add_subcommand("fix", "Write a corrected copy of SOURCE to OUTPUT");
    fixCommand->add_option("SOURCE", fix.source, "The video to correct")->required();
    fixCommand->add_option("OUTPUT", fix.output, "Where the corrected copy goes")->required();
    CLI::Option* audioOption = fixCommand->add_option(
        "--delay-audio", delayAudio, "Delay the sound by SECONDS (0 to 120; the default, 0.00)");
    CLI::Option* videoOption =
        fixCommand->add_option("--delay-video", delayVideo, "Delay the picture by SECONDS");
    // The parser refuses both delays given together, so RunFix never sees a delay of the sound and
    // a delay of the picture at once.
    audioOption->excludes(videoOption);
    CLI::Option* tempoOption = fixCommand->add_option(
        "--tempo", tempo, "Stretch the sound: PERCENT, 20 to 800, up to three decimals (100)");
    CLI::Option* speedOption = fixCommand->add_option(
        "--speed", speed, "Stretch the picture: PERCENT, 20 to 800, up to three decimals (100)");
    CLI::Option* testOption = fixCommand->add_option(
        "--test-from", testFrom,
        "Write a one-minute test from TIME (seconds, or HH:MM:SS.hh) instead of the whole video");
    fixCommand->add_flag("--copy-video", fix.copyVideo,
                         "Copy the picture instead of encoding it again: exact and fast (a test "
                         "starts at the key frame at or before TIME)");
    std::string fixMap;
    // A map takes the place of the delay and the stretch, so with --map any of those four options
    // is a parse error. --track also excludes --map, so a fix is either mapped or driven by
    // settings.
    CLI::Option* fixMapOption =
        fixCommand
            ->add_option("--map", fixMap,
                         "Correct the sound piece by piece by the sync map in MAP (from suggest "
                         "--map, or written by hand)")
            ->excludes(audioOption)
            ->excludes(videoOption)
            ->excludes(tempoOption)
            ->excludes(speedOption);
    std::string tracks;
    CLI::Option* trackOption =
        fixCommand
            ->add_option("--track", tracks,
                         "Move only these sound tracks, N[,N...] by the file's stream index as "
                         "probe --tracks lists them; the others keep their times exactly (needs "
                         "--copy-video; MP4 or Matroska)")
            ->option_text("N[,N...]")
            ->excludes(fixMapOption);
    // needs makes --subtitles-with-picture without --track a parse error, which ends with exit
    // status 2.
    fixCommand
        ->add_flag("--subtitles-with-picture", fix.subtitlesWithPicture,
                   "With --track, keep the subtitles on the picture (by default they move with "
                   "the first track named, whose speech they time)")
        ->needs(trackOption);
    fixCommand->add_flag("--dry-run", fix.dryRun,
                         "Print the encoder's command line for OUTPUT and stop");
    // -y and --yes are the same flag. Without it, an existing OUTPUT is replaced only if
    // MayReplaceOutput allows it; otherwise fix ends with status 2.
    fixCommand->add_flag("-y,--yes", fix.replaceExisting,
                         "Replace an existing OUTPUT without asking");

    // The std::string is needed so that + can join the two C strings; fix's help then shows the
    // map text followed by the track text.
    fixCommand->footer(std::string(kMapExample) + kTrackExample);

    SuggestOptions suggest;
    std::string reference;
    CLI::App* suggestCommand = app.add_subcommand(
        "suggest", "Measure how far SOURCE's sound is out of step, and suggest the fix");
    suggestCommand->add_option("SOURCE", suggest.source, "The video to measure")->required();
    CLI::Option* referenceOption = suggestCommand->add_option(
        "--reference", reference, "Measure against COPY, a version of the video in step");
    suggestCommand->add_flag("--json", suggest.json, "One JSON object instead of plain words");
    std::string mapPath;
    // needs makes --map without --reference a parse error, because the map is measured against the
    // copy.
    CLI::Option* mapOption =
        suggestCommand
            ->add_option("--map", mapPath,
                         "Measure the offset piece by piece against COPY and write the map to MAP")
            ->needs(referenceOption);

    std::string suggestTrack;
    CLI::Option* suggestTrackOption = suggestCommand->add_option(
        "--track", suggestTrack,
        "Measure sound track N (the file's stream index, as probe --tracks lists it) instead of "
        "the first");
    // option_text only changes the placeholder the help shows for the value, here N.
    suggestTrackOption->option_text("N");

    // suggest shares the map text with fix, since suggest --map writes the file that fix --map
    // reads.
    suggestCommand->footer(kMapExample);

    ReplaceSoundOptions replaceSound;
    std::string recordingOffset;
    CLI::App* replaceSoundCommand = app.add_subcommand(
        "replace-sound",
        "Write VIDEO to OUTPUT with the sound of RECORDING, lined up and held in step");
    replaceSoundCommand->add_option("VIDEO", replaceSound.video, "The video whose sound to replace")
        ->required();
    replaceSoundCommand
        ->add_option("RECORDING", replaceSound.recording,
                     "The better sound of the same moments: any sound or video file")
        ->required();
    replaceSoundCommand->add_option("OUTPUT", replaceSound.output, "Where the new video goes")
        ->required();
    replaceSoundCommand->add_flag("--keep-original-sound", replaceSound.keepOriginalSound,
                                  "Keep the video's own sound as a second track, \"Camera\"");
    // The offset is kept as text and reaches ReplaceSoundOptions only when --offset was given,
    // which is checked after parsing.
    CLI::Option* recordingOffsetOption =
        replaceSoundCommand
            ->add_option("--offset", recordingOffset,
                         "Skip the measuring: SECONDS into the recording at the video's start "
                         "(negative when the "
                         "recording starts after it); no drift")
            ->option_text("SECONDS");
    replaceSoundCommand->add_flag("--json", replaceSound.json,
                                  "Print the measurement as one JSON object instead of words");
    replaceSoundCommand->add_flag("--dry-run", replaceSound.dryRun,
                                  "Measure, print the encoder's command line for OUTPUT and stop");
    replaceSoundCommand->add_flag("-y,--yes", replaceSound.replaceExisting,
                                  "Replace an existing OUTPUT without asking");
    replaceSoundCommand->footer(kReplaceSoundExample);

    AddSoundOptions addSound;
    std::string addSoundTrack;
    CLI::App* addSoundCommand = app.add_subcommand(
        "add-sound",
        "Write VIDEO to OUTPUT with OTHER's sound lined up as a new track, every track kept");
    addSoundCommand->add_option("VIDEO", addSound.video, "The video to add a sound track to")
        ->required();
    addSoundCommand
        ->add_option("OTHER", addSound.other,
                     "Another release of the same film or show: any video or sound file")
        ->required();
    addSoundCommand->add_option("OUTPUT", addSound.output, "Where the new video goes (MP4 or MKV)")
        ->required();
    // As with --offset, the track number is copied into AddSoundOptions after parsing, and only
    // when it was given.
    CLI::Option* addSoundTrackOption =
        addSoundCommand
            ->add_option("--track", addSoundTrack,
                         "Add OTHER's sound track N (the file's stream index, as probe --tracks "
                         "lists it) instead of its first")
            ->option_text("N");
    addSoundCommand
        ->add_option("--language", addSound.language,
                     "The new track's language: three letters of ISO 639-2 (fre, deu, spa)")
        ->option_text("CODE");
    addSoundCommand->add_option("--title", addSound.title, "The new track's title")
        ->option_text("TEXT");
    addSoundCommand->add_flag("--json", addSound.json,
                              "Print the measurement as one JSON object instead of words");
    addSoundCommand->add_flag("--dry-run", addSound.dryRun,
                              "Measure, print the encoder's command line for OUTPUT and stop");
    addSoundCommand->add_flag("-y,--yes", addSound.replaceExisting,
                              "Replace an existing OUTPUT without asking");
    addSoundCommand->footer(kAddSoundExample);

    // Whole names on Windows too, as UTF-8: see CommandArguments.
    std::vector<std::string> arguments = orvanta::CommandArguments(argc, argv);
    // CLI11's parse takes argc and argv, so a char* array is built over the converted strings. The
    // pointers stay valid because `arguments` is neither resized nor destroyed before parse
    // returns.
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments) {
        argumentPointers.push_back(argument.data());
    }
    try {
        // Parsing uses the converted list, so the count comes from that list and not from argc.
        app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
    } catch (const CLI::ParseError& error) {
        // A mistyped word is the cause to name, before whatever it left missing.
        if (const std::optional<std::string> unknown = UnknownArgumentMessage(app)) {
            std::fputs(unknown->c_str(), stderr);
            // A misspelling ends with usage status 2, and the parser's own message is not printed.
            return kUsage;
        }
        // app.exit prints the help, the version or the parse error and returns the error's exit
        // code. CLI11 gives 0 for --help and --version, and every other code becomes 2.
        const int printed = app.exit(error);
        return printed == 0 ? kSuccess : kUsage;  // help and version end well
    }

    // Commands run inside a try, so an exception becomes a message and status 1 instead of an
    // uncaught termination.
    try {
        // Only one subcommand can have been parsed, so the order of these tests does not change
        // which command runs; fix comes last and needs no test of its own.
        if (probe->parsed()) {
            return RunProbe(probeFiles, probeJson, probeTracks);
        }
        if (replaceSoundCommand->parsed()) {
            // count() tells a given option from an absent one; an empty string typed as the value
            // still counts as given.
            if (recordingOffsetOption->count() > 0) {
                replaceSound.offset = recordingOffset;
            }
            return RunReplaceSound(replaceSound);
        }
        if (addSoundCommand->parsed()) {
            if (addSoundTrackOption->count() > 0) {
                addSound.track = addSoundTrack;
            }
            return RunAddSound(addSound);
        }
        if (suggestCommand->parsed()) {
            if (referenceOption->count() > 0) {
                suggest.reference = reference;
            }
            if (mapOption->count() > 0) {
                suggest.mapPath = mapPath;
            }
            if (suggestTrackOption->count() > 0) {
                suggest.track = suggestTrack;
            }
            return RunSuggest(suggest);
        }
        // given turns a string bound to an option into an optional that is set only when the
        // option appeared. For example, --delay-audio 0.5 gives "0.5", an absent option gives
        // nullopt, and --delay-audio "" gives an empty string, which stays distinct from absent.
        const auto given = [](CLI::Option* option, const std::string& value) {
            return option->count() > 0 ? std::optional(value) : std::nullopt;
        };
        // The five values go in the order SettingsArguments takes them: audio delay, video delay,
        // tempo, speed, tracks. Swapping two would pass one option's text as another's.
        fix.settings = {given(audioOption, delayAudio), given(videoOption, delayVideo),
                        given(tempoOption, tempo), given(speedOption, speed),
                        given(trackOption, tracks)};
        fix.testFrom = given(testOption, testFrom);
        fix.mapPath = given(fixMapOption, fixMap);
        return RunFix(fix);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvanta-cli: %s\n", error.what());
        return 1;
    }
}
