#include "job/sync_map_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/path_bytes.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

using Json = nlohmann::json;

// Takes every part of a JSON text and keeps where the parser gave up, which the document parser
// does not tell without throwing.
class ErrorPosition : public nlohmann::json_sax<Json> {
public:
    std::size_t position = 0;  // characters read, the one the parser stopped at included

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception&) override {
        position = at;
        return false;
    }
};

// "The sync map is not valid JSON; reading stopped at line 2, column 14."
std::string notJsonFault(std::string_view text) {
    ErrorPosition error;
    Json::sax_parse(text.begin(), text.end(), &error);
    // The characters before the one the parser stopped at (past the end at the end).
    const std::string_view before = text.substr(0, std::max<std::size_t>(error.position, 1) - 1);
    const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is 0: on the first line
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t column = before.size() - lineStart + 1;
    return "The sync map is not valid JSON; reading stopped at line " + std::to_string(line) +
           ", column " + std::to_string(column) + ".";
}

// A key as the text wrote it, quoted, with whatever it holds escaped.
std::string quotedKey(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A piece read from its object, or the reason it cannot be read.
std::optional<std::string> readPiece(const Json& object, std::size_t index, SyncPiece& piece) {
    const std::string name = "Piece " + std::to_string(index + 1);
    if (!object.is_object()) {
        return name + " is not an object of from, soundLate and driftPercent.";
    }
    const std::pair<std::string, double*> fields[] = {{"from", &piece.from},
                                                      {"soundLate", &piece.soundLate},
                                                      {"driftPercent", &piece.driftPercent}};
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(std::begin(fields), std::end(fields),
                         [&](const auto& field) { return field.first == key; })) {
            return name + " has an unknown key " + quotedKey(key) +
                   "; a piece holds from, soundLate and driftPercent.";
        }
    }
    for (const auto& [key, field] : fields) {
        const auto found = object.find(key);
        if (found == object.end() && field == &piece.driftPercent) {
            continue;  // a piece without a drift
        }
        if (found == object.end()) {
            return name + " has no " + key + ".";
        }
        if (!found->is_number()) {
            return name + "'s " + key + " is not a number.";
        }
        *field = found->get<double>();
    }
    return std::nullopt;
}

// The map a parsed document holds, or the reason it holds none.
SyncMapReading readDocument(const Json& document) {
    if (!document.is_object()) {
        return {std::nullopt, "The sync map is not a JSON object with a list of pieces."};
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "pieces") {
            return {std::nullopt, "The sync map has an unknown key " + quotedKey(key) +
                                      "; it holds only pieces."};
        }
    }
    const auto pieces = document.find("pieces");
    if (pieces == document.end()) {
        return {std::nullopt, "The sync map has no list of pieces."};
    }
    if (!pieces->is_array()) {
        return {std::nullopt, "The sync map's pieces are not a list."};
    }
    SyncMap map;
    for (const Json& object : *pieces) {
        SyncPiece piece;
        if (auto fault = readPiece(object, map.pieces.size(), piece)) {
            return {std::nullopt, *fault};
        }
        map.pieces.push_back(piece);
    }
    if (auto fault = SyncMapFault(map, std::nullopt)) {
        return {std::nullopt, *fault};
    }
    return {std::move(map), {}};
}

// A number as the file keeps it; "null", which reading refuses, for one that is not finite.
std::string numberText(double value, int decimals) {
    return std::isfinite(value) ? WriteFixedDecimal(value, decimals) : "null";
}

}  // namespace

SyncMapReading ReadSyncMapText(std::string_view text) {
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        return {std::nullopt, notJsonFault(text)};
    }
    return readDocument(document);
}

std::string SyncMapText(const SyncMap& map) {
    if (map.pieces.empty()) {
        return "{\"pieces\": []}\n";
    }
    std::string text = "{\"pieces\": [\n";
    for (std::size_t index = 0; index < map.pieces.size(); ++index) {
        const SyncPiece& piece = map.pieces[index];
        text += "    {\"from\": " + numberText(piece.from, kSyncTimeDecimals) +
                ", \"soundLate\": " + numberText(piece.soundLate, kSyncTimeDecimals);
        const std::string drift = numberText(piece.driftPercent, kSyncDriftDecimals);
        if (drift != "0") {
            text += ", \"driftPercent\": " + drift;
        }
        text += index + 1 < map.pieces.size() ? "},\n" : "}\n";
    }
    return text + "]}\n";
}

SyncMapReading ReadSyncMapFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = PathFromBytes(path);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return {std::nullopt, "The map's file cannot be read."};
    }
    if (size > kLargestSyncMapFile) {
        return {std::nullopt, "The map's file is too large to be a sync map."};
    }
    std::ifstream stream(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) {
        return {std::nullopt, "The map's file cannot be read."};
    }
    return ReadSyncMapText(text);
}

}  // namespace orvanta
