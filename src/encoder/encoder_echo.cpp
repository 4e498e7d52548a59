#include "encoder/encoder_echo.h"

#include <algorithm>

namespace orvanta {

namespace {

constexpr std::size_t npos = std::string::npos;

// A line that never ends is handed on at this length: far beyond any name or line the encoder
// prints, so the filter's memory stays bounded.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// The encoder's log replaces control characters other than \b, \t, \n, \v, \f and \r by "?"
// before printing; a name is searched in that form.
std::string asLogged(std::string text) {
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x08 || (code > 0x0D && code < 0x20)) {
            c = '?';
        }
    }
    return text;
}

std::vector<std::string> splitAtLineEnds(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// Removes the name from its quoted echo, "from 'NAME':", leaving the quotes.
void eraseQuoted(std::string& line, const std::string& name) {
    const std::string quoted = "'" + name + "'";
    for (std::size_t at = line.find(quoted); at != npos; at = line.find(quoted, at + 2)) {
        line.erase(at + 1, name.size());
    }
}

// Removes the name where it begins the line followed by `after`: "NAME: No such file".
void eraseLeading(std::string& line, const std::string& name, char after) {
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == after) {
        line.erase(0, name.size());
    }
}

// Removes the name from the encoder's hint after a name it read as a protocol:
// "Did you mean file:NAME?".
void eraseFileHint(std::string& line, const std::string& name) {
    const std::string hint = "Did you mean file:";
    if (line.starts_with(hint) && line.size() == hint.size() + name.size() + 1 &&
        line.compare(hint.size(), name.size(), name) == 0 && line.back() == '?') {
        line.erase(hint.size(), name.size());
    }
}

long indentation(const std::string& line) {
    return static_cast<long>(std::min(line.find_first_not_of(' '), line.size()));
}

bool isMetadataHeading(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start != npos && line.compare(start, npos, "Metadata:") == 0;
}

}  // namespace

EncoderEchoFilter::EncoderEchoFilter(const std::vector<std::string>& names) {
    std::vector<std::string> sorted;
    for (const std::string& name : names) {
        if (!name.empty()) {
            sorted.push_back(asLogged(name));
        }
    }
    // The longest first, so a name holding another is removed whole.
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& name : sorted) {
        namePieces_.push_back(splitAtLineEnds(name));
    }
}

std::string EncoderEchoFilter::ownWords(const std::string& line, char lineEnd) {
    if (metadataIndent_ >= 0) {
        if (line.empty()) {
            // Between the "\r\r\n" that ends each line of the encoder built for Windows: the
            // line break the readers split on, kept even where the tags go.
            return lineEnd != '\0' ? std::string(1, lineEnd) : std::string();
        }
        if (indentation(line) > metadataIndent_) {
            return {};  // a tag, or the continuation of a tag's value
        }
        metadataIndent_ = -1;
    }
    std::string words = line;
    for (const std::vector<std::string>& pieces : namePieces_) {
        if (pieces.size() == 1) {
            eraseQuoted(words, pieces.front());
            eraseLeading(words, pieces.front(), ':');
            eraseFileHint(words, pieces.front());
            continue;
        }
        // A name with line breaks: its first piece ends a line after its opening quote (or is
        // the whole line), the others fill their lines, and the last begins one before its
        // closing quote or the ":" of an error.
        const std::string& first = pieces.front();
        const std::string& last = pieces.back();
        if (words.ends_with("'" + first)) {
            words.erase(words.size() - first.size());
        } else if (std::find(pieces.begin(), pieces.end() - 1, words) != pieces.end() - 1) {
            words.clear();
        }
        eraseLeading(words, last, '\'');
        eraseLeading(words, last, ':');
    }
    if (isMetadataHeading(words)) {
        metadataIndent_ = indentation(words);
    }
    if (lineEnd != '\0') {
        words += lineEnd;
    }
    return words;
}

std::string EncoderEchoFilter::add(const std::string& chunk) {
    std::string words;
    for (const char c : chunk) {
        if (c == '\n' || c == '\r') {
            words += ownWords(partial_, c);
            partial_.clear();
        } else {
            partial_ += c;
            if (partial_.size() >= kLongestLine) {
                words += ownWords(partial_, '\0');
                partial_.clear();
            }
        }
    }
    return words;
}

std::string EncoderEchoFilter::finish() {
    std::string words = partial_.empty() ? std::string() : ownWords(partial_, '\0');
    partial_.clear();
    return words;
}

std::string WithoutEncoderEchoes(const std::string& output, const std::vector<std::string>& names) {
    EncoderEchoFilter filter(names);
    std::string words = filter.add(output);
    return words + filter.finish();
}

}  // namespace orvanta
