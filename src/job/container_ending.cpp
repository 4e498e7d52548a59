/*
 * Judges from a file's top-level layout whether its muxer finished writing it. ReadContainerEnding
 * sniffs the first 12 bytes to pick MP4, Matroska or AVI and passes the same ByteReader to that
 * format's walker, which reads only headers. CheckContainerEnding supplies a reader over a binary
 * ifstream. Unrecognised or uninterpretable layouts give Unknown; layouts that stop short or run
 * past the size give Cut.
 */
#include "job/container_ending.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/path_bytes.h"

namespace orvanta {

namespace {

// The caller must already have checked that the bytes exist; 00 00 00 20 gives 32.
std::uint64_t bigEndian(const std::string& bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Walks from the last byte to the first, so the byte at `at` ends lowest: 10 00 00 00 gives 16.
std::uint64_t littleEndian32(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// MP4's boxes from the file's start to its end.
ContainerEnding mp4Ending(std::uint64_t size, const ByteReader& read) {
    bool index = false;
    std::uint64_t at = 0;
    while (at < size) {
        // Sixteen bytes are read so that a 64-bit size, when present, arrives with the header in
        // one read.
        const std::string header = read(at, 16);
        if (header.size() < 8) {
            return ContainerEnding::Cut;
        }
        std::uint64_t boxSize = bigEndian(header, 0, 4);
        std::uint64_t headerSize = 8;
        if (boxSize == 1) {
            if (header.size() < 16) {
                return ContainerEnding::Cut;
            }
            boxSize = bigEndian(header, 8, 8);
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - at;  // up to the end: the muxer never wrote what followed
        }
        // Since `at` is below `size`, size - at cannot wrap; requiring at least the header's size
        // also keeps `at` moving, so the walk ends.
        if (boxSize < headerSize || boxSize > size - at) {
            return ContainerEnding::Cut;
        }
        // The index may sit before or after the data, but the boxes must still tile the file
        // exactly.
        index = index || header.compare(4, 4, "moov") == 0;
        at += boxSize;
    }
    return index ? ContainerEnding::Whole : ContainerEnding::Cut;
}

// One EBML number at `at`: its length in bytes from the leading zeros of its first byte, and its
// value without the length marker (for a size) or with it (for an element's ID).
struct EbmlNumber {
    std::size_t length = 0;
    std::uint64_t value = 0;
    bool allOnes = false;  // an unknown size
};

std::optional<EbmlNumber> ebmlNumber(const std::string& bytes, std::size_t at, bool keepMarker) {
    if (at >= bytes.size()) {
        return std::nullopt;
    }
    const auto first = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 1;
    // The length is the count of leading zero bits plus one: 0x81 gives 1 and 0x40 gives 2; a zero
    // first byte reaches 9 and is refused.
    while (length <= 8 && !(first & (0x80 >> (length - 1)))) {
        ++length;
    }
    if (length > 8 || at + length > bytes.size()) {
        return std::nullopt;
    }
    // For a size the marker bit and the zeros before it are masked off, so 0x82 gives 2; an ID
    // keeps its first byte whole.
    std::uint64_t value = keepMarker ? first : first & (0xFFu >> length);
    // All value bits set, such as the single byte 0xFF, marks an unknown size.
    bool allOnes = value == (0xFFu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        value = (value << 8) | next;
        allOnes = allOnes && next == 0xFF;
    }
    return EbmlNumber{length, value, allOnes};
}

constexpr std::uint64_t kEbmlHeaderId = 0x1A45DFA3;
constexpr std::uint64_t kSegmentId = 0x18538067;

ContainerEnding matroskaEnding(std::uint64_t size, const ByteReader& read) {
    const std::string head = read(0, 64);
    // The EBML header's ID fills bytes 0 to 3, so its size starts at byte 4, and the header is
    // skipped whole to reach the Segment.
    const std::optional<EbmlNumber> headerSize = ebmlNumber(head, 4, false);
    if (!headerSize || headerSize->allOnes) {
        return ContainerEnding::Unknown;
    }
    const std::uint64_t segmentAt = 4 + headerSize->length + headerSize->value;
    const std::string segment = read(segmentAt, 12);
    const std::optional<EbmlNumber> id = ebmlNumber(segment, 0, true);
    if (!id || id->value != kSegmentId) {
        // No Segment in a short read means the file stops there; in a full read it is a layout
        // this cannot judge.
        return segment.size() < 12 ? ContainerEnding::Cut : ContainerEnding::Unknown;
    }
    const std::optional<EbmlNumber> segmentSize = ebmlNumber(segment, id->length, false);
    if (!segmentSize || segmentSize->allOnes) {
        return ContainerEnding::Cut;
    }
    // A Segment at 40 with a 4-byte ID, an 8-byte size field and a size of 1000 ends at 1052; a
    // file of 1052 bytes is whole.
    const std::uint64_t end = segmentAt + id->length + segmentSize->length + segmentSize->value;
    if (end > size) {
        return ContainerEnding::Cut;
    }
    // Bytes after the Segment leave the ending undecided rather than cut.
    return end == size ? ContainerEnding::Whole : ContainerEnding::Unknown;
}

ContainerEnding aviEnding(std::uint64_t size, const ByteReader& read) {
    std::uint64_t at = 0;
    while (at < size) {
        const std::string header = read(at, 8);
        // Only RIFF chunks may follow each other at the top level; anything else, or a short
        // header, counts as cut.
        if (header.size() < 8 || header.compare(0, 4, "RIFF") != 0) {
            return ContainerEnding::Cut;
        }
        const std::uint64_t chunk = littleEndian32(header, 4);
        // An odd size takes one pad byte: a chunk of 7 moves the walk 16 bytes on, and
        // overshooting the size fails the test below.
        at += 8 + chunk + (chunk & 1);
    }
    return at == size ? ContainerEnding::Whole : ContainerEnding::Cut;
}

}  // namespace

ContainerEnding ReadContainerEnding(std::uint64_t size, const ByteReader& read) {
    const std::string start = read(0, 12);
    // MP4 is recognised by the type of its first box at bytes 4 to 7; that box's size is not
    // checked here.
    if (start.size() >= 8 && start.compare(4, 4, "ftyp") == 0) {
        return mp4Ending(size, read);
    }
    if (start.size() >= 4 && bigEndian(start, 0, 4) == kEbmlHeaderId) {
        return matroskaEnding(size, read);
    }
    if (start.size() >= 12 && start.compare(0, 4, "RIFF") == 0 &&
        start.compare(8, 4, "AVI ") == 0) {
        return aviEnding(size, read);
    }
    return ContainerEnding::Unknown;
}

ContainerEnding CheckContainerEnding(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathFromBytes(path), error);
    // Either a failed size or an unopened stream gives Unknown, never Cut.
    std::ifstream file(PathFromBytes(path), std::ios::binary);
    if (error || !file) {
        return ContainerEnding::Unknown;
    }
    return ReadContainerEnding(size, [&file](std::uint64_t offset, std::size_t count) {
        std::string bytes(count, '\0');
        // Clearing resets the end-of-file state after a short read, which would otherwise make the
        // next seek and read fail.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(bytes.data(), static_cast<std::streamsize>(count));
        // The string shrinks to the bytes really read, so the walkers see a short result at the
        // file's end.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
        return bytes;
    });
}

}  // namespace orvanta
