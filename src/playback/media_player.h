#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "playback/playback_rules.h"

struct mpv_handle;
struct mpv_render_context;

namespace orvanta {

// Raised when the playback library cannot start.
class PlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether this build has the player. Builds without the playback library (see ORVANTA_PLAYER in
// the build) have none: MediaPlayer's constructor throws PlayerError with kPlayerAbsent there.
bool PlayerInThisBuild();
inline constexpr const char* kPlayerAbsent = "The player is not part of this build.";

// A playback option by the library's own name, for example {"ao", "null"}.
struct PlayerOption {
    std::string name;
    std::string value;
};

struct PlayerEvent {
    enum class Kind {
        Loaded,     // the file is open and plays
        Failed,     // the file cannot be played; `reason` says why
        Ended,      // the file has played to its end (only where "keep-open" is "no")
        Restarted,  // playback (re)started after the start or a jump: a new picture follows
    };
    Kind kind;
    std::string reason;
};

// One source played by libmpv with a correction applied, nothing written anywhere. Sound and
// picture go to the system's outputs: the sound to its default device, the picture to
// renderPicture(), which draws the frame due now into memory. `outputs` replace them, for
// example {{"ao", "null"}} for no sound device, or an image and a PCM file output to measure
// what the player puts out. Not thread safe: use it from one thread.
class MediaPlayer {
public:
    explicit MediaPlayer(const std::vector<PlayerOption>& outputs = {});
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Called from the library's own threads: takeEvents() has something, or renderPicture() has
    // a new frame. Set them before open(); they must only hand the work to the owner's thread.
    void onWakeup(std::function<void()> wakeup);
    void onNewPicture(std::function<void()> newPicture);

    // Plays `path` (the file system's bytes) from the picture of source time `startSeconds`.
    void open(const std::string& path, double startSeconds, const PlaybackCorrection& correction);

    void setSoundDelay(double seconds);
    double soundDelay() const;
    void setPaused(bool paused);
    bool paused() const;
    // Plays on with another correction, from the picture on the screen or, by an exact seek, from
    // the player's second `at`: at once where only the delay differs, else by opening the file
    // again there (a start more). The player keeps its picture on the sound, so a delay changed
    // alone moves the picture by as much; started again from a picture, both start in step.
    void change(const PlaybackCorrection& correction, std::optional<double> at = std::nullopt);
    // One frame forward or back; playback pauses.
    void stepFrame(bool forward);
    // The player's clock in seconds: the picture's time as the correction stretches it, or where
    // a seek asked for lands; nothing while no file plays.
    std::optional<double> position() const;
    // The sound heard now, on the same clock: position() - soundPosition() is how far the sound
    // plays behind the picture; nothing while no sound plays.
    std::optional<double> soundPosition() const;
    // The file's length in seconds of its own (the source's) time; nothing while none is open.
    std::optional<double> length() const;
    // The file's stream index of the sound track that plays (the player chose it, or the
    // correction's soundTrackId did); nothing while none of the file's own plays: no file, no
    // sound, or a recording in its place.
    std::optional<int> soundStream() const;
    // The same for a recording played in the file's place: its stream index in the recording.
    std::optional<int> soundFileStream() const;
    // Whether the file has sound that no output plays: the system's sound device cannot be opened
    // (there is none, or it is busy). Ask once playback has (re)started.
    bool soundOutputMissing() const;
    // How many times a file has started playing; a change of delay does not start it again.
    int starts() const { return starts_; }

    std::vector<PlayerEvent> takeEvents();

    // Whether a new picture is due since the last renderPicture(); ask after onNewPicture.
    bool pictureDue();
    // Draws the current picture into 4-byte "bgr0" pixels (Qt's RGB32 on little-endian), scaled to
    // fit at its display aspect ratio with black bars.
    void renderPicture(int width, int height, std::size_t stride, void* pixels);

private:
    void command(std::vector<std::string> words);
    // Jumps to the player's second `seconds`, to the exact frame.
    void jumpTo(double seconds);
    // The stream index of the sound track that plays, of the file or of the recording beside it.
    std::optional<int> selectedSoundStream(bool fromSoundFile) const;
    // The recording that plays in place of the file's own sound, for the file loaded next; the
    // file's own sound when empty.
    void setSoundFile(const std::string& path);
    // A property that may be unavailable for now (no file, no sound): nothing then.
    std::optional<double> doubleProperty(const char* name) const;

    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::function<void()> wakeup_;
    std::function<void()> newPicture_;
    int starts_ = 0;
    std::vector<PlayerEvent> refused_;  // a file open() refused, told by the next takeEvents()
    std::string path_;                  // what open() plays
    double startSeconds_ = 0;           // where it began, in the source's time
    PlaybackCorrection correction_;     // applied now
    // Where a seek goes until playback starts there again: the library's clock still tells the
    // picture before it, and a delay set for that would be set for the wrong place.
    std::optional<double> seekingTo_;
};

}  // namespace orvanta
