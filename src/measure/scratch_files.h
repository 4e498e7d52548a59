#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvanta {

// What the encoder wrote into a scratch file for measuring, read whole in one go; empty when the
// file cannot be read.
std::string ReadScratchText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadScratchBytes(const std::filesystem::path& path);

// Raw 32-bit float samples ("-f f32le"), in the machine's own order, as the encoder wrote them
// for it.
std::vector<float> ReadScratchSamples(const std::filesystem::path& path);

}  // namespace orvanta
