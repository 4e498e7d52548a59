// The player of a build without the playback library (Windows, where there is no build of it):
// no MediaPlayer can be made, so none of its other members is ever reached.
#include "playback/media_player.h"

namespace orvanta {

bool PlayerInThisBuild() {
    return false;
}

MediaPlayer::MediaPlayer(const std::vector<PlayerOption>&) {
    throw PlayerError(kPlayerAbsent);
}

MediaPlayer::~MediaPlayer() = default;
void MediaPlayer::onWakeup(std::function<void()>) {}
void MediaPlayer::onNewPicture(std::function<void()>) {}
void MediaPlayer::open(const std::string&, double, const PlaybackCorrection&) {}
void MediaPlayer::setSoundDelay(double) {}
double MediaPlayer::soundDelay() const {
    return 0;
}
void MediaPlayer::setPaused(bool) {}
bool MediaPlayer::paused() const {
    return true;
}
void MediaPlayer::change(const PlaybackCorrection&, std::optional<double>) {}
void MediaPlayer::stepFrame(bool) {}
std::optional<double> MediaPlayer::position() const {
    return std::nullopt;
}
std::optional<double> MediaPlayer::soundPosition() const {
    return std::nullopt;
}
std::optional<double> MediaPlayer::length() const {
    return std::nullopt;
}
std::optional<int> MediaPlayer::soundStream() const {
    return std::nullopt;
}
std::optional<int> MediaPlayer::soundFileStream() const {
    return std::nullopt;
}
bool MediaPlayer::soundOutputMissing() const {
    return false;
}
std::vector<PlayerEvent> MediaPlayer::takeEvents() {
    return {};
}
bool MediaPlayer::pictureDue() {
    return false;
}
void MediaPlayer::renderPicture(int, int, std::size_t, void*) {}

}  // namespace orvanta
