/*
 * Runs a program in its own user and mount namespace, on a tmpfs of a chosen size, and measures
 * MP4 files to choose that size. RunOnSmallDisk hands the size, the folder and the earlier file's
 * contents to a shell script as $0 to $2. It then sorts the script's "@@"-tagged stderr lines into
 * a SmallDiskRun. Mp4IndexBytes walks an MP4's top-level boxes, and RoomWithoutTheIndex turns the
 * result into a byte count for RunOnSmallDisk.
 */
#include "support/small_disk.h"

#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "support/files.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

// One page is kept for the earlier file in RoomWithoutTheIndex.
constexpr std::uint64_t kPage = 4096;
constexpr char kEarlier[] = "earlier";

}  // namespace

SmallDiskRun RunOnSmallDisk(std::uint64_t bytes, std::vector<std::string> arguments) {
    // The pid and the size in the name keep test processes, and runs of different sizes, on
    // separate mount points.
    const fs::path disk =
        fs::temp_directory_path() /
        ("orvanta-small-disk-" + std::to_string(::getpid()) + "-" + std::to_string(bytes));
    fs::create_directories(disk);
    for (std::string& argument : arguments) {
        // Only arguments that begin with "DISK/" are rewritten: "DISK/out.mp4" becomes
        // "<disk>/out.mp4", since substr(5) drops the five characters of "DISK/".
        if (argument.rfind("DISK/", 0) == 0) {
            argument = (disk / argument.substr(5)).string();
        }
    }
    // The shell mounts the disk, runs the program, and reports on the disk before it goes.
    std::vector<std::string> command = {"/usr/bin/unshare",
                                        "--user",
                                        "--map-root-user",
                                        "--mount",
                                        "sh",
                                        "-c",
                                        "mount -t tmpfs -o size=\"$0\" tmpfs \"$1\" || exit 97\n"
                                        "disk=\"$1\"\n"
                                        "printf '%s' \"$2\" >\"$disk/earlier.mp4\"\n"
                                        "shift 3\n"
                                        "\"$@\"\n"
                                        "echo \"@@status $?\" >&2\n"
                                        "echo \"@@earlier $(cat \"$disk/earlier.mp4\")\" >&2\n"
                                        "ls -A \"$disk\" | sed 's/^/@@file /' >&2\n",
                                        std::to_string(bytes),
                                        disk.string(),
                                        kEarlier,
                                        "--"};
    // The arguments follow "--", which is $3, so the script's "shift 3" leaves exactly the
    // program's arguments in "$@".
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The command's own status is that of the script's last pipeline, so the program's status is
    // taken from the "@@status" line instead.
    Finished finished = RunProgram(command);
    SmallDiskRun run;
    std::istringstream lines(finished.err);
    std::string line, program;
    while (std::getline(lines, line)) {
        if (line.rfind("@@status ", 0) == 0) {
            finished.status = std::stoi(line.substr(9));
        } else if (line.rfind("@@earlier ", 0) == 0) {
            run.earlierFile = line.substr(10);
        } else if (line.rfind("@@file ", 0) == 0) {
            run.filesAfter.push_back(line.substr(7));
        } else {
            program += line + "\n";
        }
    }
    // A failed mount exits with 97 before any "@@status" line, so the status is still the one the
    // command ended with.
    if (finished.status == 97) {
        throw std::runtime_error("no tmpfs could be mounted: " + finished.err);
    }
    // Only the lines the program itself wrote are kept as its error output.
    finished.err = program;
    run.finished = finished;
    // The tmpfs ends with its namespace, so only the empty mount point is left here to remove.
    fs::remove(disk);
    return run;
}

// Each box starts with a 4-byte big-endian size, then a 4-byte type; bytes 00 00 00 20 'ftyp' give
// a size of 32, so the next box is read at 32.
std::uint64_t Mp4IndexBytes(const fs::path& file) {
    const std::string bytes = FileContents(file);
    std::uint64_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i) {
            size = (size << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        if (bytes.compare(at + 4, 4, "moov") == 0) {
            return size;
        }
        // A size under 8 cannot move the walk past the box header, so the walk stops and reports
        // no index.
        if (size < 8) {
            return 0;
        }
        at += size;
    }
    return 0;
}

std::uint64_t RoomWithoutTheIndex(const fs::path& output) {
    const std::uint64_t index = Mp4IndexBytes(output);
    // For a 1,000,000-byte output with a 40,000-byte index, this gives 4096 + 1,000,000 - 20,000 =
    // 984,096 bytes.
    if (index < 2 * kPage) {
        throw std::runtime_error("the index of " + output.string() + " is too small to cut");
    }
    // A page for the earlier file, the media, and half the index.
    return kPage + fs::file_size(output) - index / 2;
}

}  // namespace orvanta::testing
