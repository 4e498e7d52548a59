#pragma once

#include <string>
#include <vector>

#include "job/sound_replacement.h"
#include "job/sync_map.h"

namespace orvanta {

// One piece of a sync map as the corrected sound plays it, in samples at kPlacedSoundRate of the
// source's sound, time 0 being the source's start as the encoder reads it.
struct PlayedPiece {
    long long silence = 0;      // samples of silence heard before the piece's sound
    long long readFrom = 0;     // the source's sample the piece's sound starts at
    long long readCount = -1;   // how many of the source's samples it plays; -1: to the end
    long long heardCount = -1;  // how long they last once played at `speed`; -1: to the end
    double speed = 1;           // how many times as fast as in the source (ExactSpeed)
    bool fadeIn = false;        // it follows a join
    bool fadeOut = false;       // a join follows it
};

// How the corrected sound plays a map: piece by piece, each piece's sound read along its line
// (the source's sound at picture time t + soundLate + driftPercent of the time since its start).
// Piece i + 1 takes over from piece i at `joins[i]` (picture time, seconds), where the map's
// `from` is when no join is given. Where a piece reads on from later in the source than the one
// before stopped, the sound between is cut; where it would read from earlier, it reads on from
// where the one before stopped instead, after as much silence as brings it back onto its line, so
// that nothing is heard twice. A piece whose sound that silence would outlast is silent. The map
// must be one SyncMapFault accepts.
std::vector<PlayedPiece> PlayMapPieces(const SyncMap& map, const std::vector<double>& joins = {});

// Samples of the fade out and in at a join: short enough not to be heard as a gap where the join
// lies at a quiet moment, long enough that the cut does not click.
inline constexpr long long kJoinFadeSamples = kPlacedSoundRate / 100;

// The filter that plays the played pieces from `input` (a sound of the source, "0:a:1") as
// `output`, cut to the picture's span and fitted to one of `channelLayouts` where any are given
// ("mono|stereo"), for example
//
//   [0:a:0]aresample=async=1:first_pts=0,aresample=48000,asegment=samples=981000[m0][m1];
//   [m0]atrim=start_sample=12000:end_sample=969000,asetpts=N/SR/TB,afade=t=out:ss=956520:ns=480,
//   asetpts=N/SR/TB[p0];[m1]asetpts=N/SR/TB,afade=t=in:ns=480,asetpts=N/SR/TB[p1];
//   [p0][p1]concat=n=2:v=0:a=1,apad,atrim=start_sample=0:end_sample=2880000[sound0]
//
// and for one played piece without concat.
std::string MappedSoundFilter(const std::vector<PlayedPiece>& pieces, const PictureSpan& span,
                              const std::string& input, const std::string& output,
                              const std::string& channelLayouts = {});

}  // namespace orvanta
