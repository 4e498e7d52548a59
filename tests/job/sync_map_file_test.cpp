// A sync map's file: what is read, what is refused and why, and what is written.
#include "job/sync_map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

// The map as a user might type it, on one line.
constexpr const char* kTypedMap =
    R"({"pieces": [{"from": 0, "soundLate": 0.25}, {"from": 612.48, "soundLate": 0.55}, )"
    R"({"from": 1310.2, "soundLate": 0.55, "driftPercent": 0.01}]})";

// The same map as Orvanta writes it.
constexpr const char* kWrittenMap =
    "{\"pieces\": [\n"
    "    {\"from\": 0, \"soundLate\": 0.25},\n"
    "    {\"from\": 612.48, \"soundLate\": 0.55},\n"
    "    {\"from\": 1310.2, \"soundLate\": 0.55, \"driftPercent\": 0.01}\n"
    "]}\n";

// Exact equality: each value read back must be the very double that its decimal text gives, with
// no rounding error allowed.
void ExpectPiece(const SyncPiece& piece, double from, double soundLate, double driftPercent) {
    EXPECT_EQ(piece.from, from);
    EXPECT_EQ(piece.soundLate, soundLate);
    EXPECT_EQ(piece.driftPercent, driftPercent);
}

// A piece with no driftPercent key is read with a drift of 0.
TEST(ReadSyncMapText, ReadsEveryPieceWithoutADriftAsNone) {
    const SyncMapReading reading = ReadSyncMapText(kTypedMap);
    ASSERT_TRUE(reading.map) << reading.fault;
    EXPECT_EQ(reading.fault, "");
    ASSERT_EQ(reading.map->pieces.size(), 3u);
    ExpectPiece(reading.map->pieces[0], 0, 0.25, 0);
    ExpectPiece(reading.map->pieces[1], 612.48, 0.55, 0);
    ExpectPiece(reading.map->pieces[2], 1310.2, 0.55, 0.01);
}

// Reading the typed one-line map and writing it again gives the same text as writing the map built
// here. The written layout therefore depends only on the values, not on how the input was laid
// out.
TEST(SyncMapText, WritesOnePieceALine) {
    const SyncMap map = {{{0, 0.25}, {612.48, 0.55}, {1310.2, 0.55, 0.01}}};
    EXPECT_EQ(SyncMapText(map), kWrittenMap);
    EXPECT_EQ(SyncMapText(*ReadSyncMapText(kTypedMap).map), kWrittenMap);
}

// The text to read, and the fragments its fault must contain.
struct BadText {
    std::string text;
    std::vector<std::string> words;
};

// Faults come in three groups. Syntax faults name a line and column, counted from 1. Shape faults
// name the offending key or piece, with pieces numbered from 1. Usable-map faults follow the rules
// of SyncMapFault. A trailing comma, a comment, 1e400 (too large for a double) and NaN are all
// refused as JSON.
TEST(ReadSyncMapText, RefusesWhatIsNoUsableMapAndSaysWhere) {
    const BadText cases[] = {
        // No JSON: where the reading stopped.
        {"", {"not valid JSON", "line 1, column 1."}},
        {"{\"pieces\": [\n    {\"from\": 0, \"soundLate\": 0.25},\n    {\"from\": 1 \"soundLate\"",
         {"not valid JSON", "line 3, column"}},
        {"{\"pieces\": [\n  {\"from\": 0, \"soundLate\": 0.25},\n]}", {"line 3, column 1."}},
        {"{\"pieces\": []} x", {"not valid JSON", "line 1, column 16."}},
        {"// a comment\n{\"pieces\": []}", {"not valid JSON", "line 1, column"}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 1e400}]}", {"not valid JSON"}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": NaN}]}", {"not valid JSON"}},
        // JSON of another shape.
        {"[]", {"not a JSON object"}},
        {"{}", {"no list of pieces"}},
        {"{\"pieces\": {}}", {"pieces are not a list"}},
        {"{\"pieces\": [], \"version\": 2}", {"unknown key \"version\""}},
        {"{\"Pieces\": []}", {"unknown key \"Pieces\""}},
        {"{\"pieces\": [5]}", {"Piece 1 is not an object"}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0}, {\"soundLate\": 1}]}",
         {"Piece 2 has no from."}},
        {"{\"pieces\": [{\"from\": 0}]}", {"Piece 1 has no soundLate."}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0}, {\"from\": 5, \"soundLate\": \"0.5\"}]}",
         {"Piece 2's soundLate is not a number."}},
        {"{\"pieces\": [{\"from\": true, \"soundLate\": 0}]}", {"Piece 1's from is not a number."}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0, \"driftPercent\": null}]}",
         {"Piece 1's driftPercent is not a number."}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0}, {\"from\": 5, \"soundLate\": 0, "
         "\"drift\": 1}]}",
         {"Piece 2 has an unknown key \"drift\"", "driftPercent"}},
        // A map of the right shape that cannot be used.
        {"{\"pieces\": []}", {"no pieces"}},
        {"{\"pieces\": [{\"from\": 5, \"soundLate\": 0}]}", {"Piece 1 starts at 5 s, not at 0 s."}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0}, {\"from\": 0.0004, \"soundLate\": 1}]}",
         {"Piece 2", "same millisecond"}},
        {"{\"pieces\": [{\"from\": 0, \"soundLate\": 0, \"driftPercent\": 7}]}",
         {"Piece 1's driftPercent"}},
    };
    // Every bad text must leave no map, and its fault must end with a full stop.
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        const SyncMapReading reading = ReadSyncMapText(c.text);
        EXPECT_FALSE(reading.map);
        for (const std::string& word : c.words) {
            EXPECT_NE(reading.fault.find(word), std::string::npos) << reading.fault;
        }
        EXPECT_TRUE(reading.fault.ends_with('.')) << reading.fault;
    }
}

// A second piece, the line written for it, and the piece read back from that line.
struct Rounding {
    // Names the case in the trace.
    const char* what;
    // The piece as built in memory.
    SyncPiece written;
    // The line that must be the last piece in the written text.
    std::string line;
    // The piece that reading that text must give back.
    SyncPiece read;
};

TEST(SyncMapText, RoundsToWhatItReadsBackAndWritesAgainTheSame) {
    const Rounding cases[] = {
        {"a sum just above 0.3", {10, 0.1 + 0.2}, R"({"from": 10, "soundLate": 0.3})", {10, 0.3}},
        {"held just below the half", {10, 1.0005}, R"({"from": 10, "soundLate": 1})", {10, 1}},
        {"held just above the half",
         {10, 2.0005},
         R"({"from": 10, "soundLate": 2.001})",
         {10, 2.001}},
        {"a true half, to the even",
         {10, 0.0625},
         R"({"from": 10, "soundLate": 0.062})",
         {10, 0.062}},
        {"early by less than half a millisecond",
         {10, -0.0001},
         R"({"from": 10, "soundLate": 0})",
         {10, 0}},
        {"early by the most", {10, -119.9996}, R"({"from": 10, "soundLate": -120})", {10, -120}},
        {"a start past the half",
         {612.4805, 0},
         R"({"from": 612.481, "soundLate": 0})",
         {612.481, 0}},
        {"a start of many digits",
         {12345678.9875, 0},
         R"({"from": 12345678.988, "soundLate": 0})",
         {12345678.988, 0}},
        {"a drift rounding up", {10, 0, 0.00005}, R"("driftPercent": 0.0001})", {10, 0, 0.0001}},
        {"a drift rounding to none",
         {10, 0, -0.00004},
         R"({"from": 10, "soundLate": 0})",
         {10, 0, 0}},
        {"a drift rounding to the largest", {10, 0, 4.99995}, R"("driftPercent": 5})", {10, 0, 5}},
        {"a drift of a ten-thousandth less",
         {10, 0, -0.00005},
         R"("driftPercent": -0.0001})",
         {10, 0, -0.0001}},
    };
    for (const Rounding& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's piece goes second, after one at 0, because a map's first piece must start at
        // 0 s.
        const std::string text = SyncMapText({{{0, 0}, c.written}});
        // The closing bracket after the line proves it is the last piece.
        EXPECT_NE(text.find(c.line + "\n]}\n"), std::string::npos) << text;
        const SyncMapReading reading = ReadSyncMapText(text);
        ASSERT_TRUE(reading.map) << reading.fault;
        ASSERT_EQ(reading.map->pieces.size(), 2u);
        ExpectPiece(reading.map->pieces[1], c.read.from, c.read.soundLate, c.read.driftPercent);
        // Writing the map read back gives the same text again, so rounding happens only once.
        EXPECT_EQ(SyncMapText(*reading.map), text);
    }
}

// 10.0004 rounds to 10.000 and 10.0006 rounds to 10.001. The two starts are valid, and they read
// back as 10 and 10.001.
TEST(SyncMapText, KeepsStartsLessThanAMillisecondApartOnMillisecondsOfTheirOwn) {
    const SyncMap close = {{{0, 0}, {10.0004, 0.1}, {10.0006, 0.2}}};
    ASSERT_EQ(SyncMapFault(close, std::nullopt), std::nullopt);
    const SyncMapReading reading = ReadSyncMapText(SyncMapText(close));
    ASSERT_TRUE(reading.map) << reading.fault;
    EXPECT_EQ(reading.map->pieces[1].from, 10);
    EXPECT_EQ(reading.map->pieces[2].from, 10.001);
}

}  // namespace
}  // namespace orvanta
