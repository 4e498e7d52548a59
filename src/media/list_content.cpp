#include "media/list_content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/path_bytes.h"

namespace orvanta {

namespace {

constexpr std::size_t kId3HeaderBytes = 10;

bool startsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool containsNoCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// The length of an ID3v2 tag at the start ("ID3", version, flags, four 7-bit size bytes), header
// and footer included; 0 when none leads.
std::size_t id3Length(std::string_view head) {
    if (head.size() < kId3HeaderBytes || !head.starts_with("ID3")) {
        return 0;
    }
    std::size_t size = 0;
    for (std::size_t i = 6; i < kId3HeaderBytes; ++i) {
        const auto byte = static_cast<unsigned char>(head[i]);
        if (byte & 0x80) {
            return 0;
        }
        size = size << 7 | byte;
    }
    const bool footer = (static_cast<unsigned char>(head[5]) & 0x10) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

}  // namespace

std::string ListKind(std::string_view head) {
    head.remove_prefix(std::min(id3Length(head), head.size()));
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    const std::size_t text = head.find_first_not_of(" \t\r\n");
    head.remove_prefix(text == std::string_view::npos ? head.size() : text);
    if (startsWithNoCase(head, "#EXTM3U")) {
        return "an HLS or M3U playlist";
    }
    if (head.starts_with("ffconcat version")) {
        return "an ffconcat list";
    }
    if (startsWithNoCase(head, "[playlist]")) {
        return "a PLS playlist";
    }
    // The SDP reader looks for a connection line anywhere among the first lines.
    if (head.starts_with("c=IN IP") || head.find("\nc=IN IP") != std::string_view::npos) {
        return "an SDP session description";
    }
    // No video starts as a markup document; manifests and compositions do, and the DASH reader
    // looks for its manifest anywhere in what it sees first.
    if (head.starts_with("<") ||
        (containsNoCase(head, "<MPD") && containsNoCase(head, "dash:profile"))) {
        return "an XML document such as a DASH manifest";
    }
    return {};
}

std::string FileHead(const std::string& path) {
    std::ifstream file(PathFromBytes(path), std::ios::binary);
    std::string head(kListHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
    // The readers skip one ID3 tag before they look: the list may stand after it.
    if (const std::size_t tag = id3Length(head); tag >= head.size() && tag > 0) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(tag));
        std::string after(kListHeadBytes, '\0');
        file.read(after.data(), static_cast<std::streamsize>(after.size()));
        after.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
        return after;
    }
    return head;
}

std::string ListProblemText(const std::string& kind) {
    return "Not a video but a list of other files (" + kind + ").";
}

std::string SourceFileProblem(const std::string& path) {
    // Opened, a named pipe would keep the program waiting for a writer, deaf to Ctrl+C; the
    // encoder could wait on a device for good.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromBytes(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return kNotAFileCode;
    }
    const std::string kind = ListKind(FileHead(path));
    return kind.empty() ? std::string() : ListProblemText(kind);
}

bool IsListReader(std::string_view demuxerNames) {
    static constexpr std::array kListReaders = {
        "hls", "applehttp", "concat", "dash", "imf", "sdp", "rtsp", "rtp", "webm_dash_manifest"};
    while (!demuxerNames.empty()) {
        const std::size_t comma = demuxerNames.find(',');
        const std::string_view name = demuxerNames.substr(0, comma);
        if (std::find(kListReaders.begin(), kListReaders.end(), name) != kListReaders.end()) {
            return true;
        }
        demuxerNames.remove_prefix(comma == std::string_view::npos ? demuxerNames.size()
                                                                   : comma + 1);
    }
    return false;
}

}  // namespace orvanta
