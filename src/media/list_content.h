#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// What a file's first bytes say it is when it is a list of other files rather than a video:
//
//   #EXTM3U
//   #EXT-X-TARGETDURATION:10
//   #EXTINF:10,
//   /home/someone/private.mp4
//
// is "an HLS or M3U playlist". The encoder's and the player's readers would follow such a list to
// the files it names, whatever the list's own name, and a "fixed" copy would hold another file's
// content. Known: HLS and M3U playlists (also after a byte order mark, an ID3 tag or blank space,
// as the readers skip them), ffconcat lists, PLS playlists, XML documents (DASH manifests, IMF
// compositions, SMIL, XSPF, ASX) and SDP session descriptions. Empty for anything else.
std::string ListKind(std::string_view head);

// How many first bytes ListKind needs to see.
inline constexpr std::size_t kListHeadBytes = 4096;

// The file's first bytes, past an ID3 tag where one leads, as ListKind reads them; empty when
// the file cannot be read.
std::string FileHead(const std::string& path);

// "Not a video but a list of other files (KIND)."
std::string ListProblemText(const std::string& kind);

// What a source that exists but is no regular file (a folder, a named pipe, a device) is told.
inline constexpr const char* kNotAFileCode = "Not a regular file.";

// Why `path` is refused before anything opens it, or empty when it is a regular file whose start
// is no list: kNotAFileCode, or "Not a video but a list of other files (an HLS or M3U
// playlist).". Every reader of a source asks this first.
std::string SourceFileProblem(const std::string& path);

// The demuxers of the encoder that read other files or streams by what a file lists, for the
// name in the probe's "Input #0, hls, from '...'" line: a list that got past ListKind is still
// refused once the probe has named it. Takes the comma-separated names as printed.
bool IsListReader(std::string_view demuxerNames);

}  // namespace orvanta
