/*
 * Checks that ReadContainerEnding and CheckContainerEnding judge from a file's layout whether it
 * ends Whole, was Cut, or cannot be told (Unknown). The table test builds MP4 boxes, Matroska
 * elements and RIFF chunks in memory and reads them through endingOf. The second test encodes real
 * clips, writes shortened copies of them to disk, and reads both by path.
 */
#include "job/container_ending.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// The reader gets the total size and a callback that returns up to `count` bytes at `offset`.
// std::string::substr throws when the offset passes the end but shortens a count that runs past
// it, so the guard turns any read starting at or after the end into an empty string.
ContainerEnding endingOf(const std::string& bytes) {
    return ReadContainerEnding(bytes.size(), [&bytes](std::uint64_t offset, std::size_t count) {
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
    });
}

// Writes a four-byte big-endian size that counts the eight header bytes, then the four-character
// type, then filler: box("ftyp", 8) is 00 00 00 10, "ftyp" and eight 'x', 16 bytes in all.
std::string box(const std::string& type, std::size_t payload) {
    const std::size_t size = payload + 8;
    std::string bytes = {static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                         static_cast<char>(size >> 8), static_cast<char>(size)};
    return bytes + type + std::string(payload, 'x');
}

// A box whose size field says `declared` bytes, followed by `payload` bytes.
std::string boxClaiming(const std::string& type, unsigned declared, std::size_t payload) {
    std::string bytes = box(type, payload);
    // Overwrites the size field big-endian, shifting by 24, 16, 8 and 0; a declared 3 is smaller
    // than the box's own header.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(declared >> (24 - 8 * i));
    }
    return bytes;
}

const std::string kEbmlHeader = std::string("\x1a\x45\xdf\xa3\x84", 5) + "abcd";

std::string segment(const std::string& size, std::size_t payload) {
    return std::string("\x18\x53\x80\x67", 4) + size + std::string(payload, 'x');
}

// RIFF sizes are written little-endian, unlike the MP4 box sizes above.
std::string riff(const std::string& form, unsigned size, std::size_t payload) {
    return "RIFF" +
           std::string{static_cast<char>(size), static_cast<char>(size >> 8),
                       static_cast<char>(size >> 16), static_cast<char>(size >> 24)} +
           form + std::string(payload, 'x');
}

TEST(ContainerEnding, ReadsEachContainersLayout) {
    // A box whose 32-bit size is 1 carries a 64-bit size after its type: 0x18 is 24, its 16 header
    // bytes plus the eight digits.
    const std::string mdat64 = std::string("\0\0\0\1mdat\0\0\0\0\0\0\0\x18", 16) + "12345678";
    // In the whole AVI row, size 21 covers the four-byte form and 17 filler bytes; because it is
    // odd, one zero pad byte follows before the second chunk, whose size 4 holds only its form.
    const struct {
        const char* name;
        std::string bytes;
        ContainerEnding ending;
    } rows[] = {
        {"mp4 whole", box("ftyp", 8) + box("mdat", 100) + box("moov", 20), ContainerEnding::Whole},
        {"mp4 with a 64-bit box", box("ftyp", 8) + mdat64 + box("moov", 4), ContainerEnding::Whole},
        {"mp4 without its index", box("ftyp", 8) + box("mdat", 100), ContainerEnding::Cut},
        {"mp4 index cut short", box("ftyp", 8) + box("mdat", 100) + boxClaiming("moov", 400, 20),
         ContainerEnding::Cut},
        {"mp4 media up to the end", box("ftyp", 8) + boxClaiming("mdat", 0, 50),
         ContainerEnding::Cut},
        {"mp4 box of an impossible size", box("ftyp", 8) + boxClaiming("moov", 3, 20),
         ContainerEnding::Cut},
        {"matroska whole", kEbmlHeader + segment("\x8a", 10), ContainerEnding::Whole},
        {"matroska of an unknown size",
         kEbmlHeader + segment("\x01\xff\xff\xff\xff\xff\xff\xff", 30), ContainerEnding::Cut},
        {"matroska shorter than its size", kEbmlHeader + segment("\x40\x40", 30),
         ContainerEnding::Cut},
        {"matroska with more after it", kEbmlHeader + segment("\x81", 30),
         ContainerEnding::Unknown},
        {"avi whole", riff("AVI ", 21, 17) + std::string(1, '\0') + riff("AVIX", 4, 0),
         ContainerEnding::Whole},
        {"avi never closed", riff("AVI ", 0xFFFFFFFF, 40), ContainerEnding::Cut},
        {"mpeg-ts", std::string(188, 'G'), ContainerEnding::Unknown},
        {"empty", "", ContainerEnding::Unknown},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(endingOf(row.bytes), row.ending) << row.name;
    }
}

// What the real encoder writes reads as whole; the same file without its last bytes, as a full
// disk leaves it, does not.
TEST(ContainerEnding, RealOutputsWholeAndCut) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    for (const char* extension : {".mp4", ".mov", ".mkv", ".avi"}) {
        const fs::path clip = testing::MakeClip(
            std::string("ending") + extension,
            "-f lavfi -i testsrc=size=160x120:rate=25:duration=3 -f lavfi -i sine=duration=3 " +
                testing::PictureCodecArguments() + " -c:a aac -shortest");
        EXPECT_EQ(CheckContainerEnding(clip.string()), ContainerEnding::Whole) << extension;
        const fs::path cut = clip.string() + ".cut" + extension;
        const std::string bytes = testing::FileContents(clip);
        // Losing 1 byte, 200 bytes or a third of the file must each read as Cut; the same cut path
        // is removed and rewritten for every length.
        for (const std::size_t lost : {std::size_t{1}, std::size_t{200}, bytes.size() / 3}) {
            fs::remove(cut);
            std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - lost);
            EXPECT_EQ(CheckContainerEnding(cut.string()), ContainerEnding::Cut)
                << extension << " without its last " << lost << " bytes";
        }
    }
    EXPECT_EQ(CheckContainerEnding((testing::ClipFolder() / "no such file").string()),
              ContainerEnding::Unknown);
}

}  // namespace
}  // namespace orvanta
