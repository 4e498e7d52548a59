// A stand-in for the encoder, for what the real one cannot be made to do on demand: output split
// at a chosen byte, a NUL, a hang, a crash, a chosen exit status. It reads what to do from
// "client.script" in its own folder, one command a line:
//
//   out TEXT        write TEXT to stdout at once (escapes: \n \r \t \0 \\ \xHH)
//   err TEXT        the same on stderr
//   pattern N       write N bytes of "0123456789" repeated, in large writes
//   pause MS        sleep MS milliseconds
//   hang            sleep until killed
//   exit CODE       end with CODE
//   crash           end by abort()
//   args FILE       write the arguments it was given, one a line, to FILE in its folder
//   pid FILE        write its process id to FILE in its folder
//   mark FILE       add a line to FILE in its folder (counts the runs)
//   spawn FILE      start a helper process that sleeps until killed; its id goes to FILE
//                   (POSIX only)
//   output TEXT     write TEXT (escapes as for out) into the file named by its last argument
//
// At the end of the script it exits with status 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string unescape(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char kind = text[++i];
        switch (kind) {
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case '0':
                bytes += '\0';
                break;
            case 'x':
                bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default:
                bytes += kind;
                break;
        }
    }
    return bytes;
}

void write(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void writePattern(long long count) {
    std::string block;
    while (block.size() < 65536) {
        block += "0123456789";
    }
    block.resize(65530);  // a multiple of ten, so every block continues the pattern
    while (count > 0) {
        const std::size_t now = static_cast<std::size_t>(std::min<long long>(count, block.size()));
        std::fwrite(block.data(), 1, now, stdout);
        count -= static_cast<long long>(now);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Bytes go out as the script gives them, without "\n" turning into "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::string folder = folderOf(argv[0]);
    std::ifstream script(folder + "/client.script");
    std::string line;
    while (std::getline(script, line)) {
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "out") {
            write(stdout, unescape(argument));
        } else if (command == "err") {
            write(stderr, unescape(argument));
        } else if (command == "pattern") {
            writePattern(std::stoll(argument));
        } else if (command == "output") {
            std::ofstream(argv[argc - 1], std::ios::binary) << unescape(argument);
        } else if (command == "pause") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argument)));
        } else if (command == "hang") {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        } else if (command == "exit") {
            return std::stoi(argument);
        } else if (command == "crash") {
            std::abort();
        } else if (command == "args") {
            std::ofstream recorded(folder + "/" + argument, std::ios::binary);
            for (int i = 1; i < argc; ++i) {
                recorded << argv[i] << '\n';
            }
        } else if (command == "mark") {
            std::ofstream(folder + "/" + argument, std::ios::app) << "run\n";
        } else if (command == "pid") {
            std::ofstream(folder + "/" + argument) << getpid() << '\n';
        } else if (command == "spawn") {
#ifndef _WIN32
            const pid_t helper = ::fork();
            if (helper == 0) {
                for (;;) {
                    ::pause();
                }
            }
            std::ofstream(folder + "/" + argument) << helper << '\n';
#endif
        }
    }
    return 0;
}
