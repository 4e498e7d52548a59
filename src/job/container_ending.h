#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvanta {

// What a finished output's own layout says of its end. The containers whose muxer writes its
// last facts when it closes the file (MP4's index, Matroska's and AVI's sizes) show there whether
// that close was written; others show nothing, and are read back instead.
enum class ContainerEnding {
    Whole,    // the layout runs exactly to the file's end, with everything a player needs
    Cut,      // the layout is unfinished or runs past the file's end: the close was not written
    Unknown,  // a container whose layout says nothing of its end, or none recognised
};

// Gives up to `count` bytes of the file from `offset` (fewer at its end).
using ByteReader = std::function<std::string(std::uint64_t offset, std::size_t count)>;

// Reads the top level of a file of `size` bytes:
//
//   MP4 family: boxes of a 32-bit size (1: a 64-bit size follows; 0: up to the end) and a type,
//     00 00 00 20 'ftyp' ... | 00 5d 3f a9 'mdat' ... | 00 00 89 a7 'moov' ...
//   whole when they tile the file exactly and one of them is the index, 'moov';
//   Matroska and WebM: the EBML header, then the Segment with its size,
//     1a 45 df a3 <size> ... | 18 53 80 67 01 00 00 00 00 5d 40 12 ...
//   whole when that size ends at the file's end; an unknown size (all ones) was never closed;
//   AVI: RIFF chunks, "RIFF" <size, little-endian> "AVI " then "RIFF" <size> "AVIX" ...
//   whole when they tile the file exactly (each padded to an even length).
ContainerEnding ReadContainerEnding(std::uint64_t size, const ByteReader& read);

// The same for the file at `path`; Unknown when it cannot be read.
ContainerEnding CheckContainerEnding(const std::string& path);

}  // namespace orvanta
