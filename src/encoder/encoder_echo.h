#pragma once

#include <string>
#include <vector>

namespace orvanta {

// Separates what the encoder says from what it only prints back. In
//
//   Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'Duration: 10:00:00.00, holiday.mp4':
//     Metadata:
//       title           : bitrate: 2 kb/s
//     Duration: 00:00:10.00, start: 0.000000, bitrate: 912 kb/s
//
// the file's name and the title are the file's words, not the encoder's: a rule reading the text
// must not see them. The filter takes the output chunk by chunk and gives back each finished line
// (ended by "\n" or "\r") without the names it was told of where the encoder echoes them (in
// quotes, at the start of an error line, "NAME: No such file or directory", and in its hint
// "Did you mean file:NAME?") and without the
// lines under a "Metadata:" heading, which are indented deeper than it. A name holding line
// breaks is removed where its pieces end, fill and begin lines.
class EncoderEchoFilter {
public:
    // The names the encoder was handed (source, output), as given on its command line.
    explicit EncoderEchoFilter(const std::vector<std::string>& names);

    // Returns the encoder's own words of every line this chunk finishes, each with its line end.
    std::string add(const std::string& chunk);
    // Returns the encoder's own words of the unfinished last line, once the output has ended.
    std::string finish();

private:
    std::string ownWords(const std::string& line, char lineEnd);

    // Each name as the encoder prints it, cut at its line breaks.
    std::vector<std::vector<std::string>> namePieces_;
    std::string partial_;
    // The indentation of the "Metadata:" heading whose block is being read, or -1 outside one.
    long metadataIndent_ = -1;
};

// The whole of an ended output without its echoes, as the filter gives it.
std::string WithoutEncoderEchoes(const std::string& output, const std::vector<std::string>& names);

}  // namespace orvanta
