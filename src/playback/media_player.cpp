/*
 * Drives one libmpv player. The constructor locks the library down with fixed options and adds the
 * caller's outputs; when none names a picture output, it makes a software render context that
 * renderPicture draws into caller memory. open sets filters, start, delay, sound file and track as
 * properties before loadfile, and keeps the path and correction so change can adjust the delay in
 * place or reopen at the current spot. seekingTo_ stands in for the position until takeEvents sees
 * a load, restart or end. Failures throw PlayerError, except refused sources, which takeEvents
 * hands out as events.
 */
#include "playback/media_player.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstdint>
#include <filesystem>

#include "media/list_content.h"
#include "platform/path_bytes.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

// A player for one job: no configuration, scripts, key bindings, on-screen text or remembered
// positions of the user's own player, no files beside the source, and no end at the last frame.
// The source is read by FFmpeg's demuxers, as the encoder reads it for the job, and never as a
// playlist that could lead elsewhere.
const PlayerOption kQuietOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"terminal", "no"},
    {"osd-level", "0"},
    {"resume-playback", "no"},
    {"save-position-on-quit", "no"},
    {"audio-file-auto", "no"},
    {"sub-auto", "no"},
    {"keep-open", "yes"},
    {"demuxer", "lavf"},
    {"load-unsafe-playlists", "no"},
    {"idle", "yes"},
    {"hr-seek", "yes"},
    {"audio-client-name", "Orvanta"},
};

// Every negative status from the library becomes a PlayerError that names the step and carries the
// library's own text; zero and positive values pass.
void check(int status, const std::string& what) {
    if (status < 0) {
        throw PlayerError(what + ": " + mpv_error_string(status));
    }
}

}  // namespace

// The player is linked into this build, so the answer is true.
bool PlayerInThisBuild() {
    return true;
}

MediaPlayer::MediaPlayer(const std::vector<PlayerOption>& outputs) : handle_(mpv_create()) {
    // mpv_create returns null when the library cannot make a player; nothing else has been done
    // yet, so there is nothing to undo.
    if (handle_ == nullptr) {
        throw PlayerError("The player cannot start.");
    }
    // A constructor that throws gets no destructor call, so any failure from here destroys the
    // handle itself before passing the error on.
    try {
        bool pictureOutputGiven = false;
        for (const PlayerOption& option : kQuietOptions) {
            // A library built without a feature (scripts, say) has no option to turn it off.
            const int status =
                mpv_set_option_string(handle_, option.name.c_str(), option.value.c_str());
            // Every other failure, such as a bad value, still throws.
            if (status != MPV_ERROR_OPTION_NOT_FOUND) {
                check(status, "The player's option " + option.name);
            }
        }
        // The caller's outputs come after the fixed options, so one with the same name replaces
        // the fixed value. Here an unknown option is an error, not skipped.
        for (const PlayerOption& option : outputs) {
            check(mpv_set_option_string(handle_, option.name.c_str(), option.value.c_str()),
                  "The player's option " + option.name);
            pictureOutputGiven = pictureOutputGiven || option.name == "vo";
        }
        // When no picture output is named, pictures go to libmpv's own output and are drawn on
        // request through the render context made below.
        if (!pictureOutputGiven) {
            check(mpv_set_option_string(handle_, "vo", "libmpv"), "The player's picture output");
        }
        // Initialization follows every option, so all of them hold from the start. Both vo
        // branches test the same flag, which keeps the output and its render context together.
        check(mpv_initialize(handle_), "The player cannot start");
        if (!pictureOutputGiven) {
            // mpv_render_param takes a non-const pointer, so the type name is copied into a
            // writable array rather than passed as a literal.
            char software[] = MPV_RENDER_API_TYPE_SW;
            mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, software},
                                             {MPV_RENDER_PARAM_INVALID, nullptr}};
            check(mpv_render_context_create(&render_, handle_, parameters),
                  "The player's picture output");
        }
    } catch (...) {
        // Reached from any throw above, including the render context's; the handle is the only
        // resource held at that point.
        mpv_terminate_destroy(handle_);
        throw;
    }
}

MediaPlayer::~MediaPlayer() {
    // The picture output goes first; the library requires it, and no callback comes after it.
    if (render_ != nullptr) {
        mpv_render_context_set_update_callback(render_, nullptr, nullptr);
        mpv_render_context_free(render_);
    }
    // Unhooking the wakeup before destruction keeps the library from calling wakeup_ on a member
    // being destroyed.
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

void MediaPlayer::onWakeup(std::function<void()> wakeup) {
    // The function is stored before the trampoline is registered, so a call that comes at once
    // finds it set. The trampoline holds this, so the player must stay at one address while
    // hooked.
    wakeup_ = std::move(wakeup);
    mpv_set_wakeup_callback(
        handle_, [](void* self) { static_cast<MediaPlayer*>(self)->wakeup_(); }, this);
}

void MediaPlayer::onNewPicture(std::function<void()> newPicture) {
    newPicture_ = std::move(newPicture);
    // Without a render context, a caller's own vo is in use and the function is only stored, never
    // called.
    if (render_ != nullptr) {
        mpv_render_context_set_update_callback(
            render_, [](void* self) { static_cast<MediaPlayer*>(self)->newPicture_(); }, this);
    }
}

// Properties first, then the source check, then loadfile. A refused source leaves the properties
// set but loads nothing, and keeps the previous path and correction.
void MediaPlayer::open(const std::string& path, double startSeconds,
                       const PlaybackCorrection& correction) {
    // Options set as properties apply to the file loaded next.
    check(mpv_set_property_string(handle_, "af", correction.soundFilter.c_str()),
          "The sound's tempo");
    check(mpv_set_property_string(handle_, "vf", correction.pictureFilter.c_str()),
          "The picture's speed");
    // The start is scaled like the picture: startSeconds 10 with pictureScale 1.5 asks the library
    // to start at 15 seconds.
    const std::string start = WriteDecimal(startSeconds * correction.pictureScale);
    check(mpv_set_property_string(handle_, "start", start.c_str()), "The start");
    setSoundDelay(correction.soundDelay);
    setSoundFile(correction.soundFile);
    // A track id of 3 selects track "3"; 0 or less lets the library choose with "auto".
    const std::string soundTrack =
        correction.soundTrackId > 0 ? std::to_string(correction.soundTrackId) : "auto";
    check(mpv_set_property_string(handle_, "aid", soundTrack.c_str()), "The sound track");
    // The library's readers would follow a list to the files it names; it is refused unread.
    for (const std::string& file : {path, correction.soundFile}) {
        // An empty sound file has nothing to check. The first problem text is queued as a Failed
        // event and the wakeup is called, so the caller drains it through takeEvents.
        if (std::string problem = file.empty() ? "" : SourceFileProblem(file); !problem.empty()) {
            refused_.push_back({PlayerEvent::Kind::Failed, std::move(problem)});
            if (wakeup_) {
                wakeup_();
            }
            return;
        }
    }
    // Absolute, so that no name is taken for one of the library's own protocols ("av://...").
    command({"loadfile", BytesFromPath(std::filesystem::absolute(PathFromBytes(path))), "replace"});
    // A seek target belongs to the file being replaced, so position() goes back to the library's
    // time-pos.
    seekingTo_.reset();
    // Kept for change, which compares against correction_ and reopens path_ from startSeconds_
    // when no position is known.
    path_ = path;
    startSeconds_ = startSeconds;
    correction_ = correction;
}

void MediaPlayer::change(const PlaybackCorrection& correction, std::optional<double> at) {
    // An in-place change is allowed only when the delay is the one compared field that differs;
    // any other difference needs the file reloaded with new filters.
    if (correction.soundFilter == correction_.soundFilter &&
        correction.pictureFilter == correction_.pictureFilter &&
        correction.pictureScale == correction_.pictureScale &&
        correction.soundFile == correction_.soundFile &&
        correction.soundTrackId == correction_.soundTrackId) {
        setSoundDelay(correction.soundDelay);
        correction_ = correction;
        // A jump is made only when asked for; otherwise play goes on from where it is.
        if (at) {
            jumpTo(*at);
        }
        return;
    }
    // The position is in scaled seconds, so it is divided by the old pictureScale and open
    // multiplies by the new one: at 30 s with old scale 2 and new scale 1, the file reopens at 15
    // s.
    const std::optional<double> from = at ? at : position();
    open(path_, from ? *from / correction_.pictureScale : startSeconds_, correction);
}

void MediaPlayer::jumpTo(double seconds) {
    // An exact seek lands on the requested time rather than a nearby keyframe, and the target is
    // kept so position() reports it at once.
    command({"seek", WriteDecimal(seconds), "absolute+exact"});
    seekingTo_ = seconds;
}

// The library's duration, or nothing while it has none to give, such as before a file loads; other
// failures throw.
std::optional<double> MediaPlayer::length() const {
    return doubleProperty("duration");
}

// Walks the track list for the first selected audio track whose external flag matches
// fromSoundFile and returns its ff-index. It returns nothing when no file is loaded or no track
// matches.
std::optional<int> MediaPlayer::selectedSoundStream(bool fromSoundFile) const {
    std::int64_t tracks = 0;
    if (mpv_get_property(handle_, "track-list/count", MPV_FORMAT_INT64, &tracks) < 0) {
        return std::nullopt;  // no file
    }
    for (std::int64_t track = 0; track < tracks; ++track) {
        const std::string prefix = "track-list/" + std::to_string(track) + "/";
        char* type = mpv_get_property_string(handle_, (prefix + "type").c_str());
        const bool sound = type != nullptr && std::string(type) == "audio";
        mpv_free(type);
        int selected = 0;
        int external = 0;
        std::int64_t stream = 0;
        // The conditions run in order and stop at the first that fails, so a track with any
        // unreadable flag is passed over rather than thrown on.
        if (sound &&
            mpv_get_property(handle_, (prefix + "selected").c_str(), MPV_FORMAT_FLAG, &selected) >=
                0 &&
            selected != 0 &&
            mpv_get_property(handle_, (prefix + "external").c_str(), MPV_FORMAT_FLAG, &external) >=
                0 &&
            (external != 0) == fromSoundFile &&
            mpv_get_property(handle_, (prefix + "ff-index").c_str(), MPV_FORMAT_INT64, &stream) >=
                0) {
            return static_cast<int>(stream);
        }
    }
    return std::nullopt;
}

std::optional<int> MediaPlayer::soundStream() const {
    return selectedSoundStream(false);
}

std::optional<int> MediaPlayer::soundFileStream() const {
    return selectedSoundStream(true);
}

// True only when the loaded file has an audio track yet current-ao is unavailable; with no file
// there is nothing to miss, so the answer is false.
bool MediaPlayer::soundOutputMissing() const {
    std::int64_t tracks = 0;
    if (mpv_get_property(handle_, "track-list/count", MPV_FORMAT_INT64, &tracks) < 0) {
        return false;  // no file
    }
    bool hasSound = false;
    // The walk stops at the first audio track, since one is enough.
    for (std::int64_t track = 0; track < tracks && !hasSound; ++track) {
        const std::string name = "track-list/" + std::to_string(track) + "/type";
        char* type = mpv_get_property_string(handle_, name.c_str());
        hasSound = type != nullptr && std::string(type) == "audio";
        mpv_free(type);
    }
    // The output in use; unavailable while none could be opened.
    char* output = mpv_get_property_string(handle_, "current-ao");
    const bool playing = output != nullptr;
    mpv_free(output);
    return hasSound && !playing;
}

void MediaPlayer::setSoundFile(const std::string& path) {
    // A list of its own rather than the option's text, which would split a name at ':' or ','.
    std::string absolute =
        path.empty() ? path : BytesFromPath(std::filesystem::absolute(PathFromBytes(path)));
    mpv_node name{};
    name.format = MPV_FORMAT_STRING;
    name.u.string = absolute.data();
    // An empty path makes a list of zero items, which clears audio-files; otherwise the one
    // absolute name is the whole list.
    mpv_node_list names{path.empty() ? 0 : 1, &name, nullptr};
    mpv_node list{};
    list.format = MPV_FORMAT_NODE_ARRAY;
    list.u.list = &names;
    check(mpv_set_property(handle_, "audio-files", MPV_FORMAT_NODE, &list), "The recording");
}

void MediaPlayer::setSoundDelay(double seconds) {
    // Set live as well as before a load, because change relies on it to move the sound without
    // reopening.
    check(mpv_set_property(handle_, "audio-delay", MPV_FORMAT_DOUBLE, &seconds), "The delay");
}

double MediaPlayer::soundDelay() const {
    double seconds = 0;
    // Unlike doubleProperty, this throws when the delay is unavailable.
    check(mpv_get_property(handle_, "audio-delay", MPV_FORMAT_DOUBLE, &seconds), "The delay");
    return seconds;
}

void MediaPlayer::setPaused(bool paused) {
    int flag = paused ? 1 : 0;
    // Sets the library's pause flag in place; a failure throws.
    check(mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag), "Pause");
}

bool MediaPlayer::paused() const {
    int flag = 0;
    check(mpv_get_property(handle_, "pause", MPV_FORMAT_FLAG, &flag), "Pause");
    return flag != 0;
}

void MediaPlayer::stepFrame(bool forward) {
    // Steps one frame forward or back through the library's step commands.
    command({forward ? "frame-step" : "frame-back-step"});
}

std::optional<double> MediaPlayer::position() const {
    // While a seek is pending, its target is reported, so a caller reads the place it asked for
    // until takeEvents clears seekingTo_.
    return seekingTo_ ? seekingTo_ : doubleProperty("time-pos");
}

std::optional<double> MediaPlayer::soundPosition() const {
    // The audio's own timestamp, read separately from the picture's position; nothing while
    // unavailable.
    return doubleProperty("audio-pts");
}

std::vector<PlayerEvent> MediaPlayer::takeEvents() {
    // Refusals queued by open come first. The moved-from vector is cleared so it is certainly
    // empty for the next ones.
    std::vector<PlayerEvent> events = std::move(refused_);
    refused_.clear();
    for (;;) {
        // A timeout of 0 takes only what is already queued and never blocks; MPV_EVENT_NONE marks
        // the queue empty.
        const mpv_event* event = mpv_wait_event(handle_, 0);
        switch (event->event_id) {
            case MPV_EVENT_NONE:
                return events;
            case MPV_EVENT_FILE_LOADED:
                seekingTo_.reset();
                // starts_ counts every file load.
                ++starts_;
                events.push_back({PlayerEvent::Kind::Loaded, {}});
                break;
            case MPV_EVENT_PLAYBACK_RESTART:
                seekingTo_.reset();
                events.push_back({PlayerEvent::Kind::Restarted, {}});
                break;
            case MPV_EVENT_END_FILE: {
                seekingTo_.reset();
                const auto* end = static_cast<const mpv_event_end_file*>(event->data);
                // Only an error or the natural end adds an event; any other end reason adds none.
                if (end->reason == MPV_END_FILE_REASON_ERROR) {
                    events.push_back({PlayerEvent::Kind::Failed, mpv_error_string(end->error)});
                } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                    events.push_back({PlayerEvent::Kind::Ended, {}});
                }
                break;
            }
            // Every other event is read and dropped.
            default:
                break;
        }
    }
}

bool MediaPlayer::pictureDue() {
    // The update flags are read on each call and only the frame flag counts; without a render
    // context a picture is never due.
    return render_ != nullptr &&
           (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) != 0;
}

// Does nothing without a render context.
void MediaPlayer::renderPicture(int width, int height, std::size_t stride, void* pixels) {
    if (render_ == nullptr) {
        return;
    }
    int size[2] = {width, height};
    // bgr0 is four bytes per pixel, so the stride, in bytes, must cover the width times four: 640
    // pixels wide needs at least 2560.
    char format[] = "bgr0";
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(render_, parameters);
}

void MediaPlayer::command(std::vector<std::string> words) {
    // The by-value parameter owns the words for the whole call; the library takes a
    // null-terminated array of their C strings.
    std::vector<const char*> arguments;
    for (const std::string& word : words) {
        arguments.push_back(word.c_str());
    }
    arguments.push_back(nullptr);
    // The first word names the failed command in the error, as in "The player's seek".
    check(mpv_command(handle_, arguments.data()), "The player's " + words.front());
}

std::optional<double> MediaPlayer::doubleProperty(const char* name) const {
    double value = 0;
    const int status = mpv_get_property(handle_, name, MPV_FORMAT_DOUBLE, &value);
    // Unavailable, as time-pos is before a file loads, means no value; any other failure throws.
    if (status == MPV_ERROR_PROPERTY_UNAVAILABLE) {
        return std::nullopt;
    }
    check(status, std::string("The player's ") + name);
    return value;
}

}  // namespace orvanta
